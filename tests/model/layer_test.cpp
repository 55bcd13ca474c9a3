/*
 * Checks the model's layer list: creating layers in number order, naming and labelling them,
 * sorting them by type, and deleting or copying them. The tests start from an empty list_, built
 * in SetUp after the message catalog is opened, because type names are texts of that catalog. The
 * list owns its layers, and TearDown frees both before it compares the allocated total with
 * before_, so memory left behind by a test shows up there. Layer numbers start at 0 in the model
 * while default names and labels show them one higher, a shift that runs through many expected
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "support/test_paths.h"

namespace {

class LayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        // Read before the list is made, so the list header and its layers must all be given back
        // by the end.
        before_ = Mem_DataTotal();
        list_ = Layer_NewList();
    }
    void TearDown() override
    {
        // The layers go first, since they are reached through the header. No workspace is needed
        // to free them.
        Layer_FreeAll(nullptr, list_);
        Layer_FreeListHeader(list_);
        // Removes the service that SingleDrillLayerAsksTheNcService installs, so no later test
        // sees it.
        Model_Services().resetAll();
        Msg_CloseCatalog();
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    // Lists the layer numbers from head to tail with a blank after each, hence the blank at the
    // end of "1 2 3 ".
    std::string numbers() const
    {
        std::string s;
        for (Layer* l = list_->head; l; l = l->next)
            s += std::to_string(l->number) + " ";
        return s;
    }
    LayerList* list_ = nullptr;
    int before_ = 0;
};

TEST_F(LayerTest, NewLayerGetsItsDefaults)
{
    Layer* l = Layer_GetOrCreate(list_, 5);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->name, "Layer_6");
    EXPECT_EQ(l->type, 4);
    // Numbers 0 to 6 take 2 to 14, so number 5 gets 2 * (5 + 1) = 12.
    EXPECT_EQ(l->colour, 12) << "the bright colours first: 2, 4, ... 14, then 3, 5, ... 15";
    EXPECT_EQ(l->altColour, 12);
    EXPECT_EQ(l->state, 0);
    EXPECT_EQ(l->flashesShown, 1);
    EXPECT_EQ(l->drawsShown, 1);
    // A new layer is its own partner, so paired is not null even before a pair is set.
    EXPECT_EQ(l->paired, l);
    EXPECT_EQ(Layer_GetOrCreate(list_, -1), nullptr);
}

TEST_F(LayerTest, CreationKeepsNumberOrderAndFindsExistingLayers)
{
    Layer* three = Layer_GetOrCreate(list_, 3);
    Layer_GetOrCreate(list_, 1);
    Layer* two = Layer_GetOrCreate(list_, 2);
    EXPECT_EQ(numbers(), "1 2 3 ");
    EXPECT_EQ(Layer_GetOrCreate(list_, 2), two);
    EXPECT_EQ(Layer_Find(list_, 3), three);
    EXPECT_EQ(Layer_Find(list_, 4), nullptr);
    EXPECT_EQ(Layer_Find(list_, -2), nullptr);
    EXPECT_EQ(list_->tail, three);
    // Layer 2 was created last but goes between 1 and 3, so the back link of 3 has to be moved to
    // it.
    EXPECT_EQ(three->previous, two);
}

TEST_F(LayerTest, AppendNewTakesTheNumberAboveTheHighest)
{
    Layer_GetOrCreate(list_, 0);
    Layer_GetOrCreate(list_, 7);
    EXPECT_EQ(Layer_GetNumber(Layer_AppendNew(list_)), 8);
    // One above this number does not fit an int32_t, so the append is refused. The default name
    // still shows number + 1, which takes wider arithmetic.
    Layer_GetOrCreate(list_, INT32_MAX);
    EXPECT_EQ(Layer_AppendNew(list_), nullptr) << "no number above the highest";
    EXPECT_STREQ(Layer_DefaultName(INT32_MAX).text, "Layer_2147483648");
    // Layers 0, 7, 8 and INT32_MAX; the refused append added none.
    EXPECT_EQ(Layer_Count(list_), 4);
    // The fourteen colours repeat: 13 takes the last one, 15, and 14 starts again at 2.
    EXPECT_EQ(Layer_GetOrCreate(list_, 14)->colour, 2);
    EXPECT_EQ(Layer_GetOrCreate(list_, 13)->colour, 15);
}

TEST_F(LayerTest, NamesKeepPrintableCharactersCutAtFifteen)
{
    Layer* l = Layer_GetOrCreate(list_, 0);
    Layer_SetName(l, "Top Copper 1");
    EXPECT_STREQ(l->name, "TopCopper1");
    Layer_SetName(l, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(l->name, "ABCDEFGHIJKLMNO");
    Layer_SetName(l, nullptr);
    // A null name leaves the present one in place instead of clearing it.
    EXPECT_STREQ(l->name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Layer_HasCustomName(l), 1);
    Layer_SetDefaultName(l);
    EXPECT_EQ(Layer_HasCustomName(l), 0);
}

// A default name is a value: one held while the next is made keeps its text (they once shared a
// static buffer).
TEST_F(LayerTest, DefaultNameHeldAcrossALaterCallKeepsItsText)
{
    const LayerDefaultName first = Layer_DefaultName(0);
    const LayerDefaultName second = Layer_DefaultName(41);
    EXPECT_STREQ(first.text, "Layer_1");
    EXPECT_STREQ(second.text, "Layer_42");
}

TEST_F(LayerTest, LabelsAndTheirParsing)
{
    Layer* l = Layer_GetOrCreate(list_, 2);
    Layer_SetName(l, "GND");
    Layer_SetNegative(l, 1);
    char label[kLayerLabelSize];
    EXPECT_STREQ(Layer_FormatLabel(l, label, sizeof label), "L3(Neg):GND");
    int32_t number = 0;
    // Seven characters and the terminating zero fit, so the parser has to cut the name.
    char name[8];
    Layer_ParseLabel("L12:InnerSignalLayer", &number, name, sizeof name);
    EXPECT_EQ(number, 11);
    EXPECT_STREQ(name, "InnerSi") << "the name is cut to the caller's buffer";
    Layer_ParseLabel("no colon 5", &number, name, sizeof name);
    // Text that is no label gives -1, the same answer Layer_GetNumber has for no layer.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(Layer_FindByLabel(list_, label), l);
}

TEST_F(LayerTest, SwitchesStoreOnlyTheirValues)
{
    Layer* l = Layer_GetOrCreate(list_, 0);
    Layer_SetNegative(l, 2);
    // The two switches treat odd values differently: a negative flag of 2 reads back as 0, while a
    // mirror flag of 5 reads back as 1.
    EXPECT_EQ(Layer_GetNegative(l), 0);
    Layer_SetMirrored(l, 5);
    EXPECT_EQ(Layer_GetMirrored(l), 1);
    Layer_SetType(l, 3);
    EXPECT_EQ(Layer_SetNcKind(l, 1), 0) << "only an NC layer keeps an NC kind";
    // The type has to be set before the kind: the same call with kind 1 was refused while the type
    // was 3.
    Layer_SetType(l, kLayerTypeNc);
    EXPECT_EQ(Layer_SetNcKind(l, 1), 1);
    // Without a layer the getters answer fixed values: type 31, number -1 and an empty name.
    EXPECT_EQ(Layer_GetType(nullptr), 31);
    EXPECT_EQ(Layer_GetNumber(nullptr), -1);
    EXPECT_STREQ(Layer_GetName(nullptr), "");
}

// A type outside the layer types is refused and the layer keeps its own: the design file refuses
// such a type on read, and nothing finds a layer by it.
TEST_F(LayerTest, SetTypeTakesOnlyTheLayerTypes)
{
    Layer* l = Layer_GetOrCreate(list_, 0);
    struct Row {
        int32_t type;
        int set;
    } rows[] = {{0, 1}, {22, 1}, {23, 0}, {-1, 0}, {kLayerTypeNone, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}, {21, 1}};
    int32_t expected = Layer_GetType(l);
    for (const Row& r : rows) {
        EXPECT_EQ(Layer_SetType(l, r.type), r.set) << r.type;
        // Follows accepted rows only. After 22 is stored and 23 refused, the layer must still
        // answer 22.
        expected = r.set ? r.type : expected;
        EXPECT_EQ(Layer_GetType(l), expected) << r.type;
    }
    EXPECT_EQ(Layer_SetType(nullptr, 0), 0);
}

TEST_F(LayerTest, SpanRuleOfEachMode)
{
    Layer* own = Layer_GetOrCreate(list_, 0);
    Layer* inner = Layer_GetOrCreate(list_, 1);
    Layer* silk = Layer_GetOrCreate(list_, 2);
    Layer* nc = Layer_GetOrCreate(list_, 3);
    Layer_SetType(own, 0);
    Layer_SetType(inner, 14);
    Layer_SetType(silk, 7);
    Layer_SetType(nc, kLayerTypeNc);
    struct Row {
        int32_t mode;
        int32_t spanType;
        const Layer* layer;
        int expected;
    } rows[] = {
        {2, 31, inner, 1}, {2, 31, silk, 0}, {2, 31, nc, 0}, {1, 31, silk, 1}, {1, 31, nc, 0},
        {3, 7, silk, 1},   {3, 7, inner, 0}, {0, 31, own, 1}, {0, 31, inner, 0}, {2, 31, nullptr, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Layer_SpanIncludes(r.mode, own, r.spanType, r.layer), r.expected)
            << "mode " << r.mode << " layer " << Layer_GetNumber(r.layer);
    Layer_SetType(own, kLayerTypeNc);
    // The rows above show mode 2 leaving out an NC layer; being the own layer outweighs that.
    EXPECT_EQ(Layer_SpanIncludes(2, own, 31, own), 1) << "its own layer even when it is an NC layer";
}

TEST_F(LayerTest, TypeNamesAndTheirParsing)
{
    // The second argument selects another text for type 21. The parser below hands the same flag
    // back with the type.
    EXPECT_STREQ(Layer_TypeName(21, 1), Msg_GetText(456, 118));
    EXPECT_STREQ(Layer_TypeName(23, 0), "");
    EXPECT_STREQ(Layer_TypeName(4, 0), Msg_GetText(456, 100));
    EXPECT_EQ(Layer_TypeAt(22), 10);
    // A position outside the table falls back to 4, the type a new layer has.
    EXPECT_EQ(Layer_TypeAt(99), 4);
    std::string bracketed = std::string("[") + Layer_TypeName(21, 1) + "]";
    int32_t flag = 0;
    // The name is recognised with the brackets still around it.
    EXPECT_EQ(Layer_ParseTypeText(bracketed.c_str(), &flag), 21);
    EXPECT_EQ(flag, 1);
    // Group names are parsed as well and answer the group's code instead of a layer type.
    EXPECT_EQ(Layer_ParseTypeText(Layer_GroupName(36), &flag), 36);
    EXPECT_EQ(Layer_ParseTypeText("   ", &flag), -1);
    EXPECT_EQ(Layer_TypeInGroup(18, 34), 1);
    EXPECT_EQ(Layer_TypeInGroup(3, 34), 0);
    EXPECT_EQ(Layer_GroupLess(33, 9, 2, 0), 1) << "a group code sorts before a plain type";
    // Between two plain types the second value of each pair decides: 5 is not below 4, although
    // type 2 is below type 3.
    EXPECT_EQ(Layer_GroupLess(2, 5, 3, 4), 0);
}

TEST_F(LayerTest, AutoNameAddsTheOrdinalWithinFifteenCharacters)
{
    Layer* l = Layer_GetOrCreate(list_, 0);
    Layer_SetType(l, 19);
    // Ordinals count from 0, so 1 is shown as "2nd".
    Layer_SetOrdinal(l, 1);
    Layer_AutoName(l);
    // The type name is cut so that the name and " (2nd)" fit 15 characters; blanks are dropped.
    std::string expected = std::string(Layer_TypeName(19, 0)).substr(0, 15 - 6) + "(2nd)";
    // Blanks are dropped after the cut, not before, so the result may be shorter than 15
    // characters.
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(std::string(l->name), expected);
    EXPECT_LE(std::strlen(l->name), 15u);
    Layer_SetOrdinal(l, 10);
    Layer_AutoName(l);
    // The ordinal 10 is shown as 11, and its last digit picks the suffix.
    EXPECT_NE(std::string(l->name).find("(11st)"), std::string::npos) << "11 keeps the suffix of 1";
}

TEST_F(LayerTest, SingleDrillLayerAsksTheNcService)
{
    Layer* first = Layer_GetOrCreate(list_, 0);
    Layer* second = Layer_GetOrCreate(list_, 1);
    Layer_SetType(first, kLayerTypeNc);
    Layer_SetType(second, kLayerTypeNc);
    Workspace w = {};
    w.layers = list_;
    // A lambda without captures can reach a local variable only if it is static. It is assigned
    // separately because a static is initialised just once, and a repeated run would keep the old
    // layer.
    static Layer* drilled = nullptr;
    drilled = second;
    ModelServices& s = Model_Services();
    s.resetAll();
    s.ncLayerHasDrillData = [](const Layer* layer) { return layer == drilled ? 1 : 0; };
    EXPECT_EQ(Layer_SingleDrillLayer(&w), second);
    EXPECT_EQ(Layer_SingleNcLayer(&w), nullptr) << "two NC layers";
}

TEST_F(LayerTest, ReferencedLayerIsNotFreedFromUnderItsItems)
{
    Layer* l = Layer_GetOrCreate(list_, 0);
    Layer* next = Layer_GetOrCreate(list_, 1);
    int dummy = 0;
    // The address of dummy stands in for an item; one reference is enough to make the layer count
    // as used.
    Item_AddRef(nullptr, l->itemRefs, reinterpret_cast<Item*>(&dummy), nullptr);
    EXPECT_EQ(Layer_Delete(nullptr, list_, l), l) << "refused: the layer itself comes back";
    EXPECT_EQ(Layer_Find(list_, 0), l);
    // One referenced layer stops the whole deletion: the unreferenced layer 1 is still there for
    // the Layer_Delete below to return.
    EXPECT_EQ(Layer_DeleteAll(nullptr, list_), 0);
    // Takes the reference out by hand. The head of a reference list is a fixed node without an
    // item, so an empty list has a null head->next and a tail equal to the head.
    Item_FreeRef(Item_FirstRef(l->itemRefs));
    l->itemRefs->head->next = nullptr;
    l->itemRefs->tail = l->itemRefs->head;
    EXPECT_EQ(Layer_Delete(nullptr, list_, l), next);
    EXPECT_EQ(Layer_DeleteAll(nullptr, list_), 1);
    EXPECT_EQ(list_->head, nullptr);
}

TEST_F(LayerTest, CopiedListKeepsNumbersAndAttributes)
{
    Layer* a = Layer_GetOrCreate(list_, 0);
    Layer* b = Layer_GetOrCreate(list_, 4);
    Layer_SetName(b, "SILK");
    Layer_SetType(b, 7);
    Layer_SetPairedLayer(a, b);
    LayerList* copy = Layer_CopyList(list_);
    ASSERT_NE(copy, nullptr);
    Layer* cb = Layer_Find(copy, 4);
    ASSERT_NE(cb, nullptr);
    EXPECT_STREQ(cb->name, "SILK");
    EXPECT_EQ(cb->type, 7);
    // Such a pointer is valid only as long as the layers of list_ are.
    EXPECT_EQ(Layer_Find(copy, 0)->paired, b) << "pairs still point into the source list";
    EXPECT_EQ(Item_FirstRef(cb->itemRefs), nullptr);
    // The copy is not known to TearDown, so its layers and header are freed here.
    Layer_FreeAll(nullptr, copy);
    Layer_FreeListHeader(copy);
}

} // namespace
