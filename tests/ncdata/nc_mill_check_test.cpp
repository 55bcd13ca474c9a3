// The geometric tests of the mill path checks on small point lists: imploded arcs, the crossings
// of pieces and of whole paths, and the tab test.
#include <gtest/gtest.h>

#include <vector>

#include "model/list.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_regen.h"

namespace {

struct Pt {
    uint8_t kind;
    int32_t x, y;
    int32_t cx = 0, cy = 0;
    uint8_t cw = 0;
};

class NcMillCheckTest : public NcDesignTest {
protected:
    void TearDown() override
    {
        for (NcElement* e : made_)
            Nc_FreeElement(e);
        NcDesignTest::TearDown();
    }
    SList* list(const std::vector<Pt>& points)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
        made_.push_back(e);
        for (const Pt& p : points) {
            NcPoint* n = Nc_AddPoint(e, p.kind, p.x, p.y);
            n->cx = p.cx;
            n->cy = p.cy;
            n->clockwise = p.cw;
        }
        return e->points;
    }
    static NcPoint* at(SList* l, int index)
    {
        NcPoint* p = static_cast<NcPoint*>(l->head);
        while (index-- > 0)
            p = p->next;
        return p;
    }
    std::vector<NcElement*> made_;
};

TEST_F(NcMillCheckTest, AnArcImplodesWhenItTurnsTowardTheSideWithinTheOffset)
{
    struct Row {
        uint8_t cw;
        int32_t side, offset;
        bool imploded;
    } rows[] = {
        {0, 1, 254000, true},   // equal radius counts
        {0, 1, 253999, false},  // a unit short of the radius
        {1, 1, 254000, false},  // turning away from the left side
        {1, 1, 400000, false},
        {1, 2, 254000, true},   // clockwise on a right-compensated path
        {0, 2, 400000, false},
        {1, 0, 254000, true},   // any side but left counts clockwise
    };
    for (const Row& r : rows) {
        SList* l = list({{kNcPlungeArc, 254000, 0, 0, 0, r.cw}, {kNcExtract, 0, 254000}});
        EXPECT_EQ(Nc_IsImplodedArc(at(l, 0), r.side, r.offset), r.imploded)
            << "cw " << int(r.cw) << " side " << r.side << " offset " << r.offset;
    }
    SList* line = list({{kNcPlunge, 0, 0}, {kNcExtract, 10, 0}});
    EXPECT_FALSE(Nc_IsImplodedArc(at(line, 0), 1, 1000000)) << "a line never implodes";
}

TEST_F(NcMillCheckTest, TheArcMiddleLiesHalfWayAlongTheSweep)
{
    SList* ccw = list({{kNcPlungeArc, 1000000, 0, 0, 0, 0}, {kNcExtract, 0, 1000000}});
    GeomPoint m{};
    ASSERT_TRUE(Nc_ArcMiddle(at(ccw, 0), &m));
    EXPECT_NEAR(m.x, 707107, 1);
    EXPECT_NEAR(m.y, 707107, 1);
    // The same ends clockwise: three quarters round, through the lower left.
    SList* cw = list({{kNcPlungeArc, 1000000, 0, 0, 0, 1}, {kNcExtract, 0, 1000000}});
    ASSERT_TRUE(Nc_ArcMiddle(at(cw, 0), &m));
    EXPECT_NEAR(m.x, -707107, 1);
    EXPECT_NEAR(m.y, -707107, 1);
}

TEST_F(NcMillCheckTest, AClosedSquareHasNoCrossingEvenWithItsFirstAndLastPieceCompared)
{
    SList* l = list({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 1000}, {kNcPoint, 0, 1000},
                     {kNcExtract, 0, 0}});
    SList* found = Node_NewList();
    EXPECT_EQ(Nc_CollectPathCrossings(l, found), 0);
    EXPECT_EQ(Nc_CountSelfCrossings(l), 0);
    Vtx_FreeList(found, 1);
}

TEST_F(NcMillCheckTest, SixPiecesWhoseSecondAndFourthCrossReportThePointOnce)
{
    SList* l = list({{kNcPlunge, 0, 0},
                     {kNcPoint, 100000, 0},
                     {kNcPoint, 100000, 200000},
                     {kNcPoint, 200000, 200000},
                     {kNcPoint, 0, 100000},
                     {kNcPoint, 0, 300000},
                     {kNcExtract, 500000, 300000}});
    SList* found = Node_NewList();
    ASSERT_EQ(Nc_CollectPathCrossings(l, found), 1);
    ASSERT_EQ(found->count, 1);
    const Vertex* v = static_cast<const Vertex*>(found->head);
    EXPECT_EQ(v->x, 100000);
    EXPECT_EQ(v->y, 150000);
    EXPECT_EQ(Nc_CountSelfCrossings(l), 1);
    const NcPoint* q = nullptr;
    GeomPoint p{};
    ASSERT_EQ(Nc_FindCrossing(l, at(l, 1), &q, &p), 1);
    EXPECT_EQ(q, at(l, 3));
    EXPECT_EQ(p.x, 100000);
    EXPECT_EQ(Nc_FindCrossing(l, at(l, 0), &q, &p), 0) << "the first piece crosses nothing";
    Vtx_FreeList(found, 1);
}

TEST_F(NcMillCheckTest, ThreePointsNeverMakeAnImplodedPath)
{
    SList* l = list({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 1000}, {kNcExtract, 1000, -1000}});
    SList* found = Node_NewList();
    EXPECT_EQ(Nc_CollectPathCrossings(l, found), 0);
    Vtx_FreeList(found, 1);
}

TEST_F(NcMillCheckTest, TheFirstAndLastPieceAreLeftOutOfThePathCollectionButCounted)
{
    // A bow: the last piece runs back across the first.
    SList* l = list({{kNcPlunge, 0, 0}, {kNcPoint, 1000, 0}, {kNcPoint, 1000, 500}, {kNcPoint, 500, 1000},
                     {kNcExtract, 500, -1000}});
    SList* found = Node_NewList();
    EXPECT_EQ(Nc_CollectPathCrossings(l, found), 0);
    EXPECT_EQ(Nc_CountSelfCrossings(l), 1);
    Vtx_FreeList(found, 1);
}

TEST_F(NcMillCheckTest, AnArcAndALineCrossWhereTheyAreNotNeighbours)
{
    SList* l = list({{kNcPlungeArc, 1000, 0, 0, 0, 0}, {kNcPoint, 0, 1000}, {kNcPoint, 0, 0},
                     {kNcExtract, 1000, 1000}});
    SList* found = Node_NewList();
    ASSERT_EQ(Nc_PieceCrossings(l, at(l, 0), at(l, 2), found), 1);
    const Vertex* v = static_cast<const Vertex*>(found->head);
    EXPECT_NEAR(v->x, 707, 1);
    EXPECT_NEAR(v->y, 707, 1);
    EXPECT_EQ(Nc_PieceCrossings(l, at(l, 0), at(l, 1), nullptr), 0) << "neighbours meet only at the vertex";
    EXPECT_EQ(Nc_PieceCrossings(l, at(l, 0), at(l, 3), nullptr), 0) << "the last point starts no piece";
    EXPECT_EQ(Nc_CountSelfCrossings(l), 1);
    Vtx_FreeList(found, 1);
}

TEST_F(NcMillCheckTest, PieceLengthsRunAlongTheArcInItsDirection)
{
    SList* l = list({{kNcPlungeArc, 1000000, 0, 0, 0, 0}, {kNcArc, 0, 1000000, 0, 0, 0},
                     {kNcTab, 500, 500}, {kNcExtract, 1000000, 0}});
    EXPECT_EQ(NcEd_SegmentLength(at(l, 0)), 1570796); // a quarter
    EXPECT_EQ(NcEd_SegmentLength(at(l, 1)), 4712389); // three quarters round, past the tab
    EXPECT_EQ(NcEd_SegmentLength(at(l, 2)), 0);
    EXPECT_EQ(NcEd_SegmentLength(at(l, 3)), 0);
}

TEST_F(NcMillCheckTest, TheTabTestFollowsTheTabIntoTheCompensatedPath)
{
    struct Row {
        int32_t nominalX;   // the tab along a 1,000,000-unit segment of y 0
        int32_t compX, compY; // where the compensation put it
        int32_t tabSize;
        int error;
        int32_t atX, atY;
    } rows[] = {
        {100000, 100000, 50000, 254000, 1, 100000, 50000},  // 100,000 from the start < 127,000
        {500000, 500000, 50000, 254000, 0, 0, 0},
        {873000, 873000, 50000, 254000, 0, 0, 0},           // 127,000 from the end is enough
        {873001, 873001, 50000, 254000, 1, 873001, 50000},
        {500000, 500000, 150000, 254000, 1, 500000, 0},     // moved farther than D: at the nominal place
        {500000, 500000, 99999, 254000, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SList* nominal = list({{kNcPlunge, 0, 0}, {kNcTab, r.nominalX, 0}, {kNcExtract, 1000000, 0}});
        SList* comp = list({{kNcPlunge, 0, 50000}, {kNcTab, r.compX, r.compY}, {kNcExtract, 1000000, 50000}});
        GeomPoint e{};
        EXPECT_EQ(Nc_TabError(nominal, at(nominal, 1), comp, r.tabSize, 100000, &e), r.error) << r.nominalX;
        if (r.error) {
            EXPECT_EQ(e.x, r.atX) << r.nominalX;
            EXPECT_EQ(e.y, r.atY) << r.nominalX;
        }
    }
}

TEST_F(NcMillCheckTest, TwoTabsCloserThanATabSizeAreAnError)
{
    SList* nominal = list({{kNcPlunge, 0, 0}, {kNcTab, 300000, 0}, {kNcTab, 500000, 0}, {kNcExtract, 1000000, 0}});
    SList* comp = list({{kNcPlunge, 0, 10}, {kNcTab, 300000, 10}, {kNcTab, 500000, 10}, {kNcExtract, 1000000, 10}});
    GeomPoint e{};
    EXPECT_EQ(Nc_TabError(nominal, at(nominal, 1), comp, 254000, 100000, &e), 0);
    EXPECT_EQ(Nc_TabError(nominal, at(nominal, 2), comp, 254000, 100000, &e), 1) << "200,000 < 254,000";
    EXPECT_EQ(Nc_TabError(nominal, at(nominal, 2), comp, 199999, 100000, &e), 0);
}

TEST_F(NcMillCheckTest, ATabOnAVertexNeedsBothNeighbouringPiecesLongerThanHalfItsSize)
{
    struct Row {
        int32_t cornerX;
        int32_t afterY; // the length of the compensated piece after the corner
        int error;
    } rows[] = {{400000, 1000000, 0}, {127000, 1000000, 1}, {127001, 1000000, 0}, {400000, 127000, 1},
                {400000, 127001, 0}};
    for (const Row& r : rows) {
        SList* nominal = list({{kNcPlunge, 0, 0}, {kNcPoint, r.cornerX, 0}, {kNcTab, r.cornerX, 0},
                               {kNcExtract, r.cornerX, 100000}});
        SList* comp = list({{kNcPlunge, 0, 0}, {kNcPoint, r.cornerX, 0}, {kNcTab, r.cornerX, 0},
                            {kNcExtract, r.cornerX, r.afterY}});
        GeomPoint e{};
        EXPECT_EQ(Nc_TabError(nominal, at(nominal, 2), comp, 254000, 100000, &e), r.error)
            << r.cornerX << " " << r.afterY;
    }
    // Only the nominal tab sits on its vertex.
    SList* nominal = list({{kNcPlunge, 0, 0}, {kNcPoint, 400000, 0}, {kNcTab, 400000, 0}, {kNcExtract, 400000, 900000}});
    SList* comp = list({{kNcPlunge, 0, 0}, {kNcPoint, 400000, 0}, {kNcTab, 400000, 300000}, {kNcExtract, 400000, 900000}});
    GeomPoint e{};
    EXPECT_EQ(Nc_TabError(nominal, at(nominal, 2), comp, 254000, 1000000, &e), 1);
}

} // namespace
