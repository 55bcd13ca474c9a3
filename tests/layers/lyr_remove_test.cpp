// Layer removal on the fixture design: what each layer's removal takes out is held as a golden dump
// difference; the removal cannot be undone (the journal is emptied first) and replays from its
// operation on a fresh design; the partner of a paired layer ends unpaired, a layer set loses the
// member and is renumbered, vias whose padstack had its only pad on the layer go, an unknown
// layer changes nothing and removing every layer leaves a new layer 0 and no components. The check
// records drop what names the layer (violations and results with its contents, rule entries with
// the layer itself), and the model announces the layer before its record is freed.
#include "lyr_ops_fixture.h"

#include "model/comp.h"
#include "model/drc_data.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/part_def.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/via.h"

namespace {

struct RemoveCase {
    const char* name;
    int32_t layer;
};

class LyrRemoveTest : public LayerOpsTest, public testing::WithParamInterface<RemoveCase> {};

TEST_P(LyrRemoveTest, RemovalTakesOutTheLayerAndEverythingOnItAndCannotBeUndone)
{
    const RemoveCase& c = GetParam();
    const std::string before = dump();
    EXPECT_EQ(runOp(kOpRemoveLayer, c.layer), 1);
    const std::string after = dump();
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), c.layer), nullptr);
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden(std::string("lyr_remove_") + c.name, diff)) << diff;
    EXPECT_TRUE(journalEmpty());
    EXPECT_EQ(replayOnFreshDesign(), after);
}

// clang-format off
const RemoveCase kRemoveCases[] = {
    {"top",    0},
    {"inner",  1},
    {"bottom", 3},
    {"silk",   4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Remove, LyrRemoveTest, testing::ValuesIn(kRemoveCases),
                         [](const testing::TestParamInfo<RemoveCase>& i) { return std::string(i.param.name); });

TEST_F(LayerOpsTest, RemovingAPairedLayerLeavesItsPartnerUnpaired)
{
    ASSERT_EQ(d_.bottom->paired, d_.top);
    Lyr_RemoveLayerQuiet(w_, 0, 0);
    EXPECT_EQ(d_.bottom->paired, d_.bottom);
}

TEST_F(LayerOpsTest, LayerSetLosesTheRemovedMemberAndIsRenumbered)
{
    LayerSet* set = LSet_GetOrCreate(LSet_DesignList(w_), 1);
    ASSERT_NE(set, nullptr);
    LSet_SetMember(set, 1, d_.top);
    LSet_SetMember(set, 2, d_.inner);
    LSet_SetMember(set, 3, d_.bottom);
    Lyr_RemoveLayerQuiet(w_, 1, 0);
    EXPECT_EQ(LSet_CountMembers(set), 2);
    EXPECT_EQ(LSet_PositionOfLayer(set, d_.top), 1);
    EXPECT_EQ(LSet_PositionOfLayer(set, d_.bottom), 2);
}

TEST_F(LayerOpsTest, ViasWhosePadstackHadItsOnlyPadOnTheLayerDisappear)
{
    Padstack* innerOnly = Pstk_GetByIndex(w_->padstacksA, 3);
    Pstk_SetPad(innerOnly, d_.inner, 11);
    Pstk_AddVia(w_, Via_DesignList(w_), 80000, 0, innerOnly, nullptr);
    const int vias = Via_DesignList(w_)->count;
    Lyr_RemoveLayerQuiet(w_, 1, 0);
    EXPECT_EQ(Via_DesignList(w_)->count, vias - 1) << "the via on the emptied padstack goes, the others stay";
    EXPECT_EQ(Pstk_PadAperture(d_.viaPad, d_.top), 10);
}

TEST_F(LayerOpsTest, KeepFlagEmptiesTheLayerButKeepsIt)
{
    Lyr_RemoveLayerQuiet(w_, 4, 1);
    ASSERT_EQ(Layer_Find(Layer_CurrentList(w_), 4), d_.silk);
    EXPECT_FALSE(Layer_IsReferenced(d_.silk));
}

TEST_F(LayerOpsTest, RemovingAnUnknownLayerChangesNothing)
{
    const std::string before = dump();
    EXPECT_EQ(runOp(kOpRemoveLayer, 42), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(LayerOpsTest, RemovingEveryLayerLeavesANewLayerZeroAndNoComponents)
{
    for (int32_t n = 5; n >= 0; --n)
        Lyr_RemoveLayerQuiet(w_, n, 0);
    LayerList* list = Layer_CurrentList(w_);
    ASSERT_NE(list->head, nullptr);
    EXPECT_EQ(list->head, list->tail);
    EXPECT_EQ(list->head->number, 0);
    EXPECT_EQ(w_->drawAttr->layer, list->head);
    EXPECT_EQ(Comp_DesignList(w_)->head, nullptr);
}

} // namespace

namespace {

// The Symbol editor's removal: each object of the edited symbol on the removed layer goes where its
// span mode says (mode 0: deleted, 1: the next layer or, for the last one, the previous, 2: the
// first other copper layer, 3: the first other layer of its type).
TEST_F(LayerOpsTest, SymbolEditorRemovalMovesSymbolObjectsByTheirSpanMode)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d->editSymbol, nullptr);
    Layer* symbolSilk = Layer_GetOrCreate(Layer_CurrentList(w_), 6);
    Layer_SetType(symbolSilk, 7);
    SList* graphics = d->editSymbol->graphics;
    DrawAttr silk{symbolSilk, 1, 0, 100};
    for (int mode = 0; mode < 4; ++mode)
        Item_SetSpanMode(Item_AddCircle(graphics, 1000 * (mode + 1), 0, 500, &silk), mode);
    w_->editorMode = kEditorSymbol;
    ASSERT_EQ(Lyr_RemoveLayerQuiet(w_, 6, 0), 1);
    w_->editorMode = kEditorCam;
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), 6), nullptr);
    ASSERT_EQ(graphics->count, 3) << "mode 0 is deleted";
    Item* i = Item_First(graphics);
    EXPECT_EQ(i->layer, d_.nc) << "mode 1: the last layer's previous one";
    EXPECT_EQ(i->next->layer, d_.top) << "mode 2: the first other copper layer";
    EXPECT_EQ(i->next->next->layer, d_.silk) << "mode 3: the first other layer of its type";
}

// Outside the Symbol editor a symbol drawn on the removed layer (a symbol library read while the
// design's list was current) is moved off it the same way, and the layer record goes: no symbol
// is left naming a freed layer.
TEST_F(LayerOpsTest, RemovalOutsideTheSymbolEditorMovesSymbolObjectsOffTheLayer)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d->editSymbol, nullptr);
    SList* graphics = d->editSymbol->graphics;
    DrawAttr silk{d_.silk, 1, 0, 100};
    Item_SetSpanMode(Item_AddCircle(graphics, 1000, 0, 500, &silk), 0);
    Item_SetSpanMode(Item_AddCircle(graphics, 2000, 0, 500, &silk), 2);
    const int32_t n = d_.silk->number;
    ASSERT_EQ(Lyr_RemoveLayerQuiet(w_, n, 0), 1);
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), n), nullptr) << "the layer record goes";
    ASSERT_EQ(graphics->count, 1) << "mode 0 is deleted";
    EXPECT_EQ(Item_First(graphics)->layer, d_.top) << "mode 2: the first other copper layer";
}

} // namespace

namespace {

// A violation between an object on the top layer and one on the bottom layer, a result of each
// layer, and a pass naming both layers in its list and in two fixed entries.
DrcSettings* checkRecordsNamingTopAndBottom(Workspace* w, FixtureDesign& d)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s->items)
        s->items = Node_NewList();
    DrawAttr attr{};
    attr.layer = d.top;
    Item* onTop = Item_NewRect(s->items, 0, 0, 100, 100, &attr);
    attr.layer = d.bottom;
    Item* onBottom = Item_NewRect(s->items, 0, 0, 100, 100, &attr);
    DrcViolation v;
    v.objects[0].type = kDrcObjItem;
    v.objects[0].item = onTop;
    v.objects[1].type = kDrcObjItem;
    v.objects[1].item = onBottom;
    v.objects[1].layer = d.bottom->number;
    DrcData_AddViolation(w, v);
    for (const Layer* l : {d.top, d.bottom}) {
        Err_SetPanelKind(w, 0);
        Err_AddResult(w, Err_OnLayer(l), 0, 1, 0, 0, 10, 10, 0, 0, 0, -1);
    }
    DrcPass* pass = DrcData_AddPass(w, "Copper");
    pass->layers.push_back({d.top->number, 1, 2});
    pass->layers.push_back({d.bottom->number, 3, 4});
    pass->entries[kDrcSpacingCopper].layer = d.top->number;
    pass->entries[kDrcDrill2PadPad].layer = d.bottom->number;
    return s;
}

} // namespace

// A violation kept after its object on the removed layer was freed would be written from freed
// memory by the next save.
TEST_F(LayerOpsTest, RemovalDropsTheViolationsResultsAndRuleEntriesOfTheLayer)
{
    DrcSettings* s = checkRecordsNamingTopAndBottom(w_, d_);
    const int32_t top = d_.top->number;
    ASSERT_EQ(Lyr_RemoveLayerQuiet(w_, top, 0), 1);
    EXPECT_TRUE(s->violations.empty());
    ASSERT_EQ(s->store.lists[0].records.size(), 1u);
    EXPECT_EQ(s->store.lists[0].records.front().place, Err_OnLayer(d_.bottom));
    ASSERT_EQ(s->passes.size(), 1u);
    ASSERT_EQ(s->passes[0].layers.size(), 1u);
    EXPECT_EQ(s->passes[0].layers[0].layer, d_.bottom->number);
    EXPECT_EQ(s->passes[0].entries[kDrcSpacingCopper].layer, -1);
    EXPECT_EQ(s->passes[0].entries[kDrcDrill2PadPad].layer, d_.bottom->number);
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), top), nullptr);
}

TEST_F(LayerOpsTest, KeptLayerLosesItsViolationsButItsRuleEntriesStay)
{
    DrcSettings* s = checkRecordsNamingTopAndBottom(w_, d_);
    ASSERT_EQ(Lyr_RemoveLayerQuiet(w_, d_.top->number, 1), 1);
    EXPECT_TRUE(s->violations.empty());
    EXPECT_EQ(s->passes[0].layers.size(), 2u);
    EXPECT_EQ(s->passes[0].entries[kDrcSpacingCopper].layer, d_.top->number);
}

// The shell remembers a layer (the negated view's top layer); the model tells it before a layer
// record is freed, whoever deletes it.
TEST_F(LayerOpsTest, RemovedLayerIsAnnouncedBeforeItsRecordIsFreed)
{
    static std::vector<std::pair<int32_t, std::string>> seen;
    seen.clear();
    SvcTable::Saved saved = Model_Services().save();
    Model_Services().layerDeleted = [](Workspace*, const Layer* layer) {
        seen.emplace_back(layer->number, Layer_GetName(layer));
    };
    const std::string name = Layer_GetName(d_.silk);
    const int32_t number = d_.silk->number;
    Lyr_RemoveLayerQuiet(w_, number, 0);
    Model_Services().restore(saved);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, number);
    EXPECT_EQ(seen[0].second, name);
}
