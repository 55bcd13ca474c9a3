#pragma once
// Converting the read drawing into the design: the driver, the rules every kind shares (target
// layers, layer inheritance inside blocks, the drawing attribute, line-type dashes, the 10-unit
// vertex tolerance, outlines as lines or polygons, apertures and flashes) and the kinds the
// reader makes: point lists (LINE, SOLID, TRACE), arcs, circles and texts. Items are made without
// reference entries; the finishing pass enters them and turns line widths into Round apertures.
#include <cstdint>
#include <string>

#include "translators/dxf/dxf_model.h"

struct DrawAttr;
struct TextStyle;
struct Item;
struct Layer;
struct SList;

// An affine transform of DXF points: x' = m[0][0] x + m[0][1] y + m[0][2], y' likewise.
struct DxfMatrix {
    double m[3][3];
};

// What every converter is called with.
struct DxfConvertCall {
    DxfReader* reader;
    const DxfObject* object;
    const DxfObject* insert; // null at top level
    DxfMatrix xf;
    DxfPlacement placement;
    SList* items;
};

DxfMatrix Dxf_IdentityMatrix();
DxfPlacement Dxf_MatrixDecompose(const DxfMatrix& m);
DxfPlacement Dxf_DefaultPlacement();
bool Dxf_ScaleUniform(const DxfPlacement& p);
// The point under the transform, then offset, user scale and import unit.
void Dxf_XformPointToTrazel(const DxfReader* r, const DxfMatrix& m, DxfPoint p, int32_t* x, int32_t* y);

void Dxf_ConvertAll(DxfReader* r);
// Every layer of the drawing (layer "0" too) onto the one design layer, converted into the design
// items without the meter and finished: a whole drawing as one layer of a design.
void Dxf_ConvertOntoLayer(DxfReader* r, Layer* target);
void Dxf_ConvertObject(const DxfConvertCall& c);

DxfLayer* Dxf_EffectiveLayer(DxfReader* r, const DxfObject* o, const DxfObject* insert);
DrawAttr Dxf_DrawAttrOf(DxfReader* r, const DxfObject* o, const DxfMatrix& m);
DxfLtype* Dxf_ActiveLinetype(DxfReader* r, const DxfObject* o, const DxfObject* insert);
// 0 when appended; with check, a point within 10 units of the last in x and y is dropped (1).
int Dxf_AddPoint(SList* vertices, int32_t x, int32_t y, int check);
// Walks a segment along the line type's pattern; whether a dash boundary fell inside it.
bool Dxf_WalkDashes(DxfReader* r, const DrawAttr& attr, SList* items, DxfPoint from, DxfPoint to,
                    const DxfMatrix& m, DxfLtype* lt, DxfLayer* layer, SList** vertices);
// Takes the list: one item per target layer (lines, or a clockwise polygon); fewer than 2 points
// make nothing.
void Dxf_EmitVertices(DxfReader* r, DxfLayer* layer, const DrawAttr& attr, SList* items, SList* vertices,
                      bool polygon);
Item* Dxf_AddOrientedPolygon(Workspace* w, SList* items, SList* vertices, const DrawAttr& attr, int orientation);
// Types 1 Round (a), 2 Square (a, rotation), 3 Rectangle (a by b), 7 Donut (a outer, b inner);
// -1 for other types or a failure. Never the reader's D-code hint.
int32_t Dxf_FindOrAddAperture(DxfReader* r, int type, int32_t a, int32_t b, double rotation);
void Dxf_FlashOnTargets(DxfReader* r, DxfLayer* layer, SList* nodes, int32_t x, int32_t y, int32_t aperture);

void Dxf_ConvertVertexArray(const DxfConvertCall& c);
void Dxf_ConvertArc(const DxfConvertCall& c);
void Dxf_ConvertCircle(const DxfConvertCall& c);
void Dxf_ConvertText(const DxfConvertCall& c);
// The text broken into lines (carriage returns) that fit the width in the style's font: a line
// breaks at its last blank, or runs on while it has none.
std::string Dxf_WrapText(const TextStyle& style, const std::string& text, int32_t boxWidth);

// Degrees of the chord angle for a DXF radius: the sector angle, or by the sector distance.
double Dxf_SectorAngle(const DxfReader* r, double radius);
bool Dxf_TransformMirrors(const DxfMatrix& m);
// The chord from start to end is shorter than the arc of the given degrees on its radius, and end
// lies counter-clockwise of start.
bool Dxf_ArcIsFlat(double degrees, DxfPoint centre, DxfPoint start, DxfPoint end);
double Dxf_DirectionDeg(DxfPoint from, DxfPoint to); // [0, 360]
double Dxf_SweepDeg(DxfPoint start, DxfPoint centre, DxfPoint end); // [0, 360]

// Items of the list without reference entries (entered first with `enter`): polygons get width 0
// and other widths a Round aperture.
void Dxf_FinishList(DxfReader* r, SList* items, bool enter);
// The design's items, entered and finished so.
void Dxf_FinishItems(DxfReader* r);
// Deletes the unused layers of the current list; one layer always remains.
void Dxf_DeleteUnusedLayers(Workspace* w);
