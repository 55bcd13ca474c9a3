// trazel32: the workstation.
//
// The entry masks every floating-point exception for the whole run (results become infinities or
// NaNs, never traps) and puts the previous environment back at exit. It chooses how the program
// shows itself: headless when asked with "-headless" or when no display is present, otherwise the
// Qt desktop, whose library it then loads (desktop_loader.h; a headless run loads it only to write
// a PDF); it puts the macro player into the shell; then the shell runs start-up, the message loop
// and shut-down. A batch run that never mapped the desktop backend ends the process at once after
// its shut-down (the checked builds excepted).
#include <cfenv>
#include <cstdio>
#include <string>

#include "main/desktop_loader.h"
#include "core/asan_build.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_process.h"
#include "desktop/ui_qt_entry.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_modules.h"

namespace {

// The sanitizer builds run the whole exit, so that their leak check sees every block left.
#if defined(TRAZEL_ADDRESS_SANITIZER)
constexpr bool kMainFullExit = true;
#else
constexpr bool kMainFullExit = false;
#endif

} // namespace

int main(int argc, char** argv)
{
    std::fenv_t saved;
    std::feholdexcept(&saved);

    const UiQtEntry* desktop = nullptr;
    if (Ui_ChooseBackend(argc, argv) == UiBackendChoice::Desktop) {
        std::string why;
        desktop = Main_DesktopBackend(&why);
        if (!desktop) {
            std::fprintf(stderr, "trazel32: %s\n", why.c_str());
            std::fesetenv(&saved);
            return 1;
        }
        desktop->installPdfWriter();
        desktop->install(&argc, argv);
        desktop->installMenus();
    } else {
        Main_InstallBackendOnDemand();
        // A batch run: its windows are never looked at, so none is painted and the default face
        // needs no font lookup.
        Ui_SetUnseen(true);
        Gdi_SetUnseen(true);
    }
    App_RegisterProgram();
    if (desktop)
        desktop->installPrinting(true);
    AppStart start {argc, argv, nullptr};
    start.endsProcess = true;
    int exitCode = App_Main(start);
    if (desktop)
        desktop->uninstall();
    else
        Ui_Shutdown();
    Gdi_Shutdown();

    std::fesetenv(&saved);
    // The design, the settings and every report and export are closed by now: what the exit has
    // left is giving memory back and the destructors of static records, which ending the process
    // does at once. Qt, once mapped, keeps its own exit.
    if (!desktop && !Main_DesktopBackendTried() && !kMainFullExit)
        Os_EndProcessNow(exitCode);
    return exitCode;
}
