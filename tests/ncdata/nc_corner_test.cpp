// Chamfer, fillet and rounding of mill path corners: the points that replace a corner, the corners
// refused, the closing corner of a closed path, and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/list.h"
#include "ncdata/nc_corner.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"

namespace nc_corner_test {

// World units in a mil. The cases give whole mils and dump divides back in integers, so the
// fraction is cut toward zero: -83.3 prints as -83 and 116.7 as 116.
constexpr int32_t kMil = 12700;

// A point as the tables write it, in mils; it becomes world units only when it is added to an
// element. It has no arc centre, so a case whose arc geometry matters uses Nc_AddArcPoint instead.
struct Pt {
    uint8_t kind;
    int32_t x, y;
};

class NcCornerTest : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        NcJournalTest<>::SetUp();
        layer_ = NcTest_AddNcLayer(w_, 5, {254000});
    }
    NcElement* path(std::initializer_list<Pt> points, int32_t type = kNcMillPath)
    {
        // The element goes into the layer at once, because the chamfer and fillet calls are given
        // the layer's element list along with the element.
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(type, 1, 0));
        for (const Pt& p : points)
            Nc_AddPoint(e, p.kind, p.x * kMil, p.y * kMil);
        return e;
    }
    // Point by position, 0 being the head; null when the path has fewer points. The result has to
    // be fetched again after an edit, since an edit may replace or shift points.
    NcPoint* at(NcElement* e, int index)
    {
        auto* p = static_cast<NcPoint*>(e->points->head);
        while (p && index-- > 0)
            p = p->next;
        return p;
    }
    // The points as "kind:x,y" in mils (arcs add "@cx,cy" and "cw" when clockwise).
    static std::string dump(const NcElement* e)
    {
        std::string out;
        // An arc is stored at its start point, which carries the centre and the direction; its end
        // is simply the next point. The expected strings therefore show an arc as "2:start@centre"
        // followed by the point it runs to.
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next) {
            out += out.empty() ? "" : " ";
            out += std::to_string(p->kind) + ":" + std::to_string(p->x / kMil) + "," + std::to_string(p->y / kMil);
            if (p->kind == kNcArc)
                out += "@" + std::to_string(p->cx / kMil) + "," + std::to_string(p->cy / kMil) + (p->clockwise ? "cw" : "");
        }
        return out;
    }
    Layer* layer_ = nullptr;
};

TEST_F(NcCornerTest, FilletSetBackFollowsTheAngle)
{
    const int32_t r = 100 * kMil;
    // 90 degrees: the radius itself; 60 degrees: radius x 1.732, truncated.
    EXPECT_EQ(NcCorner_FilletSetBack({0, 0}, {1000 * kMil, 0}, {1000 * kMil, 1000 * kMil}, r), r);
    // The set-back is r / tan(angle / 2): 1 / tan 45 is 1 and 1 / tan 30 is 1.732, so 1,270,000
    // units give about 2,199,704. The tolerance of 2 units covers the truncated coordinates of n
    // as well as the truncated result.
    const double c60 = std::cos(60 * 3.14159265358979323846 / 180), s60 = std::sin(60 * 3.14159265358979323846 / 180);
    const GeomPoint n{static_cast<int32_t>(1000 * kMil * c60), static_cast<int32_t>(1000 * kMil * s60)};
    const int64_t d = NcCorner_FilletSetBack({1000 * kMil, 0}, {0, 0}, n, r);
    EXPECT_NEAR(double(d), r * 1.7320508, 2.0);
    // A straight run is no corner.
    EXPECT_EQ(NcCorner_FilletSetBack({0, 0}, {10 * kMil, 0}, {20 * kMil, 0}, r), -1);
}

TEST_F(NcCornerTest, ChamferReplacesAnInnerCornerByTwoPoints)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}, {kNcExtract, 0, 1000}});
    startJournal();
    // Ending the step here keeps the chamfer in a step of its own, so the single undo below brings
    // back the corner and leaves the rest of the path standing.
    Undo_EndStep(w_);
    ASSERT_EQ(NcCorner_Chamfer(w_, layer_->ncElements, e, at(e, 1), 100 * kMil), 1);
    // The corner at (1000,0) moves back 100 along each segment, to (900,0) and (1000,100). The
    // plunge and extract at the ends keep their kinds.
    EXPECT_EQ(dump(e), "5:0,0 0:900,0 0:1000,100 0:1000,1000 4:0,1000");
    // An accepted edit must mark the element for regeneration; the refused fillet further down
    // checks that the mark stays 0.
    EXPECT_EQ(e->regenerate, 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(e), "5:0,0 0:1000,0 0:1000,1000 4:0,1000");
}

TEST_F(NcCornerTest, FilletTurnsTheCornerIntoAnArcOfTheRadius)
{
    // A left turn gives a counter-clockwise arc, a right turn a clockwise one.
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}, {kNcExtract, 0, 1000}});
    // At 90 degrees the set-back equals the radius, so both arguments are 100 mils.
    ASSERT_EQ(NcCorner_Fillet(w_, layer_->ncElements, e, at(e, 1), 100 * kMil, 100 * kMil), 1);
    // The centre lies 100 to the left of travel at (900,0), which gives (900,100); in the right
    // turn below it lies to the right, at (900,-100), and the arc is clockwise.
    EXPECT_EQ(dump(e), "5:0,0 2:900,0@900,100 0:1000,100 0:1000,1000 4:0,1000");
    NcElement* right = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcExtract, 1000, -1000}});
    ASSERT_EQ(NcCorner_Fillet(w_, layer_->ncElements, right, at(right, 1), 100 * kMil, 100 * kMil), 1);
    EXPECT_EQ(dump(right), "5:0,0 2:900,0@900,-100cw 0:1000,-100 4:1000,-1000");
}

TEST_F(NcCornerTest, FilletWithoutACentreLeavesThePath)
{
    // A set-back that does not fit the radius puts the normals' crossing far off the radius.
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcExtract, 1000, 1000}});
    // At a right angle the normals cross as far from the touching points as the set-back is long,
    // so 300 against 100 cannot meet in one centre.
    EXPECT_EQ(NcCorner_Fillet(w_, layer_->ncElements, e, at(e, 1), 300 * kMil, 100 * kMil), 0);
    EXPECT_EQ(dump(e), "5:0,0 0:1000,0 4:1000,1000");
    EXPECT_EQ(e->regenerate, 0);
}

TEST_F(NcCornerTest, ClosingCornerRestartsThePathAtTheSecondCut)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}, {kNcPoint, 0, 1000},
                         {kNcExtract, 0, 0}});
    // Plunge and extract share (0,0), so index 0 stands for the corner between the last segment
    // and the first.
    ASSERT_EQ(NcCorner_Chamfer(w_, layer_->ncElements, e, at(e, 0), 100 * kMil), 1);
    // The plunge moves on to (100,0) and the extract follows it there, with the other cut at
    // (0,100) put in before it. The chamfer thus becomes the last segment and the path stays
    // closed.
    EXPECT_EQ(dump(e), "5:100,0 0:1000,0 0:1000,1000 0:0,1000 0:0,100 4:100,0");
    NcElement* f = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}, {kNcPoint, 0, 1000},
                         {kNcExtract, 0, 0}});
    ASSERT_EQ(NcCorner_Fillet(w_, layer_->ncElements, f, at(f, 0), 100 * kMil, 100 * kMil), 1);
    // Here the arc starts at (0,100) and ends on the extract, so both ends of the path must land
    // on exactly the same point.
    EXPECT_EQ(dump(f), "5:100,0 0:1000,0 0:1000,1000 0:0,1000 2:0,100@100,100 4:100,0");
}

TEST_F(NcCornerTest, CornersThatAreRefused)
{
    struct Row {
        const char* what;
        std::vector<Pt> points;
        int type;
        // Position of the point tried as a corner, counted from 0.
        int index;
    };
    const Row rows[] = {
        {"an arc before the corner", {{kNcPlunge, 0, 0}, {kNcArc, 500, 0}, {kNcPoint, 1000, 0}, {kNcExtract, 1000, 1000}}, kNcMillPath, 2},
        {"the arc point itself", {{kNcPlunge, 0, 0}, {kNcArc, 1000, 0}, {kNcExtract, 1000, 1000}}, kNcMillPath, 1},
        {"the last point", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcExtract, 1000, 1000}}, kNcMillPath, 2},
        {"an open end", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}}, kNcMillPath, 2},
        {"an open path's plunge", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcExtract, 1000, 1000}}, kNcMillPath, 0},
        {"a point of a drill path", {{kNcHit, 0, 0}, {kNcPoint, 1000, 0}, {kNcHit, 1000, 1000}}, kNcPlatedDrill, 1},
        {"a tab", {{kNcPlunge, 0, 0}, {kNcTab, 1000, 0}, {kNcExtract, 1000, 1000}}, kNcMillPath, 1},
    };
    for (const Row& r : rows) {
        // Built by hand because path() takes an initializer list, which a vector does not convert
        // to.
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(r.type, 1, 0));
        for (const Pt& p : r.points)
            Nc_AddPoint(e, p.kind, p.x * kMil, p.y * kMil);
        const std::string before = dump(e);
        // The three results are passed as null: only the verdict is asked for. The 10 mil chamfer
        // below is short against every segment, so length is not what refuses it.
        EXPECT_FALSE(NcCorner_Neighbours(e, at(e, r.index), nullptr, nullptr, nullptr)) << r.what;
        EXPECT_EQ(NcCorner_Chamfer(w_, layer_->ncElements, e, at(e, r.index), 10 * kMil), 0) << r.what;
        EXPECT_EQ(dump(e), before) << r.what;
    }
}

TEST_F(NcCornerTest, CompensatedRadiusByTheSideAndTheTurn)
{
    // Side 1 offsets to the left, which on a left turn is toward the centre and shrinks the
    // radius. The path is therefore given 110 so that 100 remains after an offset of 10; on a
    // right turn 90 grows to 100. Side 2 mirrors this, and side 0 leaves the radius alone.
    struct Row {
        int32_t side;
        bool left;
        int64_t radius;
    } rows[] = {{0, true, 100}, {0, false, 100}, {1, true, 110}, {1, false, 90}, {2, true, 90}, {2, false, 110}};
    for (const Row& r : rows)
        EXPECT_EQ(NcRound_CompensatedRadius(100, r.side, 10, r.left), r.radius) << r.side << " " << r.left;
}

TEST_F(NcCornerTest, RoundingABuiltCornerGivesTwoLinesAndAnArc)
{
    NcElement* e = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}});
    // Rounding takes the bare point list and works out the set-back itself from the radius. The
    // path needs no extract yet.
    ASSERT_EQ(NcRound_Corner(nullptr, e->points, at(e, 1), 100 * kMil, 0, 0), 1);
    EXPECT_EQ(dump(e), "5:0,0 2:900,0@900,100 0:1000,100 0:1000,1000");
    // Left compensation on a left turn: the radius grows by the offset.
    NcElement* c = path({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}});
    ASSERT_EQ(NcRound_Corner(nullptr, c->points, at(c, 1), 100 * kMil, 1, 20 * kMil), 1);
    // 100 plus the offset of 20 makes a radius of 120, hence the start at 1000 - 120 = 880.
    EXPECT_EQ(dump(c), "5:0,0 2:880,0@880,120 0:1000,120 0:1000,1000");
}

TEST_F(NcCornerTest, RoundingRefusedLeavesTheCorner)
{
    struct Row {
        const char* what;
        std::vector<Pt> points;
        int32_t radius;
        int32_t side;
        int32_t offset;
    };
    // In the first two rows the set-back is 100 on a segment 100 long, so using up a whole segment
    // already counts as too much. In the third, a right turn under left compensation leaves 100 -
    // 100 = 0.
    const Row rows[] = {
        {"radius reaches the first segment", {{kNcPlunge, 0, 0}, {kNcPoint, 100, 0}, {kNcPoint, 100, 1000}}, 100, 0, 0},
        {"radius reaches the second segment", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 100}}, 100, 0, 0},
        {"compensation eats the radius", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, -1000}}, 100, 1, 100},
        {"a straight run", {{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 2000, 0}}, 100, 0, 0},
        {"an arc before the corner", {{kNcArc, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}}, 100, 0, 0},
    };
    for (const Row& r : rows) {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 1, 0));
        for (const Pt& p : r.points)
            Nc_AddPoint(e, p.kind, p.x * kMil, p.y * kMil);
        const std::string before = dump(e);
        EXPECT_EQ(NcRound_Corner(nullptr, e->points, at(e, 1), r.radius * kMil, r.side, r.offset * kMil), 0) << r.what;
        EXPECT_EQ(dump(e), before) << r.what;
    }
}

TEST_F(NcCornerTest, RoundingASegmentIntoAnArc)
{
    // East into a counter-clockwise quarter about (1500, 0) that leaves heading south: a right
    // turn, so the fillet lies outside the arc's circle, clockwise.
    NcElement* e = path({{kNcPlunge, 0, 0}});
    Nc_AddArcPoint(e, 1000 * kMil, 0, 1500 * kMil, 0, 0);
    Nc_AddPoint(e, kNcPoint, 1500 * kMil, -500 * kMil);
    ASSERT_EQ(NcRound_Corner(nullptr, e->points, at(e, 1), 100 * kMil, 0, 0), 1);
    // The fillet's centre is 100 below the line and 500 + 100 = 600 from (1500,0), so its x is
    // 1500 - sqrt(600² - 100²) = 908.4. It touches the circle a sixth of the way toward that
    // centre, at (1006.99,-83.3). The shortened arc keeps its own centre.
    EXPECT_EQ(dump(e), "5:0,0 2:908,0@908,-100cw 2:1006,-83@1500,0 0:1500,-500");
    // The same moved up by 200.
    NcElement* up = path({{kNcPlunge, 0, 200}});
    Nc_AddArcPoint(up, 1000 * kMil, 200 * kMil, 1500 * kMil, 200 * kMil, 0);
    Nc_AddPoint(up, kNcPoint, 1500 * kMil, -300 * kMil);
    ASSERT_EQ(NcRound_Corner(nullptr, up->points, at(up, 1), 100 * kMil, 0, 0), 1);
    EXPECT_EQ(dump(up), "5:0,200 2:908,200@908,100cw 2:1006,116@1500,200 0:1500,-300");
    // The same arc reached tangentially is left alone.
    NcElement* t = path({{kNcPlunge, 0, 500}});
    Nc_AddArcPoint(t, 1000 * kMil, 500 * kMil, 1000 * kMil, 0, 1);
    Nc_AddPoint(t, kNcPoint, 1500 * kMil, 0);
    EXPECT_EQ(NcRound_Corner(nullptr, t->points, at(t, 1), 100 * kMil, 0, 0), 0);
    EXPECT_EQ(dump(t), "5:0,500 2:1000,500@1000,0cw 0:1500,0");
}

TEST_F(NcCornerTest, RoundingAnArcIntoASegment)
{
    // A clockwise quarter about (0, 0) from (0, 500) to (500, 0) arriving heading south, then
    // west: a right turn with the fillet outside the circle.
    NcElement* e = path({});
    Nc_AddArcPoint(e, 0, 500 * kMil, 0, 0, 1);
    Nc_AddPoint(e, kNcPoint, 500 * kMil, 0);
    Nc_AddPoint(e, kNcPoint, -500 * kMil, -700 * kMil);
    const std::string before = dump(e);
    const int done = NcRound_Corner(nullptr, e->points, at(e, 1), 50 * kMil, 0, 0);
    if (done) {
        // Three points become four: the corner gives way to the fillet's start and its end.
        EXPECT_EQ(e->points->count, 4);
        EXPECT_EQ(at(e, 1)->kind, kNcArc);
        EXPECT_EQ(at(e, 2)->kind, kNcPoint);
        const NcPoint* f = at(e, 1);
        // The fillet starts on the old arc's circle, inside it by its radius (the turn's inside
        // is the circle's), and runs clockwise to the segment it touches.
        EXPECT_NEAR(std::hypot(double(f->x), double(f->y)), 500.0 * kMil, 2.0);
        // 450 is the arc's radius of 500 less the fillet's 50.
        EXPECT_NEAR(std::hypot(double(f->cx), double(f->cy)), 450.0 * kMil, 2.0);
        EXPECT_EQ(f->clockwise, 1);
        const NcPoint* t = f->next;
        EXPECT_NEAR(std::hypot(double(t->x) - f->cx, double(t->y) - f->cy), 50.0 * kMil, 2.0);
        // Direction of the segment from the corner (500,0) to (-500,-700). The cross product with
        // it, divided by its length, is the distance of the fillet's end from that line.
        const double ux = -1000.0, uy = -700.0, l = std::hypot(ux, uy);
        EXPECT_NEAR(((t->x - 500.0 * kMil) * uy - t->y * ux) / l, 0.0, 2.0) << "on the segment";
    } else {
        ADD_FAILURE() << before;
    }
    // A radius as large as the arc's is refused.
    NcElement* big = path({});
    Nc_AddArcPoint(big, 0, 500 * kMil, 0, 0, 1);
    Nc_AddPoint(big, kNcPoint, 500 * kMil, 0);
    // The segment is made very long so that its length cannot be the reason for the refusal; with
    // equal radii the fillet's centre would fall on the arc's own.
    Nc_AddPoint(big, kNcPoint, -5000 * kMil, -7000 * kMil);
    EXPECT_EQ(NcRound_Corner(nullptr, big->points, at(big, 1), 500 * kMil, 0, 0), 0);
}

} // namespace nc_corner_test
