// The File menu on the desktop backend (Qt's offscreen display): the menu's Save As command opens
// the desktop's own file chooser (Qt's file dialog), the name given there is saved, and the close box then ends the
// program without a question (nothing is modified after the save).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "shell/app_main.h"
#include "shell/app_modules.h"
#include "shell/app_road.h"
#include "shell/app_services.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "desktop/ui_qt.h"
#include "desktop/ui_qt_menu.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

int g_argc = 1;
char g_programName[] = "trazel32";
char* g_argv[] = {g_programName, nullptr};

constexpr uint32_t kCmdSaveAs = 103;

std::string g_target;
int g_stage = 0; // 0 banner, 1 Save As asked, 2 named, 3 close asked
int g_ticks = 0;

// The desktop's file chooser while it is shown.
QFileDialog* shownChooser()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chooser = qobject_cast<QFileDialog*>(w); chooser && chooser->isVisible())
            return chooser;
    return nullptr;
}

UiWindow* openDialog(const char* name)
{
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d))
        if (std::string(Ui_DialogName(d)) == name && !Ui_DialogEnded(d))
            return d;
    return nullptr;
}

void actAsUser()
{
    if (++g_ticks > 500 && g_stage < 3 && Ui_IsWindow(App_MainWindow())) {
        g_stage = 4; // ten seconds without getting on: give up and close
        if (QFileDialog* chooser = shownChooser())
            chooser->reject();
        Ui_InputClose(App_MainWindow());
        return;
    }
    if (UiWindow* banner = openDialog("BannerDlg")) {
        Ui_SendMessage(banner, kWmCommand, 1004, 0);
    } else if (g_stage == 0 && Ui_IsWindow(App_MainWindow())) {
        g_stage = 1;
        Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdSaveAs, 0);
    } else if (QFileDialog* chooser = g_stage == 1 ? shownChooser() : nullptr) {
        g_stage = 2;
        chooser->selectFile(QString::fromStdString(g_target));
        static_cast<QDialog*>(chooser)->accept(); // the file dialog checks the name as a click on Save would
    } else if (UiWindow* chooser = g_stage == 1 ? openDialog("FILE_DLG") : nullptr) {
        g_stage = 2;
        Ui_SetDlgItemText(chooser, kFileName, g_target.c_str());
        Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
    } else if (g_stage == 2 && Path_Exists(g_target.c_str()) && Ui_IsWindow(App_MainWindow())) {
        g_stage = 3;
        Ui_InputClose(App_MainWindow());
    }
}

TEST(FileMenuOnQt, SaveAsFromTheMenuWritesTheNamedFile)
{
    TempDir base;
    g_target = base.file("Menu Saved.cam");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TRAZEL", base.path().c_str(), 1);
    ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    UiQt_InstallMenus();
    App_RegisterModuleServices();
    App_InstallRoad();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, actAsUser);
    user.start(20);

    const char* argv[] = {"trazel32"};
    const std::string program = Test_BinPath("/trazel32");
    int exitCode = App_Main(AppStart {1, argv, program.c_str()});
    user.stop();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(g_stage, 3);
    std::string saved;
    ASSERT_TRUE(Os_ReadFile(g_target.c_str(), saved));
    EXPECT_NE(saved.find("DATABASE Menu Saved.cam"), std::string::npos);
    std::string settings;
    ASSERT_TRUE(Os_ReadFile((base.path() + "/trazel32.ini").c_str(), settings));
    EXPECT_NE(settings.find("mrupcb1=" + g_target), std::string::npos);

    Svc_ForgetReports();
    UiQt_Uninstall();
    Gdi_Shutdown();
    unsetenv("TRAZEL");
}

} // namespace
