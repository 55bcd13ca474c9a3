// The colour picker dialogs "COLOR_DLG" and "COLOR_DLG2", the palette file operations and the
// colour set-up command.
#include "shell/app_color_dlg.h"

#include "shell/app_choosers.h"
#include "shell/app_layer_bar.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_palette.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_messages.h"

namespace {

// Shows the palette as a modal dialog and runs the commands that change it. The three
// ColorDlg_Pick functions feed pick, which chooses a template and passes a PickArgs to pickerProc;
// the dialog's result is a palette index or one of the negative codes for Cancel and Hide. Save
// and Load leave the dialog open and go through the two registered operations. The set-up command
// uses the system's colour chooser instead and writes the palette back only when the user accepts.
// Whenever colours on screen have changed, repaintColours refreshes the layer bar and the view.
constexpr int kModule = 345;
// Given as a mode, this value removes the button concerned; the picker functions pass 0 for a Save
// or Load button that is to be shown.
constexpr int kModeHidden = 3;
// Room for 260 characters and the terminator.
constexpr int kPathSize = 261;
constexpr char kPaletteDescription[] = "Color palettes";
constexpr char kPalettePattern[] = "*.pal";

// Eight columns of two: even entries on top.
constexpr int32_t kSwatch = 24;
constexpr int32_t kPitch = 28;
constexpr int32_t kMargin = 10;
// Two rows of swatches and a gap of 8 lie above the buttons: 10 + 2 * 28 + 8 = 74.
constexpr int32_t kButtonsTop = kMargin + 2 * kPitch + 8;
constexpr int32_t kButtonWidth = 52;
constexpr int32_t kButtonHeight = 23;

// The column is i / 2 and the row i % 2. Entry 5 lies in column 2, lower row, at x = 10 + 2 * 28 =
// 66 and y = 10 + 28 = 38.
#define SWATCH(i) {kColorDlgSwatch + (i), UiCtlKind::Picture, "", kMargin + ((i) / 2) * kPitch, \
                   kMargin + ((i) % 2) * kPitch, kSwatch, kSwatch, kUiDlgHidden, 0}
#define SWATCHES SWATCH(0), SWATCH(1), SWATCH(2), SWATCH(3), SWATCH(4), SWATCH(5), SWATCH(6), SWATCH(7), \
                 SWATCH(8), SWATCH(9), SWATCH(10), SWATCH(11), SWATCH(12), SWATCH(13), SWATCH(14), SWATCH(15)

// The swatches are hidden places: the dialog paints them and takes their clicks itself.
const UiDlgItem kItems[] = {
    SWATCHES,
    {kColorDlgHide, UiCtlKind::Button, "Hide", kMargin, kButtonsTop, kButtonWidth, kButtonHeight, kUiDlgTabStop, 0},
    {kColorDlgCancel, UiCtlKind::Button, "Cancel", kMargin + 56, kButtonsTop, kButtonWidth, kButtonHeight,
     kUiDlgTabStop, 0},
    {kColorDlgSave, UiCtlKind::Button, "Save", kMargin + 112, kButtonsTop, kButtonWidth, kButtonHeight,
     kUiDlgTabStop, 0},
    {kColorDlgLoad, UiCtlKind::Button, "Load", kMargin + 168, kButtonsTop, kButtonWidth, kButtonHeight,
     kUiDlgTabStop, 0},
};
const UiDlgItem kSimpleItems[] = {
    SWATCHES,
    {kColorDlgCancel, UiCtlKind::Button, "Cancel", kMargin + 3 * kPitch, kButtonsTop, kButtonWidth, kButtonHeight,
     kUiDlgTabStop, 0},
};
#undef SWATCHES
#undef SWATCH

// Seven full pitches and one last swatch: 20 + 196 + 24 = 240. The Load button ends at 10 + 168 +
// 52 = 230, which leaves the same margin on the right.
constexpr int32_t kWidth = 2 * kMargin + 7 * kPitch + kSwatch;
constexpr int32_t kHeight = kButtonsTop + kButtonHeight + kMargin;
const UiDlgTemplate kTemplate {"COLOR_DLG", "Colors", kWidth, kHeight, kColorDlgCancel, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};
const UiDlgTemplate kSimpleTemplate {"COLOR_DLG2", "Colors", kWidth, kHeight, kColorDlgCancel, kSimpleItems,
                                     static_cast<int>(sizeof kSimpleItems / sizeof kSimpleItems[0])};

// Lives on the stack of pick, and the dialog keeps a pointer to it as its user data. That holds
// because the dialog is modal and ends before pick returns.
struct PickArgs {
    Workspace* w;
    // Null centres the dialog.
    const UiPoint* position;
    // 0 and 1 are the two states the Hide button can switch from; 3 means there is no such button.
    int hideState;
    int saveMode;
    int loadMode;
    const char* caption;
    bool choosingFile; // Cancel and Hide wait while a file chooser of the picker is open
};

void refreshLabels(UiWindow* dialog, const PickArgs& a)
{
    // State 0 shows text 1 and state 1 shows text 2; with any other value the label is left alone.
    if (a.hideState == 0 || a.hideState == 1)
        Ui_SetDlgItemText(dialog, kColorDlgHide, Msg_GetText(kModule, a.hideState == 0 ? 1 : 2));
    Ui_SetWindowText(dialog, a.caption ? a.caption : "Colors");
}

void initPicker(UiWindow* dialog, const PickArgs& a)
{
    if (a.position) {
        // The move also sets a size, so the present one is measured first and passed back
        // unchanged.
        UiRect outer {};
        Ui_GetWindowRect(dialog, &outer);
        Ui_MoveWindow(dialog, a.position->x, a.position->y, outer.right - outer.left, outer.bottom - outer.top, false);
    } else {
        Ui_CenterWindow(dialog);
    }
    if (a.hideState == kModeHidden)
        Ui_ShowDlgItem(dialog, kColorDlgHide, false);
    if (a.saveMode == kModeHidden)
        Ui_ShowDlgItem(dialog, kColorDlgSave, false);
    if (a.loadMode == kModeHidden)
        Ui_ShowDlgItem(dialog, kColorDlgLoad, false);
    refreshLabels(dialog, a);
}

void paintSwatches(UiWindow* dialog, const PickArgs& a)
{
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(dialog, &paint);
    if (!dc)
        return;
    for (int i = 0; i < kPalColors; ++i) {
        UiRect r {};
        // The hidden items still supply the place of each swatch, so painting and swatchAt agree
        // on the layout. An entry without an item is skipped.
        if (!Ui_GetCtlRect(dialog, kColorDlgSwatch + i, &r))
            continue;
        GdiRect area {r.left, r.top, r.right, r.bottom};
        GdiBrush* brush = Gdi_CreateSolidBrush(Disp_PaletteColor(a.w, i));
        Gdi_FillRect(dc, &area, brush);
        // Each brush is made for one swatch and deleted in the same round, so repeated painting
        // does not pile up brushes.
        Gdi_DeleteBrush(brush);
    }
    Gdi_EndPaint(dialog, &paint, dc);
    refreshLabels(dialog, a);
}

int swatchAt(UiWindow* dialog, int32_t x, int32_t y)
{
    for (int i = 0; i < kPalColors; ++i) {
        UiRect r {};
        // The right and bottom edges do not belong to a swatch. Swatches are 24 wide at a pitch of
        // 28, so a click in the gap between two gives -1.
        if (Ui_GetCtlRect(dialog, kColorDlgSwatch + i, &r) && x >= r.left && x < r.right && y >= r.top &&
            y < r.bottom)
            return i;
    }
    return -1;
}

// "Save" and "Load" ask for a palette file and hand it to their operation; the dialog stays.
void paletteFile(UiWindow* dialog, PickArgs& a, bool save)
{
    char path[kPathSize] = "";
    a.choosingFile = true;
    int chosen = save ? Ui_ChooseSaveFile(a.w, path, sizeof path, kPaletteDescription, kPalettePattern)
                      : Ui_ChooseOpenFile(a.w, path, sizeof path, kPaletteDescription, kPalettePattern);
    // Reset before the result is looked at, or a cancelled chooser would leave Cancel and Hide
    // blocked.
    a.choosingFile = false;
    if (!chosen)
        return;
    Cmd_RunOp(a.w, save ? kOpSaveColors : kOpLoadColors, 0, 0, 0, 0, 0, path);
    // Only loading changes the palette, so only then do the swatches need painting again.
    if (!save)
        Ui_InvalidateRect(dialog, nullptr, true);
}

UiResult command(UiWindow* dialog, PickArgs& a, int id)
{
    if (id >= kColorDlgSwatch && id < kColorDlgSwatch + kPalColors) {
        // The result is the palette index itself, from 0 up, which is why the other outcomes use
        // negative codes.
        Ui_EndDialog(dialog, id - kColorDlgSwatch);
    } else if (id == kColorDlgCancel) {
        if (!a.choosingFile)
            Ui_EndDialog(dialog, kColorDlgCancelled);
    } else if (id == kColorDlgHide && (a.hideState == 0 || a.hideState == 1)) {
        // State 0 ends the dialog with -3 and state 1 with -2, so the result tells the caller
        // which way the state was switched.
        if (!a.choosingFile)
            Ui_EndDialog(dialog, -2 - (1 - a.hideState));
    } else if (id == kColorDlgSave && a.saveMode != kModeHidden) {
        paletteFile(dialog, a, true);
    } else if (id == kColorDlgLoad && a.loadMode != kModeHidden) {
        paletteFile(dialog, a, false);
    } else {
        // A command for a button that its mode has hidden also arrives here and is left unhandled.
        return 0;
    }
    return 1;
}

UiResult pickerProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        if (auto* a = reinterpret_cast<PickArgs*>(lParam))
            initPicker(dialog, *a);
        return 1;
    }
    auto* a = reinterpret_cast<PickArgs*>(Ui_GetUserData(dialog));
    // Messages that arrive before kWmInitDialog has stored the pointer find none and are left
    // unhandled.
    if (!a)
        return 0;
    switch (message) {
    case kWmPaint:
        paintSwatches(dialog, *a);
        return 1;
    case kWmLButtonUp: {
        int index = swatchAt(dialog, Ui_ParamX(lParam), Ui_ParamY(lParam));
        // A click outside the swatches keeps the dialog open and is reported as unhandled.
        if (index >= 0)
            Ui_EndDialog(dialog, index);
        return index >= 0 ? 1 : 0;
    }
    case kWmCommand:
        return command(dialog, *a, static_cast<int>(Ui_ParamLow(wParam)));
    default:
        return 0;
    }
}

int pick(Workspace* w, UiWindow* owner, const UiPoint* position, int hideState, int saveMode, int loadMode,
         const char* caption)
{
    PickArgs args {w, position, hideState, saveMode, loadMode, caption, false};
    // The small template has no Save or Load, so it is used only when both are hidden; with one of
    // them shown the full template is needed.
    const UiDlgTemplate* t = saveMode == kModeHidden && loadMode == kModeHidden ? &kSimpleTemplate : &kTemplate;
    UiResult r = Ui_DialogBoxParam(t, owner, pickerProc, reinterpret_cast<UiLParam>(&args));
    // A result outside the known codes and palette indexes counts as cancelled, so callers never
    // get an index beyond the palette.
    return r >= kColorDlgHiddenNowOn && r < kPalColors ? static_cast<int>(r) : kColorDlgCancelled;
}

// After a palette file was read the colours on screen are stale: the layer bar and the view.
// The view is drawn again in the new colours at the next paint: an invalidation alone painted the
// drawing area without drawing the view in it (black).
void repaintColours(Workspace* w)
{
    LyrBar_Invalidate(w);
    if (!w || !w->window || !w->window->mainWindow)
        return;
    if (w->settings)
        w->settings->viewNeedsRepaint = 1;
    Ui_InvalidateRect(w->window->mainWindow, nullptr, true);
}

uint8_t opLoadColors(Workspace* w, const CmdOpCall& call)
{
    // A missing or empty path fails before any file is touched, and the repaint follows only a
    // successful load.
    int ok = call.text && *call.text ? Pal_LoadFile(w, call.text) : 0;
    if (ok)
        repaintColours(w);
    return ok ? 1 : 0;
}

uint8_t opSaveColors(Workspace* w, const CmdOpCall& call)
{
    return call.text && *call.text && Pal_SaveFile(w, call.text) ? 1 : 0;
}

// ColorDlg_SetupCmd hands the chooser an array of kPalColors entries, so the two counts must stay
// equal.
static_assert(kPalColors == kUiCustomColors, "the chooser shows the whole palette");

// The palette entry shown as custom colour i: the even entries first, then the odd ones.
int customColorEntry(int i) { return i < kPalColors / 2 ? 2 * i : 2 * (i - kPalColors / 2) + 1; }

// What the set-up command's chooser changes besides the custom colours: the palette entry of the
// active layer's draw colour, named in the chooser's caption.
struct SetupTarget {
    int entry = 0;
    char caption[160] = "Colors";
};

SetupTarget setupTarget(Workspace* w)
{
    SetupTarget t;
    const Layer* layer = w && w->drawAttr ? w->drawAttr->layer : nullptr;
    if (!layer)
        return t;
    // A colour outside the palette falls back to entry 0, which keeps the later palette calls in
    // range.
    t.entry = layer->colour >= 0 && layer->colour < kPalColors ? layer->colour : 0;
    const char* kind = Msg_GetText(kModule, 4);
    // The layer's number is raised by one for display, so number 0 appears as 1. If formatting
    // fails, the plain title replaces whatever was left in the buffer.
    if (Str_FormatChecked(t.caption, sizeof t.caption, Msg_GetText(kModule, 6), kind ? kind : "",
                          static_cast<int>(Layer_GetNumber(layer) + 1), Layer_GetName(layer)) < 0)
        Str_CopyN(t.caption, "Colors", sizeof t.caption);
    return t;
}

// The command has run whether or not the user kept the colours.
int32_t colorSetupCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    ColorDlg_SetupCmd(w);
    return 1;
}

} // namespace

int ColorDlg_Pick(Workspace* w, UiWindow* owner, const UiPoint* position, int hideState, const char* caption)
{
    return pick(w, owner, position, hideState, 0, 0, caption);
}

int ColorDlg_PickNoHide(Workspace* w, UiWindow* owner, const UiPoint* position, const char* caption)
{
    return pick(w, owner, position, kModeHidden, 0, 0, caption);
}

int ColorDlg_PickSimple(Workspace* w, UiWindow* owner, const UiPoint* position, const char* caption)
{
    return pick(w, owner, position, kModeHidden, kModeHidden, kModeHidden, caption);
}

void ColorDlg_LayerCaption(int32_t shownNumber, int draw, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    const char* kind = Msg_GetText(kModule, draw ? 4 : 5);
    // The number is printed as given, with nothing added, unlike in setupTarget. A failed format
    // leaves an empty caption.
    if (Str_FormatChecked(out, size, Msg_GetText(kModule, 3), kind ? kind : "", static_cast<int>(shownNumber)) < 0)
        out[0] = '\0';
}

int32_t ColorDlg_SetupCmd(Workspace* w)
{
    UiWindow* main = w && w->window ? w->window->mainWindow : nullptr;
    uint32_t custom[kPalColors];
    // With 16 entries, places 0 to 7 show entries 0, 2, 4 up to 14 and places 8 to 15 show 1, 3, 5
    // up to 15. The loop that writes the colours back must use the same mapping, or colours would
    // change places.
    for (int i = 0; i < kPalColors; ++i)
        custom[i] = Disp_PaletteColor(w, customColorEntry(i));
    const SetupTarget target = setupTarget(w);
    const uint32_t initial = Disp_PaletteColor(w, target.entry);
    uint32_t picked = initial;
    // The custom array goes in filled and comes back with the user's edits. After a cancel neither
    // it nor the picked colour is used.
    int ok = Ui_ChooseColor(main, initial, custom, target.caption, &picked);
    if (ok) {
        for (int i = 0; i < kPalColors; ++i)
            Pal_SetColor(w, customColorEntry(i), custom[i]);
        // A colour picked in the chooser itself is the named item's; left as it opened, the
        // custom colours alone decide (an edited custom colour of the same entry stays).
        if (picked != initial)
            Pal_SetColor(w, target.entry, picked);
        // Saved only after both the custom colours and the picked one are in the palette, so the
        // stored settings hold the final state.
        Pal_SaveSettings(w);
        repaintColours(w);
    }
    if (main)
        Ui_SetFocus(main);
    // Set after a cancel as well, so the command ends either way.
    if (w && w->command)
        w->command->done = 1;
    return ok;
}

const UiDlgTemplate* ColorDlg_Template() { return &kTemplate; }
const UiDlgTemplate* ColorDlg_SimpleTemplate() { return &kSimpleTemplate; }

void ColorDlg_Register()
{
    // The picker's Save and Load buttons run these operations by number, so this registration has
    // to come before the dialog is used.
    Cmd_RegisterOp(kOpLoadColors, opLoadColors);
    Cmd_RegisterOp(kOpSaveColors, opSaveColors);
    Cmd_RegisterImmediate(kCmdColorSetup, colorSetupCommand);
}
