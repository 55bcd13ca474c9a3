// The copper pour commands: Add > Polygon... (the settings, then the pour), the pour with
// "Pour (Delete Islands)" held on, and the plain outline polygon. A pour is the border polygon
// minus the copper of other nets grown by the clearance, filled by the current fill settings
// and joined to the net of the tool bar's net list.
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "core/str_text.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_guard.h"
#include "edit/add/afill_raster.h"
#include "edit/add/internal/add_poly.h"
#include "edit/add/internal/add_run.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/poly_params.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_cut.h"
#include "polygons/poly_dcodes.h"
#include "polygons/poly_dialogs.h"
#include "polygons/poly_fill.h"
#include "polygons/poly_nest.h"
#include "polygons/poly_union.h"

using namespace add;

namespace {

constexpr int32_t kCmdPourSettings = 208;
constexpr int32_t kCmdPourIslands = 951;
constexpr int32_t kCmdPour = 952;
constexpr int32_t kCmdOutline = 259;
constexpr int kMsgPour = 861;
constexpr int kMsgAreaFill = 314;
constexpr int32_t kSnapRange = 127000;

// The layer types that carry nets: signal, plane, negative plane, mixed and power.
bool carriesNets(const Layer* layer)
{
    const int32_t t = layer ? layer->type : -1;
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

Layer* activeLayer(Workspace* w) { return w->drawAttr ? w->drawAttr->layer : nullptr; }

PourRun* pourOf(Workspace* w)
{
    AddToolsRun* t = addtools::runOf(w);
    return t ? &t->pour : nullptr;
}

void saveAttr(Workspace* w)
{
    PourRun* p = pourOf(w);
    if (!w->drawAttr || !p)
        return;
    p->savedAperture = w->drawAttr->aperture;
    p->savedWidth = w->drawAttr->width;
    w->drawAttr->width = 0;
}

void restoreAttr(Workspace* w)
{
    PourRun* p = pourOf(w);
    if (!w->drawAttr || !p)
        return;
    w->drawAttr->aperture = p->savedAperture;
    w->drawAttr->width = p->savedWidth;
}

// The pour's net: the name of the tool bar's net list, a new automatically named net for the
// new-net entry, none for the no-net entry or on a layer that carries no nets (warned).
Net* pourNet(Workspace* w)
{
    AddToolsRun* t = addtools::runOf(w);
    if (!t)
        return nullptr;
    const bool wanted = t->netText[0] || t->netChoice == kAddNetNew;
    if (!wanted)
        return nullptr;
    if (!carriesNets(activeLayer(w))) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgPour, 2), Msg_GetText(kMsgPour, 3),
                           kMbOk | kMbIconExclamation | kMbTaskModal);
        return nullptr;
    }
    if (t->netText[0])
        return Net_FindOrCreate(w, t->netText);
    const NetName name = Net_AutoName(w);
    return Net_FindOrCreate(w, name.text);
}

struct PourSetup {
    PolyFillParams block{};
    Layer* target = nullptr;
    int32_t fillDcode = 0;
    int32_t gap = 0;
    Layer* cutLayer = nullptr; // the layer whose foreign copper is kept clear of; the target when null
};

PourSetup setupOf(Workspace* w)
{
    PourSetup s;
    PolyCfg_Get(w, &s.block);
    const int32_t number = s.block.word[kPwLayer];
    s.target = number < 0 ? activeLayer(w) : Layer_GetOrCreate(Layer_CurrentList(w), number);
    if (!s.target)
        s.target = activeLayer(w);
    s.fillDcode = PolyDcode_ChooseBorderDcode(w, &s.block);
    s.gap = s.block.word[kPwClearance] + PolyDcode_BorderWidth(w, &s.block) / 2;
    return s;
}

// Fills the pieces and joins them to the design: into the net (the journal cleared, a pour
// cannot be undone) or, without a net, into the editor's list as one undo step.
void placePieces(Workspace* w, SList* pieces, const PourSetup& s, Net* net)
{
    Undo_PushTag(w, 0);
    if (PolyCfg_GetDeleteIslands(w))
        PolyNest_Clean(w, pieces);
    for (Item* it = Item_First(pieces); it; it = it->next)
        Item_SetLayer(it, s.target);
    PolyFill_ApplyToList(w, pieces, s.block);
    Undo_PopTag(w);
    int isDesign = 0;
    SList* list = Item_EditorItemList(w, &isDesign);
    if (net && isDesign) {
        Undo_BeginNonUndoable(w);
        Item_SpliceListWithRefsTo(w, pieces, net);
    } else {
        Undo_EndStep(w);
        Item_SpliceListAuto(w, pieces, list, isDesign ? list : nullptr);
    }
    Layer_SetState(s.target, kLayerShown);
    App_SetModified(w);
}

// One pour from a border polygon (not in the design); the polygon stays the caller's. False when
// the pour was cancelled or failed (nothing made).
bool pourPolygon(Workspace* w, const Item* border, const PourSetup& s, Net* net, const SelList* keep)
{
    SList pieces{};
    PolyCut_SetGap(w, s.gap);
    PolyCut_Pour(w, border, s.cutLayer ? s.cutLayer : s.target, net, &pieces, keep);
    if (PolyCut_GetState(w) == kPolyCutFailed) {
        Item_FreeAll(&pieces);
        return false;
    }
    placePieces(w, &pieces, s, net);
    return true;
}

// Draw Border: the closed outline, widened by the fill aperture unless the fill is rastered.
void pourFromOutline(Workspace* w, SList* outline)
{
    PourSetup s = setupOf(w);
    if (s.block.word[kPwMethod] != kPolyMethodRaster && s.fillDcode > 0) {
        SList* widened = nullptr;
        SList areas{};
        Undo_PushTag(w, 0);
        if (PolyUnion_PathOutline(w, outline, &widened, &areas, ApBase_DcodeNumberToIndex(s.fillDcode), -1) &&
            widened) {
            Vtx_FreeList(outline, 1);
            outline = widened;
        } else {
            Vtx_FreeList(widened, 1);
        }
        Item_FreeAll(&areas);
        Undo_PopTag(w);
    }
    Net* net = pourNet(w);
    SList temp{};
    Undo_PushTag(w, 0);
    const DrawAttr attr{s.target, -1, kFillFilled, 0};
    Item* border = PolyEng_AddPolygonIfValidNoUndo(&temp, outline, &attr, 1);
    Undo_PopTag(w);
    if (!border)
        return;
    pourPolygon(w, border, s, net, nullptr);
    Item_FreeAll(&temp);
}

int& stepOf(Workspace* w) { return w->command->step; }

void closeAndPour(Workspace* w)
{
    AddRun* r = runOf(w);
    SList* outline = r->vertices;
    r->vertices = nullptr;
    freeVertices(w);
    if (!outline)
        return;
    if (!PolyEng_CloseVertexList(outline)) {
        Vtx_FreeList(outline, 1);
        return;
    }
    pourFromOutline(w, outline);
}

void borderPrompt(Workspace* w, int first)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s%s", Msg_GetText(kMsgPour, stepOf(w) == 0 ? first : 5),
                  Msg_GetText(kMsgPour, 1));
    Edit_Services().showPrompt(w, text);
}

void drawBorderPoint(Workspace* w, GeomPoint p)
{
    if (outlinePoint(w, p))
        offerPointUndo(w, true);
}

void undoPoint(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!r->vertices) {
        stepOf(w) = 0;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        return;
    }
    Vtx_Remove(r->vertices, Vtx_Last(r->vertices), 0);
    if (Vtx_ListCount(r->vertices) <= 1) {
        freeVertices(w);
        const GeomPoint first = firstPoint(w);
        rubberBand(w, 1, &first);
        return;
    }
    const GeomPoint last = Vtx_GetPoint(Vtx_Last(r->vertices)), first = Vtx_GetPoint(Vtx_First(r->vertices));
    rubberBand(w, 11, &last, &first);
}

void endPour(Workspace* w);

void drawBorder(Workspace* w, GeomPoint p, int32_t event)
{
    switch (event) {
    case kCmdEventPoint:
        if (pointAllowed(w))
            drawBorderPoint(w, p);
        break;
    case kCmdEventBack:
        if (stepOf(w) == 0) {
            endPour(w);
            break;
        }
        offerPointUndo(w, false);
        stepOf(w) = 0;
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        closeAndPour(w);
        break;
    case kCmdEventUndo:
        if (stepOf(w) == 1)
            undoPoint(w);
        break;
    case kCmdEventSuspend:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        restoreAttr(w);
        break;
    case kCmdEventResume:
        saveAttr(w);
        outlineRubberBand(w);
        break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        borderPrompt(w, 4);
}

// Select Border: picked objects, accepted one by one with Back; a Back with none pending pours
// the areas they enclose.
void releaseCandidate(PourRun* p)
{
    if (p->candidate)
        SelList_ReleaseItem(p->candidate);
    p->candidate = nullptr;
}

void pourFromSelection(Workspace* w, PourRun* p)
{
    PourSetup s = setupOf(w);
    const int32_t grow = PolyCfg_GetFillToBorder(w) ? 0 : s.gap;
    SList contours{};
    Undo_PushTag(w, 0);
    PolyCut_BorderFromSelection(w, p->borders, s.target, &contours, grow);
    Undo_PopTag(w);
    if (!Item_First(&contours)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgPour, 9), Msg_GetText(kMsgPour, 10),
                           kMbOk | kMbIconExclamation | kMbTaskModal);
    } else {
        Net* net = pourNet(w); // one net for every contour of this pour
        for (Item* c = Item_First(&contours); c; c = c->next)
            pourPolygon(w, c, s, net, p->borders);
    }
    Item_FreeAll(&contours);
    SelList_Clear(p->borders);
}

void selectBorder(Workspace* w, GeomPoint at, int32_t event)
{
    PourRun* p = pourOf(w);
    switch (event) {
    case kCmdEventStart:
        Snap_Enable(w, 1);
        p->filter = Filt_New(w);
        p->borders = SelList_NewList();
        if (!p->filter) {
            w->command->done = 1;
            break;
        }
        Filt_LayersFromView(w, p->filter);
        Filt_SetAllDcodes(w, p->filter, 1);
        Filt_SetLayerObjectKinds(w, p->filter, 1);
        for (int kind : {5, 7, 15, 16})
            Filt_SetKind(w, p->filter, kind, 0);
        break;
    case kCmdEventPoint:
        stepOf(w) = 1;
        releaseCandidate(p);
        if (p->filter)
            p->candidate = Pick_FindAtPoint(w, at.x, at.y, kSnapRange, p->filter);
        break;
    case kCmdEventBack:
        if (stepOf(w) == 1)
            stepOf(w) = 0;
        if (p->candidate) {
            SelList_Append(p->borders, p->candidate);
            p->candidate = nullptr;
        } else if (!SelList_IsEmpty(p->borders)) {
            pourFromSelection(w, p);
        } else {
            endPour(w);
        }
        break;
    case kCmdEventEnd:
        Snap_Enable(w, 0);
        releaseCandidate(p);
        SelList_FreeList(p->borders);
        p->borders = nullptr;
        if (p->filter)
            Filt_Free(w, p->filter);
        p->filter = nullptr;
        break;
    case kCmdEventSuspend: restoreAttr(w); break;
    case kCmdEventResume:
        saveAttr(w);
        Snap_Enable(w, 1);
        break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend && event != kCmdEventEnd)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgPour, stepOf(w) == 0 ? 11 : 12));
}

// Area Fill: the click's area, bounded by the copper of other nets. The raster phase names the
// objects around the click; united and grown by half the fill size (and the clearance, unless
// the fill goes to the border), the innermost area they enclose around the click becomes the
// border, which is poured as a drawn one is.
void warnAreaFill(Workspace* w, int text)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgAreaFill, text), Msg_GetText(kMsgAreaFill, 1),
                       kMbOk | kMbIconExclamation | kMbTaskModal);
}

SelList* bordersAsSelection(const std::vector<AFillBorder>& borders)
{
    SelList* sel = SelList_NewList();
    for (const AFillBorder& b : borders) {
        if (b.kind == kSelNode)
            SelList_Append(sel, SelList_NewItem(kSelNode, b.object, nullptr, nullptr, nullptr));
        else if (b.kind == kSelVia)
            SelList_Append(sel, SelList_NewItem(kSelVia, nullptr, b.object, nullptr, nullptr));
        else
            SelList_Append(sel, SelList_NewItem(1, nullptr, b.object, nullptr, nullptr));
    }
    return sel;
}

// The area's border outline (a vertex list), or null when no united area holds the click.
SList* areaOutline(Workspace* w, const std::vector<AFillBorder>& borders, Layer* layer, GeomPoint at, int32_t grow)
{
    SelList* sel = bordersAsSelection(borders);
    SList areas{};
    Undo_PushTag(w, 0);
    PolyCut_EnclosedAreas(w, sel, layer, &areas, grow);
    Undo_PopTag(w);
    SelList_FreeList(sel);
    SList* outline = nullptr;
    if (PolyCut_InnermostPolygonAt(at.x, at.y, &areas, &outline) != 0)
        outline = nullptr;
    Item_FreeAll(&areas);
    return outline;
}

void areaFillAt(Workspace* w, GeomPoint at)
{
    Layer* active = activeLayer(w);
    if (!active)
        return;
    PourSetup s = setupOf(w);
    s.cutLayer = active;
    Net* net = pourNet(w);
    const bool toBorder = PolyCfg_GetFillToBorder(w) != 0;
    AFillRequest q{};
    q.x = at.x;
    q.y = at.y;
    q.clearance = toBorder ? 0 : s.block.word[kPwClearance];
    q.resolution = PolyCfg_GetResolution(w);
    q.net = net ? net->name : "";
    q.layer = active;
    AFill_ViewOf(w, &q);
    std::vector<AFillBorder> borders;
    const int found = AFill_FindBorders(w, q, &borders);
    if (found != kAFillFound) {
        warnAreaFill(w, found == kAFillTooLarge ? 4 : 2);
        return;
    }
    const int32_t grow = PolyDcode_BorderWidth(w, &s.block) / 2 + (toBorder ? 0 : s.block.word[kPwClearance]);
    SList* outline = areaOutline(w, borders, active, at, grow);
    if (!outline) {
        warnAreaFill(w, 3);
        return;
    }
    SList temp{};
    Undo_PushTag(w, 0);
    const DrawAttr attr{active, -1, kFillFilled, 0};
    Item* border = PolyEng_AddPolygonIfValidNoUndo(&temp, outline, &attr, 1);
    Undo_PopTag(w);
    if (!border)
        return; // not a valid polygon: nothing to make
    if (!pourPolygon(w, border, s, net, nullptr))
        warnAreaFill(w, 3);
    Item_FreeAll(&temp);
}

void areaFill(Workspace* w, GeomPoint at, int32_t event)
{
    switch (event) {
    case kCmdEventPoint: areaFillAt(w, at); break;
    case kCmdEventBack: endPour(w); break;
    case kCmdEventSuspend: restoreAttr(w); break;
    case kCmdEventResume: saveAttr(w); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend && stepOf(w) == 0)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgPour, 13));
}

void byMode(Workspace* w, GeomPoint p, int32_t event)
{
    switch (PolyCfg_GetAddType(w)) {
    case kPolyAddSelBorder: selectBorder(w, p, event); break;
    case kPolyAddAreaFill: areaFill(w, p, event); break;
    default: drawBorder(w, p, event); break;
    }
}

void endPour(Workspace* w)
{
    if (w->command->done)
        return;
    w->command->done = 1;
    byMode(w, GeomPoint{}, kCmdEventEnd);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    freeVertices(w);
    offerPointUndo(w, false);
    restoreAttr(w);
    restoreEditorToolbar(w);
    if (commandId(w) == kCmdPourIslands)
        PolyCfg_SetDeleteIslands(w, pourOf(w)->savedIslands ? "Yes" : "No");
}

void pourCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view || !pourOf(w))
        return;
    Cur_Hide(w);
    const GeomPoint p{x, y};
    if (event == kCmdEventStart) {
        stepOf(w) = 0;
        w->command->done = 0;
        freeVertices(w);
        saveAttr(w);
        if (commandId(w) == kCmdPourIslands) {
            pourOf(w)->savedIslands = PolyCfg_GetDeleteIslands(w);
            PolyCfg_SetDeleteIslands(w, "Yes");
        }
        Add_ShowToolbar(w);
        if (PolyCfg_GetAddType(w) == kPolyAddDrawBorder)
            offerPointUndo(w, true);
        byMode(w, p, event);
    } else if (event == kCmdEventEnd) {
        endPour(w);
    } else {
        byMode(w, p, event);
    }
    Cur_Show(w);
}

// Add > Polygon...: the settings, then the pour.
void settingsCommand(Workspace* w, int32_t, int32_t, int32_t event)
{
    if (!w || !w->command)
        return;
    if (event != kCmdEventStart) {
        w->command->done = 1;
        return;
    }
    w->command->done = 1;
    if (Add_CheckLayerState(w))
        return;
    if (!Add_LayerAcceptsData(w)) {
        Add_WarnLayer(kAddWarnNoData);
        return;
    }
    if (PolyDlg_PolygonSettings(w))
        Cmd_Start(w, kCmdPour);
}

// Add Polygon on the CAM editor's layers: the outline polygon, warned on an NC layer.
void outlineCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (w && event == kCmdEventStart)
        warnAtStart(w);
    Add_Polygon(w, x, y, event);
}

template <void (*H)(Workspace*, int32_t, int32_t, int32_t)>
void route(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    H(w, x, y, event);
}

} // namespace

void AddPour_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdPourSettings, route<settingsCommand>);
    Cmd_RegisterInteractive(kCmdPourIslands, route<pourCommand>);
    Cmd_RegisterInteractive(kCmdPour, route<pourCommand>);
    Cmd_RegisterInteractive(kCmdOutline, route<outlineCommand>);
}
