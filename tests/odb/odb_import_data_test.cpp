// The conversion of an ODB++ job's EDA data, user symbols, texts and panel: packages and pins,
// nets of the toeprints, custom apertures, strokes of the standard font, the Panel editor's images.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/vertex.h"
#include "odb/odb_eda_nets.h"
#include "odb/odb_fimport.h"
#include "odb/odb_font.h"
#include "odb_import_fixture.h"
#include "paneldata/pnl_data.h"

namespace {

using namespace odb_import_test;
using OdbImportData = OdbImport;

// The packages become part definitions with their pins; the toeprints of every net put the pins
// of the components of both sides on it, and the net without a name leaves its pins free.
TEST_F(OdbImportData, PackagesBecomePartsAndToeprintsPutPinsOnNets)
{
    const std::string top = "CMP 0 1 1 0 N R1 RES\nCMP 0 2 1 0 N R2 RES\nCMP 5 3 1 0 N R4 OTHER\n";
    const std::string bot = "CMP 0 3 1 0 N R3 RES\n";
    step("pcb", "", {{"comp_+_top", "COMPONENT", "", "", top}, {"top", "SIGNAL", std::string(kFeaturesHead) + "P 1 1 0 P 0 0\n"},
                     {"comp_+_bot", "COMPONENT", "", "", bot}});
    mkdir((jobDir() + "/steps/pcb/eda").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data",
                            "HDR test\nUNITS=MM\nLYR top\n"
                            "NET VCC\nSNT TOP T 0 0\nFID C 0 0\nSNT TOP B 0 1\nSNT TOP T 9 0\nSNT TOP T 0 7\n"
                            "NET GND\nSNT TOP T 0 1\n"
                            "NET $none$\nSNT TOP T 1 0\nSNT TOP T 1 1\n"
                            "PKG RES 2.54 -1.27 -0.5 1.27 0.5\nPIN 2 T 1.27 0 0.8 E T\nPIN 1 S -1.27 0 0 E S\n"
                            "PIN 123456789 S 0 0 0\n");
    ASSERT_TRUE(convert({{"comp_+_top", "COMPONENT"}, {"top", "SIGNAL"}, {"comp_+_bot", "COMPONENT"}}, {"pcb"}));
    EXPECT_EQ(report.packages, 1);
    EXPECT_EQ(report.components, 4);
    PartDef* part = Part_Find(Dsn_Of(w)->partLibs[0], "RES");
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(Part_Pins(part)->count, 3);
    Pin* first = Part_Pins(part)->first;
    EXPECT_STREQ(first->name, "1") << "numeric pin names in order";
    EXPECT_EQ(first->kind, kPinSinglePad);
    EXPECT_EQ(first->x, -635'000);
    EXPECT_STREQ(first->next->name, "2");
    EXPECT_EQ(first->next->kind, kPinPadstack);
    EXPECT_STREQ(first->next->next->name, "12345678") << "cut to the pin name's field";
    std::map<std::string, std::vector<std::string>> nets; // refdes: each pin's net
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        std::vector<std::string>& pins = nets[Comp_GetRefdes(w, c)];
        for (Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            pins.push_back(p->net ? p->net->name : "-");
    }
    EXPECT_EQ(nets["R1"], (std::vector<std::string>{"VCC", "GND", "-"}));
    EXPECT_EQ(nets["R2"], (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(nets["R3"], (std::vector<std::string>{"-", "VCC", "-"}));
    EXPECT_TRUE(nets["R4"].empty()) << "a package the data does not have: a part of the part name";
    Net* vcc = Net_FindByName(w, "VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(List_Count(Net_GetPinList(vcc)), 2);
    EXPECT_EQ(vcc->nodes->count, 1) << "the pad feature of the toeprint joins the net";
    EXPECT_EQ(Net_FindByName(w, "$none$"), nullptr);
    EXPECT_EQ(report.nets, 2);
}

// A pad of a user symbol flashes a custom aperture whose definition holds the symbol's surface
// and its round pad; the definition is made once for both turns of the symbol, and a name that is
// neither standard nor the job's makes no aperture.
TEST_F(OdbImportData, UserSymbolsBecomeCustomApertures)
{
    withApertures();
    const std::string f = "UNITS=INCH\n$0 mysym\n$1 nosuch\nP 1 1 0 P 0 0\nP 2 1 1 P 0 0\nP 3 1 0 P 0 1\n";
    step("pcb", "", {{"top", "SIGNAL", f}});
    mkdir((jobDir() + "/symbols").c_str(), 0700);
    mkdir((jobDir() + "/symbols/mysym").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/symbols/mysym/features",
                            "UNITS=INCH\n$0 r10\nS P 0\nOB -0.05 -0.05 I\nOS 0.05 -0.05\nOS 0.05 0.05\nOS -0.05 0.05\n"
                            "OS -0.05 -0.05\nOE\nSE\nP 0.1 0 0 P 0 0\nT 0 0 standard P 0 0.1 0.1 1 'x' 0\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    std::vector<NetNode*> flashes = nodesOn(layer("top"));
    ASSERT_EQ(flashes.size(), 3u);
    std::sort(flashes.begin(), flashes.end(), [](const NetNode* a, const NetNode* b) { return a->x < b->x; });
    DcodeTable* table = Dcode_TableOf(w);
    const Aperture* a = Dcode_GetAperture(table, flashes[0]->aperture);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetType(), kApTypeCustom);
    CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(w, 0), "mysym");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(Obj_CapDefItems(def)->count, 2) << "the surface and the round pad; the text makes nothing";
    EXPECT_EQ(flashes[1]->aperture, -1) << "no symbol of that name";
    ASSERT_GE(flashes[2]->aperture, 0);
    EXPECT_NE(flashes[2]->aperture, flashes[0]->aperture) << "turned a quarter";
    int defs = 0;
    for (CapDef* d = Obj_DesignCapDefs(w, 0)->first; d; d = d->next)
        ++defs;
    EXPECT_EQ(defs, 1);
}

// A text is drawn in the job's standard font as lines of a round symbol its width factor wide,
// its dynamic texts expanded: "$$layer" is the layer's name.
TEST_F(OdbImportData, TextsAreStrokesOfTheStandardFont)
{
    withApertures();
    step("pcb", "", {{"top", "SIGNAL", std::string(kFeaturesHead) + "T 1 1 standard P 0 0.6 0.3 2 '$$layer' 1\n"}});
    mkdir((jobDir() + "/fonts").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/fonts/standard",
                            "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0.05\nCHAR t\nLINE 0.1 0 0.1 0.3 P R 0.012\nECHAR\n"
                            "CHAR o\nLINE 0 0 0.2 0 P R 0.012\nECHAR\nCHAR p\nLINE 0 0 0 0.3 P R 0.012\nECHAR\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    EXPECT_EQ(report.dropped, 0);
    ASSERT_EQ(itemsOn(layer("top"), kItemLine), 3) << "one stroke for each letter of \"top\"";
    Item* t = Item_First(Dsn_Items(w));
    const GeomPoint a = Vtx_GetPoint(Vtx_First(t->line.vertices));
    EXPECT_EQ(a.x, 12'700'000 + 2 * 1'270'000) << "twice as wide as the font";
    EXPECT_EQ(a.y, 12'700'000);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), t->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetSizeX(), 24 * 12'700) << "a width factor of 2: 24 mils";
}

TEST(OdbTextStrokes, PlacedScaledTurnedAndMirrored)
{
    OdbFontHeader font;
    font.xSize = font.ySize = 0.3, font.offset = 0.05;
    font.chars.push_back(OdbFontChar{'I', {OdbFontLine{0.1, 0, 0.1, 0.3, false, true, 0.012}}});
    struct Row {
        int orient;
        double xsize, ysize, toInch;
        OdbTextStroke first, second;
    } rows[] = {
        {0, 0.3, 0.3, 1, {1.1, 1, 1.1, 1.3}, {1.8, 1, 1.8, 1.3}},
        {0, 0.6, 0.15, 1, {1.2, 1, 1.2, 1.15}, {2.6, 1, 2.6, 1.15}},
        {1, 0.3, 0.3, 1, {1, 0.9, 1.3, 0.9}, {1, 0.2, 1.3, 0.2}},   // a quarter clockwise
        {4, 0.3, 0.3, 1, {0.9, 1, 0.9, 1.3}, {0.2, 1, 0.2, 1.3}},   // mirrored in x
        {0, 7.62, 7.62, 1 / 25.4, {1.1, 1, 1.1, 1.3}, {1.8, 1, 1.8, 1.3}}, // millimetres
    };
    for (const Row& r : rows) {
        OdbFeature f;
        f.kind = OdbFeatureKind::Text;
        f.x = f.y = 1 / r.toInch;
        f.orient = r.orient, f.xsize = r.xsize, f.ysize = r.ysize;
        const auto strokes = Odb_TextStrokes(font, f, "I?I", r.toInch);
        ASSERT_EQ(strokes.size(), 2u) << "a character the font lacks only advances";
        for (const auto& [got, want] : {std::pair{strokes[0], r.first}, std::pair{strokes[1], r.second}}) {
            EXPECT_NEAR(got.x1, want.x1, 1e-9) << r.orient << " " << r.xsize;
            EXPECT_NEAR(got.y1, want.y1, 1e-9) << r.orient << " " << r.xsize;
            EXPECT_NEAR(got.x2, want.x2, 1e-9) << r.orient << " " << r.xsize;
            EXPECT_NEAR(got.y2, want.y2, 1e-9) << r.orient << " " << r.xsize;
        }
    }
}

// A via sub-net's pads become a via of its net with their padstack, shared by the next via of the
// same pads; pads that stand apart stay flashes of the net, as do the pads of a trace sub-net.
TEST_F(OdbImportData, ViaSubnetsBecomeVias)
{
    withApertures();
    const std::string pads = std::string(kFeaturesHead) + "P 1 1 0 P 0 0\nP 2 1 0 P 0 0\nP 3 1 0 P 0 0\nP 4 1 0 P 0 0\n";
    // Below, the second pad 10 units off its top pad (one via), the third 11 (apart).
    const std::string below = std::string(kFeaturesHead) +
                              "P 1 1 0 P 0 0\nP 2.00000078740157 1 0 P 0 0\nP 3.00000086614173 1 0 P 0 0\nP 4 1 0 P 0 0\n";
    step("pcb", "", {{"top", "SIGNAL", pads}, {"bottom", "SIGNAL", below}});
    mkdir((jobDir() + "/steps/pcb/eda").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data",
                            "HDR test\nLYR top bottom\nNET GND\n"
                            "SNT VIA\nFID C 0 0\nFID C 1 0\nSNT VIA\nFID C 0 1\nFID C 1 1\n"
                            "SNT VIA\nFID C 0 2\nFID C 1 2\n"   // apart: no via
                            "SNT TRC\nFID C 0 3\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}, {"bottom", "SIGNAL"}}, {"pcb"}));
    Net* gnd = Net_FindByName(w, "GND");
    ASSERT_NE(gnd, nullptr);
    ASSERT_EQ(gnd->vias->count, 2);
    const Via* first = Via_First(gnd->vias);
    EXPECT_EQ(first->x, 12'700'000);
    EXPECT_EQ(first->net, gnd);
    ASSERT_NE(first->padstack, nullptr);
    EXPECT_EQ(first->padstack, first->next->padstack) << "one padstack for the same pads";
    EXPECT_GE(Pstk_PadAperture(first->padstack, layer("top")), 0);
    EXPECT_GE(Pstk_PadAperture(first->padstack, layer("bottom")), 0);
    EXPECT_EQ(gnd->nodes->count, 3) << "the two pads that stand apart and the trace's pad";
    EXPECT_TRUE(nodesOn(layer("top")).empty() && nodesOn(layer("bottom")).size() == 1) << "only P 3 1 of the bottom is free";
}

// A toeprint's pin takes its pad from the flashes at its place: a surface pin the flash on the
// copper of its side, a through pin a padstack of the pads on every copper layer (kept on the
// paired layers for a component on the bottom); those flashes go, a flash elsewhere stays.
TEST_F(OdbImportData, ToeprintsGiveThePinsTheirPads)
{
    withApertures();
    const std::string top = std::string(kFeaturesHead) + "P 0.95 1 0 P 0 0\nP 1.05 1 1 P 0 0\nP 3 3 0 P 0 0\n";
    const std::string bottom = std::string(kFeaturesHead) + "P 1.05 1 0 P 0 0\nP 1.95 1 0 P 0 0\n";
    step("pcb", "", {{"comp_+_top", "COMPONENT", "", "", "CMP 0 1 1 0 N R1 RES\n"}, {"top", "SIGNAL", top},
                     {"bottom", "SIGNAL", bottom}, {"comp_+_bot", "COMPONENT", "", "", "CMP 0 2 1 0 M R2 RES\n"}});
    mkdir((jobDir() + "/steps/pcb/eda").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data",
                            "HDR test\nLYR top bottom\nNET A\nSNT TOP T 0 0\nFID C 0 0\nFID C 0 2\n"
                            "SNT TOP T 0 1\nFID C 0 1\nFID C 1 0\nNET B\nSNT TOP B 0 1\nFID C 1 1\n"
                            "PKG RES 0.1 -0.05 0 0.05 0\nPIN 1 S -0.05 0 0\nPIN 2 T 0.05 0 0.02\n");
    ASSERT_TRUE(convert({{"comp_+_top", "COMPONENT"}, {"top", "SIGNAL"}, {"bottom", "SIGNAL"}, {"comp_+_bot", "COMPONENT"}},
                        {"pcb"}));
    PlacedComp* r1 = Comp_FindByRefdes(w, Comp_DesignList(w), "R1");
    PlacedComp* r2 = Comp_FindByRefdes(w, Comp_DesignList(w), "R2");
    ASSERT_TRUE(r1 && r2);
    Pin* surface = Comp_GetPins(r1)->first;
    EXPECT_EQ(surface->kind, kPinSinglePad);
    EXPECT_GE(surface->aperture, 0);
    Pin* through = surface->next;
    EXPECT_EQ(through->kind, kPinPadstack);
    ASSERT_NE(through->padstack, nullptr);
    EXPECT_GE(Pstk_PadAperture(through->padstack, layer("top")), 0);
    EXPECT_NE(Pstk_PadAperture(through->padstack, layer("top")), Pstk_PadAperture(through->padstack, layer("bottom")))
        << "the rectangle on top, the round below";
    // R2 lies mirrored on the bottom: its pad on the bottom copper is kept on the top layer.
    Pin* below = Comp_GetPins(r2)->first->next;
    ASSERT_NE(below->padstack, nullptr);
    EXPECT_GE(Pstk_PadAperture(below->padstack, layer("top")), 0);
    EXPECT_LT(Pstk_PadAperture(below->padstack, layer("bottom")), 0);
    EXPECT_EQ(Pin_PadApertureOnLayerMapped(w, r2, below, layer("bottom")), Pstk_PadAperture(below->padstack, layer("top")));
    // Only the flash away from every pin stays.
    Net* a = Net_FindByName(w, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nodes->count, 1);
    EXPECT_EQ(static_cast<NetNode*>(a->nodes->head)->x, 3 * 12'700'000);
    EXPECT_TRUE(nodesOn(layer("top")).empty() && nodesOn(layer("bottom")).empty());
}

// After "_999" no name is left: that package makes no part definition and is logged, as is a
// net for which no name is left.
TEST_F(OdbImportData, NamesRunOutAfterTheLastSuffix)
{
    Ws_CreateDesignData(w);
    OdbEdaFile eda;
    eda.packages.assign(1001, OdbEdaPackage{});
    for (OdbEdaPackage& p : eda.packages)
        p.name = "P";
    OdbErrorLog log;
    const std::vector<PartDef*> parts = Odb_ImportPackages(w, eda, &log);
    ASSERT_EQ(parts.size(), 1001u);
    EXPECT_STREQ(parts[999]->name, "P_999");
    EXPECT_EQ(parts[1000], nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.FormatText().find("package P"), std::string::npos) << log.FormatText();
}

} // namespace
