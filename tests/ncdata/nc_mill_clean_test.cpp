// Mill path clean-up: collinear vertices, arcs of one circle, small loops and narrow features.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_regen_fixture.h"

namespace {

class NcMillCleanTest : public NcRegenFixture {
protected:
    NcElement* kindsPath(const std::vector<std::pair<uint8_t, GeomPoint>>& points)
    {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
        for (auto [k, p] : points)
            Nc_AddPoint(e, k, p.x, p.y);
        return e;
    }
};

TEST_F(NcMillCleanTest, CollinearMiddleVertexGoesButNotAcrossARunBoundary)
{
    NcElement* e = millPath({{0, 0}, {500000, 0}, {1000000, 0}});
    NcEd_SimplifyPath(w_, e->points);
    EXPECT_EQ(kinds(e->points), ". .");
    NcElement* runs = kindsPath({{kNcPlunge, {0, 0}}, {kNcExtract, {500000, 0}}, {kNcPlunge, {1000000, 0}},
                                 {kNcExtract, {1500000, 0}}});
    NcEd_SimplifyPath(w_, runs->points);
    EXPECT_EQ(kinds(runs->points), "P X P X");
}

TEST_F(NcMillCleanTest, SimplifyKeepsAVertexOffTheLine)
{
    NcElement* e = millPath({{0, 0}, {500000, 2000}, {1000000, 0}});
    NcEd_SimplifyPath(w_, e->points);
    EXPECT_EQ(kinds(e->points), ". . .") << "2,000 units off is more than the 1,270 tolerance";
    NcElement* back = millPath({{0, 0}, {1000000, 0}, {500000, 0}});
    NcEd_SimplifyPath(w_, back->points);
    EXPECT_EQ(kinds(back->points), ". . .") << "a path that doubles back keeps its turn";
}

TEST_F(NcMillCleanTest, ArcsOfOneCircleMergeUnlessTheyCloseIt)
{
    // Two quarter arcs of one circle become one half arc.
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    Nc_AddArcPoint(e, 1000000, 0, 0, 0, 0);
    Nc_AddArcPoint(e, 0, 1000000, 0, 0, 0);
    Nc_AddPoint(e, kNcPoint, -1000000, 0);
    NcEd_SimplifyPath(w_, e->points);
    EXPECT_EQ(kinds(e->points), "A .");
    // Two halves of a full circle stay two arcs.
    NcElement* full = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
    Nc_AddArcPoint(full, 1000000, 0, 0, 0, 0);
    Nc_AddArcPoint(full, -1000000, 0, 0, 0, 0);
    Nc_AddPoint(full, kNcPoint, 1000000, 0);
    NcEd_SimplifyPath(w_, full->points);
    EXPECT_EQ(kinds(full->points), "A A .");
}

TEST_F(NcMillCleanTest, SmallLoopIsCutOutButALongerOneStays)
{
    // A path that crosses itself in a loop of short segments (all under r = 100,000).
    NcElement* e = millPath({{0, 0}, {50000, 0}, {50000, 40000}, {20000, 40000}, {20000, -60000}, {0, -60000}});
    NcEd_RemoveSmallLoops(w_, layer_, e->points, 100000);
    EXPECT_EQ(kinds(e->points), ". . . .");
    EXPECT_EQ(pointAt(e->points, 1)->x, 20000);
    EXPECT_EQ(pointAt(e->points, 1)->y, 0) << "the loop is replaced by its crossing";
    // The same figure with a loop segment longer than r keeps the loop.
    NcElement* eight = millPath({{0, 0}, {500000, 0}, {500000, 400000}, {200000, 400000}, {200000, -60000}, {0, -60000}});
    NcEd_RemoveSmallLoops(w_, layer_, eight->points, 100000);
    EXPECT_EQ(kinds(eight->points), ". . . . . .");
}

TEST_F(NcMillCleanTest, TwoPointPathIsNeverChangedByTheNarrowPass)
{
    NcElement* e = millPath({{0, 0}, {10, 0}});
    NcEd_RemoveNarrowFeatures(w_, layer_, e->points, 100000, 0, 1);
    EXPECT_EQ(kinds(e->points), ". .");
}

TEST_F(NcMillCleanTest, NotchNarrowerThanTheToolGoesOnlyOnTheToolSide)
{
    // A path along +x with a notch 50,000 wide and 300,000 deep dipping to -y: the notch opens
    // to the left of travel.
    const std::vector<GeomPoint> notch = {{0, 0},      {500000, 0}, {500000, -300000}, {550000, -300000},
                                          {550000, 0}, {1000000, 0}};
    NcElement* left = millPath(notch);
    NcEd_RemoveNarrowFeatures(w_, layer_, left->points, 100000, 0, 1);
    EXPECT_LT(Nc_CountPoints(left), 6) << "a tool on the left cannot enter the notch";
    NcElement* right = millPath(notch);
    NcEd_RemoveNarrowFeatures(w_, layer_, right->points, 100000, 0, 2);
    EXPECT_EQ(Nc_CountPoints(right), 6) << "from the right the notch is a wall the tool runs round";
}

// A narrow step after an arc whose circle the next line never meets: the step's end moves to its
// middle, and the arc before it runs on to that point with both its ends on one circle (before,
// its end moved off the circle and the file got an arc no machine cuts).
TEST_F(NcMillCleanTest, CollapseAfterAnArcKeepsTheArcsEndsOnOneCircle)
{
    for (int side : {1, 2}) {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, 3, 0));
        Nc_AddPoint(e, kNcPoint, -500000, 250000);
        Nc_AddArcPoint(e, 0, 250000, 0, 0, 1); // clockwise to (250,000, 0)
        Nc_AddPoint(e, kNcPoint, 250000, 0);
        Nc_AddPoint(e, kNcPoint, 300000, 0); // the step, 50,000 long
        Nc_AddPoint(e, kNcPoint, 300000, 1000000); // up again: a pocket 50,000 wide on the left
        NcEd_RemoveNarrowFeatures(w_, layer_, e->points, 100000, 0, side);
        SCOPED_TRACE(side);
        EXPECT_EQ(kinds(e->points), side == 1 ? ". A . ." : ". A . . .");
        for (const NcPoint* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next) {
            if (p->kind != kNcArc)
                continue;
            const NcPoint* end = p->next;
            const double r0 = std::hypot(double(p->x) - p->cx, double(p->y) - p->cy);
            const double r1 = std::hypot(double(end->x) - p->cx, double(end->y) - p->cy);
            EXPECT_NEAR(r0, r1, 2) << "end (" << end->x << ", " << end->y << ")";
        }
    }
}

TEST_F(NcMillCleanTest, LoadingCleansLoopsUnderAMilFromEveryMillPath)
{
    NcElement* e = millPath({{0, 0}, {5000, 0}, {5000, 4000}, {2000, 4000}, {2000, -6000}, {0, -6000}});
    NcEd_CleanAllMillPaths(w_);
    EXPECT_EQ(Nc_CountPoints(e), 4);
}

} // namespace
