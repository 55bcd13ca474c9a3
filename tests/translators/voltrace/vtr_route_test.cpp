// Routes: runs of equal layer and width as LINE items, arcs about CW and CCW centres as
// counter-clockwise ARC items of the shorter way round, vias at the points that name them (once
// a place), the standard via at a layer change, pieces on layer 0 dropped, old files' unrouted
// connections dropped, and the faults that stop the import.
#include <cmath>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Two round vias for the routes to name, VIA1 with pads of 60 mil and STANDARDVIA with pads of 40.
// Each has three pad lines, for the top, the inner layers and the bottom, as the 3 at the end of
// its first line says.
constexpr const char* kVias = "*VIA*\nVIA1 35 3\n-2 60 R\n-1 60 R\n0 60 R\nSTANDARDVIA 20 3\n-2 40 R\n-1 40 R\n0 40 R\n";

class VtrRoute : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so without this check the
        // layers would be set up on a design that may not be there.
        if (!HasFatalFailure())
            setUpLayers(kVtrV30, 4);
    }
    // The sections of the text read as the import's loop reads them; the first failing result.
    int read(const std::string& text, std::string* log = nullptr)
    {
        // A connection to a pin of no placed part stops the route section, so the pins the text
        // names are placed before it is read.
        placeNamedPins(text);
        // The added line gives the last section something to end at and the loop its way out; it
        // needs its line end, since a last line without one is never seen.
        VtrReader* r = reader(text + "*END*\n");
        testing::internal::CaptureStderr();
        int result = 0;
        Vtr_NextLine(r);
        while (!r->eof && !result) {
            // Classifies the line the reader stands on. After a section reader returns the loop
            // does not move on itself, so each reader must leave the reader on the first line that
            // is not its own; only lines of no handled section are stepped over here.
            switch (Vtr_ClassifyCurrent(r)) {
            case kVtrVia: result = Vtr_ReadViaSection(r); break;
            case kVtrRoute: result = Vtr_ReadRouteSection(r); break;
            case kVtrTestpoint: result = Vtr_ReadTestPointSection(r); break;
            case kVtrJumper: result = Vtr_ReadJumperSection(r); break;
            case kVtrEnd: r->eof = true; break;
            default: Vtr_NextLine(r);
            }
        }
        // The capture is ended even when no log is wanted, because googletest allows one stderr
        // capture at a time and the next read would otherwise abort.
        const std::string text2 = testing::internal::GetCapturedStderr();
        if (log)
            *log = text2;
        return result;
    }
    // The POLYGON items of net N1 after a route of the points over the vias with teardrops on.
    std::vector<Item*> outlineDrops(const std::string& points)
    {
        imp_.teardrops = true;
        std::string log;
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a vector.
        EXPECT_EQ(read(std::string(kVias) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" + points, &log), 0) << log;
        std::vector<Item*> drops;
        Net* n = Net_FindByName(f_.w, "N1");
        for (Item* i = n ? Item_First(Net_GetObjects(n)) : nullptr; i; i = i->next)
            if (Item_GetKind(i) == kItemPolygon)
                drops.push_back(i);
        return drops;
    }
    // The items and vias of a net in mils: "L<layer> <w> x,y x,y ..." or "A<layer> c x,y r x,y x,y"
    // or "V<padstack> x,y".
    std::vector<std::string> net(const char* name)
    {
        std::vector<std::string> out;
        Net* n = Net_FindByName(f_.w, name);
        // Gives a readable mismatch in place of a crash when the route made no net.
        if (!n)
            return {"no net"};
        // Integer division cuts fractions of a mil, so a point at 1000.4 prints as 1000. An arc
        // whose ends lie half a mil apart therefore shows the same end twice.
        const auto mil = [](int32_t v) { return std::to_string(v / kMilUnits); };
        const auto at = [&mil](int32_t x, int32_t y) { return " " + mil(x) + "," + mil(y); };
        for (Item* i = Item_First(Net_GetObjects(n)); i; i = i->next) {
            std::string s;
            if (Item_GetKind(i) == kItemLine) {
                // -1 stands for an item without a layer. The width is not part of the text, so a
                // split at a width change shows only as two entries that meet at one point.
                s = "L" + std::to_string(i->layer ? i->layer->number : -1);
                for (Vertex* v = Vtx_First(Item_GetVertices(i)); v; v = Vtx_Next(v))
                    s += at(v->x, v->y);
            } else if (Item_GetKind(i) == kItemArc) {
                GeomPoint c {}, a {}, b {};
                int32_t radius = 0;
                Item_GetArc(i, &c, &radius, &a, &b);
                s = "A" + std::to_string(i->layer ? i->layer->number : -1) + " c" + at(c.x, c.y) + " r " + mil(radius) +
                    at(a.x, a.y) + at(b.x, b.y);
            }
            // An item of another kind adds an empty string, so an unexpected polygon, say, still
            // makes the comparison fail.
            out.push_back(s);
        }
        // Vias are listed after the items whatever their order in the file, so the expected rows
        // put them last.
        for (Via* v = static_cast<Via*>(Net_GetVias(n)->head); v; v = v->next)
            out.push_back("V" + std::string(v->padstack->name) + at(v->x, v->y));
        return out;
    }
};

// One route and the items its net must hold, in the order and form in which net() writes them.
struct RouteRow {
    const char* fault;
    const char* points; // the route's point lines after "R1.1 R2.1"
    std::vector<std::string> items;
};

class VtrRouteRows : public VtrRoute, public testing::WithParamInterface<RouteRow> {};

TEST_P(VtrRouteRows, NetGetsItsItems)
{
    const RouteRow& row = GetParam();
    std::string log;
    // Rows with a layer or width change expect STANDARDVIA at that point, so the flag is on for
    // all rows; the via itself comes from kVias, since a via without a definition is reported and
    // not placed.
    imp_.standardVia = true;
    ASSERT_EQ(read(std::string(kVias) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" + row.points, &log), 0) << log;
    EXPECT_EQ(net("N1"), row.items) << row.fault;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VtrRouteRows,
    testing::Values(
        RouteRow {"equal widths make one line", "0 0 1 10 0\n100 0 1 10 0\n200 0 31 10 0\n", {"L0 0,0 100,0 200,0"}},
        RouteRow {"a width change splits the line at its point and places the standard via there",
                  "0 0 1 10 0\n100 0 1 12 0\n200 0 31 12 0\n", {"L0 0,0 100,0", "L0 100,0 200,0", "VSTANDARDVIA 100,0"}},
        RouteRow {"a piece on layer 0 makes nothing", "0 0 0 10 0\n100 0 1 10 0\n200 0 31 10 0\n",
                  {"L0 100,0 200,0"}},
        RouteRow {"clockwise arc runs counter-clockwise from its end",
                  "0 1000 1 10 0\n0 0 1 10 0 CW\n1000 0 31 10 0\n", {"A0 c 0,0 r 1000 1000,0 0,1000"}},
        RouteRow {"counter-clockwise arc from its start", "1000 0 1 10 0\n0 0 1 10 0 CCW\n0 1000 31 10 0\n",
                  {"A0 c 0,0 r 1000 1000,0 0,1000"}},
        RouteRow {"a clockwise quarter the other way is the same quarter, not three",
                  "1000 0 1 10 0\n0 0 1 10 0 CW\n0 1000 31 10 0\n", {"A0 c 0,0 r 1000 1000,0 0,1000"}},
        RouteRow {"an arc closer than half a mil both ways makes nothing",
                  "1000 0 1 10 0\n0 0 1 10 0 CCW\n1000.4 0.4 31 10 0\n", {}},
        RouteRow {"an arc half a mil apart in y is made", "1000 0 1 10 0\n0 0 1 10 0 CCW\n1000 0.5 31 10 0\n",
                  {"A0 c 0,0 r 1000 1000,0 1000,0"}},
        RouteRow {"an arc and then a line from its end", "1000 0 1 10 0\n0 0 1 10 0 CCW\n0 1000 1 10 0\n0 2000 31 10 0\n",
                  {"A0 c 0,0 r 1000 1000,0 0,1000", "L0 0,1000 0,2000"}},
        RouteRow {"a via named twice at one place is placed once",
                  "0 0 1 10 0\n500 0 1 10 0 VIA1\n500 0 2 10 0 VIA1\n900 0 31 10 0\n",
                  {"L0 0,0 500,0", "L1 500,0 900,0", "VVIA1 500,0"}},
        RouteRow {"a layer change without a word places the standard via",
                  "0 0 1 10 0\n500 0 2 10 0\n900 0 31 10 0\n", {"L0 0,0 500,0", "L1 500,0 900,0", "VSTANDARDVIA 500,0"}},
        RouteRow {"an R word places no via", "0 0 1 10 0\n500 0 2 10 0 R\n900 0 31 10 0\n",
                  {"L0 0,0 500,0", "L1 500,0 900,0"}},
        RouteRow {"a teardrop, thermal and reuse word is no via",
                  "0 0 1 10 0 TEARDROP P 50 50\n500 0 1 10 0 THERMAL\n900 0 31 10 0 REUSE\n", {"L0 0,0 500,0 900,0"}}));

TEST_F(VtrRoute, TwoConnectionsOfANetAndTheNextSignal)
{
    std::string log;
    // N1 has two connections that share X2.1. The second must start a line of its own instead of
    // going on from the end of the first, and the next SIGNAL line must switch nets without ending
    // the section.
    ASSERT_EQ(read("*ROUTE*\n*SIGNAL* N1 0 0\nX1.1 X2.1\n0 0 1 10 0\n100 0 31 10 0\nX2.1 X3.1\n0 50 2 10 0\n"
                   "100 50 31 10 0\n*SIGNAL* N2 0 0\nX4.1 X5.1\n0 90 1 10 0\n100 90 31 10 0\n",
                   &log),
              0)
        << log;
    EXPECT_EQ(net("N1"), (std::vector<std::string> {"L0 0,0 100,0", "L1 0,50 100,50"}));
    EXPECT_EQ(net("N2"), (std::vector<std::string> {"L0 0,90 100,90"}));
    // Every pin a connection names is on the net of its signal.
    const auto pins = [this](const char* name) {
        int n = 0;
        for (ListNode* e = Net_GetPinList(Net_FindByName(f_.w, name))->head; e; e = e->next)
            ++n;
        return n;
    };
    // X1.1, X2.1 and X3.1: the shared pin is on the net once, although two connections name it.
    EXPECT_EQ(pins("N1"), 3);
    EXPECT_EQ(pins("N2"), 2);
}

// Names are found without regard to case, the first in the design's list winning: nets and parts
// that differ only in case, and a net the section itself makes and names again.
TEST_F(VtrRoute, NamesDifferingInCaseFindTheFirstOfTheList)
{
    // The order of creation matters: QZNET comes before qznet in the design's list, and the file's
    // spelling QzNet equals neither, so only the place in the list can decide.
    Net* first = Net_Create(f_.w, Net_DesignList(f_.w), "QZNET");
    Net* second = Net_Create(f_.w, Net_DesignList(f_.w), "qznet");
    CompList* comps = Comp_DesignList(f_.w);
    Pin* pins[2] {};
    // Two placed parts with one pin each, again differing only in case. The file asks for qz7.1,
    // the exact spelling of the second, and still has to get the first.
    for (int i = 0; i < 2; ++i) {
        const char* ref = i ? "qz7" : "QZ7";
        PartDef* part = Part_Add(Dsn_Of(f_.w)->partLibs[0], ref);
        PlacedComp* c = Comp_Create(f_.w, comps, part, 1000000 * i, 0, 0.0, 0, Part_Pins(part), Part_Graphic(part));
        Comp_SetRefdes(c, ref);
        pins[i] = Pin_Create(f_.w, Comp_GetPins(c), nullptr, 0, 0, kPinSinglePad, -1, 0, "1");
    }
    std::string log;
    // NEW is not in the design, so the section makes it. The later "new" must find that net, which
    // means that a net made while reading has to enter the section's lookup at once.
    ASSERT_EQ(read("*ROUTE*\n*SIGNAL* QzNet 0 0\nqz7.1 R2.1\n0 0 1 10 0\n100 0 31 10 0\n*SIGNAL* NEW 0 0\nR3.1 R4.1\n"
                   "0 50 1 10 0\n100 50 31 10 0\n*SIGNAL* new 0 0\nR4.1 R5.1\n0 90 1 10 0\n100 90 31 10 0\n",
                   &log),
              0)
        << log;
    EXPECT_EQ(Pin_GetNet(pins[0]), first);
    EXPECT_EQ(Pin_GetNet(pins[1]), nullptr);
    EXPECT_EQ(Item_First(Net_GetObjects(second)), nullptr);
    EXPECT_EQ(net("QZNET"), (std::vector<std::string> {"L0 0,0 100,0"}));
    EXPECT_EQ(net("NEW"), (std::vector<std::string> {"L0 0,50 100,50", "L0 0,90 100,90"}));
    // Counts the nets of this name in any case; a second net would mean that the later SIGNAL line
    // did not find the first.
    int made = 0;
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
        made += Str_CompareNoCase(n->name, "new") == 0;
    EXPECT_EQ(made, 1);
    // The section's index ends with it: a net made afterwards is found.
    EXPECT_FALSE(imp_.routeIndex.built);
    Net* later = Net_Create(f_.w, Net_DesignList(f_.w), "LATER");
    // An index kept from the section would not know this net, so the lookup has to see the
    // design's list as it is now.
    EXPECT_EQ(Vtr_FindNet(&imp_, "later"), later);
}

TEST_F(VtrRoute, ConnectionToAPinOfNoPlacedPartEndsTheSection)
{
    std::string log;
    // Built here and not through read(), because that would first run placeNamedPins over the
    // text, and the test needs NOPART to be without a part.
    VtrReader* r = reader("*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 NOPART.1\n0 0 1 10 0\n100 0 31 10 0\n*END*\n");
    Vtr_NextLine(r);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_ReadRouteSection(r), 1);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("line 3: a pin of the connection is not on a part"), std::string::npos) << log;
}

TEST_F(VtrRoute, UndefinedViaIsReportedAndTheRouteGoesOn)
{
    std::string log;
    // The text has no VIA section, so NOSUCH cannot be found. The result is still 0, and as layer
    // and width stay the same at 500 the line runs through that point unbroken.
    ASSERT_EQ(read("*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n0 0 1 10 0\n500 0 1 10 0 NOSUCH\n900 0 31 10 0\n", &log), 0);
    EXPECT_NE(log.find("NOSUCH"), std::string::npos) << log;
    EXPECT_EQ(net("N1"), (std::vector<std::string> {"L0 0,0 500,0 900,0"}));
}

struct FaultRow {
    const char* fault;
    const char* lines; // after the SIGNAL line
    const char* message;
};

class VtrRouteFaults : public VtrRoute, public testing::WithParamInterface<FaultRow> {};

TEST_P(VtrRouteFaults, ImportStopsWithItsMessage)
{
    std::string log;
    // The MISC line ends the route section properly, so the failure comes from the row's fault and
    // not from the text running out.
    EXPECT_EQ(read(std::string("*ROUTE*\n*SIGNAL* N1 0 0\n") + GetParam().lines + "*MISC*\n", &log), 1);
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << GetParam().fault << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VtrRouteFaults,
    testing::Values(FaultRow {"a point without flags", "R1.1 R2.1\n0 0 1 10\n", "line 4"},
                    FaultRow {"a route without its end runs into the next connection",
                              "R1.1 R2.1\n0 0 1 10 0\n100 0 1 10 0\nR2.1 R3.1\n", "line 6"},
                    FaultRow {"a negative layer", "R1.1 R2.1\n0 0 -2 10 0\n", "layer -2 at line 4"},
                    FaultRow {"an arc centre first", "R1.1 R2.1\n5 6 1 10 0 CW\n", "(63500, 76200) at line 4"},
                    FaultRow {"a pin without a full stop", "R1 R2.1\n", "\"R1\""},
                    FaultRow {"a point whose layer is past the file's", "R1.1 R2.1\n0 0 40 10 0\n", "layer 40"}));

TEST_F(VtrRoute, BadSignalFlagsStopTheSection)
{
    std::string log;
    EXPECT_EQ(read("*ROUTE*\n*SIGNAL* N1 X\nR1.1 R2.1\n", &log), 1);
    EXPECT_NE(log.find("flags"), std::string::npos) << log;
}

TEST_F(VtrRoute, OldFileDropsAnUnroutedConnectionButReadsARoutedOne)
{
    // Replaces the V3.0 layers of SetUp, since the version decides whether a connection without
    // the word ROUTED is kept.
    setUpLayers(kVtrV20, 4);
    std::string log;
    // The points of the dropped connection must still be read past, or the next connection line
    // would be taken for a point of the first.
    ASSERT_EQ(read("*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n0 0 1 10 0\n100 0 31 10 0\nR2.1 R3.1 ROUTED\n0 50 1 10 0\n"
                   "100 50 31 10 0\n",
                   &log),
              0)
        << log;
    EXPECT_EQ(net("N1"), (std::vector<std::string> {"L0 0,50 100,50"}));
}

TEST_F(VtrRoute, PointExtrasReadJumperTeardropGroupsAndThermal)
{
    // All the words stand on one point line, so each must take just its own values: the jumper its
    // name and S, the teardrop its P and N groups, each ending where the next word begins.
    VtrReader* r = reader("0 0 1 10 0 JUMPER J1 S TEARDROP P 50 60 LA N 40 30 THERMAL\n");
    Vtr_NextLine(r);
    VtrConnection c;
    VtrRoutePoint prev, cur;
    Vtr_ReadPointExtras(r, &c, &prev, &cur);
    EXPECT_EQ(cur.kind, 2);
    EXPECT_EQ(cur.jumperName, "J1");
    EXPECT_EQ(cur.jumperStart, 1);
    EXPECT_TRUE(cur.teardrop);
    EXPECT_TRUE(cur.thermal);
    // The P group goes to pad and the N group to net. LA gives shape class 2 with the arc flag,
    // while the N group below has no style word and gets class 1 without the flag.
    EXPECT_EQ((std::vector<int32_t> {cur.pad.present, cur.pad.width, cur.pad.length, cur.pad.shapeClass, cur.pad.arc}),
              (std::vector<int32_t> {1, 50, 60, 2, 1}));
    EXPECT_EQ((std::vector<int32_t> {cur.net.present, cur.net.width, cur.net.length, cur.net.shapeClass, cur.net.arc}),
              (std::vector<int32_t> {1, 40, 30, 1, 0}));
}

TEST_F(VtrRoute, ViaPointNotesWhereTheRouteTouchesItOnBothLayers)
{
    std::string log;
    // The route reaches the via on file layer 1 and leaves it on file layer 3, which are design
    // layers 0 and 2.
    ASSERT_EQ(read(std::string(kVias) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n0 0 1 10 0\n500 0 3 10 0 VIA1\n"
                                        "900 0 31 10 0\n",
                   &log),
              0)
        << log;
    // Asked 3 units off in both directions, the most that still counts as the same place; 4 units
    // off in x alone finds nothing below.
    VtrConnPoint* p = Vtr_FindConnPoint(&imp_, 1, "VIA1", 500 * kMilUnits + 3, -3);
    ASSERT_NE(p, nullptr) << "found within 3 units";
    EXPECT_EQ(p->net, "N1");
    EXPECT_TRUE(p->layers.test(0));
    EXPECT_TRUE(p->layers.test(2));
    // Design layer 1 lies between the two, but no trace touches the via there, so its bit stays
    // clear.
    EXPECT_EQ(p->layers.count(), 2u);
    EXPECT_EQ(Vtr_FindConnPoint(&imp_, 1, "VIA1", 500 * kMilUnits + 4, 0), nullptr);
}

// The draws of a route's teardrops: the net's LINE and ARC items but those of the route itself
// (which touch the given route points), each as its two ends, its aperture and, for an ARC, its
// centre and radius.
struct Draw {
    // False for a LINE, in which case c and radius keep their zeros.
    bool arc = false;
    GeomPoint a {}, b {}, c {};
    int32_t radius = 0, aperture = -1;
    Layer* layer = nullptr;
};

std::vector<Draw> teardropDraws(Workspace* w, const char* name, const std::vector<GeomPoint>& route)
{
    std::vector<Draw> out;
    Net* n = Net_FindByName(w, name);
    for (Item* i = n ? Item_First(Net_GetObjects(n)) : nullptr; i; i = i->next) {
        Draw d;
        d.aperture = i->aperture;
        d.layer = i->layer;
        if (Item_GetKind(i) == kItemArc) {
            d.arc = true;
            Item_GetArc(i, &d.c, &d.radius, &d.a, &d.b);
        } else if (Item_GetKind(i) == kItemLine && Item_GetVertices(i)->count == 2) {
            // A teardrop stroke has exactly two points, so longer lines and items of other kinds,
            // such as outline polygons, are passed over.
            d.a = {Vtx_First(Item_GetVertices(i))->x, Vtx_First(Item_GetVertices(i))->y};
            d.b = {Vtx_Last(Item_GetVertices(i))->x, Vtx_Last(Item_GetVertices(i))->y};
        } else {
            continue;
        }
        // One end on a route point is enough to drop an item. A fan whose tip falls on a listed
        // point would be dropped as well, so a row whose tip lies at the end of its segment lists
        // only the start.
        bool ofRoute = false;
        for (const GeomPoint& p : route)
            ofRoute = ofRoute || (d.a.x == p.x && d.a.y == p.y) || (d.b.x == p.x && d.b.y == p.y);
        if (!ofRoute)
            out.push_back(d);
    }
    return out;
}

// The coordinates become doubles before the subtraction, so points far apart cannot overflow the
// integer type.
double apart(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The one end all draws share (the tip), and every other end's distance from the pad centre.
GeomPoint commonTip(const std::vector<Draw>& draws)
{
    // Without draws the answer is (0, 0), which is also a possible tip, so callers check the
    // number of draws first.
    if (draws.empty())
        return {};
    // A shared end must be one of the first draw's two ends, so only these are tried. A single
    // draw would give its own first end, hence the tests ask for two or more.
    for (GeomPoint p : {draws[0].a, draws[0].b}) {
        bool all = true;
        for (const Draw& d : draws)
            all = all && ((d.a.x == p.x && d.a.y == p.y) || (d.b.x == p.x && d.b.y == p.y));
        if (all)
            return p;
    }
    // Says that no end is common to all draws, as when two fans were made; no real coordinate lies
    // there.
    return {INT32_MIN, INT32_MIN};
}

// A route with teardrop words and the fan expected of it. Zero draws means that no teardrop may be
// made; 12 means two fans of 6, where one tip cannot be given.
struct DrawnRow {
    const char* fault;
    const char* points;
    std::vector<GeomPoint> route; // in mils
    int draws;
    // The C style draws its strokes as ARC items, the L style as LINE items.
    bool arcs;
    GeomPoint pad;     // in mils
    double tipX, tipY; // in mils; a negative x: more than one tip
};

// Routes with teardrops read over the vias; the draws made, apart from the route's own items
// (those touching the route points given in mils).
class VtrTeardropRoute : public VtrRoute {
protected:
    std::vector<Draw> readDraws(const char* points, const std::vector<GeomPoint>& routeMils, std::string* log)
    {
        imp_.teardrops = true;
        // A route that fails to read would give no draws, just what some rows expect, so the
        // failure is recorded here.
        if (read(std::string(kVias) + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" + points, log)) {
            ADD_FAILURE() << *log;
            return {};
        }
        std::vector<GeomPoint> route;
        for (GeomPoint p : routeMils)
            route.push_back({p.x * kMilUnits, p.y * kMilUnits});
        return teardropDraws(f_.w, "N1", route);
    }
};

// Fans at a straight trace: their number of draws, tip, layer and aperture, and the cases where
// none may be made.
class VtrDrawnTeardrops : public VtrTeardropRoute, public testing::WithParamInterface<DrawnRow> {};

// A via pad of 60 mil and a trace of 10: the base circle 25 mil about the via, the tip 62.5 mil out
// (2.5 x 25), the chord between the tangent points 45.8 mil: 6 draws of the trace's width.
TEST_P(VtrDrawnTeardrops, FanOfTheRow)
{
    const DrawnRow& row = GetParam();
    std::string log;
    const std::vector<Draw> draws = readDraws(row.points, row.route, &log);
    ASSERT_EQ(static_cast<int>(draws.size()), row.draws) << row.fault;
    // Rows without a fan or with two are done after the count, because the checks below need a
    // single tip.
    if (!row.draws || row.tipX < 0)
        return;
    const GeomPoint tip = commonTip(draws);
    EXPECT_NEAR(tip.x, row.tipX * kMilUnits, 2) << row.fault;
    EXPECT_NEAR(tip.y, row.tipY * kMilUnits, 2) << row.fault;
    const GeomPoint pad {row.pad.x * kMilUnits, row.pad.y * kMilUnits};
    for (const Draw& d : draws) {
        EXPECT_EQ(d.arc, row.arcs) << row.fault;
        EXPECT_EQ(d.layer, layer(0)) << row.fault;
        // As wide as the segment's trace, whatever the next segment's width.
        EXPECT_EQ(d.aperture, Vtr_RoundAperture(&imp_, 10 * kMilUnits)) << row.fault;
        // Items may run either way, so the end that is not the tip is picked by comparing
        // coordinates.
        const GeomPoint end = d.a.x == tip.x && d.a.y == tip.y ? d.b : d.a;
        // The base circle is the pad radius less half the trace, 30 - 5 = 25 mil, so a stroke 10
        // mil wide that ends on it reaches just to the edge of the pad.
        EXPECT_NEAR(apart(end, pad), 25 * kMilUnits, 2) << row.fault;
    }
}

// The N group stands for the side of the next segment and the P group for that of the segment
// before. At the last via the fan points back, so its tip is at 1000 - 62.5 = 937.5, drawn 10 wide
// although that point says 20. A segment of 50 is shorter than the reach of 62.5 and gets no fan,
// unless the A in LA lets the tip shrink to 50. The flag 4096 on the following point also stops
// the net side.
INSTANTIATE_TEST_SUITE_P(
    Cases, VtrDrawnTeardrops,
    testing::Values(DrawnRow {"line draws at the net side of the route's first via",
                              "0 0 1 10 0 VIA1 TEARDROP N 100 100 L\n"
                              "1000 0 31 10 0\n",
                              {{0, 0}, {1000, 0}},
                              6,
                              false,
                              {0, 0},
                              62.5,
                              0},
                    DrawnRow {"curve draws at the pad side of the last via, as wide as the segment before it",
                              "0 0 1 10 0\n1000 0 31 20 0 VIA1 TEARDROP P 100 100 C\n",
                              {{0, 0}, {1000, 0}},
                              6,
                              true,
                              {1000, 0},
                              937.5,
                              0},
                    DrawnRow {"a via inside the route gets both sides",
                              "0 0 1 10 0\n"
                              "1000 0 1 10 0 VIA1 TEARDROP P 100 100 L N 100 100 L\n2000 0 31 10 0\n",
                              {{0, 0}, {1000, 0}, {2000, 0}},
                              12,
                              false,
                              {1000, 0},
                              -1,
                              -1},
                    DrawnRow {"the no-teardrop flag of the next point stops the net side",
                              "0 0 1 10 0 VIA1 TEARDROP N 100 100 L\n"
                              "1000 0 31 10 4096\n",
                              {{0, 0}, {1000, 0}},
                              0,
                              false,
                              {0, 0},
                              0,
                              0},
                    DrawnRow {"a segment shorter than the reach, no fit flag",
                              "0 0 1 10 0 VIA1 TEARDROP N 100 100 L\n"
                              "50 0 31 10 0\n",
                              {{0, 0}, {50, 0}},
                              0,
                              false,
                              {0, 0},
                              0,
                              0},
                    DrawnRow {"the fit flag shrinks it to the segment's end",
                              "0 0 1 10 0 VIA1 TEARDROP N 100 100 LA\n"
                              "50 0 31 10 0\n",
                              {{0, 0}},
                              6,
                              false,
                              {0, 0},
                              50,
                              0},
                    DrawnRow {"a zero-length segment",
                              "0 0 1 10 0 VIA1 TEARDROP N 100 100 L\n0 0 31 10 0\n",
                              {{0, 0}},
                              0,
                              false,
                              {0, 0},
                              0,
                              0},
                    DrawnRow {"a trace wider than the pad",
                              "0 0 1 70 0 VIA1 TEARDROP N 100 100 L\n1000 0 31 70 0\n",
                              {{0, 0}, {1000, 0}},
                              0,
                              false,
                              {0, 0},
                              0,
                              0}));

// Like DrawnRow but for a trace arc: the arc's centre is needed to check that the tip lies on it.
struct ArcDropRow {
    const char* fault;
    const char* points;
    std::vector<GeomPoint> route; // in mils
    GeomPoint pad, centre;        // in mils
    double tipX, tipY;            // in mils: on the arc, 2 asin(62.5 / 2,000) round from the pad
};

// Covers both ends of an arc and both directions of travel, since each changes the side on which
// the tip lies.
class VtrArcTeardrops : public VtrTeardropRoute, public testing::WithParamInterface<ArcDropRow> {};

// A teardrop where a trace arc of 1,000 mil meets a via: one fan whose tip lies on the arc (not
// on the chord to the arc's other end), the reach of 62.5 mil from the via.
TEST_P(VtrArcTeardrops, TipOnTheArc)
{
    const ArcDropRow& row = GetParam();
    std::string log;
    const std::vector<Draw> draws = readDraws(row.points, row.route, &log);
    // With fewer than two draws commonTip would answer without proving that the strokes meet.
    ASSERT_GE(draws.size(), 2u) << row.fault << log;
    const GeomPoint tip = commonTip(draws);
    ASSERT_NE(tip.x, INT32_MIN) << row.fault << ": one fan";
    const GeomPoint centre {row.centre.x * kMilUnits, row.centre.y * kMilUnits};
    const GeomPoint pad {row.pad.x * kMilUnits, row.pad.y * kMilUnits};
    // The distances to the centre and to the via fit two points, one on either side of the via.
    // The coordinates below pick the one on the trace's own arc, with a wider tolerance because
    // the rows give them to two decimals.
    EXPECT_NEAR(apart(tip, centre), 1000 * kMilUnits, 3) << row.fault;
    EXPECT_NEAR(apart(tip, pad), 62.5 * kMilUnits, 3) << row.fault;
    EXPECT_NEAR(tip.x, row.tipX * kMilUnits, 0.05 * kMilUnits) << row.fault;
    EXPECT_NEAR(tip.y, row.tipY * kMilUnits, 0.05 * kMilUnits) << row.fault;
}

// First row: the angle is 2 asin(62.5 / 2,000), about 0.0625 rad, so from (0, 0) about (0, 1000)
// the tip is at x = 1000 sin 0.0625 = 62.47 and y = 1000 (1 - cos 0.0625) = 1.95. The other rows
// are the same step at other places on the circle.
INSTANTIATE_TEST_SUITE_P(
    Cases, VtrArcTeardrops,
    testing::Values(ArcDropRow {"curve draws at the net side of a counter-clockwise arc's start",
                                "0 0 1 10 0 VIA1 TEARDROP N 100 100 C\n0 1000 1 10 0 CCW\n1000 1000 31 10 0\n",
                                {{0, 0}, {1000, 1000}}, {0, 0}, {0, 1000}, 62.47, 1.95},
                    ArcDropRow {"line draws at the pad side of a clockwise arc's end",
                                "1000 0 1 10 0\n0 0 1 10 0 CW\n0 -1000 31 10 0 VIA1 TEARDROP P 100 100 L\n",
                                {{1000, 0}, {0, -1000}}, {0, -1000}, {0, 0}, 62.47, -998.05},
                    ArcDropRow {"line draws at the net side of a clockwise arc's start",
                                "-1000 0 1 10 0 VIA1 TEARDROP N 100 100 L\n0 0 1 10 0 CW\n0 1000 31 10 0\n",
                                {{-1000, 0}, {0, 1000}}, {-1000, 0}, {0, 0}, -998.05, 62.47},
                    ArcDropRow {"curve draws at the pad side of a counter-clockwise arc's end",
                                "0 -1000 1 10 0\n0 0 1 10 0 CCW\n1000 0 31 10 0 VIA1 TEARDROP P 100 100 C\n",
                                {{0, -1000}, {1000, 0}}, {1000, 0}, {0, 0}, 998.05, -62.47}));

// A via whose pads are oval fingers 60 mil wide and 150 long, on a trace of 10 leaving along the
// finger: at 50 % the teardrop 35 mil long beyond where the trace leaves the reduced oval 70 mil
// out, its draws arcs from the tip to the chord across the end cap; framed about the via itself.
TEST_F(VtrTeardropRoute, DrawnTeardropOnAFingerViaIsFramedAtTheVia)
{
    std::string log;
    imp_.teardrops = true;
    ASSERT_EQ(read("*VIA*\nVIAF 35 3\n-2 60 OF 0 150 0\n-1 60 OF 0 150 0\n0 60 OF 0 150 0\n*ROUTE*\n*SIGNAL* N1 0 0\n"
                   "R1.1 R2.1\n500 300 1 10 0 VIAF TEARDROP N 50 50 L\n1500 300 31 10 0\n",
                   &log),
              0)
        << log;
    // Only the via's point is listed; the route's one line starts there, which is enough to leave
    // it out.
    const std::vector<Draw> draws = teardropDraws(f_.w, "N1", {{500 * kMilUnits, 300 * kMilUnits}});
    ASSERT_GE(draws.size(), 2u) << log;
    const GeomPoint tip = commonTip(draws);
    // 75 mil of half finger less 5 of half trace is 70, and half of that again is 35: 500 + 70 +
    // 35 = 605. A frame laid about another point than the via would shift this.
    EXPECT_NEAR(tip.x, 605 * kMilUnits, 2);
    EXPECT_NEAR(tip.y, 300 * kMilUnits, 2);
    for (const Draw& d : draws) {
        EXPECT_TRUE(d.arc);
        // The end on the chord across the right cap (about 545 mil, radius 25), inside the finger.
        const GeomPoint end = d.a.x == tip.x && d.a.y == tip.y ? d.b : d.a;
        EXPECT_GT(end.x, 545 * kMilUnits);
        // The cap's centre is 75 - 30 = 45 mil from the via, at x = 545, and its radius is 30 - 5
        // = 25. With the check on x above, the ends are held to the half of that circle that faces
        // the tip.
        EXPECT_LE(apart(end, {545 * kMilUnits, 300 * kMilUnits}), 25 * kMilUnits + 2);
    }
}

// An outline teardrop where a trace arc of 1,000 mil leaves a via of 60: its axis aims at where the
// arc leaves the circle of the pad size about the via, (59.9, 1.8) mil, not along the chord.
TEST_F(VtrRoute, OutlineTeardropOnATraceArcAimsAlongTheArc)
{
    const std::vector<Item*> drops =
        outlineDrops("0 0 1 10 0 VIA1 TEARDROP N 100 100\n0 1000 1 10 0 CCW\n1000 1000 31 10 0\n");
    // Without a style word the teardrop is one filled outline, not a fan of strokes.
    ASSERT_EQ(drops.size(), 1u);
    // The tip 60 mil out, grown by half the trace.
    EXPECT_NEAR(drops[0]->box.xmax, (59.9 + 5) * kMilUnits, 0.3 * kMilUnits);
}

TEST_F(VtrRoute, OutlineTeardropAtAViaIsFilledCopperOfTheNet)
{
    const std::vector<Item*> drops = outlineDrops("0 0 1 10 0 VIA1 TEARDROP N 100 100\n1000 0 31 10 0\n");
    ASSERT_EQ(drops.size(), 1u);
    Item* drop = drops[0];
    EXPECT_EQ(drop->layer, layer(0));
    EXPECT_TRUE(drop->fill & 1);
    // No aperture: the polygon's growth by half the trace is already in its outline.
    EXPECT_EQ(drop->aperture, -1);
    // The tip a pad size (60 mil) out on the trace, grown by half the trace (5 mil); the shoulders
    // 25 mil out at 45 degrees, grown likewise (the growth's round corners are polygons whose
    // corners stand out a little).
    EXPECT_NEAR(drop->box.xmax, 65 * kMilUnits, 0.01 * kMilUnits);
    EXPECT_NEAR(drop->box.ymax, (25 / std::sqrt(2.0) + 5) * kMilUnits, 0.7 * kMilUnits);
    // 25 / 1.414 - 5 = 12.7 mil, still within the pad's radius of 30, so the polygon overlaps the
    // pad and joins it to the trace.
    EXPECT_NEAR(drop->box.xmin, (25 / std::sqrt(2.0) - 5) * kMilUnits, 0.7 * kMilUnits);
    // The trace runs along y = 0, so the outline must be the same above and below it.
    EXPECT_NEAR(drop->box.ymin, -drop->box.ymax, 2);
}

TEST(VtrJumperOutline, RectangleTwelveMilWiderFourMilLongerWithTheStartCornerCut)
{
    // Five corners and the first again, so that the outline closes.
    VtrPoint p[6];
    Vtr_JumperOutline(1000000, 1000000, p);
    std::vector<int32_t> got;
    for (const VtrPoint& v : p) {
        got.push_back(v.x);
        got.push_back(v.y);
    }
    // With both arguments at 1,000,000, x runs 500,000 plus 16 mil (203,200) beyond either end and
    // y is 500,000 plus 12 mil (152,400). The cut takes 20 mil (254,000) off the start corner both
    // ways: from (-703200, 398400) to (-449200, 652400).
    EXPECT_EQ(got, (std::vector<int32_t> {-703200, 398400, -449200, 652400, 1703200, 652400, 1703200, -652400, -703200,
                                          -652400, -703200, 398400}));
}

// A jumper type, a route that uses it, and how many lines its drawing adds: 2 when it is drawn, 0
// when not.
struct JumperRow {
    const char* fault;
    const char* type;   // the JUMPER line
    const char* points; // the route
    int lines;          // LINE items in the design's list
};

class VtrJumperRows : public VtrRoute, public testing::WithParamInterface<JumperRow> {};

TEST_P(VtrJumperRows, DrawingOfTheRow)
{
    // Drawing a jumper needs the stroke font; without it the jumper is reported and nothing is
    // drawn.
    ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
    // Only the difference counts, as the design may already hold items. The route's own line goes
    // to the net's list and does not disturb the number.
    const int before = Dsn_Items(f_.w)->count;
    std::string log;
    ASSERT_EQ(read(std::string("*JUMPER*\n") + GetParam().type + "\n*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" +
                       GetParam().points,
                   &log),
              0)
        << log;
    EXPECT_EQ(Dsn_Items(f_.w)->count - before, GetParam().lines) << GetParam().fault << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VtrJumperRows,
    testing::Values(JumperRow {"a drawn type within its window: body and outline", "J1 WD 100 2000 10 0 P1",
                               "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n", 2},
                    JumperRow {"at its minimum length", "J1 WD 1000 2000 10 0 P1",
                               "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n", 2},
                    JumperRow {"just below its minimum", "J1 WD 1000.1 2000 10 0 P1",
                               "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n", 0},
                    JumperRow {"just above its maximum", "J1 WD 100 999.9 10 0 P1",
                               "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n", 0},
                    JumperRow {"a type not drawn", "J1 W 100 2000 10 0 P1", "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n",
                               0},
                    JumperRow {"an unknown type", "J2 WD 100 2000 10 0 P1", "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n",
                               0}));

struct LabelRow {
    const char* fault;
    const char* type; // the JUMPER line and its label lines
    const char* points;
    int lines;                       // LINE items in the design's list
    std::vector<std::string> labels; // "text x,y rotation justification layer", in mils
};

// Labels are placed in the jumper's own frame, which starts at its S or E point and runs to the
// other. From the end at (1000, 0) the frame is turned by 180 degrees, so (10, 20) lands at (990,
// -20) and 90 becomes 270; ORTHO turns that back to 90 and changes the justification from 17 to
// 10. For a jumper up the y axis (10, 20) becomes (-20, 10).
class VtrJumperLabels : public VtrRoute, public testing::WithParamInterface<LabelRow> {};

TEST_P(VtrJumperLabels, TextsOfTheRow)
{
    const LabelRow& row = GetParam();
    ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
    // Null when the design has no items yet; the loop below then starts at the head of the list.
    Item* before = static_cast<Item*>(Dsn_Items(f_.w)->tail); // the fixture's own items end here
    std::string log;
    ASSERT_EQ(read(std::string("*JUMPER*\n") + row.type + "*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n" + row.points, &log),
              0)
        << log;
    std::vector<std::string> texts;
    int lines = 0;
    for (Item* i = before ? before->next : Item_First(Dsn_Items(f_.w)); i; i = i->next) {
        lines += Item_GetKind(i) == kItemLine;
        if (Item_GetKind(i) != kItemText)
            continue;
        const GeomPoint at = Item_TextGetStart(i);
        const TextStyle* style = Item_TextGetStyle(i);
        EXPECT_EQ(Item_TextGetEnd(i).x, at.x);
        // Holds for the NAME label too, whose line has M where the others have N.
        EXPECT_EQ(style->flags & kTextMirrored, 0) << row.fault;
        // The 8 is the second size on the label line, the width of the pen.
        EXPECT_EQ(i->aperture, Vtr_RoundAperture(&imp_, 8 * kMilUnits)) << row.fault;
        // Rounded, because turning a label by sine and cosine can leave it a unit off, and cutting
        // would then print the next lower mil.
        const auto mil = [](int32_t v) { return std::to_string(std::lround(double(v) / kMilUnits)); };
        texts.push_back(std::string(Item_TextGetRaw(i)) + " " + mil(at.x) + "," + mil(at.y) + " " +
                        std::to_string(std::lround(style->rotation)) + " " + std::to_string(style->justification) +
                        " " + std::to_string(i->layer->number));
    }
    EXPECT_EQ(lines, row.lines) << row.fault;
    // The label on layer 200 must leave no text. Order counts as well: the texts come in the order
    // of the label lines.
    EXPECT_EQ(texts, row.labels) << row.fault << "\n" << log;
}

// Justification codes: LEFT DOWN 17, CENTER UP 12, RIGHT UP 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, VtrJumperLabels,
    testing::Values(
        LabelRow {"a jumper shorter than its type's minimum gets labels but no drawing",
                  "J1 WD 2000 3000 10 3 P1\nVALUE 10 20 90 1 50 8 N LEFT DOWN\nNAME 0 -30 0 2 40 8 M CENTER UP\n"
                  "BOTH 0 0 0 200 40 8 N LEFT DOWN\n",
                  "0 0 1 10 0 JUMPER J1 S\n1000 0 31 10 0\n",
                  0,
                  {"J1 10,20 90 17 0", "Ref.Des.=J1 0,-30 0 12 1"}},
        LabelRow {"a jumper drawn from its end turns its labels half round",
                  "J1 WD 100 3000 10 1 P1\n"
                  "VALUE 10 20 90 1 50 8 N LEFT DOWN\n",
                  "0 0 1 10 0 JUMPER J1 E\n1000 0 31 10 0\n",
                  2,
                  {"J1 990,-20 270 17 0"}},
        LabelRow {"an upright label flips to read from the right",
                  "J1 WD 100 3000 10 1 P1\n"
                  "VALUE 10 20 90 1 50 8 N LEFT DOWN ORTHO\n",
                  "0 0 1 10 0 JUMPER J1 E\n1000 0 31 10 0\n",
                  2,
                  {"J1 990,-20 90 10 0"}},
        LabelRow {"a jumper up the y axis",
                  "J1 W 100 3000 10 1 P1\nFULL_NAME 10 20 0 1 50 8 N LEFT DOWN\n",
                  "0 0 1 10 0 JUMPER J1 S\n0 1000 31 10 0\n",
                  0,
                  {"Ref.Des.=J1 -20,10 90 17 0"}}));

TEST_F(VtrRoute, JumperFromItsEndPointIsFramedFromThatEnd)
{
    ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
    std::string log;
    ASSERT_EQ(read("*JUMPER*\nJ1 WD 100 2000 10 0 P1\n*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n0 0 1 10 0 JUMPER J1 E\n"
                   "1000 0 31 10 0\n",
                   &log),
              0)
        << log;
    // The outline is added after the jumper's body, so it is the last item in the design's list.
    Item* outline = static_cast<Item*>(Dsn_Items(f_.w)->tail);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(Item_GetKind(outline), kItemLine);
    // The frame starts at (1000, 0) and runs to -x: the chamfered corner is beyond that end.
    const Vertex* first = Vtx_First(Item_GetVertices(outline));
    // 1000 + 4 + 500 + 12 = 1,516 mil. Framed from the start point instead, the cut corner would
    // lie at a negative x.
    EXPECT_EQ(first->x, 1000 * kMilUnits + 4 * kMilUnits + 500 * kMilUnits + 12 * kMilUnits);
}

TEST_F(VtrRoute, JumperWithoutTheStrokeFontIsReportedAndTheRouteGoesOn)
{
    std::string log;
    // The font is deliberately not loaded here. The result stays 0, so a jumper that cannot be
    // drawn costs its drawing but neither the route nor the import.
    ASSERT_EQ(read("*JUMPER*\nJ1 WD 100 2000 10 0 P1\n*ROUTE*\n*SIGNAL* N1 0 0\nR1.1 R2.1\n0 0 1 10 0 JUMPER J1 S\n"
                   "1000 0 31 10 0\n",
                   &log),
              0);
    EXPECT_NE(log.find("ROMANSIM"), std::string::npos) << log;
    EXPECT_EQ(net("N1"), (std::vector<std::string> {"L0 0,0 1000,0"}));
}

} // namespace
