/*
 * Checks the conversion between ODB++ contours and the polygon engine's geometry, in both
 * directions. Most tests run a few contour lines through the features parser, turn the resulting
 * polygon or surface into engine geometry, and inspect that geometry or the polygon read back from
 * it. Two start from engine geometry and look at what comes out as features. The last one takes
 * the surfaces of a whole job and is skipped when that job cannot be found. A test deletes its
 * geometry at its end; for a list, one call on the list is the whole cleanup.
 */
#include <gtest/gtest.h>

#include "odb/odb_contour.h"
#include "odb/odb_job.h"
#include "odb_test_support.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace odb_contour_test {

// Engine units in one inch. The fractions used below divide without remainder: kInch / 10 is
// 1,270,000 and kInch / 20 is 635,000.
constexpr int32_t kInch = 12'700'000;

struct Segments {
    int straight = 0, arcs = 0;
};

// Walks the outline with the engine's segment scan until it returns kind 0. Kind 2 counts as an
// arc, every other kind as straight.
Segments segmentsOf(PEGeom g)
{
    Segments out;
    PESegScan scan = Poly_StartSegScan(g);
    cs_POINTREC s{}, e{}, c{};
    int32_t r = 0, cw = 0;
    for (int32_t kind; (kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0;)
        (kind == 2 ? out.arcs : out.straight)++;
    Poly_CloseSegScan(scan);
    return out;
}

// Wraps the contour lines in one positive surface record and parses it. The body must end with a
// newline, because SE is appended directly; at(0) throws when no feature was parsed.
OdbFeature surfaceOf(const std::string& body)
{
    OdbFeaturesFile file;
    Odb_ParseFeaturesText(file, "features", "S P 0\n" + body + "SE\n", nullptr);
    return file.features.at(0);
}

std::string written(OdbFeaturesFile& file)
{
    return Odb_FeaturesText(file);
}

// Centre (1, 1) and radius 0.1 put the rightmost point at 1.1, 1.0, which is both the begin point
// and the arc's end; the N says the arc is not clockwise.
TEST(OdbContour, EngineCircleBecomesOneArcBackToItsRightmostPoint)
{
    PEGeom circle = Poly_NewCircle(kInch, kInch, kInch / 10, 1);
    OdbPolygon polygon;
    ASSERT_TRUE(Odb_PolygonFromGeom(circle, false, &polygon));
    OdbFeaturesFile file;
    OdbFeature s;
    s.kind = OdbFeatureKind::Surface;
    s.polygons.push_back(polygon);
    file.features.push_back(s);
    EXPECT_NE(written(file).find("OB 1.1000 1.0000 I\nOC 1.1000 1.0000 1.0000 1.0000 N\nOE\n"), std::string::npos)
        << written(file);
    Poly_DeleteGeom(circle);
}

// With its start equal to its end, the arc's end points alone cannot tell a full turn from
// nothing, so the engine geometry must hold two arcs.
TEST(OdbContour, ArcBackToItsStartIsAFullCircleOfTwoHalves)
{
    OdbFeature s = surfaceOf("OB 1.1 1 I\nOC 1.1 1 1 1 N\nOE\n");
    PEGeom g = Odb_PolygonToGeom(s.polygons[0], OdbUnits::Inch, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(segmentsOf(g).arcs, 2);
    Poly_DeleteGeom(g);
}

// A contour of segments and an arc goes into the engine and back with every vertex and arc.
TEST(OdbContour, ContourThroughTheEngineKeepsEveryVertexAndArc)
{
    // The arc runs clockwise over the top from (0, 1) to (1, 1) around (0.5, 1). The comparison
    // below covers the whole polygon, so a changed order or direction fails too.
    OdbFeature s = surfaceOf("OB 0 0 I\nOS 0 1\nOC 1 1 0.5 1 Y\nOS 1 0\nOS 0 0\nOE\n");
    PEGeom g = Odb_PolygonToGeom(s.polygons[0], OdbUnits::Inch, nullptr);
    ASSERT_NE(g, nullptr);
    OdbPolygon back;
    ASSERT_TRUE(Odb_PolygonFromGeom(g, false, &back));
    EXPECT_TRUE(back == s.polygons[0]) << back.elements.size();
    Poly_DeleteGeom(g);
}

// A hole is an engine line closed on its first vertex: its last point is not kept twice.
TEST(OdbContour, HoleBecomesAClosedLine)
{
    // The hole gives four points, (1, 1), (2, 1), (2, 2) and (1, 1) again; only three vertices may
    // remain.
    OdbFeature s = surfaceOf("OB 0 0 I\nOS 0 3\nOS 3 3\nOS 0 0\nOE\nOB 1 1 H\nOS 2 1\nOS 2 2\nOS 1 1\nOE\n");
    PEGeom g = Odb_PolygonToGeom(s.polygons[1], OdbUnits::Inch, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(KyvexPE_GetGeomType(g), 6);
    int vertices = 0;
    for (PEVertex v = Poly_FirstVtx(g); v; v = Poly_NextVtx(v))
        ++vertices;
    EXPECT_EQ(vertices, 3);
    Poly_DeleteGeom(g);
}

// Mirroring negates x, so the arc's end moves from 1 to -1, and the clockwise arc has to come back
// counterclockwise or it would bulge to the wrong side.
TEST(OdbContour, MirroringTransformTurnsArcsTheOtherWay)
{
    OdbFeature s = surfaceOf("OB 0 0 I\nOC 1 0 0.5 0 Y\nOS 0 0\nOE\n");
    OdbTransform t;
    t.Mirror(true);
    PEGeom g = Odb_PolygonToGeom(s.polygons[0], OdbUnits::Inch, &t);
    OdbPolygon back;
    ASSERT_TRUE(Odb_PolygonFromGeom(g, false, &back));
    ASSERT_EQ(back.elements.size(), 2u);
    EXPECT_TRUE(back.elements[0].arc);
    EXPECT_FALSE(back.elements[0].clockwise);
    EXPECT_EQ(back.elements[0].x, -1);
    Poly_DeleteGeom(g);
}

// Every island is kept with its holes; a hole before every island is dropped.
TEST(OdbContour, SurfaceGivesEveryIslandWithItsHoles)
{
    // The contours are a hole with no island yet, a square island, a hole inside it, and a
    // triangular island: two islands, with one hole and none.
    OdbFeature s = surfaceOf("OB 5 5 H\nOS 5 6\nOS 6 6\nOS 5 5\nOE\n"
                             "OB 0 0 I\nOS 0 2\nOS 2 2\nOS 2 0\nOS 0 0\nOE\n"
                             "OB 0.5 0.5 H\nOS 1 0.5\nOS 1 1\nOS 0.5 0.5\nOE\n"
                             "OB 3 0 I\nOS 3 1\nOS 4 1\nOS 3 0\nOE\n");
    PEGeom list = Odb_SurfaceToGeom(s, OdbUnits::Inch, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Poly_GetListSize(list), 2);
    PEGeom first = Poly_FirstGeom(list);
    EXPECT_EQ(Poly_GetListSize(KyvexPE_VoidList(first)), 1);
    EXPECT_EQ(KyvexPE_VoidList(Poly_NextGeom(first)), nullptr);
    Poly_DeleteGeom(list);
}

// A symbol outline: an open line as lines and arcs, a closed one, a rectangle and a polygon
// with a void as surfaces, a circle as one arc; every feature symbol 0, positive, D-code 0.
TEST(OdbContour, SymbolOutlineGeometryBecomesFeatures)
{
    PEGeom list = KyvexPE_NewPEList();
    PEGeom open = KyvexPE_NewPELine();
    Poly_AddVtx(open, 0, 0);
    Poly_AddVtx(open, kInch, 0);
    // Continues the open line from (1, 0) to (1, 1) around (1, 0.5) with radius 0.5; the final 0
    // matches the counterclockwise arc expected below.
    Poly_AddArcToLine(open, kInch, kInch / 2, kInch / 2, kInch, 0, kInch, kInch, 0);
    Poly_AddGeom(list, open);
    PEGeom poly = KyvexPE_NewPEPoly();
    for (auto [x, y] : {std::pair{0, 0}, {0, kInch}, {kInch, kInch}, {kInch, 0}})
        Poly_AddVtx(poly, x, y);
    Poly_ClosePoly(poly);
    Poly_AddVoidCircle(poly, kInch / 2, kInch / 2, kInch / 10);
    Poly_AddGeom(list, poly);
    Poly_AddGeom(list, Poly_NewCircle(0, 0, kInch / 20, 1));
    OdbFeaturesFile file;
    Odb_ExportGeom(file, list);
    // Three geometries give four features: the open line splits into a line and an arc, the
    // polygon with its void stays one surface, and the circle is one arc.
    ASSERT_EQ(file.features.size(), 4u);
    EXPECT_EQ(file.features[0].kind, OdbFeatureKind::Line);
    EXPECT_EQ(file.features[1].kind, OdbFeatureKind::Arc);
    EXPECT_FALSE(file.features[1].clockwise);
    EXPECT_EQ(file.features[2].kind, OdbFeatureKind::Surface);
    ASSERT_EQ(file.features[2].polygons.size(), 2u);
    EXPECT_TRUE(file.features[2].polygons[1].isHole);
    EXPECT_EQ(file.features[2].polygons[0].elements.size(), 4u);
    const OdbFeature& circle = file.features[3];
    EXPECT_EQ(circle.kind, OdbFeatureKind::Arc);
    EXPECT_EQ(circle.x, circle.xe);
    EXPECT_EQ(circle.x, 0.05);
    for (const OdbFeature& f : file.features)
        EXPECT_TRUE(f.symbol == 0 && !f.negative && f.dcode == 0);
    Poly_DeleteGeom(list);
}

} // namespace odb_contour_test

namespace odb_contour_test {

// The elements that move the pen: a segment back onto the point before it draws nothing.
size_t movingElements(const OdbPolygon& polygon, OdbUnits units)
{
    // Points are compared after conversion to whole engine units, so two that differ in the file
    // but fall on the same unit count as no movement.
    size_t count = 0;
    int32_t x = Odb_FeatureToUnits(polygon.x, units), y = Odb_FeatureToUnits(polygon.y, units);
    for (const OdbContourElem& e : polygon.elements) {
        int32_t ex = Odb_FeatureToUnits(e.x, units), ey = Odb_FeatureToUnits(e.y, units);
        // An arc counts even when it ends where it began, since it still draws a circle.
        count += e.arc || ex != x || ey != y ? 1 : 0;
        x = ex, y = ey;
    }
    return count;
}

// Every surface of a real job goes into the engine as all its islands, each outline with a
// segment for every element that moves the pen.
TEST(OdbContour, RealJobSurfacesKeepEveryIslandAndSegment)
{
    odb_test::RealJobRead real("flat_hierarchy-odb.tgz");
    // A job that is absent skips the test; one that is present but cannot be read fails it.
    if (!real.job)
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    ASSERT_TRUE(real.read);
    size_t surfaces = 0;
    for (const auto& layer : real.job->Steps().at(0)->layers) {
        for (const OdbFeature& f : layer->features.features) {
            if (f.kind != OdbFeatureKind::Surface)
                continue;
            auto islands = Odb_SurfaceIslands(f);
            PEGeom list = Odb_SurfaceToGeom(f, layer->features.units, nullptr);
            ASSERT_NE(list, nullptr) << layer->name;
            EXPECT_EQ(Poly_GetListSize(list), static_cast<int32_t>(islands.size())) << layer->name;
            PEGeom g = Poly_FirstGeom(list);
            // Islands and engine geometries are walked side by side, so this also requires both to
            // be in the same order.
            for (const OdbIsland& island : islands) {
                Segments s = segmentsOf(g);
                EXPECT_EQ(static_cast<size_t>(s.straight + s.arcs), movingElements(*island.outline, layer->features.units))
                    << layer->name;
                EXPECT_EQ(Poly_GetListSize(KyvexPE_VoidList(g)), static_cast<int32_t>(island.holes.size()));
                g = Poly_NextGeom(g);
            }
            Poly_DeleteGeom(list);
            ++surfaces;
        }
    }
    // Keeps the test from passing on a job where the loops met few or no surfaces.
    EXPECT_GT(surfaces, 10u);
}

} // namespace odb_contour_test
