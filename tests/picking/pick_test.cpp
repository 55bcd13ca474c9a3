// Picking over the fixture design: finds at a point in the table's order, window collects, the
// filter's kinds, layers and callback, the selection list operations and object snap.
#include "picking/pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/meas_clear.h"
#include "picking/snap_obj.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "picking/pick_test_util.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

class PickTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&d_);
        w_ = d_.w;
        f_ = Filt_New(w_);
        ASSERT_NE(f_, nullptr);
        Filt_SetAllLayers(w_, f_, 0);
        for (Layer* l : {d_.top, d_.inner, d_.bottom}) {
            Filt_SetDrawLayer(f_, l, 1);
            Filt_SetFlashLayer(f_, l, 1);
        }
    }
    void TearDown() override
    {
        Filt_Free(w_, f_);
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }
    void only(std::initializer_list<int> kinds) { PickTest_Only(w_, f_, kinds); }
    // "kind:object" of a found item, the object named after the fixture's records.
    std::string name(const SelItem* i) const
    {
        if (!i)
            return "none";
        const void* o = i->kind == kSelNode || i->kind == kSelNet || i->kind == kSelComponent ? i->data[0] : i->data[1];
        const std::pair<const void*, const char*> names[] = {
            {d_.line, "line"},       {d_.rect, "rect"},       {d_.circle, "circle"}, {d_.polygon, "polygon"},
            {d_.gndLine, "gndLine"}, {d_.gndNode, "gndNode"}, {d_.gnd, "gnd"},       {d_.freeVia, "freeVia"},
            {d_.freeNode, "freeNode"}, {d_.u2, "u2"},           {d_.gndVia, "gndVia"}};
        std::string s = std::to_string(i->kind) + ":";
        for (auto& [p, n] : names)
            if (p == o)
                return s + n;
        for (auto& [p, n] : extraNames_)
            if (p == o)
                return s + n;
        return s + "?";
    }
    PickNameFn namer() const
    {
        return [this](const SelItem* i) { return name(i); };
    }
    PickNames finds(int32_t x, int32_t y, int32_t range, int count)
    {
        return PickTest_Finds(w_, f_, x, y, range, count, namer());
    }
    PickNames rowFinds(PickFindFn find, int32_t x, int32_t y, int32_t range, int count)
    {
        return PickTest_RowFinds(w_, f_, find, x, y, range, count, namer());
    }
    PickNames names(SelList* list) const { return PickTest_Names(list, namer()); }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
    PickFilter* f_ = nullptr;
    std::vector<std::pair<const void*, const char*>> extraNames_; // records a test adds
};

using V = std::vector<std::string>;

// Overlapping objects of several kinds come in table order (pads before layer objects before
// nets) and the pick wraps back to the first.
TEST_F(PickTest, RepeatedPicksCycleThroughKindsInTableOrder)
{
    for (int k : {15, 16, 18, 19, 20, 21})
        Filt_SetKind(w_, f_, k, 0);
    EXPECT_EQ(finds(0, -10000, 10, 4), (V{"6:gndNode", "1:gndLine", "5:gnd", "6:gndNode"}));
}

// A row's find returns each object once, then null with the state cleared, then starts again;
// the pick at a point wraps round the table back to the same object.
// A line, a pad, a via, a polygon whose void's edge runs through the point and a component, all
// over one point: the picks come in the table's order and wrap; with the void switch off the void
// is passed over and the polygon itself is still found.
TEST_F(PickTest, FiveKindsOverOnePointInTableOrderWithAndWithoutVoids)
{
    for (int k : {15, 16, 18, 19, 20, 21})
        Filt_SetKind(w_, f_, k, 0);
    Filt_SetKind(w_, f_, kPickVoid, 1);
    const int32_t x = 160000, y = 0; // the unturned block U2 sits here
    auto square = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{x1, y1}, GeomPoint{x1, y2}, GeomPoint{x2, y2}, GeomPoint{x2, y1}, GeomPoint{x1, y1}})
            Vtx_Append(v, p.x, p.y, 0);
        return v;
    };
    DrawAttr top{d_.top, 1, 0, 1000};
    SList* linePath = Node_NewList();
    Vtx_Append(linePath, x - 10000, y, 0);
    Vtx_Append(linePath, x + 10000, y, 0);
    Item* line = Item_CreateLine(w_, Dsn_Items(w_), linePath, &top, nullptr, 1);
    DrawAttr area{d_.top, 7, 0, 0};
    Item* poly = Item_CreatePolygon(w_, Dsn_Items(w_), square(x - 20000, y - 20000, x + 20000, y + 20000), &area, 7,
                                    kPolyPlain, nullptr, 1);
    ASSERT_NE(poly, nullptr);
    Item_AddPolygonIfValid(w_, poly->poly.voids, square(x, y - 5000, x + 5000, y + 5000), &area, 0);
    NetNode* pad = Node_Create(w_, Node_DesignList(w_), x, y, d_.top, 8, nullptr, 1);
    Via* via = Pstk_AddVia(w_, Via_DesignList(w_), x, y, d_.viaPad, nullptr);
    extraNames_ = {{line, "line"}, {poly, "poly"}, {pad, "pad"}, {via, "via"}};
    const V withVoids = finds(x, y, 10, 7);
    ASSERT_EQ(withVoids.size(), 7u);
    const V expected{"6:pad", "7:via", "1:line", "34:poly", "1:poly", "4:u2", "6:pad"};
    EXPECT_EQ(withVoids, expected);
    Filt_SetKind(w_, f_, kPickVoid, 0);
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(x, y, 10, 6), (V{"6:pad", "7:via", "1:line", "1:poly", "4:u2", "6:pad"}));
}

TEST_F(PickTest, OneKindEndsWithNullThenStartsAgain)
{
    only({kPickObject});
    EXPECT_EQ(rowFinds(Pick_FindObject, 5000, 0, 100, 3), (V{"1:line", "none", "1:line"}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(5000, 0, 100, 2), (V{"1:line", "1:line"}));
}

// A find while the state holds another kind answers null; the pad finder clears the state, the
// net-pad finder keeps it.
TEST_F(PickTest, FindUnderAnotherKindClearsOrKeepsTheState)
{
    f_->iteration.kind = kPickObject;
    EXPECT_EQ(rowFinds(Pick_FindNetPad, 0, -10000, 10, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, kPickObject);
    EXPECT_EQ(rowFinds(Pick_FindPad, 60000, 0, 10, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, 0);
}

TEST_F(PickTest, PadsOfNetsAndFreePadsAreApart)
{
    EXPECT_EQ(rowFinds(Pick_FindPad, 0, -10000, 10, 1), (V{"none"}));
    EXPECT_EQ(rowFinds(Pick_FindNetPad, 60000, 0, 10, 1), (V{"none"}));
    EXPECT_EQ(rowFinds(Pick_FindNetPad, 0, -10000, 10, 2), (V{"6:gndNode", "none"}));
}

// A net whose objects lie away from the box is still found by its via.
TEST_F(PickTest, NetFoundThroughItsVia)
{
    EXPECT_EQ(rowFinds(Pick_FindNet, 10000, -10000, 10, 2), (V{"5:gnd", "none"}));
}

TEST_F(PickTest, NothingNearAnswersNullAfterOnePass)
{
    EXPECT_EQ(finds(-500000, -500000, 10, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, 0);
}

// The width plays no part without the filter's shape switch: the box lies on the drawn line but
// off its centre line.
TEST_F(PickTest, LineFoundOnlyOnItsCentreLine)
{
    only({kPickObject});
    EXPECT_EQ(finds(5000, 800, 100, 1), (V{"none"}));
}

// A round aperture of the given diameter, flashed or drawn, for the shape tests of picks.
struct RoundPen : Aperture {
    explicit RoundPen(int32_t d) : diameter(d) {}
    int GetType() const override { return 1; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return diameter; }
    int32_t GetSizeY() const override { return diameter; }
    Box GetExtents() const override { return Box{-diameter / 2, diameter / 2, diameter / 2, -diameter / 2}; }
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint*) const override
    {
        return Geom_Distance(px, py, ax, ay) - diameter / 2;
    }
    int32_t diameter;
};

// Picks by the drawn shape: the fixture's line (aperture 1, from (0, 0) to (10000, 0) and on up
// to (10000, 5000)) and its free pad (aperture 8 at (60000, 0)), with apertures 1 and 8 round
// pens of 2000 and 4000; a point within the pick distance of the edge counts, one unit beyond
// does not.
class PickShapeTest : public PickTest {
protected:
    void SetUp() override
    {
        PickTest::SetUp();
        f_->byShape = 1;
        saved_ = Model_Services().save();
        Model_Services().getAperture = [](Workspace*, int32_t index) -> Aperture* {
            static RoundPen pen(2000), pad(4000);
            return index == 1 ? &pen : index == 8 ? &pad : nullptr;
        };
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        PickTest::TearDown();
    }
    SvcTable::Saved saved_;
};

TEST_F(PickShapeTest, ObjectsAreFoundInsideTheirShapeAndWithinThePickDistanceOfItsEdge)
{
    struct Case {
        int kind;
        int32_t x, y, range;
        const char* found;
        const char* what;
    };
    const Case cases[] = {
        {kPickObject, 5000, 0, 0, "1:line", "on the centre line"},
        {kPickObject, 5000, 800, 0, "1:line", "inside the track, off its centre line"},
        {kPickObject, 5000, 1000, 0, "1:line", "on the track's edge"},
        {kPickObject, 5000, 1001, 0, "none", "just off the edge"},
        {kPickObject, 5000, 1100, 100, "1:line", "at the pick distance from the edge"},
        {kPickObject, 5000, 1101, 100, "none", "just beyond the pick distance"},
        {kPickObject, -1100, 0, 100, "1:line", "beyond the track's end by its half width and the distance"},
        {kPickObject, -1101, 0, 100, "none", "just beyond that, on the track's own line"},
        {kPickObject, 11000, -1100, 100, "none", "off the corner's outside, beyond both segments' ends"},
        {kPickObject, 40000, 4100, 100, "1:circle", "at the pick distance from the circle's drawn ring"},
        {kPickObject, 40000, 4101, 100, "none", "just beyond it"},
        {kPickObject, 40000, 1900, 100, "1:circle", "inside the ring, at the distance"},
        {kPickObject, 40000, 0, 100, "none", "the unfilled circle's centre"},
        {kPickNetObject, 30000, -6900, 100, "1:arc", "at the pick distance above the arc of SIG"},
        {kPickNetObject, 30000, -6899, 100, "none", "just beyond it"},
        {kPickNetObject, 30000, -12000, 100, "none", "on the arc's circle, off the arc"},
        {kPickPad, 60000, 0, 0, "6:freeNode", "at the flash's centre"},
        {kPickPad, 60000, 1999, 0, "6:freeNode", "inside the round flash"},
        {kPickPad, 61414, 1414, 0, "6:freeNode", "inside, on the diagonal"},
        {kPickPad, 60000, 2001, 0, "none", "just outside the flash"},
        {kPickPad, 60000, 2100, 100, "6:freeNode", "at the pick distance from the flash's edge"},
        {kPickPad, 60000, 2101, 100, "none", "just beyond it"},
        {kPickPad, 61500, 1500, 100, "none", "off the round flash's corner, inside its square box"},
    };
    extraNames_ = {{Item_First(d_.sig->objects), "arc"}};
    for (const Case& c : cases) {
        only({c.kind});
        Filt_ResetIterator(w_, f_);
        EXPECT_EQ(finds(c.x, c.y, c.range, 1), (V{c.found})) << c.what << " (" << c.x << ", " << c.y << ")";
    }
}

// A track picked at its end vertex, or off its centre line, names the segment picked: both ends.
TEST_F(PickShapeTest, TheHitOfATrackIsTheSegmentPicked)
{
    only({kPickObject});
    struct Case {
        int32_t x, y, range;
        std::vector<int32_t> hit;
    };
    const Case cases[] = {
        {0, 0, 10, {0, 0, 10000, 0}},            // the first vertex: the segment it starts
        {10000, 5000, 10, {10000, 0, 10000, 5000}}, // the last: the segment it ends
        {5000, 900, 0, {0, 0, 10000, 0}},        // inside the width of the first segment
        {10900, 3000, 0, {10000, 0, 10000, 5000}}, // inside the width of the second
    };
    for (const Case& c : cases) {
        Filt_ResetIterator(w_, f_);
        ASSERT_EQ(finds(c.x, c.y, c.range, 1), (V{"1:line"}));
        const PickHit h = Pick_LastHit(w_);
        EXPECT_EQ((std::vector<int32_t>{h.x1, h.y1, h.x2, h.y2}), c.hit) << c.x << ", " << c.y;
    }
}

// A component is under every point of its extents; a pad within the pick distance of the point
// is taken before it, and the component when nothing else is near.
TEST_F(PickShapeTest, APadWithinThePickDistanceGoesBeforeTheComponentAroundThePoint)
{
    only({kPickComponent, kPickPad});
    const Box e = Pick_ComponentExtents(w_, d_.u2);
    const GeomPoint c = Geom_BoxCenter(&e);
    NetNode* pad = Node_Create(w_, Node_DesignList(w_), c.x, c.y + 2050, d_.top, 8, nullptr, 1);
    extraNames_ = {{pad, "pad"}};
    EXPECT_EQ(finds(c.x, c.y, 100, 1), (V{"6:pad"})) << "the pad's edge 50 away";
    EXPECT_EQ(finds(c.x, c.y - 100, 100, 1), (V{"4:u2"})) << "the pad's edge 150 away";
}

// Pads 3000 apart with a pick distance that takes in both: each pick names the pad under the
// point, whichever was picked before, and repeated picks at one point still cycle.
TEST_F(PickShapeTest, APickTakesThePadUnderThePointNotANeighbourOrTheOnePickedBefore)
{
    only({kPickPad});
    NetNode* left = Node_Create(w_, Node_DesignList(w_), 100000, 50000, d_.top, 8, nullptr, 1);
    NetNode* middle = Node_Create(w_, Node_DesignList(w_), 103000, 50000, d_.top, 8, nullptr, 1);
    NetNode* right = Node_Create(w_, Node_DesignList(w_), 106000, 50000, d_.top, 8, nullptr, 1);
    extraNames_ = {{left, "left"}, {middle, "middle"}, {right, "right"}};
    const std::pair<int32_t, const char*> picks[] = {
        {106000, "6:right"}, {103000, "6:middle"}, {100000, "6:left"}, {103000, "6:middle"}, {106000, "6:right"},
    };
    for (const auto& [x, found] : picks)
        EXPECT_EQ(finds(x, 50000, 5000, 1), (V{found})) << x;
    EXPECT_EQ(finds(103000, 50000, 5000, 3), (V{"6:middle", "6:right", "6:left"})) << "again at one point";
}

TEST_F(PickTest, FilterByKindAndLayer)
{
    only({kPickPad});
    EXPECT_EQ(finds(5000, 0, 100, 1), (V{"none"}));
    EXPECT_EQ(finds(60000, 0, 0, 1), (V{"6:freeNode"})) << "a pad on the box edge is found";
    only({kPickObject});
    Filt_SetDrawLayer(f_, d_.top, 0);
    EXPECT_EQ(finds(5000, 0, 100, 1), (V{"none"}));
}

TEST_F(PickTest, VoidComesBeforeItsPolygonWhenSwitchedOn)
{
    only({kPickObject, kPickVoid});
    EXPECT_EQ(rowFinds(Pick_FindObject, 5000, 37000, 100, 3), (V{"34:polygon", "1:polygon", "none"}));
    Filt_SetKind(w_, f_, kPickVoid, 0);
    EXPECT_EQ(rowFinds(Pick_FindObject, 5000, 37000, 100, 2), (V{"1:polygon", "none"}));
    EXPECT_EQ(rowFinds(Pick_FindObject, 7000, 37000, 100, 1), (V{"none"})) << "a box inside the void touches nothing";
}

TEST_F(PickTest, ViaPerPadLayerOrWhole)
{
    only({14});
    std::vector<const void*> layers;
    Box box{};
    Geom_BoxAroundPoint(&box, 70000, 0, 10);
    while (SelItem* i = Pick_FindVia(w_, box, f_)) {
        layers.push_back(i->data[2]);
        SelList_ReleaseItem(i);
    }
    EXPECT_EQ(layers, (std::vector<const void*>{d_.top, d_.inner, d_.bottom})) << "one result per pad layer";
    only({kPickVia});
    EXPECT_EQ(rowFinds(Pick_FindVia, 70000, 0, 10, 2), (V{"7:freeVia", "none"}));
}

TEST_F(PickTest, CallbackVetoesCandidates)
{
    Filt_SetCallback(f_, [](void*, void*) { return 0; }, nullptr, 1);
    EXPECT_EQ(finds(0, -10000, 10, 1), (V{"none"}));
    EXPECT_EQ(Pick_CollectInWindow(w_, -2000, -11000, 31000, 6000, 1, f_), nullptr);
    f_->callbackEnabled = 2;
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(0, -10000, 10, 1), (V{"6:gndNode"})) << "a callback not enabled with 1 accepts all";
}

struct WindowCase {
    int32_t x1, y1, x2, y2;
    int crossing, outside;
    V expected;
};

class PickWindowTest : public PickTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(PickWindowTest, CollectsTheObjectsTheFlagsSelect)
{
    only({kPickObject});
    const WindowCase& c = GetParam();
    SelList* list = Pick_CollectInWindowEx(w_, c.x1, c.y1, c.x2, c.y2, c.crossing, c.outside, f_);
    V got = names(list);
    SelList_FreeList(list);
    // The outside mode also selects the fixture's far objects; keep the three of the first row.
    if (c.outside)
        std::erase_if(got, [](const std::string& s) { return s != "1:line" && s != "1:rect" && s != "1:circle"; });
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, PickWindowTest,
                         testing::Values(
                             //         window                    cross out expected
                             WindowCase{-2000, -2000, 31000, 6000,   0, 0, {"1:line", "1:rect"}},
                             WindowCase{-2000, -2000, 38000, 6000,   0, 0, {"1:line", "1:rect"}},
                             WindowCase{-2000, -2000, 38000, 6000,   1, 0, {"1:line", "1:rect", "1:circle"}},
                             WindowCase{39000, -1000, 41000, 1000,   1, 0, {}},  // inside an unfilled circle
                             WindowCase{-2000, -2000, 38000, 6000,   0, 1, {}},  // circle's shape touches
                             WindowCase{-2000, -2000, 38000, 6000,   1, 1, {"1:circle"}},
                             WindowCase{-2000, -2000, 25000, 6000,   1, 0, {"1:line", "1:rect"}}));

TEST_F(PickTest, SelectionListAddToggleDropAndClear)
{
    only({kPickObject});
    SelList* list = SelList_NewList();
    EXPECT_EQ(Pick_AddAtPoint(w_, 5000, 0, 100, 0, f_, list), 1);
    EXPECT_TRUE(d_.line->kind & kItemMark) << "an added object is highlighted";
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(Pick_ToggleAtPoint(w_, 5000, 0, 100, 0, 1, f_, list), 1);
    EXPECT_EQ(SelList_Count(list), 1) << "a toggle on a selected object marks it instead of adding";
    EXPECT_EQ(list->first->mark, 1);
    EXPECT_EQ(Sel_DropMarked(list), 1);
    EXPECT_EQ(SelList_Count(list), 0);
    EXPECT_FALSE(d_.line->kind & kItemMark) << "a dropped item is unhighlighted";

    EXPECT_EQ(Pick_AddInWindow(w_, -2000, -2000, 31000, 6000, 0, f_, list), 1);
    EXPECT_EQ(names(list), (V{"1:line", "1:rect"}));
    EXPECT_EQ(Pick_AddInWindow(w_, -900000, -900000, -800000, -800000, 0, f_, list), 0);
    EXPECT_EQ(SelList_Count(list), 2) << "an empty window pick leaves the list alone";
    SelItem* probe = SelList_NewItem(kSelObject, list->first->data[0], d_.rect, nullptr, nullptr);
    SelItem* held = Sel_FindItem(list, probe);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(SelList_Unlink(list, held), 1);
    SelList_ReleaseItem(held);
    SelList_ReleaseItem(probe);
    EXPECT_EQ(names(list), (V{"1:line"}));
    SelList* other = SelList_NewList();
    EXPECT_EQ(Sel_MoveAll(list, other), 1);
    EXPECT_EQ(Sel_MoveAll(other, nullptr), 0);
    EXPECT_TRUE(SelList_IsEmpty(list));
    EXPECT_EQ(Sel_UnhighlightAll(other), 1);
    EXPECT_EQ(Sel_HighlightAll(list), 0) << "an empty list answers 0";
    SelList_Clear(other);
    EXPECT_TRUE(SelList_IsEmpty(other));
    SelList_FreeList(other);
    SelList_FreeList(list);
}

struct SnapCase {
    int32_t x, y, range;
    int32_t sx, sy;
    int answer;
};

TEST_F(PickTest, NearestPointOfTheLineTable)
{
    SelItem* item = SelList_NewItem(kSelObject, nullptr, d_.line, nullptr, nullptr);
    const SnapCase cases[] = {
        {9950, 100, 200, 10000, 0, kSelSnapped},      // a vertex in range
        {9900, 2500, 200, 10000, 2500, kSelSnapped},  // the nearest point of a segment
        {5000, 3000, 200, 0, 0, kSelNoSnap},          // nothing in range
    };
    for (const SnapCase& c : cases) {
        GeomPoint p{};
        EXPECT_EQ(Sel_NearestPoint(w_, c.x, c.y, c.range, item, &p), c.answer) << c.x << "," << c.y;
        if (c.answer != kSelNoSnap) {
            EXPECT_EQ(p.x, c.sx);
            EXPECT_EQ(p.y, c.sy);
        }
    }
    GeomPoint p{};
    item->data[1] = d_.rect;
    EXPECT_EQ(Sel_NearestPoint(w_, 20000, 0, 100, item, &p), kSelNoSnap) << "a rectangle offers no snap point";
    SelList_ReleaseItem(item);
}

TEST_F(PickTest, ObjectSnapMovesTheCursorToTheNearestObjectPoint)
{
    Filt_Free(w_, f_);
    f_ = nullptr;
    ASSERT_NE(w_->view, nullptr);
    PickFilter* saved = w_->view->pickFilter;
    PickFilter* view = Filt_New(w_);
    w_->view->pickFilter = view;
    Filt_SetAllKinds(w_, view, 0);
    Filt_SetKind(w_, view, kPickObject, 1);
    for (Layer* l = w_->layers->head; l; l = l->next)
        l->drawsShown = l->flashesShown = l == d_.top ? 1 : 0;
    w_->settings->objectSnap[0] = 1;
    w_->settings->snapDistance[0] = 5;
    w_->view->worldSize[0] = WsXY{100000, 100000};
    w_->view->screenSize[0] = WsXY{1000, 1000};
    w_->view->cursorX = 9800;
    w_->view->cursorY = 2500;
    Cur_HookSnapToObject(w_);
    EXPECT_EQ(w_->view->cursorX, 10000);
    EXPECT_EQ(w_->view->cursorY, 2500);
    w_->view->cursorX = -300000;
    Cur_HookSnapToObject(w_);
    EXPECT_EQ(w_->view->cursorX, -300000) << "nothing near: the cursor stays";
    w_->view->pickFilter = saved;
    Filt_Free(w_, view);
}

// With grid snap on the object snap looks where the pointer is: the grid point beside it may lie
// beyond the snap range of the object pointed at. A cursor that is not the pointer's grid point
// (placed by a command) is searched from where it is.
TEST_F(PickTest, ObjectSnapWithGridSnapLooksWhereThePointerIs)
{
    Filt_Free(w_, f_);
    f_ = nullptr;
    PickFilter* saved = w_->view->pickFilter;
    PickFilter* view = Filt_New(w_);
    w_->view->pickFilter = view;
    Filt_SetAllKinds(w_, view, 0);
    Filt_SetKind(w_, view, kPickObject, 1);
    for (Layer* l = w_->layers->head; l; l = l->next)
        l->drawsShown = l->flashesShown = l == d_.top ? 1 : 0;
    w_->settings->objectSnap[0] = 1;
    w_->settings->snapDistance[0] = 5;
    w_->settings->gridSnap[0] = 1;
    w_->settings->gridPreset[0] = 0;
    w_->settings->gridPresets[0][0] = WsGridPreset{8000, 8000, 8000, 8000};
    w_->view->worldSize[0] = WsXY{100000, 100000};
    w_->view->screenSize[0] = WsXY{1000, 1000};
    CursorState* cursor = Cur_State(w_);
    ASSERT_NE(cursor, nullptr);
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(Cur_WorldToScreen(w_, GeomPoint{9800, 2500}, &sx, &sy));
    GeomPoint pointed{}, gridded{};
    ASSERT_TRUE(Cur_ScreenToWorld(w_, sx, sy, &pointed));
    gridded = pointed;
    Snap_Point(w_, &gridded);
    ASSERT_EQ(gridded.x, 8000) << "the grid point lies beyond the snap range";
    cursor->screenX = sx;
    cursor->screenY = sy;
    w_->view->cursorX = gridded.x;
    w_->view->cursorY = gridded.y;
    Cur_HookSnapToObject(w_);
    EXPECT_EQ(w_->view->cursorX, 10000);
    EXPECT_EQ(w_->view->cursorY, 2500);
    w_->view->cursorX = 8000 * 40;
    w_->view->cursorY = 0;
    Cur_HookSnapToObject(w_);
    EXPECT_EQ(w_->view->cursorX, 8000 * 40) << "a cursor away from the pointer is searched where it is";
    w_->settings->gridSnap[0] = 0;
    w_->view->cursorX = gridded.x;
    w_->view->cursorY = gridded.y;
    Cur_HookSnapToObject(w_);
    EXPECT_EQ(w_->view->cursorX, gridded.x) << "without grid snap the search starts at the cursor";
    w_->view->pickFilter = saved;
    Filt_Free(w_, view);
}

// "setsnapdist@" takes 2 to 100 only; "setsnap@" stores the switch.
TEST_F(PickTest, SnapOperationsThroughTheCommandRoad)
{
    Snap_RegisterServices();
    w_->settings->snapDistance[0] = 10;
    for (int32_t v : {1, 101})
        Cmd_DispatchOp(w_, kOpSetSnapPixels, v, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Snap_PixelRange(w_), 10);
    for (int32_t v : {2, 100}) {
        Cmd_DispatchOp(w_, kOpSetSnapPixels, v, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(Snap_PixelRange(w_), v);
    }
    Cmd_DispatchOp(w_, kOpSetObjectSnap, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Snap_PixelRangeIfOn(w_), 1) << "with object snap off the range is one pixel";
    Cmd_DispatchOp(w_, kOpSetObjectSnap, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1);
    Cmd_ResetHandlers();
    Model_Services().itemExtents = nullptr;
}

TEST_F(PickTest, ListExtentsStopAtAnItemWithout)
{
    SelList* list = SelList_NewList();
    SelList_Append(list, SelList_NewItem(kSelObject, nullptr, d_.line, nullptr, nullptr));
    SelList_Append(list, SelList_NewItem(kSelObject, nullptr, d_.rect, nullptr, nullptr));
    Box b{};
    ASSERT_EQ(Sel_ListExtents(w_, list, &b), 1);
    EXPECT_EQ(b.xmin, -1000);
    EXPECT_EQ(b.xmax, 30000);
    SelList_Append(list, SelList_NewItem(kSelNet, d_.gnd, nullptr, nullptr, nullptr));
    EXPECT_EQ(Sel_ListExtents(w_, list, &b), 0) << "a net has no extents";
    SelList_FreeList(list);
}

// The fixture's line (width 2000, its last segment at x = 10000) against its rectangle at x = 20000.
TEST_F(PickTest, ClearanceOfDescribedFixtureObjects)
{
    MeasDesc line{}, rect{};
    ASSERT_EQ(Meas_DescribeItem(w_, d_.line, &line), 1);
    ASSERT_EQ(Meas_DescribeItem(w_, d_.rect, &rect), 1);
    EXPECT_EQ(rect.cls, kMeasRect);
    GeomPoint p1{}, p2{};
    EXPECT_EQ(Meas_Clearance(&line, &rect, &p1, &p2), 9000);
    EXPECT_EQ(p1.x, 11000);
    EXPECT_EQ(p2.x, 20000);
    SelItem* net = SelList_NewItem(kSelNet, d_.gnd, nullptr, nullptr, nullptr);
    MeasDesc none{};
    EXPECT_EQ(Meas_Describe(w_, net, &none), 0);
    EXPECT_EQ(none.cls, kMeasNone);
    EXPECT_EQ(Meas_Clearance(&line, &none, &p1, &p2), kMeasFar) << "a net is not measurable";
    SelList_ReleaseItem(net);
    SelItem* comp = SelList_NewItem(kSelComponent, d_.u2, nullptr, nullptr, nullptr);
    MeasDesc part{};
    EXPECT_EQ(Meas_Describe(w_, comp, &part), 1);
    EXPECT_EQ(part.cls, kMeasPartBox);
    EXPECT_GT(Meas_Clearance(&part, &rect, &p1, &p2), 0) << "a part far from the rectangle is measured";
    SelList_ReleaseItem(comp);
}

// Vertices of one line in the box one after the other; a segment wholly inside the box is not a
// segment hit (only boundary crossings count).
TEST_F(PickTest, VerticesStepThroughOneLine)
{
    only({15});
    Box box{};
    Geom_BoxAroundPoint(&box, 5000, 0, 6000);
    std::vector<std::pair<int32_t, int32_t>> at;
    while (SelItem* i = Pick_FindVertex(w_, box, f_)) {
        const Vertex* v = static_cast<const Vertex*>(i->data[2]);
        at.emplace_back(v->x, v->y);
        SelList_ReleaseItem(i);
    }
    EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {10000, 0}, {10000, 5000}}));
    only({16});
    EXPECT_EQ(rowFinds(Pick_FindSegment, 5000, 0, 6000, 1), (V{"none"}));
}

TEST_F(PickTest, SegmentEndReportedAsVertexWhenVertexKindOn)
{
    only({16});
    EXPECT_EQ(rowFinds(Pick_FindSegment, 10000, 100, 200, 1), (V{"10:line"}));
    Filt_ResetIterator(w_, f_);
    only({15, 16});
    EXPECT_EQ(rowFinds(Pick_FindSegment, 10000, 100, 200, 1), (V{"9:line"}));
    EXPECT_EQ(f_->iteration.kind, 15);
}

TEST_F(PickTest, WindowCollectsSegmentsAndOutlineVertices)
{
    only({16});
    SelList* list = Pick_CollectInWindow(w_, -100, -100, 10100, 5100, 0, f_);
    EXPECT_EQ(names(list), (V{"10:line", "10:line"}));
    SelList_FreeList(list);
    only({18});
    list = Pick_CollectInWindow(w_, -100, 29900, 100, 50100, 1, f_);
    EXPECT_EQ(SelList_Count(list), 3) << "the outline's left corners and its closing vertex";
    SelList_FreeList(list);
}

// The fixture polygon's void is the square (5000, 35000)-(10000, 40000).
TEST_F(PickTest, VoidVerticesAndSegments)
{
    only({19});
    Box box{};
    Geom_BoxAroundPoint(&box, 5000, 35000, 100);
    SelItem* i = Pick_FindVoidVertex(w_, box, f_);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->kind, kSelVoidVertex);
    EXPECT_EQ(i->data[1], d_.polygon);
    EXPECT_EQ(i->data[2], Item_First(d_.polygon->poly.voids));
    SelList_ReleaseItem(i);
    only({21});
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(rowFinds(Pick_FindVoidSegment, 7500, 35000, 100, 2), (V{"33:polygon", "none"}));
    only({19});
    SelList* list = Pick_CollectInWindow(w_, 4000, 34000, 11000, 36000, 1, f_);
    EXPECT_EQ(SelList_Count(list), 3) << "two corners and the closing vertex of the void";
    SelList_FreeList(list);
}

struct KindWindowCase {
    std::vector<int> kinds;
    int32_t x1, y1, x2, y2;
    int crossing, outside;
    V expected;
};

TEST_F(PickTest, WindowCollectsOfConnectionObjects)
{
    const KindWindowCase cases[] = {
        {{12}, 59000, -1000, 61000, 1000, 0, 0, {"6:freeNode"}},
        {{32}, 59000, -1000, 61000, 1000, 0, 0, {}},                   // a free pad is no net pad
        {{13}, 69000, -1000, 71000, 1000, 0, 0, {"7:freeVia"}},        // whole via once
        {{14}, 69000, -1000, 71000, 1000, 0, 0, {"7:freeVia", "7:freeVia", "7:freeVia"}}, // per pad layer
        {{33}, 9000, -11000, 11000, -9000, 0, 0, {"7:gndVia"}},
        {{31}, -1000, -11000, 1000, -9000, 1, 0, {"5:gnd"}},
        {{22}, 159900, -100, 160100, 100, 1, 0, {"4:u2"}},             // a part covering the window
        {{22}, 159900, -100, 160100, 100, 0, 0, {}},
    };
    for (const KindWindowCase& c : cases) {
        only({});
        for (int k : c.kinds)
            Filt_SetKind(w_, f_, k, 1);
        SelList* list = Pick_CollectInWindowEx(w_, c.x1, c.y1, c.x2, c.y2, c.crossing, c.outside, f_);
        EXPECT_EQ(names(list), c.expected) << "kind " << c.kinds.front();
        SelList_FreeList(list);
    }
}

// The part editor searches the part being edited, not the design's layers; net objects exist in
// the layer editors only.
TEST_F(PickTest, OtherEditorsDoNotSearchTheDesignLayers)
{
    w_->editorMode = kEditorPart;
    f_->iteration.kind = kPickObject;
    EXPECT_EQ(rowFinds(Pick_FindObject, 5000, 0, 100, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, 0);
    EXPECT_EQ(rowFinds(Pick_FindNetObject, 0, -10000, 10, 1), (V{"none"}));
    w_->editorMode = kEditorCam;
    EXPECT_EQ(rowFinds(Pick_FindNetObject, 0, -10000, 10, 1), (V{"1:gndLine"}));
}

} // namespace
