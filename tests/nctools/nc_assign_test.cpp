// Linking a tool table to an NC layer: the fit test's cases, the question when an element would
// lose its tool, and the dialog headless.
#include "nc_tools_fixture.h"

#include "dialogs/dlg_msgbox.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_tool_fit.h"

namespace {

// One element of elementType that uses tool 5, tried against a table whose own tool 5 has
// toolType. In the first row a plated drill path meets a Mill tool 5, so the layer must not fit.
struct FitCase {
    const char* name;
    int32_t elementType;
    int32_t toolType; // 0: the table lacks the tool
    bool fits;
};

class NcFitTest : public NcToolsTest, public testing::WithParamInterface<FitCase> {};

TEST_P(NcFitTest, ElementFitsTheToolOfTheNewTable)
{
    const FitCase& c = GetParam();
    NcToolTable* other = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Other");
    // With toolType 0 the new table stays empty. That row still expects a fit: a tool number the
    // table lacks is no conflict, only one present with the wrong type is.
    if (c.toolType)
        addTool(other, 5, c.toolType, 300000);
    addElement(c.elementType, 5);
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), c.fits ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NcFitTest,
    testing::Values(FitCase {"drill path, mill tool", kNcPlatedDrill, kNcTypeMill, false},
                    FitCase {"drill path, drill tool", kNcPlatedDrill, kNcTypeDrill, true},
                    FitCase {"unplated drill, either tool", kNcUnplatedDrill, kNcTypeEither, true},
                    FitCase {"drilled text, mill tool", kNcDrilledText, kNcTypeMill, false},
                    FitCase {"drill circle, mill tool", kNcDrillCircle, kNcTypeMill, false},
                    FitCase {"mill path, drill tool", kNcMillPath, kNcTypeDrill, false},
                    FitCase {"mill slot, mill tool", kNcMillSlot, kNcTypeMill, true},
                    FitCase {"mill circle, either tool", kNcMillCircle, kNcTypeEither, true},
                    FitCase {"tool missing in the table", kNcPlatedDrill, 0, true},
                    FitCase {"optional stop, mill tool", kNcOptionalStop, kNcTypeMill, true}),
    [](const testing::TestParamInfo<FitCase>& info) {
        // Googletest allows only letters, digits and underscores in a parameter's name, so "drill
        // path, mill tool" becomes "drill_path__mill_tool". Two rows must not end up with the same
        // name. The cast matters because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(NcToolsTest, MillPathNeedsADrillingToolForItsTabPerforationsAndItsPilotTool)
{
    NcToolTable* other = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Other");
    addTool(other, 5, kNcTypeMill, 1270000);
    MillTab* tab = MillTab_New(w_, MillTab_List(w_), 1270000, 0, "T");
    NcElement* path = addElement(kNcMillPath, 5, 0);
    Nc_AddPoint(path, kNcPoint, 0, 0);
    // The point refers to the tab by its number. Through it the path needs a second tool, one of
    // the tab's perfSize, besides its own tool 5.
    Nc_AddPoint(path, kNcTab, 5000, 0)->tab = tab->number;
    Nc_AddPoint(path, kNcPoint, 10000, 0);
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), 0) << "no tool of the perforation size";
    addTool(other, 6, kNcTypeMill, tab->perfSize);
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), 0) << "a Mill-only tool cannot drill the holes";
    // The last tool is the number 6 just added. Only its type changes, so the result turning from
    // 0 to 1 comes from the type and not from the size.
    other->last->type = kNcTypeDrill;
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), 1);
    path->values.pilot = 1;
    path->values.pilotTool = 9;
    // Unlike an element's own tool, whose absence from the table still counts as a fit, a missing
    // pilot tool makes the layer unfit.
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), 0) << "the pilot-hole tool is missing";
    addTool(other, 9, kNcTypeDrill, 400000);
    EXPECT_EQ(NcTool_LayerFitsTable(w_, other, layer_), 1);
}

TEST_F(NcToolsTest, AssignAsksWhenAnElementLosesItsToolAndLinksOnlyOnYes)
{
    addTool(table_, 5, kNcTypeDrill, 300000);
    addElement(kNcPlatedDrill, 5);
    NcToolTable* other = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Mills");
    addTool(other, 5, kNcTypeMill, 300000);

    // The layer starts on table 1, so this returns before the fit matters: no question and no
    // operation.
    EXPECT_EQ(NcAssign_Apply(w_, layer_->number, 1), kNcAssignSame);
    EXPECT_TRUE(RecordedOps().empty()) << "the layer has the table already";

    // Answers are queued before the call that asks, since the box is answered while NcAssign_Apply
    // runs.
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(NcAssign_Apply(w_, layer_->number, 2), kNcAssignRefused);
    EXPECT_TRUE(RecordedOps().empty());
    // One box in total also shows that the earlier call with the same table asked nothing.
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Mills"), std::string::npos) << UiResponder_Boxes()[0];

    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(NcAssign_Apply(w_, layer_->number, 2), kNcAssignLinked);
    ASSERT_EQ(RecordedOps().size(), 1u);
    // The table number, 2, is the second argument after the operation number.
    EXPECT_EQ(RecordedOps()[0], "10748 3 2 0 0 0");
}

TEST_F(NcToolsTest, AssignWithoutQuestionWhenTheNewTableLacksTheToolNumber)
{
    // Tool 7 is not in the new table, so the drill path has no wrong tool to clash with and the
    // link needs no answer queued.
    addElement(kNcPlatedDrill, 7);
    NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Empty");
    EXPECT_EQ(NcAssign_Apply(w_, layer_->number, 2), kNcAssignLinked);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    EXPECT_EQ(RecordedOps(), std::vector<std::string>{"10748 3 2 0 0 0"});
}

TEST_F(NcToolsTest, AssignDialogOkOnTheSameTableClosesWithoutOperationAndNoIsKeptOpen)
{
    addTool(table_, 5, kNcTypeDrill, 300000);
    addElement(kNcPlatedDrill, 5);
    NcToolTable* other = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Mills");
    addTool(other, 5, kNcTypeMill, 300000);

    int answer = UiResponder_AnswerDialog("ASSIGN_TOOL_TBL_DLG");
    // Control 3003 is OK. The table selection is left as the dialog opened it, which is the
    // layer's present table.
    UiResponder_Press(answer, 3003);
    // The result is 1 although nothing was recorded: OK on the same table counts as accepted.
    EXPECT_EQ(NcAssignDlg_Run(w_), 1);
    EXPECT_TRUE(RecordedOps().empty());

    // The other table chosen: No keeps the dialog open (Cancel then ends it), nothing changes.
    answer = UiResponder_AnswerDialog("ASSIGN_TOOL_TBL_DLG");
    // Index 1 picks the second table in the list, "Mills", whose Mill tool 5 cannot serve the
    // drill path and so brings up the question.
    UiResponder_Send(answer, 3002, kCbSetCurSel, 1, 0);
    UiResponder_Press(answer, 3003);
    // This second press is needed because OK followed by No leaves the dialog running; 3005 then
    // ends it with result 0.
    UiResponder_Press(answer, 3005);
    UiResponder_AnswerBox("*", kIdNo);
    EXPECT_EQ(NcAssignDlg_Run(w_), 0);
    EXPECT_TRUE(RecordedOps().empty());
    EXPECT_EQ(layer_->ncTable, table_);
}

TEST_F(NcToolsTest, AssignDialogWithoutNcLayerOnlyTellsSo)
{
    // No dialog answer is queued here, as the run must end at the message before any dialog opens.
    layer_->type = 0;
    EXPECT_EQ(NcAssignDlg_Run(w_), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no NC layer"), std::string::npos) << UiResponder_Boxes()[0];
}

TEST_F(NcToolsTest, CurrentNcLayerChecksWarnAndGiveNoLayer)
{
    // The second argument is the tool number: 3 passes, while 0 in the next call means no tool and
    // warns.
    EXPECT_EQ(NcTools_DrillTargetLayer(w_, 3), layer_);
    EXPECT_EQ(NcTools_DrillTargetLayer(w_, 0), nullptr);
    // The layer is spoiled step by step, and each step stays in force for the calls after it. The
    // table goes first, then the NC type, so each call meets its own warning.
    layer_->ncTable = nullptr;
    EXPECT_EQ(NcTools_MillTargetLayer(w_, 3), nullptr);
    layer_->type = 0;
    EXPECT_EQ(NcTools_ActiveNcLayer(w_), nullptr);
    // The plain active layer is returned whatever its type and without a warning.
    EXPECT_EQ(NcTools_ActiveLayer(w_), layer_);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    // Five calls give three boxes, since the first and the last succeed silently. The boxes are in
    // call order.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("No drill tool"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("no tool table"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[2].find("not an NC layer"), std::string::npos) << boxes[2];
}

} // namespace
