// The V3.0 and V4.0 fixtures' drawing items, pours, decals, part types, placed parts, labels,
// attribute values, plane nets and thermal pads as the files table them.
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
#include "translators/voltrace/vtr_build_support.h"

namespace {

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

} // namespace
