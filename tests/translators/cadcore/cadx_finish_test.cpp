// Import finishing passes: shown layers, and net lines split at the vias, pins and crossings of
// their own net.
#include <gtest/gtest.h>

#include <vector>

#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "translators/cadcore/cadx_finish.h"

namespace {

// The tests run the import's finishing passes on a fresh fixture design and read the result back.
// A net line is reduced to a list of points with position and flag, so one comparison shows
// whether a vertex was added, where, and how it is flagged. Flag 1 stands on a vertex at a via,
// pin or crossing of the line's own net, and 0 on the others.
struct Point {
    int32_t x;
    int32_t y;
    int flag;
    // The flag takes part in the comparison, so a vertex in the right place with the wrong flag
    // still fails.
    bool operator==(const Point&) const = default;
};

// Just the low six bits of the flag are kept; higher bits cannot upset a comparison.
std::vector<Point> points(const Item* line)
{
    std::vector<Point> out;
    for (const Vertex* v = Vtx_First(line->line.vertices); v; v = Vtx_Next(v))
        out.push_back({v->x, v->y, v->flag & 0x3f});
    return out;
}

class CadxFinish : public testing::Test {
protected:
    void SetUp() override { Fixture_Build(&f_); }
    void TearDown() override { Fixture_Destroy(&f_); }
    // The vertices start with flag 0, so a 1 found afterwards was set by the pass under test.
    Item* line(Net* net, Layer* layer, std::initializer_list<GeomPoint> ps)
    {
        SList* list = Node_NewList();
        for (GeomPoint p : ps)
            Vtx_Append(list, p.x, p.y, 0);
        DrawAttr attr {layer, 0, 0, 100};
        return Item_CreateLine(f_.w, net->objects, list, &attr, net, 1);
    }
    FixtureDesign f_;
};

TEST_F(CadxFinish, LineThroughAViaOfItsNetGainsAVertexThere)
{
    // The ground via stands at (10000, -10000) on the ground line from (0, -10000) to (20000, -10000).
    Item* other = line(f_.sig, f_.top, {{10000, -20000}, {10000, 0}});
    Cadx_SplitNetLinesAtVias(f_.w, f_.gnd);
    Cadx_SplitNetLinesAtVias(f_.w, f_.sig);
    EXPECT_EQ(points(f_.gndLine), (std::vector<Point> {{0, -10000, 0}, {10000, -10000, 1}, {20000, -10000, 0}}));
    EXPECT_EQ(points(other), (std::vector<Point> {{10000, -20000, 0}, {10000, 0, 0}})) << "another net's via";
}

TEST_F(CadxFinish, LineEndingOnAPinFlagsItsEndVertexOnly)
{
    ListNode* entry = List_GetHead(Net_GetPinList(f_.gnd));
    ASSERT_NE(entry, nullptr);
    const Pin* pin = static_cast<const Pin*>(List_GetData(entry));
    const auto* c = static_cast<const PlacedComp*>(List_GetAux(entry));
    // The pin is stored relative to its component, but line vertices are world coordinates.
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    // A single pad lies on one layer, decided by the component's side, and the line must be on
    // that layer to meet it.
    Layer* layer = pin->kind == kPinSinglePad ? Pin_GetLayerForSide(f_.w, c, pin) : f_.top;
    ASSERT_NE(layer, nullptr);
    Item* end = line(f_.gnd, layer, {{at.x + 50000, at.y}, {at.x, at.y}});
    Cadx_SplitNetLinesAtPins(f_.w, f_.gnd);
    // The line already ends on the pin, so no vertex is added: the count stays at two and the
    // end's flag changes.
    EXPECT_EQ(points(end), (std::vector<Point> {{at.x + 50000, at.y, 0}, {at.x, at.y, 1}}));
}

TEST_F(CadxFinish, CrossingLinesOfOneNetOnOneLayerGainTheCrossing)
{
    Net* net = Net_Create(f_.w, Net_DesignList(f_.w), "CROSS");
    Item* a = line(net, f_.top, {{0, 0}, {20000, 20000}});
    Item* b = line(net, f_.top, {{0, 20000}, {20000, 0}});
    // Seen from above, this line also passes through (10000, 10000), where the other two cross.
    // Its layer alone keeps it whole.
    Item* under = line(net, f_.bottom, {{10000, -5000}, {10000, 30000}});
    Cadx_SplitNetLines(f_.w);
    EXPECT_EQ(points(a), (std::vector<Point> {{0, 0, 0}, {10000, 10000, 1}, {20000, 20000, 0}}));
    EXPECT_EQ(points(b), (std::vector<Point> {{0, 20000, 0}, {10000, 10000, 1}, {20000, 0, 0}}));
    EXPECT_EQ(points(under).size(), 2u) << "a line on another layer is left alone";
}

TEST_F(CadxFinish, HiddenLayersWithDataAreShown)
{
    f_.top->state = kLayerHidden;
    // The new layer holds nothing, so it shows that being hidden is not reason enough to be
    // switched on.
    Layer* empty = Layer_GetOrCreate(f_.w->layers, 9);
    empty->state = kLayerHidden;
    Cadx_ShowUsedLayers(f_.w);
    EXPECT_EQ(f_.top->state, kLayerShown);
    EXPECT_EQ(empty->state, kLayerHidden);
}

} // namespace
