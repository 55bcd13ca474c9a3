// The pins of one GenCAD device ("DevPinsDlg") and the new-pin dialog ("AddDevPinDlg"): names,
// descriptions and functions of the pins on a working copy; OK replaces the device's pins.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "layers/dev_dialog.h"
#include "model/device.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Edits a device's pins as plain strings in a vector and writes them back when the user confirms.
// DevDlg_EditPins fills a PinsRun from the device and runs pinsProc on it; newPinProc gets the
// same PinsRun and appends to it directly. store checks and saves the edits before another pin is
// picked, a new one is added or the window closes with OK. show redraws from the vector, which
// also replaces texts that store refused. List lines are sorted while the vector keeps its own
// order, so the two are matched by name.
constexpr int kMsgPins = 779;
constexpr int kList = 1000;
constexpr int kName = 1001;
constexpr int kDesc = 1002;
constexpr int kFunc = 1003;
constexpr int kAdd = 1004;
constexpr int kDelete = 1005;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

// One pin held by value, independent of the device; an empty string stands for a text the device
// does not have.
struct PinText {
    std::string name, desc, func;
};

// Shared by both dialogs, and lives on the stack of DevDlg_EditPins while they are open.
struct PinsRun {
    Workspace* w;
    std::vector<PinText> pins;
    // It is -1 exactly when there are no pins, and code that changes the vector must keep it so,
    // since store and show index with it unchecked otherwise.
    int current = -1; // index into pins
};

const UiDlgItem kPinItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 140, 200, kUiDlgTabStop},
    {11, UiCtlKind::Text, "Name", 156, 10, 80, 18},
    {kName, UiCtlKind::Edit, "", 240, 8, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {12, UiCtlKind::Text, "Description", 156, 38, 80, 18},
    {kDesc, UiCtlKind::Edit, "", 240, 36, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {13, UiCtlKind::Text, "Function", 156, 66, 80, 18},
    {kFunc, UiCtlKind::Edit, "", 240, 64, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {kAdd, UiCtlKind::Button, "Add", 8, 216, 64, 26, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 80, 216, 64, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 240, 216, 76, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 324, 216, 76, 26, kUiDlgTabStop},
};
// The closing 11 is the number of entries in kPinItems and has to follow when a control is added
// or removed.
const UiDlgTemplate kPinsTemplate{"DevPinsDlg", "Edit GenCAD Device Pins", 410, 252, kOk, kPinItems, 11};
// The edits and buttons reuse the ids of the pins dialog, so field works on either window.
const UiDlgItem kNewPinItems[] = {
    {11, UiCtlKind::Text, "Name", 8, 10, 80, 18},
    {kName, UiCtlKind::Edit, "", 92, 8, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {12, UiCtlKind::Text, "Description", 8, 38, 80, 18},
    {kDesc, UiCtlKind::Edit, "", 92, 36, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {13, UiCtlKind::Text, "Function", 8, 66, 80, 18},
    {kFunc, UiCtlKind::Edit, "", 92, 64, 160, 22, kUiDlgTabStop, kDevPinTextMax},
    {kOk, UiCtlKind::Button, "OK", 92, 98, 76, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 176, 98, 76, 26, kUiDlgTabStop},
};
const UiDlgTemplate kNewPinTemplate{"AddDevPinDlg", "New GenCAD Device Pin", 262, 134, kOk, kNewPinItems, 8};

PinsRun& runOf(UiWindow* d) { return *reinterpret_cast<PinsRun*>(Ui_GetUserData(d)); }

// Reads an edit without the blanks around it, so a name of blanks alone counts as empty.
std::string field(UiWindow* d, int id)
{
    char text[kDevPinTextMax + 2] = "";
    Ui_GetDlgItemText(d, id, text, sizeof text);
    std::string s = text;
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isSpace));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), isSpace).base(), s.end());
    return s;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // The lengths are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Finds a pin by exact name, case included, or gives -1. The index in except is passed over so
// that a pin does not clash with itself; -1 passes over none.
int indexOf(const PinsRun& r, const std::string& name, int except)
{
    for (size_t i = 0; i < r.pins.size(); ++i)
        if (static_cast<int>(i) != except && r.pins[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void nameInUse(Workspace* w, const std::string& name, uint32_t buttons, int* answer)
{
    char text[128];
    // The name is put into the catalog text, and a result longer than 127 characters is cut to fit
    // the buffer.
    std::snprintf(text, sizeof text, Msg_GetText(kMsgPins, 3), name.c_str());
    const int a = Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgPins, 1), buttons | kMbIconStop);
    // The new-pin dialog offers just an OK button and passes null, as there is no choice to
    // report.
    if (answer)
        *answer = a;
}

// The edits go into the current pin: false when the store fails (no name, or a name in use and
// the user keeps editing).
bool store(UiWindow* d, PinsRun& r)
{
    // Without pins there is nothing to check, and success lets Add and OK go ahead.
    if (r.current < 0)
        return true;
    const std::string name = field(d, kName);
    if (name.empty()) {
        Ui_MessageBoxFlags(r.w, Msg_GetText(kMsgPins, 2), Msg_GetText(kMsgPins, 1), kMbOk | kMbIconStop);
        return false;
    }
    PinText& pin = r.pins[static_cast<size_t>(r.current)];
    if (!sameIgnoringCase(name, pin.name) && indexOf(r, name, r.current) >= 0) {
        int answer = kIdOk;
        nameInUse(r.w, name, kMbOkCancel, &answer);
        // Cancel in the message gives true with the pin left untouched: the typed texts are given
        // up and the caller goes on. If the dialog's OK led here, it then closes with the pin's
        // former name.
        return answer != kIdOk;
    }
    // All three texts are replaced together once the name has passed, so a refused name also
    // leaves description and function as they were.
    pin = PinText{name, field(d, kDesc), field(d, kFunc)};
    return true;
}

void show(UiWindow* d, PinsRun& r)
{
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    std::vector<std::string> names;
    for (const PinText& p : r.pins)
        names.push_back(p.name);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(n.c_str()));
    const PinText* pin = r.current >= 0 ? &r.pins[static_cast<size_t>(r.current)] : nullptr;
    const auto at = pin ? std::find(names.begin(), names.end(), pin->name) - names.begin() : -1;
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(at), 0);
    Ui_SetDlgItemText(d, kName, pin ? pin->name.c_str() : "");
    Ui_SetDlgItemText(d, kDesc, pin ? pin->desc.c_str() : "");
    Ui_SetDlgItemText(d, kFunc, pin ? pin->func.c_str() : "");
    // With no pins left the edits, Delete and the list are disabled, while Add, OK and Cancel stay
    // usable.
    for (int id : {kName, kDesc, kFunc, kDelete, kList})
        Ui_EnableDlgItem(d, id, pin != nullptr);
}

// Adds the pin to the shared vector only after its name has passed both checks; a message leaves
// the window open with the typed texts, and Cancel leaves the vector as it was.
UiResult newPinProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    PinsRun& r = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        const std::string name = field(d, kName);
        if (name.empty()) {
            Ui_MessageBoxFlags(r.w, Msg_GetText(kMsgPins, 2), Msg_GetText(kMsgPins, 1), kMbOk | kMbIconStop);
        } else if (indexOf(r, name, -1) >= 0) {
            nameInUse(r.w, name, kMbOk, nullptr);
        } else {
            r.pins.push_back(PinText{name, field(d, kDesc), field(d, kFunc)});
            // The new pin becomes current, so the show that follows in pinsProc highlights it.
            r.current = static_cast<int>(r.pins.size()) - 1;
            Ui_EndDialog(d, kIdOk);
        }
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

void selectFromList(UiWindow* d, PinsRun& r)
{
    // On a refused store the current pin stays: show moves the highlight back from the clicked
    // line and puts the pin's saved texts in the edits.
    if (!store(d, r)) {
        show(d, r);
        return;
    }
    char name[kDevPinTextMax + 2] = "";
    // store does not refill the list, so the selected line is still the one the user clicked.
    const UiResult line = Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0);
    if (line >= 0)
        Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(line), reinterpret_cast<UiLParam>(name));
    const int chosen = indexOf(r, name, -1);
    if (chosen >= 0)
        r.current = chosen;
    show(d, r);
}

UiResult pinsProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        show(d, runOf(d));
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    PinsRun& r = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kList && code == kLbnSelChange) {
        selectFromList(d, r);
    } else if (id == kName && code == kEnKillFocus) {
        // The result is not needed here, since show follows in both cases: it sorts an accepted
        // name into the list or brings back the saved one.
        store(d, r);
        show(d, r);
    } else if (id == kAdd) {
        // The current pin must be stored first, because adding moves current to the new pin and
        // show then overwrites the edits.
        if (store(d, r) && Ui_DialogBoxParam(&kNewPinTemplate, d, newPinProc, reinterpret_cast<UiLParam>(&r)) == kIdOk)
            show(d, r);
    } else if (id == kDelete && r.current >= 0) {
        // No store beforehand: the edits belong to the pin being removed, and a blank name must
        // not stop the deletion.
        r.pins.erase(r.pins.begin() + r.current);
        // The pin that moves into the gap becomes current, or the new last one. Of three pins,
        // deleting index 0 keeps 0, deleting index 2 gives min(2, 1) = 1, and deleting a sole pin
        // gives -1.
        r.current = r.pins.empty() ? -1 : std::min(r.current, static_cast<int>(r.pins.size()) - 1);
        show(d, r);
    } else if ((id == kOk || id == kIdOk) && store(d, r)) {
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Turns an empty text back into null, the reverse of how the pins are read in. The pointer is good
// only as long as the string it came from.
const char* orNone(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

} // namespace

// The device is read once at the start and written after OK, so leaving with Cancel at any point
// keeps its pins.
int DevDlg_EditPins(Workspace* w, UiWindow* owner, Device* device)
{
    if (!device)
        return 0;
    PinsRun run{w, {}, device->pinFirst ? 0 : -1};
    for (const DevicePin* p = device->pinFirst; p; p = p->next)
        run.pins.push_back(PinText{p->texts[kDevPinName] ? p->texts[kDevPinName] : "",
                                   p->texts[kDevPinDesc] ? p->texts[kDevPinDesc] : "",
                                   p->texts[kDevPinFunc] ? p->texts[kDevPinFunc] : ""});
    if (Ui_DialogBoxParam(&kPinsTemplate, owner, pinsProc, reinterpret_cast<UiLParam>(&run)) != kIdOk)
        return 0;
    // The head is removed until the list is empty. The pins are made anew even when nothing was
    // edited, so a DevicePin pointer taken before the call must not be used after it.
    while (device->pinFirst)
        Dev_RemovePin(device, device->pinFirst);
    // Pins are added in vector order: the ones kept in their former order, then the new ones in
    // the order they were entered.
    for (const PinText& p : run.pins) {
        DevicePin* pin = Dev_AddPin(device, p.name.c_str());
        Dev_SetPinField(pin, kDevPinDesc, orNone(p.desc));
        Dev_SetPinField(pin, kDevPinFunc, orNone(p.func));
    }
    return 1;
}
