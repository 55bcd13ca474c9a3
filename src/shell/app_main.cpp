// The program's workspace and main window, its window classes, the kept program folder and the
// exits.
#include "shell/app_main.h"

#include <cstdio>
#include <cstdlib>

#include "shell/app_window.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "shell/internal/app_state.h"
#include "platform/ui/ui_window.h"

namespace {

// The copy of the program folder that start-up keeps in system memory.
struct ProgramDir {
    char* text = nullptr;
    int size = 0;
};
// Process-wide: the program folder is the process's; start-up keeps one copy for the whole run.
ProgramDir g_programDir;

} // namespace

Workspace* App_CurrentWorkspace()
{
    AppRun* run = app_state::Running();
    return run ? run->workspace : nullptr;
}

UiWindow* App_MainWindow()
{
    AppRun* run = app_state::Running();
    return run ? run->mainWindow : nullptr;
}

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
    if (g_programDir.text)
        Mem_FreeSystem(g_programDir.text, g_programDir.size);
    g_programDir = ProgramDir {copy, size};
}

void App_CopyProgramDir(char* destination, int size)
{
    if (g_programDir.text)
        Str_CopyN(destination, g_programDir.text, size);
}

int App_RegisterMainClass()
{
    UiClass mainClass {kAppMainClass, App_MainWndProc, kCsByteAlignWindow | kCsOwnDc | kCsHRedraw | kCsVRedraw, 1,
                       0x000000u};
    return Ui_RegisterClass(&mainClass);
}

void App_RegisterNoticeClass() { Meter_RegisterNoticeClass(); }
