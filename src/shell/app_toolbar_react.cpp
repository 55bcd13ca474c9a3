// The reactions of the tool bar's lists, layer buttons, part and symbol placement, NC and editor
// controls. Each use runs its numbered operation through the dispatcher, so that it is recorded
// as a macro statement; an operation whose subsystem is not built is reported by the dispatcher.
#include <cstring>

#include "apertures/ap_services.h"
#include "apertures/dcode_number.h"
#include "model/aperture_base.h"
#include "shell/app_file_menu.h"
#include "shell/app_services.h"
#include "shell/app_status.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "shell/internal/app_toolbar_state.h"
#include "model/cmpst.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/units.h"
#include "platform/ui/ui_window.h"
#include "polygons/poly_dialogs.h"

namespace {

// Turns notifications from the tool bar's controls into numbered operations, and shows settings in
// those controls. reactCommand offers a notification to the lists, then the fields, then the
// buttons, and stops at the first that takes it. Handlers read the control, check the input and
// run an operation without storing the new value in the tool bar state; the Tb_Show functions do
// that for the values they keep. Buttons that step or toggle start from this stored state, so it
// must follow each change of the setting.
constexpr int kMsgBarLabels = 553;

using app_toolbar::listEntry;
using app_toolbar::state;

constexpr int kTextSize = 80;

int32_t runOp(Workspace* w, int32_t op, int32_t a1 = 0, const char* t = nullptr)
{
    return Cmd_RunOp(w, op, a1, 0, 0, 0, 0, t);
}

// An operation run with the interactive command suspended around it.
void runSuspended(Workspace* w, int32_t op, int32_t a1 = 0, const char* t = nullptr)
{
    Cmd_SuspendCurrent(w);
    runOp(w, op, a1, t);
    Cmd_ResumeSuspended(w);
}

AppShellServices& services() { return App_ShellServices(); }

// 0 when no command runs, which matches none of the command ids compared below.
int32_t runningCommand(Workspace* w) { return w->command ? w->command->commandId : 0; }

bool macroRuns(Workspace* w) { return w->command && w->command->busy; }

bool hasBlank(const char* text) { return std::strpbrk(text, " \t") != nullptr; }

void warn(Workspace* w, int text, int caption)
{
    Ui_Warn(w, Msg_GetText(kMsgBarLabels, text), caption ? Msg_GetText(kMsgBarLabels, caption) : "");
}

// Returns 0 both when nothing is selected and when the text does not fit the format. That works
// because the labels count from 1: "C3: TOP" read with "C%d" gives 3.
int selectedNumber(UiWindow* bar, int id, const char* format)
{
    char entry[kTextSize];
    int number = 0;
    if (listEntry(bar, id, entry, sizeof entry) >= 0 && std::sscanf(entry, format, &number) != 1)
        number = 0;
    return number;
}

void layerSelect(Workspace* w, UiWindow* bar)
{
    if (Cmpst_ModeActive(w)) {
        int number = selectedNumber(bar, 1104, "C%d");
        if (number < 1)
            return;
        Cmd_SuspendCurrent(w);
        // The label's number is one above the composite's, so "C3" passes 2.
        runOp(w, 10038, number - 1);
        runOp(w, 10060);
        // While a command is marked busy, as during a macro, no redraw is started from here.
        if (!macroRuns(w))
            Cmd_Start(w, kCmdRedraw);
        Cmd_ResumeSuspended(w);
        return;
    }
    // Layer labels are not parsed: Tb_FillLayerList skips no layer, so the position is the list
    // index. The operation, however, takes the layer's number, which need not equal that index.
    int index = static_cast<int>(Ui_SendDlgItem(bar, 1104, kCbGetCurSel, 0, 0));
    if (Layer* layer = Layer_GetByIndex(Layer_CurrentList(w), index))
        runOp(w, 10001, Layer_GetNumber(layer));
}

void dcodeSelect(Workspace* w, UiWindow* bar)
{
    char entry[kTextSize];
    char letter[2] = {};
    int number = 0;
    // %1s takes the leading letter alone and %d the number after it, so "D10" gives 10. Both have
    // to be read for the entry to count.
    if (listEntry(bar, 1105, entry, sizeof entry) < 0 || std::sscanf(entry, "%1s%d", letter, &number) != 2)
        return;
    // Choosing the D-code that is already current runs nothing, which also avoids a needless macro
    // statement.
    if (number == 0 || number == ApBase_DcodeIndexToNumber(Dcode_Current(w)))
        return;
    runSuspended(w, 10000, number);
    if (!macroRuns(w))
        Dcode_SyncToolbar(w);
}

void padstackSelect(Workspace* w, UiWindow* bar)
{
    // No selection or an unreadable label gives 0 and so index -1, which the next test rejects.
    int index = selectedNumber(bar, 1134, "%d") - 1;
    if (index < 0 || runningCommand(w) == 313)
        return;
    const Padstack* current = w->view->currentPadstack;
    if (!current || current->index != index)
        runOp(w, 10002, index);
}

// The size bounds the text handed to the operation, terminator included, and must not exceed
// kTextSize. An unselected or blank entry runs nothing.
void textSelect(Workspace* w, UiWindow* bar, int id, int32_t op, int size)
{
    char entry[kTextSize];
    if (listEntry(bar, id, entry, size) >= 0 && !Str_IsBlank(entry))
        runOp(w, op, 0, entry);
}

// Returns 1 for an id it knows even if no operation was run, so the notification is not offered to
// the field and button handlers.
int listChosen(Workspace* w, UiWindow* bar, int id)
{
    switch (id) {
    case 1104: layerSelect(w, bar); return 1;
    case 1105: dcodeSelect(w, bar); return 1;
    case 1134: padstackSelect(w, bar); return 1;
    // 16 leaves 15 characters of a net name, the same bound that netNameLeave uses for typed
    // names.
    case 1122: textSelect(w, bar, id, 10169, 16); return 1;
    case 1138: textSelect(w, bar, id, 10443, kTextSize); return 1;
    case 1154: textSelect(w, bar, id, 10363, kTextSize); return 1;
    case 1229: textSelect(w, bar, id, 11080, kTextSize); return 1;
    case 1224: {
        int index = static_cast<int>(Ui_SendDlgItem(bar, id, kCbGetCurSel, 0, 0));
        // Positions 0 to 3 stand for the choices 1 to 4.
        if (index >= 0)
            runOp(w, 11021, index + 1);
        return 1;
    }
    case 1179:
        if (int number = selectedNumber(bar, id, "%d"))
            runOp(w, 10581, number);
        return 1;
    default:
        return 0;
    }
}

// A typed name is refused when empty or holding a blank; the last accepted one then returns.
void netNameLeave(Workspace* w, UiWindow* bar)
{
    char typed[kTextSize] = {};
    Ui_GetDlgItemText(bar, 1122, typed, 16);
    if (Str_IsBlank(typed) || hasBlank(typed)) {
        warn(w, Str_IsBlank(typed) ? 22 : 18, Str_IsBlank(typed) ? 0 : 21);
        Ui_SetDlgItemText(bar, 1122, state(w).lastNetName);
        return;
    }
    runOp(w, 10169, 0, typed);
}

void refdesLeave(Workspace* w, UiWindow* bar)
{
    char typed[kTextSize] = {};
    Ui_GetDlgItemText(bar, 1140, typed, sizeof typed);
    bool refused = Str_IsBlank(typed) || hasBlank(typed);
    if (refused)
        warn(w, Str_IsBlank(typed) ? 26 : 18, Str_IsBlank(typed) ? 0 : 23);
    else
        refused = services().refdesInUse(w, typed) != 0;
    // Bad form and a name already in use end the same way, with the last shown name put back.
    if (refused) {
        Ui_SetDlgItemText(bar, 1140, state(w).lastRefdes);
        return;
    }
    // Just two commands take the name. Under any other command the accepted text stays in the
    // field and no operation runs.
    if (runningCommand(w) == 203)
        runOp(w, 10123, 0, typed);
    else if (runningCommand(w) == 660)
        runOp(w, 10450, 0, typed);
}

void deviceLeave(Workspace* w, UiWindow* bar)
{
    char typed[kTextSize] = {};
    Ui_GetDlgItemText(bar, 1142, typed, sizeof typed);
    // No last value is kept for this field, so refused text is cleared. Leaving it empty is
    // accepted without a warning and runs nothing.
    if (Str_IsBlank(typed) || hasBlank(typed)) {
        if (!Str_IsBlank(typed))
            warn(w, 18, 19);
        Ui_SetDlgItemText(bar, 1142, "");
        return;
    }
    runOp(w, 10122, 0, typed);
}

int fieldUse(Workspace* w, UiWindow* bar, int id, uint32_t code)
{
    // Combo boxes and edit fields report the loss of focus with different codes, and both kinds
    // are handled here.
    bool leave = code == kCbnKillFocus || code == kEnKillFocus;
    char typed[kTextSize] = {};
    switch (id) {
    case 1122:
        if (leave)
            netNameLeave(w, bar);
        return code == kCbnSelChange ? 0 : 1;
    case 1140:
        if (code == kEnSetFocus)
            Ui_SendDlgItem(bar, 1140, kEmSetSel, 0, -1);
        else if (leave)
            refdesLeave(w, bar);
        return 1;
    case 1142:
        if (leave)
            deviceLeave(w, bar);
        return 1;
    case 1189:
    case 1203:
        // These two fields act on each change of their text, not on leaving, so typing three
        // characters runs the operation three times.
        if (code == kEnChange) {
            Ui_GetDlgItemText(bar, id, typed, sizeof typed);
            runOp(w, id == 1189 ? 10956 : 10820, 0, typed);
        }
        return 1;
    default:
        return 0;
    }
}

void copyToLayers(Workspace* w)
{
    Sb_SetPrompt(w, Msg_GetText(kMsgBarLabels, 16));
    // The command stays suspended while the dialog is open, and is resumed whether the dialog was
    // accepted or cancelled.
    Cmd_SuspendCurrent(w);
    if (services().layerCopyToDialog(w))
        runOp(w, 10130);
    Cmd_ResumeSuspended(w);
}

void moveToLayer(Workspace* w)
{
    Sb_SetPrompt(w, Msg_GetText(kMsgBarLabels, 17));
    int choice = 0;
    if (!services().layerListDialog(w, &choice))
        return;
    // A positive choice is the layer number plus one, so 3 means layer number 2; otherwise the
    // current drawing layer is taken.
    int32_t number = choice > 0 ? choice - 1 : Layer_GetNumber(w->drawAttr ? w->drawAttr->layer : nullptr);
    runSuspended(w, 10132, number);
}

// The turn and mirror buttons act on the running placement command.
void turnOrMirror(Workspace* w, int id)
{
    bool turn = id == 1135;
    switch (runningCommand(w)) {
    case 203: runOp(w, turn ? 10364 : 10365); break;
    case 251:
    case 252:
    case 655:
        if (turn)
            runOp(w, 10505);
        else
            runOp(w, 10506, (w->settings->textStyle.flags & 1) ? 0 : 1);
        break;
    // This command can be turned but not mirrored, so the mirror button does nothing.
    case 265:
        if (turn)
            runOp(w, 11081);
        break;
    case 660: runOp(w, turn ? 10448 : 10449); break;
    default: break;
    }
}

// Command 655 gets its operation without the box's state, while 660 is told whether the box is
// checked.
void inlineCheck(Workspace* w, UiWindow* bar)
{
    if (runningCommand(w) == 655)
        runOp(w, 10295);
    else if (runningCommand(w) == 660)
        runOp(w, 10447, Ui_IsDlgButtonChecked(bar, 1124));
}

void selectAll(Workspace* w)
{
    bool editing = services().isPickEditCommand(runningCommand(w)) != 0;
    runOp(w, editing ? 10751 : 10752);
}

// The probe and fixture editors' buttons, with their help contexts.
void fixtureButton(Workspace* w, int id)
{
    static const int kContexts[][2] = {{1157, 100007}, {1172, 100001}, {1158, 100008}, {1171, 100000},
                                       {1173, 100002}, {1174, 100003}, {1175, 100004}, {1177, 100005},
                                       {1178, 100006}};
    for (const auto& row : kContexts) {
        if (row[0] == id)
            App_SetHelpId(w, row[1]);
    }
    // The help context must be set before this call, to hold while the service runs. Afterwards it
    // goes to 0, not back to an earlier value.
    services().fixtureButton(w, id);
    App_SetHelpId(w, 0);
}

void probeFilter(Workspace* w)
{
    Cmd_SuspendCurrent(w);
    // The design is marked as modified only if the dialog was accepted; the command is resumed in
    // both cases.
    if (services().probeFilterDialog(w))
        App_SetModified(w);
    Cmd_ResumeSuspended(w);
}

int buttonUse(Workspace* w, UiWindow* bar, int id)
{
    switch (id) {
    case 1113: copyToLayers(w); return 1;
    case 1114: moveToLayer(w); return 1;
    // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0. The stored type changes when
    // Tb_ShowArcType is called, not here. The pin type button below steps the same way.
    case 1184: runOp(w, 10300, (state(w).arcType + 1) % 3); return 1;
    case 1132: runOp(w, 10304, (state(w).pinType + 1) % 3); return 1;
    case 1124: inlineCheck(w, bar); return 1;
    case 1153: selectAll(w); return 1;
    case 1135:
    case 1137: turnOrMirror(w, id); return 1;
    case 1146: services().renamePatternDialog(w); return 1;
    case 1196: PolyDlg_AreaFillSettings(w); App_FocusMain(w); return 1;
    case 1187: runOp(w, 10957, state(w).textOrientation ? 0 : 1); return 1;
    case 1190: runOp(w, 10909, state(w).circleInside ? 0 : 1); return 1;
    // Any direction other than 1 goes to 1, and 1 goes to 0.
    case 1191: runOp(w, 10908, state(w).circleDirection != 1 ? 1 : 0); return 1;
    case 1159: probeFilter(w); return 1;
    case 1157: case 1158: case 1171: case 1172: case 1173: case 1174: case 1175: case 1177: case 1178:
        fixtureButton(w, id);
        return 1;
    case 1163: case 1176: case 1181: case 1225: case 1230:
        File_ExitCommand(w);
        return 1;
    default:
        return 0;
    }
}

void text(Workspace* w, int id, const char* value) { Ui_SetDlgItemText(Tb_Window(w), id, value); }

void radio(Workspace* w, int first, int second, bool firstOn)
{
    Ui_CheckDlgButton(Tb_Window(w), first, firstOn ? 1 : 0);
    Ui_CheckDlgButton(Tb_Window(w), second, firstOn ? 0 : 1);
}

} // namespace

void Tb_RegisterApertureServices()
{
    Ap_Services().refreshDcodeList = Tb_RefreshDcodeList;
    // The service passes a position in the box, not a D-code number or index.
    Ap_Services().selectToolbarDcode = [](Workspace* w, int position) {
        Ui_SendDlgItem(Tb_Window(w), 1105, kCbSetCurSel, static_cast<UiWParam>(position), 0);
    };
}

namespace app_toolbar {

int reactCommand(Workspace* w, UiWindow* bar, int id, uint32_t code)
{
    // Lists come first because 1122 is both a list and a typed field: picking an entry must run
    // the list's reaction, while leaving the field goes to fieldUse.
    if (code == kCbnSelChange && listChosen(w, bar, id))
        return 1;
    if (fieldUse(w, bar, id, code))
        return 1;
    return code == kBnClicked ? buttonUse(w, bar, id) : 0;
}

} // namespace app_toolbar

void Tb_ShowArcType(Workspace* w, int type)
{
    // An unknown type becomes 0. This keeps the text number below within 27 to 29 and gives the
    // stepping button a valid start.
    state(w).arcType = type >= 0 && type <= 2 ? type : 0;
    text(w, 1184, Msg_GetText(kMsgBarLabels, 27 + state(w).arcType));
}

void Tb_ShowPinType(Workspace* w, int type)
{
    // Limited to 0 to 2, so the caption comes from texts 13 to 15.
    state(w).pinType = type >= 0 && type <= 2 ? type : 0;
    text(w, 1132, Msg_GetText(kMsgBarLabels, 13 + state(w).pinType));
}

void Tb_ShowPinNumber(Workspace* w, const char* value)
{
    text(w, 1121, value ? value : "");
    // The setting may be the value shown: copying it onto itself would overlap.
    if (value != w->settings->pinName)
        Str_CopyN(w->settings->pinName, value ? value : "", sizeof w->settings->pinName);
}

// Stores the setting without touching the field, whereas Tb_ShowPinNumber does both; the running
// command is suspended during the change.
void Tb_SetPinNumber(Workspace* w, const char* value)
{
    Cmd_SuspendCurrent(w);
    Str_CopyN(w->settings->pinName, value ? value : "", sizeof w->settings->pinName);
    Cmd_ResumeSuspended(w);
}

void Tb_SetInlineCheck(Workspace* w, int on) { Ui_CheckDlgButton(Tb_Window(w), 1124, on ? 1 : 0); }

void Tb_SetSmtOnlyCheck(Workspace* w, int on) { Ui_CheckDlgButton(Tb_Window(w), 1129, on ? 1 : 0); }

void Tb_ShowTextHeight(Workspace* w)
{
    if (w->editorMode == kEditorCustomAperture)
        return;
    text(w, 1156, Units_FormatValue(w->settings->textStyle.height, w->settings->unit, w->settings->precision).text);
}

void Tb_ShowRefdes(Workspace* w, const char* value)
{
    text(w, 1140, value ? value : "");
    // Kept so that refdesLeave can put it back when a typed name is refused.
    Str_CopyN(state(w).lastRefdes, value ? value : "", sizeof state(w).lastRefdes);
}

void Tb_ShowTextOrientation(Workspace* w, int flag)
{
    state(w).textOrientation = flag ? 1 : 0;
    text(w, 1187, Msg_GetText(kMsgBarLabels, flag ? 7 : 8));
}

void Tb_ShowCircleSide(Workspace* w, int inside)
{
    state(w).circleInside = inside ? 1 : 0;
    text(w, 1190, Msg_GetText(kMsgBarLabels, inside ? 31 : 30));
}

void Tb_ShowCircleDir(Workspace* w, int direction)
{
    // Stored as given, not reduced to 0 or 1. Both the caption and the button compare it with 1,
    // so other values count as the second direction.
    state(w).circleDirection = direction;
    text(w, 1191, Msg_GetText(kMsgBarLabels, direction == 1 ? 32 : 33));
}

// The first button stands for arc being 0, hence the negation.
void Tb_ShowSegType(Workspace* w, int arc) { radio(w, 1197, 1198, !arc); }

void Tb_ShowTangential(Workspace* w, int on) { Ui_CheckDlgButton(Tb_Window(w), 1199, on ? 1 : 0); }

void Tb_ShowMsgPos(Workspace* w, int before) { radio(w, 1200, 1201, before != 0); }

void app_toolbar::showUnplatedCaption(Workspace* w)
{
    const Layer* layer = w->drawAttr ? w->drawAttr->layer : nullptr;
    // Text 39 needs a current layer whose ncKind is 0; no layer at all gives text 38.
    text(w, 1205, Msg_GetText(kMsgBarLabels, layer && layer->ncKind == 0 ? 39 : 38));
}

void Tb_ShowPlated(Workspace* w, int plated)
{
    radio(w, 1204, 1205, plated != 0);
    // The caption of 1205 depends on the current layer and not on plated, so it is brought up to
    // date here as well.
    app_toolbar::showUnplatedCaption(w);
}

void Tb_ShowFirstLast(Workspace* w, int first) { radio(w, 1206, 1207, first != 0); }

void Tb_ShowBackoff(Workspace* w, int32_t length)
{
    // The exact length is kept next to the text, which is formatted in the chosen unit and
    // precision and may have lost digits.
    state(w).backoff = length;
    text(w, 1209, Units_FormatValueTrimmed(length, w->settings->unit, w->settings->precision).text);
}

void Tb_ShowRadius(Workspace* w, int32_t length)
{
    state(w).radius = length;
    text(w, 1211, Units_FormatValueTrimmed(length, w->settings->unit, w->settings->precision).text);
}
