// The shell's program-wide state, its window classes, the kept program folder and the exits.
#include "shell/app_main.h"

#include <cstdio>
#include <cstdlib>

#include "shell/app_cmdline.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "shell/internal/app_probe.h"
#include "shell/internal/app_state.h"
#include "model/workspace.h"
#include "platform/ui/ui_window.h"

namespace app_state {

State& state()
{
    static State s;
    return s;
}

} // namespace app_state

namespace {

app_state::State& st() { return app_state::state(); }

} // namespace

Workspace* App_CurrentWorkspace() { return st().workspace; }

UiWindow* App_MainWindow() { return st().mainWindow; }

void App_Exit()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

void App_KeepProgramDir(const char* directory)
{
    if (!directory)
        return;
    int size = Str_Length(directory) + 1;
    char* copy = static_cast<char*>(Mem_AllocSystem(size));
    if (!copy)
        return;
    Str_CopyN(copy, directory, size);
    if (st().programDir)
        Mem_FreeSystem(st().programDir, st().programDirSize);
    st().programDir = copy;
    st().programDirSize = size;
}

void App_CopyProgramDir(char* destination, int size)
{
    if (st().programDir)
        Str_CopyN(destination, st().programDir, size);
}

int App_RegisterMainClass()
{
    UiClass mainClass {kAppMainClass, App_MainWndProc, kCsByteAlignWindow | kCsOwnDc | kCsHRedraw | kCsVRedraw, 1,
                       0x000000u};
    return Ui_RegisterClass(&mainClass);
}

void App_RegisterNoticeClass() { Meter_RegisterNoticeClass(); }

void App_ResetForTests()
{
    if (st().workspace)
        Ws_Destroy(st().workspace);
    if (st().programDir)
        Mem_FreeSystem(st().programDir, st().programDirSize);
    st() = app_state::State{};
    App_ClearCommandLine();
    App_ResetStandIns();
}
