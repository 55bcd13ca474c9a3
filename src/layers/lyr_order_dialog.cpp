// The Reorder Layers dialog ("LyrShflDlg"): the layers drawn as rows in a list area; a click picks
// a layer, the insertion mark follows the pointer, a second click drops the layer in front of the
// marked row. Dragging above or below the area scrolls it: after a delay one row every 200 ms,
// after ten rows every 100 ms, after 25 more on every 25 ms tick.
//
// Glossary
//   area      the static frame 1003; 16 rows of equal height fill it
//   mark      the insertion row: 0 .. visible rows (visible rows = after the last visible row)
//   first     the index of the node in the first visible row
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "layers/lyr_order.h"
#include "layers/lyr_services.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

// Lets the user rearrange a private order list and turns it into operations only after OK, so
// Cancel leaves the layers as they were. LyrOrd_Command builds the list, runs the dialog on it and
// then issues the new order node by node. While the dialog is open its handlers share one
// ReorderRun, reached through the window's user data. A non-null picked there means that a layer
// is in hand: pointer moves then shift the mark or start the scroll timer, and a drop, a new
// number or a right click ends that state. Edits change the list first and then invalidate the
// window, which is repainted from the list.
constexpr int kMsgLayerOrder = 455;

constexpr int kRenumber = 1000;
constexpr int kChangeNumber = 1001;
constexpr int kArea = 1003;
constexpr int kScroll = 2002;
// Shared by the three templates in use here; the procedures accept the standard ids kIdOk and
// kIdCancel as well.
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kRows = 16;
constexpr int kMargin = 2;
constexpr uintptr_t kTimer = 100;
constexpr int32_t kTickMs = 25;
// In ticks: 17 of 25 ms make 425 ms.
constexpr int kDefaultDelay = 17;
constexpr GdiColor kHighlight = 0x800000; // the system highlight: dark blue (BGR)
constexpr GdiColor kHighlightText = 0xFFFFFF;

const UiDlgItem kItems[] = {
    {1002, UiCtlKind::Text, "Select layer, then choose insert point", 10, 6, 300, 18},
    {1004, UiCtlKind::Text, "", 60, 28, 120, 18},
    {1005, UiCtlKind::Text, "", 190, 28, 110, 18},
    // A hidden place: the dialog paints the rows and takes their clicks itself.
    {kArea, UiCtlKind::Picture, "", 60, 48, 240, 320, kUiDlgHidden},
    {kScroll, UiCtlKind::ScrollBar, "", 302, 48, 16, 320, kUiDlgVertical},
    {kRenumber, UiCtlKind::Button, "Renumber", 10, 380, 80, 26, kUiDlgTabStop},
    {kChangeNumber, UiCtlKind::Button, "Change Number...", 96, 380, 110, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 212, 380, 50, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 268, 380, 56, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"LyrShflDlg", "Reorder Layers", 334, 416, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The state of one scroll past an edge. stopScroll resets it all except the delay, which comes
// from the settings.
struct AutoScroll {
    int delay = kDefaultDelay; // ticks before the first step
    bool running = false;
    int direction = 0; // -1 up, +1 down
    // Ticks spent waiting so far, up to delay.
    int waited = 0;
    // Steps made since the wait ended; they choose the speed.
    int steps = 0;
    // Ticks into the current period; a row is scrolled when it is 0.
    int phase = 0;
};

// Lives on the stack of LyrOrd_Dialog while the dialog is open. The list belongs to the caller and
// is edited in place.
struct ReorderRun {
    Workspace* w;
    LayerOrderList* list;
    // Null while no layer is in hand; otherwise a node of the list above.
    LayerOrderNode* picked = nullptr;
    int first = 0;
    // -1 while no layer is in hand, and then no arrow is drawn.
    int mark = -1;
    UiRect area{};
    AutoScroll scroll;
    UiScrollList bars{};
};

// Dereferences the user data unchecked, so a handler has to test it first, as reorderProc, tick
// and scrolled do.
ReorderRun& runOf(UiWindow* d) { return *reinterpret_cast<ReorderRun*>(Ui_GetUserData(d)); }

int visibleRows(const ReorderRun& r) { return std::min(r.list->count, kRows); }
// At least 1, because rowAt and leftButton divide by it and an area under 16 pixels high would
// give 0.
int rowHeight(const ReorderRun& r) { return std::max(1, (r.area.bottom - r.area.top) / kRows); }
// The largest first that still fills the rows: 4 for 20 layers, 0 for 16 or fewer.
int lastFirst(const ReorderRun& r) { return std::max(0, r.list->count - visibleRows(r)); }

bool inArea(const ReorderRun& r, int32_t x, int32_t y)
{
    return x >= r.area.left && x < r.area.right && y >= r.area.top && y < r.area.bottom;
}

// The row under y inside the area; rows below the last node are the end position.
int rowAt(const ReorderRun& r, int32_t y)
{
    // With 5 layers and rows 20 high, a point 250 below the top is row 12, which is cut to 5, the
    // end position.
    const int row = (y - r.area.top) / rowHeight(r);
    return std::min(row, std::min(visibleRows(r), r.list->count - r.first));
}

// Change Number acts on the picked node and so needs one; the other three buttons wait until the
// layer is put down.
void setButtons(UiWindow* d, bool picking)
{
    Ui_EnableDlgItem(d, kOk, !picking);
    Ui_EnableDlgItem(d, kCancel, !picking);
    Ui_EnableDlgItem(d, kRenumber, !picking);
    Ui_EnableDlgItem(d, kChangeNumber, picking);
}

void text(GdiDC* dc, int32_t x, int32_t y, const std::string& s) { Gdi_TextOut(dc, x, y, s.c_str(), s.size()); }

void paintRow(GdiDC* dc, const ReorderRun& r, int row, const LayerOrderNode* n, int typeX)
{
    const int h = rowHeight(r);
    const int32_t top = r.area.top + row * h;
    // The last row takes the remainder of the division: an area 325 high has rows of 20, and the
    // last one is 25.
    const int32_t bottom = row == kRows - 1 ? r.area.bottom : top + h;
    const bool picked = n == r.picked;
    if (picked) {
        GdiRect band{r.area.left, top, r.area.right, bottom};
        GdiBrush* brush = Gdi_CreateSolidBrush(kHighlight);
        Gdi_FillRect(dc, &band, brush);
        Gdi_DeleteBrush(brush);
    }
    Gdi_SetTextColor(dc, picked ? kHighlightText : 0);
    text(dc, r.area.left + kMargin, top + 2, n->name ? n->name : "");
    text(dc, typeX + kMargin, top + 2, n->typeName ? n->typeName : "");
    // Back to black, because the number stands left of the highlighted band on the dialog's own
    // background.
    Gdi_SetTextColor(dc, 0);
    char number[16];
    // Numbers start at 0 in the list but at 1 for the user, here and in the Change Layer Number
    // dialog.
    std::snprintf(number, sizeof number, "%d", static_cast<int>(n->newNumber + 1));
    text(dc, r.area.left - 30, top + 2, number);
}

// The insertion arrow, 12 pixels left of the number column, pointing at the mark's row line.
void paintMark(GdiDC* dc, const ReorderRun& r)
{
    if (r.mark < 0)
        return;
    // A mark equal to the number of visible rows lands on the line below the last one, which is
    // how the end position is shown.
    const int32_t y = r.area.top + r.mark * rowHeight(r);
    const int32_t x = r.area.left - 30 - 12;
    const GdiPoint arrow[] = {{x, y - 5}, {x + 8, y}, {x, y + 5}};
    GdiBrush* brush = Gdi_CreateSolidBrush(0);
    GdiBrush* old = Gdi_SelectBrush(dc, brush);
    Gdi_Polygon(dc, arrow, 3);
    // The old brush goes back first, since a brush must not be deleted while it is selected.
    Gdi_SelectBrush(dc, old);
    Gdi_DeleteBrush(brush);
}

void paint(UiWindow* d, ReorderRun& r)
{
    UiPaint ps{};
    GdiDC* dc = Gdi_BeginPaint(d, &ps);
    if (!dc)
        return;
    GdiRect inside{r.area.left, r.area.top, r.area.right, r.area.bottom};
    GdiBrush* white = Gdi_CreateSolidBrush(0xFFFFFF);
    Gdi_FillRect(dc, &inside, white);
    Gdi_DeleteBrush(white);
    // Keeps the text from painting its own background over the highlighted band.
    Gdi_SetBkMode(dc, kGdiTransparent);
    // Lies one pixel outside the area, so the row fills do not cover it; the fifth point closes
    // the outline.
    const GdiPoint frame[] = {{r.area.left - 1, r.area.top - 1},
                              {r.area.right, r.area.top - 1},
                              {r.area.right, r.area.bottom},
                              {r.area.left - 1, r.area.bottom},
                              {r.area.left - 1, r.area.top - 1}};
    Gdi_Polyline(dc, frame, 5);
    const int typeX = r.area.left + (r.area.right - r.area.left) / 2;
    Gdi_MoveTo(dc, typeX, r.area.top, nullptr);
    Gdi_LineTo(dc, typeX, r.area.bottom);
    for (int row = 0; row < visibleRows(r); ++row)
        if (const LayerOrderNode* n = LyrOrd_NodeAt(r.list, r.first + row))
            paintRow(dc, r, row, n, typeX);
    paintMark(dc, r);
    Gdi_EndPaint(d, &ps, dc);
}

void redraw(UiWindow* d) { Ui_InvalidateRect(d, nullptr, true); }

void setFirst(UiWindow* d, ReorderRun& r, int first)
{
    // At either end of the list the clamp gives back the present value, so a scroll that goes on
    // there causes no redraw.
    first = std::clamp(first, 0, lastFirst(r));
    if (first == r.first)
        return;
    r.first = first;
    Ui_ScrollSetPos(&r.bars, kScroll, first);
    redraw(d);
}

void stopScroll(UiWindow* d, ReorderRun& r)
{
    if (r.scroll.running)
        Ui_KillTimer(d, kTimer);
    // Saved across the reset, or the next scroll would use the built-in default instead of the
    // user's setting.
    const int delay = r.scroll.delay;
    r.scroll = AutoScroll{};
    r.scroll.delay = delay;
}

void tick(UiWindow* d, uint32_t, uintptr_t, int64_t)
{
    if (!Ui_GetUserData(d))
        return;
    ReorderRun& r = runOf(d);
    AutoScroll& s = r.scroll;
    // A delay of 17 lets 17 ticks pass, and the first row moves on the 18th.
    if (s.waited < s.delay) {
        ++s.waited;
        return;
    }
    // The period follows the total of steps made: 8 ticks (200 ms) below 10, 4 ticks (100 ms)
    // below 25, then a single tick.
    const int period = s.steps < 10 ? 8 : s.steps < 25 ? 4 : 1;
    if (s.phase == 0) {
        setFirst(d, r, r.first + s.direction);
        ++s.steps;
    }
    s.phase = (s.phase + 1) % period;
}

void startScroll(UiWindow* d, ReorderRun& r, int direction)
{
    // The pointer sends many moves while it stays outside; restarting on each would reset the
    // wait, and scrolling would never begin.
    if (r.scroll.running && r.scroll.direction == direction)
        return;
    // A change of direction starts over with the full delay and the slow speed.
    stopScroll(d, r);
    r.scroll.running = true;
    r.scroll.direction = direction;
    Ui_SetTimer(d, kTimer, kTickMs, tick);
}

// The common end of a pick, whether the layer was dropped, renumbered or put back. The timer stops
// too, as it serves only a layer in hand.
void endPick(UiWindow* d, ReorderRun& r)
{
    stopScroll(d, r);
    r.picked = nullptr;
    r.mark = -1;
    setButtons(d, false);
    redraw(d);
}

// The drop: in front of the marked row's node, or for the end position in front of the node after
// the last visible row (the list's end when there is none).
void drop(UiWindow* d, ReorderRun& r)
{
    LayerOrderNode* target = LyrOrd_NodeAt(r.list, r.first + std::max(r.mark, 0));
    LayerOrderNode* firstNode = LyrOrd_NodeAt(r.list, r.first);
    LayerOrderNode* picked = r.picked;
    // Read before the drop, which relinks the picked node.
    LayerOrderNode* afterPicked = picked->next;
    if (LyrOrd_DropNode(r.list, picked, target)) {
        // Keeps the view in place. A layer dropped in front of the top row's node becomes the top
        // row; when the top row's own node moves away, the one after it takes over.
        if (target == firstNode)
            firstNode = picked;
        else if (picked == firstNode)
            firstNode = afterPicked;
        // An absent node gives -1, which the clamp turns into 0.
        r.first = std::clamp(LyrOrd_IndexOf(r.list, firstNode), 0, lastFirst(r));
        Ui_ScrollSetPos(&r.bars, kScroll, r.first);
    }
    endPick(d, r);
}

void leftButton(UiWindow* d, ReorderRun& r, int32_t x, int32_t y)
{
    if (r.picked) {
        // The mark is where the pointer is: the click's own position counts as its last move.
        if (inArea(r, x, y))
            r.mark = rowAt(r, y);
        // A click outside the area still drops, at the last mark shown.
        drop(d, r);
        return;
    }
    if (!inArea(r, x, y))
        return;
    const int row = (y - r.area.top) / rowHeight(r);
    // A click below the last layer picks nothing.
    LayerOrderNode* n = row < visibleRows(r) ? LyrOrd_NodeAt(r.list, r.first + row) : nullptr;
    if (!n)
        return;
    r.picked = n;
    // The mark starts on the layer's own row, so a second click in the same place drops it on
    // itself and nothing moves.
    r.mark = row;
    setButtons(d, true);
    redraw(d);
}

void mouseMove(UiWindow* d, ReorderRun& r, int32_t x, int32_t y)
{
    if (!r.picked)
        return;
    if (inArea(r, x, y)) {
        // Back inside the area, the pointer sets the mark again and the timer must not move the
        // rows under it.
        stopScroll(d, r);
        const int mark = rowAt(r, y);
        if (mark != r.mark) {
            r.mark = mark;
            redraw(d);
        }
    } else if (x >= r.area.left && x < r.area.right) {
        if (!r.scroll.running) {
            // The mark goes to the edge being crossed, so a drop during the scroll lands at that
            // end of the visible rows.
            r.mark = y < r.area.top ? 0 : visibleRows(r);
            redraw(d);
        }
        startScroll(d, r, y < r.area.top ? -1 : 1);
    } else {
        // Left or right of the area the scroll stops, but the mark stays for a drop there.
        stopScroll(d, r);
    }
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (!Ui_GetUserData(d))
        return;
    ReorderRun& r = runOf(d);
    // Takes over the position the bar reports; an unchanged one needs no repaint.
    if (position != r.first) {
        r.first = position;
        redraw(d);
    }
}

// "ChgNumberDlg": the number shown as the user counts; 0 or more after OK, -1 after Cancel.
struct NumberRun {
    // Both numbers count from 0; the dialog adds 1 to show them and takes it off again on OK.
    int32_t old;
    int32_t chosen = -1;
};

UiResult numberProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        const int32_t shown = reinterpret_cast<NumberRun*>(lParam)->old + 1;
        Ui_SetDlgItemInt(d, 1000, shown);
        Ui_SetDlgItemInt(d, 1001, shown);
        return 1;
    }
    auto* run = reinterpret_cast<NumberRun*>(Ui_GetUserData(d));
    if (message != kWmCommand || !run)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char typed[32] = "";
        Ui_GetDlgItemText(d, 1001, typed, sizeof typed);
        int32_t value = 0;
        // Accepts 1 up to the highest number + 1 and stores one less, so a typed 5 becomes 4.
        // Other input is ignored and the dialog stays open.
        if (Ui_ParseDlgInt(typed, &value) && value > 0 && value <= kLyrOrdMaxNumber + 1) {
            run->chosen = value - 1;
            Ui_EndDialog(d, kIdOk);
        }
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgItem kNumberItems[] = {
    {1002, UiCtlKind::Text, "Old layer number", 10, 10, 120, 18},
    {1000, UiCtlKind::Text, "", 140, 10, 60, 18},
    {1003, UiCtlKind::Text, "New layer number", 10, 36, 120, 18},
    {1001, UiCtlKind::Edit, "", 140, 34, 60, 22, kUiDlgTabStop, 10},
    {kOk, UiCtlKind::Button, "OK", 20, 70, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 110, 70, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kNumberTemplate{"ChgNumberDlg", "Change Layer Number", 220, 106, kOk, kNumberItems, 6};

void changeNumber(UiWindow* d, ReorderRun& r)
{
    if (!r.picked)
        return;
    NumberRun number{r.picked->newNumber};
    // Otherwise the timer would go on scrolling the rows behind the number dialog.
    stopScroll(d, r);
    if (Ui_DialogBoxParam(&kNumberTemplate, d, numberProc, reinterpret_cast<UiLParam>(&number)) != kIdOk)
        return;
    // A number already in use changes nothing, and the layer stays in hand for another try.
    if (!LyrOrd_ChangeNodeNumber(r.list, r.picked, number.chosen)) {
        Ui_MessageBoxFlags(r.w, Msg_GetText(kMsgLayerOrder, 3), Msg_GetText(kMsgLayerOrder, 4), kMbOk);
        return;
    }
    // The node has already been moved to the place its number gives it, so there is nothing left
    // to drop.
    endPick(d, r);
}

void renumber(UiWindow* d, ReorderRun& r)
{
    Mac_RecordComment(r.w, kOpLayerRenumber, 0, 0, 0, 0, 0, nullptr);
    // Numbers the dialog's nodes only; the layers follow when the order is applied after OK.
    LyrOrd_RenumberNodes(r.list);
    redraw(d);
}

// "LyrScrollDlg": the delay in seconds.
UiResult delayProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        char shown[32];
        // Turns ticks into seconds: 25 * 17 / 1000 is shown as 0.4250.
        std::snprintf(shown, sizeof shown, "%0.4lf", kTickMs * LyrOrd_ScrollDelay() / 1000.0);
        Ui_SetDlgItemText(d, 1000, shown);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char typed[32] = "";
        Ui_GetDlgItemText(d, 1000, typed, sizeof typed);
        char* end = nullptr;
        const double seconds = std::strtod(typed, &end);
        // Without a leading number the stored delay is kept, though the dialog still closes. Text
        // after the number is ignored.
        if (end != typed)
            LyrOrd_SetScrollDelaySeconds(seconds);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgItem kDelayItems[] = {
    {1001, UiCtlKind::Text, "Enter the delay (in seconds) to wait before scrolling.  Decimals OK", 10, 10, 260, 36},
    {1000, UiCtlKind::Edit, "", 10, 50, 100, 22, kUiDlgTabStop, 16},
    {kOk, UiCtlKind::Button, "OK", 40, 84, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 130, 84, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kDelayTemplate{"LyrScrollDlg", "Scroll Delay", 280, 120, kOk, kDelayItems, 4};

// With a layer in hand a right click puts it back unmoved. Otherwise a click outside the rows asks
// for the scroll delay, and one inside does nothing.
void rightButton(UiWindow* d, ReorderRun& r, int32_t x, int32_t y)
{
    if (r.picked) {
        endPick(d, r);
    } else if (!inArea(r, x, y)) {
        Ui_DialogBoxParam(&kDelayTemplate, d, delayProc, 0);
        // delayProc writes to the settings and not to this run, so the value is read back.
        r.scroll.delay = LyrOrd_ScrollDelay();
    }
}

void init(UiWindow* d, ReorderRun& r)
{
    Ui_CenterWindow(d);
    r.scroll.delay = LyrOrd_ScrollDelay();
    // Painting and hit tests are all measured from this rectangle, so the hidden control's place
    // decides where the rows are.
    Ui_GetCtlRect(d, kArea, &r.area);
    Ui_SetDlgItemText(d, 1004, Msg_GetText(kMsgLayerOrder, 1));
    Ui_SetDlgItemText(d, 1005, Msg_GetText(kMsgLayerOrder, 2));
    Ui_ScrollCreate(&r.bars, d, kScroll, kSbCtl, 0, visibleRows(r), r.list->count, nullptr, scrolled);
    // With 16 layers or fewer there is nothing to scroll.
    Ui_EnableDlgItem(d, kScroll, lastFirst(r) > 0);
    setButtons(d, false);
}

UiResult command(UiWindow* d, ReorderRun& r, int id)
{
    switch (id) {
    case kRenumber: renumber(d, r); break;
    case kChangeNumber: changeNumber(d, r); break;
    case kOk:
    case kIdOk:
        // The timer is stopped before the dialog ends, since its ticks use the run.
        stopScroll(d, r);
        Ui_EndDialog(d, 1);
        break;
    case kCancel:
    case kIdCancel:
        stopScroll(d, r);
        Ui_EndDialog(d, 0);
        break;
    default: return 0;
    }
    return 1;
}

UiResult reorderProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Set before init, because runOf reads it in the same statement.
        Ui_SetUserData(d, lParam);
        init(d, runOf(d));
        return 1;
    }
    // Messages that arrive ahead of the start message have no run yet.
    if (!Ui_GetUserData(d))
        return 0;
    ReorderRun& r = runOf(d);
    // Unpacked for each message, but meaningful only for the three mouse cases.
    const int32_t x = Ui_ParamX(lParam);
    const int32_t y = Ui_ParamY(lParam);
    switch (message) {
    case kWmPaint: paint(d, r); return 1;
    case kWmLButtonDown: leftButton(d, r, x, y); return 1;
    case kWmRButtonDown: rightButton(d, r, x, y); return 1;
    case kWmMouseMove: mouseMove(d, r, x, y); return 1;
    case kWmVScroll: return Ui_ScrollOnMessage(&r.bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    case kWmCommand: return command(d, r, static_cast<int>(Ui_ParamLow(wParam)));
    default: return 0;
    }
}

} // namespace

int LyrOrd_ScrollDelay()
{
    char text[32] = "17"; // the default also when there is no settings file to read
    Pref_ReadString("Preferences", "LayerReorderScrollDelay", "17", text, sizeof text);
    int delay = kDefaultDelay;
    // Text that is not a number leaves delay at its default.
    std::sscanf(text, "%d", &delay);
    return delay;
}

int LyrOrd_SetScrollDelaySeconds(double seconds)
{
    // Adding 0.5 rounds to the nearest tick: 0.44 s is 17.6 ticks and is stored as 18.
    const int ticks = static_cast<int>(seconds * 1000.0 / kTickMs + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d", ticks);
    Pref_WriteString("Preferences", "LayerReorderScrollDelay", text);
    return ticks;
}

int LyrOrd_Dialog(Workspace* w, LayerOrderList* list)
{
    if (!w || !list)
        return 0;
    ReorderRun run{w, list};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&kTemplate, owner, reorderProc, reinterpret_cast<UiLParam>(&run));
    // Freed here and not in the dialog, so OK and Cancel both pass through it.
    Ui_ScrollFreeAll(&run.bars);
    return result == 1 ? 1 : 0;
}

int LyrOrd_Command(Workspace* w)
{
    if (w && w->command)
        w->command->done = 1;
    if (!w || !w->interactive)
        return 0; // a played macro replays the operations the dialog issued
    LyrCmd_Services().showPrompt(w, Msg_GetText(kMsgLayerOrder, 5));
    LayerOrderList list;
    // The dialog opens only on a complete list; a partly built one goes straight to
    // LyrOrd_FreeList.
    if (LyrOrd_BuildList(w, &list) && LyrOrd_Dialog(w, &list)) {
        // Builds a second, kept list that the next operations work on; the dialog's own list only
        // supplies their arguments.
        Cmd_RunOp(w, kOpInitLayerReorder, 0, 0, 0, 0, 0, nullptr);
        int32_t position = 0;
        // The layers still have their old numbers here, and these name them. With layers 0, 1, 2
        // and the last moved to the front, the calls carry (0, 2, 0), (1, 0, 1) and (2, 1, 2).
        for (const LayerOrderNode* n = list.first; n; n = n->next)
            Cmd_RunOp(w, kOpChangeLayerPosition, position++, n->layer->number, n->newNumber, 0, 0, nullptr);
        // Has to come last: until it runs, the positions are only noted and no layer has moved.
        Cmd_RunOp(w, kOpApplyLayerOrder, 0, 0, 0, 0, 0, nullptr);
    }
    LyrOrd_FreeList(&list);
    return 1;
}
