// Padstacks: pads, equality, the table, names, usage, mirror images and the operations.
#include "design_test_fixture.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/padstack.h"
#include "core/ws_settings.h"
#include "model/pin.h"

namespace {

class PadstackTest : public DesignTest {
protected:
    Padstack* record(int32_t index) { return Pstk_GetByIndex(w_->padstacksA, index); }
};

TEST_F(PadstackTest, SetPadAddsReplacesAndRemovesEntries)
{
    Padstack* p = record(10);
    EXPECT_EQ(Pstk_SetPad(p, f_.top, -1), 1);
    EXPECT_EQ(p->firstPad, nullptr) << "-1 on a layer without entry adds nothing";
    Pstk_SetPad(p, f_.top, 1);
    Pstk_SetPad(p, f_.inner, 2);
    Pstk_SetPad(p, f_.bottom, 3);
    for (Layer* removed : {f_.inner, f_.bottom, f_.top}) {
        Pstk_SetPad(p, removed, -1);
        Pstk_SetPad(p, f_.silk, 4);
        EXPECT_EQ(p->lastPad->layer, f_.silk) << "the last entry stays right after a removal";
        Pstk_SetPad(p, f_.silk, -1);
    }
    EXPECT_EQ(p->firstPad, nullptr);
    EXPECT_EQ(p->lastPad, nullptr);
    EXPECT_EQ(Pstk_SetPad(nullptr, f_.top, 1), 0);
    EXPECT_EQ(Pstk_SetPad(p, nullptr, 1), 0);
}

TEST_F(PadstackTest, EqualityComparesPadsSpanAndToolFlag)
{
    Padstack* a = record(20);
    Padstack* b = record(21);
    Pstk_Copy(a, f_.viaPad);
    Pstk_Copy(b, f_.viaPad);
    Pstk_SetName(b, "OTHER");
    EXPECT_EQ(Pstk_Equals(a, b), 1) << "names do not count";
    Pstk_SetToolNumber(b, 4);
    EXPECT_EQ(Pstk_EqualPads(a, b), 0) << "one with the tool flag, one without";
    Pstk_ClearToolNumber(b);
    Pstk_SetPad(b, f_.silk, -1);
    EXPECT_EQ(Pstk_EqualPads(a, b), 1);
    b->tool2 = 9;
    EXPECT_EQ(Pstk_Equals(a, b), 0);
    EXPECT_EQ(Pstk_GetDrill(b), 9);
    EXPECT_EQ(Pstk_GetDrill(a), 1);
}

TEST_F(PadstackTest, TableIndexesAndRefusedNegativeIndexes)
{
    EXPECT_EQ(record(0)->index, 0);
    EXPECT_EQ(record(9999)->index, 9999);
    EXPECT_EQ(record(kPadstackTableSize), nullptr);
    EXPECT_EQ(record(-5), nullptr) << "a negative index is refused, not taken as record 0";
    Pstk_SetPadByIndex(w_, -1, 0, 3);
    EXPECT_EQ(record(0)->firstPad, nullptr);
    EXPECT_EQ(App_IsModified(w_, kEditorCam), 0);
    Pstk_SetPadByIndex(w_, 30, 0, 3);
    EXPECT_EQ(Pstk_PadAperture(record(30), f_.top), 3);
    EXPECT_STRNE(record(30)->name, "") << "a padstack without name is named";
    EXPECT_EQ(App_IsModified(w_, kEditorCam), 1);
}

// A table makes its records on first use. The records it has not made yet are new ones: the
// free-slot search and the equality searches must find them in index order, as they found the
// records of a table made whole, and every record made keeps its number and its place in the list.
TEST_F(PadstackTest, RecordsNotMadeYetAreFoundAsNewOnes)
{
    PadstackList* table = Pstk_NewTable();
    Padstack blank;
    Pstk_Init(&blank);
    Padstack* first = Pstk_FindFreeSlot(table);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(Pstk_FindEqual(table, &blank), first) << "a new padstack equals the first record";
    first->tool1 = 1;
    Padstack* second = Pstk_FindEqual(table, &blank);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 1) << "the next record, not made before, equals a new padstack";
    EXPECT_EQ(Pstk_FindEqualPads(table, &blank), first) << "tools do not count for the pads";
    Pstk_SetPad(second, f_.top, 3);
    Pstk_SetPad(first, f_.top, 3);
    EXPECT_EQ(Pstk_FindEqualPads(table, &blank)->index, 2);
    EXPECT_EQ(Pstk_FindFreeSlot(table)->index, 2);
    EXPECT_EQ(Pstk_FirstWithTool(table), 0);
    EXPECT_EQ(Pstk_GetByIndex(table, 9999)->index, 9999);
    int32_t next = 0;
    for (Padstack* p = table->first; p; p = p->next)
        EXPECT_EQ(p->index, next++);
    EXPECT_EQ(next, kPadstackTableSize);
    for (Padstack* p = table->first; p; p = p->next)
        p->used = 1;
    EXPECT_EQ(Pstk_FindFreeSlot(table), nullptr) << "the table holds 10,000 records, no more";
    EXPECT_EQ(Pstk_Append(table), nullptr);
    Pstk_Free(&blank);
    Pstk_FreeTable(table);
}

// Whether any record is unused counts the records not made yet, which are unused.
TEST_F(PadstackTest, AnyUnusedCountsRecordsNotMadeYet)
{
    for (Padstack* p = w_->padstacksA->first; p; p = p->next)
        p->used = 1;
    EXPECT_EQ(Pstk_AnyUnused(w_), 1);
    Pstk_GetByIndex(w_->padstacksA, kPadstackTableSize - 1);
    for (Padstack* p = w_->padstacksA->first; p; p = p->next)
        p->used = 1;
    EXPECT_EQ(Pstk_AnyUnused(w_), 0);
}

TEST_F(PadstackTest, EmptyPadstackKeepsAnEmptyName)
{
    Padstack* p = record(40);
    Pstk_SetPad(p, f_.top, 5);
    p->firstPad->aperture = -1;
    EXPECT_EQ(Pstk_IsEmpty(p), 1);
    Pstk_AutoName(w_, p);
    EXPECT_STREQ(p->name, "");
    Pstk_SetToolNumber(p, 0);
    EXPECT_EQ(p->toolFlag, 0);
    EXPECT_EQ(Pstk_SpansLayer(w_, p, f_.silk), 1) << "span -1 spans every layer";
}

TEST_F(PadstackTest, UsageAndPurgeOfUnusedRecords)
{
    Pstk_MarkUsed(w_);
    EXPECT_EQ(f_.viaPad->used, 1) << "vias use it";
    EXPECT_EQ(f_.pinPad->used, 1) << "the padstack pins of the shared part's components use it";
    Padstack* spare = record(50);
    Pstk_SetPad(spare, f_.top, 1);
    Pstk_PurgeUnused(w_);
    EXPECT_EQ(spare->firstPad, nullptr);
    EXPECT_NE(f_.viaPad->firstPad, nullptr);
    EXPECT_EQ(Pstk_IndexInUse(w_, 1), 1);
    EXPECT_EQ(Pstk_IndexInUse(w_, 2), 0) << "only own pins of TYPE 0 components count";
}

TEST_F(PadstackTest, MirrorImageSwapsPairedLayers)
{
    Padstack* p = record(60);
    Pstk_SetPad(p, f_.top, 7);
    Pstk_SetPad(p, f_.inner, 8);
    Padstack* mirrored = Pstk_FindOrCreateMirrored(w_, p);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_NE(mirrored, p);
    EXPECT_EQ(Pstk_PadAperture(mirrored, f_.bottom), 7);
    EXPECT_EQ(Pstk_PadAperture(mirrored, f_.top), -1);
    EXPECT_EQ(Pstk_PadAperture(mirrored, f_.inner), 8) << "a layer paired with itself keeps its pad";
    EXPECT_EQ(Pstk_FindOrCreateMirrored(w_, p), mirrored) << "found again, not made twice";
}

TEST_F(PadstackTest, PadstackWithoutOneLayersPad)
{
    Padstack* without = Pstk_WithoutLayerPad(w_, f_.viaPad, f_.inner);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(Pstk_PadAperture(without, f_.inner), -1);
    EXPECT_EQ(Pstk_PadAperture(without, f_.top), 10);
    EXPECT_EQ(without->used, 1);
    EXPECT_EQ(Pstk_WithoutLayerPad(w_, f_.viaPad, f_.inner), without);
}

// A free record filled by a mirror image or a padstack without one layer's pad must be emptied
// again by undo and filled again by redo; unjournalled, undo left the filled record behind.
TEST_F(PadstackTest, FreeRecordsFilledByMirrorImagesAndReducedPadstacksAreUndone)
{
    Padstack* p = record(60);
    Pstk_SetPad(p, f_.top, 7);
    Pstk_SetPad(p, f_.inner, 8);
    roundTrip([&] { EXPECT_NE(Pstk_FindOrCreateMirrored(w_, p), nullptr); });
    roundTrip([&] { EXPECT_NE(Pstk_WithoutLayerPad(w_, f_.viaPad, f_.inner), nullptr); });
}

// The plated padstack equal to an unplated one: an equal plated record of the table (marked used,
// undone with the step), else a plated copy in a free record; a plated padstack is its own.
TEST_F(PadstackTest, PlatedVariantReusesAnEqualPlatedRecordOrRegistersACopy)
{
    EXPECT_EQ(Pstk_PlatedVariant(w_, f_.viaPad), f_.viaPad);
    EXPECT_EQ(Pstk_PlatedVariant(w_, nullptr), nullptr);
    Padstack* twin = record(32);
    Pstk_Copy(twin, f_.viaPad);
    twin->tool1 = 77;
    Pstk_SetUsed(twin, 0);
    Padstack* hole = record(33);
    Pstk_Copy(hole, twin);
    Pstk_SetNonPlated(hole);
    roundTrip([&] { EXPECT_EQ(Pstk_PlatedVariant(w_, hole), twin) << "the equal plated record, not a copy"; });
    EXPECT_EQ(twin->used, 1);
    Padstack* other = record(34);
    Pstk_Copy(other, hole);
    other->tool1 = 78;
    Padstack* copy = nullptr;
    roundTrip([&] { copy = Pstk_PlatedVariant(w_, other); });
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, other);
    EXPECT_EQ(Pstk_IsPlated(copy), 1);
    EXPECT_EQ(copy->tool1, 78);
    EXPECT_EQ(Pstk_EqualPads(copy, other), 1);
    EXPECT_EQ(copy->used, 1);
    EXPECT_EQ(Pstk_IsNonPlated(other), 1) << "the unplated record stays as it was";
}

TEST_F(PadstackTest, DrillOperationsSetToolsAndPlating)
{
    Pstk_SetToolsNonPlated(w_, 5, 3, 4);
    EXPECT_EQ(Pstk_IsNonPlated(record(5)), 1);
    EXPECT_EQ(record(5)->tool2, 4);
    Pstk_SetDrillPlated(w_, 5, 6, 0);
    EXPECT_EQ(Pstk_IsPlated(record(5)), 1);
    EXPECT_EQ(Pstk_GetDrill(record(5)), 6);
    Pstk_SetNameOp(w_, 5, "A_VERY_LONG_PADSTACK_NAME");
    EXPECT_STREQ(record(5)->name, "A_VERY_LONG_PAD");
    Pstk_SetPadByDcodeOp(w_, 5, 3, 10);
    EXPECT_EQ(Pstk_PadAperture(record(5), f_.bottom), 0) << "D10 is index 0";
    Pstk_SetPadByDcodeOp(w_, 5, 3, 5);
    EXPECT_EQ(Pstk_PadAperture(record(5), f_.bottom), 0) << "D5 is no D-code: nothing changes";
    Pstk_SelectCurrentOp(w_, 5);
    EXPECT_EQ(w_->view->currentPadstack, record(5));
    Pstk_SelectCurrentOp(w_, -2);
    EXPECT_EQ(w_->view->currentPadstack, record(5));
}

} // namespace
