/*
 * Two modal dialogs stand between reading a job and converting it: one lists the job's logged
 * errors, the other picks the step and the mode. Each public entry puts a state struct on its own
 * stack and hands its address to the dialog, whose procedure keeps it as user data and works
 * through it until the dialog ends. OK ends with kIdOk; Cancel first runs the rollback operation,
 * then ends with 0, which the entry returns as false. The step list is computed from the job by
 * the same function when it is filled and when OK reads the choice, so a row number is enough to
 * name a step.
 */
#include "odb/odb_import_dialogs.h"

#include <algorithm>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "odb/odb_commands.h"
#include "odb/odb_job.h"
#include "odb/odb_ops.h"
#include "odb/odb_services.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_string.h"
#include "core/msg_catalog.h"
#include "odb/odb_text.h"
#include "platform/os/os_replace.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr UiDlgItem kErrorsItems[] = {
    {0, UiCtlKind::Text, "Errors detected in ODB++ files.  Import anyway?", 12, 12, 560, 18, 0, 0},
    {kOdbErrorsList, UiCtlKind::List, "", 12, 36, 560, 260, kUiDlgTabStop | kUiDlgBorder, 0},
    {kOdbDlgOk, UiCtlKind::Button, "OK", 152, 308, 90, 24, kUiDlgGroup | kUiDlgTabStop, 0},
    {kOdbDlgCancel, UiCtlKind::Button, "Cancel", 252, 308, 90, 24, kUiDlgTabStop, 0},
    {kOdbErrorsSave, UiCtlKind::Button, "Save", 352, 308, 90, 24, kUiDlgTabStop, 0},
};
const UiDlgTemplate kErrorsTemplate{"ODB_ERRORS_DLG", "Import ODB++ Errors", 584, 344, kOdbDlgOk, kErrorsItems, 5};

// The group flag on PCB opens the radio pair and the one on the list closes it, so Panel must stay
// between them without that flag. The item count in the template below has to follow this array.
constexpr UiDlgItem kStepItems[] = {
    {0, UiCtlKind::Text, "Select PCB or Panel to Import", 12, 12, 260, 18, 0, 0},
    {kOdbStepPcb, UiCtlKind::Radio, "PCB", 12, 36, 110, 20, kUiDlgGroup | kUiDlgTabStop, 0},
    {kOdbStepPanel, UiCtlKind::Radio, "Panel", 132, 36, 110, 20, 0, 0},
    {kOdbStepList, UiCtlKind::List, "", 12, 64, 260, 140, kUiDlgGroup | kUiDlgTabStop | kUiDlgBorder, 0},
    {kOdbDlgOk, UiCtlKind::Button, "OK", 42, 216, 90, 24, kUiDlgGroup | kUiDlgTabStop, 0},
    {kOdbDlgCancel, UiCtlKind::Button, "Cancel", 152, 216, 90, 24, kUiDlgTabStop, 0},
};
const UiDlgTemplate kStepTemplate{"ODB_IMPORT_DLG", "Import ODB++", 284, 252, kOdbDlgOk, kStepItems, 6};

UiWindow* ownerOf(Workspace* w)
{
    return w && w->window ? w->window->mainWindow : nullptr;
}

void rollBack(Workspace* w)
{
    Cmd_RunOp(w, kOpOdbImportRollback, 1, 0, 0, 0, 0, nullptr);
}

struct ErrorsState {
    Workspace* w;
    std::string text;
};

void fillLines(UiWindow* dialog, const std::string& text)
{
    for (const std::string& line : Odb_LogLines(text))
        Ui_SendDlgItem(dialog, kOdbErrorsList, kLbAddString, 0, reinterpret_cast<UiLParam>(line.c_str()));
}

// An empty path from the file chooser means nothing is written and nothing is reported. A failed
// write is shown in a box, and the errors dialog stays open behind it.
void saveLog(const ErrorsState& s)
{
    std::string path = Odb_Services().chooseFile(s.w, kFileTypeOdbErrors, 1);
    if (!path.empty() && !Os_ReplaceFile(path.c_str(), s.text.data(), s.text.size(), nullptr, nullptr))
        Ui_SystemMessageBox(nullptr, Odb_Message(kOdbMsgJob, 4, path.c_str()).c_str(), "Import ODB++ Errors",
                            kMbOk | kMbIconExclamation);
}

UiResult errorsProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The state pointer is stored before anything else here, because later messages find it only
    // through the user data. A message that comes earlier finds null and is left unhandled below.
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        auto* s = reinterpret_cast<ErrorsState*>(lParam);
        Ui_CenterWindow(dialog);
        fillLines(dialog, s->text);
        Ui_EnableDlgItem(dialog, kOdbErrorsSave, !s->text.empty());
        Ui_SetFocus(Ui_GetDlgItem(dialog, kOdbDlgOk));
        return 0;
    }
    auto* s = reinterpret_cast<ErrorsState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    // The standard ids share their branches with the template's own button ids 1998 and 1999, so
    // both ways of confirming or cancelling behave alike.
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kIdOk:
    case kOdbDlgOk: Ui_EndDialog(dialog, kIdOk); return 1;
    case kIdCancel:
    case kOdbDlgCancel:
        rollBack(s->w);
        Ui_EndDialog(dialog, 0);
        return 1;
    // Save does not end the dialog: the choice between OK and Cancel is still to be made.
    case kOdbErrorsSave: saveLog(*s); return 1;
    default: return 0;
    }
}

struct StepState {
    Workspace* w;
    const OdbJob* job;
    bool panel = false;
    int selected = 0;
    std::string chosen;
};

void fillSteps(UiWindow* dialog, StepState& s)
{
    // The two radio ids, 1707 and 1708, are passed as the ends of a range, so they must stay
    // adjacent.
    Ui_CheckRadioButton(dialog, kOdbStepPcb, kOdbStepPanel, s.panel ? kOdbStepPanel : kOdbStepPcb);
    Ui_SendDlgItem(dialog, kOdbStepList, kLbResetContent, 0, 0);
    for (const std::string& name : Odb_StepChoices(*s.job, s.panel))
        Ui_SendDlgItem(dialog, kOdbStepList, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
    // The remembered row goes back to 0 together with the list's own selection; a row kept from
    // the other mode would name a different step.
    s.selected = 0;
    Ui_SendDlgItem(dialog, kOdbStepList, kLbSetCurSel, 0, 0);
}

bool stepCommand(UiWindow* dialog, StepState& s, int id)
{
    switch (id) {
    case kOdbStepPcb:
    case kOdbStepPanel:
        // Clicking the radio that is already set changes nothing. Without this test the refill
        // would throw away the row the user had picked.
        if (s.panel != (id == kOdbStepPanel)) {
            s.panel = id == kOdbStepPanel;
            fillSteps(dialog, s);
        }
        return true;
    case kOdbStepList: {
        auto current = static_cast<int>(Ui_SendDlgItem(dialog, kOdbStepList, kLbGetCurSel, 0, 0));
        // A negative answer means no row is selected, and the last valid row is kept.
        if (current >= 0)
            s.selected = current;
        return true;
    }
    case kIdOk:
    case kOdbDlgOk: {
        // The names are built again instead of being read from the list. The rows match because
        // the job and the mode are those of the last fill; with an empty list, row 0 fails the
        // range test and the chosen name is empty.
        std::vector<std::string> names = Odb_StepChoices(*s.job, s.panel);
        s.chosen = s.selected >= 0 && s.selected < static_cast<int>(names.size()) ? names[s.selected] : "";
        Ui_EndDialog(dialog, kIdOk);
        return true;
    }
    case kIdCancel:
    case kOdbDlgCancel:
        rollBack(s.w);
        Ui_EndDialog(dialog, 0);
        return true;
    default: return false;
    }
}

UiResult stepProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        auto* s = reinterpret_cast<StepState*>(lParam);
        Ui_CenterWindow(dialog);
        fillSteps(dialog, *s);
        Ui_EnableDlgItem(dialog, kOdbStepPanel, Odb_HasPanelStep(*s->job));
        Ui_SetFocus(Ui_GetDlgItem(dialog, kOdbDlgOk));
        return 0;
    }
    auto* s = reinterpret_cast<StepState*>(Ui_GetUserData(dialog));
    if (!s || message != kWmCommand)
        return 0;
    return stepCommand(dialog, *s, static_cast<int>(Ui_ParamLow(wParam))) ? 1 : 0;
}

} // namespace

const UiDlgTemplate* Odb_ErrorsTemplate() { return &kErrorsTemplate; }

// Empty lines inside the text are kept as rows: "a\n\nb\n" gives "a", "" and "b", and the loop
// stops when the position reaches the size, 5. Empty text gives no rows.
std::vector<std::string> Odb_LogLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}
const UiDlgTemplate* Odb_StepChoiceTemplate() { return &kStepTemplate; }

bool Odb_ShowImportErrors(Workspace* w, OdbJob& job)
{
    // The text is formatted only when errors were counted. With none the dialog still runs, with
    // an empty list and Save disabled.
    ErrorsState s{w, job.Log().ErrorCount() > 0 ? job.Log().FormatText() : std::string()};
    return Ui_DialogBoxParam(&kErrorsTemplate, ownerOf(w), errorsProc, reinterpret_cast<UiLParam>(&s)) == kIdOk;
}

std::vector<std::string> Odb_StepChoices(const OdbJob& job, bool panel)
{
    std::vector<std::string> names;
    for (const auto& step : job.Steps()) {
        if (!panel) {
            names.push_back(step->name);
            continue;
        }
        // Names are compared without case and the first spelling stays: records placing "pcb",
        // "PCB" and "coupon" give "pcb" and "coupon".
        for (const OdbStepRepeat& r : Odb_StepRepeats(step->header, nullptr, "")) {
            auto same = [&r](const std::string& n) { return Odb_EqualsNoCase(n, r.name); };
            if (std::none_of(names.begin(), names.end(), same))
                names.push_back(r.name);
        }
    }
    return names;
}

bool Odb_HasPanelStep(const OdbJob& job)
{
    for (const auto& step : job.Steps()) {
        // Both conditions must hold for the same step: a step called "Panel" without repeat
        // records does not enable the mode, nor does a step of another name that has them.
        if (Odb_EqualsNoCase(step->name, "panel") && !Odb_StepRepeats(step->header, nullptr, "").empty())
            return true;
    }
    return false;
}

bool Odb_ChooseImportStep(Workspace* w, OdbJob& job, std::string* name, bool* panel)
{
    // Both results are reset first, so after Cancel the caller holds an empty name and PCB mode,
    // not old values.
    name->clear();
    *panel = false;
    if (job.Steps().size() < 2)
        return true;
    StepState s{w, &job};
    if (Ui_DialogBoxParam(&kStepTemplate, ownerOf(w), stepProc, reinterpret_cast<UiLParam>(&s)) != kIdOk)
        return false;
    *name = s.chosen;
    *panel = s.panel;
    // Choosing the step named "panel" in PCB mode brings up a message, but the choice stands and
    // the result is still true.
    if (!s.panel && Odb_EqualsNoCase(s.chosen, "panel"))
        Ui_SystemMessageBox(nullptr, Msg_GetText(kOdbMsgImport, 10), Msg_GetText(kOdbMsgImport, 1),
                            kMbOk | kMbIconExclamation);
    return true;
}
