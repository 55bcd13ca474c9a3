// Size adjustment of polygon edge tables: a bitmap with the adjustment on must get its polygons
// made smaller (or larger) exactly as its flashes and strokes, so that a polygon and the aperture
// shape it stands for rasterise alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "raster/ras_draw.h"
#include "raster/ras_edge.h"
#include "raster/ras_mask.h"
#include "support/disc_apertures.h"

namespace {

constexpr int32_t kP = 1000; // pixel size: 1,000 units

using Ring = std::vector<GeomPoint>;

// A closed ring of n points on a circle about the origin, counter-clockwise unless cw.
Ring circle(int32_t r, int n = 256, bool cw = false)
{
    Ring ring;
    for (int k = 0; k < n; ++k) {
        double a = 2 * M_PI * (cw ? n - k : k) / n;
        ring.push_back({int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    }
    ring.push_back(ring.front());
    return ring;
}

// A closed square ring of the given half side about the origin.
Ring square(int32_t h, bool cw = false)
{
    Ring ring{{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    if (cw)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// The outline of a stroke of width w from (-l, 0) to (l, 0) with round ends: two straight sides
// joined by half circles of chords (arc edges).
Ring stadium(int32_t l, int32_t w)
{
    Ring ring;
    const int32_t r = w / 2;
    for (int k = 0; k <= 64; ++k) { // right end, from the bottom up
        double a = -M_PI / 2 + M_PI * k / 64;
        ring.push_back({l + int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    }
    for (int k = 0; k <= 64; ++k) { // left end, from the top down
        double a = M_PI / 2 + M_PI * k / 64;
        ring.push_back({-l + int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    }
    ring.push_back(ring.front());
    return ring;
}

class RasEdgeAdjustTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        ASSERT_EQ(Ras_NewBitmap(&poly_, kP, 200 * kP, 200 * kP), kRasOk);
        ASSERT_EQ(Ras_NewLike(&ref_, poly_), kRasOk);
        Ras_CentreAt(poly_, 0, 0);
        Ras_CentreAt(ref_, 0, 0);
    }
    void TearDown() override
    {
        Ras_FreeApertureMaskList(&masks_);
        Ras_FreeEdgeTableList(&list_);
        Ras_FreeBitmap(&poly_);
        Ras_FreeBitmap(&ref_);
        EXPECT_EQ(Mem_DataTotal(), before_) << "memory left allocated";
    }
    void adjust(RasterBitmap* b, int on, int32_t delta)
    {
        if (on)
            Ras_SizeAdjustOn(b, delta);
        else
            Ras_SizeAdjustOff(b);
    }
    // The polygon filled through an edge table built for the bitmap; the table's result.
    int fill(const Ring& outline, const std::vector<Ring>& voids)
    {
        std::vector<RasRing> rings;
        for (const Ring& v : voids)
            rings.push_back(RasRing{v.data(), int32_t(v.size())});
        EdgeTable* t = Ras_NewEdgeTable(nullptr, RasRing{outline.data(), int32_t(outline.size())}, rings.data(),
                                        int32_t(rings.size()), poly_->pixelSize, poly_->adjust);
        if (!t)
            return kRasNoMemory;
        t->next = list_;
        list_ = t;
        return Ras_FillEdgeTable(poly_, t, 1);
    }
    int64_t differing()
    {
        RasterBitmap* x = nullptr;
        EXPECT_EQ(Ras_NewLike(&x, poly_), kRasOk);
        Ras_Copy(x, poly_);
        Ras_Xor(x, ref_);
        int64_t n = Ras_CountSet(x);
        Ras_FreeBitmap(&x);
        return n;
    }

    RasterBitmap* poly_ = nullptr;
    RasterBitmap* ref_ = nullptr;
    ApertureMask* masks_ = nullptr;
    EdgeTable* list_ = nullptr;
    int before_ = 0;
};

// Each polygon against the flash or stroke it stands for, both under the same adjustment: they
// may differ only along the boundary (each rasterises its edge by its own rule), never by the
// band of half the delta that an unadjusted polygon would keep.
TEST_F(RasEdgeAdjustTest, AdjustedPolygonsMatchTheirAdjustedFlashesAndStrokes)
{
    TestDiscAperture round(80 * kP, 0), donut(80 * kP, 30 * kP), pen(24 * kP, 0);
    TestSquareAperture box(60 * kP);
    auto flash = [&](const Aperture* ap) {
        return [this, ap] { Ras_FlashAperture(nullptr, ref_, &masks_, 0, 0, ap, 1); };
    };
    auto stroke = [&] {
        GeomPoint s{}, e{};
        Ras_StrokeAperture(nullptr, ref_, &masks_, -40 * kP, 0, 40 * kP, 0, &pen, 1, &s, &e);
        const ApertureMask* m = Ras_MaskFor(nullptr, &masks_, &pen, kP, ref_->adjust);
        Ras_StampAt(ref_, m, -40 * kP, 0, 1);
        Ras_StampAt(ref_, m, 40 * kP, 0, 1);
    };
    struct Row {
        const char* shape;
        Ring outline;
        std::vector<Ring> voids;
        std::function<void()> reference;
        int on;
        int32_t delta;
        int64_t maxDiffering; // boundary pixels only (the square: the table's extra row)
    };
    const Row rows[] = {
        {"round, off", circle(40 * kP), {}, flash(&round), 0, 0, 100},
        {"round, shrunk", circle(40 * kP), {}, flash(&round), 1, 8 * kP, 100},
        {"round drawn clockwise, shrunk", circle(40 * kP, 256, true), {}, flash(&round), 1, 8 * kP, 100},
        {"round, grown", circle(40 * kP), {}, flash(&round), 1, -8 * kP, 100},
        {"round, on with delta 0", circle(40 * kP), {}, flash(&round), 1, 0, 100},
        {"square, shrunk", square(30 * kP), {}, flash(&box), 1, 10 * kP, 51},
        {"square drawn clockwise, shrunk", square(30 * kP, true), {}, flash(&box), 1, 10 * kP, 51},
        {"donut with its void, shrunk", circle(40 * kP), {circle(15 * kP, 256, true)}, flash(&donut), 1, 8 * kP, 200},
        {"donut with its void, grown", circle(40 * kP), {circle(15 * kP)}, flash(&donut), 1, -8 * kP, 200},
        {"stroke of arc edges, shrunk", stadium(40 * kP, 24 * kP), {}, stroke, 1, 6 * kP, 120},
        {"stroke of arc edges, grown", stadium(40 * kP, 24 * kP), {}, stroke, 1, -6 * kP, 120},
    };
    for (const Row& r : rows) {
        Ras_ClearBitmap(poly_);
        Ras_ClearBitmap(ref_);
        adjust(poly_, r.on, r.delta);
        adjust(ref_, r.on, r.delta);
        Ras_FreeApertureMaskList(&masks_);
        ASSERT_EQ(fill(r.outline, r.voids), kRasOk) << r.shape;
        r.reference();
        const int64_t set = Ras_CountSet(poly_), want = Ras_CountSet(ref_);
        EXPECT_GT(want, 0) << r.shape;
        EXPECT_LE(differing(), r.maxDiffering) << r.shape << ": " << set << " pixels drawn, " << want << " wanted";
    }
}

// The polygon keeps its own size where the bitmap has no adjustment, and a positive delta takes
// half of it off every side: the square loses a band of delta / 2 all round.
TEST_F(RasEdgeAdjustTest, HalfTheDeltaComesOffEverySide)
{
    const Ring sq = square(30 * kP);
    ASSERT_EQ(fill(sq, {}), kRasOk);
    const int64_t plain = Ras_CountSet(poly_);
    Ras_ClearBitmap(poly_);
    Ras_SizeAdjustOn(poly_, 10 * kP);
    ASSERT_EQ(fill(sq, {}), kRasOk);
    EXPECT_EQ(plain, 60 * 61) << "columns a to b - 1, rows both ends";
    EXPECT_EQ(Ras_CountSet(poly_), 50 * 51) << "60 wide less 2 x 5";
    EXPECT_EQ(list_->adjust.delta, 10 * kP) << "the table carries what it was built for";
}

// A positive delta shrinks an outline; at half its width or more the outline is gone and draws
// nothing (it must not come back inside out). A negative delta shrinks the voids in the same way:
// a void shrunk away leaves the polygon whole.
TEST_F(RasEdgeAdjustTest, OutlinesAndVoidsShrunkAwayDrawNothing)
{
    struct Row {
        const char* what;
        int32_t delta;
        bool withVoid;
        int64_t pixels; // of the outline, or of the void's hole
    };
    const Row rows[] = {
        {"outline 20 wide, delta 18: a 2-pixel square", 18 * kP, false, 2 * 3},
        {"outline 20 wide, delta 20: nothing left", 20 * kP, false, 0},
        {"outline 20 wide, delta 24: inside out", 24 * kP, false, 0},
        {"void 8 wide, delta -6: a 2-pixel hole", -6 * kP, true, 2 * 3},
        {"void 8 wide, delta -8: the hole is gone", -8 * kP, true, 0},
        {"void 8 wide, delta -12: inside out", -12 * kP, true, 0},
    };
    for (const Row& r : rows) {
        Ras_ClearBitmap(poly_);
        Ras_SizeAdjustOn(poly_, r.delta);
        if (!r.withVoid) {
            ASSERT_EQ(fill(square(10 * kP), {}), kRasOk) << r.what;
            EXPECT_EQ(Ras_CountSet(poly_), r.pixels) << r.what;
            continue;
        }
        ASSERT_EQ(fill(square(20 * kP), {}), kRasOk) << r.what;
        const int64_t whole = Ras_CountSet(poly_);
        Ras_ClearBitmap(poly_);
        ASSERT_EQ(fill(square(20 * kP), {square(4 * kP, true)}), kRasOk) << r.what;
        EXPECT_EQ(whole - Ras_CountSet(poly_), r.pixels) << r.what;
    }
}

// Where only a part of a polygon is narrower than the delta (the neck between two pads), the
// rest is drawn at its adjusted size: the polygon as a whole has not vanished.
TEST_F(RasEdgeAdjustTest, ANeckNarrowerThanTheDeltaKeepsTheLobes)
{
    const Ring dumbbell{{-25 * kP, -10 * kP}, {-5 * kP, -10 * kP}, {-5 * kP, -2 * kP}, {5 * kP, -2 * kP},
                        {5 * kP, -10 * kP},   {25 * kP, -10 * kP}, {25 * kP, 10 * kP}, {5 * kP, 10 * kP},
                        {5 * kP, 2 * kP},     {-5 * kP, 2 * kP},   {-5 * kP, 10 * kP}, {-25 * kP, 10 * kP},
                        {-25 * kP, -10 * kP}};
    Ras_SizeAdjustOn(poly_, 6 * kP);
    ASSERT_EQ(fill(dumbbell, {}), kRasOk);
    const RasPoint left = Ras_WorldToPixel(poly_, -15 * kP, 0), right = Ras_WorldToPixel(poly_, 15 * kP, 0);
    const RasPoint edge = Ras_WorldToPixel(poly_, -23 * kP, 0);
    EXPECT_EQ(Ras_GetPixel(poly_, left.x, left.y), 1);
    EXPECT_EQ(Ras_GetPixel(poly_, right.x, right.y), 1);
    EXPECT_EQ(Ras_GetPixel(poly_, edge.x, edge.y), 0) << "3 taken off the outer side";
    EXPECT_GE(Ras_CountSet(poly_), 2 * 14 * 15) << "two lobes of 14 by 14";
}

// A strip of many points shrunk past its width is gone as a square is: every point of its offset
// lies nearer to it than the offset.
TEST_F(RasEdgeAdjustTest, AStripOfManyPointsShrunkPastItsWidthDrawsNothing)
{
    Ring strip;
    for (int32_t x = -90; x <= 90; x += 2)
        strip.push_back({x * kP, -2 * kP});
    for (int32_t x = 90; x >= -90; x -= 2)
        strip.push_back({x * kP, 2 * kP});
    strip.push_back(strip.front());
    Ras_SizeAdjustOn(poly_, 4 * kP);
    ASSERT_EQ(fill(strip, {}), kRasOk);
    EXPECT_EQ(Ras_CountSet(poly_), 0) << "4 wide, 2 off each side: nothing left";
    Ras_ClearBitmap(poly_);
    Ras_SizeAdjustOn(poly_, 6 * kP);
    ASSERT_EQ(fill(strip, {}), kRasOk);
    EXPECT_EQ(Ras_CountSet(poly_), 0) << "3 off each side: inside out";
    Ras_ClearBitmap(poly_);
    Ras_SizeAdjustOn(poly_, 2 * kP);
    ASSERT_EQ(fill(strip, {}), kRasOk);
    EXPECT_EQ(Ras_CountSet(poly_), 178 * 3) << "1 off each side: 178 by 2";
}

// A table fills only bitmaps of the pixel size and adjustment it was built for: a layer's tables
// built once for plain bitmaps must not draw polygons of the drawn size into an adjusted one.
TEST_F(RasEdgeAdjustTest, TablesOfAnotherAdjustmentOrPixelSizeAreRefused)
{
    ASSERT_EQ(fill(square(10 * kP), {}), kRasOk);
    Ras_ClearBitmap(poly_);
    Ras_SizeAdjustOn(poly_, 2 * kP);
    EXPECT_EQ(Ras_FillEdgeTables(poly_, list_, 1), kRasWrongTable);
    EXPECT_EQ(Ras_CountSet(poly_), 0);
    EXPECT_EQ(Ras_DrawLayer(nullptr, poly_, &masks_, list_, nullptr), 0) << "the layer drawing fails with it";
    Ras_SizeAdjustOn(ref_, 4 * kP);
    EdgeTable* t = Ras_NewEdgeTable(nullptr, RasRing{square(10 * kP).data(), 5}, nullptr, 0, kP, ref_->adjust);
    ASSERT_NE(t, nullptr);
    t->next = list_;
    list_ = t;
    EXPECT_FALSE(Ras_EdgeTableFits(t, poly_)) << "another delta";
    EXPECT_TRUE(Ras_EdgeTableFits(t, ref_));
    EXPECT_FALSE(Ras_EdgeTableFits(nullptr, ref_)) << "no table";
    EXPECT_FALSE(Ras_EdgeTableFits(t, nullptr)) << "no bitmap";
    RasterBitmap* fine = nullptr;
    ASSERT_EQ(Ras_NewBitmap(&fine, kP / 2, 10 * kP, 10 * kP), kRasOk);
    Ras_SizeAdjustOn(fine, 4 * kP);
    EXPECT_FALSE(Ras_EdgeTableFits(t, fine)) << "another pixel size";
    Ras_FreeBitmap(&fine);
}

} // namespace
