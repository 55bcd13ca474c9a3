// The D-code table: numbering, entries, usage, the iterator, and the remapping form of loads.
#include <string>
#include <vector>

#include "apertures/ap_iter.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_warn.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"

namespace {

Aperture* newRound(int32_t d)
{
    Aperture* ap = Ap_NewOfType(kApTypeRound);
    Ap_SetSizeX(ap, d);
    return ap;
}

// A table of its own (no workspace, nothing journalled).
class DcodeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApTest_OpenCatalogue();
        t = Dcode_NewTable();
        ASSERT_TRUE(t->SetCapacity(kDcodeCapacity));
    }
    void TearDown() override { Dcode_FreeTable(t); }

    // Puts a new round of the diameter at the index (the table takes it).
    void put(int32_t index, int32_t d)
    {
        Aperture* ap = newRound(d);
        ASSERT_TRUE(t->PutAt(index, &ap));
    }
    DcodeTable* t = nullptr;
};

TEST(DcodeNumbering, IndexesAndNumbersMapBothWays)
{
    struct Row {
        int32_t index;
        int32_t number;
    } rows[] = {{0, 10}, {9, 19}, {10, 70}, {11, 71}, {12, 20}, {21, 29}, {22, 72},
                {23, 73}, {24, 30}, {63, 69}, {64, 74}, {9989, 9999}};
    for (const Row& r : rows) {
        EXPECT_EQ(ApBase_DcodeIndexToNumber(r.index), r.number) << r.index;
        EXPECT_EQ(ApBase_DcodeNumberToIndex(r.number), r.index) << r.number;
    }
    for (int32_t number : {9, 0, -1, 10000, 123456})
        EXPECT_EQ(ApBase_DcodeNumberToIndex(number), -1) << number;
    std::vector<bool> seen(10000, false);
    for (int32_t i = 0; i < kDcodeCapacity; ++i) {
        int32_t n = ApBase_DcodeIndexToNumber(i);
        ASSERT_GE(n, 10);
        ASSERT_LE(n, 9999);
        ASSERT_FALSE(seen[n]) << "number " << n << " given twice";
        seen[n] = true;
        ASSERT_EQ(ApBase_DcodeNumberToIndex(n), i);
    }
}

TEST_F(DcodeTableTest, EmptyTableHasNothingDefinedOrUsed)
{
    EXPECT_EQ(t->highestDefined, -1);
    EXPECT_EQ(t->highestUsed, -1);
    EXPECT_TRUE(Dcode_IsEmpty(t));
    EXPECT_EQ(Dcode_FirstFreeIndex(t), 0);
    EXPECT_EQ(Dcode_GetType(t, 5), kApTypeNull);
    EXPECT_EQ(Dcode_GetAperture(t, kDcodeCapacity), nullptr);
    EXPECT_EQ(Dcode_GetAperture(t, 10), ApBase_NullAperture()) << "an entry never written reads as the shared null aperture";
}

TEST_F(DcodeTableTest, PutAtOwnsAndReplacesAndRemoveLowersTheHighest)
{
    put(3, 1000);
    put(7, 2000);
    EXPECT_EQ(t->highestDefined, 7);
    Aperture* same = t->GetAperture(7);
    EXPECT_TRUE(t->PutAt(7, &same)) << "the aperture already there";
    EXPECT_EQ(t->GetAperture(7), same);
    put(7, 3000);
    EXPECT_EQ(Dcode_GetSizeX(t, 7), 3000);
    EXPECT_TRUE(Dcode_Remove(t, 7));
    EXPECT_EQ(t->highestDefined, 3);
    EXPECT_TRUE(Dcode_Remove(t, 7)) << "an undefined entry";
    EXPECT_FALSE(Dcode_Remove(t, -1));
    Aperture* none = nullptr;
    EXPECT_FALSE(t->PutAt(2, &none));
    EXPECT_FALSE(t->PutAt(2, nullptr));
    Aperture* null = ApBase_NullAperture();
    EXPECT_TRUE(t->PutAt(3, &null));
    EXPECT_EQ(t->highestDefined, -1);
}

TEST_F(DcodeTableTest, AddStoresACloneAndFindOrAddReusesEqualOnes)
{
    Aperture* ap = newRound(5000);
    int32_t a = Dcode_Add(t, ap);
    EXPECT_EQ(a, 0);
    EXPECT_NE(t->GetAperture(a), ap);
    EXPECT_EQ(Dcode_FindOrAdd(t, ap, -1), a);
    EXPECT_EQ(Dcode_FindEqual(t, ap, a), -1) << "the skipped index";
    Ap_SetSizeX(ap, 6000);
    EXPECT_EQ(Dcode_FindOrAdd(t, ap, -1), 1);
    Ap_Delete(ap);
    EXPECT_EQ(Dcode_Add(t, nullptr), -1);
    EXPECT_EQ(Dcode_Add(nullptr, ap), -1);
}

TEST_F(DcodeTableTest, UsedFlagsAndFirstUsedUndefined)
{
    put(0, 1000);
    EXPECT_EQ(t->SetUsed(4, 0), t->SetUsed(4, 0));
    EXPECT_EQ(t->highestUsed, 4) << "a flag of 0 still raises highestUsed";
    Dcode_MarkUsed(t, 6);
    EXPECT_EQ(Dcode_FirstUsedUndefined(t), 6);
    EXPECT_TRUE(Dcode_HasUsedUndefined(t));
    Dcode_MarkUsed(t, 20000);
    t->ClearUsed(6);
    EXPECT_EQ(t->highestUsed, -1) << "no used flag is left below";
    EXPECT_FALSE(Dcode_HasUsedUndefined(t));
    EXPECT_EQ(Dcode_HighestIndex(t), 0);
}

TEST_F(DcodeTableTest, IteratorFiltersAndBounds)
{
    put(2, 1000);
    put(15, 1000);
    Dcode_MarkUsed(t, 15);
    Dcode_MarkUsed(t, 20);
    struct Row {
        int32_t definition;
        int32_t usage;
        std::vector<int32_t> indexes;
    } rows[] = {
        {1, 0, {2, 15}},
        {1, 1, {15}},
        {-1, 1, {20}},
        {1, -1, {2}},
        {2, 0, {}},
        {0, 2, {}},
    };
    for (const Row& r : rows) {
        ApIter it;
        ApIter_InitFiltered(&it, t, r.definition, r.usage);
        std::vector<int32_t> got;
        for (int32_t i = ApIter_First(&it); i >= 0; i = ApIter_Next(&it))
            got.push_back(i);
        EXPECT_EQ(got, r.indexes) << r.definition << " " << r.usage;
    }
    ApIter it;
    ApIter_InitFiltered(&it, t, 0, 0);
    EXPECT_EQ(ApIter_Last(&it), kDcodeCapacity - 1);
    EXPECT_EQ(ApIter_Next(&it), -1);
}

// While remapping, a file index that names an aperture equal to one in the table is read as that
// table index, and new apertures land in free entries without disturbing the design's.
TEST_F(ApDesignTest, RemapTableReusesEqualAperturesDuringALoad)
{
    Aperture* r50 = newRound(635000);
    Aperture* s60 = Ap_NewOfType(kApTypeSquare);
    ASSERT_TRUE(table->PutAt(0, &r50));
    ASSERT_TRUE(table->PutAt(1, &s60));
    Dcode_StartRemap(f.w);
    DcodeTable* loading = Dcode_TableOf(f.w);
    ASSERT_TRUE(Dcode_IsRemapping(loading));
    // The file: D10 round 50 (equal to ours), D11 round 50 again, D12 round 70 (new).
    Aperture* fileAps[] = {newRound(635000), newRound(635000), newRound(889000)};
    for (int32_t file = 0; file < 3; ++file)
        ASSERT_TRUE(loading->PutAt(file, &fileAps[file])) << file;
    EXPECT_EQ(Dcode_MapIndex(loading, 0), 0);
    EXPECT_EQ(Dcode_MapIndex(loading, 1), 0) << "the equal round is reused";
    EXPECT_EQ(Dcode_MapIndex(loading, 2), 2) << "an undefined entry takes the new aperture";
    EXPECT_EQ(fileAps[1], loading->GetAperture(0));
    Dcode_MarkUsed(loading, 1);
    EXPECT_TRUE(Dcode_IsUsed(loading, 0));
    EXPECT_EQ(Dcode_MapIndex(loading, -1), -1);
    EXPECT_EQ(Dcode_MapIndex(loading, kDcodeCapacity), -1);
    Dcode_EndRemap(f.w);
    table = Dcode_TableOf(f.w);
    EXPECT_FALSE(Dcode_IsRemapping(table));
    EXPECT_EQ(table->highestDefined, 2);
    EXPECT_EQ(Dcode_GetType(table, 1), kApTypeSquare);
    EXPECT_EQ(Dcode_MapIndex(table, 7), 7);
}

// A load starts its remapping table without a highest used index although the flags of the table
// it took over stay set; clearing every flag afterwards, and copying the table, must still reach
// those flags, which lie above every index the table has since been told of.
// Memory short for any of a remap's three blocks: the start answers so and the table stays plain
// (each block had is given back); once started, the end needs no memory of its own, so a short
// end never leaves the table remapping for the next read.
TEST_F(ApDesignTest, RemapShortOfMemoryAnswersSoAndItsEndNeverFails)
{
    const int64_t data = Mem_DataTotal();
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        Mem_FailTryAllocationAfter(n);
        EXPECT_FALSE(Dcode_StartRemap(f.w));
        Mem_FailTryAllocationAfter(0);
        EXPECT_EQ(Dcode_TableOf(f.w), table);
        EXPECT_FALSE(Dcode_IsRemapping(table));
        EXPECT_EQ(Mem_DataTotal(), data);
    }
    ASSERT_TRUE(Dcode_StartRemap(f.w));
    EXPECT_TRUE(Dcode_StartRemap(f.w)) << "a table remapping already remaps";
    Mem_FailTryAllocationAfter(1);
    Dcode_EndRemap(f.w);
    EXPECT_EQ(Mem_TryAllocationsLeft(), 1) << "the end took no memory";
    Mem_FailTryAllocationAfter(0);
    table = Dcode_TableOf(f.w);
    EXPECT_FALSE(Dcode_IsRemapping(table));
    EXPECT_EQ(Mem_DataTotal(), data);
    // A remap the workspace ends with (a read cut short) gives its end's block back with it (the
    // leak check of the run counts it).
    ASSERT_TRUE(Dcode_StartRemap(f.w));
}

TEST_F(ApDesignTest, UsedFlagsALoadTookOverAreClearedAndCopied)
{
    Dcode_MarkUsed(table, 900);
    Dcode_StartRemap(f.w);
    DcodeTable* loading = Dcode_TableOf(f.w);
    ASSERT_TRUE(Dcode_IsRemapping(loading));
    EXPECT_EQ(loading->highestUsed, -1);
    EXPECT_EQ(loading->entries[900].used, 1);
    Dcode_EndRemap(f.w);
    table = Dcode_TableOf(f.w);
    DcodeTable* copy = Dcode_CopyTable(table);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Dcode_IsUsed(copy, 900));
    Dcode_FreeTable(copy);
    table->ClearUsedAll();
    EXPECT_FALSE(Dcode_IsUsed(table, 900));
    Dcode_MarkUsed(table, 5);
    table->ClearUsedAll();
    EXPECT_FALSE(Dcode_IsUsed(table, 5)) << "a flag set after a clear is cleared again";
}

TEST_F(ApDesignTest, RemapAddAndFindOrAddMappedPickFreeFileIndexes)
{
    Aperture* r50 = newRound(635000);
    ASSERT_TRUE(table->PutAt(0, &r50));
    Dcode_StartRemap(f.w);
    auto* loading = static_cast<DcodeRemapTable*>(Dcode_TableOf(f.w));
    Aperture* probe = newRound(635000);
    int32_t file = loading->FindOrAddMapped(probe);
    EXPECT_EQ(Dcode_MapIndex(loading, file), 0);
    Ap_SetSizeX(probe, 100000);
    int32_t added = loading->Add(probe);
    ASSERT_GE(added, 0);
    EXPECT_TRUE(Ap_Equals(loading->GetAperture(added), probe));
    Ap_Delete(probe);
    Dcode_ResetRemap(loading);
    EXPECT_EQ(Dcode_MapIndex(loading, added), added);
    Dcode_EndRemap(f.w);
}

// What a reader in the middle of a file asks: an index for an equal or new aperture, in the file's
// numbering (passed through the remapping as its own D-codes are) or in the table's (taken by
// objects as it is). An equal aperture at table index 0 is found, not added again.
TEST_F(ApDesignTest, FindOrAddGivesFileOrTableIndexesAsTheReaderNeedsThem)
{
    Aperture* r50 = newRound(635000);
    ASSERT_TRUE(table->PutAt(0, &r50));
    Aperture* probe = newRound(635000);
    EXPECT_EQ(Dcode_FindOrAddTableIndex(table, probe), 0) << "a plain table: FindOrAdd";
    EXPECT_EQ(Dcode_FindOrAddFileIndex(table, probe), 0);
    Dcode_StartRemap(f.w);
    DcodeTable* loading = Dcode_TableOf(f.w);
    Aperture* other = newRound(100000);
    ASSERT_TRUE(loading->PutAt(0, &other)) << "the file's D10 differs: it goes elsewhere";
    const int32_t highest = loading->highestDefined;
    EXPECT_EQ(Dcode_FindOrAddTableIndex(loading, probe), 0) << "the table's own round 50";
    const int32_t file = Dcode_FindOrAddFileIndex(loading, probe);
    EXPECT_NE(file, 0) << "file index 0 stands for the file's round";
    EXPECT_EQ(Dcode_MapIndex(loading, file), 0);
    EXPECT_EQ(loading->highestDefined, highest) << "nothing was added";
    Ap_SetSizeX(probe, 200000);
    const int32_t added = Dcode_FindOrAddTableIndex(loading, probe);
    ASSERT_GE(added, 0);
    EXPECT_TRUE(Ap_Equals(loading->DcodeTable::GetAperture(added), probe)) << "a new aperture is added";
    EXPECT_EQ(Dcode_MapIndex(loading, Dcode_FindOrAddFileIndex(loading, probe)), added);
    Ap_Delete(probe);
    EXPECT_EQ(Dcode_FindOrAddTableIndex(nullptr, nullptr), -1);
    Dcode_EndRemap(f.w);
    table = Dcode_TableOf(f.w);
}

// A full table: a file index whose aperture finds no room stands for no entry until the reset,
// so its objects never take the aperture of the table's entry of that index.
TEST_F(ApDesignTest, AFileIndexWithoutRoomInAFullTableStandsForNoEntry)
{
    for (int32_t i = 0; i < table->capacity; ++i) {
        Aperture* ap = newRound(1000 + i);
        ASSERT_TRUE(table->PutAt(i, &ap));
    }
    Dcode_StartRemap(f.w);
    DcodeTable* loading = Dcode_TableOf(f.w);
    Aperture* fresh = newRound(500);
    EXPECT_FALSE(loading->PutAt(3, &fresh));
    Ap_Delete(fresh);
    EXPECT_EQ(Dcode_MapIndex(loading, 3), -1);
    EXPECT_EQ(loading->GetAperture(3), nullptr);
    Aperture* equal = newRound(1004);
    EXPECT_TRUE(loading->PutAt(5, &equal)) << "an equal aperture needs no room";
    EXPECT_EQ(Dcode_MapIndex(loading, 5), 4);
    Dcode_ResetRemap(loading);
    EXPECT_EQ(Dcode_MapIndex(loading, 3), 3);
    Dcode_EndRemap(f.w);
    table = Dcode_TableOf(f.w);
}

TEST_F(DcodeTableTest, TypeLabelsAndListRowsOfInvalidIndexesAreEmpty)
{
    put(10, 635000);
    char row[100] = "unchanged";
    Dcode_ListRow(t, 10, row, sizeof row, 0, 10);
    EXPECT_STREQ(row, "D70   Round 50.0");
    EXPECT_STREQ(Dcode_GetTypeText(t, -3), "");
    EXPECT_STREQ(Dcode_GetTypeText(t, kDcodeCapacity), "");
    Dcode_ListRow(nullptr, 10, row, sizeof row, 0, 10);
    EXPECT_STREQ(row, "D70   Round 50.0");
}

TEST_F(DcodeTableTest, CopyIsDeepAndKeepsUsedFlags)
{
    put(4, 1000);
    Dcode_MarkUsed(t, 4);
    Dcode_MarkUsed(t, 9);
    DcodeTable* copy = Dcode_CopyTable(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetAperture(4), t->GetAperture(4));
    EXPECT_TRUE(Ap_Equals(copy->GetAperture(4), t->GetAperture(4)));
    EXPECT_TRUE(Dcode_IsUsed(copy, 9));
    EXPECT_EQ(copy->highestDefined, 4);
    Dcode_FreeTable(copy);
}

// A table freed for the workspace leaves its array to the next one of the same capacity: that one
// starts as a new table does, every entry undefined and every flag clear, whatever the freed one
// held (apertures, used flags, a stray pointer to the shared null aperture above its highest).
TEST_F(ApDesignTest, ATableMadeAfterOneFreedStartsAsANewOne)
{
    DcodeTable* first = Dcode_NewTableFor(f.w, kDcodeCapacity);
    ASSERT_NE(first, nullptr);
    Aperture* ap = newRound(1000);
    ASSERT_TRUE(first->PutAt(7, &ap));
    first->MarkUsed(7);
    first->MarkUsed(kDcodeCapacity - 1);
    first->entries[kDcodeCapacity - 2].aperture = ApBase_NullAperture();
    const DcodeEntry* array = first->entries;
    Dcode_FreeTableFor(f.w, first);

    DcodeTable* second = Dcode_NewTableFor(f.w, kDcodeCapacity);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->entries, array) << "the freed table's array, not a new one";
    EXPECT_EQ(second->capacity, kDcodeCapacity);
    EXPECT_EQ(second->highestDefined, -1);
    EXPECT_EQ(second->highestUsed, -1);
    EXPECT_EQ(second->usedCeiling, -1);
    EXPECT_EQ(second->owner, nullptr);
    for (int32_t i = 0; i < kDcodeCapacity; ++i)
        if (second->entries[i].aperture != nullptr || second->entries[i].used != 0)
            ADD_FAILURE() << "entry " << i << " is not as a new table has it";

    // Another capacity, or a second table while the first holds the array, makes its own.
    DcodeTable* third = Dcode_NewTableFor(f.w, kDcodeCapacity);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->entries, array);
    Dcode_FreeTableFor(f.w, second);
    // A table without entries leaves the kept array where it is.
    Dcode_FreeTableFor(f.w, Dcode_NewTable());
    DcodeTable* again = Dcode_NewTableFor(f.w, kDcodeCapacity);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->entries, array);
    Dcode_FreeTableFor(f.w, again);
    DcodeTable* small = Dcode_NewTableFor(f.w, 10);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->entries, array);
    EXPECT_EQ(small->capacity, 10);
    Dcode_FreeTableFor(f.w, small);
    Dcode_FreeTableFor(f.w, third);
    // Without a workspace the table is made and freed whole.
    DcodeTable* alone = Dcode_NewTableFor(nullptr, 10);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->capacity, 10);
    Dcode_FreeTableFor(nullptr, alone);
}

TEST_F(DcodeTableTest, RotatedIndexKeepsInvariantShapesAndAddsTurnedCopies)
{
    put(0, 1000);
    Aperture* sq = Ap_NewOfType(kApTypeSquare);
    ASSERT_TRUE(t->PutAt(1, &sq));
    EXPECT_EQ(t->RotatedIndex(0, 37), 0);
    EXPECT_EQ(t->RotatedIndex(1, 180), 1);
    int32_t turned = t->RotatedIndex(1, 45);
    EXPECT_EQ(turned, 2);
    EXPECT_DOUBLE_EQ(Dcode_GetAperture(t, turned)->GetRotation(), 45.0);
    EXPECT_EQ(t->RotatedIndex(1, 45), turned);
    EXPECT_EQ(t->RotatedIndex(-1, 45), -1);
}

// Two labels of different apertures held at once: each call hands back its own text, so the first
// label still reads as its aperture after the second call (one shared buffer made both the same).
TEST_F(ApDesignTest, LabelsHeldAcrossASecondCallKeepTheirText)
{
    Aperture* round = newRound(254000);
    Aperture* square = Ap_NewOfType(kApTypeSquare);
    Ap_SetSizeX(square, 508000);
    ASSERT_TRUE(table->PutAt(0, &round));
    ASSERT_TRUE(table->PutAt(1, &square));
    const std::string longFirst = Dcode_LongNameText(f.w, 0);
    const std::string longSecond = Dcode_LongNameText(f.w, 1);
    EXPECT_NE(longFirst, longSecond);
    EXPECT_EQ(longFirst, Dcode_LongNameText(f.w, 0));
    const std::string shortFirst = Dcode_ShortLabelFit(f.w, 0, 40);
    const std::string shortSecond = Dcode_ShortLabel(f.w, 1, 0, 1000);
    EXPECT_NE(shortFirst, shortSecond);
    EXPECT_EQ(shortFirst.substr(0, 2), "Ro");
    EXPECT_EQ(Dcode_ShortLabel(f.w, -1, 0, 1000), "");
}

// What an entry should read as, kept beside the table by a brute-force model: 0 for undefined,
// else the round's diameter; and the used flag.
struct ModelEntry {
    int32_t diameter = 0;
    bool used = false;
};

// Compares every answer of the table about the probed indexes, the highest defined index, the
// first free and first used undefined entries and the defined walk with the model.
void expectTableMatches(const DcodeTable* t, const std::vector<ModelEntry>& model, const std::vector<int32_t>& probes,
                        const std::string& step)
{
    int32_t highest = -1, firstFree = -1, firstUsedUndefined = -1;
    std::vector<int32_t> defined;
    for (int32_t i = 0; i < static_cast<int32_t>(model.size()); ++i) {
        const ModelEntry& m = model[static_cast<size_t>(i)];
        if (m.diameter) {
            highest = i;
            defined.push_back(i);
        } else if (!m.used && firstFree < 0) {
            firstFree = i;
        } else if (m.used && firstUsedUndefined < 0) {
            firstUsedUndefined = i;
        }
    }
    EXPECT_EQ(t->highestDefined, highest) << step;
    EXPECT_EQ(Dcode_FirstFreeIndex(t), firstFree) << step;
    EXPECT_EQ(Dcode_FirstUsedUndefined(t), firstUsedUndefined) << step;
    for (int32_t i : probes) {
        const ModelEntry& m = model[static_cast<size_t>(i)];
        const Aperture* ap = t->GetAperture(i);
        ASSERT_NE(ap, nullptr) << step << " index " << i;
        EXPECT_EQ(ap->GetType(), m.diameter ? kApTypeRound : kApTypeNull) << step << " index " << i;
        EXPECT_EQ(ApBase_IsSharedNull(ap), m.diameter == 0) << step << " index " << i;
        EXPECT_EQ(Dcode_GetSizeX(t, i), m.diameter) << step << " index " << i;
        EXPECT_EQ(t->IsUndefinedAt(i), m.diameter == 0) << step << " index " << i;
        EXPECT_EQ(Dcode_IsUsed(t, i), m.used) << step << " index " << i;
    }
    ApIter it;
    ApIter_InitFiltered(&it, t, 1, 0);
    std::vector<int32_t> walked;
    for (int32_t i = ApIter_First(&it); i >= 0; i = ApIter_Next(&it))
        walked.push_back(i);
    EXPECT_EQ(walked, defined) << step;
    int32_t equalToNull = -1;
    for (int32_t i = 0; i <= highest && equalToNull < 0; ++i)
        if (!model[static_cast<size_t>(i)].diameter)
            equalToNull = i;
    EXPECT_EQ(Dcode_FindEqual(t, ApBase_NullAperture(), -1), equalToNull) << step << ": an undefined entry below the highest";
    ApIter_InitFiltered(&it, t, -1, 0);
    EXPECT_EQ(ApIter_First(&it), firstFree >= 0 && (firstUsedUndefined < 0 || firstFree < firstUsedUndefined)
                                     ? firstFree
                                     : firstUsedUndefined)
        << step << ": the first undefined entry";
}

// Entries never written, defined, redefined, emptied and defined again answer every lookup, the
// walk, a copy and undo as the model says: an entry the table has not touched since its start is
// undefined in every respect, however it is stored.
TEST_F(DcodeTableTest, EntriesNeverWrittenDefinedAndRedefinedAnswerAsTheModelSays)
{
    const std::vector<int32_t> probes = {0, 1, 2, 9, 10, 11, 63, 64, 1023, 1024, 4999, 5000, 9988, 9989};
    std::vector<ModelEntry> model(static_cast<size_t>(kDcodeCapacity));
    expectTableMatches(t, model, probes, "fresh");

    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<std::string> steps;
    for (int round = 0; round < 160; ++round) {
        const int32_t index = probes[next(static_cast<uint32_t>(probes.size()))];
        ModelEntry& m = model[static_cast<size_t>(index)];
        const int32_t diameter = 1000 * static_cast<int32_t>(1 + next(5));
        std::string step = "round " + std::to_string(round) + " index " + std::to_string(index);
        switch (next(6)) {
        case 0:
        case 1: { // define or redefine
            Aperture* ap = newRound(diameter);
            ASSERT_TRUE(t->PutAt(index, &ap)) << step;
            m.diameter = diameter;
            step += " put " + std::to_string(diameter);
            break;
        }
        case 2: { // the null aperture empties it
            Aperture* none = next(2) ? ApBase_NullAperture() : ApBase_NullAperture()->Clone();
            ASSERT_TRUE(t->PutAt(index, &none)) << step;
            EXPECT_TRUE(ApBase_IsSharedNull(none)) << step;
            m.diameter = 0;
            step += " put null";
            break;
        }
        case 3:
            ASSERT_TRUE(Dcode_Remove(t, index)) << step;
            m.diameter = 0;
            step += " remove";
            break;
        case 4:
            if (m.used)
                t->ClearUsed(index);
            else
                t->MarkUsed(index);
            m.used = !m.used;
            step += " flag";
            break;
        default: { // Add lands in the first free entry and FindEqual finds the first equal one
            Aperture* ap = newRound(diameter);
            int32_t equal = -1;
            for (int32_t i = 0; i < kDcodeCapacity && equal < 0; ++i)
                if (model[static_cast<size_t>(i)].diameter == diameter)
                    equal = i;
            EXPECT_EQ(Dcode_FindEqual(t, ap, -1), equal) << step;
            int32_t free = -1;
            for (int32_t i = 0; i < kDcodeCapacity && free < 0; ++i)
                if (!model[static_cast<size_t>(i)].diameter && !model[static_cast<size_t>(i)].used)
                    free = i;
            const int32_t added = Dcode_Add(t, ap);
            EXPECT_EQ(added, free) << step;
            if (added >= 0)
                model[static_cast<size_t>(added)].diameter = diameter;
            Ap_Delete(ap);
            step += " add";
            break;
        }
        }
        expectTableMatches(t, model, probes, step);
        if (HasFatalFailure())
            return;
    }
    DcodeTable* copy = Dcode_CopyTable(t);
    ASSERT_NE(copy, nullptr);
    expectTableMatches(copy, model, probes, "copy");
    Dcode_FreeTable(copy);
}

// Undo and redo of entries never written before: the entry is undefined again after the undo,
// defined again after the redo, and a removal undone brings the aperture back.
TEST_F(ApDesignTest, UndoOfAnEntryNeverWrittenLeavesItUndefined)
{
    Undo_ResetJournals(f.w);
    Undo_SetTag(f.w, 1);
    Undo_EndStep(f.w);
    ASSERT_TRUE(table->IsUndefinedAt(700));
    const int32_t highest = table->highestDefined;
    ASSERT_LT(highest, 700);
    Aperture* ap = newRound(7000);
    ASSERT_TRUE(table->PutAt(700, &ap));
    Undo_EndStep(f.w);
    EXPECT_TRUE(Dcode_Remove(table, 700));
    EXPECT_TRUE(table->IsUndefinedAt(700));
    Undo_UndoStep(f.w);
    EXPECT_EQ(Dcode_GetSizeX(table, 700), 7000) << "the removal undone";
    EXPECT_EQ(table->highestDefined, 700);
    Undo_UndoStep(f.w);
    EXPECT_TRUE(table->IsUndefinedAt(700)) << "the definition undone";
    EXPECT_TRUE(ApBase_IsSharedNull(table->GetAperture(700)));
    EXPECT_EQ(table->highestDefined, highest);
    Undo_RedoStep(f.w);
    EXPECT_EQ(Dcode_GetSizeX(table, 700), 7000) << "redone";
}

// Recording on, no step opened and the D-code kinds not registered (a program that never
// registered the aperture module): no entry is taken that nothing could free, the table deletes
// what it replaces, and the workspace's end leaves nothing behind (the sanitizer build's leak
// check saw each replaced aperture and its record kept). With the kinds registered the records
// are taken and freed with the workspace.
TEST_F(ApDesignTest, EntriesReplacedBeforeAnyStepLeaveNothingBehind)
{
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "kinds registered" : "kinds not registered");
        Undo_RegisterKind(kUndoKindDcodeEntry, UndoKindOps{});
        if (registered)
            Dcode_RegisterUndoKinds();
        Undo_ResetJournals(f.w);
        Undo_SetTag(f.w, 1);
        for (int32_t d : {7000, 8000, 9000}) {
            Aperture* ap = newRound(d);
            ASSERT_TRUE(table->PutAt(700, &ap));
        }
        EXPECT_EQ(Dcode_GetSizeX(table, 700), 9000);
        EXPECT_EQ(Undo_JournalInfo(f.w, kEditorCam).undoEntries, registered ? 3 : 0);
        EXPECT_TRUE(Dcode_Remove(table, 700));
    }
    Dcode_RegisterUndoKinds();
}

} // namespace
