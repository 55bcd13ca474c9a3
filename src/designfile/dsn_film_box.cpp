// The film box's statements and its set-up dialog.
#include "designfile/dsn_film_box.h"

#include <cstdlib>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "designfile/dsn_shell.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/units.h"
#include "paneldata/pnl_settings.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Keeps the film rectangle in the settings and lets the user change it in a dialog. The set-up
// command opens the dialog, which carries the workspace pointer as its window user data and fills
// its fields from the settings. OK does not write the box itself: it runs the size and origin
// operations, whose handlers end in Film_SetBoxOp and Film_SetOriginOp. Film_ApplyOrigin then
// derives the four edges from the size and the origin type. Film_SetBoxFromPanel bypasses the
// operations and writes the settings directly.
constexpr int32_t kCmdSetupFilmBox = 167;
constexpr int32_t kCmdViewFilmBox = 411;
constexpr int32_t kOpSetFilmBox = 10090;      // "setfilmbox@"
constexpr int32_t kOpSetFilmOrigin = 10400;   // "setfilmboxorigin@"
constexpr int kSizePrecision = 10000;         // sizes shown with at most four decimals

enum : int {
    kSize = 1004, kView = 1005, kUnitLabel = 1009, kUpperLeft = 1015, kUpperRight = 1016, kCentre = 1017,
    kLowerLeft = 1018, kLowerRight = 1019, kOk = 1998, kCancel = 1999,
    kSizeLabel = 900, kOriginLabel = 901, kUpperLeftLabel = 902, kUpperRightLabel = 903, kCentreLabel = 904,
    kLowerLeftLabel = 905, kLowerRightLabel = 906,
};
constexpr uint32_t kGroupStart = kUiDlgGroup | kUiDlgTabStop;

// The origin buttons have empty captions and stand at the corners and centre of a rectangle; their
// words are separate text items.
const UiDlgItem kItems[] = {
    {kSizeLabel, UiCtlKind::Text, "Size (x:y):", 8, 10, 80, 18},
    {kSize, UiCtlKind::Combo, "", 92, 6, 150, 120, kUiDlgTabStop, 40},
    {kUnitLabel, UiCtlKind::Text, "", 248, 10, 40, 18},
    {kView, UiCtlKind::Check, "View Filmbox", 8, 36, 140, 20, kUiDlgTabStop},
    {kOriginLabel, UiCtlKind::Text, "Origin:", 8, 64, 80, 18},
    {kUpperLeftLabel, UiCtlKind::Text, "Upper Left", 8, 86, 80, 18},
    {kUpperLeft, UiCtlKind::Radio, "", 92, 84, 20, 20, kGroupStart},
    {kUpperRightLabel, UiCtlKind::Text, "Upper Right", 208, 86, 80, 18},
    {kUpperRight, UiCtlKind::Radio, "", 184, 84, 20, 20},
    {kCentreLabel, UiCtlKind::Text, "Center", 120, 112, 60, 18},
    {kCentre, UiCtlKind::Radio, "", 138, 130, 20, 20},
    {kLowerLeftLabel, UiCtlKind::Text, "Lower Left", 8, 178, 80, 18},
    {kLowerLeft, UiCtlKind::Radio, "", 92, 176, 20, 20},
    {kLowerRightLabel, UiCtlKind::Text, "Lower Right", 208, 178, 80, 18},
    {kLowerRight, UiCtlKind::Radio, "", 184, 176, 20, 20},
    {kOk, UiCtlKind::Button, "OK", 300, 6, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 300, 36, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"FilmboxDlg", "Setup Filmbox", 380, 208, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The origin buttons in the order of the origin types 1 to 5.
constexpr int kOriginButtons[] = {kLowerLeft, kUpperLeft, kCentre, kUpperRight, kLowerRight};

// A mode outside the editors falls back to 0, so the result can index viewFilmBox.
int editorOf(const Workspace* w) { return w->editorMode >= 0 && w->editorMode < kWsEditors ? w->editorMode : 0; }

// The absolute value makes the order of the edges irrelevant, and the 64-bit difference cannot
// overflow: edges -6 and 5 give 11.
int32_t filmWidth(const WsSettings* s) { return static_cast<int32_t>(std::llabs(int64_t{s->filmBox[2]} - s->filmBox[0])); }
int32_t filmHeight(const WsSettings* s) { return static_cast<int32_t>(std::llabs(int64_t{s->filmBox[1]} - s->filmBox[3])); }

// Takes 64 bits so that a difference of two coordinates can be tested before it is narrowed.
bool inRange(int64_t v) { return v >= -kUnitsLimit && v <= kUnitsLimit; }

UnitsText sizeText(const Workspace* w, int32_t width, int32_t height)
{
    return Units_FormatPairTrimmed(width, height, Film_DialogUnit(w), kSizePrecision);
}

// Button k stands for origin type k + 1, so type 3 checks the centre button; a value outside 1 to
// 5 clears all five.
void checkOrigin(UiWindow* d, int32_t origin)
{
    for (int k = 0; k < 5; ++k)
        Ui_CheckDlgButton(d, kOriginButtons[k], origin == k + 1 ? 1 : 0);
}

// The inverse of checkOrigin; 0 when no button is checked.
int32_t checkedOrigin(UiWindow* d)
{
    for (int k = 0; k < 5; ++k)
        if (Ui_IsDlgButtonChecked(d, kOriginButtons[k]))
            return k + 1;
    return 0;
}

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }

void initDialog(UiWindow* d, Workspace* w)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(w));
    Ui_CenterWindow(d);
    const WsSettings* s = w->settings;
    Ui_CheckDlgButton(d, kView, s->viewFilmBox[editorOf(w)] ? 1 : 0);
    Ui_SetDlgItemText(d, kUnitLabel, Film_DialogUnit(w) == kUnitsInch ? "inch" : "mm");
    const UnitsText current = sizeText(w, filmWidth(s), filmHeight(s));
    // An empty list of recent sizes is given the current one, so the combo has a row to offer.
    if (Film_SettingCount(w) == 0)
        Film_StoreSetting(w, filmWidth(s), filmHeight(s), s->filmBoxOrigin);
    // Rows are added in entry order because sizeNotify uses the chosen row's position as the
    // entry's index.
    for (int k = 0; k < Film_SettingCount(w); ++k) {
        const DsnFilmEntry* e = Film_Setting(w, k);
        const UnitsText t = sizeText(w, e->key1, e->key2);
        Ui_SendDlgItem(d, kSize, kCbAddString, 0, reinterpret_cast<UiLParam>(t.text));
    }
    Ui_SendDlgItem(d, kSize, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(current.text));
    // Set separately from the selection, since the current size need not be among the recent ones.
    Ui_SetDlgItemText(d, kSize, current.text);
    Ui_SetFocus(Ui_GetDlgItem(d, kSize));
    Ui_SendDlgItem(d, kSize, kCbSetEditSel, 0, -1);
    checkOrigin(d, s->filmBoxOrigin);
}

// A recent size chosen shows its origin; leaving the field shows what it reads as.
int sizeNotify(UiWindow* d, int, UiWindow*, uint32_t code)
{
    Workspace* w = workspaceOf(d);
    // Only the buttons change here; the settings stay as they are until OK.
    if (code == kCbnSelChange) {
        const int index = static_cast<int>(Ui_SendDlgItem(d, kSize, kCbGetCurSel, 0, 0));
        if (const DsnFilmEntry* e = Film_Setting(w, index))
            checkOrigin(d, e->value);
    } else if (code == kCbnKillFocus) {
        char text[64] = "";
        Ui_GetDlgItemText(d, kSize, text, sizeof text);
        // The typed size is parsed and formatted again, so the user sees how it was understood; an
        // empty field stays empty.
        if (text[0]) {
            int32_t width = 0, height = 0;
            Units_ParsePair(text, &width, &height, Film_DialogUnit(w));
            Ui_SetDlgItemText(d, kSize, sizeText(w, width, height).text);
        }
    }
    return 1;
}

int pressOk(UiWindow* d)
{
    Workspace* w = workspaceOf(d);
    WsSettings* s = w->settings;
    char text[64] = "";
    Ui_GetDlgItemText(d, kSize, text, sizeof text);
    int32_t width = 0, height = 0;
    if (text[0]) {
        Units_ParsePair(text, &width, &height, Film_DialogUnit(w));
        // The arguments are left, top, right, bottom: a width of 11 and height of 8 are sent as 0,
        // 8, 11, 0.
        Cmd_RunOp(w, kOpSetFilmBox, 0, height, width, 0, 0, nullptr);
    }
    const int32_t origin = checkedOrigin(d);
    // Has to follow the size statement, because Film_ApplyOrigin takes the width and height from
    // the box stored by then. With a size of 11 by 8, choosing the centre turns 0, 8, 11, 0 into
    // -6, 4, 5, -4.
    if (origin != s->filmBoxOrigin)
        Cmd_RunOp(w, kOpSetFilmOrigin, origin, 0, 0, 0, 0, nullptr);
    // The size statement remembered the size with the origin type held before this dialog's
    // choice; this remembers it with the chosen one.
    if (text[0])
        Film_StoreSetting(w, width, height, origin);
    // The view command is given no target state, so it is started only when the check box differs
    // from the setting. Both sides are reduced to 0 or 1 before they are compared.
    if ((Ui_IsDlgButtonChecked(d, kView) ? 1 : 0) != (s->viewFilmBox[editorOf(w)] ? 1 : 0))
        Cmd_Start(w, kCmdViewFilmBox);
    Ui_EndDialog(d, 1);
    return 1;
}

// Clears the other four buttons by hand, so checkedOrigin finds exactly one after a click.
int checkSelf(UiWindow* d, int id)
{
    Ui_CheckDlgButton(d, id, 1);
    for (int button : kOriginButtons)
        if (button != id)
            Ui_CheckDlgButton(d, button, 0);
    return 1;
}

const UiCmdRow kCommands[] = {
    Ui_CmdRow(kOk, pressOk),
    Ui_CmdRow(kCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kSize, sizeNotify),
    Ui_CmdRow(kUpperLeft, checkSelf),
    Ui_CmdRow(kUpperRight, checkSelf),
    Ui_CmdRow(kCentre, checkSelf),
    Ui_CmdRow(kLowerLeft, checkSelf),
    Ui_CmdRow(kLowerRight, checkSelf),
    UiCmdRow{0, 0, nullptr, nullptr, nullptr},
};

UiResult filmProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initDialog(d, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    // The handlers use the workspace without testing it, so commands arriving before initDialog
    // has stored it are ignored.
    if (message != kWmCommand || !workspaceOf(d))
        return 0;
    return Ui_DispatchDlgCommandMsg(kCommands, d, wParam, lParam);
}

int32_t setupCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Film_SetupDialog(w, w && w->window ? w->window->mainWindow : nullptr);
    // Reached once the dialog has closed, after OK and Cancel alike.
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

uint8_t setBoxOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Film_SetBoxOp(w, c.a[0], c.a[1], c.a[2], c.a[3]));
}
uint8_t setOriginOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Film_SetOriginOp(w, c.a[0])); }

} // namespace

void Film_ApplyOrigin(Workspace* w)
{
    if (!w || !w->settings)
        return;
    WsSettings* s = w->settings;
    // Read before the switch, whose cases overwrite the edges these are computed from. As the size
    // survives, applying the same origin twice gives the same box.
    const int32_t width = filmWidth(s), height = filmHeight(s);
    int32_t* box = s->filmBox;
    switch (s->filmBoxOrigin) {
    case kFilmLowerLeft: box[0] = 0, box[1] = height, box[2] = width, box[3] = 0; break;
    case kFilmUpperLeft: box[0] = 0, box[1] = 0, box[2] = width, box[3] = -height; break;
    case kFilmUpperRight: box[0] = -width, box[1] = 0, box[2] = 0, box[3] = -height; break;
    case kFilmLowerRight: box[0] = -width, box[1] = height, box[2] = 0, box[3] = 0; break;
    default: {
        s->filmBoxOrigin = kFilmCentre;
        // The halves of (w + 1) / 2 truncate toward zero: the odd unit goes to the negative side.
        const int32_t halfW = static_cast<int32_t>((int64_t{width} + 1) / 2);
        // Widened so that adding one cannot overflow at the largest 32-bit height.
        const int32_t halfH = static_cast<int32_t>((int64_t{height} + 1) / 2);
        // A height of 7 has a half of 4, so the box runs from -4 at the bottom to 3 at the top;
        // the full height is kept.
        box[0] = -halfW, box[1] = height - halfH, box[2] = width - halfW, box[3] = -halfH;
        break;
    }
    }
}

// The range test covers the two extents, not the single edges, and comes before any change.
int Film_SetBoxOp(Workspace* w, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!w || !w->settings)
        return 0;
    // A size beyond the coordinate range would overflow the placement on the origin.
    if (!inRange(int64_t{right} - left) || !inRange(int64_t{top} - bottom))
        return 0;
    WsSettings* s = w->settings;
    Film_StoreSetting(w, right - left, top - bottom, s->filmBoxOrigin);
    s->filmBox[0] = left, s->filmBox[1] = top, s->filmBox[2] = right, s->filmBox[3] = bottom;
    App_SetModified(w);
    return 1;
}

void Film_SetBoxFromPanel(Workspace* w, const PanelSettings* panel)
{
    if (!w || !w->settings || !panel)
        return;
    const Box o = panel->Outline();
    // An outline starting at 0, 0 counts as lower left, any other start as centred. The edges are
    // copied from the outline and not recomputed from this type.
    const int32_t origin = o.xmin != 0 || o.ymin != 0 ? kFilmCentre : kFilmLowerLeft;
    Film_StoreSetting(w, panel->width, panel->height, origin);
    WsSettings* s = w->settings;
    s->filmBox[0] = o.xmin, s->filmBox[1] = o.ymax, s->filmBox[2] = o.xmax, s->filmBox[3] = o.ymin;
    s->filmBoxOrigin = origin;
}

int Film_SetOriginOp(Workspace* w, int32_t origin)
{
    if (!w || !w->settings)
        return 0;
    // Stored unchecked: Film_ApplyOrigin replaces a value outside 1 to 5 with the centre type.
    w->settings->filmBoxOrigin = origin;
    Film_ApplyOrigin(w);
    return 1;
}

int Film_DialogUnit(const Workspace* w)
{
    return w && w->settings && w->settings->unit == kUnitsMil ? kUnitsInch : kUnitsMm;
}

int Film_SetupDialog(Workspace* w, UiWindow* owner)
{
    if (!w || !w->settings)
        return 0;
    // Only pressOk's result of 1 counts as OK; every other result becomes 0.
    return Ui_DialogBoxParam(&kTemplate, owner, filmProc, reinterpret_cast<UiLParam>(w)) == 1 ? 1 : 0;
}

const UiDlgTemplate* Film_DialogTemplate() { return &kTemplate; }

void Film_RegisterCommands()
{
    Cmd_RegisterImmediate(kCmdSetupFilmBox, setupCommand);
    Cmd_RegisterOp(kOpSetFilmBox, setBoxOp);
    Cmd_RegisterOp(kOpSetFilmOrigin, setOriginOp);
}
