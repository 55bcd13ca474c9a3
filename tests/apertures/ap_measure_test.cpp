// Distances, clearances and overlaps of round and square flashes.
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"

namespace {

// Sizes well above the engine's chord deviation (635 units), as real flashes are: k units per
// step of the tables below.
constexpr int32_t k = 1000;

class ApMeasure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApTest_OpenCatalogue();
        round = Ap_NewOfType(kApTypeRound);
        square = Ap_NewOfType(kApTypeSquare);
        small = Ap_NewOfType(kApTypeRound);
        Ap_SetSizeX(round, 1000 * k);  // r 500 * k
        Ap_SetSizeX(square, 1000 * k); // half side 500 * k
        Ap_SetSizeX(small, 200 * k);
    }
    void TearDown() override
    {
        Ap_Delete(round);
        Ap_Delete(square);
        Ap_Delete(small);
    }
    Aperture* round = nullptr;
    Aperture* square = nullptr;
    Aperture* small = nullptr;
};

// Flashes at (100, 100) k; negative inside, 0 on the edge.
TEST_F(ApMeasure, DistanceFromAPointToAFlash)
{
    struct Row {
        const char* name;
        int which; // 0 round, 1 square
        int32_t px, py;
        int32_t distance;
        int32_t nx, ny;
    } rows[] = {
        {"round centre", 0, 100, 100, -500, 600, 100},
        {"round edge", 0, 600, 100, 0, 600, 100},
        {"round outside", 0, 100, -1400, 1000, 100, -400},
        {"round inside", 0, 300, 100, -300, 600, 100},
        {"square outside", 1, 900, 100, 300, 600, 100},
        {"square inside", 1, 100, 300, -300, 100, 600},
        {"square edge", 1, 600, 0, 0, 600, 0},
    };
    for (const Row& r : rows) {
        const Aperture* ap = r.which ? square : round;
        GeomPoint n = {-1, -1};
        EXPECT_EQ(Ap_DistanceTo(r.px * k, r.py * k, ap, 100 * k, 100 * k, &n), r.distance * k) << r.name;
        EXPECT_EQ(n.x, r.nx * k) << r.name;
        EXPECT_EQ(n.y, r.ny * k) << r.name;
    }
    GeomPoint corner = {0, 0};
    EXPECT_EQ(Ap_DistanceTo(900 * k, 900 * k, square, 100 * k, 100 * k, &corner), 424264) << "300 k * sqrt(2)";
    EXPECT_EQ(corner.x, 600 * k);
    EXPECT_EQ(corner.y, 600 * k);
}

TEST_F(ApMeasure, ClearanceBetweenTwoFlashes)
{
    struct Row {
        const char* name;
        int a, b; // 0 round, 1 square, 2 small round
        int32_t ax, bx;
        int32_t clearance; // 0: touching or overlapping
    } rows[] = {
        {"round round apart", 0, 0, 0, 2000, 1000},
        {"round round overlapping", 0, 0, 0, 600, 0},
        {"round round touching", 0, 0, 0, 1000, 0},
        {"square square apart", 1, 1, 0, 3000, 2000},
        {"round square", 0, 1, 0, 2000, 1000},
        {"square round", 1, 0, 0, 2000, 1000},
        {"small round inside square", 2, 1, 0, 0, 0},
    };
    const Aperture* aps[] = {round, square, small};
    for (const Row& r : rows) {
        GeomPoint onA = {0, 0};
        GeomPoint onB = {0, 0};
        int32_t c = Ap_ClearanceTo(aps[r.a], aps[r.b], r.ax * k, 0, r.bx * k, 0, &onA, &onB);
        if (r.clearance == 0) {
            EXPECT_LE(c, 0) << r.name;
            continue;
        }
        EXPECT_EQ(c, r.clearance * k) << r.name;
        EXPECT_EQ(onB.x - onA.x, r.clearance * k) << r.name << ": the nearest points span the clearance";
        EXPECT_EQ(onA.y, onB.y) << r.name;
    }
}

TEST_F(ApMeasure, OverlapWithSpacing)
{
    struct Row {
        const char* name;
        int a, b;
        int32_t ax, bx;
        bool overlap;
        int32_t spacing; // in units, not in k
    } rows[] = {
        {"apart", 0, 0, 0, 2000, false, 1000 * k},
        {"touching only", 0, 0, 0, 1000, false, 0},
        {"crossing", 0, 0, 0, 600, true, -1},
        {"small inside square", 2, 1, 0, 0, true, -1},
        {"square beside round", 1, 0, 0, 2000, false, 1000 * k},
    };
    const Aperture* aps[] = {round, square, small};
    for (const Row& r : rows) {
        int32_t spacing = 123;
        bool overlap = Ap_Overlap(aps[r.a], aps[r.b], r.ax * k, 0, r.bx * k, 0, nullptr, nullptr, &spacing);
        EXPECT_EQ(overlap, r.overlap) << r.name;
        EXPECT_EQ(spacing, r.spacing) << r.name;
    }
}

// The ring b leaves within a: only where b lies within a. A large flash over a small one at its
// centre covers it and overlaps it, but leaves it no ring (a drill over a track's end dot).
TEST_F(ApMeasure, RingWidthOnlyOfAFlashLyingWithinTheOther)
{
    struct Row {
        const char* name;
        int outer, inner;
        int32_t innerX;
        bool within;
        int32_t ring; // in units
    } rows[] = {
        {"small centred in round", 0, 2, 0, true, 400 * k},
        {"small off centre in round", 0, 2, 100, true, 300 * k},
        {"small centred in square", 1, 2, 0, true, 400 * k},
        {"round over the small one", 2, 0, 0, false, -1},
        {"small across the round's edge", 0, 2, 500, false, -1},
    };
    const Aperture* aps[] = {round, square, small};
    for (const Row& r : rows) {
        int32_t ring = 123;
        const bool within = Ap_RingWidth(aps[r.outer], aps[r.inner], 0, 0, r.innerX * k, 0, nullptr, nullptr, &ring);
        EXPECT_EQ(within, r.within) << r.name;
        if (r.within) {
            EXPECT_NEAR(ring, r.ring, 635) << r.name; // within the engine's chord deviation
        }
    }
}

TEST_F(ApMeasure, RoundHitTestTouchesOnlyTheWindowOutline)
{
    // Window from (0, 0) to (10000, 10000) k; the round's radius is 500 k.
    const int32_t e = 10000 * k;
    EXPECT_TRUE(Ap_HitTest(round, 0, 0, e, e, 10400 * k, 5000 * k));
    EXPECT_TRUE(Ap_HitTest(round, 0, 0, e, e, 300 * k, 5000 * k));
    EXPECT_FALSE(Ap_HitTest(round, 0, 0, e, e, 5000 * k, 5000 * k)) << "deep inside the window";
    EXPECT_FALSE(Ap_HitTest(round, 0, 0, e, e, 12000 * k, 5000 * k));
    EXPECT_FALSE(Ap_HitTest(square, 0, 0, e, e, e, 5000 * k)) << "the square keeps the default";
}

} // namespace
