// The shell's waiting and reporting utilities and the small window services, headless.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/ui/ui_services.h"
#include "shell/app_main.h"
#include "shell/app_ui_tools.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dialogs/dlg_fixture.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_path.h"
#include "script/mac_query.h"

namespace {

// Runs the wait and report utilities against service tables that each test may overwrite: SetUp
// saves the Cmd and Ui tables and TearDown puts them back, so a replaced hook never reaches the
// next test. The static accessors hold what the hooks share with a test, and SetUp resets them
// because statics outlive the fixture object.
class UiToolsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        saved_ = Cmd_Services().save();
        savedUi_ = Ui_Services().save();
        Svc_ForgetReports();
        App_SetLastMouseButton(&w_, kMouseNone);
        follows() = 0;
        click() = 0;
        target() = main_;
    }

    void TearDown() override
    {
        // The tables and the message box backend go back before the base fixture is torn down, so
        // nothing that runs in or after DialogTest::TearDown can reach a hook installed by a test.
        Ui_Services().restore(savedUi_);
        Ui_SetMessageBoxBackend(nullptr);
        Cmd_Services().restore(saved_);
        Cmd_ResetHandlers();
        Ui_InputReset();
        App_FreeShellState(&w_);
        DialogTest::TearDown();
    }

    // The user's click, made while the wait loop idles (after the waiting messages were thrown away).
    static uint32_t& click()
    {
        // Function-local statics, because clickWhenIdle is installed as a plain function and has
        // no fixture object to read from. A button of 0 means that no click is armed.
        static uint32_t button = 0;
        return button;
    }
    static UiWindow*& target()
    {
        static UiWindow* window = nullptr;
        return window;
    }
    static int& follows()
    {
        static int n = 0;
        return n;
    }
    static int clickWhenIdle()
    {
        // Returns 1 only on the call that makes the click. The button is cleared afterwards, so
        // one armed click is delivered once, however often the wait loop idles.
        if (!click())
            return 0;
        Ui_InputClick(target(), click(), 40, 30);
        click() = 0;
        return 1;
    }

    void withCursorOwner()
    {
        CmdServices& h = Cmd_Services();
        // The lambda captures nothing and counts in a static, which lets it stand in a table of
        // plain function pointers.
        h.cursorFollowMouse = [](Workspace*) { ++follows(); };
    }

    SvcTable::Saved saved_;
    SvcTable::Saved savedUi_;
};

// Each pass queues a left click before the statement and arms another click for the idle hook. The
// right and middle rows are the ones that tell the two apart, since in the left row both clicks
// would give kMouseLeft.
TEST_F(UiToolsTest, GetMousePosRecordsTheClickedButtonNotAThrownAwayOne)
{
    withCursorOwner();
    App_RegisterUiOps();
    struct Row {
        uint32_t button;
        int32_t expected;
    } rows[] = {{kVkLButton, kMouseLeft}, {kVkRButton, kMouseRight}, {kVkMButton, kMouseMiddle}};
    for (const Row& row : rows) {
        // A stale left click waiting before the statement must not count.
        Ui_InputClick(main_, kVkLButton, 5, 5);
        // Armed only now, after the stale click is queued, and delivered later by the idle hook,
        // so it arrives after the statement has thrown the queue away.
        click() = row.button;
        Ui_Services().idle = clickWhenIdle;
        // The difference is compared exactly, so a further wait inside the statement that moved
        // this clock would fail the test, not just a missing one.
        int64_t before = Clock_TickMs();
        EXPECT_EQ(Cmd_DispatchOp(&w_, 10359, 0, 0, 0, 0, 0, "Pick a point"), 1);
        EXPECT_EQ(App_LastMouseButton(&w_), row.expected) << row.button;
        BasValue button {};
        EXPECT_EQ(Mac_CallQuery(&w_, Mac_FindQuery("button!"), &button), kBasLong);
        EXPECT_EQ(button.l, row.expected) << "the script query reads the same button";
        EXPECT_EQ(Clock_TickMs() - before, 500) << "the statement settles for half a second";
        // Whatever the click left in the queue goes, so that the next row starts with its own
        // stale click alone.
        Ui_DiscardMessages(nullptr);
    }
    // One call of the cursor hook for each of the three rows.
    EXPECT_EQ(follows(), 3);
}

TEST_F(UiToolsTest, WaitWithNothingToComeEndsWithNoButton)
{
    withCursorOwner();
    // SetUp leaves kMouseNone here, so without another value first the last check would pass even
    // if the wait recorded nothing.
    App_SetLastMouseButton(&w_, kMouseRight);
    EXPECT_EQ(Ui_WaitForClick(&w_, ""), kMouseNone);
    EXPECT_EQ(App_LastMouseButton(&w_), kMouseNone);
}

TEST_F(UiToolsTest, KeyPressEndsTheWaitWithNoButton)
{
    withCursorOwner();
    // Queued before the wait starts, with no idle click armed, so the wait has no button to
    // report. The text argument is null here, where the test above passes an empty string.
    Ui_InputKeyPress(main_, 'A');
    EXPECT_EQ(Ui_WaitForClick(&w_, nullptr), kMouseNone) << "flushed before waiting; nothing else comes";
}

TEST_F(UiToolsTest, MissingCursorOwnerReportsItselfInsteadOfMovingNothingQuietly)
{
    Cmd_Services().cursorFollowMouse = nullptr; // whatever an earlier test of the program registered
    // Capturing has to start before the wait, as the report goes to stderr during the call.
    testing::internal::CaptureStderr();
    Ui_WaitForClick(&w_, "");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[unregistered] dispatch.cursorFollowMouse"), std::string::npos) << err;
}

TEST_F(UiToolsTest, ReportErrnoWarnsOnlyWhenThereIsAnError)
{
    // Static so that the captureless backend below can write to it, and therefore cleared by hand.
    // It receives "caption|text".
    static std::string shown;
    shown.clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char* caption, uint32_t) {
        shown = std::string(caption) + "|" + text;
        return kIdOk;
    });
    // errno is set directly before each call, since library calls in between may change it. With 0
    // no box may appear, so the string stays empty; with ENOENT the box must carry the caption,
    // the number and the system's text.
    errno = 0;
    App_ReportErrno(&w_, "Save");
    EXPECT_EQ(shown, "");
    errno = ENOENT;
    App_ReportErrno(&w_, "Save");
    EXPECT_NE(shown.find("Save|"), std::string::npos);
    EXPECT_NE(shown.find(std::to_string(ENOENT)), std::string::npos) << shown;
    EXPECT_NE(shown.find("No such file"), std::string::npos) << shown;
}

TEST_F(UiToolsTest, SmallServicesOfTheMainWindow)
{
    // The upper 16 bits come back unsigned: 0xFFFF0000 gives 65535 and not -1.
    EXPECT_EQ(Ui_HiWord(0x0005'0123u), 5u);
    EXPECT_EQ(Ui_HiWord(0xFFFF'0000u), 0xFFFFu);
    EXPECT_EQ(Ui_ShiftDown(), 0);
    Ui_InputKey(main_, kVkShift, true, false, 0, 0);
    EXPECT_EQ(Ui_ShiftDown(), 1);
    EXPECT_EQ(Ui_CtrlDown(), 0);
    // Any nonzero value enables the window; 7 is not rejected or stored as a state of its own.
    Ui_EnableWindow(main_, 7);
    EXPECT_TRUE(Ui_IsWindowEnabled(main_));
    Ui_EnableWindow(main_, 0);
    EXPECT_FALSE(Ui_IsWindowEnabled(main_));
    Ui_EnableWindow(main_, 1);
    int64_t before = Clock_TickMs();
    Ui_Delay(250);
    // A negative delay counts as none. Were it added, the clock would have moved 247 instead of
    // 250.
    Ui_Delay(-3);
    EXPECT_EQ(Clock_TickMs() - before, 250);
    // A negative help id reads back as 0.
    App_SetHelpId(&w_, -5);
    EXPECT_EQ(App_HelpId(&w_), 0);
}

TEST_F(UiToolsTest, SystemVersionAndFolders)
{
    int major = -1, minor = -1;
    Ui_OsVersion(&major, &minor);
    EXPECT_GE(major, 2) << "a kernel release number";
    EXPECT_GE(minor, 0);
    EXPECT_EQ(Ui_IsWindowsNT(), 1);
    char folder[8];
    EXPECT_EQ(Ui_WindowsFolder(folder, sizeof folder), 1);
    EXPECT_STREQ(folder, "/etc");
    // The size passed is 4, although the array holds 8, so three characters and the terminator
    // fit. Cutting the name is still reported as success; a null buffer is what gives 0.
    EXPECT_EQ(Ui_SystemFolder(folder, 4), 1);
    EXPECT_STREQ(folder, "/us") << "cut to the buffer";
    EXPECT_EQ(Ui_SystemFolder(nullptr, 4), 0);
}

// The font of the program's dialogs at 8 points: the height follows the device's vertical
// resolution (rounded), the face comes from the catalogue and keeps the bold weight asked for.
TEST_F(UiToolsTest, LogFontHeightFollowsTheDeviceResolution)
{
    GdiDC* dc = Gdi_GetDC(main_);
    ASSERT_NE(dc, nullptr);
    int perInch = Gdi_GetDeviceCaps(dc, kGdiCapLogPixelsY);
    GdiLogFont font {};
    Ui_MakeLogFont(dc, &font, 8, kGdiWeightBold);
    Gdi_ReleaseDC(main_, dc);
    // Adding 36, half of 72, rounds to the nearest pixel: at 96 pixels per inch, (768 + 36) / 72
    // gives 11, where plain division would give 10. The negative sign asks for character height,
    // as in LOGFONT.
    EXPECT_EQ(font.height, -static_cast<int32_t>((8 * perInch + 36) / 72)) << perInch << " pixels per inch";
    EXPECT_STREQ(font.faceName, "MS Sans Serif");
    EXPECT_EQ(font.weight, kGdiWeightBold);
    EXPECT_FALSE(font.italic);
}

TEST_F(UiToolsTest, PathsWiderThanTheSampleAreAbbreviated)
{
    char out[kPathMax];
    App_FitPathForDisplay(&w_, "/b/x.cam", out, sizeof out);
    EXPECT_STREQ(out, "/b/x.cam");
    const char* deep = "/work/boards/customer-archive/2026/december/panel-seven/layers/top-copper-final.gbr";
    App_FitPathForDisplay(&w_, deep, out, sizeof out);
    char expected[kPathMax];
    Path_Abbreviate(deep, expected);
    EXPECT_STREQ(out, expected);
    // Comparing with Path_Abbreviate alone would also pass if both returned the path unchanged, so
    // the result must be shorter too.
    EXPECT_LT(std::strlen(out), std::strlen(deep));
}

} // namespace
