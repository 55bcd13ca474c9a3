// The frame of the Add commands: the workspace's Add record, the guards and checks, where new
// objects go, the prompt and the tool bar.
#include "edit/add/add_frame.h"

#include <cstdio>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "display/disp_sel.h"
#include "edit/add/add_guard.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "edit/add/add_part.h"
#include "edit/add/internal/add_run.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_cfg.h"

namespace add {

namespace {

// Supplies the shared steps of the Add commands: checking the layer and aperture, collecting
// picked points, creating the object, and showing prompt and tool bar. A creation goes from
// beginCreate, which closes the undo step and finds the target list, through an Item_Create call
// to finish, which marks the workspace modified and may draw the item. Data kept between picks
// lives in one AddRun per workspace, made on first use by runOf and released by Add_FreeRun. Its
// vertex list is also reachable as drawnOutline in the selection state, so the two pointers must
// be set and cleared together.
constexpr int kMsgAdd = 148;

// Creates the record on first demand and hands back the same one afterwards. Null comes back only
// when the workspace has no selection state.
AddRun* makeRun(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return nullptr;
    if (!s->add) {
        // The raw memory gets its defaults from the assignment that follows; askInexact is the one
        // field that then starts at 1.
        s->add = static_cast<AddRun*>(Mem_Alloc(sizeof(AddRun)));
        *s->add = AddRun{};
        s->add->askInexact = 1;
    }
    return s->add;
}

bool isCap(const Workspace* w) { return w->editorMode == kEditorCustomAperture; }

} // namespace

AddRun* runOf(Workspace* w) { return w ? makeRun(w) : nullptr; }
bool macroPlays(const Workspace* w) { return w->interactive == 0; }
GeomPoint firstPoint(const Workspace* w) { return GeomPoint{w->command->point1.x, w->command->point1.y}; }
GeomPoint secondPoint(const Workspace* w) { return GeomPoint{w->command->point2.x, w->command->point2.y}; }
void setFirst(Workspace* w, GeomPoint p) { w->command->point1 = WsXY{p.x, p.y}; }
void setSecond(Workspace* w, GeomPoint p) { w->command->point2 = WsXY{p.x, p.y}; }
int32_t commandId(const Workspace* w) { return w->command->commandId; }
bool inEditor(const Workspace* w, int editor) { return w->editorMode == editor; }

// Gate for a picked point. A nonzero Add_CheckLayerState refuses it with no further message from
// here, while a layer that takes no data also brings up a warning.
int pointAllowed(Workspace* w)
{
    if (Add_CheckLayerState(w))
        return 0;
    if (!Add_LayerAcceptsData(w)) {
        Add_WarnLayer(kAddWarnNoPoint);
        return 0;
    }
    return 1;
}

// Only warns. The command still starts, and pointAllowed makes the same layer test again for each
// point it is asked about.
void warnAtStart(Workspace* w)
{
    if (!Add_LayerAcceptsData(w))
        Add_WarnLayer(kAddWarnNoData);
}

// Has to run before the item is created, so that the creation falls into a fresh undo step. The
// flag is cleared first and then passed to Item_EditorItemList along with the workspace.
SList* beginCreate(Workspace* w, int* isDesign)
{
    Undo_EndStep(w);
    *isDesign = 0;
    return Item_EditorItemList(w, isDesign);
}

// A null item means that nothing was created, so the workspace is not marked modified. With
// drawAsYouGo off the item is kept but not drawn here.
void finish(Workspace* w, const void* item)
{
    if (!item)
        return;
    App_SetModified(w);
    if (!w->drawAsYouGo)
        return;
    const Item* it = static_cast<const Item*>(item);
    DrawAttr attr{};
    Item_GetDrawAttr(it, &attr);
    Disp_DrawObject(w, it, Disp_CompositeMode(w, &attr));
}

// Works on a copy, so the workspace's current attribute stays as it is. In the Custom Aperture
// editor closed shapes also get width 0, while lines and arcs keep theirs.
DrawAttr shapeAttr(Workspace* w, bool lineLike)
{
    DrawAttr a = w->drawAttr ? *w->drawAttr : DrawAttr{};
    if (isCap(w)) {
        a.aperture = -1;
        if (!lineLike)
            a.width = 0;
    }
    return a;
}

void createLine(Workspace* w, SList* vertices, const DrawAttr* attr, const LayerSpan* span)
{
    int isDesign = 0;
    // In the Symbol editor a given span replaces attr altogether; without a span, or in another
    // editor, attr is used.
    SList* list = beginCreate(w, &isDesign);
    Item* item = inEditor(w, kEditorSymbol) && span ? Item_CreateLineSpan(w, list, vertices, span)
                                                    : Item_CreateLine(w, list, vertices, attr, nullptr, isDesign);
    finish(w, item);
}

namespace {

// Replaces an arc by a polyline with sectorAngle as the step. The exact end point is appended
// after the chords, so the line finishes on the picked point whatever the rounding of the chords.
void createChords(Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, const DrawAttr* attr)
{
    SList* v = Node_NewList();
    PolyEng_ArcToChords(start, end, centre, w->settings->sectorAngle, 0, v);
    Vtx_Append(v, end.x, end.y, 0);
    createLine(w, v, attr, w->symbolDrawAttr);
}

} // namespace

void createArc(Workspace* w, GeomPoint centre, int32_t radius, GeomPoint start, GeomPoint end)
{
    DrawAttr attr = shapeAttr(w, true);
    attr.fill &= ~kFillFilled; // arcs are never filled
    if (w->settings->sectorize) {
        createChords(w, centre, start, end, &attr);
        return;
    }
    int isDesign = 0;
    SList* list = beginCreate(w, &isDesign);
    Item* item = nullptr;
    if (inEditor(w, kEditorSymbol) && w->symbolDrawAttr) {
        // The fill bit is cleared in a copy, because the workspace's span record is shared with
        // later shapes that may be filled.
        LayerSpan span = *w->symbolDrawAttr;
        span.fill &= ~kFillFilled;
        item = Item_CreateArcSpan(w, list, centre.x, centre.y, radius, start.x, start.y, end.x, end.y, &span);
    } else {
        item = Item_CreateArc(w, list, centre.x, centre.y, radius, start.x, start.y, end.x, end.y, &attr, nullptr,
                              isDesign);
    }
    finish(w, item);
}

void createCircle(Workspace* w, GeomPoint centre, int32_t radius, GeomPoint sizePick)
{
    const DrawAttr attr = shapeAttr(w, false);
    if (w->settings->sectorize) {
        // Start and end are the same point, so the polyline closes where the size was picked. The
        // radius argument plays no part in this branch.
        createChords(w, centre, sizePick, sizePick, &attr);
        return;
    }
    int isDesign = 0;
    SList* list = beginCreate(w, &isDesign);
    Item* item = inEditor(w, kEditorSymbol) && w->symbolDrawAttr
                     ? Item_CreateCircleSpan(w, list, centre.x, centre.y, radius, w->symbolDrawAttr)
                     : Item_CreateCircle(w, list, centre.x, centre.y, radius, &attr, nullptr, isDesign);
    finish(w, item);
}

// Joins several messages into one prompt. The number list must end with 0, and a list holding just
// 0 gives an empty text.
void promptOf(Workspace* w, const int* numbers)
{
    char text[256] = "";
    // strncat adds its own terminator after the count, hence the extra - 1; text that does not fit
    // is dropped.
    for (const int* n = numbers; *n; ++n)
        std::strncat(text, Msg_GetText(kMsgAdd, *n), sizeof text - std::strlen(text) - 1);
    Add_ShowPrompt(w, text);
}

// Shows the text as given, without the suffix that Add_ShowPrompt appends and without recording it
// in the AddRun.
void showPromptText(Workspace* w, const char* text) { Edit_Services().showPrompt(w, text); }

// The point is used only when the list is created, as its first vertex; a later call returns the
// existing list and ignores it.
SList* ensureVertices(Workspace* w, GeomPoint first)
{
    AddRun* r = runOf(w);
    if (!r->vertices) {
        r->vertices = Node_NewList();
        Vtx_Append(r->vertices, first.x, first.y, 0);
        if (EditSelWsState* s = Edit_SelState(w))
            s->drawnOutline = r->vertices;
    }
    return r->vertices;
}

void freeVertices(Workspace* w)
{
    AddRun* r = runOf(w);
    // Both pointers refer to the same list, so drawnOutline is cleared along with r->vertices.
    // Otherwise it would point to freed memory.
    if (r->vertices)
        Vtx_FreeList(r->vertices, 1);
    r->vertices = nullptr;
    if (EditSelWsState* s = Edit_SelState(w))
        s->drawnOutline = nullptr;
}

// Draws just the newest edge, from a temporary two-vertex list that is freed again. With fewer
// than two vertices there is no edge and nothing happens.
void drawLastEdge(Workspace* w, int mode)
{
    AddRun* r = runOf(w);
    const Vertex* last = Vtx_Last(r->vertices);
    if (!last || Vtx_ListCount(r->vertices) < 2)
        return;
    SList* edge = Node_NewList();
    const GeomPoint a = Vtx_GetPoint(Vtx_Prev(last)), b = Vtx_GetPoint(last);
    Vtx_Append(edge, a.x, a.y, 0);
    Vtx_Append(edge, b.x, b.y, 0);
    Disp_DrawLineCurrentAttr(w, edge, mode);
    Vtx_FreeList(edge, 1);
}

int compositeMode(Workspace* w) { return w->drawAttr ? Disp_CompositeMode(w, w->drawAttr) : 0; }

void rubberBand(Workspace* w, int32_t shape, const GeomPoint* anchor, const GeomPoint* second)
{
    Cur_SetRubberBand(w, anchor, second, shape);
}

void offerPointUndo(Workspace* w, bool on) { on ? Cmd_OfferStepUndo(w) : Cmd_WithdrawStepUndo(w); }

void restoreEditorToolbar(Workspace* w) { Edit_Services().restoreToolBar(w); }

} // namespace add

using namespace add;

// Missing arguments count as passed here, whereas Add_CheckRoundAperture answers 0 for them.
int Add_CheckDrawAperture(Workspace* w, const DrawAttr* attr, int shapeKind, int caption)
{
    if (!w || !attr || attr->width >= 0)
        return 1;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), attr->aperture);
    if (!caption)
        caption = shapeKind == kAddShapeLine ? 143 : 144;
    // An aperture missing from the table is treated like one that cannot be drawn.
    if ((!ap || !Ap_IsDrawable(ap)) && !macroPlays(w))
        Ui_Warn(w, Msg_GetText(kMsgAdd, 152), Msg_GetText(kMsgAdd, caption));
    return 1;
}

int Add_CheckRoundAperture(Workspace* w, const DrawAttr* attr, int shapeKind)
{
    if (!w || !attr)
        return 0;
    bool round = false;
    if (attr->width < 0)
        round = Dcode_IsType(Dcode_TableOf(w), attr->aperture, 1);
    else
        round = isCap(w) || (attr->fill & kFillRoundEnds) != 0;
    if (round)
        return 1;
    // Set during macro playback too; only the message box is left out there.
    w->command->done = 1;
    if (!macroPlays(w))
        Ui_Warn(w, Msg_GetText(kMsgAdd, shapeKind == kAddShapeCircle ? 142 : 141), Msg_GetText(kMsgAdd, 125));
    return 0;
}

void Add_ShowPrompt(Workspace* w, const char* text)
{
    if (!w)
        return;
    // The suffix goes in before the cut, so a long text can push it out of the 79 characters. The
    // line as shown is also kept in the AddRun.
    char line[80];
    std::snprintf(line, sizeof line, "%s%s", text ? text : "", Msg_GetText(kMsgAdd, 119));
    std::snprintf(runOf(w)->prompt, sizeof runOf(w)->prompt, "%s", line);
    Edit_Services().showPrompt(w, line);
}

namespace {

constexpr int32_t kTbLineAngle = 1106;
constexpr int32_t kTbDcodes = 1105;
constexpr int32_t kTbLayers = 1104;
constexpr int32_t kTbSpans = 1224;
constexpr int32_t kTbReturn = 1225;
constexpr int32_t kTbFillSettings = 1196;
constexpr int32_t kTbNetLabel = 1123;
constexpr int32_t kTbNets = 1122;
constexpr int32_t kCmdPourIslands = 951;
constexpr int32_t kCmdPourPolygon = 952;

bool usesLineAngle(int32_t id)
{
    switch (id) {
    case kAddCmdLine: case kAddCmdPolygon: case 440: case 447: return true;
    default: return false;
    }
}

} // namespace

void Add_ShowToolbar(Workspace* w)
{
    if (!w)
        return;
    const int32_t id = commandId(w);
    const EditToolBarEntry space{kEditTbSpace, 10, 0.0};
    auto control = [](int32_t c) { return EditToolBarEntry{kEditTbControl, c, 0.0}; };
    // The longest bar is the Symbol editor's with the line angle, seven entries; a bar that grows
    // past eight needs a larger array.
    EditToolBarEntry e[8];
    int n = 0;
    if (inEditor(w, kEditorSymbol)) {
        e[n++] = space;
        e[n++] = control(kTbDcodes);
        if (usesLineAngle(id))
            e[n++] = control(kTbLineAngle);
        e[n++] = control(kTbLayers);
        e[n++] = control(kTbSpans);
        e[n++] = space;
        e[n++] = control(kTbReturn);
    } else if (isCap(w)) {
        // The Custom Aperture editor's polarity, cap and width controls are the shell's own bar.
        if (usesLineAngle(id) || id == 444) {
            e[n++] = space;
            e[n++] = control(kTbLineAngle);
        }
    } else if (id == kAddCmdLine || id == kAddCmdArc) {
        e[n++] = space;
        e[n++] = control(kTbLineAngle);
        e[n++] = space;
        e[n++] = control(kTbDcodes);
        e[n++] = control(kTbLayers);
    } else if (id == kAddCmdVoidLine || id == kAddCmdVoidCircle || id == kAddCmdBorder) {
        e[n++] = space;
        e[n++] = control(kTbLineAngle);
    } else if (id == kCmdPourIslands || id == kCmdPourPolygon) {
        // The pours: the line angle of a drawn border or the area fill's settings, then the net
        // the pour joins, its list opening with the no-net and the new-net entries.
        const int32_t mode = PolyCfg_GetAddType(w);
        if (mode == kPolyAddDrawBorder || mode == kPolyAddAreaFill) {
            e[n++] = space;
            e[n++] = control(mode == kPolyAddDrawBorder ? kTbLineAngle : kTbFillSettings);
        }
        e[n++] = space;
        e[n++] = control(kTbNetLabel);
        e[n++] = control(kTbNets);
        // The bar is built before its net list is filled, since the list is one of its controls.
        // This branch then returns, so the shared call at the end does not build the bar again.
        Edit_Services().buildToolBar(w, e, n);
        const AddToolsRun* t = addtools::runOf(w);
        Edit_Services().fillNetList(w, 1, t && t->netChoice == kAddNetNew ? 1 : 0, t ? t->netText : "");
        return;
    }
    // A command with no entries, such as the rectangle outside the Symbol editor, leaves the
    // present tool bar alone.
    if (n)
        Edit_Services().buildToolBar(w, e, n);
}

// Looks the state up without creating it, so it can be called when no Add command has run, and a
// second call does nothing.
void Add_FreeRun(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s || !s->add)
        return;
    AddRun* r = s->add;
    if (r->vertices)
        Vtx_FreeList(r->vertices, 1);
    if (r->detachedBorder)
        Vtx_FreeList(r->detachedBorder, 1);
    Filt_Free(w, r->filter);
    // Runs while s->add still points to the record. Once that is cleared, any use of runOf would
    // allocate a new one.
    AddPart_FreePlacement(w);
    s->drawnOutline = nullptr;
    Mem_Free(r, sizeof(AddRun));
    s->add = nullptr;
}
