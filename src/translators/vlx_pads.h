#pragma once
// Vorlax 4.0 pad shapes: the PADSHAPE form of pad shape n ("PS<n>") at the indentation.
//
// Glossary. A form opens on a new line at its indentation ("(" and the keyword), its values follow
// with a blank before each, nested forms two spaces deeper, points inline as (PT x y). Sizes are
// converted to the file unit of 10 nm: (v + 2) / 5 for v >= 0, (v - 3) / 5 below, truncated. The
// figure of the square, oblong, finger, octagon and annular pads is a filled circle of 25400 file
// units at the origin. A failed write reports catalogue message 640/1 and answers 1.
#include <cstdint>
#include <cstdio>
#include <string>

struct SList;

int Vlx_WriteRoundPad(FILE* f, int n, int indent, int32_t diameter);  // PADROUND d, filled circle d
int Vlx_WriteSquarePad(FILE* f, int n, int indent, int32_t side);     // PADSQUARE s
// PADOBLONG (PADFINGER): the smaller size, half the larger size twice and the rotation.
int Vlx_WriteOblongPad(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation);
int Vlx_WriteFingerPad(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation);
int Vlx_WriteOctagonPad(FILE* f, int n, int indent, int32_t size, int rotation); // PADOCTGON s r
int Vlx_WriteAnnularPad(FILE* f, int n, int indent, int32_t outer, int32_t inner); // PADANNULR o i
// A pad of another shape: the pad symbol "PSYM<n>" of the items' figures and the user-defined pad
// shape that shows it (the figure writer of the Vorlax export, vorlax/vlx_figures.cpp).
int Vlx_WriteCustomPad(FILE* f, int n, int indent, const SList* items);
// The text as it is; 640/1 and 1 when it cannot be written.
int Vlx_PutText(FILE* f, const std::string& text);
