// The Zarnoc ASCII import: a hand-written board with every section comes in with its layers,
// pad and via styles, patterns, component definitions, nets, placements, copper and planes; bad
// input names the file and line and leaves the design that was open as it was.
#include "translators/zarnoc/zasc_import_fixture.h"

namespace {

using zasc_test::ZascImport;
using zasc_test::ZascTest_ReadText;
using zasc_test::kZascMil;

TEST_F(ZascImport, DemoBoardComesInWithItsLayersPartsNetsAndCopper)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("line has no width"), std::string::npos) << "R0805's silk line: " << log;
    EXPECT_NE(log.find("without fill was not poured"), std::string::npos) << log;

    // Layers: file numbers less one, names without blanks, types from the type word and name.
    struct LayerRow {
        const char* name;
        int32_t number;
        int32_t type;
    };
    for (LayerRow row : {LayerRow {"Top", 0, 0}, {"Bottom", 1, 3}, {"GNDPlane", 2, 2}, {"Board", 3, 6},
                         {"TopSilk", 5, 7}, {"BotSilk", 6, 8}, {"TopMask", 7, 11}, {"Notes", 8, 4}}) {
        Layer* l = layer(row.name);
        ASSERT_NE(l, nullptr) << row.name;
        EXPECT_EQ(l->number, row.number) << row.name;
        EXPECT_EQ(l->type, row.type) << row.name;
    }
    EXPECT_EQ(layer("Top")->paired, layer("Bottom"));

    int comps = 0;
    for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
        ++comps;
    EXPECT_EQ(comps, 3);
    PlacedComp* u1 = comp("U1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(u1->x, 1000 * kZascMil);
    EXPECT_EQ(u1->y, 1000 * kZascMil);
    EXPECT_DOUBLE_EQ(u1->rotation, 90.0);
    EXPECT_EQ(u1->mirror, 0);
    EXPECT_STREQ(Comp_GetDevname(f_.w, u1), "NE555");
    EXPECT_EQ(Comp_GetPins(u1)->count, 4);
    // The pads took the component pins' names through the pad-to-pin map.
    ASSERT_NE(pin(u1, "GND"), nullptr);
    EXPECT_EQ(pin(u1, "GND")->x, 0);
    ASSERT_NE(pin(u1, "OUT"), nullptr);
    EXPECT_EQ(pin(u1, "OUT")->x, 300 * kZascMil);
    EXPECT_EQ(pin(u1, "OUT")->y, -100 * kZascMil);
    PlacedComp* r2 = comp("R2");
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->mirror, 2);
    EXPECT_DOUBLE_EQ(r2->rotation, 330.0) << "a flipped placement negates its rotation";
    EXPECT_EQ(Pin_GetKind(pin(r2, "1")), kPinSinglePad) << "an undrilled one-pad style is a single pad";

    struct NetRow {
        const char* name;
        int pins;
        int vias;
    };
    for (NetRow row : {NetRow {"GND", 2, 1}, {"OUT", 3, 1}, {"VCC", 2, 0}, {"TRIG", 1, 0}}) {
        ASSERT_NE(net(row.name), nullptr) << row.name;
        EXPECT_EQ(List_Count(Net_GetPinList(net(row.name))), row.pins) << row.name;
        EXPECT_EQ(Net_GetVias(net(row.name))->count, row.vias) << row.name;
    }
    EXPECT_EQ(Via_DesignList(f_.w)->count, 1) << "the via without a net";
    EXPECT_EQ(Net_GetNodes(net("VCC"))->count, 1) << "the board's single pad is a flash of its net";
    EXPECT_EQ(count(Item_First(Net_GetObjects(net("OUT")))), 1) << "the routed line";
    // GND: the pour island (with its cutout as a void) and the plane object's polygon and line.
    int gndPolygons = 0, gndVoids = 0;
    for (Item* i = Item_First(Net_GetObjects(net("GND"))); i; i = i->next)
        if ((i->kind & 0x3f) == kItemPolygon) {
            ++gndPolygons;
            gndVoids += count(Item_First(i->poly.voids));
        }
    EXPECT_EQ(gndPolygons, 2);
    EXPECT_EQ(gndVoids, 1);
}

TEST_F(ZascImport, PadShapesBecomeTheirStandardApertures)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    PlacedComp* u1 = comp("U1");
    ASSERT_NE(u1, nullptr);
    Layer* top = layer("Top");
    Layer* plane = layer("GNDPlane");
    // Pad 1 (SQ60): RECT 60 by 60 is a Square; THERM45 80/60 with 20 spokes a standard Thermal.
    Padstack* sq = pin(u1, "GND")->padstack;
    ASSERT_NE(sq, nullptr);
    const Aperture* square = aperture(Pstk_PadAperture(sq, top));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetType(), 2);
    EXPECT_EQ(square->GetSizeX(), 60 * kZascMil);
    const Aperture* thermal = aperture(Pstk_PadAperture(sq, plane));
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->GetType(), 5);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, sq), 35 * kZascMil);
    // R1's pads (SMD60x40): RECT 60 by 40 is a Rectangle.
    const Aperture* rect = aperture(Pin_GetAperture(pin(comp("R1"), "1")));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetType(), 3);
    EXPECT_EQ(rect->GetSizeX(), 60 * kZascMil);
    EXPECT_EQ(rect->GetSizeY(), 40 * kZascMil);
}

// MTHOLE is the mounting-hole symbol: a circle of half the width's radius and a cross through it,
// drawn a twelfth of the width wide; TARGET stays the standard target.
TEST_F(ZascImport, MountingHoleShapeIsItsOwnSymbol)
{
    const std::string style = "(viaShape (layerType Plane) (viaShapeType Direct) (shapeWidth 40) (shapeHeight 40))";
    std::string log;
    ASSERT_EQ(import(boardWith(style, "(viaShape (layerType Plane) (viaShapeType MtHole) (shapeWidth 120) "
                                      "(shapeHeight 120))"),
                     &log),
              1)
        << log;
    const Via* v = Via_First(Net_GetVias(net("GND")));
    ASSERT_NE(v, nullptr);
    const Aperture* ap = aperture(Pstk_PadAperture(v->padstack, layer("GNDPlane")));
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), 6);
    const CapDef* def = Ap_GetCustomDef(ap);
    ASSERT_NE(def, nullptr);
    int arcs = 0, lines = 0;
    for (const Item* i = Item_First(def->items); i; i = i->next) {
        const int kind = i->kind & kItemKindMask;
        arcs += kind == kItemArc;
        lines += kind == kItemLine;
        if (kind == kItemArc) {
            EXPECT_EQ(i->arc.radius, 60 * kZascMil);
            EXPECT_EQ(i->arc.cx, 0);
        }
        if (kind == kItemLine || kind == kItemArc) {
            EXPECT_EQ(i->width, 10 * kZascMil) << "a twelfth of 120 mil";
        }
    }
    EXPECT_EQ(arcs, 2);
    EXPECT_EQ(lines, 2);
}

// A dimension is drawn by its graphics: the lines, arcs and texts of its dimension line, extension
// lines and text, each as it would be on its own; the dimension's other objects are passed over.
TEST_F(ZascImport, DimensionIsDrawnByItsGraphics)
{
    const std::string dimension =
        "(dimension (dimensionStyle \"x\") (dimDimLineGraphics (dimGraphics"
        " (dimGraphic (line (pt 7000 0) (pt 7500 0) (width 5)))"
        " (dimGraphic (arc (pt 7000 100) (radius 50) (startAngle 0) (sweepAngle 90) (width 5)))))"
        " (dimExtLineGraphics (dimGraphics (dimGraphic (line (pt 7000 10) (pt 7000 300) (width 5)))))"
        " (dimTextGraphics (dimGraphics (dimGraphic (text (pt 7100 50) \"500\" (textStyleRef \"(Default)\"))))))";
    std::string log;
    ASSERT_EQ(import(boardWith("(dimension (dimDimLineGraphics (dimGraphics (dimGraphic (line (pt 0 0) (pt 1 1))))))",
                               dimension),
                     &log),
              1)
        << log;
    int lines = 0, arcs = 0, texts = 0;
    const Layer* top = layer("Top");
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
        if (i->layer != top)
            continue;
        const int kind = i->kind & kItemKindMask;
        if (kind == kItemLine && Vtx_First(i->line.vertices)->x == 7000 * kZascMil)
            ++lines;
        if (kind == kItemArc && i->arc.cx == 7000 * kZascMil && i->arc.radius == 50 * kZascMil)
            ++arcs;
        if (kind == kItemText && std::string(i->text.string) == "500")
            ++texts;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(texts, 1);
}

TEST_F(ZascImport, BadInputIsReportedWithItsLineAndLeavesTheDesign)
{
    struct Row {
        const char* from;
        const char* to;
        const char* message;
    };
    const Row rows[] = {
        {"ZARNOC_ASCII", "PCAD_ASCII", "does not begin with ZARNOC_ASCII"},
        {"(pcbDesign \"demo\"", "(pcbDesignX \"demo\"", "holds no board"},
        {"(pcbDesign \"demo\"", "(schematicDesign \"s\")\n(pcbDesign \"demo\"", "holds a SCHEMATICDESIGN object"},
        {"  (patternDef \"R0805\"", "  (symbolDef \"S\")\n  (patternDef \"R0805\"", "library holds a SYMBOLDEF"},
        {"(padStyleRef \"SMD60x40\") (pt -40.0 0.0)", "(padStyleRef \"NOPE\") (pt -40.0 0.0)", "style \"NOPE\""},
        {"(node \"R2\" \"2\")", "(node \"R9\" \"2\")", "pin R9.2"},
        {"(compRef \"RES_0805\"))", "(compRef \"NOPE\"))", "definition \"NOPE\""},
        {"(refDesRef \"R1\")", "(refDesRef \"R7\")", "component \"R7\""},
        {"(padShapeType Oval)", "(padShapeType Blob)", "\"Blob\" is no pad shape"},
        {"(layerContents (layerNumRef 4)", "(layerContents (layerNumRef 5)", "no layer definition gives"},
        {"(pourType Hatch45Pour)", "(pourType Zigzag)", "\"Zigzag\" is no pour type"},
        {"(layerNumRef 3)\n    (planeObj", "(layerNumRef 4)\n    (planeObj", "which is no plane layer"},
        {"(line (pt 0.0 0.0) (pt 5000.0 0.0)", "(via (pt 0.0 0.0) (pt 5000.0 0.0)", "cannot hold a VIA"},
        {"(layerNum 9)", "(layerNum 0)", "layer definition or net cannot be read"},
        {"(compPinRef \"VCC\")", "(compPinRef \"VDD\")", "\"VDD\" names no pin"},
        {"(fontHeight 80.0)", "(fontHigh 80.0)", "needs its FONTHEIGHT"},
        {"(strokeWidth 8.0)", "(strokeWidth wide)", "stroke width cannot be read"},
        {"(text (pt 100.0 100.0) \"Hello\"", "(text (pt 100.0 100.0) 12", "text's point or string cannot be read"},
        {"(islandOutline (pt 5010 5010)", "(islandOutline (junk 1) (pt 5010 5010)", "polygon cannot hold its junk object"},
        {"(width 10.0))\n  )\n)", "(width 10.0))\n  )\n  (text \"open", "ends inside a string"},
        {"(dimGraphic (line (pt 0 0) (pt 1 1)))", "(dimGraphic (via (pt 0 0)))", "drawn with its VIA object"},
        {"(dimGraphic (line (pt 0 0) (pt 1 1)))", "(dimGraphic)", "dimension graphic needs its item"},
        {"(copperPour95 (pourType SolidPour) (netNameRef \"GND\") (width 10.0)", "(copperPour95 (pourType SolidPour))\n"
         "    (copperPour95 (pourType SolidPour) (netNameRef \"GND\") (width 10.0)", "nothing after its pour type"},
        {"(netNameRef \"GND\") (width 10.0) (pourSpacing 15.0)", "(netNameRef \"GND\") (pourSpacing 15.0)",
         "line width cannot be read"},
        {"(pourOutline (pt 5000 5000) (pt 6000 5000) (pt 6000 6000) (pt 5000 6000))", "", "has no outline"},
    };
    for (const Row& row : rows) {
        const std::string path = boardWith(row.from, row.to);
        const PlacedComp* comps = Comp_DesignList(f_.w)->head;
        const Layer* layers = Layer_CurrentList(f_.w)->head;
        std::string log;
        EXPECT_EQ(import(path, &log), 0) << row.from;
        EXPECT_NE(log.find(row.message), std::string::npos) << row.from << "\n" << log;
        EXPECT_NE(log.find(path + ", line "), std::string::npos) << row.from << "\n" << log;
        EXPECT_EQ(Comp_DesignList(f_.w)->head, comps) << row.from;
        EXPECT_EQ(Layer_CurrentList(f_.w)->head, layers) << row.from;
        EXPECT_EQ(layer("GNDPlane"), nullptr) << row.from;
    }
}

TEST_F(ZascImport, ReferencePointSetsThePatternsAnchor)
{
    std::string log;
    const std::string path = boardWith("      (attr \"Type\" \"\" (pt 0.0 -200.0)",
                                       "      (refPoint (pt 5.0 7.0))\n      (attr \"Type\" \"\" (pt 0.0 -200.0)");
    ASSERT_EQ(import(path, &log), 1) << log;
    EXPECT_EQ(comp("U1")->part->anchorX, 5 * kZascMil);
    EXPECT_EQ(comp("U1")->part->anchorY, 7 * kZascMil);
}

// A field takes the "(Default)" text style, else the newest; without any it is left out.
TEST_F(ZascImport, FieldsShowTheirValueOrTheDateAndNeedATextStyle)
{
    const std::string board = "(pcbDesign \"x\" (layerDef \"Top\" (layerNum 1) (layerType Signal))\n"
                              "  (layerDef \"Bottom\" (layerNum 2) (layerType Signal))\n"
                              "  (layerContents (layerNumRef 1) (field \"CurDate\" (pt 0 0)) (field \"Plain\" (pt 0 0))\n"
                              "    (line (pt 0 0) (pt 10 0) (width 1))))\n";
    std::string log;
    ASSERT_EQ(import(write("ZARNOC_ASCII\n" + board), &log), 1) << log;
    EXPECT_EQ(count(Item_First(Dsn_Items(f_.w))), 1) << "the line alone";
    const std::string style = "(library \"l\" (textStyleDef \"Mine\" (font (fontType Stroke) (fontFamily Serif)"
                              " (fontFace \"Q\") (fontHeight 50) (strokeWidth 5))))\n";
    ASSERT_EQ(import(write("ZARNOC_ASCII\n" + style + board), &log), 1) << log;
    std::vector<std::string> texts;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
        if ((i->kind & 0x3f) == kItemText)
            texts.push_back(i->text.string);
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0], "Plain") << "a name that is no stored field shows itself";
    // Weekday, month, day, comma, year.
    EXPECT_TRUE(std::regex_match(texts[1], std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2}, [0-9]{4}"))) << texts[1];
}

// A via or padstack pin off the plane layer's net gets a round clearance there: the plane swell
// (10 mil unless the header says) plus its drill; the plane's own via and a thermal pad keep theirs.
TEST_F(ZascImport, PlaneSwellClearsWhatIsNotOnThePlanesNet)
{
    struct Row {
        const char* header;
        int32_t swell;
    };
    for (Row row : {Row {"(fileUnits Mil)", 10 * kZascMil}, Row {"(fileUnits Mil) (planeSwell 20)", 20 * kZascMil}}) {
        std::string log;
        ASSERT_EQ(import(boardWith("(fileUnits Mil)", row.header), &log), 1) << log;
        Layer* plane = layer("GNDPlane");
        auto padOn = [&](const Padstack* p) { return aperture(Pstk_PadAperture(p, plane)); };
        const Via* out = Via_First(Net_GetVias(net("OUT")));
        ASSERT_NE(out, nullptr);
        ASSERT_NE(padOn(out->padstack), nullptr);
        EXPECT_EQ(padOn(out->padstack)->GetType(), 1) << row.header;
        EXPECT_EQ(padOn(out->padstack)->GetSizeX(), 15 * kZascMil + row.swell) << row.header;
        const Via* free = Via_First(Via_DesignList(f_.w));
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(padOn(free->padstack)->GetSizeX(), 15 * kZascMil + row.swell) << "a via without a net";
        const Via* gnd = Via_First(Net_GetVias(net("GND")));
        ASSERT_NE(gnd, nullptr);
        EXPECT_EQ(padOn(gnd->padstack)->GetType(), 4) << "the plane's own via keeps its pad";
        EXPECT_EQ(padOn(pin(comp("U1"), "GND")->padstack)->GetType(), 5) << "a thermal stays";
        // "(Default)" runs from the top to the bottom layer: through the board, its thermal on the
        // plane too, which the pin off the net keeps; the oval style has no plane pad.
        EXPECT_EQ(padOn(pin(comp("U1"), "OUT")->padstack)->GetType(), 5) << "a thermal off the net stays";
        EXPECT_EQ(padOn(pin(comp("U1"), "VCC")->padstack)->GetSizeX(), 28 * kZascMil + row.swell) << "a pin off the net";
    }
}

// A component placed with another pattern than its definition attaches takes that pattern's pads
// as a part of its own, named by both, the one part for every such pair; its nets stay.
TEST_F(ZascImport, PlacementWithAnotherPatternMakesAVariantPart)
{
    std::string log;
    ASSERT_EQ(import(boardWith("(pattern (patternRef \"R0805\") (refDesRef \"R2\")",
                               "(pattern (patternRef \"R1206\") (refDesRef \"R2\")"),
                     &log),
              1)
        << log;
    PlacedComp* r2 = comp("R2");
    ASSERT_NE(r2, nullptr);
    EXPECT_STREQ(r2->part->name, "RES_0805/R1206");
    EXPECT_EQ(pin(r2, "1")->x, -60 * kZascMil);
    EXPECT_EQ(pin(r2, "2")->x, 60 * kZascMil);
    EXPECT_EQ(pin(r2, "2")->net, net("VCC"));
    EXPECT_STREQ(comp("R1")->part->name, "RES_0805") << "placed with its own pattern";
    EXPECT_EQ(pin(comp("R1"), "2")->x, 40 * kZascMil);
    EXPECT_EQ(Part_Pins(r2->part)->first->x, -60 * kZascMil);
}

TEST_F(ZascImport, RepeatedPatternNamesTakeReplacementNames)
{
    const std::string text = ZascTest_ReadText(Test_DataPath("/zarnoc/demo_board.pcb"));
    const size_t at = text.find("  (patternDef \"R0805\"");
    ASSERT_NE(at, std::string::npos);
    const std::string extra = "  (patternDef \"DIP8\" (multiLayer))\n  (patternDef \"DIP8\" (multiLayer))\n";
    std::string log;
    ASSERT_EQ(import(write(text.substr(0, at) + extra + text.substr(at)), &log), 1) << log;
    // The patterns' definitions go when the import ends; a component definition copies one.
    EXPECT_STREQ(comp("U1")->part->name, "NE555");
    EXPECT_EQ(Comp_GetPins(comp("U1"))->count, 4) << "the first DIP8 is the one the component names";
}

TEST_F(ZascImport, ArcAnglesAndLineEnds)
{
    std::string log;
    ASSERT_EQ(import(boardWith("", ""), &log), 1) << log;
    const Item* arc = nullptr;
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
        if ((i->kind & 0x3f) == kItemArc)
            arc = i;
    ASSERT_NE(arc, nullptr);
    // STARTANGLE 350, SWEEPANGLE 20: from 350 to 10 degrees about (500, 500) mil, radius 100.
    EXPECT_EQ(arc->arc.sx, static_cast<int32_t>(500 * kZascMil + std::trunc(100 * kZascMil * std::cos(350 * M_PI / 180))));
    EXPECT_EQ(arc->arc.ey, static_cast<int32_t>(500 * kZascMil + std::trunc(100 * kZascMil * std::sin(10 * M_PI / 180))));
}

} // namespace
