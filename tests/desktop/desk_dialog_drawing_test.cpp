// How the dialogs are drawn on the desktop: the Data Format dialog of File > Import CAM Data,
// grabbed as its window shows it, read against its template.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "shell/app_main.h"
#include "dialogs/dlg_template.h"
#include "gerber/gbr_format_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "desktop/desk_session.h"

namespace {

constexpr uint32_t kImportCamData = 112;
constexpr int kImportDataFormat = 2652;
constexpr uint32_t kDialogFrameColour = 0x707070;

// The Data Format dialog as its window shows it.
QImage formatDialog()
{
    QImage shown;
    DeskSession session;
    session.act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kImportDataFormat); })
        .step("the data format", [] { return Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [&shown] {
                  UiWindow* format = Desk_Dialog("GBRFMT_DLG");
                  shown = Desk_Grab(format);
                  Desk_Key(format, Qt::Key_Escape);
              })
        .step("back in the import dialog", [] { return !Desk_Dialog("GBRFMT_DLG") && Desk_Settled(); },
              [] { Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape); })
        .waitFor("the import dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "");
    return shown;
}

bool frameAt(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == kDialogFrameColour; }

// The window is the template's client area, with no empty strip below or beside it; a group box's
// frame runs round it unbroken (a closed combo box inside used to cover its bottom line with its
// dropped height) and stops short of its caption; radio buttons are round.
TEST(DesktopDialogDrawing, FramesCaptionsAndRadioButtonsAsTheTemplateLaysThemOut)
{
    const UiDlgTemplate& t = *Gbr_FormatDialogTemplate();
    QImage shown = formatDialog();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), t.width) << "an empty strip beside the controls";
    EXPECT_EQ(shown.height(), t.height) << "an empty strip below the controls";
    ASSERT_GE(shown.width(), t.width);
    ASSERT_GE(shown.height(), t.height);
    for (int i = 0; i < t.itemCount; ++i) {
        const UiDlgItem& item = t.items[i];
        if (item.flags & kUiDlgHidden)
            continue;
        int left = item.x, top = item.y, right = item.x + item.width - 1, bottom = item.y + item.height - 1;
        if (item.kind == UiCtlKind::Group) {
            int line = -1;
            for (int y = top; y < top + 16; ++y) {
                if (line < 0 && frameAt(shown, left + 2, y))
                    line = y;
                EXPECT_FALSE(frameAt(shown, left + 6, y) || frameAt(shown, left + 7, y))
                    << item.text << ": the frame's top line runs into the caption at row " << y - top;
            }
            ASSERT_GE(line, 0) << item.text << ": no top line";
            int broken = 0;
            for (int x = left; x <= right; ++x)
                broken += !frameAt(shown, x, bottom);
            for (int y = line; y <= bottom; ++y)
                broken += !frameAt(shown, left, y) + !frameAt(shown, right, y);
            EXPECT_EQ(broken, 0) << item.text << ": pixels missing from the frame's lines";
        } else if (item.kind == UiCtlKind::Radio) {
            EXPECT_FALSE(frameAt(shown, left, top)) << item.text << ": a square mark";
            EXPECT_TRUE(frameAt(shown, left + 6, top)) << item.text << ": no mark";
        }
    }
}

} // namespace
