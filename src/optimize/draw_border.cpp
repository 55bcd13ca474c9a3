// Draw To One-Up Border: the chaining of the picked pieces, the offset border, the dialog D2BDLG,
// the command and its operations.
#include "optimize/draw_border.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/fab_db.h"
#include "analysis/fab_items.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "display/disp_view.h"
#include "dispatch/app_ui.h"
#include "edit/edit_services.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "optimize/d2f.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kCmdDrawToBorder = 621;
constexpr int32_t kOpSetBorder = 11175;
constexpr int32_t kOpCancel = 11176;
constexpr int kMsg = 876;
// A piece joins the chain when one of its ends lies in this square (half size) around a chain end.
constexpr int32_t kJoinHalfSize = 12700;
// The largest offset readOffset accepts, in internal units and in either direction. It fits an
// int32_t, so the rounded value can be cast without overflow.
constexpr double kOffsetLimit = 715000000;
constexpr int kModeHighlight = 4;
// The preview's view: its extents grown on every side by this share of their larger side.
constexpr double kPreviewMargin = 0.05;

// State that lasts from one event of the command to the next, and into the operations that finish
// it. The chain is derived data: rebuildChain makes it anew from picks after each change. When
// closed is set, the last chain point repeats the first. The filter and the pick list are held
// here until cleanUp frees them and clears both pointers.
struct D2bRun {
    PickFilter* filter = nullptr;
    SelList* picks = nullptr;
    std::vector<GeomPoint> chain;
    bool closed = false;
    int32_t offset = 0; // kept for the program run
    int32_t savedSnap = 0;
};

D2bRun& runOf(Workspace* w) { return D2f_Record<D2bRun>(D2f_State(w)->drawToBorder); }

const char* text(int number) { return Msg_GetText(kMsg, number); }

// The coordinates become double before the subtraction, so points at 2,000,000,000 and
// -2,000,000,000 give 4,000,000,000 instead of an int32_t overflow. Equal points give exactly 0,
// which D2b_JoinPath tests for.
double distance(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Skips a point equal to the one before it, so two pieces that meet exactly share one point:
// (0,0),(10,0) followed by (10,0),(20,0) gives three points. Only neighbours are compared, so a
// ring may still come back to its first point.
void appendPath(std::vector<GeomPoint>* chain, const std::vector<GeomPoint>& path)
{
    for (const GeomPoint& p : path)
        if (chain->empty() || chain->back().x != p.x || chain->back().y != p.y)
            chain->push_back(p);
}

// Takes the path by value because it becomes the start of the new chain. The old chain is appended
// behind it, which drops the doubled point at the seam.
void prependPath(std::vector<GeomPoint>* chain, std::vector<GeomPoint> path)
{
    std::vector<GeomPoint> joined = std::move(path);
    appendPath(&joined, *chain);
    *chain = std::move(joined);
}

// Gives null for a null entry or one of another kind, since data[1] is read as an item only for
// kSelObject. Callers use that null to pass over such entries.
Item* itemOf(const SelItem* s) { return s && s->kind == kSelObject ? static_cast<Item*>(s->data[1]) : nullptr; }

// Gives the two stored ends of a line or an arc. It returns false, leaving the outputs untouched,
// for null, for other kinds and for a line without vertices. A line with one vertex gives that
// point twice.
bool endsOf(const Item* item, GeomPoint* first, GeomPoint* last)
{
    if (!item)
        return false;
    if (Item_GetKind(item) == kItemLine && Vtx_ListCount(item->line.vertices) >= 1) {
        *first = Vtx_GetPoint(Vtx_First(item->line.vertices));
        *last = Vtx_GetPoint(Vtx_Last(item->line.vertices));
        return true;
    }
    if (Item_GetKind(item) == kItemArc) {
        *first = GeomPoint{item->arc.sx, item->arc.sy};
        *last = GeomPoint{item->arc.ex, item->arc.ey};
        return true;
    }
    return false;
}

double arcDeviation() { return Fab_PrefArcDeviation(); }

// Works from the picks in list order, so the first usable piece seeds the chain and fixes its
// direction. The result is always open, in the sense that no closing point is added here;
// closeChain does that.
std::vector<GeomPoint> rebuildChain(const SelList* picks)
{
    std::vector<std::vector<GeomPoint>> paths;
    for (const SelItem* s = picks ? picks->first : nullptr; s; s = s->next)
        if (const Item* item = itemOf(s))
            paths.push_back(D2b_PathOf(item, arcDeviation()));
    return D2b_ChainPaths(std::move(paths));
}

// Adds the nearest unpicked piece with an end in the square around the point; true when one was
// added.
bool addPieceNear(Workspace* w, D2bRun& r, GeomPoint at)
{
    // The window may also return pieces that merely cross the square, so the ends are tested again
    // below.
    SelList* found = Pick_CollectInWindowEx(w, at.x - kJoinHalfSize, at.y - kJoinHalfSize, at.x + kJoinHalfSize,
                                            at.y + kJoinHalfSize, 1, 0, r.filter);
    SelItem* best = nullptr;
    double bestDistance = 0;
    for (SelItem* s = found ? found->first : nullptr; s; s = s->next) {
        GeomPoint a{}, b{};
        if (!endsOf(itemOf(s), &a, &b) || Sel_FindItem(r.picks, s))
            continue;
        for (const GeomPoint& e : {a, b}) {
            // The limit holds for each axis, while the choice goes by straight distance. An end
            // 12,000 away in both x and y is accepted although it is about 16,970 away. The 64-bit
            // difference avoids overflow.
            if (std::abs(int64_t{e.x} - at.x) > kJoinHalfSize || std::abs(int64_t{e.y} - at.y) > kJoinHalfSize)
                continue;
            const double d = distance(e, at);
            // The strict comparison keeps the earlier piece when two are equally near.
            if (!best || d < bestDistance) {
                best = s;
                bestDistance = d;
            }
        }
    }
    if (best) {
        // The chosen entry must leave the found list before that list is freed below, because from
        // here on the pick list owns it.
        SelList_Unlink(found, best);
        SelList_Append(r.picks, best);
        Sel_HighlightItem(best);
    }
    SelList_FreeList(found);
    return best != nullptr;
}

// Grows the selection from both ends, one piece per round. The chain's back end is tried first and
// its front only when nothing joins there. The chain is rebuilt each round because a new piece
// moves an end. The loop stops because each round adds a piece not yet picked, and the first round
// that adds none ends it.
void walkConnected(Workspace* w, D2bRun& r)
{
    Edit_Services().showPrompt(w, text(6));
    for (;;) {
        r.chain = rebuildChain(r.picks);
        if (r.chain.empty())
            break;
        bool gained = addPieceNear(w, r, r.chain.back());
        if (!gained) {
            r.chain = rebuildChain(r.picks);
            gained = !r.chain.empty() && addPieceNear(w, r, r.chain.front());
        }
        if (!gained)
            break;
    }
    r.chain = rebuildChain(r.picks);
}

// Sets the filter's layers from what is picked so far. With nothing picked, the view's layers
// apply; with exactly one piece, only that piece's layer. With two or more pieces the filter stays
// as it was.
void followLayers(Workspace* w, D2bRun& r)
{
    const Item* first = r.picks ? itemOf(r.picks->first) : nullptr;
    if (!first) {
        Filt_LayersFromView(w, r.filter);
    } else if (r.picks->first == r.picks->last) {
        // All layers go off first, so the one switched on next is the only one left.
        Filt_SetAllLayers(w, r.filter, 0);
        Filt_SetLayer(r.filter, Item_GetLayer(first), 1);
    }
}

// The common end of the command, reached from the events and from both operations. It puts back
// the snap setting saved at the start and marks the command as done, which handle checks before it
// prompts again. The offset is left alone, so the next run proposes it again.
void cleanUp(Workspace* w, D2bRun& r)
{
    Filt_Free(w, r.filter);
    r.filter = nullptr;
    if (r.picks) {
        // Both calls need the entries, so they come before the list is freed.
        Disp_DrawSelList(w, r.picks, 0);
        Sel_UnhighlightAll(r.picks);
        SelList_FreeList(r.picks);
        r.picks = nullptr;
    }
    r.chain.clear();
    r.closed = false;
    Snap_Enable(w, r.savedSnap);
    if (w->command)
        w->command->done = 1;
}

// Repeats the first point at the end, once: the flag makes a second call do nothing. An empty
// chain stays open. openChain is the exact reverse and must run before the chain is extended.
void closeChain(D2bRun& r)
{
    if (!r.closed && !r.chain.empty()) {
        r.chain.push_back(r.chain.front());
        r.closed = true;
    }
}

void openChain(D2bRun& r)
{
    if (r.closed && !r.chain.empty()) {
        r.chain.pop_back();
        r.closed = false;
    }
}

// Makes a new vertex list that the caller must free.
SList* listOf(const std::vector<GeomPoint>& points)
{
    SList* list = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

// The chain and the preview are drawn as the first piece is: its layer's colour and its width.
DrawAttr chainAttr(Workspace* w, const D2bRun& r)
{
    DrawAttr attr = w->drawAttr ? *w->drawAttr : DrawAttr{};
    if (const Item* first = r.picks ? itemOf(r.picks->first) : nullptr)
        Item_GetDrawAttr(first, &attr);
    return attr;
}

// The chain highlighted; nothing while a macro plays.
void drawChain(Workspace* w, const D2bRun& r)
{
    if (!w->interactive || r.chain.size() < 2)
        return;
    SList* list = listOf(r.chain);
    const DrawAttr attr = chainAttr(w, r);
    Disp_DrawLineWithAttr(w, list, &attr, kModeHighlight);
    Vtx_FreeList(list, 1);
}

// ---- The dialog D2BDLG ----

enum : int {
    kText = 1001,
    kReplaceText = 1002,
    kOffsetField = 1003,
    kUnitLabel = 1004,
    kYes = 1005,
    kNo = 1006,
    kCancel = 1007,
    kOffsetLabel = 1008,
};

const UiDlgItem kItems[] = {
    {kText, UiCtlKind::Text, "", 10, 8, 320, 16},
    {kReplaceText, UiCtlKind::Text, "", 10, 28, 320, 16},
    {kOffsetLabel, UiCtlKind::Text, "Offset Border:", 10, 56, 90, 18},
    {kOffsetField, UiCtlKind::Edit, "", 104, 54, 110, 20, kUiDlgTabStop | kUiDlgBorder, 30},
    {kUnitLabel, UiCtlKind::Text, "", 220, 56, 60, 18},
    {kYes, UiCtlKind::Button, "Yes", 20, 92, 80, 26, kUiDlgTabStop},
    {kNo, UiCtlKind::Button, "No", 130, 92, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 240, 92, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"D2BDLG", "Draw to Border", 340, 128, kYes, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The dialog's working data, held on askOffset's stack while the modal dialog runs. The offset
// here is a copy, so edits reach the kept offset only when the answer is Yes.
struct DialogRun {
    Workspace* w;
    int32_t offset;
};

// The offset border of the chain shown on the view, zoomed to it.
void showPreview(Workspace* w, int32_t offset)
{
    const D2bRun& r = runOf(w);
    bool failed = false;
    SList* border = D2b_MakeBorder(w, r.chain, offset, &failed);
    const DrawAttr attr = chainAttr(w, r);
    D2b_ShowPreview(w, border, &attr);
    Vtx_FreeList(border, 1);
}

void showOffset(UiWindow* d, Workspace* w, int32_t offset)
{
    Ui_SetDlgItemText(d, kOffsetField, Units_FormatCurrent(w, offset).text);
}

void warn(Workspace* w, int number)
{
    Ui_MessageBoxFlags(w, text(number), text(1), kMbOk | kMbIconExclamation | kMbTaskModal);
}

// The field read in the current unit: outside the coordinate range it becomes 0 (with a
// warning); an offset border that cannot be made makes it 0 too.
void readOffset(UiWindow* d, DialogRun* run)
{
    Workspace* w = run->w;
    char buffer[64] = "";
    Ui_GetDlgItemText(d, kOffsetField, buffer, sizeof buffer);
    double value = 0;
    int end = 0;
    if (!Units_ScanNumber(buffer, &value, &end))
        value = 0;
    const double internal = value * Units_PerUserUnit(Units_CurrentUnit(w));
    // This test must precede the rounding, since lround of an infinite or huge value has no usable
    // result.
    if (!std::isfinite(internal) || std::fabs(internal) > kOffsetLimit) {
        warn(w, 7);
        run->offset = 0;
    } else {
        run->offset = static_cast<int32_t>(std::lround(internal));
    }
    if (run->offset != 0) {
        bool failed = false;
        // A trial run for the flag alone; the list it returns is freed at once.
        Vtx_FreeList(D2b_MakeBorder(w, runOf(w).chain, run->offset, &failed), 1);
        if (failed) {
            warn(w, 8);
            run->offset = 0;
        }
    }
    showPreview(w, run->offset);
    showOffset(d, w, run->offset);
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The run pointer is stored first, since later messages find it only through the user data.
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<DialogRun*>(lParam);
        Workspace* w = run->w;
        Ui_SetDlgItemText(d, kText, text(4));
        const DesignData* dsn = Dsn_Of(w);
        Ui_SetDlgItemText(d, kReplaceText, dsn && dsn->border ? text(5) : "");
        showOffset(d, w, run->offset);
        Ui_SetDlgItemText(d, kUnitLabel, Units_NameCurrent(w));
        Ui_CenterWindow(d);
        showPreview(w, run->offset);
        return 1;
    }
    // Messages that come before the pointer is stored are left to the default handling.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<DialogRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOffsetField && Ui_ParamHigh(wParam) == kEnKillFocus) {
        readOffset(d, run);
    } else if (id == kYes || id == kIdOk) {
        // The field is read again here because the dialog can be confirmed from the keyboard while
        // the focus is still in the field, with no focus loss to trigger the reading.
        readOffset(d, run);
        Ui_EndDialog(d, kYes);
    } else if (id == kNo) {
        Ui_EndDialog(d, kNo);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

// The chain is closed first, so that the preview and the trial border work on the full ring. Yes
// and Cancel both finish through an operation instead of doing the work here, so a macro can play
// the same step without the dialog. No drops the edited offset and goes back to picking.
void askOffset(Workspace* w, D2bRun& r)
{
    closeChain(r);
    DialogRun run{w, r.offset};
    const int32_t before = r.offset;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult answer = Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run));
    if (answer == kYes) {
        r.offset = run.offset;
        Cmd_RunOp(w, kOpSetBorder, run.offset, 0, 0, 0, 0, nullptr);
    } else if (answer == kNo) {
        openChain(r); // more pieces may be picked: the view again, the chain on it
        App_Redraw(w);
        drawChain(w, r);
    } else {
        r.offset = before;
        Cmd_RunOp(w, kOpCancel, 0, 0, 0, 0, 0, nullptr);
    }
}

// ---- The command ----

void pick(Workspace* w, D2bRun& r, int32_t x, int32_t y)
{
    // The chain must be open before it is rebuilt. Were the flag left set, closeChain would add no
    // closing point later and openChain would remove a real one.
    openChain(r);
    followLayers(w, r);
    Filt_ResetIterator(w, r.filter);
    const int before = SelList_Count(r.picks);
    if (!Pick_AddAtPoint(w, x, y, Snap_RangeWorld(w), 1, r.filter, r.picks))
        return;
    // When a piece was dropped, or none was gained, the chain is only rebuilt. Walking on from
    // here could pick up the dropped piece again at once, as it still lies by a chain end.
    if (Sel_DropMarked(r.picks) || SelList_Count(r.picks) <= before) {
        followLayers(w, r);
        r.chain = rebuildChain(r.picks);
        return;
    }
    walkConnected(w, r);
    drawChain(w, r);
}

// Declared ahead because command wraps it.
void handle(Workspace* w, int32_t x, int32_t y, int32_t event);

// The cursor is taken off the view while the handler draws on it (the chain, the dialog's preview).
void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    handle(w, x, y, event);
    Cur_Show(w);
}

// Start prepares the filter and an empty pick list, points extend the chain, and Back or End leads
// to the dialog. Back with nothing chained leaves the command.
void handle(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    D2bRun& r = runOf(w);
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        r.chain.clear();
        r.closed = false;
        r.filter = Edit_BeginPicking(w, r.filter, &r.savedSnap);
        // A list left from an earlier run is freed before it is replaced.
        if (r.picks)
            SelList_FreeList(r.picks);
        r.picks = SelList_NewList();
        if (!r.filter || !r.picks) {
            cleanUp(w, r);
            return;
        }
        Filt_LayersFromView(w, r.filter);
        // All kinds go off first, so only the three listed below can be picked.
        Filt_SetAllKinds(w, r.filter, 0);
        for (int kind : {kPickObject, 1, 4})
            Filt_SetKind(w, r.filter, kind, 1);
        break;
    case kCmdEventPoint: pick(w, r, x, y); break;
    case kCmdEventBack:
        // While a macro plays the recorded operation follows.
        if (!r.chain.empty() && w->interactive)
            askOffset(w, r);
        else if (r.chain.empty())
            cleanUp(w, r);
        break;
    case kCmdEventEnd:
        if (!r.chain.empty() && w->interactive)
            askOffset(w, r);
        // After Yes or Cancel the operation's cleanUp has marked the command as done. After No it
        // is still open, and since this event ends the command, the clean-up happens here.
        if (!c.done)
            cleanUp(w, r);
        break;
    default: break;
    }
    // A finished command must not prompt again, and a suspended one leaves the prompt alone. The
    // text depends on whether anything is picked yet.
    if (!c.done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, text(SelList_IsEmpty(r.picks) ? 2 : 3));
}

// Makes the chain the design's border outline, with the offset from the first argument. That
// offset is kept even when there is no chain, in which case nothing else happens.
uint8_t setBorderOp(Workspace* w, const CmdOpCall& c)
{
    D2bRun& r = runOf(w);
    r.offset = c.a[0];
    if (r.chain.empty())
        return 1;
    // Does nothing after the dialog, which has closed the chain already. It matters when a macro
    // plays, because handle then skips the dialog.
    closeChain(r);
    bool failed = false;
    SList* border = D2b_MakeBorder(w, r.chain, c.a[0], &failed);
    // If the offset border could not be made, this is the plain closed chain, which then becomes
    // the outline.
    if (border) {
        Dsn_SetBorderOutline(w, border);
        Vtx_FreeList(border, 1);
    }
    cleanUp(w, r);
    App_Redraw(w);
    return 1;
}

uint8_t cancelOp(Workspace* w, const CmdOpCall&)
{
    cleanUp(w, runOf(w));
    return 1;
}

} // namespace

// Turns a line or an arc into a list of points without repeated neighbours. Null and other kinds
// give an empty path, which D2b_ChainPaths passes over.
std::vector<GeomPoint> D2b_PathOf(const Item* item, double deviation)
{
    std::vector<GeomPoint> path;
    if (!item)
        return path;
    if (Item_GetKind(item) == kItemLine) {
        for (const Vertex* v = Vtx_First(item->line.vertices); v; v = Vtx_Next(v))
            appendPath(&path, {Vtx_GetPoint(v)});
    } else if (Item_GetKind(item) == kItemArc) {
        const ItemArcTail& a = item->arc;
        SList* chords = Node_NewList();
        // The deviation loses its fraction here: 12.7 is used as 12.
        const double angle = PolyEng_SectorAngle(a.radius, static_cast<int32_t>(deviation));
        PolyEng_ArcToChords(GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy}, angle, 0, chords);
        for (const Vertex* v = Vtx_First(chords); v; v = Vtx_Next(v))
            appendPath(&path, {Vtx_GetPoint(v)});
        // Ends the path exactly on the arc's stored end, so that a piece starting there meets it
        // at distance 0. If the last chord point is already that end, appendPath drops the repeat.
        appendPath(&path, {GeomPoint{a.ex, a.ey}});
        Vtx_FreeList(chords, 1);
    }
    return path;
}

// Joins the path to whichever chain end lies nearer, turning it round when like ends meet. For the
// chain (0,0),(10,0) and the path (20,0),(10,0), both back ends coincide, so h is 0. The path is
// reversed to (10,0),(20,0) and appended, giving (0,0),(10,0),(20,0). A gap is not closed by
// moving points: both ends stay, and a straight segment spans it.
void D2b_JoinPath(std::vector<GeomPoint>* chain, std::vector<GeomPoint> path)
{
    if (path.empty())
        return;
    if (chain->empty()) {
        appendPath(chain, path);
        return;
    }
    const double e = distance(chain->front(), path.front());
    const double f = distance(chain->front(), path.back());
    const double g = distance(chain->back(), path.front());
    const double h = distance(chain->back(), path.back());
    int choice = 0; // 0 e, 1 f, 2 g, 3 h
    // Exact contacts are tested in a fixed order, so a path that touches both chain ends goes to
    // the back, unreversed if possible.
    if (g == 0)
        choice = 2;
    else if (f == 0)
        choice = 1;
    else if (e == 0)
        choice = 0;
    else if (h == 0)
        choice = 3;
    else {
        const double d[4] = {e, f, g, h};
        for (int i = 1; i < 4; ++i)
            if (d[i] < d[choice])
                choice = i;
    }
    // Front to front and back to back are the two cases where the path runs against the chain.
    if (choice == 0 || choice == 3)
        std::reverse(path.begin(), path.end());
    if (choice <= 1)
        prependPath(chain, std::move(path));
    else
        appendPath(chain, path);
}

// Starts with the first path that is not empty, then repeatedly takes the unused path with an end
// nearest to either end of the growing chain. The order of picking therefore matters only for the
// start and for ties, where the earlier path wins. No distance is too great: each path that is not
// empty ends up in the chain.
std::vector<GeomPoint> D2b_ChainPaths(std::vector<std::vector<GeomPoint>> paths)
{
    std::vector<GeomPoint> chain;
    std::vector<bool> used(paths.size(), false);
    for (size_t n = 0; n < paths.size(); ++n) {
        // The value paths.size() stands for none found, and ends the outer loop when only empty or
        // used paths are left.
        size_t next = paths.size();
        double best = 0;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (used[i] || paths[i].empty())
                continue;
            if (chain.empty()) {
                next = i;
                break;
            }
            const double d = std::min({distance(chain.front(), paths[i].front()),
                                       distance(chain.front(), paths[i].back()),
                                       distance(chain.back(), paths[i].front()), distance(chain.back(), paths[i].back())});
            if (next == paths.size() || d < best) {
                next = i;
                best = d;
            }
        }
        if (next == paths.size())
            break;
        used[next] = true;
        D2b_JoinPath(&chain, paths[next]);
    }
    return chain;
}

// Returns a new list that the caller must free. Offset 0 gives a plain copy without calling the
// polygon expansion. Otherwise the expansion must yield exactly one item, a polygon. If it falls
// into two pieces, for example, failed is set and the plain copy is returned, so callers get a
// list to draw either way.
SList* D2b_MakeBorder(Workspace* w, const std::vector<GeomPoint>& closedChain, int32_t offset, bool* failed)
{
    *failed = false;
    SList* copy = Node_NewList();
    for (const GeomPoint& p : closedChain)
        Vtx_Append(copy, p.x, p.y, 0);
    if (offset == 0)
        return copy;
    // The undo tag and the analysis database enclose the expansion and are released in reverse
    // order.
    Undo_PushTag(w, 0);
    Fab_OpenAnalysisDb(w);
    SList* sized = Fab_ExpandPolygon(copy, offset, 0);
    Fab_CloseAnalysisDb(w);
    Undo_PopTag(w);
    const Item* only = Item_First(sized);
    SList* border = nullptr;
    if (only && !only->next && Item_GetKind(only) == kItemPolygon)
        border = Item_CopyVertices(only->poly.outline);
    Item_FreeList(sized);
    if (!border) {
        *failed = true;
        return copy;
    }
    Vtx_FreeList(copy, 1);
    return border;
}

// Grows the extents in 64 bits and narrows them only at the end. Extents of 0 to 1000 in x and 0
// to 400 in y grow by 5% of 1000, which is 50, on every side: -50 to 1050 and -50 to 450. Using
// the larger side for both axes keeps the margin equal around a long, thin border.
Box D2b_PreviewBox(const SList* border)
{
    Box b{};
    Vtx_ListExtents(&b, border, nullptr);
    const int64_t larger = std::max(int64_t{b.xmax} - b.xmin, int64_t{b.ymax} - b.ymin);
    const int64_t grow = static_cast<int64_t>(larger * kPreviewMargin);
    return Box{Geom_Narrow(b.xmin - grow), Geom_Narrow(b.ymax + grow), Geom_Narrow(b.xmax + grow),
               Geom_Narrow(b.ymin - grow)};
}

void D2b_ShowPreview(Workspace* w, const SList* border, const DrawAttr* attr)
{
    if (!w || !w->view || Vtx_ListCount(border) < 2)
        return;
    const Box b = D2b_PreviewBox(border);
    // The view is saved to the history before its size and centre change.
    View_PushHistory(w);
    View_SetWorldSize(w, double(b.xmax) - b.xmin, double(b.ymax) - b.ymin, w->editorMode >= 0 ? w->editorMode : 0);
    // The sums are made in 64 bits, since two large int32_t coordinates could overflow before the
    // halving.
    View_SetCentre(w, Geom_Narrow((int64_t{b.xmin} + b.xmax) / 2), Geom_Narrow((int64_t{b.ymin} + b.ymax) / 2));
    App_Redraw(w);
    // Drawn after the redraw, which would otherwise paint over the highlight.
    Disp_DrawLineWithAttr(w, border, attr ? attr : w->drawAttr, kModeHighlight);
}

int32_t D2b_Offset(Workspace* w) { return w ? runOf(w).offset : 0; }

void D2b_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdDrawToBorder, command);
    Cmd_RegisterOp(kOpSetBorder, setBorderOp);
    Cmd_RegisterOp(kOpCancel, cancelOp);
}
