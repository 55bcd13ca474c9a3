// The reader's questions while nobody can answer them: on a desktop backend, while the program
// says a macro plays, the arc questions are answered by the responder (a queued answer, else the
// default, logged) and never reach the backend's own boxes and modal loops; otherwise they do.
#include "gbr_test_env.h"
#include "platform/ui/headless/ui_headless.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// A desktop stand-in: windows live as headless ones, but its boxes and modal loops are counted as
// shown to a user who is not there (a box answers Cancel, a dialog is ended with Cancel).
class DesktopBackend : public UiBackend {
public:
    const char* Name() const override { return "test-desktop"; }
    bool CreateNative(UiWindow* window) override { return base()->CreateNative(window); }
    void DestroyNative(UiWindow* window) override { base()->DestroyNative(window); }
    void ShowNative(UiWindow* window) override { base()->ShowNative(window); }
    void PlaceNative(UiWindow* window) override { base()->PlaceNative(window); }
    void TextNative(UiWindow* window) override { base()->TextNative(window); }
    void EnableNative(UiWindow* window) override { base()->EnableNative(window); }
    void FocusNative(UiWindow* window) override { base()->FocusNative(window); }
    void CaptureNative(UiWindow* window) override { base()->CaptureNative(window); }
    void RaiseNative(UiWindow* window) override { base()->RaiseNative(window); }
    void PresentNative(UiWindow* window, const UiRect& rect) override { base()->PresentNative(window, rect); }
    void CursorShapeNative(int shape) override { base()->CursorShapeNative(shape); }
    void CursorPosNative(int32_t x, int32_t y) override { base()->CursorPosNative(x, y); }
    void Poll() override { base()->Poll(); }
    int Wait(int64_t timeoutMs) override { return base()->Wait(timeoutMs); }
    void GetScreen(UiScreen* screen) override { base()->GetScreen(screen); }
    UiResult RunModal(UiWindow* dialog) override
    {
        ++shown;
        Ui_EndDialog(dialog, kIdCancel);
        return kIdCancel;
    }
    int MessageBox(UiWindow*, const char*, const char*, uint32_t) override
    {
        ++shown;
        return kIdCancel;
    }

    int shown = 0;

private:
    static UiBackend* base() { return UiHeadless_Backend(); }
};

int g_playing = 0;
int macroPlaying() { return g_playing; }

class GbrUnattendedTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        UiResponder_Clear();
        previousCheck = Ui_SetUnattendedCheck(macroPlaying);
        Ui_SetBackend(&desktop);
    }
    void TearDown() override
    {
        Ui_SetBackend(nullptr);
        Ui_SetUnattendedCheck(previousCheck);
        g_playing = 0;
        UiResponder_Clear();
        GbrDesignTest::TearDown();
    }

    DesktopBackend desktop;
    UiUnattendedFn previousCheck = nullptr;
};

// An arc without I and J asks Yes/No/Cancel; a box shown to nobody would hang the macro.
constexpr const char* kArcWithoutCentre = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*G02*X100Y100D01*X200Y0D01*M02*";
// A quadrant arc with a negative offset asks OK / Ignore All / Cancel in a dialog.
constexpr const char* kNegativeQuadrant = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*G74*X100Y0D02*G03X0Y100I-100J0D01*M02*";

TEST_F(GbrUnattendedTest, ArcQuestionDuringAMacroTakesTheDefaultAndIsLogged)
{
    g_playing = 1;
    ASSERT_EQ(readText(kArcWithoutCentre), kGbrReadOk);
    EXPECT_EQ(desktop.shown, 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    // Yes is the box's default: the arcs are read as lines.
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap0 tag0 LINE 0,0 127000,127000 254000,0"}));
}

TEST_F(GbrUnattendedTest, QueuedAnswerStillWinsDuringAMacro)
{
    g_playing = 1;
    UiResponder_AnswerBox(Msg_GetText(410, 7), kIdCancel);
    EXPECT_EQ(readText(kArcWithoutCentre), kGbrReadCannotOpen);
    EXPECT_EQ(desktop.shown, 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

TEST_F(GbrUnattendedTest, QuadrantQuestionDialogDuringAMacroTakesTheDefault)
{
    g_playing = 1;
    ASSERT_EQ(readText(kNegativeQuadrant), kGbrReadOk);
    EXPECT_EQ(desktop.shown, 0);
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    EXPECT_EQ(objectsOn(layer).size(), 1u); // Ignore All, the default, draws the doubtful arc
}

TEST_F(GbrUnattendedTest, WithoutAMacroTheDesktopAsksTheUser)
{
    EXPECT_EQ(readText(kArcWithoutCentre), kGbrReadCannotOpen); // the user's Cancel
    readText(kNegativeQuadrant);
    EXPECT_EQ(desktop.shown, 2);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

} // namespace
