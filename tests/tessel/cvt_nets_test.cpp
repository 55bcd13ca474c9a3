// The nets stage over nets_blind_via.vlx (five copper layers: top, inner 1, a ground plane, inner 2,
// bottom): drill spans, net names, vias and test points, routes and the pins they connect.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "layers/lmap.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_tool_table.h"
#include "pi_design.h"
#include "platform/os/os_path.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_nets.h"
#include "tessel/cvt_pads.h"
#include "tessel/evalpad.h"
#include "tessel/rd_query.h"
#include "tessel/tessel_core_fixture.h"
#include "tessel_run.h"
#include "translators/cadcore/cadx_padstack.h"

namespace {

std::string boardText() { return Tessel_FixtureText("nets_blind_via.vlx"); }

// A converter state over an emptied fixture workspace, with a design opened from text and its
// layers mapped and paired as the driver does before the stages.
class TesselNets : public testing::Test {
protected:
    void SetUp() override {
        TesselCore_SetUp(&f_);
        Ws_ClearDesign(f_.w);
    }
    void TearDown() override {
        if (state_) EvalPad_Free(*state_);
        NcTool_DeleteAllTables(f_.w);  // the drill tools' table; the workstation frees it with the design
        int32_t s = 0;
        Pi_Close(frame_.reader, &s);
        TesselCore_TearDown(&f_);
    }
    CvtState& open(const std::string& text) {
        text_ = text;
        EXPECT_EQ(TesselCore_OpenDesign(frame_.reader, text_), 0);
        Pi_SetInput(frame_.reader, nullptr);
        state_ = std::make_unique<CvtState>(frame_);
        state_->w = f_.w;
        EvalPad_Init(*state_);
        EXPECT_EQ(Cvt_MapLayers(*state_), CVT_STAGE_OK);
        LMap_DefaultPairs(f_.w, 1);
        return *state_;
    }
    Layer* layer(int number) { return Layer_Find(Layer_CurrentList(f_.w), number); }
    // A placed Trazel component standing for a Corrin one, its pins numbered by the Corrin ids.
    PlacedComp* place(const char* refdes, std::vector<int32_t> ids) {
        PinList* pins = Pin_NewList();
        for (int32_t id : ids) Pin_Create(f_.w, pins, nullptr, 0, 0, 1, 0, 0, std::to_string(id).c_str());
        PartDef* part = Part_Add(Dsn_Of(f_.w)->partLibs[0], refdes);
        PlacedComp* c = Comp_Create(f_.w, Comp_DesignList(f_.w), part, 0, 0, 0.0, 0, pins, nullptr);
        Pin_DeleteAll(f_.w, pins);
        Pin_FreeListHeader(pins);
        size_t i = 0;
        for (Pin* p = Comp_GetPins(c)->first; p; p = p->next) p->id = ids[i++];
        Comp_SetRefdes(c, refdes);
        return c;
    }
    // The first Corrin form of the type with that name, as a reference.
    ObjectRef corrin(const char* type, const char* name) {
        const FdsValue design = frame_.reader.query.state.design;
        const FdsValue form = Tessel_Child(design, type, name);
        EXPECT_TRUE(form) << type << " " << name;
        const FdsValue owner = FDSformGetOwner(form);
        return {0, owner, form, FDSformFindEntity(owner, form)};
    }
    ObjectRef netMember(const char* net, const char* type, const char* name) {
        const FdsValue n = Tessel_Child(frame_.reader.query.state.design, "NET", net);
        const FdsValue form = Tessel_Child(n, type, name);
        EXPECT_TRUE(form) << net << " " << type << " " << (name ? name : "");
        return {0, n, form, FDSformFindEntity(n, form)};
    }
    FixtureDesign f_;
    CvtFrame frame_;
    std::string text_;
    std::unique_ptr<CvtState> state_;
};

std::vector<std::pair<std::string, int32_t>> pinsOf(Workspace* w, const Net* net) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const ListNode* e = Net_GetPinList(net)->head; e; e = e->next)
        out.emplace_back(Comp_GetRefdes(w, static_cast<PlacedComp*>(e->aux)), static_cast<Pin*>(e->data)->id);
    return out;
}

std::vector<int32_t> membersOf(Workspace* w, int32_t number) {
    std::vector<int32_t> out;
    const LayerSet* set = LSet_Find(LSet_DesignList(w), number);
    for (const LayerSetMember* m = set ? set->first : nullptr; m; m = m->next) out.push_back(Layer_GetNumber(m->layer));
    return out;
}

// Trazel layers of the fixture: 0 top, 1 inner 1, 2 ground plane, 3 inner 2, 4 bottom, 5 silk.
struct SpanRow {
    const char* what;
    int top, bottom;
    std::vector<int32_t> members;  // empty: a through drill
};

TEST_F(TesselNets, ADrillSpansTheCopperAndPlaneLayersBetweenItsEnds) {
    CvtState& c = open(boardText());
    const SpanRow rows[] = {
        {"through", 0, 4, {}},
        {"blind, top to the second electrical layer", 0, 1, {0, 1}},
        {"buried, written bottom first, through the plane", 4, 1, {1, 2, 3, 4}},
        {"one layer", 4, 4, {4}},
        {"top to the plane", 0, 2, {0, 1, 2}},
    };
    for (const SpanRow& row : rows) {
        const int32_t set = Cvt_DrillLayerSet(c, layer(row.top), layer(row.bottom));
        if (row.members.empty()) {
            EXPECT_EQ(set, -1) << row.what;
            continue;
        }
        ASSERT_GT(set, 0) << row.what;
        EXPECT_EQ(LSet_GetType(LSet_Find(LSet_DesignList(f_.w), set)), kLSetBlindBuried) << row.what;
        EXPECT_EQ(membersOf(f_.w, set), row.members) << row.what;
    }
}

TEST_F(TesselNets, AnEqualSpanFindsItsSetAgainAndAMissingLayerHasNone) {
    CvtState& c = open(boardText());
    const int32_t first = Cvt_DrillLayerSet(c, layer(0), layer(1));
    EXPECT_EQ(Cvt_DrillLayerSet(c, layer(0), layer(1)), first);
    EXPECT_EQ(Cvt_DrillLayerSet(c, layer(1), layer(0)), first) << "the same span written the other way";
    EXPECT_NE(Cvt_DrillLayerSet(c, layer(0), layer(3)), first);
    EXPECT_EQ(Cvt_DrillLayerSet(c, nullptr, layer(1)), 0);
    EXPECT_EQ(Cvt_DrillLayerSet(c, layer(0), nullptr), 0);
}

// Type 14 carries net data like the copper types; a drawing layer between the ends is no member.
TEST_F(TesselNets, ADrillSpansTheLayersOfNetDataOnly) {
    CvtState& c = open(boardText());
    Layer_SetType(layer(2), 4);
    Layer_SetType(layer(3), 14);
    EXPECT_EQ(membersOf(f_.w, Cvt_DrillLayerSet(c, layer(1), layer(4))), (std::vector<int32_t>{1, 3, 4}));
}

// A set that memory leaves short of a member would span fewer layers than the drill: none is made.
TEST_F(TesselNets, ASpanShortOfAMemberIsNoSet) {
    CvtState& c = open(boardText());
    Mem_FailAllocationAfter(2);  // the set's record, then its first member
    EXPECT_EQ(Cvt_DrillLayerSet(c, layer(0), layer(1)), 0);
    Mem_FailAllocationAfter(1);  // the set's record
    EXPECT_EQ(Cvt_DrillLayerSet(c, layer(0), layer(1)), 0);
    Mem_FailAllocationAfter(0);
    EXPECT_EQ(LSet_DesignList(f_.w)->first, nullptr);
}

struct NameRow {
    const char* corrin;
    const char* trazel;
};

// Trazel keeps 15 characters of a net name: names that agree in those must stay two nets; a name
// that comes again is the same net; the plane layer's signal names the plane's net.
TEST_F(TesselNets, NetNamesAreMadeLegalAndUniqueAndFoundAgain) {
    CvtState& c = open(boardText());
    const NameRow rows[] = {
        {"clock-distribution-a", "clock-distribut"},
        {"clock-distribution-b", "clock-distribu0"},
        {"clock-distribution-a", "clock-distribut"},
        {"ground", "ground"},
        {" lead", "_lead"},
    };
    for (const NameRow& row : rows) {
        const Net* net = Cvt_FindOrMakeNet(c, row.corrin);
        ASSERT_NE(net, nullptr) << row.corrin;
        EXPECT_STREQ(net->name, row.trazel) << row.corrin;
    }
    EXPECT_EQ(Cvt_FindOrMakeNet(c, "clock-distribution-a"), Cvt_FindOrMakeNet(c, "clock-distribution-a"));
    const Net* plane = nullptr;
    for (const CadxLayerMapEntry& e : c.layerMap.entries)
        if (e.net) plane = e.net;
    EXPECT_EQ(Cvt_FindOrMakeNet(c, "ground"), plane);
    EXPECT_EQ(Cvt_FindOrMakeNet(c, ""), nullptr);
    int count = 0;
    for (const Net* n = Net_DesignList(f_.w)->head; n; n = n->next) ++count;
    EXPECT_EQ(count, 4) << "ground, the two clocks and the lead";
}

// Two plane layers whose signals agree in their first 15 characters carry two nets, each the net
// that the nets stage finds for its signal.
TEST_F(TesselNets, APlaneLayersNetIsTheNetOfItsSignal) {
    std::string text = Tessel_Replaced(boardText(), "(PPSIGNAL \"ground\")", "(PPSIGNAL \"clock-distribution-b\")");
    text = Tessel_Replaced(text, "(LAYER IN2 (NAME \"inner 2\") (ID 4) (LAYERDESC (LAYERUSAGE ELECTRICAL)",
                           "(LAYER IN2 (NAME \"inner 2\") (ID 4) (LAYERDESC (LAYERUSAGE POWER_PLANE) "
                           "(PPSIGNAL \"clock-distribution-a\")");
    CvtState& c = open(text);
    std::vector<const Net*> planes;
    for (const CadxLayerMapEntry& e : c.layerMap.entries)
        if (e.net) planes.push_back(e.net);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_NE(planes[0], planes[1]);
    EXPECT_EQ(Cvt_FindOrMakeNet(c, "clock-distribution-b"), planes[0]);
    EXPECT_EQ(Cvt_FindOrMakeNet(c, "clock-distribution-a"), planes[1]);
}

// The stages that only put data on nets find each Corrin name's own net, and make none.
TEST_F(TesselNets, ANetIsFoundAgainByItsCorrinNameOnly) {
    CvtState& c = open(boardText());
    Net* a = Cvt_FindOrMakeNet(c, "clock-distribution-a");
    Net* b = Cvt_FindOrMakeNet(c, "clock-distribution-b");
    EXPECT_EQ(Cvt_FindNet(c, "clock-distribution-b"), b);
    EXPECT_EQ(Cvt_FindNet(c, "clock-distribution-a"), a);
    EXPECT_EQ(Cvt_FindNet(c, "CLOCK-distribution-b"), b) << "the design compares names ignoring case";
    EXPECT_NE(Cvt_FindNet(c, "ground"), nullptr) << "the plane layer's";
    EXPECT_EQ(Cvt_FindNet(c, "clock-distribution-c"), nullptr);
    EXPECT_EQ(Cvt_FindNet(c, ""), nullptr);
    int count = 0;
    for (const Net* n = Net_DesignList(f_.w)->head; n; n = n->next) ++count;
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(Cvt_FindOrMakeNet(c, "clock-distribution-c")->name, "clock-distribu1")
        << "the name asked for before was not taken";
}

TEST_F(TesselNets, ANetMadeElsewhereIsFoundByItsName) {
    CvtState& c = open(boardText());
    EXPECT_NE(Cvt_FindOrMakeNet(c, "first"), nullptr);
    Net* other = Net_Create(f_.w, Net_DesignList(f_.w), "SPARE");
    EXPECT_EQ(Cvt_FindOrMakeNet(c, "spare"), other) << "the design compares names ignoring case";
}

// The lookup follows the component list: what it found before no longer answers for a name the
// component has given up.
TEST_F(TesselNets, TheComponentLookupFollowsTheDesignsComponents) {
    CvtState& c = open(boardText());
    PlacedComp* first = place("C1", {1});
    EXPECT_EQ(Cvt_FindPlacedComp(c, "C1"), first);
    Comp_SetRefdes(first, "X1");
    PlacedComp* second = place("C1", {1});
    EXPECT_EQ(Cvt_FindPlacedComp(c, "C1"), second);
    EXPECT_EQ(Cvt_FindPlacedComp(c, "X1"), first);
    // Names agree in their first 31 characters.
    PlacedComp* longName = place("CONNECTOR-BANK-A-ROW-1-POSITION-17", {1});
    EXPECT_EQ(Cvt_FindPlacedComp(c, "CONNECTOR-BANK-A-ROW-1-POSITION-99"), longName);
    EXPECT_EQ(Cvt_FindPlacedComp(c, "CONNECTOR-BANK-A-ROW-2"), nullptr);
}

// The route of CLKA joins pin 2 of C1 to pin 2 of U2; only C1's pin is in the net's pin list.
TEST_F(TesselNets, ARouteBetweenTwoPinsPutsBothOnTheNet) {
    CvtState& c = open(boardText());
    place("C1", {1, 2});
    place("U2", {1, 2});
    Net* net = Cvt_FindOrMakeNet(c, "clock-distribution-a");
    const ObjectRef route = netMember("CLKA", "ROUTE", nullptr);
    ASSERT_EQ(Cvt_AddRoute(c, route, net, Net_GetObjects(net)), CVT_STAGE_OK);
    EXPECT_EQ(pinsOf(f_.w, net), (std::vector<std::pair<std::string, int32_t>>{{"C1", 2}, {"U2", 2}}));
    // The path (21000, 10000)-(21000, 20000)-(41000, 20000) as one line of the net on the top layer.
    const Item* line = Item_First(Net_GetObjects(net));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Item_GetKind(line), kItemLine);
    EXPECT_EQ(Item_GetLayer(line), layer(0));
    EXPECT_EQ(Item_GetOwner(line), net);
}

TEST_F(TesselNets, APinThatARouteAndAPinReferenceNameJoinsTheNetOnce) {
    CvtState& c = open(boardText());
    place("C1", {1, 2});
    place("U2", {1, 2});
    Net* net = Cvt_FindOrMakeNet(c, "clock-distribution-a");
    ASSERT_EQ(Cvt_AddRoute(c, netMember("CLKA", "ROUTE", nullptr), net, Net_GetObjects(net)), CVT_STAGE_OK);
    const FdsValue joins = Tessel_Child(Tessel_Child(frame_.reader.query.state.design, "NET", "CLKA"), "NETJOINS");
    const FdsValue ref = Tessel_Child(joins, "COMPPINREF");
    ASSERT_EQ(Cvt_ConnectPin(c, {0, joins, ref, FDSformFindEntity(joins, ref)}, net), CVT_STAGE_OK);
    EXPECT_EQ(pinsOf(f_.w, net).size(), 2u);
    // A pin on another net leaves that net's list.
    Net* other = Cvt_FindOrMakeNet(c, "ground");
    ASSERT_EQ(Cvt_ConnectPin(c, {0, joins, ref, FDSformFindEntity(joins, ref)}, other), CVT_STAGE_OK);
    EXPECT_EQ(pinsOf(f_.w, net), (std::vector<std::pair<std::string, int32_t>>{{"U2", 2}}));
    EXPECT_EQ(pinsOf(f_.w, other), (std::vector<std::pair<std::string, int32_t>>{{"C1", 2}}));
}

TEST_F(TesselNets, ThePinsStayOnTheNetWhenThePathFails) {
    // A path of one point cannot be drawn.
    CvtState& c = open(Tessel_Replaced(boardText(), "(PATH (PT 21000 10000) (PT 21000 20000) (PT 41000 20000))",
                                       "(PATH (PT 21000 10000))"));
    place("C1", {1, 2});
    place("U2", {1, 2});
    Net* net = Cvt_FindOrMakeNet(c, "clock-distribution-a");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_AddRoute(c, netMember("CLKA", "ROUTE", nullptr), net, Net_GetObjects(net)), CVT_STAGE_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to process Border\n");
    EXPECT_EQ(pinsOf(f_.w, net).size(), 2u);
}

struct RouteFailRow {
    const char* what;
    std::vector<int32_t> u2Pins;  // none: U2 is not placed
    std::string from, to;
};

// The route of CLKA from pin 2 of C1 to pin 2 of U2, changed so.
TEST_F(TesselNets, ARouteToAPinOfNoPlacedComponentFailsTheConversion) {
    const RouteFailRow rows[] = {
        {"the component is not placed", {1, 2}, "(COMPPINREF P2 (COMPREF U2))", "(COMPPINREF P1 (COMPREF R9))"},
        {"the placed component lacks the pin", {1}, "", ""},
        {"the component exists but was not placed", {}, "", ""},
        {"the route's layer is not in the stack", {1, 2}, "(LAYERREF TOP)\n        (PATHFIGURE (PATH (PT 21000",
         "(LAYERREF SILKX)\n        (PATHFIGURE (PATH (PT 21000"},
    };
    for (const RouteFailRow& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        CvtState& c = open(row.from.empty() ? boardText() : Tessel_Replaced(boardText(), row.from, row.to));
        place("C1", {1, 2});
        if (!row.u2Pins.empty()) place("U2", row.u2Pins);
        Net* net = Cvt_FindOrMakeNet(c, "clock-distribution-a");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Cvt_AddRoute(c, netMember("CLKA", "ROUTE", nullptr), net, Net_GetObjects(net)), CVT_STAGE_FAILED);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Program processing general failure\n");
    }
}

TEST_F(TesselNets, APadTapersFiguresBecomeItemsOfTheNetOnItsLayer) {
    CvtState& c = open(boardText());
    Net* net = Cvt_FindOrMakeNet(c, "ground");
    ASSERT_EQ(Cvt_AddPadTaper(c, netMember("GND", "PADTAPER", nullptr), net, Net_GetObjects(net)), CVT_STAGE_OK);
    const Item* disc = Item_First(Net_GetObjects(net));
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(Item_GetKind(disc), kItemPolygon);
    EXPECT_EQ(Item_GetLayer(disc), layer(0));
    EXPECT_EQ(Item_GetOwner(disc), net);
}

} // namespace

namespace {

const Net* netNamed(Workspace* w, const char* name) { return Net_FindByName(w, name); }

std::vector<const Via*> viasOf(const Net* net) {
    std::vector<const Via*> out;
    for (const Via* v = Via_First(Net_GetVias(net)); v; v = v->next) out.push_back(v);
    return out;
}

std::vector<const NetNode*> flashesOf(const Net* net) {
    std::vector<const NetNode*> out;
    for (const NetNode* n = Node_First(Net_GetNodes(net)); n; n = Node_Next(n)) out.push_back(n);
    return out;
}

// The whole stage over the fixture, its components placed as the components stage places them.
class TesselNetsStage : public TesselNets {
protected:
    int convert(const std::string& text) {
        CvtState& c = open(text);
        place("C1", {1, 2});
        place("U2", {1, 2});
        return Cvt_GetNets(c);
    }
};

TEST_F(TesselNetsStage, EveryNetGetsItsViasFlashesTracksAndPins) {
    ASSERT_EQ(convert(boardText()), CVT_STAGE_OK);
    Workspace* w = f_.w;
    const Net* gnd = netNamed(w, "ground");
    const Net* clka = netNamed(w, "clock-distribut");
    const Net* clkb = netNamed(w, "clock-distribu0");
    ASSERT_TRUE(gnd && clka && clkb);
    using Pins = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(pinsOf(w, gnd), (Pins{{"C1", 1}, {"U2", 1}})) << "the route's pin first, then the references'";
    EXPECT_EQ(pinsOf(w, clka), (Pins{{"C1", 2}, {"U2", 2}}));
    EXPECT_EQ(pinsOf(w, clkb), Pins{});

    // Positions five times the Corrin ones; the drill of 300 is 1,500 Trazel units.
    const std::vector<const Via*> through = viasOf(gnd);
    ASSERT_EQ(through.size(), 1u);
    EXPECT_EQ(through[0]->x, 125000);
    EXPECT_EQ(through[0]->y, 50000);
    EXPECT_EQ(through[0]->net, gnd);
    ASSERT_NE(through[0]->padstack, nullptr);
    EXPECT_EQ(through[0]->padstack->layerSpan, -1) << "a through drill";
    EXPECT_EQ(Cadx_PadstackDrillSize(w, through[0]->padstack), 1500);

    // The two blind vias from the top to inner 1 share one layer set of those two layers.
    const std::vector<const Via*> blind = viasOf(clka);
    ASSERT_EQ(blind.size(), 2u);
    ASSERT_TRUE(blind[0]->padstack && blind[1]->padstack);
    const int32_t span = blind[0]->padstack->layerSpan;
    EXPECT_EQ(membersOf(w, span), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(blind[1]->padstack->layerSpan, span);
    EXPECT_EQ(blind[1]->x, 155000);

    // The buried via written bottom first spans inner 1 to the bottom; the via and the test point
    // whose only pad is on the bottom are flashes there.
    const std::vector<const Via*> buried = viasOf(clkb);
    ASSERT_EQ(buried.size(), 1u);
    ASSERT_NE(buried[0]->padstack, nullptr);
    EXPECT_EQ(membersOf(w, buried[0]->padstack->layerSpan), (std::vector<int32_t>{1, 2, 3, 4}));
    const std::vector<const NetNode*> flashes = flashesOf(clkb);
    ASSERT_EQ(flashes.size(), 2u);
    for (const NetNode* n : flashes) {
        EXPECT_EQ(n->layer, layer(4)) << "the first layer of type 3";
        EXPECT_EQ(n->y, 150000);
        EXPECT_EQ(n->net, clkb);
    }
    EXPECT_EQ(flashes[0]->x, 250000) << "the via";
    EXPECT_EQ(flashes[1]->x, 270000) << "the test point";
    // The round pad of 600 is the round aperture of 3,000 Trazel units, on every layer of the
    // through via's padstack too.
    EXPECT_EQ(flashes[0]->aperture, Cvt_RoundAperture(*state_, 3000));
    EXPECT_EQ(flashes[1]->aperture, flashes[0]->aperture);
    for (int l : {0, 1, 3, 4}) EXPECT_EQ(Pstk_PadAperture(through[0]->padstack, layer(l)), flashes[0]->aperture) << l;

    // The bottom-only via and test point leave no layer set behind: only the two drills' spans.
    std::vector<std::vector<int32_t>> sets;
    for (const LayerSet* s = LSet_DesignList(w)->first; s; s = s->next) sets.push_back(membersOf(w, LSet_GetNumber(s)));
    EXPECT_EQ(sets, (std::vector<std::vector<int32_t>>{{0, 1}, {1, 2, 3, 4}}));

    // The route and the pad taper of the ground net on the top layer.
    int items = 0;
    for (const Item* i = Item_First(Net_GetObjects(gnd)); i; i = i->next, ++items) EXPECT_EQ(Item_GetLayer(i), layer(0));
    EXPECT_EQ(items, 2);
}

struct DrillRow {
    const char* padCode;
    int32_t drill;
};

// The drill of the via's pad code, five times its size; a pad code that does not exist has none.
TEST_F(TesselNetsStage, AViasDrillComesFromItsPadCode) {
    const DrillRow rows[] = {{"VIA30", 1500}, {"SMD", 0}, {"NOSUCH", 0}};
    for (const DrillRow& row : rows) {
        SCOPED_TRACE(row.padCode);
        TearDown();
        SetUp();
        ASSERT_EQ(convert(Tessel_Replaced(boardText(), "(PADCODEREF VIA30) (LAYERRANGE TOP BOTTOM)",
                                          std::string("(PADCODEREF ") + row.padCode + ") (LAYERRANGE TOP BOTTOM)")),
                  CVT_STAGE_OK);
        const std::vector<const Via*> vias = viasOf(netNamed(f_.w, "ground"));
        ASSERT_EQ(vias.size(), 1u);
        EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, vias[0]->padstack), row.drill);
    }
}

struct StageFailRow {
    const char* what;
    std::string from, to;
    const char* message;
};

TEST_F(TesselNetsStage, AViaOrTestPointWithoutEvaluatedPadsStopsTheStage) {
    const StageFailRow rows[] = {
        {"no evaluated pads in the design", "(DATASET PAD_EVAL)", "(DATASET)",
         "Vorlax file does not have evaluated pads\n"},
        {"a test point without its pad list", "(LAYERRANGE BOTTOM BOTTOM)\n        (PADLISTREF PL_BOT)",
         "(LAYERRANGE BOTTOM BOTTOM)", "Vorlax file does not have evaluated pads\n"},
        {"a via whose range names no layer", "(LAYERRANGE TOP IN1) (PADLISTREF PL_BLIND))\n      (VIA V3",
         "(LAYERRANGE TOP NOWHERE) (PADLISTREF PL_BLIND))\n      (VIA V3", "Program processing general failure\n"},
        {"a pin reference to no component", "(NETJOINS (COMPPINREF P2 (COMPREF C1)))",
         "(NETJOINS (COMPPINREF P2 (COMPREF C7)))", "Program processing general failure\n"},
    };
    for (const StageFailRow& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        EXPECT_EQ(convert(Tessel_Replaced(boardText(), row.from, row.to)), CVT_STAGE_FAILED);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.message);
    }
}

} // namespace

namespace {

std::string section(const std::string& design, const std::string& from, const std::string& to) {
    const size_t a = design.find(from);
    if (a == std::string::npos) return "";
    const size_t b = design.find(to, a + from.size());
    return design.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The real program converts the fixture, and the workstation opens what it wrote: the three nets
// with their vias (the blind ones on the padstack of the top-to-inner-1 set), the flashes of the
// one-sided via and test point, and the pins the routes and references joined.
TEST(TesselNetsProgram, TheConvertedNetsOpenInTheWorkstation) {
    TempDir dir;
    const std::string out = dir.file("nets.cam");
    const ProgramRun run = Tessel_RunProgram(
        Test_BinPath("/tessel"), {"-r", Test_DataPath("/tessel/nets_blind_via.vlx"), "-w", out}, dir.file("run.out"),
        dir.file("run.err"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(" >> Getting Nets\n"), std::string::npos);
    const std::string design = Tessel_Slurp(out);
    EXPECT_EQ(section(design, "*LAYER_SETS", "*END_LAYER_SETS"),
              "*LAYER_SETS\nLAYER_SET 1 1 -1 LyrSet_1\nLAYER_OF_LSET 1 0\nLAYER_OF_LSET 2 1\nEND_LAYER_SET\n"
              "LAYER_SET 2 1 -1 LyrSet_2\nLAYER_OF_LSET 1 1\nLAYER_OF_LSET 2 2\nLAYER_OF_LSET 3 3\nLAYER_OF_LSET 4 4\n"
              "END_LAYER_SET\n");
    const std::string ground = section(design, "*NET ground\n", "*END_NET");
    EXPECT_NE(ground.find("*VIAS 1\n125000 50000 "), std::string::npos) << ground;
    EXPECT_NE(ground.find("\nLINE 2 95000 50000 125000 50000 0\n"), std::string::npos) << "the route" << ground;
    const std::string clockA = section(design, "*NET clock-distribut\n", "*END_NET");
    EXPECT_NE(clockA.find("*VIAS 2\n150000 60000 "), std::string::npos) << clockA;
    const std::string clockB = section(design, "*NET clock-distribu0\n", "*END_NET");
    EXPECT_NE(clockB.find("*PADS 2\n250000 150000 4 "), std::string::npos) << clockB;
    EXPECT_NE(clockB.find("\n270000 150000 4 "), std::string::npos) << clockB;

    // Each placed pin names the net it joined: pin 1 of both components ground, pin 2 the clock.
    for (const char* refdes : {"C1", "U2"}) {
        const std::string comps = section(design, "*CMP_LIST", "*END_CMP_LIST");
        const size_t named = comps.find(std::string("*REFDES_STR \"") + refdes + "\"");
        ASSERT_NE(named, std::string::npos) << refdes;
        const std::string pins = comps.substr(comps.rfind("*PINS2 2\n", named), named - comps.rfind("*PINS2 2\n", named));
        EXPECT_NE(pins.find(" ground\n"), std::string::npos) << refdes << "\n" << pins;
        EXPECT_NE(pins.find(" clock-distribut\n"), std::string::npos) << refdes << "\n" << pins;
    }

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    const ProgramRun opened =
        Tessel_RunProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir.file("open.out"), dir.file("open.err"));
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("trazel32: "), std::string::npos) << opened.err;
}

} // namespace
