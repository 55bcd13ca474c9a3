// The layer bar's geometry, hit test, paging and the two list-wide actions.
#include "shell/app_layer_bar.h"

#include <algorithm>
#include <cstdio>

#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_view_state.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Works out where the layer bar's rows lie and which part of a row a point hits, and carries out
// the actions that concern the whole layer list. The geometry and paging functions are plain
// arithmetic on their arguments and touch no workspace. Switching all layers on or off changes the
// layers directly, while new layers are made by running the edit op once per layer.
// LyrBar_Register connects these actions to the command numbers and has to run before the commands
// can reach them.
constexpr int kMsgLayerBar = 452;

constexpr int32_t kOpSetLayer = 10001;
constexpr int32_t kOpEditLayer = 10024;
constexpr int32_t kNewLayerType = 4;
constexpr int32_t kCmdAddLayers = 358;

constexpr int kCount = 1000;

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Text, "Number of New Layers:", 10, 12, 150, 18},
    {kCount, UiCtlKind::Edit, "1", 164, 10, 60, 20, kUiDlgTabStop, 6},
    {kIdOk, UiCtlKind::Button, "OK", 30, 44, 80, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 124, 44, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"ADDLAYER_DLG", "Add Layers", 236, 80, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The dialog's result is the count itself, with 0 for Cancel. An entered 0 is accepted and closes
// the dialog, and the callers treat it like Cancel.
UiResult addProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Ui_CenterWindow(dialog);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIdOk) {
        int32_t n = 0;
        if (Ui_GetDlgInt(dialog, kCount, &n) != 0 || n < 0)
            return 1; // not a count: the dialog stays
        Ui_EndDialog(dialog, n);
    } else if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

Layer* activeLayer(const Workspace* w) { return w->drawAttr ? w->drawAttr->layer : nullptr; }

void dimLayerNotice(Workspace* w)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgLayerBar, 2), Msg_GetText(kMsgLayerBar, 3), kMbOk | kMbTaskModal);
}

// The op's first argument picks the direction: nonzero hides the layers, 0 shows them.
uint8_t opAllOff(Workspace* w, const CmdOpCall& call)
{
    LyrBar_AllOnOff(w, call.a[0]);
    return 1;
}

} // namespace

// Five button heights come first, then the rows. The column right of the number is as wide as a
// row is high. With font 13, button 24, width 100 and height 300, rows are 16 high, the list
// starts at 120, numberWidth is 84, hitBoundary is 86, and (300 - 120) / 16 gives 11 full rows. A
// bar too short for the buttons gets 0 rows, not a negative count.
LyrBarLayout LyrBar_Layout(int32_t fontHeight, int32_t buttonHeight, int32_t barWidth, int32_t barHeight)
{
    LyrBarLayout layout {};
    layout.rowHeight = fontHeight + 3;
    layout.listTop = 5 * buttonHeight;
    layout.numberWidth = barWidth - layout.rowHeight;
    layout.hitBoundary = barWidth - layout.rowHeight + 2;
    layout.visibleRows = layout.rowHeight > 0 ? std::max(0, (barHeight - layout.listTop) / layout.rowHeight) : 0;
    layout.barWidth = barWidth;
    return layout;
}

// A point on the line below the last visible row belongs to no row: counting it would give a row
// one past the visible ones.
int LyrBar_HitTest(const LyrBarLayout& layout, int32_t x, int32_t y, int32_t* row)
{
    // Computed in 64 bits so that many rows times their height cannot overflow. On a miss the
    // caller's row is left unchanged.
    int64_t bottom = layout.listTop + static_cast<int64_t>(layout.visibleRows) * layout.rowHeight;
    if (layout.rowHeight <= 0 || x < 0 || x > layout.barWidth || y < layout.listTop || y >= bottom)
        return kLyrBarAreaNone;
    int32_t offset = y - layout.listTop;
    if (row)
        *row = offset / layout.rowHeight;
    if (x < layout.hitBoundary)
        return kLyrBarAreaNumber;
    // A diagonal splits the square at the end of the row: draws at the upper left, flashes at the
    // lower right. With rows 16 high and hitBoundary 86, x = 90 puts the border at 16 + 86 - 90 -
    // 1 = 11, so 12 pixels down in the row is the flash half and 10 is the draw half.
    int32_t v = offset % layout.rowHeight;
    return v >= layout.rowHeight + layout.hitBoundary - x - 1 ? kLyrBarAreaFlash : kLyrBarAreaDraw;
}

int32_t LyrBar_PageUp(int32_t firstRow, int32_t visibleRows) { return std::max(0, firstRow - visibleRows); }

// Stops where the last page is still full. With 30 layers and 11 visible rows, paging from row 11
// gives 19, not 22. A list shorter than the page gives 0.
int32_t LyrBar_PageDown(int32_t firstRow, int32_t visibleRows, int32_t count)
{
    return std::min(firstRow + visibleRows, std::max(0, count - visibleRows));
}

int LyrBar_RowOf(Workspace* w, const Layer* layer)
{
    if (!w || !layer)
        return -1;
    return Layer_IndexOf(Layer_CurrentList(w), layer);
}

void LyrBar_AllOnOff(Workspace* w, int32_t off)
{
    if (!w)
        return;
    // Paired with the resume at the end. The loop therefore skips layers with continue; a return
    // from inside it would leave the command suspended.
    Cmd_SuspendCurrent(w);
    Layer* active = activeLayer(w);
    app_view::Switches& view = app_view::State(w);
    for (Layer* layer = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; layer; layer = layer->next) {
        if (off) {
            // The active layer stays as it is when the others are hidden.
            if (layer == active)
                continue;
            if (layer->state == kLayerDim) {
                dimLayerNotice(w);
                continue;
            }
            layer->state = kLayerHidden;
            // A hidden layer must not remain the view's top layer.
            if (view.topLayer == layer)
                view.topLayer = nullptr;
        } else {
            // Draws and flashes are switched on for dim layers too, although such a layer keeps
            // its dim state. The notice is left out for the active layer.
            Layer_SetDrawsShown(layer, 1);
            Layer_SetFlashesShown(layer, 1);
            if (layer->state != kLayerDim)
                layer->state = kLayerShown;
            else if (layer != active)
                dimLayerNotice(w);
        }
    }
    Cmd_ResumeSuspended(w);
}

int LyrBar_AddLayerCount(Workspace* w, int32_t n)
{
    if (!w || n <= 0)
        return 0;
    const char* title = Msg_GetText(kMsgLayerBar, 1);
    // Read once before the loop, because the loop adds i itself; reading it again after each new
    // layer would leave gaps in the numbers.
    int32_t highest = Layer_MaxNumber(Layer_CurrentList(w));
    Meter_Update(title, 0);
    int added = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The meter moves at every tenth layer; for n = 40, i = 10 shows 25 percent. A zero answer
        // stops the loop, and the layers made so far stay.
        if (i % 10 == 0 && i > 0 && !Meter_Update(nullptr, static_cast<int>(static_cast<int64_t>(i) * 100 / n)))
            break;
        int32_t number = highest + i + 1;
        char name[32];
        // Numbers count from 0 and names from 1: if the highest number is 7, the next layer is
        // number 8, named "Layer_9".
        std::snprintf(name, sizeof name, "Layer_%d", number + 1);
        int32_t colour = Layer_DefaultColour(number);
        Cmd_RunOp(w, kOpEditLayer, number, colour, colour, kNewLayerType, kLayerShown, name);
        ++added;
    }
    Meter_Close();
    // Runs the set-layer op for the layer that is active after the loop, and is skipped when there
    // is none.
    if (Layer* active = activeLayer(w))
        Cmd_RunOp(w, kOpSetLayer, Layer_GetNumber(active), 0, 0, 0, 0, nullptr);
    return added;
}

// Asks for the count without adding anything. An owner passed in comes before the main window, and
// a cancelled or failed dialog gives 0.
int LyrBar_AskLayerCount(Workspace* w, UiWindow* owner)
{
    if (!owner && w && w->window)
        owner = w->window->mainWindow;
    const UiResult n = Ui_DialogBox(&kTemplate, owner, addProc);
    return n > 0 ? static_cast<int>(n) : 0;
}

void LyrBar_AddLayers(Workspace* w)
{
    if (!w)
        return;
    if (w->editorMode == kEditorFlyingProbe) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgLayerBar, 4), Msg_GetText(kMsgLayerBar, 5), kMbOk | kMbTaskModal);
        return;
    }
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    UiResult n = Ui_DialogBox(&kTemplate, owner, addProc);
    if (n > 0)
        LyrBar_AddLayerCount(w, static_cast<int32_t>(n));
}

const UiDlgTemplate* LyrBar_AddTemplate() { return &kTemplate; }

void LyrBar_Register()
{
    // Edit > Layers > Add Layers: the layer bar's Add Lyr as a menu command.
    Cmd_RegisterImmediate(kCmdAddLayers, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        LyrBar_AddLayers(w);
        // Set once the dialog has returned, whether layers were added, the dialog was cancelled or
        // the editor refused.
        w->command->done = 1;
        return 1;
    });
    Cmd_RegisterOp(kLyrBarOpAllOff, opAllOff);
    LyrBar_RegisterLayerOps();
    LyrBar_RegisterWindow();
}
