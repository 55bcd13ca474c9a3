// File > Export > Trazel v6.0 Database of the CAM and the Panel editor: the file name is asked
// here and the export runs as its operation, so that a recorded macro replays it.
#include <cstdint>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "designfile/dsn_export60.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "platform/os/os_path.h"
#include "shell/app_file_menu.h"
#include "shell/app_filetypes.h"
#include "shell/app_window.h"
#include "shell/internal/app_view_state.h"

namespace {

constexpr int kMsgExport60 = 794;

constexpr int32_t kCmdExportDesign = 139;
constexpr int32_t kCmdExportPanel = 196;
constexpr int32_t kOpExportDesign = 10892; // "export_60_database@"
constexpr int32_t kOpExportPanel = 11186;  // "export_60_paneldb@"

// The command of one editor; elsewhere it ends without doing anything.
int32_t exportCommand(Workspace* w, int editor, int32_t op)
{
    if (!w || !w->command)
        return 0;
    int32_t result = 0;
    if (w->editorMode == editor) {
        app_view::HideCursor(w);
        App_ShowStatusText(w, Msg_GetText(kMsgExport60, 32));
        const std::string chosen = Ui_FileDialog(w, kFileTypeDesign, kFileDlgSaveAsk);
        if (!chosen.empty()) {
            char path[kPathMax];
            Str_CopyN(path, chosen.c_str(), sizeof path);
            result = Cmd_RunOp(w, op, 0, 0, 0, 0, 0, path) ? 1 : 0;
        }
        App_FocusMain(w);
        app_view::ShowCursor(w);
    }
    w->command->done = 1;
    return result;
}

} // namespace

void File_RegisterExport60()
{
    Cmd_RegisterImmediate(kCmdExportDesign, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
        return exportCommand(w, kEditorCam, kOpExportDesign);
    });
    Cmd_RegisterImmediate(kCmdExportPanel, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
        return exportCommand(w, kEditorPanel, kOpExportPanel);
    });
    Dsn_RegisterExport60Ops();
}
