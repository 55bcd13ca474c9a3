// The Error Control Panel on the desktop, opened on a fixture's results by Info > Find > Slivers:
// the bar sits at the top right of the view and looks as its golden, the view is zoomed onto the
// layer's three results and shows their markers inverted over the pads, First walks to the first
// result and zooms onto it, Del Current swaps its entry for the placeholder, and Close purges it.
//
// TRAZEL_GOLDEN_OUT set to a folder writes the bar's grab and the view's grabs there.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app_workspace.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_lex.h"
#include "dialogs/dlg_support.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "drc/err_panel.h"
#include "model/err_store.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdFindSlivers = 517;
constexpr int kFirst = 2002, kNext = 2004, kFix = 2008, kDelCurrent = 2011, kUndelCurrent = 2013, kClose = 2015;

// The results' centres: the two pads of three_bot.gbr and a small one between them.
constexpr GeomPoint kPadLeft{5000000, 20000000};
constexpr GeomPoint kPadRight{7540000, 20000000};
constexpr GeomPoint kBetween{6270000, 20000000};

void keep(const char* name, const QImage& shown)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
        EXPECT_TRUE(shown.save(QString::fromStdString(std::string(out) + "/" + name), "PNG")) << name;
    }
}

int differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    return count;
}

bool readResults()
{
    std::ifstream in(Test_DataPath("/desktop/err_panel_results.txt"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string block = text.str();
    DsnLexer lex(block.data(), block.size());
    return Dsn_ReadErrorListsHook(App_CurrentWorkspace(), &lex, "*ERROR_LISTS") == 1;
}

UiWindow* panel() { return Desk_Dialog("ErrorControlPanel"); }

bool lit(const QImage& view, GeomPoint p)
{
    const QPoint at = Desk_ScreenOf(p);
    return view.rect().contains(at) && (view.pixel(at) & 0xffffff) != 0;
}

bool shownState(int id) { return Ui_IsWindowVisible(Ui_GetDlgItem(panel(), id)) != 0; }

TEST(DesktopErrorPanel, WalksAFixturesResultsOnTheView)
{
    bool read = false;
    QImage bar, whole, first;
    UiRect barRect {}, mainRect {};
    bool litAll[3] = {}, litFirst[3] = {}, nextShown = false, undelShown = false, fixShown = false;
    char fixLabel[32] = "";
    int32_t current = -1, stored = -1;
    std::string placeholder;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, Test_DataPath("/e2e/three_bot.gbr"))
        .act("the fixture's results read in, Info > Find > Slivers",
             [&] {
                 read = readResults();
                 Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdFindSlivers, 0);
             })
        .step("the panel shown", [] { return panel() && Desk_Idle(); },
              [&] {
                  bar = Desk_Grab(panel());
                  keep("error_panel.png", bar);
                  Ui_GetWindowRect(panel(), &barRect);
                  Ui_GetWindowRect(App_MainWindow(), &mainRect);
                  whole = Desk_Grab(App_MainWindow());
                  keep("error_panel_view_all.png", whole);
                  const GeomPoint at[3] = {kPadLeft, kPadRight, kBetween};
                  for (int i = 0; i < 3; ++i)
                      litAll[i] = lit(whole, at[i]);
                  Desk_ClickControl(panel(), kFirst);
              })
        .step("the first result", [] { return Desk_Idle() && ErrPanel_Current(App_CurrentWorkspace()); },
              [&] {
                  first = Desk_Grab(App_MainWindow());
                  keep("error_panel_view_first.png", first);
                  const GeomPoint at[3] = {kPadLeft, kPadRight, kBetween};
                  for (int i = 0; i < 3; ++i)
                      litFirst[i] = lit(first, at[i]);
                  current = ErrPanel_Current(App_CurrentWorkspace())->number;
                  nextShown = shownState(kNext);
                  fixShown = shownState(kFix);
                  Ui_GetDlgItemText(panel(), kFix, fixLabel, sizeof fixLabel);
                  Desk_ClickControl(panel(), kDelCurrent);
              })
        // The click reaches the panel through the event queue: wait for its entry to change.
        .step("deleted",
              [] {
                  const auto* panelState = ErrPanel_Of(App_CurrentWorkspace());
                  return Desk_Idle() && panelState && panelState->entries.size() > 1 &&
                         panelState->entries[1] == "(deleted)";
              },
              [&] {
                  placeholder = ErrPanel_Of(App_CurrentWorkspace())->entries[1];
                  undelShown = shownState(kUndelCurrent);
                  Desk_ClickControl(panel(), kClose);
              })
        .step("closed", [] { return !panel() && Desk_Idle(); },
              [&] { stored = Err_CountStored(App_CurrentWorkspace(), kErrKindSlivers); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(read) << "the fixture's block reads";
    // The bar at the top right of the view, inside the main window.
    EXPECT_GT(barRect.right, mainRect.right - 60) << barRect.right << " in " << mainRect.right;
    EXPECT_LE(barRect.right, mainRect.right);
    EXPECT_GE(barRect.top, mainRect.top);
    EXPECT_LT(barRect.top - mainRect.top, 200);
    // Zoomed onto all three, each marked; then onto the first, alone marked.
    EXPECT_TRUE(litAll[0] && litAll[1] && litAll[2]) << litAll[0] << litAll[1] << litAll[2];
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(litFirst[0]) << "the first result's marker over its pad";
    EXPECT_FALSE(litFirst[2]) << "the small result between the pads is off the close-up or unmarked";
    EXPECT_TRUE(nextShown) << "single-result mode shows Next";
    EXPECT_TRUE(fixShown) << "a result that can be fixed shows Fix";
    EXPECT_STREQ(fixLabel, "Fix");
    EXPECT_EQ(placeholder, "(deleted)") << "the entry of a deleted result";
    EXPECT_TRUE(undelShown);
    EXPECT_EQ(stored, 2) << "Close purges the deleted result";
    const QImage golden(QString::fromStdString(Test_SourcePath("/tests/desktop/goldens/error_panel.png")));
    ASSERT_FALSE(golden.isNull()) << "no golden (TRAZEL_GOLDEN_OUT writes the grab)";
    const QImage seen = bar.convertToFormat(QImage::Format_RGB32);
    const QImage want = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(seen.size(), want.size());
    EXPECT_LE(differing(seen, want), seen.width() * seen.height() / 200) << "the bar differs from its golden";
}

} // namespace
