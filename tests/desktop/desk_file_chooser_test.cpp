// The program's own file chooser on the desktop, as Macro > Play opens it: driven with the keyboard,
// the mouse and the wheel, read from the window's pixels and fields.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/app_main.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "desktop/desk_session.h"

namespace {

// Opens the chooser by a posted command and feeds it input in queued steps. What one step's input
// did is read at the start of the next, once the desktop has settled, and stored in a Seen that is
// checked after the run. Text is read from the fields, while highlight, scroll bar and label are
// judged by the pixels of grabbed controls.
constexpr uint32_t kChooserMacroPlay = 802;
constexpr int kChooserNameLabel = 1090;
constexpr uint32_t kChooserHighlight = 0x3366CC;
constexpr uint32_t kChooserFrame = 0x707070;
constexpr int kChooserFiles = 30;

UiWindow* chooser() { return Desk_Dialog("FILE_DLG"); }
UiWindow* chooserItem(int id) { return Ui_GetDlgItem(chooser(), id); }

std::string itemText(int id)
{
    char text[kPathMax] = {};
    Ui_GetDlgItemText(chooser(), id, text, sizeof text);
    return text;
}

// Right and bottom are exclusive. The alpha byte is masked off and the colour must match exactly,
// so blended edge pixels do not count.
int pixelsOf(const QImage& image, uint32_t rgb, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) == rgb;
    return n;
}

struct Seen {
    std::string typedName;
    std::string folderShown;
    bool labelsEqual = false;
    std::string afterDown;
    int highlightAfterDown = 0;
    int thumb = 0;
    // The passing value is 0, so it starts at -1: a step that never ran must not pass. The other
    // fields start at values that fail their checks.
    int highlightAfterWheel = -1;
    bool openAfterFilterReturn = false;
};

// A folder of more files than the list shows; the chooser is led into it by typing its path over
// a word already typed (Ctrl+A), then the list is walked with the arrow keys and the wheel, and
// Return is pressed in the filter.
TEST(DesktopFileChooser, KeysWheelAndLabelsAsTheUserMeetsThem)
{
    Seen seen;
    DeskSession session;
    // The folder lies in the session's own settings folder, so the session has to exist first.
    const std::string folder = session.settings().file("many");
    std::filesystem::create_directory(folder);
    for (int i = 0; i < kChooserFiles; ++i) {
        char name[32];
        // Two digits make the order by name the order by number: f00.scr to f29.scr, with row n
        // holding file n.
        std::snprintf(name, sizeof name, "/f%02d.scr", i);
        std::FILE* f = std::fopen((folder + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    session.act("Macro > Play", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kChooserMacroPlay, 0); })
        .step("the chooser", [] { return chooser() && Desk_Settled(); },
              [] {
                  Desk_ClickControl(chooser(), kFileName);
                  // Gives Ctrl+A something to select. If typing did not replace it, "junk" would
                  // remain in the name read later.
                  Desk_Type(chooserItem(kFileName), "junk");
              })
        .step("a word typed", [] { return Desk_Settled(); },
              [folder] {
                  Desk_Key(chooserItem(kFileName), Qt::Key_A, Qt::ControlModifier);
                  Desk_Type(chooserItem(kFileName), folder);
              })
        .step("the folder's path typed over it", [] { return Desk_Settled(); },
              [&seen] {
                  // Read before Return, which makes the chooser act on the name.
                  seen.typedName = itemText(kFileName);
                  Desk_Key(chooserItem(kFileName), Qt::Key_Return);
              })
        .step("Return in the name field", [] { return Desk_Settled(); },
              [&seen] {
                  seen.folderShown = itemText(kFileFolder);
                  // The label is grabbed as the dialog drew it, then given the same words without
                  // '&' and repainted. The two pictures match only if the first showed no '&'
                  // either.
                  QImage before = Desk_Grab(chooserItem(kChooserNameLabel));
                  Ui_SetDlgItemText(chooser(), kChooserNameLabel, "File Name:");
                  Ui_UpdateWindow(chooserItem(kChooserNameLabel));
                  seen.labelsEqual = before == Desk_Grab(chooserItem(kChooserNameLabel));
                  // The click near the top takes the first row, f00.scr; fifteen steps down from
                  // there reach f15.scr.
                  Desk_Click(chooserItem(kFileList), QPoint(40, 8));
                  for (int i = 0; i < 15; ++i)
                      Desk_Key(chooserItem(kFileList), Qt::Key_Down);
              })
        .step("fifteen rows down", [] { return Desk_Settled(); },
              [&seen] {
                  seen.afterDown = itemText(kFileName);
                  QImage list = Desk_Grab(chooserItem(kFileList));
                  // The whole list is searched, so a count above 0 means the current row is in
                  // view wherever it was scrolled to.
                  seen.highlightAfterDown = pixelsOf(list, kChooserHighlight, 0, 0, list.width(), list.height());
                  // Looks at a strip four pixels wide inside the right edge: in a list 200 wide,
                  // columns 192 to 195, leaving out two pixels at top and bottom.
                  seen.thumb = pixelsOf(list, kChooserFrame, list.width() - 8, 2, list.width() - 4, list.height() - 2);
                  // Home comes first, so that the highlight is on the top row. One wheel notch
                  // down (-120) should then carry it out of view and leave no highlight pixels.
                  Desk_Key(chooserItem(kFileList), Qt::Key_Home);
                  Desk_Wheel(chooserItem(kFileList), QPoint(40, 40), -120);
              })
        .step("the wheel turned", [] { return Desk_Settled(); },
              [&seen] {
                  QImage list = Desk_Grab(chooserItem(kFileList));
                  seen.highlightAfterWheel = pixelsOf(list, kChooserHighlight, 0, 0, list.width(), list.height());
                  Desk_ClickControl(chooser(), kFileFilter);
                  Desk_Key(chooserItem(kFileFilter), Qt::Key_Return);
              })
        .step("Return in the filter", [] { return Desk_Settled(); },
              [&seen] {
                  seen.openAfterFilterReturn = chooser() != nullptr;
                  // If Return did close the chooser, there is no window to send Escape to. The
                  // wait below passes either way, and the last check reports it.
                  if (chooser())
                      Desk_Key(chooser(), Qt::Key_Escape);
              })
        .waitFor("the chooser closed", [] { return !chooser() && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(seen.typedName, folder) << "Ctrl+A selects the field's text, and typing replaces it";
    EXPECT_EQ(seen.folderShown, folder) << "Return in the name field enters the folder named";
    EXPECT_TRUE(seen.labelsEqual) << "a label shows its access key's '&'";
    EXPECT_EQ(seen.afterDown, "f15.scr") << "the arrow keys move along the list";
    EXPECT_GT(seen.highlightAfterDown, 0) << "the current row is scrolled out of sight";
    EXPECT_GT(seen.thumb, 0) << "no scroll bar beside a list longer than it shows";
    EXPECT_EQ(seen.highlightAfterWheel, 0) << "the wheel does not scroll the first row away";
    EXPECT_TRUE(seen.openAfterFilterReturn) << "Return in the filter chose the highlighted file";
}

} // namespace
