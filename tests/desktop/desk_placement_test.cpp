// The main window comes back where it was closed: the placement saved at shut-down is restored at
// the next start to the same place and size, and a window closed maximized comes back maximized
// with its normal placement kept. Each restart had moved the window by the desktop frame's left
// and top and shrunk it by the frame's size: the frame's rectangle was saved, and restored through
// a guess of the frame made before the real one was known.
#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>
#include <QWindow>
#include <fstream>
#include <string>

#include "shell/app_main.h"
#include "platform/os/os_path.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "desktop/desk_wm.h"

namespace {

const QRect kPlaced(120, 140, 820, 610);
constexpr const char* kPlacedText = "120, 140, 820, 610";
// Checks in a row that must find the window unchanged before it counts as placed: the desktop
// may still be moving it after it was first shown.
constexpr int kSteadyChecks = 3;

QWidget* mainFrame()
{
    QWidget* client = ui_qt::clientWidget(App_MainWindow());
    return client ? client->window() : nullptr;
}

QRect windowRect()
{
    UiRect r {};
    Ui_GetWindowRect(App_MainWindow(), &r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Where the window is, as the window system, Qt and the desktop see it.
struct Seen {
    QRect rect, qt, frame;
    bool zoomed = false;
};

Seen seeNow()
{
    QWidget* frame = mainFrame();
    return Seen {windowRect(), frame->geometry(), frame->frameGeometry(), Ui_IsZoomed(App_MainWindow())};
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
           std::to_string(r.height());
}

// The window is shown and exposed, the window manager (when one runs) has framed it, and neither
// the desktop's frame nor the window system's rectangle changed for kSteadyChecks checks.
class Placed {
public:
    explicit Placed(bool framed) : framed_(framed) {}
    bool operator()()
    {
        QWidget* frame = mainFrame();
        bool ready = Desk_Idle() && frame && frame->isVisible() && frame->windowHandle() &&
                     frame->windowHandle()->isExposed() && (!framed_ || frame->frameGeometry() != frame->geometry());
        QRect frameNow = ready ? frame->frameGeometry() : QRect();
        QRect rectNow = ready ? windowRect() : QRect();
        steady_ = ready && frameNow == lastFrame_ && rectNow == lastRect_ ? steady_ + 1 : 0;
        lastFrame_ = frameNow;
        lastRect_ = rectNow;
        return steady_ >= kSteadyChecks;
    }

private:
    bool framed_;
    QRect lastFrame_, lastRect_;
    int steady_ = 0;
};

std::string savedValue(const DeskSession& session, const std::string& key)
{
    std::string settings;
    Os_ReadFile(session.settings().file("trazel32.ini").c_str(), settings);
    size_t at = settings.find("\n" + key + "=");
    if (at == std::string::npos)
        return "";
    at += key.size() + 2;
    size_t end = settings.find_first_of("\r\n", at);
    return settings.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

void copySettings(const DeskSession& from, const DeskSession& to)
{
    std::ifstream in(from.settings().file("trazel32.ini"), std::ios::binary);
    std::ofstream(to.settings().file("trazel32.ini"), std::ios::binary) << in.rdbuf();
}

class DesktopPlacement : public ::testing::Test {
protected:
    // The frame a window manager draws is what made the placement creep; the placement must come
    // back the same without one too.
    DeskWindowManager wm_;
};

// Placed by the program, closed, started twice more: the same place and size each time, and the
// desktop's frame round it in the same place.
TEST_F(DesktopPlacement, NormalPlacementComesBackUnchangedAfterRestarts)
{
    Seen placed, restarted[2];
    std::string saved[3];
    DeskSession first;
    first.waitFor("the main window", Placed(wm_.running()))
        .act("place the window", [] {
            Ui_ShowWindow(App_MainWindow(), kSwRestore);
            Ui_MoveWindow(App_MainWindow(), kPlaced.x(), kPlaced.y(), kPlaced.width(), kPlaced.height(), true);
        })
        .step("the placed window", Placed(wm_.running()), [&placed] { placed = seeNow(); });
    EXPECT_EQ(first.run(), 0);
    ASSERT_EQ(first.failure(), "") << Desk_Join(first.boxes());
    saved[0] = savedValue(first, "WindowExtents");

    const DeskSession* before = &first;
    DeskSession again[2];
    for (int round = 0; round < 2; ++round) {
        copySettings(*before, again[round]);
        Seen* seen = &restarted[round];
        again[round].step("the restored window", Placed(wm_.running()), [seen] { *seen = seeNow(); });
        EXPECT_EQ(again[round].run(), 0);
        ASSERT_EQ(again[round].failure(), "") << Desk_Join(again[round].boxes());
        saved[round + 1] = savedValue(again[round], "WindowExtents");
        before = &again[round];
    }

    EXPECT_EQ(text(placed.rect), kPlacedText);
    EXPECT_EQ(text(placed.qt), kPlacedText) << "the window is not where the program put it";
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(saved[round], kPlacedText) << "saved at the end of run " << round + 1;
    for (const Seen& seen : restarted) {
        EXPECT_FALSE(seen.zoomed);
        EXPECT_EQ(text(seen.rect), kPlacedText);
        EXPECT_EQ(text(seen.qt), kPlacedText);
        EXPECT_EQ(text(seen.frame), text(placed.frame)) << "the desktop's frame moved";
    }
    if (!wm_.running())
        GTEST_SKIP() << "the placement came back, but without a desktop frame round the window: " << wm_.why();
    EXPECT_NE(placed.frame, placed.qt) << "the window manager drew no frame round the window";
}

// Closed maximized, the window starts maximized again; restored by the desktop, it takes the
// normal placement it had before, and a close while maximized keeps that placement in the file.
TEST_F(DesktopPlacement, MaximizedWindowComesBackWithItsNormalPlacement)
{
    Seen maximized, restored, restoredAgain;
    std::string extents, state;
    DeskSession first;
    std::ofstream(first.settings().file("trazel32.ini"))
        << "[TRAZEL]\nWindowExtents=" << kPlacedText << "\nMaximized=Yes\n";
    first.step("the maximized window", Placed(wm_.running()), [&maximized] {
             maximized = seeNow();
             mainFrame()->showNormal();
         })
        .step("the window restored by the desktop", Placed(wm_.running()),
              [&restored] {
                  restored = seeNow();
                  Ui_ShowWindow(App_MainWindow(), kSwShowMaximized);
              })
        .waitFor("maximized again", [] { return Ui_IsZoomed(App_MainWindow()) && Desk_Idle(); });
    EXPECT_EQ(first.run(), 0);
    ASSERT_EQ(first.failure(), "") << Desk_Join(first.boxes());
    extents = savedValue(first, "WindowExtents");
    state = savedValue(first, "Maximized");

    DeskSession second;
    copySettings(first, second);
    second.waitFor("the maximized window", Placed(wm_.running()))
        .act("restore", [] { Ui_ShowWindow(App_MainWindow(), kSwRestore); })
        .step("the restored window", Placed(wm_.running()), [&restoredAgain] { restoredAgain = seeNow(); });
    EXPECT_EQ(second.run(), 0);
    ASSERT_EQ(second.failure(), "") << Desk_Join(second.boxes());

    EXPECT_TRUE(maximized.zoomed) << "the window did not start maximized";
    EXPECT_FALSE(restored.zoomed);
    EXPECT_EQ(text(restored.rect), kPlacedText);
    EXPECT_EQ(text(restored.qt), kPlacedText);
    EXPECT_EQ(state, "Yes");
    EXPECT_EQ(extents, kPlacedText) << "a maximized close changed the normal placement";
    EXPECT_EQ(text(restoredAgain.rect), kPlacedText);
    EXPECT_EQ(text(restoredAgain.qt), kPlacedText);
    if (!wm_.running())
        GTEST_SKIP() << "the placement came back, but without a desktop frame round the window: " << wm_.why();
    EXPECT_NE(maximized.qt, restored.qt) << "the window manager did not maximize the window";
}

} // namespace
