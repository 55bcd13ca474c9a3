// The converter's aperture table over the workspace's D-code table: the shape rules, find or add,
// free entries, marks, merging, purging and compacting, the map file and the merge report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "core/pref_settings.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/net_node.h"
#include "platform/os/os_path.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "tessel/cvt_aptable.h"
#include "tessel/tessel_core_fixture.h"

namespace {

// Runs the converter's aperture calls on a fixture workspace and checks their results, the stored
// entries, the marks, the remap text and the files written. An index i is D-code i + 10, so index
// 5 prints as 15 and the 9,990 entries span D10 to D9999. An entry is free when it is both
// undefined and unmarked, so tests can fill the table by marking alone. Tests that expect a
// compaction to succeed first define what the design uses, because a marked but empty entry makes
// it refuse. Sizes count 12700 units to the mil: 37.5 mil is 476250.
constexpr int32_t kMil = 12700;

class TesselApTable : public testing::Test {
protected:
    // The fixture builds the workspace, so w_ can only be taken from f_ after the set-up call. It
    // is a plain pointer to what f_ holds and must not be used after TearDown.
    void SetUp() override {
        TesselCore_SetUp(&f_);
        w_ = f_.w;
    }
    void TearDown() override { TesselCore_TearDown(&f_); }
    // Marks both ends of the range. This takes entries out of the free search without defining
    // them, so a full table costs no aperture definitions and leaves nothing for a find to match.
    void markAll(int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i) Cvt_ApSetMark(w_, i, 1);
    }
    // Every index the fixture design refers to holds a round of 1000 + index units.
    void defineWhatTheDesignUses() {
        // The marks must be rebuilt from the design first, since they choose the entries to fill.
        // Entries that already hold something are skipped, so a test can place its own beforehand.
        Cvt_ApRecomputeMarks(w_);
        for (int32_t i = 0; i < CVT_AP_ENTRIES; ++i)
            if (Cvt_ApGetMark(w_, i) && Cvt_ApGetType(w_, i) == CVT_AP_EMPTY) {
                // The size encodes the index: entry 42 gets 1042. Sizes are therefore distinct and
                // rise with the index, which lets later tests recognise an entry after it moves
                // and check that the order was kept. A failing assertion here leaves this helper
                // only, not the calling test.
                ASSERT_EQ(Cvt_ApSetEntry(w_, i, CVT_AP_ROUND, 1000 + i, 0, nullptr), 1) << i;
            }
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
};

// Needs no workspace, as normalising works on the entry alone. Each row gives type, first size and
// second size before and after. An entry found to have no size loses its type as well, while a
// custom entry keeps its zeros because its size comes from a definition.
TEST(TesselApShapes, EntriesAreNormalisedBeforeTheyAreComparedOrStored) {
    struct Row {
        const char* what;
        CvtApEntry in, out;
    } rows[] = {
        {"round has one size", {1, 100, 7}, {1, 100, 100}},
        {"square has one size", {2, 100, 0}, {2, 100, 100}},
        {"target has one size", {4, 100, 3}, {4, 100, 100}},
        {"octagon has one size", {8, 100, 3}, {8, 100, 100}},
        {"equal rectangle is a square", {3, 10 * kMil, 10 * kMil}, {2, 10 * kMil, 10 * kMil}},
        {"rectangle keeps its sizes", {3, 10, 20}, {3, 10, 20}},
        {"equal oblong is round", {9, 20, 20}, {1, 20, 20}},
        {"oblong keeps its sizes", {9, 30, 20}, {9, 30, 20}},
        {"donut without inner size", {7, 50 * kMil, 0}, {7, 50 * kMil, 476250}},
        {"donut sizes ordered", {7, 20, 50}, {7, 50, 20}},
        {"equal donut", {7, 40, 40}, {7, 40, 30}},
        {"thermal with room for spokes", {5, 100, 90}, {5, 100, 90}},
        {"thermal inner too small", {5, 100, 40}, {5, 100, 75}},
        // round(415 x 1.41421356) = 587: replaced only when the ring width exceeds it.
        {"thermal spoke limit below", {5, 1001, 415}, {5, 1001, 415}},
        {"thermal spoke limit at", {5, 1002, 415}, {5, 1002, 415}},
        {"thermal spoke limit above", {5, 1003, 415}, {5, 1003, 752}},
        {"thermal sizes ordered", {5, 90, 100}, {5, 100, 90}},
        {"equal thermal", {5, 100, 100}, {5, 100, 75}},
        {"thermal without inner size", {5, 100, 0}, {5, 100, 75}},
        {"round of size 0 is empty", {1, 0, 0}, {0, 0, 0}},
        {"rectangle without height is empty", {3, 10, 0}, {0, 0, 0}},
        {"oblong without height is empty", {9, 10, 0}, {0, 0, 0}},
        {"custom is unchanged", {6, 0, 0}, {6, 0, 0}},
    };
    for (const Row& r : rows) {
        // Work on a copy, because normalising changes the entry in place and the row is still
        // needed for the comparison. In the thermal rows the ring width is outer less inner: 1002
        // - 415 = 587 is still allowed, 1003 - 415 = 588 is not, and the inner size becomes three
        // quarters of 1003, rounded to 752.
        CvtApEntry e = r.in;
        Cvt_ApNormalize(e);
        EXPECT_EQ(e.type, r.out.type) << r.what;
        EXPECT_EQ(e.size1, r.out.size1) << r.what;
        EXPECT_EQ(e.size2, r.out.size2) << r.what;
    }
}

TEST_F(TesselApTable, AnEqualRectangleIsStoredAsASquareAndFoundAsOne) {
    const int32_t rect = Ap_FindOrAdd(w_, CVT_AP_RECT, 10 * kMil, 10 * kMil, nullptr);
    ASSERT_EQ(rect, 0);
    EXPECT_EQ(Cvt_ApGetType(w_, rect), CVT_AP_SQUARE);
    EXPECT_EQ(Cvt_ApGetTwoSizes(w_, rect), 0);
    // The second size is left at 0 on purpose: a square takes it from the first, so the request
    // normalises to the same entry the equal rectangle was stored as.
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_SQUARE, 10 * kMil, 0, nullptr), rect) << "found, not added again";
    // The table holds a square at this point, so a search for the type RECT with the same sizes
    // has nothing to match unless the caller normalises first.
    EXPECT_EQ(Cvt_ApFindExact(w_, CVT_AP_RECT, 10 * kMil, 10 * kMil, nullptr), -1) << "the exact search does not normalise";
    const int32_t wide = Ap_FindOrAdd(w_, CVT_AP_RECT, 20 * kMil, 10 * kMil, nullptr);
    EXPECT_EQ(wide, 1);
    EXPECT_EQ(Cvt_ApGetTwoSizes(w_, wide), 1);
    EXPECT_EQ(Cvt_ApLargestSize(w_), 20 * kMil);
}

TEST_F(TesselApTable, ADonutWithoutInnerSizeGetsThreeQuartersOfItsOuter) {
    const int32_t donut = Ap_FindOrAdd(w_, CVT_AP_DONUT, 50 * kMil, 0, nullptr);
    ASSERT_GE(donut, 0);
    const CvtApEntry e = Cvt_ApGetEntry(w_, donut);
    EXPECT_EQ(e.type, CVT_AP_DONUT);
    EXPECT_EQ(e.size1, 50 * kMil);
    EXPECT_EQ(e.size2, 476250) << "37.5 mil";
    // With the sizes swapped, 0 and 50 mil are first ordered to 50 and 0, then the missing inner
    // size becomes 37.5 mil, which matches the stored donut.
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_DONUT, 0, 50 * kMil, nullptr), donut) << "the sizes in either order";
}

TEST_F(TesselApTable, AnApertureWithoutSizeIsNeverStored) {
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_ROUND, 0, 0, nullptr), -1);
    EXPECT_EQ(Cvt_ApGetType(w_, 0), CVT_AP_EMPTY);
    EXPECT_EQ(Cvt_ApFirstFree(w_), 0) << "the entry stays free";
    // Setting an entry differs from find or add here: it reports 1 although the sizeless round is
    // normalised to empty, so the return value alone does not tell that the index holds an
    // aperture.
    EXPECT_EQ(Cvt_ApSetEntry(w_, 3, CVT_AP_ROUND, 0, 0, nullptr), 1);
    EXPECT_EQ(Cvt_ApGetType(w_, 3), CVT_AP_EMPTY);
}

TEST_F(TesselApTable, SizesOutsideTheWorldAreRefusedNotReplaced) {
    const struct {
        int32_t size;
        bool stored;
    } rows[] = {{715000000, true}, {715000001, false}, {-1, false}};
    // 715000000 is the largest size accepted. The stored size is compared with the request to show
    // that an accepted value is not altered, while one unit more, or a negative size, yields no
    // index at all.
    for (const auto& r : rows) {
        const int32_t index = Ap_FindOrAdd(w_, CVT_AP_SQUARE, r.size, r.size, nullptr);
        EXPECT_EQ(index >= 0, r.stored) << r.size;
        if (index >= 0) {
            EXPECT_EQ(Cvt_ApGetEntry(w_, index).size1, r.size);
        }
    }
    // The exact variant does not refuse a negative size as find or add does: -5 gives a valid
    // index whose size is 0.
    const int32_t zero = Cvt_ApFindOrAddExact(w_, CVT_AP_ROUND, -5, -5, nullptr);
    ASSERT_GE(zero, 0) << "the exact add stores negative sizes as 0";
    EXPECT_EQ(Cvt_ApGetEntry(w_, zero).size1, 0);
}

TEST_F(TesselApTable, AFullTableAddsNothing) {
    // Marks indices 0 to 9988 and leaves only 9989 free. The add below defines that entry, which
    // then counts as taken although nobody marked it.
    markAll(0, CVT_AP_ENTRIES - 2);
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_ROUND, 10 * kMil, 0, nullptr), CVT_AP_ENTRIES - 1) << "the last free entry";
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_ROUND, 11 * kMil, 0, nullptr), -1) << "all 9,990 entries in use";
    // The search for an equal entry comes before the search for a free one, so a full table still
    // answers for apertures it already holds.
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_ROUND, 10 * kMil, 0, nullptr), CVT_AP_ENTRIES - 1) << "finding still works";
}

// The preferred entry is the highest free one up to index 89 (D99); once those are all taken, the
// search goes upwards from index 90. An index of -1 in markFrom means that the row marks nothing,
// and -1 as a result means that no entry is free.
TEST_F(TesselApTable, FreeEntriesSkipThoseMarkedUsed) {
    struct Row {
        const char* what;
        int32_t markFrom, markTo;
        int32_t first, preferred, last;
    } rows[] = {
        {"nothing marked", -1, -1, 0, 89, 9989},
        {"the first marked", 0, 0, 1, 89, 9989},
        {"D10 to D99 marked", 0, 89, 90, 90, 9989},
        {"all but the last marked", 0, 9988, 9989, 9989, 9989},
        {"all marked", 0, 9989, -1, -1, -1},
    };
    for (const Row& r : rows) {
        // Marks persist between rows, so they are cleared here before the row sets its own range.
        for (int32_t i = 0; i < CVT_AP_ENTRIES; ++i) Cvt_ApSetMark(w_, i, 0);
        if (r.markFrom >= 0) markAll(r.markFrom, r.markTo);
        EXPECT_EQ(Cvt_ApFirstFree(w_), r.first) << r.what;
        EXPECT_EQ(Cvt_ApPreferredFree(w_), r.preferred) << r.what;
        EXPECT_EQ(Cvt_ApLastFree(w_), r.last) << r.what;
    }
    for (int32_t i = 0; i < CVT_AP_ENTRIES; ++i) Cvt_ApSetMark(w_, i, 0);
    Cvt_ApSetMark(w_, 89, 1);
    EXPECT_EQ(Cvt_ApPreferredFree(w_), 88) << "the highest free one below D100";
    ASSERT_EQ(Cvt_ApSetEntry(w_, 5, CVT_AP_ROUND, 100, 0, nullptr), 1);
    // The search starts after the index given: entry 4 is itself free but is not returned, and 5
    // is passed over because it is defined, which leaves 6.
    EXPECT_EQ(Cvt_ApFirstFree(w_, 4), 6) << "a defined entry is not free";
    EXPECT_EQ(Cvt_ApFirstFree(nullptr), -1);
    EXPECT_EQ(Cvt_ApPreferredFree(nullptr), -1);
    EXPECT_EQ(Cvt_ApLastFree(nullptr), -1);
    // Reading one past the end or at -1 gives the empty type, so callers may ask about an index
    // that a failed search returned.
    EXPECT_EQ(Cvt_ApGetType(w_, CVT_AP_ENTRIES), CVT_AP_EMPTY);
    EXPECT_EQ(Cvt_ApGetType(w_, -1), CVT_AP_EMPTY);
}

// A grown entry: a copy of the definition's area grown by half the amount on every side, a new
// definition of the working library entered as a custom entry with its grow record; the record
// follows its entry through a compaction and goes when the index takes another entry.
TEST_F(TesselApTable, AGrownCustomEntryKeepsWhereItCameFrom) {
    // List 0 is the working library, where the grown definition is to appear beside its source.
    CapDefList* working = Obj_DesignCapDefs(w_, 0);
    CapDef* source = Obj_AddCapDef(working, "PAD");
    ASSERT_EQ(Obj_AddRectAsLine(w_, Obj_CapDefItems(source), 20 * kMil, 10 * kMil, 0, 0), 0);
    const int32_t index = 300;
    // The amount is the total growth of each dimension: 4 mil adds 2 mil per side, so 20 x 10 mil
    // becomes 24 x 14 mil. The kind and the two source sizes are only recorded; the expected area
    // follows from the definition's own rectangle.
    ASSERT_EQ(Cvt_ApSetGrowEntry(w_, index, source, 2, 20 * kMil, 10 * kMil, 4 * kMil), 1);
    EXPECT_EQ(Cvt_ApGetType(w_, index), CVT_AP_CUSTOM);
    EXPECT_EQ(Cvt_ApShapeText(w_, index), "PAD_G1");
    EXPECT_NE(Obj_FindCapDef(working, "PAD_G1"), nullptr) << "in the working library";
    const CvtApEntry e = Cvt_ApGetEntry(w_, index);
    EXPECT_NEAR(e.size1, 24 * kMil, 2) << "2 mil more on either side";
    EXPECT_NEAR(e.size2, 14 * kMil, 2);
    const CvtApGrow g = Cvt_ApGetGrow(w_, index);
    EXPECT_TRUE(g.grown);
    EXPECT_EQ(g.kind, 2);
    EXPECT_EQ(g.source1, 20 * kMil);
    EXPECT_EQ(g.source2, 10 * kMil);
    EXPECT_DOUBLE_EQ(g.amount, 4 * kMil);
    EXPECT_EQ(g.source, source);
    EXPECT_FALSE(Cvt_ApGetGrow(w_, index + 1).grown);
    // The same source again, now with source sizes of 0, is still accepted. PAD_G1 is taken in the
    // working library, so the number in the name goes up instead of the first definition being
    // reused.
    ASSERT_EQ(Cvt_ApSetGrowEntry(w_, index + 1, source, 2, 0, 0, 4 * kMil), 1);
    EXPECT_EQ(Cvt_ApShapeText(w_, index + 1), "PAD_G2") << "a name of its own";
    ASSERT_EQ(Cvt_ApSetEntry(w_, index + 1, CVT_AP_ROUND, 1000, 0, nullptr), 1);
    EXPECT_FALSE(Cvt_ApGetGrow(w_, index + 1).grown) << "another entry at the index";
    // A null source and an index one past the table are both refused with 0.
    EXPECT_EQ(Cvt_ApSetGrowEntry(w_, index, nullptr, 2, 0, 0, 1), 0);
    EXPECT_EQ(Cvt_ApSetGrowEntry(w_, CVT_AP_ENTRIES, source, 2, 0, 0, 1), 0);
    // Every entry the design refers to must hold something before compacting, or the compaction
    // would refuse and the grown entry would stay at 300.
    defineWhatTheDesignUses();
    ASSERT_EQ(Cvt_ApCompact(w_), 1);
    // The entry is looked for by its shape name below its old index, because its new place depends
    // on how many defined entries come before it.
    int32_t moved = -1;
    for (int32_t i = 0; i < index && moved < 0; ++i)
        if (Cvt_ApGetType(w_, i) == CVT_AP_CUSTOM && Cvt_ApShapeText(w_, i) == "PAD_G1") moved = i;
    ASSERT_GE(moved, 0) << "the compaction moves the entry down";
    EXPECT_TRUE(Cvt_ApGetGrow(w_, moved).grown);
    // The record has to leave the old index as well, or whatever is entered at 300 later would
    // appear to be grown.
    EXPECT_FALSE(Cvt_ApGetGrow(w_, index).grown);
}

// Custom entries are matched by definition name. A name missing from the working library is looked
// up in the current one and copied over, so the entry refers to the workspace's own definition; a
// name in neither library, or a null name, gives -1.
TEST_F(TesselApTable, CustomAperturesComeFromTheWorkingLibrary) {
    CapDefList* working = Obj_DesignCapDefs(w_, 0);
    CapDefList* current = Obj_DesignCapDefs(w_, 1);
    ASSERT_NE(working, nullptr);
    ASSERT_NE(current, nullptr);
    Obj_AddCapDef(working, "PADX");
    Obj_AddCapDef(current, "LIBONLY");
    const int32_t padx = Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, "PADX");
    ASSERT_GE(padx, 0);
    EXPECT_EQ(Cvt_ApGetType(w_, padx), CVT_AP_CUSTOM);
    EXPECT_EQ(Cvt_ApShapeText(w_, padx), "PADX");
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, "PADX"), padx) << "found by its name";
    const int32_t lib = Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, "LIBONLY");
    ASSERT_GE(lib, 0);
    EXPECT_NE(Obj_FindCapDef(working, "LIBONLY"), nullptr) << "copied into the working library";
    EXPECT_EQ(Cvt_ApGetCustomDef(w_, lib), Obj_FindCapDef(working, "LIBONLY"));
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, "NOWHERE"), -1);
    CapDef* sized = Obj_AddCapDef(working, "SIZED");
    ASSERT_EQ(Obj_AddRectAsLine(w_, Obj_CapDefItems(sized), 20 * kMil, 10 * kMil, 0, 0), 0);
    const int32_t index = Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, "SIZED");
    const CvtApEntry e = Cvt_ApGetEntry(w_, index);
    EXPECT_EQ(e.size1, 20 * kMil) << "sized by the definition's extents";
    EXPECT_EQ(e.size2, 10 * kMil);
    ASSERT_EQ(Obj_AddRectAsLine(w_, Obj_CapDefItems(sized), 40 * kMil, 30 * kMil, 0, 0), 0);
    // An entry stores the sizes measured when it was made, so a change to the definition shows
    // only after this refresh. Both rectangles are centred on the origin, which makes the larger
    // one, 40 x 30 mil, the new extents.
    Cvt_ApRefreshCustomSizes(w_, "SIZED");
    EXPECT_EQ(Cvt_ApGetEntry(w_, index).size1, 40 * kMil) << "the definition grew";
    EXPECT_EQ(Cvt_ApGetEntry(w_, index).size2, 30 * kMil);
    EXPECT_EQ(Ap_FindOrAdd(w_, CVT_AP_CUSTOM, 0, 0, nullptr), -1);
}

TEST_F(TesselApTable, ShapeAndSizeTexts) {
    const int32_t square = Ap_FindOrAdd(w_, CVT_AP_SQUARE, 10 * kMil, 0, nullptr);
    EXPECT_EQ(Cvt_ApShapeText(w_, square), "Square");
    EXPECT_NE(Cvt_ApSizeText(w_, square), "");
    EXPECT_EQ(Cvt_ApShapeText(w_, 500), "[None]");
    EXPECT_EQ(Cvt_ApSizeText(w_, 500), "");
    // The mark alone changes the text: an empty entry the design does not use reads as none, while
    // one marked as used reads as undefined.
    Cvt_ApSetMark(w_, 500, 1);
    EXPECT_EQ(Cvt_ApShapeText(w_, 500), "Undefined") << "marked used but empty";
    const struct {
        int32_t number;
        int valid;
    } rows[] = {{9, 0}, {10, 1}, {9999, 1}, {10000, 0}};
    // The valid range matches the table: D10 is index 0 and D9999 is index 9989.
    for (const auto& r : rows) EXPECT_EQ(Cvt_ApIsValidDcode(r.number), r.valid) << r.number;
}

TEST_F(TesselApTable, MarksAreTheDesignsUseOfItsApertures) {
    EXPECT_EQ(Cvt_ApAnyMarked(w_), 0);
    // Marks outside the table are dropped without effect, and the check after the loop confirms
    // that none of them landed on a real entry.
    for (int32_t outside : {-1, CVT_AP_ENTRIES, CVT_AP_ENTRIES + 1}) {
        Cvt_ApSetMark(w_, outside, 1);
        EXPECT_EQ(Cvt_ApGetMark(w_, outside), 0) << outside;
    }
    EXPECT_EQ(Cvt_ApAnyMarked(w_), 0);
    Cvt_ApRecomputeMarks(w_);
    EXPECT_EQ(Cvt_ApAnyMarked(w_), 1);
    ASSERT_NE(f_.gndNode, nullptr);
    // The node's own aperture index is what the recomputation marks, so the marks are stale once a
    // node's aperture changes.
    EXPECT_EQ(Cvt_ApGetMark(w_, f_.gndNode->aperture), 1);
    // The captured text is thrown away; only the return value matters here, and the capture keeps
    // any message out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_ApAnyMarkedEmpty(w_), 1) << "the fixture uses apertures it never defines";
    testing::internal::GetCapturedStderr();
    defineWhatTheDesignUses();
    EXPECT_EQ(Cvt_ApAnyMarkedEmpty(w_), 0);
}

TEST_F(TesselApTable, MergingRecordsEachPairOnceNewestFirst) {
    // The first argument after the workspace is the incoming file's index, and the result is the
    // index in this table. Incoming 5 lands at 0 and is recorded as D15 to D10; incoming 6 lands
    // at 1, as D16 to D11.
    const int32_t a = Cvt_ApMergeIndex(w_, 5, CVT_AP_ROUND, 10 * kMil, 10 * kMil, nullptr);
    const int32_t b = Cvt_ApMergeIndex(w_, 6, CVT_AP_SQUARE, 20 * kMil, 20 * kMil, nullptr);
    EXPECT_EQ(Cvt_ApMergeIndex(w_, 5, CVT_AP_ROUND, 10 * kMil, 10 * kMil, nullptr), a);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Cvt_ApMapText(w_), "15 10 Round\n16 11 Square\n") << "a pair met again moves to the front";
    // Pushing sets the current pairs aside and starts an empty list. Popping discards the pair for
    // index 7 that was added in between and brings the earlier two back in their order.
    Cvt_ApPushRemap(w_);
    EXPECT_EQ(Cvt_ApMapText(w_), "");
    Cvt_ApMergeIndex(w_, 7, CVT_AP_ROUND, 30 * kMil, 30 * kMil, nullptr);
    Cvt_ApPopRemap(w_);
    EXPECT_EQ(Cvt_ApMapText(w_), "15 10 Round\n16 11 Square\n");
    EXPECT_EQ(Cvt_ApReset(w_), 0);
    EXPECT_EQ(Cvt_ApMapText(w_), "");
}

TEST_F(TesselApTable, AMergeIntoAFullTableKeepsTheIncomingIndex) {
    // Every entry is marked but none is defined, so there is neither a match nor a free place for
    // the incoming aperture. The index 7 comes back as it was, the message names it as D17, and no
    // pair is recorded.
    markAll(0, CVT_AP_ENTRIES - 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_ApMergeIndex(w_, 7, CVT_AP_ROUND, 10 * kMil, 10 * kMil, nullptr), 7);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("D17"), std::string::npos) << err;
    EXPECT_EQ(Cvt_ApMapText(w_), "");
}

TEST_F(TesselApTable, TheMapFileIsWrittenWholeIntoTheFolder) {
    TempDir dir;
    Cvt_ApMergeIndex(w_, 5, CVT_AP_ROUND, 10 * kMil, 10 * kMil, nullptr);
    const std::string folder = dir.file("");
    ASSERT_EQ(Cvt_ApWriteMapFile(w_, folder.c_str()), 1);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(dir.file("aperture.map").c_str(), text));
    EXPECT_EQ(text, "15 10 Round\n");
    // The folder is not created on demand: a missing one makes the write return 0.
    EXPECT_EQ(Cvt_ApWriteMapFile(w_, dir.file("missing/").c_str()), 0);
    // The folder keeps its trailing slash, so the file name can be appended directly; a bare file
    // name gives the current folder as "./".
    EXPECT_EQ(Cvt_ApMapFolder("/tmp/out/design.cam"), "/tmp/out/");
    EXPECT_EQ(Cvt_ApMapFolder("design.cam"), "./");
    EXPECT_EQ(Cvt_ApWriteMapFile(w_, ""), 0) << "no folder, no file in whatever folder is current";
    ASSERT_TRUE(Test_UseOwnSettings());
    EXPECT_EQ(Cvt_ApMapFolder(""), Pref_BaseDir()) << "standard output: the per-user folder, never the program's";
}

TEST_F(TesselApTable, PurgeDeletesTheUnmarkedEntriesAndKeepsUnansweredDefinitions) {
    Obj_AddCapDef(Obj_DesignCapDefs(w_, 0), "LONELY");
    const int32_t kept = Ap_FindOrAdd(w_, CVT_AP_ROUND, 10 * kMil, 0, nullptr);
    const int32_t gone = Ap_FindOrAdd(w_, CVT_AP_ROUND, 20 * kMil, 0, nullptr);
    // The purge goes by the marks as they stand and does not rebuild them from the design, which
    // has no reference to this entry. A caller must therefore have the marks up to date, or
    // entries in use are deleted.
    Cvt_ApSetMark(w_, kept, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_ApPurge(w_), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Delete the custom aperture definitions that no aperture uses"), std::string::npos) << err;
    EXPECT_EQ(Cvt_ApGetType(w_, kept), CVT_AP_ROUND);
    EXPECT_EQ(Cvt_ApGetType(w_, gone), CVT_AP_EMPTY);
    EXPECT_NE(Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), "LONELY"), nullptr) << "the question had no Yes";
}

TEST_F(TesselApTable, CompactCloseUpTheGapsAndTheDesignFollows) {
    defineWhatTheDesignUses();
    const int32_t before = f_.gndNode->aperture;
    // Kept for the comparison after the move: the size is 1000 plus the old index, so it
    // identifies the aperture whatever its new index is.
    const int32_t size = Cvt_ApGetEntry(w_, before).size1;
    ASSERT_GT(Cvt_ApFirstFree(w_), -1);
    ASSERT_LT(Cvt_ApFirstFree(w_), before) << "the fixture leaves a gap below the node's aperture";
    EXPECT_EQ(Cvt_ApCompact(w_), 1);
    EXPECT_LT(f_.gndNode->aperture, before);
    EXPECT_EQ(Cvt_ApGetEntry(w_, f_.gndNode->aperture).size1, size) << "the node keeps its aperture";
    int32_t last = -1;
    // Walks the closed-up run from index 0 to the first empty entry. The sizes were given in index
    // order, so a strict rise shows that no two entries changed places.
    for (int32_t i = 0; i < CVT_AP_ENTRIES && Cvt_ApGetType(w_, i) != CVT_AP_EMPTY; ++i) {
        EXPECT_GT(Cvt_ApGetEntry(w_, i).size1, last) << "the order is kept";
        last = Cvt_ApGetEntry(w_, i).size1;
    }
    // The result tells the cases apart: 1 when entries were moved, 0 when there was no gap to
    // close, 2 when the compaction refused.
    EXPECT_EQ(Cvt_ApCompact(w_), 0) << "nothing left to move";
}

TEST_F(TesselApTable, TheRemapListFollowsACompaction) {
    defineWhatTheDesignUses();
    ASSERT_EQ(Cvt_ApFirstFree(w_), 0);
    // Starts at 1 because entry 0 was just shown to be free. The loop has no upper bound and
    // relies on the helper having defined at least one entry.
    int32_t lowest = 1;
    while (Cvt_ApGetType(w_, lowest) == CVT_AP_EMPTY) ++lowest;
    // The size 1000 + lowest is the one the helper gave this entry, so the merge finds it instead
    // of adding another, and the pair points at an index that the compaction will move.
    ASSERT_EQ(Cvt_ApMergeIndex(w_, 5, CVT_AP_ROUND, 1000 + lowest, 1000 + lowest, nullptr), lowest);
    ASSERT_EQ(Cvt_ApCompact(w_), 1);
    EXPECT_EQ(Cvt_ApMapText(w_), "15 10 Round\n") << "the pair now names the entry's new index 0 (D10)";
}

TEST_F(TesselApTable, CompactRefusesWhileAUsedEntryIsEmpty) {
    defineWhatTheDesignUses();
    ASSERT_EQ(Cvt_ApGetType(w_, 0), CVT_AP_EMPTY);
    // Made after the marks were computed, so the compaction must look at the design's present
    // references to notice it.
    f_.gndNode->aperture = 0;  // the one reference to an entry that holds nothing
    // The search begins after index 0, so the comparison at the end holds whether or not entry 0
    // has been marked in the meantime.
    const int32_t before = Cvt_ApFirstFree(w_, 0);
    testing::internal::CaptureStderr();
    // The refusal comes before any change: the node keeps its reference and the gaps stay where
    // they were.
    EXPECT_EQ(Cvt_ApCompact(w_), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not compacted"), std::string::npos) << err;
    EXPECT_EQ(f_.gndNode->aperture, 0);
    EXPECT_EQ(Cvt_ApFirstFree(w_, 0), before) << "nothing moved";
}

TEST_F(TesselApTable, TheMergeReportTakesTheFirstFreeNumber) {
    TempDir dir;
    const std::string design = dir.file("board.cam");
    EXPECT_EQ(Cvt_ApReportName(design.c_str()), dir.file("board.r00"));
    // Only the existence of the file counts. One byte in board.r00 is enough to push the next
    // report to board.r01.
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("board.r00").c_str(), "x", 1));
    EXPECT_EQ(Cvt_ApReportName(design.c_str()), dir.file("board.r01"));
    // Opening creates the report and writes its heading at once, so the text can be read back
    // while the report is still open. The time text brings its own line break, and the second one
    // in the expected text makes the blank line.
    ASSERT_EQ(Cvt_ApOpenReport(w_, design.c_str(), "other.cam", "Sat Jan  2 12:00:00 2027\n"), 1);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(dir.file("board.r01").c_str(), text));
    EXPECT_EQ(text, "Aperture merge report\nLoading file other.cam\nCreated Sat Jan  2 12:00:00 2027\n\n"
                    " Old    New\nDcode  Dcode     Shape          Size         Name\n"
                    "-----  -----   ---------  -----------------  ----\n");
    EXPECT_EQ(Cvt_ApRecord(w_)->reportPath, dir.file("board.r01"));
    EXPECT_TRUE(Cvt_ApRecord(w_)->reportOpen);
    // r00 was written above and r01 is the open report, so filling 02 to 99 takes the last of the
    // two-digit numbers. After that the name is empty and opening returns 0 instead of overwriting
    // an old report.
    for (int n = 2; n < 100; ++n) {
        char name[32];
        snprintf(name, sizeof name, "board.r%02d", n);
        ASSERT_TRUE(Os_WriteFileAtomic(dir.file(name).c_str(), "x", 1));
    }
    EXPECT_EQ(Cvt_ApReportName(design.c_str()), "") << "all hundred taken";
    EXPECT_EQ(Cvt_ApOpenReport(w_, design.c_str(), "other.cam", "now\n"), 0);
}

} // namespace
