// The selection changes of the NC editor's Edit > Change menu: Drill Hit (1204), Mill Tab (1205),
// Compensation (1260), Pilot Holes (1261) and Tool (1262). The user selects NC objects of the
// active layer (Mill Tab: of every shown NC layer); each completed selection opens the command's
// dialog, whose OK issues the operation that changes every selected object. While a macro plays
// no dialog opens: the replayed operation applies to the selection.
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nc_props_dlg.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Serves five interactive commands through one handler, selectionCommand, which tells them apart
// by the route's id. On each event it aims the pick filter at the layers and object kinds of the
// command, then passes the event to the selection code. A completed selection goes to completed,
// which runs the matching dialog; its OK issues one operation on the whole selection. The
// NcPathEditRecord holds the filter, the selection progress and the last dialog values between
// events. A filter that is null means that no command is running.
enum : int32_t { kCmdDrillHit = 1204, kCmdMillTab = 1205, kCmdComp = 1260, kCmdPilot = 1261, kCmdTool = 1262 };
enum : int32_t { kOpDrillHit = 10773, kOpMillTab = 10774, kOpComp = 10885, kOpPilot = 10886, kOpTool = 10887 };
// kNone, kRight and kLeft must stay consecutive, as initComp passes kNone and kLeft as the ends of
// the radio range. The same goes for kPlated and kUnplated.
enum : int {
    kTool = 1001, kPilot = 1004, kNone = 1005, kRight = 1006, kLeft = 1007, kIndex = 1009, kOk = 1021,
    kCancel = 1022, kTab = 1023, kPlated = 1024, kUnplated = 1025,
};
constexpr int kMsgSel = 765, kMsgProp = 766;
constexpr int kEmptyWarnAfter = 4;

std::string sel(int n) { return nct::text(kMsgSel, n); }
std::string prop(int n) { return nct::text(kMsgProp, n); }

// What a dialog needs, handed over by address as the init parameter; runDialog keeps it on its
// stack while the dialog is open. Values written through r outlast the dialog and become the
// defaults of the next one.
struct Dlg {
    Workspace* w;
    Layer* layer;
    int32_t command;
    NcPathEditRecord* r;
};

#define OK_CANCEL(y) {kOk, UiCtlKind::Button, "OK", 40, (y), 76, 24, kUiDlgTabStop}, \
                     {kCancel, UiCtlKind::Button, "Cancel", 130, (y), 76, 24, kUiDlgTabStop}
// items must be a real array and not a pointer, since the item count comes from sizeof.
#define TEMPLATE(name, caption, height, items) \
    UiDlgTemplate{name, caption, 250, height, kOk, items, static_cast<int>(sizeof items / sizeof items[0])}
const UiDlgItem kHitItems[] = {
    {0, UiCtlKind::Text, "Tool:", 8, 10, 60, 16},
    {kTool, UiCtlKind::ComboList, "", 72, 8, 170, 160, kUiDlgTabStop | kUiDlgGroup},
    {kPlated, UiCtlKind::Radio, "Plated", 16, 40, 100, 16, kUiDlgTabStop | kUiDlgGroup},
    {kUnplated, UiCtlKind::Radio, "Unplated", 120, 40, 120, 16},
    OK_CANCEL(70),
};
const UiDlgItem kTabItems[] = {
    {0, UiCtlKind::Text, "New Mill Tab:", 8, 10, 80, 16},
    {kTab, UiCtlKind::ComboList, "", 92, 8, 150, 160, kUiDlgTabStop | kUiDlgGroup},
    OK_CANCEL(40),
};
// Texts 1008 and 1010 start at the same position; 1010 is hidden at first, so the two do not
// overprint each other.
const UiDlgItem kCompItems[] = {
    {kLeft, UiCtlKind::Radio, "Left", 16, 10, 60, 16, kUiDlgTabStop | kUiDlgGroup},
    {kNone, UiCtlKind::Radio, "None", 84, 10, 60, 16},
    {kRight, UiCtlKind::Radio, "Right", 152, 10, 60, 16},
    {1008, UiCtlKind::Text, "Compensation Index:", 8, 40, 110, 16},
    {kIndex, UiCtlKind::ComboList, "", 120, 38, 120, 160, kUiDlgTabStop | kUiDlgGroup},
    {1010, UiCtlKind::Text, "", 8, 40, 230, 16, kUiDlgHidden},
    OK_CANCEL(70),
};
const UiDlgItem kPilotItems[] = {
    {0, UiCtlKind::Text, "Pilot Holes:", 8, 10, 80, 16},
    {kPilot, UiCtlKind::ComboList, "", 92, 8, 150, 160, kUiDlgTabStop | kUiDlgGroup},
    OK_CANCEL(40),
};
const UiDlgItem kToolItems[] = {
    {0, UiCtlKind::Text, "Tool:", 8, 10, 60, 16},
    {kTool, UiCtlKind::ComboList, "", 72, 8, 170, 160, kUiDlgTabStop | kUiDlgGroup},
    OK_CANCEL(40),
};
// The hit form of the drill path dialog, its title replaced.
const UiDlgTemplate kHit = TEMPLATE("NC_DRILL_PATH_PROP_DLG", "Drill Path Properties", 104, kHitItems);
const UiDlgTemplate kTabDlg = TEMPLATE("NC_MILL_TAB_CHG_DLG", "Change Mill Tab", 74, kTabItems);
const UiDlgTemplate kComp = TEMPLATE("NC_COMPENSATION_DLG", "Mill Path Compensation", 104, kCompItems);
const UiDlgTemplate kPilotDlg = TEMPLATE("NC_PILOT_HOLES", "Mill Path Pilot Holes", 74, kPilotItems);
const UiDlgTemplate kToolDlg = TEMPLATE("NC_PATH_TOOL", "Path Tool", 74, kToolItems);
#undef TEMPLATE
#undef OK_CANCEL

// Used to take a dialog's starting values from the first selected object of a kind. It gives null
// for an empty selection or when no item has that kind.
SelItem* firstOfKind(Workspace* w, int32_t kind)
{
    SelList* list = Sel_CurrentList(w);
    for (SelItem* i = list ? list->first : nullptr; i; i = i->next)
        if (i->kind == kind)
            return i;
    return nullptr;
}

// ---- dialog bodies: init answers false when the dialog closes at once as cancelled ----

bool initHit(UiWindow* d, Dlg& s)
{
    SelItem* first = firstOfKind(s.w, kSelNcPoint);
    // For a point item, data[1] holds the element and data[2], which initTab uses, the point
    // itself. Without a selected point the dialog starts with tool 0 and Unplated.
    const auto* e = first ? static_cast<const NcElement*>(first->data[1]) : nullptr;
    Ui_SetWindowText(d, prop(10).c_str());
    NcTools_FillDrillToolCombo(d, kTool, s.layer, e ? e->tool : 0, 0);
    // The wording of the second radio depends on the layer's ncKind, so it is set here and
    // replaces the template's text.
    Ui_SetDlgItemText(d, kUnplated, prop(s.layer->ncKind ? 25 : 26).c_str());
    Ui_CheckRadioButton(d, kPlated, kUnplated, e && e->type == kNcPlatedDrill ? kPlated : kUnplated);
    return true;
}

void applyHit(UiWindow* d, Dlg& s)
{
    SelItem* first = firstOfKind(s.w, kSelNcPoint);
    const auto* e = first ? static_cast<const NcElement*>(first->data[1]) : nullptr;
    const int32_t tool = NcTools_ReadToolCombo(d, kTool);
    const int32_t plated = Ui_IsDlgButtonChecked(d, kPlated) ? 1 : 0;
    // Nothing is issued without a tool, or when tool and plating both equal those of the first
    // selected hit. If that hit is plated with tool 3, choosing tool 3 and Plated does nothing,
    // while tool 3 and Unplated runs the operation with 3 and 0.
    if (tool && (!e || e->tool != tool || (e->type == kNcPlatedDrill) != (plated == 1)))
        Cmd_RunOp(s.w, kOpDrillHit, tool, plated, 0, 0, 0, nullptr);
}

bool initTab(UiWindow* d, Dlg& s)
{
    SelItem* first = firstOfKind(s.w, kSelNcPoint);
    const auto* p = first ? static_cast<const NcPoint*>(first->data[2]) : nullptr;
    std::vector<std::string> texts;
    int selection = 0;
    SList* list = MillTab_List(s.w);
    for (const MillTab* t = list ? static_cast<const MillTab*>(list->head) : nullptr; t; t = t->next) {
        char line[128];
        // applyTab reads the number back from the front of this text, so the number and the colon
        // must stay first.
        std::snprintf(line, sizeof line, "%02d:%s", t->number, t->name);
        if (p && p->tab == t->number)
            selection = static_cast<int>(texts.size());
        texts.push_back(line);
    }
    nct::fillList(d, kTab, true, texts, selection);
    return true;
}

void applyTab(UiWindow* d, Dlg& s)
{
    SelItem* first = firstOfKind(s.w, kSelNcPoint);
    const auto* p = first ? static_cast<const NcPoint*>(first->data[2]) : nullptr;
    int number = 0;
    // For the entry of tab 8 the text starts with 08:, and %d reads it as decimal 8 in spite of
    // the zero. An empty selection text gives no number and issues nothing, as does choosing the
    // tab that the first point already has.
    if (std::sscanf(nct::selectedText(d, kTab, true).c_str(), "%d:", &number) == 1 && (!p || p->tab != number))
        Cmd_RunOp(s.w, kOpMillTab, number, 0, 0, 0, 0, nullptr);
}

bool initComp(UiWindow* d, Dlg& s)
{
    const int32_t side = s.r->compSide;
    // compSide is 1 for left and 2 for right; any other value shows None. applyComp writes the
    // same coding back, with 0 for None.
    Ui_CheckRadioButton(d, kNone, kLeft, side == 1 ? kLeft : side == 2 ? kRight : kNone);
    NcTools_FillCompIndexCombo(d, s.w, s.layer->ncTable, s.r->compIndex, side);
    return true;
}

void applyComp(UiWindow* d, Dlg& s)
{
    s.r->compSide = Ui_IsDlgButtonChecked(d, kLeft) ? 1 : Ui_IsDlgButtonChecked(d, kRight) ? 2 : 0;
    // An index counts only when the layer's table uses compensation. In any other case, or with no
    // entry selected, 0 is stored. The operation is issued even if nothing changed.
    const int index = s.layer->ncTable && s.layer->ncTable->useComp ? nct::selectedIndex(d, kIndex, true) : -1;
    s.r->compIndex = index < 0 ? 0 : index;
    Cmd_RunOp(s.w, kOpComp, s.r->compSide, s.r->compIndex, 0, 0, 0, nullptr);
}

bool initPilot(UiWindow* d, Dlg& s)
{
    // Without a tool to offer, the user gets a warning and the false result makes proc close the
    // dialog as cancelled.
    if (NcTools_FillDrillToolCombo(d, kPilot, s.layer, s.r->pilotTool, 1))
        return true;
    Ui_WarningBox(s.w, prop(18).c_str(), prop(17).c_str());
    return false;
}

void applyPilot(UiWindow* d, Dlg& s)
{
    // Unlike applyTool, this passes a tool number of 0 on to the operation as well.
    s.r->pilotTool = NcTools_ReadToolCombo(d, kPilot);
    Cmd_RunOp(s.w, kOpPilot, s.r->pilotTool, 0, 0, 0, 0, nullptr);
}

// Drill objects (types 2, 3, 4, 6, 8) list drill tools, mill objects mill tools, a mix (or no NC
// element) only the tools of either type.
int32_t toolTypeOfSelection(Workspace* w)
{
    bool drill = false, mill = false;
    SelList* list = Sel_CurrentList(w);
    for (SelItem* i = list ? list->first : nullptr; i; i = i->next) {
        // Only these two item kinds are known here to carry an NcElement in data[1], so others
        // must be skipped before the cast.
        if (i->kind != kSelNcElement && i->kind != kSelNcPoint)
            continue;
        const auto* e = static_cast<const NcElement*>(i->data[1]);
        (Nc_IsDrillType(e->type) ? drill : mill) = true;
    }
    // Two drill hits give the drill type and one mill path the mill type; a hit together with a
    // path gives the either type, as does a selection with no NC element.
    return drill && !mill ? kNcTypeDrill : mill && !drill ? kNcTypeMill : kNcTypeEither;
}

// Fills the list with tools that fit all selected objects. The mixed case is built by hand, from
// the table's tools of the either type, with the last used tool preselected if it is listed. An
// empty list ends in a warning and a cancelled dialog.
bool initTool(UiWindow* d, Dlg& s)
{
    const int32_t type = toolTypeOfSelection(s.w);
    int listed = 0;
    if (type == kNcTypeMill) {
        listed = NcTools_FillMillToolCombo(d, kTool, s.layer, s.r->tool);
    } else if (type == kNcTypeDrill) {
        listed = NcTools_FillDrillToolCombo(d, kTool, s.layer, s.r->tool, 0);
    } else {
        std::vector<std::string> labels;
        int selection = 0;
        const NcToolTable* table = s.layer->ncTable;
        for (const NcTool* t = table ? table->first : nullptr; t; t = t->next) {
            if (t->type != kNcTypeEither)
                continue;
            char label[300];
            // The label comes from the shared formatter because applyTool gets the tool number
            // back by reading the selected entry.
            NcTool_FormatToolLabel(nullptr, table, t->number, label, sizeof label);
            if (t->number == s.r->tool)
                selection = static_cast<int>(labels.size());
            labels.push_back(label);
        }
        nct::fillList(d, kTool, true, labels, selection);
        listed = !labels.empty();
    }
    if (listed)
        return true;
    Ui_WarningBox(s.w, prop(20).c_str(), prop(19).c_str());
    return false;
}

void applyTool(UiWindow* d, Dlg& s)
{
    s.r->tool = NcTools_ReadToolCombo(d, kTool);
    // The record takes the number in any case, but with no tool read there is nothing to issue.
    if (s.r->tool)
        Cmd_RunOp(s.w, kOpTool, s.r->tool, 0, 0, 0, 0, nullptr);
}

// The default branch stands for the Tool command; selectionCommand is registered for just the five
// ids, so no other value comes here. applyOf and templateOf follow the same pattern and must be
// extended together with this one.
bool initOf(UiWindow* d, Dlg& s)
{
    switch (s.command) {
    case kCmdDrillHit: return initHit(d, s);
    case kCmdMillTab: return initTab(d, s);
    case kCmdComp: return initComp(d, s);
    case kCmdPilot: return initPilot(d, s);
    default: return initTool(d, s);
    }
}

void applyOf(UiWindow* d, Dlg& s)
{
    switch (s.command) {
    case kCmdDrillHit: applyHit(d, s); break;
    case kCmdMillTab: applyTab(d, s); break;
    case kCmdComp: applyComp(d, s); break;
    case kCmdPilot: applyPilot(d, s); break;
    default: applyTool(d, s); break;
    }
}

UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<Dlg*>(lParam);
        Ui_SetUserData(d, reinterpret_cast<intptr_t>(s));
        Ui_CenterWindow(d);
        // A failed init closes with kCancel, so runDialog reports false just as if the user had
        // cancelled.
        if (!initOf(d, *s))
            Ui_EndDialog(d, kCancel);
        return 1;
    }
    auto* s = reinterpret_cast<Dlg*>(Ui_GetUserData(d));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kNone || id == kLeft || id == kRight) {
        // Index selection makes sense only with a side, so None turns the index controls off.
        NcTools_EnableCompIndex(d, id != kNone);
    } else if (id == kOk || id == kIdOk) {
        // Must run before the dialog ends, because the apply functions read the controls.
        applyOf(d, *s);
        Ui_EndDialog(d, kOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    } else {
        return 0;
    }
    return 1;
}

const UiDlgTemplate* templateOf(int32_t command)
{
    switch (command) {
    case kCmdDrillHit: return &kHit;
    case kCmdMillTab: return &kTabDlg;
    case kCmdComp: return &kComp;
    case kCmdPilot: return &kPilotDlg;
    default: return &kToolDlg;
    }
}

// The dialog over the selection; true after OK, when the command's operation has run.
bool runDialog(Workspace* w, Layer* layer, int32_t command)
{
    Dlg s{w, layer, command, NcTools_PathEditRecord(w)};
    if (!layer || !s.r)
        return false;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // True only for the kOk result, which proc gives after the apply step. An apply function that
    // found nothing to change still counts as OK.
    return Ui_DialogBoxParam(templateOf(command), owner, proc, reinterpret_cast<UiLParam>(&s)) == kOk;
}

// ---- the commands ----

const char* title(int32_t command)
{
    switch (command) {
    case kCmdDrillHit: return Msg_GetText(kMsgSel, 3);
    case kCmdComp: return Msg_GetText(kMsgSel, 7);
    default: return Msg_GetText(kMsgSel, 9);
    }
}

int promptOf(int32_t command)
{
    switch (command) {
    case kCmdDrillHit: return 2;
    case kCmdMillTab: return 6;
    case kCmdComp: return 8;
    case kCmdPilot: return 10;
    default: return 11;
    }
}

// Null both without an active layer and when the active one is not an NC layer; callers treat the
// two alike.
Layer* activeNcLayer(Workspace* w)
{
    Layer* l = NcTools_ActiveLayer(w);
    return l && l->type == kLayerTypeNc ? l : nullptr;
}

// The kinds the command picks; the layers are set per event.
void setKinds(Workspace* w, int32_t command, PickFilter* f)
{
    // Starts from nothing, so kinds left on by an earlier event or another option setting cannot
    // linger.
    Filt_SetAllKinds(w, f, 0);
    const int32_t kinds = w->view ? w->view->optionMasks[0] : 0;
    const int32_t nc = w->view ? w->view->optionMasks[1] : kEditNcDefault;
    // The NC element kinds 46 to 55 behind their group kind 45, each on as the command allows.
    auto elementKinds = [&](auto allowed) {
        Filt_SetKind(w, f, 45, 1);
        // Kind 46 + n answers to bit n of the NC option mask: kind 48 is on only if bit 2, value
        // 4, is set and the command allows it.
        for (int kind = 46; kind <= 55; ++kind)
            Filt_SetKind(w, f, kind, allowed(kind) && (nc & (1 << (kind - 46))) ? 1 : 0);
    };
    switch (command) {
    case kCmdDrillHit: Filt_SetKinds56And66(w, f, 1); break;
    case kCmdMillTab: Filt_SetKinds56And59(w, f, 1); break;
    case kCmdComp: elementKinds([](int kind) { return kind == 46; }); break;
    case kCmdPilot: elementKinds([](int kind) { return kind <= 48; }); break;
    default:
        elementKinds([](int kind) { return kind <= 53; });
        // These two must come after elementKinds, as they switch off kinds that it may just have
        // switched on.
        if (!(kinds & kEditNcDrill))
            Filt_SetDrillKinds(w, f, 0);
        if (!(kinds & kEditNcMill))
            Filt_SetMillKinds(w, f, 0);
        break;
    }
    // Mill tabs are narrowed by the tab ids typed in the edit options, the other commands by the
    // tool references.
    if (command == kCmdMillTab)
        Filt_SetTabIdsFromText(w, f, Edit_TabIdText(w));
    else
        Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w));
}

// The count passed along must match the array: 3 entries for the plain bar, 5 for the Tool
// command, whose bar has the two extra boxes 1193 and 1194.
void buildToolBar(Workspace* w, int32_t command)
{
    static const EditToolBarEntry kBar[] = {{2, 0, 0.5833333333333334}, {0, 1128, 0}, {0, 1153, 0}};
    static const EditToolBarEntry kToolBar[] = {
        {2, 0, 0.5833333333333334}, {0, 1193, 0}, {0, 1194, 0}, {0, 1128, 0}, {0, 1153, 0}};
    if (command != kCmdTool) {
        Edit_Services().buildToolBar(w, kBar, 3);
        return;
    }
    // The switches are reset before the bar is built, and both boxes are then checked, so each
    // Tool command starts from the same state.
    NcTools_ResetNcSelectionSwitches(w);
    Edit_Services().buildToolBar(w, kToolBar, 5);
    Edit_Services().checkToolBarBox(w, 1193, 1);
    Edit_Services().checkToolBarBox(w, 1194, 1);
}

// Selecting is ended while the filter still exists; only then is the filter freed. Setting it to
// null matters, because selectionCommand takes that as the sign to ignore later events.
void endCommand(Workspace* w, NcPathEditRecord* r)
{
    NcTools_EndSelecting(w, &r->select);
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    NcTools_ResetNcSelectionSwitches(w);
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

// A completed selection: the dialog over a non-empty one (not while a macro plays), the warning
// after four empty ones in a row.
void completed(Workspace* w, NcPathEditRecord* r, Layer* layer, int32_t command)
{
    // During a macro the selection is left in place, for the replayed operation to work on.
    if (!w->interactive)
        return;
    if (SelList_IsEmpty(Sel_CurrentList(w))) {
        // Three empty selections in a row pass silently; the fourth warns and starts the count
        // again. A selection that holds something also resets it.
        if (++r->emptyCount >= kEmptyWarnAfter) {
            r->emptyCount = 0;
            char label[300] = {};
            Layer_FormatLabel(layer, label, sizeof label);
            Ui_WarningBox(w, nct::format(kMsgSel, 5, label).c_str(), title(command));
        }
        return;
    }
    r->emptyCount = 0;
    SelList* list = Sel_CurrentList(w);
    // The highlight is taken off the items before the dialog opens, while the items stay selected
    // for the operation.
    for (SelItem* i = list->first; i; i = i->next)
        NcTools_SetItemLit(i, 0);
    // A cancelled dialog drops the selection, so the next pick starts afresh. After OK it is not
    // dropped here.
    if (!runDialog(w, layer, command))
        NcTools_DropSelection(w);
}

// Outside an NC layer only Back and End act; other events give the layer warning.
bool notOnNcLayer(Workspace* w, NcPathEditRecord* r, int32_t event, int32_t command)
{
    // Back ends the command only with nothing to step back from: at sub 0, or at sub 2 with an
    // empty selection. In other states it falls through and, being exempt below, gives no warning
    // either.
    if (event == kCmdEventEnd || (event == kCmdEventBack && (r->select.sub == 0 ||
                                                             (r->select.sub == 2 && SelList_IsEmpty(Sel_CurrentList(w)))))) {
        endCommand(w, r);
        return true;
    }
    if (event != kCmdEventSuspend && event != kCmdEventResume && event != kCmdEventBack && w->interactive) {
        char label[300] = {};
        Layer_FormatLabelWithType(NcTools_ActiveLayer(w), label, sizeof label);
        Ui_WarningBox(w, nct::format(kMsgSel, 4, label).c_str(), title(command));
    }
    return true;
}

// Runs on each event, because the active layer and the edit options can change between two events
// of one command. The layers are cleared first, then only the wanted ones are turned on. False
// means that there is no NC layer to pick from.
bool retarget(Workspace* w, NcPathEditRecord* r, int32_t command, Layer** layer)
{
    Filt_SetAllLayers(w, r->filter, 0);
    setKinds(w, command, r->filter);
    if (command == kCmdMillTab) {
        *layer = activeNcLayer(w);
        return Filt_OnlyNcLayers(w, r->filter) != 0;
    }
    *layer = activeNcLayer(w);
    if (!*layer)
        return false;
    Filt_SetLayer(r->filter, *layer, 1);
    return true;
}

void selectionCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r || !w->command)
        return;
    const int32_t command = route.id;
    if (event == kCmdEventStart) {
        // If the start is refused, nothing has been built yet, so there is nothing to undo.
        if (!NcTools_BeginFilteredCommand(w, r))
            return;
        r->emptyCount = 0;
        buildToolBar(w, command);
    } else if (!r->filter) {
        return;
    }
    if (event == kCmdEventSuspend) {
        const Layer* l = NcTools_ActiveLayer(w);
        r->suspendedLayer = l ? l->number : -1;
    } else if (event == kCmdEventResume) {
        const Layer* l = NcTools_ActiveLayer(w);
        // A selection belongs to the layer it was made on. If the command was suspended on layer 2
        // and resumes with layer 3 active, the selection is dropped; -1 stands for no layer on
        // both sides.
        if ((l ? l->number : -1) != r->suspendedLayer)
            NcTools_DropSelection(w);
    }
    Layer* layer = nullptr;
    // A start event goes on even without a usable layer, so that the selection code sees the
    // start; the later events are the ones turned away.
    if (!retarget(w, r, command, &layer) && event != kCmdEventStart) {
        if (command == kCmdMillTab)
            endCommand(w, r);
        else
            notOnNcLayer(w, r, event, command);
        return;
    }
    bool ended = false;
    // The completed selection is dealt with before endCommand, since that ends the selecting and
    // frees the filter.
    if (NcTools_SelectElements(w, &r->select, x, y, event, r->filter, sel(promptOf(command)).c_str(), &ended))
        completed(w, r, layer, command);
    if (ended)
        endCommand(w, r);
}

} // namespace

void NcTools_RegisterSelectionChanges()
{
    // All five ids share the handler, which gets the id back through the route.
    for (int32_t id : {kCmdDrillHit, kCmdMillTab, kCmdComp, kCmdPilot, kCmdTool})
        Cmd_RegisterInteractive(id, selectionCommand);
    NcTools_RegisterSelectionChangeOps();
}

void NcTools_SelectionChangeTemplates(std::vector<const UiDlgTemplate*>& out)
{
    out.insert(out.end(), {&kTabDlg, &kComp, &kPilotDlg, &kToolDlg});
}
