// The tool bar's D-code list after File > Open: the saved design opened in a fresh session (File >
// New first, as after a restart, and from the command line) lists the design's own D-codes, as
// they were before the save, not the "D10 Undefined" of the empty design it replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace desk_dcode_list_open {

constexpr int kDcodeList = 1105;

// The entries of the tool bar's D-code list, the selected one first.
std::vector<std::string> listed()
{
    std::vector<std::string> out;
    UiWindow* bar = Tb_Window(App_CurrentWorkspace());
    if (!bar)
        return out;
    const int n = static_cast<int>(Ui_SendDlgItem(bar, kDcodeList, kCbGetCount, 0, 0));
    const int selected = static_cast<int>(Ui_SendDlgItem(bar, kDcodeList, kCbGetCurSel, 0, 0));
    for (int i = -1; i < n; ++i) {
        char entry[512] = {};
        Ui_SendDlgItem(bar, kDcodeList, kCbGetLbText, static_cast<UiWParam>(i < 0 ? selected : i),
                       reinterpret_cast<UiLParam>(entry));
        out.push_back(entry);
    }
    return out;
}

bool listedSettled() { return Desk_Idle() && Tb_PendingRefreshes(App_CurrentWorkspace()) == 0; }

// A photoplot of several apertures imported and saved; the list as it stood before the save.
DeskSession& importAndSave(DeskSession& session, const std::string& saved, std::vector<std::string>* before)
{
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"))
        .waitFor("the lists refilled", listedSettled)
        .act("the list before the save", [before] { *before = listed(); });
    return Desk_SaveAs(session, saved);
}

TEST(DesktopDcodeList, FileOpenInAFreshSessionListsTheDesignsDcodesNotD10Undefined)
{
    TempDir dir;
    const std::string saved = dir.file("saved.cam");
    std::vector<std::string> before, afterNew, afterOpen;
    DeskSession session;
    importAndSave(session, saved, &before);
    Desk_New(session).waitFor("the lists refilled", listedSettled).act("the empty design's list", [&] {
        afterNew = listed();
    });
    Desk_Open(session, saved).waitFor("the lists refilled", listedSettled).act("the list after the open", [&] {
        afterOpen = listed();
    });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_GT(before.size(), 2u);
    EXPECT_NE(before[0].find("Undefined"), 0u);
    ASSERT_FALSE(afterNew.empty());
    EXPECT_NE(afterNew[0].find("Undefined"), std::string::npos) << afterNew[0];
    EXPECT_EQ(afterOpen, before);
}

TEST(DesktopDcodeList, ADesignNamedOnTheCommandLineListsItsDcodes)
{
    TempDir dir;
    const std::string saved = dir.file("saved.cam");
    std::vector<std::string> before, opened;
    {
        DeskSession session;
        importAndSave(session, saved, &before);
        EXPECT_EQ(session.run(), 0);
        ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    }
    DeskSession session;
    session.waitFor("the opened design", [&] { return Desk_DesignIs(saved) && listedSettled(); })
        .act("the list", [&] { opened = listed(); });
    EXPECT_EQ(session.run({saved}), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_GT(before.size(), 2u);
    EXPECT_EQ(opened, before);
}

} // namespace desk_dcode_list_open
