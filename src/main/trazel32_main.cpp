// trazel32: the workstation.
//
// The entry masks every floating-point exception for the whole run (results become infinities or
// NaNs, never traps) and puts the previous environment back at exit. It chooses how the program
// shows itself: headless when asked with "-headless" or when no display is present, otherwise the
// Qt desktop; it puts the macro player into the shell; then the shell runs start-up, the message
// loop and shut-down.
#include <cfenv>

#include "shell/app_main.h"
#include "shell/app_modules.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/qt/ui_qt.h"
#include "platform/ui/qt/ui_qt_menu.h"
#include "platform/ui/qt/ui_qt_pdf.h"
#include "platform/ui/qt/ui_qt_print.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"

int main(int argc, char** argv)
{
    std::fenv_t saved;
    std::feholdexcept(&saved);

    bool desktop = Ui_ChooseBackend(argc, argv) == UiBackendChoice::Desktop;
    // Printing writes PDF files through Qt in both runs.
    UiQt_InstallPdfWriter();
    if (desktop) {
        UiQt_Install(&argc, argv);
        UiQt_InstallMenus();
    }
    App_RegisterProgram();
    UiQt_InstallPrinting(desktop);
    AppStart start {argc, argv, nullptr};
    int exitCode = App_Main(start);
    if (desktop)
        UiQt_Uninstall();
    else
        Ui_Shutdown();
    Gdi_Shutdown();

    std::fesetenv(&saved);
    return exitCode;
}
