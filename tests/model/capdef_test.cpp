// Custom aperture definitions: lists, unique names, library look-ups, deletion and transforms.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "design_test_fixture.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "vertex_build.h"

namespace {

Item* addLine(SList* items, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int fill = kFillFilled)
{
    DrawAttr attr = {nullptr, 0, fill, width};
    return Item_AddLine(items, MakeList({{x1, y1}, {x2, y2}}), &attr);
}

class CapDefTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Undo_PushTag(w_, 0);
        own_ = Obj_DesignCapDefs(w_, 0);
        ASSERT_NE(own_, nullptr);
    }
    void TearDown() override
    {
        Undo_PopTag(w_);
        DesignTest::TearDown();
    }
    CapDef* add(CapDefList* list, const char* name, int32_t length)
    {
        CapDef* def = Obj_AddCapDef(list, name);
        addLine(def->items, 0, 0, length, 0, 200);
        return def;
    }
    CapDefList* own_ = nullptr;
};

int countOf(const CapDefList* list)
{
    int n = 0;
    for (const CapDef* d = list->first; d; d = d->next)
        ++n;
    return n;
}

TEST_F(CapDefTest, DefinitionsAreFoundByExactName)
{
    CapDef* pad = add(own_, "PAD", 100);
    EXPECT_EQ(Obj_FindCapDef(own_, "PAD"), pad);
    EXPECT_EQ(Obj_FindCapDef(own_, "pad"), nullptr);
    EXPECT_EQ(Obj_FindCapDef(own_, nullptr), nullptr);
    EXPECT_STREQ(Obj_NameOrEmpty(nullptr), "");
    EXPECT_STREQ(Obj_CapDefName(nullptr), "");
}

TEST_F(CapDefTest, AddedDefinitionsOfATakenNameGetNumberedNames)
{
    add(own_, "PAD", 100);
    CapDef* second = Obj_NewCapDef("PAD");
    addLine(second->items, 0, 0, 300, 0, 200);
    EXPECT_EQ(Obj_AddCapDefUnique(w_, own_, second), second);
    EXPECT_STREQ(second->name, "PAD_1");
    CapDef* third = Obj_NewCapDef("PAD");
    addLine(third->items, 0, 0, 500, 0, 200);
    EXPECT_EQ(Obj_AddCapDefUnique(w_, own_, third), third);
    EXPECT_STREQ(third->name, "PAD_2");
    EXPECT_EQ(countOf(own_), 3);
}

TEST_F(CapDefTest, AnEquivalentDefinitionIsUsedInsteadOfTheNewOne)
{
    CapDef* pad = add(own_, "PAD", 100);
    CapDef* copy = Obj_NewCapDef("PAD");
    addLine(copy->items, 0, 0, 100, 0, 200);
    EXPECT_EQ(Obj_AddCapDefUnique(w_, own_, copy), pad); // the copy is freed
    EXPECT_EQ(countOf(own_), 1);
}

TEST_F(CapDefTest, AUniqueNameIsAppendedEvenWhenAnEquivalentExists)
{
    add(own_, "PAD", 100);
    CapDef* other = Obj_NewCapDef("OTHER");
    addLine(other->items, 0, 0, 100, 0, 200);
    EXPECT_EQ(Obj_AddCapDefUnique(w_, own_, other), other);
    EXPECT_EQ(countOf(own_), 2);
}

// A name at the length limit must still take its counter (else the loop never finds a free name).
TEST_F(CapDefTest, ALongNameIsCutSoTheCounterFits)
{
    std::string longName(kCapDefNameSize - 1, 'L');
    add(own_, longName.c_str(), 100);
    CapDef* def = Obj_NewCapDef(longName.c_str());
    addLine(def->items, 0, 0, 300, 0, 200);
    Obj_AddCapDefUnique(w_, own_, def);
    std::string numbered(kCapDefNameSize - 3, 'L');
    numbered += "_1";
    EXPECT_EQ(std::string(def->name), numbered);
}

TEST_F(CapDefTest, ALibraryDefinitionIsCopiedIntoTheDesignOnce)
{
    CapDefList* library = Obj_DesignCapDefs(w_, 1);
    add(library, "LIB", 100)->anchorX = 7;
    w_->capLibraryIndex = 1;
    CapDef* first = Obj_GetCapDef(w_, "LIB");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Obj_FindCapDef(own_, "LIB"), first);
    EXPECT_EQ(first->anchorX, 7);
    EXPECT_EQ(first->items->count, 1);
    EXPECT_EQ(Obj_GetCapDef(w_, "LIB"), first);
    EXPECT_EQ(countOf(own_), 1);
    EXPECT_EQ(Obj_GetCapDef(w_, "NONE"), nullptr);
    EXPECT_EQ(Obj_GetCapDef(w_, ""), nullptr);
    w_->capLibraryIndex = 0;
}

TEST_F(CapDefTest, DeletingWithUnlinkKeepsTheListEndsRight)
{
    CapDef* a = add(own_, "A", 100);
    CapDef* b = add(own_, "B", 200);
    CapDef* c = add(own_, "C", 300);
    EXPECT_EQ(Obj_DeleteCapDef(w_, own_, b, 1), c);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(Obj_DeleteCapDef(w_, own_, c, 1), nullptr);
    EXPECT_EQ(own_->last, a);
    EXPECT_EQ(Obj_DeleteCapDef(w_, own_, a, 0), a); // kept, emptied
    EXPECT_EQ(a->items->count, 0);
    EXPECT_EQ(Obj_DeleteAllCapDefs(w_, own_), nullptr);
    EXPECT_EQ(own_->first, nullptr);
    EXPECT_EQ(own_->last, nullptr);
}

TEST_F(CapDefTest, RemoveDeletesADuplicateAndAnswersTheOriginal)
{
    CapDef* a = add(own_, "A", 100);
    CapDef* b = add(own_, "B", 100);
    CapDef* c = add(own_, "C", 300);
    EXPECT_EQ(Obj_RemoveCapDef(w_, own_, b), a);
    EXPECT_EQ(Obj_RemoveCapDef(w_, own_, c), nullptr);
    EXPECT_EQ(countOf(own_), 2);
}

TEST_F(CapDefTest, TransformSkipsANearlyFullTurnAndDropsTinyLinesWhenShrinking)
{
    SList* items = Node_NewList();
    addLine(items, 0, 0, 10000, 0, 100);
    Item* wide = addLine(items, 0, 0, 10000, 0, 200);
    Obj_TransformItems(items, 359.9995, 0, 1.0);
    EXPECT_EQ(Vtx_Last(Item_First(items)->line.vertices)->x, 10000);
    Obj_TransformItems(items, 0.0, 0, 0.5);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(Item_First(items), wide);
    EXPECT_EQ(wide->width, 200);
    EXPECT_EQ(Vtx_Last(wide->line.vertices)->x, 5000);
    Item_FreeList(items);
}

TEST_F(CapDefTest, ScalingHalvesWidthsAndKeepsWideEnoughLines)
{
    SList* items = Node_NewList();
    Item* line = addLine(items, 0, 0, 10000, 0, 200);
    Obj_ScaleItems(items, 0.5);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(line->width, 100);
    Obj_ScaleItems(items, 0.0); // not above 1e-6: nothing
    EXPECT_EQ(line->width, 100);
    Item_FreeList(items);
}

// Shrinking a thin rectangle rounded its sides onto one another: the polygon kept repeated corners
// that the design file's reader drops, so a saved design reopened without it (found by fuzzing the
// photoplot reader). Repeats go; a polygon or void left without area goes with them.
TEST_F(CapDefTest, ShrinkingDropsRepeatedCornersAndPolygonsLeftWithoutArea)
{
    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, 0, 0, 0};
    auto rect = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        return Item_AddPolygon(items, Vtx_ListFromBox(Box{x0, y1, x1, y0}), &attr, 1, 0);
    };
    Item* flat = rect(-500000, -100, 500000, 100);
    Item* square = rect(-500000, -500000, 500000, 500000);
    Item_AddPolygon(Item_GetPolyVoids(square, 1), Vtx_ListFromBox(Box{-1000, 100, 1000, -100}), &attr, -1, 0);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(Item_GetPolyVoids(square, 0)->count, 1);
    Obj_ScaleItems(items, 0.001);
    ASSERT_EQ(items->count, 1) << "the rectangle 0.2 units high is gone";
    EXPECT_EQ(Item_First(items), square);
    EXPECT_EQ(Vtx_ListCount(square->poly.outline), 5);
    EXPECT_EQ(Item_GetPolyVoids(square, 0)->count, 0) << "so is its flattened void";
    Item_FreeList(items);
}

// Enlarging must not wrap a width or a coordinate past the 32-bit range.
TEST_F(CapDefTest, ScalingClampsWhatWouldOverflow)
{
    SList* items = Node_NewList();
    Item* line = addLine(items, 0, 0, 700000000, 0, 700000000);
    Obj_ScaleItems(items, 100.0);
    EXPECT_GT(line->width, 0);
    EXPECT_GT(Vtx_Last(line->line.vertices)->x, 0);
    Item_FreeList(items);
}

// Corners that enlarging clamps onto the edge of the range repeat one another; they go as the
// design file's reader drops them, or the save would reopen to another polygon.
TEST_F(CapDefTest, EnlargingDropsTheCornersItClampsOntoOneAnother)
{
    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, 0, 0, 0};
    SList* outline = Node_NewList();
    for (auto [x, y] : {std::pair{0, 0}, {10000000, 0}, {10000000, 10000000}, {10000000, 20000000},
                        {0, 20000000}, {0, 0}})
        Vtx_Append(outline, x, y, 0);
    Item* tall = Item_AddPolygon(items, outline, &attr, 1, 0);
    Item* flat = Item_AddPolygon(items, Vtx_ListFromBox(Box{10000000, 11000000, 11000000, 10000000}), &attr, 1, 0);
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(flat, nullptr);
    Obj_ScaleItems(items, 100.0);
    ASSERT_EQ(items->count, 1) << "the square pushed wholly onto the corner of the range is gone";
    EXPECT_EQ(Item_First(items), tall);
    EXPECT_EQ(Vtx_ListCount(tall->poly.outline), 5) << "the two corners clamped onto the top right are one";
    for (Vertex* v = Vtx_First(tall->poly.outline); Vtx_Next(v); v = Vtx_Next(v))
        EXPECT_FALSE(v->x == Vtx_Next(v)->x && v->y == Vtx_Next(v)->y);
    Item_FreeList(items);
}

TEST_F(CapDefTest, MirrorModesFlipTheAxesAndKeepArcsCounterClockwise)
{
    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, 0, 0, 10};
    Item* arc = Item_AddArc(items, 0, 0, 100, 100, 0, 0, 100, &attr); // first quadrant
    Obj_TransformItems(items, 0.0, 1, 1.0);
    EXPECT_EQ(arc->arc.sx, 0);
    EXPECT_EQ(arc->arc.sy, 100);
    EXPECT_EQ(arc->arc.ex, -100);
    EXPECT_EQ(arc->arc.ey, 0);
    Obj_TransformItems(items, 0.0, 2, 1.0);
    EXPECT_EQ(arc->box.ymax, 0);
    EXPECT_EQ(arc->box.ymin, -100);
    Item_FreeList(items);
}

TEST_F(CapDefTest, TinyItemsAreNarrowStrokesOrSmallBoxes)
{
    SList* items = Node_NewList();
    EXPECT_EQ(Obj_IsTinyItem(addLine(items, 0, 0, 5000, 0, 126)), 1);
    EXPECT_EQ(Obj_IsTinyItem(addLine(items, 0, 0, 5000, 0, 127)), 0);
    EXPECT_EQ(Obj_IsTinyItem(Item_AddCircle(items, 0, 0, 63, nullptr)), 1);
    EXPECT_EQ(Obj_IsTinyItem(Item_AddCircle(items, 0, 0, 64, nullptr)), 0);
    EXPECT_EQ(Obj_IsTinyItem(nullptr), 0);
    Item_FreeList(items);
}

} // namespace

// A custom aperture's definition text names its definition after "nm:" up to the next blank, so
// a name keeps no blank: it would not read back. Lookups see the same name.
TEST(CapDefNames, BlanksBecomeUnderscoresAndLookupsFollow)
{
    CapDefList* list = Obj_NewCapDefList("lib");
    CapDef* def = Obj_AddCapDef(list, "My Pad\t2");
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(Obj_CapDefName(def), "My_Pad_2");
    EXPECT_EQ(Obj_FindCapDef(list, "My Pad 2"), def);
    EXPECT_EQ(Obj_FindCapDef(list, "My_Pad_2"), def);
    Obj_SetCapDefName(def, "Other name");
    EXPECT_STREQ(Obj_CapDefName(def), "Other_name");
    Obj_FreeCapDefList(nullptr, list);
}

// A line end in a name (an importer's block or macro name may hold one) ended the definition's
// record in the saved design, which the reader then refused.
TEST(CapDefNames, LineEndsBecomeUnderscores)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"A\nB", "A_B"}, {"C\rD", "C_D"}, {"E\r\nF", "E__F"}, {"\nLEAD", "_LEAD"}, {"G\vH", "G\vH"}};
    CapDefList* list = Obj_NewCapDefList("lib");
    for (const auto& c : cases) {
        CapDef* def = Obj_AddCapDef(list, c.given);
        EXPECT_STREQ(Obj_CapDefName(def), c.stored);
        EXPECT_EQ(Obj_FindCapDef(list, c.given), def);
    }
    Obj_FreeCapDefList(nullptr, list);
}
