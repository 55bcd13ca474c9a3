// The trials on a copy: a vertex delete or add that would leave the polygon invalid is refused,
// the design stays as it was and nothing reaches the journal; valid edits and lines pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "edit/shape/vtx_edit.h"
#include "edit/shape/xf_poly_check.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "support/vertex_check.h"

namespace {

// The trials take their selection from the view's slot for the current editor, not as an argument,
// so each test puts its own list in that slot and fills it with items. The trial helper then runs
// a delete or an add, returns its verdict of 1 for pass or 0 for refused, and checks that dump and
// journal did not change. The second half of the tests calls the polygon check itself on rings
// built by hand, and compares its fault codes and crossing points.
class VertexTrialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&f);
        items = Dsn_Of(f.w)->items;
        voidItem = Item_First(f.polygon->poly.voids);
        // The mask keeps the index within 0 to 7. The slot is a pointer into the view, so it is
        // usable only while the fixture's workspace exists.
        slot = &f.w->view->selections[f.w->editorMode & 7];
        saved = *slot;
        *slot = SelList_NewList();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        // The test's list is freed and the fixture's own put back before the workspace goes,
        // because slot points into it; the pool is released once the lists are done with.
        SelList_FreeList(*slot);
        *slot = saved;
        Fixture_Destroy(&f);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }
    void select(int32_t kind, void* d1, void* d2, void* d3)
    {
        SelList_Append(*slot, SelList_NewItem(kind, items, d1, d2, d3));
    }
    // The trial's verdict, and whether the design and the journal stayed as they were.
    int trial(int (*run)(Workspace*, GeomPoint), GeomPoint at)
    {
        // The full dump is compared here, highlight bits included, so a trial may not even alter a
        // mark.
        std::string before = Dump_Design(f.w);
        int entries = Undo_JournalInfo(f.w, 0).undoEntries;
        int result = run(f.w, at);
        EXPECT_EQ(Dump_Design(f.w), before) << "a trial changes nothing of the design";
        EXPECT_EQ(Undo_JournalInfo(f.w, 0).undoEntries, entries) << "nothing of a trial is journalled";
        return result;
    }
    // The two wrappers give both trials one signature for the helper. A delete ignores the point,
    // so its callers pass an empty one.
    static int deleteTrial(Workspace* w, GeomPoint) { return Edit_VtxTryDeleteOnCopy(w); }
    static int addTrial(Workspace* w, GeomPoint at) { return Edit_VtxTryAddOnCopy(w, at); }

    FixtureDesign f;
    SList* items = nullptr;
    Item* voidItem = nullptr;
    SelList** slot = nullptr;
    SelList* saved = nullptr;
};

TEST_F(VertexTrialTest, DeletingAnOutlineDownToThreeVerticesIsRefusedAndReported)
{
    SList* outline = f.polygon->poly.outline;
    VertexAt(outline, 1)->flag |= kVtxMark;
    VertexAt(outline, 2)->flag |= kVtxMark;
    // Five entries less the two marked ones leave three: two corners and the closing point.
    select(kSelPolySegment, f.polygon, VertexAt(outline, 1), VertexAt(outline, 2));
    EXPECT_EQ(trial(deleteTrial, {}), 0);
    EXPECT_FALSE(UiResponder_Boxes().empty()) << "the validity error is reported";
}

TEST_F(VertexTrialTest, DeletingOneVertexOfAVoidLeavesAValidPolygon)
{
    VertexAt(voidItem->poly.outline, 1)->flag |= kVtxMark;
    select(kSelVoidVertex, f.polygon, voidItem, VertexAt(voidItem->poly.outline, 1));
    // Without 5000,40000 the void is a triangle of three corners and the closing point, still
    // inside the outline, so it passes and no box is shown.
    EXPECT_EQ(trial(deleteTrial, {}), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

TEST_F(VertexTrialTest, AVertexThatMakesTheOutlineCrossItselfIsRefused)
{
    SList* outline = f.polygon->poly.outline;
    select(kSelPolySegment, f.polygon, VertexAt(outline, 0), VertexAt(outline, 1));
    // The new vertex splits the left edge at x = 0. Its two edges reach out to x = 30000 and cross
    // the right edge at x = 20000, whereas a vertex at x = -1000 just bulges away from the square.
    EXPECT_EQ(trial(addTrial, {30000, 40000}), 0);
    EXPECT_EQ(trial(addTrial, {-1000, 40000}), 1) << "a vertex that keeps the outline simple passes";
}

TEST_F(VertexTrialTest, AVoidVertexOutsideTheOutlineIsRefused)
{
    select(kSelVoidSegment, f.polygon, voidItem, VertexAt(voidItem->poly.outline, 0));
    // The void's left edge at x = 5000 is pulled to x = -5000, beyond the outline's left edge at x
    // = 0.
    EXPECT_EQ(trial(addTrial, {-5000, 37000}), 0);
}

TEST_F(VertexTrialTest, LinesAndVertexItemsPassWithoutATrial)
{
    select(kSelSegment, f.line, VertexAt(f.line->line.vertices, 0), VertexAt(f.line->line.vertices, 1));
    EXPECT_EQ(trial(addTrial, {5000, 90000}), 1);
    EXPECT_EQ(trial(deleteTrial, {}), 1);
    SelList_Clear(*slot);
    // The point that is refused for a segment of this outline is used again with a vertex item, so
    // a pass shows that the kind decides.
    select(kSelPolyVertex, f.polygon, VertexAt(f.polygon->poly.outline, 1), nullptr);
    EXPECT_EQ(trial(addTrial, {30000, 40000}), 1) << "only segment items are tried for an add";
}

struct CheckCase {
    const char* name;
    std::vector<GeomPoint> outline;
    std::vector<std::vector<GeomPoint>> voids;
    int expected;
    // Read only for the two crossing codes; the other rows leave it empty.
    GeomPoint crossing;
};

// The points are taken as given and the ring is not closed here, so a row must repeat its first
// point. The list then belongs to the item it is hung on.
SList* checkRing(const std::vector<GeomPoint>& points)
{
    SList* list = Node_NewList();
    for (GeomPoint p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

class PolygonCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PolygonCheckTest, GivesTheFirstFaultInItsOrder)
{
    const CheckCase& c = GetParam();
    const DrawAttr attr{nullptr, 0, 0, 0};
    // Built link by link: Item_NewPolygon would refuse the short and crossing outlines.
    Item* polygon = Item_New(kItemPolygon, &attr);
    polygon->poly.outline = checkRing(c.outline);
    // The list is created even for a row without voids, because a polygon lacking one gets a code
    // of its own, kXfPolygonNoVoidList.
    polygon->poly.voids = Node_NewList();
    for (const auto& v : c.voids) {
        Item* hole = Item_New(kItemPolygon, &attr);
        hole->poly.outline = checkRing(v);
        Item_AppendRaw(polygon->poly.voids, hole);
    }
    GeomPoint at{0, 0};
    EXPECT_EQ(Xf_PolygonCheck(nullptr, polygon, &at), c.expected);
    const bool crosses = c.expected == kXfPolygonOutlineCrosses || c.expected == kXfPolygonVoidCrosses;
    if (crosses) {
        EXPECT_EQ(at.x, c.crossing.x);
        EXPECT_EQ(at.y, c.crossing.y);
    }
    // The crossing check reports rings that cross themselves and gives 0 for voids that lie
    // outside or overlap. Rings that are too short are not put to it.
    if (c.expected != kXfPolygonShortOutline && c.expected != kXfPolygonShortVoid) {
        EXPECT_EQ(Edit_PolygonCrossing(polygon), crosses ? c.expected : 0) << "the layer moves' crossing check agrees";
    }
    Item_Free(polygon);
}

const std::vector<GeomPoint> kSquare{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
// Each bow tie crosses where its diagonals meet: 0,0 to 100,100 and 100,0 to 0,100 at 50,50, and
// the void's 10,10 to 30,30 and 30,10 to 10,30 at 20,20.
const CheckCase kCheckCases[] = {
    {"Valid", kSquare, {{{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}}, kXfPolygonValid, {}},
    {"ShortOutline", {{0, 0}, {0, 100}, {0, 0}}, {}, kXfPolygonShortOutline, {}},
    {"ShortVoid", kSquare, {{{10, 10}, {10, 20}, {10, 10}}}, kXfPolygonShortVoid, {}},
    {"BowTieOutline", {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, {}, kXfPolygonOutlineCrosses, {50, 50}},
    {"BowTieVoid", kSquare, {{{10, 10}, {30, 30}, {30, 10}, {10, 30}, {10, 10}}}, kXfPolygonVoidCrosses, {20, 20}},
    {"VoidOutside", kSquare, {{{110, 10}, {110, 20}, {120, 20}, {120, 10}, {110, 10}}}, kXfPolygonVoidOutside, {}},
    {"VoidAcrossTheOutline", kSquare, {{{90, 10}, {90, 20}, {120, 20}, {120, 10}, {90, 10}}}, kXfPolygonVoidOutside,
     {}},
    {"VoidsOverlap", kSquare,
     {{{10, 10}, {10, 30}, {30, 30}, {30, 10}, {10, 10}}, {{20, 20}, {20, 40}, {40, 40}, {40, 20}, {20, 20}}},
     kXfPolygonVoidsOverlap, {}},
    {"VoidInsideAVoid", kSquare,
     {{{10, 10}, {10, 50}, {50, 50}, {50, 10}, {10, 10}}, {{20, 20}, {20, 30}, {30, 30}, {30, 20}, {20, 20}}},
     kXfPolygonVoidsOverlap, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PolygonCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonCheckKindTest, LinesAndHatchedFillsHaveNoVoidListToCheck)
{
    FixtureDesign f;
    Fixture_Build(&f);
    EXPECT_EQ(Xf_PolygonCheck(f.w, f.line), kXfPolygonNoVoidList);
    EXPECT_EQ(Xf_PolygonCheck(f.w, f.filled), kXfPolygonNoVoidList);
    EXPECT_EQ(Xf_PolygonCheck(f.w, f.polygon), kXfPolygonValid);
    EXPECT_EQ(Xf_PolygonCheck(f.w, nullptr), kXfPolygonNoVoidList);
    // A short outline is found before the missing void list.
    Vtx_Remove(f.filled->poly.outline, Vtx_Next(Vtx_First(f.filled->poly.outline)), 0);
    // The same expression removes a different vertex: after the first removal the old third vertex
    // is the one next to the first.
    Vtx_Remove(f.filled->poly.outline, Vtx_Next(Vtx_First(f.filled->poly.outline)), 0);
    EXPECT_EQ(Xf_PolygonCheck(f.w, f.filled), kXfPolygonShortOutline);
    Fixture_Destroy(&f);
}

} // namespace
