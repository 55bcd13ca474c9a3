// The DRC violation report: entries by check kind with the columns each kind fills, the layer
// filters, the count line of an empty kind, Save All skipping kinds without entries, and the
// exact saved text.
#include <gtest/gtest.h>

#include "dialogs/dlg_file.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "reports/rpt_drc.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

constexpr int32_t kDrcMil = 12700;

// The tests share two violations: one on layers 2 and 4, and one on layer 2 alone. That difference
// lets a layer filter keep the first and drop the second.
class RptDrc : public RptDesignTest {
protected:
    // The base SetUp has to run first, because it creates the w_ that every call below works on.
    void SetUp() override
    {
        RptDesignTest::SetUp();
        LayerList* list = Layer_CurrentList(w_);
        // Layer numbers count from 0 here and from 1 in the report: layer 2 is printed as 3.
        layer2_ = Layer_GetOrCreate(list, 2);
        layer4_ = Layer_GetOrCreate(list, 4);
        DrcSettings* s = DrcData_Settings(w_);
        ASSERT_NE(s, nullptr);
        // The node made below goes into this list, so it must exist before Node_Create.
        if (!s->nodes)
            s->nodes = Node_NewList();
        DrcDrillMark mark;
        mark.x = 300 * kDrcMil, mark.y = 400 * kDrcMil, mark.size[0] = 20 * kDrcMil, mark.size[1] = 30 * kDrcMil;
        // Both violations refer to this one mark by its index. The expected "Drill 30.0" comes
        // from size[1], not from the 20 mil in size[0].
        const int32_t drill = DrcData_AddDrillMark(w_, mark);
        DrcViolation a; // track to pad: a pad on layer 3 against a drill on layer 5
        // The tolerance fills the Rule column and the distance the Measured one. Type 2 is listed
        // under report kind 1, so the two numbers are not interchangeable.
        a.type = 2, a.tolerance = 8 * kDrcMil, a.distance = 5 * kDrcMil;
        a.point1[0] = 100 * kDrcMil, a.point1[1] = 200 * kDrcMil, a.point2[0] = 300 * kDrcMil, a.point2[1] = 400 * kDrcMil;
        a.objects[0].layer = 2, a.objects[0].type = 6;
        a.objects[0].node = Node_Create(w_, s->nodes, 100 * kDrcMil, 200 * kDrcMil, nullptr, -1, nullptr, 0);
        a.objects[1].layer = 4, a.objects[1].type = 46, a.objects[1].drill = drill;
        DrcData_AddViolation(w_, a);
        DrcViolation b; // a redundant pad: no values, the object's location
        b.type = 64;
        b.objects[0].layer = 2, b.objects[0].type = 46, b.objects[0].drill = drill;
        DrcData_AddViolation(w_, b);
    }
    // Filter 0 takes all entries, 1 those with a shown layer and 2 those touching the given layer.
    // The file is read while its TempDir is still in scope.
    std::string savedOne(int kind, int filter, int32_t layer)
    {
        TempDir dir;
        const std::string path = dir.file("drc.rpt");
        Cmd_RunOp(w_, 11073, kind, filter, layer, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    // This operation takes no kind, so filter and layer each move one argument forward compared
    // with savedOne.
    std::string savedAll(int filter, int32_t layer)
    {
        TempDir dir;
        const std::string path = dir.file("drc_all.rpt");
        Cmd_RunOp(w_, 11075, filter, layer, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    Layer* layer2_ = nullptr;
    Layer* layer4_ = nullptr;
};

TEST_F(RptDrc, SavedTextOfOneKind)
{
    // Table lines are padded to 113 characters. The headings end at 97 and need these 16 blanks;
    // the violation's row ends at 99 and needs 14.
    const std::string trail(16, ' ');
    EXPECT_EQ(savedOne(1, 0, -1),
              "DRC Violation Report\n\nProject: board.cam            Date: " + Rpt_FormatTime(kNow) +
                  "\n\nTrack to Pad\n"
                  "Error" + std::string(107, ' ') + " \n"
                  "Id     Rule      Measured  Layer  Object 1               Location 1      Location 2      Object 2"
                  + trail + "\n"
                  "==     ====      ========  =====  ========               ==========      ==========      ========"
                  + trail + "\n"
                  "1      8.0       5.0       3                             100:200         300:400         Drill 30.0"
                  + std::string(14, ' ') + "\n \nTrack to Pad: 1 violations\n");
}

// The report is built once and selected from repeatedly, so each row also shows that a selection
// does not depend on the one before it.
TEST_F(RptDrc, LayerFilters)
{
    DrcViolationReport r;
    ASSERT_EQ(Rpt_BuildDrc(w_, &r), 1);
    struct Row {
        int filter;
        int32_t layer;
        bool hide2, hide4;
        int selected;
    } rows[] = {
        {0, -1, true, true, 1},   // all layers
        {2, 4, false, false, 1},  // the second object's layer
        {2, 2, false, false, 1},  // the first's
        {2, 3, false, false, 0},  // a layer that does not exist
        {2, 7, false, false, 0},
        {1, -1, true, false, 1},  // one of its layers is on
        {1, -1, true, true, 0},   // both off
    };
    for (const Row& row : rows) {
        // Both layers are set for every row, so no state is carried over from the previous one.
        Layer_SetState(layer2_, row.hide2 ? kLayerHidden : kLayerShown);
        Layer_SetState(layer4_, row.hide4 ? kLayerHidden : kLayerShown);
        EXPECT_EQ(Rpt_SelectDrc(w_, &r, 1, row.filter, row.layer), row.selected) << row.filter << " " << row.layer;
    }
}

TEST_F(RptDrc, SaveAllSkipsKindsWithoutEntries)
{
    // Layer 4 belongs only to the second object of the track to pad entry, which is enough to keep
    // that kind in the file.
    const std::string all = savedAll(2, 4);
    EXPECT_NE(all.find("Track to Pad\n"), std::string::npos);
    EXPECT_EQ(all.find("Redundant Pads\n"), std::string::npos) << "the redundant pad lies on layer 2 only";
    EXPECT_NE(savedAll(0, -1).find("Redundant Pads\n"), std::string::npos);
    EXPECT_NE(savedOne(0, 0, -1).find("Track to Track: 0 violations\n"), std::string::npos)
        << "an empty kind still closes with its count";
}

// Info > Report > DRC Violations: the first kind with results is shown and Save runs its save;
// without results the dialog says so.
TEST_F(RptDrc, DialogSavesTheFirstKindAndWarnsWithoutResults)
{
    TempDir dir;
    const std::string path = dir.file("from_dialog.rpt");
    // Answers are queued before the command runs, because the dialogs open and finish inside
    // Cmd_DispatchImmediate.
    const int preview = UiResponder_AnswerDialog("REPORT_DRC_DLG");
    UiResponder_Press(preview, 1008);
    UiResponder_Press(preview, 1011);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, kFileName, path.c_str());
    UiResponder_Press(chooser, kIdOk);
    w_->command->commandId = 537;
    Cmd_DispatchImmediate(w_, 0, 0);
    // Nothing pending means that the chooser was really opened and its answer used up.
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NE(Test_ReadFile(path).find("\nTrack to Pad: 1 violations\n"), std::string::npos);
    DrcData_ClearViolations(w_);
    EXPECT_EQ(Rpt_DrcDialog(w_), 0);
    // The boxes are not cleared after the save, so a count of one also shows that saving raised
    // none.
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no DRC results"), std::string::npos);
}

} // namespace
