// Design markers (alignment points and tooling origins) and macro markers: the list operations,
// the alignment-point writer of the tester exports, the macro operations and Add Alignment.
#include <cinttypes>
#include <new>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "display/disp_fixture.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/add/add_tools.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_toolbar.h"
#include "edit/select/edit_sel_state.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/model_undo.h"
#include "ncdata/nc_state.h"
#include "platform/os/svc_table.h"

namespace {

// Maintains two separate families of linked markers. Design markers live in the workspace's
// per-editor lists and enter through Marker_Add, which journals each insertion. Macro markers live
// in the AddToolsRun state, one list per editor sorted by number with a pointer to the current
// marker, and are not journalled. Add_Alignment drives the interactive placement by events: the
// start event saves the snap setting and builds the pick filter, each point event snaps the pick
// and adds a marker, and the end restores what the start changed.
constexpr int kMsgToolingOrigins = 788;

constexpr int kMsgMarker = 636;

MarkerPoint* last(const WsMarkerList* list) { return static_cast<MarkerPoint*>(list->tail); }

int editorOf(const Workspace* w) { return w->editorMode & 7; }

// Outside interactive use the text is dropped, but callers still refuse, so a refusal there is
// silent.
void warn(Workspace* w, int text, int caption)
{
    if (w->interactive)
        Ui_WarningBox(w, Msg_GetText(kMsgMarker, text), Msg_GetText(kMsgMarker, caption));
}

void drawMarker(Workspace* w, const MarkerPoint* m, int mode)
{
    if (w->drawAsYouGo)
        Disp_DrawEditorMarker(w, m, mode);
}

} // namespace

namespace addtools {

// Creates the state on first use and keeps it in the selection state, so later calls get the same
// object; null comes back only when there is no selection state.
AddToolsRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return nullptr;
    if (!s->addTools)
        s->addTools = new (Mem_Alloc(sizeof(AddToolsRun))) AddToolsRun{};
    return s->addTools;
}

} // namespace addtools

WsMarkerList* Edit_MarkerList(Workspace* w) { return Pick_MarkerList(w); }

// Gaps are not refilled: alignment points 1, 2 and 5 on a side give 6, and a side without points
// gives 1. Other types are unnumbered and get 0.
int32_t Marker_NextNumber(const WsMarkerList* list, int32_t type, int32_t side)
{
    if (type != kMarkerAlign || !list)
        return 0;
    int32_t highest = 0;
    for (const MarkerPoint* m = Mark_First(*list); m; m = m->next)
        if (m->kind == kMarkerAlign && m->group == side && m->sequence > highest)
            highest = m->sequence;
    return highest + 1;
}

MarkerPoint* Marker_Add(Workspace* w, WsMarkerList* list, int32_t type, int32_t value, int32_t number, int32_t x,
                        int32_t y)
{
    if (!list)
        return nullptr;
    if (number == -1)
        number = Marker_NextNumber(list, type, value);
    // The tail must be read before Mark_Add changes the list, because the undo record needs the
    // marker that stood last until then.
    MarkerPoint* before = last(list);
    MarkerPoint* m = Mark_Add(list, type, value, number, x, y);
    if (m)
        Undo_Record(w, kUndoOpInserted, kUndoKindMarker, list, m, before, nullptr);
    return m;
}

// Passing the previous result as the start continues the search behind it, so a caller can walk
// through the markers of one type; null starts at the head.
MarkerPoint* Marker_FindType(const WsMarkerList* list, int32_t type, const MarkerPoint* after)
{
    if (!list)
        return nullptr;
    for (MarkerPoint* m = after ? after->next : Mark_First(*list); m; m = m->next)
        if (m->kind == type)
            return m;
    return nullptr;
}

// A null file counts as success with nothing written. The count limits the points written, not the
// markers visited, so markers of another kind or side do not use it up.
int Marker_WriteAlignPoints(std::FILE* file, const WsMarkerList* list, int32_t side, int32_t count, int negateY)
{
    if (!file)
        return 1;
    int32_t written = 0;
    for (const MarkerPoint* m = list ? Mark_First(*list) : nullptr; m && written < count; m = m->next) {
        if (m->kind != kMarkerAlign || m->group != side)
            continue;
        // Hundredths of a mil: 127 internal units each; integer division truncates toward zero.
        const int64_t x = int64_t(m->x) / 127;
        // Widening to 64 bits before negating keeps the lowest 32-bit value from overflowing. With
        // negateY set, 190 becomes -190 and then -1, not -2.
        const int64_t y = (negateY ? -int64_t(m->y) : int64_t(m->y)) / 127;
        if (std::fprintf(file, "%" PRId64 " %" PRId64 " ", x, y) < 0)
            return 0;
        ++written;
    }
    return std::ferror(file) ? 0 : 1;
}

// Sides outside 1 to 3 are refused and leave the stored side as it was.
int Marker_SetAlignSide(Workspace* w, int32_t side)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r || side < 1 || side > 3)
        return 0;
    r->alignSide = side;
    return 1;
}

int Marker_AlignSide(Workspace* w)
{
    AddToolsRun* r = addtools::runOf(w);
    return r ? r->alignSide : 3;
}

// Works on the CAM editor's list whichever editor is active.
int Marker_ClearAlignPoints(Workspace* w)
{
    WsMarkerList* list = w ? &w->markers[kEditorCam] : nullptr;
    if (!list)
        return 0;
    for (const MarkerPoint* m = Mark_First(*list); m; m = m->next)
        drawMarker(w, m, 6);
    // The deletions run inside this non-undoable section, and Undo_PopTag must close it on the way
    // out.
    Undo_BeginNonUndoable(w);
    // Mark_Delete hands back the marker to go on with, so the deleted one is not read again.
    for (MarkerPoint* m = Mark_First(*list); m;)
        m = m->kind == kMarkerAlign ? Mark_Delete(w, list, m) : m->next;
    Undo_PopTag(w);
    return 1;
}

// Add Alignment: alignment points by picks (kind 1), or one tooling origin (kinds 2 and 3).
namespace {

constexpr int32_t kTbTop = 1160; // "Top", "Bot" and "Thru" follow

// The side radios show the alignment side: 1 "Top", 2 "Bot", otherwise "Thru".
void showSide(Workspace* w, const AddToolsRun* r)
{
    // Turns the side into a button offset: 1 gives 0, 2 gives 1, and 3 or any other value gives 2.
    const int32_t checked = r->alignSide == 1 || r->alignSide == 2 ? r->alignSide - 1 : 2;
    for (int32_t i = 0; i < 3; ++i)
        Edit_Services().checkToolBarBox(w, kTbTop + i, i == checked);
}

bool ncLayerExists(Workspace* w) { return Layer_FindByType(w->layers, kLayerTypeNc) != nullptr; }

// The refusals come before the snap setting, filter and toolbar are touched, so a false result
// needs no endAlignment.
bool startAlignment(Workspace* w, int kind, AddToolsRun* r)
{
    if (kind == kMarkerAlign) {
        for (int32_t& on : w->settings->viewTestPoints[editorOf(w)])
            on = 1;
        App_SetModified(w);
    } else {
        if (!ncLayerExists(w)) {
            warn(w, 4, 5);
            return false;
        }
        // A list holds one origin of each kind; Add_Alignment tests this again at the pick.
        if (Marker_FindType(Edit_MarkerList(w), kind, nullptr)) {
            warn(w, kind == kMarkerMillOrigin ? 10 : 11, 5);
            return false;
        }
        Layer_SetState(Layer_FindByType(w->layers, kLayerTypeNc), 0);
    }
    // Must be read before Snap_Enable overwrites the setting; endAlignment puts this value back.
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_Enable(w, 1);
    // Each start falls back to side 3, so a side set before the command does not carry into it.
    r->alignSide = 3;
    if (kind == kMarkerAlign) {
        const EditToolBarEntry bar[] = {{kEditTbSpace, 10, 0}, {kEditTbControl, kTbTop, 0},
                                        {kEditTbControl, kTbTop + 1, 0}, {kEditTbControl, kTbTop + 2, 0}};
        Edit_Services().buildToolBar(w, bar, 4);
        showSide(w, r);
    }
    // Every kind on the view's layers: a marker snaps to any object near the pick.
    Filt_Free(w, r->markerFilter);
    r->markerFilter = Filt_New(w);
    // Without a filter the command still runs, and snapped then returns the raw pick.
    if (r->markerFilter) {
        Filt_LayersFromView(w, r->markerFilter);
        Filt_SetAllKinds(w, r->markerFilter, 1);
        Filt_ResetIterator(w, r->markerFilter);
    }
    return true;
}

// The pick, or the nearest snap point of an object within the snap range (the cursor follows).
GeomPoint snapped(Workspace* w, AddToolsRun* r, GeomPoint p)
{
    if (!r->markerFilter)
        return p;
    const int32_t range = Snap_RangeWorld(w);
    SelItem* item = Pick_FindAtPoint(w, p.x, p.y, range, r->markerFilter);
    if (!item)
        return p;
    Sel_SnapCursorToItem(w, p.x, p.y, range, item);
    GeomPoint at = p;
    // The call gets the address of the result, so the pick is put back when it reports no snap.
    if (Sel_NearestPoint(w, p.x, p.y, range, item, &at) == kSelNoSnap)
        at = p;
    // The found item belongs to this function and is released only after its last use above.
    SelList_ReleaseItem(item);
    return at;
}

// Undoes the setup of startAlignment. The filter pointer is cleared because the next start frees
// whatever it still holds.
void endAlignment(Workspace* w, AddToolsRun* r)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Filt_Free(w, r->markerFilter);
    r->markerFilter = nullptr;
    Snap_Enable(w, r->savedSnap);
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

// The marker at the pick; the tooling origins then ask whether the NC data takes them.
void addAt(Workspace* w, int kind, GeomPoint p, AddToolsRun* r)
{
    // Closes the step before the insertion, so each marker can be undone by itself.
    Undo_EndStep(w);
    WsMarkerList* list = Edit_MarkerList(w);
    // The -1 makes Marker_Add choose the number: the next free one on the side for an alignment
    // point, 0 for an origin.
    MarkerPoint* m = Marker_Add(w, list, kind, r->alignSide, -1, p.x, p.y);
    if (!m)
        return;
    App_SetModified(w);
    drawMarker(w, m, 0);
    // Alignment points leave the command open for more picks, while an origin ends it below
    // whatever the answer.
    if (kind == kMarkerAlign)
        return;
    // The machine may park at its new origin: Yes makes it both its start and its end park.
    const int text = kind == kMarkerMillOrigin ? 4 : 2, caption = kind == kMarkerMillOrigin ? 3 : 1;
    if (Ui_AskYesNo(w, Msg_GetText(kMsgToolingOrigins, text), Msg_GetText(kMsgToolingOrigins, caption)) == kUiYes) {
        // The mill origin sets park positions 2 and 3, the other origin 0 and 1.
        const int start = kind == kMarkerMillOrigin ? 2 : 0;
        NcEd_SetParkPosition(w, start, p.x, p.y);
        NcEd_SetParkPosition(w, start + 1, p.x, p.y);
    }
    endAlignment(w, r);
}

} // namespace

void Add_Alignment(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r || !w->command || kind < kMarkerAlign || kind > kMarkerDrillOrigin)
        return;
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        // Marked done first, so a refused start leaves the command ended; the flag is cleared once
        // the setup has succeeded.
        w->command->done = 1;
        if (!startAlignment(w, kind, r))
            return;
        w->command->done = 0;
        Cur_SetRubberBand(w, &p, nullptr, 33);
        break;
    case kCmdEventPoint:
        if (kind != kMarkerAlign && Marker_FindType(Edit_MarkerList(w), kind, nullptr)) {
            warn(w, 6, 7);
            break;
        }
        addAt(w, kind, snapped(w, r, p), r);
        break;
    case kCmdEventEnd:
    case kCmdEventBack: endAlignment(w, r); break;
    // Suspending removes just the rubber band; filter, snapping and toolbar stay in place for the
    // resume.
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: Cur_SetRubberBand(w, &p, nullptr, 33); break;
    default: break;
    }
    // endAlignment sets the done flag, so neither a finished nor a suspended command prompts for
    // another point.
    if (!w->command->done && event != kCmdEventSuspend) {
        const int prompt = kind == kMarkerAlign ? 1 : kind == kMarkerMillOrigin ? 8 : 9;
        Edit_Services().showPrompt(w, Msg_GetText(kMsgMarker, prompt));
    }
}

// Macro markers.
namespace {

WsMarkerList* macroList(Workspace* w, AddToolsRun* r) { return &r->macro[editorOf(w)]; }

// Relies on the ascending order of the list. With 10, 20 and 30, number 25 gives 30 with 20 before
// it, and 40 gives null with 30 before it, which is the place to append.
MarkerPoint* findMacro(WsMarkerList* list, int32_t number, MarkerPoint** before)
{
    *before = nullptr;
    for (MarkerPoint* m = Mark_First(*list); m; *before = m, m = m->next)
        if (m->sequence >= number)
            return m;
    return nullptr;
}

// Where a macro marker of the number stands (or would go) in the current editor's list.
struct MacroSlot {
    AddToolsRun* run;
    WsMarkerList* list;
    MarkerPoint* before;
    MarkerPoint* at; // the first marker numbered n or higher
    bool exact() const { return at && at->sequence == number; }
    int32_t number;
};

MacroSlot macroSlot(Workspace* w, int32_t number)
{
    // The values are positional, so the order of the MacroSlot fields matters. Without a run the
    // marker stays null and exact() is false, which is why deleting and selecting need no test of
    // their own for it.
    MacroSlot s{addtools::runOf(w), nullptr, nullptr, nullptr, number};
    if (s.run) {
        s.list = macroList(w, s.run);
        s.at = findMacro(s.list, number, &s.before);
    }
    return s;
}

void drawMacro(Workspace* w, const MarkerPoint* m, int mode)
{
    if (w->drawAsYouGo)
        Disp_DrawMarkerSymbol(w, m->x, m->y, mode);
}

} // namespace

int Marker_AddMacro(Workspace* w, int32_t number, int32_t x, int32_t y, int32_t size)
{
    MacroSlot s = macroSlot(w, number);
    if (!s.run)
        return 0;
    MarkerPoint* m = s.at;
    if (s.exact()) {
        // The old symbol has to be drawn over in mode 6 before the coordinates change, as its
        // position is lost afterwards.
        drawMacro(w, m, 6);
        m->x = x, m->y = y, m->group = size;
    } else {
        // A new marker goes in front of the first higher number, which keeps the list sorted for
        // findMacro. The size is stored in the group field.
        auto* n = static_cast<MarkerPoint*>(Mem_Alloc(sizeof(MarkerPoint)));
        *n = MarkerPoint{kMarkerMacro, size, number, x, y, m};
        if (s.before)
            s.before->next = n;
        else
            s.list->head = n;
        // No successor means the new marker is the last one, also in a list that was empty.
        if (!m)
            s.list->tail = n;
        m = n;
    }
    s.run->current[editorOf(w)] = m;
    drawMacro(w, m, 0);
    return 1;
}

int Marker_DeleteMacro(Workspace* w, int32_t number)
{
    MacroSlot s = macroSlot(w, number);
    if (!s.exact())
        return 0;
    MarkerPoint* m = s.at;
    WsMarkerList* list = s.list;
    if (s.before)
        s.before->next = m->next;
    else
        list->head = m->next;
    // Deleting the last marker moves the tail back to its predecessor, or to null when the list
    // becomes empty.
    if (list->tail == m)
        list->tail = s.before;
    MarkerPoint*& current = s.run->current[editorOf(w)];
    // The current marker passes to the successor, or to the first one when the last was deleted.
    // The unlinking must come first, or Mark_First could return the marker about to be freed.
    if (current == m)
        current = m->next ? m->next : Mark_First(*list);
    drawMacro(w, m, 6);
    Mark_Free(m);
    return 1;
}

int Marker_ClearMacro(Workspace* w)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r)
        return 0;
    WsMarkerList* list = macroList(w, r);
    // The symbols are drawn in mode 6 while the markers still exist, since their positions are
    // needed for it.
    for (const MarkerPoint* m = Mark_First(*list); m; m = m->next)
        drawMacro(w, m, 6);
    Mark_FreeList(list);
    // The current pointer would otherwise refer to a freed marker.
    r->current[editorOf(w)] = nullptr;
    return 1;
}

int Marker_SetCurrent(Workspace* w, int32_t number)
{
    MacroSlot s = macroSlot(w, number);
    if (!s.exact())
        return 0;
    s.run->current[editorOf(w)] = s.at;
    return 1;
}

// Gives the run state's own list, not a copy; it may be empty, and null means there is no state.
const WsMarkerList* Marker_MacroList(Workspace* w)
{
    AddToolsRun* r = addtools::runOf(w);
    return r ? macroList(w, r) : nullptr;
}

const MarkerPoint* Marker_CurrentMacro(Workspace* w)
{
    AddToolsRun* r = addtools::runOf(w);
    return r ? r->current[editorOf(w)] : nullptr;
}

int Marker_HasMacroMarkers(Workspace* w)
{
    const WsMarkerList* list = Marker_MacroList(w);
    return list && list->head ? 1 : 0;
}

void Marker_ClearAllMacro(Workspace* w)
{
    // Asks for the state without creating it, so clearing a workspace that never had macro markers
    // allocates nothing.
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s || !s->addTools)
        return;
    // Covers every editor's list and, unlike Marker_ClearMacro, draws nothing.
    for (int e = 0; e < kEditorCount; ++e) {
        Mark_FreeList(&s->addTools->macro[e]);
        s->addTools->current[e] = nullptr;
    }
}

// The kind is tested because the same group field holds the side in an alignment point.
int32_t Marker_MacroSize(const MarkerPoint* marker) { return marker && marker->kind == kMarkerMacro ? marker->group : 0; }
