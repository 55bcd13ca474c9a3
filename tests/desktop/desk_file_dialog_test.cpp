// The desktop's own file chooser: the Import CAM Data rows take several files from it at once, and
// File > Save As and File > Open ask through it with the design's file type, the program's own
// replace question kept.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPixmap>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace desk_file_dialog {

// Drives the desktop's file chooser through two scripted sessions, one from an Import CAM Data row
// button and one from File > Save As and File > Open. Each test lays out its script as act, step
// and waitFor calls on a DeskSession, and session.run() plays it. A step waits for its condition
// and then runs its action, which copies what the screen shows into locals of the test. The
// expectations read those locals after the run, when the dialogs are already closed.
constexpr uint32_t kCmdImportCamData = 112;
constexpr uint32_t kCmdOpen = 101;
constexpr uint32_t kCmdSaveAs = 103;
constexpr int kRowButton0 = 2630;
constexpr int kFileRow0 = 2601;

// Keeps the chooser's picture for a look (TRAZEL_GOLDEN_OUT) while Qt still runs.
void keepPicture(QFileDialog* chooser, const char* name)
{
    // With the variable unset nothing is grabbed. The result of save is not checked, so a picture
    // that cannot be written does not fail the test.
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        chooser->grab().save(QString::fromStdString(std::string(out) + "/" + name), "PNG");
}

// Rows count from 0, so row 2 reads control 2601 + 2 = 2603. The import dialog has to be open when
// this is called.
std::string rowFile(int row)
{
    char text[300] = {};
    Ui_GetDlgItemText(Desk_Dialog("IMPGBR_DLG"), kFileRow0 + row, text, sizeof text);
    return text;
}

// Both modes start at -1, which no QFileDialog mode equals, so a look that never happened cannot
// pass for a real answer.
struct ChooserSeen {
    bool shown = false;
    int fileMode = -1;
    int acceptMode = -1;
    QString title;
    QStringList filters;
    QString folder;
};

// Copies the values out because the chooser is gone by the time the test compares them. With no
// chooser open only shown changes, and the other fields keep what they held.
void look(ChooserSeen* seen)
{
    QFileDialog* c = Desk_FileChooser();
    seen->shown = c != nullptr;
    if (!c)
        return;
    seen->fileMode = c->fileMode();
    seen->acceptMode = c->acceptMode();
    seen->title = c->windowTitle();
    seen->filters = c->nameFilters();
    seen->folder = c->directory().absolutePath();
}

// A row button lets the user take several files in one go: the three chosen land on the row and
// the two below it, in name order whatever order they were picked in.
TEST(DesktopFileDialog, ImportRowButtonTakesThreeFilesOntoThreeRows)
{
    // Listed out of name order on purpose: by name they run ab_one_region, cad_kicad_copper,
    // rs274x_features, which is files[1], files[2], files[0]. Rows filled in picking order would
    // therefore fail the comparison at the end.
    const std::vector<std::string> files = {Test_DataPath("/gerber/rs274x_features.gbr"),
                                            Test_DataPath("/gerber/ab_one_region.gbr"),
                                            Test_DataPath("/gerber/cad_kicad_copper.gbr")};
    ChooserSeen seen;
    std::vector<std::string> rows;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("File > Import CAM Data", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdImportCamData, 0); })
        .step("the import dialog", [] { return Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("IMPGBR_DLG"), kRowButton0); })
        .step("the chooser", [] { return Desk_FileChooser() != nullptr; },
              [&seen, files] {
                  look(&seen);
                  Desk_TypeFileNames(files);
              })
        .step("three files chosen", [] { return Desk_Settled(); },
              [files] {
                  keepPicture(Desk_FileChooser(), "file_dialog_three_gerbers.png");
                  Desk_ChooseFiles(files);
              })
        .step("back in the import dialog", [] { return !Desk_FileChooser() && Desk_Settled(); },
              [&rows] {
                  // Reads one row more than the files chosen, so the empty fourth entry shows that
                  // nothing spilled past the third row.
                  for (int row = 0; row < 4; ++row)
                      rows.push_back(rowFile(row));
                  // Escape leaves without importing. It comes after the rows are read, since
                  // rowFile looks its fields up in the open dialog.
                  Desk_Key(Desk_Dialog("IMPGBR_DLG"), Qt::Key_Escape);
              })
        .waitFor("the import dialog closed", [] { return !Desk_Dialog("IMPGBR_DLG") && Desk_Settled(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    ASSERT_TRUE(seen.shown) << "the row button did not open the desktop's chooser";
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFiles) << "the chooser takes one file only";
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(rows, (std::vector<std::string> {files[1], files[2], files[0], ""}));
}

// Save As shows the desktop's chooser with the design type first; saving over the file asks the
// program's own question; Open takes the file back through the same chooser.
TEST(DesktopFileDialog, SaveAsAndOpenAskThroughTheDesktopChooser)
{
    // Both outlive session.run(), which matters because the steps write to them through plain
    // pointers.
    ChooserSeen saving, opening;
    DeskSession session;
    const std::string path = session.settings().file("board.cam");
    Desk_ImportGerber(session, Test_DataPath("/gerber/rs274x_features.gbr"));
    // Queues one pass through the chooser for a menu command. The inner lambdas take command,
    // seen, picture and file by value, because these parameters are gone when the steps run.
    auto through = [&session](uint32_t command, const char* what, ChooserSeen* seen, const char* picture,
                              const std::string& file) {
        session.act(what, [command] { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); })
            .step("the chooser", [] { return Desk_FileChooser() != nullptr && Desk_Settled(); },
                  [seen, picture, file] {
                      look(seen);
                      keepPicture(Desk_FileChooser(), picture);
                      Desk_ChooseFiles({file});
                  })
            .waitFor("the chooser closed", [] { return !Desk_FileChooser() && Desk_Idle(); });
    };
    through(kCmdSaveAs, "File > Save As", &saving, "file_dialog_save_as.png", path);
    // The first save has to be complete before the second Save As, or there would be no file to
    // replace.
    session.waitFor("saved", [path] { return Desk_DesignIs(path); });
    // Fills the same saving again, so the checks on it below describe the second chooser.
    through(kCmdSaveAs, "File > Save As again", &saving, "file_dialog_save_as_again.png", path);
    through(kCmdOpen, "File > Open", &opening, "file_dialog_open.png", path);
    session.waitFor("the opened design", [path] { return Desk_DesignIs(path) && Desk_LayerOneHoldsData(); });
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_EQ(saving.title, "Save As");
    EXPECT_EQ(saving.acceptMode, QFileDialog::AcceptSave);
    // Stops the test here on an empty list, since front() needs at least one entry.
    ASSERT_FALSE(saving.filters.isEmpty());
    EXPECT_TRUE(saving.filters.front().startsWith("Design (")) << saving.filters.front().toStdString();
    EXPECT_TRUE(saving.filters.front().contains("*.cam")) << saving.filters.front().toStdString();
    EXPECT_EQ(saving.folder.toStdString(), session.settings().path()) << "the second Save As opens where the first saved";
    EXPECT_EQ(opening.title, "Open");
    EXPECT_EQ(opening.fileMode, QFileDialog::ExistingFile);
    int replaceQuestions = 0;
    for (const std::string& box : session.boxes())
        replaceQuestions += box.find("Replace it?") != std::string::npos;
    // The first Save As writes a new file and only the second meets an existing one, so one
    // question is expected. Zero would mean a silent overwrite.
    EXPECT_EQ(replaceQuestions, 1) << Desk_Join(session.boxes());
}

} // namespace desk_file_dialog
