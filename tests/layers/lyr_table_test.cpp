// The Layer Table: edits on a working copy, previewed with Redraw and put back by Cancel; OK
// records only the differences as layer operations (and always the default pairs).
#include <algorithm>

#include "dialogs/dlg_template.h"
#include "layers/dev_dialog.h"
#include "layers/lmap.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_nc_layers.h"
#include "layers/lyr_table.h"
#include "lyr_fixture.h"
#include "model/device.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"

namespace {

constexpr int kTable = 0; // the answers' template is found by name
constexpr int kOk = 1998, kCancel = 1999, kRedraw = 4518, kAllOff = 2651, kName = 2601, kStatus = 2800,
              kActive = 2630, kTop = 6000;

std::vector<int32_t> recordedOps()
{
    std::vector<int32_t> ops;
    for (const LyrTestOp& r : LyrTest_Ops())
        ops.push_back(r.op);
    return ops;
}

TEST_F(LayerCommandsTest, OkWithNothingChangedIssuesOnlyTheDefaultPairs)
{
    (void)kTable;
    const std::string before = dump();
    UiResponder_Press(UiResponder_AnswerDialog("LAYEREDIT_DLG"), kOk);
    EXPECT_EQ(LyrTbl_Run(w_), 0);
    EXPECT_EQ(recordedOps(), (std::vector<int32_t>{kOpEditLmapDefaults}));
    EXPECT_EQ(Dump_Diff(before, dump()), "");
}

TEST_F(LayerCommandsTest, ARenamedRowAndAStatusCycleOnTheActiveLayerBecomeEditLayer)
{
    w_->drawAttr->layer = d_.top;
    const int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_SetText(answer, kName + 1, "Signal");
    UiResponder_Send(answer, kName + 1, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, kStatus + 0); // the active layer: 0 -> 2, never off
    UiResponder_Press(answer, kOk);
    EXPECT_EQ(LyrTbl_Run(w_), 1);
    EXPECT_STREQ(d_.inner->name, "Signal");
    EXPECT_EQ(d_.top->state, kLayerDim);
    std::vector<int32_t> ops = recordedOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpEditLayer), 2) << "the two changed layers only";
    EXPECT_EQ(ops.back(), kOpEditLmapDefaults);
    const std::string after = dump();
    EXPECT_EQ(Dump_Diff(after, replayOnFreshDesign()), "");
}

TEST_F(LayerCommandsTest, ActiveAndTopRadioButtonsBecomeSetLayerAndSetTopLayer)
{
    w_->drawAttr->layer = d_.top;
    d_.silk->state = kLayerHidden;
    const int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_Press(answer, kActive + 2);
    UiResponder_Press(answer, kTop + 4); // a hidden layer made top is switched on
    UiResponder_Press(answer, kOk);
    LyrTbl_Run(w_);
    EXPECT_EQ(w_->drawAttr->layer, d_.plane);
    EXPECT_EQ(LyrTest_Top(), d_.silk);
    EXPECT_EQ(d_.silk->state, kLayerShown);
    const std::vector<int32_t> ops = recordedOps();
    EXPECT_EQ(ops.front(), kOpSetLayer);
    EXPECT_EQ(ops[1], kOpSetTopLayer);
}

TEST_F(LayerCommandsTest, CancelAfterRedrawPutsTheDesignBackAndAsksForARepaint)
{
    w_->drawAttr->layer = d_.top;
    const std::string before = dump();
    const int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_Press(answer, kAllOff);
    UiResponder_Press(answer, kRedraw);
    UiResponder_Press(answer, kCancel);
    EXPECT_EQ(LyrTbl_Run(w_), 1) << "the previewed picture is drawn again";
    EXPECT_EQ(Dump_Diff(before, dump()), "");
    EXPECT_EQ(w_->drawAttr->layer, d_.top);
    EXPECT_TRUE(LyrTest_Ops().empty());
}

TEST_F(LayerCommandsTest, AllOffKeepsTheActiveLayerOn)
{
    w_->drawAttr->layer = d_.top;
    const int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_Press(answer, kAllOff);
    UiResponder_Press(answer, kOk);
    LyrTbl_Run(w_);
    for (const Layer* l = w_->layers->head; l; l = l->next)
        EXPECT_EQ(l->state, l == d_.top ? kLayerShown : kLayerHidden) << l->name;
}

// The wheel over the rows scrolled nothing: a design of more layers than rows had its last layers
// out of reach but by the scroll bar.
TEST_F(LayerCommandsTest, TheWheelOverTheRowsScrollsThreeLayersANotch)
{
    while (Layer_Count(w_->layers) < 24)
        Layer_AppendNew(w_->layers);
    const int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_Send(answer, kName + 2, kWmMouseWheel, Ui_MakeParam(0, static_cast<uint16_t>(-120)), 0);
    UiResponder_SetText(answer, kName + 0, "Wheeled");
    UiResponder_Send(answer, kName + 0, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, kOk);
    LyrTbl_Run(w_);
    const Layer* l = w_->layers->head;
    for (int i = 0; i < 3 && l; ++i)
        l = l->next;
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->name, "Wheeled") << "the first row shows the fourth layer after one notch down";
}

TEST_F(LayerCommandsTest, ANewTopLayerDemotesTheOtherAndNcLayersWithDataKeepTheirType)
{
    LayerList* work = Layer_CopyList(w_->layers);
    Layer* inner = Layer_Find(work, 1);
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, inner, kLayerTypeTop, 0), 0);
    EXPECT_EQ(Layer_Find(work, 0)->type, kLayerTypeNew) << "at most one layer of type 0";
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, inner, kLayerTypeTop, 0), 13);
    Layer* nc = Layer_Find(work, 5);
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, nc, kLayerTypeNc, 1), 0) << "only the NC kind";
    EXPECT_EQ(nc->ncKind, 1);
    Layer_FreeAll(w_, work);
    Layer_FreeListHeader(work);
}

} // namespace

namespace {

constexpr int kMapDefault = 2071;

// Default pairs over two type-0 layers and one type-3 layer give both type-0 layers the type-3
// layer: OK refuses the map and the dialog stays, so Cancel ends it with nothing issued.
TEST_F(LayerCommandsTest, LayerMapRefusesAMapThatIsNotOneToOne)
{
    d_.inner->type = kLayerTypeTop;
    const int answer = UiResponder_AnswerDialog("LMAP_DLG");
    UiResponder_Press(answer, kMapDefault);
    UiResponder_Press(answer, 1998);
    UiResponder_Press(answer, 1999);
    EXPECT_EQ(LMap_TableDialog(w_), 0);
    EXPECT_TRUE(LyrTest_Ops().empty());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Layers 2 and 1 both map to layer 4"), std::string::npos)
        << UiResponder_Boxes()[0];
}

TEST_F(LayerCommandsTest, LayerMapDefaultsBecomeEditLmapOperations)
{
    d_.top->paired = d_.top;
    d_.bottom->paired = d_.bottom;
    const int answer = UiResponder_AnswerDialog("LMAP_DLG");
    UiResponder_Press(answer, kMapDefault);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(LMap_TableDialog(w_), 1);
    EXPECT_EQ(d_.top->paired, d_.bottom);
    EXPECT_EQ(d_.bottom->paired, d_.top);
    for (const LyrTestOp& r : LyrTest_Ops())
        EXPECT_EQ(r.op, kOpEditLmap);
    EXPECT_EQ(LyrTest_Ops().size(), 2u) << "the two changed pairs only";
}

struct ClassCase {
    int32_t row;
    int32_t target;
    int agree;
};

class NcClassTable : public testing::TestWithParam<ClassCase> {};

TEST_P(NcClassTable, NcClassLayersMapOnlyToNcLayers)
{
    EXPECT_EQ(LMap_ClassesAgree(GetParam().row, GetParam().target), GetParam().agree);
}

INSTANTIATE_TEST_SUITE_P(Rows, NcClassTable,
                         testing::Values(ClassCase{21, 4, 0}, ClassCase{4, 9, 1}, ClassCase{9, 21, 1},
                                         ClassCase{15, 21, 1}, ClassCase{4, 21, 0}, ClassCase{0, 3, 1}));

} // namespace

namespace {

// GenCAD Devices on a design without devices offers "Device_1"; Add makes "Device_2"; the edits
// and OK are recorded as device operations that replay to the same table.
TEST_F(LayerCommandsTest, DeviceDialogRecordsItsEditsAsDeviceOperations)
{
    const int answer = UiResponder_AnswerDialog("DeviceDlg");
    UiResponder_SetText(answer, 1004, "  RES-0603 ");
    UiResponder_SetText(answer, 1008, "10k");
    UiResponder_Press(answer, 1001); // Add: the first device is stored first
    UiResponder_SetText(answer, 1003, "U7");
    UiResponder_Press(answer, 1998);
    ASSERT_EQ(DevDlg_Run(w_), 1);
    const std::string table = Dump_Devices(Dev_DesignList(w_));
    EXPECT_EQ(table, "Device_1|RES-0603|-|-|-|10k|-|-|-|-|-|\nU7|-|-|-|-|-|-|-|-|-|-|\n");
    ASSERT_FALSE(LyrTest_Ops().empty());
    EXPECT_EQ(LyrTest_Ops().front().op, 10826);
    EXPECT_EQ(LyrTest_Ops().front().text, "Device_1");
    replayOnFreshDesign();
    EXPECT_EQ(Dump_Devices(Dev_DesignList(w_)), table);
}

// Attributes... edits the current device's attributes in the Attributes dialog; OK of the device
// dialog records the new entry as device operations that replay to the same table.
TEST_F(LayerCommandsTest, DeviceAttributesAreEditedInTheAttributesDialog)
{
    int answer = UiResponder_AnswerDialog("DeviceDlg");
    UiResponder_Press(answer, 1015); // Attributes...
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("AttributeDlg");
    UiResponder_Press(answer, 1004); // Add
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("AddAttribDlg");
    UiResponder_SetText(answer, 1001, "Fab");
    UiResponder_SetText(answer, 1002, "Finish");
    UiResponder_SetText(answer, 1003, "ENIG");
    UiResponder_Press(answer, 1998);
    ASSERT_EQ(DevDlg_Run(w_), 1);
    const std::string table = Dump_Devices(Dev_DesignList(w_));
    EXPECT_EQ(table, "Device_1|-|-|-|-|-|-|-|-|-|-| a:Fab`Finish=ENIG\n");
    replayOnFreshDesign();
    EXPECT_EQ(Dump_Devices(Dev_DesignList(w_)), table);
}

TEST_F(LayerCommandsTest, DeletingTheOnlyDeviceLeavesANewOne)
{
    const int answer = UiResponder_AnswerDialog("DeviceDlg");
    UiResponder_Send(answer, 1000, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, 1002);
    UiResponder_Press(answer, 1998);
    ASSERT_EQ(DevDlg_Run(w_), 1);
    EXPECT_EQ(Dump_Devices(Dev_DesignList(w_)), "Device_2|-|-|-|-|-|-|-|-|-|-|\n");
}

} // namespace

namespace {

TEST_F(LayerCommandsTest, ByLayerSetSwitchesOnTheMembersAndActivatesTheFirst)
{
    LSet_AddOp(w_, 1, kLSetUser, "Outer");
    LSet_SetLayerOp(w_, 1, 1, 3);
    LSet_SetLayerOp(w_, 1, 2, 0);
    int answer = UiResponder_AnswerDialog("LAYEREDIT_DLG");
    UiResponder_Press(answer, 4516);
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Send(answer, 1997, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, 1998);
    LyrTbl_Run(w_);
    std::string states;
    for (const Layer* l = w_->layers->head; l; l = l->next)
        states += static_cast<char>('0' + l->state);
    EXPECT_EQ(states, "011011");
    EXPECT_EQ(w_->drawAttr->layer, d_.bottom);
}

} // namespace

namespace {

// The pins dialog: a new pin through the new-pin dialog, a name already in use refused (779/3),
// and OK replacing the device's pins; the apply step records them as pin operations.
TEST_F(LayerCommandsTest, DevicePinsAreAddedThroughTheirDialogsAndRecorded)
{
    int answer = UiResponder_AnswerDialog("DeviceDlg");
    UiResponder_Press(answer, 1014); // Pins...
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("DevPinsDlg");
    UiResponder_Press(answer, 1004); // Add
    UiResponder_Press(answer, 1004); // Add again: the same name is refused, then Cancel
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("AddDevPinDlg");
    UiResponder_SetText(answer, 1001, "A1");
    UiResponder_SetText(answer, 1003, " IN ");
    UiResponder_Press(answer, 1998);
    answer = UiResponder_AnswerDialog("AddDevPinDlg");
    UiResponder_SetText(answer, 1001, "A1");
    UiResponder_Press(answer, 1998);
    UiResponder_Press(answer, 1999);
    ASSERT_EQ(DevDlg_Run(w_), 1);
    EXPECT_EQ(Dump_Devices(Dev_DesignList(w_)), "Device_1|-|-|-|-|-|-|-|-|-|-| p:A1 p:- p:IN\n");
    bool found = false;
    for (const std::string& box : UiResponder_Boxes())
        found = found || box.find("Another pin is named \"A1\"") != std::string::npos;
    EXPECT_TRUE(found);
    std::vector<int32_t> ops;
    for (const LyrTestOp& r : LyrTest_Ops())
        ops.push_back(r.op);
    EXPECT_NE(std::find(ops.begin(), ops.end(), 10839), ops.end()) << "Add_Device_Pin@";
}

} // namespace

namespace {

// An empty layer made an NC layer takes the only NC tool table and says so; a layer holding data
// is refused; with no table and no way to make one the type stays.
TEST_F(LayerCommandsTest, AnEmptyLayerBecomingNcTakesTheOnlyToolTable)
{
    LayerList* work = Layer_CopyList(w_->layers);
    Layer* blank = Layer_GetOrCreate(work, 8);
    Layer_GetOrCreate(w_->layers, 8);
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, blank, kLayerTypeNc, 0), 13) << "no table exists and none can be made";
    EXPECT_EQ(blank->type, kLayerTypeNew);
    Layer* top = Layer_Find(work, 0);
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, top, kLayerTypeNc, 0), 1) << "the top layer holds data";
    UiResponder_Clear();
    NcToolTable* table = Nc_NewToolTable(w_, 4);
    std::snprintf(table->name, sizeof table->name, "Drills");
    EXPECT_EQ(LyrTbl_ChangeType(w_, work, blank, kLayerTypeNc, 1), 0);
    EXPECT_EQ(blank->type, kLayerTypeNc);
    EXPECT_EQ(blank->ncTable, table);
    EXPECT_EQ(blank->ncKind, 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("\"Drills\" is given to layer Layer_9"), std::string::npos)
        << UiResponder_Boxes()[0];
    Layer_FreeAll(w_, work);
    Layer_FreeListHeader(work);
    Nc_FreeToolTables(w_);
}

} // namespace

namespace {

// Add NC Data Layers: two secondary NC layers after the last layer, linked to the chosen table,
// each through recorded operations; a count that is no whole number keeps the dialog open.
TEST_F(LayerCommandsTest, AddNcDataLayersMakesLinkedNcLayers)
{
    Cmd_RegisterOp(10748, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Layer* l = Layer_Find(w->layers, c.a[0]);
        for (auto* t = static_cast<NcToolTable*>(Dsn_Of(w)->ncToolTables->head); l && t; t = t->next)
            if (t->number == c.a[1])
                l->ncTable = t;
        return 1;
    });
    Cmd_RegisterOp(11091, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Layer_SetNcKind(Layer_Find(w->layers, c.a[0]), c.a[1]);
        return 1;
    });
    Nc_NewToolTable(w_, 2);
    NcToolTable* second = Nc_NewToolTable(w_, 5);
    const int answer = UiResponder_AnswerDialog("ADD_NCDATA_LYR_DLG");
    UiResponder_SetText(answer, 1002, "two");
    UiResponder_Press(answer, 1008);
    UiResponder_SetText(answer, 1002, " 2 ");
    UiResponder_Send(answer, 1005, kCbSetCurSel, 1, 0);
    UiResponder_SetCheck(answer, 1007, 1);
    UiResponder_Press(answer, 1008);
    ASSERT_EQ(NcLyr_AddDataLayers(w_), 1);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "the count that is no number";
    for (int32_t n : {6, 7}) {
        const Layer* l = Layer_Find(w_->layers, n);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->type, kLayerTypeNc);
        EXPECT_EQ(l->ncTable, second);
        EXPECT_EQ(l->ncKind, 1);
    }
    EXPECT_EQ(Layer_Find(w_->layers, 8), nullptr);
    for (Layer* l = w_->layers->head; l; l = l->next)
        l->ncTable = nullptr;
    Nc_FreeToolTables(w_);
}

} // namespace
