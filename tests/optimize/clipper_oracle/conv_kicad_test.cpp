// The polygon conversions on a real outline against Clipper (test-only oracle). A KiCad demo
// board's outline is rasterised as a photoplotter paints a polygon: its border drawn with a round
// pen along the outline shrunk by half the pen, and horizontal fill strokes of that pen between
// the border's sides. Draw To Raster Poly makes one polygon of the strokes: its area equals
// Clipper's union of the strokes (each a round-ended band of the pen) within 0.1 % and the
// original outline's within 0.5 % (only the rounded concave corners differ). Raster Poly To Vector
// Poly then shrinks that area by half the pen: its area equals Clipper's round offset of the
// union within 0.1 %. Skips without KiCad's demo boards or its module.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "../conv_fixture.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_ops.h"
#include "optimize/draw_raster.h"
#include "optimize/raster_vector.h"
#include "polyengine/poly_build.h"
#include "polygons/poly_fill.h"
#include "support/kicad_outline.h"

namespace {

using namespace conv_test;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int32_t kPen = 10 * kMil;
constexpr int32_t kPitch = 8 * kMil;

double areaOf(const Paths& paths)
{
    double a = 0;
    for (const Path& p : paths)
        a += ClipperLib::Area(p);
    return a;
}

Paths offsetClosed(const Paths& in, double by)
{
    ClipperLib::ClipperOffset o(2.0, 50.0);
    o.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    o.Execute(out, by);
    return out;
}

class ConversionsOnKicad : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        D2r_RegisterCommands();
        R2V_RegisterCommands();
        Ap_Services().chooseDcode = [](Workspace*, UiWindow*, int, int32_t preset) -> int {
            return ApBase_DcodeIndexToNumber(preset);
        };
        pen = Dcode_Define(table, kApTypeRound, kPen, 0, 0, nullptr, nullptr);
    }
    void TearDown() override
    {
        ConvTest::TearDown();
        Ap_Services().chooseDcode.reset();
    }
    Item* stroke(const std::vector<GeomPoint>& points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, pen, 0, -1};
        return Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    int32_t pen = -1;
};

TEST_F(ConversionsOnKicad, ARasterisedOutlineComesBackWithTheAreaClipperGives)
{
    std::string skip;
    const std::vector<KicadVertex> loop = Kicad_DemoOuterLoop("video/video", &skip);
    if (!skip.empty() || loop.size() < 4)
        GTEST_SKIP() << skip;
    Path outline;
    for (const KicadVertex& v : loop)
        if (outline.empty() || outline.back() != IntPoint(v.p.x, v.p.y))
            outline.push_back(IntPoint(v.p.x, v.p.y));
    if (outline.size() > 1 && outline.front() == outline.back())
        outline.pop_back();
    if (ClipperLib::Area(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    const double original = ClipperLib::Area(outline);

    // The painted border: the outline shrunk by half the pen, drawn as one closed stroke; the fill
    // strokes span the border's inside row by row.
    const Paths inner = offsetClosed({outline}, -kPen / 2.0);
    ASSERT_EQ(inner.size(), 1u);
    std::vector<GeomPoint> border;
    for (const IntPoint& p : inner[0])
        border.push_back(GeomPoint{int32_t(p.X), int32_t(p.Y)});
    border.push_back(border.front());
    stroke(border);
    Paths strokes;
    {
        Path b;
        for (const GeomPoint& p : border)
            b.push_back(IntPoint(p.x, p.y));
        strokes.push_back(b);
    }
    const std::vector<PolyFillRing> rings{border};
    int64_t ymin = border[0].y, ymax = border[0].y, xmin = border[0].x, xmax = border[0].x;
    for (const GeomPoint& p : border) {
        ymin = std::min<int64_t>(ymin, p.y), ymax = std::max<int64_t>(ymax, p.y);
        xmin = std::min<int64_t>(xmin, p.x), xmax = std::max<int64_t>(xmax, p.x);
    }
    GeomPoint pickAt{};
    int fills = 0;
    for (int64_t y = ymin + kPitch / 2; y < ymax; y += kPitch) {
        std::vector<PolyFillSpan> spans;
        PolyFill_ScanSpans(rings, {int32_t(xmin - 10), int32_t(y)}, {int32_t(xmax + 10), int32_t(y)}, &spans);
        for (const PolyFillSpan& s : spans) {
            if (s.b.x - s.a.x < 2)
                continue;
            stroke({s.a, s.b});
            strokes.push_back(Path{IntPoint(s.a.x, s.a.y), IntPoint(s.b.x, s.b.y)});
            if (fills++ == 0)
                pickAt = GeomPoint{s.a.x + (s.b.x - s.a.x) / 2, s.a.y};
        }
    }
    ASSERT_GT(fills, 100);

    // Clipper's copper of the strokes: each a band of the pen with round ends, united.
    ClipperLib::ClipperOffset bands(2.0, 50.0);
    bands.AddPaths(strokes, ClipperLib::jtRound, ClipperLib::etOpenRound);
    Paths copper;
    bands.Execute(copper, kPen / 2.0);
    ClipperLib::Clipper unite;
    unite.AddPaths(copper, ClipperLib::ptSubject, true);
    Paths united;
    unite.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    const double clipperArea = areaOf(united);

    w->interactive = 0;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, pickAt.x, pickAt.y, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), fills + 1) << "no stroke has a free end";
    Cmd_RunOp(w, 10613, 0, 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    std::vector<Item*> polygons;
    for (Item* it = Item_First(Dsn_Of(w)->items); it; it = it->next)
        if (Item_GetLayer(it) != layer)
            continue;
        else if (Item_GetKind(it) == kItemPolygon)
            polygons.push_back(it);
        else
            ADD_FAILURE() << "a stroke is left: " << pointsText(Item_GetVertices(it));
    ASSERT_EQ(polygons.size(), 1u);
    const double ours = PolyEng_NetArea(polygons[0]) * 1e6;
    EXPECT_NEAR(ours, clipperArea, clipperArea * 1e-3);
    EXPECT_NEAR(ours, original, original * 5e-3);

    // Back to a vector polygon of the same pen: the area shrunk by half the pen.
    const double shrunk = areaOf(offsetClosed(united, -kPen / 2.0));
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, pickAt.x, pickAt.y, kCmdEventPoint);
    Cmd_RunOp(w, 10611, ApBase_DcodeIndexToNumber(pen), 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    polygons.clear();
    for (Item* it = Item_First(Dsn_Of(w)->items); it; it = it->next)
        if (Item_GetLayer(it) == layer && Item_GetKind(it) == kItemPolygon)
            polygons.push_back(it);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->aperture, pen);
    EXPECT_NEAR(PolyEng_NetArea(polygons[0]) * 1e6, shrunk, shrunk * 1e-3);
}

} // namespace
