// The V3.0 fixture's drawing items, pours, decals, part types, placed parts, labels, attribute
// values and plane nets as the file tables them; and the rules of arcs, pour outlines, pieces,
// part type names, the MISC section's plane nets and thermal pads row by row.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

constexpr const char* kBoardV30 = "/voltrace/board_v30.asc";

using Pt = std::pair<int32_t, int32_t>;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
Pt milPoint(int32_t x, int32_t y) { return Pt {x * kMilUnits, y * kMilUnits}; }

class VtrBuildTest : public VtrTest {
protected:
    void TearDown() override
    {
        Vtr_BuildFree(f_.w, &imp_.build);
        VtrTest::TearDown();
    }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    std::vector<Item*> kinds(const SList* list, int kind, const Layer* on = nullptr)
    {
        std::vector<Item*> out;
        for (Item* i = Item_First(list); i; i = i->next)
            if (Item_GetKind(i) == kind && (!on || i->layer == on))
                out.push_back(i);
        return out;
    }
    std::vector<Pt> points(const SList* v)
    {
        std::vector<Pt> out;
        for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p))
            out.push_back({p->x, p->y});
        return out;
    }
    Item* textNamed(const SList* list, const char* string)
    {
        for (Item* i = Item_First(list); i; i = i->next)
            if (Item_GetKind(i) == kItemText && std::string(Item_TextGetRaw(i)) == string)
                return i;
        return nullptr;
    }
    PlacedComp* comp(const char* ref) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), ref); }
    Pin* pin(PlacedComp* c, const char* name) { return c ? Cadx_FindPinByName(Comp_GetPins(c)->first, name) : nullptr; }
    // A reader over the text, for a file of that version with four layers and a decal library.
    VtrReader* section(int version, const std::string& text)
    {
        setUpLayers(version, 4);
        if (!imp_.build.decals)
            imp_.build.decals = Part_NewLibrary();
        VtrReader* r = reader(text + "*END*\n");
        Vtr_NextLine(r);
        return r;
    }
};

TEST_F(VtrBuildTest, V30BoardGivesItsDrawingItemsAsTabled)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kBoardV30), &log), 1) << log;
    SList* items = Dsn_Items(f_.w);
    // The board outline: one line of its five corners on the catch-all layer (no board layer).
    bool outline = false;
    for (Item* i : kinds(items, kItemLine))
        outline = outline || points(Item_GetVertices(i)) ==
                                 std::vector<Pt> {milPoint(0, 0), milPoint(2000, 0), milPoint(2000, 1600), milPoint(0, 1600),
                                                         milPoint(0, 0)};
    EXPECT_TRUE(outline);
    // A CLOSED piece of four corners is a line of four points, moved by the item's origin.
    bool closed = false;
    for (Item* i : kinds(items, kItemLine, layer(25)))
        closed = closed || points(Item_GetVertices(i)) ==
                               std::vector<Pt> {milPoint(100, 1300), milPoint(300, 1300), milPoint(300, 1400), milPoint(100, 1400)};
    EXPECT_TRUE(closed);
    // The corner with an arc: a line to it, then the arc of its box from it a quarter round.
    const std::vector<Item*> arcs = kinds(items, kItemArc, layer(25));
    ASSERT_EQ(arcs.size(), 1u);
    GeomPoint c {}, a {}, b {};
    int32_t radius = 0;
    Item_GetArc(arcs[0], &c, &radius, &a, &b);
    EXPECT_EQ(c.x, milPoint(200, 1450).first);
    EXPECT_EQ(c.y, milPoint(200, 1450).second);
    EXPECT_EQ(radius, 100 * kMilUnits);
    EXPECT_EQ(a.x, milPoint(300, 1450).first);
    EXPECT_EQ(b.y, milPoint(200, 1550).second);
    ASSERT_NE(textNamed(items, "NOTE TEXT"), nullptr) << "the LINES item's text";
    EXPECT_EQ(Item_TextGetStart(textNamed(items, "NOTE TEXT")).x, milPoint(150, 1250).first);
    bool arrow = false;
    for (Item* i : kinds(items, kItemLine, layer(25)))
        arrow = arrow || points(Item_GetVertices(i)) == std::vector<Pt> {milPoint(1800, 1500), milPoint(1900, 1500)};
    EXPECT_TRUE(arrow) << "an arrow head is drawn as an open line";
    // COPPER with a net: its polygon with the cut-out as a void, in the net, on top copper.
    Net* gnd = Net_FindByName(f_.w, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> copper = kinds(Net_GetObjects(gnd), kItemPolygon, layer(0));
    ASSERT_EQ(copper.size(), 1u);
    EXPECT_EQ(Item_First(copper[0]->poly.voids) ? copper[0]->poly.voids->count : 0, 1);
    EXPECT_EQ(copper[0]->box.xmin, 1200 * kMilUnits);
    EXPECT_EQ(copper[0]->box.ymax, 1200 * kMilUnits);
    EXPECT_FALSE(copper[0]->kind & kItemMark) << "the copper marks are cleared after the import";
}

TEST_F(VtrBuildTest, V30BoardGivesItsPoursAsTabled)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kBoardV30), &log), 1) << log;
    // GND: a hatch of width 10 below the grid 25: cross-hatched at the file's angle and + 90, with
    // the circular void; its thermal spoke a line of width 12.
    Net* gnd = Net_FindByName(f_.w, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> hatched = kinds(Net_GetObjects(gnd), kItemPolygon, layer(3));
    ASSERT_EQ(hatched.size(), 1u);
    const PolyFillParams* p = Item_GetPolyParms(hatched[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(p->word[kPwMethod], kPolyMethodVector);
    EXPECT_EQ(p->word[kPwRowStep], 25 * kMilUnits);
    EXPECT_EQ(p->word[kPwRowStep + 1], 25 * kMilUnits);
    EXPECT_EQ(p->word[kPwRowAngle], 45) << "any HATCHANG but 0 is 45";
    EXPECT_EQ(p->word[kPwRowAngle + 1], 135);
    EXPECT_EQ(hatched[0]->poly.voids->count, 1);
    EXPECT_EQ(hatched[0]->box.xmin, 100 * kMilUnits);
    EXPECT_GT(Item_GetPolyFills(hatched[0])->count, 10) << "hatch lines fill it";
    const std::vector<Item*> spokes = kinds(Net_GetObjects(gnd), kItemLine, layer(3));
    ASSERT_EQ(spokes.size(), 1u);
    EXPECT_EQ(Ap_GetWidth(aperture(spokes[0]->aperture)), 12 * kMilUnits);
    // NET1: the ten-token pour with its own grid 5 below the width 10: solid, a raster polygon
    // grown by half the width.
    Net* net1 = Net_FindByName(f_.w, "NET1");
    ASSERT_NE(net1, nullptr);
    const std::vector<Item*> solid = kinds(Net_GetObjects(net1), kItemPolygon, layer(3));
    ASSERT_EQ(solid.size(), 1u);
    ASSERT_NE(Item_GetPolyParms(solid[0]), nullptr);
    EXPECT_EQ(Item_GetPolyParms(solid[0])->word[kPwPattern], kPolyPatternSolid);
    EXPECT_EQ(Item_GetPolyParms(solid[0])->word[kPwMethod], kPolyMethodRaster);
    EXPECT_NEAR(solid[0]->box.xmin, 1095 * kMilUnits, 2);
    EXPECT_NEAR(solid[0]->box.ymax, 405 * kMilUnits, 2);
    EXPECT_NE(log.find("the pour NOSUCH named at line"), std::string::npos) << log;
    EXPECT_NE(log.find("pours without hatch outlines gave no copper"), std::string::npos) << log;
}

TEST_F(VtrBuildTest, V30BoardPlacesItsPartsAsTabled)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kBoardV30), &log), 1) << log;
    struct Row {
        const char* ref;
        const char* part;
        double rotation;
        int32_t mirror;
    };
    // R2's 180 degrees with M are negated into [0, 360); R3 names its decal, R4 its alternate.
    for (const Row& row : {Row {"R1", "RES0805", 0.0, 0}, Row {"R2", "RES0805", 180.0, 2},
                           Row {"R3", "RES0805/R0805W", 90.0, 0}, Row {"R4", "RES0805/R0805W", 0.0, 0}}) {
        PlacedComp* c = comp(row.ref);
        ASSERT_NE(c, nullptr) << row.ref;
        EXPECT_STREQ(c->part->name, row.part) << row.ref;
        EXPECT_EQ(c->rotation, row.rotation) << row.ref;
        EXPECT_EQ(c->mirror, row.mirror) << row.ref;
        EXPECT_STREQ(c->devname, "RES0805") << row.ref;
        EXPECT_EQ(Comp_GetPins(c)->count, 2) << row.ref;
    }
    // The bottom part's pin 1 at (-40, 0): x negated, turned by 180, moved.
    const GeomPoint at = Comp_PinLocation(comp("R2"), pin(comp("R2"), "1"));
    EXPECT_EQ(at.x, 1460 * kMilUnits);
    EXPECT_EQ(at.y, 800 * kMilUnits);
    // The pad groups: pin 1 the finger of 50 by 60, pin 2 its own square of 50; single pads after
    // the import, as they have copper on the top layer only.
    Pin* p1 = pin(comp("R1"), "1");
    Pin* p2 = pin(comp("R1"), "2");
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->kind, kPinSinglePad);
    ASSERT_NE(aperture(p1->aperture), nullptr);
    EXPECT_EQ(Ap_GetWidth(aperture(p1->aperture)), 60 * kMilUnits);
    EXPECT_EQ(Ap_GetHeight(aperture(p1->aperture)), 50 * kMilUnits);
    // The copper piece of pin number 1 joins pin 2's square in one custom aperture.
    ASSERT_NE(aperture(p2->aperture), nullptr);
    EXPECT_EQ(aperture(p2->aperture)->GetType(), 6);
    const CapDef* def = Dcode_GetCustomDef(Dcode_TableOf(f_.w), p2->aperture);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->items->count, 2) << "the square pad and the piece";
    EXPECT_NE(log.find("made part of their pads as custom apertures"), std::string::npos) << log;
    EXPECT_EQ(Ap_GetWidth(aperture(pin(comp("R3"), "1")->aperture)), 60 * kMilUnits) << "the alternate's round pad";
    // The route's pins are on its net.
    Net* net1 = Net_FindByName(f_.w, "NET1");
    ASSERT_NE(net1, nullptr);
    EXPECT_EQ(p2->net, net1);
    EXPECT_EQ(pin(comp("R2"), "1")->net, net1);
    // The decal's line on top copper went to the top silk screen, its text with it.
    EXPECT_EQ(kinds(Comp_GetItems(comp("R1")), kItemLine, layer(25)).size(), 1u);
    ASSERT_NE(textNamed(Comp_GetItems(comp("R1")), "R"), nullptr);
    EXPECT_NE(log.find("moved to the silk screen"), std::string::npos) << log;
}

TEST_F(VtrBuildTest, V30BoardLabelsAndAttributeValuesAsTabled)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kBoardV30), &log), 1) << log;
    // VALUE: the designator on the part; NAME: the designator beside a free "Ref.Des.=".
    ASSERT_NE(textNamed(Comp_GetRefdesTexts(comp("R1")), "R1"), nullptr);
    ASSERT_NE(textNamed(Comp_GetRefdesTexts(comp("R2")), "R2"), nullptr);
    Item* prefix = textNamed(Dsn_Items(f_.w), "Ref.Des.=");
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(Item_TextGetStart(prefix).y, 740 * kMilUnits) << "the label's point placed at the part, turned";
    EXPECT_GT(Item_TextGetStart(textNamed(Comp_GetRefdesTexts(comp("R2")), "R2")).x, 0)
        << "the designator sits after the prefix";
    // A label on an inner copper layer is left out with its warning.
    EXPECT_EQ(Item_First(Comp_GetRefdesTexts(comp("R4"))), nullptr);
    EXPECT_NE(log.find("a text of a part decal was left out"), std::string::npos) << log;
    // Another label is an attribute of the part; the MISC values set it, not a missing key, and
    // not a part that is not placed.
    const AttrEntry* tolerance = Attr_FindByKeys(Comp_GetAttributes(comp("R2")), "BREVIK", "Tolerance");
    ASSERT_NE(tolerance, nullptr);
    EXPECT_STREQ(tolerance->value, "1 %");
    EXPECT_EQ(Attr_Count(Comp_GetAttributes(comp("R2"))), 1);
    EXPECT_EQ(Attr_FindByKeys(Comp_GetAttributes(comp("R1")), "BREVIK", "Tolerance"), nullptr);
}

TEST_F(VtrBuildTest, V30BoardPlaneNetGetsThermalViasOnItsPowerLayer)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kBoardV30), &log), 1) << log;
    EXPECT_EQ(Layer_GetType(layer(2)), 2) << "the CAM plane of NET1";
    EXPECT_EQ(Layer_GetType(layer(1)), 1) << "a mixed plane is no power layer";
    Net* net1 = Net_FindByName(f_.w, "NET1");
    ASSERT_NE(net1, nullptr);
    const Via* via = Via_First(Net_GetVias(net1));
    ASSERT_NE(via, nullptr);
    // The route point at the via is marked THERMAL: a thermal of the round 60 on the plane.
    const Aperture* thermal = aperture(Pstk_PadAperture(via->padstack, layer(2)));
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->GetType(), 5);
    EXPECT_EQ(thermal->GetSizeX(), 60 * kMilUnits);
    EXPECT_EQ(thermal->GetSizeY(), 45 * kMilUnits);
    EXPECT_EQ(aperture(Pstk_PadAperture(via->padstack, layer(0)))->GetType(), 1) << "other layers keep theirs";
}

TEST_F(VtrBuildTest, V40BoardGivesItsPartsPourAndThermalPinsAsTabled)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath("/voltrace/board_v40.asc"), &log), 1) << log;
    // Pins named by the part type's alphanumeric names; the pad group without any pad makes a
    // placeholder pin that the placed part drops.
    PlacedComp* j1 = comp("J1");
    PlacedComp* j2 = comp("J2");
    PlacedComp* q1 = comp("Q1");
    ASSERT_NE(j1, nullptr) << log;
    ASSERT_NE(j2, nullptr);
    ASSERT_NE(q1, nullptr);
    EXPECT_EQ(j1->rotation, 90.0);
    EXPECT_EQ(j2->mirror, 2);
    ASSERT_NE(pin(j1, "A"), nullptr);
    ASSERT_NE(pin(j1, "K"), nullptr);
    EXPECT_EQ(Comp_GetPins(q1)->count, 3);
    EXPECT_NE(pin(q1, "B"), nullptr);
    EXPECT_EQ(pin(q1, "X"), nullptr) << "the placeholder pin is dropped";
    EXPECT_NE(log.find("a part decal without pads"), std::string::npos) << log;
    // The copper piece of pin number 2 is the pad of the pin named 3 (E), a placeholder no more:
    // a single pad of a custom aperture that holds the piece alone, about the pin.
    Pin* e = pin(q1, "E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, kPinSinglePad);
    EXPECT_EQ(e->side, 0);
    ASSERT_NE(aperture(e->aperture), nullptr);
    EXPECT_EQ(aperture(e->aperture)->GetType(), 6);
    const CapDef* def = Dcode_GetCustomDef(Dcode_TableOf(f_.w), e->aperture);
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->items->count, 1);
    Box box {};
    Item_GetBox(&box, Item_First(def->items));
    EXPECT_EQ(box.xmin, -150000) << "0.3 mm to the left of the pin";
    EXPECT_EQ(box.ymin, -150000) << "the piece from 1.2 to 1.8 about the pin at 1.5";
    // GND's plane: the THERMAL pin gets a thermal of its round 1.6 mm pad; the pin whose pad on
    // the plane is below its drill loses it there; the pin without THERMAL keeps its pad.
    Layer* plane = layer(1);
    ASSERT_EQ(Layer_GetType(plane), 2);
    const Aperture* thermal = aperture(Pstk_PadAperture(pin(j1, "A")->padstack, plane));
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->GetType(), 5);
    EXPECT_EQ(thermal->GetSizeX(), 800000);
    EXPECT_EQ(thermal->GetSizeY(), 600000);
    EXPECT_EQ(Pstk_PadAperture(pin(j1, "K")->padstack, plane), -1);
    EXPECT_GE(Pstk_PadAperture(pin(j1, "K")->padstack, layer(0)), 0) << "only the plane's pad goes";
    EXPECT_EQ(aperture(Pstk_PadAperture(pin(j2, "A")->padstack, plane))->GetType(), 1);
    // The ten-token pour with flag bit 4 and its own grid 0.2 above the width 0.1: hatched at 45.
    Net* gnd = Net_FindByName(f_.w, "GND");
    ASSERT_NE(gnd, nullptr);
    const std::vector<Item*> pour = kinds(Net_GetObjects(gnd), kItemPolygon, layer(2));
    ASSERT_EQ(pour.size(), 1u);
    const PolyFillParams* p = Item_GetPolyParms(pour[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->word[kPwRowAngle], 45);
    EXPECT_EQ(p->word[kPwRowAngle + 1], 135);
    EXPECT_EQ(p->word[kPwRowStep], 100000);
}

// The mixed plane GND (file layer 2) of the V3.0 board: NET1's via at (1000, 800), marked THERMAL,
// that no route meets there loses its pad on it (the plane flags are on); with a pour of NET1 on
// the plane over it, its thermal shape's size becomes a round pad there.
struct MixedRow {
    const char* name;
    bool pour;
    int32_t pad; // mils, 0 none
};

class VtrMixedPlane : public VtrBuildTest, public testing::WithParamInterface<MixedRow> {};

TEST_P(VtrMixedPlane, ViaKeepsAPadOnTheMixedPlaneOnlyWhereSomethingMeetsIt)
{
    std::string board = fileText(Test_DataPath(kBoardV30));
    const std::string via = "STANDARDVIA 35 3\n-2 60 R\n-1 60 R\n0 60 R\n";
    ASSERT_NE(board.find(via), std::string::npos);
    board.replace(board.find(via), via.size(), "STANDARDVIA 35 4\n-2 60 R\n-1 60 R\n2 80 RT 10 5 5 4\n0 60 R\n");
    if (GetParam().pour) {
        const std::string pour = "MIX POUROUT 0 0 1 0 MIX NET1\nPOLY 4 0 10 2\n900 700\n1100 700\n1100 900\n900 900\n";
        board.insert(board.find("*POUR*       POUR ITEMS\n\n") + 24, pour);
    }
    std::string log;
    ASSERT_EQ(importFile(writeTemp(board), &log), 1) << log;
    const Via* v = Via_First(Net_GetVias(Net_FindByName(f_.w, "NET1")));
    ASSERT_NE(v, nullptr);
    const int32_t pad = Pstk_PadAperture(v->padstack, layer(1));
    if (!GetParam().pad) {
        EXPECT_EQ(pad, -1);
    } else {
        ASSERT_NE(aperture(pad), nullptr);
        EXPECT_EQ(aperture(pad)->GetType(), 1);
        EXPECT_EQ(Ap_GetWidth(aperture(pad)), GetParam().pad * kMilUnits);
    }
    EXPECT_GE(Pstk_PadAperture(v->padstack, layer(2)), 0) << "a plane that is not mixed keeps it";
}

INSTANTIATE_TEST_SUITE_P(Rows, VtrMixedPlane,
                         testing::Values(MixedRow {"nothing meets it", false, 0}, MixedRow {"its net's pour", true, 80}),
                         [](const testing::TestParamInfo<MixedRow>& info) {
                             return std::string(info.param.pour ? "Pour" : "Nothing");
                         });

// The fill of a hatch outline by its width against the grid and the raster switch.
struct HatchRow {
    const char* name;
    int32_t width, grid; // mils
    bool raster;
    int32_t pattern, method, step0, step1; // steps in mils
    int32_t grown;                         // mils the polygon reaches past the outline
};

class VtrHatchFill : public VtrBuildTest, public testing::WithParamInterface<HatchRow> {};

TEST_P(VtrHatchFill, WidthBelowTheGridCrossHatchesElseSolid)
{
    const HatchRow& row = GetParam();
    setUpLayers(kVtrV30, 4);
    imp_.rasterPour = row.raster;
    VtrPour* pour = Vtr_AddPour(&imp_.build, "P", nullptr);
    VtrHatch h;
    h.name = "H";
    h.width = row.width * kMilUnits;
    h.grid = row.grid * kMilUnits;
    h.angle = 45;
    h.layer = layer(0);
    h.vertices = Node_NewList();
    for (const Pt& p : {Pt {0, 0}, Pt {1000, 0}, Pt {1000, 1000}, Pt {0, 1000}, Pt {0, 0}})
        Vtx_Append(h.vertices, p.first * kMilUnits, p.second * kMilUnits, 0);
    pour->hatches.push_back(h);
    const int before = Dsn_Items(f_.w)->count; // the fixture design has items of its own
    ASSERT_EQ(Vtr_BuildPours(&imp_, 45), 0);
    ASSERT_EQ(Dsn_Items(f_.w)->count, before + 1);
    const std::vector<Item*> made = {Item_Last(Dsn_Items(f_.w))};
    ASSERT_EQ(Item_GetKind(made[0]), kItemPolygon);
    const PolyFillParams* p = Item_GetPolyParms(made[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->word[kPwPattern], row.pattern);
    EXPECT_EQ(p->word[kPwMethod], row.method);
    EXPECT_EQ(p->word[kPwRowStep], row.step0 * kMilUnits);
    EXPECT_EQ(p->word[kPwRowStep + 1], row.step1 * kMilUnits);
    EXPECT_EQ(p->word[kPwRowAngle], 45);
    EXPECT_EQ(p->word[kPwRowAngle + 1], 135);
    EXPECT_NEAR(made[0]->box.xmin, -row.grown * kMilUnits / 2, 2) << "grown by half the width";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrHatchFill,
    testing::Values(HatchRow {"ThinCrossHatched", 10, 20, true, kPolyPatternHatched, kPolyMethodVector, 20, 20, 0},
                    HatchRow {"JustBelowTheGrid", 19, 20, true, kPolyPatternHatched, kPolyMethodVector, 20, 20, 0},
                    HatchRow {"AtTheGridSolidRaster", 20, 20, true, kPolyPatternSolid, kPolyMethodRaster, 0, 0, 20},
                    HatchRow {"WideRasterGrown", 25, 20, true, kPolyPatternSolid, kPolyMethodRaster, 0, 0, 25},
                    HatchRow {"WideVectorOneWay", 25, 20, false, kPolyPatternHatched, kPolyMethodVector, 24, 0, 0},
                    HatchRow {"VectorNotBelowTheGrid", 21, 20, false, kPolyPatternHatched, kPolyMethodVector, 20, 0, 0}),
    [](const testing::TestParamInfo<HatchRow>& info) { return std::string(info.param.name); });

TEST_F(VtrBuildTest, PartRotationIsBroughtIntoTheCircleAndMNegatesIt)
{
    struct Row {
        const char* words;
        double rotation;
        int32_t mirror;
    };
    std::string text = "*PARTDECAL*\nD1 I 0 0 0 1 0 0 0\nT0 0\n*PARTTYPE*\nT1 D1 I X 0 0 0\n*PART*\n";
    const Row rows[] = {{"90.0 U M", 270.0, 2}, {"-90.0 U N", 270.0, 0}, {"450.0 U N", 90.0, 0},
                        {"180.0 U M", 180.0, 2}, {"0.0 U M", 0.0, 2}, {"359.5 U X", 359.5, 0}};
    int n = 0;
    for (const Row& row : rows)
        text += "P" + std::to_string(++n) + " T1 0 0 " + row.words + " 0 -1 0 -1 0\n";
    VtrReader* r = section(kVtrV30, text);
    ASSERT_TRUE(Vtr_LoadStrokeFont(&imp_, "ROMANSIM") == 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    ASSERT_EQ(Vtr_ReadPartTypeSection(r), 0);
    ASSERT_EQ(Vtr_ReadPartSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    n = 0;
    for (const Row& row : rows) {
        PlacedComp* c = comp(("P" + std::to_string(++n)).c_str());
        ASSERT_NE(c, nullptr) << row.words << "\n" << log;
        EXPECT_EQ(c->rotation, row.rotation) << row.words;
        EXPECT_EQ(c->mirror, row.mirror) << row.words;
    }
}

TEST_F(VtrBuildTest, ArcChordsKeepWithinTheToleranceAndTheStep)
{
    // Radius one inch, tolerance half a mil: chords of 2 acos(0.9995), about 3.62 degrees.
    SList* list = Node_NewList();
    const int32_t r = 1000 * kMilUnits;
    Vtx_Append(list, r, 0, 0);
    Vtr_ArcChords(r, 0, 0, r, 0, 0, false, kMilUnits / 2, 450, list);
    const double chord = 2.0 * std::acos(0.9995) * 180.0 / 3.14159265358979323846;
    EXPECT_EQ(Vtx_ListCount(list), static_cast<int>(std::ceil(90.0 / chord)) + 1);
    double widest = 0.0;
    for (const Vertex* v = Vtx_First(list); Vtx_Next(v); v = Vtx_Next(v))
        widest = std::max(widest, std::fabs(std::atan2(double(Vtx_Next(v)->y), double(Vtx_Next(v)->x)) -
                                            std::atan2(double(v->y), double(v->x))) * 180.0 / 3.14159265358979323846);
    EXPECT_LE(widest, chord + 1e-6);
    EXPECT_EQ(Vtx_Last(list)->x, 0);
    EXPECT_EQ(Vtx_Last(list)->y, r);
    Vtx_FreeList(list, 1);
    // The maximum step holds when the tolerance would allow more: a step of 20 degrees.
    list = Node_NewList();
    Vtx_Append(list, r, 0, 0);
    Vtr_ArcChords(r, 0, 0, r, 0, 0, false, 200 * kMilUnits, 200, list);
    EXPECT_EQ(Vtx_ListCount(list), 6);
    Vtx_FreeList(list, 1);
}

struct PourPieceRow {
    const char* name;
    const char* lines;
    int vertices; // -1 nothing; for an arc or circle the least number
    const char* message;
};

class VtrPourPiece : public VtrBuildTest, public testing::WithParamInterface<PourPieceRow> {};

TEST_P(VtrPourPiece, OutlineIsClosedAndMovedByTheOrigin)
{
    const PourPieceRow& row = GetParam();
    VtrReader* r = section(kVtrV30, std::string("X\n") + row.lines);
    int32_t width = 0;
    Layer* on = nullptr;
    testing::internal::CaptureStderr();
    SList* list = Vtr_ReadPourPiece(r, 1000 * kMilUnits, 2000 * kMilUnits, &width, &on);
    const std::string log = testing::internal::GetCapturedStderr();
    if (row.vertices < 0) {
        EXPECT_EQ(list, nullptr);
        EXPECT_NE(log.find(row.message), std::string::npos) << log;
        return;
    }
    ASSERT_NE(list, nullptr) << log;
    if (row.vertices == 5)
        EXPECT_EQ(Vtx_ListCount(list), 5);
    else
        EXPECT_GE(Vtx_ListCount(list), row.vertices) << "chords within the tolerance";
    EXPECT_EQ(Vtx_First(list)->x, Vtx_Last(list)->x) << "closed";
    EXPECT_EQ(Vtx_First(list)->y, Vtx_Last(list)->y);
    EXPECT_EQ(width, 10 * kMilUnits);
    EXPECT_EQ(on, layer(0));
    EXPECT_GE(Vtx_First(list)->x, 1000 * kMilUnits - 50 * kMilUnits) << "moved by the origin";
    Vtx_FreeList(list, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrPourPiece,
    testing::Values(PourPieceRow {"square", "POLY 4 0 10 1\n0 0\n100 0\n100 100\n0 100\n", 5, ""},
                    PourPieceRow {"full ring of an arc back to its start", "POLY 1 1 10 1\n100 0\n0 0 0 3600\n100 0\n", 30, ""},
                    PourPieceRow {"short arc to its start adds the end only", "POLY 1 1 10 1\n100 0\n0 0 0 100\n100 0\n", -1,
                                  ""},
                    PourPieceRow {"circle of two opposite points", "CIRCLE 2 0 10 1\n-50 0\n50 0\n", 20, ""},
                    PourPieceRow {"header without its layer", "POLY 4 0 10\n", -1, "the outline needs its corner"},
                    PourPieceRow {"another word", "LINE 4 0 10 1\n", -1, "a POLY or CIRCLE outline was expected"},
                    PourPieceRow {"arc without its sweep", "POLY 1 1 10 1\n100 0\n0 0 0\n100 0\n", -1,
                                  "the arc of the outline has no angles"}),
    [](const testing::TestParamInfo<PourPieceRow>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(VtrBuildTest, LinePieceArcsFollowTheirSweep)
{
    // Basic units: three make one internal unit. A corner at 90 degrees of a box of radius 10.
    struct Row {
        const char* sweep;
        int arcs;
        GeomPoint start, end;
    };
    setUpLayers(kVtrV30, 4);
    imp_.unit = kVtrBasic;
    for (const Row& row : {Row {"1800", 1, {0, 10}, {0, -10}}, Row {"-1800", 1, {0, -10}, {0, 10}},
                           Row {"3600", 0, {}, {}}}) {
        Item_DeleteAll(f_.w, Dsn_Items(f_.w), 1);
        VtrReader* again = reader(std::string("OPEN 1 3 26\n0 30 900 ") + row.sweep + " -30 -30 30 30\n*END*\n");
        VtrPieceArgs a;
        a.target = Dsn_Items(f_.w);
        a.count = 1;
        ASSERT_EQ(Vtr_ReadPieces(again, a), 0) << row.sweep;
        const std::vector<Item*> arcs = kinds(Dsn_Items(f_.w), kItemArc);
        ASSERT_EQ(static_cast<int>(arcs.size()), row.arcs) << row.sweep;
        if (!row.arcs)
            continue;
        GeomPoint c {}, s {}, e {};
        int32_t radius = 0;
        Item_GetArc(arcs[0], &c, &radius, &s, &e);
        EXPECT_EQ(radius, 10) << row.sweep;
        EXPECT_EQ(s.x, row.start.x) << row.sweep;
        EXPECT_EQ(s.y, row.start.y) << row.sweep;
        EXPECT_EQ(e.x, row.end.x) << row.sweep;
        EXPECT_EQ(e.y, row.end.y) << row.sweep;
    }
}

TEST_F(VtrBuildTest, DecalPinsShareTheGroupOfPinZeroAndOnTopCopperLinesGoToTheSilk)
{
    VtrReader* r = section(kVtrV30, "*PARTDECAL*\nQUAD I 0 0 1 4 1 0 0\nOPEN 2 10 1\n0 0\n10 0\n"
                                    "T0 0\nT100 0\nT200 0\nT300 0\nPAD 0 3\n-2 60 R 30\n-1 60 R\n0 60 R\n");
    Layer_SetType(layer(25), 7);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PartDef* decal = Part_Find(imp_.build.decals, "QUAD");
    ASSERT_NE(decal, nullptr) << log;
    ASSERT_EQ(Part_Pins(decal)->count, 4);
    int n = 1;
    for (const Pin* p = Part_Pins(decal)->first; p; p = p->next, ++n) {
        EXPECT_EQ(std::string(p->name), std::to_string(n));
        EXPECT_EQ(p->x, (n - 1) * 100 * kMilUnits);
        EXPECT_EQ(p->padstack, Part_Pins(decal)->first->padstack) << "one padstack for all";
    }
    ASSERT_NE(Part_Pins(decal)->first->padstack, nullptr);
    EXPECT_EQ(kinds(Part_Graphic(decal), kItemLine, layer(25)).size(), 1u) << "top copper moves to the silk";
}

TEST_F(VtrBuildTest, PartTypeAlternatesAreNamedAfterTheirDecalOrNumbered)
{
    VtrReader* r = section(kVtrV30, "*PARTDECAL*\nD1 I 0 0 0 1 0 0 0\nT0 0\nALTERNATEDECAL1 I 0 0 0 1 0 0 0\nT0 0\n"
                                    "ALTERNATEDECAL2 I 0 0 0 1 0 0 0\nT0 0\nSHORT I 0 0 0 1 0 0 0\nT0 0\n*PARTTYPE*\n"
                                    "LONGTYPENAME12 D1:ALTERNATEDECAL1:ALTERNATEDECAL2 I X 0 0 0\nT1 D1:SHORT I X 0 0 1\nA\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    ASSERT_EQ(Vtr_ReadPartTypeSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    PartLib* lib = Dsn_Of(f_.w)->partLibs[0];
    for (const char* name : {"LONGTYPENAME12", "LONGTYPENAME1/1", "LONGTYPENAME1/2", "T1", "T1/SHORT"})
        EXPECT_NE(Part_Find(lib, name), nullptr) << name << "\n" << log;
    ASSERT_NE(Vtr_FindPartTypeRec(&imp_.build, "t1", 1), nullptr) << "found without regard to case";
    EXPECT_STREQ(Part_Pins(Part_Find(lib, "T1/SHORT"))->first->name, "A") << "the first's pin names";
}

TEST_F(VtrBuildTest, PartTypeNamingMorePinsThanItsDecalHasFails)
{
    VtrReader* r = section(kVtrV30, "*PARTDECAL*\nD3 I 0 0 0 3 0 0 0\nT0 0\nT1 0\nT2 0\n*PARTTYPE*\nT3 D3 I X 0 0 2\nA B\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadDecalSection(r), 0);
    EXPECT_EQ(Vtr_ReadPartTypeSection(r), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("more or fewer pins than its decal"), std::string::npos) << log;
}

TEST_F(VtrBuildTest, MiscLayerBlocksNameThePlaneNets)
{
    VtrReader* r = section(kVtrV30, "*MISC*\nLAYER DATA\n{\nLAYER 2\n{\nNET EARLY\nPLANE CAM\nNET GND\nNET GND\n}\n"
                                    "LAYER 3\n{\nPLANE MIXED\n}\nLAYER 4\n{\nPLANE NONE\nNET IGNORED\n}\nLAYER 1\n{\n"
                                    "PLANE CAM\nNET\n}\n}\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ReadMiscSection(r), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    std::vector<std::pair<std::string, int32_t>> pairs;
    for (const VtrPlaneNet& p : imp_.build.planeNets)
        pairs.emplace_back(p.net ? p.net->name : "-", p.fileLayer);
    // A NET before PLANE and one of no plane are not taken; a pair once; a plane without a net
    // makes a pair without one; a NET without a name is reported.
    const std::vector<std::pair<std::string, int32_t>> expected = {{"GND", 2}, {"-", 3}, {"-", 1}};
    EXPECT_EQ(pairs, expected);
    EXPECT_NE(log.find("the plane net of layer 1 at line 23 has no name"), std::string::npos) << log;
    EXPECT_EQ(Net_FindByName(f_.w, "EARLY"), nullptr);
}

TEST_F(VtrBuildTest, ThermalPadstackTakesRoundPadsOnly)
{
    setUpLayers(kVtrV30, 4);
    DcodeTable* t = Dcode_TableOf(f_.w);
    const auto stack = [&](int type) {
        Padstack work;
        Pstk_Init(&work);
        Pstk_SetPad(&work, layer(1), Dcode_Define(t, type, 60 * kMilUnits, type == 3 ? 40 * kMilUnits : 60 * kMilUnits,
                                                  0.0, nullptr, nullptr));
        Padstack* p = Cadx_FindOrAddPadstack(f_.w, &work, nullptr);
        Pstk_Free(&work);
        return p;
    };
    Padstack* round = stack(1);
    Padstack* thermal = Vtr_ThermalPadstack(f_.w, round, layer(1));
    ASSERT_NE(thermal, round);
    const Aperture* a = aperture(Pstk_PadAperture(thermal, layer(1)));
    EXPECT_EQ(a->GetType(), 5);
    EXPECT_EQ(a->GetSizeX(), 60 * kMilUnits);
    EXPECT_EQ(a->GetSizeY(), 45 * kMilUnits);
    Padstack* rect = stack(3);
    EXPECT_EQ(Vtr_ThermalPadstack(f_.w, rect, layer(1)), rect) << "a rectangle keeps its pad";
    EXPECT_EQ(Vtr_ThermalPadstack(f_.w, round, layer(2)), round) << "no pad on the layer";
}

} // namespace
