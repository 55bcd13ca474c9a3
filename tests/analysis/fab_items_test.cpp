// Database geometry back to items, item geometry and sizing.
#include <cmath>

#include "analysis/ana_board.h"
#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_items.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "geodra/sas/sas_area_lists.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"

namespace {

constexpr double kItemsPi = 3.14159265358979;

class FabItemsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Fab_OpenAnalysisDb(w);
        items = Node_NewList();
    }
    void TearDown() override
    {
        Item_FreeList(items);
        Item_FreeList(result);
        Fab_CloseAnalysisDb(w);
        AnaBoardTest::TearDown();
    }
    // The area of a polygon list in square design units.
    static double areaOf(DBD_GeomHdr* list)
    {
        double a = 0;
        for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
            a += SGU::PolyArea(g) * 38100.0 * 38100.0 / 9.0;
        return a;
    }
    static int vertexCount(const Item* polygon) { return Vtx_ListCount(polygon->poly.outline); }
    static double netArea(const SList* list)
    {
        double a = 0;
        for (const Item* it = Item_First(list); it; it = it->next)
            a += PolyEng_NetArea(it) * 1e6;
        return a;
    }
    // A polygon of the corners with an arc of the radius (design units) starting at corner `arcAt`.
    DBD_GeomHdr* arcPoly(std::vector<GeomPoint> corners, int arcAt, GeomPoint centre, int32_t r)
    {
        DB_PolyBuffer b;
        for (size_t i = 0; i <= corners.size(); ++i) {
            const GeomPoint& p = corners[i % corners.size()];
            SYS_Point q(Fab_ToDb(p.x), Fab_ToDb(p.y));
            if (i > 0 && int(i) - 1 == arcAt)
                b.AddArc(q, SYS_Point(Fab_ToDb(centre.x), Fab_ToDb(centre.y)), Fab_ToDb(r));
            else
                b.AddPoint(q);
        }
        DB_Poly* p = DB_Poly::CreateTemp(b);
        p->SetFilledFlag(1);
        return p;
    }
    SList* items = nullptr;
    SList* result = nullptr;
};

TEST_F(FabItemsTest, ADatabaseCircleBecomesACircleItem)
{
    DBD_GeomHdr* c = Fab_NewCircle(100, 200, 50, 0, 0);
    result = Fab_GeomToItems(c, top, 0, 6350);
    Fab_DeleteGeom(c);
    ASSERT_NE(result, nullptr);
    const Item* it = Item_First(result);
    ASSERT_EQ(Item_GetKind(it), kItemCircle);
    EXPECT_EQ(it->circle.cx, 100);
    EXPECT_EQ(it->circle.radius, 50);
    EXPECT_EQ(it->layer, top);
    EXPECT_EQ(it->fill, 129);
    EXPECT_EQ(it->aperture, -1);
}

TEST_F(FabItemsTest, AVoidGoesIntoTheOutlineThatHoldsItAndAStrayVoidIsDropped)
{
    DBD_GeomHdr* outer = Fab_NewRect(0, 1000, 1000, 0, 0, 1, 0);
    DBD_GeomHdr* hole = Fab_NewRect(200, 800, 800, 200, 0, 1, 1);
    DBD_GeomHdr* stray = Fab_NewRect(5000, 5100, 5100, 5000, 0, 1, 1);
    outer->next = Db_ToAddr(hole);
    hole->next = Db_ToAddr(stray);
    result = Fab_GeomToItems(outer, top, 0, 6350);
    Fab_DeleteGeom(outer);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->count, 1);
    const Item* p = Item_First(result);
    ASSERT_EQ(Item_GetKind(p), kItemPolygon);
    EXPECT_EQ(Item_GetPolyVoids(p, 0)->count, 1);
    EXPECT_EQ(PolyEng_GetOrientation(p->poly.outline), 1) << "outlines take +1";
    EXPECT_EQ(PolyEng_GetOrientation(Item_First(Item_GetPolyVoids(p, 0))->poly.outline), -1);
    EXPECT_NEAR(PolyEng_NetArea(p) * 1e6, 1000.0 * 1000 - 600.0 * 600, 1);
}

TEST_F(FabItemsTest, APointOnTheLineBetweenItsNeighboursIsDropped)
{
    const GeomPoint pts[] = {{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    DBD_GeomHdr* g = Fab_NewPolyFromPoints(pts, 5, 1);
    result = Fab_GeomToItems(g, nullptr, 0, 6350);
    Fab_DeleteGeom(g);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(vertexCount(Item_First(result)), 5) << "four corners and the closing vertex";
}

struct TangentCase {
    double sweep;
    int arcVertices; // start, crossings, end
};
class FabTangents : public FabItemsTest, public ::testing::WithParamInterface<TangentCase> {};

TEST_P(FabTangents, TheTangentPolylineSplitsTheArcByItsSweep)
{
    const int32_t r = 100000;
    const double a = GetParam().sweep * kItemsPi / 180;
    const GeomPoint end{int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))};
    DBD_GeomHdr* g = arcPoly({{0, 0}, {r, 0}, end}, 1, {0, 0}, r);
    result = Fab_GeomToItems(g, nullptr, 1, 6350);
    Fab_DeleteGeom(g);
    ASSERT_NE(result, nullptr);
    // The centre, the arc's vertices and the closing vertex.
    EXPECT_EQ(vertexCount(Item_First(result)), 1 + GetParam().arcVertices + 1);
    // The polyline encloses the arc: at least the sector's area.
    EXPECT_GE(PolyEng_NetArea(Item_First(result)) * 1e6, 0.5 * double(r) * r * a * 0.999);
}

INSTANTIATE_TEST_SUITE_P(Cases, FabTangents,
                         ::testing::Values(TangentCase{90, 3}, TangentCase{180, 4}, TangentCase{300, 6}));

TEST(FabChords, SectorAngleForTheDeviation)
{
    EXPECT_NEAR(Fab_SectorAngle(1000000, 6350), 12.92, 0.01);
    EXPECT_NEAR(Fab_SectorAngle(-1000000, 6350), 12.92, 0.01) << "the radius's sign does not matter";
    EXPECT_EQ(Fab_SectorAngle(100, 6350), 90.0);
}

TEST_F(FabItemsTest, ChordsStayInsideTheArc)
{
    const int32_t r = 1000000;
    DBD_GeomHdr* g = arcPoly({{0, 0}, {r, 0}, {0, r}}, 1, {0, 0}, r);
    result = Fab_GeomToItems(g, nullptr, 0, 6350);
    Fab_DeleteGeom(g);
    ASSERT_NE(result, nullptr);
    const double quarter = kItemsPi * double(r) * r / 4;
    const double area = PolyEng_NetArea(Item_First(result)) * 1e6;
    EXPECT_LT(area, quarter);
    EXPECT_GT(area, quarter * 0.99);
    EXPECT_EQ(vertexCount(Item_First(result)), 1 + 8 + 1) << "90 / 12.9 makes 7 chords: 8 arc points";
}

struct ExpandCase {
    int32_t d;
    double side;
};
class FabExpandCases : public FabItemsTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(FabExpandCases, SmallDistancesAreRaisedToSixtyFour)
{
    DBD_GeomHdr* g = Fab_NewRect(0, 10000, 10000, 0, 0, 1, 0);
    Fab_ExpandGeom(&g, GetParam().d, 0);
    const double s = GetParam().side;
    // Outward growth rounds the corners.
    const double corner = GetParam().d > 0 ? (4 - kItemsPi) * 64.0 * 64.0 : 0;
    EXPECT_NEAR(areaOf(g), s * s - corner, 200);
    Fab_DeleteGeom(g);
}

INSTANTIATE_TEST_SUITE_P(Cases, FabExpandCases,
                         ::testing::Values(ExpandCase{10, 10128}, ExpandCase{-10, 9872}, ExpandCase{0, 10000},
                                           ExpandCase{63, 10128}, ExpandCase{64, 10128}, ExpandCase{1, 10128}));

struct NotchCase {
    int32_t width;
    bool closes;
};
class FabCleanCases : public FabItemsTest, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(FabCleanCases, CleaningClosesOnlyNarrowNotches)
{
    const int32_t n = GetParam().width;
    SList* v = Ana_TestPath({{0, 0}, {5000 - n / 2, 0}, {5000 - n / 2, 3000}, {5000 + n / 2, 3000},
                             {5000 + n / 2, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}});
    result = Fab_CleanPolygon(v);
    Vtx_FreeList(v, 1);
    ASSERT_NE(result, nullptr);
    const double full = 10000.0 * 10000;
    if (GetParam().closes)
        EXPECT_NEAR(netArea(result), full, full * 1e-4);
    else
        EXPECT_LT(netArea(result), full - 0.5 * n * 3000);
}

INSTANTIATE_TEST_SUITE_P(Cases, FabCleanCases, ::testing::Values(NotchCase{100, true}, NotchCase{300, false}));

TEST_F(FabItemsTest, SizingALineDrawnWithItsApertureUsesTheApertureWidth)
{
    SList* path = Ana_TestPath({{0, 0}, {100 * M, 0}});
    DrawAttr attr{top, pen, 0x80 | 0x01, -1};
    Item* line = Item_AddLine(items, path, &attr);
    ASSERT_NE(line, nullptr);
    result = Fab_ExpandItemGroup(w, line, 5 * M, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Item_First(result)->layer, top);
    // A stadium 10 mil wide grown by 5 mil: 20 mil wide, 100 mil long plus round ends.
    const double expected = 100.0 * 20 * M * M + kItemsPi * 10.0 * 10 * M * M;
    // Chords of 0.5 mil deviation on the 10 mil ends cut a little inside.
    EXPECT_LT(netArea(result), expected);
    EXPECT_GT(netArea(result), expected * 0.99);
}

TEST_F(FabItemsTest, AClearItemCutsOnlyWhatCameBeforeIt)
{
    DrawAttr solid{top, -1, 0x01, 0};
    DrawAttr clear{top, -1, 0x01 | 0x02, 0};
    Item_NewRect(items, 0, 0, 1000, 1000, &solid);
    Item_AddCircle(items, 500, 500, 200, &clear);
    DBD_GeomHdr* holed = Fab_ItemListArea(items);
    EXPECT_NEAR(areaOf(holed), 1000.0 * 1000 - kItemsPi * 200 * 200, 1000);
    Fab_DeleteGeom(holed);
    Item_FreeList(items);
    items = Node_NewList();
    Item_AddCircle(items, 500, 500, 200, &clear);
    Item_NewRect(items, 0, 0, 1000, 1000, &solid);
    DBD_GeomHdr* whole = Fab_ItemListArea(items);
    EXPECT_NEAR(areaOf(whole), 1000.0 * 1000, 1);
    Fab_DeleteGeom(whole);
}

TEST_F(FabItemsTest, ALineWithoutRoundEndsIsOneRectanglePerSegment)
{
    SList* path = Ana_TestPath({{0, 0}, {1000, 0}, {1000, 1000}});
    DrawAttr attr{top, -1, 0x01, 100};
    Item* line = Item_AddLine(items, path, &attr);
    DBD_GeomHdr* g = Fab_ItemGeom(line);
    ASSERT_NE(g, nullptr);
    int n = 0;
    for (DBD_GeomHdr* p = g; p; p = SGU_ListNext(p), ++n)
        EXPECT_NEAR(SGU::PolyArea(p) * 38100.0 * 38100.0 / 9.0, 1000.0 * 100, 1) << "square ends at the end points";
    EXPECT_EQ(n, 2);
    Fab_DeleteGeom(g);
}

// Only a stroke the area engine would image at its own half width is outlined before the union:
// a thinner one is widened by the engine to its thinnest, and an outline of the thin half width
// would have imaged less copper. A repeated point or a fill is no straight stroke. An outline
// that, grown by the unit, would reach past the engine's coordinate range is not made either.
TEST_F(FabItemsTest, OnlyAStrokeAtLeastTheEnginesThinnestIsOutlined)
{
    constexpr int32_t r = kSasThinnestStroke;
    struct Row {
        int32_t width;
        SYS_Point end;
        bool filled;
        int expected;
        bool outlined;
    } rows[] = {
        {2 * r, SYS_Point(5000, 0), false, 1, true},
        {2 * r + 1, SYS_Point(5000, 0), false, 1, true},
        {2 * r - 1, SYS_Point(5000, 0), false, 0, false},
        {2, SYS_Point(5000, 0), false, 0, false},
        {0, SYS_Point(5000, 0), false, 0, false},
        {2 * r, SYS_Point(0, 0), false, 0, false},
        {2 * r, SYS_Point(5000, 0), true, 0, false},
        {2 * r, SYS_Point(kSysNoCoord - r - 1, 0), false, 1, true},
        {2 * r, SYS_Point(0, -(kSysNoCoord - r - 1)), false, 1, true},
        {2 * r, SYS_Point(kSysNoCoord - r, 0), false, 1, false},
        {2 * r, SYS_Point(0, -(kSysNoCoord - r)), false, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " to " << row.end.x << "," << row.end.y);
        DB_PolyBuffer b;
        b.AddPoint(SYS_Point(0, 0));
        b.AddPoint(row.end);
        DB_Poly* p = DB_Poly::CreateTemp(b);
        p->SetWidth(row.width);
        p->SetFilledFlag(row.filled ? 1 : 0);
        EXPECT_EQ(Fab_IsStraightStroke(p), row.expected);
        DBD_GeomHdr* outline = Fab_StrokeOutline(p, 1, 1);
        EXPECT_EQ(outline != nullptr, row.outlined);
        Fab_DeleteGeom(outline);
        Fab_DeleteGeom(p);
    }
}

// An arc stroke is outlined before the union only where its outline is a plain ring sector with
// its caps: the inner side keeps a radius of the engine's thinnest, the arc turns half a circle at
// most either way, its ends lie more than a width and two units apart and on its circle within the
// rounding; and only where the outline, grown by the unit, stays inside the engine's coordinate
// range. The arcs lie about a centre off the origin (the last rows' near the range's edge).
TEST_F(FabItemsTest, OnlyAPlainArcStrokeIsOutlined)
{
    constexpr int32_t t = kSasThinnestStroke;
    constexpr int32_t edge = kSysNoCoord - 10050; // a centre whose arc of 10000 passes the range by its width
    struct Row {
        const char* name;
        SYS_Point centre;
        SYS_Point from, to; // from the centre
        int32_t radius;     // signed: positive counter-clockwise
        int32_t width;
        bool plain, outlined;
    } rows[] = {
        {"quarter", {30000, 20000}, {10000, 0}, {0, 10000}, 10000, 2 * t, true, true},
        {"quarter clockwise", {30000, 20000}, {0, 10000}, {10000, 0}, -10000, 2 * t, true, true},
        {"half circle", {30000, 20000}, {10000, 0}, {-10000, 0}, 10000, 2 * t, true, true},
        {"past half a circle", {30000, 20000}, {0, 10000}, {10000, 0}, 10000, 2 * t, false, false},
        {"inner side thinner than the thinnest", {30000, 20000}, {2 * t - 1, 0}, {0, 2 * t - 1}, 2 * t - 1, 2 * t, false, false},
        {"inner side at the thinnest", {30000, 20000}, {2 * t, 0}, {0, 2 * t}, 2 * t, 2 * t, true, true},
        {"thinner than the engine's thinnest", {30000, 20000}, {10000, 0}, {0, 10000}, 10000, 2 * t - 1, false, false},
        // 2600, 102 and 2602 are a right triangle's sides: both ends exactly on the circle, 204 apart.
        {"ends a width and two units apart", {30000, 20000}, {2600, -102}, {2600, 102}, 2602, 202, false, false},
        {"ends farther apart", {30000, 20000}, {2600, -102}, {2600, 102}, 2602, 200, true, true},
        {"end off its circle", {30000, 20000}, {10003, 0}, {0, 10000}, 10000, 2 * t, false, false},
        {"end off by the rounding", {30000, 20000}, {10002, 0}, {0, 10000}, 10000, 2 * t, true, true},
        {"outer side past the range", {edge, 0}, {10000, 0}, {0, 10000}, 10000, 2 * t, true, false},
        {"outer side inside the range", {edge - 100, 0}, {10000, 0}, {0, 10000}, 10000, 2 * t, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DB_PolyBuffer b;
        b.AddPoint(SYS_Point(row.centre.x + row.from.x, row.centre.y + row.from.y));
        b.AddArc(SYS_Point(row.centre.x + row.to.x, row.centre.y + row.to.y), row.centre, row.radius);
        DB_Poly* p = DB_Poly::CreateTemp(b);
        p->SetWidth(row.width);
        p->SetFilledFlag(0);
        EXPECT_EQ(Fab_IsOutlinedArcStroke(p) != 0, row.plain);
        EXPECT_EQ(Fab_IsStraightStroke(p), 0);
        DBD_GeomHdr* outline = Fab_ArcStrokeOutline(p, 1, 1);
        EXPECT_EQ(outline != nullptr, row.outlined);
        if (outline) {
            // A ring sector of the width about the arc and two half discs: the corners, arcs kept.
            EXPECT_TRUE(outline->IsFilled());
            EXPECT_EQ(outline->GetPointCount(), 5);
        }
        Fab_DeleteGeom(outline);
        Fab_DeleteGeom(p);
    }
}

// A polyline stroke's straight pieces: one two-corner stroke of its width for each side, in order,
// a corner repeated at once (the last too) passed over; none for a polyline of one point, one
// thinner than the area engine's thinnest stroke, a filled polygon, two corners or an arc.
TEST_F(FabItemsTest, APolylineSplitsIntoItsStraightPieces)
{
    auto make = [](std::initializer_list<SYS_Point> corners, bool filled, bool arc, int32_t width = 400) {
        DB_PolyBuffer b;
        for (const SYS_Point& c : corners) {
            if (arc && b.GetPointCount() == 1)
                b.AddArc(c, SYS_Point(0, 0), 5000);
            else
                b.AddPoint(c);
        }
        DB_Poly* p = DB_Poly::CreateTemp(b);
        p->SetWidth(width);
        p->SetFilledFlag(filled ? 1 : 0);
        return p;
    };
    DB_Poly* line = make({SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(5000, 5000), SYS_Point(0, 5000)}, false, false);
    std::vector<DBD_GeomHdr*> pieces = Fab_PolylinePieces(line);
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(Fab_IsStraightStroke(pieces[i]), 1);
        EXPECT_EQ(pieces[i]->GetWidth(), 400);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(pieces[i]->GetPoint(k)->x, line->GetPoint(int32_t(i) + k)->x);
            EXPECT_EQ(pieces[i]->GetPoint(k)->y, line->GetPoint(int32_t(i) + k)->y);
        }
        Fab_DeleteGeom(pieces[i]);
    }
    Fab_DeleteGeom(line);
    // Repeated corners: the pieces between distinct corners only.
    struct Repeat {
        std::vector<SYS_Point> corners;
        std::vector<std::pair<SYS_Point, SYS_Point>> pieces;
    };
    const Repeat repeats[] = {
        {{SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(5000, 0), SYS_Point(0, 5000)},
         {{SYS_Point(0, 0), SYS_Point(5000, 0)}, {SYS_Point(5000, 0), SYS_Point(0, 5000)}}},
        {{SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(0, 5000), SYS_Point(0, 5000)},
         {{SYS_Point(0, 0), SYS_Point(5000, 0)}, {SYS_Point(5000, 0), SYS_Point(0, 5000)}}},
        {{SYS_Point(7, 7), SYS_Point(7, 7), SYS_Point(7, 7)}, {}},
    };
    for (const Repeat& r : repeats) {
        DB_PolyBuffer b;
        for (const SYS_Point& c : r.corners)
            b.AddPoint(c);
        DB_Poly* p = DB_Poly::CreateTemp(b);
        p->SetWidth(400);
        p->SetFilledFlag(0);
        EXPECT_TRUE(Fab_IsPolylineStroke(p));
        const std::vector<DBD_GeomHdr*> got = Fab_PolylinePieces(p);
        ASSERT_EQ(got.size(), r.pieces.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->GetPoint(0)->x, r.pieces[i].first.x);
            EXPECT_EQ(got[i]->GetPoint(0)->y, r.pieces[i].first.y);
            EXPECT_EQ(got[i]->GetPoint(1)->x, r.pieces[i].second.x);
            EXPECT_EQ(got[i]->GetPoint(1)->y, r.pieces[i].second.y);
            Fab_DeleteGeom(got[i]);
        }
        Fab_DeleteGeom(p);
    }
    DB_Poly* thin = make({SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(5000, 5000)}, false, false, 2 * kSasThinnestStroke - 2);
    EXPECT_FALSE(Fab_IsPolylineStroke(thin));
    DB_Poly* thinnest = make({SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(5000, 5000)}, false, false, 2 * kSasThinnestStroke);
    EXPECT_TRUE(Fab_IsPolylineStroke(thinnest));
    Fab_DeleteGeom(thinnest);
    DB_Poly* filled = make({SYS_Point(0, 0), SYS_Point(5000, 0), SYS_Point(5000, 5000), SYS_Point(0, 0)}, true, false);
    DB_Poly* two = make({SYS_Point(0, 0), SYS_Point(5000, 0)}, false, false);
    DB_Poly* bent = make({SYS_Point(5000, 0), SYS_Point(0, 5000), SYS_Point(-5000, 5000)}, false, true);
    for (DB_Poly* p : {thin, filled, two, bent}) {
        EXPECT_TRUE(Fab_PolylinePieces(p).empty());
        Fab_DeleteGeom(p);
    }
}

} // namespace
