// Pad connections and end points on a board built in code: which layers a pin reaches, a padstack
// as a mirrored component shows it, drill sizes, items running through pads, the pieces of copper
// a pad joins and whether a pad or padstack ends its copper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "drc/drc_pads.h"
#include "drc/drc_touch.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"

namespace {

// The tests place pads, padstacks and copper on the inherited board and compare what the Drc_
// functions answer with values worked out by hand. Copper drawn by track goes into the list from
// Dsn_Items(w), and count hands that list to Drc_CountPadConnections for a pad at the origin. The
// end point functions rest on the same counts: fewer than two joined pieces make an end. padstack
// and set build what the drill, mirror and pin tests need, linked by the set number stored in
// layerSpan. All cases of a test share one board, so copper from an earlier case has to be cleared
// before the next count.
class DrcPadsTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        NcData_AddModelServices(); // the workspace's NC state, with its current tool table
        NcData_RegisterServices();
        // The NC services are registered before the base builds the board. The two apertures
        // follow it, because they are entered in the inherited D-code table.
        AnaBoardTest::SetUp();
        wide = Dcode_Define(table, 1, 80 * M, 0, 0.0, nullptr, nullptr);
        square = Dcode_Define(table, kApTypeSquare, 60 * M, 60 * M, 0.0, nullptr, nullptr);
    }
    // A track drawn with the aperture, points in mils, in the design's item list (the list the
    // counts walk).
    Item* track(Layer* layer, std::vector<GeomPoint> points, int32_t aperture = -1)
    {
        // The points are a copy, so scaling them to board units leaves the caller's row in mils.
        for (GeomPoint& p : points)
            p = {p.x * M, p.y * M};
        Item* item = line("t", layer, points, 10 * M);
        if (aperture >= 0) {
            item->aperture = aperture;
            item->width = -1; // drawn with the aperture's own size
        }
        return item;
    }
    // Takes every item out of every layer: the next case starts without copper.
    void clearCopper()
    {
        // The items stay linked in the list, so the walk and pointers held by a test remain valid.
        // Without a layer they match none that a count asks for.
        for (Item* i = static_cast<Item*>(Dsn_Items(w)->head); i; i = i->next)
            i->layer = nullptr;
    }
    int count(int32_t aperture = -1, Layer* layer = nullptr)
    {
        // Without arguments this counts the standard pad on top. A negative aperture or a null
        // layer selects those defaults, so aperture index 0 can still be asked for.
        return Drc_CountPadConnections(w, Dsn_Items(w), layer ? layer : top, 0, 0, aperture >= 0 ? aperture : pad);
    }
    LayerSet* set(int32_t number, int32_t type, std::vector<Layer*> members)
    {
        LayerSet* s = LSet_GetOrCreate(&Dsn_Of(w)->layerSets, number);
        s->type = type;
        // Members take positions 1, 2 and so on in the order given, and an empty list leaves a set
        // without members.
        int32_t position = 1;
        for (Layer* l : members)
            LSet_SetMember(s, position++, l);
        return s;
    }
    Padstack* padstack(std::vector<std::pair<Layer*, int32_t>> pads)
    {
        Padstack* p = Pstk_Append(w->padstacksA);
        // An ASSERT macro returns without a value, so it does not compile in a function that
        // returns a pointer; EXPECT records the failure and goes on.
        EXPECT_NE(p, nullptr);
        for (auto [l, a] : pads)
            Pstk_SetPad(p, l, a);
        // Here -1 means no span. A test that needs one stores the number of a layer set
        // afterwards.
        p->layerSpan = -1;
        return p;
    }

    int32_t wide = -1;   // round 80 mil: wider than the pad
    int32_t square = -1; // square 60 mil
};

TEST_F(DrcPadsTest, TheDrillSizeIsTheExplicitValueOrTheCurrentTablesToolOfTheDrillReference)
{
    NcToolTable* tools = NcTool_AddTable(w, NcTool_GetTableList(w), 3);
    ASSERT_NE(tools, nullptr);
    NcTool* t5 = NcTool_AddToolNextNumber(tools);
    t5->size = 30 * M;
    NcTool* t6 = NcTool_AddToolNextNumber(tools);
    t6->size = 45 * M;
    ASSERT_NE(Nc_State(w), nullptr);
    // Tool numbers are looked up in the current table, so the tools added above are found only
    // once it is set here.
    Nc_State(w)->currentTable = tools;
    struct Row {
        const char* what;
        int32_t tool1, tool2, explicitValue, flag;
        int result;
        int32_t size; // -7: untouched
    } rows[] = {
        {"explicit value: its flag and value", t5->number, 0, 25 * M, 1, 1, 25 * M},
        {"the flag as it stands", 0, 0, 25 * M, 3, 3, 25 * M},
        {"tool 1 from the current table", t5->number, 0, 0, 0, 1, 30 * M},
        {"tool 2 wins over tool 1", t5->number, t6->number, 0, 0, 1, 45 * M},
        {"a tool the table lacks", 99, 0, 0, 0, 0, -7},
        {"no drill at all", 0, 0, 0, 0, 0, -7},
    };
    // Each row uses a new padstack and a size preset to -7. A result of 0 must leave the -7
    // standing, so the size means something only after the result has been checked. With both
    // tools given, t5 offers 30 mil and t6 45 mil, and 45 mil is expected.
    for (const Row& r : rows) {
        Padstack* p = padstack({{top, pad}});
        p->tool1 = r.tool1;
        p->tool2 = r.tool2;
        p->toolNumber = r.explicitValue;
        // For an explicit value the result is this flag itself: 3 comes back as 3. A caller
        // therefore has to test for nonzero, not for 1.
        p->toolFlag = uint8_t(r.flag);
        int32_t size = -7;
        EXPECT_EQ(Drc_PadstackDrillSize(w, p, &size), r.result) << r.what;
        EXPECT_EQ(size, r.size) << r.what;
    }
    int32_t size = -7;
    EXPECT_EQ(Drc_PadstackDrillSize(w, nullptr, &size), 0);
    // The tool still exists in its table and its number gave 30 mil above; only the way to it is
    // gone, so the lookup fails and the size stays at -7.
    Nc_State(w)->currentTable = nullptr;
    Padstack* p = padstack({{top, pad}});
    p->tool1 = t5->number;
    EXPECT_EQ(Drc_PadstackDrillSize(w, p, &size), 0) << "no current table";
    EXPECT_EQ(size, -7);
}

TEST_F(DrcPadsTest, AMirroredPadstackHasItsPadsOnThePairedLayersAndTheSpanOfTheLastCopperPad)
{
    Layer* mark = Layer_GetOrCreate(w->layers, 30);
    Layer_SetType(mark, 18);
    // Each layer gets a different aperture, so a pad that lands on the wrong layer shows up. Top
    // and bottom trade theirs, while inner and mark have no paired layer.
    Padstack* p = padstack({{top, pad}, {inner, custom}, {bottom, thermal}, {mark, clearance}});
    p->tool1 = 4;
    p->tool2 = 7;
    Pstk_SetNonPlated(p);
    Pstk_SetToolNumber(p, 33 * M);
    set(1, 1, {bottom}); // holds the first pad's layer, not the last copper one
    set(2, 0, {top});    // not a span
    set(3, 1, {});       // not used
    set(4, 1, {inner, top});
    set(5, 1, {top});

    // The caller owns the copy: it is initialized before the mirroring fills it and freed
    // afterwards, apart from the board's own padstack list.
    Padstack copy;
    Pstk_Init(&copy);
    ASSERT_EQ(Drc_MirrorPadstack(w, p, &copy), 1);
    EXPECT_EQ(Pstk_PadAperture(&copy, bottom), pad);
    EXPECT_EQ(Pstk_PadAperture(&copy, top), thermal);
    EXPECT_EQ(Pstk_PadAperture(&copy, inner), custom) << "no pair: the same layer";
    EXPECT_EQ(Pstk_PadAperture(&copy, mark), clearance);
    EXPECT_EQ(copy.tool1, 4);
    EXPECT_EQ(copy.tool2, 7);
    EXPECT_EQ(Pstk_IsNonPlated(&copy), 1);
    int32_t value = 0;
    EXPECT_EQ(Pstk_GetToolNumber(&copy, &value), 1);
    EXPECT_EQ(value, 33 * M);
    // The source's bottom pad, mirrored to top, is the last one on copper, so a span holding top
    // is wanted. Set 1 holds only bottom, set 2 has type 0 and set 3 is empty. Sets 4 and 5 both
    // hold top, and the lower number, 4, is taken.
    EXPECT_EQ(copy.layerSpan, 4) << "the last copied copper pad is on top (the mark layer's type does not count)";
    Pstk_Free(&copy);

    Padstack* plated = padstack({});
    Padstack copy2;
    Pstk_Init(&copy2);
    // The copy starts with values the source lacks. The mirroring has to reset the plating flag,
    // the explicit drill value and the span, not merely add what the source has.
    Pstk_SetNonPlated(&copy2);
    Pstk_SetToolNumber(&copy2, 5);
    copy2.layerSpan = 3;
    ASSERT_EQ(Drc_MirrorPadstack(w, plated, &copy2), 1);
    EXPECT_EQ(Pstk_IsNonPlated(&copy2), 0);
    EXPECT_EQ(Pstk_GetToolNumber(&copy2, &value), 0) << "no explicit value";
    EXPECT_EQ(copy2.layerSpan, -1) << "no pads: no span";
    Pstk_Free(&copy2);

    Padstack* onMark = padstack({{mark, pad}});
    Padstack copy3;
    Pstk_Init(&copy3);
    Drc_MirrorPadstack(w, onMark, &copy3);
    EXPECT_EQ(copy3.layerSpan, -1) << "no pad on a copper or plane layer";
    Pstk_Free(&copy3);
    EXPECT_EQ(Drc_MirrorPadstack(w, nullptr, &copy3), 0);
}

TEST_F(DrcPadsTest, APinReachesTheLayerOfItsSideOrWhatItsPadstackMirroredWithTheComponentReaches)
{
    PlacedComp straight{};
    PlacedComp mirrored{};
    // The same pins are asked about on both parts, so the differing answers come from this flag
    // alone.
    mirrored.mirror = 1;
    Pin single{};
    single.kind = 1;
    single.side = 0;
    single.aperture = pad;
    Padstack* p = padstack({{top, pad}});
    set(1, 1, {top});
    set(2, 1, {bottom});
    // Unmirrored, the padstack reaches set 1, which is top. Mirrored, its pad moves to bottom and
    // the span is chosen anew from that layer, giving set 2. Keeping the old span number would
    // leave the pin on top.
    p->layerSpan = 1;
    Pin own{};
    own.kind = 2;
    own.aperture = -1;
    own.padstack = p;
    struct Row {
        const char* what;
        const PlacedComp* comp;
        const Pin* pin;
        Layer* layer;
        int on;
    } rows[] = {
        {"single pad, its side", &straight, &single, top, 1},
        {"single pad, the other side", &straight, &single, bottom, 0},
        {"single pad on a mirrored part", &mirrored, &single, bottom, 1},
        {"single pad on a mirrored part, top", &mirrored, &single, top, 0},
        {"padstack of its span", &straight, &own, top, 1},
        {"padstack outside its span", &straight, &own, bottom, 0},
        {"mirrored padstack: the span of the paired pad", &mirrored, &own, bottom, 1},
        {"mirrored padstack: no longer on top", &mirrored, &own, top, 0},
        {"no pin", &straight, nullptr, top, 0},
        {"no layer", &straight, &single, nullptr, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Drc_PinOnLayer(w, r.comp, r.pin, r.layer), r.on) << r.what;
    // Pins may share a padstack, so the mirroring must work on a copy; changing the original would
    // turn the answers for unmirrored parts.
    EXPECT_EQ(Pstk_PadAperture(p, top), pad) << "the pin's own padstack is left as it was";
}

TEST_F(DrcPadsTest, AnItemPassesAPadWhenItRunsThroughIt)
{
    // For round pads the segments that meet the circle are counted, for a square pad the outline
    // edges that are crossed, and two make a pass. That is why the straight track passes the
    // square but not the circle.
    Item* ending = track(top, {{0, 0}, {200, 0}});
    Item* straight = track(top, {{-200, 0}, {200, 0}});
    Item* bent = track(top, {{-200, 0}, {0, 10}, {200, 0}});
    Item* bentOutside = track(top, {{-200, 0}, {0, 40}, {200, 0}}); // the vertex beyond the circle
    // For arcs the distance of the ends decides, and exactly one end must touch. Ends 34 mil away
    // touch and ends 36 mil away do not, because the pen's half width adds to the pad's radius. In
    // arcBothEnds the ends lie 10 and 30 mil from the centre, so both touch and the arc does not
    // pass.
    Item* arcOneEnd = arc("a", top, {100 * M, 0}, 100 * M, {0, 0}, {200 * M, 0}, 10 * M);
    Item* arcNear = arc("a", top, {100 * M, 0}, 100 * M, {34 * M, 0}, {200 * M, 0}, 10 * M);
    Item* arcFar = arc("a", top, {100 * M, 0}, 100 * M, {36 * M, 0}, {200 * M, 0}, 10 * M);
    Item* arcBothEnds = arc("a", top, {0, 20 * M}, 10 * M, {0, 10 * M}, {0, 30 * M}, 10 * M);
    for (Item* a : {arcOneEnd, arcNear, arcFar, arcBothEnds})
        a->aperture = pen;
    Item* box = rect("r", top, -10 * M, -10 * M, 10 * M, 10 * M, 10 * M, true);
    struct Row {
        const char* what;
        const Item* item;
        int32_t aperture;
        int passes;
    } rows[] = {
        {"a track ending in a round pad", ending, pad, 0},
        {"one straight segment crosses the circle once", straight, pad, 0},
        {"a vertex inside: two segments cross the circle", bent, pad, 1},
        {"a vertex outside: the segments miss the circle", bentOutside, pad, 0},
        {"a square pad: a track ending in it crosses one edge", ending, square, 0},
        {"a square pad: one straight segment crosses two edges", straight, square, 1},
        {"a square pad: a bent track through it", bent, square, 1},
        {"an arc with one end at the pad", arcOneEnd, pad, 1},
        {"an arc end 34 mil away: pad and pen still touch", arcNear, pad, 1},
        {"an arc end 36 mil away: no end touches", arcFar, pad, 0},
        {"an arc with both ends at the pad", arcBothEnds, pad, 0},
        {"a pad without outline counts as passed", ending, 9000, 1},
        {"a rectangle", box, pad, 0},
        {"no item", nullptr, pad, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Drc_ItemPassesPad(w, r.item, r.aperture, 0, 0), r.passes) << r.what;
    EXPECT_EQ(Drc_ItemPassesPad(w, bent, pad, 0, 200 * M), 0) << "the pad is placed at the point";
    Item* away = track(top, {{100, 0}, {500, 0}});
    // The 60 mil square at x = 300 has its side edges at 270 and 330 mil. The track from 100 to
    // 500 crosses both, which makes a pass; with the pad moved 200 mil up it crosses none.
    EXPECT_EQ(Drc_ItemPassesPad(w, away, square, 300 * M, 0), 1) << "the square's outline is placed at the point";
    EXPECT_EQ(Drc_ItemPassesPad(w, away, square, 300 * M, 200 * M), 0);
    Item* bentAway = track(top, {{100, 0}, {300, 10}, {500, 0}});
    EXPECT_EQ(Drc_ItemPassesPad(w, bentAway, pad, 300 * M, 0), 1) << "a round pad away from the origin";
}

TEST_F(DrcPadsTest, APadCountsTheSeparatePiecesOfCopperItJoins)
{
    struct Row {
        const char* what;
        std::vector<std::vector<GeomPoint>> tracks;
        std::vector<int32_t> apertures; // -1: the 10 mil pen
        int count;
    } rows[] = {
        {"nothing", {}, {}, 0},
        {"one track ending at the pad", {{{0, 0}, {200, 0}}}, {-1}, 1},
        {"one straight track through, no vertex inside", {{{-200, 0}, {200, 0}}}, {-1}, 1},
        {"one track through with a vertex at the pad", {{{-200, 0}, {0, 0}, {200, 0}}}, {-1}, 2},
        {"two tracks from opposite sides", {{{0, 0}, {200, 0}}, {{0, 0}, {-200, 0}}}, {-1, -1}, 2},
        {"three tracks", {{{0, 0}, {200, 0}}, {{0, 0}, {-200, 0}}, {{0, 0}, {0, 200}}}, {-1, -1, -1}, 3},
        {"two tracks that also meet outside the pad",
         {{{0, 0}, {200, 0}}, {{0, 0}, {0, 200}, {200, 200}, {200, 0}}},
         {-1, -1},
         1},
        {"a track through, wider than the pad", {{{-200, 0}, {0, 0}, {200, 0}}}, {wide}, 2},
        {"a wide track ending at the pad alone", {{{0, 0}, {200, 0}}}, {wide}, 1},
        {"a second track wider than the pad", {{{0, 0}, {0, 200}}, {{0, 0}, {200, 0}}}, {-1, wide}, 2},
        // The first track is the widest: its flash, grown by a tenth (to 44 mil), cuts the pad
        // out with the track's round end and parts the thin track from it; the bare flash,
        // the size of that end, would leave slivers of it as pieces.
        {"the widest track's flash grown by a tenth", {{{0, 0}, {200, 0}}, {{0, 0}, {0, 200}}}, {wide, -1}, 2},
        {"a far track", {{{500, 500}, {700, 500}}}, {-1}, 0},
        {"a track 36 mil from the pad's edge", {{{0, 36}, {200, 36}}}, {-1}, 0},
    };
    // The pad's area is cut out of the copper and the separate remains are counted. A straight
    // track without a vertex at the pad stays one piece, while a vertex there gives two. Two
    // tracks that close a loop through (200, 200) still hang together after the cut and count as
    // one. In the last row the 10 mil line runs 36 mil from the pad's centre, so its near edge is
    // at 31 mil and misses the pad.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        clearCopper();
        for (size_t i = 0; i < r.tracks.size(); ++i)
            track(top, r.tracks[i], r.apertures[i]);
        EXPECT_EQ(count(), r.count);
        // An end means fewer than two pieces, so a pad without copper is an end too, and so is one
        // with a straight track running over it.
        EXPECT_EQ(Drc_IsEndPointOnLayer(w, Dsn_Items(w), top, 0, 0, pad), r.count < 2 ? 1 : 0);
    }
}

TEST_F(DrcPadsTest, APolygonJoinsTwoPiecesAndOtherLayersAndTeardropsAreNotCounted)
{
    // The polygon's left edge lies 20 mil from the pad's centre, so the two overlap. A polygon
    // fixes the answer at 2, which is why the track added next does not raise it to 3.
    polygon("p", top, Box{20 * M, 100 * M, 200 * M, -100 * M}, Box{});
    EXPECT_EQ(count(), 2) << "a polygon alone";
    track(top, {{0, 0}, {-200, 0}});
    EXPECT_EQ(count(), 2) << "a polygon whatever else touches";
    EXPECT_EQ(Drc_IsEndPointOnLayer(w, Dsn_Items(w), top, 0, 0, pad), 0);

    clearCopper();
    track(bottom, {{0, 0}, {200, 0}});
    track(bottom, {{0, 0}, {-200, 0}});
    EXPECT_EQ(count(), 0) << "tracks of another layer";
    EXPECT_EQ(count(pad, bottom), 2);
    Item* drop = track(top, {{0, 0}, {200, 0}});
    // The mark on the first vertex is enough to leave out the whole line. It is the only item on
    // top at this point, so the count drops to 0 instead of 1.
    Vtx_SetTeardrop(Vtx_First(drop->line.vertices));
    EXPECT_EQ(count(), 0) << "a teardrop line";
    EXPECT_EQ(Drc_CountPadConnections(w, nullptr, top, 0, 0, pad), 0) << "no list";
}

TEST_F(DrcPadsTest, APadstackEndsItsCopperWhenItsPadsJoinFewerThanTwoPieces)
{
    Padstack* bare = padstack({{top, pad}, {inner, pad}, {bottom, pad}}); // nothing on the plane
    Padstack* topOnly = padstack({{top, pad}});
    set(1, 1, {top, bottom});
    // Without this span the missing plane pad would add a connection, as it does for bare. With
    // the track on top the total would be 2 and the last row would no longer be an end.
    topOnly->layerSpan = 1; // a span without the plane: no plane connection
    struct Row {
        const char* what;
        Padstack* padstack;
        std::vector<std::pair<Layer*, std::vector<GeomPoint>>> tracks;
        int end;
    } rows[] = {
        {"no copper", thermalVia, {}, 1},
        {"one track on top", thermalVia, {{top, {{0, 0}, {200, 0}}}}, 1},
        {"a track on top and one on the bottom", thermalVia, {{top, {{0, 0}, {200, 0}}}, {bottom, {{0, 0}, {200, 0}}}}, 0},
        {"two tracks on one layer", thermalVia, {{inner, {{0, 0}, {200, 0}}}, {inner, {{0, 0}, {-200, 0}}}}, 0},
        {"the plane's copper is not counted", thermalVia, {{top, {{0, 0}, {200, 0}}}, {plane, {{0, 0}, {200, 0}}}}, 1},
        {"no pad on the plane: one connection already", bare, {}, 1},
        {"no pad on the plane and a track", bare, {{top, {{0, 0}, {200, 0}}}}, 0},
        {"a layer without a pad is not counted", topOnly, {{top, {{0, 0}, {200, 0}}}, {bottom, {{0, 0}, {200, 0}}}}, 1},
    };
    // The pieces are summed over the layers that have a pad, the plane left aside, and a total
    // below two is an end. For bare the empty plane adds one: alone it gives 1, an end, and with
    // one track 2, no end.
    for (const Row& r : rows) {
        clearCopper();
        for (const auto& [layer, points] : r.tracks)
            track(layer, points);
        EXPECT_EQ(Drc_IsEndPoint(w, Dsn_Items(w), r.padstack, 0, 0), r.end) << r.what;
    }
    Pstk_SetPad(clearVia, plane, custom);
    track(top, {{0, 0}, {200, 0}});
    EXPECT_EQ(Drc_IsEndPoint(w, Dsn_Items(w), clearVia, 0, 0), 0) << "a custom plane pad connects";
}

} // namespace
