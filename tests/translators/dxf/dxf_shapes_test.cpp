// The curved, wide and composite kinds of a drawing: ellipses and arcs under non-uniform
// inserts, polylines with widths and bulges, texts and attributes, blocks exploded, flashed and
// made into parts, multilines, leaders and hatches. Drawings are in millimetres.
#include "dxf_convert_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_blocks.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_resolve.h"
#include "translators/dxf/dxf_shapes.h"

namespace {

using namespace dxftest;

// Wraps both parts into a complete DXF text of alternating group-code and value lines. BLOCKS
// comes before ENTITIES, so the definitions have been read by the time an insert names them. Both
// arguments must be empty or end with a newline, because the next group code follows directly.
std::string withBlocks(const std::string& blocks, const std::string& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The base point is fixed at (0, 0), so coordinates in the body are offsets from the insertion
// point unless a test rebases the blocks. The block itself is on layer 0; the layer of its
// contents comes from the body.
std::string block(const std::string& name, const std::string& body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n" + body + "0\nENDBLK\n";
}

// Writes just the layer and the block name. The caller supplies position, scale, rotation and
// array groups in `more`, for example "10\n5\n20\n0\n50\n90\n" for an insert at (5, 0) turned by
// 90 degrees.
std::string insert(const std::string& name, const std::string& more, const char* layer = "TOP")
{
    return std::string("0\nINSERT\n8\n") + layer + "\n2\n" + name + "\n" + more;
}

// The layer is fixed to P, which is why the polyline tests look up their results there. Vertices
// follow as repeated 10/20 pairs, with any widths or bulges after the vertex they belong to.
std::string lwpoly(const std::string& groups) { return "0\nLWPOLYLINE\n8\nP\n" + groups; }

// Tests share one pattern: read() parses a text, options are then set on r_ or its blocks, and
// convert() applies them. An option set after convert() would have no effect on the items being
// checked.
class DxfShapes : public DxfConvert {
protected:
    // Keeps the order of the layer's item list, which tests rely on when they compare element 0 or
    // 1 with a particular drawn object.
    std::vector<Item*> itemsOf(const char* layer, int kind)
    {
        std::vector<Item*> out;
        for (Item* it : itemsOn(target(layer)))
            if (Item_GetKind(it) == kind)
                out.push_back(it);
        return out;
    }
    // Turns the D-code index stored in an item or node into its aperture, so that type, hole and
    // rotation can be checked. Callers that need the aperture test the pointer for null first.
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
};

TEST_F(DxfShapes, ArcInAMirroredInsertStaysCounterClockwise)
{
    // Group 41 is the x scale, so -1 mirrors the quarter arc. Mirroring reverses the direction of
    // travel, and the converter has to swap the end points to keep the arc counter-clockwise.
    ASSERT_TRUE(read(withBlocks(block("B", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"),
                                insert("B", "10\n0\n20\n0\n41\n-1\n"))));
    convert();
    const auto arcs = itemsOf("TOP", kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    // Mirrored in x the quarter from (1, 0) to (0, 1) lies from (0, 1) to (-1, 0), counter-clockwise.
    EXPECT_EQ(arcs[0]->arc.sx, 0);
    // Coordinates are design units, 500,000 to the millimetre, so a radius of 1 mm gives exactly
    // kMm here.
    EXPECT_EQ(arcs[0]->arc.sy, kMm);
    EXPECT_EQ(arcs[0]->arc.ex, -kMm);
    EXPECT_EQ(arcs[0]->arc.ey, 0);
}

// One sector setting and the number of vertices it must give. An open arc of n chords has n + 1
// points, so 180 degrees at 5 degrees a chord gives 36 chords and 37 points.
struct ChordCase {
    const char* arc;     // ARC angle groups
    int byAngle;
    double sectorAngle;
    size_t points;
};

class DxfChords : public DxfShapes, public testing::WithParamInterface<ChordCase> {};

TEST_P(DxfChords, NonUniformInsertCutsArcsIntoChordsOfTheSectorAngle)
{
    const ChordCase& k = GetParam();
    // Scales of 2 in x and 1 in y turn the circle arc into a piece of an ellipse, which an arc
    // item with one radius can't hold. The result is therefore expected as a line.
    ASSERT_TRUE(read(withBlocks(block("B", std::string("0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n") + k.arc),
                                insert("B", "10\n0\n20\n0\n41\n2\n42\n1\n"))));
    r_->sectorByAngle = k.byAngle;
    r_->sectorAngle = k.sectorAngle;
    // With the distance at zero, the angle alone sets the number of chords in the byAngle rows. In
    // the row with byAngle 0 the 10 degrees are ignored and a single chord of two points remains.
    r_->sectorDistance = 0;
    convert();
    const auto lines = itemsOf("TOP", kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(points(lines[0]->line.vertices).size(), k.points);
    // The arc starts at (1, 0) in the block, so the x scale of 2 puts its first vertex at 2 mm,
    // with y unchanged.
    EXPECT_EQ(points(lines[0]->line.vertices).front(), (Pt {2 * kMm, 0})) << "the start is stretched by 2";
}

INSTANTIATE_TEST_SUITE_P(Sectors, DxfChords,
                         testing::Values(ChordCase {"50\n0\n51\n180\n", 1, 5.0, 37},
                                         ChordCase {"50\n0\n51\n90\n", 1, 10.0, 10},
                                         ChordCase {"50\n0\n51\n90\n", 0, 10.0, 2}));

TEST_F(DxfShapes, EllipseKeepsItsMajorAxisDirection)
{
    // Major axis 2 mm along 30 degrees, minor 1 mm: not round, so drawn as chords.
    const double c = 2 * std::cos(M_PI / 6), s = 2 * std::sin(M_PI / 6);
    // Groups 11 and 21 give the end of the major axis relative to the centre, 40 the ratio of
    // minor to major axis, and 41 and 42 the parameter range, here a full turn.
    ASSERT_TRUE(read(drawing("0\nELLIPSE\n8\nE\n10\n0\n20\n0\n11\n" + std::to_string(c) + "\n21\n" + std::to_string(s) +
                             "\n40\n0.5\n41\n0\n42\n6.283185307179586\n")));
    convert();
    const auto lines = itemsOf("E", kItemLine);
    ASSERT_EQ(lines.size(), 2u) << "two halves";
    EXPECT_TRUE(nodesOn(target("E")).empty()) << "an ellipse that is not round never flashes";
    const Pt first = points(lines[0]->line.vertices).front();
    // std::to_string keeps six decimals, so the axis end is read as 1.732051 instead of its full
    // value. Two units of tolerance absorb this and the rounding to whole units.
    EXPECT_NEAR(first.x, c * kMm, 2);
    EXPECT_NEAR(first.y, s * kMm, 2);
}

TEST_F(DxfShapes, RoundEllipseFlashesLikeACircle)
{
    // A ratio of 1 makes both axes 0.5 mm long. The expected result is one flash at the centre
    // whose size is the diameter, 1 mm, and not the radius.
    ASSERT_TRUE(read(drawing("0\nELLIPSE\n8\nE\n10\n1\n20\n1\n11\n0.5\n21\n0\n40\n1\n41\n0\n42\n6.283185307179586\n")));
    convert();
    const auto nodes = nodesOn(target("E"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(apertureSize(nodes[0]->aperture), kMm);
}

TEST_F(DxfShapes, ConstantWidthPolylineIsOneWideLineOrASquareEndedOutline)
{
    // Group 43 is the constant width of the whole polyline. 0.3 mm is 150,000 units, carried by
    // the line's aperture, while the vertices stay on the centre line.
    const std::string p = lwpoly("90\n3\n43\n0.3\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n");
    ASSERT_TRUE(read(drawing(p)));
    convert();
    auto lines = itemsOf("P", kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(apertureSize(lines[0]->aperture), 150000);
    EXPECT_EQ(points(lines[0]->line.vertices), (std::vector<Pt> {{0, 0}, {4 * kMm, 0}, {4 * kMm, 4 * kMm}}));

    // Rebuilds the fixture so that the second conversion starts with an empty design; items of the
    // first would otherwise be counted again. Tearing down before setting up keeps the calls
    // paired with those the test framework makes around the body.
    TearDown();
    SetUp();
    ASSERT_TRUE(read(drawing(p)));
    r_->squareEnds = 1;
    convert();
    const auto polys = itemsOf("P", kItemPolygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_TRUE(itemsOf("P", kItemLine).empty());
    // Square ends at -0.15 and a mitered corner at (4.15, -0.15).
    const auto outline = points(polys[0]->poly.outline);
    // Three path vertices with a left and a right side give six corners, and the outline repeats
    // its first point to close, which makes seven.
    EXPECT_EQ(outline.size(), 7u);
    // Half of 0.3 mm is 75,000 units. The outer corner of the right-angle bend lies that far
    // beyond (4, 0) in both directions, and the start is cut flush at x = 0 instead of reaching
    // past the first vertex.
    EXPECT_NE(std::find(outline.begin(), outline.end(), Pt {4 * kMm + 75000, -75000}), outline.end());
    EXPECT_NE(std::find(outline.begin(), outline.end(), Pt {0, -75000}), outline.end());
}

// Describes a circle of 1 mm diameter drawn with a given width. An `outer` of 0 selects the branch
// of the test that expects no flash but a closed line of the drawn width.
struct RingCase {
    const char* width;
    int32_t threshold;
    int type;
    int32_t outer, inner; // flash sizes; 0: a ring polygon
};

class DxfRings : public DxfShapes, public testing::WithParamInterface<RingCase> {};

TEST_P(DxfRings, ClosedTwoBulgePolylineFlashesRoundOrDonut)
{
    const RingCase& k = GetParam();
    // Two vertices 1 mm apart, both with bulge 1, are two half circles that together form a full
    // circle around (0.5, 0). Group 70 with value 1 closes the polyline, without which the second
    // half would be missing.
    ASSERT_TRUE(read(drawing(lwpoly(std::string("90\n2\n70\n1\n43\n") + k.width +
                                    "\n10\n0\n20\n0\n42\n1\n10\n1\n20\n0\n42\n1\n"))));
    // The limit is compared with the outer size, not with the centre line: at 500,000 units the 1
    // mm circle would fit, but with 0.2 mm of width it measures 600,000 and is not flashed.
    r_->circleThreshold = k.threshold;
    convert();
    const auto nodes = nodesOn(target("P"));
    if (k.outer == 0) {
        // Constant width outside polygon mode: the ring is a closed centre line of that width.
        EXPECT_TRUE(nodes.empty());
        const auto lines = itemsOf("P", kItemLine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(apertureSize(lines[0]->aperture), 100000);
        const auto l = points(lines[0]->line.vertices);
        // A line item has no closed flag in this check; closure shows as the first vertex repeated
        // at the end.
        EXPECT_EQ(l.front(), l.back());
        EXPECT_GT(l.size(), 8u) << "the halves as chords";
        return;
    }
    ASSERT_EQ(nodes.size(), 1u);
    // The flash sits halfway between the two vertices, at the circle's centre, and not at the
    // first vertex of the polyline.
    EXPECT_EQ(nodes[0]->x, kMm / 2);
    EXPECT_EQ(nodes[0]->y, 0);
    const Aperture* ap = aperture(nodes[0]->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), k.type);
    EXPECT_EQ(ap->GetSizeX(), k.outer);
    if (k.type == 7) {
        EXPECT_EQ(ap->GetMinSize2(), k.inner) << "the hole";
    }
}

// Width 0.2 on a 1 mm circle gives 1 + 0.2 = 1.2 mm outside (600,000) and 1 - 0.2 = 0.8 mm inside
// (400,000). Width 1 gives 2 mm outside and closes the hole completely, so a plain round shape is
// expected. The third row repeats the first with a limit below its outer size.
INSTANTIATE_TEST_SUITE_P(Widths, DxfRings,
                         testing::Values(RingCase {"0.2", 1905000, 7, 600000, 400000},
                                         RingCase {"1", 1905000, 1, 1000000, 0},
                                         RingCase {"0.2", 500000, 0, 0, 0}));

TEST_F(DxfShapes, FillClosedMakesAFilledPolygonOnlyOfZeroWidth)
{
    const std::string square = "10\n0\n20\n0\n10\n2\n20\n0\n10\n2\n20\n2\n10\n0\n20\n2\n";
    // No width group is present, so the width is zero and the closed square qualifies for filling.
    // The second half adds only group 43 with 0.1 mm, which is enough to keep it a line.
    ASSERT_TRUE(read(drawing(lwpoly("90\n4\n70\n1\n" + square))));
    r_->fillClosed = 1;
    convert();
    EXPECT_EQ(itemsOf("P", kItemPolygon).size(), 1u);
    EXPECT_TRUE(itemsOf("P", kItemLine).empty());

    TearDown();
    SetUp();
    ASSERT_TRUE(read(drawing(lwpoly("90\n4\n70\n1\n43\n0.1\n" + square))));
    r_->fillClosed = 1;
    convert();
    EXPECT_TRUE(itemsOf("P", kItemPolygon).empty()) << "a wide polyline is not filled";
    ASSERT_EQ(itemsOf("P", kItemLine).size(), 1u);
    const auto l = points(itemsOf("P", kItemLine)[0]->line.vertices);
    EXPECT_EQ(l.front(), l.back()) << "closed";
    EXPECT_EQ(apertureSize(itemsOf("P", kItemLine)[0]->aperture), 50000);
}

TEST_F(DxfShapes, WidePolylineFoldingBackSplitsIntoTwoOutlines)
{
    // `degrees` is the angle between the two segments at (10, 0), so a smaller value folds the
    // path back more sharply. At 20 degrees the third vertex is about (0.60, 3.42), close above
    // the start. The lambda builds and tears down its own fixture, so none may be active when it
    // is called.
    auto run = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        const std::string p = lwpoly("90\n3\n43\n0.2\n10\n0\n20\n0\n10\n10\n20\n0\n10\n" +
                                     std::to_string(10 - 10 * std::cos(a)) + "\n20\n" + std::to_string(10 * std::sin(a)) + "\n");
        SetUp();
        EXPECT_TRUE(read(drawing(p)));
        r_->squareEnds = 1;
        convert();
        const size_t n = itemsOf("P", kItemPolygon).size();
        TearDown();
        return n;
    };
    // Ends the fixture the framework has set up, because the lambda makes its own. The SetUp at
    // the end of the test gives the framework's final TearDown something to tear down.
    TearDown();
    // The limit for a mitered corner lies between these two angles. The sharper the fold, the
    // farther a miter reaches: for a half width of 0.1 mm it is 0.1 / sin(10°), about 0.58 mm, at
    // 20 degrees and about 0.39 mm at 30.
    EXPECT_EQ(run(20), 2u);
    EXPECT_EQ(run(30), 1u) << "one mitered outline";
    SetUp();
}

TEST_F(DxfShapes, BulgeOfOneIsAHalfCircleClockwiseBelow)
{
    DxfPoint c;
    double sweep = 0;
    // A bulge is the tangent of a quarter of the arc's sweep, so 1 means 4 · atan(1) = π, a half
    // circle. Its centre is then the middle of the chord.
    Dxf_BulgeCentre({0, 0}, {2, 0}, 1.0, &c, &sweep);
    EXPECT_DOUBLE_EQ(c.x, 1.0);
    EXPECT_DOUBLE_EQ(c.y, 0.0);
    EXPECT_DOUBLE_EQ(sweep, M_PI);
    // An empty drawing is read just to obtain a reader, since Dxf_BulgePoints takes its sector
    // settings from it.
    ASSERT_TRUE(read(drawing("")));
    std::vector<DxfPoint> pts;
    r_->sectorAngle = 90;
    Dxf_BulgePoints(r_.get(), {0, 0}, {2, 0}, 1.0, 0, 0, &pts, nullptr, nullptr);
    // A sweep of 180 degrees at 90 degrees a sector gives two chords: start, one middle point and
    // end. Both end points are part of the result.
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[1].x, 1.0, 1e-12);
    EXPECT_NEAR(pts[1].y, -1.0, 1e-12) << "counter-clockwise from (0, 0) passes below";
    Dxf_BulgeCentre({0, 0}, {2, 0}, 0.5, &c, &sweep);
    EXPECT_NEAR(sweep, 4 * std::atan(0.5), 1e-15);
    // For chord 2 and bulge 0.5 the arc rises 0.5 from the chord and has radius 1.25. The centre
    // is 1.25 - 0.5 = 0.75 from the chord, on the side away from the arc, which passes below.
    EXPECT_NEAR(c.y, 0.75, 1e-12) << "a flatter bulge has its centre beyond the chord";
}

TEST_F(DxfShapes, TaperedSegmentIsATrapezoid)
{
    // Groups 40 and 41 after a vertex are the start and end width of the segment that leaves it.
    // Half of 0.2 mm is 50,000 units at x = 0 and half of 0.6 mm is 150,000 at x = 10. Four
    // corners and the repeated first one make five points.
    ASSERT_TRUE(read(drawing(lwpoly("90\n2\n10\n0\n20\n0\n40\n0.2\n41\n0.6\n10\n10\n20\n0\n"))));
    convert();
    const auto polys = itemsOf("P", kItemPolygon);
    ASSERT_EQ(polys.size(), 1u);
    const auto o = points(polys[0]->poly.outline);
    ASSERT_EQ(o.size(), 5u);
    // The corners are searched for in any position, so neither the starting corner nor the
    // direction of the outline is fixed by this test.
    for (Pt p : {Pt {0, 50000}, Pt {0, -50000}, Pt {10 * kMm, 150000}, Pt {10 * kMm, -150000}})
        EXPECT_NE(std::find(o.begin(), o.end(), p), o.end()) << p.x << "," << p.y;
}

TEST_F(DxfShapes, ClosedPolylineRepeatingItsFirstVertexIsTheSame)
{
    // Returns the outline of the square-ended polygon, or an empty vector when the conversion did
    // not give exactly one polygon. As it runs its own SetUp and TearDown, the test calls it with
    // the fixture torn down.
    auto outline = [&](const std::string& extra) {
        SetUp();
        EXPECT_TRUE(read(drawing(lwpoly("70\n1\n43\n0.2\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n" + extra))));
        r_->squareEnds = 1;
        convert();
        std::vector<Pt> o;
        const auto polys = itemsOf("P", kItemPolygon);
        if (polys.size() == 1)
            o = points(polys[0]->poly.outline);
        TearDown();
        return o;
    };
    TearDown();
    const auto plain = outline("");
    // Without this check, two failed conversions would both return empty outlines and compare as
    // equal.
    EXPECT_FALSE(plain.empty());
    // The extra vertex is 0.000001 mm from the first, half a design unit. Kept as a separate
    // vertex it would add a tiny closing segment with a direction of its own and change the corner
    // there.
    EXPECT_EQ(outline("10\n0\n20\n0.000001\n"), plain);
    SetUp();
}

TEST_F(DxfShapes, BackwardUpsideDownTextIsTurnedNotMirrored)
{
    // Group 71 combines 2 for backward and 4 for upside down. Mirroring in both axes equals a turn
    // by 180 degrees, so the mirror flag must be clear and the rotation must carry the effect.
    ASSERT_TRUE(read(drawing("0\nTEXT\n8\nT\n10\n0\n20\n0\n40\n1\n1\nAB\n71\n6\n")));
    convert();
    const auto texts = itemsOf("T", kItemText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text.style->flags & 1, 0);
    EXPECT_DOUBLE_EQ(texts[0]->text.style->rotation, 180.0);
}

TEST_F(DxfShapes, AttributeShowsItsDefinitionsDefaultAndInvisibleOnesNothing)
{
    // Two definitions with different flags: REF is visible (70 is 0) and VAL is invisible (70 is
    // 1). The line gives the block something to draw besides its attributes.
    const std::string defs = "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nDEFAULT\n2\nREF\n70\n0\n"
                             "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nHIDDEN\n2\nVAL\n70\n1\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n";
    // REF's attribute has no text group 1, so it must take DEFAULT from its definition. VAL's
    // attribute has the text X and would show if its definition's invisible flag were not applied.
    // Group 66 in the insert announces that attributes follow, up to SEQEND.
    const std::string attribs = "0\nATTRIB\n8\nTOP\n10\n3\n20\n4\n40\n1\n2\nREF\n0\nATTRIB\n8\nTOP\n10\n3\n20\n4\n1\nX\n2\nVAL\n0\nSEQEND\n";
    ASSERT_TRUE(read(withBlocks(block("B", defs), insert("B", "10\n3\n20\n4\n66\n1\n") + attribs)));
    // Has to run before the conversion, which otherwise would have neither the default text nor
    // the definition's invisibility to work with.
    Dxf_ResolveAttribs(r_.get());
    convert();
    const auto texts = itemsOf("TOP", kItemText);
    ASSERT_EQ(texts.size(), 1u) << "the invisible definition's attribute draws nothing";
    EXPECT_STREQ(texts[0]->text.string, "DEFAULT");
    EXPECT_EQ(texts[0]->text.sx, 3 * kMm) << "at the attribute's own point";
}

TEST_F(DxfShapes, SmallCircleBlockFlashesOneRoundDcodeAtEveryRotation)
{
    std::string inserts;
    // Ten inserts, 5 mm and 36 degrees apart, so that no two have the same rotation. A circle
    // looks the same at all of them, which is what allows one shared D-code.
    for (int i = 0; i < 10; ++i)
        inserts += insert("PAD", "10\n" + std::to_string(i * 5) + "\n20\n0\n50\n" + std::to_string(i * 36) + "\n");
    const std::string text = withBlocks(block("PAD", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0.5\n"), inserts);
    ASSERT_TRUE(read(text));
    // Option 2 makes inserts of the block flash. It is set after reading, because the block does
    // not exist before.
    Dxf_FindBlock(r_.get(), "PAD")->options = 2;
    convert();
    auto nodes = nodesOn(target("TOP"));
    ASSERT_EQ(nodes.size(), 10u);
    for (NetNode* n : nodes)
        EXPECT_EQ(n->aperture, nodes[0]->aperture);
    EXPECT_EQ(apertureSize(nodes[0]->aperture), kMm);
    EXPECT_EQ(nodes[3]->x, 15 * kMm);
    // Instances are counted by rotation even when they end up with the same round aperture, so
    // this count is not the number of D-codes.
    EXPECT_EQ(Dxf_FindBlock(r_.get(), "PAD")->instanceCount, 10) << "one per rotation";

    TearDown();
    SetUp();
    ASSERT_TRUE(read(text));
    Dxf_FindBlock(r_.get(), "PAD")->options = 2;
    // One unit below the circle's 1 mm diameter, which is just enough to rule out the plain round
    // flash. The block then becomes a custom aperture with its own shape definition for each
    // rotation.
    r_->flashThreshold = kMm - 1;
    convert();
    nodes = nodesOn(target("TOP"));
    ASSERT_EQ(nodes.size(), 10u);
    EXPECT_EQ(aperture(nodes[0]->aperture)->GetType(), kApTypeCustom);
    // The first instance is named after the block and the layer alone; later ones put their
    // instance number in between. Without that number the rotations would collide under one name.
    EXPECT_NE(Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "PAD_L1"), nullptr);
    EXPECT_NE(Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "PAD_1_L1"), nullptr) << "the second rotation's name";
    const CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "PAD_L1");
    ASSERT_NE(def, nullptr);
    int items = 0;
    for (const Item* it = Item_First(Obj_CapDefItems(const_cast<CapDef*>(def))); it; it = it->next, ++items)
        EXPECT_TRUE(it->fill & kFillFilled) << "an aperture's shape is filled";
    EXPECT_GT(items, 0);
}

TEST_F(DxfShapes, FlashedBlockDrawnAwayFromItsBaseFlashesWhereItIsDrawn)
{
    // The circle is drawn at (50, 50), far from the block's base at (0, 0). Flashing at the
    // insertion point would put it at (10, 0), while the drawing shows it at (60, 50).
    ASSERT_TRUE(read(withBlocks(block("PAD", "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n0.5\n"),
                                insert("PAD", "10\n10\n20\n0\n"))));
    Dxf_FindBlock(r_.get(), "PAD")->options = 2;
    Dxf_OrderBlocks(r_.get());
    Dxf_ComputeExtents(r_.get());
    // Rebasing changes the block's reference point, but what is drawn must not move: the flash is
    // still expected at 10 + 50 = 60 mm and 0 + 50 = 50 mm.
    Dxf_RebaseBlocks(r_.get());
    convert();
    const auto nodes = nodesOn(target("TOP"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->x, 60 * kMm);
    EXPECT_EQ(nodes[0]->y, 50 * kMm);
    EXPECT_EQ(apertureSize(nodes[0]->aperture), kMm);
}

TEST_F(DxfShapes, SecondInsertWithTheSamePlacementReusesTheInstance)
{
    // The inserts differ in position alone. Position belongs to the flash and not to the shape, so
    // two nodes share one instance; a different rotation would have made a second one.
    ASSERT_TRUE(read(withBlocks(block("PAD", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0.5\n"),
                                insert("PAD", "10\n0\n20\n0\n") + insert("PAD", "10\n9\n20\n0\n"))));
    Dxf_FindBlock(r_.get(), "PAD")->options = 2;
    convert();
    EXPECT_EQ(nodesOn(target("TOP")).size(), 2u);
    EXPECT_EQ(Dxf_FindBlock(r_.get(), "PAD")->instanceCount, 1);
}

TEST_F(DxfShapes, LongBlockNamesFallBackToTheirPosition)
{
    // The empty blocks fix the positions: A is 0, B is 1, C is 2 and the long name is 3, the
    // number that appears in the fallback name.
    ASSERT_TRUE(read(withBlocks(block("A", "") + block("B", "") + block("C", "") +
                                    block("Z_VERY_LONG_BLOCK_NAME_OF_THIRTY_", ""),
                                "")));
    const DxfObject* b = Dxf_FindBlock(r_.get(), "Z_VERY_LONG_BLOCK_NAME_OF_THIRTY_");
    ASSERT_NE(b, nullptr);
    // The name has 33 characters, already more than the limit of 32 before the layer suffix is
    // added. Using the position keeps the replacement unique, where cutting the name short could
    // make two blocks equal.
    EXPECT_EQ(Dxf_BlockApertureName(r_.get(), b, 32, 1, 1), "_DXF_3_BLOCK_L1");
    EXPECT_EQ(Dxf_BlockApertureName(r_.get(), Dxf_FindBlock(r_.get(), "B"), 32, 1, 1), "B_L1");
}

TEST_F(DxfShapes, BlockAsPartGivesOnePartAndAComponentPerInsert)
{
    ASSERT_TRUE(read(withBlocks(block("U1", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"),
                                insert("U1", "10\n1\n20\n1\n50\n30.4\n") + insert("U1", "10\n5\n20\n1\n50\n90\n"))));
    // Option 4 turns the block into a part, and its inserts into components that refer to that
    // part.
    Dxf_FindBlock(r_.get(), "U1")->options = 4;
    convert();
    int parts = 0;
    // The library slot may be null when no part has been made. The count then stays 0 and the test
    // fails with a message instead of crashing.
    for (PartDef* p = Dsn_Of(f_.w)->partLibs[0] ? Dsn_Of(f_.w)->partLibs[0]->first : nullptr; p; p = p->next)
        parts += std::string(p->name) == "U1";
    EXPECT_EQ(parts, 1);
    std::vector<double> rotations;
    for (PlacedComp* c = Dsn_Of(f_.w)->comps.head; c; c = c->next)
        if (c->part && std::string(c->part->name) == "U1")
            rotations.push_back(c->rotation);
    // The rotation of 30.4 degrees is stored as 30. The comparison also fixes the order:
    // components follow the order of the inserts.
    EXPECT_EQ(rotations, (std::vector<double> {30.0, 90.0})) << "whole degrees";
}

// Blocks that draw nothing (only inserts of missing blocks, or of blocks that draw nothing)
// are not walked where walking them could make nothing: inside a flash, or anywhere when no block
// below flashes or becomes a part. What a walk would have made is made all the same: a part's
// components at the top level, a flash's offset beyond the range counted, the flash beside them.
TEST_F(DxfShapes, BlocksDrawingNothingAreSkippedOnlyWhereTheyMakeNothing)
{
    // A row sets the options of the blocks and what must come of them. The flags say whether
    // skipping is allowed; components, beyond and flashes show that skipping or walking left the
    // same result.
    struct Row {
        const char* name;
        int innerOptions;    // of the block below the nest, which holds only a missing insert
        int padOptions;      // 0: the nest inserted at the top level, else the flashed PAD holds it
        const char* at;      // the top-level insert's x, in millimetres
        int nestFlags;       // the nest's blocks' drawsNothing
        size_t components;   // made of the inner block
        int beyond;          // coordinates counted beyond the range
        size_t flashes;      // on TOP
    };
    const int both = kDxfNothingInFlash | kDxfNothingAnywhere;
    // Both flags are expected only when INNER neither flashes nor becomes a part. In the second
    // and third rows the nest must be walked at the top level, and its four copies of INNER give
    // four components or four counted coordinates. Inside the flashed PAD the same part block
    // gives no component.
    for (const Row& row : {Row {"plain nest at the top", 1, 0, "0", both, 0, 0, 0},
                           Row {"a part below, at the top", 4, 0, "0", kDxfNothingInFlash, 4, 0, 0},
                           Row {"a flash below, beyond the range", 2, 0, "5000", kDxfNothingInFlash, 0, 4, 0},
                           Row {"a part below, inside a flash", 4, 2, "0", kDxfNothingInFlash, 0, 0, 1},
                           Row {"a plain nest inside a flash", 1, 2, "0", both, 0, 0, 1}}) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // INNER holds an insert of a missing block; N1 inserts it twice, N2 inserts N1 twice: four
        // copies of INNER below N2. 5,000 mm is beyond the design's range.
        std::string blocks = block("INNER", insert("MISSING", "10\n0\n20\n0\n", "0")) +
                             block("N1", insert("INNER", "10\n0\n20\n0\n", "0") + insert("INNER", "10\n0\n20\n0\n", "0")) +
                             block("N2", insert("N1", "10\n0\n20\n0\n", "0") + insert("N1", "10\n0\n20\n0\n", "0"));
        std::string top = "N2";
        if (row.padOptions) {
            // PAD has a circle of its own beside the nest, so it flashes once whether or not the
            // nest inside it is walked.
            blocks += block("PAD", "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0.5\n" + insert("N1", "10\n0\n20\n0\n", "0"));
            top = "PAD";
        }
        ASSERT_TRUE(read(withBlocks(blocks, insert(top, std::string("10\n") + row.at + "\n20\n0\n"))));
        // The options have to be set before the blocks are marked, since the marks depend on
        // whether a block below flashes or becomes a part.
        Dxf_FindBlock(r_.get(), "INNER")->options = row.innerOptions;
        if (row.padOptions)
            Dxf_FindBlock(r_.get(), "PAD")->options = row.padOptions;
        Dxf_OrderBlocks(r_.get());
        Dxf_MarkBlocksDrawingNothing(r_.get());
        EXPECT_EQ(static_cast<int>(Dxf_FindBlock(r_.get(), "N1")->drawsNothing), row.nestFlags);
        EXPECT_EQ(static_cast<int>(Dxf_FindBlock(r_.get(), "N2")->drawsNothing), row.nestFlags);
        if (row.padOptions) {
            EXPECT_EQ(static_cast<int>(Dxf_FindBlock(r_.get(), "PAD")->drawsNothing), 0) << "it holds a circle";
        }
        convert();
        size_t components = 0;
        // A component may have no part, so the pointer is tested before its name is compared.
        for (PlacedComp* c = Dsn_Of(f_.w)->comps.head; c; c = c->next)
            components += c->part && std::string(c->part->name) == "INNER";
        EXPECT_EQ(components, row.components);
        EXPECT_EQ(r_->beyond.count, row.beyond);
        EXPECT_EQ(nodesOn(target("TOP")).size(), row.flashes);
        // The record of blocks being inserted must be empty again on the skipping path as well as
        // on the walking path; an entry left behind could make a later insert look like one inside
        // itself.
        EXPECT_TRUE(r_->inserting.empty());
        EXPECT_EQ(r_->selfInserts, 0);
    }
    // The whole conversion marks the blocks itself.
    TearDown();
    SetUp();
    // Here Dxf_MarkBlocksDrawingNothing is not called by the test. INNER keeps its default
    // options, and N1 must still end up with both flags after Dxf_ConvertAll.
    ASSERT_TRUE(read(withBlocks(block("INNER", insert("MISSING", "10\n0\n20\n0\n", "0")) +
                                    block("N1", insert("INNER", "10\n0\n20\n0\n", "0")),
                                insert("N1", "10\n0\n20\n0\n"))));
    Dxf_OrderBlocks(r_.get());
    Undo_PushTag(f_.w, 0);
    Dxf_ConvertAll(r_.get());
    Undo_PopTag(f_.w);
    EXPECT_EQ(static_cast<int>(Dxf_FindBlock(r_.get(), "N1")->drawsNothing), kDxfNothingInFlash | kDxfNothingAnywhere);
}

// An insert's matrix is kept from its second making on and made again when its placement
// changes; a placement of NaNs finds the matrix made for them (NaN bits equal to NaN bits).
TEST(DxfInsertMatrix, IsMadeAgainWhenThePlacementChanges)
{
    // The object is built directly, without a reader, because the matrix depends just on insertion
    // point, rotation and scales.
    DxfObject insert;
    insert.kind = kDxfInsert;
    // Computes the expected matrix from the current placement: scale first, then rotation, then
    // translation. The divisor converts degrees to radians. The steps must stay the same as in the
    // code under test, because the results are compared bit by bit.
    auto fresh = [&] {
        return Dxf_MatrixMultiply(Dxf_TranslateMatrix(insert.insertion.x, insert.insertion.y),
                                  Dxf_MatrixMultiply(Dxf_RotateMatrix(insert.rotation / 57.29577951308232),
                                                     Dxf_ScaleMatrix(insert.xScale, insert.yScale)));
    };
    // Compares bytes instead of numbers, since a NaN is not equal to itself and the last placement
    // contains one.
    auto same = [](const DxfMatrix& a, const DxfMatrix& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; };
    EXPECT_TRUE(same(Dxf_ObjectMatrix(&insert), fresh()));
    EXPECT_EQ(insert.madeMatrix, nullptr) << "an insert placed once keeps nothing";
    EXPECT_TRUE(same(Dxf_ObjectMatrix(&insert), fresh()));
    EXPECT_NE(insert.madeMatrix, nullptr) << "kept from the second making on";
    // The plus sign turns each lambda into a plain function pointer, which gives the list a single
    // element type. Changes add up from one pass to the next, and single fields come first, so a
    // field left out of the comparison with the kept placement would show as a stale matrix.
    for (auto change : {+[](DxfObject& o) { o.insertion.x = 3; }, +[](DxfObject& o) { o.insertion.y = -2; },
                        +[](DxfObject& o) { o.rotation = 30; }, +[](DxfObject& o) { o.xScale = 2; },
                        +[](DxfObject& o) { o.yScale = -1; },
                        +[](DxfObject& o) { o.insertion = {7, 8}, o.rotation = 45, o.xScale = 3, o.yScale = 4; },
                        +[](DxfObject& o) { o.rotation = std::nan(""); }}) {
        (void)Dxf_ObjectMatrix(&insert);
        // The call just before leaves a matrix kept for the old placement, so the next one has
        // something outdated to reject.
        change(insert);
        EXPECT_TRUE(same(Dxf_ObjectMatrix(&insert), fresh()));
    }
    EXPECT_TRUE(std::isnan(Dxf_ObjectMatrix(&insert).m[0][0]));
}

// Each wide line draws with a Round D-code of its own width, whatever width the line before had.
TEST_F(DxfShapes, WideLinesInARowTakeTheDcodeOfTheirOwnWidth)
{
    std::string lines;
    // The sequence covers a repeated width, a change and a return to an earlier width, so a D-code
    // carried over from the line before would show up at the third, fourth or fifth line.
    for (const char* width : {"0.2", "0.2", "0.4", "0.2", "0.4", "0.4"})
        lines += lwpoly(std::string("43\n") + width + "\n10\n0\n20\n0\n10\n1\n20\n0\n");
    ASSERT_TRUE(read(drawing(lines)));
    convert();
    std::vector<int32_t> sizes;
    for (const Item* it : itemsOn(target("P"))) {
        // A width of -1 marks an item whose width comes from its aperture. Any other value is
        // recorded as -1, which matches no expected size and so fails the comparison below.
        sizes.push_back(it->width == -1 ? apertureSize(it->aperture) : -1);
        const Aperture* ap = aperture(it->aperture);
        EXPECT_TRUE(ap && ap->GetType() == kApTypeRound);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t> {kMm / 5, kMm / 5, 2 * kMm / 5, kMm / 5, 2 * kMm / 5, 2 * kMm / 5}));
}

// A part's graphic is finished as the design's items are: a width becomes a Round D-code.
TEST_F(DxfShapes, PartGraphicLinesDrawWithARoundDcodeOfTheirWidth)
{
    ASSERT_TRUE(read(withBlocks(block("U2", "0\nLWPOLYLINE\n8\n0\n43\n0.2\n10\n0\n20\n0\n10\n1\n20\n0\n"),
                                insert("U2", "10\n1\n20\n1\n"))));
    Dxf_FindBlock(r_.get(), "U2")->options = 4;
    convert();
    // The library slot can be null when no part was made; the lookup is then skipped and the
    // assertion reports it.
    PartDef* part = Dsn_Of(f_.w)->partLibs[0] ? Part_Find(Dsn_Of(f_.w)->partLibs[0], "U2") : nullptr;
    ASSERT_NE(part, nullptr);
    const Item* line = Item_First(Part_Graphic(part));
    ASSERT_NE(line, nullptr);
    // Same rule as for items of the design: the item's own width is given up and the D-code of 0.2
    // mm, 100,000 units, takes its place.
    EXPECT_EQ(line->width, -1);
    EXPECT_EQ(apertureSize(line->aperture), kMm / 5);
}

TEST_F(DxfShapes, LayerZeroInsideNestedBlocksLandsOnTheOutermostLayer)
{
    // Layer 0 occurs twice, on the line in INNER and on the insert of INNER in OUTER. Layer 0 in a
    // block takes the layer of the insert, so resolving one level alone would still leave the line
    // on 0 instead of TOP.
    ASSERT_TRUE(read(withBlocks(block("INNER", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n") +
                                    block("OUTER", insert("INNER", "10\n0\n20\n0\n", "0")),
                                insert("OUTER", "10\n0\n20\n0\n"))));
    Dxf_OrderBlocks(r_.get());
    convert();
    EXPECT_EQ(itemsOf("TOP", kItemLine).size(), 1u);
}

TEST_F(DxfShapes, InsertArrayTurnsWithTheInsert)
{
    // Groups 70 and 71 give 3 columns and 2 rows, 44 and 45 their spacing of 10 and 5. The reader
    // already expands the array into six inserts, so no conversion is needed here.
    ASSERT_TRUE(read(withBlocks(block("B", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"),
                                insert("B", "10\n0\n20\n0\n50\n90\n70\n3\n71\n2\n44\n10\n45\n5\n"))));
    std::vector<std::pair<double, double>> at;
    // The sine and cosine of 90 degrees leave residues far below 1e-9; rounding removes them so
    // that the pairs can be compared exactly. Column 1 at (10, 0) turns to (0, 10) and row 1 at
    // (0, 5) to (-5, 0).
    for (const auto& o : r_->objects)
        at.push_back({std::round(o->insertion.x * 1e9) / 1e9, std::round(o->insertion.y * 1e9) / 1e9});
    // Columns run along the turned x axis (+y), rows along the turned y axis (-x).
    EXPECT_EQ(at, (std::vector<std::pair<double, double>> {{0, 0}, {-5, 0}, {0, 10}, {-5, 10}, {0, 20}, {-5, 20}}));
}

TEST_F(DxfShapes, MultilineElementsHangFromTheTopJustifiedVertices)
{
    // The style has two elements at offsets 0.5 and -0.5, so the lines are 1 mm apart at scale 1.
    const std::string objects = "0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n2\nPAIR\n71\n2\n49\n0.5\n62\n1\n6\nBYLAYER\n49\n-0.5\n62\n1\n6\nBYLAYER\n0\nENDSEC\n";
    // Group 70 with value 0 is top justification. Each vertex gives its point in 11/21, the
    // segment direction in 12/22 and the miter direction in 13/23, along which the elements are
    // offset.
    const std::string mline = "0\nMLINE\n8\nM\n2\nPAIR\n40\n1\n70\n0\n71\n1\n72\n2\n73\n2\n"
                              "11\n0\n21\n0\n12\n1\n22\n0\n13\n0\n23\n1\n"
                              "11\n10\n21\n0\n12\n1\n22\n0\n13\n0\n23\n1\n";
    std::string text = drawing(mline);
    // The OBJECTS section goes in just before the end marker and so after ENTITIES. The multiline
    // is read before its style, which means the style can't be looked up at that moment.
    text.insert(text.rfind("0\nEOF"), objects);
    ASSERT_TRUE(read(text));
    convert();
    const auto lines = itemsOf("M", kItemLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(points(lines[0]->line.vertices), (std::vector<Pt> {{0, 0}, {10 * kMm, 0}}));
    // The top element, offset 0.5, is moved onto the vertices. The shift of -0.5 applies to the
    // other one too: -0.5 - 0.5 = -1 mm.
    EXPECT_EQ(points(lines[1]->line.vertices), (std::vector<Pt> {{0, -kMm}, {10 * kMm, -kMm}}));
}

TEST_F(DxfShapes, LeaderArrowFollowsTheTurnedFirstSegment)
{
    // Group 71 asks for an arrowhead and 76 announces two vertices. The path runs along +x in the
    // block, and the insert turns it by 90 degrees so that it points along +y from (10, 10).
    ASSERT_TRUE(read(withBlocks(block("L", "0\nLEADER\n8\n0\n71\n1\n76\n2\n10\n0\n20\n0\n10\n5\n20\n0\n"),
                                insert("L", "10\n10\n20\n10\n50\n90\n"))));
    convert();
    const auto nodes = nodesOn(target("TOP"));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->x, 10 * kMm);
    EXPECT_EQ(nodes[0]->y, 10 * kMm);
    const Aperture* ap = aperture(nodes[0]->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeCustom);
    // The turn has to reach the aperture itself, because the arrow is a flash; moving just its
    // position would leave it pointing along +x.
    EXPECT_NEAR(ap->GetRotation(), 90.0, 1e-9);
    EXPECT_NE(Obj_FindCapDef(Obj_DesignCapDefs(f_.w, 0), "ARROW"), nullptr);
    EXPECT_EQ(itemsOf("TOP", kItemLine).size(), 1u) << "the path";
}

// Path type 2 in group 92 is a polyline boundary: 72 says it has no bulges, 73 that it is closed,
// and 93 gives its four vertices, a rectangle of 4 by 2 mm.
const char* kSolidHatch = "0\nHATCH\n8\nH\n10\n0\n20\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
                          "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n2\n10\n0\n20\n2\n97\n0\n"
                          "75\n0\n76\n1\n98\n0\n";

TEST_F(DxfShapes, SolidHatchIsOneFilledPolygonOfItsBoundary)
{
    ASSERT_TRUE(read(drawing(kSolidHatch)));
    convert();
    const auto polys = itemsOf("H", kItemPolygon);
    ASSERT_EQ(polys.size(), 1u);
    Box b {};
    // Checking the bounding box leaves the number of vertices and the starting corner of the
    // outline open.
    Item_VertexBox(polys[0]->poly.outline, &b);
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 4 * kMm);
    EXPECT_EQ(b.ymax, 2 * kMm);
}

TEST_F(DxfShapes, HatchOfEdgesWithAnArcEnclosesTheRoundedArea)
{
    // A 2 by 2 square whose top edge is a half circle bulging upward.
    const std::string hatch = "0\nHATCH\n8\nH\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n4\n"
                              "72\n1\n10\n0\n20\n0\n11\n2\n21\n0\n"
                              "72\n1\n10\n2\n20\n0\n11\n2\n21\n2\n"
                              "72\n2\n10\n1\n20\n2\n40\n1\n50\n0\n51\n180\n73\n1\n"
                              "72\n1\n10\n0\n20\n2\n11\n0\n21\n0\n97\n0\n75\n0\n";
    ASSERT_TRUE(read(drawing(hatch)));
    convert();
    const auto polys = itemsOf("H", kItemPolygon);
    ASSERT_EQ(polys.size(), 1u);
    Box b {};
    Item_VertexBox(polys[0]->poly.outline, &b);
    // The arc's top is its centre at y = 2 plus the radius of 1. A boundary joined by its end
    // points alone would stop at 2 mm.
    EXPECT_NEAR(b.ymax, 3 * kMm, 10);
}

TEST_F(DxfShapes, HatchThatConvertsToNothingLeavesTheJournalAlone)
{
    // Group 91 announces no boundary paths, so the reader adds no object for the hatch and there
    // is nothing left to convert.
    ASSERT_TRUE(read(drawing("0\nHATCH\n8\nH\n2\nSOLID\n70\n1\n91\n0\n75\n0\n")));
    EXPECT_TRUE(r_->objects.empty());
}

} // namespace

namespace {

using namespace dxftest;

// An R2000 drawing of the composite kinds written by ezdxf: each kind gives the items the
// conversion rules make of it.
class DxfEzdxfKinds : public DxfConvert {
protected:
    // Filters by kind in list order, so the checks below can take element 0 once the count is
    // known to be 1.
    std::vector<Item*> of(const char* layer, int kind)
    {
        std::vector<Item*> out;
        for (Item* it : itemsOn(target(layer)))
            if (Item_GetKind(it) == kind)
                out.push_back(it);
        return out;
    }
};

TEST_F(DxfEzdxfKinds, R2000DrawingGivesTheItemsOfEachKind)
{
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string file = "/tmp/trazel_dxf_kinds_" + std::to_string(::getpid()) + ".dxf";
    const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tests/translators/dxf/ezdxf_drawings.py") +
                            "' --kinds '" + file + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3";
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[65536];
        // Reads in blocks until fread returns 0. If the file can't be opened, the text stays empty
        // and the checks below decide the result.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    // Removed before the first assertion, since a failing ASSERT leaves the function and would
    // leave the file behind.
    std::remove(file.c_str());
    ASSERT_TRUE(read(text));
    Dxf_ResolveAttribs(r_.get());
    convert();
    // Constant width 0.2 with a bulge: one wide line through the chords of the half circle.
    const auto poly = of("POLY", kItemLine);
    ASSERT_EQ(poly.size(), 1u);
    // 0.2 mm is 100,000 units. The bulge does not split the polyline; its chord points are simply
    // further vertices of the same line.
    EXPECT_EQ(apertureSize(poly[0]->aperture), 100000);
    EXPECT_GT(points(poly[0]->line.vertices).size(), 4u);
    EXPECT_EQ(of("TAPER", kItemPolygon).size(), 1u) << "a tapered outline";
    const auto texts = of("MTEXT", kItemText);
    ASSERT_EQ(texts.size(), 1u);
    // The paragraph break of the MTEXT becomes a carriage return within one text item, not a
    // second item.
    EXPECT_STREQ(texts[0]->text.string, "first\rsecond");
    EXPECT_EQ(of("ELL", kItemLine).size(), 2u) << "an ellipse as two halves of chords";
    EXPECT_EQ(of("HATCH", kItemPolygon).size(), 1u);
    // The mirrored insert: the line runs from (40, 0) to (39, 0), the arc stays counter-clockwise.
    const auto lines = of("INS", kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(points(lines[0]->line.vertices), (std::vector<Pt> {{40 * kMm, 0}, {39 * kMm, 0}}));
    const auto arcs = of("INS", kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    // Mirrored in x, the quarter from (1, 0) to (0, 1) starts at (0, 1) when taken
    // counter-clockwise; the insertion at x = 40 moves that start to (40, 1).
    EXPECT_EQ(arcs[0]->arc.sx, 40 * kMm);
    EXPECT_EQ(arcs[0]->arc.sy, kMm);
}

} // namespace
