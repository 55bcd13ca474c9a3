// Mill tab placement on mill paths and the tab commands: Add Mill Tab (1213) places the current
// definition where the user clicks; Move Tab (1251) takes a tab to another place or path; Delete
// Tab (1201) runs the editing commands' delete mode over TAB points; operation 10774 gives the
// selected tabs another definition. A mode's state lives in the NC state's mode slot.
#include "nctools/nc_mill_tab_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/edit_cmd.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nc_tools_mode.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int32_t kCmdDeleteTab = 1201;
constexpr int32_t kCmdAddTab = 1213;
constexpr int32_t kCmdMoveTab = 1251;
constexpr int kMsg = 755;
constexpr int kCaptionAdd = 1;
constexpr int kCaptionMove = 12;
constexpr int kNotMillPath = 1;
constexpr int kMissesPerWarning = 3;
constexpr int32_t kOpCurrentTab = 10889; // "set_current_tabid@"

// One struct serves all three commands. The mode slot holds it between events, and Add leaves
// paths null, so freeCmd and restartFilters pass that null on in Add mode.
struct TabCmd {
    Workspace* w = nullptr;
    PickFilter* tabs = nullptr;  // Add: the mill kinds; Move and Delete: TAB points
    PickFilter* paths = nullptr; // Move and Delete: mill paths
    // The object snap setting found when Add or Move started. Both turn snapping on, and endMode
    // puts this value back.
    int32_t savedSnap = 0;
    // Move: the picked tab (its layer, path and place) and the clicks that found nothing in a row.
    bool picked = false;
    // The layer is kept by number and looked up again in the current list at each use.
    int32_t layer = -1;
    NcElement* path = nullptr;
    // Where the picked tab stood when it was picked or last moved. moveTab finds the tab again as
    // the TAB of the path nearest to this place.
    GeomPoint at{};
    int32_t tab = 0;
    int misses = 0;
};

// The slot stores an untyped pointer, so the cast holds only while the state of one of these three
// commands is in it. Null means that no mode has state.
TabCmd* cmdOf(Workspace* w) { return static_cast<TabCmd*>(NcTools_ModeState(w)); }

void freeCmd(void* running)
{
    auto* c = static_cast<TabCmd*>(running);
    Filt_Free(c->w, c->tabs);
    Filt_Free(c->w, c->paths);
    delete c;
}

// The state goes into the slot before its filters are made, so a start that fails halfway needs
// only dropCmd.
TabCmd* newCmd(Workspace* w)
{
    auto* c = new TabCmd;
    c->w = w;
    NcTools_SetModeState(w, c, freeCmd);
    return c;
}

// Clears the slot, so cmdOf returns null from here on. Read anything still needed from the state
// first, as endMode does with savedSnap.
void dropCmd(Workspace* w) { NcTools_SetModeState(w, nullptr, nullptr); }

// While this is true, refusals and missed clicks show no box that would hold up the playback.
bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }
const char* text(int number) { return Msg_GetText(kMsg, number); }
bool isTab(const NcPoint* p) { return p && p->kind == kNcTab; }
GeomPoint pos(const NcPoint* p) { return Nc_GetPointPos(p); }
// Squared distance, good for comparing but not as a length. It is never negative, which
// NcTools_DeleteNearestTab relies on.
double dist2(GeomPoint a, GeomPoint b) { return Geom_DistanceSquared(a.x, a.y, b.x, b.y); }
NcPoint* head(const SList* l) { return l ? static_cast<NcPoint*>(l->head) : nullptr; }

// Turns a placement code into a message number. 0 means there is nothing to tell, and showRefusal
// then opens no box.
int refusalMessage(int code)
{
    switch (code) {
    case kTabCoversVertex: return 15;
    case kTabAtStart: return 8;
    case kTabAtEnd: return 9;
    case kTabOverlaps: return 7;
    default: return 0;
    }
}

void showRefusal(Workspace* w, int code, int caption)
{
    if (refusalMessage(code) && !macroPlays(w))
        Ui_WarningBox(w, text(refusalMessage(code)), text(caption));
}

// Lines drawn in XOR vanish when drawn again at the same place, so a second call with the same box
// takes it off the screen.
void xorBox(Workspace* w, const Box& b)
{
    Disp_XorLine(w, b.xmin, b.ymin, b.xmax, b.ymin);
    Disp_XorLine(w, b.xmax, b.ymin, b.xmax, b.ymax);
    Disp_XorLine(w, b.xmax, b.ymax, b.xmin, b.ymax);
    Disp_XorLine(w, b.xmin, b.ymax, b.xmin, b.ymin);
}

// ---- placement ----

// The distance from the click to the segment that starts at p, and the nearest point on it; false
// for points that start no segment.
bool segmentDistance(const NcPoint* p, GeomPoint click, int32_t* d, GeomPoint* nearest)
{
    // TAB points fall to the default case and start no segment. A segment runs from one non-TAB
    // point to the next, across the tabs that lie on it.
    switch (p->kind) {
    case kNcPoint:
    case kNcPlunge: {
        const NcPoint* n = Nc_GetNextNonTabPoint(p);
        if (!n)
            return false;
        const GeomPoint a = pos(p), b = pos(n);
        *d = Geom_PointSegmentDistance(click.x, click.y, a.x, a.y, b.x, b.y, 1, nearest);
        return true;
    }
    case kNcArc:
    case kNcPlungeArc: {
        GeomPoint s{}, e{}, c{};
        if (!Nc_GetArcGeometry(p, &s, &e, &c))
            return false;
        *d = std::abs(Geom_PointArcDistance(click, c, s, e, nearest));
        return true;
    }
    // The extract point counts as a segment of no length. A click nearest to the path's end thus
    // finds it, and NcTools_PlaceTab can answer that the tab is at the end.
    case kNcExtract:
        *nearest = pos(p);
        *d = Geom_Distance(click.x, click.y, nearest->x, nearest->y);
        return true;
    default: return false;
    }
}

// How far along the segment from `start` a point lies: the distance on a line, the angle turned
// in the arc's direction on an arc.
double along(const NcPoint* start, GeomPoint p)
{
    // The squared distance grows with the true one, so the order along a line is the same. Values
    // from a line and from an arc must never be compared with each other.
    if (!Nc_IsArcPoint(start))
        return dist2(pos(start), p);
    const double a0 = std::atan2(double(start->y) - start->cy, double(start->x) - start->cx);
    const double a1 = std::atan2(double(p.y) - start->cy, double(p.x) - start->cx);
    // Both angles lie between -pi and pi, so the difference can be negative and the loop adds a
    // full turn. Example, counterclockwise: start at 170 degrees, point at -170 degrees,
    // difference -340, plus 360 gives a turn of 20 degrees.
    double turn = start->clockwise ? a0 - a1 : a1 - a0;
    while (turn < 0)
        turn += 2 * M_PI;
    return turn;
}

// The same box serves the overlap test, the vertex tests and the rubber bands, so what the user
// sees while moving is built like what the placement judges.
Box tabBox(const MillTab* tab, GeomPoint at, int32_t toolSize)
{
    Box b = kGeomEmptyBox;
    MillTab_GetExtentAt(tab, at.x, at.y, toolSize, &b);
    return b;
}

// TAB and extract points are not vertices here, so a tab is never moved onto either of them.
bool isVertex(const NcPoint* p)
{
    return p->kind == kNcPoint || p->kind == kNcArc || p->kind == kNcPlunge || p->kind == kNcPlungeArc;
}

// The vertex under the tab box nearest the position (the later one on ties); null when none.
NcPoint* vertexUnder(const SList* list, const Box& box, GeomPoint at)
{
    NcPoint* v = nullptr;
    double best = 0;
    // On a closed path the first and last points share a place. If the last one is a vertex, the
    // tie goes to it. If it is an extract point, the plunge point is found, and checkVertex has a
    // case for that.
    for (NcPoint* p = head(list); p; p = p->next)
        if (isVertex(p) && Geom_BoxHolds(box, pos(p)) && (!v || dist2(pos(p), at) <= best)) {
            v = p;
            best = dist2(pos(p), at);
        }
    return v;
}

// Tests a tab centred on vertex v. The box is computed anew for that place, and neither
// neighbouring point may lie in it. v must come from path->points, which also ensures that the
// list is not empty.
int checkVertex(const NcElement* path, const MillTab* tab, int32_t t, NcPoint* v, Box* box)
{
    *box = tabBox(tab, pos(v), t);
    const NcPoint* first = head(path->points);
    const auto* last = static_cast<const NcPoint*>(path->points->tail);
    // A path is open when its first and last points differ in place. Only then is the plunge point
    // a true start with nothing before it.
    const bool open = pos(first).x != pos(last).x || pos(first).y != pos(last).y;
    if (Nc_IsPlungePoint(v) && open)
        return kTabAtStart;
    // On a closed path the neighbour before the plunge point is the one before the last point.
    // Example: plunge (0,0), corners (10,0), (10,10), (0,10), extract (0,0): the search starts
    // from the extract point and finds (0,10).
    const NcPoint* wp = Nc_IsPlungePoint(v) ? last : v;
    const NcPoint* before = Nc_GetPrevNonTabPoint(path->points, wp);
    if (before && Geom_BoxHolds(*box, pos(before)))
        return kTabCoversVertex;
    // With no point after v there is no segment for the tab to stand on, since a TAB belongs to
    // the segment that begins before it.
    const NcPoint* next = Nc_GetNextNonTabPoint(v);
    if (!next)
        return kTabAtEnd;
    return Geom_BoxHolds(*box, pos(next)) ? kTabCoversVertex : kTabPlaced;
}

} // namespace

// Only finds the place and changes nothing on the path. The caller may use insertion and position
// only when the result is kTabPlaced, because several refusals return before they are set and
// others leave the refused place in them.
int NcTools_PlaceTab(Workspace* w, Layer* layer, NcElement* path, const MillTab* tab, int32_t x, int32_t y,
                  NcPoint** insertion, GeomPoint* position)
{
    if (!path || path->type != kNcMillPath || !path->points || !tab || !insertion || !position)
        return kNotMillPath;
    const int32_t t = Nc_GetLayerToolSize(layer, path->tool);
    const GeomPoint click{x, y};
    NcPoint* start = nullptr;
    GeomPoint at{};
    int32_t best = 0;
    for (NcPoint* p = head(path->points); p; p = p->next) {
        int32_t d = 0;
        GeomPoint q{};
        // With equal distances the later segment wins. A click right on a corner is at distance 0
        // from both segments, and the one that begins at the corner is taken.
        if (segmentDistance(p, click, &d, &q) && (!start || d <= best)) {
            start = p, best = d, at = q;
        }
    }
    if (!start)
        return kTabAtEnd;
    // Null when the start is the last non-TAB point. The loops below then run to the end of the
    // list.
    const NcPoint* end = Nc_GetNextNonTabPoint(start);
    Box box = tabBox(tab, at, t);
    for (NcPoint* q = start->next; q && q != end; q = q->next) {
        Box other = kGeomEmptyBox;
        // Only the tabs of the clicked segment are tested. A tab with flag set is passed over, so
        // that a tab being moved does not block a place near its own, see moveTab.
        if (isTab(q) && q->flag == 0 && Geom_BoxesOverlap(box, *Nc_GetPointExtents(&other, w, q, path, t)))
            return kTabOverlaps;
    }
    // The segment's TABs stand in path order: the new one goes after those before its position.
    NcPoint* after = start;
    // Example on a line with tabs at 100 and 300 and a new one at 200: 10000 is not above 40000,
    // so the first is passed, 90000 is, so the loop stops and the new tab goes between them.
    for (NcPoint* q = start->next; q && q != end && isTab(q) && along(start, pos(q)) <= along(start, at); q = q->next)
        after = q;
    *insertion = after;
    *position = at;
    // A tab that would cover a vertex is centred on that vertex instead. The insertion point
    // becomes the vertex itself, which puts the new TAB ahead of the other tabs on its segment.
    NcPoint* v = vertexUnder(path->points, box, at);
    // Nearest to the extract point with no vertex to move onto: the tab would follow the path's end.
    if (!v)
        return start->kind == kNcExtract ? kTabAtEnd : kTabPlaced;
    *insertion = v;
    *position = pos(v);
    return checkVertex(path, tab, t, v, &box);
}

// Expects an insertion point and position from a placement that gave kTabPlaced; nothing is tested
// again. The path is not regenerated here, so the caller has to do that, as redrawPath does.
NcPoint* NcTools_InsertPlacedTab(Workspace* w, Layer*, NcElement* path, const MillTab* tab, NcPoint* insertion,
                              GeomPoint position)
{
    if (!path || !tab)
        return nullptr;
    // The step is ended before the insertion, so the insertion falls into a new one. The delete
    // that follows in moveTab ends no step and so is recorded after the insertion without a break
    // between them.
    Undo_EndStep(w);
    NcPoint* p = Nc_InsertPointAfter(w, path->points, insertion, kNcTab, position.x, position.y);
    if (!p)
        return nullptr;
    p->cx = position.x, p->cy = position.y;
    p->tab = tab->number;
    App_SetModified(w);
    return p;
}

// The point may also come from outside path->points, as it serves only as a place then and the
// nearest TAB goes. The path is only marked; regenerating it is left to the caller.
void NcTools_DeleteNearestTab(Workspace* w, Layer* layer, NcElement* path, const NcPoint* point)
{
    if (!layer || !path || !point)
        return;
    NcPoint* nearest = nullptr;
    double best = 0;
    for (NcPoint* p = head(path->points); p; p = p->next) {
        if (!isTab(p))
            continue;
        // The point itself gets -1, below every squared distance, so it wins even when another TAB
        // stands at the same place. That happens when a moved tab lands exactly where it was.
        const double d = p == point ? -1 : dist2(pos(p), pos(point));
        if (!nearest || d < best)
            nearest = p, best = d;
    }
    if (!nearest)
        return;
    Nc_DeletePoint(w, layer->ncElements, path->points, &nearest);
    path->regenerate = 1;
}

// Returns 0 only for an unknown definition, before anything is touched. Otherwise it returns 1,
// even if no selected tab had to change.
int NcTools_ChangeMillTab(Workspace* w, int32_t tabNumber)
{
    const MillTab* tab = MillTab_Find(MillTab_List(w), tabNumber);
    if (!tab)
        return 0;
    Undo_EndStep(w);
    SelList* selection = Sel_CurrentList(w);
    for (SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        auto* path = static_cast<NcElement*>(s->data[1]);
        auto* point = static_cast<NcPoint*>(s->data[2]);
        if (s->kind != kSelNcPoint || !path || !isTab(point))
            continue;
        // The number is changed on a TAB of path->points. The selected point is used for its place
        // only, so it need not belong to that list.
        NcPoint* nominal = nullptr;
        double best = 0;
        for (NcPoint* p = head(path->points); p; p = p->next)
            if (isTab(p) && (!nominal || dist2(pos(p), pos(point)) < best))
                nominal = p, best = dist2(pos(p), pos(point));
        // A tab that already has the definition gets no journal entry and does not mark its path.
        if (!nominal || nominal->tab == tabNumber)
            continue;
        // The record has to come before the assignment, while the field still holds the old
        // number.
        NcUndo_RecordNcField(w, path, nominal, nominal->tab);
        nominal->tab = tabNumber;
        path->regenerate = 1;
        App_SetModified(w);
    }
    // The selection's items point at the paths' points, so it is drawn and cleared before the
    // marked paths are regenerated. Regeneration waits until the loop has handled all items.
    Disp_DrawSelList(w, selection, kModeHighlight);
    EditSel_ClearCurrent(w, 0);
    NcEd_RegenerateStale(w);
    return 1;
}

namespace {

// ---- Add Mill Tab ----

MillTab* currentTab(Workspace* w) { return MillTab_Find(MillTab_List(w), Nc_State(w)->currentTab); }

// The current definition when its perforations can be drilled on the layer, perhaps after the
// user lets the perforation tool be added; null otherwise.
MillTab* usableTab(Workspace* w, Layer* layer)
{
    MillTab* tab = currentTab(w);
    // A definition without perforations needs no extra tool and passes at once. A missing
    // definition leaves here as null too.
    if (!tab || !MillTab_IsPerforated(tab) || NcEd_FindLayerTabTool(layer, tab))
        return tab;
    NcToolTable* table = layer->ncTable;
    const bool mill = table && table->type == kNcTypeMill;
    char label[64];
    Mill_FormatTabLabel(tab, label, sizeof label);
    const int unit = Units_CurrentUnit(w);
    const std::string size = nct::trimmed(w, tab->perfSize, unit);
    const std::string question = nct::format(kMsg, mill ? 6 : 5, label, size.c_str(), text(unit == 1 ? 19 : 18));
    if (Ui_AskYesNo(w, question.c_str(), text(kCaptionAdd)) != kUiYes)
        return nullptr;
    // Null also when the tool could not be added, so the caller treats a failure like the user's
    // refusal.
    return NcTool_GetOrAddToolBySize(table, tab->perfSize, mill ? kNcTypeMill : kNcTypeDrill) ? tab : nullptr;
}

// The erase must come first, since it needs the shape now on the screen. After the regeneration
// that shape could no longer be drawn over.
void redrawPath(Workspace* w, Layer* layer, NcElement* path)
{
    Disp_DrawNcElement(w, layer, path, kModeErase);
    NcEd_RegenerateLayerMillPath(w, layer, path);
    Disp_DrawNcElement(w, layer, path, kModeDraw);
}

// Called after a path has changed, so that the next pick starts each filter from the beginning and
// not from a position kept from before the edit.
void restartFilters(Workspace* w, TabCmd* c)
{
    Filt_ResetIterator(w, c->tabs);
    Filt_ResetIterator(w, c->paths);
    if (w->view)
        Filt_ResetIterator(w, w->view->pickFilter);
}

void addTabAt(Workspace* w, TabCmd* c, int32_t x, int32_t y)
{
    Layer* layer = NcTools_ActiveNcLayer(w);
    if (!layer)
        return;
    MillTab* tab = usableTab(w, layer);
    if (!tab) {
        if (!macroPlays(w))
            Ui_WarningBox(w, text(4), text(kCaptionAdd));
        return;
    }
    // The filter is set to the active layer again on every click, as the user may have changed
    // layers since the last one.
    Filt_SetAllLayers(w, c->tabs, 0);
    Filt_SetLayer(c->tabs, layer, 1);
    Filt_ResetIterator(w, c->tabs);
    const int32_t r = Snap_RangeWorldIfOn(w);
    // All elements near the click are collected, not just one. If a path refuses the tab, the next
    // may still take it, and the first that does ends the search.
    SelList* found = Pick_CollectInWindow(w, x - r, y - r, x + r, y + r, 1, c->tabs);
    // Remains kTabPlaced when no path was near, which has no message, so a click into empty space
    // is silent. Of several refusals the one with the highest code is shown, so the numeric order
    // of the codes matters.
    int worst = kTabPlaced;
    for (SelItem* s = found ? found->first : nullptr; s; s = s->next) {
        auto* path = static_cast<NcElement*>(s->data[1]);
        if (s->kind != kSelNcElement || !path || path->type != kNcMillPath)
            continue; // slots and circles take no tab: a path further down may
        NcPoint* insertion = nullptr;
        GeomPoint at{};
        const int code = NcTools_PlaceTab(w, layer, path, tab, x, y, &insertion, &at);
        if (code == kTabPlaced) {
            NcTools_InsertPlacedTab(w, layer, path, tab, insertion, at);
            redrawPath(w, layer, path);
            restartFilters(w, c);
            SelList_FreeList(found);
            return;
        }
        worst = std::max(worst, code);
    }
    SelList_FreeList(found);
    showRefusal(w, worst, kCaptionAdd);
}

void addRubberBand(Workspace* w, void*, int32_t x, int32_t y)
{
    const Layer* layer = NcTools_ActiveLayer(w);
    const MillTab* tab = currentTab(w);
    // No path is chosen while the cursor moves, so the box uses the definition's own tool size.
    // The placement uses the size of the path's tool, and the two boxes can differ.
    if (layer && layer->type == kLayerTypeNc && tab)
        xorBox(w, tabBox(tab, GeomPoint{x, y}, tab->toolSize));
}

// The common end of Add and Move. The cursor callback goes first, because it was given the state
// as its data, and the saved snap setting is read before the state is dropped.
void endMode(Workspace* w)
{
    Cur_SetCallback(w, nullptr, nullptr);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    if (const TabCmd* c = cmdOf(w))
        Snap_SetObjectSnap(w, c->savedSnap);
    dropCmd(w);
    Nc_EnsureToolSuits(w, Nc_State(w), 1);
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

void startAdd(Workspace* w)
{
    NcState* s = Nc_State(w);
    MillTab* tab = currentTab(w);
    // Without a current definition the first of the list is taken and made current below. With an
    // empty list the command ends before any state is made.
    if (!tab)
        tab = static_cast<MillTab*>(MillTab_List(w) ? MillTab_List(w)->head : nullptr);
    if (!tab) {
        Ui_WarningBox(w, text(3), text(kCaptionAdd));
        w->command->done = 1;
        return;
    }
    static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1192, 0}, {0, 1104, 0}};
    Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    Nc_SetCurrentTab(w, s, tab->number);
    Nc_Services().showToolBarSetting(w, kOpCurrentTab, tab->number); // the bar's tab list, filled
    TabCmd* c = newCmd(w);
    c->tabs = Filt_New(w);
    Filt_SetAllKinds(w, c->tabs, 0);
    Filt_SetMillKinds(w, c->tabs, 1);
    Filt_SetAllToolRefs(w, c->tabs, 1);
    // Must be read before the next line turns snapping on, or endMode would restore the wrong
    // value.
    c->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    Cur_SetCallback(w, addRubberBand, c);
}

void addTabCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command || !Nc_State(w))
        return;
    if (event == kCmdEventStart) {
        w->command->done = 0;
        startAdd(w);
    }
    // Fetched after startAdd, which creates the state. If the start failed, the done mark ends the
    // call here without a prompt.
    TabCmd* c = cmdOf(w);
    if (!c || w->command->done)
        return;
    switch (event) {
    case kCmdEventPoint: addTabAt(w, c, x, y); break;
    case kCmdEventBack:
    case kCmdEventEnd: endMode(w); return;
    // Only the rubber band stops. The state stays in the slot, so resuming just sets the callback
    // again.
    case kCmdEventSuspend: Cur_SetCallback(w, nullptr, nullptr); return;
    case kCmdEventResume: Cur_SetCallback(w, addRubberBand, c); break;
    default: break;
    }
    Edit_Services().showPrompt(w, text(2));
}

// ---- the filters of Move Tab and Delete Tab ----

// TAB points and mill paths of the shown NC layers with the tab ids and tool references the
// view's texts give; false when either filter could not be had.
bool makeFilters(Workspace* w, TabCmd* c)
{
    c->tabs = Filt_New(w);
    c->paths = Filt_New(w);
    if (!c->tabs || !c->paths)
        return false;
    Filt_SetAllKinds(w, c->tabs, 0);
    Filt_SetKinds56And59(w, c->tabs, 1);
    Filt_SetAllKinds(w, c->paths, 0);
    Filt_SetKind(w, c->paths, 45, 1);
    for (int k = 47; k <= 55; ++k)
        Filt_SetKind(w, c->paths, k, 0);
    for (PickFilter* f : {c->tabs, c->paths}) {
        Filt_SetAllLayers(w, f, 0);
        Filt_SetNcLayersFromView(w, f);
    }
    return true;
}

// Read anew at the start and on every resume, so that texts changed while the command was
// suspended take effect.
void takeViewTexts(Workspace* w, TabCmd* c)
{
    Filt_SetTabIdsFromText(w, c->tabs, Edit_TabIdText(w));
    Filt_SetToolRefsFromText(w, c->tabs, Edit_ToolRefText(w));
    Filt_SetToolRefsFromText(w, c->paths, Edit_ToolRefText(w));
}

// ---- Move Tab ----

void moveRubberBand(Workspace* w, void* data, int32_t x, int32_t y)
{
    auto* c = static_cast<TabCmd*>(data);
    // Nothing is drawn until a tab is picked. Then two boxes appear, one at the tab's present
    // place and one at the cursor.
    const MillTab* tab = c && c->picked ? MillTab_Find(MillTab_List(w), c->tab) : nullptr;
    const Layer* layer = tab ? Layer_Find(Layer_CurrentList(w), c->layer) : nullptr;
    if (!layer)
        return;
    const int32_t t = Nc_GetLayerToolSize(layer, c->path->tool);
    xorBox(w, tabBox(tab, c->at, t));
    xorBox(w, tabBox(tab, GeomPoint{x, y}, t));
}

void missed(Workspace* w, TabCmd* c, int message)
{
    // The first and second misses in a row are silent, the third warns and the count starts again
    // at 0. A successful pick or a path found for the drop also resets it.
    if (++c->misses < kMissesPerWarning)
        return;
    c->misses = 0;
    if (!macroPlays(w))
        Ui_WarningBox(w, text(message), text(kCaptionMove));
}

void pickTab(Workspace* w, TabCmd* c, int32_t x, int32_t y)
{
    Filt_ResetIterator(w, c->tabs);
    SelItem* item = Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), c->tabs);
    const auto* point = item ? static_cast<const NcPoint*>(item->data[2]) : nullptr;
    const MillTab* tab = isTab(point) ? MillTab_Find(MillTab_List(w), point->tab) : nullptr;
    if (!tab) {
        SelList_ReleaseItem(item);
        missed(w, c, 16);
        return;
    }
    c->misses = 0;
    c->picked = true;
    // Everything needed later is copied out of the item before it is released below.
    c->layer = static_cast<Layer*>(item->data[0])->number;
    c->path = static_cast<NcElement*>(item->data[1]);
    c->at = pos(point);
    c->tab = tab->number;
    Nc_SetCurrentTab(w, Nc_State(w), tab->number);
    SelList_ReleaseItem(item);
}

// The picked tab onto the target path at the click; true when it moved.
bool moveTab(Workspace* w, TabCmd* c, Layer* layer, NcElement* target, int32_t x, int32_t y)
{
    const MillTab* tab = MillTab_Find(MillTab_List(w), c->tab);
    NcPoint* old = nullptr;
    double best = 0;
    for (NcPoint* p = head(c->path->points); p; p = p->next)
        if (isTab(p) && (!old || dist2(pos(p), c->at) < best))
            old = p, best = dist2(pos(p), c->at);
    if (!tab || !old)
        return false;
    // The tab under way is left out of the overlap test for the trial, so it can be shifted by
    // less than its own width. The flag is cleared right after the trial, before any return.
    old->flag = 1;
    NcPoint* insertion = nullptr;
    GeomPoint at{};
    const int code = NcTools_PlaceTab(w, layer, target, tab, x, y, &insertion, &at);
    old->flag = 0;
    if (code != kTabPlaced) {
        showRefusal(w, code, kCaptionMove);
        return false;
    }
    // The new tab is inserted before the old one is deleted. The insertion point can be the old
    // TAB itself, which must still be in the list, and if the insertion fails the old tab remains.
    NcPoint* made = NcTools_InsertPlacedTab(w, layer, target, tab, insertion, at);
    if (!made)
        return false;
    NcTools_DeleteNearestTab(w, layer, c->path, old);
    redrawPath(w, layer, c->path);
    if (target != c->path)
        redrawPath(w, layer, target);
    // The tab stays picked at its new place, so the next click moves it again until the user goes
    // back or ends the command.
    c->path = target;
    c->at = at;
    return true;
}

void dropOnPath(Workspace* w, TabCmd* c, int32_t x, int32_t y)
{
    Layer* layer = Layer_Find(Layer_CurrentList(w), c->layer);
    // The target must lie on the tab's own layer, so the filter is narrowed to it for this pick
    // and then opened again to the layers of the view.
    Filt_SetAllLayers(w, c->paths, 0);
    Filt_SetLayer(c->paths, layer, 1);
    Filt_ResetIterator(w, c->paths);
    SelItem* item = layer ? Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), c->paths) : nullptr;
    auto* target = item ? static_cast<NcElement*>(item->data[1]) : nullptr;
    SelList_ReleaseItem(item);
    Filt_SetAllLayers(w, c->paths, 0);
    Filt_SetNcLayersFromView(w, c->paths);
    if (!target || target->type != kNcMillPath) {
        missed(w, c, 17);
        return;
    }
    c->misses = 0;
    if (moveTab(w, c, layer, target, x, y))
        restartFilters(w, c);
}

void startMove(Workspace* w)
{
    TabCmd* c = newCmd(w);
    if (!makeFilters(w, c)) {
        dropCmd(w);
        w->command->done = 1;
        return;
    }
    takeViewTexts(w, c);
    c->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    static const EditToolBarEntry kBar[] = {{2, 0, 0.58333}, {0, 1128, 0}};
    Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    Cur_SetCallback(w, moveRubberBand, c);
}

void moveTabCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command || !Nc_State(w))
        return;
    if (event == kCmdEventStart) {
        w->command->done = 0;
        startMove(w);
    }
    TabCmd* c = cmdOf(w);
    if (!c || w->command->done)
        return;
    switch (event) {
    case kCmdEventPoint:
        if (c->picked)
            dropOnPath(w, c, x, y);
        else
            pickTab(w, c, x, y);
        break;
    case kCmdEventBack:
        // Back works in two stages: with a tab picked it only lets go of the tab, and without one
        // it ends the command.
        if (!c->picked) {
            endMode(w);
            return;
        }
        c->picked = false;
        break;
    case kCmdEventEnd: endMode(w); return;
    case kCmdEventSuspend: Cur_SetCallback(w, nullptr, nullptr); return;
    case kCmdEventResume:
        takeViewTexts(w, c);
        Cur_SetCallback(w, moveRubberBand, c);
        break;
    default: break;
    }
    Edit_Services().showPrompt(w, text(c->picked ? 14 : 13));
}

// ---- Delete Tab ----

// The editing commands' delete mode picks with the TAB filter and snaps with the path filter.
void lendFilters(Workspace* w, TabCmd* c)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return;
    takeViewTexts(w, c);
    Filt_Copy(w, s->run.editFilter, c->tabs);
    Filt_Copy(w, s->run.snapFilter, c->paths);
}

void deleteTabCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w->command || !Nc_State(w))
        return;
    TabCmd* c = cmdOf(w);
    if (event == kCmdEventStart) {
        c = newCmd(w);
        Edit_SetTabIdText(w, "");
        if (!makeFilters(w, c)) {
            dropCmd(w);
            w->command->done = 1;
            return;
        }
    }
    if (!c)
        return;
    // The generic command does the picking and deleting. The filters are lent after it has handled
    // the start or resume event, so that its own handling of that event cannot replace them.
    Edit_GenericCommand(w, x, y, event, kEditSubDelete);
    // Deleted tabs leave their paths to be regenerated, which happens once here at the end.
    // endMode is not used, as this command saved no snap setting and set no cursor callback.
    if (w->command->done) {
        dropCmd(w);
        NcEd_RegenerateStale(w);
        return;
    }
    if (event == kCmdEventStart || event == kCmdEventResume)
        lendFilters(w, c);
    if (event == kCmdEventStart) {
        static const EditToolBarEntry kBar[] = {{2, 0, 0.58333}, {0, 1127, 0}, {0, 1128, 0}, {0, 1153, 0}};
        Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
    }
    if (event != kCmdEventSuspend) {
        const EditSelWsState* s = Edit_SelState(w);
        const std::string prompt = std::string(s ? s->run.prompt : "") + " " + text(11);
        Edit_Services().showPrompt(w, prompt.c_str());
    }
}

uint8_t changeTabOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(NcTools_ChangeMillTab(w, call.a[0])); }

} // namespace

void NcTools_RegisterMillTabCommands()
{
    Cmd_RegisterInteractive(kCmdAddTab, addTabCommand);
    Cmd_RegisterInteractive(kCmdDeleteTab, deleteTabCommand);
    Cmd_RegisterInteractive(kCmdMoveTab, moveTabCommand);
    Cmd_RegisterOp(kNcOpChangeMillTab, changeTabOp);
}
