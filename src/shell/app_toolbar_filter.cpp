// The selection filter dialog of the tool bar's "Filter" button.
#include <cstring>

#include "shell/app_area_select.h"
#include "shell/app_services.h"
#include "shell/app_shell_ui.h"
#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"

namespace {

// Shows a modal dialog with three number-list fields and fifteen check boxes, and turns the user's
// changes into numbered operations. Tb_SelectionFilterDialog copies the view's two option masks
// into a FilterState on its stack and passes its address as the dialog parameter; filterProc
// stores that address with the window for later messages. OK makes apply run the operations
// through Cmd_RunOp, while Cancel runs none. The masks are a snapshot, so a box counts as changed
// against what was shown on opening.
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
// Buffer size including the terminator; the edit items carry one less, 79.
constexpr int kTextSize = 80;

// The 15xx ids are the ones fill and apply address, directly or through kChecks, so an id changed
// here must change there too. The 30xx captions and frames are not read back. kUiDlgGroup stands
// on the control that starts a new group.
constexpr UiDlgItem kItems[] = {
    {3001, UiCtlKind::Group, "Dcode/Tool Reference/Tab Id Filters", 8, 4, 420, 176, 0, 0},
    {3002, UiCtlKind::Text, "Dcodes:", 16, 26, 110, 16, 0, 0},
    {1500, UiCtlKind::Edit, "", 130, 24, 290, 22, kUiDlgTabStop | kUiDlgGroup, kTextSize - 1},
    {3003, UiCtlKind::Text, "Tool References:", 16, 54, 110, 16, 0, 0},
    {1506, UiCtlKind::Edit, "", 130, 52, 290, 22, kUiDlgTabStop, kTextSize - 1},
    {3004, UiCtlKind::Text, "Tab Ids:", 16, 82, 110, 16, 0, 0},
    {1507, UiCtlKind::Edit, "", 130, 80, 290, 22, kUiDlgTabStop, kTextSize - 1},
    {3005, UiCtlKind::Text, "0 or BLANK = All", 16, 110, 200, 16, 0, 0},
    {3006, UiCtlKind::Text, "#, #,...  Include", 16, 126, 200, 16, 0, 0},
    {3007, UiCtlKind::Text, "#:#,...  Range", 220, 110, 200, 16, 0, 0},
    {3008, UiCtlKind::Text, "-#, -#:#,...  Exclude", 220, 126, 200, 16, 0, 0},
    {3009, UiCtlKind::Text, "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 16, 150, 400, 16, 0, 0},
    {3010, UiCtlKind::Group, "Polygon Filter", 8, 188, 140, 90, 0, 0},
    {1503, UiCtlKind::Check, "Raster Filled", 16, 208, 124, 16, kUiDlgTabStop | kUiDlgGroup, 0},
    {1504, UiCtlKind::Check, "Vector Filled", 16, 230, 124, 16, kUiDlgTabStop, 0},
    {1505, UiCtlKind::Check, "Outline Only", 16, 252, 124, 16, kUiDlgTabStop, 0},
    {3011, UiCtlKind::Group, "Text Filter", 8, 286, 140, 68, 0, 0},
    {1501, UiCtlKind::Check, "Stroked Font", 16, 306, 124, 16, kUiDlgTabStop | kUiDlgGroup, 0},
    {1502, UiCtlKind::Check, "TrueType Font", 16, 328, 124, 16, kUiDlgTabStop, 0},
    {3012, UiCtlKind::Group, "Path Filter", 156, 188, 272, 166, 0, 0},
    {1508, UiCtlKind::Check, "Mill Path", 164, 208, 128, 16, kUiDlgTabStop | kUiDlgGroup, 0},
    {1509, UiCtlKind::Check, "Milled Slot", 164, 230, 128, 16, kUiDlgTabStop, 0},
    {1510, UiCtlKind::Check, "Milled Circle", 164, 252, 128, 16, kUiDlgTabStop, 0},
    {1511, UiCtlKind::Check, "Plated Drills", 164, 274, 128, 16, kUiDlgTabStop, 0},
    {1512, UiCtlKind::Check, "Unplated Drills", 164, 296, 128, 16, kUiDlgTabStop, 0},
    {1513, UiCtlKind::Check, "Drilled Text", 296, 208, 128, 16, kUiDlgTabStop, 0},
    {1514, UiCtlKind::Check, "Drilled Slot", 296, 230, 128, 16, kUiDlgTabStop, 0},
    {1515, UiCtlKind::Check, "Drilled Circle", 296, 252, 128, 16, kUiDlgTabStop, 0},
    {1516, UiCtlKind::Check, "Operator Message", 296, 274, 128, 16, kUiDlgTabStop, 0},
    {1517, UiCtlKind::Check, "Optional Stop", 296, 296, 128, 16, kUiDlgTabStop, 0},
    {kOk, UiCtlKind::Button, "OK", 266, 364, 76, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kCancel, UiCtlKind::Button, "Cancel", 350, 364, 76, 23, kUiDlgTabStop, 0},
};
const UiDlgTemplate kFilterTemplate {"SELECTION_FILTER_DLG", "Selection Filters", 436, 396, kOk, kItems,
                                     static_cast<int>(sizeof kItems / sizeof kItems[0])};

// The check boxes in the order their operations run: box, which word (0 text and polygon, 1
// path), bit, operation.
struct CheckRow {
    int id;
    // Index into FilterState::words, so it may be 0 or 1 and nothing else.
    int word;
    int32_t bit;
    int32_t op;
};
// Drives both fill and apply. Box 1510, for example, is bit 0x4 of word 1 and runs 10872. A bit
// alone does not identify a row: 0x40 is Raster Filled in word 0 and Drilled Slot in word 1.
const CheckRow kChecks[] = {
    {1503, 0, 0x40, 10425},  {1504, 0, 0x80, 10426},  {1505, 0, 0x100, 10427}, {1501, 0, 0x1, 10428},
    {1502, 0, 0x2, 10429},   {1508, 1, 0x1, 10870},   {1509, 1, 0x2, 10871},   {1510, 1, 0x4, 10872},
    {1511, 1, 0x8, 10873},   {1512, 1, 0x10, 10874},  {1513, 1, 0x20, 10875},  {1514, 1, 0x40, 10876},
    {1515, 1, 0x80, 10877},  {1516, 1, 0x100, 10878}, {1517, 1, 0x200, 10879},
};

struct FilterState {
    Workspace* w;
    int32_t words[2];
};

void fill(UiWindow* dialog, FilterState* s)
{
    Ui_SetDlgItemText(dialog, 1500, App_DcodeFilterText(s->w));
    Ui_SetDlgItemText(dialog, 1506, App_ToolRefFilterText(s->w));
    Ui_SetDlgItemText(dialog, 1507, App_TabIdFilterText(s->w));
    for (const CheckRow& row : kChecks)
        Ui_CheckDlgButton(dialog, row.id, (s->words[row.word] & row.bit) ? 1 : 0);
    Ui_SetFocus(Ui_GetDlgItem(dialog, 1500));
    // The range 0 to -1 selects the whole text, so that typing replaces it.
    Ui_SendDlgItem(dialog, 1500, kEmSetSel, 0, -1);
}

void apply(UiWindow* dialog, FilterState* s)
{
    const int fields[][2] = {{1500, 10165}, {1506, 10880}, {1507, 10881}};
    // The three text operations run on each OK, changed or not; an emptied field therefore passes
    // an empty string on.
    for (const auto& field : fields) {
        char text[kTextSize] = {};
        Ui_GetDlgItemText(dialog, field[0], text, sizeof text);
        Cmd_RunOp(s->w, field[1], 0, 0, 0, 0, 0, text);
    }
    for (const CheckRow& row : kChecks) {
        int state = Ui_IsDlgButtonChecked(dialog, row.id) ? 1 : 0;
        int was = (s->words[row.word] & row.bit) ? 1 : 0;
        // Unchanged boxes run nothing. If word 0 opened as 0x41, Raster Filled and Stroked Font
        // were checked; clearing the first runs 10425 with 0 and leaves 10428 alone.
        if (state != was)
            Cmd_RunOp(s->w, row.op, state, 0, 0, 0, 0, nullptr);
    }
}

UiResult filterProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The init message brings the state in lParam, and later messages fetch the stored address. As
    // long as none is stored the message is left unhandled.
    auto* s = reinterpret_cast<FilterState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        fill(dialog, s);
        // By the Win32 dialog convention, 0 here keeps the focus that fill has just set.
        return 0;
    }
    if (message != kWmCommand)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    // The template's own button ids and the standard ones are both accepted, since in Win32
    // dialogs Escape arrives as the standard cancel id.
    if (id == kOk || id == kIdOk) {
        apply(dialog, s);
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

} // namespace

// Returns 1 after OK and 0 after Cancel. Without a view the masks stay 0 and the dialog opens with
// its boxes clear; without a window it has no owner.
int Tb_SelectionFilterDialog(Workspace* w)
{
    FilterState s {w, {0, 0}};
    if (w && w->view) {
        s.words[0] = w->view->optionMasks[0];
        s.words[1] = w->view->optionMasks[1];
    }
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    return static_cast<int>(Ui_DialogBoxParam(&kFilterTemplate, owner, filterProc, reinterpret_cast<UiLParam>(&s)));
}

const UiDlgTemplate* Tb_FilterTemplate() { return &kFilterTemplate; }
