// "Inspect layers", the output run of the layers chosen, and "Resend ".
#include "aoi/aoi_outdlg.h"

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_layerdlg.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_netdlg.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_pref.h"
#include "aoi/internal/aoi_dlg_proc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_msgbox.h"

// Runs the layer output from selection to announcement, and the resending of kept notices.
// AoiDlg_InspectLayers fills the flow's AoiOutChoice, which owns a copy of the job, with the
// selected layers, server address and layer set; AoiDlg_OutputSelectedLayers then writes those
// layers, announces or logs them and deletes the copy. The two calls belong together in that
// order, as the second returns 0 without a copy. AoiDlg_JobResend stands apart: it lists the flag
// files of the output folder and sends those chosen.
AoiOutChoice::~AoiOutChoice() { delete job; }

namespace {

constexpr int kModule = 631;

constexpr UiDlgItem kInspectItems[] = {
    {kAoiInspectList, UiCtlKind::List, "", 10, 10, 240, 170, kUiDlgTabStop | kUiDlgBorder | kUiDlgMultiSel, 0},
    {kAoiInspectAll, UiCtlKind::Button, "SelectAll", 10, 188, 110, 26, kUiDlgTabStop, 0},
    {kAoiInspectNone, UiCtlKind::Button, "UnselectAll", 140, 188, 110, 26, kUiDlgTabStop, 0},
    {kAoiInspectNotify, UiCtlKind::Check, "Notify CAM Server", 10, 222, 240, 20, kUiDlgTabStop, 0},
    {0, UiCtlKind::Text, "System Name:", 10, 248, 240, 18, 0, 0},
    {kAoiInspectServer, UiCtlKind::Combo, "", 10, 268, 240, 120, kUiDlgTabStop, 79},
    {0, UiCtlKind::Text, "Layer Set:", 10, 300, 240, 18, 0, 0},
    {kAoiInspectSet, UiCtlKind::Combo, "", 10, 320, 240, 120, kUiDlgTabStop, 79},
    {kAoiInspectOk, UiCtlKind::Button, "OK", 30, 356, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiInspectCancel, UiCtlKind::Button, "Cancel", 150, 356, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kInspectTemplate {"sel_layer_inspect", "Inspect layers", 260, 392, kAoiInspectOk, kInspectItems,
                                      static_cast<int>(sizeof kInspectItems / sizeof kInspectItems[0])};

constexpr UiDlgItem kResendItems[] = {
    {0, UiCtlKind::Text, "Please select item(s) for resend", 10, 8, 240, 18, 0, 0},
    {kAoiResendList, UiCtlKind::List, "", 10, 28, 240, 160, kUiDlgTabStop | kUiDlgBorder | kUiDlgMultiSel, 0},
    {kAoiResendAll, UiCtlKind::Button, "SelectAll", 10, 196, 110, 26, kUiDlgTabStop, 0},
    {kAoiResendNone, UiCtlKind::Button, "UnSelectAll", 140, 196, 110, 26, kUiDlgTabStop, 0},
    {kAoiResendSend, UiCtlKind::Button, "Send", 30, 232, 80, 26, kUiDlgGroup | kUiDlgTabStop, 0},
    {kAoiResendCancel, UiCtlKind::Button, "Cancel", 150, 232, 80, 26, kUiDlgTabStop, 0},
};
const UiDlgTemplate kResendTemplate {"job_resend", "Resend ", 260, 268, kAoiResendSend, kResendItems,
                                     static_cast<int>(sizeof kResendItems / sizeof kResendItems[0])};

Workspace* workspaceOf(UiWindow* d) { return reinterpret_cast<Workspace*>(Ui_GetUserData(d)); }
AoiFlow* flowOf(UiWindow* d) { return AoiFlow_Of(workspaceOf(d)); }

void box(int text, int caption)
{
    // The copy keeps the caption valid whatever the second Msg_GetText call does with its text.
    const std::string c = Msg_GetText(kModule, caption);
    Ui_SystemMessageBox(nullptr, Msg_GetText(kModule, text), c.c_str(), kMbOk | kMbTaskModal);
}

// A copy of the job for the output, whose layer numbers may be changed without touching the job.
AoiJob* outputCopy(const AoiJob* job)
{
    // Name, layer count and cloned layers are carried over; the other fields stay as AoiJob_New
    // made them. The caller owns the result, and null comes back for a null job or a failed copy.
    AoiJob* out = job ? AoiJob_New() : nullptr;
    if (!out)
        return nullptr;
    memcpy(out->name, job->name, sizeof out->name);
    out->layerCount = job->layerCount;
    // Layers are cloned, not shared, so marking them selected later leaves the job's own layers
    // alone. A half-filled copy is deleted.
    if (!AoiList_CopyInto(&out->layers, &job->layers, AoiLayer_Clone)) {
        delete out;
        return nullptr;
    }
    return out;
}

void selectAll(UiWindow* d, int list, bool on)
{
    Ui_SendDlgItem(d, list, kLbSetSel, on ? 1 : 0, static_cast<UiLParam>(-1));
}

std::vector<int> selectedRows(UiWindow* d, int list)
{
    const auto count = Ui_SendDlgItem(d, list, kLbGetCount, 0, 0);
    std::vector<int> rows(static_cast<size_t>(count > 0 ? count : 0));
    const auto got = rows.empty() ? 0 : Ui_SendDlgItem(d, list, kLbGetSelItems, rows.size(), reinterpret_cast<UiLParam>(rows.data()));
    // Shrinks the vector, sized for all rows, to the number really filled in; a negative answer
    // becomes zero rows.
    rows.resize(static_cast<size_t>(got > 0 ? got : 0));
    return rows;
}

void fillSets(UiWindow* d, AoiOutChoice& c)
{
    AoiList<AoiText> sets;
    AoiPref_AoiSets(&sets);
    const std::string def = AoiPref_DefAoiSet();
    bool hasDefault = false;
    Ui_SendDlgItem(d, kAoiInspectSet, kCbResetContent, 0, 0);
    for (const AoiNode<AoiText>* n = sets.head; n; n = n->next) {
        hasDefault = hasDefault || def == n->data->text;
        Ui_SendDlgItem(d, kAoiInspectSet, kCbAddString, 0, reinterpret_cast<UiLParam>(n->data->text));
    }
    AoiList_Clear(&sets);
    // The default set is added when the list lacks it, so the selection below finds it.
    if (!hasDefault)
        Ui_SendDlgItem(d, kAoiInspectSet, kCbAddString, 0, reinterpret_cast<UiLParam>(def.c_str()));
    Ui_SendDlgItem(d, kAoiInspectSet, kCbSelectString, static_cast<UiWParam>(-1), reinterpret_cast<UiLParam>(def.c_str()));
    // The choice starts as the default set, so leaving the field untouched still gives a name.
    c.aoiSet = def;
}

void initInspect(UiWindow* d)
{
    AoiFlow* f = flowOf(d);
    Ui_CenterWindow(d);
    // A copy left from an earlier dialog is released before a new one takes its place. The list
    // rows are filled from this new copy, and inspectOk relies on that to map rows back to layers.
    delete f->out.job;
    f->out.job = outputCopy(f->ctx.job);
    AoiDlg_FillLayerList(workspaceOf(d), f->out.job, d, kAoiInspectList);
    selectAll(d, kAoiInspectList, true);
    Ui_CheckDlgButton(d, kAoiInspectNotify, 1);
    AoiNet_FillAddresses(d, kAoiInspectServer);
    char address[80] = {};
    Ui_GetDlgItemText(d, kAoiInspectServer, address, sizeof address);
    f->out.address = address[0] ? address : AoiNet_LoadServer().address;
    fillSets(d, f->out);
}

int inspectOk(UiWindow* d)
{
    AoiOutChoice& c = flowOf(d)->out;
    const std::vector<int> rows = selectedRows(d, kAoiInspectList);
    if (rows.empty()) {
        box(17, 18);
        return 1;
    }
    // Selection flags cloned from the job are dropped first, so that just the chosen rows are put
    // out.
    AoiLayer_ClearSelection(c.job ? &c.job->layers : nullptr);
    // List rows count from 0 and AoiJob_LayerByIndex is asked from 1: row 0 becomes index 1.
    for (int row : rows)
        if (AoiLayerSetup* l = AoiJob_LayerByIndex(c.job, row + 1))
            l->selected = 1;
    c.notify = Ui_IsDlgButtonChecked(d, kAoiInspectNotify) ? 1 : 0;
    Ui_EndDialog(d, 1);
    return 1;
}

int inspectCancel(UiWindow* d)
{
    AoiOutChoice& c = flowOf(d)->out;
    // Without the copy AoiDlg_OutputSelectedLayers does nothing and returns 0, so a cancelled
    // dialog puts out nothing.
    delete c.job;
    c.job = nullptr;
    Ui_EndDialog(d, 0);
    return 1;
}

int inspectField(UiWindow* d, int id, UiWindow*, uint32_t code)
{
    if (code != kCbnKillFocus)
        return 1;
    AoiOutChoice& c = flowOf(d)->out;
    char text[80] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    // An empty set name is ignored and the earlier one kept; an empty address gets a message and
    // the earlier address back in the field.
    if (id == kAoiInspectSet) {
        if (text[0])
            c.aoiSet = text;
    } else if (!text[0]) {
        box(19, 20);
        Ui_SetDlgItemText(d, id, c.address.c_str());
    } else {
        c.address = text;
    }
    return 1;
}

int inspectButton(UiWindow* d, int id)
{
    // The check box is toggled by hand here; the other ids routed to this handler are the two
    // select buttons.
    if (id == kAoiInspectNotify)
        Ui_CheckDlgButton(d, id, Ui_IsDlgButtonChecked(d, id) ? 0 : 1);
    else
        selectAll(d, kAoiInspectList, id == kAoiInspectAll);
    return 1;
}

// The row for kIdCancel shares the Cancel button's handler, so the copy of the job is released on
// that path too. The zero row ends the table.
const UiCmdRow kInspectCommands[] = {
    Ui_CmdRow(kAoiInspectOk, inspectOk),       Ui_CmdRow(kAoiInspectCancel, inspectCancel),
    Ui_CmdRow(kIdCancel, inspectCancel),       Ui_CmdRow(kAoiInspectAll, inspectButton),
    Ui_CmdRow(kAoiInspectNone, inspectButton), Ui_CmdRow(kAoiInspectNotify, inspectButton),
    Ui_CmdRow(kAoiInspectServer, inspectField), Ui_CmdRow(kAoiInspectSet, inspectField),
    UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

// One layer announced; false when the run ends here (the user cancelled after a failure).
bool announce(Workspace* w, AoiOutChoice& c, const AoiNode<AoiLayerSetup>* n, const std::string& base,
              const std::string& relative, bool* send, int* result)
{
    // The port comes from the stored server; an address chosen in the dialog takes precedence over
    // the stored one.
    AoiNetServer server = AoiNet_LoadServer();
    server.address = c.address.empty() ? server.address : c.address;
    AoiNetStatus status;
    const int32_t number = n->data->number;
    if (!AoiNet_Notify(w, server, true, base, relative, number, *send, &status)) {
        *result = 0;
        const std::string text = AoiNet_StatusText(status) + " ";
        // With no selected layer left there is nothing to decide, so a plain message box will do.
        // Otherwise OK goes on, with the remaining layers kept as flag files and no further try to
        // reach the server, and Cancel ends the run.
        if (AoiLayer_IsLastSelected(&c.job->layers, n)) {
            Ui_SystemMessageBox(nullptr, text.c_str(), text.c_str(), kMbOk | kMbTaskModal);
        } else if (Ui_AskOkCancel(w, Msg_GetText(kModule, 6), AoiNet_StatusText(status).c_str()) == kUiOk) {
            *send = false;
        } else {
            AoiLog_Network(base.c_str(), number, c.aoiSet.c_str(), false);
            return false;
        }
    }
    AoiLog_Network(base.c_str(), number, c.aoiSet.c_str(), *result != 0);
    return true;
}

std::vector<std::string> flagFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".flg") == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

void initResend(UiWindow* d)
{
    Ui_CenterWindow(d);
    for (const std::string& name : flagFiles(AoiPref_OutputDir()))
        Ui_SendDlgItem(d, kAoiResendList, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
    selectAll(d, kAoiResendList, true);
}

int resendSend(UiWindow* d)
{
    const AoiNetServer server = AoiNet_LoadServer();
    // Stops at the first failure. Notices already accepted have had their flag files unlinked, and
    // the rest stay for another resend.
    for (int row : selectedRows(d, kAoiResendList)) {
        char name[512] = {};
        // The buffer holds 511 characters and the closing zero; a longer name is skipped rather
        // than written past the end.
        if (Ui_SendDlgItem(d, kAoiResendList, kLbGetTextLen, static_cast<UiWParam>(row), 0) >= static_cast<UiResult>(sizeof name))
            continue;
        Ui_SendDlgItem(d, kAoiResendList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
        AoiNetStatus status;
        if (!AoiNet_Resend(workspaceOf(d), server, AoiPref_OutputDir() + "/" + name, &status)) {
            box(23, 24);
            break;
        }
    }
    Ui_EndDialog(d, 0);
    return 1;
}

int resendButton(UiWindow* d, int id)
{
    selectAll(d, kAoiResendList, id == kAoiResendAll);
    return 1;
}

const UiCmdRow kResendCommands[] = {
    Ui_CmdRow(kAoiResendSend, resendSend),   Ui_CmdRow(kAoiResendCancel, Ui_EndDialogCancel),
    Ui_CmdRow(kIdCancel, Ui_EndDialogCancel), Ui_CmdRow(kAoiResendAll, resendButton),
    Ui_CmdRow(kAoiResendNone, resendButton), UiCmdRow {0, 0, nullptr, nullptr, nullptr},
};

} // namespace

const UiDlgTemplate* AoiDlg_InspectTemplate() { return &kInspectTemplate; }
const UiDlgTemplate* AoiDlg_ResendTemplate() { return &kResendTemplate; }

int AoiDlg_InspectLayers(Workspace* w, UiWindow* owner)
{
    // Just the 1 that inspectOk ends the dialog with counts as a choice; a cancel or any other
    // dialog result gives 0.
    return AoiFlow_Of(w) && static_cast<int>(Ui_DialogBoxParam(&kInspectTemplate, owner, AoiDlg_Proc<kInspectCommands, initInspect>,
                                                               reinterpret_cast<UiLParam>(w))) == 1 ? 1 : 0;
}

int AoiDlg_OutputSelectedLayers(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !f->out.job)
        return 0;
    AoiOutChoice& c = f->out;
    // The set name becomes the last folder of the layer's path, so it must not be empty.
    if (c.aoiSet.empty())
        c.aoiSet = "2v50";
    char base[kAoiTextSize] = {};
    AoiJob_BaseName(c.job, base);
    // Both values live across the layers: once send is false it stays so, and a single failed
    // notice makes the result 0 for the run.
    bool send = true;
    int result = 1;
    for (const AoiNode<AoiLayerSetup>* n = c.job->layers.head; n; n = n->next) {
        std::string relative;
        // Unselected layers are passed over before the write call. One whose files could not be
        // written has been logged there; it is not announced and leaves the result as it is.
        if (!n->data->selected || !AoiOut_WriteLayer(&f->ctx, w, n->data, base, n->data->number, c.aoiSet, &relative))
            continue;
        if (!c.notify)
            AoiLog_Output(base, n->data->number, c.aoiSet.c_str());
        else if (!announce(w, c, n, base, relative, &send, &result))
            break;
    }
    // The copy serves one run; AoiDlg_InspectLayers must make a new one before the next.
    delete c.job;
    c.job = nullptr;
    return result;
}

void AoiDlg_JobResend(Workspace* w, UiWindow* owner)
{
    Ui_DialogBoxParam(&kResendTemplate, owner, AoiDlg_Proc<kResendCommands, initResend>, reinterpret_cast<UiLParam>(w));
}
