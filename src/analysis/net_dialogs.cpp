// The Net Check and Netlist Extract dialogs and the Netlist Extract command.
#include "analysis/net_dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/steprpt.h"
#include "platform/ui/ui_messages.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the two dialogs and turns the state of their controls into numbered operations passed to
// Cmd_RunOp. Each entry function puts a small run record on its stack and hands its address to the
// dialog as the parameter; the dialog procedure keeps that address as the window's user data and
// reads it back on every command. OK issues the operations or fills the caller's choices and ends
// with 1, while Cancel ends with 0 and leaves both alone. The extract command calls its dialog
// first and issues the extraction only after a 1.
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

constexpr int kCentreLine = 3021;
constexpr int kTrueShape = 3022;
constexpr int kAllNets = 3023;
constexpr int kSelectedNet = 3024;
constexpr int kShorts = 3025;
constexpr int kAntennas = 3026;

constexpr int32_t kOpSetMethod = 10193;
constexpr int32_t kOpSetSwitches = 10579;
constexpr int32_t kOpNetExtract4 = 10894;
constexpr int32_t kCmdNetExtract = 610;
constexpr int32_t kCmdAssignSinglePoint = 686;
constexpr int32_t kOpSingleNetExtract = 10537; // singlenetextract@
constexpr int kMsgExtract = 759;
constexpr int32_t kOpSetThruDrill = 10576; // layerset_setThruDrill@
constexpr int kMsgAdvice = 678;

// Item order matters: kUiDlgGroup on Center Line and again on All Nets keeps the two radio pairs
// apart, so choosing a net scope does not clear the method. An item added between them must
// respect those group starts.
const UiDlgItem kCheckItems[] = {
    {1000, UiCtlKind::Group, "Method", 8, 6, 200, 70},
    {kCentreLine, UiCtlKind::Radio, "Center Line", 18, 24, 160, 18, kUiDlgGroup | kUiDlgTabStop},
    {kTrueShape, UiCtlKind::Radio, "True Shape", 18, 46, 160, 18},
    {kShorts, UiCtlKind::Check, "Check Net Shorts", 8, 86, 200, 18, kUiDlgGroup | kUiDlgTabStop},
    {kAntennas, UiCtlKind::Check, "Check Antennas", 8, 108, 200, 18, kUiDlgTabStop},
    {kAllNets, UiCtlKind::Radio, "All Nets", 8, 134, 100, 18, kUiDlgGroup | kUiDlgTabStop},
    {kSelectedNet, UiCtlKind::Radio, "Selected Net", 110, 134, 100, 18},
    {kOk, UiCtlKind::Button, "OK", 20, 166, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 120, 166, 80, 26, kUiDlgTabStop},
};
// The item count is computed from the array, so a new control needs no second edit here.
const UiDlgTemplate kCheckTemplate{"NET_CHECK_DLG", "Net Check", 220, 200, kOk, kCheckItems,
                                   static_cast<int>(sizeof kCheckItems / sizeof kCheckItems[0])};

constexpr int kAllow = 3010;
constexpr int kSingle = 3011;
constexpr int kPlanesAsOne = 3012;
constexpr int kAugment = 3013;
constexpr int kExplode = 3014;
constexpr int kExplodeKeepPlanes = 3015;

constexpr int kTechnology = 3016;
constexpr int kThruHoleButton = 3017;
constexpr int kThruHoleStatus = 3018;
constexpr int kStatus = 3019;
constexpr int kAction = 3020;

// The text items start empty and are filled by showAdvice and showThruHole. The three treatment
// radios form one group, which ends where kAllow starts the next.
const UiDlgItem kExtractItems[] = {
    {kAugment, UiCtlKind::Radio, "Augment Nets", 8, 8, 330, 18, kUiDlgGroup | kUiDlgTabStop},
    {kExplode, UiCtlKind::Radio, "Explode Nets and Extract", 8, 30, 330, 18},
    {kExplodeKeepPlanes, UiCtlKind::Radio, "Explode Nets (Preserve Neg Planes) and Extract", 8, 52, 330, 18},
    {kAllow, UiCtlKind::Check, "Allow nets without pads", 8, 84, 330, 18, kUiDlgGroup | kUiDlgTabStop},
    {kSingle, UiCtlKind::Check, "Single Point Net", 8, 106, 330, 18, kUiDlgTabStop},
    {kPlanesAsOne, UiCtlKind::Check, "Treat Neg Planes as Single Net (No Splits in Plane)", 8, 128, 330, 18,
     kUiDlgTabStop},
    {1000, UiCtlKind::Group, "Advisory", 8, 154, 330, 130},
    {kTechnology, UiCtlKind::Text, "", 16, 172, 314, 18},
    {kStatus, UiCtlKind::Text, "", 16, 194, 314, 18},
    {kAction, UiCtlKind::Text, "", 16, 216, 314, 18},
    {kThruHoleStatus, UiCtlKind::Text, "", 16, 250, 196, 18},
    {kThruHoleButton, UiCtlKind::Button, "Thru Hole Drill", 218, 246, 112, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 60, 294, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 200, 294, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kExtractTemplate{"NETL_EXTRACT_DLG", "Netlist Extract", 346, 328, kOk, kExtractItems,
                                     static_cast<int>(sizeof kExtractItems / sizeof kExtractItems[0])};

struct CheckRun {
    Workspace* w;
};

void followMethod(UiWindow* d)
{
    // Shorts are tested on true shapes only: the centre line clears and disables the switch.
    bool centre = Ui_IsDlgButtonChecked(d, kCentreLine) != 0;
    if (centre)
        Ui_CheckDlgButton(d, kShorts, 0);
    // Set on both paths, so going back to True Shape enables the switch again; it stays unchecked
    // until the user ticks it.
    Ui_EnableDlgItem(d, kShorts, !centre);
}

// Returns 1 for the init message and for commands once the record is attached, and 0 for
// everything else.
UiResult checkProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        const NetCheckParams& p = NetCheck_Params(reinterpret_cast<CheckRun*>(lParam)->w);
        // The method is preset to True Shape rather than read from the parameters. That agrees
        // with an enabled shorts switch, so followMethod need not run here.
        Ui_CheckDlgButton(d, kTrueShape, 1);
        Ui_CheckDlgButton(d, kShorts, p.shorts ? 1 : 0);
        Ui_CheckDlgButton(d, kAntennas, p.antennas ? 1 : 0);
        Ui_CheckDlgButton(d, kAllNets, 1);
        return 1;
    }
    // A command that arrives before the init message has stored the record is left unhandled,
    // since there is no workspace to act on yet.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<CheckRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kCentreLine || id == kTrueShape) {
        followMethod(d);
    } else if (id == kOk || id == kIdOk) {
        Cmd_RunOp(run->w, kOpSetMethod, Ui_IsDlgButtonChecked(d, kCentreLine) ? 1 : 0, 0, 0, 0, 0, nullptr);
        // With All Nets, shorts off and antennas on, the values passed are 1, 0, 1; with Selected
        // Net the first becomes 0.
        Cmd_RunOp(run->w, kOpSetSwitches, Ui_IsDlgButtonChecked(d, kAllNets) ? 1 : 0,
                  Ui_IsDlgButtonChecked(d, kShorts) ? 1 : 0, Ui_IsDlgButtonChecked(d, kAntennas) ? 1 : 0, 0, 0,
                  nullptr);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Holds borrowed pointers for the time the dialog is open. thruDrill changes with the user's
// choice, but it is only a working value until OK passes it on.
struct ExtractRun2 {
    Workspace* w;
    NetExtractChoice* out;
    Layer* thruDrill; // the thru-hole drill layer the dialog will store; none
};

void showThruHole(UiWindow* d, const Layer* thru)
{
    char label[64];
    char text[160];
    // text is written only when there is a layer, and the call below reads it only under the same
    // condition.
    if (thru)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgAdvice, 204), Layer_FormatLabel(thru, label, sizeof label));
    Ui_SetDlgItemText(d, kThruHoleStatus, thru ? text : Msg_GetText(kMsgAdvice, 205));
}

// What the layer sets say about how the extraction will join the layers, the thru-hole drill
// layer it will use and what the user may want to do first.
void showAdvice(UiWindow* d, ExtractRun2& run)
{
    Workspace* w = run.w;
    const LayerSetHead* sets = LSet_DesignList(w);
    // Starts from the drill layer already stored with the design's layer sets, if there is one.
    run.thruDrill = sets ? sets->thruDrill : nullptr;
    int action = 0;
    // This type is tested first, so it decides the advice even when blind-and-buried sets exist
    // too. No default drill layer is looked for in this branch.
    if (LSet_FindOfType(sets, kLSetMcm)) {
        const bool covered = NetExtract_LayersCovered(w, kLSetMcm);
        Ui_SetDlgItemText(d, kTechnology, Msg_GetText(kMsgAdvice, 201));
        Ui_SetDlgItemText(d, kStatus, Msg_GetText(kMsgAdvice, covered ? 221 : 220));
        action = covered ? 0 : 222;
        Ui_SetDlgItemText(d, kThruHoleStatus, Msg_GetText(kMsgAdvice, 225));
    } else {
        const bool blindSets = LSet_FindOfType(sets, kLSetBlindBuried) != nullptr;
        // The fallback applies only when nothing is stored and no blind-and-buried sets exist. It
        // lands in the run record, so OK stores it even if the user never opens the chooser.
        if (!run.thruDrill && !blindSets)
            run.thruDrill = NetExtract_FirstDrillLayer(w);
        showThruHole(d, run.thruDrill);
        if (blindSets) {
            const bool covered = NetExtract_LayersCovered(w, kLSetBlindBuried);
            Ui_SetDlgItemText(d, kTechnology, Msg_GetText(kMsgAdvice, 202));
            Ui_SetDlgItemText(d, kStatus, Msg_GetText(kMsgAdvice, covered ? 221 : 220));
            // An uncovered layer calls for action only when there is no thru-hole drill layer
            // either: uncovered with no drill gives 222, uncovered with a drill gives 0.
            action = !covered && !run.thruDrill ? 222 : 0;
        } else {
            Ui_SetDlgItemText(d, kTechnology, Msg_GetText(kMsgAdvice, 203));
            const bool ncDrill = run.thruDrill && Layer_GetType(run.thruDrill) == kLayerTypeNc;
            Ui_SetDlgItemText(d, kStatus, Msg_GetText(kMsgAdvice, ncDrill ? 227 : 226));
        }
    }
    // Must come after the branches above, because used step-and-repeat data replaces whatever
    // action they chose.
    if (StepRpt_CountUsed(w) > 0)
        action = 232;
    // An action of 0 means there is nothing to do first and shows text 223.
    Ui_SetDlgItemText(d, kAction, Msg_GetText(kMsgAdvice, action ? action : 223));
}

void chooseThruHole(UiWindow* d, ExtractRun2& run)
{
    // The chooser answers with a number one above what Layer_Find expects: 3 looks up 2. An answer
    // of -2 changes nothing, while 0 or another negative value clears the layer.
    const int value = Model_Services().chooseDrillLayer(run.w, d, Layer_GetNumber(run.thruDrill));
    if (value == -2)
        return;
    run.thruDrill = value > 0 ? Layer_Find(Layer_CurrentList(run.w), value - 1) : nullptr;
    showThruHole(d, run.thruDrill);
}

void initExtract(UiWindow* d, Workspace* w)
{
    char text[10] = "0"; // the default also when there is no settings file to read
    Pref_ReadString("NetParams", "DanglingWires", "0", text, sizeof text);
    Ui_CheckDlgButton(d, kExplode, 1);
    // Without nets the three treatments are disabled, yet Explode stays checked and is what OK
    // reports. The explode loop of the extraction then finds an empty net list and does nothing.
    bool nets = Net_DesignList(w)->head != nullptr;
    for (int id : {kAugment, kExplode, kExplodeKeepPlanes})
        Ui_EnableDlgItem(d, id, nets);
    // std::atoi gives 0 for text that is not a number, so such a setting leaves the box clear; any
    // nonzero number checks it.
    Ui_CheckDlgButton(d, kAllow, std::atoi(text) ? 1 : 0);
    Ui_CheckDlgButton(d, kSingle, 0);
    Ui_CheckDlgButton(d, kPlanesAsOne, NetEx_PlanesAsOneChoice(w));
}

UiResult extractProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initExtract(d, reinterpret_cast<ExtractRun2*>(lParam)->w);
        showAdvice(d, *reinterpret_cast<ExtractRun2*>(lParam));
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* run = reinterpret_cast<ExtractRun2*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kThruHoleButton) {
        chooseThruHole(d, *run);
    } else if (id == kOk || id == kIdOk) {
        // The caller's structure is written only here, so after Cancel it still holds what the
        // caller put in it.
        NetExtractChoice& c = *run->out;
        c.allow = Ui_IsDlgButtonChecked(d, kAllow) ? 1 : 0;
        c.single = Ui_IsDlgButtonChecked(d, kSingle) ? 1 : 0;
        // Augment is the remaining case, taken when neither explode radio is checked.
        c.treatment = Ui_IsDlgButtonChecked(d, kExplode)              ? kExtractExplode
                      : Ui_IsDlgButtonChecked(d, kExplodeKeepPlanes) ? kExtractExplodeKeepPlanes
                                                                      : kExtractAugment;
        // NetEx_PlanesAsOneChoice returns something assignable, so this one statement stores the
        // same 1 or 0 in the kept choice and in the result. The next initExtract reads the kept
        // one.
        c.planesAsOneNet = NetEx_PlanesAsOneChoice(run->w) = Ui_IsDlgButtonChecked(d, kPlanesAsOne) ? 1 : 0;
        char text[10];
        std::snprintf(text, sizeof text, "%d", c.allow);
        Pref_WriteString("NetParams", "DanglingWires", text);
        // Issued before the dialog ends, so the drill layer goes ahead of the extraction that
        // netExtractCommand issues after the dialog returns.
        Cmd_RunOp(run->w, kOpSetThruDrill, Layer_GetNumber(run->thruDrill), 0, 0, 0, 0, nullptr);
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// Gives no owner window when the workspace or its window is missing.
UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

int32_t netExtractCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    NetExtractChoice c{};
    // The four choices follow the leading 0 in the same order as the parameters of NetEx_Extract,
    // so a change to one order must be matched in the other.
    if (NetExtract_Dialog(w, &c))
        Cmd_RunOp(w, kOpNetExtract4, 0, c.allow, c.single, c.treatment, c.planesAsOneNet, nullptr);
    // Marked done after Cancel as well, since the command has nothing more to wait for.
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

// Utilities > Assign Single Pt Nets: asks (first whether to go on without nets), then gives every
// unconnected via, flash and pin a net of its own by the recorded operation.
int32_t assignSinglePointCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // With nets present the short circuit skips the first question. Cancel at either question
    // skips the operation, but the command is still marked done.
    const bool hasNets = Net_DesignList(w)->head != nullptr;
    if ((hasNets || Ui_MessageBoxFlags(w, Msg_GetText(kMsgExtract, 11), Msg_GetText(kMsgExtract, 12),
                                       kMbOkCancel | kMbIconQuestion) == kIdOk) &&
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgExtract, 13), Msg_GetText(kMsgExtract, 14),
                           kMbOkCancel | kMbIconInformation) == kIdOk)
        Cmd_RunOp(w, kOpSingleNetExtract, 0, 0, 0, 0, 0, nullptr);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

// The record may live on the stack because the dialog call returns only after the dialog has
// ended. Any result other than 1 counts as not confirmed.
int NetCheck_Dialog(Workspace* w)
{
    CheckRun run{w};
    return Ui_DialogBoxParam(&kCheckTemplate, ownerOf(w), checkProc, reinterpret_cast<UiLParam>(&run)) == 1 ? 1 : 0;
}

int NetExtract_Dialog(Workspace* w, NetExtractChoice* out)
{
    if (!w || !out)
        return 0;
    ExtractRun2 run{w, out, nullptr};
    return Ui_DialogBoxParam(&kExtractTemplate, ownerOf(w), extractProc, reinterpret_cast<UiLParam>(&run)) == 1 ? 1
                                                                                                              : 0;
}

void NetEx_RegisterExtractCommand()
{
    Cmd_RegisterImmediate(kCmdNetExtract, netExtractCommand);
    Cmd_RegisterImmediate(kCmdAssignSinglePoint, assignSinglePointCommand);
}

// Stops at the first copper layer that is in no set of the type, which shows as a negative set
// number. With no list, or no copper layer in it, the answer is 1.
int NetExtract_LayersCovered(Workspace* w, int32_t setType)
{
    LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        const int32_t t = Layer_GetType(l);
        const bool copper = t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
        if (copper && LSet_NumberOfTypeWithLayer(w, l, setType) < 0)
            return 0;
    }
    return 1;
}

// List order decides between several candidates, and an NC layer without drill data is passed
// over. The caller gets the list's own layer, not a copy.
Layer* NetExtract_FirstDrillLayer(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (Layer_GetType(l) == kLayerTypeNc && Model_Services().ncLayerHasDrillData(l))
            return l;
    return nullptr;
}
