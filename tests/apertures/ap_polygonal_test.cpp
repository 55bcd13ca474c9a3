// Hexagon and octagon apertures: corner arrays, measures, texts, growth and variants.
#include <string>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "model/aperture_params.h"
#include "model/item.h"
#include "model/vertex.h"

namespace {

using aptest::kMil;
using aptest::Owned;
// Sizes in this unit are read as plain internal units, without the factor of 12,700 for mils, so a
// text can name values right at the 32-bit limits.
constexpr int kUnits = aptest::kInternal;

// Labels, type names and error texts are compared with the message catalogue, which therefore has
// to be open before each test body runs.
class ApPolygonal : public ::testing::Test {
protected:
    void SetUp() override { ApTest_OpenCatalogue(); }
};

// The corner array has one point more than the corner count: a copy of the first that closes the
// outline. A wrong count leaves this helper at once, before either array is read past its end, but
// the calling test carries on. Coordinates are compared exactly, so callers have to pass values
// truncated the way the shapes do it.
void expectCorners(const Aperture* ap, const GeomPoint* expected, int count, const std::string& what)
{
    ASSERT_EQ(ap->GetCornerCount(), count) << what;
    const GeomPoint* c = ap->GetCornerPoints();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(c[i].x, expected[i].x) << what << " corner " << i;
        EXPECT_EQ(c[i].y, expected[i].y) << what << " corner " << i;
    }
    EXPECT_EQ(c[count].x, c[0].x) << what << " closing copy";
    EXPECT_EQ(c[count].y, c[0].y) << what << " closing copy";
}

// The three text functions share one signature, so a single helper can run each of them and return
// the result as a string.
std::string text(void (*fn)(const Aperture*, char*, int, int, int), const Aperture* ap, int unit = kMil)
{
    char out[160];
    fn(ap, out, sizeof out, unit, 10);
    return out;
}

// Parses the text in the unit and reads it into a new aperture of the definition's type.
struct Parsed {
    // The two steps are kept apart so that a test can tell an unreadable text from a readable one
    // with refused sizes. When the first step fails the second is skipped, and ap stays null and
    // error empty from their initial values. The object deletes its aperture, so it must not be
    // copied.
    Parsed(const char* line, int unit)
    {
        ApParamSet set;
        parsed = ApText_ParseInUnit(&set, line, unit);
        ok = parsed && Ap_FromDefinition(nullptr, &set, &ap, error, sizeof error);
    }
    ~Parsed() { Ap_Delete(ap); }
    bool parsed = false;
    bool ok = false;
    Aperture* ap = nullptr;
    char error[240] = "";
};

TEST_F(ApPolygonal, FactoryMakesTheFiveShapesWithTheirDefaults)
{
    // The regular hexagon's height follows from its width: 635,000 x sqrt 3 / 2, truncated, is
    // 549,926. The other four are as high as they are wide. Equal sizes do not give a free shape
    // more symmetry: the free hexagons still need a half turn, and the irregular octagon is held
    // to a full one.
    struct Row {
        int type, base, modifier;
        int32_t sizeX, sizeY;
        int corners, pen;
        int invariant, variant; // a turn that keeps the shape and one that does not
    } rows[] = {
        {kApTypeHexagon, 14, 3, 635000, 549926, 6, 1, 60, 30},
        {kApTypeHexagonHoriz, 14, 5, 635000, 635000, 6, 1, 180, 60},
        {kApTypeHexagonVert, 14, 6, 635000, 635000, 6, 1, 180, 60},
        {kApTypeOctagon, 8, 3, 635000, 635000, 8, 0, 45, 30},
        {kApTypeOctagonIrregular, 8, 4, 635000, 635000, 8, 0, 360, 90},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ASSERT_NE(a.ap, nullptr) << r.type;
        EXPECT_EQ(a.ap->GetType(), r.type);
        // The three hexagons share base shape 14 and the two octagons share 8, so only the
        // modifier separates them. If the factory and this lookup disagreed, a definition text
        // could come back as another shape.
        EXPECT_EQ(Ap_TypeOfShape(r.base, r.modifier), r.type) << "the factory and the vocabulary agree";
        EXPECT_EQ(a.ap->GetBaseShape(), r.base);
        EXPECT_EQ(a.ap->GetModifier(), r.modifier);
        EXPECT_EQ(a.ap->GetSizeX(), r.sizeX) << r.type;
        EXPECT_EQ(a.ap->GetSizeY(), r.sizeY) << r.type;
        EXPECT_EQ(a.ap->GetCornerCount(), r.corners);
        EXPECT_EQ(a.ap->IsRectangularPen(), r.pen);
        EXPECT_TRUE(a.ap->IsRotationInvariant(r.invariant)) << r.type;
        EXPECT_FALSE(a.ap->IsRotationInvariant(r.variant)) << r.type;
        EXPECT_FALSE(a.ap->IsRoundShape() || a.ap->IsRectLike() || a.ap->IsDrawable() || a.ap->IsCompositeShape());
        EXPECT_TRUE(Ap_Validate(a.ap)) << r.type;
    }
}

// 50 mil shapes: hexagon b = trunc(635,000 x 0.4330127018922193) = 274,963; octagon
// b = trunc(635,000 x 0.2071067811865) = 131,512; free shapes cut or chamfer 127,000.
TEST_F(ApPolygonal, CornersAndExtentsMatchHandValues)
{
    constexpr int32_t h = 317500;
    constexpr int32_t hb = 274963;
    constexpr int32_t q = 158750;
    constexpr int32_t ob = 131512;
    // Half the size less the cut, 317,500 - 127,000 = 190,500: where the straight side of a free
    // shape ends and its slanted edge begins.
    constexpr int32_t c = h - 127000;
    // Corners run clockwise. The two octagons start at different points: the regular one at the
    // upper end of its left side, the irregular one at the left end of its top side. Hexagon rows
    // leave the last two points at zero, and count keeps them from being read.
    struct Row {
        int type;
        int count;
        GeomPoint points[8];
        Box extents; // xmin, ymax, xmax, ymin
    } rows[] = {
        {kApTypeHexagon, 6, {{-q, hb}, {q, hb}, {h, 0}, {q, -hb}, {-q, -hb}, {-h, 0}}, {-h, hb, h, -hb}},
        {kApTypeHexagonHoriz, 6, {{-c, h}, {c, h}, {h, 0}, {c, -h}, {-c, -h}, {-h, 0}}, {-h, h, h, -h}},
        {kApTypeHexagonVert, 6, {{-h, c}, {0, h}, {h, c}, {h, -c}, {0, -h}, {-h, -c}}, {-h, h, h, -h}},
        {kApTypeOctagon, 8, {{-h, ob}, {-ob, h}, {ob, h}, {h, ob}, {h, -ob}, {ob, -h}, {-ob, -h}, {-h, -ob}},
         {-h, h, h, -h}},
        {kApTypeOctagonIrregular, 8, {{-c, h}, {c, h}, {h, c}, {h, -c}, {c, -h}, {-c, -h}, {-h, -c}, {-h, c}},
         {-h, h, h, -h}},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        expectCorners(a.ap, r.points, r.count, std::to_string(r.type));
        Box e = ApBase_GetExtents(a.ap);
        EXPECT_EQ(e.xmin, r.extents.xmin) << r.type;
        EXPECT_EQ(e.ymax, r.extents.ymax) << r.type;
        EXPECT_EQ(e.xmax, r.extents.xmax) << r.type;
        EXPECT_EQ(e.ymin, r.extents.ymin) << r.type;
        // This list is made for the caller and is freed here, while the draw list below stays with
        // the aperture. Both hold the closing point, so a hexagon gives 7 vertices and an octagon
        // 9.
        SList* outline = Ap_GetOutline(a.ap);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->count, r.count + 1) << "the outline is the closed corner array";
        Vtx_FreeList(outline, 1);
        SList* items = Ap_GetDrawList(a.ap);
        ASSERT_EQ(items->count, 1);
        EXPECT_EQ(Item_GetVertices(Item_First(items))->count, r.count + 1);
    }
}

TEST_F(ApPolygonal, QuarterTurnSwapsTheHexagonExtents)
{
    Owned a(Ap_NewOfType(kApTypeHexagon));
    Ap_SetRotation(a.ap, 90.0);
    // A quarter turn counterclockwise maps (x, y) to (-y, x), so the first corner (-158,750,
    // 274,963) goes to (-274,963, -158,750). The order of the corners is kept, and the point that
    // was on the right is now at the top.
    const GeomPoint turned[6] = {{-274963, -158750}, {-274963, 158750}, {0, 317500},
                                 {274963, 158750},   {274963, -158750}, {0, -317500}};
    expectCorners(a.ap, turned, 6, "90 degrees");
    Box e = ApBase_GetExtents(a.ap);
    EXPECT_EQ(e.xmax, 274963);
    EXPECT_EQ(e.ymax, 317500);
    EXPECT_EQ(ApBase_GetSizeX(a.ap), 635000) << "the sizes are the parameters, not the extents";
}

// The free shapes answer the smaller and larger of their two sizes, not the width twice.
TEST_F(ApPolygonal, SmallestWidthsOfRegularAndFreeShapes)
{
    Owned hex(Ap_NewOfType(kApTypeHexagon));
    // Across the flats against across the points: the width of 635,000 runs from corner to corner
    // and is the larger measure.
    EXPECT_EQ(Ap_GetMinSize(hex.ap), 549926);
    EXPECT_EQ(Ap_GetMaxSize(hex.ap), 635000);
    // Opposite edges: the flats 2 x 274,963 apart; the slanted pairs measured from corner to edge.
    EXPECT_EQ(Ap_GetMinSize2(hex.ap), 549926);
    Owned oct(Ap_NewOfType(kApTypeOctagon));
    EXPECT_EQ(Ap_GetMinSize2(oct.ap), 635000);

    // For the second measure the nearest pair of opposite edges counts. The top and bottom of this
    // octagon are 254,000 apart, while its chamfered edges are about 628,600 apart, so the flats
    // decide. In the flat hexagon below it is 508,000 against about 681,600 for the slanted pairs.
    ApOctagonIrregular wide(762000, 254000, 63500, 0.0);
    EXPECT_EQ(wide.GetMinSize(), 254000);
    EXPECT_EQ(wide.GetMaxSize(), 762000);
    EXPECT_EQ(wide.GetMinSize2(), 254000);
    ApHexagonHoriz flat(762000, 508000, 127000, 0.0);
    EXPECT_EQ(flat.GetMinSize(), 508000);
    EXPECT_EQ(flat.GetMaxSize(), 762000);
    EXPECT_EQ(flat.GetMinSize2(), 508000);
    ApHexagonVert standing(508000, 762000, 127000, 0.0);
    EXPECT_EQ(standing.GetMinSize2(), 508000);
}

TEST_F(ApPolygonal, DistanceIsNegativeInsideAndPositiveOutside)
{
    // At the flash point the distance is minus that to the nearest edge. In the irregular octagon
    // the chamfers are about 359,200 away, so the flats at 317,500 decide. In the free hexagons
    // the slanted edges are closer than the flats.
    struct Row {
        int type;
        int32_t inside;  // from the flash point
        GeomPoint out;   // a point outside, relative to the flash point
        int32_t outside;
    } rows[] = {
        {kApTypeHexagon, -274963, {327500, 0}, 10000},
        // The slanted edges of the free hexagons lie 317,500^2 / 341,958.5 = 294,791 from the centre.
        {kApTypeHexagonHoriz, -294791, {0, 322500}, 5000},
        {kApTypeHexagonVert, -294791, {0, 322500}, 5000},
        {kApTypeOctagon, -317500, {0, 322500}, 5000},
        {kApTypeOctagonIrregular, -317500, {322500, 0}, 5000},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        // The flash lies off the origin, with different x and y, so an implementation that ignored
        // the flash point or exchanged its coordinates would fail. The measured point comes before
        // the aperture and the flash point after it.
        EXPECT_NEAR(Ap_DistanceTo(1000, -2000, a.ap, 1000, -2000, nullptr), r.inside, 1) << r.type;
        GeomPoint near = {0, 0};
        EXPECT_EQ(Ap_DistanceTo(1000 + r.out.x, -2000 + r.out.y, a.ap, 1000, -2000, &near), r.outside) << r.type;
        // The same measurement without a place for the nearest point: that argument may be null.
        EXPECT_EQ(Ap_DistanceTo(1000 + r.out.x, -2000 + r.out.y, a.ap, 1000, -2000, nullptr) > 0, true);
    }
}

TEST_F(ApPolygonal, ClearanceBetweenCornerArraysAndTouchingFlashes)
{
    Owned hex(Ap_NewOfType(kApTypeHexagon));
    Owned oct(Ap_NewOfType(kApTypeOctagon));
    GeomPoint onHex = {0, 0};
    GeomPoint onOct = {0, 0};
    // The hexagon's point (317,500, 0) faces the octagon's left flat at 1,000,000 - 317,500.
    EXPECT_EQ(Ap_ClearanceTo(hex.ap, oct.ap, 0, 0, 1000000, 0, &onHex, &onOct), 365000);
    // The nearest points come back in the coordinates of the flashes, not relative to each
    // aperture: 682,500 is the octagon's left flat at 1,000,000 - 317,500.
    EXPECT_EQ(onHex.x, 317500);
    EXPECT_EQ(onOct.x, 682500);
    // The flashes are 500,000 apart but need 635,000 to clear each other. The answer is 0 and not
    // -135,000, so clearance carries no depth of overlap, unlike the distance to a point.
    EXPECT_EQ(Ap_ClearanceTo(oct.ap, hex.ap, 0, 0, 500000, 0, nullptr, nullptr), 0) << "overlapping flashes";
}

// Hit tests are geometric: a window that only surrounds the flash misses it, one whose edge
// crosses it or that lies inside it hits.
TEST_F(ApPolygonal, HitTestFollowsTheOutline)
{
    // The last window overlaps the bounding box of each shape that is 635,000 high and wide, but
    // lies outside the outline. For the irregular octagon the chamfer is the line x + y = 508,000,
    // and the window's nearest corner has a sum of 600,000.
    struct Window {
        int32_t x1, y1, x2, y2;
        bool hit;
        const char* why;
    } windows[] = {
        {-1000000, 1000000, 1000000, -1000000, false, "flash wholly inside the window"},
        {0, 1000000, 1000000, -1000000, true, "window edge crosses the flash"},
        {-1000, 1000, 1000, -1000, true, "window inside the flash"},
        {400000, 1000000, 1000000, -1000000, false, "window beside the flash"},
        {300000, 310000, 320000, 300000, false, "window in the cut-off corner"},
    };
    for (int type : {kApTypeHexagon, kApTypeHexagonHoriz, kApTypeHexagonVert, kApTypeOctagon,
                     kApTypeOctagonIrregular}) {
        Owned a(Ap_NewOfType(type));
        for (const Window& w : windows)
            EXPECT_EQ(Ap_HitTest(a.ap, w.x1, w.y1, w.x2, w.y2, 5000, 0), w.hit) << type << ": " << w.why;
    }
}

TEST_F(ApPolygonal, NamesAndDefinitionTexts)
{
    // The short name gives a third size even for regular shapes, where it is derived: a quarter of
    // the hexagon's width is 12.5, and the octagon's corner takes 14.6 off each side. The long
    // name and the definition list just the sizes that can be set.
    struct Row {
        int type;
        const char* shortName;
        const char* longTail;
        const char* definition;
    } rows[] = {
        {kApTypeHexagon, "hex_l50.0x43.3x12.5", " 50.0", "Hexagon Reg w:50.0 a:0.000000"},
        {kApTypeHexagonHoriz, "hex_l50.0x50.0x10.0", " 50.0:50.0:10.0", "Hexagon Horiz w:50.0 h:50.0 c:10.0 a:0.000000"},
        {kApTypeHexagonVert, "hex_s50.0x50.0x10.0", " 50.0:50.0:10.0", "Hexagon Vert w:50.0 h:50.0 c:10.0 a:0.000000"},
        {kApTypeOctagon, "oct50.0x50.0x14.6", " 50.0", "Octagon Reg w:50.0 a:0.000000"},
        {kApTypeOctagonIrregular, "oct50.0x50.0x10.0", " 50.0:50.0:10.0", "Octagon Irr w:50.0 h:50.0 c:10.0 a:0.000000"},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        EXPECT_EQ(text(Ap_ShortName, a.ap), r.shortName);
        EXPECT_EQ(text(Ap_LongName, a.ap), std::string(Ap_TypeLabelText(r.type)) + r.longTail);
        EXPECT_EQ(text(Ap_DefinitionText, a.ap), r.definition);
        Ap_SetRotation(a.ap, 30.0);
        EXPECT_EQ(text(Ap_ShortName, a.ap), std::string(r.shortName) + "_30");
        EXPECT_EQ(text(Ap_LongName, a.ap), std::string(Ap_TypeLabelText(r.type)) + r.longTail + " a30.00");
        // The new angle replaces the 30 degrees and is not added to them; a sum of 120 would have
        // brought a suffix.
        Ap_SetRotation(a.ap, 90.0);
        EXPECT_EQ(text(Ap_ShortName, a.ap), r.shortName) << "no suffix on a quarter turn";
    }
}

TEST_F(ApPolygonal, DefinitionTextParsesBackToAnEqualAperture)
{
    // The sizes are whole mils and the angles have few decimals. The texts therefore lose nothing,
    // and the corners can be compared exactly. A size such as 508,001 would be rounded to 40.0 mil
    // and come back changed.
    ApHexagon hex(508000, 15.0);
    ApHexagonHoriz flat(762000, 508000, 127000, 45.0);
    ApHexagonVert standing(508000, 762000, 101600, -30.0);
    ApOctagon oct(381000, 22.5);
    ApOctagonIrregular irr(762000, 508000, 63500, 90.0);
    for (const Aperture* source : {static_cast<const Aperture*>(&hex), static_cast<const Aperture*>(&flat),
                                   static_cast<const Aperture*>(&standing), static_cast<const Aperture*>(&oct),
                                   static_cast<const Aperture*>(&irr)}) {
        for (int unit : {kMil, kUnits}) {
            std::string line = text(Ap_DefinitionText, source, unit);
            Parsed p(line.c_str(), unit);
            // Stops the test here when reading fails, since the aperture is then null and the
            // lines below use it.
            ASSERT_TRUE(p.ok) << line << ": " << p.error;
            EXPECT_EQ(p.ap->GetType(), source->GetType()) << line;
            EXPECT_TRUE(Ap_Equals(p.ap, source)) << line;
            expectCorners(p.ap, source->GetCornerPoints(), source->GetCornerCount(), line);
        }
    }
}

TEST_F(ApPolygonal, DefinitionsWithMissingSizesAndFailedChecks)
{
    // A missing width or height is copied from the other one. A missing cut or chamfer becomes a
    // quarter: 508,000 / 4 = 127,000, with the smaller size used for the octagon. The cut has to
    // stay below half of the size it is taken from, and reaching the half, as 25 of 50, is already
    // refused.
    struct Row {
        int type;
        const char* line;
        bool ok;
        int32_t w, h, third;     // when ok
        int module, number;      // the text the error starts with when not
    } rows[] = {
        {kApTypeHexagonHoriz, "Hexagon Horiz w:40", true, 508000, 508000, 127000, 0, 0},
        {kApTypeHexagonVert, "Hexagon Vert h:40 c:5", true, 508000, 508000, 63500, 0, 0},
        {kApTypeOctagonIrregular, "Octagon Irr w:60 h:40", true, 762000, 508000, 127000, 0, 0},
        {kApTypeHexagon, "Hexagon Reg a:10", false, 0, 0, 0, 839, 1},
        {kApTypeHexagonHoriz, "Hexagon Horiz c:10", false, 0, 0, 0, 840, 1},
        {kApTypeOctagonIrregular, "Octagon Irr a:10", false, 0, 0, 0, 845, 1},
        {kApTypeHexagonHoriz, "Hexagon Horiz w:50 h:40 c:25", false, 0, 0, 0, 840, 8}, // cut = half the width
        {kApTypeHexagonVert, "Hexagon Vert w:50 h:40 c:20", false, 0, 0, 0, 844, 7},   // cut = half the height
        {kApTypeOctagonIrregular, "Octagon Irr w:50 h:20 c:10", false, 0, 0, 0, 845, 8},
        {kApTypeOctagon, "Octagon Reg w:0", false, 0, 0, 0, 828, 3},
    };
    for (const Row& r : rows) {
        Parsed p(r.line, kMil);
        // Each line is well formed, so a failure in this table comes from the shape's own checks
        // and not from reading the text.
        ASSERT_TRUE(p.parsed) << r.line;
        EXPECT_EQ(p.ok, r.ok) << r.line << ": " << p.error;
        if (r.ok) {
            EXPECT_EQ(p.ap->GetSizeX(), r.w) << r.line;
            EXPECT_EQ(p.ap->GetSizeY(), r.h) << r.line;
            const int32_t third = r.type == kApTypeOctagonIrregular ? static_cast<ApOctagonIrregular*>(p.ap)->GetChamfer()
                                                                    : static_cast<ApHexagonHoriz*>(p.ap)->GetCut();
            EXPECT_EQ(third, r.third) << r.line;
        } else {
            // Searching from position 0 only asks whether the error starts with the catalogue
            // text; a value may follow it.
            EXPECT_EQ(std::string(p.error).rfind(Msg_GetText(r.module, r.number), 0), 0u) << r.line << ": " << p.error;
        }
    }
    // Here the definition goes straight to an existing aperture, which skips the step that picks
    // the type from the text. The regular hexagon then has to notice the foreign modifier itself,
    // and must do so before it takes over the width of 10 mil.
    Owned a(Ap_NewOfType(kApTypeHexagon));
    ApParamSet set;
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Hexagon Horiz w:10", kMil));
    char error[200] = "";
    EXPECT_FALSE(a.ap->ParseDefinition(nullptr, &set, error, sizeof error)) << "another modifier";
    EXPECT_STREQ(error, Msg_GetText(839, 5));
    EXPECT_EQ(a.ap->GetSizeX(), 635000);
}

// Sizes from a hostile file (a negative width with a huge cut) must not overflow a corner.
TEST_F(ApPolygonal, HostileSizesAreRefusedWithoutOverflow)
{
    // A corner is half a size less the cut. The first line would give -1,000,000,000 -
    // 2,000,000,000 = -3,000,000,000, below the 32-bit range, so sizes have to be checked before
    // corners are computed from them. The third line uses the two ends of the range, the lower of
    // which cannot be negated either.
    const char* lines[] = {
        "Hexagon Horiz w:-2000000000 h:2000000000 c:2000000000",
        "Hexagon Vert w:2000000000 h:-2000000000 c:-2000000000",
        "Octagon Irr w:-2147483648 h:2147483647 c:2147483647 a:45",
        "Hexagon Reg w:2147483647 a:45",
    };
    for (const char* line : lines) {
        Parsed p(line, kUnits);
        // Reading accepts these values because they are well formed; refusing them is left to the
        // shape, which also has to give a reason.
        ASSERT_TRUE(p.parsed) << line;
        EXPECT_FALSE(p.ok) << line;
        EXPECT_NE(p.error[0], '\0') << line;
    }
}

TEST_F(ApPolygonal, GrownShapesKeepRotationAndScaleTheCutByTheMeanGrowth)
{
    ApHexagon hex(635000, 30.0);
    Owned grown(Ap_NewGrown(&hex, 127000));
    ASSERT_NE(grown.ap, nullptr);
    EXPECT_EQ(grown.ap->GetType(), kApTypeHexagon);
    EXPECT_EQ(grown.ap->GetSizeX(), 762000);
    EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 30.0);
    // A hexagon made directly at the new size and turn is the reference. Corners grown from the
    // unturned shape, or left at the old size, would not match it.
    ApHexagon turned(762000, 30.0);
    expectCorners(grown.ap, turned.corners, 6, "grown corners follow the rotation");

    // (889 / 762 + 635 / 508) / 2 = 1.2083 of 127,000.
    ApHexagonHoriz flat(762000, 508000, 127000, 0.0);
    ApHexagonVert standing(762000, 508000, 127000, 0.0);
    ApOctagonIrregular irr(762000, 508000, 127000, 0.0);
    // The three shapes have the same sizes and the same third size, so one expected value serves
    // them all: 127,000 x 1.208333 = 153,458.3, truncated. Using the mean of both growth factors
    // keeps the cut in proportion when width and height grow by different ratios.
    for (const Aperture* source : {static_cast<const Aperture*>(&flat), static_cast<const Aperture*>(&standing),
                                   static_cast<const Aperture*>(&irr)}) {
        Owned g(Ap_NewGrown(source, 127000));
        ASSERT_NE(g.ap, nullptr);
        EXPECT_EQ(g.ap->GetType(), source->GetType());
        EXPECT_EQ(g.ap->GetSizeX(), 889000);
        EXPECT_EQ(g.ap->GetSizeY(), 635000);
        const int32_t third = g.ap->GetType() == kApTypeOctagonIrregular
                                  ? static_cast<ApOctagonIrregular*>(g.ap)->GetChamfer()
                                  : static_cast<ApHexagonHoriz*>(g.ap)->GetCut();
        EXPECT_EQ(third, 153458) << g.ap->GetType();
        // Both sizes would be negative after this growth, 762,000 - 1,000,000 and 508,000 -
        // 1,000,000. They are raised to 12,700 instead, so a copy is still made.
        Owned small(Ap_NewGrown(source, -1000000));
        EXPECT_EQ(small.ap->GetSizeX(), 12700) << "never below 1 mil";
        EXPECT_EQ(small.ap->GetSizeY(), 12700);
    }
    Owned oct(Ap_NewOfType(kApTypeOctagon));
    Owned tiny(Ap_NewGrown(oct.ap, -700000));
    EXPECT_EQ(tiny.ap->GetSizeX(), 12700);
}

TEST_F(ApPolygonal, HexagonVariantsConvertAsTheEditorAsks)
{
    // A flat 60 x 40 mil hexagon stands up as 40 x 60 with the same cut.
    Aperture* ap = Ap_Make<ApHexagonHoriz>(762000, 508000, 101600, 45.0);
    // Variant 0 is the regular hexagon, 1 the flat and 2 the standing one. Asking for the current
    // variant returns the same object, and an unknown index returns null with the source still
    // alive. That is why these two results are not assigned to ap, which would lose the only
    // pointer to it.
    EXPECT_EQ(ap->ConvertToVariant(1), ap);
    EXPECT_EQ(ap->ConvertToVariant(3), nullptr);
    EXPECT_EQ(ap->GetSizeX(), 762000) << "an unknown index keeps the source";
    // A successful conversion takes over the source: the test drops the old pointer and deletes
    // just the final aperture. Callers have to go on with the returned pointer alone.
    ap = ap->ConvertToVariant(2);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeHexagonVert);
    EXPECT_EQ(ap->GetSizeX(), 508000);
    EXPECT_EQ(ap->GetSizeY(), 762000);
    EXPECT_EQ(static_cast<ApHexagonVert*>(ap)->GetCut(), 101600);
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 45.0);
    // The way back is not the reverse. From the standing shape only the width of 508,000 is kept
    // and used for both sizes, and the cut is derived again as a quarter of it, 127,000, in place
    // of the 101,600 it had.
    ap = ap->ConvertToVariant(1);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeHexagonHoriz);
    EXPECT_EQ(ap->GetSizeX(), 508000);
    EXPECT_EQ(ap->GetSizeY(), 508000);
    EXPECT_EQ(static_cast<ApHexagonHoriz*>(ap)->GetCut(), 127000);
    ap = ap->ConvertToVariant(0);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeHexagon);
    EXPECT_EQ(ap->GetSizeX(), 508000);
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 45.0);
    // The regular hexagon has no cut to hand on, so one is derived.
    ap = ap->ConvertToVariant(2);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeHexagonVert);
    EXPECT_EQ(static_cast<ApHexagonVert*>(ap)->GetCut(), 127000) << "a quarter of the height";
    Ap_Delete(ap);
}

TEST_F(ApPolygonal, OctagonVariantsConvertAsTheEditorAsks)
{
    Aperture* ap = Ap_Make<ApOctagon>(635000, 10.0);
    // Octagons have only two variants. The refused index leaves ap usable for the next call.
    EXPECT_EQ(ap->ConvertToVariant(2), nullptr);
    ap = ap->ConvertToVariant(1);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeOctagonIrregular);
    // This chamfer makes all eight sides of a square octagon equal, so the converted shape covers
    // the same area as before.
    EXPECT_EQ(static_cast<ApOctagonIrregular*>(ap)->GetChamfer(), 185987) << "trunc(635,000 x (1 - 1 / sqrt 2))";
    EXPECT_DOUBLE_EQ(ap->GetRotation(), 10.0);
    ApOctagon regular(635000, 10.0);
    // The same octagon; the irregular one starts one corner later (top left instead of left top).
    for (int i = 0; i < 8; ++i) {
        // The index is shifted by one and wraps at 8, so the last irregular corner meets the first
        // regular one. The tolerance allows for truncation: unturned, the inner coordinate is
        // 317,500 - 185,987 = 131,513 on one side and 131,512 on the other.
        EXPECT_NEAR(ap->GetCornerPoints()[i].x, regular.corners[(i + 1) % 8].x, 2) << "corner " << i;
        EXPECT_NEAR(ap->GetCornerPoints()[i].y, regular.corners[(i + 1) % 8].y, 2) << "corner " << i;
    }
    ap = ap->ConvertToVariant(0);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeOctagon);
    EXPECT_EQ(ap->GetSizeX(), 635000);
    Ap_Delete(ap);
}

TEST_F(ApPolygonal, ParameterTablesShowTheClassRowsAndVariants)
{
    // Labels are numbered consecutively from firstLabel in the class's own module. The choice is
    // the index that ConvertToVariant takes, so both lists have to keep the same order.
    struct Row {
        int type;
        int rows;
        int module, firstLabel;
        int choices, choice;
    } rows[] = {
        {kApTypeHexagon, 1, 839, 2, 3, 0},         {kApTypeHexagonHoriz, 3, 840, 2, 3, 1},
        {kApTypeHexagonVert, 3, 844, 1, 3, 2},     {kApTypeOctagon, 1, 828, 2, 2, 0},
        {kApTypeOctagonIrregular, 3, 845, 2, 2, 1},
    };
    for (const Row& r : rows) {
        Owned a(Ap_NewOfType(r.type));
        ApParamDesc table = {};
        Ap_DescribeParameters(a.ap, &table);
        EXPECT_EQ(ApParamDesc_Count(&table), r.rows) << r.type;
        for (int i = 0; i < r.rows; ++i) {
            EXPECT_STREQ(ApParamDesc_Label(&table, i), Msg_GetText(r.module, r.firstLabel + i)) << r.type;
            EXPECT_EQ(ApParamDesc_Kind(&table, i), kApParamLength);
        }
        EXPECT_EQ(ApParamDesc_HasRotation(&table), 1);
        EXPECT_EQ(ApParamDesc_HasName(&table), 0);
        EXPECT_EQ(ApParamDesc_HasChecks(&table), 0);
        EXPECT_EQ(ApParamDesc_ChoiceCount(&table), r.choices);
        EXPECT_EQ(ApParamDesc_Choice(&table), r.choice);
        EXPECT_STREQ(ApParamDesc_ChoiceLabel(&table, 0), Ap_ModifierText(3));

        // Applying an untouched table has to succeed, which shows that the values an aperture
        // describes pass its own checks.
        EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table)) << "unchanged values";
        // The last row is the width for a regular shape and the cut or chamfer for a free one. One
        // unit above the limit has to fail without altering the width.
        ApParamDesc_SetValue(&table, r.rows - 1, 715000001, kApParamLength);
        EXPECT_FALSE(Ap_ApplyParameters(a.ap, &table));
        EXPECT_EQ(a.ap->GetSizeX(), 635000) << "a refused table changes nothing";
        ApParamDesc_SetValue(&table, r.rows - 1, r.rows == 1 ? 508000 : 63500, kApParamLength);
        ApParamDesc_SetRotation(&table, 90.0);
        EXPECT_TRUE(Ap_ApplyParameters(a.ap, &table));
        EXPECT_DOUBLE_EQ(Ap_GetRotation(a.ap), 90.0);
        // The clone recomputes its corners from its sizes and turn, which gives the value they
        // ought to have. If applying the table stored the new sizes without updating the corners,
        // the two would differ.
        EXPECT_EQ(a.ap->GetCornerPoints()[0].x, [&] {
            Owned fresh(Ap_Clone(a.ap));
            fresh.ap->UpdateShape();
            return fresh.ap->GetCornerPoints()[0].x;
        }()) << "the corners follow the applied table";
    }
}

TEST_F(ApPolygonal, CutChamferAndSecondSizeSetters)
{
    ApHexagonHoriz flat;
    EXPECT_FALSE(flat.SetCut(-1));
    EXPECT_FALSE(flat.SetCut(715000001));
    EXPECT_TRUE(flat.SetCut(63500));
    // The corners follow a setter at once, with no separate update by the caller. The first corner
    // is the cut less half the width, 63,500 - 317,500 = -254,000, and after the height is set its
    // y is half of 254,000.
    EXPECT_EQ(flat.corners[0].x, 63500 - 317500);
    EXPECT_TRUE(flat.SetSizeY(254000));
    EXPECT_EQ(flat.corners[0].y, 127000);
    ApOctagonIrregular irr;
    EXPECT_FALSE(irr.SetChamfer(-5));
    EXPECT_TRUE(irr.SetChamfer(25400));
    EXPECT_TRUE(irr.SetSizeY(254000));
    EXPECT_EQ(irr.GetSizeY(), 254000);
    EXPECT_EQ(irr.GetSizeX(), 635000) << "the second size is the height";
    ApHexagon hex;
    // A regular hexagon has one free size, so setting the height changes the width to suit.
    // Computed back, 586,587 x sqrt 3 / 2 is about 507,999; the truncated width costs one unit,
    // which the next check allows for.
    EXPECT_TRUE(hex.SetSizeY(508000));
    EXPECT_EQ(hex.GetSizeX(), 586587) << "the regular hexagon of that height: trunc(508,000 x 2 / sqrt 3)";
    EXPECT_NEAR(hex.GetSizeY(), 508000, 1);
    EXPECT_FALSE(hex.SetSizeY(-1));
}

TEST_F(ApPolygonal, CarryOverAndScalingFillAMissingCut)
{
    ApParamDesc table = {};
    table.carrySizeX = 508000;
    // Zero means that no height was carried. The hexagon then takes the width for it, where the
    // ellipse takes half the width.
    table.carrySizeY = 0;
    table.carryRotation = 15.0;
    ApHexagonVert standing;
    standing.LoadCommonSizes(&table);
    EXPECT_EQ(standing.GetSizeY(), 508000);
    EXPECT_EQ(standing.GetCut(), 127000);
    EXPECT_DOUBLE_EQ(standing.GetRotation(), 15.0);
    // Half of a chamfer of 1 truncates to 0, which would leave a plain rectangle. The replacement
    // is taken from the sizes after scaling: 254,000 / 4 = 63,500.
    ApOctagonIrregular irr(762000, 508000, 1, 0.0);
    irr.ScaleSizes(nullptr, 50.0);
    EXPECT_EQ(irr.GetSizeX(), 381000);
    EXPECT_EQ(irr.GetChamfer(), 63500) << "a chamfer scaled to 0 becomes a quarter of the smaller size";
    // Storing writes the current sizes into the same table, replacing the zero height set at the
    // start, so the next shape would be loaded with 254,000.
    irr.StoreCommonSizes(&table);
    EXPECT_EQ(table.carrySizeY, 254000);
}

TEST_F(ApPolygonal, EqualityComparesTheThirdSize)
{
    // The second shape differs only by 0.0005 degrees, which counts as equal. The third differs in
    // the cut alone and the fourth in the type alone, so neither can be missed behind another
    // difference.
    ApHexagonHoriz a(762000, 508000, 127000, 10.0);
    ApHexagonHoriz b(762000, 508000, 127000, 10.0005);
    ApHexagonHoriz c(762000, 508000, 101600, 10.0);
    ApHexagonVert d(762000, 508000, 127000, 10.0);
    EXPECT_TRUE(Ap_Equals(&a, &b));
    EXPECT_FALSE(Ap_Equals(&a, &c));
    EXPECT_FALSE(Ap_Equals(&a, &d));
    ApOctagonIrregular e(762000, 508000, 127000, 0.0);
    ApOctagonIrregular f(762000, 508000, 63500, 0.0);
    EXPECT_FALSE(Ap_Equals(&e, &f));
}

} // namespace
