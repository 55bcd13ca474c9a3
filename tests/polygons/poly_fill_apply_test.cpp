// Fills applied to polygon items of a design: the model's fill service, vector solid lines, flash
// grids and the recording of a fill made on a polygon already in the design.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "model/poly_params.h"
#include "polygons/poly_fill.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

class PolyFillApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        w = f.w;
        list = Node_NewList();
        pen = ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(w), 1, 12700, 0, 0, nullptr, nullptr));
    }
    void TearDown() override
    {
        Item_FreeAll(list);
        Node_FreeListHeader(list);
        Fixture_Destroy(&f);
    }
    // A square of the side with a square hole in its middle, in the list, not in the design.
    Item* squareWithHole(int32_t side, int32_t hole)
    {
        const DrawAttr attr{f.top, -1, kFillFilled, 0};
        auto ring = [](int32_t a, int32_t b) {
            SList* r = Node_NewList();
            for (GeomPoint p : {GeomPoint{a, a}, GeomPoint{b, a}, GeomPoint{b, b}, GeomPoint{a, b}, GeomPoint{a, a}})
                Vtx_Append(r, p.x, p.y, 0);
            return r;
        };
        Item* p = Item_AddPolygon(list, ring(0, side), &attr, 1, kPolyPlain);
        if (p && hole > 0)
            Item_AddPolygon(p->poly.voids, ring((side - hole) / 2, (side + hole) / 2), &attr, 2, kPolyPlain);
        return p;
    }
    PolyFillParams block(int32_t pattern) const
    {
        PolyFillParams b{};
        b.word[0] = pattern;
        b.word[1] = Layer_GetNumber(f.top);
        b.word[4] = 2;
        return b;
    }
    FixtureDesign f;
    Workspace* w = nullptr;
    SList* list = nullptr;
    int32_t pen = 0;
};

// The walkers fill the polygons they copy through the model's service: hatch lines clipped to the
// square and its hole, the polygon's type becoming the filled one with its own block.
TEST_F(PolyFillApply, TheModelsServiceHatchesTheList)
{
    PolyFill_RegisterServices();
    Item* p = squareWithHole(1000000, 400000);
    ASSERT_NE(p, nullptr);
    PolyFillParams b = block(1);
    b.word[6] = pen;
    b.word[9] = 0;
    b.word[15] = 100000;
    Model_Services().fillPolygonList(w, list, &b);
    EXPECT_EQ(p->poly.polyType, kPolyFilled);
    ASSERT_NE(p->poly.params, nullptr);
    EXPECT_EQ(p->poly.params->word[0], 1);
    int pieces = 0, cut = 0;
    for (const Item* l = Item_First(p->poly.fills); l; l = l->next, ++pieces) {
        const GeomPoint a = Vtx_GetPoint(Vtx_First(l->line.vertices)), e = Vtx_GetPoint(Vtx_Last(l->line.vertices));
        EXPECT_EQ(a.y, e.y);
        EXPECT_EQ(l->aperture, ApBase_DcodeNumberToIndex(pen));
        EXPECT_EQ(l->width, -1) << "drawn with the aperture's own width";
        EXPECT_EQ(l->layer, f.top);
        if (a.y > 300000 && a.y < 700000) {
            ++cut;
            EXPECT_TRUE(e.x <= 300000 || a.x >= 700000) << a.x << ".." << e.x << " at " << a.y;
        }
    }
    EXPECT_EQ(pieces, 14); // ten rows, four of them in two pieces beside the hole
    EXPECT_EQ(cut, 8);
}

// A hatch row whose lines begin inside the polygon's box (an origin beyond a step from its corner)
// is crossed line by line, the others swept from edge to edge: the pieces are the same.
TEST_F(PolyFillApply, HatchRowsCrossedLineByLineGiveTheSweptPieces)
{
    PolyFill_RegisterServices();
    Item* p = squareWithHole(1000000, 400000);
    ASSERT_NE(p, nullptr);
    auto piecesWithOrigin = [&](int32_t ox) {
        PolyFillParams b = block(1);
        b.word[5] = 8; // the lines from the origin
        b.word[6] = pen;
        b.word[9] = 0;
        b.word[15] = 100000;
        b.word[20] = ox;
        b.word[21] = 30000;
        Item_ClearPolyFill(p);
        p->poly.polyType = kPolyPlain;
        Model_Services().fillPolygonList(w, list, &b);
        std::vector<std::array<int32_t, 4>> pieces;
        for (const Item* l = Item_First(p->poly.fills); l; l = l->next) {
            const GeomPoint a = Vtx_GetPoint(Vtx_First(l->line.vertices)), e = Vtx_GetPoint(Vtx_Last(l->line.vertices));
            pieces.push_back({a.x, a.y, e.x, e.y});
        }
        return pieces;
    };
    const auto swept = piecesWithOrigin(0);
    EXPECT_EQ(swept.size(), 14u); // ten rows, four of them in two pieces beside the hole
    EXPECT_EQ(piecesWithOrigin(250000), swept);
}

// Vector solid: horizontal lines from the bottom edge (a line along an edge the outline turns back
// from is kept) one pen height less a mil apart, the last below the top edge by less than a step.
TEST_F(PolyFillApply, VectorSolidStartsOnTheBottomEdge)
{
    const int32_t wide = ApBase_DcodeIndexToNumber(Dcode_Define(Dcode_TableOf(w), 1, 5 * 12700, 0, 0, nullptr, nullptr));
    Item* p = squareWithHole(250000, 0);
    PolyFillParams b = block(0);
    b.word[2] = wide;
    ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
    std::vector<int32_t> rows;
    for (const Item* l = Item_First(p->poly.fills); l; l = l->next)
        if (Vtx_ListCount(l->line.vertices) == 2)
            rows.push_back(Vtx_GetPoint(Vtx_First(l->line.vertices)).y);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front(), 0);
    EXPECT_EQ(rows[1], 4 * 12700);
    EXPECT_GT(rows.back(), 250000 - 4 * 12700);
    EXPECT_LT(rows.back(), 250000);
    EXPECT_EQ(Vtx_ListCount(Item_Last(p->poly.fills)->line.vertices), 5) << "then the border";
}

// An import's border is cleaned as the open of its save cleans fill rings: a collinear vertex of
// the outline is not in it, and an outline of no area (out along an edge and back) has none.
TEST_F(PolyFillApply, ImportBorderIsCleanedAsTheOpenCleansIt)
{
    struct Row {
        std::vector<GeomPoint> outline;
        int borderVertices; // 0: no closed ring among the fills
    };
    const Row rows[] = {
        {{{0, 0}, {100000, 0}, {250000, 0}, {250000, 250000}, {0, 250000}, {0, 0}}, 5},
        {{{0, 250000}, {250000, 190000}, {0, 190000}, {250000, 190000}, {0, 250000}}, 0},
    };
    for (const Row& row : rows) {
        Item_FreeAll(list);
        SList* ring = Node_NewList();
        for (GeomPoint p : row.outline)
            Vtx_Append(ring, p.x, p.y, 0);
        const DrawAttr attr{f.top, -1, kFillFilled, 0};
        Item* p = Item_AddPolygon(list, ring, &attr, 1, kPolyPlain);
        ASSERT_NE(p, nullptr);
        PolyFillParams b = block(0);
        b.word[2] = pen;
        ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
        int border = 0;
        for (const Item* l = Item_First(p->poly.fills); l; l = l->next) {
            const Vertex* a = Vtx_First(l->line.vertices);
            const Vertex* z = Vtx_Last(l->line.vertices);
            if (a && z && a != z && a->x == z->x && a->y == z->y)
                border = Vtx_ListCount(l->line.vertices);
        }
        EXPECT_EQ(border, row.borderVertices) << row.outline.size();
    }
}

// A D-code fill: rows of flashes a Y step apart alternating between grid rows 1 and 2, each row's
// flashes at its offset plus whole X steps from the common box's corner, inside the area only.
TEST_F(PolyFillApply, DcodeGridStaggersItsRows)
{
    Item* p = squareWithHole(1000000, 400000);
    PolyFillParams b = block(2);
    b.word[6] = b.word[7] = pen;
    b.word[12] = 0;
    b.word[13] = 50000;
    b.word[15] = b.word[16] = 100000;
    b.word[17] = 100000;
    ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
    EXPECT_EQ(Item_First(p->poly.fills), nullptr) << "no border for a D-code fill";
    int n = 0;
    for (const NetNode* node = Node_First(p->poly.nodes); node; node = Node_Next(node), ++n) {
        const int32_t row = (node->y + 2) / 100000;
        EXPECT_EQ((node->y + 2) % 100000, 0);
        EXPECT_EQ((node->x + 2 - (row % 2 ? 50000 : 0)) % 100000, 0) << node->x << "," << node->y;
        EXPECT_FALSE(node->x > 300000 && node->x < 700000 && node->y > 300000 && node->y < 700000) << "in the hole";
        EXPECT_EQ(node->aperture, ApBase_DcodeNumberToIndex(pen));
    }
    EXPECT_GT(n, 60);
    PolyFillParams zero = b;
    zero.word[17] = 0;
    EXPECT_EQ(PolyFill_ApplyForImport(w, list, zero), kPolyFillZeroStep);
}

// A grid's flashes from its rows crossed one by one with the polygon's rings: from the grown box's
// bottom (or the origin's row) a Y step apart, each row's from its offset plus whole X steps.
std::vector<std::array<int32_t, 3>> scannedGrid(const Item* p, const PolyFillParams& b)
{
    const std::vector<PolyFillRing> rings = PolyFill_RingsOf(p);
    const Box box{.xmin = p->box.xmin - 2, .ymax = p->box.ymax + 2, .xmax = p->box.xmax + 2, .ymin = p->box.ymin - 2};
    const bool origin = (b.word[5] & 8) != 0;
    std::vector<std::array<int32_t, 3>> out;
    int64_t y = origin && b.word[21] > 0 ? int64_t{box.ymin} + b.word[21] - b.word[17] : box.ymin;
    for (int row = 0; y < box.ymax; y += b.word[17], row ^= 1) {
        if (b.word[6 + row] == 0)
            continue;
        const int32_t xstep = b.word[15 + row];
        int64_t c = (origin && b.word[20] >= 1 ? int64_t{box.xmin} + b.word[20] - xstep : box.xmin) + b.word[12 + row];
        std::vector<PolyFillSpan> spans;
        PolyFill_ScanSpans(rings, {box.xmin, static_cast<int32_t>(y)}, {box.xmax, static_cast<int32_t>(y)}, &spans);
        for (const PolyFillSpan& s : spans) {
            for (; c < std::min(s.a.x, s.b.x); c += xstep) {
            }
            for (; c < std::max(s.a.x, s.b.x); c += xstep)
                out.push_back({static_cast<int32_t>(c), static_cast<int32_t>(y), ApBase_DcodeNumberToIndex(b.word[6 + row])});
        }
    }
    return out;
}

// A polygon not yet in the design takes a grid's flashes a row at a time, one already in it one
// by one with the journal: the same flashes in the same order, those of its rows crossed one by
// one, and with a bound on the fill's
// items the first that many of them, the fill then refused. Random squares with holes, steps,
// offsets and origins (a fixed seed).
TEST_F(PolyFillApply, GridRowsMadeAtOnceAreTheFlashesMadeOneByOne)
{
    std::mt19937 random(17);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    auto flashes = [](const Item* polygon) {
        std::vector<std::array<int32_t, 3>> out;
        for (const NetNode* n = Node_First(polygon->poly.nodes); n; n = Node_Next(n))
            out.push_back({n->x, n->y, n->aperture});
        EXPECT_EQ(static_cast<size_t>(polygon->poly.nodes->count), out.size());
        return out;
    };
    int compared = 0, bounded = 0;
    for (int round = 0; round < 60; ++round) {
        Item_FreeAll(list);
        const int32_t side = pick(200000, 1000000);
        Item* p = squareWithHole(side, pick(0, 3) == 0 ? 0 : pick(1, side - 20000));
        ASSERT_NE(p, nullptr);
        PolyFillParams b = block(2);
        b.word[6] = pen;
        b.word[7] = pick(0, 2) == 0 ? 0 : pen;
        b.word[5] = pick(0, 1) ? 8 : 0;
        b.word[12] = pick(-30000, 30000);
        b.word[13] = pick(-30000, 30000);
        b.word[15] = pick(1000, 60000);
        b.word[16] = pick(1000, 60000);
        b.word[17] = pick(5000, 80000);
        b.word[20] = pick(-20000, 70000);
        b.word[21] = pick(-20000, 70000);
        ASSERT_EQ(PolyFill_ApplyToList(w, list, b), kPolyFillDone);
        const auto oneByOne = flashes(p);
        ASSERT_EQ(oneByOne, scannedGrid(p, b)) << "round " << round;
        Item_ClearPolyFill(p);
        ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
        ASSERT_EQ(flashes(p), oneByOne) << "round " << round;
        ++compared;
        if (oneByOne.size() < 2)
            continue;
        const int64_t most = pick(1, static_cast<int32_t>(oneByOne.size()) + 1);
        Item_ClearPolyFill(p);
        EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, b, most),
                  most < static_cast<int64_t>(oneByOne.size()) ? kPolyFillTooMany : kPolyFillDone);
        const auto within = flashes(p);
        ASSERT_EQ(within.size(), std::min<size_t>(oneByOne.size(), static_cast<size_t>(most))) << "round " << round;
        EXPECT_TRUE(std::equal(within.begin(), within.end(), oneByOne.begin())) << "round " << round;
        bounded += most < static_cast<int64_t>(oneByOne.size());
    }
    EXPECT_EQ(compared, 60);
    EXPECT_GT(bounded, 20);
}

// A grid row's flashes stop before the span's end: a square from 0 with the flashes from 0 on,
// whole X steps apart, the last one before the far side.
TEST_F(PolyFillApply, GridFlashesStopBeforeTheSpansEnd)
{
    struct Row {
        int32_t side;
        size_t perRow;
    };
    for (const Row& r : {Row{10999, 11}, Row{11000, 11}, Row{11001, 12}, Row{10998, 11}, Row{9001, 10}}) {
        Item_FreeAll(list);
        Item* p = squareWithHole(r.side, 0);
        PolyFillParams b = block(2);
        b.word[6] = b.word[7] = pen;
        b.word[12] = b.word[13] = 2; // from the grown box's corner at -2: the first flash at 0
        b.word[15] = b.word[16] = 1000;
        b.word[17] = 4000;
        ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
        std::vector<int32_t> xs;
        for (const NetNode* n = Node_First(p->poly.nodes); n; n = Node_Next(n))
            if (n->y == 3998)
                xs.push_back(n->x);
        ASSERT_EQ(xs.size(), r.perRow) << r.side;
        EXPECT_EQ(xs.front(), 0) << r.side;
        EXPECT_EQ(xs.back(), static_cast<int32_t>(r.perRow - 1) * 1000) << r.side;
    }
}

// A hatch under a bound on its items makes the first lines of the whole hatch, and is refused.
TEST_F(PolyFillApply, BoundedHatchKeepsTheFirstLines)
{
    Item* p = squareWithHole(1000000, 400000);
    PolyFillParams b = block(1);
    b.word[2] = 0;
    b.word[6] = b.word[7] = pen;
    b.word[9] = 30;
    b.word[10] = 120;
    b.word[15] = b.word[16] = 20000;
    auto lines = [&] {
        std::vector<std::array<int32_t, 4>> out;
        for (const Item* l = Item_First(p->poly.fills); l; l = l->next) {
            const GeomPoint a = Vtx_GetPoint(Vtx_First(l->line.vertices)), e = Vtx_GetPoint(Vtx_Last(l->line.vertices));
            out.push_back({a.x, a.y, e.x, e.y});
        }
        return out;
    };
    ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
    const auto whole = lines();
    ASSERT_GT(whole.size(), 100u);
    struct Row {
        int64_t most;
        int result;
        size_t kept;
    };
    for (const Row& r : {Row{1, kPolyFillTooMany, 1}, Row{77, kPolyFillTooMany, 77},
                         Row{static_cast<int64_t>(whole.size()), kPolyFillDone, whole.size()},
                         Row{0, kPolyFillDone, whole.size()}, Row{kPolyFillMaxItems + 1, kPolyFillDone, whole.size()}}) {
        Item_ClearPolyFill(p);
        EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, b, r.most), r.result) << r.most;
        const auto kept = lines();
        ASSERT_EQ(kept.size(), r.kept) << r.most;
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), whole.begin())) << r.most;
    }
}

// A bound on the scan lines (the rows' together, counted before any is scanned) refuses a fill
// past it with nothing made, for the vector solid, the hatch and the grid alike; 0 is no bound.
TEST_F(PolyFillApply, BoundedScanLinesRefuseBeforeAnyIsScanned)
{
    Item* p = squareWithHole(1000000, 400000);
    PolyFillParams solid = block(0), hatch = block(1), grid = block(2);
    solid.word[2] = pen;
    hatch.word[2] = 0;
    hatch.word[6] = hatch.word[7] = pen;
    hatch.word[9] = 30;
    hatch.word[10] = 120;
    hatch.word[15] = hatch.word[16] = 20000;
    grid.word[6] = grid.word[7] = pen;
    grid.word[15] = grid.word[16] = grid.word[17] = 50000;
    for (const PolyFillParams* b : {&solid, &hatch, &grid}) {
        Item_ClearPolyFill(p);
        ASSERT_EQ(PolyFill_ApplyForImportWithin(w, list, *b, 0, 0), kPolyFillDone) << b->word[0];
        const int32_t made = (p->poly.fills ? p->poly.fills->count : 0) + (p->poly.nodes ? p->poly.nodes->count : 0);
        ASSERT_GT(made, 0) << b->word[0];
        for (int64_t scans : {int64_t{1}, int64_t{19}}) {
            Item_ClearPolyFill(p);
            EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, *b, 0, scans), kPolyFillTooMany) << b->word[0];
            EXPECT_EQ(p->poly.fills ? p->poly.fills->count : 0, 0) << b->word[0] << ": nothing scanned";
            EXPECT_EQ(p->poly.nodes ? p->poly.nodes->count : 0, 0) << b->word[0];
        }
        Item_ClearPolyFill(p);
        EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, *b, 0, 1000000), kPolyFillDone) << b->word[0];
        EXPECT_EQ((p->poly.fills ? p->poly.fills->count : 0) + (p->poly.nodes ? p->poly.nodes->count : 0), made)
            << b->word[0];
    }
    // The grid's 21 rows a Y step apart over the common box: a bound of 21 is enough, 20 is not.
    Item_ClearPolyFill(p);
    EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, grid, 0, 20), kPolyFillTooMany);
    Item_ClearPolyFill(p);
    EXPECT_EQ(PolyFill_ApplyForImportWithin(w, list, grid, 0, 21), kPolyFillDone);
    EXPECT_GT(p->poly.nodes ? p->poly.nodes->count : 0, 0);
}

struct MethodRow {
    int32_t method, pattern;
    bool border;    // a border D-code given
    int32_t type;   // the polygon type afterwards
    bool fillLines; // any fill line made
};

class FillMethods : public PolyFillApply, public ::testing::WithParamInterface<MethodRow> {};

// OUTLINE gives border lines only (none without a border D-code), RASTER a plain polygon with
// nothing generated, VECTOR the fill and its border.
TEST_P(FillMethods, GenerateWhatTheMethodDraws)
{
    const MethodRow& r = GetParam();
    Item* p = squareWithHole(250000, 0);
    PolyFillParams b = block(r.pattern);
    b.word[kPwMethod] = r.method;
    b.word[kPwBorderDcode] = r.border ? pen : 0;
    b.word[kPwRowDcode] = pen;
    ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
    EXPECT_EQ(p->poly.polyType, r.type);
    EXPECT_EQ(Item_First(p->poly.fills) != nullptr, r.fillLines);
    EXPECT_EQ(Node_First(p->poly.nodes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, FillMethods, ::testing::Values(
    MethodRow{kPolyMethodOutline, kPolyPatternHatched, true, kPolyFilled, true},
    MethodRow{kPolyMethodOutline, kPolyPatternSolid, false, kPolyFilled, false},
    MethodRow{kPolyMethodRaster, kPolyPatternHatched, true, kPolyPlain, false},
    MethodRow{kPolyMethodVector, kPolyPatternSolid, true, kPolyFilled, true}));

// Two pieces of one pour share the grown box of the list, so their hatch lines are in phase.
TEST_F(PolyFillApply, PiecesOfOnePourHatchInPhase)
{
    const DrawAttr attr{f.top, -1, kFillFilled, 0};
    auto square = [](int32_t x0, int32_t y0, int32_t side) {
        SList* r = Node_NewList();
        for (GeomPoint q : {GeomPoint{x0, y0}, GeomPoint{x0 + side, y0}, GeomPoint{x0 + side, y0 + side},
                            GeomPoint{x0, y0 + side}, GeomPoint{x0, y0}})
            Vtx_Append(r, q.x, q.y, 0);
        return r;
    };
    Item* a = Item_AddPolygon(list, square(0, 0, 300000), &attr, 1, kPolyPlain);
    Item* c = Item_AddPolygon(list, square(500000, 123457, 300000), &attr, 1, kPolyPlain);
    PolyFillParams b = block(kPolyPatternHatched);
    b.word[kPwBorderDcode] = 0;
    b.word[kPwRowDcode] = pen;
    b.word[kPwRowDcode + 1] = b.word[kPwRowDcode + 2] = 0;
    b.word[kPwRowAngle] = 0;
    b.word[kPwRowStep] = 100000;
    ASSERT_EQ(PolyFill_ApplyForImport(w, list, b), kPolyFillDone);
    for (const Item* piece : {a, c}) {
        ASSERT_NE(Item_First(piece->poly.fills), nullptr);
        for (const Item* l = Item_First(piece->poly.fills); l; l = l->next)
            EXPECT_EQ((Vtx_GetPoint(Vtx_First(l->line.vertices)).y + 2) % 100000, 0) << "lines from ymin - 2 on";
    }
}

} // namespace
