// The Print command's dialog, answered headless: the plot list built from the design, PLOT!
// recording the plot as operations (the printing operation's list is captured here), Cancel
// recording only the all-black setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <functional>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_setting_change.h"
#include "platform/ui/ui_window.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "reports/internal/prt_dialog.h"
#include "reports/internal/prt_display.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_module.h"
#include "reports/prt_paper.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/test_paths.h"

namespace {

struct Captured {
    int32_t op = 0;
    std::string fill;
    std::vector<PlotEntry> entries;
};

Captured g_captured; // what the stand-in printing operation saw (one test at a time)

uint8_t capturePlot(Workspace* w, const CmdOpCall& c)
{
    g_captured.op = c.op;
    g_captured.fill = c.text ? c.text : "";
    for (const PlotEntry* e = Prt_State(w)->macroList.first; e; e = e->next)
        g_captured.entries.push_back(*e);
    Prt_FreeEntries(&Prt_State(w)->macroList);
    return 1;
}

// Acts inside the Print dialog once it is up, with its window, as the user's hand would.
struct Hand {
    std::function<void(UiWindow*)> act;
    bool done = false;
    uintptr_t hook = 0;
};

Hand g_hand;

UiResult handFilter(int code, UiWParam wParam, UiMsg* msg)
{
    UiWindow* dialog = Ui_NextDialogWindow(nullptr);
    if (!g_hand.done && dialog && std::string(Ui_DialogName(dialog)) == "GPlotDlg") {
        g_hand.done = true;
        g_hand.act(dialog);
    }
    return Ui_CallNextMsgFilter(g_hand.hook, code, wParam, msg);
}

int runActing(Workspace* w, PrtDialogRun* run, std::function<void(UiWindow*)> act)
{
    g_hand = Hand{std::move(act)};
    g_hand.hook = Ui_InstallMsgFilter(handFilter);
    Ui_PostMessage(nullptr, kWmApp, 0, 0); // wakes the filter in the dialog's loop
    const int result = Prt_RunPlotDialog(w, run);
    Ui_RemoveMsgFilter(g_hand.hook);
    return result;
}

void mouse(UiWindow* dialog, uint32_t message, int32_t x, int32_t y)
{
    Ui_SendMessage(dialog, message, 0, Ui_MakeParam(uint32_t(x) & 0xFFFF, uint32_t(y) & 0xFFFF));
}

void pressIn(UiWindow* dialog, int id)
{
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(uint32_t(id), kBnClicked), 0);
}

class PrtDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("Plotter", nullptr, nullptr);
        Fixture_Build(&d_);
        Prt_RegisterOps();
        for (int32_t op : {10344, 10345, 10346, 10348, 10349})
            Cmd_RegisterOp(op, capturePlot);
        Prt_LoadSettings(d_.w);
        g_captured = Captured{};
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Fixture_Destroy(&d_);
        Gdi_Shutdown(); // the fonts that the dialog's texts loaded
    }
    int selectedLayers()
    {
        int n = 0;
        LayerList* list = Layer_CurrentList(d_.w);
        for (Layer* l = list->head; l; l = l->next)
            n += !Layer_IsUnused(d_.w, l) && l->state != kLayerHidden;
        return n;
    }
    FixtureDesign d_;
};

TEST_F(PrtDialog, PlotRecordsEverySelectedLayerWithTheDialogsSettings)
{
    const int answer = UiResponder_AnswerDialog("GPlotDlg");
    UiResponder_Press(answer, 1006); // Mirror, on all selected entries
    UiResponder_Press(answer, 1021); // Filled features off: outlines
    UiResponder_Press(answer, 1017); // PLOT!
    UiResponder_AnswerBox("Print", kIdNo); // one sheet, should the size check ask
    PrtDialogRun run;
    EXPECT_EQ(Prt_RunPlotDialog(d_.w, &run), 1);
    EXPECT_EQ(g_captured.op, 10346);
    EXPECT_EQ(g_captured.fill, "outline");
    ASSERT_EQ(int(g_captured.entries.size()), selectedLayers());
    for (const PlotEntry& e : g_captured.entries) {
        EXPECT_EQ(e.mirror, 1) << e.name;
        EXPECT_EQ(e.scale, 1.0);
        EXPECT_EQ(e.selected, 1);
    }
    char value[8] = "";
    Pref_ReadString("Plotter", "OutputAllDataInBlack", "", value, sizeof value);
    EXPECT_STREQ(value, "No");
    EXPECT_EQ(run.list.first, nullptr);
}

TEST_F(PrtDialog, CancelRecordsOnlyTheBlackOutputAndPutsTheDeviceBack)
{
    const int answer = UiResponder_AnswerDialog("GPlotDlg");
    UiResponder_Press(answer, 1003); // Landscape
    UiResponder_Press(answer, 1014); // all black
    UiResponder_Press(answer, 2);
    PrtDialogRun run;
    EXPECT_EQ(Prt_RunPlotDialog(d_.w, &run), 0);
    EXPECT_EQ(g_captured.op, 0);
    EXPECT_EQ(Prt_PlotDevice(d_.w)->pendingOrientation, 1);
    char value[8] = "";
    Pref_ReadString("Plotter", "OutputAllDataInBlack", "", value, sizeof value);
    EXPECT_STREQ(value, "Yes");
}

TEST_F(PrtDialog, ScaleAndFitReachTheRecordedEntries)
{
    const int answer = UiResponder_AnswerDialog("GPlotDlg");
    UiResponder_SetText(answer, 1011, "2.5");
    UiResponder_Send(answer, 1011, kWmKillFocus, 0, 0); // the field loses the focus
    UiResponder_Press(answer, 1016); // Separate sheets
    UiResponder_Press(answer, 1017);
    UiResponder_AnswerBox("Print", kIdNo);
    PrtDialogRun run;
    Prt_RunPlotDialog(d_.w, &run);
    EXPECT_EQ(g_captured.op, 10345);
    ASSERT_FALSE(g_captured.entries.empty());
    EXPECT_EQ(g_captured.entries.front().scale, 2.5);
}

TEST_F(PrtDialog, PenChosenForTheShownEntryWithAllOff)
{
    const int pens = UiResponder_AnswerDialog("gpColorDlg");
    UiResponder_Press(pens, 1004); // pen 4, shown as 5
    const int answer = UiResponder_AnswerDialog("GPlotDlg");
    UiResponder_Press(answer, 1005); // All off: the buttons work on the shown entry
    UiResponder_Press(answer, 1012); // its draws pen
    UiResponder_Press(answer, 1017);
    UiResponder_AnswerBox("Print", kIdNo);
    PrtDialogRun run;
    Prt_RunPlotDialog(d_.w, &run);
    ASSERT_FALSE(g_captured.entries.empty());
    EXPECT_EQ(g_captured.entries.front().drawsPen, 4);
}

TEST_F(PrtDialog, AllBlackRecordsPenOneWithPenZeroBlack)
{
    const int answer = UiResponder_AnswerDialog("GPlotDlg");
    UiResponder_Press(answer, 1014);
    UiResponder_Press(answer, 1017);
    UiResponder_AnswerBox("Print", kIdNo);
    PrtDialogRun run;
    Prt_RunPlotDialog(d_.w, &run);
    ASSERT_FALSE(g_captured.entries.empty());
    for (const PlotEntry& e : g_captured.entries) {
        EXPECT_EQ(e.drawsPen, 0);
        EXPECT_EQ(e.flashesPen, 0);
    }
    EXPECT_EQ(Prt_GetPenColor(d_.w, 0), kGdiBlack);
}

// A picture dragged with All on moves every selected picture by the mouse's way, in paper units.
TEST_F(PrtDialog, DraggedPicturesMoveByTheMouse)
{
    PrtDialogRun run;
    int32_t dx = 0, dy = 0;
    runActing(d_.w, &run, [&](UiWindow* dlg) {
        Ui_CheckDlgButton(dlg, 1022, 0); // no header: the recorded offsets are the moved ones
        pressIn(dlg, 1022);
        const GdiRect a = run.preview.printable;
        mouse(dlg, kWmLButtonDown, a.left, a.top); // every picture starts at the area's corner
        EXPECT_EQ(run.dragging, 1);
        mouse(dlg, kWmMouseMove, a.left + 30, a.top + 5);
        mouse(dlg, kWmMouseMove, a.left + 12, a.top + 7);
        mouse(dlg, kWmLButtonDown, a.left + 12, a.top + 7);
        EXPECT_EQ(run.dragging, 0);
        dx = Prt_PreviewToDb(run.preview, 12);
        dy = Prt_PreviewToDb(run.preview, 7);
        pressIn(dlg, 1017);
    });
    ASSERT_EQ(int(g_captured.entries.size()), selectedLayers());
    ASSERT_GT(dx, 0);
    for (const PlotEntry& e : g_captured.entries) {
        EXPECT_EQ(e.offsetX, dx) << e.name;
        EXPECT_EQ(e.offsetY, dy) << e.name;
    }
}

// The drop point is held to the printable area; a right click drops nothing.
TEST_F(PrtDialog, DragIsClampedAndRightClickCancels)
{
    PrtDialogRun run;
    int32_t right = 0;
    runActing(d_.w, &run, [&](UiWindow* dlg) {
        Ui_CheckDlgButton(dlg, 1022, 0);
        pressIn(dlg, 1022);
        const GdiRect a = run.preview.printable;
        mouse(dlg, kWmLButtonDown, a.left - 3, a.top); // outside the area: nothing picked
        EXPECT_EQ(run.dragging, 0);
        mouse(dlg, kWmLButtonDown, a.left, a.top);
        mouse(dlg, kWmMouseMove, a.left + 50, a.top + 50);
        mouse(dlg, kWmRButtonDown, a.left + 50, a.top + 50);
        EXPECT_EQ(run.dragging, 0);
        mouse(dlg, kWmLButtonDown, a.left, a.top);
        mouse(dlg, kWmLButtonDown, a.right + 40, a.top - 9); // beyond the corner
        right = Prt_PreviewToDb(run.preview, a.right - a.left);
        UiResponder_AnswerBox("Print", kIdNo);
        pressIn(dlg, 1017);
    });
    ASSERT_FALSE(g_captured.entries.empty());
    for (const PlotEntry& e : g_captured.entries) {
        EXPECT_EQ(e.offsetX, right) << e.name;
        EXPECT_EQ(e.offsetY, 0) << e.name;
    }
}

// Pictures on one spot are picked in turn; a centred picture is never picked; with All off only
// the picked picture moves.
TEST_F(PrtDialog, OverlappingPicturesArePickedInTurnAndCentredOnesNot)
{
    ASSERT_GE(selectedLayers(), 3);
    PrtDialogRun run;
    std::vector<int32_t> picks;
    int32_t firstKey = -1;
    runActing(d_.w, &run, [&](UiWindow* dlg) {
        Ui_CheckDlgButton(dlg, 1022, 0);
        pressIn(dlg, 1022);
        pressIn(dlg, 1005); // All off
        const GdiRect a = run.preview.printable;
        for (int i = 0; i < 3; ++i) {
            mouse(dlg, kWmLButtonDown, a.left, a.top);
            picks.push_back(run.picked);
            EXPECT_EQ(run.shown, run.picked);
            mouse(dlg, kWmRButtonDown, a.left, a.top);
        }
        // The first selected picture centred: the next click passes it by.
        firstKey = run.list.first->key;
        run.shown = firstKey;
        pressIn(dlg, 1008);
        EXPECT_EQ(run.list.first->centre, 1);
        for (PlotEntry* e = run.list.first; e; e = e->next)
            if (e->selected == 1 && e->centre != 1)
                Prt_SetOffset(&run.list, e->key, 0, 0);
        Prt_State(d_.w)->lastPicked = -1;
        mouse(dlg, kWmLButtonDown, a.left, a.top);
        picks.push_back(run.picked);
        mouse(dlg, kWmLButtonDown, a.left + 4, a.top + 4);
        pressIn(dlg, 1017);
    });
    ASSERT_EQ(picks.size(), 4u);
    EXPECT_NE(picks[0], picks[1]);
    EXPECT_NE(picks[1], picks[2]);
    EXPECT_NE(picks[0], picks[2]);
    EXPECT_NE(picks[3], firstKey) << "the centred picture is not picked";
    int moved = 0;
    for (const PlotEntry& e : g_captured.entries)
        moved += e.key != firstKey && e.offsetX != 0;
    EXPECT_EQ(moved, 1) << "with All off only the picked picture moves";
}

// A change of the device list shows the device again; a change of another section does not.
TEST_F(PrtDialog, DeviceListChangeShowsTheDeviceAgain)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Prt_PlotDevice(d_.w)->record.port[0] = '\0'; // the port comes from the device list
    Pref_WriteString("devices", "PDF", "trazel-pdf,first.pdf");
    PrtDialogRun run;
    std::vector<std::string> captions;
    runActing(d_.w, &run, [&](UiWindow* dlg) {
        char text[400] = "";
        Ui_GetWindowText(dlg, text, sizeof text);
        captions.push_back(text);
        Pref_WriteString("devices", "PDF", "trazel-pdf,second.pdf");
        Ui_SendMessage(dlg, kWmWinIniChange, 0, reinterpret_cast<UiLParam>("windows"));
        Ui_GetWindowText(dlg, text, sizeof text);
        captions.push_back(text);
        Ui_SendMessage(dlg, kWmWinIniChange, 0, reinterpret_cast<UiLParam>("Devices"));
        Ui_GetWindowText(dlg, text, sizeof text);
        captions.push_back(text);
        EXPECT_TRUE(Ui_IsWindowEnabled(dlg)) << "the dialog takes input again";
        pressIn(dlg, 2);
    });
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_NE(captions[0].find("(first.pdf)"), std::string::npos) << captions[0];
    EXPECT_EQ(captions[1], captions[0]);
    EXPECT_NE(captions[2].find("(second.pdf)"), std::string::npos) << captions[2];
    Msg_CloseCatalog();
}

TEST(PrtDialogCaption, LongPortsAreShortened)
{
    const std::string long47(47, 'p');
    struct Row {
        std::string port, shown;
    } rows[] = {
        {"plot.pdf", "plot.pdf"},
        {std::string(46, 'x'), std::string(46, 'x')},
        {"  \\\\server\\share\\a-very-long-folder-name\\another-folder\\out.prn", "\\\\server\\...\\out.prn"},
        {"\\\\srv\\" + std::string(60, 'q') + "\\" + std::string(50, 'z'),
         ("\\\\srv\\...\\" + std::string(50, 'z')).substr(0, 47)},
        {long47, long47}, // no component to drop: cut at 47
    };
    for (const Row& r : rows)
        EXPECT_EQ(Prt_ShortPortName(r.port), r.shown) << r.port;
}

} // namespace
