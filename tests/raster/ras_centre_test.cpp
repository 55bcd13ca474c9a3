// Painting by pixel centres: the pixels a shape sets add up to its area whatever its size and phase
// against the grid, edges on a row or column of centres count once, and strokes and flashes of
// the layer walk come out at their drawn sizes.
#include "raster/ras_centre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/mem_alloc.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "raster/ras_draw.h"

namespace ras_centre_test {

constexpr int32_t kP = 100;
constexpr double kPi = 3.141592653589793;

class RasCentreTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Ras_NewBitmap(&b_, kP, 400 * kP, 400 * kP), kRasOk); // 401 x 401
        Ras_SetOrigin(b_, 0, 0);                                       // pixel (c, r) centred at (100 c, 100 r)
    }
    void TearDown() override { Ras_FreeBitmap(&b_); }
    int64_t convex(std::vector<RasCentrePoint> pts, double radius)
    {
        Ras_ClearBitmap(b_);
        Ras_CentreFillConvex(b_, RasCentreConvex{std::move(pts), radius}, 1);
        return Ras_CountSet(b_);
    }
    RasterBitmap* b_ = nullptr;
};

// A rectangle whose edges lie on centres: the left and bottom ones count, the right and top ones
// do not; half a pixel on the same shape counts the same number.
TEST_F(RasCentreTest, EdgesOnCentresCountOnce)
{
    struct Row {
        double x0, y0, x1, y1;
        int64_t pixels;
    };
    const Row rows[] = {
        {1000, 1000, 1800, 1300, 8 * 3},  // edges on centres
        {1050, 1050, 1850, 1350, 8 * 3},  // edges between centres
        {1000, 1000, 1787, 1300, 8 * 3},  // 7.87 pixels wide: the eighth centre at 1700 is inside
        {1000, 1000, 1700, 1300, 7 * 3},  // the right edge on a centre leaves it out
        {1001, 1000, 1787, 1300, 7 * 3},  // the left edge just past a centre leaves that one out
        {1000, 1000, 1000, 1300, 0},      // no width
    };
    for (const Row& r : rows)
        EXPECT_EQ(convex({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}, 0), r.pixels)
            << r.x0 << " " << r.x1;
    // Two rectangles that abut share no pixel.
    Ras_ClearBitmap(b_);
    Ras_CentreFillConvex(b_, RasCentreConvex{{{1000, 1000}, {1350, 1000}, {1350, 1300}, {1000, 1300}}, 0}, 1);
    Ras_CentreFillConvex(b_, RasCentreConvex{{{1350, 1000}, {1800, 1000}, {1800, 1300}, {1350, 1300}}, 0}, 1);
    EXPECT_EQ(Ras_CountSet(b_), 8 * 3);
}

// Shapes far larger than a pixel, at odd phases: their pixels are their areas within the
// boundary's share.
TEST_F(RasCentreTest, PixelsAddUpToTheArea)
{
    struct Row {
        const char* what;
        std::vector<RasCentrePoint> pts;
        double radius, area; // square pixels
    };
    const double len = 150.37, w = 7.874; // a 0.2 mm track 150 pixels long, pixels of a mil
    const Row rows[] = {
        {"disc", {{20017, 20033}}, 6000.3, kPi * 60.003 * 60.003},
        {"slanted track", {{5031, 5007}, {5031 + 0.6 * len * kP, 5007 + 0.8 * len * kP}}, w * kP / 2,
         len * w + kPi * w * w / 4},
        {"turned square", {{20000, 10000}, {30000, 20000}, {20000, 30000}, {10000, 20000}}, 0, 20000.0},
        {"rounded rectangle", {{10000, 10000}, {30000, 10000}, {30000, 20000}, {10000, 20000}}, 1000,
         200 * 100 + 2 * (200 + 100) * 10 + kPi * 100},
    };
    for (const Row& r : rows) {
        const double pixels = double(convex(r.pts, r.radius));
        // Along a boundary of length L the miscount is at most a pixel a row or column crossed.
        EXPECT_NEAR(pixels, r.area, std::max(2.0, r.area * 0.01)) << r.what;
    }
    // A level track covers 7 or 8 rows of centres by where it lies against them; over the phases
    // of a pixel its count averages its area.
    double sum = 0;
    constexpr int kPhases = 64;
    for (int k = 0; k < kPhases; ++k) {
        const double x = 5000 + std::fmod(k * 0.618034, 1.0) * kP, y = 10000 + k * kP / double(kPhases);
        const int64_t n = convex({{x, y}, {x + len * kP, y}}, w * kP / 2);
        EXPECT_GE(n, 7 * 150) << k;
        EXPECT_LE(n, 8 * 152 + 50) << k; // and the round ends
        sum += double(n);
    }
    EXPECT_NEAR(sum / kPhases, len * w + kPi * w * w / 4, 0.003 * len * w);
}

// A shape across the bitmap's edge paints the part on it: a disc of 30 pixels whose centre lies 20
// pixels beyond the outer centres of each side in turn (the pixels reach half a pixel further).
TEST_F(RasCentreTest, AShapeAcrossTheEdgePaintsItsPartOnTheBitmap)
{
    const double r = 30, d = 20, e = d - 0.5, part = r * r * std::acos(e / r) - e * std::sqrt(r * r - e * e);
    const RasCentrePoint centres[] = {{-d * kP, 200 * kP}, {(400 + d) * kP, 200 * kP}, {200 * kP, -d * kP},
                                      {200 * kP, (400 + d) * kP}};
    for (const RasCentrePoint& c : centres)
        EXPECT_NEAR(double(convex({c}, r * kP)), part, part * 0.03) << c.x << " " << c.y;
}

TEST_F(RasCentreTest, PolygonsWithVoidsByNonzeroWinding)
{
    std::vector<RasCentrePolygon> polys(1);
    Ras_CentreAddRing(&polys[0], {{1000, 1000}, {11000, 1000}, {11000, 11000}, {1000, 11000}}, false);
    // The void given counter-clockwise is turned clockwise.
    Ras_CentreAddRing(&polys[0], {{3000, 3000}, {5000, 3000}, {5000, 5000}, {3000, 5000}}, true);
    Ras_ClearBitmap(b_);
    Ras_CentreFillPolygons(b_, polys, 1);
    EXPECT_EQ(Ras_CountSet(b_), 100 * 100 - 20 * 20);
    // The value 0 clears by the same rule.
    Ras_CentreFillPolygons(b_, polys, 0);
    EXPECT_EQ(Ras_CountSet(b_), 0);
}

// An aperture whose draw list the test gives, and a box round it.
class ListAperture : public Aperture {
public:
    explicit ListAperture(int32_t half) : box_{-half, half, half, -half} { drawList = Node_NewList(); }
    ~ListAperture() override
    {
        Item_FreeList(drawList);
        drawList = nullptr;
    }
    int GetType() const override { return kApTypeCustom; }
    int GetBaseShape() const override { return kApTypeCustom; }
    int32_t GetSizeX() const override { return box_.xmax - box_.xmin; }
    int32_t GetSizeY() const override { return box_.ymax - box_.ymin; }
    Box GetExtents() const override { return box_; }
    SList* GetDrawList() const override { return drawList; }
    bool IsEqualTo(const Aperture* other) const override { return other == this; }

private:
    Box box_;
};

SList* path(std::vector<GeomPoint> pts)
{
    SList* v = Node_NewList();
    for (const GeomPoint& p : pts)
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

enum class Item_ { Disc, RoundLine, ButtLine, RoundArc, ButtArc, ShortArc, Rect, HoledPolygon };

struct FlashCase {
    const char* what;
    Item_ item;
    double area; // square pixels
};

// Each kind of draw-list item flashed off the grid at (201.37, 198.61) pixels: its pixels are its
// area within the boundary's share.
TEST_F(RasCentreTest, FlashesPaintTheirDrawListsAtTheirSizes)
{
    const double w = 7.874, r = 60.3;
    const FlashCase cases[] = {
        {"disc", Item_::Disc, kPi * r * r},
        {"round-ended line", Item_::RoundLine, 2 * std::hypot(41.0, 29.0) * w + kPi * w * w / 4},
        {"butt-ended line", Item_::ButtLine, 2 * std::hypot(41.0, 29.0) * w},
        {"round-ended half circle", Item_::RoundArc, kPi * r * w + kPi * w * w / 4},
        {"butt-ended half circle", Item_::ButtArc, kPi * r * w},
        {"round-ended arc of 30 degrees", Item_::ShortArc, kPi / 6 * r * w + kPi * w * w / 4},
        {"rectangle", Item_::Rect, 80.0 * 50.0},
        {"polygon with a void", Item_::HoledPolygon, 100.0 * 90 - 30.0 * 20},
    };
    const int32_t x = 20137, y = 19861;
    for (const FlashCase& c : cases) {
        ListAperture ap(100 * kP);
        const int32_t width = int32_t(w * kP);
        DrawAttr filled{nullptr, -1, kFillFilled, 0};
        DrawAttr round{nullptr, -1, kFillFilled | kFillRoundEnds, width};
        DrawAttr butt{nullptr, -1, kFillFilled, width};
        const int32_t R = int32_t(r * kP);
        switch (c.item) {
        case Item_::Disc:
            Item_AddCircle(ap.drawList, 0, 0, R, &filled);
            break;
        case Item_::RoundLine:
        case Item_::ButtLine:
            Item_AddLine(ap.drawList, path({{-4100, -2900}, {4100, 2900}}), c.item == Item_::RoundLine ? &round : &butt);
            break;
        case Item_::RoundArc:
        case Item_::ButtArc: // counter-clockwise over the top
            Item_AddArc(ap.drawList, 0, 0, R, R, 0, -R, 0, c.item == Item_::RoundArc ? &round : &butt);
            break;
        case Item_::ShortArc:
            Item_AddArc(ap.drawList, 0, 0, R, R, 0, int32_t(R * std::cos(kPi / 6)), int32_t(R * std::sin(kPi / 6)), &round);
            break;
        case Item_::Rect:
            Item_NewRect(ap.drawList, -4000, -2500, 4000, 2500, &filled);
            break;
        case Item_::HoledPolygon: {
            Item* poly = Item_AddPolygon(ap.drawList, path({{-5000, -4500}, {5000, -4500}, {5000, 4500}, {-5000, 4500}}),
                                         &filled, 0, kPolyPlain);
            Item_AddPolygon(poly->poly.voids, path({{-1000, -1000}, {2000, -1000}, {2000, 1000}, {-1000, 1000}}), &filled,
                            0, kPolyPlain);
            break;
        }
        }
        Ras_ClearBitmap(b_);
        ApertureMask* masks = nullptr;
        ASSERT_EQ(Ras_CentreFlash(nullptr, b_, &masks, &ap, x, y, 1), kRasOk);
        EXPECT_NEAR(double(Ras_CountSet(b_)), c.area, c.area * 0.01) << c.what;
        // Flashed far outside the bitmap it paints nothing.
        Ras_ClearBitmap(b_);
        ASSERT_EQ(Ras_CentreFlash(nullptr, b_, &masks, &ap, 900 * kP, y, 1), kRasOk);
        EXPECT_EQ(Ras_CountSet(b_), 0) << c.what;
        Ras_FreeApertureMaskList(&masks);
    }
}

// A draw list with a clear item flashes its mask: the clear part takes out the aperture's own
// copper, never what lies below it.
TEST_F(RasCentreTest, ADrawListWithAClearItemFlashesItsMask)
{
    ListAperture ap(10 * kP);
    DrawAttr filled{nullptr, -1, kFillFilled, 0};
    DrawAttr clear{nullptr, -1, kFillFilled | kFillClear, 0};
    Item_NewRect(ap.drawList, -10 * kP, -10 * kP, 10 * kP, 10 * kP, &filled);
    Item_AddCircle(ap.drawList, 0, 0, 5 * kP, &clear);
    ApertureMask* masks = nullptr;
    Ras_ClearBitmap(b_);
    ASSERT_EQ(Ras_FlashIfVisible(nullptr, b_, &masks, &ap, 100 * kP, 100 * kP, 1), kRasOk);
    const int64_t mask = Ras_CountSet(b_);
    Ras_ClearBitmap(b_);
    ASSERT_EQ(Ras_CentreFlash(nullptr, b_, &masks, &ap, 100 * kP, 100 * kP, 1), kRasOk);
    EXPECT_EQ(Ras_CountSet(b_), mask);
    EXPECT_EQ(Ras_GetPixel(b_, 100, 100), 0) << "the clear disc";
    Ras_FreeApertureMaskList(&masks);
}

} // namespace ras_centre_test
