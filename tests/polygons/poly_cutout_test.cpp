// Holes cut out of polygons that may already have voids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polygons/engine/poly_build.h"
#include "polygons/poly_union.h"
#include "support/design_fixture.h"
#include "support/vertex_ring.h"

namespace {

struct HoleRect {
    int32_t x0, y0, x1, y1;
};

SList* ring(HoleRect r) { return Test_Ring({{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}}); }

Box boxOf(HoleRect r) { return Box{r.x0, r.y1, r.x1, r.y0}; }

class CutOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        w = f.w;
        items = Node_NewList();
        attr = DrawAttr{f.top, -1, 1, 0};
        saved = w->drawAttr;
        w->drawAttr = &attr;
    }
    void TearDown() override
    {
        w->drawAttr = saved;
        Item_FreeList(items);
        Fixture_Destroy(&f);
    }
    // A polygon of the outline with the voids, in the item list.
    Item* polygon(HoleRect outline, const std::vector<HoleRect>& voids)
    {
        Item* p = Poly_AddPolygonFromVerticesNoUndo(items, ring(outline), &attr, 1);
        for (HoleRect v : voids)
            Poly_AddPolygonFromVerticesNoUndo(p->poly.voids, ring(v), &attr, -1);
        return p;
    }
    int cut(Item* p, HoleRect v, SList* out)
    {
        SList* outline = ring(v);
        const int r = PolyUnion_CutOut(w, p, outline, boxOf(v), out);
        Vtx_FreeList(outline, 1);
        return r;
    }
    FixtureDesign f;
    Workspace* w = nullptr;
    SList* items = nullptr;
    DrawAttr attr{};
    DrawAttr* saved = nullptr;
};

struct CutOutRow {
    std::vector<HoleRect> voids;
    HoleRect cut;
    int result;
    int pieces;
    double netArea; // of the pieces together, in millions of square units
    int voidCount;  // over the pieces
    const char* what;
};

class CutOutTable : public CutOutTest, public ::testing::WithParamInterface<CutOutRow> {};

// The polygon is the square 0..10000 in both directions.
TEST_P(CutOutTable, Rows)
{
    const CutOutRow& r = GetParam();
    Item* p = polygon({0, 0, 10000, 10000}, r.voids);
    SList* out = Node_NewList();
    EXPECT_EQ(cut(p, r.cut, out), r.result) << r.what;
    EXPECT_EQ(out->count, r.pieces) << r.what;
    double area = 0;
    int voids = 0;
    for (const Item* piece = Item_First(out); piece; piece = piece->next) {
        area += Poly_NetArea(piece);
        voids += piece->poly.voids->count;
        EXPECT_EQ(Poly_GetOrientation(piece->poly.outline), 1) << r.what;
    }
    EXPECT_NEAR(area, r.netArea, 1e-6) << r.what;
    EXPECT_EQ(voids, r.voidCount) << r.what;
    EXPECT_EQ(p->poly.voids->count, int(r.voids.size())) << "the polygon keeps its own voids: " << r.what;
    Item_FreeList(out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutTable,
    ::testing::Values(
        CutOutRow{{}, {20000, 0, 30000, 1000}, 0, 0, 0, 0, "outside: nothing changes"},
        CutOutRow{{}, {2000, 2000, 4000, 4000}, 1, 1, 96, 1, "inside: a new void"},
        CutOutRow{{}, {8000, 2000, 12000, 4000}, 1, 1, 96, 0, "across the right edge: a notch"},
        CutOutRow{{}, {4000, -1000, 6000, 11000}, 1, 2, 80, 0, "a bar across splits the polygon in two"},
        CutOutRow{{{1000, 1000, 5000, 5000}}, {2000, 2000, 3000, 3000}, 0, 0, 0, 0, "inside an existing void"},
        CutOutRow{{{1000, 1000, 3000, 3000}, {4000, 1000, 6000, 3000}}, {2000, 2000, 5000, 2500}, 1, 1, 91.5, 1,
               "overlapping two voids merges them"},
        CutOutRow{{{1000, 1000, 2000, 2000}}, {8000, 2000, 12000, 4000}, 1, 1, 95, 1,
               "a notch keeps a void it misses"},
        CutOutRow{{{1000, 1000, 2000, 2000}, {8000, 8000, 9000, 9000}}, {4000, -1000, 6000, 11000}, 1, 2, 78, 2,
               "each piece of a split keeps its own void"},
        CutOutRow{{{3000, 3000, 4000, 4000}}, {2000, 2000, 5000, 5000}, 1, 1, 91, 1,
               "a void inside the cut-out goes"}));

TEST_F(CutOutTest, UndoingTheCutGivesThePolygonBack)
{
    Item* p = polygon({0, 0, 10000, 10000}, {{1000, 1000, 2000, 2000}});
    Undo_EndStep(w);
    ASSERT_EQ(cut(p, {4000, -1000, 6000, 11000}, items), 1);
    Item_Delete(w, items, p, 0);
    EXPECT_EQ(items->count, 2);
    Undo_UndoStep(w);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(Item_First(items), p);
    EXPECT_EQ(p->poly.voids->count, 1);
    EXPECT_NEAR(Poly_NetArea(p), 99, 1e-6);
}

} // namespace
