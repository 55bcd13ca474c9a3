// The components stage over comps.vlx: footprints per package alternative and side, their names,
// pins, copper and drawings; the placed components with their pads, names and name texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "layers/lmap.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "pi_design.h"
#include "platform/os/os_path.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_comps.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_fonts.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_pads.h"
#include "tessel/evalpad.h"
#include "tessel/tessel_core_fixture.h"
#include "tessel_run.h"
#include "tessel_stage_fixture.h"

namespace {

class TesselComps : public TesselStageFixture {
protected:
    // The design text opened, its layers mapped and paired and its fonts made.
    CvtState& open(const std::string& text) {
        CvtState& c = openMapped(text);
        EXPECT_EQ(Cvt_GetFonts(c), CVT_STAGE_OK);
        return c;
    }
    // The stage over the design text; its result and what standard error got.
    int run(const std::string& text, std::string* err = nullptr) {
        CvtState& c = open(text);
        testing::internal::CaptureStderr();
        const int rc = Cvt_GetComps(c);
        const std::string said = testing::internal::GetCapturedStderr();
        if (err) *err = said;
        return rc;
    }
    PartLib* parts() { return Dsn_Of(f_.w)->partLibs[0]; }
    PlacedComp* comp(const char* refdes) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), refdes); }
    // The items of a list of the kind.
    static std::vector<Item*> items(const SList* list, int kind) {
        std::vector<Item*> out;
        for (Item* i = Item_First(list); i; i = i->next)
            if ((i->kind & kItemKindMask) == kind) out.push_back(i);
        return out;
    }
    // Whether the item is entered in its layer's item references (a drawing of the board's own).
    static bool entered(const Item* item) {
        for (ItemRef* r = item->layer ? Item_FirstRef(item->layer->itemRefs) : nullptr; r; r = r->next)
            if (r->item == item) return true;
        return false;
    }
    // The texts of the design's own item list that show the string.
    std::vector<Item*> designTexts(const char* string) {
        std::vector<Item*> out;
        for (Item* i : items(Dsn_Items(f_.w), kItemText))
            if (std::string(i->text.string) == string) out.push_back(i);
        return out;
    }
};

const char kCompsTopPart[] = "chip of two lea", kCompsBottomPart[] = "chip of two l_1";

TEST_F(TesselComps, TopAndBottomComponentsOfOnePackageGiveTwoPartsAndOthersReuseThem) {
    ASSERT_EQ(run(Tessel_FixtureText("comps.vlx")), CVT_STAGE_OK);
    PartDef* top = Part_Find(parts(), kCompsTopPart);
    PartDef* bottom = Part_Find(parts(), kCompsBottomPart);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_STREQ(Part_FullName(top), "chip of two leads") << "the package's name is kept whole";
    // C1 and C4 on the top, C3 mirrored (no bottom part: its mirror takes the top part over), C2
    // on the bottom unmirrored.
    for (const char* refdes : {"C1", "C3", "C4"}) {
        ASSERT_NE(comp(refdes), nullptr) << refdes;
        EXPECT_EQ(Comp_GetPartDef(comp(refdes)), top) << refdes;
    }
    ASSERT_NE(comp("C2"), nullptr);
    EXPECT_EQ(Comp_GetPartDef(comp("C2")), bottom);
    EXPECT_EQ(comp("C5"), nullptr) << "an unplaced component is not placed";
    int made = 0;
    for (PartDef* p = parts()->first; p; p = p->next) made += std::string(p->name).rfind("chip of two", 0) == 0;
    EXPECT_EQ(made, 2) << "the unplaced component's alternative had its part already";
    EXPECT_TRUE(c_->padShapes.empty()) << "the map is released with the stage";
}

// The name of a package whose part name is taken: "<name>_<n>" with the clash counter, else
// "Corrin<n>" of the counter raised until it is free.
struct FootprintNameRow {
    const char* what;
    std::vector<const char*> taken;
    const char* package;
    const char* want;
    int32_t clashes;
};

TEST_F(TesselComps, FootprintNamesAreMadeFreeOfTheLibrarysNames) {
    const FootprintNameRow rows[] = {
        {"a free name", {}, "SO8", "SO8", 0},
        {"cut to the field", {}, "a package of a long name", "a package of a ", 0},
        {"taken: the counter's form", {"SO8"}, "SO8", "SO8_1", 1},
        {"that taken too: Corrin", {"SO8", "SO8_1"}, "SO8", "Corrin1", 1},
        {"Corrin taken too: advanced", {"SO8", "SO8_1", "Corrin1", "Corrin2"}, "SO8", "Corrin3", 3},
        {"the counter's digits stay on a cut name", {"a package of a "}, "a package of a long name", "a package of _1", 1},
        {"no name at all", {}, "", "Corrin1", 1},
    };
    open(Tessel_FixtureText("comps.vlx"));
    for (const FootprintNameRow& row : rows) {
        c_->footprintClashes = 0;
        std::vector<PartDef*> added;
        for (const char* name : row.taken) added.push_back(Part_Add(parts(), name));
        EXPECT_EQ(Cvt_FootprintName(*c_, row.package), row.want) << row.what;
        EXPECT_EQ(c_->footprintClashes, row.clashes) << row.what;
        for (PartDef* p : added) Part_Delete(f_.w, parts(), p, 1);
    }
}

TEST_F(TesselComps, TheStagesNameClashesCountAcrossFootprints) {
    // The fixture's own part R0805: the package of that name takes the counter's first number.
    const std::string text = Tessel_Replaced(Tessel_FixtureText("comps.vlx"), "(NAME \"chip of two leads\")", "(NAME \"R0805\")");
    ASSERT_EQ(run(text), CVT_STAGE_OK);
    EXPECT_EQ(Comp_GetPartDef(comp("C1")), Part_Find(parts(), "R0805_1"));
    EXPECT_EQ(Comp_GetPartDef(comp("C2")), Part_Find(parts(), "R0805_2"));
    EXPECT_EQ(c_->footprintClashes, 2);
}

TEST_F(TesselComps, FootprintPinsStandAtTheTerminalsWithTheirNumbersAndPads) {
    ASSERT_EQ(run(Tessel_FixtureText("comps.vlx")), CVT_STAGE_OK);
    struct Want {
        const char* part;
        int side;
    };
    for (const Want& want : {Want{kCompsTopPart, 0}, Want{kCompsBottomPart, 1}}) {
        PinList* pins = Part_Pins(Part_Find(parts(), want.part));
        ASSERT_EQ(pins->count, 2) << want.part;
        const Pin* one = pins->first;
        const Pin* two = one->next;
        EXPECT_STREQ(one->name, "1");
        EXPECT_STREQ(two->name, "2");
        EXPECT_EQ(one->id, 1);
        EXPECT_EQ(two->id, 2);
        // The terminals at (-150, 0) and (150, 0).
        EXPECT_EQ(one->x, -750);
        EXPECT_EQ(two->x, 750);
        EXPECT_EQ(one->y, 0);
        EXPECT_EQ(one->kind, kPinSinglePad);
        EXPECT_EQ(Cvt_ApGetEntry(f_.w, one->aperture).type, CVT_AP_SQUARE);
        EXPECT_EQ(Cvt_ApGetEntry(f_.w, one->aperture).size1, 2500);
        EXPECT_EQ(one->side, want.side) << want.part << ": the bottom pads";
    }
}

TEST_F(TesselComps, ComponentsArePlacedTurnedAndMirroredWithTheirNamesAndPins) {
    ASSERT_EQ(run(Tessel_FixtureText("comps.vlx")), CVT_STAGE_OK);
    struct Want {
        const char* refdes;
        int32_t x, y;
        double angle;
        int32_t mirror;
        int side;  // of the placed pins' pads
    };
    const Want wants[] = {
        {"C1", 50000, 10000, 0.0, 0, 0},
        {"C2", 100000, 20000, 90.0, 0, 1},
        // Orientation 180 mirrored: the angle's negation, normalised.
        {"C3", 150000, 0, 180.0, 2, 1},
        {"C4", 200000, 0, 0.0, 0, 0},
    };
    for (const Want& w : wants) {
        PlacedComp* p = comp(w.refdes);
        ASSERT_NE(p, nullptr) << w.refdes;
        EXPECT_EQ(p->x, w.x) << w.refdes;
        EXPECT_EQ(p->y, w.y) << w.refdes;
        EXPECT_DOUBLE_EQ(p->rotation, w.angle) << w.refdes;
        EXPECT_EQ(p->mirror, w.mirror) << w.refdes;
        EXPECT_STREQ(Comp_GetDevname(f_.w, p), "ceramic capacitor") << w.refdes;
        Pin* two = Cvt_FindCompPin(p, 2);
        ASSERT_NE(two, nullptr) << w.refdes;
        EXPECT_STREQ(two->name, "2");
        EXPECT_EQ(two->side, w.side) << w.refdes;
        EXPECT_EQ(Cvt_ApGetEntry(f_.w, two->aperture).size1, 2500) << w.refdes;
        EXPECT_EQ(Cvt_FindCompPin(p, 3), nullptr) << "no pin of that number";
    }
    EXPECT_EQ(Cvt_FindCompPin(nullptr, 1), nullptr);
}

TEST_F(TesselComps, CopperAndPackageDrawingsGoIntoThePartInItsOwnCoordinates) {
    ASSERT_EQ(run(Tessel_FixtureText("comps.vlx")), CVT_STAGE_OK);
    // C1's copper path (0, 0)-(100, 0) on the top, the package's silk line (-200, 100)-(200, 100).
    const std::vector<Item*> top = items(Part_Graphic(Part_Find(parts(), kCompsTopPart)), kItemLine);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->layer, layer(1));
    EXPECT_EQ(Vtx_First(top[0]->line.vertices)->x, 0);
    EXPECT_EQ(Vtx_Last(top[0]->line.vertices)->x, 500);
    EXPECT_FALSE(entered(top[0])) << "a part's drawing is not the board's";
    EXPECT_EQ(top[1]->layer, layer(3));
    EXPECT_FALSE(entered(top[1]));
    EXPECT_EQ(Vtx_First(top[1]->line.vertices)->x, -1000);
    EXPECT_EQ(Vtx_First(top[1]->line.vertices)->y, 500);
    // The bottom part has the drawing on the bottom silk, turned by nothing although C2 is turned.
    const std::vector<Item*> bottom = items(Part_Graphic(Part_Find(parts(), kCompsBottomPart)), kItemLine);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0]->layer, layer(4));
    EXPECT_EQ(Vtx_Last(bottom[0]->line.vertices)->x, 1000);
    EXPECT_EQ(Vtx_Last(bottom[0]->line.vertices)->y, 500);
}

TEST_F(TesselComps, VisibleNameAttributesBecomeTextsOfTheReferenceDesignator) {
    ASSERT_EQ(run(Tessel_FixtureText("comps.vlx")), CVT_STAGE_OK);
    Layer* assembly = Layer_Find(Layer_CurrentList(f_.w), c_->assemblyLayer);
    ASSERT_NE(assembly, nullptr);
    // C1's assembly name on the assembly layer at (0, 300) from C1 at (10000, 2000).
    const std::vector<Item*> c1 = designTexts("C1");
    ASSERT_EQ(c1.size(), 1u);
    EXPECT_EQ(c1[0]->layer, assembly);
    EXPECT_EQ(c1[0]->text.sx, 50000);
    EXPECT_EQ(c1[0]->text.sy, 11500);
    EXPECT_TRUE(entered(c1[0])) << "the board's own text";
    // C2's on a layer of no description: the assembly layer; (0, 300) turned by 90 from (20000, 4000).
    const std::vector<Item*> c2 = designTexts("C2");
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_EQ(c2[0]->layer, assembly);
    EXPECT_EQ(c2[0]->text.sx, 98500);
    EXPECT_EQ(c2[0]->text.sy, 20000);
    EXPECT_TRUE(designTexts("C3").empty()) << "no attribute";
    // The silkscreen name of C1 with the component, in its own coordinates, on the first top silk
    // layer (its own layer has no description); C2's is hidden.
    const std::vector<Item*> silk = items(Comp_GetRefdesTexts(comp("C1")), kItemText);
    ASSERT_EQ(silk.size(), 1u);
    EXPECT_STREQ(silk[0]->text.string, "C1");
    EXPECT_EQ(silk[0]->layer, Layer_FindByType(Layer_CurrentList(f_.w), 7));
    EXPECT_EQ(silk[0]->text.sx, 0);
    EXPECT_EQ(silk[0]->text.sy, -1500);
    EXPECT_FALSE(entered(silk[0])) << "the component's text";
    EXPECT_TRUE(items(Comp_GetRefdesTexts(comp("C2")), kItemText).empty());
    EXPECT_STREQ(Comp_GetRefdes(f_.w, comp("C2")), "C2");
}

TEST_F(TesselComps, WithoutEvaluatedPadsTheStageStopsAtTheFirstPin) {
    std::string err;
    const std::string text = Tessel_Replaced(Tessel_FixtureText("comps.vlx"), "(DATASET PAD_EVAL)", "(DATASET)");
    EXPECT_EQ(run(text, &err), CVT_STAGE_FAILED);
    EXPECT_EQ(err, "Vorlax file does not have evaluated pads\n");
    EXPECT_EQ(comp("C1"), nullptr);
    EXPECT_EQ(Part_Pins(Part_Find(parts(), kCompsTopPart))->count, 1) << "the first pin and no more";
    EXPECT_TRUE(c_->padShapes.empty());
}

TEST_F(TesselComps, ATerminalOfNoPinFailsTheFootprint) {
    std::string err;
    const std::string text = Tessel_Replaced(Tessel_FixtureText("comps.vlx"),
                                             "(COMPPIN P2 (ID 2) (PADCODEREF PC_SMD) (PADLISTREF PL_T))\n      (ATTRIBUTE",
                                             "(ATTRIBUTE");
    EXPECT_EQ(run(text, &err), CVT_STAGE_FAILED);
    EXPECT_EQ(err, "Program processing general failure\n");
}

TEST_F(TesselComps, ComponentsOfNoPackageAlternativeShareOnePartPerSide) {
    // C1 and C2 without their alternative: one "Corrin" part for each side.
    std::string text = Tessel_FixtureText("comps.vlx");
    for (const char* name : {"C1", "C2"})
        text = Tessel_Replaced(text, std::string("(COMPONENT ") + name + " (NAME \"" + name + "\") (COMPDEFN (PARTREF CAPP) (PACKALTREF A1))",
                               std::string("(COMPONENT ") + name + " (NAME \"" + name + "\") (COMPDEFN (PARTREF CAPP))");
    ASSERT_EQ(run(text), CVT_STAGE_OK);
    EXPECT_EQ(Comp_GetPartDef(comp("C1")), Part_Find(parts(), "Corrin1"));
    EXPECT_EQ(Comp_GetPartDef(comp("C2")), Part_Find(parts(), "Corrin2"));
    EXPECT_EQ(Comp_GetPartDef(comp("C4")), Part_Find(parts(), kCompsTopPart));
}

// board_b with evaluated pads on its pins and its via (the pad list of its bond pad for each).
std::string boardBWithPadLists() {
    std::string text = Tessel_FixtureText("board_b.vlx");
    text = std::regex_replace(text, std::regex(R"(\(COMPPIN (\w+) \(ID (\d+)\) \(PADCODEREF (\w+)\)\))"),
                              "(COMPPIN $1 (ID $2) (PADCODEREF $3) (PADLISTREF PL_BOND))");
    return Tessel_Replaced(text, "(LAYERRANGE TOP BOTTOM))\n      (PADTAPER", "(LAYERRANGE TOP BOTTOM) (PADLISTREF PL_BOND))\n      (PADTAPER");
}

ProgramRun convertText(const TempDir& dir, const std::string& text, const std::string& out) {
    const std::string in = dir.file("design.vlx");
    std::ofstream(in) << text;
    return Tessel_RunProgram(Test_BinPath("/tessel"), {"-r", in, "-w", out}, dir.file("run.out"), dir.file("run.err"));
}

// The components of board_b end to end: the two top components share a part, the bottom one has
// its own (neither names a package alternative: "Corrin" parts); reference designators and device
// names go with them, and the workstation opens the design.
TEST(TesselComponents, BoardBConvertsWithAPartForEachSideAndTheWorkstationOpensIt) {
    TempDir dir;
    const std::string out = dir.file("board_b.cam");
    const ProgramRun run = convertText(dir, boardBWithPadLists(), out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Problem encountered"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(" >> Getting Comps\n"), std::string::npos);
    const std::string design = Tessel_Slurp(out);
    std::vector<std::string> parts, comps;
    const std::regex fp(R"(\n\*FP ([^\n]*)\n)"), cmp(R"(\n\*CMP ([^\n]*)\n)");
    for (auto m = std::sregex_iterator(design.begin(), design.end(), fp); m != std::sregex_iterator(); ++m)
        parts.push_back((*m)[1]);
    for (auto m = std::sregex_iterator(design.begin(), design.end(), cmp); m != std::sregex_iterator(); ++m)
        comps.push_back((*m)[1]);
    EXPECT_EQ(parts, (std::vector<std::string>{"Corrin1", "Corrin2"}));
    EXPECT_EQ(comps, (std::vector<std::string>{"Corrin1", "Corrin1", "Corrin2"}));
    for (const char* record : {"*REFDES_STR \"C1\"\n*DEVNAME_STR \"capacitor\"\n",
                               "*REFDES_STR \"C2\"\n*DEVNAME_STR \"capacitor\"\n",
                               "*REFDES_STR \"U3\"\n*DEVNAME_STR \"controller\"\n"})
        EXPECT_NE(design.find(record), std::string::npos) << record;

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    const ProgramRun opened = Tessel_RunProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir.file("open.out"),
                                                dir.file("open.err"));
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("trazel32: "), std::string::npos) << opened.err;
}

// Without evaluated pads in its data set the design is refused at its first pin: the message,
// no design file, and the failed run's status.
TEST(TesselComponents, ADesignWithoutEvaluatedPadsConvertsToNothing) {
    TempDir dir;
    const std::string out = dir.file("board_b.cam");
    const std::string text = Tessel_Replaced(boardBWithPadLists(), "(DATASET ARCHIVE PAD_EVAL ROUTE_ISO ROUTE_RULES)",
                                             "(DATASET ARCHIVE ROUTE_ISO ROUTE_RULES)");
    const ProgramRun run = convertText(dir, text, out);
    EXPECT_EQ(run.status, 1) << "a conversion that failed is no success for its caller";
    EXPECT_NE(run.err.find("Vorlax file does not have evaluated pads\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Vorlax file does not have evaluated pads\n"), run.err.rfind("Vorlax file")) << "once";
    EXPECT_NE(run.err.find("Problem encountered, no data converted\n"), std::string::npos) << run.err;
    EXPECT_TRUE(Tessel_Slurp(out).empty()) << "no design written";
}

} // namespace
