// Recognition of standard aperture shapes in the items of custom aperture definitions.
#include <gtest/gtest.h>

#include <functional>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/cap_shape.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "vertex_build.h"

namespace {

constexpr int kDark = kFillFilled;
// A clear item still carries the filled flag; the clear flag is added to it.
constexpr int kClear = kFillFilled | kFillClear;
constexpr int kRound = kFillRoundEnds;

void line(SList* items, Pt a, Pt b, int32_t width, int fill)
{
    DrawAttr attr = {nullptr, 0, fill, width};
    Item_AddLine(items, MakeList({a, b}), &attr);
}

// Start and end are the same point, which makes the arc a full circle. Its stroke reaches half the
// width to either side, so the outer size is 2r + width and the inner 2r - width: r 40 and width
// 20 give 100 and 60.
void ringArc(SList* items, int32_t r, int32_t width)
{
    DrawAttr attr = {nullptr, 0, 0, width};
    Item_AddArc(items, 0, 0, r, r, 0, r, 0, &attr);
}

void circle(SList* items, int32_t r, int fill)
{
    DrawAttr attr = {nullptr, 0, fill, 0};
    Item_AddCircle(items, 0, 0, r, &attr);
}

// The outline is taken as given, so a caller must repeat the first point to close it.
void polygon(SList* items, std::initializer_list<Pt> outline)
{
    DrawAttr attr = {nullptr, 0, kDark, 0};
    Item_AddPolygon(items, MakeList(outline), &attr, 0, kPolyPlain);
}

void octagon(SList* items, int32_t w, bool clockwise)
{
    SList* outline = Node_NewList();
    Obj_OctagonOutline(w, 0, 0, outline);
    // The builder makes the outline counter-clockwise. The table expects only the clockwise one to
    // be recognised, as it does for rectangle outlines.
    if (clockwise)
        Vtx_Reverse(outline);
    DrawAttr attr = {nullptr, 0, kDark, 0};
    Item_AddPolygon(items, outline, &attr, 0, kPolyPlain);
}

// A donut of outer size 100 and inner size 60 as a ring arc, and its two gap lines.
void thermal(SList* items, int32_t half)
{
    ringArc(items, 40, 20);
    // The gaps are clear diagonals that must cross the whole ring of radius 50. An end at 36, 36
    // lies about 50.9 from the centre and is far enough; 35, 35 lies at about 49.5 and falls
    // short.
    line(items, {-half, -half}, {half, half}, 20, kClear);
    line(items, {half, -half}, {-half, half}, 20, kClear);
}

// One row of the table: build fills an empty list and the other fields are the expected answer.
// For donuts and thermals, width and height hold the outer and the inner size.
struct ShapeCase {
    const char* name;
    std::function<void(SList*)> build;
    int type;
    GeomPoint centre;
    int32_t width;
    int32_t height;
};

// googletest prints a failing parameter through this operator; without it the output would be the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class CapShapeTest : public testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override
    {
        Mem_Init();
        items_ = Node_NewList();
    }
    void TearDown() override
    {
        Item_FreeList(items_);
    }
    SList* items_ = nullptr;
};

TEST_P(CapShapeTest, RecognisesTheStandardShape)
{
    const ShapeCase& c = GetParam();
    c.build(items_);
    // The outputs start at -1, a size no shape has, so a value that was not written can be told
    // from a result.
    GeomPoint centre{-1, -1};
    int32_t sizes[2] = {-1, -1};
    // A wrong type ends the test here, as the centre and sizes would then mean nothing.
    ASSERT_EQ(Obj_RecognizeShape(nullptr, items_, &centre, sizes), c.type);
    // For rows without a shape the centre and sizes in the table are not compared.
    if (c.type == kCapShapeNone) {
        EXPECT_EQ(sizes[0], -1) << "sizes are written only for a shape";
        return;
    }
    EXPECT_EQ(centre.x, c.centre.x);
    EXPECT_EQ(centre.y, c.centre.y);
    EXPECT_EQ(sizes[0], c.width);
    EXPECT_EQ(sizes[1], c.height);
}

// clang-format off
const ShapeCase kCases[] = {
    {"SquareEndedLine",    [](SList* l) { line(l, {0, 0}, {100, 0}, 20, kDark); },          3, {50, 0},  100, 20},
    {"RoundEndedLine",     [](SList* l) { line(l, {100, 0}, {0, 0}, 20, kDark | kRound); }, 9, {50, 0},  120, 20},
    {"VerticalLine",       [](SList* l) { line(l, {5, 60}, {5, 0}, 20, kDark); },           3, {5, 30},  20,  60},
    {"RoundDot",           [](SList* l) { line(l, {0, 0}, {0, 0}, 20, kDark | kRound); },   1, {0, 0},   20,  20},
    {"SlantedLine",        [](SList* l) { line(l, {0, 0}, {10, 10}, 20, kDark); },          0, {},       0,   0},
    {"WideArcIsRound",     [](SList* l) { ringArc(l, 10, 30); },                              1, {0, 0},   50,  50},
    {"ArcRingIsDonut",     [](SList* l) { ringArc(l, 10, 10); },                              7, {0, 0},   30,  10},
    {"ClearCircle",        [](SList* l) { circle(l, 25, kClear); },                           1, {0, 0},   50,  50},
    {"RectItem",           [](SList* l) { DrawAttr a{nullptr, 0, kDark, 0};
                                          // The corners 0, 0 and 40, 20 put the centre at 20, 10.
                                          Item_NewRect(l, 0, 0, 40, 20, &a); },               3, {20, 10}, 40,  20},
    {"RectOutline",        [](SList* l) { polygon(l, {{0, 0}, {0, 20}, {40, 20}, {40, 0}, {0, 0}}); },  3, {20, 10}, 40, 20},
    {"SquareOutline",      [](SList* l) { polygon(l, {{0, 0}, {0, 20}, {20, 20}, {20, 0}, {0, 0}}); },  2, {10, 10}, 20, 20},
    {"ReversedOutline",    [](SList* l) { polygon(l, {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}); },  0, {},       0,  0},
    {"ClockwiseOctagon",   [](SList* l) { octagon(l, 1000, true); },                          8, {0, 0},   1000, 1000},
    {"CounterClockwiseOctagon", [](SList* l) { octagon(l, 1000, false); },                    0, {},       0,   0},
    {"TwoCircleDonut",     [](SList* l) { circle(l, 50, kDark); circle(l, 30, kClear); },     7, {0, 0},   100, 60},
    {"TwoDarkCircles",     [](SList* l) { circle(l, 50, kDark); circle(l, 30, kDark); },      0, {},       0,   0},
    {"InnerLargerThanOuter", [](SList* l) { circle(l, 30, kDark); circle(l, 50, kClear); },   0, {},       0,   0},
    {"Thermal",            [](SList* l) { thermal(l, 36); },                                  5, {0, 0},   100, 60},
    {"ThermalShortLines",  [](SList* l) { thermal(l, 35); },                                  0, {},       0,   0},
    {"ThermalOfCircles",   [](SList* l) { circle(l, 50, kDark); circle(l, 30, kClear);
                                          // Two circles stand in for the ring arc: the dark radius
                                          // 50 gives the outer size 100 and the clear radius 30
                                          // the inner size 60.
                                          line(l, {-36, -36}, {36, 36}, 20, kClear);
                                          line(l, {-36, 36}, {36, -36}, 20, kClear); },       5, {0, 0},   100, 60},
    {"ThermalOfWideRing",  [](SList* l) { ringArc(l, 10, 30);
                                          // Half of the width 30 is more than the radius 10, so
                                          // the ring has no hole. It counts as a round dot of 50,
                                          // and gaps across a dot make no thermal.
                                          line(l, {-36, -36}, {36, 36}, 20, kClear);
                                          line(l, {36, -36}, {-36, 36}, 20, kClear); },       0, {},       0,   0},
    {"TwoParallelGaps",    [](SList* l) { ringArc(l, 40, 20);
                                          // Both lines lie on the same diagonal, drawn in opposite
                                          // directions. A thermal needs one on each diagonal.
                                          line(l, {-36, -36}, {36, 36}, 20, kClear);
                                          line(l, {36, 36}, {-36, -36}, 20, kClear); },       0, {},       0,   0},
    {"FiveItems",          [](SList* l) { for (int i = 0; i < 5; ++i) circle(l, 10, kDark); }, 0, {},     0,   0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, CapShapeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(CapShapeNormalize, EqualSizesTurnRectanglesAndOblongsIntoTheirRoundForms)
{
    const int32_t equal[2] = {10, 10};
    const int32_t unequal[2] = {10, 20};
    EXPECT_EQ(Obj_NormalizeShapeType(equal, kCapShapeRect), kCapShapeSquare);
    EXPECT_EQ(Obj_NormalizeShapeType(equal, kCapShapeOblong), kCapShapeRound);
    // A donut keeps its type, because its two numbers are outer and inner size and not width and
    // height.
    EXPECT_EQ(Obj_NormalizeShapeType(equal, kCapShapeDonut), kCapShapeDonut);
    EXPECT_EQ(Obj_NormalizeShapeType(unequal, kCapShapeRect), kCapShapeRect);
}

TEST(CapShapeCanonical, TheLeastPointComesFirstInTheSameDirection)
{
    Mem_Init();
    // The least point has the smallest x and, among equals, the smallest y: 0, 1 comes before 0,
    // 9. The list is then read round from there as 0, 1; 3, 0; 5, 5; 0, 9.
    SList* list = MakeList({{5, 5}, {0, 9}, {0, 1}, {3, 0}});
    GeomPoint p[4];
    ASSERT_EQ(Obj_CanonicalPoints(list, 4, p), 4);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 1);
    EXPECT_EQ(p[1].x, 3);
    EXPECT_EQ(p[3].y, 9);
    GeomPoint five[5];
    EXPECT_EQ(Obj_CanonicalPoints(list, 5, five), 0) << "a list shorter than asked";
    // Obj_CanonicalPoints only reads the list, which is why it could be passed twice and is freed
    // here.
    Vtx_FreeList(list, 1);
}

} // namespace
