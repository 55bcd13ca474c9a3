// Areas by the cut-line method (the polygon engine switched off). A void polygon of a Fire file
// that walks in along a cut line to an island and back out is split there: the void goes into the
// filled area and the island stays filled (the area was drawn as a thin outline once). A filled
// G36 region whose contour runs in along a cut line to a hole and back out is split there too,
// the hole becoming the polygon's void, as the polygon engine reads it. gerbv pictures the
// region, and the Fire artwork drawn in RS-274-X layers (it reads no Fire polygon D-codes), as the
// second opinion (the CTest gerber_export_gerbv; skipped without gerbv).
#include <cmath>
#include <fstream>

#include "designfile/dsn_file.h"
#include "gbr_test_env.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "support/gerbv_compare.h"

namespace {

// RS-274-X files read with the cut-line method.
class GbrCutlineRegion : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        ASSERT_TRUE(useOwnSettings());
        ASSERT_EQ(Pref_WriteString("Photoplotter", "UsePolyEngine", "No"), 1);
        ASSERT_EQ(Pref_WriteString("Preferences", "Remove_Cutlines", "Yes"), 1);
    }
    void TearDown() override
    {
        Pref_WriteString("Photoplotter", "UsePolyEngine", nullptr);
        Pref_WriteString("Preferences", "Remove_Cutlines", nullptr);
        GbrDesignTest::TearDown();
    }
    // Reads go into a new layer from now on.
    void nextLayer()
    {
        layer = Layer_AppendNew(w->layers);
        ASSERT_NE(layer, nullptr);
        w->drawAttr->layer = layer;
    }
    // Twice the area the layer's polygons cover (outlines less voids).
    double coveredArea2() const
    {
        auto ring2 = [](const SList* ring) {
            double sum = 0;
            const int n = Vtx_ListCount(ring);
            const Vertex* v = Vtx_First(ring);
            for (int i = 0; i < n && v; ++i, v = v->next) {
                const Vertex* next = i + 1 < n ? static_cast<const Vertex*>(v->next) : Vtx_First(ring);
                sum += double(v->x) * next->y - double(next->x) * v->y;
            }
            return std::fabs(sum);
        };
        double area = 0;
        for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
            if (it->layer != layer || (it->kind & kItemKindMask) != kItemPolygon)
                continue;
            area += ring2(it->poly.outline);
            for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
                area -= ring2(v->poly.outline);
        }
        return area;
    }
};

// Void areas of Fire files read with the same settings.
class GbrCutlineArea : public GbrCutlineRegion {
protected:
    void SetUp() override
    {
        GbrCutlineRegion::SetUp();
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
    }
};

// A square (D50, exterior) with a void square (D60, interior) that reaches an island through a
// horizontal cut line at y = 5000; the flash ends the void area.
const char* const kVoidWithIsland = "G04%PAR.*G04%UNIT=I*G04%FORM=2.4*G04%POEX=50*G04%POIN=60*G04%APR*"
                                    "G04%A10:CIR,10.*G04%EOA.*"
                                    "D50*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y10000D01*X0Y0D01*"
                                    "D60*X2000Y2000D02*X8000Y2000D01*X8000Y8000D01*X2000Y8000D01*"
                                    "X2000Y5000D01*X4000Y5000D01*X4000Y6000D01*X6000Y6000D01*X6000Y4000D01*"
                                    "X4000Y4000D01*X4000Y5000D01*X2000Y5000D01*X2000Y2000D01*"
                                    "D10*X20000Y20000D03*M02*";

Box boxOf(const SList* ring)
{
    Box b;
    b.xmin = b.ymin = INT32_MAX;
    b.xmax = b.ymax = INT32_MIN;
    int n = Vtx_ListCount(ring);
    const Vertex* v = Vtx_First(ring);
    for (int i = 0; i < n && v; ++i, v = v->next) {
        b.xmin = std::min(b.xmin, v->x);
        b.ymin = std::min(b.ymin, v->y);
        b.xmax = std::max(b.xmax, v->x);
        b.ymax = std::max(b.ymax, v->y);
    }
    return b;
}

TEST_F(GbrCutlineArea, VoidReachingAnIslandByACutLineKeepsTheIslandFilled)
{
    ASSERT_EQ(readText(kVoidWithIsland), kGbrReadOk);
    std::vector<const Item*> polygons;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if (it->layer != layer)
            continue;
        EXPECT_NE(it->kind & kItemKindMask, kItemLine) << "drawn as a thin outline";
        if ((it->kind & kItemKindMask) == kItemPolygon)
            polygons.push_back(it);
    }
    ASSERT_EQ(polygons.size(), 2u);
    const Item* filled = polygons[0];
    const Item* island = polygons[1];
    ASSERT_EQ(filled->poly.voids->count, 1);
    const Box full = boxOf(filled->poly.outline);
    const int32_t unit = (full.xmax - full.xmin) / 10000; // internal units per file unit
    ASSERT_GT(unit, 0);
    const Box hole = boxOf(Item_First(filled->poly.voids)->poly.outline);
    EXPECT_EQ(hole.xmin - full.xmin, 2000 * unit);
    EXPECT_EQ(hole.xmax - full.xmin, 8000 * unit);
    EXPECT_EQ(Vtx_ListCount(Item_First(filled->poly.voids)->poly.outline), 5) << "the cut line left in the void";
    EXPECT_EQ(Item_First(filled->poly.voids)->poly.option, -1) << "a void";
    EXPECT_EQ(island->poly.voids->count, 0);
    EXPECT_EQ(island->poly.option, 1) << "the island is filled";
    const Box in = boxOf(island->poly.outline);
    EXPECT_EQ(in.xmin - full.xmin, 4000 * unit);
    EXPECT_EQ(in.ymax - full.ymin, 6000 * unit);
    EXPECT_EQ(Vtx_ListCount(island->poly.outline), 5);
}

// Without the cut-line method (both preferences off) the same void crosses itself at its cut
// line and can only be drawn as a thin outline.
TEST_F(GbrCutlineArea, PlainMethodDrawsTheCutInVoidAsAThinOutline)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "Remove_Cutlines", "No"), 1);
    ASSERT_EQ(readText(kVoidWithIsland), kGbrReadOk);
    int lines = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        lines += it->layer == layer && (it->kind & kItemKindMask) == kItemLine ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

struct VoidRow {
    const char* what;
    const char* voidPoints; // after D60, the first point moved to with D02
    std::vector<std::string> polygons;
};

void PrintTo(const VoidRow& r, std::ostream* os) { *os << r.what; }

const VoidRow kVoidRows[] = {
    {"no cut line", "X2000Y2000D02*X8000Y2000D01*X8000Y8000D01*X2000Y8000D01*X2000Y2000D01*",
     {"ap-1 tag0 POLY n5 voids1"}},
    {"two islands from the left edge",
     "X2000Y2000D02*X8000Y2000D01*X8000Y8000D01*X2000Y8000D01*X2000Y6000D01*X3000Y6000D01*X3000Y7000D01*"
     "X4000Y7000D01*X4000Y5000D01*X3000Y5000D01*X3000Y6000D01*X2000Y6000D01*X2000Y4000D01*X3000Y4000D01*"
     "X3000Y3000D01*X4000Y3000D01*X4000Y2500D01*X3000Y2500D01*X3000Y4000D01*X2000Y4000D01*X2000Y2000D01*",
     {"ap-1 tag0 POLY n5 voids0", "ap-1 tag0 POLY n5 voids0", "ap-1 tag0 POLY n5 voids1"}},
    // Crossing itself at 5000,5000 without a cut line: each loop is a void.
    {"figure of eight", "X2000Y2000D02*X8000Y8000D01*X8000Y2000D01*X2000Y8000D01*X2000Y2000D01*",
     {"ap-1 tag0 POLY n5 voids2"}},
    // Out and back along one line: no void at all.
    {"no area", "X2000Y2000D02*X8000Y2000D01*X5000Y2000D01*X2000Y2000D01*", {"ap-1 tag0 POLY n5 voids0"}},
};

class GbrCutlineVoids : public GbrCutlineArea, public ::testing::WithParamInterface<VoidRow> {};

TEST_P(GbrCutlineVoids, VoidSplitsIntoVoidsAndFilledIslands)
{
    const std::string text = std::string("G04%PAR.*G04%UNIT=I*G04%FORM=2.4*G04%POEX=50*G04%POIN=60*G04%APR*"
                                         "G04%A10:CIR,10.*G04%EOA.*"
                                         "D50*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y10000D01*X0Y0D01*D60*") +
                             GetParam().voidPoints + "D10*X20000Y20000D03*M02*";
    ASSERT_EQ(readText(text), kGbrReadOk);
    std::vector<std::string> polygons;
    for (const std::string& o : objectsOn(layer))
        if (o.find("FLASH") == std::string::npos)
            polygons.push_back(o);
    EXPECT_EQ(polygons, GetParam().polygons);
}

INSTANTIATE_TEST_SUITE_P(Rows, GbrCutlineVoids, ::testing::ValuesIn(kVoidRows));

struct RegionRow {
    const char* what;
    std::string contour; // the region's points after G36, in mm with 6 decimals
    std::vector<std::string> polygons;
    double area2; // twice the covered area, units^2 (a millimetre is 500,000 units)
    bool warned;  // the void outside notice
    bool unsplit; // the outline needed no splitting: it starts where it was drawn, at 0,0
};

void PrintTo(const RegionRow& r, std::ostream* os) { *os << r.what; }

constexpr double kMm2 = 500000.0 * 500000.0;

const RegionRow kRegionRows[] = {
    {"simple square", "X0Y0D02*X10000000Y0D01*X10000000Y10000000D01*X0Y10000000D01*X0Y0D01*",
     {"ap-1 tag0 POLY n5 voids0"}, 2 * 100 * kMm2, false, true},
    {"square hole reached by a cut-in",
     "X0Y0D02*X10000000Y0D01*X10000000Y10000000D01*X0Y10000000D01*X0Y5000000D01*X3000000Y5000000D01*"
     "X3000000Y7000000D01*X7000000Y7000000D01*X7000000Y3000000D01*X3000000Y3000000D01*X3000000Y5000000D01*"
     "X0Y5000000D01*X0Y0D01*",
     {"ap-1 tag0 POLY n5 voids1"}, 2 * (100 - 16) * kMm2, false, true},
    {"two holes, one cut-in each",
     "X0Y0D02*X10000000Y0D01*X10000000Y10000000D01*X0Y10000000D01*X0Y7000000D01*X2000000Y7000000D01*"
     "X2000000Y8000000D01*X3000000Y8000000D01*X3000000Y6000000D01*X2000000Y6000000D01*X2000000Y7000000D01*"
     "X0Y7000000D01*X0Y3000000D01*X2000000Y3000000D01*X2000000Y4000000D01*X3000000Y4000000D01*"
     "X3000000Y2000000D01*X2000000Y2000000D01*X2000000Y3000000D01*X0Y3000000D01*X0Y0D01*",
     {"ap-1 tag0 POLY n5 voids2"}, 2 * (100 - 2 - 2) * kMm2, false, true},
    // Crossing at 5,5: one lobe splits off as a polygon of its own; a hole cut into either lobe
    // goes into the lobe that holds it.
    {"bow tie with a hole in its second lobe",
     "X0Y0D02*X10000000Y10000000D01*X10000000Y5000000D01*X9000000Y5000000D01*X9000000Y5500000D01*"
     "X8000000Y5500000D01*X8000000Y4500000D01*X9000000Y4500000D01*X9000000Y5000000D01*X10000000Y5000000D01*"
     "X10000000Y0D01*X0Y10000000D01*X0Y0D01*",
     {"ap-1 tag0 POLY n4 voids0", "ap-1 tag0 POLY n4 voids1"}, 2 * (25 + 25 - 1) * kMm2, false, false},
    {"bow tie with a hole in its first lobe",
     "X0Y0D02*X10000000Y10000000D01*X10000000Y0D01*X0Y10000000D01*X0Y5000000D01*X1000000Y5000000D01*"
     "X1000000Y5500000D01*X2000000Y5500000D01*X2000000Y4500000D01*X1000000Y4500000D01*X1000000Y5000000D01*"
     "X0Y5000000D01*X0Y0D01*",
     {"ap-1 tag0 POLY n4 voids0", "ap-1 tag0 POLY n4 voids1"}, 2 * (25 + 25 - 1) * kMm2, false, false},
};

class GbrCutlineRegions : public GbrCutlineRegion, public ::testing::WithParamInterface<RegionRow> {};

TEST_P(GbrCutlineRegions, CutInHolesBecomeVoidsOfTheRegion)
{
    const RegionRow& r = GetParam();
    const int before = Ui_MessageBoxesShown();
    ASSERT_EQ(readText("%FSLAX46Y46*%%MOMM*%%LPD*%G01*G36*" + r.contour + "G37*M02*"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), r.polygons);
    EXPECT_NEAR(coveredArea2(), r.area2, r.area2 * 1e-9);
    EXPECT_EQ(Ui_MessageBoxesShown() > before, r.warned) << Ui_LastMessageBoxText();
    const Item* main = nullptr;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == layer) {
            main = main ? main : it;
            EXPECT_EQ(it->poly.option, 1) << "filled";
            for (const Item* v = Item_First(it->poly.voids); v; v = v->next) {
                EXPECT_EQ(v->poly.option, -1) << "a void";
                const GeomPoint at = Vtx_GetPoint(Vtx_First(v->poly.outline));
                EXPECT_TRUE(PolyEng_IsPointInside(at.x, at.y, it->poly.outline)) << "a void of the polygon holding it";
            }
        }
    ASSERT_NE(main, nullptr);
    if (!r.unsplit)
        return;
    const GeomPoint start = Vtx_GetPoint(Vtx_First(main->poly.outline));
    EXPECT_TRUE(start.x == 0 && start.y == 0) << "split at its cut lines only, the outline starts where it was drawn ("
                                               << start.x << "," << start.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Rows, GbrCutlineRegions, ::testing::ValuesIn(kRegionRows));

// A filled region is read the same by the cut-line method and by the polygon engine (the
// default), whichever the settings choose: the fixture files of cut-in holes.
TEST_F(GbrCutlineRegion, CutLineMethodCoversWhatThePolygonEngineCovers)
{
    for (const char* fixture : {"region_cutin_hole.gbr", "region_cutin_arc_hole.gbr", "regions_forty_cutin_holes.gbr"}) {
        ASSERT_EQ(readFixture(fixture), kGbrReadOk) << fixture;
        const double byCutLines = coveredArea2();
        const std::vector<std::string> pieces = objectsOn(layer);
        nextLayer();
        ASSERT_EQ(Pref_WriteString("Photoplotter", "UsePolyEngine", "Yes"), 1);
        ASSERT_EQ(readFixture(fixture), kGbrReadOk) << fixture;
        EXPECT_NEAR(coveredArea2(), byCutLines, byCutLines * 1e-6) << fixture;
        EXPECT_EQ(objectsOn(layer), pieces) << fixture;
        nextLayer();
        ASSERT_EQ(Pref_WriteString("Photoplotter", "UsePolyEngine", "No"), 1);
    }
}

// The artwork of kVoidWithIsland in RS-274-X: the square dark, the void clear, the island dark.
const char* const kLayeredArtwork = "%FSLAX24Y24*%%MOIN*%%LPD*%G36*X0Y0D02*X10000Y0D01*X10000Y10000D01*"
                                    "X0Y10000D01*X0Y0D01*G37*%LPC*%G36*X2000Y2000D02*X8000Y2000D01*"
                                    "X8000Y8000D01*X2000Y8000D01*X2000Y2000D01*G37*%LPD*%G36*X4000Y4000D02*"
                                    "X6000Y4000D01*X6000Y6000D01*X4000Y6000D01*X4000Y4000D01*G37*M02*";

class GerberCutlineGerbv : public GbrCutlineArea {
protected:
    // The design as read, saved and pictured by us, against gerbv's picture of the artwork over
    // the box; they must agree.
    void expectGerbvAgrees(const char* what, const std::string& artwork, const int64_t box[4], const TempDir& dir)
    {
        const std::string design = dir.file("design.cam");
        ASSERT_EQ(Dsn_SaveFile(w, design.c_str()), 1);
        const gerbv::Window window = gerbv::windowOf(box);
        gerbv::Picture ours, theirs;
        std::string why;
        ASSERT_TRUE(gerbv::renderLayerBoth(design, layer->number, artwork, window, dir, &ours, &theirs, &why)) << why;
        const gerbv::Agreement a = gerbv::compare(ours, theirs);
        char figure[160];
        std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi (%dx%d)", what,
                      a.share(), static_cast<long long>(a.dark), window.dpi, ours.width, ours.height);
        printf("[suite] %s\n", figure);
        EXPECT_GT(a.dark, 10000) << figure;
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
    }
};

TEST_F(GerberCutlineGerbv, CutInVoidPicturesAsGerbvDrawsTheLayeredArtwork)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    ASSERT_EQ(readText(kVoidWithIsland), kGbrReadOk);
    TempDir dir;
    const std::string artwork = dir.file("layered.gbr");
    std::ofstream(artwork) << kLayeredArtwork;
    const int64_t inch = 10000 * 1270; // 0.0001 inch is 1,270 units
    const int64_t box[4] = {-inch / 10, -inch / 10, inch + inch / 10, inch + inch / 10};
    expectGerbvAgrees("cut-line void", artwork, box, dir);
}

// A G36 region whose contour reaches its hole by a cut-in, read by the cut-line method, pictures
// as gerbv draws the same file.
TEST_F(GerberCutlineGerbv, CutInRegionPicturesAsGerbvDrawsIt)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    ASSERT_EQ(readFixture("region_cutin_hole.gbr"), kGbrReadOk);
    const int64_t mm = 500000;
    const int64_t box[4] = {-mm, -mm, 11 * mm, 11 * mm};
    expectGerbvAgrees("cut-in region", Test_DataPath("/gerber/") + "region_cutin_hole.gbr", box, TempDir());
}

} // namespace
