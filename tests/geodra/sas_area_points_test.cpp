// Point locations in an area map: each point gets the boundary just below and just above it, the
// same whether the points are positioned one by one (a few) or met by one sorted walk (many).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sas_area_db_support.h"

namespace {

class PointsLocate : public AreaOutScanTest {
protected:
    // The boundary map of two overlapping squares and a square beside them.
    void MapSquares()
    {
        area.AddGeom(DbRect(0, 0, 400, 400), 0, -1, 0);
        area.AddGeom(DbRect(200, 200, 600, 600), 0, -1, 0);
        area.AddGeom(DbRect(1000, 0, 1600, 600), 0, -1, 0);
        ASSERT_GT(area.CalculateArea3(), 2);
    }
    // The output scan over hand-made open lines (each towards larger x).
    void LoadLines(int n)
    {
        DBD_GeomHdr* head = nullptr;
        for (int k = n - 1; k >= 0; --k) {
            DB_Poly* p = DbPoly({{{0, 100 * k}}, {{1000, 100 * k}}}, false, false);
            p->next = Db_ToAddr(head);
            head = p;
        }
        out.geomList = head;
        SasIndexScanList(&out, 2000);
    }
    // One point located on its own.
    SasPointLocation One(int32_t x, int32_t y)
    {
        SasPointLocation r{x, y};
        EXPECT_EQ(PointsLocations(&out, &r, 1, 0), 1);
        return r;
    }
    static std::vector<SasPointLocation> Grid(int n)
    {
        std::vector<SasPointLocation> v;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> x(-50, 1700), y(-50, 700);
        // Coordinates off every edge: odd values never meet the squares' even edges.
        for (int k = 0; k < n; ++k) v.push_back({x(rng) | 1, y(rng) | 1});
        return v;
    }
};

TEST_F(PointsLocate, APointInsideASquareLiesBetweenItsLowerAndUpperChain)
{
    MapSquares();
    const SasPointLocation r = One(1301, 301);
    ASSERT_NE(r.below, nullptr);
    ASSERT_NE(r.above, nullptr);
    EXPECT_NE(r.below, r.above);
    // The area lies above the chain below and below the chain above.
    EXPECT_EQ(r.below->data->dataFlags & 0xFFF00003u, 0x6000002u);
    EXPECT_EQ(r.above->data->dataFlags & 0xFFF00003u, 0x9000002u);
    // Outside every square, beside them: nothing below, nothing above.
    const SasPointLocation gap = One(801, 301);
    EXPECT_EQ(gap.below, nullptr);
    EXPECT_EQ(gap.above, nullptr);
    // Under a square: nothing below, its lower chain above.
    const SasPointLocation under = One(1301, -51);
    EXPECT_EQ(under.below, nullptr);
    EXPECT_EQ(under.above, r.below);
    // Above a square only: its upper chain below, nothing above.
    const SasPointLocation over = One(1301, 651);
    EXPECT_EQ(over.below, r.above);
    EXPECT_EQ(over.above, nullptr);
}

// The threshold between the two ways: 15 points are positioned one by one and stay where the caller
// put them, 16 are sorted in place unless the caller says they are sorted; the answers agree.
TEST_F(PointsLocate, ManyPointsAreSortedAndFoundAsOneByOne)
{
    MapSquares();
    for (const int n : {15, 16, 200}) {
        std::vector<SasPointLocation> v = Grid(n);
        const std::vector<SasPointLocation> given = v;
        ASSERT_EQ(PointsLocations(&out, v.data(), n, 0), 1);
        const bool sorted = std::is_sorted(v.begin(), v.end(), [](const auto& a, const auto& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        EXPECT_EQ(sorted, n > 15) << n;
        if (n <= 15) {
            for (int k = 0; k < n; ++k) EXPECT_EQ(v[size_t(k)].x, given[size_t(k)].x) << k;
        }
        for (const SasPointLocation& r : v) {
            const SasPointLocation e = One(r.x, r.y);
            EXPECT_EQ(r.below, e.below) << n << ": " << r.x << "," << r.y;
            EXPECT_EQ(r.above, e.above) << n << ": " << r.x << "," << r.y;
        }
    }
}

TEST_F(PointsLocate, ACallerSaysSortedAndTheOrderIsKept)
{
    MapSquares();
    std::vector<SasPointLocation> v = Grid(40);
    std::reverse(v.begin(), v.end());
    const std::vector<SasPointLocation> given = v;
    ASSERT_EQ(PointsLocations(&out, v.data(), int(v.size()), 1), 1);
    for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k].x, given[k].x) << k;
}

TEST_F(PointsLocate, InTheSortedWalkAPointOnABoundaryHasItBelowAndAbove)
{
    MapSquares();
    std::vector<SasPointLocation> v = Grid(30);
    v.push_back({1301, 600});
    v.push_back({1301, 0});
    ASSERT_EQ(PointsLocations(&out, v.data(), int(v.size()), 0), 1);
    int on = 0;
    for (const SasPointLocation& r : v)
        if (r.x == 1301 && (r.y == 600 || r.y == 0)) {
            ASSERT_NE(r.below, nullptr);
            EXPECT_EQ(r.below, r.above);
            EXPECT_EQ(r.below->data->dataFlags & 0xFFF00003u, r.y == 0 ? 0x6000002u : 0x9000002u);
            ++on;
        }
    EXPECT_EQ(on, 2);
}

TEST_F(PointsLocate, PointsBeyondTheLastEventStayUnlocated)
{
    MapSquares();
    std::vector<SasPointLocation> v = Grid(20);
    for (SasPointLocation& r : v) r.x += 5000;
    for (SasPointLocation& r : v) r.below = r.above = &*area.outScan->geomList;
    ASSERT_EQ(PointsLocations(&out, v.data(), int(v.size()), 0), 1);
    for (const SasPointLocation& r : v) {
        EXPECT_EQ(r.below, nullptr);
        EXPECT_EQ(r.above, nullptr);
    }
}

// A scan of one line (2 events) is refused, one of two lines (4 events) answers.
TEST_F(PointsLocate, AScanOfTwoEventsOrNoPointsIsRefused)
{
    SasPointLocation r{500, 50};
    EXPECT_EQ(PointsLocations(nullptr, &r, 1, 0), 0);
    LoadLines(1);
    ASSERT_EQ(out.Items().size(), 2u);
    EXPECT_EQ(PointsLocations(&out, &r, 1, 0), 0);
    SasDeleteList(out.geomList);
    out.geomList = nullptr;
    LoadLines(2);
    ASSERT_EQ(out.Items().size(), 4u);
    EXPECT_EQ(PointsLocations(&out, nullptr, 1, 0), 0);
    EXPECT_EQ(PointsLocations(&out, &r, 0, 0), 0);
    ASSERT_EQ(PointsLocations(&out, &r, 1, 0), 1);
    ASSERT_NE(r.below, nullptr);
    ASSERT_NE(r.above, nullptr);
    EXPECT_EQ(r.below->GetPoint(0)->y, 0);
    EXPECT_EQ(r.above->GetPoint(0)->y, 100);
    SasDeleteList(out.geomList);
    out.geomList = nullptr;
}

} // namespace
