// File > Import > AutoImport on the desktop over a job folder of more files than the file page
// shows: its rows scroll by the scroll bar and the wheel, Finish imports every file marked, each
// onto a layer of its own, and no progress or notice window is left once the import has ended.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_support.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace desk_autoimport {

constexpr uint32_t kCmdAutoImport = 111;
constexpr int kDirectoryEdit = 1152;
constexpr int kDirectoryNext = 1203;
constexpr int kFileNext = 1053;
constexpr int kToolBarLayerList = 1104;
constexpr int kNameRow0 = 1000;
constexpr int kScrollBar = 1040;
constexpr int kFinish = 1998;

UiWindow* filePage() { return Desk_Dialog("AIMainDlg"); }

std::string firstRow()
{
    char text[256] = {};
    Ui_GetDlgItemText(filePage(), kNameRow0, text, sizeof text);
    return text;
}

// The pictures a run leaves for a person to look at, when TRAZEL_DESK_SHOTS names a folder.
void keep(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

// The open windows a long operation shows: the progress meter and the notice.
bool progressShown(Workspace* w)
{
    return Desk_Dialog("MeterDlgBox") || Desk_Dialog("MeterNoCancelDlgBox") || !Meter_NoticeText(w).empty();
}

bool onLayers(const std::vector<std::string>& paths)
{
    std::set<std::string> files;
    for (Layer* l = App_CurrentWorkspace()->layers->head; l; l = l->next)
        files.insert(Layer_GetFileName(l));
    for (const std::string& path : paths)
        if (!files.count(path))
            return false;
    return true;
}

struct Seen {
    std::string atStart, afterPageDown, afterWheel;
    bool scrollBarEnabled = false;
    bool nextEnabled = true; // Next leads to the aperture pairing, which two aperture files need
    bool progressWithFilePage = true; // the scan's probes have ended when the file page shows
    std::set<std::string> layerFiles; // the files the layers were read from
    bool progressAfter = true;
    int layers = 0, listedLayers = -1; // the design's layers and the tool bar's layer list
};

TEST(DesktopAutoImport, FileListScrollsFinishImportsEveryFileAndTheProgressWindowCloses)
{
    Seen seen;
    Desk_NoDrillMap noDrillMap;
    DeskSession session;
    // Ten files of a KiCad job and six drill files: sixteen rows for a page of ten.
    const std::string folder = session.settings().file("job");
    std::filesystem::create_directory(folder);
    std::vector<std::string> imported;
    for (const char* part : {"/autoimp/x2", "/autoimp/excellon"})
        for (const auto& entry : std::filesystem::directory_iterator(Test_DataPath(part))) {
            const std::string name = entry.path().filename().string();
            std::filesystem::copy_file(entry.path(), folder + "/" + name);
            const std::string ext = entry.path().extension().string();
            if (ext != ".d356" && ext != ".gbrjob")
                imported.push_back(folder + "/" + name);
        }
    ASSERT_EQ(imported.size(), 14u);
    session.waitFor("the main window", [] { return Desk_Idle(); })
        .act("File > Import > AutoImport",
             [&] {
                 noDrillMap.apply();
                 Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdAutoImport, 0);
             })
        .step("the folder page", [] { return Desk_Dialog("AIGetDirectory") && Desk_Settled(); },
              [folder] {
                  Ui_SetDlgItemText(Desk_Dialog("AIGetDirectory"), kDirectoryEdit, folder.c_str());
                  Desk_ClickControl(Desk_Dialog("AIGetDirectory"), kDirectoryNext);
              })
        .step("the file page", [] { return filePage() && Desk_Settled(); },
              [&seen] {
                  seen.atStart = firstRow();
                  seen.progressWithFilePage = progressShown(App_CurrentWorkspace());
                  UiWindow* bar = Ui_GetDlgItem(filePage(), kScrollBar);
                  seen.scrollBarEnabled = Ui_IsWindowEnabled(bar);
                  seen.nextEnabled = Ui_IsWindowEnabled(Ui_GetDlgItem(filePage(), kFileNext));
                  UiRect r {};
                  Ui_GetClientRect(bar, &r);
                  keep(Desk_Grab(filePage()), "autoimport-files-top.png");
                  Desk_Click(bar, QPoint(r.right / 2, r.bottom - 4)); // below the thumb: a page down
              })
        .step("a page down", [] { return Desk_Settled(); },
              [&seen] {
                  seen.afterPageDown = firstRow();
                  keep(Desk_Grab(filePage()), "autoimport-files-scrolled.png");
                  Desk_Wheel(Ui_GetDlgItem(filePage(), kNameRow0), QPoint(20, 8), 120); // up three rows
              })
        .step("the wheel", [] { return Desk_Settled(); },
              [&seen] {
                  seen.afterWheel = firstRow();
                  Desk_ClickControl(filePage(), kFinish);
              })
        // A read's meter lets the steps run between two files: the import has ended once the
        // last file is on its layer and the window has settled after it.
        .waitFor("every file on its layer", [&imported] { return !filePage() && onLayers(imported) && Desk_Idle(); })
        .waitFor("the import ended", [] { return Desk_Idle(); })
        // The import ends by refilling the tool bar's layer list (it named only the old layers).
        .waitFor("the tool bar listing every layer", [] {
            Workspace* w = App_CurrentWorkspace();
            UiWindow* bar = Tb_Window(w);
            return bar && Ui_SendDlgItem(bar, kToolBarLayerList, kCbGetCount, 0, 0) == Layer_Count(w->layers);
        })
        .act("what is left", [&seen] {
            Workspace* w = App_CurrentWorkspace();
            for (Layer* l = w->layers->head; l; l = l->next)
                seen.layerFiles.insert(Layer_GetFileName(l));
            seen.progressAfter = progressShown(w);
            seen.layers = Layer_Count(w->layers);
            if (UiWindow* bar = Tb_Window(w))
                seen.listedLayers = static_cast<int>(Ui_SendDlgItem(bar, kToolBarLayerList, kCbGetCount, 0, 0));
            keep(Desk_GrabScreen(App_MainWindow()), "autoimport-after.png");
        });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    EXPECT_TRUE(seen.scrollBarEnabled) << "sixteen files on a page of ten and the scroll bar is off";
    EXPECT_FALSE(seen.nextEnabled) << "no aperture files to pair, and Next is not greyed";
    EXPECT_EQ(seen.atStart, "board-B_Adhesive.gbr");
    EXPECT_EQ(seen.afterPageDown, "board-bottom_copper.gbr") << "a click below the thumb did not page down";
    EXPECT_EQ(seen.afterWheel, "board-F_Silkscreen.gbr") << "the wheel did not scroll three rows up";
    for (const std::string& path : imported)
        EXPECT_EQ(seen.layerFiles.count(path), 1u) << path << " is on no layer";
    EXPECT_FALSE(seen.progressWithFilePage) << "a progress window of the scan is still open beside the file page";
    EXPECT_FALSE(seen.progressAfter) << "a progress or notice window is still open after the import";
    EXPECT_EQ(seen.listedLayers, seen.layers) << "the tool bar's layer list is that of before the import";
}

} // namespace desk_autoimport
