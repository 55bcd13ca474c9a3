#pragma once
// GenCAD pads: a PAD line (keyword, name, kind, drill 0) and the shape's records.
//
// Glossary. Units: "THOU" (mils) or "MM100" (hundredths of a millimetre). A length is written as
// " %.03f " and one more blank, the last of a record as " %.03f" and the line end; so every
// number has one blank before and two after, the last the line end. A name holding a blank is
// quoted. A failed write reports catalogue message 753/1 and answers 1.
#include <cstdint>
#include <cstdio>

struct SList;
struct ApOutlineSegment;

// One export's pad output, which the export makes for its run and passes to every pad: the file
// and its unit, 0 THOU or 1 MM100 (the export chooses it from the design's unit). A null output
// or file is a failed write.
struct GencadPadOut {
    FILE* f = nullptr;
    int mm100 = 0;
};

double Gencad_Length(const GencadPadOut* out, int32_t v); // in the file unit (THOU without an output)
// The length as the file writes it (no blanks): three decimals, or as many more (up to six) as it
// takes to read back as the same internal length. Returns `text`.
const char* Gencad_FormatLength(const GencadPadOut* out, int32_t v, char* text, size_t size);

int Gencad_WriteRoundPad(GencadPadOut* out, const char* name, int32_t size);   // ROUND, CIRCLE r = size / 2
int Gencad_WriteAnnularPad(GencadPadOut* out, const char* name, int32_t size); // ANNULAR, the same circle
// RECTANGULAR: RECTANGLE at (x / -2, y / -2) of x / 2 - x / -2 by y / 2 - y / -2.
int Gencad_WriteRectPad(GencadPadOut* out, const char* name, int32_t x, int32_t y);
// FINGER: LINE, ARC, LINE, ARC around the obround.
int Gencad_WriteFingerPad(GencadPadOut* out, const char* name, int32_t x, int32_t y);
// OCTAGON, HEXAGON or POLYGON: one LINE per pair of consecutive vertices.
int Gencad_WriteOctagonPad(GencadPadOut* out, const char* name, const SList* vertices);
int Gencad_WriteHexagonPad(GencadPadOut* out, const char* name, const SList* vertices);
int Gencad_WritePolygonPad(GencadPadOut* out, const char* name, const SList* vertices);
// POLYGON: a LINE per edge and an ARC per arc in the outline's order, each ARC from its start
// counter-clockwise to its end (a clockwise arc from its end to its start); 1 for no segments.
int Gencad_WriteSegmentsPad(GencadPadOut* out, const char* name, const ApOutlineSegment* segments, int count);
