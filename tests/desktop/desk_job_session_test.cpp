// The whole job's desktop session recorded by the program's own macro recorder (Macro > Record)
// and replayed headless, for five KiCad demo boards: AutoImport of the board's job (its file page's Finish was not
// recorded), Measure between two header pads with grid snap on and object snap, Mirror of a pad,
// Ctrl+Z and Ctrl+Y, File > Save As. The recorded macro played by `trazel32 -headless -M` gives the
// design the desktop saved, and the desktop's screenshots are kept for a look (TRAZEL_DESK_SHOTS).
// Skipped without KiCad or a window manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_file.h"
#include "edit/select/edit_select.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/units.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "script/mac_record.h"
#include "shell/app_main.h"
#include "desktop/desk_job_steps.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "desktop/desk_wm.h"
#include "support/design_dump.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace desk_job_session {

constexpr int32_t kPitch = 1270000; // 2.54 mm

// A demo board and the part of its top copper's file name (KiCad names the file after the board's
// own name of the layer).
struct DeskJobBoard {
    const char* board;
    const char* topCopper;
};

const DeskJobBoard kBoards[] = {
    {"pic_programmer/pic_programmer.kicad_pcb", "top_layer"},
    {"video/video.kicad_pcb", "top_copper"},
    {"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb", "Top_layer"},
    {"stickhub/StickHub.kicad_pcb", "F_Cu"},
    {"complex_hierarchy/complex_hierarchy.kicad_pcb", "top_copper"},
};

// The number of the layer AutoImport read from the job's plated drill file; -1 when none.
int32_t pthLayer()
{
    for (const Layer* l = App_CurrentWorkspace()->layers->head; l; l = l->next)
        if (std::string(Layer_GetFileName(l)).find("-PTH.drl") != std::string::npos)
            return l->number;
    return -1;
}

void keep(const QImage& image, const std::string& name)
{
    if (const char* folder = std::getenv("TRAZEL_DESK_SHOTS"))
        image.save((std::string(folder) + "/" + name).c_str());
}

void shoot(const std::string& name) { keep(Desk_GrabScreen(App_MainWindow()), name); }

void chooseFile(const std::string& path)
{
    UiWindow* chooser = Desk_Dialog("FILE_DLG");
    Ui_SetDlgItemText(chooser, kFileName, path.c_str());
    Ui_SendMessage(chooser, kWmCommand, kIdOk, 0);
}

bool idle() { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; }

// The flashes at the point picked for the mirror after each step, of the layer the view shows on
// top there ("top": a pad and KiCad's drill mark at its centre) and of every layer's, and the top
// layer's beyond the axis.
struct DeskMirrorSeen {
    std::string file; // of the layer seen on top
    int32_t axisY = 0;
    int topBefore = 0, allBefore = 0, topMirrored = 0, allMirrored = 0, beyondBefore = 0, beyondMirrored = 0;
    int topUndone = 0, topRedone = 0;
    int blackAtOldPlace = 0; // of the pixels round the pad's old place just after the mirror
};

// The pixels within two of the point's that are black (the view's background) in the main
// window's client area.
int blackAround(QPoint at)
{
    const QImage image = Desk_Grab(App_MainWindow());
    int black = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            black += image.valid(at + QPoint(dx, dy)) && (image.pixel(at + QPoint(dx, dy)) & 0xffffff) == 0;
    return black;
}

// The file of the layer whose flash at the point the view shows on top: the active layer's, else
// the last shown or dimmed layer of the list with one there (the view draws the list in order and
// the active layer last). KiCad's mask or paste lies over the copper on some boards.
std::string fileSeenAt(GeomPoint at)
{
    Workspace* w = App_CurrentWorkspace();
    auto holds = [&](const Layer* l) {
        for (const NetNode* n = Node_First(w->design->freeNodes); n; n = Node_Next(n))
            if (!n->deleted && n->layer == l && n->x == at.x && n->y == at.y)
                return true;
        return false;
    };
    const Layer* active = w->drawAttr ? w->drawAttr->layer : nullptr;
    if (active && Layer_IsShownOrDim(active) && holds(active))
        return Layer_GetFileName(active);
    const Layer* seen = nullptr;
    for (const Layer* l = w->layers->head; l; l = l->next)
        if (Layer_IsShownOrDim(l) && holds(l))
            seen = l;
    return seen ? Layer_GetFileName(seen) : "";
}

// The top layer's flashes in the pad's column on the far side of the axis from it.
int beyondAxis(GeomPoint at, int32_t axisY, const std::string& top)
{
    int count = 0;
    for (const NetNode* n = Node_First(App_CurrentWorkspace()->design->freeNodes); n; n = Node_Next(n))
        count += !n->deleted && n->x == at.x && (n->y > axisY) != (at.y > axisY) &&
                 std::string(Layer_GetFileName(n->layer)).find(top) != std::string::npos;
    return count;
}

// Edit > Mirror of what lies under the design point, the axis 80 pixels above it.
DeskSession& mirrorAt(DeskSession& session, const GeomPoint* at, DeskMirrorSeen* seen)
{
    return session.act("Edit > Mirror", [at, seen] {
            seen->file = fileSeenAt(*at);
            seen->topBefore = Desk_FlashesAt(seen->file, *at);
            seen->allBefore = Desk_FlashesAt("", *at);
            Ui_PostMessage(App_MainWindow(), kWmCommand, kEditCmdMirrorY, 0);
        })
        .waitFor("the mirror command", [] { return Desk_Settled(); })
        .act("a click on the pad", [at] {
            Desk_MouseMove(App_MainWindow(), Desk_ScreenOf(*at));
            Desk_Click(App_MainWindow(), Desk_ScreenOf(*at));
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("the mouse to the axis", [at] { Desk_MouseMove(App_MainWindow(), Desk_ScreenOf(*at) + QPoint(0, -80)); })
        .step("the axis", [] { return Desk_Settled(); },
              [at, seen] {
                  seen->axisY = App_CurrentWorkspace()->view->cursorY;
                  seen->beyondBefore = beyondAxis(*at, seen->axisY, seen->file);
                  Desk_Click(App_MainWindow(), Desk_ScreenOf(*at) + QPoint(0, -80));
              })
        .step("the mirror", [] { return Desk_Settled(); },
              [at, seen] {
                  shoot("session-mirrored.png");
                  seen->blackAtOldPlace = blackAround(Desk_ScreenOf(*at));
                  seen->topMirrored = Desk_FlashesAt(seen->file, *at);
                  seen->allMirrored = Desk_FlashesAt("", *at);
                  seen->beyondMirrored = beyondAxis(*at, seen->axisY, seen->file);
              })
        .act("Escape out of the command", [] {
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
            Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("no command", idle);
}

class DesktopJobSession : public ::testing::TestWithParam<DeskJobBoard> {};

TEST_P(DesktopJobSession, TheRecordedSessionReplayedHeadlessSavesTheDesignTheDesktopSaved)
{
    const std::string top = GetParam().topCopper;
    DeskWindowManager wm;
    if (!wm.running())
        GTEST_SKIP() << wm.why();
    TempDir dir;
    if (!Desk_WriteKicadJob(std::string(kDeskDemos) + GetParam().board, dir.file("job")))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    const std::string macro = dir.file("session.mac"), saved = dir.file("session.cam");
    const std::string drill = dir.file("session-PTH.drl");
    GeomPoint a{}, b{};
    int32_t pth = -1;
    DeskMeasured measured;
    DeskMirrorSeen seen;
    DeskDrcSeen drc;
    DeskDrillProposed proposed;
    int images = 0;
    DeskSession session;
    session.waitFor("the main window, active", [] { return Desk_Idle() && QApplication::activeWindow(); })
        .act("Macro > Record", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kMacCmdRecord, 0); })
        .step("the file chooser", [] { return Desk_Dialog("FILE_DLG") != nullptr; }, [&] { chooseFile(macro); })
        .step("the recording window", [] { return Desk_Dialog("MACRO_STOP_DLG") && Desk_Settled(); },
              [] {
                  // Put aside, to the screen's lower right corner, as a user drags it off the board.
                  UiWindow* box = Desk_Dialog("MACRO_STOP_DLG");
                  UiRect r {}, main {};
                  Ui_GetWindowRect(box, &r);
                  Ui_GetWindowRect(App_MainWindow(), &main);
                  Ui_MoveWindow(box, main.right - (r.right - r.left) - 8, main.bottom - (r.bottom - r.top) - 40,
                                r.right - r.left, r.bottom - r.top, true);
              })
        .waitFor("the box aside", [] { return Desk_Settled(); });
    Desk_AutoImport(session, dir.file("job")).act("two pads of a header, object snap on", [&] {
        shoot("session-imported.png");
        pth = pthLayer();
        const DeskPadPair pads = Desk_PadPair(top, kPitch, 100);
        ASSERT_NE(pads.left, nullptr) << "no header on the top copper";
        a = GeomPoint{pads.left->x, pads.left->y};
        b = GeomPoint{pads.right->x, pads.right->y};
    });
    // The wheel over the header until its pads lie 40 pixels apart, as a user zooms in to click
    // them (on a large board they were a few pixels apart and both clicks snapped to one pad).
    for (int notch = 0; notch < 6; ++notch)
        session.step("the header zoomed in", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; },
                     [&] {
                         if (Desk_ScreenOf(b).x() - Desk_ScreenOf(a).x() < 40)
                             Desk_Wheel(App_MainWindow(), Desk_ScreenOf(a), 120);
                     });
    session.step("object snap on", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; },
                 [] { Desk_Key(App_MainWindow(), Qt::Key_Z); });
    session.waitFor("object snap on", [] { return Desk_Settled() && App_CurrentWorkspace()->settings->objectSnap[0]; });
    Desk_MeasureBetween(session, &a, &b, &measured)
        .act("object snap off", [] { Desk_Key(App_MainWindow(), Qt::Key_Z); })
        .waitFor("object snap off", [] { return Desk_Settled() && !App_CurrentWorkspace()->settings->objectSnap[0]; });
    mirrorAt(session, &b, &seen)
        .act("Ctrl+Z", [] { Desk_Key(App_MainWindow(), Qt::Key_Z, Qt::ControlModifier); })
        .step("undone", idle,
              [&] {
                  shoot("session-undone.png");
                  seen.topUndone = Desk_FlashesAt(seen.file, b);
              })
        .act("Ctrl+Y", [] { Desk_Key(App_MainWindow(), Qt::Key_Y, Qt::ControlModifier); })
        .step("redone", idle,
              [&] {
                  shoot("session-redone.png");
                  seen.topRedone = Desk_FlashesAt(seen.file, b);
              });
    Desk_DrcAround(session, &b, 450, dir.file("session.err"), &drc,
                   [](UiWindow* dialog) { keep(Desk_Grab(dialog), "session-drc-dialog.png"); })
        .step("the DRC browsed", idle, [] { shoot("session-drc.png"); });
    Desk_ExportDrillLayer(session, &pth, drill, &proposed);
    Desk_PanelStepAndRepeat(session, 250000000, 200000000, &images, [] { shoot("session-panel.png"); });
    Desk_SaveAs(session, saved)
        .act("Stop", [] { Desk_ClickControl(Desk_Dialog("MACRO_STOP_DLG"), kMacStopButtonId); })
        .waitFor("the recording stopped", [] { return !Desk_Dialog("MACRO_STOP_DLG") && !Mac_IsRecording(); });
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    // Object snap with grid snap on gives the header's pitch exactly from clicks beside the pads
    // (the view had no pick filter: the snap found nothing, and the grid gave 3.00 or 0.00 mm).
    EXPECT_TRUE(measured.gridSnap) << "the measure ran without grid snap";
    EXPECT_TRUE(measured.objectSnap);
    EXPECT_NEAR(std::atof(measured.distance.c_str()), measured.unit == kUnitsMm ? 2.54 : 100.0, 1e-6)
        << measured.distance << " (unit " << measured.unit << ")";
    // The pad picked is the one the view shows on top at its place (the top copper's on
    // pic_programmer, drawn over the mask, silk and bottom pads; the top mask's where KiCad's layer
    // order puts it over the copper): it goes beyond the axis and every other stays (the pick took
    // the lowest-numbered layer's pad, B_Mask's, hidden under the copper, and nothing seen moved).
    ASSERT_GE(seen.topBefore, 1) << "no pad at the point picked";
    EXPECT_EQ(seen.topMirrored, seen.topBefore - 1) << "the pad seen on top did not move: " << seen.file;
    EXPECT_EQ(seen.allMirrored, seen.allBefore - 1) << "one flash moves";
    EXPECT_EQ(seen.beyondMirrored, seen.beyondBefore + 1) << "the pad is not beyond the axis " << seen.axisY;
    // The bottom copper, mask and drill under the pad show at its old place (the erase painted it
    // black and nothing painted it again).
    EXPECT_EQ(seen.blackAtOldPlace, 0) << "the mirrored pad left a black hole";
    EXPECT_EQ(seen.topUndone, seen.topBefore) << "Ctrl+Z did not put the pad back";
    EXPECT_EQ(seen.topRedone, seen.topBefore - 1) << "Ctrl+Y did not mirror the pad again";
    // The DRC over the window round the pad found violations; Info > Find brought the results bar
    // back, and First and Next stepped through them.
    EXPECT_GT(drc.violations, 1u);
    EXPECT_TRUE(drc.barAfterRun) << "no results bar after the run";
    EXPECT_TRUE(drc.barOnFind) << "Info > Find > DRC Violations";
    EXPECT_EQ(drc.first, 0);
    EXPECT_EQ(drc.next, 1);
    // Close ends the browsing: the Query DRC box the current violation opened goes with the bar,
    // and the layers it hid are shown as they were.
    EXPECT_TRUE(drc.queryDrcWhileBrowsing) << "no Query DRC box for the current violation";
    EXPECT_FALSE(drc.queryDrcAfterClose) << "the Query DRC box stayed open after Close";
    EXPECT_NE(drc.layersWhileBrowsing, drc.layersBefore) << "browsing hid no layer";
    EXPECT_EQ(drc.layersAfterClose, drc.layersBefore) << "Close left the layers browsing hid hidden";
    // The drill row proposes its file in the Export Path, not beside the job's own drill file.
    ASSERT_FALSE(proposed.exportPath.empty());
    EXPECT_EQ(proposed.file.rfind(proposed.exportPath, 0), 0u) << proposed.file << " not in " << proposed.exportPath;
    EXPECT_EQ(proposed.file.find(dir.file("job")), std::string::npos) << "proposed in the input folder: " << proposed.file;
    EXPECT_NE(proposed.file.find("PTH.drl"), std::string::npos) << proposed.file;
    EXPECT_GT(images, 1) << "the step and repeat made no images";
    std::string recorded;
    ASSERT_TRUE(Os_ReadFile(macro.c_str(), recorded));
    EXPECT_NE(recorded.find("Auto_Import@ \"" + dir.file("job") + "\""), std::string::npos) << recorded;
    for (const char* statement : {"info_measure_pt@", "edit_mirv@", "undo@", "redo@", "util_drc@", "find_drcfirst@",
                                  "find_drcnext@", "setsaveasfile@"})
        EXPECT_NE(recorded.find(statement), std::string::npos) << statement << " was not recorded\n" << recorded;
    const std::string desktop = Desk_DesignBody(saved);
    ASSERT_FALSE(desktop.empty());
    std::filesystem::rename(saved, dir.file("desktop.cam"));
    const std::string desktopDrill = Test_ReadFile(drill);
    ASSERT_FALSE(desktopDrill.empty()) << "the desktop wrote no drill file";
    std::filesystem::rename(drill, dir.file("desktop-PTH.drl"));
    // The batch run keeps its settings in a folder of its own, as a new machine would.
    std::filesystem::create_directory(dir.file("prefs"));
    const std::string command = std::string(kPrefEnvironment) + "=\"" + dir.file("prefs") + "\" " +
                                Test_BinPath("/trazel32") + " -headless -M \"" + macro + "\" > \"" +
                                dir.file("replay.txt") + "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Test_ReadFile(dir.file("replay.txt"));
    const std::string replayed = Desk_DesignBody(saved);
    const std::string replayedDrill = Test_ReadFile(drill);
    EXPECT_TRUE(replayedDrill == desktopDrill) << "the replayed session wrote another drill file\n"
                                               << Dump_Diff(desktopDrill, replayedDrill);
    EXPECT_TRUE(replayed == desktop) << "the replayed session saved another design\n" << Dump_Diff(desktop, replayed)
                                     << Test_ReadFile(dir.file("replay.txt"));
}

std::string boardName(const ::testing::TestParamInfo<DeskJobBoard>& info)
{
    std::string name = std::filesystem::path(info.param.board).stem().string();
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(KicadDemos, DesktopJobSession, ::testing::ValuesIn(kBoards), boardName);

} // namespace desk_job_session
