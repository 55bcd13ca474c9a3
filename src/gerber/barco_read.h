#pragma once
// The Barco DPF reader: photoplotter data as a stream of statements. Symbols (the format's
// apertures) are defined and selected with A, drawn with F (flash), M (move), D (draw) and C (arc),
// combined into blocks (B), complex areas (COM) and contours (CO), and placed inline with V ... VT.
//
// Glossary
//   unit       mil, mm or inch (U=...); kept on the workspace from one file to the next
//   scope      the symbols and current point of the file, of a contour or of a block body
//   placement  where a symbol's contents are drawn: offset, orientation (0-7, 4-7 mirrored),
//              rotation rest (degrees under 90), scale; placements nest. Points take each
//              placement's own rotation, apertures the accumulated one.
//   outline shape  a circle, square, rectangle or octagon too large for the aperture table (over
//              half an inch) or with a fill pattern: it is drawn as a polygon at each flash
//   polarity layer  one layer per run of dark or clear data; a read with both polarities makes a
//              composite of them
//
// Bad input gets a catalogue message of group 145 and reading goes on with the next token; a
// missing VT, a broken thermal or an unknown kind word ends the read (what was drawn stays).
#include <cstdint>
#include <cstdio>

struct GbrRun;
struct Workspace;

// Reads the open file into the current design from the current layer. 2 when the reader's state
// cannot be had, else 0 (also after a stop). The caller closes the file; name is the file's, for
// the messages that name it.
int Barco_ReadFile(Workspace* w, FILE* file, const char* name = nullptr);
// The same in the run of a Gerber import (its interpreter state and transform).
int Barco_ReadFileIn(GbrRun* run, Workspace* w, FILE* file, const char* name = nullptr);
// The recognition test: 0 the file reads as Barco DPF data, 1 it does not, 2 no scanner. The test
// makes nothing, shows no message and leaves the workspace's unit alone; the file is rewound.
int Barco_TestFile(FILE* file);
