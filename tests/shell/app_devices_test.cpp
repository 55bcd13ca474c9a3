// The device-list watch: a changed [devices] section of the settings file reaches the main window
// and the open dialogs as the settings-change message; other changes, and no change, post nothing.
#include <cstdio>
#include <string>

#include "shell/internal/app_info_dialogs.h"
#include "app_test_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_setting_change.h"

namespace {

class DevicesWatch : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(kTestProgram);
    }
    // Replaces the whole settings file, so each text must hold every section the test wants
    // present afterwards. The ASSERT leaves only this helper, and a test goes on after a failed
    // write.
    void write(const std::string& text) const
    {
        ASSERT_TRUE(Os_WriteFileAtomic(settingsFile().c_str(), text.data(), text.size()));
    }
    // The settings-change messages waiting for the window, each naming its section.
    static std::vector<std::string> posted(UiWindow* window)
    {
        std::vector<std::string> out;
        UiMsg msg{};
        // kPmRemove takes each message off the queue, so a second call lists only what was posted
        // since the first. That is how the tests tell one post from two.
        while (Ui_PeekMessage(&msg, window, kWmWinIniChange, kWmWinIniChange, kPmRemove))
            out.push_back(msg.lParam ? reinterpret_cast<const char*>(msg.lParam) : "");
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(DevicesWatch, ChangedDeviceListIsPostedToTheWindowAndItsDialogs)
{
    write("[devices]\nOffice=cups,office\n[Plotter]\nScale=1\n");
    EXPECT_EQ(App_DevicesTick(main_, w_), 0) << "the first look only takes note";
    UiWindow* dialog = Ui_CreateDialogWindow(About_Template(), main_, About_DialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(App_DevicesTick(main_, w_), 0) << "nothing changed";
    write("[devices]\nOffice=cups,office\n; a remark\n[Plotter]\nScale=10\n");
    EXPECT_EQ(App_DevicesTick(main_, w_), 0) << "another section and a comment changed";
    EXPECT_EQ(posted(main_), Names{});
    // The section name changes case here as well, yet one message is expected, and it still says
    // "devices".
    write("[Devices]\nOffice=cups,office\nLab=cups,lab\n[Plotter]\nScale=10\n");
    EXPECT_EQ(App_DevicesTick(main_, w_), 1);
    EXPECT_EQ(posted(main_), Names{"devices"});
    EXPECT_EQ(posted(dialog), Names{"devices"});
    EXPECT_EQ(App_DevicesTick(main_, w_), 0) << "posted once";
    // With the file gone the two entries become an empty list, which counts as a change like any
    // other.
    std::remove(settingsFile().c_str());
    EXPECT_EQ(App_DevicesTick(main_, w_), 1) << "the list went with the file";
    EXPECT_EQ(posted(dialog), Names{"devices"});
    Ui_DestroyWindow(dialog);
}

// The watch runs on the main window's one-second timer.
TEST_F(DevicesWatch, TimerTickPostsTheChange)
{
    write("[devices]\nOffice=cups,office\n");
    // This first period lets the timer take its note of the list. Without it, the tick after the
    // second write would be the first look and would post nothing.
    Clock_AdvanceMs(kAppAutosavePeriodMs);
    pump();
    write("[devices]\nOffice=cups,office2\n");
    Clock_AdvanceMs(kAppAutosavePeriodMs);
    UiMsg msg{};
    // Only timer messages are dispatched, so the settings-change message that the tick posts stays
    // queued for posted() to find.
    while (Ui_PeekMessage(&msg, main_, kWmTimer, kWmTimer, kPmRemove))
        Ui_DispatchMessage(&msg);
    EXPECT_EQ(posted(main_), Names{"devices"});
}

} // namespace
