/*
 * Walks the objects of the fixture design and compares the hits with worked-out kinds, counts and
 * coordinates. A first call hands out a walker and a hit; next calls go on until the result is no
 * longer kWalkFound. A walk run to its end needs no free call, while one stopped on an object is
 * released with Walk_ObjFree; the fixture's teardown compares memory totals and so checks both.
 * The design is built anew for each test, so tests may change its records.
 */
#include "walk_test_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text_style_rec.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

using Strings = std::vector<std::string>;

std::string hitText(const ObjHit& hit)
{
    return std::to_string(hit.kind) + " " + std::to_string(hit.box.xmin) + "," + std::to_string(hit.box.ymin) + "," +
           std::to_string(hit.box.xmax) + "," + std::to_string(hit.box.ymax);
}

// Keeps copies of the hits, so they can be examined after the walk has ended. It steps with
// Walk_ObjNext, so image and window walks need their own loops. An error ends the loop just as the
// end does.
template <class First>
std::vector<ObjHit> objects(Workspace* w, Layer* layer, First first)
{
    std::vector<ObjHit> out;
    ObjWalk* k = nullptr;
    ObjHit hit{};
    for (int r = first(w, layer, &k, &hit); r == kWalkFound; r = Walk_ObjNext(w, k, &hit))
        out.push_back(hit);
    return out;
}

TEST_F(WalkTest, BoardWalkVisitsTheLayersReferencesInOrder)
{
    std::vector<ObjHit> all = objects(w_, f_.d.top, Walk_ObjFirst);
    const uint8_t kinds[] = {1, 2, 4, 8, 32, 32, 4, 1, 8, 1, 1};
    // sizeof counts bytes, which equals the number of elements only because they are uint8_t. A
    // mismatch must stop the test, since a longer result would read past kinds.
    ASSERT_EQ(all.size(), sizeof kinds);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].kind, kinds[i]) << "object " << i;
    EXPECT_EQ(all[0].id, f_.d.line->id);
    EXPECT_EQ(all[1].rect.xmin, 20000);
    EXPECT_EQ(all[4].vertexCount, 5);
    EXPECT_EQ(all[5].polyType, kPolyFilled);
}

struct TextRow {
    const char* name;
    int component; // 0 R1 (mirror 1, 90), 1 R2 (mirror 2, 180), 2 U1 (mirror 3, 45)
    double rotation;
    bool mirrored;
};

class ComponentText : public WalkTest, public testing::WithParamInterface<TextRow> {};

// The first text of each component on the silk layer, its style turned and mirrored by the
// placement: mirror 1 gives 270 minus the rotation and toggles the mirrored bit, mirror 2 gives
// 180, mirror 3 keeps the bit.
TEST_P(ComponentText, TextStyleFollowsTheComponentsPlacement)
{
    const TextRow& row = GetParam();
    PlacedComp* comps[] = {f_.d.r1, f_.d.r2, f_.d.u1};
    ObjWalk* k = nullptr;
    ObjHit hit{};
    int r = Walk_ObjFirst(w_, f_.d.silk, &k, &hit);
    // Owner and kind must both match, since all three components have a text on this layer. The
    // result is tested first, as an ended walk has no walker left to ask.
    while (r == kWalkFound && !(Walk_ObjGetComp(k) == comps[row.component] && hit.kind == kItemText))
        r = Walk_ObjNext(w_, k, &hit);
    ASSERT_EQ(r, kWalkFound);
    EXPECT_DOUBLE_EQ(hit.style.rotation, row.rotation);
    EXPECT_EQ((hit.style.flags & kTextMirrored) != 0, row.mirrored);
    Walk_ObjFree(k);
}

INSTANTIATE_TEST_SUITE_P(Placements, ComponentText,
                         testing::Values(TextRow{"R1", 0, 270.0, true}, TextRow{"R2", 1, 180.0, true},
                                         TextRow{"U1", 2, 45.0, false}),
                         [](const testing::TestParamInfo<TextRow>& info) { return std::string(info.param.name); });

// A damaged style rotation (infinite or far out of range) must still come back in range instead
// of stepping by 360 degrees for ever.
TEST_F(WalkTest, TextRotationFarOutOfRangeComesBackInRange)
{
    // Each call starts a new walk, so the style is worked out again from the rotation stored at
    // that moment. On success the caller has to free the walker.
    auto firstR1Text = [this](ObjWalk** k, ObjHit* hit) {
        int r = Walk_ObjFirst(w_, f_.d.silk, k, hit);
        while (r == kWalkFound && !(Walk_ObjGetComp(*k) == f_.d.r1 && hit->kind == kItemText))
            r = Walk_ObjNext(w_, *k, hit);
        return r;
    };
    ObjWalk* k = nullptr;
    ObjHit hit{};
    ASSERT_EQ(firstR1Text(&k, &hit), kWalkFound);
    // This points to the design's own style record, not the copy in the hit, so it outlives the
    // walker and later walks read what is written through it.
    TextStyle* style = Walk_ObjGetCurrent(k)->text.style;
    Walk_ObjFree(k);
    ASSERT_NE(style, nullptr);
    const double kept = style->rotation;
    // Infinity minus 360 is still infinity, so stepping would never end, and 1e18 would take about
    // 2.8e15 steps. Both signs are tried because the range can be missed on either side.
    for (double rotation : {HUGE_VAL, -HUGE_VAL, 1e18, -1e18}) {
        style->rotation = rotation;
        ASSERT_EQ(firstR1Text(&k, &hit), kWalkFound);
        EXPECT_GE(hit.style.rotation, 0.0) << rotation;
        EXPECT_LE(hit.style.rotation, 360.0) << rotation;
        Walk_ObjFree(k);
    }
    style->rotation = kept;
}

TEST_F(WalkTest, MirroredComponentsArcComesBackWithStartAndEndExchanged)
{
    DrawAttr silk{f_.d.silk, 1, 0, 100};
    // In part coordinates the arc runs from (1000, 0) to (0, 1000). Mirroring reverses the sense
    // of turning, so the placed arc covers the same points only when start and end change places.
    Item_AddArc(f_.d.r1->items, 0, 0, 1000, 1000, 0, 0, 1000, &silk);
    std::vector<ObjHit> all = objects(w_, f_.d.silk, Walk_ObjFirst);
    auto arc = std::find_if(all.begin(), all.end(), [](const ObjHit& h) { return h.kind == kItemArc; });
    ASSERT_NE(arc, all.end());
    // Part point (1000, 0) at R1: offset (900, 0), mirrored (900, 0), turned (0, 900): the end;
    // (0, 1000): (-100, -1000) turned (1000, -100): the start.
    EXPECT_EQ(arc->sx, 101000);
    EXPECT_EQ(arc->sy, -100);
    EXPECT_EQ(arc->ex, 100000);
    EXPECT_EQ(arc->ey, 900);
}

TEST_F(WalkTest, RectangleOfATurnedComponentSpansItsTwoPlacedCorners)
{
    DrawAttr silk{f_.d.silk, 1, 0, 100};
    Item_NewRect(f_.d.block->graphics, -1000, -500, 1000, 500, &silk);
    std::vector<ObjHit> all = objects(w_, f_.d.silk, Walk_ObjFirst);
    auto rect = std::find_if(all.begin(), all.end(), [](const ObjHit& h) { return h.kind == kItemRect; });
    ASSERT_NE(rect, all.end()) << "U1 shows the part's rectangle";
    // The corner (1000, 500) turned by 45 degrees gives (354, 1061), the opposite one the
    // negatives, and U1 stands at (140000, 0). The other two corners do not count: (1000, -500)
    // would turn to x 1061 and widen the box.
    EXPECT_EQ(rect->rect.xmin, 139646);
    EXPECT_EQ(rect->rect.ymin, -1061);
    EXPECT_EQ(rect->rect.xmax, 140354);
    EXPECT_EQ(rect->rect.ymax, 1061);
}

TEST_F(WalkTest, ImageWalkRepeatsABoardLineWithItsVerticesPlacedPerImage)
{
    ObjWalk* k = nullptr;
    ObjHit hit{};
    Strings images;
    for (int r = Walk_ObjFirstImages(w_, f_.d.top, &k, &hit); r == kWalkFound; r = Walk_ObjNextImages(w_, k, &hit)) {
        if (Walk_ObjGetCurrent(k) != f_.d.line)
            continue;
        std::string points;
        WalkVertex v{};
        // Vertices are asked of the walker, since the line's record holds board coordinates and
        // the walker applies the image it stands on.
        for (int s = Walk_ObjVertexFirst(k, &v); s == kWalkFound; s = Walk_ObjVertexNext(k, &v))
            points += std::to_string(v.x) + "," + std::to_string(v.y) + " ";
        images.push_back(points);
    }
    // The board points are (0, 0), (10000, 0) and (10000, 5000). The second image stands at
    // (3000000, 0) turned by 90 degrees, so the last point becomes (-5000, 10000) from there; the
    // third is turned by 180.
    const Strings expected = {"1000000,0 1010000,0 1010000,5000 ", "3000000,0 3000000,10000 2995000,10000 ",
                              "1000000,2000000 990000,2000000 990000,1995000 "};
    EXPECT_EQ(images, expected);
}

TEST_F(WalkTest, PanelWalkVisitsOwnItemsVentsAndSymbolsUnlessVentsAreSkipped)
{
    std::vector<ObjHit> all = objects(w_, f_.d.top, Walk_ObjFirstPanel);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].kind, kItemLine);
    EXPECT_EQ(all[1].kind, kItemPolygon) << "the vent item";
    EXPECT_EQ(all[2].kind, kItemLine) << "the vent's outline item";
    EXPECT_EQ(all[3].kind, kItemCircle);
    EXPECT_EQ(all[3].cx, 2500000);
    EXPECT_EQ(all[3].cy, 500000);
    EXPECT_EQ(Item_GetLayer(Item_First(Pnl_VentItems(f_.panel, f_.vent))), f_.d.top)
        << "a vent item takes the walked layer";
    // Of the four hits the two from the vent drop out; the line and the circle remain.
    EXPECT_EQ(objects(w_, f_.d.top, Walk_ObjFirstPanelNoVents).size(), 2u);
}

TEST_F(WalkTest, FillDrawOfAnotherKindIsReportedAndSkipped)
{
    UiResponder_Clear();
    DrawAttr top{f_.d.top, 1, 0, 100};
    SList* fills = f_.d.filled->poly.fills;
    Item_AddCircle(fills, 40000, 40000, 500, &top);
    ObjWalk* k = nullptr;
    ObjHit hit{};
    int r = Walk_ObjFirst(w_, f_.d.top, &k, &hit);
    while (r == kWalkFound && Walk_ObjGetCurrent(k) != f_.d.filled)
        r = Walk_ObjNext(w_, k, &hit);
    ASSERT_EQ(r, kWalkFound);
    ObjHit draw{};
    int lines = 0;
    // The draw walk runs on the object walk's own walker, with a separate hit. Reaching its end
    // does not free that walker, so the test does it below.
    for (int d = Walk_ObjDrawFirst(w_, k, &draw); d == kWalkFound; d = Walk_ObjDrawNext(w_, k, &draw))
        lines += draw.kind == kItemLine ? 1 : 0;
    EXPECT_EQ(lines, 2);
    std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("kind 4"), std::string::npos) << boxes[0];
    Walk_ObjFree(k);
}

TEST_F(WalkTest, VertexListCopyHoldsPointsWithoutFlags)
{
    // The source flags are set first; otherwise zero flags in the copy would prove nothing.
    for (Vertex* v = Vtx_First(f_.d.line->line.vertices); v; v = Vtx_Next(v))
        Vtx_SetFlag(v, 1);
    ObjWalk* k = nullptr;
    ObjHit hit{};
    ASSERT_EQ(Walk_ObjFirst(w_, f_.d.top, &k, &hit), kWalkFound);
    // The walker stands on the layer's first object, which is this line. The caller owns the
    // copied list and frees it apart from the walker.
    SList* copy = Walk_ObjToVertexList(k);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 3);
    for (const Vertex* v = Vtx_First(copy); v; v = Vtx_Next(v))
        EXPECT_EQ(v->flag, 0);
    Vtx_FreeList(copy, 1);
    Walk_ObjFree(k);
}

TEST_F(WalkTest, LongTextIsCutTo515Characters)
{
    std::string text(600, 'X');
    DrawAttr top{f_.d.top, 1, 0, 100};
    Item_CreateText(w_, Dsn_Items(w_), text.c_str(), 0, 0, 0, 0, &w_->settings->textStyle, &top, nullptr, 1);
    std::vector<ObjHit> all = objects(w_, f_.d.top, Walk_ObjFirst);
    auto t = std::find_if(all.begin(), all.end(), [](const ObjHit& h) { return h.kind == kItemText; });
    ASSERT_NE(t, all.end());
    EXPECT_EQ(std::strlen(t->text), 515u);
}

TEST_F(WalkTest, WindowCountsAnObjectThatOnlyTouchesItsEdge)
{
    ObjWalk* k = nullptr;
    ObjHit hit{};
    Box rect = f_.d.rect->box;
    Strings found;
    // The window shares just the corner (xmax, ymax) with the rectangle. Its y values are passed
    // larger first, so the walker has to accept corners in that order too.
    for (int r = Walk_ObjFirstInWindow(w_, f_.d.top, &k, &hit, rect.xmax, rect.ymax + 100, rect.xmax + 100, rect.ymax);
         r == kWalkFound; r = Walk_ObjNextInWindow(w_, k, &hit))
        found.push_back(hitText(hit));
    ASSERT_FALSE(found.empty());
    ObjHit expected{};
    expected.kind = kItemRect;
    expected.box = rect;
    EXPECT_EQ(found[0], hitText(expected));
}

TEST_F(WalkTest, PadObjectWalkGivesThePadsAndThenThePolygonNodes)
{
    Strings all;
    PadObjWalk* k = nullptr;
    PadHit hit{};
    for (int r = Walk_PadObjFirst(w_, f_.d.top, &k, &hit); r == kWalkFound; r = Walk_PadObjNext(w_, k, &hit))
        all.push_back(std::to_string(hit.x) + "," + std::to_string(hit.y) + " " + std::to_string(hit.aperture));
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all[14], "35000,40000 6");
    EXPECT_EQ(all[15], "45000,40000 6");
}

// Freed while it stands on a polygon node, the combined walker holds an object walker (not the
// pad walker it started with); the padstack walker holds its image list position.
TEST_F(WalkTest, WalkersStoppedInTheirLaterPhasesLeaveMemoryAsItWas)
{
    const int before = Mem_DataTotal();
    PadObjWalk* p = nullptr;
    PadHit pad{};
    int r = Walk_PadObjFirst(w_, f_.d.top, &p, &pad);
    // The first call gives position 1, so 14 more steps lead past the 14 pads to position 15.
    for (int i = 0; i < 14 && r == kWalkFound; ++i)
        r = Walk_PadObjNext(w_, p, &pad);
    ASSERT_EQ(r, kWalkFound);
    ASSERT_EQ(p->phase, 1) << "the fifteenth position is the first polygon node";
    Walk_PadObjFree(p);
    EXPECT_EQ(Mem_DataTotal(), before);
    PstkWalk* s = nullptr;
    PstkHit use{};
    ASSERT_EQ(Walk_PstkFirstImages(w_, &s, &use), kWalkFound);
    ASSERT_EQ(Walk_PstkNextImages(w_, s, &use), kWalkFound);
    Walk_PstkFree(s);
    EXPECT_EQ(Mem_DataTotal(), before);
}

TEST_F(WalkTest, ObjectWalkersStoppedEarlyLeaveMemoryAsItWas)
{
    const int before = Mem_DataTotal();
    ObjWalk* k = nullptr;
    ObjHit hit{};
    ASSERT_EQ(Walk_ObjFirstImages(w_, f_.d.top, &k, &hit), kWalkFound);
    Walk_ObjFree(k);
    PadObjWalk* p = nullptr;
    PadHit pad{};
    ASSERT_EQ(Walk_PadObjFirstImages(w_, f_.d.top, &p, &pad), kWalkFound);
    Walk_PadObjFree(p);
    EXPECT_EQ(Mem_DataTotal(), before);
    // Makes the next allocation fail, which is the walker's own; 0 switches this off again. The
    // caller then has nothing to free.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Walk_ObjFirst(w_, f_.d.top, &k, &hit), kWalkNoMemory);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(Mem_DataTotal(), before);
}

} // namespace
