// Preparing the panel, the automatic image layout, and placing the symbol placements.
#include "panel/pnl_layout.h"

#include <cmath>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_panel_files.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_matrix.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "nc/nc_sym_drill.h"
#include "ncdata/nc_tool_table.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "panel/pnl_panelize.h"
#include "panel/pnl_query.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"
#include "walk/ext_design.h"

namespace {

// Keeps the panel's settings, images and placed symbols in step with the design. Entering the
// editor and the automatic layout both measure the design into the settings first, because the fit
// check and the grid read their sizes from there; the layout then replaces all images with a
// computed grid. Image positions are those of the design's anchor, so the grid works out where the
// anchor falls in the turned footprint. Symbol placements are turned into instances or moved
// separately, with their drill hits built on NC layers. All of it works on the PanelContext that
// belongs to the workspace.
constexpr double kAngleTolerance = 1e-6;
constexpr int kMsgPanelLayout = 880;

// Width and height are subtracted in 64 bits and then narrowed, because a box may span more than
// an int32 difference can hold.
void setBoxes(Box* target, int32_t* width, int32_t* height, const Box& box)
{
    *target = box;
    *width = Geom_Narrow(int64_t{box.xmax} - box.xmin);
    *height = Geom_Narrow(int64_t{box.ymax} - box.ymin);
}

Box borderBox(const DesignData* d, const Box& fallback)
{
    Box b = fallback;
    // A border without vertices has no extents, so the fallback stays in place.
    if (d && d->border && Vtx_ListCount(d->border) >= 1)
        Vtx_ListExtents(&b, d->border, nullptr);
    return b;
}

// The box is left at zero, so the code that inserts the image has to follow up with
// Pnl_ImageSetBBox.
PanelImage* newImage(int32_t id, int32_t x, int32_t y, double angle)
{
    auto* image = static_cast<PanelImage*>(Mem_Alloc(sizeof(PanelImage)));
    *image = PanelImage{nullptr, x, y, angle, id, Box{0, 0, 0, 0}};
    return image;
}

void removeAllImages(Workspace* w, PanelContext* panel)
{
    // Pnl_ImageDelete hands back the image to go on with, so the loop must not read i->next from
    // the one just deleted.
    for (PanelImage* i = panel->images.first; i;)
        i = Pnl_ImageDelete(w, panel, i);
    panel->images.nextId = 1;
}

// There are 500000 units to a millimetre: 12700000 units give 25.4.
double millimetres(int64_t units) { return static_cast<double>(units) / 500000.0; }

// Whether n images of the size, each pair at least the minimum spacing apart, fit in the room.
bool rowFits(int32_t n, int32_t size, int32_t minSpacing, int64_t room, const char* axis)
{
    // There is one gap fewer than there are images, and a negative spacing counts as 0: three
    // images of 40 with spacing 5 need 3 * 40 + 2 * 5 = 130. The products are 64-bit so large
    // counts do not overflow.
    const int64_t need = int64_t{n} * size + int64_t{n - 1} * (minSpacing > 0 ? minSpacing : 0);
    if (need <= room)
        return true;
    Msg_ReportMessage(kSevError, kMsgPanelLayout, 1, n, millimetres(size), axis, millimetres(need),
                      millimetres(room));
    return false;
}

bool designHasData(Workspace* w, Box* extents)
{
    *extents = kGeomEmptyBox;
    // The second test catches extents that are still the empty box although the call reported
    // success.
    return Ext_OfAllLayers(w, extents) && extents->xmin <= extents->xmax;
}

// The design's extents and the image's box (its border, else the extents) as the layout's.
void measure(PanelSettings* s, const DesignData* d, const Box& extents)
{
    setBoxes(&s->designBox, &s->designWidth, &s->designHeight, extents);
    setBoxes(&s->imageBox, &s->imageWidth, &s->imageHeight, borderBox(d, extents));
}

} // namespace

void PnlOps_Prepare(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    DesignData* d = Dsn_Of(w);
    if (!panel || !d)
        return;
    // Defaults are read before any measuring and also for an empty design, which returns further
    // down.
    if (!panel->settings->setupDone) {
        Dsn_LoadPanelDefaults(w);
        PnlOps_LoadBlitSetting(panel);
    }
    // A step-and-repeat design becomes a panel the first time the editor is entered.
    if (!panel->images.first && StepRpt_CountUsed(w) > 0)
        PnlOps_PanelizeStepRepeat(w);
    Box e;
    // An empty design stops here, with its anchor, images and boxes as they were.
    if (!designHasData(w, &e))
        return;
    if (!d->anchorPresent) {
        d->originX = d->originY = 0;
        d->anchorPresent = 1;
    }
    if (!panel->images.first) {
        // The image position is where the anchor lands. With the anchor at 50 and the left extent
        // at 20 the image goes to 30, and the left edge falls on 30 + (20 - 50) = 0.
        Pnl_ImageInsert(w, panel, newImage(0, Geom_Narrow(int64_t{d->originX} - e.xmin),
                                           Geom_Narrow(int64_t{d->originY} - e.ymin), 0.0));
        panel->imagesChanged = 1;
    }
    // Images kept from earlier get the current extents too, as the design may have changed since
    // they were made.
    for (PanelImage* i = panel->images.first; i; i = i->next)
        Pnl_ImageSetBBox(w, i, e);
    measure(panel->settings, d, e);
    Pnl_RefreshImages(panel);
    PnlOps_BuildVentAreas(w, panel);
}

void PnlOps_MeasureDesign(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    Box e;
    // Unlike PnlOps_Prepare this touches neither the anchor nor the images; without data the
    // settings keep their previous measures.
    if (panel && Dsn_Of(w) && designHasData(w, &e))
        measure(panel->settings, Dsn_Of(w), e);
}

int PnlOps_CopiesFit(const PanelSettings* s, int32_t nx, int32_t ny)
{
    if (!s)
        return 0;
    if (nx < 1 || ny < 1) {
        Msg_ReportMessage(kSevError, kMsgPanelLayout, 2, nx, ny);
        return 0;
    }
    if (s->width <= 0 || s->height <= 0)
        return 1; // no panel yet to measure against: the layout checks again
    const PanelPair img = s->ImageSize(), bs = s->BorderSums();
    // The y direction is tested only when x fits, so at most one message is reported.
    return rowFits(nx, img.x, s->minSpacingX, int64_t{s->width} - bs.x, "x") &&
           rowFits(ny, img.y, s->minSpacingY, int64_t{s->height} - bs.y, "y");
}

std::vector<PanelGridPlace> PnlOps_ImageGridPlaces(Workspace* w, int32_t rotation, const Box& o, int32_t nx, int32_t ny,
                                                PanelPair start, PanelPair step)
{
    const DesignData* d = w ? Dsn_Of(w) : nullptr;
    int64_t ax = d ? d->originX : 0, ay = d ? d->originY : 0;
    // Offset of the anchor from the lower-left corner of the unturned box.
    int64_t dx = ax - o.xmin, dy = ay - o.ymin;
    int64_t width = std::llabs(int64_t{o.xmax} - o.xmin), height = std::llabs(int64_t{o.ymax} - o.ymin);
    int64_t x = start.x, y = start.y;
    // Each case gives the anchor's offset from the lower-left corner of the turned footprint. For
    // a box 100 wide and 40 high with the anchor at (10, 5), the offsets are (10, 5), (35, 10),
    // (90, 35) and (5, 90) for 0 to 3 quarter turns.
    switch (rotation & 3) {
    case 0: x += dx, y += dy; break;
    case 1: x += height - dy, y += dx; break;
    case 2: x += width - dx, y += height - dy; break;
    default: x += dy, y += width - dx; break;
    }
    std::vector<PanelGridPlace> out;
    // Each place is computed from its indexes in 64 bits and narrowed only at the end. With a step
    // of 110, the third image in a row lies 220 to the right of the first.
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
            out.push_back(PanelGridPlace {Geom_Narrow(x + int64_t{i} * step.x), Geom_Narrow(y + int64_t{j} * step.y),
                                          (rotation & 3) * 90.0});
    return out;
}

void PnlOps_BuildImageGrid(Workspace* w, PanelContext* panel, int32_t rotation, const Box& o, int32_t nx, int32_t ny,
                        PanelPair start, PanelPair step)
{
    if (!panel)
        return;
    // The new images join those already there; a caller that wants just the grid has to empty the
    // list first, as PnlOps_Autocalc does.
    for (const PanelGridPlace& g : PnlOps_ImageGridPlaces(w, rotation, o, nx, ny, start, step))
        Pnl_ImageInsert(w, panel, newImage(0, g.x, g.y, g.angle));
    for (PanelImage* i = panel->images.first; i; i = i->next)
        Pnl_ImageSetBBox(w, i, o);
    panel->imagesChanged = 1;
}

int PnlOps_Autocalc(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return 0;
    PanelSettings* s = panel->settings;
    // The images stand for the design as it is now, whether or not the editor was entered since.
    PnlOps_MeasureDesign(w);
    // Copies given by hand that the panel cannot hold would lay the images over each other.
    if (!s->computeCopies && !PnlOps_CopiesFit(s, s->copiesX, s->copiesY))
        return 0;
    // Recompute has to come before the grid call, which reads the copies, the first origin and the
    // step from these settings. The refusal above comes before the removal, so a layout that does
    // not fit leaves the existing images alone.
    s->Recompute();
    removeAllImages(w, panel);
    PnlOps_BuildImageGrid(w, panel, s->rotation, s->imageBox, s->copiesX, s->copiesY, s->FirstImageOrigin(),
                       s->ImageStep());
    for (PanelImage* i = panel->images.first; i; i = i->next)
        Pnl_ImageRefreshBoxes(w, i);
    Pnl_RefreshImages(panel);
    return 1;
}

PanelImage* PnlOps_AddImageOp(Workspace* w, int32_t id, int32_t x, int32_t y, double angle)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return nullptr;
    // With neither an image nor design data the new image keeps this zero box.
    Box box = Box{0, 0, 0, 0};
    if (panel->images.first) {
        box = panel->images.first->bbox;
    } else {
        Box e;
        if (designHasData(w, &e))
            box = e;
    }
    // Ids of 0 and below are all passed on as 0.
    PanelImage* image = Pnl_ImageInsert(w, panel, newImage(id > 0 ? id : 0, x, y, angle));
    Pnl_ImageSetBBox(w, image, box);
    Pnl_RefreshImages(panel);
    return image;
}

Box PnlOps_PlacementSymbolBox(Workspace* w, const PanelSymbolPlacement* p)
{
    if (!p || !p->symbol)
        return Box{0, 0, 0, 0};
    if (Sym_HasBox(p->symbol))
        return Sym_GetBox(p->symbol);
    // Starting from the empty box lets the symbol's extents define the result without dragging in
    // the point (0, 0).
    Box box = kGeomEmptyBox;
    Ext_OfSymbol(w, p->symbol, &box);
    return box;
}

Box PnlOps_PlacementPlacedBox(Workspace* w, const PanelSymbolPlacement* p, const Box& outline)
{
    if (!p || !p->symbol)
        return Box{0, 0, 0, 0};
    Box box = PnlOps_PlacementSymbolBox(w, p);
    GeomPoint anchor = Sym_GetAnchor(p->symbol);
    GeomPoint at = p->ReferencePoint(outline);
    // The anchor is moved to the origin first so that the rotation turns about it. With anchor
    // (10, 0), box (0, 0) to (20, 10), 180 degrees and reference point (100, 100), the corners map
    // to (110, 100) and (90, 90).
    XfMatrix m = XfMatrix_Translation(-static_cast<double>(anchor.x), -static_cast<double>(anchor.y));
    if (std::fabs(p->angle) > kAngleTolerance)
        XfMatrix_RotateDegrees(&m, p->angle);
    XfMatrix_Translate(&m, at.x, at.y);
    GeomPoint lo{box.xmin, box.ymin}, hi{box.xmax, box.ymax};
    XfMatrix_ApplyPoint(&m, &lo);
    XfMatrix_ApplyPoint(&m, &hi);
    // A turn can make the former lower corner the upper one, so the box is built afresh from the
    // two points.
    return Geom_MakeBox(lo, hi);
}

namespace {

// The NC layer a pass's secondary (or other ranked) placements share, made at the first need above
// the highest layer number, with a new tool table for drills and mills alike.
Layer* sharedNcLayer(Workspace* w, int32_t rank, Layer** shared)
{
    // The layer is made once and reused whatever the rank of later placements; its NC kind is the
    // rank of the first placement that needed it.
    if (*shared)
        return *shared;
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    DesignData* d = Dsn_Of(w);
    if (!layer || !d)
        return nullptr;
    Layer_SetType(layer, kLayerTypeNc);
    Layer_SetNcKind(layer, rank);
    Layer_SetNcTableQuiet(layer, NcTool_AddTable(w, d->ncToolTables, kNcTypeEither));
    *shared = layer;
    return layer;
}

// A new instance's drill hits on its NC layers: the placement's own, else (ranked) the pass's
// shared layer, else every primary NC layer whose tool table is not a mill table.
void addInstanceDrills(Workspace* w, PanelSymbolPlacement* p, Layer** shared)
{
    SymbolInst* inst = p->instance;
    // Symbols with neither drills nor a drill sequence are left out early, so they never cause a
    // shared layer to be created.
    if (!Sym_HasDrills(p->symbol) && !p->symbol->drillSeqFirst)
        return;
    // The layer is stored in the placement, so it counts as the placement's own from now on.
    if (!p->ncLayer && p->ncRank != 0)
        p->ncLayer = sharedNcLayer(w, p->ncRank, shared);
    if (p->ncLayer) {
        NcSym_BuildDrills(w, p->ncLayer, inst);
    } else {
        for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
            if (Layer_GetType(l) == kLayerTypeNc && Layer_GetNcKind(l) == 0 && l->ncTable &&
                l->ncTable->type != kNcTypeMill)
                NcSym_BuildDrills(w, l, inst);
    }
    NcSym_LinkInstance(w, inst);
}

} // namespace

int PnlOps_PlaceSymbols(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return 0;
    const Box outline = panel->settings->Outline();
    // Lives for one call only, so each run that needs a shared layer makes its own.
    Layer* shared = nullptr;
    for (PanelSymbolPlacement* p = panel->symbolPlacements->first; p; p = p->next) {
        GeomPoint at = p->ReferencePoint(outline);
        if (p->placed && p->instance && p->changed) {
            // Position and rotation are written before the drill rebuild, which is given only the
            // instance and not the placement.
            p->instance->x = at.x, p->instance->y = at.y;
            p->instance->rotation = p->angle;
            p->placedX = at.x, p->placedY = at.y;
            if (p->instance->ncFirst)
                NcSym_RebuildInstance(w, p->instance);
        } else if (!p->placed || !p->instance) {
            // The placement stays unplaced with its changed flag untouched, and a later run looks
            // at it again.
            if (!p->symbol)
                continue;
            auto* inst = static_cast<SymbolInst*>(Mem_Alloc(sizeof(SymbolInst)));
            *inst = SymbolInst{p->symbol, at.x, at.y, p->angle, nullptr, nullptr, nullptr};
            PnlData_SymInstInsert(w, panel, inst);
            // Must be set before addInstanceDrills, which takes the instance from the placement.
            p->instance = inst;
            p->placedX = at.x, p->placedY = at.y;
            p->placed = 1;
            addInstanceDrills(w, p, &shared);
        }
        // Clearing the flag makes a repeated run leave this placement alone until it is changed
        // again.
        p->changed = 0;
    }
    return 1;
}
