// Analysis > DRC on the desktop: "Save DRC File" opens the file chooser of the DRC data file type
// over the dialog (its filter names DRC data), and the rules go to the file named there; the
// dialog is back in front afterwards and Cancel closes it.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the grab of the chooser there.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "desktop/desk_session.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "drc/drc_rules_file.h"
#include "model/drc_pass.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"

namespace desk_drc_dialog {

constexpr uint32_t kCmdDrc = 1020;
constexpr int kSaveRules = 1002;
constexpr int kCancel = 1903;

UiWindow* drcDialog() { return Desk_Dialog("DRC_DLG"); }
UiWindow* chooser() { return Desk_Dialog("FILE_DLG"); }

std::string itemText(UiWindow* d, int id)
{
    char text[1024] = {};
    Ui_GetDlgItemText(d, id, text, sizeof text);
    return text;
}

TEST(DesktopDrcDialog, SaveRulesAsksWithTheDrcDataFileType)
{
    DeskSession session;
    const std::string rules = session.settings().file("board.drc");
    std::string filter;
    bool dialogEnabledMeanwhile = true;
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("Analysis > DRC", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdDrc, 0); })
        .step("the DRC dialog", [] { return drcDialog() && Desk_Settled(); },
              [] { Desk_ClickControl(drcDialog(), kSaveRules); })
        .step("the chooser", [] { return chooser() && Desk_Settled(); },
              [&] {
                  filter = itemText(chooser(), kFileFilter);
                  dialogEnabledMeanwhile = Ui_IsWindowEnabled(drcDialog());
                  if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
                      Desk_Grab(chooser()).save(QString::fromStdString(std::string(out) + "/drc_rules_chooser.png"), "PNG");
                  Ui_SetDlgItemText(chooser(), kFileName, rules.c_str());
                  Ui_SendMessage(chooser(), kWmCommand, kIdOk, 0);
              })
        .step("the dialog again", [] { return !chooser() && drcDialog() && Desk_Settled(); },
              [] { Desk_ClickControl(drcDialog(), kCancel); })
        .waitFor("the dialog closed", [] { return !drcDialog() && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(filter.rfind("DRC data (", 0), 0u) << filter;
    EXPECT_FALSE(dialogEnabledMeanwhile) << "the chooser runs over the DRC dialog";
    DrcPass read = DrcPass_New();
    EXPECT_EQ(DrcRules_Read(nullptr, rules.c_str(), &read), kDrcRulesOk) << Desk_Join(session.boxes());
}

} // namespace desk_drc_dialog
