// The Print command's dialog, answered headless: the plot list built from the design, PLOT!
// recording the plot as operations (the printing operation's list is captured here), Cancel
// recording only the all-black setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pref_settings.h"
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

} // namespace
