// Clipping paths to a box for drawing.
#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "model/geom_intersect.h"
#include "support/vertex_check.h"
#include "vertex_build.h"

namespace {

using ClipPath = JournalTest;

const Box kBox = {0, 100, 100, 0};

struct Row {
    const char* name;
    std::vector<Pt> path;
    std::vector<Pt> clipped; // empty: null
};

TEST_F(ClipPath, VisiblePartWithCornersForRunsOutside)
{
    const Row rows[] = {
        {"closed square over the upper right corner",
         {{50, 50}, {150, 50}, {150, 160}, {50, 160}, {50, 50}},
         {{50, 50, 1}, {100, 50, 3}, {100, 100, 3}, {50, 100, 3}, {50, 50, 1}}},
        {"closed square around the whole box",
         {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}, {-50, -50}},
         {{0, 0, 3}, {0, 100, 3}, {100, 100, 3}, {100, 0, 3}, {0, 0, 3}}},
        {"open path leaving through the right edge", {{50, 50}, {150, 50}, {150, 170}}, {{50, 50, 1}, {100, 50, 3}}},
        {"open path wholly inside", {{10, 10}, {20, 20}}, {{10, 10, 1}, {20, 20, 1}}},
        {"open path wholly outside", {{200, 200}, {300, 300}}, {}},
        {"closed square far from the box", {{200, 200}, {300, 200}, {300, 300}, {200, 200}}, {}},
        {"path passing straight through", {{-50, 50}, {150, 50}}, {{0, 50, 3}, {100, 50, 3}}},
        // The edge through the corner touches the box there: each run round the corner puts the
        // corner in, so it repeats (harmless for drawing).
        {"closed triangle round the lower left corner",
         {{50, 50}, {50, -50}, {-50, 50}, {50, 50}},
         {{50, 50, 1}, {50, 0, 3}, {0, 0, 3}, {0, 0, 3}, {0, 0, 3}, {0, 50, 3}, {50, 50, 1}}},
        // The run outside wraps past the end of the closed path: its corner goes to the end and the
        // outline is closed again with an unflagged point.
        {"closed outline whose wrapping run turns a corner",
         {{150, 150}, {50, 150}, {50, 50}, {150, 50}, {150, 150}},
         {{50, 100, 3}, {50, 50, 1}, {100, 50, 3}, {100, 100, 3}, {50, 100, 0}}},
    };
    for (const Row& row : rows) {
        SList* path = Node_NewList();
        for (const Pt& p : row.path)
            Vtx_Append(path, p.x, p.y, 0);
        SList* out = Geom_ClipPathToBox(path, kBox);
        if (row.clipped.empty()) {
            EXPECT_EQ(out, nullptr) << row.name;
        } else {
            ASSERT_NE(out, nullptr) << row.name;
            EXPECT_TRUE(VertexRingValid(out)) << row.name;
            EXPECT_EQ(PointsOf(out), row.clipped) << row.name;
        }
        Vtx_FreeList(out, 1);
        Vtx_FreeList(path, 1);
    }
}

TEST_F(ClipPath, FewerThanTwoVerticesGiveNothing)
{
    SList* one = MakeList({{50, 50}});
    EXPECT_EQ(Geom_ClipPathToBox(one, kBox), nullptr);
    EXPECT_EQ(Geom_ClipPathToBox(nullptr, kBox), nullptr);
    Vtx_FreeList(one, 1);
}

} // namespace
