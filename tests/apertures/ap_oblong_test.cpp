// The oblong, bullet and ellipse apertures.
#include <cmath>

#include "apertures/ap_oblong.h"
#include "apertures/ap_shape_test_util.h"
#include "model/aperture_params.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

using namespace aptest;

// Lengths are in internal units, 12,700 to the mil, so 50 mil is 635,000 and its half 317,500. The
// default bullet has the same half width, but its half height is 158,750 and is written out where
// it is needed.
constexpr int32_t kHw = 317500; // half of 50 mil
constexpr int32_t kHh = 63500;  // half of 10 mil

// Expected labels and error texts are read from the message catalogue by module and number, so it
// is opened before each test instead of wording being repeated here.
class ApOblongFamily : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// The limits come as left, top, right, bottom, the order in which the Box values in the tables are
// written, with y growing upwards. They share one type, so the compiler won't notice two that are
// swapped.
void expectBox(const Box& b, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, int32_t tolerance,
               const char* what)
{
    EXPECT_NEAR(b.xmin, xmin, tolerance) << what;
    EXPECT_NEAR(b.ymax, ymax, tolerance) << what;
    EXPECT_NEAR(b.xmax, xmax, tolerance) << what;
    EXPECT_NEAR(b.ymin, ymin, tolerance) << what;
}

TEST_F(ApOblongFamily, FactoryDefaults)
{
    // The 90 degree check further down has to fail for each row, so a shape that a quarter turn
    // leaves unchanged cannot be added here without changing that check.
    struct Row {
        int type;
        int baseShape;
        int32_t w, h;
        bool round;
        int invariantAt; // the smallest positive invariant turn
    } rows[] = {
        {kApTypeOblong, 9, 635000, 127000, false, 180},
        {kApTypeBullet, 10, 635000, 317500, false, 360},
        {kApTypeEllipse, 13, 1270000, 127000, true, 180},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(a.ap->GetType(), r.type);
        EXPECT_EQ(a.ap->GetBaseShape(), r.baseShape);
        EXPECT_EQ(a.ap->GetModifier(), 0);
        EXPECT_EQ(a.ap->GetSizeX(), r.w);
        EXPECT_EQ(a.ap->GetSizeY(), r.h);
        // The smaller size is the height only because each default shape is wider than it is high.
        // A row with a standing shape would need these two expectations exchanged.
        EXPECT_EQ(a.ap->GetMinSize(), r.h);
        EXPECT_EQ(a.ap->GetMaxSize(), r.w);
        EXPECT_TRUE(a.ap->IsRectLike());
        EXPECT_FALSE(a.ap->IsDrawable());
        EXPECT_EQ(a.ap->IsRoundShape(), r.round);
        EXPECT_EQ(a.ap->IsRectangularPen(), 0);
        EXPECT_TRUE(a.ap->IsRotationInvariant(r.invariantAt)) << r.type;
        EXPECT_FALSE(a.ap->IsRotationInvariant(90)) << r.type;
        EXPECT_EQ(a.ap->GetCornerCount(), 0);
        EXPECT_TRUE(Ap_Validate(a.ap)) << r.type;
    }
}

// Hand values: the oblong is its width by its height whatever the turn; the bullet's round end
// reaches the same +X edge as a rectangle would; the ellipse's points are truncated.
TEST_F(ApOblongFamily, ExtentsFollowTheRotation)
{
    // A quarter turn exchanges the half sizes: the oblong goes from 317,500 by 63,500 to 63,500 by
    // 317,500. Both the bullet's straight end and its round end lie 317,500 from the flash point,
    // so its box stays centred although the shape is not symmetrical.
    struct Row {
        int type;
        double angle;
        Box box;
        int32_t tolerance;
    } rows[] = {
        {kApTypeOblong, 0.0, {-kHw, kHh, kHw, -kHh}, 2},
        {kApTypeOblong, 90.0, {-kHh, kHw, kHh, -kHw}, 2},
        {kApTypeBullet, 0.0, {-kHw, 158750, kHw, -158750}, 2},
        {kApTypeBullet, 90.0, {-158750, kHw, 158750, -kHw}, 2},
        {kApTypeEllipse, 0.0, {-635000, kHh, 635000, -kHh}, 1},
        {kApTypeEllipse, 90.0, {-kHh, 635000, kHh, -635000}, 1},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        Ap_SetRotation(a.ap, r.angle);
        expectBox(ApBase_GetExtents(a.ap), r.box.xmin, r.box.ymax, r.box.xmax, r.box.ymin, r.tolerance,
                  (std::to_string(r.type) + " at " + std::to_string(r.angle)).c_str());
    }
}

TEST_F(ApOblongFamily, OblongDrawListIsOnePenLineOrACircle)
{
    Owned a(Ap_NewOfType(kApTypeOblong));
    SList* items = Ap_GetDrawList(a.ap);
    ASSERT_EQ(items->count, 1);
    const Item* line = Item_First(items);
    EXPECT_EQ(Item_GetKind(line), kItemLine);
    EXPECT_EQ(line->fill, kFillRoundEnds);
    EXPECT_EQ(line->width, 127000);
    const Vertex* v = Vtx_First(Item_GetVertices(line));
    ASSERT_NE(v, nullptr);
    // The round pen adds half its width beyond each end of the centre line. The line therefore
    // stops at 317,500 - 63,500 = 254,000, and the drawn end reaches 317,500 again.
    EXPECT_EQ(v->x, -(kHw - kHh));
    EXPECT_EQ(Vtx_Next(v)->x, kHw - kHh);

    // With the height equal to the width the centre line would shrink to 317,500 - 317,500 = 0, so
    // the list holds a circle instead of a line without length. The list is fetched again because
    // the earlier one described the old size.
    Ap_SetSizeY(a.ap, 635000);
    items = Ap_GetDrawList(a.ap);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(Item_GetKind(Item_First(items)), kItemCircle);
    expectBox(ApBase_GetExtents(a.ap), -kHw, kHw, kHw, -kHw, 2, "equal sizes make a disc");
}

// Outlines clockwise: straight sides and half circles about the end centres (or the round end).
TEST_F(ApOblongFamily, OutlinesOfOblongAndBullet)
{
    // L is a straight side from start to end, and A an arc from start to end about the centre
    // after the @. The upright oblong starts on its right side going down, because its straight
    // sides are now the vertical ones. The bullet's arc centre is 317,500 - 158,750 = 158,750, and
    // a fourth line closes its straight end.
    struct Row {
        int type;
        int32_t w, h;
        const char* outline;
    } rows[] = {
        {kApTypeOblong, 635000, 127000,
         "L -254000,63500>254000,63500; A 254000,63500>254000,-63500@254000,0; "
         "L 254000,-63500>-254000,-63500; A -254000,-63500>-254000,63500@-254000,0; "},
        {kApTypeOblong, 127000, 635000,
         "L 63500,254000>63500,-254000; A 63500,-254000>-63500,-254000@0,-254000; "
         "L -63500,-254000>-63500,254000; A -63500,254000>63500,254000@0,254000; "},
        {kApTypeBullet, 635000, 317500,
         "L -317500,158750>158750,158750; A 158750,158750>158750,-158750@158750,0; "
         "L 158750,-158750>-317500,-158750; L -317500,-158750>-317500,158750; "},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        a.ap->SetSizeX(r.w);
        a.ap->SetSizeY(r.h);
        // The geometry made here belongs to the test and is deleted below, unlike the one
        // Ap_GetGeometry hands out in the ellipse test, which stays with the aperture.
        PEGeom g = a.ap->NewGeometryAt(0, 0);
        EXPECT_EQ(segmentsOf(g), r.outline) << r.type << " " << r.w << "x" << r.h;
        Poly_DeleteGeom(g);
    }
}

// Turns a point counterclockwise about the origin; the cosine and sine of 45 degrees are both the
// square root of one half. Example: (318,500, 0) becomes about (225,214, 225,214). Rounding to
// whole units shifts the point slightly, which the tolerance of 1 in the distance checks absorbs.
GeomPoint turned45(int32_t x, int32_t y)
{
    const double c = std::sqrt(0.5);
    return GeomPoint{Geom_Round((x - y) * c), Geom_Round((x + y) * c)};
}

// Signed distances of an oblong of 50 x 10 mil: the long sides, the half circles beyond the end
// edges and the inside of the central rectangle near an end edge.
TEST_F(ApOblongFamily, OblongDistanceIsExactOnSidesAndEnds)
{
    constexpr int32_t k = kHw - kHh; // the end centres
    // ax, ay is the flash point and px, py the measured point; the call below takes the point
    // first. The diagonal case lies 30,000 and 63,500 + 40,000 = 103,500 from the end centre, a
    // distance of 107,760, and less the radius of 63,500 that leaves 44,260. Inside the central
    // rectangle the long sides are nearest, hence -63,500 even close to the end edge.
    struct Row {
        double angle;
        int32_t ax, ay, px, py;
        int32_t expected;
        const char* why;
    } rows[] = {
        {0.0, 0, 0, 0, 0, -kHh, "centre"},
        {0.0, 0, 0, 0, kHh + 1000, 1000, "above a long side"},
        {0.0, 0, 0, kHw + 1000, 0, 1000, "beyond the round end"},
        {0.0, 0, 0, k + 10000, 0, -(kHh - 10000), "in the half circle"},
        {0.0, 0, 0, k - 4000, 0, -kHh, "in the rectangle next to the end edge"},
        {0.0, 0, 0, k + 30000, kHh + 40000, 44260, "off the end, diagonally"},
        {90.0, 1000, 2000, 1000, 2000 + kHw + 500, 500, "turned and flashed away from the origin"},
        // The same points turned by 45 degrees (an inside point of a half circle measured outside).
        {45.0, 0, 0, turned45(k + 10000, 0).x, turned45(k + 10000, 0).y, -(kHh - 10000), "in the turned half circle"},
        {45.0, 0, 0, turned45(kHw + 1000, 0).x, turned45(kHw + 1000, 0).y, 1000, "beyond the turned end"},
        {45.0, 0, 0, turned45(k + 30000, kHh + 40000).x, turned45(k + 30000, kHh + 40000).y, 44260,
         "off the turned end, diagonally"},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(kApTypeOblong));
        Ap_SetRotation(a.ap, r.angle);
        GeomPoint on = {};
        EXPECT_NEAR(a.ap->DistanceTo(r.px, r.py, r.ax, r.ay, &on), r.expected, 1) << r.why;
    }
    // A shape higher than wide has its half circles at top and bottom. The tip is then 317,500 up
    // and the straight side 63,500 to the right, so both directions are measured.
    Owned upright(Ap_NewOfType(kApTypeOblong));
    upright.ap->SetSizeX(127000);
    upright.ap->SetSizeY(635000);
    EXPECT_NEAR(upright.ap->DistanceTo(0, kHw + 700, 0, 0, nullptr), 700, 1);
    EXPECT_NEAR(upright.ap->DistanceTo(kHh + 300, 0, 0, 0, nullptr), 300, 1);
}

// The end centres alone miss a window across the middle of a long oblong.
TEST_F(ApOblongFamily, OblongHitTestSeesTheWholeFlash)
{
    Owned a(Ap_NewOfType(kApTypeOblong));
    // Windows are given as top left and bottom right corner. The first one stays 253,000 away from
    // both end centres at 254,000, so only a test of the body between them can find it. A window
    // that merely surrounds the flash does not count as a hit.
    struct Row {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {-1000, 1000, 1000, -1000, true, "small window in the middle"},
        {-10000, 1000000, 10000, -1000000, true, "thin window across the middle"},
        {-1000000, 1000000, 1000000, -1000000, false, "flash wholly inside the window"},
        {300000, 20000, 400000, -20000, true, "window edge over the round end"},
        {0, 200000, 100000, 100000, false, "window above the flash"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(a.ap->HitTest(r.x1, r.y1, r.x2, r.y2, 0, 0), r.hit) << r.why;
}

TEST_F(ApOblongFamily, BulletDistanceAndHitTest)
{
    Owned a(Ap_NewOfType(kApTypeBullet));
    // Half of the bullet's default height of 25 mil, which is also the radius of its round end.
    // The centre of that end lies at kHw - hh = 158,750.
    constexpr int32_t hh = 158750;
    EXPECT_NEAR(a.ap->DistanceTo(-kHw + 1000, 0, 0, 0, nullptr), -1000, 1) << "next to the straight end";
    EXPECT_NEAR(a.ap->DistanceTo(kHw - hh + 10000, 0, 0, 0, nullptr), -(hh - 10000), 1) << "in the round end";
    EXPECT_NEAR(a.ap->DistanceTo(0, hh + 2500, 0, 0, nullptr), 2500, 1);
    // The turn brings the round end to the top and the straight end to the bottom, so the next two
    // checks measure one end each. The hit windows further down also rely on this turn: the body
    // is now hh wide to either side, and the last window starts 1,000 beyond that.
    Ap_SetRotation(a.ap, 90.0);
    EXPECT_NEAR(a.ap->DistanceTo(1000000, 2000000 + kHw + 300, 1000000, 2000000, nullptr), 300, 1)
        << "just outside the round end, turned and flashed away from the origin";
    EXPECT_NEAR(a.ap->DistanceTo(1000000, 2000000 - kHw - 300, 1000000, 2000000, nullptr), 300, 1);

    struct Row {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } rows[] = {
        {-1000, 1000, 1000, -1000, true, "window inside the flash"},
        {-1000, kHw + 1000, 1000, kHw - 1000, true, "window over the tip"},
        {-1000000, 1000000, 1000000, -1000000, false, "flash wholly inside the window"},
        {hh + 1000, 100000, hh + 5000, -100000, false, "window beside the flash"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(a.ap->HitTest(r.x1, r.y1, r.x2, r.y2, 0, 0), r.hit) << r.why;
}

TEST_F(ApOblongFamily, ValidationTextsInTheirOrder)
{
    // The sizes are chosen so that two checks fail at once and the reported text shows which runs
    // first. An oblong of 715,000,000 by 0 reports the height, and the width's upper limit shows
    // only once the height is 10. The bullet with those same sizes reports text 5 instead of the
    // text 6 it gives for a zero height alone, so its order differs.
    struct Row {
        int type;
        int32_t w, h;
        int module, number;
    } rows[] = {
        {kApTypeOblong, 0, 0, 818, 4},          {kApTypeOblong, 10, 0, 818, 5},
        {kApTypeOblong, 715000000, 0, 818, 5},  {kApTypeOblong, 715000000, 10, 818, 7},
        {kApTypeBullet, 10, 0, 846, 6},         {kApTypeBullet, 715000000, 0, 846, 5},
        {kApTypeBullet, 127000, 317500, 846, 9}, {kApTypeEllipse, 10, 0, 848, 5},
        {kApTypeEllipse, 10, 715000000, 848, 8},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        a.ap->SetSizeX(r.w);
        a.ap->SetSizeY(r.h);
        char error[200];
        EXPECT_FALSE(a.ap->Validate(error, sizeof error)) << r.type << " " << r.w << "x" << r.h;
        EXPECT_EQ(std::string(error), catalogue(r.module, r.number)) << r.type << " " << r.w << "x" << r.h;
    }
    // The round end takes up half the height, here 158,750, so this width is the smallest that
    // still holds the half circle. The 127,000 in the table above is less than that and is
    // refused.
    Owned bullet(Ap_NewOfType(kApTypeBullet));
    bullet.ap->SetSizeX(158750);
    EXPECT_TRUE(Ap_Validate(bullet.ap)) << "12.5 x 25 mil is a valid bullet";
}

TEST_F(ApOblongFamily, EllipseHas36PointsAndFollowsItsRotation)
{
    Owned a(Ap_NewOfType(kApTypeEllipse));
    // Asking for the geometry before the turn matters: it gives the aperture an outline to cache,
    // which the width and height checks after the turn would expose if it were kept. The vertex
    // list is a separate one that the test frees.
    SList* outline = Ap_VerticesFromGeom(Ap_GetGeometry(a.ap));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->count, kApEllipsePoints);
    EXPECT_EQ(Vtx_First(outline)->x, 635000);
    EXPECT_EQ(Vtx_Next(Vtx_First(outline))->y, -11026) << "63,500 x sin(-10 degrees), truncated";
    Vtx_FreeList(outline, 1);
    // A turn after the geometry was made must not leave the old outline cached.
    Ap_SetRotation(a.ap, 90.0);
    EXPECT_NEAR(Ap_GetWidth(a.ap), 127000, 2);
    EXPECT_NEAR(Ap_GetHeight(a.ap), 1270000, 2);
    // A zero height leaves no outline to build. The geometry is then null rather than a flat
    // polygon, so code that asks for it has to check.
    a.ap->SetSizeY(0);
    EXPECT_EQ(Ap_GetGeometry(a.ap), nullptr);
    EXPECT_FALSE(Ap_Validate(a.ap));
}

TEST_F(ApOblongFamily, EllipseHitTestIsGeometric)
{
    Owned a(Ap_NewOfType(kApTypeEllipse));
    EXPECT_FALSE(a.ap->HitTest(5000000, 5000000, 6000000, 4000000, 0, 0)) << "far window";
    EXPECT_FALSE(a.ap->HitTest(-2000000, 2000000, 2000000, -2000000, 0, 0)) << "flash inside the window";
    // This window overlaps the bounding box, which reaches 635,000 by 63,500. At x = 600,000,
    // however, the ellipse is only about 20,800 high above its axis, well below the window's lower
    // edge at 60,000. A test of the box alone would report a hit.
    EXPECT_FALSE(a.ap->HitTest(600000, 100000, 700000, 60000, 0, 0)) << "window past the narrowing end";
    EXPECT_TRUE(a.ap->HitTest(-1000, 1000, 1000, -1000, 0, 0)) << "window inside the flash";
    EXPECT_TRUE(a.ap->HitTest(600000, 10000, 700000, -10000, 0, 0)) << "window over the tip";
}

TEST_F(ApOblongFamily, NamesAndDefinitionTexts)
{
    // Each row holds type, turn, short name, long name and definition text, with sizes in mils.
    // The bullet row shows that the short name drops a quarter turn while the long name and the
    // definition keep it.
    const NameRow rows[] = {
        {kApTypeOblong, 0.0, "oval50.0x10.0", "Oblong 50.0:10.0", "Oblong w:50.0 h:10.0 a:0.000000"},
        {kApTypeOblong, 30.0, "oval50.0x10.0_30", "Oblong 50.0:10.0 a30.00", "Oblong w:50.0 h:10.0 a:30.000000"},
        {kApTypeBullet, 90.0, "oval_h50.0x25.0", "Bullet 50.0:25.0 a90.00", "Bullet w:50.0 h:25.0 a:90.000000"},
        {kApTypeEllipse, 0.0, "el100.0x10.0", "Ellipse 100.0:10.0", "Ellipse w:100.0 h:10.0 a:0.000000"},
    };
    for (const NameRow& r : rows)
        expectNamesAndRoundTrip(r);
}

TEST_F(ApOblongFamily, DefinitionWithOneSizeDerivesTheOther)
{
    // A missing height becomes half the width, and a missing width twice the height: 50 gives 25
    // and 25 gives 50. With neither size the definition is refused, as is one for another shape.
    // The bullet of 10 by 25 fails because it needs a width of at least 12.5.
    struct Row {
        int type;
        const char* text;
        bool ok;
        int32_t w, h;
        int module, number; // the error text's start, or 0
        int appended;       // the text that follows it, or 0
    } rows[] = {
        {kApTypeOblong, "Oblong w:50", true, 635000, 317500, 0, 0, 0},
        {kApTypeBullet, "Bullet h:25", true, 635000, 317500, 0, 0, 0},
        {kApTypeEllipse, "Ellipse a:10", false, 0, 0, 848, 1, 0},
        {kApTypeOblong, "Bullet w:50 h:10", false, 0, 0, 818, 9, 0},
        {kApTypeBullet, "Oblong w:50 h:10", false, 0, 0, 846, 10, 0},
        {kApTypeBullet, "Bullet w:10 h:25", false, 0, 0, 846, 9, 0},
        {kApTypeEllipse, "Ellipse w:0 h:10", false, 0, 0, 848, 4, 10},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        std::string error;
        EXPECT_EQ(parseInto(a.ap, r.text, kMil, &error), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(a.ap->GetSizeX(), r.w) << r.text;
            EXPECT_EQ(a.ap->GetSizeY(), r.h) << r.text;
            continue;
        }
        std::string expected = catalogue(r.module, r.number);
        if (r.appended)
            expected += catalogue(r.module, r.appended);
        EXPECT_EQ(error, expected) << r.text;
    }
}

// Huge or negative sizes in internal units must neither overflow the derived size nor pass.
TEST_F(ApOblongFamily, HostileDefinitionSizesAreRefused)
{
    // The derived width for the first row would be 4,000,000,000, beyond the 2,147,483,647 a
    // 32-bit size can hold. The negative width lies below the 32-bit range as well, where a plain
    // wrap would turn it into a positive number and let it through.
    struct Row {
        int type;
        const char* text;
        int module, number;
    } rows[] = {
        {kApTypeOblong, "Oblong h:2000000000", 818, 7},
        {kApTypeOblong, "Oblong w:99999999999999999999.0 h:10", 818, 7},
        {kApTypeBullet, "Bullet w:-3000000000.5 h:10", 846, 4},
        {kApTypeEllipse, "Ellipse w:100 h:1e300.0", 848, 8},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        std::string error;
        EXPECT_FALSE(parseInto(a.ap, r.text, kInternal, &error)) << r.text;
        // Only the start is compared, because a limit value may follow the text.
        EXPECT_EQ(error.compare(0, catalogue(r.module, r.number).size(), catalogue(r.module, r.number)), 0)
            << r.text << ": " << error;
    }
}

TEST_F(ApOblongFamily, GrownCopiesKeepTheRotationAndTheOneMilFloor)
{
    for (int type : {kApTypeOblong, kApTypeBullet, kApTypeEllipse}) {
        Owned a(Ap_NewOfType(type));
        Ap_SetRotation(a.ap, 30.0);
        Owned grown(Ap_NewGrown(a.ap, -200000));
        ASSERT_NE(grown.ap, nullptr);
        EXPECT_EQ(grown.ap->GetType(), type);
        EXPECT_EQ(grown.ap->GetSizeX(), a.ap->GetSizeX() - 200000);
        // Shrinking the oblong's height gives 127,000 - 200,000 = -73,000, which is raised to
        // 12,700. The bullet's 317,500 becomes 117,500 and stays clear of the floor.
        EXPECT_EQ(grown.ap->GetSizeY(), std::max(a.ap->GetSizeY() - 200000, 12700));
        EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 30.0);
        // A new aperture given the same sizes and turn serves as the reference. A grown copy that
        // kept the source's extents, or computed them before its rotation was set, would differ
        // from it in width.
        Owned fresh(Ap_NewOfType(type));
        fresh.ap->SetSizeX(grown.ap->GetSizeX());
        fresh.ap->SetSizeY(grown.ap->GetSizeY());
        Ap_SetRotation(fresh.ap, 30.0);
        EXPECT_EQ(Ap_GetWidth(grown.ap), Ap_GetWidth(fresh.ap)) << "extents of the turned copy, type " << type;
    }
}

TEST_F(ApOblongFamily, ParameterTableAndCarriedSizes)
{
    Owned a(Ap_NewOfType(kApTypeBullet));
    ApParamDesc table = {};
    Ap_DescribeParameters(a.ap, &table);
    EXPECT_EQ(ApParamDesc_Count(&table), 2);
    EXPECT_STREQ(ApParamDesc_Label(&table, 1), Msg_GetText(846, 3));
    EXPECT_EQ(ApParamDesc_HasRotation(&table), 1);
    EXPECT_EQ(ApParamDesc_HasChoices(&table), 0);
    // Row 1 is the height. The refused -1 must leave the old 317,500 in place, and the same table
    // has to work once the value is corrected.
    ApParamDesc_SetValue(&table, 1, -1, kApParamLength);
    EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_EQ(a.ap->GetSizeY(), 317500);
    ApParamDesc_SetValue(&table, 1, 254000, kApParamLength);
    ApParamDesc_SetRotation(&table, 45.0);
    EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
    EXPECT_EQ(a.ap->GetSizeY(), 254000);
    EXPECT_DOUBLE_EQ(a.ap->GetRotation(), 45.0);

    // The carried sizes pass from one shape to the next when the type changes. A zero height
    // counts as missing and is replaced by 508,000 / 2 = 254,000 here; the scaling below then
    // halves the width by percentage.
    table.carrySizeX = 508000;
    table.carrySizeY = 0;
    table.carryRotation = 0.0;
    Owned ellipse(Ap_NewOfType(kApTypeEllipse));
    ellipse.ap->LoadCommonSizes(&table);
    EXPECT_EQ(ellipse.ap->GetSizeY(), 254000) << "a missing height is half the width";
    Ap_ScaleSizes(nullptr, ellipse.ap, 50.0);
    EXPECT_EQ(ellipse.ap->GetSizeX(), 254000);
}

} // namespace
