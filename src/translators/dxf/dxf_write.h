#pragma once
// The DXF writer: the chosen layers of the design as an ASCII DXF file (HEADER with the extents,
// TABLES with three linetypes, the layers and one text style per design text style, BLOCKS with
// one block per defined D-code holding its aperture's shape, ENTITIES with the flashes as INSERTs
// and the drawn objects as POLYLINE, SOLID, CIRCLE, ARC and TEXT). Lengths go out in the
// workspace unit (inch for mil). The aperture classes write their block shapes through the shape
// functions below (registered as the model's DXF services).
//
// Every group is "%3d\n%s\n": the code right-aligned in three columns, then the value.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "model/geom_types.h"

struct Layer;
struct SList;
struct TextStyle;
struct Workspace;

struct DxfWriter {
    Workspace* workspace = nullptr;
    std::string path;
    std::string out; // the text written so far
    bool writing = false;
    bool cancelled = false;
    std::vector<std::pair<const TextStyle*, std::string>> styleNames;
    int unit = 2;
    int32_t precision = 10000;
    uint8_t lineMode = 0;
    // Round flashes as filled discs (a ring polyline as wide as its diameter), as the photoplot
    // draws them; 0 writes zero-width circles, which every reader draws as rings.
    uint8_t roundAsDonut = 1;
    // The export dialog's two choices, kept from one export to the next of the workspace.
    int dialogLineMode = 0;
    int dialogRoundAsDonut = 1;
    std::string layerName = "0";
    const Layer* cachedLayer = nullptr;
    std::vector<int32_t> layers; // the selected layer numbers
    // Progress.
    int64_t total = 1, done = 0, sinceUpdate = 0;
    bool meter = false;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDxfExport{"DXF export"};

// What a drawn object is written with.
struct DxfOutAttr {
    const Layer* layer;
    int32_t aperture; // -1 none
    int32_t fill;
    int32_t width;
};

// The writer's own record in the workspace, from export_dxf_initinfo@ to the end of export_dxf@.
DxfWriter* DxfOut_WriterOf(Workspace* w);

void DxfOut_Group(DxfWriter* d, int code, const char* text);
void DxfOut_GroupInt(DxfWriter* d, int code, int32_t value);
void DxfOut_GroupLength(DxfWriter* d, int code, int32_t length);
void DxfOut_GroupReal(DxfWriter* d, int code, float value);
// A text without "." gets "." and one "0" for every decimal of the precision.
std::string DxfOut_PadDecimals(const std::string& text, int32_t precision);
void DxfOut_Point(DxfWriter* d, int code, int32_t x, int32_t y);
void DxfOut_Layer(DxfWriter* d, const Layer* layer);
// The layer's name ("0" when blank or none), at most 31 characters, sanitized.
std::string DxfOut_MakeLayerName(const Layer* layer);
// Upper case; every character but letters, digits, "$", "-" and "_" becomes "_".
std::string DxfOut_SanitizeName(std::string text);
int32_t DxfOut_StrokeWidth(DxfWriter* d, const DxfOutAttr& a, int32_t dx, int32_t dy);
std::string DxfOut_BlockName(DxfWriter* d, int32_t index);

void DxfOut_Polyline(DxfWriter* d, const std::vector<GeomPoint>& v, const DxfOutAttr& a);
void DxfOut_Segment(DxfWriter* d, GeomPoint a, GeomPoint b, const DxfOutAttr& at);
void DxfOut_RingPolyline(DxfWriter* d, const Layer* layer, GeomPoint c, int32_t radius, const DxfOutAttr& a);
void DxfOut_BulgeArc(DxfWriter* d, GeomPoint s, GeomPoint e, double bulge, const DxfOutAttr& a);
void DxfOut_Solid(DxfWriter* d, const Box& box, const DxfOutAttr& a);
void DxfOut_Solid4(DxfWriter* d, const GeomPoint* corners, const Layer* layer); // outline order
void DxfOut_Circle(DxfWriter* d, const Layer* layer, GeomPoint c, int32_t radius, const DxfOutAttr& a);
void DxfOut_Flash(DxfWriter* d, GeomPoint p, const DxfOutAttr& a);
void DxfOut_Insert(DxfWriter* d, const std::string& block, const Layer* layer, GeomPoint p, int mirrored,
                   double xScale, double yScale, double rotation);
void DxfOut_Arc(DxfWriter* d, GeomPoint c, int32_t radius, GeomPoint s, GeomPoint e, const DxfOutAttr& a, bool dots);
void DxfOut_Rect(DxfWriter* d, const Box& box, const DxfOutAttr& a);
void DxfOut_TextLines(DxfWriter* d, const char* text, const TextStyle& style, GeomPoint start, GeomPoint end,
                      const DxfOutAttr& a);
// Design items by kind, each with its own layer and attribute.
int DxfOut_ItemList(DxfWriter* d, const SList* items);

// The aperture shapes inside a block (layer "0", centred on the origin).
int DxfOut_RoundFlash(DxfWriter* d, int32_t diameter);
int DxfOut_RectFlash(DxfWriter* d, int32_t x, int32_t y, double rotation);
int DxfOut_OvalFlash(DxfWriter* d, int32_t x, int32_t y, double rotation);
int DxfOut_Donut(DxfWriter* d, int32_t outer, int32_t inner);
int DxfOut_TargetFlash(DxfWriter* d, int32_t size, int32_t lineWidth, int32_t outer, int32_t inner, double rotation);
int DxfOut_SolidCorners(DxfWriter* d, const GeomPoint* corners);
void DxfOut_RegisterShapes();

// A progress step of the writing; false once the user cancelled.
bool DxfOut_Step(DxfWriter* d);
// Objects of the selected layers plus the used D-codes, for the progress total (3 more).
int64_t DxfOut_CountObjects(DxfWriter* d);
// The whole file into d->out; false when the progress was cancelled.
bool DxfOut_WriteFile(DxfWriter* d);
