#pragma once
// What the hexagon, octagon, triangle and mark files share: the parameter tables of one and three
// sizes, the carry-over of one size, the grown third size and the rotation tail of long names.
#include <cstdint>

class Aperture;
struct ApParamDesc;

// Whether the engine carries back as an arc a piece of a circle of radius R that cuts leave
// spanning the angle (radians): it cuts the circle on chords of its deviation and restores runs
// of chord points, so the piece must hold two chords at least, and the chords must stand clear of
// the grid's rounding (a deviation of 16 units or more). Where this is false, a box that rests
// on the piece's arc is the engine's to tell.
bool Ap_ArcPieceRestores(int32_t R, double span);
// The smaller of width and height over 4 (truncated): the third size a definition or a carry-over
// leaves out.
int32_t Ap_QuarterOfSmaller(int32_t width, int32_t height);
// trunc(mean growth x third): the mean of width'/width and height'/height (a size of 0 counts as
// unchanged) times the third size.
int32_t Ap_GrownThird(int32_t width, int32_t height, int32_t grownWidth, int32_t grownHeight, int32_t third);
// Three length rows labelled by texts of the module, the rotation shown, no name, no check boxes;
// the variant list with the catalogue texts of the modifiers and the own entry selected.
void Ap_DescribeThreeSizes(ApParamDesc* table, int module, const int labels[3], const int32_t values[3], double rotation,
                           const int* modifiers, int variantCount, int variant);
// The variant list alone.
void Ap_DescribeVariants(ApParamDesc* table, const int* modifiers, int variantCount, int variant);
// Reads the three rows and the rotation: false (nothing changed) when a size lies outside
// 0..715,000,000; true otherwise, with changed set when any value differs (the values then stored).
bool Ap_ApplyThreeSizes(const ApParamDesc* table, int32_t* sizes[3], double* rotation, bool* changed);
// The one-size table's answer: false (nothing changed) outside 0..715,000,000; otherwise the size
// and the rotation stored and the aperture rebuilt when either differs; true.
bool Ap_ApplyOneSize(Aperture* ap, int32_t* size, const ApParamDesc* table);
// The carry-over of one size: first size and rotation out; in, then the aperture rebuilt.
void Ap_StoreOneSize(const Aperture* ap, int32_t size, ApParamDesc* table);
void Ap_LoadOneSize(Aperture* ap, int32_t* size, const ApParamDesc* table);
// " a" and "%0.2lf" of the rotation when it is not within 1e-6 of 0.
void Ap_AppendLongRotation(char* out, int size, double rotation);
