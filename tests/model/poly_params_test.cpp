// The fill-parameter block's resets and copies, the derived fill kind and the accessors that reach
// a polygon's lists by kind.
#include <gtest/gtest.h>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/poly_params.h"
#include "model/vertex.h"

namespace {

// Gives each test one plain square polygon in a list of its own. The polygon starts without a
// fill-parameter block, and tests that need one call give().
class PolyParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = Node_NewList();
        SList* ring = Node_NewList();
        // The first corner is repeated at the end, so the ring is closed.
        for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{10, 0}, GeomPoint{10, 10}, GeomPoint{0, 10}, GeomPoint{0, 0}})
            Vtx_Append(ring, p.x, p.y, 0);
        const DrawAttr attr{nullptr, -1, 1, 0};
        poly = Item_AddPolygon(list, ring, &attr, 1, kPolyPlain);
        ASSERT_NE(poly, nullptr);
    }
    void TearDown() override { Item_FreeList(list); }
    // Sets the polygon's type, method and pattern together. Without a block it first clones a
    // zeroed one, because the words can only be written once the block exists. A later call reuses
    // the block, so words set in between keep their values.
    void give(int32_t type, int32_t method, int32_t pattern)
    {
        poly->poly.polyType = type;
        if (!poly->poly.params) {
            PolyFillParams b{};
            PolyParams_CloneFillParams(&poly->poly.params, &b);
        }
        poly->poly.params->word[kPwMethod] = method;
        poly->poly.params->word[kPwPattern] = pattern;
    }
    SList* list = nullptr;
    Item* poly = nullptr;
};

// Inputs for the fill kind and the two things that come back: the return code and the kind written
// through the pointer. The start value -7 is none of the expected kinds, so it shows when nothing
// was written.
struct KindRow {
    int32_t type, method, pattern;
    int result;
    int32_t kind; // -7: left untouched
};

class FillKind : public PolyParamsTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(FillKind, FollowsTypeMethodAndPattern)
{
    const KindRow& r = GetParam();
    give(r.type, r.method, r.pattern);
    int32_t kind = -7;
    EXPECT_EQ(PolyParams_GetFillKind(poly, &kind), r.result);
    EXPECT_EQ(kind, r.kind);
}

// The return code alone does not tell whether a kind was written. A filled polygon with the
// unknown pattern 3 returns 0 yet leaves the output alone, while the unknown type 3 returns 1. A
// caller therefore has to give its variable a start value. The outline method gives kind 2 even
// for pattern 9, whereas with the vector method the pattern decides: solid gives 1 and D-code
// gives 3.
INSTANTIATE_TEST_SUITE_P(Rows, FillKind, ::testing::Values(
    KindRow{kPolyPlain,  kPolyMethodVector,  kPolyPatternDcode,   0,  0},
    KindRow{kPolyFilled, kPolyMethodVector,  kPolyPatternSolid,   0,  1},
    KindRow{kPolyFilled, kPolyMethodRaster,  kPolyPatternHatched, 0,  2},
    KindRow{kPolyFilled, kPolyMethodOutline, kPolyPatternDcode,   0,  2}, // OUTLINE: whatever the pattern
    KindRow{kPolyFilled, kPolyMethodOutline, 9,                   0,  2},
    KindRow{kPolyFilled, kPolyMethodVector,  kPolyPatternDcode,   0,  3},
    KindRow{kPolyType2,  kPolyMethodVector,  kPolyPatternSolid,   0,  4},
    KindRow{kPolyFilled, kPolyMethodVector,  3,                   0, -7}, // no kind: output untouched
    KindRow{3,           kPolyMethodVector,  kPolyPatternSolid,   1, -7}));

// A filled polygon's kind depends on words in the block, so a missing block is reported with the
// same code as a null polygon.
TEST_F(PolyParamsTest, FilledPolygonWithoutBlockHasNoKind)
{
    poly->poly.polyType = kPolyFilled;
    int32_t kind = -7;
    EXPECT_EQ(PolyParams_GetFillKind(poly, &kind), kPolyAccessMissing);
    EXPECT_EQ(PolyParams_GetFillKind(nullptr, &kind), kPolyAccessMissing);
}

TEST_F(PolyParamsTest, ListAccessorsAnswerByKindAndClearTheirOutput)
{
    // Starts as a non-null pointer, so the null seen after a refused request shows that the
    // accessor cleared it.
    SList* out = list;
    EXPECT_EQ(PolyParams_GetOutline(poly, &out), kPolyAccessOk);
    EXPECT_EQ(out, poly->poly.outline);
    EXPECT_EQ(PolyParams_GetHatchOutline(poly, &out), kPolyAccessWrongKind);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(PolyParams_GetFillFlashes(poly, &out), kPolyAccessWrongKind);
    // The pattern decides which lists are within reach: with the hatched pattern the child items
    // are given and the voids refused, and with the D-code pattern below the flashes are given.
    give(kPolyFilled, kPolyMethodVector, kPolyPatternHatched);
    EXPECT_EQ(PolyParams_GetChildItems(poly, &out), kPolyAccessOk);
    EXPECT_EQ(out, poly->poly.fills);
    EXPECT_EQ(PolyParams_GetVoids(poly, &out), kPolyAccessWrongKind);
    give(kPolyFilled, kPolyMethodVector, kPolyPatternDcode);
    EXPECT_EQ(PolyParams_GetFillFlashes(poly, &out), kPolyAccessOk);
    EXPECT_EQ(out, poly->poly.nodes);
    EXPECT_EQ(PolyParams_GetOutline(nullptr, &out), kPolyAccessMissing);
}

TEST_F(PolyParamsTest, RowAccessorsRefuseRowsOutsideTheBlock)
{
    EXPECT_EQ(PolyParams_GetBorderDcode(poly), 0) << "no block";
    // The setter returns the block it wrote to, or null when the polygon has none; it does not
    // create one.
    EXPECT_EQ(PolyParams_SetTargetLayer(poly, 4), nullptr);
    give(kPolyFilled, kPolyMethodVector, kPolyPatternHatched);
    // Row 2 is the last valid row. Rows 3 and -1 give 0 instead of reading a neighbouring word.
    poly->poly.params->word[kPwRowDcode + 2] = 33;
    EXPECT_EQ(PolyParams_GetRowDcode(poly, 2), 33);
    EXPECT_EQ(PolyParams_GetRowDcode(poly, 3), 0);
    EXPECT_EQ(PolyParams_GetRowDcode(poly, -1), 0);
    EXPECT_EQ(PolyParams_SetTargetLayer(poly, 4), poly->poly.params);
    EXPECT_EQ(poly->poly.params->word[kPwLayer], 4);
}

TEST(PolyParamsReset, FullResetGivesTheDefaultsAndPartialKeepsTheLayerBorderFlagsClearanceAndOrigin)
{
    PolyFillParams b{};
    // Each word holds its own index plus 1000, so a word that a reset leaves alone can be
    // recognised: 1005 in the result means word 5 was kept.
    for (int i = 0; i < kPolyFillWords; ++i)
        b.word[i] = 1000 + i;
    PolyFillParams partial = b;
    PolyParams_InitFillParams(&partial, kPolyMethodVector, 0);
    // The partial reset keeps words 1, 2, 5 and 18 to 21 and sets the others.
    const int32_t wantPartial[kPolyFillWords] = {0, 1001, 1002, 0, 2, 1005, 10, 10, 10, 0, 45, 90,
                                                 254000, 254000, 254000, 254000, 254000, 254000, 1018, 1019, 1020, 1021};
    for (int i = 0; i < kPolyFillWords; ++i)
        EXPECT_EQ(partial.word[i], wantPartial[i]) << i;
    // b still holds the marker values because the partial reset worked on a copy. The full reset
    // therefore has to replace all of them, including the seven that the partial one kept.
    PolyParams_InitFillParams(&b, kPolyMethodRaster, 1);
    const int32_t wantFull[kPolyFillWords] = {0, 0, 10, 0, 1, 0, 10, 10, 10, 0, 45, 90,
                                              254000, 254000, 254000, 254000, 254000, 254000, 0, 254000, 0, 0};
    for (int i = 0; i < kPolyFillWords; ++i)
        EXPECT_EQ(b.word[i], wantFull[i]) << i;
    EXPECT_EQ(PolyParams_InitFillParams(nullptr, 0, 1), nullptr);
}

TEST(PolyParamsClone, CopiesIntoANewBlockAndNullStaysNull)
{
    PolyFillParams b{};
    b.word[21] = 77;
    // Points at a block on the stack beforehand. Cloning from null has to overwrite this pointer
    // without freeing what it referred to.
    PolyFillParams* copy = reinterpret_cast<PolyFillParams*>(&b);
    EXPECT_EQ(PolyParams_CloneFillParams(&copy, nullptr), nullptr);
    EXPECT_EQ(copy, nullptr);
    ASSERT_NE(PolyParams_CloneFillParams(&copy, &b), nullptr);
    EXPECT_NE(copy, &b);
    // Word 21 is the last one listed in the reset tables, so this shows that the copy reaches the
    // end of them.
    EXPECT_EQ(copy->word[21], 77);
    // The clone is a separate allocation that the caller has to free; b is not affected.
    PolyParams_FreeFillParams(copy);
}

} // namespace
