#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "shell/app_main.h"
#include "shell/app_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "desktop/ui_qt.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

int g_argc = 1;
char g_programName[] = "trazel32";
char* g_argv[] = {g_programName, nullptr};

bool g_shownOnQt = false;
bool g_blackClient = false;
QRgb g_clientPixel = 0;
bool g_bannerSeen = false;
bool g_closeAsked = false;

UiWindow* openBanner()
{
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d)) {
        if (std::string(Ui_DialogName(d)) == "BannerDlg" && !Ui_DialogEnded(d))
            return d;
    }
    return nullptr;
}

int g_ticksSinceClose = 0;

// What the user does: waits for the banner, presses its OK, then closes the main window. A busy
// machine may still be ending the banner's modal loop when the close box is pressed, and the main
// window takes no input meanwhile; like a user, the test presses it again after half a second.
void actAsUser()
{
    if (UiWindow* banner = openBanner()) {
        g_bannerSeen = true;
        Ui_SendMessage(banner, kWmCommand, 1004, 0);
    } else if (g_bannerSeen && Ui_IsWindow(App_MainWindow()) && (!g_closeAsked || ++g_ticksSinceClose >= 25)) {
        g_closeAsked = true;
        g_ticksSinceClose = 0;
        Ui_InputClose(App_MainWindow());
    }
}

// The workstation's start-up on the desktop backend (Qt's offscreen display): the main window
// opens as a shown Qt window with its black view, the banner comes up over it, and the close box
// takes the program through its shut-down to exit code 0 with the placement saved.
TEST(WorkstationOnQt, MainWindowOpensShowsTheBannerAndClosesThroughShutDown)
{
    TempDir base;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TRAZEL", base.path().c_str(), 1);
    ASSERT_EQ(UiQt_Install(&g_argc, g_argv), 1);
    auto probe = [](int step) {
        if (step != 31)
            return;
        QWidget* client = ui_qt::clientWidget(App_MainWindow());
        g_shownOnQt = client && client->window()->isVisible();
        QCoreApplication::processEvents();
        // The middle of the client: after the file-menu test, which installs the program's own
        // services for the rest of the process, its top left corner is no longer bare.
        g_clientPixel = client ? client->grab().toImage().pixel(client->width() / 2, client->height() / 2) : 1u;
        g_blackClient = client && (g_clientPixel & 0xFFFFFFu) == 0;
    };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, actAsUser);
    user.start(20);

    const char* argv[] = {"trazel32"};
    const std::string program = Test_BinPath("/trazel32");
    int exitCode = App_Main(AppStart {1, argv, program.c_str(), probe});
    user.stop();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(g_shownOnQt);
    EXPECT_TRUE(g_blackClient) << "the main window's class background, not " << std::hex << g_clientPixel;
    EXPECT_TRUE(g_bannerSeen);
    EXPECT_TRUE(g_closeAsked);
    EXPECT_FALSE(Ui_IsWindow(App_MainWindow()));
    std::string settings;
    ASSERT_TRUE(Os_ReadFile((base.path() + "/trazel32.ini").c_str(), settings));
    EXPECT_NE(settings.find("Maximized=Yes"), std::string::npos) << settings;

    Svc_ForgetReports();
    UiQt_Uninstall();
    Gdi_Shutdown();
    unsetenv("TRAZEL");
}

} // namespace
