/*
 * Compares the database's geometric queries, which find what a box meets or what lies nearest a
 * point, with hand-worked cases and with a brute-force search. Geometry is attached to owners
 * created through an object controller; the queries reach it through the database, while the
 * brute-force search walks the fixture's list of owners. Answers are reduced to geometry, first
 * corner and last corner, then sorted, so the order of reporting does not matter. The random
 * comparison runs with and without a scan index and is repeated after edits and after garbage
 * collection. The last test follows a query from the nearest geometry to the interface node that
 * supplies its text and highlight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_intnode.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra_test_support.h"

namespace {

// The type number given to the fixture's object controller. Scanners are looked up by layer and by
// this type, and a filter for another type must find nothing.
constexpr int32_t kQueryType = 1;

using Item = std::tuple<DBD_GeomHdr*, int32_t, int32_t>; // geometry, first, last corner

// With the scan index on, the layers' scanners answer from it and rebuild it after every edit.
class QueryObjCtl : public TestObjCtl {
public:
    using TestObjCtl::TestObjCtl;
    SDB_ScanType GetScanType() override { return scanType; }
    // Read through GetScanType, so it has to be set before the scanners are initialised; the value
    // here leaves the queries without an index.
    SDB_ScanType scanType = SDB_SCAN_NONE;
};

// The database is declared before the controller because the controller is built with its address
// and, as members are destroyed in reverse order, also goes first.
class SdbQuery : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // Creates a numbered object, constructs a geometry parent in the storage inside it and records
    // it. The brute-force search sees only geometry attached to parents from here, so a figure
    // that is merely made stays unknown to it.
    DBD_GeomParent* owner()
    {
        TestObject* object = objects.CreateObject(int32_t(owners.size()));
        owners.push_back(new (&object->owner) DBD_GeomParent());
        return owners.back();
    }
    DB_Poly* make(std::vector<SYS_Point> corners, int32_t layer = 1)
    {
        return DB_Poly::Create(int32_t(corners.size()), layer, corners.data(), 0, 0);
    }
    // Turns a query's array into sorted tuples. Repeated items are kept, so geometry reported
    // twice fails the comparison. The array must hold ODB_PolyCrossIter elements, as the cast
    // relies on it.
    std::vector<Item> items(const CVC_Array& array)
    {
        std::vector<Item> out;
        for (int i = 0; i < array.GetCount(); ++i) {
            auto* it = static_cast<ODB_PolyCrossIter*>(array.GetSecPtr(i));
            out.emplace_back(it->GetParent(), it->GetBegId(), it->GetEndId());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The oracle: Liang-Barsky clipping of each segment, runs of hit segments, circles by the
    // distance of their centre from the box.
    static bool segmentHits(SYS_Point a, SYS_Point b, const SYS_Box& box)
    {
        // The part of the segment inside the box is the range t0..t1 along it, narrowed by one box
        // side at a time. From (10, 200) to (10, -200) with the box 0..100, the top side gives t0
        // = 0.25 and the bottom t1 = 0.5, so it hits.
        double t0 = 0, t1 = 1, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double p[4] = {-dx, dx, -dy, dy};
        double q[4] = {double(a.x) - box.x0, double(box.x1) - a.x, double(a.y) - box.y0, double(box.y1) - a.y};
        for (int k = 0; k < 4; ++k) {
            // The segment runs parallel to this side: it is either outside it along its whole
            // length or not limited by it, and the division below would be by zero. A segment of
            // zero length takes this path for all four sides and becomes a point test.
            if (p[k] == 0) {
                if (q[k] < 0)
                    return false;
                continue;
            }
            double r = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        // Equality counts, so a segment that only touches the box is a hit.
        return t0 <= t1;
    }
    std::vector<Item> bruteBox(const SYS_Box& box)
    {
        std::vector<Item> out;
        for (DBD_GeomParent* own : owners) {
            // The header is fetched from its owner on each call and not remembered, since garbage
            // collection moves headers between the checks.
            DBD_GeomHdr* g = own->GetGeometry();
            if (!g)
                continue;
            SYS_Box wide = box;
            // Growing the box by half the line width lets the rest of the search treat the outline
            // as having no thickness.
            wide.Expand(g->GetWidth() / 2);
            if (g->node.kind == SGN_CIRCLE) {
                SYS_Point c = DB_Circle::Of(g)->GetCenter();
                double r = std::abs(double(DB_Circle::Of(g)->GetRadius()));
                double nx = std::clamp(double(c.x), double(wide.x0), double(wide.x1));
                double ny = std::clamp(double(c.y), double(wide.y0), double(wide.y1));
                // Compares the squared distance from the centre to the nearest point of the box.
                // The comparison is strict, so a circle that only touches the box is left out,
                // whereas a box wholly inside the circle is found.
                if ((nx - c.x) * (nx - c.x) + (ny - c.y) * (ny - c.y) < r * r)
                    out.emplace_back(g, 0, 0);
                continue;
            }
            // The variable open holds the first corner of the current run of hit segments and is
            // negative while there is none.
            int32_t n = g->GetPointCount(), open = -1;
            const size_t before = out.size();
            auto corner = [g](int32_t i) { return SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y); };
            for (int32_t i = 1; i < n; ++i) {
                bool hit = segmentHits(corner(i - 1), corner(i), wide);
                // A filled polygon is reported whole at its first hit, however many segments meet
                // the box.
                if (hit && g->IsFilled()) {
                    out.emplace_back(g, 0, n - 1);
                    open = -2;
                    break;
                }
                if (hit && open < 0)
                    open = i - 1;
                // A miss ends the run at the corner where the last hit segment ended. With six
                // corners and hits on the first and last segments the runs are 0-1 and 4-5, the
                // second one closed after the loop.
                if (!hit && open >= 0)
                    out.emplace_back(g, open, i - 1), open = -1;
            }
            if (open >= 0)
                out.emplace_back(g, open, n - 1);
            // A filled polygon round the box: its outline closed, a ray from the box centre.
            const double cx = (double(box.x0) + box.x1) / 2, cy = (double(box.y0) + box.y1) / 2;
            // Even-odd rule: each crossing of the ray flips the state. Starting with the last
            // corner as the partner of the first closes an open outline; if it is closed already,
            // that pair has equal y and adds nothing. Comparing with > on both ends counts a
            // corner lying on the ray once, not twice.
            bool inside = false;
            for (int32_t i = 0, j = n - 1; i < n; j = i++) {
                SYS_Point a = corner(i), b = corner(j);
                if ((a.y > std::floor(cy)) != (b.y > std::floor(cy)) &&
                    std::floor(cx) < a.x + (std::floor(cy) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y))
                    inside = !inside;
            }
            // Reached only when no segment met the box. The outline then does not pass through it,
            // so the whole box lies on one side and its centre can decide for all of it.
            if (out.size() == before && n > 1 && g->IsFilled() && inside)
                out.emplace_back(g, 0, n - 1);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static double segmentDistance(SYS_Point p, SYS_Point a, SYS_Point b)
    {
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
        // The position of the perpendicular foot along the segment, held to 0..1 so that beyond an
        // end the distance is to that end. For (5, 3) and the segment (0, 0) to (10, 0) it is 0.5
        // and the distance 3. A segment of zero length is measured from its single point.
        double t = len2 > 0 ? std::clamp(((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2, 0.0, 1.0) : 0;
        return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
    }
    // Distance to the outline, without regard to width or fill: a point at the centre of a circle
    // is a full radius away. A polygon with fewer than two corners keeps the huge starting value
    // and so cannot win.
    double distanceTo(DBD_GeomHdr* g, SYS_Point p)
    {
        if (g->node.kind == SGN_CIRCLE) {
            SYS_Point c = DB_Circle::Of(g)->GetCenter();
            return std::abs(std::hypot(double(p.x) - c.x, double(p.y) - c.y) - std::abs(DB_Circle::Of(g)->GetRadius()));
        }
        double best = 1e300;
        for (int32_t i = 1; i < g->GetPointCount(); ++i)
            best = std::min(best, segmentDistance(p, SYS_Point(g->GetPoint(i - 1)->x, g->GetPoint(i - 1)->y),
                                                  SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y)));
        return best;
    }

    void runBoxAndNearest(unsigned seed, bool indexed);

    TestDatabase db{3, 3, 1};
    QueryObjCtl objects{&db, kQueryType};
    std::vector<DBD_GeomParent*> owners;
};

TEST_F(SdbQuery, CircleBeyondABoxCornerAtItsRadiusIsNotReported)
{
    CVC_Array array;
    // ClipPoly is called directly here, so the array is first set up for elements of the
    // iterator's size.
    array.Init(sizeof(ODB_PolyCrossIter), 16);
    DB_Circle* touching = DB_Circle::Create(1, SYS_Point(130, 140), 50, 0); // 30, 40 from (100, 100)
    EXPECT_EQ(SDB_Scanner::ClipPoly(ODB_GeomIter(touching->node), SYS_Box(0, 0, 100, 100), array), 0);
    DB_Circle* inside = DB_Circle::Create(1, SYS_Point(130, 140), 51, 0);
    EXPECT_EQ(SDB_Scanner::ClipPoly(ODB_GeomIter(inside->node), SYS_Box(0, 0, 100, 100), array), 1);
}

// The crossing query's clip flag and enclosure test, one row per case: a box (10..20 square)
// wholly inside an outline, or crossed by it.
TEST_F(SdbQuery, ClipFlagChoosesWholeAnswersAndEnclosure)
{
    DB_Poly* square = make({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    // Up the Y axis, then back down round a half circle bulging right: only the arc holds the box.
    DB_Poly* half = make({{0, 0}, {0, 100}, {0, 0}});
    // The negative radius goes clockwise from (0, 100) to (0, 0), through (50, 50). The straight
    // line between the three corners encloses nothing, so an enclosure test that ignored arcs
    // would miss the box.
    half->InsertArc(1, SYS_Point(0, 50), -50);
    DB_Poly* path = make({{-50, 15}, {50, 15}, {50, 90}});
    struct Row {
        const char* name;
        DB_Poly* poly;
        bool filled;
        int32_t flag;
        int enclosure;
        SYS_Box box;
        std::vector<std::pair<int32_t, int32_t>> runs;
    };
    const SYS_Box in(10, 10, 20, 20), crossing(60, 40, 80, 60);
    // Bit 1 makes a filled polygon answer whole, bit 2 does the same for a path, and bit 4 lets a
    // closed but unfilled outline count as enclosing the box. With flag 0 even a filled square
    // gives only its run: the box 90..110 crosses the edge x = 100, which is segment 1-2.
    const std::vector<Row> rows = {
        {"filled_round_the_box", square, true, 1, 1, in, {{0, 4}}},
        {"filled_without_enclosure_test", square, true, 1, 0, in, {}},
        {"closed_not_filled", square, false, 1, 1, in, {}},
        {"closed_with_flag_4", square, false, 5, 1, in, {{0, 4}}},
        {"filled_arc_bulge_round_the_box", half, true, 1, 1, in, {{0, 2}}},
        {"filled_box_outside_the_bulge", half, true, 1, 1, SYS_Box(-30, 40, -20, 50), {}},
        {"filled_run_with_flag_0", square, true, 0, 1, SYS_Box(90, 40, 110, 60), {{1, 2}}},
        {"path_runs", path, false, 1, 1, SYS_Box(-10, 10, 20, 20), {{0, 1}}},
        {"path_whole_with_flag_2", path, false, 2, 1, SYS_Box(-10, 10, 20, 20), {{0, 2}}},
        {"path_missing_the_box", path, false, 2, 1, crossing, {}},
    };
    for (const Row& row : rows) {
        // Several rows share one polygon, so the fill flag is set in every row and cannot carry
        // over from the row before.
        row.poly->SetFilledFlag(row.filled ? 1 : 0);
        CVC_Array array;
        array.Init(sizeof(ODB_PolyCrossIter), 16);
        SDB_Scanner::ClipPoly(ODB_GeomIter(row.poly->node), row.box, array, row.flag, row.enclosure);
        std::vector<Item> want;
        for (const auto& [first, last] : row.runs)
            want.emplace_back(row.poly, first, last);
        EXPECT_EQ(items(array), want) << row.name;
    }
}

TEST_F(SdbQuery, ErasedGeometryTakesPartOnlyWithFlag8)
{
    DB_Poly* p = make({{0, 0}, {100, 100}});
    owner()->SetGeometry(*p, 1, 0);
    p->SetFlags(p->GetFlags() | DBD_GeomHdr::kErased);
    int32_t* layerCell = nullptr;
    int32_t* typeCell = nullptr;
    // A value of -1 accepts any layer or any type. The filter is tied to the two cells by their
    // addresses, and the same cells have to be handed to the query.
    DBS_SelFilter any(-1, &layerCell, -1, &typeCell);
    CVC_Array array;
    const SYS_Box box(40, 40, 60, 60);
    EXPECT_EQ(db.ClipAreaCross(&any, &layerCell, &typeCell, box, array, SDB_Scanner::kClipDefault), 0);
    EXPECT_EQ(db.ClipAreaCross(&any, &layerCell, &typeCell, box, array, SDB_Scanner::kClipDefault | SDB_Scanner::kClipErased), 1);
}

TEST_F(SdbQuery, FilledPolygonGivesOneItemAndOpenPathOnePerRun)
{
    CVC_Array array;
    array.Init(sizeof(ODB_PolyCrossIter), 16);
    // The left side of the polygon lies exactly on the box's right side, x = 100. Touching is
    // enough, and the segments that meet there still give one item covering corners 0 to 4.
    DB_Poly* filled = make({{100, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 0}});
    filled->SetFilledFlag(1);
    EXPECT_EQ(SDB_Scanner::ClipPoly(ODB_GeomIter(filled->node), SYS_Box(0, 0, 100, 50), array), 1);
    EXPECT_EQ(items(array), (std::vector<Item>{{filled, 0, 4}}));

    // Empties the array so that the next comparison sees only the items of the path.
    array.SetCount(0);
    // Down through the box, far right, back up through it.
    DB_Poly* path = make({{10, 200}, {10, -200}, {500, -200}, {500, 200}, {20, 200}, {20, -100}});
    EXPECT_EQ(SDB_Scanner::ClipPoly(ODB_GeomIter(path->node), SYS_Box(0, 0, 100, 100), array), 2);
    EXPECT_EQ(items(array), (std::vector<Item>{{path, 0, 1}, {path, 4, 5}}));
}

TEST_F(SdbQuery, FilterChoosesLayersAndNearestIsTheNearer)
{
    DBD_GeomParent* a = owner();
    DBD_GeomParent* b = owner();
    a->SetGeometry(*make({{0, 50'000}, {100'000, 50'000}}, 1), 1, 0);
    b->SetGeometry(*make({{0, -20'000}, {100'000, -20'000}}, 2), 2, 0);
    int32_t* layerCell = nullptr;
    int32_t* typeCell = nullptr;
    CVC_Array array;
    SYS_Box all(-1'000'000, -1'000'000, 1'000'000, 1'000'000);
    DBS_SelFilter any(-1, &layerCell, -1, &typeCell);
    EXPECT_EQ(db.ClipAreaCross(&any, &layerCell, &typeCell, all, array, SDB_Scanner::kClipDefault), 2);
    // Only the second figure was given layer 2, so the first must drop out although the box covers
    // both.
    DBS_SelFilter two(2, &layerCell, -1, &typeCell);
    EXPECT_EQ(db.ClipAreaWindow(&two, &layerCell, &typeCell, all, array), 1);
    EXPECT_EQ(items(array), (std::vector<Item>{{b->GetGeometry(), 0, 1}}));
    DBS_SelFilter otherType(-1, &layerCell, 2, &typeCell);
    EXPECT_EQ(db.ClipAreaCross(&otherType, &layerCell, &typeCell, all, array, SDB_Scanner::kClipDefault), 0);

    ODB_PolyCrossIter it;
    int32_t layer = -1, type = -1, found = -1;
    SYS_Point nearest;
    // The figures lie 50,000 units above and 20,000 below the point. With kSysNoCoord as the reach
    // the nearer one is found; a reach of 10,000 further down stops short of both.
    ASSERT_EQ(db.GetNearPoly(&any, &layerCell, &typeCell, SYS_Point(50'000, 0), kSysNoCoord, &it, &layer, &type,
                             &nearest, &found),
              1);
    EXPECT_EQ(it.GetParent(), b->GetGeometry());
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(type, kQueryType);
    EXPECT_EQ(found, 20'000);
    EXPECT_EQ(nearest, SYS_Point(50'000, -20'000));

    // A value no layer here has, so a write to the output by the unsuccessful query would show.
    layer = 77;
    EXPECT_EQ(db.GetNearPoly(&any, &layerCell, &typeCell, SYS_Point(50'000, 0), 10'000, &it, &layer, &type,
                             &nearest, &found),
              0);
    EXPECT_EQ(layer, 77) << "nothing found leaves the outputs";
    EXPECT_EQ(it.GetParent(), b->GetGeometry());

    ODB_PolyCrossIter hit;
    EXPECT_EQ(db.ClipSegment(&any, &layerCell, &typeCell, SYS_Box(-10, -30'000, 10, -10'000), &hit), 1);
    EXPECT_EQ(hit.GetParent(), b->GetGeometry());
    // This box lies across the segment but holds neither of its ends, so the corner query finds
    // nothing where a segment query would. The next box surrounds the end at (100,000, 50,000),
    // corner 1 of the other figure.
    EXPECT_EQ(db.ClipCorner(&any, &layerCell, &typeCell, SYS_Box(40, -30'000, 60, -10'000), &hit), 0);
    EXPECT_EQ(db.ClipCorner(&any, &layerCell, &typeCell, SYS_Box(99'990, 49'990, 100'010, 50'010), &hit), 1);
    EXPECT_EQ(hit.GetCurentId(), 1);
}

TEST_F(SdbQuery, SketchMovesFromTheXorList)
{
    DBD_GeomHdr* a = DB_Poly::CreateTemp(2, 0);
    DBD_GeomHdr* b = DB_Poly::CreateTemp(2, 0);
    db.AddXORSketch(a);
    db.AddXORSketch(b);
    // Adding to the sketch list must also take the figure out of the XOR list, flags included,
    // leaving b there alone.
    db.AddSketch(a);
    EXPECT_FALSE(a->flags & DBD_GeomHdr::kXorSketch);
    EXPECT_TRUE(a->flags & DBD_GeomHdr::kSketch);
    EXPECT_EQ(db.GetNextSketch(nullptr), a);
    EXPECT_EQ(db.GetNextXORSketch(nullptr), b);
    EXPECT_EQ(db.GetNextXORSketch(b), nullptr);
    db.RemoveSketch(a);
    EXPECT_EQ(db.GetNextSketch(nullptr), nullptr);
    a->Delete();
    // This figure is still in the XOR list when it is deleted, and deletion has to unlink it, or
    // the list would keep leading to it.
    b->Delete();
    EXPECT_EQ(db.GetNextXORSketch(nullptr), nullptr);
}

// 10,000 polygons and circles on three layers: every box query and nearest query equals the
// brute-force answer, before and after 1,000 random edits.
TEST_F(SdbQuery, BoxAndNearestQueriesEqualBruteForce)
{
    runBoxAndNearest(49, false);
}

TEST_F(SdbQuery, IndexedBoxAndNearestQueriesEqualBruteForce)
{
    runBoxAndNearest(50, true);
}

void SdbQuery::runBoxAndNearest(unsigned seed, bool indexed)
{
    // The index type is set before the scanners are initialised. The check for a scan matters
    // because without an index the queries would still answer correctly and this variant would
    // test nothing new.
    if (indexed) {
        objects.scanType = SDB_ScanType(1);
        db.InitializeScanner(0);
        ASSERT_NE(db.GetLayer(1)->GetScanner(kQueryType)->GetScan(), nullptr);
    }
    std::mt19937 rng(seed);
    // Gives a multiple of 10 from -span / 2 up to, but not including, span / 2: a span of 100
    // gives -50 to 40.
    auto coordinate = [&](int32_t span) { return int32_t(rng() % uint32_t(span / 10)) * 10 - span / 2; };
    auto randomGeometry = [&](bool temp) -> DBD_GeomHdr* {
        SYS_Point c(coordinate(100'000'000), coordinate(100'000'000));
        // About one figure in five is a circle, with a radius from 1,000 to 100,990; the rest are
        // polygons of 2 to 6 random corners within 200,000 units of the chosen point.
        if (rng() % 5 == 0) {
            int32_t r = 1000 + coordinate(100'000) + 50'000;
            return temp ? static_cast<DBD_GeomHdr*>(DB_Circle::CreateTemp(c, r))
                        : DB_Circle::Create(int32_t(rng() % 3), c, r, 0);
        }
        int32_t n = 2 + int32_t(rng() % 5);
        std::vector<SYS_Point> pts;
        for (int32_t i = 0; i < n; ++i)
            pts.emplace_back(c.x + coordinate(400'000), c.y + coordinate(400'000));
        // Some polygons are closed by repeating the first corner. Filling is decided separately
        // below, so filled outlines that are left open occur too.
        if (rng() % 3 == 0)
            pts.push_back(pts.front());
        DB_Poly* p = temp ? DB_Poly::CreateTemp(int32_t(pts.size()), 0)
                          : DB_Poly::Create(int32_t(pts.size()), int32_t(rng() % 3), pts.data(), 0, 0);
        if (temp)
            p->SetTemp(int32_t(pts.size()), pts.data());
        if (rng() % 7 == 0)
            p->SetFilledFlag(1);
        // Widths run from 20,000 to 59,980 in steps of 20, so half a width is again a multiple of
        // 10.
        if (rng() % 4 == 0)
            p->GetWidth() = 2 * coordinate(20'000) + 40'000;
        return p;
    };
    for (int i = 0; i < 10'000; ++i) {
        DBD_GeomHdr* g = randomGeometry(false);
        owner()->SetGeometry(*g, 0, 0);
    }
    size_t reported = 0;
    // A failed ASSERT leaves only this lambda, so the later stages still run and report under
    // their own name.
    auto check = [&](const char* when) {
        int32_t* layerCell = nullptr;
        int32_t* typeCell = nullptr;
        DBS_SelFilter any(-1, &layerCell, -1, &typeCell);
        CVC_Array array;
        for (int q = 0; q < 40; ++q) {
            // The offset of 5 puts box sides between the multiples of 10 used for corners and half
            // widths. No side can then coincide with a corner or an upright or level edge, and the
            // comparison does not hang on borderline rounding.
            SYS_Point c(coordinate(100'000'000) + 5, coordinate(100'000'000) + 5);
            int32_t w = 10 * int32_t(rng() % 300'000), h = 10 * int32_t(rng() % 300'000);
            SYS_Box box(c.x, c.y, c.x + w, c.y + h);
            // The array is not cleared between boxes, so the query itself has to start a new
            // answer each time.
            db.ClipAreaCross(&any, &layerCell, &typeCell, box, array, SDB_Scanner::kClipDefault);
            ASSERT_EQ(items(array), bruteBox(box)) << when << " box " << q;
            reported += size_t(array.GetCount());
        }
        for (int q = 0; q < 40; ++q) {
            SYS_Point p(coordinate(100'000'000) + 5, coordinate(100'000'000) + 5);
            double best = 1e300;
            for (DBD_GeomParent* own : owners)
                if (DBD_GeomHdr* g = own->GetGeometry())
                    best = std::min(best, distanceTo(g, p));
            ODB_PolyCrossIter it;
            int32_t found = 0;
            ASSERT_EQ(db.GetNearPoly(&any, &layerCell, &typeCell, p, kSysNoCoord, &it, nullptr, nullptr, nullptr, &found),
                      1);
            // Beyond 38,100 units the reported distance must match the true minimum to within one
            // unit. The figure is judged by its distance and not its identity, so either of two
            // equally near ones passes. Closer in, any figure within 38,100 units is accepted.
            if (best > 38'100) {
                EXPECT_NEAR(found, best, 1.0) << when << " point " << q;
                EXPECT_NEAR(distanceTo(it.GetParent(), p), best, 1e-6);
            } else {
                EXPECT_LE(found, 38'100);
            }
        }
    };
    check("built");
    // Each edit picks an owner at random and replaces its geometry, deletes it, moves it or
    // changes the layer. An owner may be picked after its geometry was deleted, hence the null
    // test before moving.
    for (int e = 0; e < 1'000; ++e) {
        DBD_GeomParent* own = owners[rng() % owners.size()];
        switch (rng() % 4) {
        case 0:
            own->SetGeometry(*randomGeometry(true), int32_t(rng() % 3), 0);
            break;
        case 1:
            own->DeleteGeometry();
            break;
        case 2:
            if (DBD_GeomHdr* g = own->GetGeometry()) {
                ODB_PolyGeomIter it(g->node);
                it.Move(SYS_Point(coordinate(1'000'000), coordinate(1'000'000)));
            }
            break;
        default:
            own->SetLayerNumber(int32_t(rng() % 3));
            break;
        }
    }
    check("edited");
    // Garbage collection moves the headers the index holds.
    db.CollectGarbage();
    check("collected");
    // Two empty answers also compare equal, so a minimum number of reported items shows that the
    // boxes really met something.
    EXPECT_GT(reported, 100u) << "the boxes meet geometry";
    if (indexed)
        for (int32_t layer = 0; layer < 3; ++layer) {
            // Shows that the index survived the edits and is still filled. Had it been dropped,
            // the queries could have gone on giving right answers without it.
            SAS_Scan* scan = db.GetLayer(layer)->GetScanner(kQueryType)->GetScan();
            ASSERT_NE(scan, nullptr) << "the index was kept";
            EXPECT_EQ(scan->LoadMode(), 1);
            EXPECT_GT(scan->Items().size(), 1000u);
            EXPECT_EQ(scan->HasListData(), 1);
        }
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

} // namespace

namespace {

// An object that answers query text through its interface node and remembers being lit.
struct QueryState {
    // The state is kept outside the nodes because the controller makes a new node for each
    // request, and the highlight has to last from one query to the next.
    bool lit = false;
    int redraws = 0;
};

class QueryNode : public DBR_IntNode {
public:
    explicit QueryNode(QueryState& state) : state_(state) {}
    int GetQueryInfo(SYS_String* text) override
    {
        *text = "U1";
        return 1;
    }
    // Reports the highlight as bit 0x8000 and no other flag. This is how a second query can learn
    // that the object is already lit.
    uint32_t ProcessGetGraFlag(int32_t) override { return state_.lit ? 0x8000u : 0u; }
    int ProcessGraFlag(uint32_t flag, int on, int32_t) override
    {
        // Other flags are accepted with the same result but change nothing.
        if (flag == 0x8000)
            state_.lit = on != 0;
        return 1;
    }
    void ProcessRedraw(int32_t, SYS_Box*) override { ++state_.redraws; }

private:
    QueryState& state_;
};

class QueryCtl : public TestObjCtl {
public:
    QueryCtl(DBS_Database* db, int32_t type, QueryState& state) : TestObjCtl(db, type), state_(state) {}
    void GetContainer(const DBD_GeomParent*, ODB_Container* container) const override
    {
        *container = *new QueryNode(state_);
    }
    // The lookup by name knows one object. For any other name it returns 0 and leaves the
    // container untouched.
    int GetContainer(SYS_String name, ODB_Container* container) const override
    {
        if (name != SYS_String("U1"))
            return 0;
        *container = *new QueryNode(state_);
        return 1;
    }

private:
    QueryState& state_;
};

TEST(SdbQueryInfo, NearestObjectSaysWhatItIsAndIsLitOnce)
{
    TestDatabase db(3, 3, 1);
    SDB::SetDefaultDB(&db);
    QueryState state;
    {
        // The inner block ends the controller's life while the database it was built on still
        // exists and is still the default.
        QueryCtl objects(&db, 1, state);
        auto* own = new (&objects.CreateObject(1)->owner) DBD_GeomParent();
        std::vector<SYS_Point> c{{0, 0}, {1000, 0}};
        own->SetGeometry(*DB_Poly::Create(2, 1, c.data(), 0, 0), 1, 0);
        int32_t* layerCell = nullptr;
        int32_t* typeCell = nullptr;
        DBS_SelFilter any(-1, &layerCell, -1, &typeCell);
        SYS_String text;
        // The point is 10 units from the segment and the reach is 100, so the object is found, lit
        // and redrawn once. From (500, 500) the segment is 500 units away and the query returns 0.
        EXPECT_EQ(db.GetQueryInfo(&any, &layerCell, &typeCell, SYS_Point(500, 10), 100, 0, &text), 1);
        EXPECT_EQ(text, SYS_String("U1"));
        EXPECT_TRUE(state.lit);
        EXPECT_EQ(state.redraws, 1);
        EXPECT_EQ(db.GetQueryInfo(&any, &layerCell, &typeCell, SYS_Point(500, 10), 100, 0, &text), 1);
        EXPECT_EQ(state.redraws, 1) << "lit already: nothing redrawn";
        EXPECT_EQ(db.GetQueryInfo(&any, &layerCell, &typeCell, SYS_Point(500, 500), 100, 0, &text), 0);

        ODB_Container found;
        // Two names have to match: first that of the controller, then that of the object. The last
        // call has a valid object name but no controller called Other, and fails.
        EXPECT_EQ(db.GetContainerByName(SYS_String("Test Objects"), SYS_String("U1"), &found), 1);
        EXPECT_TRUE(found.IsValid());
        EXPECT_EQ(db.GetContainerByName(SYS_String("Other"), SYS_String("U1"), &found), 0);
        // The geometry is removed while the controller that holds its owner is still alive.
        own->DeleteGeometry();
    }
    SDB::SetDefaultDB(nullptr);
}

} // namespace
