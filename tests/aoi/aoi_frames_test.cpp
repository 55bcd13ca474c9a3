// The frame tiling of scan shapes and the station's origin corner for each orientation.
#include <gtest/gtest.h>

#include <algorithm>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_job.h"
#include "aoi_env.h"
#include "model/geom_box.h"

namespace {

struct Tiled {
    AoiLayerSetup layer;
    AoiShape shape;
};

// A shape of w by h mils with its lower left corner at (x0, y0) mils, tiled at 400 dpi.
bool tile(Tiled* t, const AoiMachine& m, int32_t w, int32_t h, int32_t rotation = 0, int32_t mirror = 0,
          int32_t x0 = 1000, int32_t y0 = 2000)
{
    t->layer.rotation = rotation;
    t->layer.mirror = mirror;
    t->shape.number = 3;
    t->shape.box = Box{x0 * kMil, (y0 + h) * kMil, (x0 + w) * kMil, y0 * kMil};
    AoiShape_SetOrigin(&t->layer, &t->shape, t->shape.box.xmin, t->shape.box.ymax, t->shape.box.xmax, t->shape.box.ymin);
    return AoiShape_TileFrames(m, &t->layer, &t->shape);
}

TEST(AoiFrames, TwoColumnsAt400DpiSpreadTheSurplusIntoTheOverlap)
{
    Tiled t;
    ASSERT_TRUE(tile(&t, AoiMachine{}, 5000, 1000));
    EXPECT_EQ(t.shape.xFrames, 2);
    EXPECT_EQ(t.shape.yFrames, 1);
    EXPECT_EQ(t.shape.xOverlap, 120); // 32 pixels raised by 16
    EXPECT_EQ(t.shape.yOverlap, 80);
    ASSERT_EQ(t.shape.frames.count, 2);
    const AoiFrame& a = *t.shape.frames.head->data;
    const AoiFrame& b = *t.shape.frames.tail->data;
    // From the origin (right, bottom) towards the left: 0 to 2,560 and 2,440 to 5,000 mils.
    EXPECT_EQ(a.box.xmax, 6000 * kMil);
    EXPECT_EQ(a.box.xmin, (6000 - 2560) * kMil);
    EXPECT_EQ(b.box.xmax, (6000 - 2440) * kMil);
    EXPECT_EQ(b.box.xmin, 1000 * kMil);
    EXPECT_EQ(a.box.ymin, 2000 * kMil);
    EXPECT_EQ(a.box.ymax, (2000 + 3200) * kMil);
    EXPECT_EQ(a.shape, 3);
    // The box grows to what the frames cover.
    EXPECT_EQ(t.shape.box.ymax, (2000 + 3200) * kMil);
    EXPECT_EQ(t.shape.box.xmin, 1000 * kMil);
}

struct OverlapCase {
    int32_t overlap; // OVERLAP_X_MINIMUM, mils
    int32_t kept;    // the shape's X overlap
};

class AoiNarrowShape : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(AoiNarrowShape, OneColumnKeepsTheMachinesOverlapRaisedAndRoundedToFour)
{
    AoiMachine m;
    m.overlapXMin = GetParam().overlap;
    Tiled t;
    ASSERT_TRUE(tile(&t, m, 2000, 1000));
    EXPECT_EQ(t.shape.xFrames, 1);
    EXPECT_EQ(t.shape.xOverlap, GetParam().kept) << GetParam().overlap;
}

INSTANTIATE_TEST_SUITE_P(Overlaps, AoiNarrowShape,
                         ::testing::Values(OverlapCase{0, 80}, OverlapCase{79, 80}, OverlapCase{80, 80},
                                           OverlapCase{81, 80}, OverlapCase{84, 84}, OverlapCase{90, 88}));

TEST(AoiFrames, FrameNumbersRunColumnByColumn)
{
    Tiled t;
    ASSERT_TRUE(tile(&t, AoiMachine{}, 7500, 5000));
    ASSERT_EQ(t.shape.xFrames, 3);
    ASSERT_EQ(t.shape.yFrames, 2);
    int32_t expected = 1;
    for (int32_t column = 1; column <= 3; column++)
        for (int32_t row = 1; row <= 2; row++) {
            const AoiFrame* f = AoiShape_FrameAt(&t.shape, column, row);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->sequence, expected++);
        }
    EXPECT_EQ(AoiShape_FrameAt(&t.shape, 4, 1), nullptr);
}

TEST(AoiFrames, ShapeJustWiderThanAFrameTakesTwoColumns)
{
    // 1,024 pixels at 0.4 pixels per mil are 2,560 mils: one column at, two just above.
    Tiled at, above;
    ASSERT_TRUE(tile(&at, AoiMachine{}, 2560, 1000));
    ASSERT_TRUE(tile(&above, AoiMachine{}, 2563, 1000));
    EXPECT_EQ(at.shape.xFrames, 1);
    EXPECT_EQ(above.shape.xFrames, 2);
}

TEST(AoiFrames, YMirrorTurnedPlacesFramesAsXMirrorTurnedTheOtherWay)
{
    for (int32_t rot : {1, 2}) {
        Tiled y, x;
        ASSERT_TRUE(tile(&y, AoiMachine{}, 7500, 5000, rot, 2));
        ASSERT_TRUE(tile(&x, AoiMachine{}, 7500, 5000, rot == 1 ? 2 : 1, 1));
        ASSERT_EQ(y.shape.frames.count, x.shape.frames.count);
        for (AoiNode<AoiFrame>*a = y.shape.frames.head, *b = x.shape.frames.head; a; a = a->next, b = b->next)
            EXPECT_TRUE(Geom_BoxesEqual(a->data->box, b->data->box)) << rot;
    }
}

TEST(AoiFrames, PointOnTheCommonEdgeOfTwoFramesFindsNone)
{
    Tiled t;
    ASSERT_TRUE(tile(&t, AoiMachine{}, 5000, 1000));
    const AoiFrame& a = *t.shape.frames.head->data;
    EXPECT_EQ(AoiShape_FrameAtPoint(&t.shape, a.box.xmax - kMil, a.box.ymin + kMil), &a);
    EXPECT_EQ(AoiShape_FrameAtPoint(&t.shape, a.box.xmin + kMil, a.box.ymin + kMil), nullptr); // in both
}

// Station coordinates: each orientation's origin corner, where its first frame starts, and the
// relative point of the corners.
struct CornerCase {
    int32_t mirror, rotation;
    bool right, top; // the origin corner
};

class AoiOrigin : public ::testing::TestWithParam<CornerCase> {};

TEST_P(AoiOrigin, FirstFrameTouchesTheOriginCorner)
{
    const CornerCase& c = GetParam();
    Tiled t;
    ASSERT_TRUE(tile(&t, AoiMachine{}, 7500, 5000, c.rotation, c.mirror));
    const Box b{1000 * kMil, 7000 * kMil, 8500 * kMil, 2000 * kMil}; // as drawn, before the frames grew it
    const GeomPoint corner{c.right ? b.xmax : b.xmin, c.top ? b.ymax : b.ymin};
    EXPECT_EQ(t.shape.origin.x, corner.x);
    EXPECT_EQ(t.shape.origin.y, corner.y);
    EXPECT_EQ(t.shape.farCorner.x, c.right ? b.xmin : b.xmax);
    const bool turned = c.rotation != 0;
    EXPECT_EQ(t.shape.originAxes.x, turned ? corner.y : corner.x);
    const Box& first = t.shape.frames.head->data->box;
    EXPECT_EQ(c.right ? first.xmax : first.xmin, corner.x);
    EXPECT_EQ(c.top ? first.ymax : first.ymin, corner.y);
    const GeomPoint rel = AoiLayer_RelPoint(&t.layer, corner.x, corner.y, t.shape.origin.x, t.shape.origin.y);
    EXPECT_EQ(rel.x, 0);
    EXPECT_EQ(rel.y, 0);
    // The far corner in camera-axis order: the width axis along Y when turned.
    const GeomPoint far = AoiLayer_RelPoint(&t.layer, t.shape.farCorner.x, t.shape.farCorner.y, corner.x, corner.y);
    const int32_t w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    EXPECT_EQ(far.x, turned ? h : w);
    EXPECT_EQ(far.y, turned ? w : h);
    // Turned, the camera's width runs along Y: the shape's 5,000 mils need two columns.
    EXPECT_EQ(t.shape.xFrames, turned ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Orientations, AoiOrigin,
                         ::testing::Values(CornerCase{0, 0, true, false}, CornerCase{0, 1, true, true},
                                           CornerCase{0, 2, false, false}, CornerCase{1, 0, true, true},
                                           CornerCase{1, 1, false, true}, CornerCase{1, 2, true, false},
                                           CornerCase{2, 0, false, false}, CornerCase{2, 1, true, false},
                                           CornerCase{2, 2, false, true}));

TEST(AoiFrames, UnknownOrientationCodesGiveEmptyFrames)
{
    Tiled t;
    t.layer.mirror = 3;
    t.shape.box = Box{0, 1000 * kMil, 1000 * kMil, 0};
    AoiShape_SetOrigin(&t.layer, &t.shape, 0, 1000 * kMil, 1000 * kMil, 0);
    EXPECT_EQ(t.shape.origin.x, 0); // left, top
    EXPECT_EQ(t.shape.origin.y, 1000 * kMil);
    EXPECT_EQ(AoiLayer_RelPoint(&t.layer, 5, 5, 0, 0).x, 0);
    AoiLayerSetup turnedTooFar;
    turnedTooFar.rotation = 3;
    EXPECT_EQ(AoiLayer_RelPoint(&turnedTooFar, 5, 7, 0, 0).y, 0);
    turnedTooFar.rotation = 2;
    EXPECT_EQ(AoiLayer_RelPoint(&turnedTooFar, 5, 7, 0, 0).y, 5);
    ASSERT_TRUE(AoiShape_TileFrames(AoiMachine{}, &t.layer, &t.shape));
    ASSERT_GT(t.shape.frames.count, 0);
    for (const AoiNode<AoiFrame>* f = t.shape.frames.head; f; f = f->next)
        EXPECT_TRUE(Geom_BoxesEqual(f->data->box, Box{0, 0, 0, 0}));
}

TEST(AoiFrames, OverlapAsLargeAsTheFrameIsRefusedNotDividedByZero)
{
    AoiMachine m;
    m.overlapXMin = 2560; // 1,024 pixels: the whole frame
    Tiled t;
    EXPECT_FALSE(tile(&t, m, 5000, 1000));
    EXPECT_EQ(t.shape.frames.count, 0);
    m.overlapXMin = 2557; // just under one frame: a step of one pixel
    EXPECT_TRUE(tile(&t, m, 2600, 1000));
}

TEST(AoiFrames, MoreFramesThanTheLimitAreRefused)
{
    AoiMachine m;
    m.frameWidth = m.frameHeight = 1;
    m.overlapXMin = m.overlapYMin = 0;
    Tiled t;
    EXPECT_FALSE(tile(&t, m, 20000, 20000));
    EXPECT_EQ(t.shape.frames.count, 0);
}

// Frames no longer than the overlap the job file keeps (at least 80 mils) cannot step along a
// row: 200 pixels at 400 dpi are 500 mils and step; 30 pixels are 75 mils and are refused rather
// than placed backwards. One frame that covers the shape alone needs no step.
TEST(AoiFrames, FramesThatCannotStepAreRefused)
{
    const struct {
        int32_t framePixels, width;
        bool tiled;
        int32_t columns;
    } rows[] = {{200, 2000, true, 5}, {30, 2000, false, 0}, {30, 70, true, 1}};
    for (const auto& r : rows) {
        AoiMachine m;
        m.frameWidth = r.framePixels;
        m.frameHeight = 1280;
        m.overlapXMin = 0;
        Tiled t;
        EXPECT_EQ(tile(&t, m, r.width, 1000), r.tiled) << r.framePixels << " " << r.width;
        EXPECT_EQ(t.shape.frames.count > 0 ? t.shape.xFrames : 0, r.columns) << r.framePixels << " " << r.width;
    }
}

} // namespace

namespace {

// A job file stores the area the frames cover: tiling that again would spread the overlap
// differently and grow the area once more (5,443 mils at 400 dpi become 5,448, then 5,456), so the
// reader tiles without fitting. The frames cover the stored area to its edges: placed in whole
// mils, each a fraction of a mil shorter than the camera's (at 2,540 dpi a frame is 403.15 mils),
// they fell short of it by up to 27 mils until frames were added to reach it.
TEST(AoiFrames, RetilingTheCoveredAreaKeepsItAndCoversIt)
{
    const AoiMachine m = AoiTest::machine("[Resolutions-Magnifications]\nMAG_7=400\nMAG_10=1000\nMAG_12=2540\n");
    int64_t worst = 0;
    for (int32_t mag : {7, 10, 12})
        for (int32_t rot : {0, 1})
            for (int32_t w = 100; w < 30000; w += 137) {
                Tiled t;
                t.layer.mag = mag;
                ASSERT_TRUE(tile(&t, m, w, w / 3 + 50, rot, 1));
                const Box covered = t.shape.box;
                AoiShape_SetOrigin(&t.layer, &t.shape, covered.xmin, covered.ymax, covered.xmax, covered.ymin);
                ASSERT_TRUE(AoiShape_TileFrames(m, &t.layer, &t.shape, false));
                ASSERT_TRUE(Geom_BoxesEqual(covered, t.shape.box)) << "mag " << mag << " rot " << rot << " width " << w;
                Box all = t.shape.frames.head->data->box;
                for (const AoiNode<AoiFrame>* f = t.shape.frames.head; f; f = f->next)
                    all = Box{std::min(all.xmin, f->data->box.xmin), std::max(all.ymax, f->data->box.ymax),
                              std::max(all.xmax, f->data->box.xmax), std::min(all.ymin, f->data->box.ymin)};
                const int64_t short_ = std::max<int64_t>({int64_t(all.xmin) - covered.xmin, int64_t(covered.xmax) - all.xmax,
                                                         int64_t(covered.ymax) - all.ymax, int64_t(all.ymin) - covered.ymin});
                worst = std::max(worst, short_);
                ASSERT_LE(short_, 0) << "mag " << mag << " rot " << rot << " width " << w;
            }
    EXPECT_EQ(worst, 0);
}

} // namespace
