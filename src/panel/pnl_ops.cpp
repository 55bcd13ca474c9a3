// The panel's numbered operations.
#include "panel/pnl_ops.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "designfile/dsn_film_box.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// An angle in hundredths of a degree as degrees in [0, 180].
double halfTurnDegrees(int32_t hundredths) { return Geom_NormalizeAngle(hundredths * 0.01, 180.0); }

// The three set-up operations share one tail that refreshes the film box and raises setupDone.
// That flag also keeps PnlOps_PanelizeStepRepeat from choosing a panel size of its own later.
uint8_t setupOp(Workspace* w, PanelContext* p, const CmdOpCall& c)
{
    PanelSettings* s = p->settings;
    switch (c.op) {
    case 11024:
        s->width = c.a[0], s->height = c.a[1];
        break;
    case 11025:
        s->left = c.a[0], s->top = c.a[1], s->right = c.a[2], s->bottom = c.a[3];
        s->border = c.a[0];
        // One differing side is enough: 5, 5, 5, 5 leaves the flag off, while 5, 5, 5, 8 sets it.
        // The single border value takes the left side in both cases.
        s->separateBorders = !(c.a[0] == c.a[1] && c.a[1] == c.a[2] && c.a[2] == c.a[3]);
        break;
    default:
        s->minSpacingX = c.a[0], s->minSpacingY = c.a[1];
        break;
    }
    // The film box is the panel's outline: set with the outline, so a macro of the set-up repeats
    // it as the dialog does.
    Film_SetBoxFromPanel(w, s);
    s->setupDone = 1;
    return 1;
}

// Each accepted value raises defaultsDone. A copy count that does not fit returns before that, so
// the old counts and the flag stay as they were.
uint8_t layoutOp(Workspace* w, PanelContext* p, const CmdOpCall& c)
{
    PanelSettings* s = p->settings;
    switch (c.op) {
    // Clamped to 0 to 3, so -2 is stored as 0 and 7 as 3.
    case 11034: s->rotation = c.a[0] < 0 ? 0 : c.a[0] > 3 ? 3 : c.a[0]; break;
    case 11035: s->spacingX = c.a[0], s->spacingY = c.a[1]; break;
    case 11036:
        // The fit test is given the settings and not the workspace, so the design is measured
        // before it is asked.
        PnlOps_MeasureDesign(w);
        if (!PnlOps_CopiesFit(s, c.a[0], c.a[1]))
            return 0;
        s->copiesX = c.a[0], s->copiesY = c.a[1];
        break;
    case 11037: s->spaceBetween = c.a[0] != 0; break;
    case 11038: s->computeCopies = c.a[0] != 0; break;
    // The argument is inverted here: 0 turns manualImages on and anything else turns it off.
    default: s->manualImages = c.a[0] == 0; break; // 11039
    }
    s->defaultsDone = 1;
    return 1;
}

// Searches the first symbol library only. A missing design, library or name gives null, which the
// caller answers like an unknown symbol.
SymbolDef* librarySymbol(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    return d && d->symbolLibs[0] && name ? Sym_Find(d->symbolLibs[0], name) : nullptr;
}

uint8_t symbolListOp(Workspace* w, PanelContext* p, const CmdOpCall& c)
{
    PanelSymbolList* list = p->symbolPlacements;
    switch (c.op) {
    case 11027: {
        // Cleared before the lookup, so after a failed add the edits in symbolOp answer 0 instead
        // of changing the placement that was current before.
        p->currentSymbol = nullptr;
        SymbolDef* symbol = librarySymbol(w, c.text);
        auto* placement = symbol ? new (std::nothrow) PanelSymbolPlacement() : nullptr;
        if (!placement)
            return 0;
        placement->symbol = symbol;
        placement->id = c.a[0] > 0 ? c.a[0] : 0;
        list->Append(placement);
        p->currentSymbol = placement;
        return 1;
    }
    case 11028: {
        PanelSymbolPlacement* placement = list->FindById(c.a[0]);
        if (!placement)
            return 0;
        // Dropped before the removal, so currentSymbol never points at a placement the list has
        // let go.
        if (p->currentSymbol == placement)
            p->currentSymbol = nullptr;
        list->Remove(placement);
        return 1;
    }
    case 11029:
        list->Clear();
        p->currentSymbol = nullptr;
        return 1;
    case 11030:
        // An id that is not found also deselects the current placement.
        p->currentSymbol = list->FindById(c.a[0]);
        return p->currentSymbol ? 1 : 0;
    case 11041:
        return static_cast<uint8_t>(PnlOps_PlaceSymbols(w));
    default: // 11033
        return 1;
    }
}

// Works on the placement that 11027 or 11030 last made current, and marks it changed after any
// edit.
uint8_t symbolOp(Workspace*, PanelContext* p, const CmdOpCall& c)
{
    PanelSymbolPlacement* s = p->currentSymbol;
    if (!s)
        return 0;
    switch (c.op) {
    case 11031:
        s->x = c.a[0], s->y = c.a[1];
        // Both reference codes must be non-negative for a relative position. Codes 1 and 5 give
        // xRef 1 and yRef 0, since 5 is out of range; codes 1 and -1 make the position absolute
        // and clear both references.
        if (c.a[2] >= 0 && c.a[3] >= 0) {
            s->absolute = 0;
            s->xRef = c.a[2] <= 2 ? c.a[2] : 0;
            s->yRef = c.a[3] <= 2 ? c.a[3] : 0;
        } else {
            s->absolute = 1;
            s->xRef = s->yRef = 0;
        }
        break;
    case 11032: s->angle = c.a[0] * 0.01; break;
    default: s->ncRank = c.a[0] < 0 ? 0 : c.a[0] > 1 ? 1 : c.a[0]; break; // 11185
    }
    s->changed = 1;
    return 1;
}

uint8_t imageOp(Workspace* w, PanelContext* p, const CmdOpCall& c)
{
    switch (c.op) {
    case 11040:
        return static_cast<uint8_t>(PnlOps_Autocalc(w));
    case 11042:
        return PnlOps_AddImageOp(w, c.a[0], c.a[1], c.a[2], c.a[3] * 0.01) ? 1 : 0;
    case 11043: {
        PanelImage* image = Pnl_FindImageById(p, c.a[0]);
        if (!image)
            return 0;
        Pnl_ImageDelete(w, p, image);
        return 1;
    }
    case 11044:
        // The delete returns the image to go on with, so the loop never reads a link from an image
        // already deleted.
        for (PanelImage* i = p->images.first; i;)
            i = Pnl_ImageDelete(w, p, i);
        // Numbering may restart only because the list is now empty; with images left, new ids
        // could repeat theirs.
        p->images.nextId = 1;
        return 1;
    case 11045: {
        PanelImage* image = Pnl_FindImageById(p, c.a[0]);
        if (!image)
            return 0;
        // Only the placement changes; its boxes follow at the next "do_panel_renderimages@".
        image->x = c.a[1], image->y = c.a[2], image->angle = c.a[3] * 0.01;
        return 1;
    }
    default: // 11184
        // Every image's boxes are brought up to date before the single refresh of the whole set. A
        // position written by 11045 reaches the boxes here.
        for (PanelImage* i = p->images.first; i; i = i->next)
            Pnl_ImageRefreshBoxes(w, i);
        Pnl_RefreshImages(p);
        return 1;
    }
}

uint8_t ventListOp(Workspace*, PanelContext* p, const CmdOpCall& c)
{
    const char* name = c.text ? c.text : "";
    switch (c.op) {
    case 11046: {
        VentPattern* v = Pnl_FindVentPattern(p, name);
        // The name is looked up first, so adding an existing name selects that pattern instead of
        // making a second one. If no pattern can be made, none is current and the answer is 0.
        if (!v && (v = Pnl_AddVentPattern(p)))
            Vent_SetName(v, name);
        p->currentVent = v;
        return v ? 1 : 0;
    }
    case 11047: {
        VentPattern* v = Pnl_FindVentPattern(p, name);
        // Deselects before removing, whichever pattern was current and even if the name matches
        // none.
        p->currentVent = nullptr;
        Pnl_RemoveVentPattern(p, v);
        return v ? 1 : 0;
    }
    case 11048:
        Pnl_ClearVentPatterns(p);
        return 1;
    default: // 11049
        p->currentVent = Pnl_FindVentPattern(p, name);
        return p->currentVent ? 1 : 0;
    }
}

// Adding creates a layer that does not exist yet, but never for a negative number; removing only
// looks for an existing one.
uint8_t ventLayerOp(Workspace* w, VentPattern* v, const CmdOpCall& c)
{
    if (c.op == 11052) {
        Vent_ClearLayers(v);
        return 1;
    }
    if (c.op == 11050) {
        Layer* layer = c.a[0] >= 0 ? Layer_GetOrCreate(w->layers, c.a[0]) : nullptr;
        Vent_AddLayer(v, layer);
        return layer ? 1 : 0;
    }
    Layer* layer = Layer_Find(w->layers, c.a[0]);
    Vent_RemoveLayer(v, layer);
    return layer ? 1 : 0;
}

// For all but 11062 the first argument is an index into a fixed array, so it is checked before
// anything is written.
uint8_t ventRowOp(VentPattern* v, const CmdOpCall& c)
{
    switch (c.op) {
    case 11060:
        if (c.a[0] < 0 || c.a[0] >= kVentDotRows)
            return 0;
        // Replaces the row's four values but not its enabled flag, which 11061 switches
        // separately.
        v->dots[c.a[0]].apertureType = c.a[1], v->dots[c.a[0]].size = c.a[2];
        v->dots[c.a[0]].step = c.a[3], v->dots[c.a[0]].offset = c.a[4];
        return 1;
    case 11061:
        if (c.a[0] < 0 || c.a[0] >= kVentDotRows)
            return 0;
        v->dots[c.a[0]].enabled = c.a[1] != 0;
        return 1;
    case 11062:
        v->rowStep = c.a[0];
        return 1;
    default: // 11063
        if (c.a[0] < 0 || c.a[0] >= kVentHatchLines)
            return 0;
        // The whole line is replaced, so its dcode, which the operation does not carry, is copied
        // over from the old line. An angle argument of 4500 becomes 45 degrees.
        v->hatch[c.a[0]] = VentHatchLine{static_cast<uint8_t>(c.a[1] != 0), c.a[2], c.a[3], halfTurnDegrees(c.a[4]),
                                         v->hatch[c.a[0]].dcode};
        return 1;
    }
}

uint8_t ventOp(Workspace* w, PanelContext* p, const CmdOpCall& c)
{
    VentPattern* v = p->currentVent;
    if (!v)
        return 0;
    switch (c.op) {
    case 11050:
    case 11051:
    case 11052: return ventLayerOp(w, v, c);
    case 11053: v->panelOffset = c.a[0]; return 1;
    case 11054: v->imageOffset = c.a[0]; return 1;
    case 11055: v->symbolOffset = c.a[0]; return 1;
    case 11179: v->galvanicWidth = c.a[0]; return 1;
    case 11182:
        // Negative pattern offsets become 0, so -20 and 30 are stored as 0 and 30. The offsets of
        // 11053 to 11055 keep their sign.
        v->patternOffsetX = c.a[0] < 0 ? 0 : c.a[0];
        v->patternOffsetY = c.a[1] < 0 ? 0 : c.a[1];
        return 1;
    case 11056: v->galvanic = c.a[0] != 0; return 1;
    case 11057: v->offsetPattern = c.a[0] != 0; return 1;
    case 11180: v->outline = c.a[0] != 0; return 1;
    case 11181: v->noPartials = c.a[0] != 0; return 1;
    case 11058: v->polarity = c.a[0] != 0 ? 1 : 0; return 1;
    // Kinds other than 1 and 2 fall back to 0.
    case 11059: Vent_SetKind(v, c.a[0] == 1 || c.a[0] == 2 ? c.a[0] : 0); return 1;
    default: return ventRowOp(v, c);
    }
}

// The outlines the images keep free are made with each render, so there is nothing to build first.
uint8_t renderVentsOp(Workspace* w, PanelContext* p, const CmdOpCall&)
{
    PnlOps_RenderVents(w, p);
    return 1;
}

using PanelOp = uint8_t (*)(Workspace*, PanelContext*, const CmdOpCall&);

struct OpRow {
    int32_t first;
    int32_t last;
    PanelOp fn;
};

// Both ends of a range are inclusive, and the first matching row wins. The handlers treat their
// last number as the default case, so widening a range without adding a case would run that
// default for the new number.
constexpr OpRow kOps[] = {
    {11024, 11026, setupOp},      {11027, 11030, symbolListOp}, {11031, 11032, symbolOp},
    {11033, 11033, symbolListOp}, {11034, 11039, layoutOp},     {11040, 11040, imageOp},
    {11041, 11041, symbolListOp}, {11042, 11045, imageOp},      {11046, 11049, ventListOp},
    {11050, 11063, ventOp},       {11179, 11182, ventOp},       {11183, 11183, renderVentsOp}, {11184, 11184, imageOp},      {11185, 11185, symbolOp},
};

uint8_t dispatch(Workspace* w, const CmdOpCall& c)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return 0;
    for (const OpRow& row : kOps)
        if (c.op >= row.first && c.op <= row.last)
            return row.fn(w, panel, c);
    return 0;
}

} // namespace

// Registers from the same table that dispatch searches, so the registered numbers and the handled
// ones cannot drift apart.
void PnlOps_Register()
{
    for (const OpRow& row : kOps)
        for (int32_t op = row.first; op <= row.last; ++op)
            Cmd_RegisterOp(op, dispatch);
}
