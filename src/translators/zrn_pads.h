#pragma once
// Zarnoc ASCII pad shapes: each writes its shape-type object and sizes into the PADSHAPE or
// VIASHAPE object that the export has opened, and closes that object with ")" and a line feed.
//
// Glossary. The kind is the object keyword of the shape type: 178 PADSHAPETYPE or 271
// VIASHAPETYPE (any other number is refused with 1). Lengths are written as a blank and the value
// in the export's unit and precision, trailing zeros removed. A failed write reports catalogue
// message 615/1 and answers 1.
#include <cstdint>
#include <cstdio>

struct SList;

constexpr int kZascPadShapeType = 178;
constexpr int kZascViaShapeType = 271;
constexpr int kZascThrm4 = 136;   // value keyword THRM4
constexpr int kZascThrm4At0 = 137; // value keyword THRM4_45

// The unit (0 mil, 1 millimetre) and precision of the lengths; mil and 1,000 until set.
// Outline points are written at the indentation (spaces) plus four; it starts at 4.
void Zrn_SetOutputFormat(int unit, int precision, int indent);

int Zrn_WriteRoundPad(FILE* f, int kind, int32_t size);            // ELLIPSE size by size
int Zrn_WriteEllipsePad(FILE* f, int kind, int32_t x, int32_t y);  // ELLIPSE
int Zrn_WriteRectPad(FILE* f, int kind, int32_t x, int32_t y);     // RECT
int Zrn_WriteOvalPad(FILE* f, int kind, int32_t x, int32_t y);     // OVAL
int Zrn_WriteTargetPad(FILE* f, int kind, int32_t size);           // TARGET size by size
// THRM4 (136) or THRM4_45 (137) with the outside and inside diameters and the spoke width.
int Zrn_WriteThermalPad(FILE* f, int kind, int shape, int32_t outer, int32_t inner, int32_t spoke);
// POLYGON with its SHAPEOUTLINE: one (PT x y) line per vertex, the closing repeat left out.
int Zrn_WriteOutlinePad(FILE* f, int kind, const SList* vertices);
