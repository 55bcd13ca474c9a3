// The layer order: the kept list of the three reorder statements, renumbering, moving the active
// layer, and a renumbered design whose references (composites, layer sets, pairs, NC tool tables,
// rule checks) still name the right layers in memory, after a save and after opening it again.
#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "apertures/ap_module.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_services.h"
#include "layers/lmap.h"
#include "platform/ui/ui_msgbox.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_order.h"
#include "lyr_fixture.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"
#include "support/temp_dir.h"
#include "support/settings_base.h"

namespace {

// The design file's services for a save and an open (and the NC data the open frees).
void registerDesignFile()
{
    Ap_RegisterModule();
    Dsn_RegisterServices();
    NcData_RegisterServices();
    NcData_AddModelServices();
}

// Numbers the layers as a list of the given numbers (the fixture's six layers, in order).
void numberAs(Workspace* w, std::initializer_list<int32_t> numbers)
{
    Layer* l = w->layers->head;
    for (int32_t n : numbers) {
        l->number = n;
        l = l->next;
    }
}

std::string numbers(Workspace* w)
{
    std::string out;
    for (const Layer* l = w->layers->head; l; l = l->next)
        out += std::to_string(l->number) + " ";
    return out;
}

TEST_F(LayerCommandsTest, MovingTheLastLayerToTheTopGivesIncreasingNumbers)
{
    runOp(kOpInitLayerReorder);
    runOp(kOpChangeLayerPosition, 0, 3, 3);
    runOp(kOpChangeLayerPosition, 1, 0, 0);
    runOp(kOpChangeLayerPosition, 2, 1, 1);
    runOp(kOpChangeLayerPosition, 3, 2, 2);
    runOp(kOpApplyLayerOrder);
    EXPECT_EQ(w_->layers->head, d_.bottom);
    EXPECT_EQ(numbers(w_), "3 4 5 6 7 8 ") << "the first keeps its number; each next one rises above";
}

TEST_F(LayerCommandsTest, ALayerMovedBetweenTwoTakesTheNextNumber)
{
    numberAs(w_, {0, 1, 2, 5, 6, 7});
    runOp(kOpChangeLayerPosition, 0, 0, 0); // without init: a fresh list
    runOp(kOpChangeLayerPosition, 1, 5, 1);
    runOp(kOpChangeLayerPosition, 2, 1, 2);
    runOp(kOpChangeLayerPosition, 3, 2, 3);
    runOp(kOpApplyLayerOrder);
    EXPECT_EQ(w_->layers->head, d_.top);
    EXPECT_EQ(w_->layers->head->next, d_.bottom);
    EXPECT_EQ(numbers(w_), "0 1 2 3 6 7 ");
}

TEST_F(LayerCommandsTest, ApplyWithoutPositionsKeepsTheOrderAndOnlyMakesNumbersRise)
{
    numberAs(w_, {4, 2, 2, 9, 9, 12});
    runOp(kOpApplyLayerOrder);
    EXPECT_EQ(numbers(w_), "4 5 6 9 10 12 ");
    EXPECT_EQ(w_->layers->head, d_.top);
}

TEST_F(LayerCommandsTest, RenumberGivesConsecutiveNumbers)
{
    numberAs(w_, {3, 4, 8, 9, 20, 21});
    EXPECT_EQ(runOp(kOpLayerRenumber), 1);
    EXPECT_EQ(numbers(w_), "0 1 2 3 4 5 ");
}

TEST_F(LayerCommandsTest, MoveActiveToZeroMakesItFirst)
{
    w_->drawAttr->layer = d_.silk;
    ASSERT_EQ(runOp(kOpLayerReorder, 0), 1);
    EXPECT_EQ(w_->layers->head, d_.silk);
    EXPECT_EQ(numbers(w_), "0 1 2 3 4 5 ");
    EXPECT_EQ(d_.top->number, 1);
    w_->drawAttr->layer = d_.top;
    runOp(kOpLayerReorder, 9);
    EXPECT_EQ(w_->layers->tail, d_.top) << "past the end: last";
    EXPECT_EQ(d_.top->number, 9);
    EXPECT_EQ(runOp(kOpLayerReorder, -1), 0);
}

// The fault caught: a renumbering left the journal able to undo steps recorded against the old
// numbering; it is cleared in the same step.
TEST_F(LayerCommandsTest, RenumberingClearsTheJournal)
{
    const LayerSpan span{0, kSpanTypeNone, d_.top, 0, 0, -1};
    Item_CreateCircleSpan(w_, Dsn_Items(w_), 0, 0, 1000, &span);
    Undo_EndStep(w_);
    ASSERT_TRUE(Undo_CanUndo(w_));
    runOp(kOpLayerRenumber);
    EXPECT_FALSE(Undo_CanUndo(w_));
}

class RenumberedDesignTest : public LayerCommandsTest {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        registerDesignFile();
        CompositeList* composites = Cmpst_DesignList(w_);
        Composite* c = Cmpst_GetOrCreate(composites, 0);
        Cmpst_SetEntryLayer(c, 0, d_.top);
        Cmpst_SetEntryLayer(c, 1, d_.silk);
        LayerSetHead* sets = LSet_DesignList(w_);
        LayerSet* stack = LSet_GetOrCreate(sets, 1);
        stack->type = kLSetStackup;
        LSet_SetName(stack, "Stack");
        LSet_SetMember(stack, 1, d_.top);
        LSet_SetMember(stack, 2, d_.inner);
        LSet_SetMember(stack, 3, d_.bottom);
        Layer* mask = Layer_GetOrCreate(w_->layers, 6);
        Layer_SetType(mask, 8);
        Layer_SetName(mask, "MaskBot");
        Layer_SetPairedLayer(d_.silk, mask);
        Layer_SetPairedLayer(mask, d_.silk);
        table_ = Nc_NewToolTable(w_, 1);
        Nc_AddTool(table_, 1, 20000);
        Layer_SetNcToolTable(w_, d_.nc, table_);
        // A drill hit keeps the NC layer from being dropped as empty when the design opens.
        NcElement* drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
        Nc_AddPoint(drill, kNcHit, 1000, 1000);
        Nc_AppendElement(d_.nc, drill);
        DrcPass* pass = DrcData_AddPass(w_, "Spacing");
        pass->layers.push_back(DrcLayerEntry{3, 0, 0});
        pass->entries[kDrcSpacingCopper].layer = 0;
    }

    // Moves the bottom layer (3) and the NC layer (5) to the top of the list: new numbers
    // bottom 0, NC 1, top 2, inner 3, plane 4, silk 5, mask 6.
    void reorder()
    {
        runOp(kOpInitLayerReorder);
        runOp(kOpChangeLayerPosition, 0, 3, 0);
        runOp(kOpChangeLayerPosition, 1, 5, 1);
        runOp(kOpChangeLayerPosition, 2, 0, 2);
        runOp(kOpChangeLayerPosition, 3, 1, 3);
        runOp(kOpChangeLayerPosition, 4, 2, 4);
        runOp(kOpChangeLayerPosition, 5, 4, 5);
        runOp(kOpChangeLayerPosition, 6, 6, 6);
        runOp(kOpApplyLayerOrder);
    }

    static std::string nameOf(const Layer* l) { return l ? l->name : "(none)"; }

    // Every reference by the name of the layer it reaches.
    std::string references()
    {
        std::string out;
        const Composite* c = Cmpst_Find(Cmpst_DesignList(w_), 0);
        for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
            out += "cmpst:" + nameOf(e->layer) + " ";
        const LayerSet* set = LSet_Find(LSet_DesignList(w_), 1);
        for (const LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
            out += "set:" + nameOf(m->layer) + " ";
        std::set<std::string> pairs; // by name: the list order changes with the numbers
        for (const Layer* l = w_->layers->head; l; l = l->next)
            if (l->paired && l->paired != l)
                pairs.insert("pair:" + nameOf(l) + ">" + nameOf(l->paired) + " ");
        for (const std::string& p : pairs)
            out += p;
        for (const Layer* l = w_->layers->head; l; l = l->next)
            if (l->ncTable)
                out += "nc:" + nameOf(l) + ">" + std::to_string(l->ncTable->number) + " ";
        const DrcPass* pass = DrcData_PassByNumber(w_, 0);
        if (pass) {
            for (const DrcLayerEntry& e : pass->layers)
                out += "drc:" + nameOf(Layer_Find(w_->layers, e.layer)) + " ";
            out += "drc-entry:" + nameOf(Layer_Find(w_->layers, pass->entries[kDrcSpacingCopper].layer));
        }
        return out;
    }

    void TearDown() override
    {
        LayerCommandsTest::TearDown();
        Model_Services().resetAll();
    }

    NcToolTable* table_ = nullptr;
};

TEST_F(RenumberedDesignTest, EveryReferenceNamesTheSameLayerAfterReorderSaveAndOpen)
{
    const std::string before = references();
    reorder();
    EXPECT_EQ(d_.bottom->number, 0);
    EXPECT_EQ(d_.nc->number, 1);
    EXPECT_EQ(d_.top->number, 2);
    EXPECT_EQ(references(), before);

    TempDir dir;
    const std::string path = dir.file("renumbered.cam");
    ASSERT_EQ(Dsn_SaveFile(w_, path.c_str()), 1);
    const std::string layers = layerOrder();
    ASSERT_EQ(Dsn_OpenFile(w_, path.c_str()), 1);
    EXPECT_EQ(layerOrder(), layers);
    EXPECT_EQ(references(), before);
}

TEST_F(RenumberedDesignTest, RenumberAllKeepsEveryReferenceThroughASave)
{
    numberAs(w_, {10, 11, 12, 13, 14, 15});
    Layer_Find(w_->layers, 6)->number = 16;
    DrcData_PassByNumber(w_, 0)->layers[0].layer = 13;
    DrcData_PassByNumber(w_, 0)->entries[kDrcSpacingCopper].layer = 10;
    const std::string before = references();
    runOp(kOpLayerRenumber);
    EXPECT_EQ(numbers(w_), "0 1 2 3 4 5 6 ");
    EXPECT_EQ(references(), before);
    TempDir dir;
    const std::string path = dir.file("renumbered.cam");
    ASSERT_EQ(Dsn_SaveFile(w_, path.c_str()), 1);
    ASSERT_EQ(Dsn_OpenFile(w_, path.c_str()), 1);
    EXPECT_EQ(references(), before);
}

} // namespace

namespace {

// The dialog's drop on a list of nodes numbered as given; the numbers afterwards in list order,
// each with the index of its node in the starting list.
struct DropCase {
    const char* name;
    std::vector<int32_t> numbers;
    int picked;
    int target; // -1: the end
    const char* after;
};

class DropTable : public LayerCommandsTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, MovesAndRenumbersAsTheDialogDoes)
{
    const DropCase& c = GetParam();
    LayerOrderList list;
    ASSERT_EQ(LyrOrd_BuildList(w_, &list), 1);
    // Only as many nodes as the case numbers take part: the others are freed.
    std::vector<LayerOrderNode*> nodes;
    for (LayerOrderNode* n = list.first; n; n = n->next)
        nodes.push_back(n);
    for (size_t i = c.numbers.size(); i < nodes.size(); ++i)
        Mem_Free(nodes[i], sizeof(LayerOrderNode));
    nodes.resize(c.numbers.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->newNumber = c.numbers[i];
    nodes.back()->next = nullptr;
    list.last = nodes.back();
    list.count = static_cast<int32_t>(nodes.size());
    LyrOrd_DropNode(&list, nodes[static_cast<size_t>(c.picked)], c.target < 0 ? nullptr : nodes[static_cast<size_t>(c.target)]);
    std::string after;
    for (const LayerOrderNode* n = list.first; n; n = n->next) {
        const auto at = std::find(nodes.begin(), nodes.end(), n) - nodes.begin();
        after += "#" + std::to_string(at) + "=" + std::to_string(n->newNumber) + " ";
    }
    EXPECT_EQ(after, c.after);
    LyrOrd_FreeList(&list);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropTable,
    testing::Values(DropCase{"on_its_own_row", {0, 1, 2, 3}, 2, 2, "#0=0 #1=1 #2=2 #3=3 "},
                    DropCase{"on_the_row_below", {0, 1, 2, 3}, 1, 2, "#0=0 #1=1 #2=2 #3=3 "},
                    DropCase{"last_to_the_top", {0, 1, 2, 3}, 3, 0, "#3=0 #0=1 #1=2 #2=3 "},
                    DropCase{"five_between_0_and_1", {0, 1, 2, 5}, 3, 1, "#0=0 #3=1 #1=2 #2=3 "},
                    DropCase{"takes_the_previous_plus_one", {0, 4, 8, 9}, 3, 2, "#0=0 #1=4 #3=5 #2=8 "},
                    DropCase{"to_the_end", {0, 1, 2, 3}, 0, -1, "#1=1 #2=2 #3=3 #0=4 "},
                    DropCase{"last_to_the_end", {0, 1, 2, 3}, 3, -1, "#0=0 #1=1 #2=2 #3=3 "}),
    [](const testing::TestParamInfo<DropCase>& i) { return std::string(i.param.name); });

TEST_F(LayerCommandsTest, ChangeNumberRefusesANumberInUseAndResortsTheNode)
{
    LayerOrderList list;
    ASSERT_EQ(LyrOrd_BuildList(w_, &list), 1); // numbers 0..5
    LayerOrderNode* second = list.first->next;
    EXPECT_EQ(LyrOrd_ChangeNodeNumber(&list, second, 1), 0) << "its own number is in use too";
    EXPECT_EQ(LyrOrd_ChangeNodeNumber(&list, second, 4), 0);
    ASSERT_EQ(LyrOrd_ChangeNodeNumber(&list, second, 9), 1);
    EXPECT_EQ(list.last, second);
    EXPECT_EQ(list.count, 6);
    ASSERT_EQ(LyrOrd_ChangeNodeNumber(&list, second, 6), 1) << "above every other number: last";
    EXPECT_EQ(list.last, second);
    LyrOrd_RenumberNodes(&list);
    EXPECT_EQ(list.last->newNumber, 5);
    LyrOrd_FreeList(&list);
}

TEST_F(LayerCommandsTest, TheScrollDelayIsStoredInTicks)
{
    ASSERT_TRUE(Test_UseOwnSettings());
    EXPECT_EQ(LyrOrd_SetScrollDelaySeconds(0.1), 4);
    EXPECT_EQ(LyrOrd_ScrollDelay(), 4);
    EXPECT_EQ(LyrOrd_SetScrollDelaySeconds(0), 0);
    EXPECT_EQ(LyrOrd_ScrollDelay(), 0);
    EXPECT_EQ(LyrOrd_SetScrollDelaySeconds(0.425), 17);
}

} // namespace

namespace {

class MergeFormTest : public LayerCommandsTest {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        registerDesignFile();
        // The merge map's operations are the shell's; here the first reads the file's layers and
        // the others are only recorded.
        Cmd_RegisterOp(10544, [](Workspace* w, const CmdOpCall& c) -> uint8_t { return Dsn_OpenFileLayers(w, c.text) == 0; });
        for (int32_t op : {10545, 10546, 10636})
            Cmd_RegisterOp(op, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
        path_ = dir_.file("incoming.cam");
        ASSERT_EQ(Dsn_SaveFile(w_, path_.c_str()), 1);
    }
    void TearDown() override
    {
        Dsn_FreeLoadMaps(w_);
        LayerCommandsTest::TearDown();
        Model_Services().resetAll();
    }
    std::string ops()
    {
        std::string out;
        for (const LyrTestOp& r : LyrTest_Ops())
            out += std::to_string(r.op) + "(" + std::to_string(r.a[0]) + "," + std::to_string(r.a[1]) + ") ";
        return out;
    }
    TempDir dir_;
    std::string path_;
};

// The default merge map sends each incoming layer of a type the design holds once onto that
// design layer and every other one to a new layer; copper going to a new layer is asked about.
TEST_F(MergeFormTest, DefaultMapRunsOneOperationPerIncomingLayer)
{
    const int answer = UiResponder_AnswerDialog("LMAP_DLG");
    UiResponder_Press(answer, 2071); // Default
    UiResponder_Press(answer, 1998);
    UiResponder_AnswerBox("Layer Map", kIdYes);
    EXPECT_EQ(LMap_MergeDialog(w_, path_.c_str()), 0);
    EXPECT_EQ(ops(), "10544(0,0) 10545(0,0) 10546(1,1) 10546(2,2) 10545(3,3) 10545(4,4) 10546(5,21) ");
}

TEST_F(MergeFormTest, ByNumberAndCancel)
{
    int answer = UiResponder_AnswerDialog("LMAP_DLG");
    UiResponder_Press(answer, 2072); // By Num
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(LMap_MergeDialog(w_, path_.c_str()), 0);
    EXPECT_EQ(ops(), "10544(0,0) 10545(0,0) 10545(1,1) 10545(2,2) 10545(3,3) 10545(4,4) 10545(5,5) ");
    answer = UiResponder_AnswerDialog("LMAP_DLG");
    UiResponder_Press(answer, 1999);
    EXPECT_EQ(LMap_MergeDialog(w_, path_.c_str()), 12);
    EXPECT_EQ(LMap_MergeDialog(w_, dir_.file("missing.cam").c_str()), 1);
}

} // namespace

namespace {

// The fault caught: a macro's number near the 32-bit limit made the numbers that must rise after
// it overflow; numbers out of range are refused with a message and the order stays.
TEST_F(LayerCommandsTest, OrderNumbersOutOfRangeAreRefused)
{
    const std::string before = layerOrder();
    EXPECT_EQ(runOp(kOpChangeLayerPosition, 0, 0, INT32_MAX), 0);
    EXPECT_EQ(runOp(kOpChangeLayerPosition, 0, 0, -4), 0);
    runOp(kOpApplyLayerOrder);
    EXPECT_EQ(layerOrder(), before);
    EXPECT_EQ(runOp(kOpLayerReorder, INT32_MAX), 0);
    EXPECT_EQ(layerOrder(), before);
    EXPECT_EQ(UiResponder_Boxes().size(), 3u);
    EXPECT_EQ(runOp(kOpChangeLayerPosition, 0, 0, kLyrOrdMaxNumber), 1) << "the highest number is given";
}

} // namespace

namespace {

// The default merge map of one incoming layer: the types a design holds once map to the design's
// first layer of the type; every other type (and a unique type the design lacks) to none.
TEST(LMapDefaultMergeTarget, UniqueTypesMapToTheDesignsFirstLayerOfTheType)
{
    LayerList* design = Layer_NewList();
    for (int32_t type = 0; type <= 21; ++type)
        for (int copy = 0; copy < 2; ++copy) {
            Layer* l = Layer_AppendNew(design);
            l->type = type;
        }
    const std::set<int32_t> unique = {0, 3, 6, 7, 8, 11, 12, 16, 17, 19, 20};
    for (int32_t type = 0; type <= 21; ++type) {
        const Layer* target = LMap_DefaultMergeTarget(design, type);
        if (!unique.count(type)) {
            EXPECT_EQ(target, nullptr) << type;
            continue;
        }
        ASSERT_NE(target, nullptr) << type;
        EXPECT_EQ(target->type, type);
        EXPECT_EQ(target->number, 2 * type) << "the first of the type's two layers";
    }
    LayerList* empty = Layer_NewList();
    EXPECT_EQ(LMap_DefaultMergeTarget(empty, 7), nullptr) << "a unique type the design lacks";
    Layer_FreeAll(nullptr, design);
    Layer_FreeListHeader(design);
    Layer_FreeListHeader(empty);
}

} // namespace
