// The solder bridge check: its runs, operations, dialog SOLDER_BRIDGE_INIT and command.
#include "dfm/dfm_bridge.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_results.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dfm/dfm_cmd.h"
#include "dfm/dfm_parms.h"
#include "dfm/dfm_run.h"
#include "dfm/dfm_state.h"
#include "dfm/internal/dfm_util.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "display/disp_rubber.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/bridge_fix.h"
#include "drc/err_panel.h"
#include "edit/edit_services.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/units.h"
#include "picking/cur_cursor.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/ext_design.h"

namespace {

// Runs the solder bridge check for up to two mask and copper pairs, from a dialog through optional
// window picks to recorded results. The command handler passes its events to a small state
// machine, whose answer says whether to keep picking, run the pairs, suspend or end. Accepted
// dialog values go into the shared DfmState twice, as dialog memory for the next opening and as
// run parameters. The pairs then run as registered operations that carry just two layer numbers,
// so the parameters, and for a window the picked corners, must be in that state beforehand. A pair
// with results raises a flag there, from which the command opens the error panel when it ends.
constexpr int32_t kRange = 715000000;
constexpr int32_t kCmdBridges = 1003;
constexpr int32_t kOpSetParms = 10625;
constexpr int32_t kOpWindow = 10696;
constexpr int32_t kOpLayer = 10697;
constexpr int kMsg = 706;
constexpr int kMsgDlg = 707;
constexpr uint8_t kWindowSelection = 0x80;
constexpr int32_t kRubberBox = 2;
// The window grows by this beyond half the largest aperture (a quarter of a mil).
constexpr int32_t kWindowMargin = 3175;

// Returns an owned string because the label is built in a local buffer; runBridges needs the
// labels of both layers at the same time.
std::string labelOf(const Layer* l)
{
    char label[160] = "";
    Layer_FormatLabel(l, label, sizeof label);
    return label;
}

// The inputs and tallies of one layer pair. SolderBridge_RunPair fills the inputs, recordResult
// raises the tallies, and both the summary and the returned total are read from them.
struct BridgeRun {
    int32_t distance = 0;
    Box box{};
    int window = 0;
    int32_t fix = 0;
    // Bridges recorded without a repair, whether fixing was off or the repair did not succeed.
    // errors + fixed is therefore the number of results actually stored.
    int32_t fixed = 0;
    int32_t errors = 0;
};

// Handles one found box: tries the repair first when fixing is on, then stores the result with the
// outcome, counts it and marks it on the display. The repair must come first because the stored
// record holds its state, id and kind.
void recordResult(Workspace* w, BridgeRun& r, Layer* mask, Layer* copper, const Box& b, int32_t parameter)
{
    int32_t state = kErrFixPossible, id = 0, kind = 0, extra = 0;
    if (r.fix) {
        int32_t replaced = 0, word = -1;
        // Bridge_Fix reports through id, replaced and word. They are passed on just for the answer
        // kBridgeFixed, where replaced selects the object kind and word becomes the extra value of
        // the record.
        const int answer = Bridge_Fix(w, mask, copper, r.distance, b, &id, &replaced, &word, 0);
        if (answer == kBridgeFixed) {
            state = kErrFixDone;
            kind = replaced == kBridgeReplacedNode ? kErrFixObjFlash : kErrFixObjNone;
            extra = word;
        } else {
            // Fixing was asked for but not achieved, so the record changes from "fix possible" to
            // "none" and drops whatever id the attempt may have written.
            state = kErrFixNone;
            id = 0;
        }
    }
    // A result that could not be stored is neither counted nor drawn, which keeps the tallies
    // equal to the stored records.
    if (!Err_AddResult(w, Err_OnLayer(mask), parameter, state, id, b.xmin, b.ymax, b.xmax, b.ymin, 0, kind, extra))
        return;
    if (state == kErrFixDone)
        ++r.fixed;
    else
        ++r.errors;
    if (!Dfm_MacroPlays(w))
        Disp_InvertRect(w, b.xmin, b.ymax, b.xmax, b.ymin);
}

// Loads both layers into the analysis database, searches them for bridges and hands each box to
// recordResult. There is no early return between opening and closing the database, so a failed
// load still reaches the clean-up below.
void runBridges(Workspace* w, BridgeRun& r, Layer* mask, Layer* copper)
{
    Fab_OpenAnalysisDb(w);
    const std::string maskLabel = labelOf(mask), copperLabel = labelOf(copper);
    const std::string maskText = Dfm_Text(kMsg, 8, maskLabel.c_str()), copperText = Dfm_Text(kMsg, 9, copperLabel.c_str());
    const std::string checkText = Dfm_Text(kMsg, 4, maskLabel.c_str(), copperLabel.c_str());
    int32_t maskSection = -1, copperSection = -1;
    if (r.window) {
        int32_t x = 0, y = 0;
        Dcode_MaxSizes(Dcode_TableOf(w), &x, &y);
        Box grown = r.box;
        // Just the loading area grows; the search below still gets the ungrown r.box. With a
        // largest size of 127000 the box grows by 63500 + 3175 = 66675 on each side, so items
        // centred just outside the window are loaded too.
        Geom_InflateBox(&grown, x / 2 + kWindowMargin, x / 2 + kWindowMargin);
        maskSection = Fab_AddMaskLayerWindow(w, mask, grown, maskText.c_str());
        // The copper layer is loaded only after the mask layer succeeded. A section left at -1
        // makes the count 0 below, and the search is skipped.
        if (maskSection != -1)
            copperSection = Fab_AddLayerWindow(w, copper, grown, 0, copperText.c_str());
    } else {
        maskSection = Fab_AddMaskLayer(w, mask, maskText.c_str());
        if (maskSection != -1)
            copperSection = Fab_AddLayer(w, copper, 0, copperText.c_str(), nullptr);
    }
    SList* results = nullptr;
    const int32_t count = maskSection != -1 && copperSection != -1
                              ? Fab_FindSolderBridges(w, maskSection, copperSection, r.box, r.distance, &results,
                                                      checkText.c_str())
                              : 0;
    if (count > 0 && results) {
        // One parameter id, tied to the copper layer and the distance, is shared by all results of
        // this run; the results themselves are placed on the mask layer.
        const int32_t parameter = DfmParm_IdFor(w, kErrKindBridges, copper->number, r.distance);
        Meter_Update(nullptr, -1);
        Meter_Update(Dfm_Text(kMsg, r.fix ? 11 : 10, maskLabel.c_str()).c_str(), 0);
        int32_t done = 0;
        for (auto* n = static_cast<BoxNode*>(results->head); n; n = n->next, ++done) {
            // A cancel drops the results not reached yet.
            if (!Meter_Update(nullptr, static_cast<int>(int64_t{100} * done / results->count)))
                break;
            recordResult(w, r, mask, copper, n->box, parameter);
        }
        Meter_Update(nullptr, -1);
    }
    // The list goes after the loop has finished with its nodes, and this line is also reached when
    // the search was skipped and results is still null.
    Fab_SListDelete(&results);
    Fab_CloseAnalysisDb(w);
    if (Dfm_MacroPlays(w))
        return;
    // After a cancel the figures cover just the results recorded so far. With fixing on, 3
    // repaired and 2 open bridges are reported as 5, 3 and 2.
    const std::string summary =
        r.fix ? Dfm_Text(kMsg, 7, maskLabel.c_str(), copperLabel.c_str(), r.errors + r.fixed, r.fixed, r.errors)
              : Dfm_Text(kMsg, 6, maskLabel.c_str(), copperLabel.c_str(), r.errors);
    Ui_MessageBoxFlags(w, summary.c_str(), Msg_GetText(kMsg, 5), kMbOk | kMbIconExclamation);
}

// Both layers displayed so that the user sees what is checked.
void showLayers(Workspace* w, Layer* a, Layer* b)
{
    bool changed = false;
    // States 0 and 2 both count as displayed and are left alone; another state becomes 0. The
    // redraw waits until both layers are handled, so it happens at most once.
    for (Layer* l : {a, b})
        if (Layer_GetState(l) != 0 && Layer_GetState(l) != 2) {
            Layer_SetState(l, 0);
            changed = true;
        }
    if (changed)
        App_Redraw(w);
}

} // namespace

// Checks the pair, narrows the area to what both layers share and starts the run with the
// parameters held in DfmState. The window corners also come from there, not from the arguments, so
// the picks must be complete before a call with window set.
int32_t SolderBridge_RunPair(Workspace* w, int32_t maskNumber, int32_t copperNumber, int window)
{
    DfmState* s = Dfm_State(w);
    if (!s || maskNumber < 0 || copperNumber < 0)
        return 0;
    LayerList* layers = Layer_CurrentList(w);
    Layer* mask = Layer_Find(layers, maskNumber);
    Layer* copper = Layer_Find(layers, copperNumber);
    if (!mask || !copper) {
        // The number shown is one higher than the stored one, so layer 4 is reported as 5. If both
        // layers are absent, the message names the mask layer.
        const std::string message = Dfm_Text(kMsg, 12, (mask ? copperNumber : maskNumber) + 1);
        std::fprintf(stderr, "%s\n", message.c_str());
        Ui_MessageBoxFlags(w, message.c_str(), Msg_GetText(kMsg, 5), kMbOk | kMbIconExclamation);
        return 0;
    }
    Box a = kGeomEmptyBox, b = kGeomEmptyBox;
    Ext_OfLayer(w, mask, &a, nullptr);
    Ext_OfLayer(w, copper, &b, nullptr);
    // Box values run xmin, ymax, xmax, ymin. The whole-range box reaches kRange to both sides of
    // the origin, and its width of 1430000000 still fits an int32_t.
    const Box win = window ? Dfm_BoxOfCorners(s->pick.first.x, s->pick.first.y, s->pick.second.x, s->pick.second.y)
                           : Box{-kRange, kRange, kRange, -kRange};
    const Box box = Geom_BoxesCommon(Geom_BoxesCommon(a, b), win);
    // Boxes that merely touch have no area and count as no overlap. This return comes before the
    // deletion below, so a pair with nothing to test keeps its earlier results.
    if (box.xmin >= box.xmax || box.ymin >= box.ymax)
        return 0;
    // Old results must go before the run, or the new ones would be deleted with them. The deletion
    // is limited to bridge results on this mask layer.
    if (s->bridge.deleteExisting)
        Err_DeleteLayerResults(w, kErrKindBridges, Err_OnLayer(mask));
    if (!Dfm_MacroPlays(w))
        showLayers(w, mask, copper);
    Err_SetPanelKind(w, kErrKindBridges);
    BridgeRun r;
    r.distance = s->bridge.distance;
    r.box = box;
    r.window = window;
    r.fix = s->bridge.fix;
    runBridges(w, r, mask, copper);
    const int32_t total = r.errors + r.fixed;
    if (total > 0) {
        // The flag lets bridgeCommand open the error panel once the command is done, and it stays
        // set over several windows. Repaired bridges count as well, since they also leave a
        // result.
        s->pick.found = 1;
        App_SetModified(w);
    }
    return total;
}

namespace {

// SOLDER_BRIDGE_INIT.
constexpr int kTopRow = 5001, kBottomRow = 5002, kTopMask = 5003, kBottomMask = 5004, kTopCopper = 5005,
              kBottomCopper = 5006, kDistance = 5007, kDistanceUnit = 5008, kFixMask = 5009, kBuildList = 5010,
              kNote = 5011, kEntire = 5012, kWindow = 5013, kDelete = 5014, kPanel = 5015, kOk = 5016,
              kCancel = 5017;

const UiDlgItem kItems[] = {
    {5100, UiCtlKind::Text, "Run", 8, 8, 90, 18},
    {5101, UiCtlKind::Text, "Mask Layer", 104, 8, 150, 18},
    {5102, UiCtlKind::Text, "Check Against", 262, 8, 150, 18},
    {kTopRow, UiCtlKind::Check, "Top Check:", 8, 30, 90, 18, kUiDlgGroup | kUiDlgTabStop},
    {kTopMask, UiCtlKind::ComboList, "", 104, 28, 150, 120, kUiDlgTabStop},
    {kTopCopper, UiCtlKind::ComboList, "", 262, 28, 150, 120, kUiDlgTabStop},
    {kBottomRow, UiCtlKind::Check, "Bottom Check:", 8, 58, 90, 18, kUiDlgTabStop},
    {kBottomMask, UiCtlKind::ComboList, "", 104, 56, 150, 120, kUiDlgTabStop},
    {kBottomCopper, UiCtlKind::ComboList, "", 262, 56, 150, 120, kUiDlgTabStop},
    {5103, UiCtlKind::Text, "Bridge Distance:", 8, 90, 120, 18},
    {kDistance, UiCtlKind::Edit, "", 130, 88, 80, 20, kUiDlgTabStop},
    {kDistanceUnit, UiCtlKind::Text, "mils", 216, 90, 60, 18},
    {kDelete, UiCtlKind::Check, "Delete Existing Errors:", 8, 116, 200, 18, kUiDlgTabStop},
    {5104, UiCtlKind::Group, "Repair Control", 8, 140, 404, 90},
    {kBuildList, UiCtlKind::Radio, "Build Error List", 16, 158, 180, 18, kUiDlgGroup | kUiDlgTabStop},
    {kFixMask, UiCtlKind::Radio, "Fix Mask Layer", 200, 158, 180, 18},
    {kNote, UiCtlKind::Text, "Only pad to trace errors can be fixed, the fix will be made by shaving the mask opening.",
     16, 182, 388, 40},
    {5105, UiCtlKind::Group, "Search Control", 8, 236, 404, 44},
    {kEntire, UiCtlKind::Radio, "Process Entire Layer", 16, 254, 180, 18, kUiDlgGroup | kUiDlgTabStop},
    {kWindow, UiCtlKind::Radio, "Window Area to Process", 200, 254, 200, 18},
    {kPanel, UiCtlKind::Button, "Control Panel", 8, 290, 110, 26, kUiDlgGroup | kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 200, 290, 100, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 310, 290, 100, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"SOLDER_BRIDGE_INIT", "Solder Bridging", 420, 324, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Masks come first, then coppers, in row order: row 0 uses entries 0 and 2, row 1 uses entries 1
// and 3. DfmDialogMemory::layers and the array in accept follow the same order.
constexpr int kCombos[4] = {kTopMask, kBottomMask, kTopCopper, kBottomCopper};
// The layer type proposed for the combo at the same index of kCombos; the two arrays must stay in
// step.
constexpr int32_t kFirstTypes[4] = {11, 12, 0, 3};

// Walks the whole list without stopping at a match, so the last layer of the type wins. An empty
// or null list gives -1.
int32_t lastOfType(LayerList* list, int32_t type)
{
    int32_t found = -1;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->type == type)
            found = l->number;
    return found;
}

// The layer number a combo shows; -1 for entry 0.
int32_t comboLayer(UiWindow* d, int id, LayerList* list)
{
    // Entry 0 is the "no layer" text and a combo without a selection reports a negative index, so
    // both give -1. Layer entries start at 1, hence index - 1; this works as long as fillCombo
    // adds the layers in list order.
    const int index = static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0));
    if (index <= 0)
        return -1;
    Layer* l = Layer_GetByIndex(list, index - 1);
    return l ? l->number : -1;
}

// Fills the combo in list order and selects the wanted layer. A number that matches no layer, such
// as -1 or that of a layer since removed, leaves entry 0 selected.
void fillCombo(UiWindow* d, int id, LayerList* list, int32_t selected)
{
    Ui_SendDlgItem(d, id, kCbResetContent, 0, 0);
    Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgDlg, 100)));
    int index = 0, at = 0;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        char label[160] = "";
        Layer_FormatLabelWithType(l, label, sizeof label);
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
        ++index;
        if (l->number == selected)
            at = index;
    }
    Ui_SendDlgItem(d, id, kCbSetCurSel, static_cast<UiWParam>(at), 0);
}

// Tests just that both layers are chosen; that they differ is left to accept.
bool rowHasLayers(UiWindow* d, int row, LayerList* list)
{
    return comboLayer(d, kCombos[row], list) >= 0 && comboLayer(d, kCombos[row + 2], list) >= 0;
}

void followRepair(UiWindow* d) { Ui_ShowDlgItem(d, kNote, Ui_IsDlgButtonChecked(d, kFixMask) != 0); }

void refuse(Workspace* w, UiWindow* d, int number, int focus)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, number), Msg_GetText(kMsgDlg, 101), kMbOk | kMbIconExclamation);
    Ui_SetFocus(Ui_GetDlgItem(d, focus));
}

// Fills the dialog from DfmDialogMemory, giving it first-use values when it was not used before.
// After that the remembered values win, except that a combo without a layer is offered a fitting
// one again.
void initDialog(Workspace* w, UiWindow* d)
{
    DfmDialogMemory& m = Dfm_State(w)->bridgeDialog;
    LayerList* list = Layer_CurrentList(w);
    if (!m.used) {
        m = DfmDialogMemory{};
        m.used = true;
        for (int i = 0; i < 4; ++i)
            m.layers[i] = lastOfType(list, kFirstTypes[i]);
        m.rows[0] = m.layers[0] >= 0 && m.layers[2] >= 0;
        m.rows[1] = m.layers[1] >= 0 && m.layers[3] >= 0;
        // The default distance is 10 in unit 0, whatever the current unit is; it is converted for
        // display further down.
        m.size = Units_ParseValue("10", 0);
        m.fix = 1;
        m.entireLayer = 1;
        m.removeOld = 1;
    } else {
        for (int i = 0; i < 4; ++i)
            if (m.layers[i] < 0)
                if (Layer* l = Layer_FindByType(list, kFirstTypes[i]))
                    m.layers[i] = l->number;
    }
    for (int i = 0; i < 4; ++i)
        fillCombo(d, kCombos[i], list, m.layers[i]);
    Ui_CheckDlgButton(d, kTopRow, m.rows[0] ? 1 : 0);
    Ui_CheckDlgButton(d, kBottomRow, m.rows[1] ? 1 : 0);
    Ui_SetDlgItemText(d, kDistance, Units_FormatCurrent(w, m.size).text);
    Ui_SetDlgItemText(d, kDistanceUnit, Units_NameCurrent(w));
    Ui_CheckRadioButton(d, kBuildList, kFixMask, m.fix ? kFixMask : kBuildList);
    Ui_CheckRadioButton(d, kEntire, kWindow, m.entireLayer ? kEntire : kWindow);
    Ui_CheckDlgButton(d, kDelete, m.removeOld);
    followRepair(d);
    Ui_EnableDlgItem(d, kPanel, Err_CountResults(w, kErrKindBridges) > 0);
}

// Checks the entries in order and stores them after the last check has passed, so a refused OK
// leaves the memory and run parameters as they were. False keeps the dialog open with the focus on
// the field to correct.
bool accept(Workspace* w, UiWindow* d)
{
    LayerList* list = Layer_CurrentList(w);
    int32_t distance = 0;
    if (!Dfm_ReadLength(w, d, kDistance, &distance) || distance < 1) {
        refuse(w, d, 102, kDistance);
        return false;
    }
    int32_t l[4];
    for (int i = 0; i < 4; ++i)
        l[i] = comboLayer(d, kCombos[i], list);
    const bool top = Ui_IsDlgButtonChecked(d, kTopRow) != 0, bottom = Ui_IsDlgButtonChecked(d, kBottomRow) != 0;
    if (l[0] < 0 && l[1] < 0 && l[2] < 0 && l[3] < 0) {
        refuse(w, d, 104, kTopMask);
        return false;
    }
    if (!top && !bottom) {
        // The focus goes to the row that could be ticked at once. With mask 4 and copper 0 chosen
        // at the top, that is the top check box; without a usable top pair it is the bottom one.
        refuse(w, d, 105, l[0] >= 0 && l[2] >= 0 && l[0] != l[2] ? kTopRow : kBottomRow);
        return false;
    }
    if (top && l[0] == l[2]) {
        refuse(w, d, 103, kTopCopper);
        return false;
    }
    if (bottom && l[1] == l[3]) {
        refuse(w, d, 103, kBottomCopper);
        return false;
    }
    DfmState* s = Dfm_State(w);
    DfmDialogMemory& m = s->bridgeDialog;
    std::copy(l, l + 4, m.layers);
    m.rows[0] = top;
    m.rows[1] = bottom;
    m.size = distance;
    m.fix = Ui_IsDlgButtonChecked(d, kFixMask) ? 1 : 0;
    m.removeOld = Ui_IsDlgButtonChecked(d, kDelete) ? 1 : 0;
    m.entireLayer = Ui_IsDlgButtonChecked(d, kWindow) ? 0 : 1;
    // An unticked row is passed on as -1, which runPairs skips, while the dialog memory above
    // still keeps the layers chosen for it.
    s->bridge.topMask = top ? l[0] : -1;
    s->bridge.topCopper = top ? l[2] : -1;
    s->bridge.bottomMask = bottom ? l[1] : -1;
    s->bridge.bottomCopper = bottom ? l[3] : -1;
    // The distance and the two flags travel as an operation that setParms takes up, in this
    // argument order. The layers were stored directly above and travel with the pair operations
    // instead.
    Cmd_RunOp(w, kOpSetParms, distance, m.fix, m.removeOld, 0, 0, nullptr);
    return true;
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initDialog(reinterpret_cast<Workspace*>(lParam), d);
        return 1;
    }
    // The workspace pointer is attached by the init message, so a command arriving earlier finds
    // none and is left unhandled.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = static_cast<uint32_t>(Ui_ParamHigh(wParam));
    LayerList* list = Layer_CurrentList(w);
    for (int row = 0; row < 2; ++row) {
        const int box = row == 0 ? kTopRow : kBottomRow;
        if (id == box) {
            // A row is switched on only when both its layers are chosen.
            if (!rowHasLayers(d, row, list))
                Ui_CheckDlgButton(d, box, 0);
            return 1;
        }
        if ((id == kCombos[row] || id == kCombos[row + 2]) && code == kCbnSelChange) {
            // Choosing layers ticks the row as soon as both are set and unticks it when one is
            // taken away, so the user need not click the box as well.
            Ui_CheckDlgButton(d, box, rowHasLayers(d, row, list) ? 1 : 0);
            return 1;
        }
    }
    if (id == kFixMask || id == kBuildList) {
        followRepair(d);
    } else if (id == kOk) {
        // The dialog ends with the id of the search choice, which step compares with kEntire and
        // kWindow. Cancel and kPanel end it without storing the entries.
        if (accept(w, d))
            Ui_EndDialog(d, Ui_IsDlgButtonChecked(d, kWindow) ? kWindow : kEntire);
    } else if (id == kPanel) {
        Ui_EndDialog(d, kPanel);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

void showPrompt(Workspace* w, const char* t) { Edit_Services().showPrompt(w, t); }
void bandOff(Workspace* w) { Cur_SetRubberBand(w, nullptr, nullptr, 0); }

// Sends the top pair and then the bottom pair as separate operations. A pair with either layer at
// -1 is skipped.
void runPairs(Workspace* w, int32_t op)
{
    const DfmBridgeParams& b = Dfm_State(w)->bridge;
    if (b.topMask != -1 && b.topCopper != -1)
        Cmd_RunOp(w, op, b.topMask, b.topCopper, 0, 0, 0, nullptr);
    if (b.bottomMask != -1 && b.bottomCopper != -1)
        Cmd_RunOp(w, op, b.bottomMask, b.bottomCopper, 0, 0, 0, nullptr);
}

// The command's step: 1 keep picking, 2 a window was completed, 3 end, 4 suspend, 5 whole range.
int step(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    DfmPick& p = Dfm_State(w)->pick;
    switch (event) {
    case kCmdEventStart: {
        w->command->done = 0;
        p.first = p.second = GeomPoint{0, 0};
        p.step = 1;
        if (Dfm_MacroPlays(w)) {
            Err_SetPanelKind(w, kErrKindBridges);
            return 1;
        }
        // The dialog is modal, so its answer is ready here. For a window the code falls out of the
        // switch to prompt for the first corner; the panel button and a cancel both end the
        // command.
        const UiResult r = Ui_DialogBoxParam(&kTemplate, w->window ? w->window->mainWindow : nullptr, dialogProc,
                                             reinterpret_cast<UiLParam>(w));
        if (r == kEntire) {
            Ui_CloseResultPanels(w);
            Err_SetPanelKind(w, kErrKindBridges);
            return 5;
        }
        if (r == kWindow) {
            Ui_CloseResultPanels(w);
            Err_SetPanelKind(w, kErrKindBridges);
            break;
        }
        if (r == kPanel)
            ErrPanel_OpenWindow(w, kErrKindBridges);
        return 3;
    }
    case kCmdEventPoint:
        if (p.step == 1) {
            p.first = GeomPoint{x, y};
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBox);
            p.step = 2;
            break;
        }
        p.second = GeomPoint{x, y};
        bandOff(w);
        // Back to step 1 before the pair runs, so the next point starts another window and the
        // command goes on until it is ended.
        p.step = 1;
        return 2;
    case kCmdEventEnd: bandOff(w); return 3;
    case kCmdEventBack:
        // Going back drops a first corner that was already picked; with none picked it ends the
        // command.
        if (p.step == 1)
            return 3;
        p.step = 1;
        bandOff(w);
        break;
    // p.step keeps its value while suspended, so resuming can draw the band again from the stored
    // first corner.
    case kCmdEventSuspend: bandOff(w); return 4;
    case kCmdEventResume:
        if (p.step == 2)
            Cur_SetRubberBand(w, &p.first, nullptr, kRubberBox);
        break;
    default: break;
    }
    showPrompt(w, Msg_GetText(kMsg, p.step == 1 ? 1 : 2));
    return 1;
}

// Turns the answer of step into cursor mode, runs and the done flag. The cursor is hidden
// throughout and shown again at the end, so a new early return after Cur_Hide would leave it
// hidden.
void bridgeCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    DfmState* s = Dfm_State(w);
    if (!w || !w->command || !s)
        return;
    Cur_Hide(w);
    if (event == kCmdEventStart) {
        s->pick.found = 0;
        // Saved before step can lead to the window mode being set below; this is the mode restored
        // when the command ends or is suspended.
        s->pick.savedCursorMode = w->view ? w->view->cursorMode : 0;
    }
    switch (step(w, x, y, event)) {
    case 1:
        if (w->view)
            w->view->cursorMode = kWindowSelection;
        break;
    case 2:
        // During a macro the pick just leaves its corners in DfmState, where pairWindow finds them
        // when the macro's own operation runs.
        if (!Dfm_MacroPlays(w))
            runPairs(w, kOpWindow);
        break;
    case 3:
        w->command->done = 1;
        if (w->view)
            w->view->cursorMode = s->pick.savedCursorMode;
        break;
    case 4:
        if (w->view)
            w->view->cursorMode = s->pick.savedCursorMode;
        break;
    case 5:
        // This answer comes straight from the start event, before the cursor mode was changed, so
        // there is no mode to restore.
        runPairs(w, kOpLayer);
        w->command->done = 1;
        break;
    default: break;
    }
    // Opens the panel once, at the end of the command, even after several windows. Clearing the
    // flag first keeps old findings from opening it again.
    if (w->command->done && !Dfm_MacroPlays(w) && s->pick.found) {
        s->pick.found = 0;
        ErrPanel_OpenWindow(w, kErrKindBridges);
    }
    Cur_SelectGlyph(w);
    Cur_Show(w);
}

// The receiving side of the operation sent by accept. The values are stored without a range check,
// and the layer numbers are left untouched.
uint8_t setParms(Workspace* w, const CmdOpCall& c)
{
    DfmBridgeParams& b = Dfm_State(w)->bridge;
    b.distance = c.a[0];
    b.fix = c.a[1] != 0;
    b.deleteExisting = c.a[2] != 0;
    return 1;
}

// Returns 1 whatever the pair found; the total reaches the command through pick.found.
uint8_t pairWindow(Workspace* w, const CmdOpCall& c)
{
    SolderBridge_RunPair(w, c.a[0], c.a[1], 1);
    return 1;
}

uint8_t pairLayer(Workspace* w, const CmdOpCall& c)
{
    SolderBridge_RunPair(w, c.a[0], c.a[1], 0);
    return 1;
}

} // namespace

// The parameter operation, the two pair operations and the command rely on one another, so all
// four are registered together.
void Dfm_RegisterBridges()
{
    Cmd_RegisterOp(kOpSetParms, setParms);
    Cmd_RegisterOp(kOpWindow, pairWindow);
    Cmd_RegisterOp(kOpLayer, pairLayer);
    Cmd_RegisterInteractive(kCmdBridges, bridgeCommand);
}
