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

// One export's pad output, which the export makes for its run and passes to every pad: the file,
// the unit (0 mil, 1 millimetre) and precision of the lengths, and the indentation (spaces) of the
// export's objects; outline points are written at the indentation plus four. A null output or
// file is a failed write.
struct ZrnPadOut {
    FILE* f = nullptr;
    int unit = 0;
    int precision = 1000;
    int indent = 4;
};

int Zrn_WriteRoundPad(ZrnPadOut* out, int kind, int32_t size);           // ELLIPSE size by size
int Zrn_WriteEllipsePad(ZrnPadOut* out, int kind, int32_t x, int32_t y); // ELLIPSE
int Zrn_WriteRectPad(ZrnPadOut* out, int kind, int32_t x, int32_t y);    // RECT
int Zrn_WriteOvalPad(ZrnPadOut* out, int kind, int32_t x, int32_t y);    // OVAL
int Zrn_WriteTargetPad(ZrnPadOut* out, int kind, int32_t size);          // TARGET size by size
// THRM4 (136) or THRM4_45 (137) with the outside and inside diameters and the spoke width.
int Zrn_WriteThermalPad(ZrnPadOut* out, int kind, int shape, int32_t outer, int32_t inner, int32_t spoke);
// POLYGON with its SHAPEOUTLINE: one (PT x y) line per vertex, the closing repeat left out.
int Zrn_WriteOutlinePad(ZrnPadOut* out, int kind, const SList* vertices);
