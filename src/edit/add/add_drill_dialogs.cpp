// The drill rules dialogs of the Symbol editor: SYM_DRILL_SIZE_DLG (command 1410) for the next
// symbol drill and DRILL_SEQ_SIZE_DLG (command 1411) for the first and last hit of the next drill
// sequence. The dialogs only show and
// check; every setting is applied by the recorded operations (add_drill_spec.cpp).
#include <cstdio>
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_tools.h"
#include "model/units.h"
#include "ncdata/nc_drill_spec.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs two modal dialogs built from one shared block of rule controls, used once for the next
// drill and twice for a sequence. On opening, init fills the controls from the workspace's
// SymDrillSpec; clicks then go through proc to layoutGroup, which enables the fields that the
// chosen mode needs. On OK, each group is read back by applyGroup and sent as one operation, and
// nothing here writes the rules directly. The groups have to be applied before the hit count,
// because the stored rules decide whether a count is needed.
constexpr int kMsg = 307;
// A rank is the list index itself, 0 to 49. The operation refuses anything above 49, so raising
// this count alone would offer entries that it rejects.
constexpr int kRanks = 50;
// Each group takes its base plus 0 to 13, so the bases must stay clear of each other and of the
// shared ids: 1000 to 1013, 1020 to 1033 and 1040 to 1053, with kUnits at 1015 and the hit label
// at 1054. The first four offsets are also added to the operation numbers in opOf, so they cannot
// be reordered on their own.
enum : int {
    kSmallest = 0, // offsets from a group's base id
    kLargest = 1,
    kToolNumber = 2,
    kToolSize = 3,
    kSetMin = 4,
    kLimitLabel = 6,
    kLimit = 10,
    kRank = 11,
    kNumber = 12,
    kSize = 13,
    kUnits = 1015,
    kNumHits = 1055,
    kPlated = 1060,
    kUnplated = 1061,
    kOk = 1998,
    kCancel = 1999,
};
constexpr int kDrillGroup = 1000;
constexpr int kFirstGroup = 1020;
constexpr int kLastGroup = 1040;

// The rows are 22 apart, which puts the Tool Size row at Y + 66. The unit text of each template
// sits on that row: 74 for Y = 8, and 166 for Y = 100.
#define TRAZEL_RULE_GROUP(B, Y)                                                                            \
    {B + kSmallest, UiCtlKind::Radio, "Smallest", 8, Y, 90, 20, kUiDlgGroup | kUiDlgTabStop},             \
        {B + kLargest, UiCtlKind::Radio, "Largest", 8, Y + 22, 90, 20},                                  \
        {B + kToolNumber, UiCtlKind::Radio, "Tool Number", 8, Y + 44, 90, 20},                           \
        {B + kToolSize, UiCtlKind::Radio, "Tool Size", 8, Y + 66, 90, 20},                               \
        {B + kSetMin, UiCtlKind::Check, "Set Min", 104, Y, 90, 20, kUiDlgTabStop},                         \
        {B + kLimitLabel, UiCtlKind::Text, "Larger than", 104, Y + 22, 80, 18},                          \
        {B + kLimit, UiCtlKind::Edit, "", 188, Y + 22, 80, 20, kUiDlgTabStop, 16},                         \
        {B + kRank, UiCtlKind::ComboList, "", 276, Y, 140, 200, kUiDlgTabStop},                            \
        {B + kNumber, UiCtlKind::Edit, "", 104, Y + 44, 80, 20, kUiDlgTabStop, 3},                         \
        {B + kSize, UiCtlKind::Edit, "", 104, Y + 66, 80, 20, kUiDlgTabStop, 16}

const UiDlgItem kDrillItems[] = {
    TRAZEL_RULE_GROUP(kDrillGroup, 8),
    {kUnits, UiCtlKind::Text, "", 192, 74, 60, 18},
    {kPlated, UiCtlKind::Radio, "Plated", 8, 100, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kUnplated, UiCtlKind::Radio, "Unplated", 104, 100, 90, 20},
    {kNumHits, UiCtlKind::Edit, "", 300, 100, 60, 20, kUiDlgHidden},
    {kOk, UiCtlKind::Button, "OK", 280, 130, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 352, 130, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kDrillTemplate{"SYM_DRILL_SIZE_DLG", "Drill Size Rule", 424, 162, kOk, kDrillItems,
                                   static_cast<int>(sizeof kDrillItems / sizeof kDrillItems[0])};

const UiDlgItem kSequenceItems[] = {
    TRAZEL_RULE_GROUP(kFirstGroup, 8),
    TRAZEL_RULE_GROUP(kLastGroup, 100),
    {kUnits, UiCtlKind::Text, "", 192, 166, 60, 18},
    {kPlated, UiCtlKind::Radio, "Plated", 8, 192, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kUnplated, UiCtlKind::Radio, "Unplated", 104, 192, 90, 20},
    {1054, UiCtlKind::Text, "Num Hits", 220, 194, 60, 18},
    {kNumHits, UiCtlKind::Edit, "", 300, 192, 60, 20, kUiDlgTabStop, 6},
    {kOk, UiCtlKind::Button, "OK", 280, 222, 64, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 352, 222, 64, 24, kUiDlgTabStop},
};
const UiDlgTemplate kSequenceTemplate{"DRILL_SEQ_SIZE_DLG", "Drill Sequence Rules", 424, 254, kOk,
                                      kSequenceItems, static_cast<int>(sizeof kSequenceItems / sizeof kSequenceItems[0])};
#undef TRAZEL_RULE_GROUP

// State of one open dialog. It is a local of AddTools_DrillSpecDialog, so the pointer kept in the
// window's user data is good only while that call runs.
struct DrillDlg {
    Workspace* w;
    bool sequence;
};

// Operation numbers of a group: smallest, largest, tool number, tool size in that order.
int32_t opOf(int base, int offset) { return (base == kDrillGroup ? 11009 : base == kFirstGroup ? 11013 : 11017) + offset; }

// Returns the offset of the checked radio button, not the mode number stored in a rule. With no
// button checked it falls back to kSmallest.
int checkedMode(UiWindow* d, int base)
{
    for (int m = kSmallest; m <= kToolSize; ++m)
        if (Ui_IsDlgButtonChecked(d, base + m))
            return m;
    return kSmallest;
}

// Brings labels, rank list and enabled fields in line with the checked mode. It changes no radio
// or check box, so it can run after every click. The two tool modes show the "smallest" wording,
// but on disabled controls.
void layoutGroup(UiWindow* d, int base)
{
    const int mode = checkedMode(d, base);
    const bool ranked = mode == kSmallest || mode == kLargest;
    Ui_SetDlgItemText(d, base + kSetMin, Msg_GetText(kMsg, mode == kLargest ? 4 : 3));
    Ui_SetDlgItemText(d, base + kLimitLabel, Msg_GetText(kMsg, mode == kLargest ? 2 : 1));
    // The selection has to be read before the reset empties the list. The entries are rebuilt
    // because their label depends on the mode.
    const int selected = static_cast<int>(Ui_SendDlgItem(d, base + kRank, kCbGetCurSel, 0, 0));
    Ui_SendDlgItem(d, base + kRank, kCbResetContent, 0, 0);
    const char* label = Msg_GetText(kMsg, mode == kLargest ? 11 : 12);
    for (int n = 0; n < kRanks; ++n) {
        char entry[96];
        AddTools_RankEntry(n, label, entry, sizeof entry);
        Ui_SendDlgItem(d, base + kRank, kCbAddString, 0, reinterpret_cast<UiLParam>(entry));
    }
    Ui_SendDlgItem(d, base + kRank, kCbSetCurSel, static_cast<UiWParam>(selected < 0 ? 0 : selected), 0);
    // The limit field needs both a ranked mode and Set Min. A check mark left over from a ranked
    // mode therefore does not enable it under Tool Number or Tool Size.
    const bool limit = ranked && Ui_IsDlgButtonChecked(d, base + kSetMin);
    Ui_EnableDlgItem(d, base + kSetMin, ranked);
    Ui_EnableDlgItem(d, base + kRank, ranked);
    Ui_EnableDlgItem(d, base + kLimitLabel, limit);
    Ui_EnableDlgItem(d, base + kLimit, limit);
    Ui_EnableDlgItem(d, base + kNumber, mode == kToolNumber);
    Ui_EnableDlgItem(d, base + kSize, mode == kToolSize);
}

// Shows one stored rule. The array holds the mode in [0], tool size in [1], tool number in [2],
// rank in [3] and limit in [4]; a mode outside 1 to 4 is shown as 1, smallest.
void fillGroup(UiWindow* d, Workspace* w, int base, const int32_t* rule)
{
    const int mode = rule[0] >= 1 && rule[0] <= 4 ? rule[0] : 1;
    // Stored modes 3 and 4 are tool size and tool number, the reverse of the radio order, hence
    // the table. Mode 4 in the drill group gives offset 2 and checks control 1002.
    static const int kRadio[] = {kSmallest, kSmallest, kLargest, kToolSize, kToolNumber};
    Ui_CheckRadioButton(d, base + kSmallest, base + kToolSize, base + kRadio[mode]);
    const bool limitSet = DrillSpec_LimitIsSet(rule[4]) != 0;
    Ui_CheckDlgButton(d, base + kSetMin, limitSet && mode <= 2);
    Ui_SetDlgItemText(d, base + kLimit, limitSet && mode <= 2 ? Units_FormatCurrent(w, rule[4]).text : "");
    Ui_SetDlgItemText(d, base + kSize, mode == 3 ? Units_FormatCurrent(w, rule[1]).text : "");
    char number[16] = "";
    if (mode == 4)
        std::snprintf(number, sizeof number, "%d", rule[2]);
    Ui_SetDlgItemText(d, base + kNumber, number);
    Ui_SendDlgItem(d, base + kRank, kCbSetCurSel, static_cast<UiWParam>(mode <= 2 ? rule[3] : 0), 0);
    // Comes last because it reads the radio button and the Set Min box that were set above.
    layoutGroup(d, base);
}

void fail(UiWindow* d, Workspace* w, int message, int focus)
{
    Ui_Warn(w, Msg_GetText(kMsg, message), Msg_GetText(kMsg, 5));
    Ui_SetFocus(Ui_GetDlgItem(d, focus));
}

// Checks the group and runs its operation; false (the focus on the field at fault) when refused.
bool applyGroup(UiWindow* d, Workspace* w, int base)
{
    const int mode = checkedMode(d, base);
    if (mode == kSmallest || mode == kLargest) {
        int32_t limit = 0;
        int flag = Ui_IsDlgButtonChecked(d, base + kSetMin);
        if (flag) {
            const int read = Ui_GetDlgCoord(d, base + kLimit, Units_CurrentUnit(w), &limit);
            if (read == kUiFieldBad || limit < 0) {
                fail(d, w, 8, base + kLimit);
                return false;
            }
            // Set Min with an empty or zero limit is accepted and sent as no limit, while an
            // unreadable or negative value is refused above.
            if (read == kUiFieldNoNumber || limit == 0)
                flag = 0;
        }
        // The list reports a negative index when nothing is selected; that is sent as rank 0, the
        // plain smallest or largest.
        const int rank = static_cast<int>(Ui_SendDlgItem(d, base + kRank, kCbGetCurSel, 0, 0));
        return Cmd_RunOp(w, opOf(base, mode), rank < 0 ? 0 : rank, flag, limit, 0, 0, nullptr) != 0;
    }
    if (mode == kToolSize) {
        int32_t size = 0;
        if (Ui_GetDlgCoord(d, base + kSize, Units_CurrentUnit(w), &size) != kUiFieldOk || size <= 0) {
            fail(d, w, 7, base + kSize);
            return false;
        }
        return Cmd_RunOp(w, opOf(base, mode), size, 0, 0, 0, 0, nullptr) != 0;
    }
    int32_t number = 0;
    // The same range, 1 to 99, is checked again by the operation, which a macro can reach without
    // this dialog.
    if (Ui_GetDlgInt(d, base + kNumber, &number) != kUiFieldOk || number < 1 || number > 99) {
        fail(d, w, 6, base + kNumber);
        return false;
    }
    return Cmd_RunOp(w, opOf(base, mode), number, 0, 0, 0, 0, nullptr) != 0;
}

// Compares the rules stored in the workspace, not the controls, so it reflects the dialog only
// after both groups have been applied.
bool sameRuleShown(Workspace* w)
{
    const SymDrillSpec* s = DrillSpec_Of(w);
    return s && DrillSpec_SameRule(s->first, s->last);
}

void ok(UiWindow* d, DrillDlg& st)
{
    const int sequenceGroups[] = {kFirstGroup, kLastGroup};
    const int drillGroups[] = {kDrillGroup};
    const int* groups = st.sequence ? sequenceGroups : drillGroups;
    // A refused group returns with the dialog still open, so the user can correct the field and
    // press OK again. Groups before it have already run their operation by then.
    for (int i = 0; i < (st.sequence ? 2 : 1); ++i)
        if (!applyGroup(d, st.w, groups[i]))
            return;
    if (st.sequence) {
        // Only two equal rules need a count of at least 1. When they differ the field is not read
        // and 0 is sent, which setNumHits accepts.
        int32_t hits = 0;
        if (sameRuleShown(st.w)) {
            if (Ui_GetDlgInt(d, kNumHits, &hits) != kUiFieldOk || hits < 1) {
                Ui_Warn(st.w, Msg_GetText(kMsg, 10), Msg_GetText(kMsg, 5));
                Ui_SetFocus(Ui_GetDlgItem(d, kNumHits));
                return;
            }
        }
        Cmd_RunOp(st.w, 11023, hits, 0, 0, 0, 0, nullptr);
    }
    // The operation takes 1 for plated and 0 for unplated, and stores them as drill types 2 and 3.
    Cmd_RunOp(st.w, 11069, Ui_IsDlgButtonChecked(d, kUnplated) ? 0 : 1, 0, 0, 0, 0, nullptr);
    Ui_EndDialog(d, 1);
}

void init(UiWindow* d, DrillDlg* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    // Supplies the fields when the workspace has no rules. A local is enough, since the pointer to
    // it is not used after init.
    const SymDrillSpec initial{};
    const SymDrillSpec* s = DrillSpec_Of(st->w) ? DrillSpec_Of(st->w) : &initial;
    Ui_SetDlgItemText(d, kUnits, Units_NameCurrent(st->w));
    if (st->sequence) {
        fillGroup(d, st->w, kFirstGroup, s->first);
        fillGroup(d, st->w, kLastGroup, s->last);
        char hits[16];
        std::snprintf(hits, sizeof hits, "%d", s->numHits);
        Ui_SetDlgItemText(d, kNumHits, hits);
        Ui_EnableDlgItem(d, kNumHits, DrillSpec_SameRule(s->first, s->last) != 0);
    } else {
        fillGroup(d, st->w, kDrillGroup, s->drill);
        Ui_SetDlgItemText(d, kNumHits, "");
    }
    Ui_CheckRadioButton(d, kPlated, kUnplated, s->drillType == 3 ? kUnplated : kPlated);
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        init(d, reinterpret_cast<DrillDlg*>(lParam));
        return 1;
    }
    // Null until init has stored the pointer, so messages arriving before that are left unhandled.
    auto* st = reinterpret_cast<DrillDlg*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        ok(d, *st);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    } else {
        // Offsets 0 to 4 are the four radio buttons and Set Min, the controls that change the
        // layout. A group that is not in the open dialog sends no ids, so trying all three bases
        // is harmless.
        for (int base : {kDrillGroup, kFirstGroup, kLastGroup})
            if (id >= base && id <= base + kSetMin)
                layoutGroup(d, base);
    }
    return 1;
}

int32_t drillCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    AddTools_DrillSpecDialog(w, 0);
    return 0;
}

int32_t sequenceCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    AddTools_DrillSpecDialog(w, 1);
    return 0;
}

} // namespace

// Writes the text for zero-based rank n: 0 gives the label alone, 1 gives "2nd" and the label. A
// null label counts as empty, and snprintf cuts the text to size.
void AddTools_RankEntry(int n, const char* label, char* out, int size)
{
    if (!out || size <= 0)
        return;
    if (n <= 0) {
        std::snprintf(out, static_cast<size_t>(size), "%s", label ? label : "");
        return;
    }
    const int place = n + 1;
    const char* suffix = "th";
    // Places ending in 11 to 13 keep "th": n = 10 gives "11th", whereas n = 20 gives "21st".
    if (place % 100 < 11 || place % 100 > 13)
        suffix = place % 10 == 1 ? "st" : place % 10 == 2 ? "nd" : place % 10 == 3 ? "rd" : "th";
    std::snprintf(out, static_cast<size_t>(size), "%d%s %s", place, suffix, label ? label : "");
}

int AddTools_DrillSpecDialog(Workspace* w, int sequence)
{
    if (!w)
        return 0;
    DrillDlg st{w, sequence != 0};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // Returns 1 only after OK; Cancel ends the dialog with 0. The address of st may be passed
    // because the call returns only once the dialog has closed.
    return Ui_DialogBoxParam(sequence ? &kSequenceTemplate : &kDrillTemplate, owner, proc,
                             reinterpret_cast<UiLParam>(&st)) == 1;
}

void AddTools_RegisterDrillDialogs()
{
    Cmd_RegisterImmediate(1410, drillCommand);
    Cmd_RegisterImmediate(1411, sequenceCommand);
}
