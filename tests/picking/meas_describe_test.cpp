// The describers: the class of each selection kind, circles as full arcs, rectangles and circles
// as flashes in the custom-aperture editor, items of placed parts, and the kinds not described.
#include <gtest/gtest.h>

#include <vector>

#include "core/mem_alloc.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "picking/meas_test_util.h"
#include "model/item.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "support/design_fixture.h"

namespace {

class MeasDescribeTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Fixture_Build(&d_);
        w_ = d_.w;
    }
    void TearDown() override
    {
        w_->editorMode = 0;
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
    }
    MeasDesc describe(int32_t kind, void* d0, void* d1, void* d2 = nullptr)
    {
        return MeasTest_Describe(w_, &ok_, kind, d0, d1, d2);
    }
    FixtureDesign d_;
    Workspace* w_ = nullptr;
    int ok_ = 0;
};

TEST(MeasClassOf, TableOfKinds)
{
    struct {
        int32_t sel, item, cls;
    } rows[] = {
        {1, kItemLine, 111}, {1, kItemRect, 101}, {1, kItemArc, 104}, {1, kItemText, 110}, {1, kItemPolygon, 112},
        {1, kItemCircle, 100}, {2, 0, 102}, {4, 0, 113}, {6, 0, 109}, {45, 0, 115}, {46, 0, 114}, {50, 0, 108},
        {51, 0, 105}, {52, 0, 106}, {58, 0, 107}, {3, 0, 100}, {99, 0, 100},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Meas_ClassOf(r.sel, r.item), r.cls) << "selection kind " << r.sel << ", item kind " << r.item;
}

TEST_F(MeasDescribeTest, LayerObjectsByTheirKind)
{
    struct {
        Item* item;
        int32_t cls;
    } rows[] = {
        {d_.line, kMeasPath}, {d_.rect, kMeasRect},       {d_.circle, kMeasArc},
        {d_.arc, kMeasArc},   {d_.text, kMeasTextBox},    {d_.polygon, kMeasPolygon},
    };
    for (const auto& r : rows) {
        MeasDesc d = describe(kSelObject, nullptr, r.item);
        EXPECT_EQ(ok_, 1);
        EXPECT_EQ(d.cls, r.cls) << "item kind " << int(r.item->kind);
    }
}

// A circle is the full arc starting on the side towards x = 0.
TEST_F(MeasDescribeTest, CircleIsAFullArcStartingTowardsTheOrigin)
{
    MeasDesc right = describe(kSelObject, nullptr, d_.circle);
    EXPECT_EQ(right.start.x, 37000);
    EXPECT_EQ(right.end.x, 37000);
    EXPECT_EQ(right.width, 500);
    DrawAttr pen = *Item_DefaultDrawAttr();
    pen.width = 0;
    Item* left = Item_NewCircle(-4000, 100, 1000, &pen);
    MeasDesc l{};
    ASSERT_EQ(Meas_DescribeItem(w_, left, &l), 1);
    EXPECT_EQ(l.start.x, -3000);
    EXPECT_EQ(l.start.y, 100);
    MeasDesc flash = Meas_FlashDesc({-6000, 100}, 1000);
    EXPECT_EQ(Meas_Clearance(&l, &flash, nullptr, nullptr), 500) << "the whole circle is measured";
    Item_Free(left);
}

TEST_F(MeasDescribeTest, CustomApertureEditorTakesRectanglesAndCirclesAsFlashes)
{
    w_->editorMode = 2;
    MeasDesc rect = describe(kSelObject, nullptr, d_.rect);
    MeasDesc circle = describe(kSelObject, nullptr, d_.circle);
    EXPECT_EQ(rect.cls, kMeasFlash);
    EXPECT_EQ(rect.at.x, 25000);
    EXPECT_EQ(rect.at.y, 2000);
    EXPECT_EQ(circle.cls, kMeasFlash);
    EXPECT_EQ(circle.width, 6000);
    // The rectangle's edge at x = 30000, the circle's flash 3000 around (40000, 0).
    EXPECT_EQ(Meas_Clearance(&rect, &circle, nullptr, nullptr), 7000);
    EXPECT_EQ(Meas_Clearance(&circle, &rect, nullptr, nullptr), 7000);
}

TEST_F(MeasDescribeTest, PinsAndPlacedPartItems)
{
    Pin pin{};
    pin.x = 300;
    pin.y = 400;
    MeasDesc own = describe(2, nullptr, &pin);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(own.cls, kMeasPartPin);
    EXPECT_EQ(own.at.x, 300);

    // Without a pad aperture on the layer a placed pin cannot be measured.
    PlacedComp comp{};
    comp.x = 1000;
    comp.y = 2000;
    comp.rotation = 90;
    describe(kSelPin, &comp, &pin, d_.top);
    EXPECT_EQ(ok_, 0);

    DrawAttr pen = *Item_DefaultDrawAttr();
    pen.width = 0;
    Item* rect = Item_NewRect(nullptr, 0, 0, 100, 200, &pen);
    MeasDesc item = describe(15, &comp, rect);
    EXPECT_EQ(ok_, 1);
    EXPECT_EQ(item.cls, kMeasTextBox);
    // Turned a quarter about the part's place: (0, 0)-(100, 200) becomes (800, 2000)-(1000, 2100).
    EXPECT_EQ(item.box.xmin, 800);
    EXPECT_EQ(item.box.xmax, 1000);
    EXPECT_EQ(item.box.ymin, 2000);
    EXPECT_EQ(item.box.ymax, 2100);
    Item_Free(rect);
}

// Items without their record, and kinds without a describer, are not measurable.
TEST_F(MeasDescribeTest, MissingRecordsAndOtherKindsAreNotMeasurable)
{
    for (int32_t kind : {45, 46, 50, 51, 52, 58, 99}) {
        MeasDesc d = describe(kind, nullptr, nullptr);
        EXPECT_EQ(ok_, 0) << kind;
        EXPECT_EQ(d.cls, kMeasNone) << kind;
    }
}

// The fixture's objects against each other: the line's end segment lies 9000 from the rectangle
// (less its half width), the plain polygon lies above the line.
TEST_F(MeasDescribeTest, FixtureObjectsMeasuredBothWays)
{
    MeasDesc line = describe(kSelObject, nullptr, d_.line);
    MeasDesc rect = describe(kSelObject, nullptr, d_.rect);
    MeasDesc polygon = describe(kSelObject, nullptr, d_.polygon);
    MeasDesc arc = describe(kSelObject, nullptr, d_.arc);
    MeasDesc circle = describe(kSelObject, nullptr, d_.circle);
    struct {
        const MeasDesc *a, *b;
        int32_t clearance;
    } rows[] = {
        {&line, &rect, 9000},
        {&line, &polygon, 30000 - 5000 - 1000},
        {&circle, &arc, 11180 - 3000 - 500}, // the arc's end (50000, 5000) is nearest
        {&rect, &circle, 7000 - 250},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Meas_Clearance(r.a, r.b, nullptr, nullptr), r.clearance) << r.a->cls << "/" << r.b->cls;
        EXPECT_EQ(Meas_Clearance(r.b, r.a, nullptr, nullptr), r.clearance) << r.b->cls << "/" << r.a->cls;
    }
}

// A line whose points all coincide (a draw that never moved) is its pen standing still: a flash,
// round of a round-ended width, the square of a flat one; a line that moves anywhere stays a
// path; a dot of an aperture that cannot be had is not described, one of no width is a flash of none.
TEST_F(MeasDescribeTest, ALineOfOnePointIsTheFlashOfItsPen)
{
    struct {
        std::vector<GeomPoint> points;
        int fill;
        int32_t width;
        int ok;
        int32_t cls;
        int32_t boxFlash;
    } rows[] = {
        {{{500, 300}, {500, 300}}, kFillRoundEnds, 400, 1, kMeasFlash, 0},
        {{{500, 300}, {500, 300}}, 0, 400, 1, kMeasFlash, 1},
        {{{500, 300}, {500, 300}, {500, 300}}, 0, 400, 1, kMeasFlash, 1},
        {{{500, 300}, {500, 300}, {501, 300}}, 0, 400, 1, kMeasPath, 0},
        {{{500, 300}, {500, 301}}, kFillRoundEnds, 400, 1, kMeasPath, 0},
        {{{500, 300}, {500, 300}}, 0, -1, 0, kMeasNone, 0},
        {{{500, 300}, {500, 300}}, kFillRoundEnds, 0, 1, kMeasFlash, 0},
    };
    for (const auto& r : rows) {
        DrawAttr pen = *Item_DefaultDrawAttr();
        pen.fill = r.fill;
        pen.width = r.width;
        pen.aperture = 99; // not in the table
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 0, 0);
        Vtx_Append(path, 1, 0, 0);
        Item* line = Item_NewLine(path, &pen);
        ASSERT_NE(line, nullptr);
        // The model's paths drop a repeated point: the points are set one by one.
        SList* v = line->line.vertices;
        while (Vtx_ListCount(v) < static_cast<int>(r.points.size()))
            Vtx_Append(v, 7, 7, 0);
        Vertex* at = Vtx_First(v);
        for (const GeomPoint& p : r.points) {
            Vtx_SetPoint(at, p.x, p.y);
            at = Vtx_Next(at);
        }
        MeasDesc d{};
        const size_t row = &r - rows;
        EXPECT_EQ(Meas_DescribeItem(w_, line, &d), r.ok) << row;
        EXPECT_EQ(d.cls, r.cls) << row;
        if (r.cls == kMeasFlash) {
            EXPECT_EQ(d.at.x, 500) << row;
            EXPECT_EQ(d.at.y, 300) << row;
            EXPECT_EQ(d.width, r.width) << row;
            EXPECT_EQ(d.boxFlash, r.boxFlash) << row;
            EXPECT_EQ(d.box.xmin, 500 - r.width / 2) << row;
            EXPECT_EQ(d.box.ymax, 300 + r.width / 2) << row;
            EXPECT_EQ(d.item, line) << row;
        }
        Item_Free(line);
    }
}

} // namespace
