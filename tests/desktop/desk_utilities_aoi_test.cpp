// The AOI job export on the desktop: Utilities > AOI Job holds the new-job, existing-job and
// network set-up items and the job files' pop-up, whose resend item is greyed while no notice
// waits; the network set-up dialog opened from its command stores the address and port typed.
//
// TRAZEL_DESK_SHOTS set to a folder keeps the grabs of the menu and the dialog there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <string>

#include "aoi/aoi_net.h"
#include "aoi/aoi_netdlg.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "shell/app_main.h"

namespace desk_aoi {

constexpr uint32_t kCmdNetworkSetup = 681;

void keep(const QImage& image, const std::string& name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name), "PNG");
}

QMenu* aoiMenu() { return Desk_ShownMenu(Desk_ShownItem("Utilities", "AOI Job")); }
QMenu* filesMenu() { return aoiMenu() ? Desk_ShownMenu(Desk_MenuItem(aoiMenu()->actions(), "Job Files")) : nullptr; }

TEST(DesktopAoi, MenuHoldsTheJobItemsAndTheNetworkSetUpStoresTheServer)
{
    bool found[4] = {}, resendEnabled = true;
    QImage menu, dialog;
    std::string utilities;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("Utilities opened", [] { Desk_OpenBarMenu("Utilities"); })
        .step("the Utilities menu", [] { return Desk_ShownMenu(Desk_BarItem("Utilities")) && Desk_Settled(); },
              [&] {
                  for (QAction* a : Desk_ShownMenu(Desk_BarItem("Utilities"))->actions())
                      utilities += a->text().toStdString() + "|";
                  Desk_OpenSubmenu("Utilities", "AOI Job");
              })
        .step("the AOI Job menu", [] { return aoiMenu() && Desk_Settled(); },
              [&] {
                  QMenu* m = aoiMenu();
                  const char* items[] = {"New Machine Job...", "Older Machine Job...", "Network Set-up...", "Job Files"};
                  for (int i = 0; i < 4; i++)
                      found[i] = Desk_MenuItem(m->actions(), items[i]) != nullptr;
                  menu = m->grab().toImage();
                  if (QAction* files = Desk_MenuItem(m->actions(), "Job Files"))
                      QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(files).center());
              })
        .step("the Job Files menu", [] { return filesMenu() && Desk_Settled(); },
              [&] {
                  if (QAction* resend = Desk_MenuItem(filesMenu()->actions(), "Resend Job..."))
                      resendEnabled = resend->isEnabled();
                  while (QWidget* popup = QApplication::activePopupWidget())
                      QTest::keyClick(popup, Qt::Key_Escape);
              })
        .waitFor("the menus closed", [] { return !QApplication::activePopupWidget() && Desk_Idle(); })
        .act("Network Set-up", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdNetworkSetup, 0); })
        .step("the network set-up dialog", [] { return Desk_Dialog("network_setup") && Desk_Settled(); },
              [] {
                  UiWindow* d = Desk_Dialog("network_setup");
                  Ui_SetDlgItemText(d, kAoiNetAddress, "10.1.2.3");
                  Ui_SetDlgItemText(d, kAoiNetPortField, "5001");
              })
        .step("the fields filled", [] { return Desk_Settled(); },
              [&] {
                  UiWindow* d = Desk_Dialog("network_setup");
                  dialog = Desk_Grab(d);
                  Desk_ClickControl(d, kAoiNetOk);
              })
        .waitFor("the dialog closed", [] { return !Desk_Dialog("network_setup") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes()) << " Utilities: " << utilities;
    for (bool f : found)
        EXPECT_TRUE(f);
    EXPECT_FALSE(resendEnabled) << "no flag file waits";
    EXPECT_EQ(AoiNet_LoadServer().address, "10.1.2.3");
    EXPECT_EQ(AoiNet_LoadServer().port, "5001");
    ASSERT_FALSE(menu.isNull());
    ASSERT_FALSE(dialog.isNull());
    keep(menu, "aoi_menu.png");
    keep(dialog, "aoi_network_setup.png");
}

} // namespace desk_aoi
