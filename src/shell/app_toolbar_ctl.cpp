// The tool bar controls: what they show and the operations their use runs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/app_services.h"
#include "shell/app_status.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_toolbar_state.h"
#include "picking/cur_cursor.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/ui/ui_window.h"
#include "edit/select/edit_options.h"

namespace {

// Turns control notifications into numbered operations or commands, and writes workspace values
// back into the controls. onCommand takes a notification and offers it to the field, list and
// reaction handlers, then to the button handler if it is a click. The handlers read the control,
// compare or step from the state held in the workspace's settings, view and draw attributes, and
// pass the result to an operation. The Tb_Show, Tb_Select and Tb_Fill functions go the other way,
// from that state to text, checks and list entries. List positions carry meaning, so the filling
// and selecting functions must agree on entry order.
constexpr int kMsgBarLabels = 553;

// Buttons and radio buttons whose use runs one operation with fixed arguments, or starts a
// command (op 0).
struct SimpleRow {
    int id;
    int32_t op;
    int32_t arg;
    int32_t command;
};

// Ids must stay unique, because runSimple stops at the first matching row. Several ids may share a
// command, as 1182, 1186 and 1220 do with 600. Button 1207 is not listed since it runs two
// operations; buttonCommand handles it.
const SimpleRow kSimple[] = {
    {1127, 10164, 0, 0},  {1148, 10552, 0, 0},  {1149, 10552, 1, 0},  {1150, 10552, 2, 0},  {1151, 10552, 3, 0},
    {1152, 10552, 4, 0},  {1164, 10550, 1, 0},  {1165, 10551, 1, 0},  {1168, 10557, 0, 0},  {1169, 10558, 0, 0},
    {1170, 10559, 1, 0},  {1160, 10515, 1, 0},  {1161, 10515, 2, 0},  {1162, 10515, 3, 0},  {1197, 10795, 0, 0},
    {1198, 10795, 1, 0},  {1200, 10821, 1, 0},  {1201, 10821, 0, 0},  {1204, 10823, 1, 0},  {1205, 10823, 0, 0},
    {1206, 10893, 1, 0},  {1144, 0, 0, 859},    {1182, 0, 0, 600},    {1186, 0, 0, 600},
    {1220, 0, 0, 600},    {1216, 0, 0, 607},    {1217, 0, 0, 1400},   {1218, 0, 0, 1401},   {1219, 0, 0, 1402},
};

// Check boxes that pass their new state to an operation.
const int kCheckOps[][2] = {{1125, 10162}, {1126, 10163}, {1131, 10303}, {1130, 10302}, {1193, 10236},
                            {1194, 10237}, {1129, 10608}, {1199, 10796}, {1166, 10553}, {1167, 10554}};

// Null when there is no workspace or main window. Tb_Window may build deferred controls on its
// first call, so code that must not trigger that tests controlsDeferred before calling this.
UiWindow* barOf(Workspace* w) { return w && w->window ? Tb_Window(w) : nullptr; }

void text(Workspace* w, int id, const char* value) { Ui_SetDlgItemText(barOf(w), id, value); }

void read(UiWindow* bar, int id, char* out, int size) { Ui_GetDlgItemText(bar, id, out, size); }

int unitOf(Workspace* w) { return w->settings->unit; }

int precisionOf(Workspace* w) { return w->settings->precision; }

constexpr int32_t kCmdFindStepImage = 573; // Panel Info > Find > Step Image

// Runs an operation with up to three numbers and a text; the two remaining numeric arguments are
// passed as 0.
int32_t runOp(Workspace* w, int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, const char* t = nullptr)
{
    return Cmd_RunOp(w, op, a1, a2, a3, 0, 0, t);
}

// The cursor is taken off the view while a control's operation may redraw it.
void hideCursor(Workspace* w) { Cur_Hide(w); }

void showCursor(Workspace* w) { Cur_Show(w); }

// "x:y" of a grid preset in the current unit, trailing zeros trimmed.
UnitsText gridText(Workspace* w, int preset)
{
    // Presets are kept per editor mode, with separate metric and English values, so switching the
    // unit picks the other pair and converts nothing.
    const WsGridPreset& p = w->settings->gridPresets[w->editorMode][preset];
    bool metric = unitOf(w) == 1;
    return Units_FormatPairTrimmed(metric ? p.xMetric : p.xEnglish, metric ? p.yMetric : p.yEnglish, unitOf(w),
                                   precisionOf(w));
}

// The list position is used directly as the preset index, which holds because Tb_FillGridList adds
// the presets in index order. The range check also covers an empty selection.
void gridSelect(Workspace* w, UiWindow* bar)
{
    int index = static_cast<int>(Ui_SendDlgItem(bar, kTbGridChooser, kCbGetCurSel, 0, 0));
    if (index < 0 || index >= kWsGridPresetCount)
        return;
    const WsGridPreset& p = w->settings->gridPresets[w->editorMode][index];
    bool metric = unitOf(w) == 1;
    runOp(w, kOpSetGrid, index, metric ? p.xMetric : p.xEnglish, metric ? p.yMetric : p.yEnglish);
}

// Takes a typed grid as the new value of the current preset. The text is parsed, written back in
// normal form and compared as text with the preset, so retyping the same grid with extra trailing
// zeros runs no operation.
void gridLeave(Workspace* w, UiWindow* bar)
{
    char typed[80] = {};
    read(bar, kTbGridChooser, typed, sizeof typed);
    int32_t x = 0;
    // The parser returns y and stores x through the pointer.
    int32_t y = Units_ParsePair(typed, &x, &y, unitOf(w));
    UnitsText shown = Units_FormatPairTrimmed(x, y, unitOf(w), precisionOf(w));
    text(w, kTbGridChooser, shown.text);
    int preset = w->settings->gridPreset[w->editorMode];
    if (std::strcmp(shown.text, gridText(w, preset).text) != 0)
        runOp(w, kOpSetGrid, preset, x, y);
}

// A typed angle: no number, or one of magnitude 1e-6 or less, becomes 90.
void angleUse(Workspace* w, UiWindow* bar, int id, int32_t op, double current)
{
    char typed[80] = {};
    read(bar, id, typed, sizeof typed);
    double angle = 0.0;
    if (std::sscanf(typed, "%lf", &angle) != 1 || !std::isfinite(angle) || std::fabs(angle) <= 1e-6) {
        angle = 90.0;
        text(w, id, "90");
    }
    // Angles travel as whole hundredths of a degree, cut off rather than rounded: 22.509 becomes
    // 2250. Comparing in the same form means that typing 22.509 while 22.5 is current changes
    // nothing.
    int32_t hundredths = static_cast<int32_t>(angle * 100.0);
    if (hundredths != static_cast<int32_t>(current * 100.0))
        runOp(w, op, hundredths);
}

void copiesLeave(Workspace* w, UiWindow* bar)
{
    char typed[80] = {};
    read(bar, 1112, typed, sizeof typed);
    int32_t copies = 0;
    // Text that is not an integer, and counts below 1, become 1 both in the field and in the
    // operation.
    if (Ui_ParseDlgInt(typed, &copies) != kUiFieldOk || copies < 1) {
        copies = 1;
        text(w, 1112, "1");
    }
    runOp(w, 10126, copies);
}

// Refuses an entry: sounds the bell, selects the whole text for retyping and puts the focus back.
// The focus messages this causes are ignored, since onCommand is still marked as reacting.
void beepAndKeep(UiWindow* bar, int id)
{
    std::fputc('\a', stderr);
    Ui_SendDlgItem(bar, id, kEmSetSel, 0, -1);
    Ui_SetFocus(Ui_GetDlgItem(bar, id));
}

void pinLeave(Workspace* w, UiWindow* bar)
{
    char typed[80] = {};
    read(bar, 1121, typed, sizeof typed);
    // Seven characters at most are accepted, so the "0" appended below always fits the buffer.
    if (std::strlen(typed) >= 8) {
        beepAndKeep(bar, 1121);
        return;
    }
    // A pin number needs at least one digit: "A" becomes "A0" and an empty field becomes "0", in
    // the field as well as in the operation's text.
    if (!std::strpbrk(typed, "0123456789")) {
        std::strcat(typed, "0");
        text(w, 1121, typed);
    }
    runOp(w, 10294, 0, 0, 0, typed);
}

// After any leading non-digits the text must be digits only and give a height above 0.
void textHeightLeave(Workspace* w, UiWindow* bar)
{
    char typed[80] = {};
    read(bar, 1156, typed, sizeof typed);
    const char* p = typed;
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    // Nothing left after skipping the prefix counts as no digits, so an empty field is refused.
    // "H125" passes as 125, while "12.5" is refused because the point is not a digit.
    bool digits = *p != '\0';
    for (const char* q = p; *q; ++q)
        digits = digits && *q >= '0' && *q <= '9';
    int32_t height = digits ? Units_ParseValue(p, unitOf(w)) : 0;
    if (!digits || height <= 0) {
        beepAndKeep(bar, 1156);
        return;
    }
    hideCursor(w);
    if (height != w->settings->textStyle.height)
        runOp(w, 10462, height);
    showCursor(w);
}

// An empty field runs nothing and leaves the current value alone. Any other text is parsed in the
// current unit and sent even if the value is unchanged.
void lengthLeave(Workspace* w, UiWindow* bar, int id, int32_t op)
{
    char typed[80] = {};
    read(bar, id, typed, sizeof typed);
    if (typed[0])
        runOp(w, op, Units_ParseValue(typed, unitOf(w)));
}

// Runs the operation with the number read from the selected entry's text, not with its position.
// With "%d" an entry starting "12 " gives 12 and the rest is ignored. No selection, no leading
// number, or the number 0 runs nothing.
void listNumberSelect(Workspace* w, UiWindow* bar, int id, int32_t op, const char* format)
{
    int index = static_cast<int>(Ui_SendDlgItem(bar, id, kCbGetCurSel, 0, 0));
    if (index < 0)
        return;
    char entry[256] = {};
    Ui_SendDlgItem(bar, id, kCbGetLbText, static_cast<UiWParam>(index), reinterpret_cast<UiLParam>(entry));
    int number = 0;
    char letter[2] = {};
    // A format whose second character is '1' reads one letter before the number. If only the
    // letter matches, number stays 0 and the test below stops the operation.
    bool letterFirst = format[1] == '1';
    int got = letterFirst ? std::sscanf(entry, format, letter, &number) : std::sscanf(entry, format, &number);
    if (got >= 1 && number != 0)
        runOp(w, op, number);
}

// Returns 0 for an id that is not a check box in the table, so 0 cannot serve as an operation
// number there.
int checkOp(int id)
{
    for (const auto& row : kCheckOps) {
        if (row[0] == id)
            return row[1];
    }
    return 0;
}

bool runSimple(Workspace* w, int id)
{
    for (const SimpleRow& row : kSimple) {
        if (row.id != id)
            continue;
        if (row.op)
            runOp(w, row.op, row.arg);
        else
            Cmd_Start(w, row.command);
        return true;
    }
    return false;
}

// Combo boxes and edit fields report losing the focus with different codes, and the fields handled
// here are of both kinds.
bool leaving(uint32_t code) { return code == kCbnKillFocus || code == kEnKillFocus; }

// Returns 1 for its own ids whatever the code, so notifications it ignores, such as those sent
// during typing, do not reach the later handlers.
int fieldCommand(Workspace* w, UiWindow* bar, int id, uint32_t code)
{
    switch (id) {
    case kTbGridChooser:
        if (code == kCbnSelChange)
            gridSelect(w, bar);
        else if (leaving(code))
            gridLeave(w, bar);
        return 1;
    case 1111:
    case 1136:
        if (code == kCbnSelChange || leaving(code)) {
            // Field 1111 pairs operation 10464 with angles[0], and 1136 pairs 10504 with
            // angles[1]; Tb_ShowRotAngle and Tb_ShowTurnAngle display the same two slots.
            angleUse(w, bar, id, id == 1111 ? 10464 : 10504, w->view->angles[id == 1111 ? 0 : 1]);
        }
        return 1;
    case 1112:
        if (leaving(code))
            copiesLeave(w, bar);
        return 1;
    case 1121:
        if (leaving(code))
            pinLeave(w, bar);
        return 1;
    case 1156:
        if (leaving(code))
            textHeightLeave(w, bar);
        return 1;
    case 1118:
    case 1209:
    case 1211:
        if (leaving(code))
            lengthLeave(w, bar, id, id == 1118 ? 10150 : id == 1209 ? 10895 : 10896);
        return 1;
    default:
        return 0;
    }
}

// Claims selection changes only; other codes from these lists return 0 and go on to reactCommand.
int listCommand(Workspace* w, UiWindow* bar, int id, uint32_t code)
{
    if (code != kCbnSelChange)
        return 0;
    switch (id) {
    case 1185:
        listNumberSelect(w, bar, id, 10888, "%d");
        return 1;
    case 1192:
        listNumberSelect(w, bar, id, 10889, "%d");
        return 1;
    case 1213:
    case 1215:
        listNumberSelect(w, bar, id, id == 1213 ? 10897 : 10898, "%d");
        return 1;
    case 1227:
        // The operation must run before the resume below, so that the waiting command continues
        // after the choice has been passed on.
        listNumberSelect(w, bar, id, 11079, "%d");
        // The Find Step Image command waits on the list: it takes the choice as a resume.
        if (w->command && w->command->commandId == kCmdFindStepImage)
            Cmd_DispatchInteractive(w, 0, 0, kCmdEventResume);
        return 1;
    default:
        return 0;
    }
}

int buttonCommand(Workspace* w, UiWindow* bar, int id)
{
    DrawAttr* attr = w->drawAttr;
    switch (id) {
    case 1106:
        hideCursor(w);
        // Steps through the modes 0, 1, 2 and back to 0, starting from the value Tb_ShowOrtho last
        // stored.
        runOp(w, 10058, (w->view->orthoMode + 1) % 3);
        showCursor(w);
        return 1;
    case 1110:
        hideCursor(w);
        runOp(w, 10127, Edit_MirrorAxis(w) == 1 ? 2 : 1); // from the "Vertical" shown when never chosen
        showCursor(w);
        return 1;
    case 1115:
        // The operation receives the bit's new value, not a toggle request: 0 when bit 0x02 is set
        // now, otherwise 2. Button 1116 does the same with 0x80. Without draw attributes the click
        // is taken but does nothing.
        if (attr)
            runOp(w, 10148, (attr->fill & 0x02) ? 0 : 2);
        return 1;
    case 1116:
        if (attr)
            runOp(w, 10149, (attr->fill & 0x80) ? 0 : 0x80);
        return 1;
    case 1128:
        Tb_SelectionFilterDialog(w);
        App_FocusMain(w);
        return 1;
    case 1143:
        Cmd_SendEvent(w, 0, 0, 3);
        return 1;
    case 1221:
    case 1223:
        Cmd_Start(w, id == 1221 ? 1410 : 1411);
        Cmd_ResumeSuspended(w);
        return 1;
    default:
        break;
    }
    // Check boxes are looked up before the simple rows, and the state passed is the one the box
    // has at the time of the call.
    if (int op = checkOp(id)) {
        runOp(w, op, Ui_IsDlgButtonChecked(bar, id));
        return 1;
    }
    if (runSimple(w, id))
        return 1;
    // After 10893 is run with 0, the present state of check box 1199 is sent again through 10796,
    // the operation that box runs itself.
    if (id == 1207) {
        runOp(w, 10893, 0);
        runOp(w, 10796, Ui_IsDlgButtonChecked(bar, 1199));
        return 1;
    }
    return 0; // labels, and the pattern list and "Find", which the tool bar does not handle
}

} // namespace

namespace app_toolbar {

// Returns 1 when a handler took the notification and 0 otherwise, including for ids outside the
// control range and for notifications that arrive during a reaction.
int onCommand(Workspace* w, UiWindow* bar, int id, uint32_t code)
{
    // A reaction that moves the focus makes a field lose it again; that is not the user leaving.
    bool& reacting = state(w).reacting;
    if (id < kTbFirstControl || id > kTbLastControl || reacting)
        return 0;
    reacting = true;
    // The order matters: the first handler to return nonzero ends the chain, so reactCommand never
    // sees the ids fieldCommand claims.
    int handled = fieldCommand(w, bar, id, code) || listCommand(w, bar, id, code) || reactCommand(w, bar, id, code);
    if (!handled && code == kBnClicked)
        handled = buttonCommand(w, bar, id);
    // The focus moves to the main window while reacting is still set. Otherwise choosing a grid
    // preset would be followed by a focus loss that runs gridLeave on the same field.
    if (code == kBnClicked || code == kCbnSelChange || code == kCbnCloseUp)
        App_FocusMain(w);
    reacting = false;
    return handled;
}

void fillChoosers(Workspace* w)
{
    // While the controls are deferred, this returns before the first barOf call, which would build
    // them. The two lists filled here are still brought up to date.
    if (controlsDeferred(w)) {
        Tb_FillDcodeList(w);
        Tb_RefreshLayerList(w);
        return;
    }
    // Entries are added without emptying the lists first, so a second call on the same controls
    // would repeat them.
    for (int id : {1111, 1136}) {
        for (const char* angle : {"30", "45", "90", "180", "-30", "-45"})
            Ui_SendDlgItem(barOf(w), id, kCbAddString, 0, reinterpret_cast<UiLParam>(angle));
    }
    // Tb_SelectMinAngle and Tb_SelectMaxAngle select by position, so the order of these two lists
    // must match the indexes they compute.
    for (const char* a : {"90", "75", "60", "45"})
        Ui_SendDlgItem(barOf(w), 1213, kCbAddString, 0, reinterpret_cast<UiLParam>(a));
    for (const char* a : {"90", "105", "120", "135"})
        Ui_SendDlgItem(barOf(w), 1215, kCbAddString, 0, reinterpret_cast<UiLParam>(a));
    // The D-code list drops wider than its box, except where it lists no apertures.
    if (w->editorMode != kEditorCustomAperture && w->editorMode != kEditorNc) {
        UiRect r {};
        Ui_GetCtlRect(barOf(w), 1105, &r);
        // The dropped list is one and a half times the box's width: a box 100 pixels wide drops
        // 150.
        Ui_SendDlgItem(barOf(w), 1105, kCbSetDroppedWidth, static_cast<UiWParam>((r.right - r.left) * 3 / 2), 0);
    }
    Tb_FillDcodeList(w);
    Tb_RefreshLayerList(w);
    Tb_FillGridList(w);
    fillLayerSpecs(w);
}

} // namespace app_toolbar

void Tb_FillGridList(Workspace* w)
{
    // The deferred test comes first so that a mere refresh does not build the controls through
    // barOf.
    UiWindow* bar = app_toolbar::controlsDeferred(w) ? nullptr : barOf(w);
    if (!bar)
        return;
    Ui_SendDlgItem(bar, kTbGridChooser, kCbResetContent, 0, 0);
    for (int i = 0; i < kWsGridPresetCount; ++i)
        Ui_SendDlgItem(bar, kTbGridChooser, kCbAddString, 0, reinterpret_cast<UiLParam>(gridText(w, i).text));
    // Each editor mode remembers its own current preset, so the selection follows the mode.
    int preset = w->settings->gridPreset[w->editorMode];
    Ui_SendDlgItem(bar, kTbGridChooser, kCbSetCurSel, static_cast<UiWParam>(preset), 0);
}

void Tb_RefreshGridList(Workspace* w) { Tb_FillGridList(w); }

// Shows the width in the current unit, with the unit's name in 1119. lengthLeave reads 1118 back
// in that same unit, so both must be refreshed after a unit change.
void Tb_ShowWidth(Workspace* w)
{
    if (!barOf(w) || !w->drawAttr)
        return;
    text(w, 1118, Units_FormatValueTrimmed(w->drawAttr->width, unitOf(w), precisionOf(w)).text);
    text(w, 1119, Units_Name(unitOf(w)));
}

void Tb_ShowRotAngle(Workspace* w)
{
    char value[32];
    // Two decimals match the hundredths that angleUse compares: 22.5 shows as "22.50".
    std::snprintf(value, sizeof value, "%.2f", w->view->angles[0]);
    text(w, 1111, value);
}

void Tb_ShowTurnAngle(Workspace* w)
{
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", w->view->angles[1]);
    text(w, 1136, value);
}

void Tb_ShowCopies(Workspace* w)
{
    char value[16];
    std::snprintf(value, sizeof value, "%d", App_ShellServices().toolBarCopies(w));
    text(w, 1112, value);
}

// Stores the mode as well as showing it, because the next click on 1106 steps from the stored
// value. Mode 0 takes label 6, mode 1 label 5 and any other mode label 4.
void Tb_ShowOrtho(Workspace* w, int mode)
{
    w->view->orthoMode = mode;
    text(w, 1106, Msg_GetText(kMsgBarLabels, mode == 0 ? 6 : mode == 1 ? 5 : 4));
}

// Any axis other than 1 shows label 8, in line with button 1110, which moves to 1 from any value
// but 1.
void Tb_ShowMirrorAxis(Workspace* w) { text(w, 1110, Msg_GetText(kMsgBarLabels, w->view->editState.mirrorAxis == 1 ? 7 : 8)); }

void Tb_ShowPolarity(Workspace* w)
{
    if (w->drawAttr)
        text(w, 1115, Msg_GetText(kMsgBarLabels, (w->drawAttr->fill & 0x02) ? 9 : 10));
}

void Tb_ShowEndCap(Workspace* w)
{
    if (w->drawAttr)
        text(w, 1116, Msg_GetText(kMsgBarLabels, (w->drawAttr->fill & 0x80) ? 25 : 24));
}

void Tb_ShowSelectionChecks(Workspace* w)
{
    int32_t textPoly = w->view->optionMasks[0];
    // Each box mirrors one bit of the mask: 0x24 checks 1125 (0x4) and 1130 (0x20) and clears the
    // other four.
    const int bits[][2] = {{1125, 0x4}, {1126, 0x8}, {1131, 0x10}, {1130, 0x20}, {1193, 0x200}, {1194, 0x400}};
    for (const auto& b : bits)
        Ui_CheckDlgButton(barOf(w), b[0], (textPoly & b[1]) ? 1 : 0);
}

void Tb_SelectMinAngle(Workspace* w, int angle)
{
    // Picks the nearest of 90, 75, 60 and 45, with limits about halfway between neighbours: 83
    // selects 90, 82 selects 75, and anything below 53 selects 45.
    int index = angle >= 83 ? 0 : angle >= 68 ? 1 : angle >= 53 ? 2 : 3;
    Ui_SendDlgItem(barOf(w), 1213, kCbSetCurSel, static_cast<UiWParam>(index), 0);
}

void Tb_SelectMaxAngle(Workspace* w, int angle)
{
    // The same for 90, 105, 120 and 135 going upwards: 97 selects 90, 98 selects 105, and anything
    // above 127 selects 135.
    int index = angle <= 97 ? 0 : angle <= 112 ? 1 : angle <= 127 ? 2 : 3;
    Ui_SendDlgItem(barOf(w), 1215, kCbSetCurSel, static_cast<UiWParam>(index), 0);
}
