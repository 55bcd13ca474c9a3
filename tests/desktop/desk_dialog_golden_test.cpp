// The dialogs as the desktop shows them, against golden pictures under tests/desktop/goldens/:
// each dialog is opened the way a user opens it, grabbed once its window has settled and closed
// with Escape. A picture may differ from its golden in a few pixels (font versions smooth no
// glyph here, but a face's hinting may move one), not in its size.
//
// To look at the pictures or to renew a golden, set TRAZEL_GOLDEN_OUT to a folder: every grab is
// written there under the golden's name.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_choice.h"
#include "desktop/desk_session.h"
#include "desktop/desk_steps.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "dispatch/cmd_command.h"
#include "gerber/gbr_export_names.h"
#include "gerber/gbr_format_dialog.h"
#include "model/layer.h"
#include "nctools/nc_tools.h"
#include "shell/app_color_dlg.h"
#include "shell/app_main.h"
#include "support/test_paths.h"

namespace {

struct Shot {
    const char* golden; // file name under tests/desktop/goldens/
    const char* dialog; // template name; null: the tool bar while a command runs
    std::function<void()> open;
    const char* before = nullptr; // a dialog that comes first, answered with Enter (in the NC editor)
    bool data = false;            // three photoplots imported first
};

constexpr int kToolBarShown = 760; // the tool bar's left part, where the commands' controls go

constexpr uint32_t kNcEditor = 605;

void command(uint32_t id) { Ui_PostMessage(App_MainWindow(), kWmCommand, id, 0); }

// Runs a modal dialog from the main loop, as a command would: inside a step the loop's timer,
// which runs the next steps, would not fire again until the dialog ended.
void later(std::function<void()> run) { QTimer::singleShot(0, std::move(run)); }

// A drill file on layer 1 under a name and an export folder that every checkout shows alike.
void drillLayer()
{
    Workspace* w = App_CurrentWorkspace();
    Desk_NoDrillMap noDrillMap;
    noDrillMap.apply();
    Cmd_RunOp(w, 10775, 0, 0, 0, 0, 0, Test_DataPath("/nc/hit_on_end_line.drl").c_str());
    if (Layer* l = Layer_Find(w->layers, 0))
        Layer_SetFileName(l, "board.txt");
    Gbr_NoteExportFolder(w, "/tmp/export/board.drl");
}

// Two composites over the three imported layers, the first with a clear layer between dark ones.
void twoComposites()
{
    Workspace* w = App_CurrentWorkspace();
    Cmd_RunOp(w, 10037, 0, -2, -2, -2, 0, "Top film");
    const int32_t entries[][3] = {{0, 0, 1}, {1, 1, -1}, {2, 2, 1}};
    for (const auto& e : entries)
        Cmd_RunOp(w, 10037, 0, e[0], e[1], e[2], 0, nullptr);
    Cmd_RunOp(w, 10037, 1, -2, -2, -2, 0, "Mask");
    Cmd_RunOp(w, 10037, 1, 0, 2, 1, 0, nullptr);
}

const std::vector<Shot>& shots()
{
    static const std::vector<Shot> list = {
        {"aperture_table.png", "IDD_APDIALOG", [] { command(700); }, nullptr, true},
        {"layer_table.png", "LAYEREDIT_DLG", [] { command(703); }, nullptr, true},
        {"reorder_layers.png", "LyrShflDlg", [] { command(326); }, nullptr, true},
        {"text_style.png", "TEXT_DLG", [] { command(859); }},
        {"view_options.png", "VOPTION_DLG", [] { command(862); }},
        {"preferences.png", "PREF_DLG", [] { command(161); }},
        {"data_format.png", "GBRFMT_DLG", [] { later([] { Gbr_FormatDialog(App_CurrentWorkspace(), App_MainWindow()); }); }},
        {"toolbar_rotate.png", nullptr, [] { command(307); }, nullptr, true},
        {"toolbar_add_text.png", nullptr, [] { command(205); }},
        {"layer_colour.png", "COLOR_DLG",
         [] { later([] { ColorDlg_Pick(App_CurrentWorkspace(), App_MainWindow(), nullptr, 0, "Layer 1 Draw Color"); }); }},
        {"export_drill.png", "EXPDRL_DLG", [] { later([] { drillLayer(); command(137); }); }},
        {"composites.png", "COMPOSITE_DLG", [] { later([] { twoComposites(); command(704); }); }, nullptr, true},
        {"three_buttons.png", "DEV_OKIGNORECANCEL_DLG",
         [] {
             later([] {
                 Ui_AskThreeButtons(App_CurrentWorkspace(), Msg_GetText(773, 1), Msg_GetText(773, 10), "Path Tool",
                                    "Cur Tool", "Cancel");
             });
         }},
        // The teardrop dialog with its two pictures.
        {"teardrop.png", "TEARDROP_DLG", [] { command(648); }},
        // Last: the tool tables belong to the NC editor, which this one enters.
        {"nc_tool_table.png", "NC_TOOL_TBL_DLG",
         [] { later([] { NcTblDlg_Run(App_CurrentWorkspace(), App_MainWindow(), 0); }); }, "NC_NEW_TOOL_TBL_DLG"},
    };
    return list;
}

// Pixels whose colour differs from the golden's by more than a few steps in a channel.
int differing(const QImage& shown, const QImage& golden)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            QRgb a = shown.pixel(x, y), b = golden.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                std::abs(qBlue(a) - qBlue(b)) > 8)
                ++count;
        }
    return count;
}

// Writes the grab for a look (TRAZEL_GOLDEN_OUT) while Qt still runs, which its image writers need.
void keep(const char* name, const QImage& shown)
{
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT")) {
        EXPECT_TRUE(shown.save(QString::fromStdString(std::string(out) + "/" + name), "PNG")) << name;
    }
}

void compare(const char* name, const QImage& shown, QImage golden)
{
    ASSERT_FALSE(shown.isNull()) << name << ": nothing grabbed";
    ASSERT_FALSE(golden.isNull()) << name << ": no golden (TRAZEL_GOLDEN_OUT writes the grab)";
    golden = golden.convertToFormat(QImage::Format_RGB32);
    QImage seen = shown.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(seen.size(), golden.size()) << name;
    const int allowed = seen.width() * seen.height() / 200;
    EXPECT_LE(differing(seen, golden), allowed) << name << ": differs from its golden";
}

QImage goldenOf(const char* name)
{
    return QImage(QString::fromStdString(Test_SourcePath(std::string("/tests/desktop/goldens/") + name)));
}

class DesktopDialogGolden : public testing::TestWithParam<size_t> {};

// One session a picture, so that a dialog that never settles names itself.
TEST_P(DesktopDialogGolden, LooksAsItsGolden)
{
    const Shot& shot = shots()[GetParam()];
    QImage grab, golden;
    DeskSession session;
    session.waitFor("the main window", [] { return Desk_Idle(); });
    if (shot.data)
        Desk_ImportGerber(session, {Test_DataPath("/gerber/rs274x_features.gbr"), Test_DataPath("/gerber/cad_kicad_copper.gbr"),
                                    Test_DataPath("/gerber/image_offset_b_only.gbr")});
    if (!shot.dialog) {
        session.act("the command", shot.open)
            .step("its tool bar", [] { return Desk_Idle(); },
                  [&] {
                      QImage bar = Desk_Grab(App_CurrentWorkspace()->window->toolBar);
                      grab = bar.copy(0, 0, std::min(bar.width(), kToolBarShown), bar.height());
                      keep(shot.golden, grab);
                      golden = goldenOf(shot.golden);
                      Desk_Key(App_MainWindow(), Qt::Key_Escape);
                  })
            .waitFor("the command ended", [] { return App_CurrentWorkspace()->command->commandId <= 0 && Desk_Idle(); });
    } else {
        const std::string name = shot.dialog;
        if (shot.before)
            session.act("the NC editor", [] { command(kNcEditor); }).waitFor("in the NC editor", [] { return Desk_Idle(); });
        session.act("open " + name, shot.open);
        if (const char* before = shot.before)
            session.step(std::string(before) + " first", [before] { return Desk_Dialog(before) && Desk_Settled(); },
                         [before] { Desk_Key(Desk_Dialog(before), Qt::Key_Return); });
        session
            .step(name + " shown", [name] { return Desk_Dialog(name.c_str()) && Desk_Settled(); },
                  [&, name] {
                      UiWindow* dialog = Desk_Dialog(name.c_str());
                      grab = Desk_Grab(dialog);
                      keep(shot.golden, grab);
                      golden = goldenOf(shot.golden);
                      Desk_Key(dialog, Qt::Key_Escape);
                  })
            .waitFor(name + " closed", [name] { return !Desk_Dialog(name.c_str()) && Desk_Idle(); });
    }
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.failure(), "") << Desk_Join(session.boxes());
    compare(shot.golden, grab, golden);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopDialogGolden, testing::Range<size_t>(0, shots().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = shots()[info.param].golden;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
