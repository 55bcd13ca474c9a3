// The converter program end to end: its information options, its refusals (nothing created, exit
// 1), and an empty design converted into a design file that the headless workstation opens.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>

#include "platform/os/os_replace.h"

#include <filesystem>


#include <fstream>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "tessel/cvt_frame.h"
#include "tessel_messages.h"
#include "tessel_run.h"

namespace {

std::string slurp(const std::string& path) { return Tessel_Slurp(path); }

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& dir) {
    return Tessel_RunProgram(program, args, dir.file("run.out"), dir.file("run.err"));
}

ProgramRun tessel(const std::vector<std::string>& args, const TempDir& dir) {
    return runProgram(Test_BinPath("/tessel"), args, dir);
}

std::string fixture(const char* name) { return Test_DataPath(std::string("/tessel/") + name); }

// The design with evaluated pads for its pins that have none, an empty pad list each: the
// converter refuses pins without them.
std::string withPadLists(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\(DATASET)"), "(DATASET PAD_EVAL", std::regex_constants::format_first_only);
    text = std::regex_replace(text, std::regex(R"(\(COMPPIN (\w+) \(ID (\d+)\)\))"), "(COMPPIN $1 (ID $2) (PADLISTREF PLE))");
    const size_t part = text.find("\n    (PART ");
    EXPECT_NE(part, std::string::npos);
    if (part != std::string::npos) text.insert(part, "\n    (PADLIST PLE)");
    return text;
}

// board_a with every text style in a font the fonts stage converts (the fixture's own styles name a
// missing font and a font of no sub-font, for the query tests) and evaluated pads for its pins,
// written into the folder.
std::string soundBoardA(const TempDir& dir) {
    std::string text = withPadLists(slurp(fixture("board_a.vlx")));
    const std::pair<const char*, const char*> edits[] = {
        {"(FONTREF F9)", "(FONTREF F0)"}, {"(TEXTSTYLE ST_MIR (FONTREF F1)", "(TEXTSTYLE ST_MIR (FONTREF F0)"}};
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, strlen(from), to);
    }
    const std::string path = dir.file("board_a_sound.vlx");
    EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
    return path;
}

const char kUsage[] = "\nusage: tessel [-h] [-help] [-i]\n"
                      "                   [-d level] [-r input] -w output [-noinput]\n\n";

struct InfoRow {
    const char* option;
    const char* mustHold;
};

TEST(TesselConverter, InformationOptionsPrintTheirTextsAndExitZeroBeforeAnyFileIsTouched) {
    TempDir dir;
    const std::string out = dir.file("never.cam");
    const InfoRow rows[] = {
        {"-h", kUsage},
        {"-help", "Where\n\t-h           Outputs usage information\n\t-help        Outputs this help message\n"},
        {"-help", "\t-w   output  Specifies the name of the Trazel PCB file (REQUIRED)\n"
                  "\t-noinput     Specifies that the input WXF file is not to be loaded\n\n"},
        {"-i", "Tessel               2.0.A\n   unchkd_wxfkit     3.0.A\n"},
    };
    for (const InfoRow& row : rows) {
        // The option ends the run as the parser meets it: the later arguments are never looked at.
        ProgramRun run = tessel({"-w", out, row.option, "-r", dir.file("missing.vlx")}, dir);
        EXPECT_EQ(run.status, 0) << row.option << run.err;
        EXPECT_NE(run.out.find(row.mustHold), std::string::npos) << row.option << ":\n" << run.out;
        EXPECT_FALSE(Path_Exists(out.c_str())) << row.option;
    }
    EXPECT_EQ(tessel({"-h"}, dir).out, kUsage);
    EXPECT_EQ(tessel({"-help"}, dir).out.rfind(kUsage, 0), 0u) << "the help starts with the usage";
}

struct RefusalRow {
    const char* what;
    std::vector<std::string> args;  // "OUT" stands for the output file
    const char* message;
    bool usage;  // a bad command line is followed by the usage
};

TEST(TesselConverter, ARefusedRunExitsOneAndCreatesNothing) {
    TempDir dir;
    const std::string bad41 = dir.file("format41.vlx");
    std::string text = slurp(fixture("minimal.vlx"));
    text.replace(text.find("(FORMAT VORLAX 4 0)"), 19, "(FORMAT VORLAX 4 1)");
    std::ofstream(bad41) << text;
    const std::string cut = dir.file("cut.vlx");
    std::ofstream(cut) << text.substr(0, text.size() / 2);
    const RefusalRow rows[] = {
        {"missing input", {"-r", dir.file("no-such.vlx"), "-w", "OUT"}, "cannot be read", true},
        {"format 4.1", {"-r", bad41, "-w", "OUT"}, "19070027: design format version 4 revision 1", false},
        {"cut file", {"-r", cut, "-w", "OUT"}, "9770", false},
        {"unknown switch", {"-x", "-w", "OUT"}, "-x: unknown switch", true},
        {"free argument", {"design.vlx", "-w", "OUT"}, "belongs to no switch", true},
        {"missing value", {"-w"}, "-w: a value is missing", true},
        {"bad debug level", {"-d", "one", "-w", "OUT"}, "is not an integer", true},
    };
    for (const RefusalRow& row : rows) {
        const std::string out = dir.file("out.cam");
        std::vector<std::string> args = row.args;
        for (std::string& a : args)
            if (a == "OUT") a = out;
        ProgramRun run = tessel(args, dir);
        EXPECT_EQ(run.status, 1) << row.what << ":\n" << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << row.what << ":\n" << run.err;
        EXPECT_FALSE(Path_Exists(out.c_str())) << row.what;
        EXPECT_EQ(run.err.find(kUsage) != std::string::npos, row.usage) << row.what;
        if (!row.usage) {
            EXPECT_NE(run.err.find("tessel: " + row.args[1] + ": no design was read\n"), std::string::npos) << run.err;
        }
    }
}

TEST(TesselConverter, AFailedReadLeavesAnExistingOutputAsItWas) {
    TempDir dir;
    const std::string bad = dir.file("bad.vlx"), out = dir.file("kept.cam");
    std::ofstream(bad) << "(VORLAX (FORMAT VORLAX 9 0))";
    std::ofstream(out) << "earlier result";
    EXPECT_EQ(tessel({"-r", bad, "-w", out}, dir).status, 1);
    EXPECT_EQ(slurp(out), "earlier result");
}

// A conversion of components, nets, vias, copper, hatches and planes reaches only services the
// converter provides: standard error holds no line of a service nobody registered.
TEST(TesselConverter, EveryServiceTheStagesReachIsTheConvertersOwn) {
    for (const char* name : {"comps.vlx", "nets_blind_via.vlx", "copper_planes.vlx", "plane_thermals.vlx"}) {
        TempDir dir;
        ProgramRun run = tessel({"-r", fixture(name), "-w", dir.file("out.cam")}, dir);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err.find("[unregistered]"), std::string::npos) << name << ": " << run.err;
    }
}

TEST(TesselConverter, ConvertsTheEmptyDesignAndTheWorkstationOpensIt) {
    TempDir dir;
    const std::string out = dir.file("design.cam");
    ProgramRun run = tessel({"-r", fixture("minimal.vlx"), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(" >> Getting Fonts\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" >> Creating Planes\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Reading WXF file"), std::string::npos) << "level-1 lines only from -d 1 on";
    const std::string design = slurp(out);
    EXPECT_EQ(design.rfind("*STATUSB\nMODE Cam\nDATABASE FromVLX\nVERSION 6.0\n", 0), 0u) << design.substr(0, 200);
    EXPECT_NE(design.find("\nREFRESHFONTS 0\n"), std::string::npos);
    EXPECT_NE(design.find("\nFONTHEADER2 22 6 32 126 32 ASCII SIMPLE.EFN \"Simple\"\n"), std::string::npos)
        << "the stroke font of the core goes with the design";

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    ProgramRun opened = runProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir);
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("trazel32: "), std::string::npos) << opened.err;
}

// The layer stage and the border over board_a: the stack's usages as Trazel's layer types in stack
// order (the outer electrical layers 0 and 3 with inner ones between, silk 7 and 8, resists 11 and
// 12, the assembly drawing 4), names without their blanks, and the board outline as a line on a
// border layer of its own drawn with the 5-mil round pen.
TEST(TesselConverter, TheLayerStackAndTheBoardOutlineBecomeLayersAndABorder) {
    TempDir dir;
    const std::string out = dir.file("board_a.cam");
    ProgramRun run = tessel({"-r", soundBoardA(dir), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string design = slurp(out);
    const size_t from = design.find("*LAYERSWID3\n"), to = design.find("*END_LAYERS", from);
    ASSERT_NE(from, std::string::npos);
    std::istringstream layers(design.substr(from + 12, to - from - 12));
    struct Row {
        int number;
        std::string name;
        int type;
    };
    const std::vector<Row> want = {{0, "top", 0},         {1, "inner1", 1},      {2, "inner2", 1},
                                   {3, "bottom", 3},      {4, "silktop", 7},     {5, "silkbottom", 8},
                                   {6, "resisttop", 11},  {7, "resistbottom", 12}, {8, "assemblydrawing", 4},
                                   {9, "Layer_10", 6}};
    std::string line;
    for (const Row& w : want) {
        ASSERT_TRUE(std::getline(layers, line)) << w.name;
        std::istringstream fields(line);
        Row got{};
        fields >> got.number >> got.name >> got.type;
        EXPECT_EQ(got.number, w.number) << line;
        EXPECT_EQ(got.name, w.name) << line;
        EXPECT_EQ(got.type, w.type) << line;
    }
    EXPECT_FALSE(std::getline(layers, line)) << "no more layers: " << line;
    EXPECT_NE(design.find("Round     63500:63500 "), std::string::npos) << "the border's round pen";
    // The outline (0, 0)-(100000, 80000) in Trazel's units, closed.
    const size_t border = design.find("\nLINE 5 0 0 0 400000 500000 400000 500000 0\n");
    ASSERT_NE(border, std::string::npos) << design.substr(design.find("*GRAPHIC"), 400);
    EXPECT_EQ(design.compare(design.rfind("\nLAYER ", border), 9, "\nLAYER 9\n"), 0) << "on the border layer";

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    ProgramRun opened = runProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir);
    EXPECT_EQ(opened.status, 0) << opened.err;
}

// The annotation figures of board_a on the assembly drawing's layer: the arc of sweep 90 from
// (0, 0) to (2000, 0) as an arc about (1000, 1000) counter-clockwise from its start, the paths as
// lines with the round pen of their width (a path without one the 1-mil pen), the square with its
// cutouts as voids; the figure on a layer the stack lacks is left out.
TEST(TesselConverter, AnnotationFiguresBecomeArcsLinesAndPolygonsWithVoids) {
    TempDir dir;
    const std::string out = dir.file("board_a.cam");
    ProgramRun run = tessel({"-r", soundBoardA(dir), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string design = slurp(out);
    const size_t from = design.find("*GRAPHIC\n"), to = design.find("*END_GRAPHIC", from);
    ASSERT_NE(from, std::string::npos);
    const std::string graphic = design.substr(from, to - from);
    const size_t arc = graphic.find("\nARC 5000 5000 0 0 10000 0 7071 0\n");
    ASSERT_NE(arc, std::string::npos) << graphic;
    EXPECT_EQ(graphic.compare(graphic.rfind("\nLAYER ", arc), 9, "\nLAYER 8\n"), 0) << "on the assembly drawing";
    const size_t line = graphic.find("\nLINE 2 0 0 500 0 0\n");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(graphic.find("\nLINE 2 0 0 500 0 0\n", line + 1), std::string::npos) << "both paths";
    EXPECT_NE(graphic.find("POLYVOIDS\n"), std::string::npos);
    EXPECT_NE(graphic.find("APERID -1\nFILL 1\nPOLYGON "), std::string::npos) << "filled figures have no pen";
    // The zigzag (0, 0) (50, 0) (50, 50) (100, 50); the hatch outlines are lines of four points too.
    EXPECT_EQ(graphic.find("\nLINE 4 0 0 50 0 50 50 100 50 "), std::string::npos) << "the figure on no layer of the stack";
    EXPECT_NE(design.find("   Round     45:45 "), std::string::npos) << "the pen of width 9";
    EXPECT_NE(design.find("   Round     12700:12700 "), std::string::npos) << "the pen of no width";
}

// The copper of copper_planes: the ground shape in the net "ground" (made by the plane layer),
// the shapes of the net that does not exist and of no net in the design's graphic, the cross hatch
// as a vector-hatched polygon (layer 0, D-codes 11 and 12, 45 and 135 degrees, pitch 10,000) with
// its two islands as voids and its outline, islands and lines as fill lines, the solid hatch as a
// raster-filled one; the workstation opens the file.
TEST(TesselConverter, CopperShapesAndHatchesComeOnTheirNetsAndTheWorkstationOpensThem) {
    TempDir dir;
    const std::string out = dir.file("copper.cam");
    ProgramRun run = tessel({"-r", fixture("copper_planes.vlx"), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Program "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(" >> Getting Copper Hatches\n"), std::string::npos) << run.out;
    const std::string design = slurp(out);
    const size_t nets = design.find("*NETS\n");
    ASSERT_NE(nets, std::string::npos);
    const std::string graphic = design.substr(0, nets), netText = design.substr(nets);
    EXPECT_NE(netText.find("*NET ground\n*GRAPHIC\nLAYER 0\n"), std::string::npos) << netText;
    EXPECT_NE(netText.find("POLYGON 5 0 0 0 10000 5000 10000 5000 0\n"), std::string::npos) << netText;
    EXPECT_EQ(netText.find("*NET supply"), std::string::npos) << "no net is made for a copper shape";
    EXPECT_NE(graphic.find("\nLINE 2 0 0 15000 0 0\n"), std::string::npos) << "the shape of the missing net";
    EXPECT_NE(graphic.find("\nPOLYGON 37 24000 25000 "), std::string::npos) << "the shape of no net";
    EXPECT_NE(graphic.find("POLYTYPE 1\nPOLYPARMS1 1 0 11 2 0 12 0 0 45 135 0 0 0 0 10000 10000 0 0 0 0 0\n"),
              std::string::npos)
        << graphic;
    EXPECT_NE(graphic.find("POLYTYPE 1\nPOLYPARMS1 0 2 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), std::string::npos);
    const size_t voids = graphic.find("POLYVOIDS\n"), fills = graphic.find("POLYFILLS\n", voids);
    ASSERT_NE(fills, std::string::npos);
    EXPECT_NE(graphic.find("\nPOLYGON 5 20000 10000 20000 20000 10000 20000 10000 10000\n", voids), std::string::npos);
    EXPECT_NE(graphic.find("\nLINE 2 5000 0 5000 50000 0\nENDPOLYFILLS\n", fills), std::string::npos) << "the cross line last";
    EXPECT_NE(graphic.find("\nLINE 2 0 45000 50000 45000 0\nENDPOLYFILLS\n"), std::string::npos) << "the solid hatch's line";

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    ProgramRun opened = runProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir);
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("trazel32: "), std::string::npos) << opened.err;
}

// The planes of plane_thermals: the ground plane covers U1 and via V1, not U2 and V2. The 60-mil
// round pad (D10, index 0) of the pins and vias gets, on the plane layer (1), the four quarters of
// a thermal drawn as custom aperture CadxCAP0 (D12, index 2; D11 is the split line's pen): the
// outer radius 381,000, the spokes 127,000 wide (the 10-mil path width), the clearance of 2 mil
// raised to 10 mil. Padstack 1 (padstack 0 with the thermal on layer 1) goes to U1's ground pin
// and V1 alone; U1's second pin (no net), U2's pin and V2 (outside) keep padstack 0. The split
// line and island drawn on the plane layer become its plane polygons. The workstation opens the
// file.
TEST(TesselConverter, APlaneGivesThePinsAndViasOfItsNetInsideItAThermalPad) {
    TempDir dir;
    const std::string out = dir.file("planes.cam");
    ProgramRun run = tessel({"-r", fixture("plane_thermals.vlx"), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Program "), std::string::npos) << run.err;
    const std::string design = slurp(out);
    const size_t caps = design.find("*CAP_LIBRARY"), capsEnd = design.find("*END_CAP_LIBRARY", caps);
    ASSERT_NE(capsEnd, std::string::npos) << design;
    const std::string library = design.substr(caps, capsEnd - caps);
    EXPECT_NE(library.find("*CAP CadxCAP0\n"), std::string::npos) << library;
    EXPECT_NE(library.find("\nPOLYGON 18 375671 63500 "), std::string::npos) << library;
    EXPECT_NE(library.find("\nPOLYGON 18 -63500 375671 "), std::string::npos) << library;
    EXPECT_NE(library.find("\nPOLYGON 18 -375671 -63500 "), std::string::npos) << library;
    EXPECT_NE(library.find("\nPOLYGON 18 63500 -375671 "), std::string::npos) << library;
    EXPECT_NE(design.find("\n10   Round     762000:762000 "), std::string::npos);
    EXPECT_NE(design.find("\n12   CadxCAP0  "), std::string::npos);
    EXPECT_NE(design.find("*PADSTACK2 0 3 \"Ro 60.0\" -1\n0 0 1 0 2 0 \n"), std::string::npos) << design;
    EXPECT_NE(design.find("*PADSTACK2 1 3 \"Ro 60.0\" -1\n0 0 1 2 2 0 \n"), std::string::npos);
    const size_t u1 = design.find("*REFDES_STR \"U1\""), u2 = design.find("*REFDES_STR \"U2\"");
    ASSERT_NE(u2, std::string::npos);
    const size_t u1Pins = design.rfind("*PINS2 2\n", u1), u2Pins = design.rfind("*PINS2 2\n", u2);
    const std::string u1Want = "*PINS2 2\n-50000 0 1 1 2 -1 0 ground\n50000 0 2 0 2 -1 0 ?\n";
    const std::string u2Want = "*PINS2 2\n-50000 0 1 0 2 -1 0 ground\n50000 0 2 0 2 -1 0 ?\n";
    EXPECT_EQ(design.compare(u1Pins, u1Want.size(), u1Want), 0) << design.substr(u1Pins, 80);
    EXPECT_EQ(design.compare(u2Pins, u2Want.size(), u2Want), 0) << design.substr(u2Pins, 80);
    EXPECT_NE(design.find("*VIAS 2\n1500000 500000 1 0\n4500000 2000000 0 0\n"), std::string::npos);
    const size_t planes = design.find("\n*GRAPHIC\nLAYER 1\n");
    ASSERT_NE(planes, std::string::npos) << "plane polygons";
    const size_t polygon = design.find("\nPOLYGON ", planes);
    EXPECT_LT(polygon, design.find("*END_GRAPHIC", planes)) << "plane polygons on the plane layer";

    const std::string base = dir.file("base");
    ASSERT_TRUE(Path_MakeDirectory(base.c_str()));
    ScopedSettingsBase settings(base);
    ProgramRun opened = runProgram(Test_BinPath("/trazel32"), {"-headless", out}, dir);
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.err.find("trazel32: "), std::string::npos) << opened.err;
}

// The texts of board_a: the copper text and the free texts in the converted font's styles (height
// five times the Corrin one, the mirrored style turned the other way), the boxed text moved so
// that its extents centre on its box; the symbol instances' texts placed by their instance.
TEST(TesselConverter, TextsComeInTheConvertedFontsPlacedAndSized) {
    TempDir dir;
    const std::string out = dir.file("board_a.cam");
    ProgramRun run = tessel({"-r", soundBoardA(dir), "-w", out}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string design = slurp(out);
    // Style numbers follow the order the styles were made in; the rest of each record is the text's.
    const auto has = [&](const std::string& pattern) { return std::regex_search(design, std::regex(pattern)); };
    EXPECT_TRUE(has("\nTEXTSTYLE3 [0-9]+ 500 118 250 0\\.000000 0\\.000000 1\\.000000 5 0 Corrin0\\.efn\n"));
    EXPECT_TRUE(has("\nTEXTSTYLE3 [0-9]+ 250 59 125 330\\.000000 0\\.000000 1\\.000000 6 1 Corrin0\\.efn\n"))
        << "the mirrored style turned the other way";
    EXPECT_TRUE(has("\nTEXTSTYLE3 [0-9]+ 1200 282 600 120\\.000000 0\\.000000 1\\.000000 4 0 Corrin0\\.efn\n"))
        << "a centred symbol text";
    EXPECT_NE(design.find("\"copper text\""), std::string::npos);
    EXPECT_TRUE(has("\nTEXT2 [0-9]+ -500 1250 -500 1250 \"plain\" 0\n")) << "at its position";
    // The box's centre is (26250, 30000); the end-justified text turned to 330 and mirrored has its
    // extents off its position, so the position moves by their offset from it (a text measured as
    // a point would sit on the box's centre).
    EXPECT_NE(design.find("\nTEXT2 6 26138 30065 26138 30065 \"MIRRORED TEXT\" 0\n"), std::string::npos)
        << "its extents centred on its box";
    // The symbol instance S2 at (1000, 0), scaled 1.5, turned 90 and mirrored, places its text at
    // local (10, 0) on (1000, 15); the text on a global layer of no stack layer makes nothing.
    EXPECT_NE(design.find(" 5000 75 5000 75 \"ONE\" 0\n"), std::string::npos);
    EXPECT_EQ(design.find("\"THREE\""), std::string::npos);
}

// A backslash separates folders where the converter's paths came from; here it may be part of a
// name. Kept: an argument that names a file as given, and one whose folder exists as given where
// the slashed form's does not; slashed: one that names something only with slashes.
TEST(TesselArguments, ABackslashIsKeptWhereItIsPartOfAName) {
    TempDir dir;
    const std::string named = dir.file("odd\\name.vlx");
    ASSERT_TRUE(Os_WriteFileAtomic(named.c_str(), "x", 1));
    ASSERT_TRUE(Path_MakeDirectory(dir.file("sub").c_str()));
    const std::string windows = dir.path() + "\\sub";
    const std::string output = dir.file("out\\put.cam");
    std::vector<std::string> args = {"tessel", "-r", named, windows, output};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Cvt_NormalizeArgs(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(std::string(argv[2]), named) << "names a file as given";
    EXPECT_EQ(std::string(argv[3]), dir.path() + "/sub") << "names a folder only with a slash";
    EXPECT_EQ(std::string(argv[4]), output) << "a new file in a folder that exists";
}

TEST(TesselConverter, WithoutAnOutputFileTheDesignOwnsStandardOutput) {
    TempDir dir;
    ProgramRun run = tessel({"-d", "1", "-r", fixture("minimal.vlx")}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("*STATUSB\n", 0), 0u) << "no progress line in front of the design";
    EXPECT_NE(run.err.find(" >> Reading WXF file ...\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" >> Getting Nets\n"), std::string::npos) << run.err;
}

TEST(TesselConverter, NoInputSkipsTheInputFileAndAPrefixNamesItsSwitch) {
    TempDir dir;
    const std::string out = dir.file("empty.cam");
    // "-no" is the start of "-noinput" only; the input named with it is never opened.
    ProgramRun run = tessel({"-no", "-r", fixture("minimal.vlx"), "-w", out}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(out).rfind("*STATUSB\n", 0), 0u);
}

TEST(TesselConverter, ArgumentFileSuppliesTheCommandLine) {
    TempDir dir;
    const std::string out = dir.file("from args.cam"), args = dir.file("args.txt");
    std::ofstream(args) << "-r " << fixture("minimal.vlx") << "\n-w \"" << out << "\"\n";
    ProgramRun run = tessel({"@" + args}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Path_Exists(out.c_str()));
}

} // namespace

namespace {

// A design file that cannot be written is a failed run, and nothing takes the target's place: a
// device is never replaced by a file, an earlier design stays whole.
TEST(TesselConverter, AnOutputThatCannotBeWrittenFailsTheRunAndReplacesNothing) {
    TempDir dir;
    if (Path_Exists("/dev/full")) {
        ProgramRun run = runProgram(Test_BinPath("/tessel"), {"-r", fixture("minimal.vlx"), "-w", "/dev/full"}, dir);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("/dev/full"), std::string::npos) << run.err;
    }
    const std::string folder = dir.file("nowhere") + "/design.cam";
    ProgramRun missing = runProgram(Test_BinPath("/tessel"), {"-r", fixture("minimal.vlx"), "-w", folder}, dir);
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_FALSE(Path_Exists(folder.c_str()));
    // Written whole over an earlier file, and no temporary file left beside it.
    const std::string target = dir.file("design.cam");
    { std::ofstream(target) << "earlier"; }
    ProgramRun ok = runProgram(Test_BinPath("/tessel"), {"-r", fixture("minimal.vlx"), "-w", target}, dir);
    EXPECT_EQ(ok.status, 0) << ok.err;
    std::ifstream in(target);
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first, "earlier");
    int temporaries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        temporaries += Os_IsReplaceTemporary(e.path().filename().c_str(), "design.cam");
    EXPECT_EQ(temporaries, 0) << "no temporary file beside it";
}

// A conversion that fails once its output is open (here the core, which finds neither its catalogue
// nor its font beside a copy of the program) ends with 1 and leaves an earlier file whole, with no
// temporary file beside it.
TEST(TesselConverter, AConversionThatFailsLeavesTheEarlierFileAndNoTemporaryOne) {
    TempDir dir;
    const std::string program = dir.file("tessel");
    std::filesystem::copy_file(Test_BinPath("/tessel"), program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string target = dir.file("design.cam");
    { std::ofstream(target) << "earlier\n"; }
    ProgramRun run = runProgram(program, {"-r", fixture("minimal.vlx"), "-w", target}, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    std::ifstream in(target);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "earlier");
    int temporaries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        temporaries += Os_IsReplaceTemporary(e.path().filename().c_str(), "design.cam");
    EXPECT_EQ(temporaries, 0) << "no temporary file beside it";
}

} // namespace

namespace {

// The frame's table of application switches: ids 500 to 700 only, at most 30 rows in all.
TEST(TesselSwitches, ApplicationSwitchesKeepToTheirIdsAndTheTable) {
    CvtFrame f;
    Cvt_InitSwitches(f);
    DmlMessageHook old = DMLsetMessageHook(Tessel_Collect);
    Tessel_Messages().clear();
    const struct {
        int id, result;
        std::vector<int32_t> messages;
    } rows[] = {{499, 1, {19260012}}, {500, 0, {}}, {700, 0, {}}, {701, 1, {19260012}}};
    for (const auto& row : rows) {
        Tessel_Messages().clear();
        EXPECT_EQ(Cvt_AddAppSwitch(f, ("-a" + std::to_string(row.id)).c_str(), row.id, 1, CVT_TEXT), row.result) << row.id;
        EXPECT_EQ(Tessel_MessageIds(), row.messages) << row.id;
    }
    ASSERT_EQ(f.switches.size(), 7u);
    EXPECT_EQ(Cvt_ParseSwitches(f, {"-a500", "value"}), 0);
    EXPECT_EQ(Cvt_HasAppSwitch(f, 500), 1);
    EXPECT_EQ(Cvt_HasAppSwitch(f, 700), 0);
    EXPECT_EQ(Cvt_AppSwitchValueCount(f, 500), 1);
    EXPECT_EQ(Cvt_AppSwitchValueCount(f, 700), -1);
    std::string value;
    EXPECT_EQ(Cvt_GetAppSwitchValue(f, 500, 0, &value), 0);
    EXPECT_EQ(value, "value");
    Tessel_Messages().clear();
    EXPECT_EQ(Cvt_GetAppSwitchValue(f, 500, 1, &value), 1);
    EXPECT_EQ(Cvt_GetAppSwitchValue(f, 700, 0, &value), 1);
    EXPECT_EQ(Cvt_GetAppSwitchValue(f, 800, 0, &value), 1);
    EXPECT_EQ(Cvt_HasAppSwitch(f, 10), 0);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{19260016, 19260015, 19260014, 19260013}));
    for (int id = 501; f.switches.size() < CVT_MAX_SWITCHES; ++id) EXPECT_EQ(Cvt_AddAppSwitch(f, "-z", id, 0, CVT_NONE), 0);
    Tessel_Messages().clear();
    EXPECT_EQ(Cvt_AddAppSwitch(f, "-full", 650, 0, CVT_NONE), 1);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19260011});
    DMLsetMessageHook(old);
}

} // namespace

namespace {

// From debug level 1 the design is checked as it opens: a sound design converts, one whose
// check finds an error is not converted and the run ends with 1.
TEST(TesselConverter, TheSemanticCheckOfDebugLevelOneRefusesAFaultyDesign) {
    TempDir dir;
    const std::string sound = withPadLists(slurp(fixture("checks.vlx")));
    const std::string soundFile = dir.file("sound.vlx"), faultyFile = dir.file("faulty.vlx");
    std::ofstream(soundFile) << sound;
    std::string faulty = sound;
    const size_t at = faulty.find("(FONTREF STD)");
    ASSERT_NE(at, std::string::npos);
    faulty.replace(at, 13, "(FONTREF NOFONT)");
    std::ofstream(faultyFile) << faulty;
    const std::string out = dir.file("checked.cam");
    ProgramRun good = tessel({"-d", "1", "-r", soundFile, "-w", out}, dir);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_TRUE(Path_Exists(out.c_str()));
    const std::string refusedOut = dir.file("refused.cam");
    ProgramRun bad = tessel({"-d", "1", "-r", faultyFile, "-w", refusedOut}, dir);
    EXPECT_EQ(bad.status, 1) << bad.err;
    EXPECT_NE(bad.err.find("19070092"), std::string::npos) << bad.err;
    EXPECT_FALSE(Path_Exists(refusedOut.c_str()));
    ProgramRun unchecked = tessel({"-r", faultyFile, "-w", refusedOut}, dir);
    EXPECT_EQ(unchecked.status, 0) << "level 0 does not check: " << unchecked.err;
}

} // namespace
