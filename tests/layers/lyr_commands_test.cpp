// The layer commands' operations: each row runs statements through the road on the fixture design;
// what they change in the design dump is the golden difference, and the recorded statements played
// on a fresh design as a macro give the same design.
#include <cstring>
#include <memory>
#include <set>

#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "layers/lyr_remove.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "layers/lmap.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_order.h"
#include "lyr_fixture.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/draw_attr.h"

namespace {

struct Statement {
    int32_t op;
    int32_t a[5];
    const char* text = nullptr;
};

struct LayerOpCase {
    const char* name;
    std::vector<Statement> statements;
};

// -2 leaves a field of "edit_layer@" as it is.
Statement edit(int32_t n, int32_t draw, int32_t flash, int32_t type, int32_t state, const char* name = nullptr)
{
    return {kOpEditLayer, {n, draw, flash, type, state}, name};
}

const std::vector<LayerOpCase>& cases()
{
    static const std::vector<LayerOpCase> all = {
        {"add", {edit(7, -2, -2, 16, 0, "Paste")}},
        {"insert", {{kOpSetLayer, {9}}, {kOpLayerReorder, {2}}}},
        {"delete", {{kOpRemoveLayer, {2}}}},
        {"rename", {edit(4, -2, -2, -2, -2, "Legend"), edit(1, -2, -2, -2, -2, "   ")}},
        {"type", {edit(1, -2, -2, 8, -2), {kOpEditSymLayer, {2, 11, 3}}}},
        {"colour", {edit(2, 9, 10, -2, -2)}},
        {"state", {edit(0, -2, -2, -2, 1), edit(3, -2, -2, -2, 1), edit(4, -2, -2, -2, 2)}},
        {"pairs", {{kOpEditLmap, {4, 5}}, {kOpEditLmap, {1, 8}}, {kOpEditLmap, {2, -1}}}},
        {"pairs_reset", {{kOpEditLmapReset, {}}}},
        {"pairs_defaults", {{kOpEditLmapReset, {}}, edit(6, -2, -2, 8, 0), {kOpEditLmapDefaults, {}}}},
        {"renumber", {edit(9, -2, -2, -2, 0), {kOpLayerRenumber, {}}}},
        {"reorder",
         {{kOpInitLayerReorder, {}},
          {kOpChangeLayerPosition, {0, 4, 0}},
          {kOpChangeLayerPosition, {1, 0, 1}},
          {kOpApplyLayerOrder, {}}}},
    };
    return all;
}

class LayerOpTable : public LayerCommandsTest, public testing::WithParamInterface<LayerOpCase> {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        Lyr_RegisterRemoveOp();
    }
};

TEST_P(LayerOpTable, ChangesTheDesignAsItsGoldenAndReplaysFromItsRecording)
{
    const LayerOpCase& c = GetParam();
    const std::string before = dump();
    for (const Statement& s : c.statements)
        runOp(s.op, s.a[0], s.a[1], s.a[2], s.a[3], s.a[4], s.text);
    const std::string after = dump();
    const std::string diff = Dump_Diff(before, after);
    EXPECT_EQ(diff, golden(c.name, diff));
    ASSERT_EQ(LyrTest_Ops().size(), c.statements.size());
    Lyr_RegisterRemoveOp();
    EXPECT_EQ(Dump_Diff(after, replayOnFreshDesign()), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, LayerOpTable, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<LayerOpCase>& i) { return std::string(i.param.name); });

TEST_F(LayerCommandsTest, EditLayerAnswersOneForABlankNameAndZeroForAName)
{
    EXPECT_EQ(LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, nullptr), 1);
    EXPECT_EQ(LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, " \t"), 1);
    EXPECT_EQ(LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, "Inner"), 0);
    EXPECT_STREQ(d_.inner->name, "Inner");
    EXPECT_EQ(LyrCmd_EditLayer(w_, -1, 3, 3, 3, 0, "X"), 0);
}

// Operations whose answer has a meaning of its own are registered as such, so that a
// batch run does not take edit_layer@ with a name for a failure; setlayer@ answers its success.
TEST_F(LayerCommandsTest, OperationsWithAnAnswerOfTheirOwnAreRegisteredAsSuch)
{
    for (int32_t op : {10024, 11165, 10507}) // edit_layer@, set_layer_ords@, edit_lmapreset@
        EXPECT_EQ(Cmd_OpAnswerIsOutcome(op), 0) << op;
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10001), 1);
}

// The fault caught: a name longer than a layer keeps was cut silently, so two long names could
// end up equal; it is refused with a message and the old name stays.
TEST_F(LayerCommandsTest, AnOverLongOrSpacedLayerNameIsRefusedWithAMessage)
{
    const std::string old = d_.inner->name;
    LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(d_.inner->name, old);
    LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, "two words");
    EXPECT_EQ(d_.inner->name, old);
    EXPECT_EQ(UiResponder_Boxes().size(), 2u);
    LyrCmd_EditLayer(w_, 1, -2, -2, -2, -2, "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(d_.inner->name, "ABCDEFGHIJKLMNO");
}

TEST_F(LayerCommandsTest, TheActiveLayerStaysOnAndHidingTheTopLayerClearsIt)
{
    w_->drawAttr->layer = d_.top;
    ASSERT_EQ(LyrCmd_SetTopLayer(w_, 3), 1);
    EXPECT_EQ(LyrTest_Top(), d_.bottom);
    LyrCmd_EditLayer(w_, 0, -2, -2, -2, kLayerHidden, nullptr);
    EXPECT_EQ(d_.top->state, kLayerShown);
    LyrCmd_EditLayer(w_, 3, -2, -2, -2, kLayerHidden, nullptr);
    EXPECT_EQ(d_.bottom->state, kLayerHidden);
    EXPECT_EQ(LyrTest_Top(), nullptr);
    LyrCmd_SetTopLayer(w_, 3);
    EXPECT_EQ(d_.bottom->state, kLayerShown) << "a layer made top is switched on";
    EXPECT_EQ(LyrCmd_SetTopLayer(w_, -1), 0);
    EXPECT_EQ(LyrTest_Top(), nullptr);
}

TEST_F(LayerCommandsTest, SetLayerMakesAMissingLayerAndSwitchesItOn)
{
    ASSERT_EQ(LyrCmd_SetLayer(w_, 11), 1);
    ASSERT_NE(w_->drawAttr->layer, nullptr);
    EXPECT_EQ(w_->drawAttr->layer->number, 11);
    LyrCmd_EditLayer(w_, 2, -2, -2, -2, kLayerHidden, nullptr);
    LyrCmd_SetLayer(w_, 2);
    EXPECT_EQ(d_.plane->state, kLayerShown);
    EXPECT_EQ(LyrCmd_SetLayer(w_, -3), 0);
}

struct LayerTextCase {
    const char* text;
    int kill;
    const char* states; // the display states of layers 1..6 afterwards
    int32_t active;     // the active layer's number afterwards
};

class LayerTextTable : public LayerCommandsTest, public testing::WithParamInterface<LayerTextCase> {};

TEST_P(LayerTextTable, SwitchesTheLayersTheTextNames)
{
    const LayerTextCase& c = GetParam();
    w_->drawAttr->layer = d_.nc;
    for (Layer* l = w_->layers->head; l; l = l->next)
        l->state = c.kill ? kLayerShown : kLayerHidden;
    d_.nc->state = kLayerShown;
    LyrCmd_ApplyLayerText(w_, c.text, c.kill);
    std::string states;
    for (const Layer* l = w_->layers->head; l; l = l->next)
        states += static_cast<char>('0' + l->state);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(w_->drawAttr->layer->number, c.active);
}

INSTANTIATE_TEST_SUITE_P(Rows, LayerTextTable,
                         testing::Values(LayerTextCase{"3-5,8", 0, "110000", 2},   // 8 is missing: a warning
                                         LayerTextCase{"0", 0, "000000", 0},       // every layer
                                         LayerTextCase{"  2 4", 0, "101010", 1},
                                         LayerTextCase{"3, 5", 0, "110100", 2},    // the empty number is skipped
                                         LayerTextCase{"x1:2;", 0, "001110", 0},   // other characters ignored
                                         LayerTextCase{"1-3,9", 1, "111000", 5},   // missing layer: nothing
                                         LayerTextCase{"6", 1, "000000", 5},       // the active layer stays on
                                         LayerTextCase{"", 0, "111110", 5}));

TEST_F(LayerCommandsTest, SetLayerWarnsOfAMissingSingleLayerOnly)
{
    LyrCmd_ApplyLayerText(w_, "8", 0);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    LyrCmd_ApplyLayerText(w_, "8", 1);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
}

TEST_F(LayerCommandsTest, SetLayerDialogRecordsEditLayerAndSetLayer)
{
    const int answer = UiResponder_AnswerDialog("SETLAYER_DLG");
    UiResponder_SetText(answer, 2920, "2-3");
    UiResponder_Press(answer, 1998);
    ASSERT_EQ(LyrCmd_SetLayers(w_), 1);
    std::vector<int32_t> ops;
    for (const LyrTestOp& r : LyrTest_Ops())
        ops.push_back(r.op);
    EXPECT_EQ(ops, (std::vector<int32_t>{kOpEditLayer, kOpSetLayer, kOpEditLayer}));
    EXPECT_EQ(w_->drawAttr->layer, d_.inner);
}

TEST_F(LayerCommandsTest, FreeLayerSearchByMode)
{
    LayerList* list = w_->layers;
    Layer* blank = Layer_GetOrCreate(list, 7); // empty, default name "Layer_8"
    Layer* named = Layer_GetOrCreate(list, 9);
    Layer_SetName(named, "Named");
    EXPECT_EQ(LyrCmd_FindOrAddLayerOfType(w_, list, 2, nullptr), blank);
    EXPECT_EQ(LyrCmd_FindLayerOfType(w_, list, 1, blank), named) << "empty, whatever its name";
    EXPECT_EQ(LyrCmd_FindLayerOfType(w_, list, 0, blank), nullptr);
    Layer_SetName(blank, "Used");
    Layer* added = LyrCmd_FindOrAddLayerOfType(w_, list, 2, nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, 10) << "nothing qualifies: a layer above the highest";
    EXPECT_EQ(LyrCmd_FindOrAddLayerOfType(w_, list, 0, nullptr), added);
}

// A layer of type 13 is the first one there is, else the free layer the layer commands choose.
TEST_F(LayerCommandsTest, Type13LayerIsTheFirstOrTheFreeLayerOfClass2)
{
    LayerList* list = w_->layers;
    Layer* blank = Layer_GetOrCreate(list, 7); // empty, default name "Layer_8"
    Layer_SetName(Layer_GetOrCreate(list, 9), "Named");
    EXPECT_EQ(Layer_FindOrAddType13(w_, list), blank);
    EXPECT_EQ(Layer_GetType(blank), 13);
    EXPECT_EQ(Layer_FindOrAddType13(w_, list), blank) << "the first of type 13";
}

TEST_F(LayerCommandsTest, ShowOrAddLayerOfTypeSwitchesOnOrMakesOne)
{
    d_.silk->state = kLayerHidden;
    EXPECT_EQ(LyrCmd_ShowOrAddLayerOfType(w_, 7, 0), 4);
    EXPECT_EQ(d_.silk->state, kLayerShown);
    EXPECT_EQ(LyrCmd_ShowOrAddLayerOfType(w_, kLayerTypeBorder, 0), -1);
    const int32_t made = LyrCmd_ShowOrAddLayerOfType(w_, kLayerTypeBorder, 1);
    ASSERT_GE(made, 0);
    EXPECT_EQ(Layer_Find(w_->layers, made)->type, kLayerTypeBorder);
    EXPECT_TRUE(LyrTest_Ops().empty()) << "the asking command is recorded, not these changes";
}

TEST_F(LayerCommandsTest, StackupOrdinalsNumberTheMembersByTypeInPositionOrder)
{
    LSet_AddOp(w_, 1, kLSetStackup, "Stack");
    LSet_SetLayerOp(w_, 1, 1, 3);
    LSet_SetLayerOp(w_, 1, 2, 1);
    LSet_SetLayerOp(w_, 1, 3, 0);
    d_.top->type = 1;
    runOp(kOpSetLayerOrds);
    EXPECT_EQ(d_.bottom->ordinal, 0);
    EXPECT_EQ(d_.inner->ordinal, 0);
    EXPECT_EQ(d_.top->ordinal, 1);
    EXPECT_EQ(d_.silk->ordinal, -1);
}

TEST_F(LayerCommandsTest, WalkerVisitsLayersSlotBySlotThenTheRest)
{
    LayerTypeWalker* walker = LyrWalk_New(w_->layers, 3);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(LyrWalk_AddType(walker, 21), 1);
    EXPECT_EQ(LyrWalk_AddType(walker, 3), 1);
    EXPECT_EQ(LyrWalk_AddType(walker, 3), 0) << "a code matching an earlier slot is refused";
    std::string order;
    for (Layer* l = LyrWalk_Next(walker); l; l = LyrWalk_Next(walker))
        order += std::to_string(l->number);
    EXPECT_EQ(order, "530124");
    LyrWalk_Free(&walker);
    EXPECT_EQ(walker, nullptr);
}

TEST_F(LayerCommandsTest, ChooserAnswersTheClickedLayerOrCancelled)
{
    int answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Send(answer, 1997, kLbSetCurSel, 3, 0);
    UiResponder_Send(answer, 1997, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1997, kLbnSelChange)), 0);
    EXPECT_EQ(LyrCmd_LayerListDialog(w_, nullptr, 1, 0), 3) << "line 3 after the special entry is layer 3";
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Press(answer, 1999);
    EXPECT_EQ(LyrCmd_LayerListDialog(w_, nullptr, 1, 0), -2);
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Send(answer, 1997, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(LyrCmd_LayerListDialog(w_, nullptr, 1, 0), -1) << "the first special entry";
    answer = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Send(answer, 1997, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(LyrCmd_ChooseNcLayer(w_), d_.nc) << "the NC layer alone is listed";
}

TEST_F(LayerCommandsTest, MultiSelectHandsBackEverySelectedLayer)
{
    const int answer = UiResponder_AnswerDialog("LAYERMULTISELECT_DLG");
    UiResponder_Send(answer, 1997, kLbSetSel, 1, 1);
    UiResponder_Send(answer, 1997, kLbSetSel, 1, 4);
    UiResponder_Press(answer, 1998);
    std::vector<int32_t> chosen;
    EXPECT_EQ(LyrCmd_LayerMultiSelectDialog(w_, nullptr, &chosen), 2);
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 5}));
}

} // namespace

namespace {

// The fault caught: "edit_layer@" with a number near the 32-bit limit made a layer whose "one
// above the highest" successor overflowed; such numbers are refused with a message.
TEST_F(LayerCommandsTest, LayerNumbersOutOfRangeAreRefused)
{
    const std::string before = dump();
    EXPECT_EQ(runOp(kOpEditLayer, INT32_MAX, -2, -2, -2, 0), 0);
    EXPECT_EQ(runOp(kOpSetLayer, 100000), 0);
    EXPECT_EQ(runOp(kOpEditLmap, 1, 2000000), 0);
    EXPECT_EQ(runOp(kOpEditSymLayer, 123456, 1, 1), 0);
    EXPECT_EQ(Dump_Diff(before, dump()), "");
    EXPECT_EQ(UiResponder_Boxes().size(), 4u);
    EXPECT_EQ(runOp(kOpEditLayer, kLyrCmdMaxNumber, -2, -2, -2, 0), 1);
}

// A layer type beyond the layer types from a statement ("edit_layer@", "edit_sym_layer@") is
// refused with a message before anything changes: it had been dropped without a word while the
// colours given with it were taken. A negative type leaves the layer's as it is.
TEST_F(LayerCommandsTest, LayerTypesBeyondTheTypesAreRefusedWithAMessage)
{
    const std::string before = dump();
    EXPECT_EQ(runOp(kOpEditLayer, 1, 9, 9, kLayerTypeCount, 0), 0);
    EXPECT_EQ(runOp(kOpEditLayer, 1, -2, -2, INT32_MAX, 0), 0);
    EXPECT_EQ(runOp(kOpEditSymLayer, 2, 99, 3), 0);
    EXPECT_EQ(Dump_Diff(before, dump()), "");
    ASSERT_EQ(UiResponder_Boxes().size(), 3u);
    EXPECT_EQ(UiResponder_Boxes()[0], "[Layer Type] Layer type 23 cannot be given: layer types run from 0 to 22.");
    EXPECT_EQ(runOp(kOpEditLayer, 1, -2, -2, kLayerTypeCount - 1, 0), 1);
    EXPECT_EQ(Layer_GetType(d_.inner), kLayerTypeCount - 1);
    EXPECT_EQ(runOp(kOpEditLayer, 1, -2, -2, -1, 0), 1);
    EXPECT_EQ(Layer_GetType(d_.inner), kLayerTypeCount - 1) << "a negative type leaves it";
    EXPECT_EQ(runOp(kOpEditSymLayer, 1, 0, 3), 1);
    EXPECT_EQ(Layer_GetType(d_.inner), 0) << "the first type is one";
}

} // namespace

namespace {

std::set<int32_t> usedIndexes(const DcodeTable* table)
{
    std::set<int32_t> used;
    for (int32_t i = 0; i < table->capacity; ++i)
        if (table->IsUsed(i))
            used.insert(i);
    return used;
}

} // namespace

TEST_F(LayerCommandsTest, MarkUsedDcodesAddsTheLayersOrTheCompositesApertures)
{
    // The fixture design has no table of its own: a plain one wide enough for its apertures.
    ASSERT_EQ(Dcode_TableOf(w_), nullptr);
    std::unique_ptr<DcodeTable, void (*)(DcodeTable*)> own(Dcode_NewTable(), Dcode_FreeTable);
    DcodeTable* table = own.get();
    ASSERT_TRUE(table->SetCapacity(1024));
    Core_SetRecord(w_, kWsSlotDcodeTable, table, nullptr);
    struct Detach {
        Workspace* w;
        ~Detach() { Core_TakeRecord(w, kWsSlotDcodeTable); }
    } detach{w_};
    std::set<int32_t> byLayer[4];
    for (int32_t n = 0; n < 4; ++n) {
        Dcode_MarkUsedApertures(w_, Layer_Find(w_->layers, n));
        byLayer[n] = usedIndexes(table);
    }
    ASSERT_FALSE(byLayer[0].empty());
    ASSERT_NE(byLayer[0], byLayer[3]);

    // A layer alone: its apertures are added to what was marked before, nothing is cleared.
    table->ClearUsedAll();
    table->MarkUsed(999);
    LyrCmd_MarkUsedDcodes(w_, 0, -1);
    std::set<int32_t> expected = byLayer[0];
    expected.insert(999);
    EXPECT_EQ(usedIndexes(table), expected);

    // A composite: the apertures of every layer it stacks; a missing composite is made.
    table->ClearUsedAll();
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w_), 4);
    ASSERT_NE(c, nullptr);
    Cmpst_AppendEntry(c, Layer_Find(w_->layers, 0), 1, 0);
    Cmpst_AppendEntry(c, Layer_Find(w_->layers, 3), -1, 0);
    LyrCmd_MarkUsedDcodes(w_, 1, 4);
    expected = byLayer[0];
    expected.insert(byLayer[3].begin(), byLayer[3].end());
    EXPECT_EQ(usedIndexes(table), expected);

    table->ClearUsedAll();
    LyrCmd_MarkUsedDcodes(w_, 0, 6);
    EXPECT_TRUE(usedIndexes(table).empty());
    EXPECT_NE(Cmpst_Find(Cmpst_DesignList(w_), 6), nullptr);
}
