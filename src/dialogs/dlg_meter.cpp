// The progress meter: its step, its animation, the bar painting and its dialog.
#include "dialogs/dlg_meter.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_support.h"
#include "dialogs/internal/dlg_templates.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_signal.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"

namespace {

// The least time, in milliseconds, that a run from 0 to 100 is stretched to when a display is
// present. It makes 5 ms per percent in advance().
constexpr int kMinimumMs = 500;
constexpr GdiColor kMenuColour = Gdi_Rgb(0xF0, 0xF0, 0xF0);
constexpr GdiColor kMenuText = Gdi_Rgb(0, 0, 0);
constexpr GdiColor kHighlight = Gdi_Rgb(0x33, 0x66, 0xCC);

// The values of the current or last meter. The window itself is kept in the workspace's window
// block, so these outlive it and can be read after it is closed. The percent is what was last
// shown, blocks is the number of 5 % blocks that stand for it (0 to 20), and outer is the bar's
// place in the meter's client area.
struct Meter {
    int percent = 0;
    int blocks = 0;
    bool cancelled = false;
    int64_t start = 0;
    UiRect outer {};
    char title[80] = {};
    char detail[429] = {};
    // Room for the longest title, " : " and the longest detail together, so refreshTitle never
    // cuts the joined text. It must grow with either of them.
    char shown[80 + 3 + 429] = {};
};

// Process-wide: the program's one progress meter; the Meter_* calls carry no context.
Meter g_meter;

// Cancel must stay the last row: kMeterNoCancelTemplate uses the same array and leaves the button
// out by counting three rows.
constexpr UiDlgItem kMeterItems[] = {
    {kMeterTitleText, UiCtlKind::Text, "Title:Text", 4, 6, 250, 16, 0, 0},
    {kMeterPercentText, UiCtlKind::Text, "100%", 258, 6, 36, 16, 0, 0},
    {kMeterBarPlace, UiCtlKind::Picture, "", 296, 4, 100, 20, 0, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 400, 3, 50, 22, kUiDlgTabStop, 0},
};
const UiDlgTemplate kMeterTemplate {"MeterDlgBox", "", 453, 29, kIdCancel, kMeterItems, 4};
const UiDlgTemplate kMeterNoCancelTemplate {"MeterNoCancelDlgBox", "", 453, 29, 0, kMeterItems, 3};

// Asked each time, never kept: the program's workspace ends with its run, and a later run (or a
// test's next window) has another.
Workspace* workspace() { return Ui_DialogShell().programWorkspace(); }

UiWindow* mainWindow() { return workspace() && workspace()->window ? workspace()->window->mainWindow : nullptr; }

UiWindow* meterWindow()
{
    Workspace* w = workspace();
    return w && w->window ? w->window->progressMeter : nullptr;
}

// The slot is the one record of whether a meter is open, as meterWindow() reads it. Without a
// workspace or its window block the call does nothing.
void setMeterSlot(UiWindow* window)
{
    Workspace* w = workspace();
    if (w && w->window)
        w->window->progressMeter = window;
}

void fillRect(GdiDC* dc, int32_t l, int32_t t, int32_t r, int32_t b, GdiColor color)
{
    GdiRect rect {l, t, r, b};
    GdiBrush* brush = Gdi_CreateSolidBrush(color);
    Gdi_FillRect(dc, &rect, brush);
    Gdi_DeleteBrush(brush);
}

// Twenty blocks with a pixel between them must fit inside the frame. For a bar from 0 to 100 this
// is (99 - 1 - 21) / 20 = 3. The frame then ends at 20 * 3 + 23 = 83, not at 100, so that it
// closes one pixel after the last block.
int32_t blockWidth() { return ((g_meter.outer.right - 1) - (g_meter.outer.left + 1) - 21) / 20; }

void paintFrame(GdiDC* dc)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kMenuText);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    // The null brush keeps the rectangle hollow, so drawing the frame does not wipe blocks already
    // painted. The old pen goes back before the new one is deleted, as a pen must not be deleted
    // while selected.
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_Rectangle(dc, g_meter.outer.left, g_meter.outer.top, g_meter.outer.left + 20 * blockWidth() + 23,
                  g_meter.outer.bottom);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeletePen(pen);
}

void paintBlocks(GdiDC* dc, int count)
{
    int32_t w = blockWidth();
    int32_t left = g_meter.outer.left + 2;
    // Each block starts one pixel beyond the end of the last; with a width of 3 the blocks start
    // at 2, 6, 10 and so on from the left edge.
    for (int i = 0; i < count; ++i, left += w + 1)
        fillRect(dc, left, g_meter.outer.top + 2, left + w, g_meter.outer.bottom - 2, kHighlight);
}

// Paints only when a new 5 % block begins (or the bar is cleared); `always` repaints everything.
void paintBar(GdiDC* dc, bool always)
{
    int q = g_meter.percent;
    if (always || q == 0) {
        fillRect(dc, g_meter.outer.left, g_meter.outer.top, g_meter.outer.right + 1, g_meter.outer.bottom + 1,
                 kMenuColour);
        paintFrame(dc);
        g_meter.blocks = always ? q / 5 : 0;
        paintBlocks(dc, g_meter.blocks);
        return;
    }
    // Integer division gives the block count: 12 and 14 both give 2, so going from one to the
    // other paints nothing, while 15 gives 3. The blocks can be drawn over the old ones without
    // clearing because advance() lets the percent only rise; a return to 0 takes the branch above.
    if (q / 5 == g_meter.blocks)
        return;
    g_meter.blocks = q / 5;
    paintFrame(dc);
    paintBlocks(dc, g_meter.blocks);
}

void showPercent(int q)
{
    Ui_DialogShell().updateTitlePercent(workspace(), q);
    g_meter.percent = q;
    UiWindow* meter = meterWindow();
    // "%d%%" without the formatter: the meter shows every step of every load.
    char text[16];
    // to_chars writes no ending zero. The two bytes held back from it are for the percent sign and
    // the zero added below.
    char* end = std::to_chars(text, text + sizeof text - 2, q).ptr;
    end[0] = '%';
    end[1] = '\0';
    Ui_SetDlgItemText(meter, kMeterPercentText, text);
    // Nobody sees a batch run's meter: its blocks are counted, not painted (a tenth of an import's
    // time on a board's layer went to painting them).
    if (!meter || Ui_IsUnseen()) {
        g_meter.blocks = q / 5;
        return;
    }
    GdiDC* dc = Gdi_GetDC(meter);
    if (dc) {
        paintBar(dc, false);
        Gdi_ReleaseDC(meter, dc);
        Ui_PresentPixels(meter, nullptr);
    }
}

// Values above 100 count as 100, and a value not above the shown one is ignored, so the bar does
// not run backwards. A caller that wants to start again must go through showPercent(0), as step()
// does.
void advance(int p)
{
    p = p > 100 ? 100 : p;
    if (p <= g_meter.percent)
        return;
    int64_t elapsed = Clock_TickMs() - g_meter.start;
    // Work that runs ahead of 5 ms per percent is slowed down and shown in steps of 5. Going from
    // 0 to 50 after 100 ms: 100 is below 250, so the pause is 400 / (50 / 5 + 1) = 36 ms, taken
    // ten times. The divisor is at least 1, as p is above the shown percent here.
    if (elapsed < static_cast<int64_t>(p) * (kMinimumMs / 100)) {
        int64_t step = (kMinimumMs - elapsed) / ((p - g_meter.percent) / 5 + 1);
        // Stopping at p - 4 keeps a step of 5 from passing p; what remains is shown by the call
        // after the loop. Headless the same steps are shown without the pauses.
        while (g_meter.percent < p - 4) {
            if (!Ui_IsHeadless() && step > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(step));
            showPercent(g_meter.percent + 5);
        }
    }
    showPercent(p);
}

// Builds the joined text even when no meter is open, which Meter_TitleText relies on. With an
// empty title the detail stands alone, without the " : ".
void refreshTitle()
{
    if (g_meter.title[0])
        std::snprintf(g_meter.shown, sizeof g_meter.shown, "%s : %s", g_meter.title, g_meter.detail);
    else
        std::snprintf(g_meter.shown, sizeof g_meter.shown, "%s", g_meter.detail);
    Ui_SetDlgItemText(meterWindow(), kMeterTitleText, g_meter.shown);
}

bool blank(const char* text)
{
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != ' ' && *p != '\t')
            return false;
    }
    return true;
}

// Puts the meter along the bottom of the main window's free area, right of the layer bar, and
// spreads its controls over the new width. Without a main window it stays as the template made it.
void layOut(UiWindow* meter)
{
    Workspace* w = workspace();
    UiWindow* main = mainWindow();
    if (!main)
        return;
    UiRect client {};
    Ui_GetClientRect(main, &client);
    int32_t x = 0;
    int32_t width = client.right;
    if (w->window->layerBar && Ui_IsWindow(w->window->layerBar)) {
        UiRect bar {};
        Ui_GetClientRect(w->window->layerBar, &bar);
        // The meter overlaps the bar by one pixel, and its right edge stays at the client's edge:
        // with a bar 30 wide in a client of 800, x is 29 and the width 771.
        x += bar.right - 1;
        width -= bar.right - 1;
    }
    UiRect free {};
    Ui_GetFreeClientRect(w, &free);
    UiRect own {};
    Ui_GetWindowRect(meter, &own);
    int32_t height = own.bottom - own.top;
    int32_t y = free.bottom - height;
    Ui_ToScreenIfPopup(w, meter, &x, &y);
    UiRect before {};
    // Has to be measured before the move. The difference in client width is the distance by which
    // the right-hand controls are shifted, so they keep their distance from the right edge.
    Ui_GetClientRect(meter, &before);
    Ui_MoveWindow(meter, x, y, width, height, false);
    UiRect after {};
    Ui_GetClientRect(meter, &after);
    int32_t shift = after.right - before.right;
    for (int id : {kMeterPercentText, kMeterBarPlace, kIdCancel}) {
        UiRect r {};
        if (Ui_GetCtlRect(meter, id, &r))
            Ui_MoveWindow(Ui_GetDlgItem(meter, id), r.left + shift, r.top, r.right - r.left, r.bottom - r.top, false);
    }
    UiRect title {};
    UiRect percent {};
    // Must follow the loop above: the title is widened to two pixels short of the percent text's
    // new place.
    if (Ui_GetCtlRect(meter, kMeterTitleText, &title) && Ui_GetCtlRect(meter, kMeterPercentText, &percent))
        Ui_MoveWindow(Ui_GetDlgItem(meter, kMeterTitleText), title.left, title.top, percent.left - 2 - title.left,
                      title.bottom - title.top, false);
    Ui_BringToTop(meter);
}

UiResult initMeter(UiWindow* meter)
{
    g_meter.cancelled = false;
    Workspace* w = workspace();
    if (w && w->window)
        w->window->progressMeter = meter;
    layOut(meter);
    Ui_SetDlgItemText(meter, kMeterTitleText, g_meter.title);
    // Read after layOut, which moves this control. The picture only marks the place and is hidden
    // next; the bar is painted on the meter window itself.
    Ui_GetCtlRect(meter, kMeterBarPlace, &g_meter.outer);
    Ui_ShowDlgItem(meter, kMeterBarPlace, false);
    Ui_SetDlgItemText(meter, kMeterPercentText, "");
    // The main window stays disabled while the meter is open. Both ways of ending it, cancelMeter
    // and Meter_Close, must enable it again.
    if (mainWindow())
        Ui_SetWindowEnabled(mainWindow(), false);
    return 1;
}

// Sets the flag that makes step() and Meter_Poll answer 0; it stays set after the window is gone,
// until the next open() or Meter_Reset. If the meter can be registered as temporary its closing is
// posted for later and the slot is not cleared here; otherwise it is destroyed and the slot
// emptied at once.
void cancelMeter(UiWindow* meter, UiDlgProc proc)
{
    g_meter.cancelled = true;
    if (mainWindow())
        Ui_SetWindowEnabled(mainWindow(), true);
    if (Ui_RegisterTemporary(meter, proc)) {
        Ui_PostCloseModeless(workspace(), meter);
        return;
    }
    Ui_DestroyWindow(meter);
    setMeterSlot(nullptr);
}

UiResult meterProc(UiWindow* meter, uint32_t message, UiWParam wParam, UiLParam)
{
    switch (message) {
    case kWmInitDialog:
        return initMeter(meter);
    case kWmCommand:
        if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdCancel)) {
            cancelMeter(meter, meterProc);
            return 1;
        }
        if (Ui_ParamLow(wParam) == static_cast<uint32_t>(kMeterBarPlace))
            Ui_InvalidateRect(meter, nullptr, true);
        return Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdOk) ? 1 : 0;
    case kWmPaint: {
        UiPaint paint {};
        GdiDC* dc = Gdi_BeginPaint(meter, &paint);
        if (dc) {
            // A paint request may follow loss of the window's contents, so the background, frame
            // and blocks are drawn again even if the block count has not changed.
            paintBar(dc, true);
            Gdi_EndPaint(meter, &paint, dc);
        }
        return 1;
    }
    case kWmDestroy:
        // Puts back the main title, into which showPercent had put the percentage.
        Ui_DialogShell().updateTitle(workspace());
        return 0;
    default:
        return 0;
    }
}

void open(const char* title, bool cancellable)
{
    // A blank or null title keeps the one already stored, for example by Meter_SetTitle. It is
    // stored before the dialog is created because initMeter shows it.
    if (!blank(title))
        std::snprintf(g_meter.title, sizeof g_meter.title, "%s", title);
    g_meter.start = Clock_TickMs();
    g_meter.percent = 0;
    g_meter.blocks = 0;
    g_meter.cancelled = false;
    if (meterWindow()) {
        Meter_Close();
        return;
    }
    // Without the program's window block there is no slot to keep the meter in, and nobody could
    // close it: no meter is shown (headless runs of operations).
    Workspace* w = workspace();
    if (!w || !w->window)
        return;
    UiWindow* meter = Ui_CreateDialogFrom(cancellable ? &kMeterTemplate : &kMeterNoCancelTemplate, mainWindow(),
                                          meterProc, 0);
    if (meter) {
        Ui_ShowWindow(meter, kSwShow);
        setMeterSlot(meter);
    }
    Ui_PumpWaiting(workspace());
}

// Headless the user's Cancel comes from an answer queued for the meter.
void pumpMeter()
{
    Ui_PumpWaiting(workspace());
    if (Ui_IsHeadless() && meterWindow())
        UiResponder_ServeModeless();
}

// A stop signal (SIGTERM, SIGINT) cancels a long operation as its Cancel would: the program is
// ending, and an operation that ran to its end kept a batch job for seconds after the signal.
bool stopAsked() { return Os_StopSignal() != 0; }

// Drives the meter by the sign of p: 0 opens it, or sets an open one back to 0; a positive value
// moves an open one and is ignored without one; a negative value ends it. The answer is 1 to go on
// and 0 to stop.
int step(const char* title, int p, bool cancellable)
{
    if (p < 0) {
        // Lets the bar fill up before it disappears. A job ended at 40 after 50 ms gets twelve
        // steps of 450 / (60 / 5 + 1) = 34 ms. From 99 on the meter is closed directly.
        if (meterWindow() && g_meter.percent < 99)
            advance(100);
        Meter_Close();
    } else if (p == 0 && !meterWindow()) {
        open(title, cancellable);
    } else if (meterWindow()) {
        // Needed because advance() ignores a value that is not higher than the shown one.
        if (p == 0)
            showPercent(0);
        advance(p);
        // Pumped after the bar has moved, so a Cancel waiting by then already counts in this
        // call's answer.
        pumpMeter();
    }
    // The conditional applies to the whole condition: a cancelled meter always gives 0, but a stop
    // signal does so only for a cancellable operation.
    return g_meter.cancelled || (cancellable && stopAsked()) ? 0 : 1;
}

} // namespace

int Meter_Update(const char* title, int percent) { return step(title, percent, true); }

int Meter_UpdateNoCancel(const char* title, int percent) { return step(title, percent, false); }

// Moves or ends a meter that is already open but does not open one; with none open it answers 1
// whatever the percent.
int32_t Meter_Report(int32_t percent) { return meterWindow() ? step(nullptr, percent, true) : 1; }

// For stretches of work without a new percentage: it serves waiting input so that Cancel works,
// and leaves the bar alone. Unlike step(), it heeds a stop signal for a meter without a Cancel
// button too.
int Meter_Poll()
{
    pumpMeter();
    return g_meter.cancelled || stopAsked() ? 0 : 1;
}

// Does nothing when no meter is open, so calling it twice is harmless. The meter is taken off the
// modeless list before its window is destroyed. The percent, the texts and the cancelled flag are
// kept.
void Meter_Close()
{
    UiWindow* meter = meterWindow();
    if (!meter)
        return;
    if (mainWindow())
        Ui_SetWindowEnabled(mainWindow(), true);
    Ui_UnregisterModeless(meter, nullptr);
    Ui_DestroyWindow(meter);
    setMeterSlot(nullptr);
}

// Null clears the title, and a blank text replaces it too, unlike in open(). Texts over 79 bytes
// are cut.
void Meter_SetTitle(const char* text)
{
    std::snprintf(g_meter.title, sizeof g_meter.title, "%s", text ? text : "");
    refreshTitle();
}

// The detail stays stored when the meter closes, so a later meter shows it again at its next
// refresh unless it is replaced or Meter_Reset is called.
void Meter_SetText(const char* text)
{
    std::snprintf(g_meter.detail, sizeof g_meter.detail, "%s", text ? text : "");
    refreshTitle();
}

bool Meter_IsOpen() { return meterWindow() != nullptr; }

int Meter_Percent() { return g_meter.percent; }

// Also kept up to date in a batch run, where showPercent counts the blocks without painting them.
int Meter_Blocks() { return g_meter.blocks; }

// The pointer leads into the shared state, not to a copy: a later change of title or detail, or
// Meter_Reset, alters the text behind it.
const char* Meter_TitleText()
{
    refreshTitle();
    return g_meter.shown;
}

// Clears the values only. An open meter window stays open, as its slot is in the workspace.
void Meter_Reset() { g_meter = Meter {}; }

namespace dlg_tpl {

const UiDlgTemplate& meter() { return kMeterTemplate; }
const UiDlgTemplate& meterNoCancel() { return kMeterNoCancelTemplate; }

} // namespace dlg_tpl
