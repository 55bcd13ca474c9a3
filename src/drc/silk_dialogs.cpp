// The Check Silkscreen (CHECK_SILK_DLG, command 1027) and Check Solder Mask (CHECK_SOLD_DLG,
// command 1028) dialogs: layers, clearance, D-code filter and the remove-old switch.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/silk_check.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_commands.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the modal dialogs that gather two layers, a clearance and a D-code filter, then hands the
// values to a check or clear operation. One dialog procedure serves them, told by a DialogRun
// which variant it shows. Opening fills the controls from the workspace's SilkSettings and
// replaces layers that no longer fit. While the dialog is open, the picked layers live only as
// label text in the edits. OK parses and checks that text and writes the settings once everything
// passes. The command handler then starts the operation through Cmd_RunOp.
constexpr int kMsgNames = 540;
constexpr int kFirstButton = 1000, kFirstEdit = 1001, kMaskButton = 1002, kMaskEdit = 1003;
constexpr int kClearance = 1004, kClearanceUnit = 1005, kFilter = 1008, kRemoveOld = 1111;
constexpr int kStub = 1006, kStubUnit = 1007, kClearanceLabel = 1010, kFilterLabel = 1011, kStubLabel = 1012;
constexpr int kOk = 1998, kCancel = 1999;
constexpr int32_t kCmdClearSilk = 642;

// The rows every one of the three dialogs opens with: the two layers and the clearance.
constexpr int kCommonRows = 7;
// Only the first button's label differs between the variants. Its id and edit stay the same for a
// silkscreen and an electrical layer, so proc and accept need no separate paths for them.
constexpr std::array<UiDlgItem, kCommonRows> commonRows(const char* firstLabel)
{
    return {{
        {kFirstButton, UiCtlKind::Button, firstLabel, 8, 8, 130, 24, kUiDlgTabStop},
        {kFirstEdit, UiCtlKind::Edit, "", 146, 10, 170, 20, kUiDlgTabStop, 40},
        {kMaskButton, UiCtlKind::Button, "Solder Mask Layer", 8, 38, 130, 24, kUiDlgTabStop},
        {kMaskEdit, UiCtlKind::Edit, "", 146, 40, 170, 20, kUiDlgTabStop, 40},
        {kClearanceLabel, UiCtlKind::Text, "Clearance", 8, 70, 130, 18},
        {kClearance, UiCtlKind::Edit, "", 146, 68, 100, 20, kUiDlgTabStop, 10},
        {kClearanceUnit, UiCtlKind::Text, "", 252, 70, 64, 18},
    }};
}

// Joins the seven common rows and the N rows of one dialog. N is deduced: the 5 check rows give 12
// items, the 7 Clear Silkscreen rows give 14, and index 7 of the result is rest[0].
template <size_t N>
constexpr std::array<UiDlgItem, kCommonRows + N> dialogRows(const char* firstLabel, std::array<UiDlgItem, N> rest)
{
    // Value-initialised because a constexpr function before C++20 may not hold an uninitialised
    // local.
    std::array<UiDlgItem, kCommonRows + N> out{};
    const auto common = commonRows(firstLabel);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = i < kCommonRows ? common[i] : rest[i - kCommonRows];
    return out;
}

// The filter edit takes one character fewer than kSilkFilterSize, which leaves room for the
// terminator when accept copies the text into a buffer of that size.
constexpr std::array<UiDlgItem, 5> checkRows(const char* removeLabel)
{
    return {{
        {kFilterLabel, UiCtlKind::Text, " Dcodes to check against, blank = all flashes", 8, 98, 308, 18},
        {kFilter, UiCtlKind::Edit, "", 8, 118, 308, 20, kUiDlgTabStop, kSilkFilterSize - 1},
        {kRemoveOld, UiCtlKind::Check, removeLabel, 8, 146, 308, 18, kUiDlgTabStop},
        {kOk, UiCtlKind::Button, "OK", 60, 176, 90, 26, kUiDlgTabStop},
        {kCancel, UiCtlKind::Button, "Cancel", 170, 176, 90, 26, kUiDlgTabStop},
    }};
}

constexpr auto kSilkItems = dialogRows("Silkscreen Layer", checkRows("Remove Old Silkscreen Errors"));
constexpr auto kSoldItems = dialogRows("Electrical Layer", checkRows("Remove Old Solder Mask Errors"));
// The stub rows exist only here and the remove-old box is absent, so code that reads either
// control has to test DialogRun::clear first.
constexpr auto kClearItems = dialogRows("Silkscreen Layer", std::array<UiDlgItem, 7>{{
    {kStubLabel, UiCtlKind::Text, "Min. Stub Length", 8, 98, 130, 18},
    {kStub, UiCtlKind::Edit, "", 146, 96, 100, 20, kUiDlgTabStop, 10},
    {kStubUnit, UiCtlKind::Text, "", 252, 98, 64, 18},
    {kFilterLabel, UiCtlKind::Text, " Dcodes to clip against, blank = all flashes", 8, 126, 308, 18},
    {kFilter, UiCtlKind::Edit, "", 8, 146, 308, 20, kUiDlgTabStop, kSilkFilterSize - 1},
    {kOk, UiCtlKind::Button, "OK", 60, 176, 90, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 170, 176, 90, 26, kUiDlgTabStop},
}});
// The templates keep plain pointers into the item arrays, which must therefore stay at namespace
// scope. The counts come from size(), so a new row needs no second edit.
const UiDlgTemplate kSilkTemplate{"CHECK_SILK_DLG", "Check Silkscreen", 324, 210, kOk, kSilkItems.data(),
                                  int(kSilkItems.size())};
const UiDlgTemplate kSoldTemplate{"CHECK_SOLD_DLG", "Check Solder Mask", 324, 210, kOk, kSoldItems.data(),
                                  int(kSoldItems.size())};
const UiDlgTemplate kClearTemplate{"CLEAR_SILK_DLG", "Clear Silkscreen", 324, 210, kOk, kClearItems.data(),
                                   int(kClearItems.size())};

// Lives on the stack of the command handler and reaches proc as the dialog parameter. This works
// because Ui_DialogBoxParam returns only after the dialog has ended.
struct DialogRun {
    Workspace* w;
    bool solder;
    int openedFirst; // the first-opening flag as the dialog found it
    bool clear = false; // Clear Silkscreen: a stub length, no remove-old switch
};

// Four decimals are shown, so a finer stored value comes back rounded when OK reads the field
// again: 0.00804 is shown, and read, as 0.0080.
void showLength(Workspace* w, UiWindow* d, int id, int unitId, int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4lf", Units_ToUserCurrent(w, value));
    Ui_SetDlgItemText(d, id, text);
    Ui_SetDlgItemText(d, unitId, Units_NameCurrent(w));
}

// A length of 0 or more in the user unit: false (the dialog stays) for a negative one; text that
// is no number reads 0.
bool readLength(Workspace* w, UiWindow* d, int id, int32_t* out)
{
    double value = 0;
    const int read = Ui_GetDlgReal(d, id, &value);
    // *out is left as it was; accept stops before it uses the value.
    if (read == kUiFieldBad)
        return false;
    *out = read == kUiFieldOk ? Units_FromUser(value, Units_CurrentUnit(w)) : 0;
    return true;
}

// The first layer of the first type that has one, switched on so that the user sees what the
// check is given; else the first layer of the list, left as it is.
Layer* firstOfTypes(Workspace* w, std::initializer_list<int32_t> types)
{
    // The order of the list is the order of preference: a negative number means this type yielded
    // no layer, and the next type is tried.
    for (int32_t t : types) {
        const int32_t number = LyrCmd_ShowOrAddLayerOfType(w, t, 0);
        if (Layer* l = number >= 0 ? Layer_Find(w->layers, number) : nullptr)
            return l;
    }
    // Without a layer list the result is null, which numberOf turns into -1.
    return w->layers ? w->layers->head : nullptr;
}

int32_t numberOf(const Layer* l) { return l ? l->number : -1; }

// Defaults of the first opening, and again when a remembered layer is gone or of another type.
void chooseLayers(Workspace* w, SilkSettings* s, bool solder)
{
    // A reference into the settings, so the assignment below stores the choice directly. The mask
    // layer is one field shared by the three dialogs.
    int32_t& first = solder ? s->electricalLayer : s->silkLayer;
    const Layer* f = Layer_Find(w->layers, first);
    const Layer* m = Layer_Find(w->layers, s->maskLayer);
    // Both layers must still exist and have a suitable type. If either fails, both are chosen
    // anew, so that the mask is picked to go with the first layer.
    const bool fits = f && m && Silk_IsMaskType(m->type) &&
                      (solder ? Silk_IsElectricalType(f->type) : (f->type == 7 || f->type == 8));
    if (!s->firstOpening && fits)
        return;
    // Cleared before the user has confirmed anything, which is why Cancel has to put the earlier
    // value back.
    s->firstOpening = 0;
    const Layer* chosen = solder ? firstOfTypes(w, {0, 3, 1, 2}) : firstOfTypes(w, {16, 17, 7, 8});
    first = numberOf(chosen);
    // Decides which mask type is tried first. In a solder mask check that found a layer of type 3,
    // type 12 is tried before 11; with type 0 it is 11 before 12.
    const bool otherSide = chosen && chosen->type == (solder ? 3 : 8);
    s->maskLayer = numberOf(otherSide ? firstOfTypes(w, {12, 11}) : firstOfTypes(w, {11, 12}));
}

// A number without a layer empties the edit, and labelNumber then reads that edit as -1.
void showLayer(Workspace* w, UiWindow* d, int id, int32_t number)
{
    char text[96] = {};
    if (const Layer* l = Layer_Find(w->layers, number))
        Layer_FormatLabel(l, text, sizeof text);
    Ui_SetDlgItemText(d, id, text);
}

// The number before the colon of "L<n>:...", less one; -1 without one.
int32_t labelNumber(UiWindow* d, int id)
{
    char text[12] = {};
    // Fetches at most nine characters into twelve zeroed ones, so the text stays terminated and
    // only the start of a long label is parsed.
    Ui_GetDlgItemText(d, id, text, 9);
    if (text[0] != 'L' && text[0] != 'l')
        return -1;
    char* end = nullptr;
    const long n = std::strtol(text + 1, &end, 10);
    // "L12:Top" gives n = 12 and returns 11, while "L12" without the colon, "L:" and "L0:" all
    // return -1.
    return end != text + 1 && *end == ':' && n >= 1 ? int32_t(n - 1) : -1;
}

void init(UiWindow* d, DialogRun* run)
{
    Workspace* w = run->w;
    SilkSettings* s = Silk_Settings(w);
    // Must be read before chooseLayers, which clears the flag.
    run->openedFirst = s->firstOpening;
    Ui_CenterWindow(d);
    chooseLayers(w, s, run->solder);
    showLayer(w, d, kFirstEdit, run->solder ? s->electricalLayer : s->silkLayer);
    showLayer(w, d, kMaskEdit, s->maskLayer);
    showLength(w, d, kClearance, kClearanceUnit, s->clearance);
    if (run->clear)
        showLength(w, d, kStub, kStubUnit, s->stubLength);
    Ui_SetDlgItemText(d, kFilter, s->filter);
    Ui_CheckDlgButton(d, kRemoveOld, s->removeOld);
    // Selects the whole text of the first edit, so that typing replaces it.
    Ui_SendDlgItem(d, kFirstEdit, kEmSetSel, 0, -1);
}

// The list dialog counts layers from 1, so a result of 5 shows layer 4, and 0 or less changes
// nothing. Only the edit text is updated; the settings wait for accept.
void chooseInto(Workspace* w, UiWindow* d, int edit)
{
    const int chosen = LyrCmd_LayerListDialog(w, d, 0, 0);
    if (chosen > 0)
        showLayer(w, d, edit, chosen - 1);
}

// OK: the layers must differ and the first must hold data; a negative clearance keeps the dialog.
bool accept(UiWindow* d, DialogRun* run)
{
    Workspace* w = run->w;
    SilkSettings* s = Silk_Settings(w);
    // The numbers come from the edit text, so a typed label counts as much as one put there by the
    // buttons.
    const int32_t first = labelNumber(d, kFirstEdit), mask = labelNumber(d, kMaskEdit);
    char name[120], text[240];
    Str_CopyN(name, Msg_GetText(kMsgNames, run->solder ? 7 : 6), sizeof name);
    const char* caption = Msg_GetText(kMsgNames, run->clear ? 1 : run->solder ? 5 : 4);
    const Layer* firstLayer = Layer_Find(w->layers, first);
    // Message 2 is for equal numbers, message 3 for a first layer that is missing or unused. Two
    // unreadable labels are both -1 and so get message 2.
    if (first == mask || !firstLayer || Layer_IsUnused(w, firstLayer)) {
        if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNames, first == mask ? 2 : 3), name) >= 0)
            Ui_WarningBox(w, text, caption);
        return false;
    }
    // stub starts from the stored length, so the check dialogs, which have no stub field, write
    // the same value back below.
    int32_t clearance = 0, stub = s->stubLength;
    if (!readLength(w, d, kClearance, &clearance) || (run->clear && !readLength(w, d, kStub, &stub)))
        return false;
    // Nothing below can refuse the input any more, so a rejected OK leaves the settings as accept
    // found them.
    s->stubLength = stub;
    (run->solder ? s->electricalLayer : s->silkLayer) = first;
    s->maskLayer = mask;
    s->clearance = clearance;
    // Clear Silkscreen has no such box, so the remembered switch must not be overwritten from it.
    if (!run->clear)
        s->removeOld = Ui_IsDlgButtonChecked(d, kRemoveOld) ? 1 : 0;
    Ui_GetDlgItemText(d, kFilter, s->filter, kSilkFilterSize);
    if (run->clear)
        Silk_SetClearParams(w, first, mask, clearance, stub, s->filter);
    return true;
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored first, because later commands find the run only through the user data.
        Ui_SetUserData(d, lParam);
        init(d, reinterpret_cast<DialogRun*>(lParam));
        return 1;
    }
    // A command that arrives before kWmInitDialog finds no user data and is left alone.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<DialogRun*>(Ui_GetUserData(d));
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kFirstButton: chooseInto(run->w, d, kFirstEdit); break;
    case kMaskButton: chooseInto(run->w, d, kMaskEdit); break;
    case kOk:
    case kIdOk:
        if (accept(d, run))
            Ui_EndDialog(d, 1);
        break;
    case kCancel:
    case kIdCancel:
        // After a cancelled first opening the flag is set again, so the next opening chooses its
        // defaults anew.
        Silk_Settings(run->w)->firstOpening = run->openedFirst;
        Ui_EndDialog(d, 0);
        break;
    default: break;
    }
    return 1;
}

void command(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    if (!w || !w->command || event != kCmdEventStart)
        return;
    // Set before the remaining tests, so the command counts as done whether it is busy, cancelled
    // or carried out.
    w->command->done = 1;
    // init and accept use the settings without a null test, so they must be known to exist before
    // the dialog opens.
    if (w->command->busy || !Silk_Settings(w))
        return;
    DialogRun run{w, route.id == kCmdCheckSolder, 0};
    const UiResult ok = Ui_DialogBoxParam(run.solder ? &kSoldTemplate : &kSilkTemplate,
                                          w->window ? w->window->mainWindow : nullptr, proc,
                                          reinterpret_cast<UiLParam>(&run));
    // Only a successful accept ends the dialog with 1; Cancel ends it with 0.
    if (ok != 1)
        return;
    const SilkSettings* s = Silk_Settings(w);
    Cmd_RunOp(w, run.solder ? kOpCheckSolder : kOpCheckSilk, run.solder ? s->electricalLayer : s->silkLayer,
              s->maskLayer, s->clearance, s->removeOld, 0, s->filter);
}

// Command 642: the dialog, then "clearsilk1@" with the stored parameters; during macro play it
// only ends (the macro carries the operations).
void clearCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w || !w->command || event != kCmdEventStart)
        return;
    w->command->done = 1;
    if (w->command->busy || !Silk_Settings(w))
        return;
    DialogRun run{w, false, 0, true};
    if (Ui_DialogBoxParam(&kClearTemplate, w->window ? w->window->mainWindow : nullptr, proc,
                          reinterpret_cast<UiLParam>(&run)) != 1)
        return;
    // The operation is fed from the clear fields, not from those the dialog shows; accept passes
    // its values on through Silk_SetClearParams before the dialog ends.
    const SilkSettings* s = Silk_Settings(w);
    Cmd_RunOp(w, kOpClearSilk1, s->clearSilk, s->clearMask, s->clearClearance, s->clearStub, 0, s->clearFilter);
}

} // namespace

void Silk_RegisterCommands()
{
    // Both checks share one handler, which tells them apart by route.id.
    Cmd_RegisterInteractive(kCmdCheckSilk, command);
    Cmd_RegisterInteractive(kCmdCheckSolder, command);
    Cmd_RegisterInteractive(kCmdClearSilk, clearCommand);
}
