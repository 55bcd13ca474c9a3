/*
 * Drives the geometry iterators over polygons and circles and checks both where they stand and
 * what they do to the geometry. A test builds a shape in the fixture's default database, binds an
 * iterator to its node, and then reads the corners and arcs back from the shape, since the
 * iterators edit it in place. An arc belongs to the corner where its segment starts, and a
 * positive radius runs counterclockwise from there to the next corner. The polygon iterator comes
 * first, then the generic one that also walks circles; the crossing variants limit either to a
 * range of corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_arcmath.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra_test_support.h"

namespace {

class SdbIter : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // The factory is given no database, so this relies on the default one that SetUp has set.
    DB_Poly* make(std::vector<SYS_Point> corners)
    {
        return DB_Poly::Create(static_cast<int32_t>(corners.size()), 1, corners.data(), 0, 0);
    }
    DB_Poly* makeTemp(std::vector<SYS_Point> corners)
    {
        DB_Poly* poly = DB_Poly::CreateTemp(static_cast<int32_t>(corners.size()), 0);
        poly->SetTemp(static_cast<int32_t>(corners.size()), corners.data());
        return poly;
    }
    // Copies the corners by value, so one comparison covers count, order and coordinates. Arcs are
    // not included and need checks of their own.
    std::vector<SYS_Point> corners(DBD_GeomHdr* header)
    {
        std::vector<SYS_Point> out;
        for (int32_t i = 0; i < header->GetPointCount(); ++i)
            out.emplace_back(header->GetPoint(i)->x, header->GetPoint(i)->y);
        return out;
    }
    std::string dump(const ODB_PolyGeomIter& it)
    {
        char buffer[4096] = {};
        // One byte less than the buffer is offered to the stream, so the zeroed last byte always
        // ends the text.
        std::FILE* file = fmemopen(buffer, sizeof buffer - 1, "w");
        it.DumpObject(file);
        // Closing flushes the stream; the text must be in the buffer before it is turned into a
        // string.
        std::fclose(file);
        return buffer;
    }

    TestDatabase db{3, 3, 1};
};

TEST_F(SdbIter, NavigationStopsAtTheEnds)
{
    DB_Poly* poly = make({{0, 0}, {10, 0}, {10, 10}});
    ODB_PolyGeomIter it(poly->node);
    EXPECT_EQ(it.GetFirst(), 1);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.GetNext(), 1);
    // A failed step leaves the iterator on the last corner, id 2, and doesn't invalidate it.
    EXPECT_EQ(it.GetNext(), 0);
    EXPECT_EQ(it.GetCurentId(), 2);
    it.GetFirst();
    // Three corners make two segments, so one step succeeds and the next fails, leaving the
    // iterator on corner 1, where the last segment starts.
    EXPECT_EQ(it.GetNextSeg(), 1);
    EXPECT_EQ(it.GetNextSeg(), 0);
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(it.IsLastSeg(), 1);
    int32_t id = -1;
    EXPECT_EQ(it.GetNextId(&id), 1);
    EXPECT_EQ(id, 2);
}

TEST_F(SdbIter, EmptyPolygonTakesItsFirstCornerAtIndexZero)
{
    DB_Poly* poly = DB_Poly::Create(4, 1, 0, 0);
    // Leaves a polygon without corners, on which GetFirst fails and the iterator is invalid until
    // a corner is added.
    poly->DeleteAllData();
    ODB_PolyGeomIter it(poly->node);
    EXPECT_EQ(it.GetFirst(), 0);
    EXPECT_EQ(it.IsValid(), 0);
    it.AddCrnToTail(SYS_Point(5, 5));
    EXPECT_EQ(it.IsValid(), 1);
    EXPECT_EQ(it.GetCurentId(), 0);
    EXPECT_EQ(it.IsFirst(), 1);
    EXPECT_EQ(it.IsLast(), 1);
    EXPECT_EQ(corners(poly), std::vector<SYS_Point>({{5, 5}}));
}

TEST_F(SdbIter, InsertionsKeepTheCurrentCorner)
{
    DB_Poly* poly = make({{0, 0}, {10, 0}, {20, 0}});
    ODB_PolyGeomIter it(poly->node);
    it.GoTo(1);
    // The new corner takes index 1 and pushes (10, 0) to index 2. The iterator's id goes from 1 to
    // 2 with it, so it still stands on the same corner.
    it.InsBefore(SYS_Point(5, 5));
    EXPECT_EQ(it.GetCurentId(), 2);
    int32_t last = 0;
    it.GetLastId(&last);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(poly->GetCorner(1), SYS_Point(5, 5));

    it.GoTo(2); // (20, 0), the last
    // The corner goes behind the end of the current segment, at id + 2: the segment from index 2
    // ends at (20, 0) on index 3, so (30, 0) lands at 4.
    it.InsAfterSeg(SYS_Point(30, 0));
    it.GoTo(3);
    // Here id + 2 is 5, equal to the count of five corners, so the new corner is appended.
    it.InsAfterSeg(SYS_Point(40, 0)); // on the last corner: clamped to the count
    EXPECT_EQ(corners(poly), std::vector<SYS_Point>({{0, 0}, {5, 5}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
}

TEST_F(SdbIter, DelAfterSegMergesSegmentsAndCanStandBeforeTheFirst)
{
    DB_Poly* poly = make({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    ODB_PolyGeomIter it(poly->node);
    it.GoTo(2);
    // The iterator steps back to id 1, so that a loop calling GetNextSeg comes to id 2 again and
    // sees the changed segment, which now ends at (4, 0) and not at (3, 0).
    it.DelAfterSeg();
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(it.GetNextSeg(), 1);
    EXPECT_EQ(it.GetCurentId(), 2);
    int32_t next = 0;
    it.GetNextId(&next);
    EXPECT_EQ(poly->GetCorner(next), SYS_Point(4, 0));

    it.GetFirst();
    // Stepping back from id 0 puts the iterator before the first corner. It still counts as valid,
    // but a loop has to call GetNext, which gives id 0, before it reads a corner.
    it.DelAfterSeg();
    EXPECT_EQ(it.IsValid(), 1);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.GetCurentId(), 0);
}

TEST_F(SdbIter, DelCrnOnTheLastAndOnTheOnlyCorner)
{
    DB_Poly* poly = make({{0, 0}, {1, 0}, {2, 0}});
    ODB_PolyGeomIter it(poly->node);
    it.GetFirst();
    it.GetLast();
    // Deleting the last corner moves the iterator to the new last one, from id 2 to 1. With the
    // only corner gone, as below, there is nowhere to stand and it becomes invalid.
    it.DelCrn();
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(it.IsLast(), 1);
    DB_Poly* single = make({{7, 7}});
    ODB_PolyGeomIter one(single->node);
    one.DelCrn();
    EXPECT_EQ(one.IsValid(), 0);
    EXPECT_EQ(single->GetPointCount(), 0);
}

TEST_F(SdbIter, SegmentTypeCodes)
{
    // Code 0 means too short for the limit of 4 in both directions. Codes 2 to 5 run along an
    // axis, 6 to 9 along an exact diagonal and 10 to 13 in other directions, by the signs of dx
    // and dy. The limit doesn't flatten a slant: (10, -3) gives 10 and not 2, although its dy is
    // below 4.
    const struct {
        int32_t dx, dy, code;
    } cases[] = {{3, 2, 0},   {10, 0, 2},  {-10, 0, 3}, {0, -10, 4}, {0, 10, 5},   {10, -10, 6}, {-10, -10, 7},
                 {10, 10, 8}, {-10, 10, 9}, {10, -3, 10}, {-10, -3, 11}, {10, 3, 12}, {-10, 3, 13}, {3, 0, 0}};
    for (const auto& c : cases) {
        DB_Poly* poly = make({{0, 0}, {c.dx, c.dy}});
        ODB_PolyGeomIter it(poly->node);
        EXPECT_EQ(it.GetSegType(4), c.code) << c.dx << "," << c.dy;
    }
    // An arc gives code 1 whatever the direction of its chord, and asking backwards from its end
    // corner gives the same code.
    DB_Poly* arc = make({{0, -100}, {0, 100}});
    arc->InsertArc(0, SYS_Point(0, 0), 100);
    ODB_PolyGeomIter it(arc->node);
    EXPECT_EQ(it.GetSegType(4), 1);
    it.GetNext();
    EXPECT_EQ(it.GetPrevSegType(4), 1);
}

TEST_F(SdbIter, CrossingRangeCountsFromItsFirstCorner)
{
    std::vector<SYS_Point> pts;
    for (int i = 0; i < 10; ++i)
        pts.emplace_back(i * 10, 0);
    DB_Poly* poly = make(pts);
    ODB_PolyCrossIter it;
    it = ODB_PolyGeomIter(poly->node);
    it.Invalidate();
    // The iterator was invalidated just before, and setting the first corner of the range makes it
    // stand there, on id 3.
    it.SetBegId(3);
    it.SetEndId(5);
    EXPECT_EQ(it.GetCurentId(), 3);
    EXPECT_EQ(it.GetFirst(), 1);
    EXPECT_EQ(it.GetCurentId(), 3);
    EXPECT_EQ(it.GetLast(), 1);
    EXPECT_EQ(it.GetCurentId(), 5);
    // GoTo counts from the start of the range while GetCurentId gives the polygon's own index: 3 +
    // 1 is 4. GoTo(3) would reach 6, past the end at 5, and fails.
    EXPECT_EQ(it.GoTo(1), 1);
    EXPECT_EQ(it.GetCurentId(), 4);
    EXPECT_EQ(it.GoTo(3), 0);
    // An end before the beginning at 3 leaves an empty range, which makes the iterator invalid.
    it.SetEndId(2);
    EXPECT_EQ(it.IsValid(), 0);

    ODB_PolyCrossIter from5;
    from5 = ODB_PolyGeomIter(poly->node);
    from5.SetBegId(5);
    // With no end set, the count still starts at the range's first corner: 5 + 2 is 7.
    EXPECT_EQ(from5.GoTo(2), 1);
    EXPECT_EQ(from5.GetCurentId(), 7);
}

TEST_F(SdbIter, ArcCornerAtTheTailAndArcAccess)
{
    DB_Poly* poly = make({{100, 0}});
    ODB_PolyGeomIter it(poly->node);
    // The arc is stored on corner 0, the old tail, where its segment starts, and not on the corner
    // being added. That is why IsArc is 0 on corner 1 while IsPrevArc is 1.
    it.AddArcCrnToTail(SYS_Point(0, 0), -100, SYS_Point(-100, 0));
    EXPECT_EQ(it.GetArcCount(), 1);
    EXPECT_EQ(it.HasArcs(), 1);
    it.GetFirst();
    SYS_Point centre;
    int32_t radius = 0;
    ASSERT_EQ(it.GetArc(&centre, &radius), 1);
    EXPECT_EQ(radius, -100);
    it.GetNext();
    EXPECT_EQ(it.IsArc(), 0);
    EXPECT_EQ(it.IsPrevArc(), 1);
    // From corner 1, whose own segment carries no arc, -1 reaches the arc on corner 0; 2 leads
    // past the two corners and returns 0.
    EXPECT_EQ(it.GetArc(-1, &centre, &radius), 1);
    EXPECT_EQ(it.GetArc(2, &centre, &radius), 0);
}

TEST_F(SdbIter, SetPointAfterACheckpointMovesTheBlockButKeepsTheCorner)
{
    TestObjCtl objects(&db, 1);
    TestObject* object = objects.CreateObject(1);
    DB_Poly* poly = make({{0, 0}, {10, 0}, {10, 10}});
    Test_AttachGeometry(db, *object, poly);
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("one"));
    // A raw data pointer goes stale at the first change after a checkpoint, because SetPoint then
    // writes to another block. The iterator keeps id 1 and reads the new value, and the old corner
    // stays available for Undo.
    DBD_GeomData* before = poly->GetDataPtr();
    ODB_PolyGeomIter it(poly->node);
    it.GoTo(1);
    it.SetPoint(SYS_Point(11, 1));
    EXPECT_NE(poly->GetDataPtr(), before);
    SYS_Point p;
    it.GetPoint(&p);
    EXPECT_EQ(p, SYS_Point(11, 1));
    EXPECT_EQ(it.GetCurentId(), 1);
    db.Undo(1);
    EXPECT_EQ(poly->GetCorner(1), SYS_Point(10, 0));
    db.EnableDBUndo(0);
}

// The monotone split: each case gives the arc, the expected count and the arcs left on the pieces.
TEST_F(SdbIter, MakeMonoArcsTable)
{
    // Cuts fall where the circle is furthest left or right. In the third row the arc runs
    // counterclockwise from (-70, 70) under the centre to (70, 70), passing both (-100, 0) and
    // (100, 0), so it gets two cuts; the fourth row takes the short way over the top and needs
    // none. In the last two rows a piece only 2 wide in x loses its arc and becomes straight.
    const struct {
        SYS_Point p0, p1, c;
        int32_t r;
        int result;
        std::vector<SYS_Point> corners;
        std::vector<int> arcs; // which corners carry an arc afterwards
    } cases[] = {
        {{-100, 0}, {100, 0}, {0, 0}, 100, 0, {{-100, 0}, {100, 0}}, {0}},
        {{0, -100}, {0, 100}, {0, 0}, 100, 1, {{0, -100}, {100, 0}, {0, 100}}, {0, 1}},
        {{-70, 70}, {70, 70}, {0, 0}, 100, 2, {{-70, 70}, {-100, 0}, {100, 0}, {70, 70}}, {0, 1, 2}},
        {{-70, 70}, {70, 70}, {0, 0}, -100, 0, {{-70, 70}, {70, 70}}, {0}},
        {{1, 100}, {3, 100}, {2, 0}, -100, 0, {{1, 100}, {3, 100}}, {}},
        {{0, -100}, {98, 20}, {0, 0}, 100, 1, {{0, -100}, {100, 0}, {98, 20}}, {0}},
    };
    for (const auto& c : cases) {
        DB_Poly* poly = make({c.p0, c.p1});
        poly->InsertArc(0, c.c, c.r);
        ODB_PolyGeomIter it(poly->node);
        EXPECT_EQ(it.MakeMonoArcs(), c.result);
        EXPECT_EQ(corners(poly), c.corners);
        std::vector<int> arcs;
        for (int32_t i = 0; i < poly->GetPointCount(); ++i)
            if (poly->GetArc(i))
                arcs.push_back(i);
        EXPECT_EQ(arcs, c.arcs);
        // Cuts are inserted behind corner 0, so the id of the last piece's first corner equals the
        // number of cuts: after two cuts the iterator stands on corner 2.
        if (c.result) {
            EXPECT_EQ(it.GetCurentId(), c.result);
        }
    }
}

// Random arcs, split and then sampled: every arc piece runs one way in x, lies on the old circle,
// and the pieces join the old ends.
TEST_F(SdbIter, MonoArcPiecesAreXMonotoneBySampling)
{
    // The fixed seed makes a failing trial number reproducible.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(-100000, 100000);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    int cuts = 0, pieces = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SYS_Point c(coord(rng), coord(rng));
        int32_t r = 100 + coord(rng) % 50000;
        // The remainder may be negative; the absolute value plus 10 keeps the radius between 10
        // and 50109.
        r = std::abs(r) + 10;
        double a0 = angle(rng), a1 = angle(rng);
        if (trial % 5 == 0)
            a0 = 0; // an end on the centre line
        // Rounding to whole units moves the ends slightly off the circle, so the splitter has to
        // cope with inexact arcs.
        SYS_Point p0(Sys_RoundToInt32(c.x + r * std::cos(a0)), Sys_RoundToInt32(c.y + r * std::sin(a0)));
        SYS_Point p1(Sys_RoundToInt32(c.x + r * std::cos(a1)), Sys_RoundToInt32(c.y + r * std::sin(a1)));
        // Equal ends after rounding leave no chord to tell the arc by, so the trial is skipped.
        if (p0 == p1)
            continue;
        // Odd trials run counterclockwise and even ones clockwise.
        int32_t sr = trial % 2 ? r : -r;
        DB_Poly* poly = make({p0, p1});
        poly->InsertArc(0, c, sr);
        ODB_PolyGeomIter it(poly->node);
        it.MakeAllMonoArcs();
        // The two original ends are taken off, which leaves the corners that the split inserted.
        cuts += poly->GetPointCount() - 2;
        ASSERT_EQ(poly->GetCorner(0), p0);
        ASSERT_EQ(poly->GetCorner(poly->GetPointCount() - 1), p1);
        for (int32_t i = 0; i + 1 < poly->GetPointCount(); ++i) {
            DBD_GeomArc* arc = poly->GetArc(i);
            SYS_Point a = poly->GetCorner(i), b = poly->GetCorner(i + 1);
            if (!arc) {
                EXPECT_LE(std::abs(a.x - b.x), 3) << "a straightened piece is narrow, trial " << trial;
                continue;
            }
            // Pieces keep the signed radius, and with it the direction of the original arc.
            EXPECT_EQ(arc->radius, sr);
            ++pieces;
            // The sweep is measured from the piece's start, so 64 equal steps of it lead from a to
            // b along the arc.
            double sweep = Sdb_ArcSweep(a, b, SYS_Point(arc->x, arc->y), arc->radius);
            double start = std::atan2(double(a.y) - arc->y, double(a.x) - arc->x);
            double previous = a.x;
            int direction = 0;
            for (int k = 1; k <= 64; ++k) {
                double t = start + sweep * k / 64;
                double x = arc->x + std::abs(arc->radius) * std::cos(t);
                // Moves of up to a millionth of a unit count as no step, so floating-point noise
                // near a turning point sets no direction.
                int step = x > previous + 1e-6 ? 1 : x < previous - 1e-6 ? -1 : 0;
                if (step && direction && step != direction) {
                    // Only rounding at the ends of a piece may turn back, by less than a unit.
                    EXPECT_LT(std::abs(x - previous), 1.0) << "trial " << trial << " piece " << i;
                }
                // The first real step fixes the direction of the piece, and later steps are
                // compared with it.
                if (step)
                    direction = direction ? direction : step;
                previous = x;
            }
        }
    }
    // Guards against a test that passes without testing: without enough cuts and arc pieces the
    // checks above would hardly run.
    EXPECT_GT(cuts, 200);
    EXPECT_GT(pieces, 300);
}

TEST_F(SdbIter, YAtAnXOnLinesAndArcs)
{
    int32_t lo = 0, hi = 0;
    ODB_PolyGeomIter line(make({{0, 0}, {10, 10}})->node);
    // The result says how many values were found: 0 when the segment doesn't reach this x, 1 with
    // the value in lo, 2 with a range from lo to hi.
    EXPECT_EQ(line.GetYMinMax_for_x(5, &lo, &hi), 1);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(line.GetYMinMax_for_x(0, &lo, &hi), 1);
    EXPECT_EQ(lo, 0);
    ODB_PolyGeomIter vertical(make({{3, 0}, {3, 8}})->node);
    // The whole segment lies at x = 3, so there is no single y, and both ends are returned.
    EXPECT_EQ(vertical.GetYMinMax_for_x(3, &lo, &hi), 2);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 8);
    EXPECT_EQ(vertical.GetYMinMax_for_x(11, &lo, &hi), 0);
    DB_Poly* upper = make({{100, 0}, {-100, 0}});
    upper->InsertArc(0, SYS_Point(0, 0), 100);
    ODB_PolyGeomIter arc(upper->node);
    // On a radius of 100 the height at x = 60 is the root of 10000 - 3600, which is 80. At x = 2
    // it is about 99.98 and rounds to 100.
    EXPECT_EQ(arc.GetYMinMax_for_x(60, &lo, &hi), 1);
    EXPECT_EQ(lo, 80);
    EXPECT_EQ(arc.GetYMinMax_for_x(2, &lo, &hi), 1);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(arc.GetYMinMax_for_x(103, &lo, &hi), 0);
    EXPECT_EQ(arc.GetYMinMax_for_x(110, &lo, &hi), 0);
}

TEST_F(SdbIter, ExtentsTakeArcsAtTheirTrueReach)
{
    // The negative radius counts by its size: 10 - 5 and 10 + 5 in x, 20 - 5 and 20 + 5 in y.
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(10, 20), -5, 0);
    ODB_PolyGeomIter c(circle->node);
    SYS_Box box;
    c.GetExtents(&box, 0);
    EXPECT_EQ(box, SYS_Box(5, 15, 15, 25));
    DB_Poly* half = make({{100, 0}, {-100, 0}});
    // Both corners lie at y = 0, so the height of 100 can come from the arc alone.
    half->InsertArc(0, SYS_Point(0, 0), 100);
    ODB_PolyGeomIter it(half->node);
    SYS_Box arcBox;
    it.GetExtents(&arcBox, 0);
    EXPECT_EQ(arcBox, SYS_Box(-100, 0, 100, 100));
    // The sign is changed directly in the arc, and the next call must follow it to the other side
    // of the chord.
    half->GetArc(0)->radius = -100; // the lower half
    SYS_Box lower;
    it.GetExtents(&lower, 0);
    EXPECT_EQ(lower, SYS_Box(-100, -100, 100, 0));
}

TEST_F(SdbIter, PointOnSegmentAndArcValidity)
{
    ODB_PolyGeomIter line(make({{0, 0}, {100, 0}})->node);
    // 0 is a miss, 1 a hit near the start, 2 one along the segment and 3 one near the end. The
    // ends reach further than the tolerance passed: (3, 4) is 5 away from the start and still hits
    // with 2.
    EXPECT_EQ(line.IsPointInSeg(SYS_Point(3, 4), 2), 1);
    EXPECT_EQ(line.IsPointInSeg(SYS_Point(50, 5), 2), 0);
    EXPECT_EQ(line.IsPointInSeg(SYS_Point(50, 0), 2), 2);
    EXPECT_EQ(line.IsPointInSeg(SYS_Point(98, 1), 2), 3);
    const struct {
        int32_t endX, radius, valid;
    } cases[] = {{101, 100, 1}, {102, 100, 0}, {102, -100, 1}};
    for (const auto& c : cases) {
        DB_Poly* poly = make({{100, 0}, {0, c.endX}});
        poly->InsertArc(0, SYS_Point(0, 0), c.radius);
        ODB_PolyGeomIter it(poly->node);
        EXPECT_EQ(it.IsArcValid(), c.valid) << c.endX << " " << c.radius;
    }
}

TEST_F(SdbIter, DumpWritesOneLinePerSegment)
{
    ODB_PolyGeomIter tri(make({{0, 0}, {10, 0}, {0, 10}, {0, 0}})->node);
    // Four corners give three lines, as the last corner starts no segment. The tab and the space
    // before each line end belong to the expected text.
    EXPECT_EQ(dump(tri), "SEG 0\t(0,0 10,0) \nSEG 1\t(10,0 0,10) \nSEG 2\t(0,10 0,0) \n");
    ODB_PolyGeomIter none;
    EXPECT_EQ(dump(none), "Invalid or Empty segment\n");
}

TEST_F(SdbIter, MovingARunTakesItFromTheSource)
{
    DB_Poly* source = make({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    source->InsertArc(2, SYS_Point(2, 5), 5);
    DB_Poly* target = make({{100, 100}});
    ODB_PolyGeomIter from(source->node), to(target->node);
    from.GoTo(2);
    // Takes the corners from the source's current id 2 to its end. The arc goes along, from source
    // corner 2 to target corner 1, because the target already had one corner. The source iterator
    // falls back to its new last corner, and the target's stays at 0.
    to.AddToTail(&from, -1, 1);
    EXPECT_EQ(corners(source), std::vector<SYS_Point>({{0, 0}, {1, 0}}));
    EXPECT_EQ(from.GetCurentId(), 1);
    EXPECT_EQ(from.IsLast(), 1);
    EXPECT_EQ(corners(target), std::vector<SYS_Point>({{100, 100}, {2, 0}, {3, 0}, {4, 0}}));
    ASSERT_NE(target->GetArc(1), nullptr);
    EXPECT_EQ(target->GetArc(1)->radius, 5);
    EXPECT_EQ(to.GetCurentId(), 0);
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

TEST_F(SdbIter, CompareWithinTolerance)
{
    DB_Poly* a = make({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    DB_Poly* b = make({{3, 3}, {103, 3}, {103, 103}, {3, 3}});
    ODB_PolyGeomIter ia(a->node), ib(b->node);
    // The tolerance is inclusive and applies to x and y separately: a shift of 3 in both is about
    // 4.24 in a straight line, yet it passes with 3.
    EXPECT_EQ(ia.CompareGeometry(ib, 3), 1);
    EXPECT_EQ(ia.CompareGeometry(ib, 2), 0);
}

TEST_F(SdbIter, MoveAndTransformKeepArcs)
{
    DB_Poly* poly = make({{100, 0}, {-100, 0}});
    poly->InsertArc(0, SYS_Point(0, 0), 100);
    ODB_PolyGeomIter it(poly->node);
    // Arc centres must move with the corners, or the arcs would no longer fit their ends. The walk
    // leaves the iterator on the last corner.
    it.Move(SYS_Point(10, 20));
    EXPECT_EQ(poly->GetCorner(0), SYS_Point(110, 20));
    EXPECT_EQ(poly->GetArc(0)->x, 10);
    EXPECT_EQ(it.IsLast(), 1);
    // The point is the pivot: (110, 20) lies 100 to its right and turns to 100 above it, (10,
    // 120). Corner 0 is converted although the iterator stands on the last one.
    SYS_Transform rotate(SYS_Point(10, 20), 90.0, 0);
    it.LinConvGeom(rotate);
    EXPECT_EQ(poly->GetCorner(0), SYS_Point(10, 120));
    EXPECT_EQ(poly->GetArc(0)->radius, 100);
}

// A mirroring transform turns an arc's radius sign round, so that it keeps its side of the chord;
// a circle keeps its sign.
TEST_F(SdbIter, MirrorTurnsTheArcRadiusSign)
{
    const struct {
        double angle;
        int32_t mirror;
        int32_t radius, converted;
    } cases[] = {
        {0.0, 0, 100, 100},   {90.0, 0, -100, -100}, {0.0, 1, 100, -100},
        {0.0, 1, -100, 100},  {90.0, 1, 100, -100},  {180.0, 1, -100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " mirror " << c.mirror << " radius " << c.radius);
        const SYS_Transform t(SYS_Point(0, 0), c.angle, c.mirror);
        DB_Poly* poly = make({{100, 0}, {-100, 0}});
        poly->InsertArc(0, SYS_Point(0, 0), c.radius);
        ODB_PolyGeomIter whole(poly->node);
        whole.LinConvGeom(t);
        EXPECT_EQ(poly->GetArc(0)->radius, c.converted);
        // A second polygon is needed because the first has already been converted; this one tests
        // the conversion of a single segment, which must treat the sign in the same way.
        DB_Poly* piece = make({{100, 0}, {-100, 0}});
        piece->InsertArc(0, SYS_Point(0, 0), c.radius);
        ODB_PolyGeomIter one(piece->node);
        ASSERT_TRUE(one.GetFirst());
        one.LinConvSeg(t);
        EXPECT_EQ(piece->GetArc(0)->radius, c.converted);
        DB_Circle* circle = DB_Circle::Create(1, SYS_Point(10, 20), c.radius, 0);
        ODB_PolyGeomIter round(circle->node);
        round.LinConvGeom(t);
        EXPECT_EQ(round.GetCircleRadius(), c.radius);
    }
}

TEST_F(SdbIter, ApproximationReplacesArcsWithinTheTolerance)
{
    DB_Poly* poly = make({{1000, 0}, {-1000, 0}});
    poly->InsertArc(0, SYS_Point(0, 0), 1000);
    ODB_PolyGeomIter it(poly->node);
    std::vector<SYS_Point> points;
    // This overload collects the points and leaves the arc in place, so it has to run before the
    // one that replaces it.
    int n = it.ApproximateAllArcs(1, &points, 10.0);
    EXPECT_EQ(n, int(points.size()));
    EXPECT_GT(points.size(), 3u);
    int inserted = it.ApproximateAllArcs(1, 10.0);
    // The collected points include both ends of the arc, which the polygon already has, so two
    // fewer are inserted.
    EXPECT_EQ(inserted, n - 2);
    EXPECT_EQ(poly->GetArcCount(), 0);
    for (int32_t i = 1; i + 1 < poly->GetPointCount(); ++i) {
        SYS_Point p = poly->GetCorner(i);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1000.0, 1.0);
        // A positive radius takes this arc over the top, so a point at or below the chord would
        // mean the wrong side was followed.
        EXPECT_GT(p.y, 0);
    }
}

TEST_F(SdbIter, GenericIteratorWalksACircleAsThreeCorners)
{
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(10, 20), 5, 0);
    // The circle appears as two half arcs over three corners: left at 10 - 5, right at 10 + 5, and
    // left again. The third corner starts no segment, so IsArc is 0 there.
    ODB_GeomIter it(circle->node);
    EXPECT_EQ(it.GetKind(), 1);
    EXPECT_EQ(it.GetFirst(), 1);
    EXPECT_EQ(it.GetPoint(), SYS_Point(5, 20));
    EXPECT_EQ(it.IsArc(), 1);
    EXPECT_EQ(it.GetNextDir(), 1);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.GetPoint(), SYS_Point(15, 20));
    EXPECT_EQ(it.GetNextDir(), -1);
    int32_t id = 0;
    EXPECT_EQ(it.GetNextId(&id), 1);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.GetPoint(), SYS_Point(5, 20));
    EXPECT_EQ(it.IsArc(), 0);
    EXPECT_EQ(it.GetNextId(&id), 0);
    EXPECT_EQ(it.GetNext(), 0);
    EXPECT_EQ(it.GetCurentId(), 2);
    EXPECT_EQ(it.GetFirstSeg(), 1);
    EXPECT_EQ(it.GetLastSeg(), 1);
    EXPECT_EQ(it.IsLastSeg(), 1);
    EXPECT_EQ(it.SetSegSelected(1, 0), 1);
    // A circle gives its full length, 2 * pi * 5, even though the iterator stands on its second
    // half.
    EXPECT_DOUBLE_EQ(it.GetLength(), 31.41592653589793);

    DB_Circle* cw = DB_Circle::Create(1, SYS_Point(10, 20), -5, 0);
    ODB_GeomIter back(cw->node);
    // A negative radius starts on the other side, as the first x is the centre less the signed
    // radius: 10 + 5 is 15.
    EXPECT_EQ(back.GetPoint(), SYS_Point(15, 20));
    back.GetNext();
    it.GoTo(1);
    EXPECT_TRUE(it == back) << "circle iterators compare by position only";
    DB_Circle* big = DB_Circle::Create(1, SYS_Point(0, 0), -100, 0);
    EXPECT_DOUBLE_EQ(ODB_GeomIter(big->node).GetLength(), 628.3185307179586);
}

TEST_F(SdbIter, GenericIteratorOnPolygons)
{
    DB_Poly* poly = make({{0, 0}, {30, 0}, {30, 40}});
    ODB_GeomIter it(poly->node);
    EXPECT_EQ(it.GetArcCenter(), SYS_Point(0, 0));
    EXPECT_EQ(it.GetArcRadius(), 0);
    // For a polygon the length runs from the current corner to the end, 30 + 40 here, and the
    // iterator is left on the last corner. From corner 1 it is 40.
    EXPECT_DOUBLE_EQ(it.GetLength(), 70.0);
    EXPECT_EQ(it.GetCurentId(), 2);
    it.GoTo(1);
    EXPECT_DOUBLE_EQ(it.GetLength(), 40.0);
    ODB_GeomIter unbound(static_cast<const SYS_GeomNode*>(nullptr));
    EXPECT_EQ(unbound.IsValid(), 0);
    EXPECT_EQ(unbound.GetFirst(), 0);
}

TEST_F(SdbIter, CrossingGeomIterOnACircleAndCopies)
{
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    ODB_GeomCrossIter it;
    it = ODB_GeomIter(circle->node);
    it.SetEndId(1);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.IsLast(), 1);
    EXPECT_EQ(it.IsEndArc(), 1);
    // -1 lifts the limit and puts the end back on the circle's last corner, 2.
    it.SetEndId(-1);
    EXPECT_EQ(it.GetEndId(), 2);

    std::vector<SYS_Point> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(i, i * i);
    DB_Poly* poly = make(pts);
    ODB_GeomCrossIter run;
    run = ODB_GeomIter(poly->node);
    run.SetBegId(3);
    run.SetEndId(5);
    run.GoTo(1);
    // Copy construction keeps the position, 3 + 1 = 4, but resets the range to the whole polygon,
    // 0 to 7. Assignment below keeps the range 3 to 5, so the two can't be swapped.
    ODB_GeomCrossIter copy(run);
    EXPECT_EQ(copy.GetBegId(), 0);
    EXPECT_EQ(copy.GetEndId(), 7);
    EXPECT_EQ(copy.GetCurentId(), 4);
    ODB_GeomCrossIter assigned;
    assigned = run;
    EXPECT_EQ(assigned.GetBegId(), 3);
    EXPECT_EQ(assigned.GetEndId(), 5);
}

TEST_F(SdbIter, GenericIteratorDelegatesByKind)
{
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 0), 100, 0);
    ODB_GeomIter c(circle->node);
    int32_t lo = 0, hi = 0;
    EXPECT_EQ(c.GetYMinMax_for_x(60, &lo, &hi), 1);
    EXPECT_EQ(lo, -80) << "the first half runs below the centre line";
    c.GetNext();
    EXPECT_EQ(c.GetYMinMax_for_x(60, &lo, &hi), 1);
    EXPECT_EQ(lo, 80);
    EXPECT_EQ(c.IsArcValid(), 1);
    c.InsBefore(SYS_Point(1, 1)); // a circle takes no corners
    EXPECT_EQ(circle->GetPointCount(), 1);
    c.SetArcRadius(50);
    EXPECT_EQ(circle->GetRadius(), 50);
    // Moving one half moves the whole circle, and the iterator goes back to corner 0.
    c.MoveSeg(SYS_Point(5, 0));
    EXPECT_EQ(circle->GetCenter(), SYS_Point(5, 0));
    EXPECT_EQ(c.GetCurentId(), 0);

    DB_Poly* poly = make({{0, 0}, {10, 0}, {10, 10}});
    ODB_GeomIter p(poly->node);
    p.AddCrnToTail(SYS_Point(0, 10));
    EXPECT_EQ(poly->GetPointCount(), 4);
    p.GetFirst();
    p.SetPoint(SYS_Point(-1, -1));
    EXPECT_EQ(poly->GetCorner(0), SYS_Point(-1, -1));
    poly->flags |= DBD_GeomHdr::kSelect;
    // -2 asks for the flag on the geometry's own header, while 0 goes to the owner, which this
    // polygon lacks.
    EXPECT_EQ(p.IsSelected(-2), 1);
    EXPECT_EQ(p.IsErased(-2), 0);
    EXPECT_EQ(p.IsSelected(0), 0) << "no owner to ask";
    poly->SetMiscGraData(0, 0x40, 1);
    p.GetNext();
    // The mark is on segment 0 and the iterator is on corner 1, so it shows up as the previous
    // segment. The inner polygon iterator follows the generic one's position.
    EXPECT_EQ(p.GetPolyIter().IsPrevSegMitre(), 1);
    EXPECT_EQ(p.GetPolyIter().IsSegMitre(), 0);
}

TEST_F(SdbIter, MitreFilletCutAndBack)
{
    DB_Poly* path = make({{0, 0}, {100, 0}, {100, 100}});
    path->SetWidth(10);
    ODB_PolyGeomIter it(path->node);
    it.GoTo(1);
    // With a width of 10 and a factor of 1.0 the corner (100, 0) is replaced by points 10 back on
    // each leg, (90, 0) and (100, 10), joined by an arc around (90, 10). The iterator ends on the
    // second of them.
    ASSERT_EQ(it.AddCrnMitre(1.0, 1), 0);
    EXPECT_EQ(corners(path), std::vector<SYS_Point>({{0, 0}, {90, 0}, {100, 10}, {100, 100}}));
    ASSERT_NE(path->GetArc(1), nullptr);
    EXPECT_EQ(path->GetArc(1)->x, 90);
    EXPECT_EQ(path->GetArc(1)->y, 10);
    EXPECT_EQ(path->GetArc(1)->radius, 10) << "a left turn";
    EXPECT_EQ(it.GetCurentId(), 2);
    it.GoTo(1);
    EXPECT_EQ(it.IsSegMitre(), 1);
    // Called on the mitre segment, this puts the single corner (100, 0) back and drops the arc.
    it.DelCrnMitre();
    EXPECT_EQ(corners(path), std::vector<SYS_Point>({{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(path->GetArcCount(), 0);

    it.GoTo(1);
    ASSERT_EQ(it.AddCrnMitre(1.0, 0), 0);
    EXPECT_EQ(path->GetArc(1), nullptr) << "cut: straight";
    it.GoTo(1);
    EXPECT_EQ(it.IsSegMitre(), 1);
    EXPECT_EQ(it.AddCrnMitre(1.0, 0), 1) << "next to a mitre";
    EXPECT_EQ(ODB_PolyGeomIter(path->node).AddCrnMitre(1.0, 0), 1) << "the first corner";

    DB_Poly* chord = make({{0, 0}, {90, 0}, {100, 10}, {100, 100}});
    chord->SetWidth(10);
    ODB_PolyGeomIter find(chord->node);
    // The chord was drawn by hand and carries no mark; FindMitres recognises it by its shape and
    // marks segment 1, but not segment 0.
    find.FindMitres(1.0);
    find.GoTo(1);
    EXPECT_EQ(find.IsSegMitre(), 1);
    find.GoTo(0);
    EXPECT_EQ(find.IsSegMitre(), 0);
    DB_Poly* thin = make({{0, 0}, {100, 0}, {100, 100}});
    ODB_PolyGeomIter zero(thin->node);
    zero.GoTo(1);
    // No width was set on this path, and the call answers with 4, a code apart from the 1 for a
    // corner that can't be mitred.
    EXPECT_EQ(zero.AddCrnMitre(1.0, 1), 4);
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

} // namespace
