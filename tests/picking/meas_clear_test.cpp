// Clearance between measure descriptors: the closed forms of round pens and flashes, boxes, and
// the pairs without a primitive of their own.
#include "picking/meas_clear.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/mem_alloc.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// Keeps each vertex list a test builds in paths_ until TearDown, so descriptors made from a list
// can be used for the whole test body. The framework makes a new object for each test, so no list
// is freed twice.
class MeasTest : public testing::Test {
protected:
    void SetUp() override { Mem_Init(); }
    void TearDown() override
    {
        for (SList* l : paths_)
            Vtx_FreeList(l, 1);
    }
    // Returns a list the fixture goes on owning; callers must not free it.
    const SList* path(std::initializer_list<GeomPoint> points)
    {
        SList* l = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(l, p.x, p.y, 0);
        paths_.push_back(l);
        return l;
    }
    std::vector<SList*> paths_;
};

// Starts from a flash of width 0 and changes only the class, so the pair is measured as a pin
// without any extent of its own.
MeasDesc pinAt(GeomPoint p)
{
    MeasDesc d = Meas_FlashDesc(p, 0);
    d.cls = kMeasPartPin;
    return d;
}

// One expected clearance in coordinate units, from outline to outline; what names the row in a
// failure message.
struct ClearCase {
    const char* what;
    MeasDesc a, b;
    int32_t clearance;
};

TEST_F(MeasTest, ClearanceTable)
{
    const SList* horizontal = path({{0, 0}, {10000, 0}});
    const SList* touching = path({{0, 1000}, {10000, 1000}});
    const SList* apart = path({{0, 5000}, {10000, 5000}});
    const ClearCase cases[] = {
        {"two round flashes", Meas_FlashDesc({0, 0}, 2000), Meas_FlashDesc({5000, 0}, 2000), 3000},
        {"flashes overlapping", Meas_FlashDesc({0, 0}, 2000), Meas_FlashDesc({1500, 0}, 2000), 0},
        {"line 2000 from a flash", Meas_PathDesc(horizontal, 1000), Meas_FlashDesc({5000, 2000}, 1000), 1000},
        {"flash inside the stroke", Meas_PathDesc(horizontal, 4000), Meas_FlashDesc({5000, 500}, 1000), -1000},
        {"flash centred on the path", Meas_PathDesc(horizontal, 1000), Meas_FlashDesc({5000, 0}, 3000), -1000},
        {"two touching lines", Meas_PathDesc(horizontal, 1000), Meas_PathDesc(touching, 1000), 0},
        {"two lines apart", Meas_PathDesc(horizontal, 1000), Meas_PathDesc(apart, 1000), 4000},
        // Rectangles were reported as touching whatever their distance.
        {"rectangles apart", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect),
         Meas_BoxDesc({1500, 1000, 2500, 0}, kMeasRect), 500},
        {"rectangles touching", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect),
         Meas_BoxDesc({1000, 1000, 2000, 0}, kMeasRect), 0},
        {"rectangle and pin point", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect),
         pinAt({4000, 500}), 3000},
        {"rectangle and flash", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect), Meas_FlashDesc({4000, 500}, 2000), 2000},
        {"rectangle and line", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect), Meas_PathDesc(apart, 1000), 3500},
        {"text box and rectangle", Meas_BoxDesc({0, 1000, 1000, 0}, kMeasTextBox),
         Meas_BoxDesc({0, 5000, 1000, 3000}, kMeasRect), 2000},
    };
    for (const ClearCase& c : cases) {
        GeomPoint p1{}, p2{};
        EXPECT_EQ(Meas_Clearance(&c.a, &c.b, &p1, &p2), c.clearance) << c.what;
        // The point arguments are swapped along with the descriptors, so p1 still belongs to a and
        // p2 to b.
        EXPECT_EQ(Meas_Clearance(&c.b, &c.a, &p2, &p1), c.clearance) << c.what << " (swapped)";
    }
}

TEST_F(MeasTest, PointsLieOnTheOutlines)
{
    MeasDesc a = Meas_FlashDesc({0, 0}, 2000), b = Meas_FlashDesc({5000, 0}, 2000);
    GeomPoint p1{}, p2{};
    ASSERT_EQ(Meas_Clearance(&a, &b, &p1, &p2), 3000);
    EXPECT_EQ(p1.x, 1000);
    EXPECT_EQ(p2.x, 4000);
    MeasDesc r1 = Meas_BoxDesc({0, 1000, 1000, 0}, kMeasRect), r2 = Meas_BoxDesc({1500, 1000, 2500, 0}, kMeasRect);
    // The right-hand box goes in first, so p1 must follow the argument order and lie on its edge
    // at 1500, not on the lower x.
    ASSERT_EQ(Meas_Clearance(&r2, &r1, &p1, &p2), 500);
    EXPECT_EQ(p1.x, 1500);
    EXPECT_EQ(p2.x, 1000);
}

// A pair without a primitive (an arc against a rectangle) is measured by the extents boxes.
TEST_F(MeasTest, UnlistedPairMeasuredNotReportedTouching)
{
    MeasDesc arc{};
    arc.cls = kMeasArc;
    arc.width = 0;
    arc.centre = {0, 0};
    arc.start = {1000, 0};
    arc.end = {0, 1000};
    // The box spans the full circle although the arc is a quarter; its right edge at 1000 leaves
    // 4000 - 1000 = 3000 to the rectangle.
    arc.box = {-1000, 1000, 1000, -1000};
    MeasDesc rect = Meas_BoxDesc({4000, 1000, 5000, 0}, kMeasRect);
    EXPECT_EQ(Meas_Clearance(&arc, &rect, nullptr, nullptr), 3000);
    MeasDesc none{};
    none.cls = kMeasNone;
    // A descriptor of no class must give the far value, since 0 would read as touching.
    EXPECT_EQ(Meas_Clearance(&arc, &none, nullptr, nullptr), kMeasFar);
}

} // namespace
