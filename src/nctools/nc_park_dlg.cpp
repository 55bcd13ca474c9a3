// Info > Show > Set Park Locations (MACHINE_PARK_DLG): the start and end park positions of the
// drill and the mill machine of the current mode (the panel's set in panel NC mode). OK issues
// "nc_set_drill_start@" ... "nc_set_mill_end@" for the pairs that changed, so that a macro
// replays them; an entry that is not a length keeps the dialog open with the stored value back.
#include <cstdint>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nct_register.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows one dialog whose controls, positions and operations share an index i from 0 to 3: the pair
// for position i sits in edits 1001 + 2i and 1002 + 2i, and its operation is 10864 + i. The
// command hands the workspace over as the dialog's parameter; the procedure keeps it as user data
// and fetches it again for later messages. OK parses all eight edits before the first operation
// runs, so one bad entry leaves every position as it was. The dialog stores nothing itself and
// sends each changed pair through Cmd_RunOp.
constexpr int kMsgToolingOrigins = 788;

constexpr int32_t kCmdParkDialog = 1258;
// OK adds the pair's index, so these four numbers must follow the index order of
// NcEd_GetParkPosition: the mill start, index 2, runs 10866.
constexpr int32_t kOpFirstPark = 10864; // drill start; then drill end, mill start, mill end
// The edits and unit texts are reached by offset from their first ids, so 1001 to 1008 and 1009 to
// 1012 must stay without gaps and in the template's order. For i = 2, x is 1005, y is 1006 and the
// unit text is 1011.
enum : int { kFirstEdit = 1001, kFirstUnit = 1009, kOk = 1013, kCancel = 1014 };

const UiDlgItem kItems[] = {
    {0, UiCtlKind::Group, "Drill Machine", 6, 4, 300, 70},
    {0, UiCtlKind::Text, "Start Park Position:", 12, 20, 110, 18},
    {1001, UiCtlKind::Edit, "", 124, 18, 70, 20, kUiDlgTabStop},
    {1002, UiCtlKind::Edit, "", 198, 18, 70, 20, kUiDlgTabStop},
    {1009, UiCtlKind::Text, "", 272, 20, 30, 18},
    {0, UiCtlKind::Text, "End Park Position:", 12, 46, 110, 18},
    {1003, UiCtlKind::Edit, "", 124, 44, 70, 20, kUiDlgTabStop},
    {1004, UiCtlKind::Edit, "", 198, 44, 70, 20, kUiDlgTabStop},
    {1010, UiCtlKind::Text, "", 272, 46, 30, 18},
    {0, UiCtlKind::Group, "Mill Machine", 6, 80, 300, 70},
    {0, UiCtlKind::Text, "Start Park Position:", 12, 96, 110, 18},
    {1005, UiCtlKind::Edit, "", 124, 94, 70, 20, kUiDlgTabStop},
    {1006, UiCtlKind::Edit, "", 198, 94, 70, 20, kUiDlgTabStop},
    {1011, UiCtlKind::Text, "", 272, 96, 30, 18},
    {0, UiCtlKind::Text, "End Park Position:", 12, 122, 110, 18},
    {1007, UiCtlKind::Edit, "", 124, 120, 70, 20, kUiDlgTabStop},
    {1008, UiCtlKind::Edit, "", 198, 120, 70, 20, kUiDlgTabStop},
    {1012, UiCtlKind::Text, "", 272, 122, 30, 18},
    {kOk, UiCtlKind::Button, "OK", 70, 158, 76, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 160, 158, 76, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"MACHINE_PARK_DLG", "Define Mill/Drill Machine Park Locations", 312, 190, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

GeomPoint stored(Workspace* w, int index) { return NcEd_GetParkPosition(w, Nc_IsPanelNcMode(w), index); }

void show(UiWindow* dialog, int id, Workspace* w, int32_t value)
{
    Ui_SetDlgItemText(dialog, id, Units_FormatValueTrimmed(value, Units_CurrentUnit(w), Units_CurrentPrecision(w)).text);
}

void init(UiWindow* dialog, Workspace* w)
{
    Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(w));
    Ui_CenterWindow(dialog);
    for (int i = 0; i < 4; ++i) {
        const GeomPoint p = stored(w, i);
        show(dialog, kFirstEdit + 2 * i, w, p.x);
        show(dialog, kFirstEdit + 2 * i + 1, w, p.y);
        // Entry 5 names unit 0 and entry 6 stands for any other unit; a missing catalogue text
        // becomes an empty label.
        const char* unit = Msg_GetText(kMsgToolingOrigins, Units_CurrentUnit(w) == 0 ? 5 : 6);
        Ui_SetDlgItemText(dialog, kFirstUnit + i, unit ? unit : "");
    }
}

// Reads the eight edits; an entry that is not a length gets the stored value back and the focus.
bool read(UiWindow* dialog, Workspace* w, GeomPoint out[4])
{
    for (int i = 0; i < 4; ++i) {
        const GeomPoint p = stored(w, i);
        // Pointers into the caller's array let the inner loop treat x and y alike; the caller may
        // use the array only after a true result, since a bad entry stops the loop halfway.
        int32_t* fields[2] = {&out[i].x, &out[i].y};
        const int32_t was[2] = {p.x, p.y};
        for (int k = 0; k < 2; ++k) {
            const int id = kFirstEdit + 2 * i + k;
            if (Ui_GetDlgCoord(dialog, id, Units_CurrentUnit(w), fields[k]) != kUiFieldOk) {
                show(dialog, id, w, was[k]);
                Ui_SetFocus(Ui_GetDlgItem(dialog, id));
                return false;
            }
        }
    }
    return true;
}

UiResult proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(dialog, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(dialog));
    // Messages that come before the init message stored the workspace find no user data and are
    // left unhandled.
    if (!w || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The standard ids count as well as the template's own buttons, but the dialog always ends
    // with kOk or kCancel, so parkCommand has a single value to test.
    if (id == kOk || id == kIdOk) {
        GeomPoint p[4];
        if (!read(dialog, w, p))
            return 1;
        for (int i = 0; i < 4; ++i) {
            const GeomPoint old = stored(w, i);
            // An operation carries both coordinates, so a change of x alone sends the unchanged y
            // with it.
            if (p[i].x != old.x || p[i].y != old.y)
                Cmd_RunOp(w, kOpFirstPark + i, p[i].x, p[i].y, 0, 0, 0, nullptr);
        }
        Ui_EndDialog(dialog, kOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, kCancel);
    }
    return 1;
}

int32_t parkCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (!w)
        return 0;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const int answer = Ui_DialogBoxParam(&kTemplate, owner, proc, reinterpret_cast<UiLParam>(w));
    // The command is finished after Cancel too; only the return value tells the two apart.
    if (w->command)
        w->command->done = 1;
    return answer == kOk ? 1 : 0;
}

} // namespace

void NcTools_RegisterParkDialog() { Cmd_RegisterImmediate(kCmdParkDialog, parkCommand); }

void NcTools_ParkTemplates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&kTemplate); }
