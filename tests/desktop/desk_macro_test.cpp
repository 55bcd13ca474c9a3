// Recording and playing a macro on the desktop: the Macro Recording window shows its Stop button
// (it was a black box: its controls were bare windows nobody painted), and a fresh recording plays
// back without a box (it began with editor-state lines whose statements fail on playback).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <map>
#include <string>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/mac_play.h"
#include "script/mac_record.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"

namespace {

// Chooses the file in the open file chooser.
void chooseFile(const std::string& path)
{
    UiWindow* chooser = Desk_Dialog("FILE_DLG");
    Ui_SetDlgItemText(chooser, kFileName, path.c_str());
    Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
}

// The share of the image's pixels that differ from its most common colour: a window that draws
// nothing is one colour.
double drawnShare(const QImage& image)
{
    if (image.isNull())
        return 0;
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (const auto& [rgb, n] : counts)
        most = std::max(most, n);
    return 1.0 - double(most) / (double(image.width()) * image.height());
}

TEST(DesktopMacro, RecordingWindowDrawsAndTheRecordingPlaysBack)
{
    QImage stopWindow;
    int stopButtons = 0;
    DeskSession session;
    const std::string macro = session.settings().file("session.scr");
    session.waitFor("the main window", [] { return Desk_Settled(); })
        .act("Macro > Record", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdRecord, 0); })
        .step("the file chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; }, [&] { chooseFile(macro); })
        .step("the recording window", [] { return Desk_Dialog("MACRO_STOP_DLG") && Desk_Settled(); },
              [&] {
                  UiWindow* window = Desk_Dialog("MACRO_STOP_DLG");
                  stopWindow = Desk_Grab(window);
                  stopButtons = Ui_GetDlgItem(window, kMacStopButtonId) ? 1 : 0;
              })
        .act("the r key while recording", [] { Desk_Key(App_MainWindow(), Qt::Key_R); })
        .waitFor("the redraw", [] { return Desk_Settled(); })
        .act("Stop", [] { Desk_ClickControl(Desk_Dialog("MACRO_STOP_DLG"), kMacStopButtonId); })
        .waitFor("the recording stopped", [] { return !Desk_Dialog("MACRO_STOP_DLG") && !Mac_IsRecording(); })
        .act("Macro > Play", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdPlay, 0); })
        .step("the file chooser again", [] { return Desk_Dialog("FILE_DLG") != nullptr; },
              [&] { chooseFile(macro); })
        .waitFor("the played macro", [] { return !Desk_Dialog("FILE_DLG") && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    EXPECT_EQ(stopButtons, 1);
    EXPECT_GT(drawnShare(stopWindow), 0.01) << "the recording window shows its button and caption";
    EXPECT_TRUE(session.boxes().empty()) << Desk_Join(session.boxes());
    std::string text;
    ASSERT_TRUE(Os_ReadFile(macro.c_str(), text));
    EXPECT_NE(text.find("redraw"), std::string::npos) << text;
}

} // namespace
