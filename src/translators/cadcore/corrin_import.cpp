// The Norrel-Corrin import through the converter program Tessel.
#include "translators/cadcore/corrin_import.h"

#include <unistd.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/os/os_temp.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace {

constexpr int kMsgCorrin = 739;
constexpr int32_t kCmdCamEditor = 600;

// The private folder with the file Tessel writes and the log of its progress lines (a console
// program's chatter, which must not mix into this program's own standard output); removed with
// everything in it on every way out.
class Scratch {
public:
    Scratch()
    {
        if (!Os_MakeTempDir(nullptr, "trazel-corrin-", folder_, sizeof folder_))
            return;
        const int fd = Os_MakeTempFile(folder_, "design-", design_, sizeof design_);
        if (fd < 0)
            return;
        ::close(fd);
        Path_Join(folder_, "tessel.log", log_, sizeof log_);
        ready_ = true;
    }
    ~Scratch()
    {
        if (folder_[0])
            Os_RemoveTree(folder_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool ready() const { return ready_; }
    const char* design() const { return design_; }
    const char* log() const { return log_; }

private:
    char folder_[kPathMax] = "";
    char design_[kPathMax] = "";
    char log_[kPathMax] = "";
    bool ready_ = false;
};

// The wait cursor and the notice while Tessel runs; this program is blocked until it ends.
class BusyNotice {
public:
    BusyNotice(Workspace* w, const char* input) : w_(w)
    {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCorrin, 5), input);
        Ui_WaitCursor();
        Meter_ShowNotice(w_, "%s", text);
    }
    ~BusyNotice()
    {
        Meter_HideNotice(w_);
        Ui_ArrowCursor();
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    Workspace* w_;
};

int warn(Workspace* w, int number, const char* argument)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCorrin, number), argument);
    Ui_WarningBox(w, text, Msg_GetText(kMsgCorrin, 1));
    return 0;
}

bool isReadableFile(const char* path)
{
    const int fd = Os_OpenRegular(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Tessel's exit status, or -1 when it could not be started.
int runTessel(Workspace* w, const char* program, const char* input, const Scratch& scratch)
{
    const char* const argv[] = {program, "-r", input, "-w", scratch.design(), nullptr};
    OsStartOptions options;
    options.stdoutPath = scratch.log();
    BusyNotice busy(w, input);
    return Os_RunProgramWith(argv, options);
}

// Opens the converted design (opened once, so its size and its bytes are of the same file) as
// the new, unnamed and modified CAM design. 1 taken; 0 with the reason reported.
int openConverted(Workspace* w, const char* program, const char* input, int exitCode, const char* design)
{
    DsnFileSource source;
    if (exitCode < 0 || !source.open(design))
        return warn(w, 3, program);
    if (exitCode != 0 || source.size() == 0)
        return warn(w, 2, input);
    // As opening a design file does: the design is read into the CAM editor.
    if (w->editorMode != kEditorCam)
        Cmd_Start(w, kCmdCamEditor);
    if (w->editorMode != kEditorCam)
        return warn(w, 7, input);
    char name[kMsgBufferSize];
    Str_FormatChecked(name, sizeof name, Msg_GetText(kMsgCorrin, 6), input);
    if (!Dsn_ReadSource(w, &source, name, 0).result)
        return 0;
    // The design is no file of the user's: a save asks for a name rather than overwrite the file
    // the previous design came from.
    w->fileNames[kEditorCam][0] = '\0';
    App_SetModified(w);
    Trx_Services().nameDesign(w, "");
    Trx_Services().refreshAfterImport(w);
    return 1;
}

} // namespace

std::string Corrin_TesselProgram()
{
    char self[kPathMax];
    if (!Os_ProgramFile(self, sizeof self))
        return "tessel";
    char folder[kPathMax];
    Path_GetDirectory(self, folder, sizeof folder);
    char program[kPathMax];
    Path_Join(folder, "tessel", program, sizeof program);
    return program;
}

int Corrin_ImportWith(Workspace* w, const char* path, const char* program)
{
    if (!w)
        return 0;
    const char* input = path ? path : "";
    if (!isReadableFile(input))
        return warn(w, 4, input);
    Scratch scratch;
    if (!scratch.ready())
        return warn(w, 3, program);
    const int exitCode = runTessel(w, program, input, scratch);
    return openConverted(w, program, input, exitCode, scratch.design());
}

int Corrin_ImportViaTessel(Workspace* w, const char* path)
{
    return Corrin_ImportWith(w, path, Corrin_TesselProgram().c_str());
}
