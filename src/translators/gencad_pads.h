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

// 0: THOU, 1: MM100 (the export chooses it from the design's unit); THOU until set.
void Gencad_SetFileUnit(int hundredthsOfMm);
double Gencad_Length(int32_t v); // in the file unit

int Gencad_WriteRoundPad(FILE* f, const char* name, int32_t size);   // ROUND, CIRCLE r = size / 2
int Gencad_WriteAnnularPad(FILE* f, const char* name, int32_t size); // ANNULAR, the same circle
// RECTANGULAR: RECTANGLE at (x / -2, y / -2) of x / 2 - x / -2 by y / 2 - y / -2.
int Gencad_WriteRectPad(FILE* f, const char* name, int32_t x, int32_t y);
// FINGER: LINE, ARC, LINE, ARC around the obround.
int Gencad_WriteFingerPad(FILE* f, const char* name, int32_t x, int32_t y);
// OCTAGON, HEXAGON or POLYGON: one LINE per pair of consecutive vertices.
int Gencad_WriteOctagonPad(FILE* f, const char* name, const SList* vertices);
int Gencad_WriteHexagonPad(FILE* f, const char* name, const SList* vertices);
int Gencad_WritePolygonPad(FILE* f, const char* name, const SList* vertices);
