#pragma once
// The Fire 9XXX aperture descriptions: every aperture of a Fire file is described to the plotter
// in G04 comment lines of contour elements, one D-code a description.
//
// Glossary. Contour unit: 1/100,000 of the photoplotter slot's unit (inch or millimetre), every
// value rounded half away from zero. Tail: '%', the export end-of-block character, a line feed.
// A description starts with "G04%A<D-code number>:"; its elements are separated by ";", the tail
// and "G04%" (a new line); a clear element has "-" in front; the last is followed by "." and the
// tail. Elements: CIR (diameter, centre), SQR (side, centre), REC (width, height, centre), LNE and
// REL (width, start, end; REL with round ends), ARC and REA (width, sweep, centre, start; the
// sweep counter-clockwise in thousandths of an arc second), POL with STR points (an outline).
//
// Each writer takes the D-code's table index and answers 0, or 1 after a failed write (reported).
#include <cstdint>
#include <cstdio>

struct SList;
struct Workspace;

int Gbr_WriteRoundComment(Workspace* w, FILE* f, int32_t diameter, int32_t index);
int Gbr_WriteSquareComment(Workspace* w, FILE* f, int32_t side, int32_t index);
int Gbr_WriteRectComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index);
// REC w by h - 2r, REC w - 2r by h, then the corners lower left, upper left, upper right, lower
// right: CIR of 2r when rounded, SQR of 2r when square, centred r in from both edges.
int Gbr_WriteRoundedRectComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t radius, int upperLeft,
                                int upperRight, int lowerLeft, int lowerRight, int32_t index);
// Equal sizes: CIR; otherwise REL of the smaller size between the end centres.
int Gbr_WriteOblongComment(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index);
int Gbr_WriteDonutComment(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t index);
// A POL of eight corners (corner cut 0.41428571 of the half size), broken after the fourth STR.
int Gbr_WriteOctagonComment(Workspace* w, FILE* f, int32_t size, int32_t index);
// CIR d/2, clear CIR d/3, LNE of width d/12 vertical and horizontal across d.
int Gbr_WriteTargetComment(Workspace* w, FILE* f, int32_t size, int32_t index);
// CIR outer, clear CIR inner, two clear LNE spokes of the gap width through the centre, 12,700
// units beyond the outer radius, at the angle brought into [0, 90) and at that angle + 90.
int Gbr_WriteThermalComment(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                            int32_t index);
// The items in list order, leading clear items skipped; nothing (0) for a null or empty list or
// one with nothing to describe.
int Gbr_WriteItemsComment(Workspace* w, FILE* f, const SList* items, int32_t index);
int Gbr_WriteItemsDefinition(Workspace* w, FILE* f, const SList* items, int32_t index);
// The same items as an aperture's RS-274-X data (the form the thermal and triangle shapes name).
int Gbr_WriteItemsX(Workspace* w, FILE* f, const SList* items, int32_t index);
