// File Merge: a design file placed as a part of the open design, and the registration of the File
// menu's commands and operations.
#include <cstdio>
#include <cstring>
#include <string>

#include "layers/lmap.h"
#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "shell/app_file_menu.h"
#include "shell/app_filetypes.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/ws_settings.h"
#include "shell/internal/app_shell_state.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "designfile/dsn_defaults.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_probe.h"
#include "picking/cur_cursor.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/part_def.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsg = 389;
constexpr int kMergeMsg = 661;
constexpr int32_t kRubberBandBox = 41;
constexpr uint8_t kPartMerged = 1;

// What File Merge keeps from its start event, in the workspace's shell record.
app_shell::MergeCommand& mergeOf(Workspace* w) { return app_shell::Of(w).merge; }

PartDef* findPart(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    return d && d->partLibs[0] ? Part_Find(d->partLibs[0], name) : nullptr;
}

void rubberBandOff(Workspace* w)
{
    Cmd_Services().rubberBandOff(w);
}

void rubberBandOn(Workspace* w)
{
    GeomPoint a {mergeOf(w).box.xmin, mergeOf(w).box.ymin};
    GeomPoint b {mergeOf(w).box.xmax, mergeOf(w).box.ymax};
    Cur_SetRubberBand(w, &a, &b, kRubberBandBox);
}

void warn(Workspace* w, int module, int text, int caption)
{
    Ui_Warn(w, Msg_GetText(module, text), Msg_GetText(module, caption));
}

// The chosen file's part: 1 when the merge may go on (a new part, or an earlier merge of the
// design with the user's answer whether to refresh it), 0 when an ordinary part has that name.
int checkPart(Workspace* w)
{
    char name[kPathMax];
    File_MergePartName(mergeOf(w).file, name, 16);
    mergeOf(w).answer = kUiNo;
    PartDef* part = findPart(w, name);
    if (!part)
        return 1;
    if (part->type == kPartMerged) {
        mergeOf(w).answer = Ui_AskYesNo(w, Msg_GetText(kMergeMsg, 173), Msg_GetText(kMergeMsg, 174));
        return 1;
    }
    warn(w, kMergeMsg, 175, 174);
    return 0;
}

constexpr int32_t kOpMergeMapCancel = 10547; // "external_map_cancel@"

// The file is chosen, then its layers are mapped onto the design's (the map form's operations are
// recorded), then the merged design follows the pointer until it is placed.
void startMerge(Workspace* w, int32_t x, int32_t y)
{
    w->command->done = 0;
    w->command->point1 = {x, y};
    mergeOf(w).armed = 0;
    if (!w->interactive)
        return; // the operation follows in the macro
    App_ShowStatusText(w, Msg_GetText(kMergeMsg, 48));
    const std::string chosen = Ui_FileDialog(w, kFileTypeDesign, kFileDlgOpen);
    if (chosen.empty()) {
        w->command->done = 1;
        return;
    }
    Str_CopyN(mergeOf(w).file, chosen.c_str(), sizeof mergeOf(w).file);
    if (!checkPart(w)) {
        w->command->done = 1;
        return;
    }
    if (Dsn_HasPanelData(mergeOf(w).file)) {
        warn(w, kMergeMsg, 178, 174);
        w->command->done = 1;
        return;
    }
    if (LMap_MergeDialog(w, mergeOf(w).file) == 12) {
        Cmd_RunOp(w, kOpMergeMapCancel, 0, 0, 0, 0, 0, nullptr);
        w->command->done = 1;
        return;
    }
    Box box {};
    if (Dsn_ReadExtents(mergeOf(w).file, &box) && box.xmin <= box.xmax && box.ymin <= box.ymax) {
        mergeOf(w).box = box;
        rubberBandOn(w);
        mergeOf(w).armed = 1;
    }
}

void mergeCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    File_MergeCommand(w, x, y, event);
}

uint8_t opNew(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(File_New(w)); }
// The open set-up becomes the defaults of every new design.
uint8_t opSaveDefaults(Workspace* w, const CmdOpCall&) { return Dsn_SaveDefaults(w, nullptr) == 0 ? 1 : 0; }
uint8_t opNewPanel(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(File_NewPanel(w)); }
uint8_t opOpen(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(File_Open(w, c.text)); }
uint8_t opSaveAs(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(File_SaveAs(w, c.text)); }

uint8_t opMerge(Workspace* w, const CmdOpCall& c)
{
    int kind = c.op == 10463 ? kFileMergeRefresh : kFileMergePlain;
    return static_cast<uint8_t>(File_Merge(w, c.a[0], c.a[1], c.text, kind));
}

int32_t newCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return File_NewCommand(w); }
int32_t openCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return File_OpenCommand(w); }
int32_t saveCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return File_SaveCommand(w); }
int32_t saveAsCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return File_SaveAsCommand(w); }
int32_t exitCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return File_ExitCommand(w); }

int32_t newPanelCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    App_ShowStatusText(w, Msg_GetText(kMsg, 11));
    if (File_AskSave(w, Msg_GetText(kMsg, 12), kFileAskNew))
        Cmd_RunOp(w, 10020, 0, 0, 0, 0, 0, nullptr);
    w->command->done = 1;
    return 1;
}

int confirmDesign(Workspace* w, const char* caption) { return File_AskSaveDesign(w, caption, kFileAskExit); }
int autosaveDesign(Workspace* w) { return File_AutoSave(w); }

} // namespace

void File_MergeCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command)
        return;
    switch (event) {
    case kCmdEventStart:
        startMerge(w, x, y);
        break;
    case kCmdEventPoint:
        Cmd_RunOp(w, mergeOf(w).answer == kUiYes ? 10463 : 10168, x, y, 0, 0, 0, mergeOf(w).file);
        w->command->done = 1;
        rubberBandOff(w);
        break;
    case kCmdEventEnd:
    case kCmdEventBack:
        w->command->done = 1;
        rubberBandOff(w);
        break;
    case kCmdEventSuspend:
        rubberBandOff(w);
        break;
    case kCmdEventResume:
        if (mergeOf(w).armed)
            rubberBandOn(w);
        break;
    default:
        break;
    }
    if (!w->command->done && mergeOf(w).armed)
        App_ShowStatusText(w, Msg_GetText(kMergeMsg, 49));
}

int File_Merge(Workspace* w, int32_t x, int32_t y, const char* path, int kind)
{
    if (!w || !path || !*path)
        return 0;
    File_CheckExists(w, path, Msg_GetText(kMsg, 59));
    if (Dsn_HasPanelData(path)) {
        warn(w, kMsg, 60, 59);
        if (w->command)
            w->command->done = 1;
        return 0;
    }
    char name[kPathMax];
    File_MergePartName(path, name, 16);
    // A new part, or with the refresh kind the part read again; a part merged before is placed
    // again without reading.
    PartDef* part = nullptr;
    if (!Dsn_MergeFile(w, path, name, kind == kFileMergeRefresh, &part)) {
        warn(w, kMsg, 61, 59);
        return 0;
    }
    DesignData* d = Dsn_Of(w);
    double angle = w->view ? w->view->editState.angle : 0.0;
    int32_t mirror = w->view ? w->view->editState.mirror : 0;
    if (!Comp_Create(w, &d->comps, part, x, y, angle, mirror, nullptr, nullptr))
        return 0;
    App_SetModified(w);
    App_Redraw(w);
    return 1;
}

void File_Register()
{
    Cmd_RegisterImmediate(100, newCommand);
    Cmd_RegisterImmediate(101, openCommand);
    Cmd_RegisterImmediate(102, saveCommand);
    Cmd_RegisterImmediate(103, saveAsCommand);
    Cmd_RegisterInteractive(104, mergeCommand);
    Cmd_RegisterImmediate(117, newPanelCommand);
    Cmd_RegisterImmediate(151, exitCommand);
    Cmd_RegisterOp(10018, opNew);
    Cmd_RegisterOp(10191, opSaveDefaults);
    // Out of memory the user may save: everything the design file can hold is written, even
    // what a normal save would refuse to leave behind.
    Core_Services().saveEmergency = [](Workspace* w, const char* name) { return Dsn_SaveFile(w, name); };
    Cmd_RegisterOp(10019, opOpen);
    Cmd_RegisterOp(10020, opNewPanel);
    Cmd_RegisterOp(10021, opSaveAs);
    Cmd_RegisterOp(10168, opMerge);
    Cmd_RegisterOp(10463, opMerge);
    File_RegisterExport60();
    AppShellServices& s = App_ShellServices();
    s.openDesignFile = File_Open;
    s.confirmDesign = confirmDesign;
    s.autosaveDesign = autosaveDesign;
}
