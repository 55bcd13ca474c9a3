#pragma once
// Multilines (one point-list conversion per element line of their style), leaders (the path and
// an "ARROW" flash at its first vertex) and hatches (the areas their boundary paths enclose,
// filled, or hatched at the pattern's angles and spacings).
#include "translators/dxf/dxf_convert.h"

struct PolyFillParams;

void Dxf_ConvertMline(const DxfConvertCall& c);
void Dxf_ConvertLeader(const DxfConvertCall& c);
void Dxf_ConvertHatch(const DxfConvertCall& c);

// Line coefficients a x + b y = c of the line through p along d, scaled by the larger of |a| and
// |b| when that is above 1e-6; the intersection of two such lines, false when they are parallel.
void Dxf_LineThrough(DxfPoint p, DxfPoint d, double* a, double* b, double* c);
bool Dxf_SolveLines(const double l1[3], const double l2[3], DxfPoint* out);
// The element lines' points of one element offset (DXF units, scaled) along the miters.
std::vector<DxfPoint> Dxf_MlineElementPoints(const DxfObject* mline, const std::vector<DxfPoint>& zero, double offset);
void Dxf_HatchFillParams(DxfReader* r, const DxfObject* hatch, PolyFillParams* out);
