// The Fire 9XXX reader: parameter statements, the aperture table (plain, donut and custom
// apertures, continuation blocks, divisors), chains of NEXT files, and hostile input that must
// end cleanly with a notice instead of hanging, overflowing or building wrong apertures.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "gbr_test_env.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_subfile.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/cmpst.h"
#include "model/steprpt.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kMil = 12700; // internal units

std::vector<std::string> g_custom; // "name: item; item"

std::string customItem(const Item* it)
{
    std::string s = (it->fill & kFillClear) ? "clear " : "dark ";
    switch (it->kind & kItemKindMask) {
    case kItemCircle:
        return s + "CIRC " + std::to_string(it->circle.cx) + "," + std::to_string(it->circle.cy) + " r" +
               std::to_string(it->circle.radius);
    case kItemPolygon: return s + "POLY n" + std::to_string(Vtx_ListCount(it->poly.outline));
    case kItemLine: return s + "LINE w" + std::to_string(it->width);
    case kItemArc: return s + "ARC r" + std::to_string(it->arc.radius) + " w" + std::to_string(it->width);
    default: return s + "?";
    }
}

int captureCustom(Workspace*, int32_t, const char* name, SList* items, const Box*)
{
    std::string s = std::string(name) + ":";
    for (Item* it = Item_First(items); it; it = it->next)
        s += " " + customItem(it) + ";";
    g_custom.push_back(s);
    Item_FreeAll(items);
    Node_FreeListHeader(items);
    return 1;
}

class GbrFireTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        g_custom.clear();
        Gbr_Services().customAperture = captureCustom;
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
    }
    void TearDown() override
    {
        Gbr_Services().customAperture.reset();
        GbrDesignTest::TearDown();
    }
    // A parameter section holding the statements and an aperture table of the lines.
    int readTable(const std::string& lines, const std::string& statements = "")
    {
        return readText("G04%PAR.*" + statements + "G04%APR*" + lines + "G04%EOA.*M02*");
    }
    int type(int32_t number) const { return Dcode_GetType(table, dcodeIndex(number)); }
    int32_t sizeX(int32_t number) const { return Dcode_GetSizeX(table, dcodeIndex(number)); }
    int32_t sizeY(int32_t number) const { return Dcode_GetSizeY(table, dcodeIndex(number)); }
    const Aperture* ap(int32_t number) const { return Dcode_GetAperture(table, dcodeIndex(number)); }
};

struct PlainCase {
    const char* line;
    int type;
    int32_t x;
    int32_t y;
};

class GbrFirePlainTest : public GbrFireTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(GbrFirePlainTest, ALoneShapeAtTheCentreIsATableAperture)
{
    const PlainCase& c = GetParam();
    ASSERT_EQ(readTable(c.line), kGbrReadOk);
    EXPECT_EQ(type(10), c.type);
    EXPECT_EQ(sizeX(10), c.x);
    if (c.type == kApTypeRectangle) {
        EXPECT_EQ(sizeY(10), c.y);
    }
    EXPECT_TRUE(g_custom.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, GbrFirePlainTest, ::testing::Values(
    PlainCase{"G04%A10:CIR,10.*",        kApTypeRound,     10 * kMil,   0},
    // Letters inside a number are skipped: the size reads 1050.
    PlainCase{"G04%A10:CIR,10X5Y0.*",    kApTypeRound,     1050 * kMil, 0},
    PlainCase{"G04%A10:SQR,20.*",        kApTypeSquare,    20 * kMil,   0},
    PlainCase{"G04%A10:REC,20,10.*",     kApTypeRectangle, 20 * kMil,   10 * kMil},
    PlainCase{"G04%A10:REC,10,10.*",     kApTypeRectangle, 10 * kMil,   10 * kMil},
    // A description continues in the next G04% block after the block's end.
    PlainCase{"G04%A10:CI*G04%R,1*G04%2.*", kApTypeRound,  12 * kMil,   0}));

TEST_F(GbrFireTest, TwoConcentricCirclesTheSecondClearAreADonut)
{
    ASSERT_EQ(readTable("G04%A11:CIR,20;-CIR,10.*G04%A12:CIR,20;*G04%-CIR,8.*"), kGbrReadOk);
    EXPECT_EQ(type(11), kApTypeDonut);
    EXPECT_EQ(sizeX(11), 20 * kMil);
    EXPECT_EQ(ap(11)->GetMinSize2(), 10 * kMil);
    EXPECT_EQ(type(12), kApTypeDonut);
    EXPECT_EQ(ap(12)->GetMinSize2(), 8 * kMil);
}

struct CustomCase {
    const char* line;
    const char* expected;
};

class GbrFireCustomTest : public GbrFireTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(GbrFireCustomTest, OtherDescriptionsAreCustomApertures)
{
    const CustomCase& c = GetParam();
    ASSERT_EQ(readTable(c.line), kGbrReadOk);
    ASSERT_EQ(g_custom.size(), 1u);
    EXPECT_EQ(g_custom[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GbrFireCustomTest, ::testing::Values(
    CustomCase{"G04%A12:CIR,10,X5,Y0.*",             "D12: dark CIRC 63500,0 r63500;"},
    // Two dark circles are one round spot, not a donut with a hole.
    CustomCase{"G04%A12:CIR,20;CIR,10.*",            "D12: dark CIRC 0,0 r127000; dark CIRC 0,0 r63500;"},
    // A clear circle alone is not a dark round aperture.
    CustomCase{"G04%A12:-CIR,10.*",                  "D12: clear CIRC 0,0 r63500;"},
    // A donut about another point than the centre keeps its place.
    CustomCase{"G04%A12:CIR,20,X5;-CIR,10,X5.*",     "D12: dark CIRC 63500,0 r127000; clear CIRC 63500,0 r63500;"},
    CustomCase{"G04%A12:DIA,20.*",                   "D12: dark POLY n5;"},
    CustomCase{"G04%A12:POL,X0,Y0;STR,X10,Y0;STR,X10,Y10.*", "D12: dark POLY n4;"},
    CustomCase{"G04%A12:POL,X0,Y0;STR,X10,Y0;CUR,324000000,X0,Y0.*", "D12: dark POLY n12;"},
    CustomCase{"G04%A12:REL,10,X0,Y0,X20,Y0.*",         "D12: dark LINE w127000;"},
    CustomCase{"G04%A12:REL,10,X3,Y3,X3,Y3.*",          "D12: dark CIRC 38100,38100 r63500;"},
    CustomCase{"G04%A12:LNE,10,X0,Y0,X20,Y0.*",         "D12: dark POLY n5;"},
    CustomCase{"G04%A12:ARC,2,X0,Y0,X10,Y0.*",          "D12: dark ARC r127000 w25400;"},
    CustomCase{"G04%A12:REA,2,648000000,X0,Y0,X10,Y0.*", "D12: dark ARC r127000 w25400;"}));

TEST_F(GbrFireTest, TheDivisorSetsTheApertureUnit)
{
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, "G04%PAR.*G04%APR,100*G04%A10:CIR,1.*G04%EOA.*"), kGbrReadOk);
    EXPECT_EQ(sizeX(10), 10 * kMil);
    EXPECT_EQ(run.fire.divisor, 100);
}

TEST_F(GbrFireTest, AZeroDivisorIsRefusedAndMilsAreUsed)
{
    ASSERT_EQ(readText("G04%PAR.*G04%APR,0*G04%A10:CIR,10.*G04%EOA.*"), kGbrReadOk);
    EXPECT_EQ(sizeX(10), 10 * kMil);
    EXPECT_TRUE(noticed(kGbrOwnModule, 34));
}

TEST_F(GbrFireTest, ADcodeOutsideTheTableEndsTheReadWith18)
{
    EXPECT_EQ(readTable("G04%A5:CIR,10.*"), kGbrReadBadDcode);
    EXPECT_EQ(readTable("G04%A99999999999:CIR,10.*"), kGbrReadBadDcode);
}

TEST_F(GbrFireTest, TheTableIsReadInInchesAndTheUnitsComeBack)
{
    ASSERT_EQ(readTable("G04%A10:CIR,10.*", "G04%UNIT=M*G04%FORM=3.3*G04%ZERO=T*G04%MODE=I*"), kGbrReadOk);
    EXPECT_EQ(sizeX(10), 10 * kMil);
    const WsSettings* s = w->settings;
    EXPECT_EQ(s->machineUnit[0], 1);
    EXPECT_EQ(s->machineIntDigits[0], 3);
    EXPECT_EQ(s->machineDecDigits[0], 3);
    EXPECT_EQ(s->machineZeros[0], kZerosTrailingOmitted);
    EXPECT_EQ(s->machineMode[0], 1);
}

TEST_F(GbrFireTest, SwappedAxesTurnEveryAperture)
{
    ASSERT_EQ(readTable("G04%A10:REC,20,10.*G04%A11:SQR,20.*", "G04%CROS=Y*"), kGbrReadOk);
    EXPECT_EQ(ap(10)->GetRotation(), 90.0);
    EXPECT_EQ(ap(11)->GetRotation(), 90.0);
    ASSERT_EQ(readTable("G04%A10:REC,20,10.*", "G04%CROS=X*"), kGbrReadOk);
    EXPECT_EQ(ap(10)->GetRotation(), 0.0);
}

TEST_F(GbrFireTest, PolygonDcodeListsTakeTheStatementsDcodes)
{
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, "G04%PAR.*G04%POEX=50,51*G04%POIN=60/2,7*G04%EOA.*"), kGbrReadOk);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 50), 1);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 51), 1);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 60), -1);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 7), 0);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 52), 0);
}

TEST_F(GbrFireTest, APolygonDcodeOutlinesAnAreaInsteadOfDrawing)
{
    std::strcpy(w->settings->excellonPointIn, "60-62");
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, "G04%PAR.*G04%UNIT=I*G04%FORM=2.4*G04%POEX=50*G04%APR*G04%A10:CIR,10.*G04%EOA.*"
                               "D50*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y0D01*D10*X5000Y5000D03*"),
              kGbrReadOk);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 61), -1); // from the settings' range
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 63), 0);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(objects[0].find("FLASH"), std::string::npos);
    EXPECT_NE(objects[1].find("POLY n"), std::string::npos);
}

// The settings' ranges overlap, reach past the table at both ends, run backwards and end at a part
// that is no number.
TEST_F(GbrFireTest, SettingsRangesSelectEachTableDcodeTheyCoverOnce)
{
    std::strcpy(w->settings->excellonPointEx, "5-12,40-60,55-70,9990-20000,80-75,x,90");
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, "G04%PAR.*G04%EOA.*"), kGbrReadOk);
    const std::pair<int32_t, int> cases[] = {{9, 0},  {10, 1},   {12, 1},   {13, 0},   {39, 0}, {40, 1},
                                             {60, 1}, {61, 1},   {70, 1},   {71, 0},   {75, 0}, {80, 0},
                                             {90, 0}, {9989, 0}, {9990, 1}, {9999, 1}, {10000, 0}};
    for (const auto& [dcode, mode] : cases)
        EXPECT_EQ(Gbr_FirePolygonMode(&run, dcode), mode) << "D" << dcode;
    const std::vector<int32_t>& list = run.fire.exteriorDcodes;
    EXPECT_EQ(list.size(), 3u + 31u + 10u) << "each D-code once";
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), std::greater<>())) << "in table order, newest first";
}

TEST(GbrFireLists, DcodeListsGoToTheFrontAndDropNumbersOutsideTheTable)
{
    std::vector<int32_t> list;
    EXPECT_EQ(Gbr_ParseDcodeList("=50,51/2,5,9999,10000", &list), 3);
    EXPECT_EQ(list, (std::vector<int32_t>{9999, 51, 50}));
}

struct ConvertCase {
    int32_t units, value, divisor, expected;
};

TEST(GbrFireConvert, ValuesRoundHalfAwayFromZeroAndClampToTheRange)
{
    const ConvertCase cases[] = {
        {0, 10, 1000, 127000},      {1, 1, 1000, 500},         {0, 1, 3, 4233333},
        {0, -1, 3, -4233333},       {0, 1, 8, 1587500},        {0, INT32_MAX, 1, 715000000},
        {0, INT32_MIN, 1, -715000000}, {0, 10, 0, 127000},     {0, 10, -5, 127000},
    };
    for (const ConvertCase& c : cases)
        EXPECT_EQ(Gbr_FireToInternal(c.units, c.value, c.divisor), c.expected) << c.value << "/" << c.divisor;
}

TEST_F(GbrFireTest, ParameterFixtureSetsTheFormatOffsetAndDrawsWithTheTable)
{
    GbrRun run;
    ASSERT_EQ(readFixtureIn(&run, "fire_params_table.fir"), kGbrReadOk);
    EXPECT_EQ(type(10), kApTypeRound);
    EXPECT_EQ(type(11), kApTypeDonut);
    EXPECT_EQ(type(12), kApTypeRectangle);
    EXPECT_EQ(layer->negative, 0);
    EXPECT_EQ(Gbr_FirePolygonMode(&run, 51), 1);
    // The offsets (0.5, 0.25 inch) move every point.
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{
        "FLASH ap" + std::to_string(Dcode_MapIndex(table, dcodeIndex(10))) + " img0 7620000,5715000",
        "ap" + std::to_string(Dcode_MapIndex(table, dcodeIndex(11))) + " tag0 LINE 6350000,3175000 10160000,3175000"}));
}

TEST_F(GbrFireTest, NextFileIsReadOntoANewLayerNamedAfterIt)
{
    ASSERT_EQ(readFixture("fire_chain_a.fir"), kGbrReadOk);
    Layer* next = layer->next;
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->name, "fire_chain_b.fi"); // 15 characters
    EXPECT_EQ(next->type, 5);
    EXPECT_EQ(objectsOn(layer).size(), 1u);
    EXPECT_EQ(objectsOn(next).size(), 1u);
    EXPECT_EQ(next->next, nullptr);
}

// A set of Fire files is one image: the first file's layer and the next file's layer are the
// entries of one composite, each with its file's merge polarity over a clear background (the
// fault: the first layer was in no composite with the next). The last file's negative image
// turns the background dark and every entry about.
struct ChainCase {
    const char* name;
    const char* second; // statements of the next file's parameter section
    int32_t polarities[2];
    int32_t background;
};

class GbrFireChainTest : public GbrFireTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(GbrFireChainTest, TheFilesOfASetAreTheEntriesOfOneComposite)
{
    const ChainCase& c = GetParam();
    const std::string first = std::string("chain_") + c.name + "_a.fir", second = std::string("chain_") + c.name + "_b.fir";
    const std::string head = "G04%PAR.*G04%UNIT=I*G04%FORM=2.4*";
    ASSERT_FALSE(writeTempFile(second.c_str(), head + c.second + "G04%NEXT=\"-\"*G04%EOA.*D10*X2000Y2000D03*M02*").empty());
    const std::string path = writeTempFile(first.c_str(), head + "G04%NEXT=\"" + second +
                                                             "\"*G04%APR*G04%A10:CIR,10.*G04%EOA.*D10*X1000Y1000D03*M02*");
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(Gbr_ReadFile(w, path.c_str(), -1, 0, 0, 0, nullptr), kGbrReadOk);
    Layer* next = layer->next;
    ASSERT_NE(next, nullptr);
    const CompositeList* list = Cmpst_DesignList(w);
    ASSERT_EQ(Cmpst_IndexOfLayerIn(list, 0, layer), 0) << "the set's composite is the first free one";
    const Composite* set = Cmpst_Find(list, 0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(set), 2);
    EXPECT_EQ(Cmpst_FindEntry(set, 0)->layer, layer);
    EXPECT_EQ(Cmpst_FindEntry(set, 1)->layer, next);
    EXPECT_EQ(Cmpst_FindEntry(set, 0)->polarity, c.polarities[0]);
    EXPECT_EQ(Cmpst_FindEntry(set, 1)->polarity, c.polarities[1]);
    EXPECT_EQ(set->background, c.background);
    EXPECT_STREQ(set->plotFile, Layer_GetName(layer));
    EXPECT_EQ(objectsOn(layer).size(), 1u) << "the layers of a set stay apart";
    EXPECT_EQ(objectsOn(next).size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sets, GbrFireChainTest, testing::Values(
    //        name        next file's statements   entries     background
    ChainCase{"dark",     "",                      {1, 1},     -1},
    ChainCase{"scratch",  "G04%MRGE=SCRATCH*",     {1, -1},    -1},
    ChainCase{"negative", "G04%IMTP=N*",           {-1, -1},   1}),
    [](const testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(GbrFireTest, AChainThatComesBackToAFileStops)
{
    ASSERT_EQ(readFixture("fire_loop_a.fir"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 32));
    ASSERT_NE(layer->next, nullptr);
    EXPECT_EQ(layer->next->next, nullptr);
}

TEST_F(GbrFireTest, OutOfRangeParametersAreRefusedWithANotice)
{
    const char* statements[] = {"G04%XSCL=0*", "G04%YSCL=1e308*", "G04%XSCL=nan*", "G04%FORM=12.4*",
                                "G04%FORM=-1.4*", "G04%DELF=X*", "G04%DELF=.*", "G04%FSZE=-1,4*", "G04%XOFS=abc*"};
    for (const char* s : statements) {
        ASSERT_EQ(readText(std::string("G04%PAR.*") + s + "G04%EOA.*"), kGbrReadOk) << s;
        EXPECT_TRUE(noticed(kGbrOwnModule, 30)) << s;
    }
    EXPECT_EQ(w->settings->machineIntDigits[0], 2);
    // A refused end-of-block character leaves '*' ending the blocks after it.
    ASSERT_EQ(readText("G04%PAR.*G04%DELF=X*G04%FORM=3.5*G04%EOA.*"), kGbrReadOk);
    EXPECT_EQ(w->settings->machineIntDigits[0], 3);
}

TEST_F(GbrFireTest, AnUnfinishedDescriptionEndsTheTableAndTheRestIsData)
{
    // The description runs into the end of the file: the table ends, nothing is defined.
    ASSERT_EQ(readText("G04%PAR.*G04%APR*G04%A10:CIR,10"), kGbrReadOk);
    EXPECT_EQ(sizeX(10), 0);
    // An unknown shape ends the table; the blocks after it are read as data.
    ASSERT_EQ(readText("G04%PAR.*G04%APR*G04%A10:XYZ,10.*G04%A11:CIR,10.*G04%EOA.*"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 35));
    // A negative size is refused, not read as a shape turned inside out.
    ASSERT_EQ(readText("G04%PAR.*G04%APR*G04%A12:CIR,-10.*G04%EOA.*"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 35));
    EXPECT_TRUE(g_custom.empty());
}

TEST_F(GbrFireTest, TooManyShapesInOneDescriptionAreRefused)
{
    std::string many = "G04%A10:";
    for (int i = 0; i < kGbrFireMaxItems + 5; ++i)
        many += "CIR,1,X" + std::to_string(i % 50) + ";";
    many += "CIR,1.*";
    ASSERT_EQ(readTable(many), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 35));
    EXPECT_TRUE(g_custom.empty());
}

TEST_F(GbrFireTest, SubFileStatementsDeclareSubFilesBesideTheFireFile)
{
    GbrRun run;
    ASSERT_EQ(readTextIn(&run, "G04%PAR.*G04%SUBF=50,3,\"sub.gbr\"*G04%SUBF=51,0,\"/abs/other.gbr\"*G04%EOA.*"),
              kGbrReadOk);
    EXPECT_NE(Gbr_FindFileApertureByPath(&run, "sub.gbr"), nullptr); // "memory" has no directory
    EXPECT_NE(Gbr_FindFileApertureByPath(&run, "/abs/other.gbr"), nullptr);
    EXPECT_EQ(Gbr_FileApertureDcode(Gbr_FindFileApertureByDcode(&run, 50)), 50);
    // A D-code outside the table, an orientation outside 0-7 or no name: refused.
    for (const char* bad : {"G04%SUBF=5,0,\"a.gbr\"*", "G04%SUBF=52,9,\"a.gbr\"*", "G04%SUBF=52,0*"}) {
        ASSERT_EQ(readTextIn(&run, std::string("G04%PAR.*") + bad + "G04%EOA.*"), kGbrReadOk) << bad;
        EXPECT_TRUE(noticed(kGbrOwnModule, 30)) << bad;
    }
    EXPECT_EQ(Gbr_CountFileApertures(&run), 2);
}

TEST_F(GbrFireTest, FlashesOfASubFileDcodePlaceTheSubFileOnceAndRepeatIt)
{
    // D50 names the sub-file and is flashed at (1, 0) and (3, 1) inch; D10 flashes plainly. The
    // design starts without step-and-repeat images, so the sub-file takes index 1.
    StepRpt_FreeAll(w);
    ASSERT_EQ(Gbr_ImportFile(w, Test_DataPath("/gerber/fire_subfile_main.fir").c_str(), 0, 0), kGbrReadOk);
    const std::string ap = std::to_string(Dcode_MapIndex(table, dcodeIndex(10)));
    constexpr int32_t kInch = 1000 * kMil;
    // The sub-file (a flash and a line from its origin) is read once at the first placement, its
    // objects tagged with the new step-and-repeat index; nothing of D50 itself is flashed.
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{
        "FLASH ap" + ap + " img0 " + std::to_string(kInch / 10) + "," + std::to_string(kInch / 10),
        "FLASH ap" + ap + " img1 " + std::to_string(kInch) + ",0",
        "ap" + ap + " tag1 LINE " + std::to_string(kInch) + ",0 " + std::to_string(kInch + kInch / 10) + ",0"}));
    // The second flash repeats it, offset from the first.
    ASSERT_EQ(StepRpt_CountOffsets(w, 1), 1);
    int32_t dx = 0, dy = 0;
    ASSERT_TRUE(StepRpt_GetOffset(w, 1, &dx, &dy, 0));
    EXPECT_EQ(dx, 2 * kInch);
    EXPECT_EQ(dy, kInch);
}

TEST_F(GbrFireTest, OnlyFireDataPlacesSubFiles)
{
    // An RS-274-X file flashing a D-code that names a sub-file flashes it as an aperture.
    GbrRun run;
    ASSERT_EQ(Gbr_RegisterFileAperture(&run, 50, "sub.gbr", 0), 1);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    ASSERT_EQ(readTextIn(&run, "%FSLAX24Y24*%%MOIN*%%ADD50C,0.01*%D50*X10000Y0D03*M02*"), kGbrReadOk);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].rfind("FLASH", 0), 0u);
    EXPECT_EQ(Gbr_FileApertureIndex(Gbr_FindFileApertureByDcode(&run, 50)), -1); // never placed
}

TEST_F(GbrFireTest, ASectionWithoutItsEndTakesTheRestOfTheFile)
{
    ASSERT_EQ(readText("G04%PAR.*G04%UNIT=I*D10*X1000Y1000D03*"), kGbrReadOk);
    EXPECT_TRUE(objectsOn(layer).empty());
}

TEST_F(GbrFireTest, KeywordsAndShapeCodes)
{
    EXPECT_EQ(Gbr_FireKeyword("G04%PAR."), kFirePar);
    EXPECT_EQ(Gbr_FireKeyword("G04%APR,100"), kFireApr);
    EXPECT_EQ(Gbr_FireKeyword("G04%APR.1000"), kFireApr);
    EXPECT_EQ(Gbr_FireKeyword("G04%EOA."), kFireEoa);
    EXPECT_EQ(Gbr_FireKeyword("G04%SUBF=1"), kFireSubf);
    EXPECT_EQ(Gbr_FireKeyword("G04 text"), kFireOther);
    EXPECT_EQ(Gbr_FireShapeCode("CUR"), kFireCur);
    EXPECT_EQ(Gbr_FireShapeCode("CI"), kFireShapeNone);
}

} // namespace
