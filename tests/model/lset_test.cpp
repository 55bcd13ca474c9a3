/*
 * Exercises layer sets, the numbered and ordered groups of layers kept in the design, and the
 * padstacks that use them as spans. Sets are reached through list(), and the helper set fills one
 * by position, so the order of its arguments matters to the tests. The functions ending in Op take
 * the workspace with set and layer numbers, while the others work on the objects directly.
 * Simulated memory shortage shows which setters need memory and what they leave behind when they
 * get none.
 */
#include "design_test_fixture.h"

#include <string>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/text_style.h"

namespace {

class LayerSetTest : public DesignTest {
protected:
    LayerSetHead* list() { return LSet_DesignList(w_); }
    // Positions count from 1 in the order given. With no layers the set exists but stays empty, a
    // case that the search for a free number depends on.
    LayerSet* set(int32_t number, std::initializer_list<Layer*> layers)
    {
        LayerSet* s = LSet_GetOrCreate(list(), number);
        int32_t position = 1;
        for (Layer* l : layers)
            LSet_SetMember(s, position++, l);
        return s;
    }
};

// A member, a pad or a variable's value that memory is short for is answered as not set (a reader
// refuses its file on it), and nothing changed; what needs no memory still answers as set.
TEST_F(LayerSetTest, SettersAnswerShortMemoryAndChangeNothing)
{
    LayerSet* s = set(1, {f_.top});
    Padstack* p = Pstk_GetByIndex(w_->padstacksA, 10);
    ASSERT_NE(p, nullptr);
    TextVar* v = TextVar_New("job");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(TextVar_SetValue(v, "1234"));
    Mem_FailTryAllocationAfter(1);
    EXPECT_FALSE(LSet_SetMember(s, 2, f_.bottom));
    // The armed failure has been used up, which proves that adding a member did ask for memory.
    EXPECT_EQ(Mem_TryAllocationsLeft(), 0);
    EXPECT_EQ(LSet_CountMembers(s), 1);
    Mem_FailTryAllocationAfter(1);
    EXPECT_TRUE(LSet_SetMember(s, 1, f_.inner)) << "a position held takes the layer without memory";
    EXPECT_EQ(s->first->layer, f_.inner);
    // The failure armed before the last LSet_SetMember is still pending, since that call took no
    // memory; this one meets it.
    EXPECT_EQ(Pstk_SetPad(p, f_.top, 1), 0);
    EXPECT_EQ(Mem_TryAllocationsLeft(), 0);
    EXPECT_EQ(Pstk_PadAperture(p, f_.top), -1) << "no pad";
    Mem_FailTryAllocationAfter(1);
    EXPECT_FALSE(TextVar_SetValue(v, "5678"));
    // The earlier "1234" is gone as well: a failed change does not bring the old value back.
    EXPECT_EQ(v->value, nullptr) << "left without a value";
    EXPECT_TRUE(TextVar_SetValue(v, "")) << "an empty value needs no memory";
    EXPECT_TRUE(TextVar_SetValue(nullptr, "5678")) << "no entry: nothing to set, no memory short";
    // Zero switches the simulated shortage off.
    Mem_FailTryAllocationAfter(0);
    EXPECT_TRUE(TextVar_SetValue(v, "5678"));
    EXPECT_STREQ(v->value, "5678");
    EXPECT_EQ(Pstk_SetPad(p, f_.top, 1), 1);
    EXPECT_EQ(Pstk_PadAperture(p, f_.top), 1);
    // The variable was made for this test alone, so the test frees it.
    TextVar_Free(v);
}

TEST_F(LayerSetTest, NewSetIsNamedByItsNumber)
{
    LayerSet* s = LSet_GetOrCreate(list(), 5);
    EXPECT_STREQ(s->name, "LyrSet_5");
    EXPECT_EQ(LSet_GetOrCreate(list(), 0), nullptr) << "numbers start at 1";
    EXPECT_EQ(LSet_GetType(nullptr), kLSetNoType);
}

TEST_F(LayerSetTest, FirstFreeNumberSkipsUsedSets)
{
    // A missing list answers -1, while an empty one answers 1, the lowest number.
    EXPECT_EQ(LSet_FirstFreeNumber(nullptr), -1);
    EXPECT_EQ(LSet_FirstFreeNumber(list()), 1);
    set(1, {f_.top});
    set(2, {});
    set(4, {f_.bottom});
    EXPECT_EQ(LSet_FirstFreeNumber(list()), 2) << "set 2 is empty";
    LSet_SetMember(LSet_Find(list(), 2), 1, f_.inner);
    EXPECT_EQ(LSet_FirstFreeNumber(list()), 3);
    set(3, {f_.plane});
    // With sets 1 to 4 all holding layers, the next number is the first without a set.
    EXPECT_EQ(LSet_FirstFreeNumber(list()), 5);
}

TEST_F(LayerSetTest, MemberOfAMissingLayerNamesNoLayerAndReadersSkipIt)
{
    // The design has no layer 42. The member is still made at position 1, but with a null layer,
    // so readers pass over it and the position counts as free.
    LSet_SetLayerOp(w_, 1, 1, 42);
    LSet_SetLayerOp(w_, 1, 2, Layer_GetNumber(f_.top));
    LayerSet* s = LSet_Find(list(), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->first->layer, nullptr);
    EXPECT_EQ(LSet_FirstMember(s)->layer, f_.top);
    EXPECT_EQ(LSet_CountMembers(s), 1);
    EXPECT_EQ(LSet_FirstFreePosition(s), 1);
}

TEST_F(LayerSetTest, ViewShowsOnlyTheSetsLayersAndActivatesTheFirst)
{
    // Layer 3 is the bottom layer and layer 1 the inner one. The first position decides which
    // becomes active, not the lower number.
    LSet_SetLayerOp(w_, 2, 1, 3);
    LSet_SetLayerOp(w_, 2, 2, 1);
    LSet_ViewOp(w_, 2);
    for (Layer* l = w_->layers->head; l; l = l->next) {
        bool member = l == f_.bottom || l == f_.inner;
        EXPECT_EQ(Layer_GetState(l), member ? kLayerShown : kLayerHidden) << Layer_GetName(l);
    }
    EXPECT_EQ(w_->drawAttr->layer, f_.bottom);
    LSet_ViewOp(w_, 9);
    EXPECT_EQ(w_->drawAttr->layer, f_.bottom) << "a missing set changes nothing";
}

TEST_F(LayerSetTest, AddReplacesTheSetAndDeleteRemovesIt)
{
    set(1, {f_.top, f_.inner});
    LSet_AddOp(w_, 1, kLSetBlindBuried, "BB");
    // Looked up again after the operation, so the test does not rely on the old set object being
    // reused.
    LayerSet* s = LSet_Find(list(), 1);
    EXPECT_STREQ(s->name, "BB");
    EXPECT_EQ(s->type, kLSetBlindBuried);
    EXPECT_TRUE(LSet_IsEmpty(s));
    LSet_SetDrillOp(w_, 1, Layer_GetNumber(f_.nc));
    EXPECT_EQ(s->drillLayer, f_.nc);
    LSet_DeleteOp(w_, 1);
    EXPECT_EQ(LSet_Find(list(), 1), nullptr);
}

TEST_F(LayerSetTest, ForgettingALayerRenumbersTheSetsAndClearsDrillLayers)
{
    // Inner stands at position 2 and bottom at 3, so bottom moves up to 2 once inner is forgotten.
    LayerSet* s = set(1, {f_.top, f_.inner, f_.bottom});
    s->drillLayer = f_.nc;
    LSet_SetThruDrillOp(w_, Layer_GetNumber(f_.nc));
    LSet_ForgetLayer(w_, f_.inner);
    EXPECT_EQ(LSet_PositionOfLayer(s, f_.bottom), 2);
    // This layer is no member of the set, yet two places still name it: the set's own drill layer
    // and the through drill of the whole list.
    LSet_ForgetLayer(w_, f_.nc);
    EXPECT_EQ(s->drillLayer, nullptr);
    EXPECT_EQ(list()->thruDrill, nullptr);
}

TEST_F(LayerSetTest, SameSetMatchesTypeDrillAndLayerOrder)
{
    LayerSet* a = set(1, {f_.top, f_.bottom});
    // The probe is not entered in the design's list, so it cannot be found as its own match and
    // has to be freed here.
    LayerSet* probe = LSet_New();
    LSet_CopyInto(a, probe);
    EXPECT_EQ(LSet_FindSame(list(), probe), a);
    // The probe now has the same two layers in reverse order, which is enough to make it a
    // different set.
    LSet_SetMember(probe, 1, f_.bottom);
    LSet_SetMember(probe, 2, f_.top);
    EXPECT_EQ(LSet_FindSame(list(), probe), nullptr);
    LSet_Free(probe);
}

TEST_F(LayerSetTest, PadstackSpansTheLayersOfItsBlindAndBuriedSet)
{
    set(3, {f_.top, f_.inner})->type = kLSetBlindBuried;
    // The span of a padstack is the number of a layer set, here the set 3 made above.
    f_.viaPad->layerSpan = 3;
    EXPECT_TRUE(Pstk_SpansLayer(w_, f_.viaPad, f_.inner));
    EXPECT_FALSE(Pstk_SpansLayer(w_, f_.viaPad, f_.bottom));
    EXPECT_TRUE(Pstk_SpansTopLayer(w_, f_.viaPad));
    EXPECT_EQ(LSet_NumberOfTypeWithLayer(w_, f_.inner, kLSetBlindBuried), 3);
}

TEST_F(LayerSetTest, LabelsAndTheirParse)
{
    char buffer[64];
    LayerSet* s = LSet_GetOrCreate(list(), 12);
    EXPECT_STREQ(LSet_FormatLabel(s, buffer, sizeof buffer), "LS12: LyrSet_12");
    EXPECT_EQ(LSet_ParseLabel(buffer), 12);
    // A layer label starts with "L" alone and is not taken for a set label.
    EXPECT_EQ(LSet_ParseLabel("L12: x"), -1);
    LSet_SetName(s, "a name that is far too long");
    EXPECT_EQ(std::string(s->name).size(), 15u);
}

} // namespace
