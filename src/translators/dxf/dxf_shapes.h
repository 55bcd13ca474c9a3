#pragma once
// The curved and wide kinds of the drawing: ellipses (stretched circles and arcs), polylines with
// widths and bulges (centre lines, offset outlines joined by miters, rings, filled outlines and
// round or donut flashes), and the matrix steps the block conversion shares.
#include <vector>

#include "model/draw_attr.h"
#include "translators/dxf/dxf_convert.h"

struct SList;

DxfMatrix Dxf_MatrixMultiply(const DxfMatrix& a, const DxfMatrix& b); // a after b
DxfMatrix Dxf_TranslateMatrix(double dx, double dy);
DxfMatrix Dxf_RotateMatrix(double radians);
DxfMatrix Dxf_ScaleMatrix(double sx, double sy);

void Dxf_ConvertEllipse(const DxfConvertCall& c);
void Dxf_ConvertPolyline(const DxfConvertCall& c);

// 0 none, 1 round (a disc), 3 four-cornered, 7 donut (a ring).
int Dxf_ClassifyClosedPolyline(const DxfObject* p);
// 1 when the polyline became a Round or Donut flash on every target of the layer.
int Dxf_PolylineAsFlash(DxfReader* r, const DxfObject* p, DxfLayer* layer, const DxfConvertCall& c);
// The polyline's items into the list, drawn on the attribute's layer.
void Dxf_BuildPolyline(DxfReader* r, const DxfConvertCall& c, const DrawAttr& attr, DxfLayer* layer, DxfLtype* lt,
                       SList* items);
// Centre and sweep (radians, positive) of the arc from v to w with the bulge (negative: clockwise).
void Dxf_BulgeCentre(DxfPoint v, DxfPoint w, double bulge, DxfPoint* centre, double* sweep);
// Points along the bulge arc by sector steps: the centre line (exact ends), and the sides at the
// half widths running from h0 to h1 (left and right of travel). Any output may be null.
void Dxf_BulgePoints(const DxfReader* r, DxfPoint v, DxfPoint w, double bulge, double h0, double h1,
                     std::vector<DxfPoint>* centre, std::vector<DxfPoint>* left, std::vector<DxfPoint>* right);
// The polyline's centre line, bulges as chords (closed: back to the first point).
std::vector<DxfPoint> Dxf_PolylineCentrePoints(const DxfReader* r, const DxfObject* p);
// A polygon of the outline (with the hole as its void unless filled), closed; a crossing outline
// is repaired by the polygon engine, and drawn with a new 0.5-mil D-code when that fails.
void Dxf_AddPolygonChecked(DxfReader* r, const DrawAttr& attr, SList* items, SList* outline, SList* hole, bool filled);
