// Plot list entries and the grid layout.
#include <gtest/gtest.h>

#include "reports/prt_plot_list.h"

namespace {

constexpr int32_t kListInch = 12700000;

struct List {
    PlotList l;
    ~List() { Prt_FreeEntries(&l); }
};

TEST(PrtPlotList, AddingAKeyTwiceKeepsTheFirstEntry)
{
    List list;
    ASSERT_EQ(Prt_AddEntry(&list.l, 3, "Top", 1, 10, 20, 30, 40), 1);
    Prt_SetScale(&list.l, 3, 2.0);
    ASSERT_EQ(Prt_AddEntry(&list.l, 3, "Other", 2, 1, 1, 1, 1), 1);
    const PlotEntry* e = Prt_FindEntry(&list.l, 3);
    EXPECT_STREQ(e->name, "Top");
    EXPECT_EQ(e->ownWidth, 10);
    EXPECT_EQ(e->selected, 1);
    EXPECT_EQ(e->scale, 2.0);
    EXPECT_EQ(Prt_NextEntry(e), nullptr);
}

TEST(PrtPlotList, MissingKeysAnswerTheirNeutralValues)
{
    List list;
    EXPECT_EQ(Prt_GetSelected(&list.l, 7), 2);
    EXPECT_EQ(Prt_SetFit(&list.l, 7, 1), 0);
    EXPECT_EQ(Prt_GetDrawsPen(&list.l, 7), -1);
    EXPECT_EQ(Prt_GetScale(&list.l, 7), 1.0);
    EXPECT_EQ(Prt_ScaleText(&list.l, 7), "");
    EXPECT_EQ(Prt_EntryLabel(&list.l, 7), "");
    EXPECT_EQ(Prt_EntryKey(nullptr), -32767);
    EXPECT_EQ(Prt_NextSelected(&list.l, 7), -1);
}

TEST(PrtPlotList, LabelsNumberLayersAndCompositesFromOne)
{
    List list;
    Prt_AddEntry(&list.l, 0, "Top", 1, 0, 0, 0, 0);
    Prt_AddEntry(&list.l, ~2, "Stack", 1, 0, 0, 0, 0);
    EXPECT_EQ(Prt_EntryLabel(&list.l, 0), "1:Top");
    EXPECT_EQ(Prt_EntryLabel(&list.l, -3), "C3:Stack");
    EXPECT_EQ(Prt_CompositeNumber(-3), 2);
}

TEST(PrtPlotList, DeselectingClearsCentreAndOffsetsAndNextSelectedWraps)
{
    List list;
    for (int32_t k = 0; k < 3; ++k)
        Prt_AddEntry(&list.l, k, "L", 1, 0, 0, 0, 0);
    Prt_SetCentre(&list.l, 1, 1);
    Prt_SetOffset(&list.l, 1, 5, 6);
    Prt_SetSelected(&list.l, 1, 2);
    int32_t x = -1, y = -1;
    Prt_GetOffset(&list.l, 1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Prt_GetCentre(&list.l, 1), 2);
    EXPECT_EQ(Prt_NextSelected(&list.l, 1), 2);
    Prt_SetSelected(&list.l, 2, 2);
    EXPECT_EQ(Prt_NextSelected(&list.l, 1), 0);
    Prt_SetSelected(&list.l, 0, 2);
    EXPECT_EQ(Prt_NextSelected(&list.l, 1), -1);
}

TEST(PrtPlotList, SizesFollowRotationAlignmentAndScale)
{
    List list;
    Prt_AddEntry(&list.l, 0, "L", 1, 100, 50, 400, 300);
    PlotEntry* e = Prt_FindEntry(&list.l, 0);
    int32_t h = 0, v = 0;
    e->rotate = 1;
    Prt_EntryOwnSize(e, &h, &v);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(v, 100);
    e->align = 1;
    Prt_EntryBaseSize(e, &h, &v);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(v, 400);
    e->scale = 0.333;
    Prt_EntryScaledSize(e, &h, &v);
    EXPECT_EQ(h, 99); // truncated
    EXPECT_EQ(v, 133);
}

TEST(PrtGrid, NoSelectedEntryGivesTheSmallestScaleAndMovesNothing)
{
    List list;
    Prt_AddEntry(&list.l, 0, "L", 2, kListInch, kListInch, kListInch, kListInch);
    Prt_SetOffset(&list.l, 0, 11, 12);
    EXPECT_EQ(Prt_GridScale(&list.l, 8 * kListInch, 10 * kListInch), 0.001);
    Prt_LayoutGrid(&list.l, 8 * kListInch, 10 * kListInch);
    int32_t x = 0, y = 0;
    Prt_GetOffset(&list.l, 0, &x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
}

TEST(PrtGrid, ThreeEqualEntriesOnAWidePageTakeOneRow)
{
    List list;
    for (int32_t k = 0; k < 3; ++k)
        Prt_AddEntry(&list.l, k, "L", 1, 2 * kListInch, 2 * kListInch, 0, 0);
    // Page 10 x 4 in: one row gives min((10 - 1) / 6, (4 - 0.5) / 2) = 1.5, capped by scale 1.0.
    EXPECT_EQ(Prt_GridScale(&list.l, 10 * kListInch, 4 * kListInch), 1.0);
    Prt_SetSelectedScale(&list.l, 0.5);
    // Now capped by 0.5; below the cap the best arrangement would be chosen.
    EXPECT_EQ(Prt_GridScale(&list.l, 10 * kListInch, 4 * kListInch), 0.5);
    Prt_SetSelectedScale(&list.l, 1.0);
    // Page 4 x 10 in: three rows give min(3.5 / 2, (10 - 1) / 6) = 1.5 -> 1.0; a page 2 x 6 in
    // gives rows j = 3: min((2 - 0.5) / 2, (6 - 1) / 6) = 0.75 and 0.833..., so 0.75.
    EXPECT_EQ(Prt_GridScale(&list.l, 2 * kListInch, 6 * kListInch), 0.75);
}

TEST(PrtGrid, PlacementFillsRowsCentredInCells)
{
    List list;
    Prt_AddEntry(&list.l, 0, "A", 1, 2 * kListInch, 2 * kListInch, 0, 0);
    Prt_AddEntry(&list.l, 1, "B", 1, 2 * kListInch, kListInch, 0, 0);
    Prt_PlaceGrid(&list.l, 10 * kListInch, 4 * kListInch);
    // c = (10 - 0.25) / (2 + 0.25) = 4 columns, one row; gaps (10 - 8) / 5 = 0.4 in, (4 - 2) / 2 = 1 in.
    int32_t x = 0, y = 0;
    Prt_GetOffset(&list.l, 0, &x, &y);
    EXPECT_EQ(x, 5080000);
    EXPECT_EQ(y, kListInch);
    Prt_GetOffset(&list.l, 1, &x, &y);
    EXPECT_EQ(x, 5080000 + 5080000 + 2 * kListInch);
    EXPECT_EQ(y, kListInch + kListInch / 2); // the lower entry centred in its cell
}

TEST(PrtGrid, RotatedEntryUsesItsHeightAcross)
{
    List list;
    Prt_AddEntry(&list.l, 0, "A", 1, kListInch, 3 * kListInch, 0, 0);
    Prt_SetRotate(&list.l, 0, 1);
    // Across 3 in, down 1 in: min((4 - 0.5) / 3, (4 - 0.5) / 1) = 1.1666 -> capped 1.0.
    EXPECT_EQ(Prt_GridScale(&list.l, 4 * kListInch, 4 * kListInch), 1.0);
    Prt_SetScale(&list.l, 0, 0.5);
    EXPECT_EQ(Prt_GridScale(&list.l, 1 * kListInch, 4 * kListInch), 0.166);
}

} // namespace
