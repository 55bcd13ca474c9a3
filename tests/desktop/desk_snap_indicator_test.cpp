// The status bar follows its switches at once: Z (object snap) and S (grid snap) press their
// button in and tint it, a second press lets it out again (the object snap's button kept its old
// look until something else repainted the bar); a change of unit shows in the unit label before
// the mouse moves.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/units_display.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_status.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"

namespace {

// The tint of a switched-on indicator, at the button's centre.
bool tinted(int id)
{
    UiWindow* bar = Sb_Window(App_CurrentWorkspace());
    UiWindow* button = bar ? Ui_GetDlgItem(bar, id) : nullptr;
    if (!button)
        return false;
    const QImage image = Desk_Grab(button);
    if (image.isNull())
        return false;
    const QColor centre = image.pixelColor(image.width() / 2, 2);
    return centre == QColor(0xC4, 0xD8, 0xF0);
}

struct Row {
    const char* name;
    Qt::Key key;
    int id;
};

TEST(DesktopSnapIndicators, KeysPressTheirIndicatorInAndOut)
{
    const Row rows[] = {{"object snap", Qt::Key_Z, kSbObjectSnap}, {"grid snap", Qt::Key_S, kSbGridSnap}};
    std::vector<bool> seen;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    for (const Row& r : rows) {
        session.act(std::string("before ") + r.name, [&seen, r] { seen.push_back(tinted(r.id)); })
            .act(std::string("the key of ") + r.name, [r] { Desk_Key(App_MainWindow(), r.key); })
            .step("switched", [] { return Desk_Settled(); },
                  [&seen, r] {
                      seen.push_back(tinted(r.id));
                      Desk_Key(App_MainWindow(), r.key);
                  })
            .step("switched back", [] { return Desk_Settled(); }, [&seen, r] { seen.push_back(tinted(r.id)); });
    }
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(seen.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(seen[3 * i], seen[3 * i + 1]) << rows[i].name << ": the key left its indicator as it was";
        EXPECT_EQ(seen[3 * i], seen[3 * i + 2]) << rows[i].name << ": a second press brings the first look back";
    }
}

std::string unitLabel()
{
    UiWindow* bar = Sb_Window(App_CurrentWorkspace());
    char text[64] = "";
    if (bar)
        Ui_GetDlgItemText(bar, kSbUnitText, text, sizeof text);
    return text;
}

TEST(DesktopStatusBar, AChangeOfUnitShowsBeforeTheMouseMoves)
{
    std::vector<std::string> labels;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("millimetres", [&labels] {
            labels.push_back(unitLabel());
            Cmd_RunOp(App_CurrentWorkspace(), kOpSetUnit, 1, 0, 0, 0, 0, nullptr);
        })
        .step("mils", [] { return Desk_Settled(); },
              [&labels] {
                  labels.push_back(unitLabel());
                  Cmd_RunOp(App_CurrentWorkspace(), kOpSetUnit, 0, 0, 0, 0, 0, nullptr);
              })
        .step("the end", [] { return Desk_Settled(); }, [&labels] { labels.push_back(unitLabel()); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_NE(labels[1], labels[0]) << "the label kept " << labels[0];
    EXPECT_EQ(labels[2], labels[0]);
}

} // namespace
