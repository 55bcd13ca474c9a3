// Tables > GenCAD Devices ("DeviceDlg"): the device table edited on a working copy; OK hands the
// copy to the apply step, which records every difference as the table's operations.
#include "layers/dev_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/attr.h"
#include "designdlg/design_dialogs.h"
#include "model/device.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs a modal window over a list of devices and the texts of the selected one. DevDlg_Run copies
// the design's list and keeps a DeviceRun on its stack; deviceProc reaches it through the window's
// user data, so the struct must outlive the window. Most commands follow one pattern: store moves
// the edits into the current device, the action changes the copy or the choice, and show redraws.
// The list box holds sorted names, so a line is turned back into a device by its text, not its
// position. The design is handed to Dev_ApplyEdits after OK.
constexpr int kList = 1000;
constexpr int kAdd = 1001;
constexpr int kDelete = 1002;
constexpr int kNameEdit = 1003;
constexpr int kPins = 1014;
constexpr int kAttributes = 1015;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

// The edits of the ten fields after the name, in DeviceField order, with their labels.
struct FieldEdit {
    int id;
    const char* label;
};
// The position in this array, not the control id, ties an edit to its field: entry f belongs to
// kDevPartName + f. The ids do not run in step, as entry 6 is edit 1011 and entry 7 is edit 1010.
constexpr FieldEdit kFields[] = {{1004, "Part Name"}, {1005, "Type"},    {1006, "Style"},   {1007, "Package"},
                                 {1008, "Value"},     {1009, "Tolerance"}, {1011, "Neg Tol"}, {1010, "Pos Tol"},
                                 {1012, "Volts"},     {1013, "Description"}};

std::vector<UiDlgItem> deviceItems()
{
    std::vector<UiDlgItem> items;
    items.push_back({kList, UiCtlKind::List, "", 8, 8, 160, 300, kUiDlgTabStop});
    items.push_back({90, UiCtlKind::Text, "Dev Name", 180, 10, 80, 18});
    items.push_back({kNameEdit, UiCtlKind::Edit, "", 264, 8, 220, 22, kUiDlgTabStop, kDevNameMax});
    // Rows are 26 units apart: f = 0 sits at y = 36 and f = 9 at y = 270, above the buttons at
    // 316. The labels take ids 91 to 100, clear of the control ids from 1000 up.
    for (int f = 0; f < 10; ++f) {
        const int32_t y = 36 + f * 26;
        items.push_back({91 + f, UiCtlKind::Text, kFields[f].label, 180, y + 2, 80, 18});
        items.push_back({kFields[f].id, UiCtlKind::Edit, "", 264, y, 220, 22, kUiDlgTabStop,
                         Dev_FieldLimit(kDevPartName + f)});
    }
    items.push_back({kAdd, UiCtlKind::Button, "Add", 8, 316, 70, 26, kUiDlgTabStop});
    items.push_back({kDelete, UiCtlKind::Button, "Delete", 84, 316, 70, 26, kUiDlgTabStop});
    items.push_back({kPins, UiCtlKind::Button, "Pins...", 180, 316, 80, 26, kUiDlgTabStop});
    items.push_back({kAttributes, UiCtlKind::Button, "Attributes...", 266, 316, 90, 26, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 340, 352, 70, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 414, 352, 70, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the dialog's controls, built once and never changed afterwards.
const UiDlgTemplate& deviceTemplate()
{
    // The template keeps a pointer into this vector, so the vector must be static too and be built
    // first.
    static const std::vector<UiDlgItem> items = deviceItems();
    static const UiDlgTemplate t{"DeviceDlg", "GenCAD Devices", 492, 386, kOk, items.data(),
                                 static_cast<int>(items.size())};
    return t;
}

// State of one dialog run, shared by the window procedure and its helpers.
struct DeviceRun {
    Workspace* w;
    DeviceList* work;
    // Points into work; the edits show this device and store writes to it.
    Device* current = nullptr;
    // The next number addDevice tries. Deleting a device does not lower it, so a number given out
    // in this run is not offered again.
    int counter = 1;
};

DeviceRun& runOf(UiWindow* d) { return *reinterpret_cast<DeviceRun*>(Ui_GetUserData(d)); }

// Null gives an empty string. The cast to unsigned char keeps bytes above 127 valid for isspace,
// and base() of the reverse search is the place just after the last non-blank, so "  R 1 " becomes
// "R 1".
std::string trimmed(const char* text)
{
    std::string s = text ? text : "";
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isSpace));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), isSpace).base(), s.end());
    return s;
}

std::string editText(UiWindow* d, int id)
{
    char text[kDevDescMax + 2] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return trimmed(text);
}

// Rebuilds the list from the working copy and highlights the current device by its name; the
// selection is set to -1 when no name matches.
void refill(UiWindow* d, DeviceRun& r)
{
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    std::vector<std::string> names;
    for (const Device* dev = r.work->first; dev; dev = dev->next)
        names.emplace_back(Dev_Field(dev, kDevName) ? Dev_Field(dev, kDevName) : "");
    // The order is by byte value, so "Device_10" comes before "Device_2". The devices in work keep
    // their own order.
    std::sort(names.begin(), names.end()); // a sorted list box
    int selected = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(names[i].c_str()));
        if (r.current && Dev_Field(r.current, kDevName) && names[i] == Dev_Field(r.current, kDevName))
            selected = static_cast<int>(i);
    }
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

void show(UiWindow* d, DeviceRun& r)
{
    refill(d, r);
    Ui_SetDlgItemText(d, kNameEdit, trimmed(Dev_Field(r.current, kDevName)).c_str());
    for (int f = 0; f < 10; ++f)
        Ui_SetDlgItemText(d, kFields[f].id, trimmed(Dev_Field(r.current, kDevPartName + f)).c_str());
}

// The edits go into the current device: a non-empty name renames it, an empty field stores none.
void store(UiWindow* d, DeviceRun& r)
{
    if (!r.current)
        return;
    // A blank name is skipped, so the device keeps the name it had.
    const std::string name = editText(d, kNameEdit);
    if (!name.empty())
        Dev_SetField(r.current, kDevName, name.c_str());
    for (int f = 0; f < 10; ++f) {
        const std::string text = editText(d, kFields[f].id);
        Dev_SetField(r.current, kDevPartName + f, text.empty() ? nullptr : text.c_str());
    }
}

// A new device "Device_<n>" with the first counter value no device has.
void addDevice(DeviceRun& r)
{
    char name[32];
    // With Device_1 in the table and the counter at 1, the first try is taken, the second gives
    // Device_2, and the counter is left at 3.
    do {
        std::snprintf(name, sizeof name, "Device_%d", r.counter++);
    } while (Dev_Find(r.work, name));
    Device* made = Dev_Add(r.work, name);
    if (made)
        r.current = made;
    else
        --r.counter;
}

// Removes the device named on the selected line and chooses its neighbour in table order, which
// can differ from the order on screen.
void deleteSelected(UiWindow* d, DeviceRun& r)
{
    const UiResult line = Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0);
    if (line < 0)
        return;
    char name[kDevNameMax + 2] = "";
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(line), reinterpret_cast<UiLParam>(name));
    Device* gone = Dev_Find(r.work, name);
    // The successor is read before the removal, while the links of the device still hold. With A,
    // B, C, deleting B chooses C, and deleting C wraps round to A.
    Device* next = gone && gone->next ? gone->next : r.work->first;
    // This is the case of a single device: the wrap leads back to the one being deleted, which
    // must not be used afterwards.
    if (next == gone)
        next = nullptr;
    Dev_Remove(r.work, gone);
    r.current = next ? next : r.work->first;
    // Deleting the last device makes a new one at once, so there is again a current device for the
    // edits.
    if (!r.work->first)
        addDevice(r);
}

// Changes the current device only; the caller stores the edits before and redraws after. Without a
// selected line, or with a name not in the copy, the choice stays.
void selectFromList(UiWindow* d, DeviceRun& r)
{
    const UiResult line = Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0);
    if (line < 0)
        return;
    char name[kDevNameMax + 2] = "";
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(line), reinterpret_cast<UiLParam>(name));
    if (Device* chosen = Dev_Find(r.work, name))
        r.current = chosen;
}

UiResult deviceProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        show(d, runOf(d));
        return 1;
    }
    // Commands can arrive before the init message has set the user data, and runOf would then have
    // nothing to point to.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    DeviceRun& r = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kList && code == kLbnSelChange) {
        // The edits still belong to the device chosen before the click, so they are stored before
        // current moves.
        store(d, r);
        selectFromList(d, r);
        show(d, r);
    } else if (id == kNameEdit && code == kEnKillFocus) {
        // A new name goes into the device as soon as the edit loses focus, and show then moves it
        // to its sorted place, so that lines looked up by name match again. A blank name is
        // dropped and the old one shown.
        const std::string name = editText(d, kNameEdit);
        if (!name.empty() && r.current)
            Dev_SetField(r.current, kDevName, name.c_str());
        show(d, r);
    } else if (id == kAdd) {
        store(d, r);
        addDevice(r);
        show(d, r);
    } else if (id == kDelete) {
        store(d, r);
        deleteSelected(d, r);
        show(d, r);
    } else if (id == kPins) {
        // The pins dialog writes to the device in the working copy, so Cancel here still drops pin
        // changes that were confirmed there.
        store(d, r);
        DevDlg_EditPins(r.w, d, r.current);
    } else if (id == kAttributes) {
        store(d, r);
        // The working copy's attributes: OK of this dialog records what changed.
        if (r.current && r.current->attrs)
            DesignDlg_AttrEditListDialog(r.w, d, r.current->attrs, r.current->texts[kDevName]);
    } else if (id == kOk || id == kIdOk) {
        // The fields after the name are read by store alone, so without this call the last ones
        // typed would be lost on OK.
        store(d, r);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

} // namespace

// Everything the dialog changes lives in work, which is owned here and freed on each path out.
int DevDlg_Run(Workspace* w)
{
    DeviceList* design = Dev_DesignList(w);
    DeviceList* work = design ? Dev_NewList() : nullptr;
    if (!work || Dev_CopyList(work, design)) {
        Dev_FreeList(work);
        return 0;
    }
    DeviceRun run{w, work, work->first};
    // The device made for an empty table is part of the copy before the window opens, so OK
    // without any typing still hands Device_1 to the apply step.
    if (!work->first) {
        addDevice(run);
        if (!work->first) {
            Dev_FreeList(work);
            return 0;
        }
    }
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&deviceTemplate(), owner, deviceProc, reinterpret_cast<UiLParam>(&run));
    if (result == kIdOk)
        Dev_ApplyEdits(w, work);
    // Freed after the apply step has read it; run.current points into this list and is dead from
    // here on.
    Dev_FreeList(work);
    return result == kIdOk ? 1 : 0;
}

int DevDlg_Command(Workspace* w)
{
    // The command is marked done even when no dialog is opened.
    if (w && w->command)
        w->command->done = 1;
    if (!w || !w->interactive)
        return 0; // a played macro replays the device operations the dialog issued
    return DevDlg_Run(w);
}
