// The "ODB++ Export New Directory" dialog: a path typed or browsed for.
#include <cstring>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "odb/odb_commands.h"
#include "odb/odb_services.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Room for 260 characters and the terminating zero; the edit field's limit is one less than this
// for that reason.
constexpr int kOdbPathSize = 261;

constexpr UiDlgItem kNewDirItems[] = {
    {0, UiCtlKind::Text, "Specify path and new directory name.", 12, 12, 360, 18, 0, 0},
    {kOdbNewDirEdit, UiCtlKind::Edit, "", 12, 36, 290, 22, kUiDlgGroup | kUiDlgTabStop | kUiDlgBorder, kOdbPathSize - 1},
    {kOdbNewDirBrowse, UiCtlKind::Button, "Browse ...", 310, 35, 80, 24, kUiDlgTabStop, 0},
    {kOdbNewDirOk, UiCtlKind::Button, "OK", 110, 76, 80, 24, kUiDlgGroup | kUiDlgTabStop, 0},
    {kOdbNewDirCancel, UiCtlKind::Button, "Cancel", 210, 76, 80, 24, kUiDlgTabStop, 0},
};
// The closing 5 is the number of entries in kNewDirItems and has to change with them.
const UiDlgTemplate kNewDirTemplate{"IDD_ODB_EXPORT_NEW_DIR", "ODB++ Export New Directory", 402, 112, kOdbNewDirOk,
                                    kNewDirItems, 5};

// Lives on the stack of Odb_AskNewExportFolder while the dialog runs. The path goes in as the
// starting text and comes out as the answer.
struct NewDirState {
    Workspace* w;
    char path[kOdbPathSize];
};

void browse(UiWindow* dialog, NewDirState* s)
{
    char start[kOdbPathSize] = "";
    Ui_GetDlgItemText(dialog, kOdbNewDirEdit, start, sizeof start);
    // The text typed so far is passed along to the folder chooser. An empty result leaves the edit
    // field as it was.
    std::string chosen = Odb_Services().chooseFolder(s->w, "", "", start);
    if (!chosen.empty())
        Ui_SetDlgItemText(dialog, kOdbNewDirEdit, chosen.c_str());
}

UiResult newDirProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        auto* s = reinterpret_cast<NewDirState*>(lParam);
        Ui_SetDlgItemText(dialog, kOdbNewDirEdit, s->path);
        return 1;
    }
    auto* s = reinterpret_cast<NewDirState*>(Ui_GetUserData(dialog));
    // The state is stored by the init message, so anything arriving earlier finds none and is left
    // unhandled.
    if (!s || message != kWmCommand)
        return 0;
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kOdbNewDirBrowse:
        browse(dialog, s);
        return 1;
    case kOdbNewDirOk:
        // Only the OK button copies the edit text into the state; the text is not checked here, so
        // it may be empty.
        Ui_GetDlgItemText(dialog, kOdbNewDirEdit, s->path, sizeof s->path);
        Ui_EndDialog(dialog, kIdOk);
        return 1;
    case kIdOk: // Enter moves on rather than closing
        return Ui_NextDlgCtl(dialog);
    case kIdCancel:
    case kOdbNewDirCancel:
        Ui_EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

} // namespace

const UiDlgTemplate* Odb_NewDirTemplate() { return &kNewDirTemplate; }

bool Odb_AskNewExportFolder(Workspace* w, std::string* path)
{
    NewDirState s{w, ""};
    // A path of 261 characters or more does not fit with its zero and is left out, so the dialog
    // opens with an empty field instead of a cut path.
    if (path->size() < sizeof s.path)
        std::memcpy(s.path, path->c_str(), path->size() + 1);
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    // Any result other than kIdOk, such as the 0 from Cancel, leaves *path untouched.
    if (Ui_DialogBoxParam(&kNewDirTemplate, owner, newDirProc, reinterpret_cast<UiLParam>(&s)) != kIdOk)
        return false;
    *path = s.path;
    return true;
}
