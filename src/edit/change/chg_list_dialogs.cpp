// The Change commands' list dialogs: DCODE_DLG (padstacks, D-codes, fixture definitions) and
// CHGDESLYR_DLG (the destination layer's span kind).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "edit/change/chg_apply.h"
#include "edit/change/chg_frame.h"
#include "model/design_data.h"
#include "model/fixture_rec.h"
#include "model/tf_parts.h"
#include "model/units.h"
#include "model/aperture_base.h"
#include "model/padstack.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs two modal dialogs from templates built in code, each with a state struct on the caller's
// stack that travels in with the init message and is then kept as the dialog's user data. The list
// dialog fills its list with lines that begin with a number, and the number read back from the
// chosen line's text is its result; acting on it is left to the caller. The span dialog instead
// runs an operation itself, on OK and on Cancel alike, before it ends with 0 or 12.
constexpr int kMsgSymbolLayers = 460;

constexpr int kMsgDialogs = 336;
// The buttons have ids of their own, so both dialog procedures test kOk and kCancel beside the
// standard kIdOk and kIdCancel.
enum : int { kLabel = 1000, kEntry = 2100, kList = 1997, kOk = 1998, kCancel = 1999, kSpanCombo = 1070 };

const UiDlgItem kListItems[] = {
    {kLabel, UiCtlKind::Text, "Enter Dcode #:", 8, 8, 120, 18},
    {kEntry, UiCtlKind::Edit, "", 132, 6, 100, 22, kUiDlgTabStop, 20},
    {kList, UiCtlKind::List, "", 8, 34, 320, 200, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 176, 242, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 256, 242, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kListTemplate{"DCODE_DLG", "Aperture List", 336, 274, kOk, kListItems,
                                  static_cast<int>(sizeof kListItems / sizeof kListItems[0])};

const UiDlgItem kSpanItems[] = {
    {kSpanCombo, UiCtlKind::ComboList, "", 8, 8, 240, 120, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 96, 40, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 176, 40, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kSpanTemplate{"CHGDESLYR_DLG", "Change Destination Layer", 256, 72, kOk, kSpanItems,
                                  static_cast<int>(sizeof kSpanItems / sizeof kSpanItems[0])};

// Lives on the stack of Chg_DcodeDialog, so the pointer in the user data is good for as long as
// the modal call runs.
struct ListState {
    Workspace* w;
    int32_t command;
};

void addLine(UiWindow* d, const std::string& line)
{
    Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
}

void fillPadstacks(UiWindow* d, Workspace* w)
{
    // The number shown is the slot index plus one: slot 4 is listed as "5: name". Skipped slots
    // leave gaps, so the position in the list can't stand in for the number.
    const PadstackList* table = Pstk_Table(w);
    for (int32_t i = 0; table && i < table->made; ++i) {
        const Padstack* p = table->slots[i];
        // An empty padstack that is still in use stays listed; it takes both unused and empty to
        // be left out.
        if (!p || (!Pstk_IsUsed(p) && Pstk_IsEmpty(p)))
            continue;
        const char* name = Pstk_GetName(p);
        addLine(d, std::to_string(i + 1) + ": " + (name && name[0] ? name : "[Undefined]"));
    }
}

void fillDcodes(UiWindow* d, Workspace* w)
{
    const DcodeTable* t = Dcode_TableOf(w);
    const int32_t highest = Dcode_HighestIndex(t);
    // The highest index is itself a valid one, hence the inclusive bound.
    for (int32_t i = 0; i <= highest; ++i) {
        if (!Dcode_IsDefined(t, i))
            continue;
        char line[160];
        // The line carries the D-code number, not the table index, so the number is what the
        // dialog returns. A long name is cut at 159 characters, which leaves the number at the
        // front whole.
        std::snprintf(line, sizeof line, "D%-4d %s", ApBase_DcodeIndexToNumber(i), Dcode_LongNameText(w, i).c_str());
        addLine(d, line);
    }
}

// "number - size(unit)" of every probe (or stiffener) definition of the design's fixtures.
void fillFixtureDefs(UiWindow* d, Workspace* w, bool probes)
{
    const FixtureConfig* config = w && w->design ? w->design->fixtureConfig : nullptr;
    // Without a design or a fixture configuration the walk starts at null and the list stays
    // empty.
    for (const TfPinDef* def = config ? (probes ? config->probeDefs : config->toolDefs) : nullptr; def;
         def = def->next) {
        char line[kUnitsTextSize];
        addLine(d, Tf_PinDefLabel(w, def, line, sizeof line));
    }
}

void initList(UiWindow* d, ListState* st)
{
    // Stored first, because listProc ignores commands until the user data is set.
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    switch (st->command) {
    case kChgCmdPadstack:
        Ui_SetWindowText(d, Msg_GetText(kMsgDialogs, 13));
        Ui_SetDlgItemText(d, kLabel, Msg_GetText(kMsgDialogs, 14));
        fillPadstacks(d, st->w);
        break;
    // The entry's label is not set here: the template's "Enter Dcode #:" already fits.
    case kChgCmdDcode:
        Ui_SetWindowText(d, Msg_GetText(kMsgDialogs, 12));
        fillDcodes(d, st->w);
        break;
    // Any command other than the two above lands here; one that isn't kChgCmdProbeDef gets the
    // stiffener texts and definitions.
    default:
        Ui_SetWindowText(d, Msg_GetText(kMsgDialogs, st->command == kChgCmdProbeDef ? 18 : 20));
        Ui_SetDlgItemText(d, kLabel, Msg_GetText(kMsgDialogs, st->command == kChgCmdProbeDef ? 19 : 21));
        fillFixtureDefs(d, st->w, st->command == kChgCmdProbeDef);
        break;
    }
}

// The number at the start of the selected line ("D" skipped for D-codes); -1 without one.
int32_t selectedNumber(UiWindow* d, int32_t command)
{
    const int at = static_cast<int>(Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0));
    if (at < 0)
        return -1;
    char line[256] = {};
    // The request for the text carries no buffer size, so the length is tested first; 256 is
    // refused too, as the terminator needs a place.
    if (Ui_SendDlgItem(d, kList, kLbGetTextLen, static_cast<UiWParam>(at), 0) >= int(sizeof line))
        return -1;
    Ui_SendDlgItem(d, kList, kLbGetText, static_cast<UiWParam>(at), reinterpret_cast<UiLParam>(line));
    const char* text = command == kChgCmdDcode && line[0] == 'D' ? line + 1 : line;
    int value = -1;
    // Scanning stops at the first character that is no digit: "5: name" gives 5, and "D10" gives
    // 10 from the character after the D.
    return std::sscanf(text, "%d", &value) == 1 ? value : -1;
}

// The first line that begins with the typed text (after a "D" for D-codes) is selected.
void followEntry(UiWindow* d, int32_t command)
{
    char typed[32] = {};
    Ui_GetDlgItemText(d, kEntry, typed, sizeof typed);
    const std::string prefix = command == kChgCmdDcode ? std::string("D") + typed : std::string(typed);
    // The -1 starts the search at the top of the list. It is a prefix match, so typing 12 for a
    // D-code looks for "D12", which "D120" also satisfies if it comes first.
    Ui_SendDlgItem(d, kList, kLbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(prefix.c_str()));
}

UiResult listProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initList(d, reinterpret_cast<ListState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<ListState*>(Ui_GetUserData(d));
    // Messages that arrive before the init message has stored the state go to the default
    // handling.
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kEntry && code == kEnChange) {
        followEntry(d, st->command);
    } else if (id == kOk || id == kIdOk || (id == kList && code == kLbnSelChange)) {
        const int32_t n = selectedNumber(d, st->command);
        // Clicking a line closes the dialog at once, provided its number can be read. OK without a
        // readable selection still closes it, with the same -1 as Cancel.
        if (n >= 0 || id != kList)
            Ui_EndDialog(d, n);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, -1);
    }
    return 1;
}

struct SpanState {
    Workspace* w;
    // Span kind 1 to 4, already brought into range by Chg_DestLayerDialog; the combo position is
    // one less.
    int32_t preset;
};

UiResult spanProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* st = reinterpret_cast<SpanState*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
        Ui_CenterWindow(d);
        // Kinds 1 to 4 take messages 2 to 5. They are added in kind order because the preset and
        // the OK branch both take position plus one as the kind.
        for (int kind = 1; kind <= 4; ++kind)
            Ui_SendDlgItem(d, kSpanCombo, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgSymbolLayers, kind + 1)));
        Ui_SendDlgItem(d, kSpanCombo, kCbSetCurSel, static_cast<UiWParam>(st->preset - 1), 0);
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<SpanState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        const int at = static_cast<int>(Ui_SendDlgItem(d, kSpanCombo, kCbGetCurSel, 0, 0));
        // The second entry, position 1, runs the operation with 2; no selection counts as kind 4.
        Cmd_RunOp(st->w, kOpChgSpan, at >= 0 ? at + 1 : 4, 0, 0, 0, 0, nullptr);
        Ui_EndDialog(d, 0);
    } else if (id == kCancel || id == kIdCancel) {
        Cmd_RunOp(st->w, 11115, 0, 0, 0, 0, 0, nullptr);
        Ui_EndDialog(d, 12);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

} // namespace

int32_t Chg_DcodeDialog(Workspace* w, int32_t commandId)
{
    // Without a workspace the result equals that of Cancel, so callers need one test.
    if (!w)
        return -1;
    ListState st{w, commandId};
    return static_cast<int32_t>(Ui_DialogBoxParam(&kListTemplate, ownerOf(w), listProc, reinterpret_cast<UiLParam>(&st)));
}

int Chg_DestLayerDialog(Workspace* w, int32_t preset)
{
    if (!w)
        return 12;
    // A preset outside 1 to 4, such as 0 or 7, opens the dialog on the fourth entry.
    SpanState st{w, preset < 1 || preset > 4 ? 4 : preset};
    return static_cast<int>(Ui_DialogBoxParam(&kSpanTemplate, ownerOf(w), spanProc, reinterpret_cast<UiLParam>(&st)));
}
