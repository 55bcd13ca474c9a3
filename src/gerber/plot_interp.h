#pragma once
// The photoplot interpreter: every plot-file reader (Gerber RS-274-D/X, Fire 9XXX, HP-GL, Barco)
// turns its file into plotter actions (move, draw, flash, arc, area begin/point/arc, text) and
// hands them here. The interpreter keeps the plotter state between actions (current point,
// pending path or area outline, current aperture), applies the import transform to every point
// and makes the design objects: flash nodes and LINE, ARC, CIRC, TEXT and POLYGON items on the
// layer of the workspace's current drawing attribute.
//
// Glossary
//   transform    origin offset, mirror, quarter-turn rotation, scale and (order 2 only) axis
//                exchange, applied in the order of the transform kind; then, for each sub-file
//                placement in force from the innermost out, the placement orientation and offset
//                and the transform of the file that placed it
//   order 1      kinds 0 and 1: origin first, then mirror, rotation, scale
//   order 2      kind 2: mirror, rotation, scale, then origin, then axis exchange
//   pending      the vertex list of the draw path or area outline being built; the interpreter
//                owns it until it becomes an item or is freed
//   area kind    1 a filled area; any other value a void of the last filled area
//   tag          the step-and-repeat image number a reader passes with each action; items take
//                it as their tag, flash nodes as their image number
//
// The state of one import is a PlotState, which the import's run owns (gbr_run.h) and every
// function here takes. Coordinates are internal units. Sums of the transform are taken in 64 bits
// and clamped to the coordinate limit; an action whose point was clamped answers kPlotOutOfRange,
// every other one 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geom_ring_simple.h"
#include "model/geom_types.h"

struct DrawAttr;
struct Item;
struct SList;
struct TextStyle;
struct Workspace;

constexpr int kPlotOutOfRange = 19;

enum PlotMode : int {
    kPlotModeNone = 0, // start, reset or moved
    kPlotModeDraw = 1,
    kPlotModeFlash = 2,
    kPlotModeArc = 3,
    kPlotModeAreaBegun = 4,
    kPlotModeArea = 5,
    kPlotModeText = 7,
};

struct PlotXform {
    int32_t originX = 0;
    int32_t originY = 0;
    double xScale = 1.0;
    double yScale = 1.0;
    double rotation = 0.0;
    int mirror = 0;
    int axisExchange = 0;
};

// A sub-file placement in force: the orientation (0-7, 4 to 7 reflections) and offset applied to
// the placed file's points, and the transform of the file that placed it, applied after them.
struct PlotPlacement {
    int orientation;
    int32_t x;
    int32_t y;
    PlotXform outer;
    int outerKind;
};

class PlotAreaSettler;

// Frees a settler (plot_settle.h) where its type is known.
struct PlotSettlerDeleter {
    void operator()(PlotAreaSettler* settler) const;
};

// The interpreter state of one import. It owns the pending outline and frees it when it goes.
constexpr int32_t kPlotNoDcode = -2;

struct PlotState {
    PlotState() = default;
    PlotState(const PlotState&) = delete;
    PlotState& operator=(const PlotState&) = delete;
    ~PlotState();

    DrawAttr* attr = nullptr; // what the actions draw with: the run's (GbrRun::attr)
    // The table index of the D-code selected last (10 and above, or flashed): the workspace's
    // current D-code once the run ends. kPlotNoDcode while none was.
    int32_t selectedDcode = kPlotNoDcode;
    // While the reader lets it (holdDcode), the D-code number selected last (kPlotNoDcode: none)
    // and its table index: the reader forgets it wherever the D-code table may change.
    bool holdDcode = false;
    int32_t heldDcode = kPlotNoDcode;
    int32_t heldIndex = -1;
    int mode = kPlotModeNone;
    GeomPoint current{0, 0};
    PlotXform xf;
    int kind = 0;
    std::vector<PlotPlacement> placements; // the innermost last
    // No placement, mirror, turn, scale or axis exchange: the points move by the origin alone.
    // The transform's setters below keep it.
    bool originOnly = true;
    int areaKind = 0;
    Item* lastArea = nullptr;
    char layerName[16] = {};
    int namePending = 0;
    int dataMade = 0;
    int thinUsed = 0;
    int32_t thinIndex = -1;
    GeomPoint thinPoint{0, 0};
    SList* pending = nullptr;
    // The box of the pending list's points, kept as they go in while only single points do (an
    // arc's chords join the list whole): the line the list becomes takes it without a walk.
    Box pendingBox{};
    bool pendingBoxKept = false;
    // Filled areas settled on a second thread (plot_settle.h): whether the reader lets the next
    // ones be, the settler once there was one, the count of areas given to it, and the one of them
    // that is to become the last filled area once entered (0: none).
    bool settleAside = false;
    std::unique_ptr<PlotAreaSettler, PlotSettlerDeleter> settler;
    uint64_t areasAside = 0;
    uint64_t lastAreaAside = 0;
    // The arc deviation the settled areas' polygons are made with, read from the settings once a
    // read (0: not read yet) rather than for each area.
    int32_t settledDeviation = 0;
    // [Photoplotter] UsePolyEngine and [Preferences] Remove_Cutlines, read once a read (-1: not yet)
    // rather than for each area: a pour's thousands of clearances asked for them twice each.
    int8_t usePolyEngine = -1;
    int8_t removeCutlines = -1;
    // The D-code numbers whose apertures the reader was told draw copper that carries no signal
    // (text, logos), and whether the aperture selected now is one: the lines and arcs drawn with
    // it are marked non-conductors (model/item.h).
    std::vector<int32_t> nonConductorDcodes;
    bool drawsNonConductor = false;
    // A filled area's points as its simple test takes them, and that test's buffers: kept from
    // area to area, so a read of thousands of areas allocates for the largest only.
    std::vector<GeomPoint> areaPoints;
    GeomRingScratch ringScratch;
};

inline void Plot_ForgetHeldDcode(PlotState* ps) { ps->heldDcode = kPlotNoDcode; }

// State and transform.
void Plot_ResetMode(PlotState* ps);      // mode 0; the pending outline stays
void Plot_ResetTransform(PlotState* ps); // origin 0,0, scales 1, rotation 0, mirror 0, axis exchange 0, kind 0
void Plot_SetTransformKind(PlotState* ps, int kind); // 1 and 2 are kept, anything else is 0
int Plot_TransformKind(const PlotState* ps);
void Plot_GetTransform(const PlotState* ps, int32_t origin[2], double* xScale, double* yScale, double* rotation,
                       int* mirror, int* axisExchange);
// Starts placing a sub-file with the orientation (0-7, 4 to 7 reflections) at the offset: the
// transform in force becomes the placement's outer transform. Placements nest; Plot_PopState ends
// the innermost and puts its outer transform back.
void Plot_PushState(PlotState* ps, int orientation, int32_t x, int32_t y);
void Plot_PopState(PlotState* ps);
void Plot_GetOrigin(const PlotState* ps, int32_t* x, int32_t* y);
void Plot_SetOrigin(PlotState* ps, int32_t x, int32_t y, int how); // how 1: set; 2: add (clamped); else nothing
void Plot_SetScale(PlotState* ps, double xScale, double yScale);
void Plot_SetMirror(PlotState* ps, int mirror);      // 1 x, 2 y, 3 both; anything else 0
void Plot_SetAxisSelect(PlotState* ps, int axisOfB); // 0 (X): exchange; 1 (Y): none; else unchanged
int Plot_AxesExchanged(const PlotState* ps);
void Plot_SetRotation(PlotState* ps, double degrees); // only 90, 180 and 270 (truncated) act
// Applies the whole transform in place; 0, or kPlotOutOfRange when a coordinate was clamped.
int Plot_TransformPoint(const PlotState* ps, GeomPoint* p);
void Plot_SetCurrentPoint(PlotState* ps, int32_t x, int32_t y);
GeomPoint Plot_CurrentPoint(const PlotState* ps);
int Plot_Mode(const PlotState* ps);
// 1 when the whole transform holds an odd number of reflections: arcs then turn the other way.
int Plot_ArcMirrored(const PlotState* ps);

// Plotter actions. Points are untransformed; D-codes are D-code numbers (below 10: a round tool of
// the given width); the tag is the step-and-repeat image number.
int Plot_Move(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t tag);
int Plot_Draw(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t width, int32_t tag);
int Plot_Flash(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t dcode, int32_t tag);
// direction 4 counter-clockwise, 5 clockwise
int Plot_Arc(PlotState* ps, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction,
             int32_t dcode, int32_t width, int32_t tag);
int Plot_BeginArea(PlotState* ps, Workspace* w, int32_t x, int32_t y, int32_t tag, int areaKind);
int Plot_AreaPoint(PlotState* ps, Workspace* w, int32_t x, int32_t y);
int Plot_AreaArc(PlotState* ps, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction);
// The text at (x, y) as given: no transform, the current point stays.
int Plot_Text(PlotState* ps, Workspace* w, int32_t x, int32_t y, const char* text, int32_t tag);
// The same in the given style; 1 when the item could not be made (no drawing attribute or style).
int Plot_TextStyled(PlotState* ps, Workspace* w, int32_t x, int32_t y, const char* text, int32_t tag,
                    const TextStyle* style);
// Ends a pending draw path (mode 1) or area (mode 5); the mode stays.
int Plot_Flush(PlotState* ps, Workspace* w, int32_t tag);
// Enters every filled area still being settled on the second thread, waiting for each; the design
// is then as if every area had been settled where it ended. Readers call it before anything but a
// plain data block, and at the end of a read.
void Plot_SettleAreas(PlotState* ps, Workspace* w);
// D-code 10 and above: the run draws with its aperture, which becomes the workspace's current D-code;
// below 10 a round tool of the width (a negative D-code kept as the aperture index).
void Plot_SelectAperture(PlotState* ps, Workspace* w, int32_t dcode, int32_t width);
// Whether the D-code number's aperture draws non-conductors, as the reader defines it.
void Plot_SetNonConductorDcode(PlotState* ps, int32_t dcode, bool nonConductor);
// The current layer takes the name (at most 15 characters) when the next object is made.
void Plot_SetLayerName(PlotState* ps, const char* name);

// Records for the importers.
void Plot_ClearDataMade(PlotState* ps);
void Plot_SetDataMade(PlotState* ps);
int Plot_DataMade(const PlotState* ps);
int Plot_ThinLineUsed(const PlotState* ps);
int32_t Plot_ThinLineDcode(const PlotState* ps); // table index of the 1-mil round of thin lines, -1 none
int64_t Plot_ThinLinePoint(const PlotState* ps); // x in the low half, y in the high half
// The polygon made by the last filled area, which voids go into; null when none. Readers forget it
// at the start and end of every file, so it never outlives the import that made it.
Item* Plot_LastFilledArea(const PlotState* ps);
void Plot_ForgetLastArea(PlotState* ps);
// Frees a pending outline and forgets the last filled area (start of an import).
void Plot_DiscardPending(PlotState* ps);
int Plot_UsePolyEnginePref();   // [Photoplotter] UsePolyEngine, on unless "No"
int Plot_RemoveCutlinesPref();  // [Preferences] Remove_Cutlines, on unless "No"
void Plot_TagItems(SList* items, int32_t tag);

// Splits a closed outline (taken) into simple closed loops, cut at its self-crossings and at
// vertices it passes twice: nonzero when a main loop of at least three points remains. The loops
// are appended to *loops as new vertex lists, the main loop first; the caller owns them.
int Plot_SplitSelfCrossing(SList* outline, std::vector<SList*>* loops);
// 1 when no two non-adjacent edges of the closed outline meet.
int Plot_IsSimpleOutline(const SList* outline);
