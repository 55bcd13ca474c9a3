// The File Extensions set-up ("FEXT_DLG"), its operation, and the start-up of the file types and
// default folders.
#include <array>
#include <cstring>
#include <string>

#include "shell/app_filetypes.h"
#include "shell/app_paths.h"
#include "shell/app_services.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "designfile/dsn_defaults.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_setup_command.h"
#include "model/model_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgFextSetup = 387;
constexpr int kMsgFextApplied = 388;

constexpr int kOk = 1998;
constexpr int kCancel = 1999;
constexpr int kApply = 1046;
constexpr int kFieldChars = 3;

struct Field {
    int type; // also the control id
    const char* label;
};
constexpr Field kFields[] = {
    {1000, "Design"},          {1001, "Gerber"},           {1002, "Drill data"},     {1003, "Mill data"},
    {1004, "DRC data"},        {1005, "Netlist"},          {1006, "Info report"},    {1007, "Error log"},
    {1008, "Script"},          {1009, "Pen plotter"},      {1010, "Cap library"},    {1011, "Fp library"},
    {1012, "IPC"},             {1013, "Aperture list"},    {1014, "Ostrel Design"},  {1015, "Edit Pattern"},
    {1016, "Ostrel Lib"},      {1017, "Mill Tool Table"},  {1018, "Drill Tool Table"}, {1019, "Mill/Drill Hdr"},
    {1042, "Mill Tabs"},       {1043, "NC Tool Table"},    {1044, "Part to Part"},
};
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr int kRows = 12;

// Two columns of label and field, then the buttons.
constexpr int kItemCount = kFieldCount * 2 + 3;
constexpr int32_t kButtonsY = 12 + kRows * 26 + 8;

constexpr std::array<UiDlgItem, kItemCount> fextItems()
{
    std::array<UiDlgItem, kItemCount> items {};
    for (int i = 0; i < kFieldCount; ++i) {
        int32_t x = i < kRows ? 12 : 232;
        int32_t y = 12 + (i % kRows) * 26;
        items[2 * i] = {0, UiCtlKind::Text, kFields[i].label, x, y + 2, 130, 18};
        items[2 * i + 1] = {kFields[i].type, UiCtlKind::Edit, "", x + 136, y, 60, 22, kUiDlgTabStop, kFieldChars};
    }
    items[kFieldCount * 2] = {kOk, UiCtlKind::Button, "OK", 60, kButtonsY, 80, 26, kUiDlgTabStop | kUiDlgGroup};
    items[kFieldCount * 2 + 1] = {kCancel, UiCtlKind::Button, "Cancel", 170, kButtonsY, 80, 26, kUiDlgTabStop};
    items[kFieldCount * 2 + 2] = {kApply, UiCtlKind::Button, "Apply", 280, kButtonsY, 80, 26, kUiDlgTabStop};
    return items;
}

constexpr std::array<UiDlgItem, kItemCount> kItems = fextItems();
constexpr UiDlgTemplate kTemplate {"FEXT_DLG", "Setup File Extensions",
                                  450, kButtonsY + 40, kOk, kItems.data(), kItemCount};

struct FextArgs {
    Workspace* w;
    std::string kept[kFieldCount]; // the texts shown at open
};

// The first word of a design extension, at most three characters.
std::string firstWord(const char* text)
{
    std::string word;
    for (const char* p = text; *p && *p != ' ' && word.size() < kFieldChars; ++p)
        word += *p;
    return word;
}

void initDialog(UiWindow* dialog, FextArgs& args)
{
    Ui_CenterWindow(dialog);
    for (int i = 0; i < kFieldCount; ++i) {
        args.kept[i] = firstWord(Fext_DesignExtension(kFields[i].type));
        Ui_SetDlgItemText(dialog, kFields[i].type, args.kept[i].c_str());
    }
}

void applyDialog(UiWindow* dialog, FextArgs& args)
{
    for (int i = 0; i < kFieldCount; ++i) {
        char text[kFieldChars + 1] = "";
        Ui_GetDlgItemText(dialog, kFields[i].type, text, sizeof text);
        if (args.kept[i] == text)
            continue;
        Cmd_RunOp(args.w, 10171, kFields[i].type, 0, 0, 0, 0, text);
        Fext_SetInEffect(kFields[i].type, text);
    }
    if (args.w->command)
        args.w->command->done = 1;
    Ui_EndDialog(dialog, 1);
}

// The dialog's run: its arguments in the dialog's user data.
UiResult fextProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, *reinterpret_cast<FextArgs*>(lParam));
        return 1;
    }
    auto* args = reinterpret_cast<FextArgs*>(Ui_GetUserData(dialog));
    if (message != kWmCommand || !args)
        return 0;
    int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kApply) {
        Fext_ApplyAll();
        Ui_MessageBoxFlags(args->w, Msg_GetText(kMsgFextApplied, 1), Msg_GetText(kMsgFextApplied, 2), kMbOk | kMbIconInformation);
    } else if (id == kOk || id == kIdOk) {
        applyDialog(dialog, *args);
    } else if (id == kCancel || id == kIdCancel) {
        if (args->w->command)
            args->w->command->done = 1;
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

uint8_t opSetupFext(Workspace*, const CmdOpCall& c)
{
    if (c.a[0] < kFileTypeFirst || c.a[0] > kFileTypeLast)
        return 0;
    Fext_SetDesignExtension(c.a[0], c.text ? c.text : "");
    return 1;
}

uint8_t opSetupPath(Workspace*, const CmdOpCall& c)
{
    if (c.a[0] < kPathKindFirst || c.a[0] > kPathKindLast)
        return 0;
    AppPath_SetDefaultDirectory(c.a[0], c.text ? c.text : "");
    return 1;
}

int32_t fextCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Fext_SetupCommand(w); }

// The extension in effect of a file type with its point (".gbr"), for the design model: the
// type's own text, so a caller may keep it while it asks for another type.
const char* modelExtension(Workspace*, int fileType) { return Fext_DottedExtension(fileType); }

// Start-up: the folder keys, then the design-defaults file as File > New reads it (its folder
// records count only while no key named a folder; a missing file leaves the built-in set-up),
// then (while still no key named a folder) the keys written once, then the design extensions
// and the default folders in force.
void loadDesignDefaults(Workspace* w)
{
    AppPath_InitDefaultDirectories();
    AppPath_LoadFolderKeys();
    Dsn_LoadDefaults(w, nullptr);
    if (!AppPath_AnyFolderKeySet())
        AppPath_SaveFolderKeys();
    Fext_ApplyAll();
    AppPath_ApplyDefaultDirectories(w);
}

} // namespace

int Fext_Dialog(Workspace* w, UiWindow* owner)
{
    if (!w)
        return 0;
    FextArgs args {w, {}};
    return Ui_DialogBoxParam(&kTemplate, owner, fextProc, reinterpret_cast<UiLParam>(&args)) == 1 ? 1 : 0;
}

int32_t Fext_SetupCommand(Workspace* w) { return App_RunSetupDialog(w, Msg_GetText(kMsgFextSetup, 1), Fext_Dialog); }

const UiDlgTemplate* Fext_Template() { return &kTemplate; }

void Fext_Register()
{
    Cmd_RegisterOp(10171, opSetupFext);
    Cmd_RegisterOp(10172, opSetupPath);
    Cmd_RegisterImmediate(164, fextCommand);
    Model_Services().fileTypeExtension = modelExtension;
    App_ShellServices().loadDesignDefaults = loadDesignDefaults;
}
