// Check Drill and Check Mill: which layers the dialogs offer, the delete options following their
// tests, the clearance rule, the operations OK issues layer by layer and the summary; and the
// repair of a mill error, which marks the path's group repaired or beyond repair.
#include "nc_tools_fixture.h"

#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "dialogs/dlg_support.h"
#include "ncdata/nc_regen.h"
#include "journal/undo_journal.h"
#include "model/err_store.h"
#include "nc/files/nc_hit_check.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_tools_services.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_msgbox.h"

namespace {

enum : int { kOverlapped = 1000, kCoincident = 1001, kDeleteSmaller = 1002, kDeleteRedundant = 1003,
             kRedundant = 1004, kClearanceOn = 1005, kClearance = 1006, kDrillRow0 = 1010, kDrillScroll = 1015,
             kDrillOk = 1021, kDrillCancel = 1022 };
enum : int { kMillRow0 = 1004, kMillScroll = 1009, kMillOk = 1013 };

int g_panelOpened = -1;

class NcAnalysisTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        NcHit_RegisterOps();
        Err_RegisterUndoKind(); // the repair journals the records' fix states
        // The design rule checks' "delete_error_list@", as the program registers it.
        Cmd_RegisterOp(10890, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
            Err_DeleteErrorListOp(w, c.a[0], c.a[1]);
            return 1;
        });
        NcHit_Program() = NcHitProgram {};
        NcAna_DrillSettings(w_) = NcDrillAnalysisSettings {};
        NcAna_MillSettings(w_) = NcMillAnalysisSettings {};
        g_panelOpened = -1;
        NcTools_Services().openErrorPanel = [](Workspace*, int kind) { g_panelOpened = kind; };
        addTool(table_, 1, kNcTypeDrill, 1000000);
        addTool(table_, 2, kNcTypeMill, 1000000);
    }
    void TearDown() override
    {
        NcTools_Services().openErrorPanel = nullptr;
        NcHit_Program() = NcHitProgram {};
        freeSelections(); // the picks of the repair
        Undo_ResetJournals(w_);
        NcToolsTest::TearDown();
    }
    Layer* ncLayer(int32_t number)
    {
        Layer* l = Layer_GetOrCreate(w_->layers, number);
        l->type = kLayerTypeNc;
        if (!l->ncElements)
            l->ncElements = Node_NewList();
        l->ncTable = table_;
        return l;
    }
    NcElement* hits(Layer* layer, std::vector<GeomPoint> at, int32_t type = kNcPlatedDrill)
    {
        NcElement* e = Nc_NewElement(type, 1, 0);
        for (GeomPoint p : at)
            Nc_AddPoint(e, kNcHit, p.x, p.y);
        Nc_AppendElement(layer, e);
        return e;
    }
    // Along y, a counter-clockwise half circle of radius 250,000 tighter than the tool's radius.
    NcElement* uTurn(Layer* layer, int32_t y)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        Nc_AddPoint(e, kNcPlunge, 0, y);
        NcPoint* arc = Nc_AddPoint(e, kNcArc, 5000000, y);
        arc->cx = 5000000;
        arc->cy = y + 250000;
        Nc_AddPoint(e, kNcPoint, 5000000, y + 500000);
        Nc_AddPoint(e, kNcExtract, 0, y + 500000);
        e->values.compSide = 1;
        Nc_AppendElement(layer, e);
        return e;
    }
    // A left turn at (5,000,000, 0) rounded by a ccw arc of radius 200,000, tighter than the tool.
    NcElement* tightCorner(Layer* layer)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        Nc_AddPoint(e, kNcPlunge, 0, 0);
        NcPoint* arc = Nc_AddPoint(e, kNcArc, 5000000, 0);
        arc->cx = 5000000;
        arc->cy = 200000;
        Nc_AddPoint(e, kNcPoint, 5200000, 200000);
        Nc_AddPoint(e, kNcExtract, 5200000, 5000000);
        e->values.compSide = 1;
        Nc_AppendElement(layer, e);
        return e;
    }
    std::string lastBox() const
    {
        const std::vector<std::string> b = UiResponder_Boxes();
        return b.empty() ? std::string() : b.back();
    }
    std::vector<AnalysisResult> results(int kind)
    {
        const ResultList* l = Err_List(w_, kind);
        return l ? std::vector<AnalysisResult>(l->records.begin(), l->records.end()) : std::vector<AnalysisResult> {};
    }
};

TEST_F(NcAnalysisTest, CheckDrillWithoutDrillHitsWarnsAndOpensNoDialog)
{
    uTurn(layer_, 0);
    const int answer = UiResponder_AnswerDialog("NC_DRILL_ANALYSIS");
    EXPECT_EQ(NcAna_OpenDrillAnalysis(w_), 0);
    EXPECT_NE(lastBox().find("No layer holds drill hits"), std::string::npos) << lastBox();
    EXPECT_EQ(UiResponder_Pending(), 1) << "the dialog did not open";
    (void)answer;
}

// A planted overlap and a planted duplicate on one layer: each found once, the duplicate removed
// by the default delete option, the summary naming both totals, the panel opened on drill errors.
TEST_F(NcAnalysisTest, OkRunsTheTickedLayersAndSummarisesTheTotals)
{
    hits(layer_, {{0, 0}, {600000, 0}, {5000000, 0}, {5000000, 0}});
    Layer* other = ncLayer(5);
    hits(other, {{0, 0}});
    const int answer = UiResponder_AnswerDialog("NC_DRILL_ANALYSIS");
    UiResponder_SetCheck(answer, kDrillRow0, 1);
    UiResponder_Press(answer, kDrillRow0);
    UiResponder_Press(answer, kDrillOk);
    EXPECT_EQ(NcAna_OpenDrillAnalysis(w_), kDrillOk);
    EXPECT_EQ(opsNumbered(10890), (std::vector<std::string> {"10890 5 3 0 0 0"}));
    EXPECT_EQ(opsNumbered(10884), (std::vector<std::string> {"10884 3 1 1 1 127000"}));
    EXPECT_TRUE(opsNumbered(10969).empty()) << "the delete options did not change";
    EXPECT_EQ(NcHit_Program().errors, 2);
    EXPECT_EQ(NcHit_Program().deleted, 1);
    EXPECT_NE(lastBox().find("1 drill hits deleted, 2 drill errors found"), std::string::npos) << lastBox();
    EXPECT_EQ(g_panelOpened, kErrKindDrillErrors);
    const std::vector<AnalysisResult> r = results(kErrKindDrillErrors);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].fixState, kErrFixPossible) << "the overlap";
    EXPECT_EQ(r[1].fixState, kErrFixDone) << "the duplicate, removed";
    EXPECT_EQ(r[1].fixKind, kErrFixObjPlatedHit);
    EXPECT_EQ(r[1].extra, 1) << "the tool";
}

TEST_F(NcAnalysisTest, WithBothDeleteOptionsOffTheSummaryNamesOnlyTheErrors)
{
    hits(layer_, {{5000000, 0}, {5000000, 0}});
    const int answer = UiResponder_AnswerDialog("NC_DRILL_ANALYSIS");
    UiResponder_SetCheck(answer, kDeleteSmaller, 0);
    UiResponder_SetCheck(answer, kDeleteRedundant, 0);
    UiResponder_SetCheck(answer, kDrillRow0, 1);
    UiResponder_Press(answer, kDrillRow0);
    UiResponder_Press(answer, kDrillOk);
    NcAna_OpenDrillAnalysis(w_);
    EXPECT_EQ(opsNumbered(10969), (std::vector<std::string> {"10969 0 0 0 0 0"}));
    EXPECT_NE(lastBox().find("] 1 drill errors found"), std::string::npos) << lastBox();
    EXPECT_EQ(NcHit_Program().deleted, 0);
    ASSERT_EQ(results(kErrKindDrillErrors).size(), 1u) << "the duplicate pair is one finding";
}

TEST_F(NcAnalysisTest, OkWithNoLayerTickedKeepsTheDialogOpen)
{
    hits(layer_, {{0, 0}});
    const int answer = UiResponder_AnswerDialog("NC_DRILL_ANALYSIS");
    UiResponder_Press(answer, kDrillOk);
    UiResponder_Press(answer, kDrillCancel);
    EXPECT_EQ(NcAna_OpenDrillAnalysis(w_), kDrillCancel);
    EXPECT_NE(lastBox().find("Tick at least one layer"), std::string::npos) << lastBox();
    EXPECT_TRUE(opsNumbered(10884).empty());
}

// Unticking a test disables and unticks its delete option; ticking it again shows the kept
// option, not the last click. The clearance is refused at 0 and kept when positive.
TEST_F(NcAnalysisTest, DeleteOptionsFollowTheirTestsAndTheClearanceMustBePositive)
{
    hits(layer_, {{0, 0}});
    NcHit_Program().deleteSmaller = 1;
    bool disabled = false;
    int reticked = -1;
    runActing(
        "NC_DRILL_ANALYSIS",
        [&](UiWindow* d) {
            Ui_CheckDlgButton(d, kDeleteSmaller, 0);
            Ui_CheckDlgButton(d, kCoincident, 0);
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kCoincident, 0), 0);
            disabled = !Ui_IsWindowEnabled(Ui_GetDlgItem(d, kDeleteSmaller)) &&
                       !Ui_IsDlgButtonChecked(d, kDeleteSmaller);
            Ui_CheckDlgButton(d, kCoincident, 1);
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kCoincident, 0), 0);
            reticked = Ui_IsDlgButtonChecked(d, kDeleteSmaller);
            Ui_SetDlgItemText(d, kClearance, "0");
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kClearance, kEnKillFocus), 0);
            Ui_SetDlgItemText(d, kClearance, "20");
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kClearance, kEnKillFocus), 0);
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kDrillCancel, 0), 0);
        },
        [&] { NcAna_OpenDrillAnalysis(w_); });
    EXPECT_TRUE(disabled);
    EXPECT_EQ(reticked, 1) << "the kept option";
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().find("greater than 0"), std::string::npos) << boxes.front();
    EXPECT_EQ(NcAna_DrillSettings(w_).clearance, 20 * 12700) << "20 mil, kept";
}

// Five layers with drill hits leave the scroll bar hidden, six show it; a sixth row's tick is
// reached by scrolling one line.
TEST_F(NcAnalysisTest, TheScrollBarAppearsFromSixLayers)
{
    for (int32_t n = 4; n <= 8; ++n)
        hits(ncLayer(n), {{0, 0}});
    hits(layer_, {{0, 0}});
    bool barWithFive = true, barWithSix = false;
    auto look = [&](bool* bar) {
        return [bar](UiWindow* d) {
            *bar = Ui_IsWindowVisible(Ui_GetDlgItem(d, kDrillScroll)) != 0;
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kDrillCancel, 0), 0);
        };
    };
    NcElement* sixth = Nc_FirstElement(Layer_Find(w_->layers, 8)->ncElements);
    sixth->type = kNcMillPath; // holds no drill path now
    runActing("NC_DRILL_ANALYSIS", look(&barWithFive), [&] { NcAna_OpenDrillAnalysis(w_); });
    sixth->type = kNcPlatedDrill;
    runActing("NC_DRILL_ANALYSIS", look(&barWithSix), [&] { NcAna_OpenDrillAnalysis(w_); });
    EXPECT_TRUE(barWithSix);
    EXPECT_FALSE(barWithFive);
    // The last of six layers (L9) after one line down sits in the fifth row.
    runActing(
        "NC_DRILL_ANALYSIS",
        [&](UiWindow* d) {
            Ui_SendMessage(d, kWmVScroll, Ui_MakeParam(kSbLineDown, 0), 0);
            Ui_SendMessage(d, kWmVScroll, Ui_MakeParam(kSbLineDown, 0), 0); // held at count - 5
            Ui_CheckDlgButton(d, kDrillRow0 + 4, 1);
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kDrillRow0 + 4, 0), 0);
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kDrillOk, 0), 0);
        },
        [&] { NcAna_OpenDrillAnalysis(w_); });
    EXPECT_EQ(opsNumbered(10884), (std::vector<std::string> {"10884 8 1 1 1 127000"}));
}

TEST_F(NcAnalysisTest, CheckMillOffersOnlyLayersWithCompensatedPaths)
{
    NcElement* e = uTurn(layer_, 0);
    e->values.compSide = 0;
    EXPECT_EQ(NcAna_OpenMillAnalysis(w_), 0);
    EXPECT_NE(lastBox().find("No layer holds a compensated mill path"), std::string::npos) << lastBox();
}

TEST_F(NcAnalysisTest, CheckMillRunsTheTickedLayersAndOpensThePanelOnErrors)
{
    uTurn(layer_, 0);
    uTurn(ncLayer(5), 0);
    const int answer = UiResponder_AnswerDialog("NC_MILL_ANALYSIS");
    UiResponder_Press(answer, 1010); // Select All
    UiResponder_Press(answer, kMillOk);
    EXPECT_EQ(NcAna_OpenMillAnalysis(w_), kMillOk);
    EXPECT_EQ(opsNumbered(10890), (std::vector<std::string> {"10890 6 3 0 0 0", "10890 6 5 0 0 0"}));
    EXPECT_EQ(opsNumbered(10902), (std::vector<std::string> {"10902 3 1 1 1 0", "10902 5 1 1 1 0"}));
    EXPECT_NE(lastBox().find("2 mill path errors found"), std::string::npos) << "one summary of both layers";
    EXPECT_EQ(g_panelOpened, kErrKindMillErrors);
    // With delete existing on, a second run leaves only its own findings.
    const int again = UiResponder_AnswerDialog("NC_MILL_ANALYSIS");
    UiResponder_Press(again, 1010);
    UiResponder_Press(again, kMillOk);
    NcAna_OpenMillAnalysis(w_);
    EXPECT_EQ(Err_CountResults(w_, kErrKindMillErrors), 2);
}

// The repair of an imploded arc: the path is trimmed for its tool, checked again, and the group's
// record becomes repaired; a box that hits no path changes nothing.
TEST_F(NcAnalysisTest, RepairingAnImplodedArcMarksTheGroupRepaired)
{
    tightCorner(layer_);
    ASSERT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, true, true, true), 1);
    AnalysisResult r = results(kErrKindMillErrors).front();
    NcAna_RepairMillError(w_, layer_, r.fixObject, ErrBox {90000000, 91000000, 91000000, 90000000});
    EXPECT_EQ(results(kErrKindMillErrors).front().fixState, kErrFixPossible) << "no path in that box";
    NcAna_RepairMillError(w_, layer_, r.fixObject, r.box);
    const std::vector<AnalysisResult> after = results(kErrKindMillErrors);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].fixState, kErrFixDone);
    EXPECT_EQ(Err_CountResults(w_, kErrKindWorking), 0) << "the working list is emptied again";
    EXPECT_EQ(Err_PanelKind(w_), kErrKindMillErrors);
    NcElement* path = Nc_FirstElement(layer_->ncElements);
    NcMillCheck c;
    c.toolSize = 1000000;
    c.side = 1;
    c.offset = NcEd_GetLayerCompOffset(w_, layer_, path);
    EXPECT_EQ(NcTools_CheckMillPathCtx(w_, layer_, path, c, nullptr, 0), 0) << "the path no longer implodes";
}

TEST_F(NcAnalysisTest, TheFixNoteIsShownOnlyForTheValueYes)
{
    uTurn(layer_, 0);
    NcTools_AnalyseMillLayer(w_, layer_->number, true, false, false);
    const AnalysisResult r = results(kErrKindMillErrors).front();
    w_->interactive = 1;
    Pref_WriteString("Show Messages", "NC_Mill_Analysis_Fix_Warning", "yes");
    UiResponder_AnswerDialog("OwnMessageBox");
    NcAna_RepairMillError(w_, layer_, r.fixObject, r.box);
    EXPECT_EQ(UiResponder_Pending(), 1) << "no note for \"yes\"";
    UiResponder_Clear();
    w_->interactive = 0;
}

TEST_F(NcAnalysisTest, CheckMillWithoutFindingsOpensNoPanel)
{
    NcElement* e = uTurn(layer_, 0);
    e->values.compSide = 2; // turning away from the right side: no imploded arc
    const int answer = UiResponder_AnswerDialog("NC_MILL_ANALYSIS");
    UiResponder_Press(answer, 1010);
    UiResponder_Press(answer, kMillOk);
    NcAna_OpenMillAnalysis(w_);
    EXPECT_NE(lastBox().find("] 0 mill path errors found"), std::string::npos) << lastBox();
    EXPECT_EQ(g_panelOpened, -1);
}

} // namespace
