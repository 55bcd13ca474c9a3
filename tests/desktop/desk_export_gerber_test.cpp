// File > Export > Gerber Data on the desktop, chosen through the menu bar with the mouse, after
// Import CAM Data of three files: the dialog draws its rows' files, which lie in the design's
// folder and are not the files imported; OK writes them there and leaves the imported files as
// they were, byte for byte. The rows had proposed the imported files themselves, so that OK wrote
// the export over them.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "platform/os/os_path.h"
#include "desktop/internal/ui_qt_widgets.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace desk_export_gerber {

constexpr int kFileRow0 = 5000;
constexpr int kExportOk = 1998;
constexpr int kEmptyRow = 15;

QMenuBar* menuBar() { return Desk_MenuBar(); }
QAction* item(const QList<QAction*>& actions, const QString& text) { return Desk_MenuItem(actions, text); }

QMenu* openMenu(QAction* a) { return a && a->menu() && a->menu()->isVisible() ? a->menu() : nullptr; }

// A click on an item of the menu bar or of an open menu, as the user gives it.
void clickItem(QWidget* menu, QAction* a, const QRect& geometry)
{
    if (menu && a)
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, geometry.center());
}

QAction* fileMenu() { return menuBar() ? item(menuBar()->actions(), "File") : nullptr; }
QAction* exportMenu() { return openMenu(fileMenu()) ? item(openMenu(fileMenu())->actions(), "Export") : nullptr; }

std::string rowFile(int row)
{
    char text[300] = {};
    Ui_GetDlgItemText(Desk_Dialog("EXPGBR_DLG"), kFileRow0 + row, text, sizeof text);
    return text;
}

// Pixels of the image that are neither the dialog's nor a field's ground: drawn text.
int inkIn(const QImage& image, const QRect& r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 96;
    return ink;
}

QRect controlRect(UiWindow* dialog, int id)
{
    UiWindow* control = Ui_GetDlgItem(dialog, id);
    UiRect r {};
    Ui_GetWindowRect(control, &r);
    UiPoint a {r.left, r.top}, b {r.right, r.bottom};
    Ui_ScreenToClient(dialog, &a);
    Ui_ScreenToClient(dialog, &b);
    return QRect(QPoint(a.x + 2, a.y + 2), QPoint(b.x - 3, b.y - 3));
}

struct Seen {
    std::vector<std::string> proposed;
    int rowInk = 0, emptyInk = 0;
};

// Where the test keeps the dialog's picture: the folder TRAZEL_DESKTOP_SHOTS names, else none.
void keepPicture(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESKTOP_SHOTS"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name));
}

TEST(DesktopExportGerber, ProposesFilesBesideTheDesignAndLeavesTheImportedFilesAlone)
{
    TempDir dir;
    const std::vector<std::pair<const char*, const char*>> copies {
        {"rs274x_features.gbr", "customer/a/top.gbr"}, {"cad_kicad_copper.gbr", "customer/b/top.gbr"},
        {"pads_200mil.gbr", "customer/bottom.gbr"}};
    std::vector<std::string> inputs, bytes;
    for (const auto& [fixture, copy] : copies) {
        const std::string path = dir.file(copy);
        ASSERT_EQ(Path_MakeDirectories(path.substr(0, path.find_last_of('/')).c_str()), 1);
        ASSERT_EQ(Path_CopyFile(Test_DataPath(std::string("/gerber/") + fixture).c_str(), path.c_str()), 1);
        inputs.push_back(path);
        bytes.push_back(Test_ReadFile(path));
    }
    ASSERT_EQ(Path_MakeDirectories(dir.file("job").c_str()), 1);
    const std::string design = dir.file("job/board.cam");

    Seen seen;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    Desk_ImportGerber(session, inputs);
    Desk_SaveAs(session, design);
    session.waitFor("the saved design", [design] { return Desk_DesignIs(design); })
        .act("a click on File", [] { clickItem(menuBar(), fileMenu(), menuBar()->actionGeometry(fileMenu())); })
        .step("the File menu", [] { return exportMenu() != nullptr; },
              [] {
                  QMenu* file = openMenu(fileMenu());
                  clickItem(file, exportMenu(), file->actionGeometry(exportMenu()));
              })
        .step("the Export menu", [] { return openMenu(exportMenu()) && item(openMenu(exportMenu())->actions(), "Gerber Data..."); },
              [] {
                  QMenu* menu = openMenu(exportMenu());
                  QAction* gerber = item(menu->actions(), "Gerber Data...");
                  clickItem(menu, gerber, menu->actionGeometry(gerber));
              })
        .step("the export dialog", [] { return Desk_Dialog("EXPGBR_DLG") && Desk_Settled(); },
              [&seen] {
                  UiWindow* d = Desk_Dialog("EXPGBR_DLG");
                  for (int row = 0; row < 3; ++row)
                      seen.proposed.push_back(rowFile(row));
                  const QImage shown = Desk_Grab(d);
                  keepPicture(shown, "export_gerber_dialog.png");
                  seen.rowInk = inkIn(shown, controlRect(d, kFileRow0));
                  seen.emptyInk = inkIn(shown, controlRect(d, kFileRow0 + kEmptyRow));
                  Desk_ClickControl(d, kExportOk);
              })
        .waitFor("the export", [] { return !Desk_Dialog("EXPGBR_DLG") && Desk_Idle(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());

    const std::vector<std::string> expected {dir.file("job/top.gbr"), dir.file("job/top_2.gbr"), dir.file("job/bottom.gbr")};
    EXPECT_EQ(seen.proposed, expected);
    for (const std::string& proposed : seen.proposed)
        for (const std::string& input : inputs)
            EXPECT_NE(proposed, input) << "an imported file was proposed";
    EXPECT_GT(seen.rowInk, 4 * seen.emptyInk + 20) << "the first row's file is not drawn";
    for (const std::string& file : expected)
        EXPECT_NE(Test_ReadFile(file).find("M02*"), std::string::npos) << file << " was not written";
    for (size_t k = 0; k < inputs.size(); ++k)
        EXPECT_EQ(Test_ReadFile(inputs[k]), bytes[k]) << inputs[k] << " was changed";
}

} // namespace desk_export_gerber
