/*
 * Checks the arithmetic that lays copies of an image out on a panel. Recompute works in one of two
 * directions, chosen by computeCopies: from a spacing to the number of copies that fit, or from a
 * number of copies to the spacing between them. Both start from the usable area, which is the
 * panel less its borders, and from the image size after rotation. The results are stored in the
 * same object as the inputs, so a test sets the inputs first and then calls Recompute.
 */
#include <gtest/gtest.h>

#include "paneldata/pnl_settings.h"

namespace {

// Units to the inch, so that the cases can be followed in whole inches.
constexpr int32_t kInch = 12700000;

// Sets just the panel size and the common border; the other fields keep their construction values,
// and a test changes those it needs.
PanelSettings panel(int32_t width, int32_t height, int32_t border)
{
    PanelSettings s;
    s.width = width;
    s.height = height;
    s.border = border;
    return s;
}

void setImage(PanelSettings* s, int32_t w, int32_t h)
{
    s->imageWidth = w;
    s->imageHeight = h;
}

TEST(PanelSettings, OutlineStartsAtTheOriginBelowTheLimitAndIsCentredBeyondIt)
{
    // One side at 715000000 or more centres the outline on both axes. Halves are truncated, so in
    // the last row a width of 714999999 gives 357499999 to either side, one unit less than the
    // width in all.
    struct Row {
        int32_t w, h;
        Box want;
    } rows[] = {
        {762000000, 254000000, {-381000000, 127000000, 381000000, -127000000}},
        {254000000, 304800000, {0, 304800000, 254000000, 0}},
        {714999999, 715000000, {-357499999, 357500000, 357499999, -357500000}},
    };
    for (const Row& r : rows) {
        Box o = panel(r.w, r.h, 0).Outline();
        EXPECT_EQ(o.xmin, r.want.xmin);
        EXPECT_EQ(o.ymax, r.want.ymax);
        EXPECT_EQ(o.xmax, r.want.xmax);
        EXPECT_EQ(o.ymin, r.want.ymin);
    }
}

TEST(PanelSettings, SeparateBordersShrinkTheUsableAreaSideBySide)
{
    PanelSettings s = panel(1000, 2000, 7);
    Box ua = s.UsableArea();
    EXPECT_EQ(ua.xmin, 7);
    EXPECT_EQ(ua.ymax, 1993);
    s.separateBorders = 1;
    // Four different values show which side each one moves: the top edge is 2000 - 2, the right
    // edge 1000 - 3. The common border of 7 no longer counts.
    s.left = 1, s.top = 2, s.right = 3, s.bottom = 4;
    ua = s.UsableArea();
    EXPECT_EQ(ua.xmin, 1);
    EXPECT_EQ(ua.ymax, 1998);
    EXPECT_EQ(ua.xmax, 997);
    EXPECT_EQ(ua.ymin, 4);
    EXPECT_EQ(s.BorderSums().x, 4);
    EXPECT_EQ(s.BorderSums().y, 6);
}

TEST(PanelSettings, OddRotationTradesImageWidthAndHeight)
{
    PanelSettings s;
    setImage(&s, 10, 20);
    // Rotation counts quarter turns, so 1 and 3 swap the sides and 2 does not.
    for (int r = 0; r < 4; ++r) {
        s.rotation = r;
        EXPECT_EQ(s.ImageSize().x, r % 2 ? 20 : 10);
        EXPECT_EQ(s.ImageSize().y, r % 2 ? 10 : 20);
    }
}

TEST(PanelSettings, MaxCopiesCountsTwiceTheBorderSums)
{
    // In steps of 635000 the panel is 10 x 20 and each border 1. The border sums are 2, counted
    // twice they are 4, which leaves limits of 7 and 17.
    PanelSettings s = panel(10 * 635000, 20 * 635000, 635000);
    EXPECT_EQ(s.MaxCopies().x, 10 - 4 + 1);
    EXPECT_EQ(s.MaxCopies().y, 20 - 4 + 1);
}

TEST(PanelSettings, ComputeCopiesFitsWholeImagesWithTheGapBetween)
{
    PanelSettings s = panel(20 * kInch, 20 * kInch, 2 * kInch);
    setImage(&s, 5 * kInch, 3 * kInch);
    s.spacingX = s.spacingY = kInch;
    // The first image needs no gap, so it is taken off the room before dividing and added back as
    // 1: 11 / 6 + 1 is 2.83, cut to 2 copies.
    s.Recompute();
    // x: room 20 - 4 - 5 = 11 over a step of 6 gives 2.83; y: room 13 over 4 gives 4.25.
    EXPECT_EQ(s.copiesX, 2);
    EXPECT_EQ(s.copiesY, 4);
    EXPECT_NEAR(s.copiesFracX, 11.0 / 6.0 + 1.0, 1e-12);
    EXPECT_EQ(s.fitsX, 1);
    // The room that the copies leave is split evenly: the first image starts at 4.5 inches in x
    // and 2.5 inches in y.
    PanelPair o = s.FirstImageOrigin();
    // Centred: 2 * kInch + (16 - 1 * 6 - 5) / 2 inches.
    EXPECT_EQ(o.x, 2 * kInch + (16 * kInch - 6 * kInch - 5 * kInch) / 2);
    EXPECT_EQ(o.y, 2 * kInch + (16 * kInch - 3 * 4 * kInch - 3 * kInch) / 2);
}

TEST(PanelSettings, AnImageLargerThanThePanelDoesNotFit)
{
    PanelSettings s = panel(kInch, kInch, 0);
    setImage(&s, 2 * kInch, kInch / 2);
    s.Recompute();
    EXPECT_EQ(s.fitsX, 0);
    EXPECT_EQ(s.fitsY, 1);
    // The count stays at 1 even though the image does not fit, so fitsX has to be read along with
    // it.
    EXPECT_EQ(s.copiesX, 1);
}

// The loop of ComputeCopies could not end when a pass changes nothing: offset mode with a tiny
// pitch, or an image of width 0 with no spacing.
TEST(PanelSettings, ComputeCopiesEndsAndBoundsTheCountWhenNoPassCanHelp)
{
    struct Row {
        uint8_t between;
        int32_t spacing, image;
    } rows[] = {{0, 1, 5 * kInch}, {1, 0, 0}, {0, 10, 1}};
    // With spaceBetween 0 the spacing is the distance from one image's start to the next. The last
    // row, images 1 wide at a distance of 10, would come to about 25 million copies; the limit for
    // this panel is 400 + 1.
    for (const Row& r : rows) {
        PanelSettings s = panel(20 * kInch, 20 * kInch, 0);
        setImage(&s, r.image, r.image);
        s.spaceBetween = r.between;
        s.spacingX = s.spacingY = r.spacing;
        s.Recompute();
        EXPECT_LE(s.copiesX, s.MaxCopies().x);
        EXPECT_LE(s.copiesY, s.MaxCopies().y);
        EXPECT_GE(s.copiesX, 1);
    }
}

TEST(PanelSettings, ComputeSpacingWithOneCopyGivesTheWholeRoom)
{
    PanelSettings s = panel(20 * kInch, 10 * kInch, kInch);
    setImage(&s, 5 * kInch, 2 * kInch);
    // Turns the calculation round: the copies are given and the spacing is worked out.
    s.computeCopies = 0;
    s.SetCopies(1, 3);
    s.Recompute();
    // A single copy has no gap to divide the room by, so all 13 inches are given. In y three
    // copies share 2 inches over two gaps, 1 inch each.
    EXPECT_EQ(s.spacingX, 20 * kInch - 5 * kInch - 2 * kInch);
    EXPECT_EQ(s.spacingY, (10 * kInch - 3 * 2 * kInch - 2 * kInch) / 2);
    // Now the image's own height is part of the spacing: 2 + 1 inches from start to start.
    s.spaceBetween = 0;
    s.Recompute();
    EXPECT_EQ(s.spacingY, 2 * kInch + (10 * kInch - 3 * 2 * kInch - 2 * kInch) / 2);
}

TEST(PanelSettings, ComputeSpacingLimitsTooManyCopies)
{
    PanelSettings s = panel(10 * 635000, 10 * 635000, 0);
    s.computeCopies = 0;
    s.SetCopies(100, 2);
    s.Recompute();
    // MaxCopies is 11 here, and the 100 copies asked for are cut to one less, 10. The fractional
    // count is set to match.
    EXPECT_EQ(s.copiesX, s.MaxCopies().x - 1);
    EXPECT_EQ(s.copiesFracX, s.copiesX);
    EXPECT_EQ(s.copiesY, 2);
}

TEST(PanelSettings, InitDefaultsKeepsNoRotationOnATie)
{
    PanelSettings s = panel(20 * kInch, 20 * kInch, kInch);
    setImage(&s, 4 * kInch, 4 * kInch);
    s.InitDefaults();
    EXPECT_EQ(s.rotation, 0);
    EXPECT_EQ(s.defaultsDone, 1);
    // defaultsDone is already 1, so the next call must leave this choice alone.
    s.rotation = 3;
    s.InitDefaults(); // done once: the choice stays
    EXPECT_EQ(s.rotation, 3);
}

TEST(PanelSettings, InitDefaultsTurnsTheImageWhenMoreFitTurned)
{
    // A 10 x 3 panel and a 3 x 9 image: only turned does it fit.
    PanelSettings s = panel(10 * kInch, 3 * kInch + 2, 0);
    // Unturned, the height of 9 is more than the panel's 3. Turned, the image is 9 x 3 and one
    // copy fits.
    setImage(&s, 3 * kInch, 9 * kInch);
    s.minSpacingX = s.minSpacingY = 0;
    s.InitDefaults();
    EXPECT_EQ(s.rotation, 1);
    EXPECT_EQ(s.spaceBetween, 1);
    EXPECT_EQ(s.computeCopies, 1);
}

TEST(PanelSettings, CopyLeavesTheComputationResultsOut)
{
    PanelSettings s = panel(20 * kInch, 20 * kInch, kInch);
    setImage(&s, kInch, kInch);
    s.Recompute();
    // The copy takes over the inputs and the whole copy counts, but the fractional counts and fit
    // flags start at 0 until Recompute is called on it.
    PanelSettings copy(s);
    EXPECT_EQ(copy.width, s.width);
    EXPECT_EQ(copy.copiesX, s.copiesX);
    EXPECT_EQ(copy.copiesFracX, 0.0);
    EXPECT_EQ(copy.fitsX, 0);
    PanelSettings setup;
    // The destination comes first. The setup values such as the border are carried over, the
    // number of copies is not.
    PanelSettings::CopySetup(&setup, &s);
    EXPECT_EQ(setup.border, kInch);
    EXPECT_EQ(setup.copiesX, 0);
}

TEST(PanelSettings, StepPageMaxCopiesSurvivesAnEmptyImage)
{
    PanelSettings s = panel(10 * 635000, 635000, 0);
    setImage(&s, 0, 0);
    // The limits come from the panel in steps of 635000 plus one, 10 + 1 and 1 + 1, so an image
    // size of 0 is not divided by.
    PanelPair m = Pnl_StepPageMaxCopies(&s);
    EXPECT_EQ(m.x, 11);
    EXPECT_EQ(m.y, 2);
}

} // namespace
