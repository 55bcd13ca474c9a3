// Create Drill: the padstack drill hits of vias and placed pins on NC layers with the drill table's
// tools, plated and unplated apart, the drill report, and the Drill Create dialog headless.
#include "nc_tools_fixture.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "dispatch/cmd_command.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/pstk_edit.h"
#include "model/via.h"
#include "nctools/nc_tools_services.h"
#include "support/temp_dir.h"

namespace {

// Builds a design with plated, blind, unplated and undrilled padstacks, places vias and parts that
// use them, and checks what drill creation makes of it. The tests drive it through numbered
// operations or scripted dialogs, then read back the hits on the NC layers, the report file and
// the recorded operations. SetUp moves the process into a temporary directory, where report()
// looks for the report, and TearDown moves it back. That order matters because the drill runs are
// given relative file names.
class DrillCreateTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        // getcwd returns the buffer it was given on success and null on failure, so comparing with
        // cwd_ is the success check.
        ASSERT_EQ(::getcwd(cwd_, sizeof cwd_), cwd_);
        ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
        Pstk_RegisterOps();
        PadstackList* table = Pstk_Table(w_);
        drills_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 7, kNcTypeDrill, "Drills");
        for (int32_t n = 2; n <= 5; ++n)
            addTool(drills_, n, kNcTypeDrill, 100000 * n);
        table->drillTable = drills_;
        through_ = Pstk_GetByIndex(table, 1); // plated through hole: tools 3 and 5
        Pstk_SetName(through_, "VIA");
        through_->tool1 = 3;
        through_->tool2 = 5;
        blind_ = Pstk_GetByIndex(table, 2); // plated blind via spanning a layer set: tool 2
        Pstk_SetName(blind_, "BLIND");
        blind_->tool1 = 2;
        blind_->layerSpan = 1;
        npth_ = Pstk_GetByIndex(table, 3); // unplated mounting hole: tool 4
        Pstk_SetName(npth_, "NPTH");
        npth_->tool1 = 4;
        Pstk_SetNonPlated(npth_);
        Padstack* bare = Pstk_GetByIndex(table, 4); // no drill tools: no hits
        Pstk_SetName(bare, "SMD");

        DesignData* d = Dsn_Of(w_);
        Pstk_AddVia(w_, Via_DesignList(w_), 10000, 20000, through_, nullptr);
        Pstk_AddVia(w_, Via_DesignList(w_), 50000, 0, blind_, nullptr);
        Pstk_AddVia(w_, Via_DesignList(w_), 60000, 0, bare, nullptr);
        // This via sits in the net's own list, not the design's. The expected hits rely on it: for
        // one tool, 10000,20000 comes before 30000,40000.
        Net* gnd = Net_Create(w_, &d->nets, "GND");
        Pstk_AddVia(w_, gnd->vias, 30000, 40000, through_, gnd);
        PartDef* part = Part_Add(d->partLibs[0], "MOUNT");
        // Pins 2000 to the left and right of the part's origin. Placed at 100000,0 and turned 90
        // degrees, they should land at 100000,-2000 and 100000,2000.
        Pin_Create(w_, Part_Pins(part), npth_, -2000, 0, kPinPadstack, -1, 0, "1");
        Pin_Create(w_, Part_Pins(part), npth_, 2000, 0, kPinPadstack, -1, 0, "2");
        Comp_Create(w_, Comp_DesignList(w_), part, 100000, 0, 90.0, 0, Part_Pins(part), Part_Graphic(part));
        PartDef* shared = Part_Add(d->partLibs[0], "SHARED");
        Part_SetType(shared, 1);
        Pin_Create(w_, Part_Pins(shared), through_, 0, 0, kPinPadstack, -1, 0, "1");
        Comp_Create(w_, Comp_DesignList(w_), shared, 200000, 0, 0.0, 0, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Going back comes first, so the process has left the temporary directory by the time dir_
        // is destroyed, which happens after TearDown returns.
        EXPECT_EQ(::chdir(cwd_), 0);
        NcToolsTest::TearDown();
    }

    // "T<tool> x,y" per hit of the layer, in element order.
    std::vector<std::string> hits(int32_t layerNumber, int32_t type) const
    {
        std::vector<std::string> out;
        // A missing layer gives an empty list, just like a layer without hits, so a test that must
        // tell the two apart looks up the layer itself.
        const Layer* l = Layer_Find(w_->layers, layerNumber);
        for (const NcElement* e = l ? Nc_FirstElement(l->ncElements) : nullptr; e; e = e->next)
            if (e->type == type)
                for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    out.push_back("T" + std::to_string(e->tool) + " " + std::to_string(p->x) + "," +
                                  std::to_string(p->y));
        return out;
    }

    // The plated and unplated totals of each report section.
    static std::vector<std::string> totals(const std::string& text)
    {
        std::vector<std::string> out;
        for (size_t at = text.find("Total"); at != std::string::npos; at = text.find("Total", at + 1)) {
            int plated = -1, unplated = -1;
            // A match counts only when two numbers follow the word: "Total 5 0" gives "5 0", other
            // uses of the word are passed over.
            if (std::sscanf(text.c_str() + at, "Total %d %d", &plated, &unplated) == 2)
                out.push_back(std::to_string(plated) + " " + std::to_string(unplated));
        }
        return out;
    }

    std::string report() const
    {
        std::ifstream in(dir_.file("drill.rpt"));
        std::stringstream s;
        // When the file does not exist its unopened buffer yields no characters, so the result is
        // an empty string. The deletion test depends on this.
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir_;
    char cwd_[4096] = {};
    NcToolTable* drills_ = nullptr;
    Padstack* through_ = nullptr;
    Padstack* blind_ = nullptr;
    Padstack* npth_ = nullptr;
};

TEST_F(DrillCreateTest, PlatedAndUnplatedRunsGiveTheTabledToolsAndHits)
{
    w_->interactive = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 10491, 6, 0, 0, 0, 0, "pth.drl"), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10492, 7, 0, 0, 0, 0, "npth.drl"), 1);

    const Layer* plated = Layer_Find(w_->layers, 6);
    ASSERT_NE(plated, nullptr);
    EXPECT_EQ(plated->type, kLayerTypeNc);
    EXPECT_STREQ(plated->name, "pth.drl");
    EXPECT_STREQ(plated->fileName, "pth.drl");
    EXPECT_EQ(plated->ncTable, drills_);
    // Tool 2 before tool 1 at every through via; the blind via with its own tool; the padstack
    // without tools and the part with its own NC data (type 1) give nothing.
    EXPECT_EQ(hits(6, kNcPlatedDrill),
              (std::vector<std::string>{"T5 10000,20000", "T5 30000,40000", "T3 10000,20000", "T3 30000,40000",
                                        "T2 50000,0"}));
    EXPECT_TRUE(hits(6, kNcUnplatedDrill).empty());
    // The mounting part is turned by 90 degrees: its pins lie above and below its place.
    EXPECT_EQ(hits(7, kNcUnplatedDrill), (std::vector<std::string>{"T4 100000,-2000", "T4 100000,2000"}));
    EXPECT_TRUE(hits(7, kNcPlatedDrill).empty());

    const std::string text = report();
    EXPECT_NE(text.find("Trazel drill report"), std::string::npos) << text;
    EXPECT_NE(text.find("Tool sizes in inches"), std::string::npos) << text;
    EXPECT_NE(text.find("T5 "), std::string::npos) << text;
    // One section per run, in run order. Two through vias with two tools each and one blind via
    // with one make 2 * 2 + 1 = 5 plated hits.
    EXPECT_EQ(totals(text), (std::vector<std::string>{"5 0", "0 2"})) << text;
}

TEST_F(DrillCreateTest, ARunReplacesTheLayersHitsAndAppendsAReportSection)
{
    w_->interactive = 0;
    Cmd_RunOp(w_, 10491, 6, 0, 0, 0, 0, "pth.drl");
    Cmd_RunOp(w_, 10491, 6, 0, 0, 0, 0, "pth.drl");
    EXPECT_EQ(hits(6, kNcPlatedDrill).size(), 5u) << "the second run starts from an empty layer";
    const std::string twice = report();
    // The first and last places of the title differ only if it occurs at least twice. With no
    // title both searches give npos, and the check fails too.
    EXPECT_NE(twice.find("Trazel drill report"), twice.rfind("Trazel drill report")) << twice;

    EXPECT_EQ(Cmd_RunOp(w_, 10495, 0, 0, 0, 0, 0, nullptr), 1) << "the report was there to delete";
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(Cmd_RunOp(w_, 10495, 0, 0, 0, 0, 0, nullptr), 0);
}

TEST_F(DrillCreateTest, ReportIsNamedAfterTheCurrentFile)
{
    std::snprintf(w_->fileNames[w_->editorMode], sizeof w_->fileNames[0], "/jobs/board.cam");
    // Directory and extension are both dropped, which leaves a name relative to the working
    // directory.
    EXPECT_EQ(NcTools_DrillReportPath(w_), "board.rpt");
    w_->fileNames[w_->editorMode][0] = '\0';
    EXPECT_EQ(NcTools_DrillReportPath(w_), "drill.rpt");
}

TEST_F(DrillCreateTest, DialogRecordsTheChangedPadstacksThenCreatesOnNewLayers)
{
    // Row 4 is padstack index 3 (the unplated one): its Tool 2 button takes the active tool, the
    // first tool of the list by export order (tool 2).
    const int answer = UiResponder_AnswerDialog("DRILL_CREATE_DLG");
    UiResponder_Press(answer, 5604);
    UiResponder_Press(answer, 5006);
    EXPECT_EQ(DrillCreateDlg_Run(w_, nullptr), 1);
    // Only the changed padstack is recorded: index 3, tool 1 still 4, tool 2 now 2. The new layers
    // are 4 and 5, and their file names carry the layer number plus one.
    const std::vector<std::string> expected {"10494 3 4 2 0 0", "10495 0 0 0 0 0", "10491 4 0 0 0 0 \"drill_5.drl\"",
                                             "10492 5 0 0 0 0 \"drill_6.drl\""};
    EXPECT_EQ(RecordedOps(), expected);
    EXPECT_EQ(npth_->tool2, 2);
    // Order goes by tool slot, not tool number: hits of tool2 come before those of tool1, so T2
    // precedes T4 here while T5 precedes T3 in the plated run above.
    EXPECT_EQ(hits(5, kNcUnplatedDrill),
              (std::vector<std::string>{"T2 100000,-2000", "T2 100000,2000", "T4 100000,-2000", "T4 100000,2000"}));

    // The macro lines replay without the dialog on a cleared layer and give the same hits.
    const std::vector<std::string> before = hits(5, kNcUnplatedDrill);
    w_->interactive = 0;
    Cmd_RunOp(w_, 10492, 5, 0, 0, 0, 0, "drill_6.drl");
    EXPECT_EQ(hits(5, kNcUnplatedDrill), before);
}

TEST_F(DrillCreateTest, DialogRefusesOneLayerForBothKinds)
{
    const int answer = UiResponder_AnswerDialog("DRILL_CREATE_DLG");
    UiResponder_Send(answer, 5003, kCbSetCurSel, 1, 0); // layer 4 (the fixture's NC layer)
    UiResponder_Send(answer, 5004, kCbSetCurSel, 1, 0);
    UiResponder_Press(answer, 5006);
    // The refusal leaves the dialog open, so a second press is needed to end it, with result 0.
    UiResponder_Press(answer, 5007);
    EXPECT_EQ(DrillCreateDlg_Run(w_, nullptr), 0);
    EXPECT_TRUE(RecordedOps().empty());
    ASSERT_FALSE(UiResponder_Boxes().empty());
    EXPECT_NE(UiResponder_Boxes().back().find("same layer"), std::string::npos) << UiResponder_Boxes().back();
}

TEST_F(DrillCreateTest, DesignWithOnlyMillTablesIsOfferedANewDrillTable)
{
    // The padstacks' reference is cleared before the table is deleted. Making table_ a mill table
    // then leaves the design without a drill table.
    Pstk_Table(w_)->drillTable = nullptr;
    SList* list = NcTool_GetTableList(w_);
    NcToolTable* t = drills_;
    NcTool_DeleteTable(w_, list, &t);
    table_->type = kNcTypeMill;
    EXPECT_EQ(DrillAssignTblDlg_Run(w_, nullptr), 2);
    const NcToolTable* made = NcTool_FindTable(list, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, kNcTypeDrill);
    // rfind with start 0 can match only at the beginning, so this tests for the prefix.
    EXPECT_EQ(std::string(made->name).rfind("DrillTable_", 0), 0u) << made->name;
}

} // namespace

namespace {

TEST_F(DrillCreateTest, ViasOfAnotherStepAndRepeatNumberGetTheirOwnDrillPath)
{
    Via* v = Pstk_AddVia(w_, Via_DesignList(w_), 90000, 0, through_, nullptr);
    // The step index sets this via apart from the other two through vias, so tools 5 and 3 are
    // each split: two hits for step 0, one for step 2.
    Pstk_SetViaStepIndex(v, 2);
    w_->interactive = 0;
    Cmd_RunOp(w_, 10491, 6, 0, 0, 0, 0, "pth.drl");
    std::vector<std::string> paths;
    for (const NcElement* e = Nc_FirstElement(Layer_Find(w_->layers, 6)->ncElements); e; e = e->next)
        paths.push_back("T" + std::to_string(e->tool) + " step " + std::to_string(e->values.step) + " hits " +
                        std::to_string(Nc_CountPoints(e)));
    EXPECT_EQ(paths, (std::vector<std::string>{"T5 step 0 hits 2", "T5 step 2 hits 1", "T3 step 0 hits 2",
                                               "T3 step 2 hits 1", "T2 step 0 hits 1"}));
}

// Create Drill first turns stacked pads into vias, in a macro run too (the dialog is skipped then).
TEST_F(DrillCreateTest, CreateDrillRunsPadsToViasFirst)
{
    // Static, so the lambda can count without a capture; set to 0 again because the value outlives
    // one execution.
    static int runs;
    runs = 0;
    NcTools_Services().padsToVias = [](Workspace*) { return ++runs; };
    w_->interactive = 0;
    Cmd_Start(w_, 622);
    // The hook stays set beyond this test unless it is taken out, so that happens before the
    // checks.
    NcTools_Services().padsToVias = nullptr;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w_->command->done, 1);
    EXPECT_TRUE(RecordedOps().empty()) << "no dialog, nothing created";
}

TEST_F(DrillCreateTest, EnterInTheDialogMovesOnInsteadOfCreating)
{
    UiResponder_Press(UiResponder_AnswerDialog("DRILL_CREATE_DLG"), 5007);
    // Starting from -1 lets the later check for 0 prove that the dialog really ran and returned.
    int result = -1;
    runActing("DRILL_CREATE_DLG", [](UiWindow* d) { typeEnterAt(d, 5001, nullptr); },
              [&] { result = DrillCreateDlg_Run(w_, nullptr); });
    EXPECT_EQ(inDialog().focusAfter, 5002) << "from the tool list to NC Tool Table";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(RecordedOps().empty());
}

} // namespace
