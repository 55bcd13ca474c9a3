// Fire 9XXX step files: a panel exported with the plotter's own repeat writes the board once into a
// step file per layer, which the layer's file names with a D-code per quarter turn and places at
// every image of that turn; the panel's own objects follow. The panel's vents go into a chain of
// vent files before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_fire_write.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_write_services.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_replace.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/text_file.h"
#include "walk/walk_flatten.h"

namespace fire_step_test {

constexpr int32_t kInch = 12700000;
// The board: a draw of D10 and a flash of D11.
constexpr const char* kBoard = "%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.020X0.040*%\nD10*\n"
                               "X0Y0D02*\nX100000Y0D01*\nD11*\nX200000Y100000D03*\nM02*\n";

bool reported(const char* words)
{
    for (const auto& box : UiResponder_Boxes())
        if (box.find(words) != std::string::npos)
            return true;
    return false;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class GbrFireStepTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        PnlData_AddModelServices();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        panel_ = Pnl_Create(w);
        UiResponder_Clear();
        ASSERT_TRUE(setConsolidation(true));
        ASSERT_EQ(readText(kBoard), 0);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotFire9xxx);
        w->settings->includeGerberHeader = 0;
        w->settings->plotStepRepeatInEffect = 1;
    }
    void TearDown() override
    {
        Os_SetReplaceFaultHookForTests(nullptr);
        Pnl_Destroy(w);
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    void addPanelLine()
    {
        const DrawAttr attr{layer, ApBase_DcodeNumberToIndex(10), 0, 0};
        SList* path = Node_NewList();
        Vtx_Append(path, -kInch, -kInch, 0);
        Vtx_Append(path, -kInch, 9 * kInch, 0);
        ASSERT_NE(Item_AddLine(panel_->items, path, &attr), nullptr);
    }
    int exportPanel(const std::string& out) { return Gbr_ExportLayerOp(w, layer->number, -1, out.c_str(), 1); }

    TempDir dir_;
    SvcTable::Saved saved_;
    PanelContext* panel_ = nullptr;
};

// A 2 x 3 panel: the step file holds the board as a whole Fire file of its own, naming no next
// file; the panel's file declares it by a free D-code, flashes it at the six images and then
// writes the panel's own line. Both files are pinned byte for byte.
TEST_F(GbrFireStepTest, TwoByThreePanelMatchesTheGoldenFiles)
{
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel_, i * 2 * kInch, j * 3 * kInch, 0.0);
    addPanelLine();
    const std::string out = dir_.file("panel.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out), step = Test_ReadFile(dir_.file("panel.s01"));
    EXPECT_EQ(main, Test_ReadFile(Test_DataPath("/gerber/export/fire_panel_2x3.gbr"))) << main;
    EXPECT_EQ(step, Test_ReadFile(Test_DataPath("/gerber/export/fire_panel_2x3.s01"))) << step;
    EXPECT_EQ(count(main, "D03"), 6u) << "one flash an image, the board not written out";
    EXPECT_EQ(count(step, "D03"), 1u);
    EXPECT_FALSE(reported("one by one")) << ::testing::PrintToString(UiResponder_Boxes());
    // The log beside the file names the step file.
    const std::string log = Test_ReadFile(dir_.file("panel.err"));
    EXPECT_NE(log.find(dir_.file("panel.s01")), std::string::npos) << log;
    EXPECT_NE(log.find(out), std::string::npos) << log;
}

// The panel's file read back with its step files shows what the panel shows: the board at every
// image, turned with it, the board's origin (the anchor) carried with the turn.
TEST_F(GbrFireStepTest, PanelFileReadsBackAsThePanelShowsIt)
{
    DesignData* d = Dsn_Of(w);
    d->originX = kInch / 2;
    d->originY = kInch / 4;
    d->anchorPresent = 1;
    Pnl_AddImage(panel_, 3 * kInch, kInch, 0.0);
    Pnl_AddImage(panel_, 6 * kInch, kInch, 90.0);
    Pnl_AddImage(panel_, 9 * kInch, kInch, 270.0);
    Pnl_AddImage(panel_, 3 * kInch, 5 * kInch, 180.0);
    const std::string out = dir_.file("turned.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out);
    EXPECT_EQ(count(main, "G04%SUBF=="), 4u) << main;
    for (const char* rotation : {",0,\"turned.s01\"", ",1,\"turned.s01\"", ",3,\"turned.s01\"", ",2,\"turned.s01\""})
        EXPECT_NE(main.find(rotation), std::string::npos) << rotation << "\n" << main;

    // Where the panel puts the board's flash.
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const PanelImage* image = Pnl_GetFirstImage(panel_); image; image = image->next) {
        GeomPoint p{2 * kInch / 10, kInch / 10};
        Pnl_ImageMapPoint(w, image, &p);
        expected.push_back({p.x, p.y});
    }
    Layer* back = Layer_AppendNew(w->layers);
    w->drawAttr->layer = back;
    d->originX = d->originY = 0;
    StepRpt_FreeAll(w);
    ASSERT_EQ(Gbr_ImportFile(w, out.c_str(), 0, 0), kGbrReadOk);
    // Each step file is read once at its first flash; the flash of the sub-file's D-code places it.
    std::vector<std::pair<int32_t, int32_t>> flashes;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        if (n->layer == back) {
            flashes.push_back({n->x, n->y});
            int32_t dx = 0, dy = 0;
            for (int k = 0; n->image && StepRpt_GetOffset(w, n->image, &dx, &dy, k); ++k)
                flashes.push_back({n->x + dx, n->y + dy});
        }
    std::sort(expected.begin(), expected.end());
    std::sort(flashes.begin(), flashes.end());
    EXPECT_EQ(flashes, expected);
}

// Images turned by other than quarter turns cannot be repeated from step files: every image is
// written out and the export says so; no step file is written.
TEST_F(GbrFireStepTest, ImagesOffTheQuarterTurnsAreWrittenOutWithAWarning)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, 2 * kInch, 0, 45.0);
    const std::string out = dir_.file("slant.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    EXPECT_TRUE(reported("one by one")) << ::testing::PrintToString(UiResponder_Boxes());
    EXPECT_FALSE(std::ifstream(dir_.file("slant.s01")).good());
    const std::string main = Test_ReadFile(out);
    EXPECT_EQ(main.find("SUBF"), std::string::npos) << main;
    EXPECT_EQ(count(main, "D03"), 2u) << main;
}

// A write that fails leaves the previous files as they were and is reported: the step file first
// (nothing further is written), or the panel's file after its step file.
int failAt = 0;
int replaced = 0;
OsReplaceFault failNth(OsReplaceStep step)
{
    return step == kOsReplaceRename && ++replaced == failAt ? OsReplaceFault::Fail : OsReplaceFault::None;
}

class GbrFireStepFailureTest : public GbrFireStepTest, public ::testing::WithParamInterface<int> {};

TEST_P(GbrFireStepFailureTest, AFailedWriteReportsAndKeepsThePreviousFile)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, 2 * kInch, 0, 0.0);
    const std::string out = dir_.file("kept.gbr"), step = dir_.file("kept.s01");
    std::ofstream(out, std::ios::binary) << "previous";
    std::ofstream(step, std::ios::binary) << "previous step";
    failAt = GetParam();
    replaced = 0;
    Os_SetReplaceFaultHookForTests(failNth);
    EXPECT_NE(exportPanel(out), 0) << "a failed export answered success";
    Os_SetReplaceFaultHookForTests(nullptr);
    const std::string failed = GetParam() == 1 ? step : out;
    EXPECT_TRUE(reported(failed.c_str())) << ::testing::PrintToString(UiResponder_Boxes());
    EXPECT_EQ(Test_ReadFile(out), "previous");
    EXPECT_EQ(Test_ReadFile(step) == "previous step", GetParam() == 1);
}

INSTANTIATE_TEST_SUITE_P(StepOrPanelFile, GbrFireStepFailureTest, ::testing::Values(1, 2));

// Every index of the table holds an aperture: no D-code is left for a step file, which is
// reported, and nothing is written.
TEST_F(GbrFireStepTest, NoFreeDcodeReportsAndWritesNothing)
{
    Pnl_AddImage(panel_, 0, 0, 0.0);
    std::vector<GbrFireStep> steps;
    ASSERT_TRUE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    ASSERT_EQ(steps.size(), 1u);
    const int32_t free = ApBase_DcodeNumberToIndex(steps[0].dcode);
    for (int32_t i = 0; i < table->capacity; ++i)
        if (table->IsUndefinedAt(i))
            table->MarkUsed(i); // used but undefined: not free either
    EXPECT_FALSE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    table->ClearUsedAll();
    ASSERT_TRUE(Gbr_FirePlanSteps(w, "x.s01", &steps));
    EXPECT_EQ(ApBase_DcodeNumberToIndex(steps[0].dcode), free);
}

struct TurnRow {
    double angle;
    int quarter;
};

class GbrFireQuarterTurnTest : public ::testing::TestWithParam<TurnRow> {};

TEST_P(GbrFireQuarterTurnTest, AnglesWithinAThousandthOfADegreeOfAQuarterTurn)
{
    EXPECT_EQ(Gbr_FireQuarterTurn(GetParam().angle), GetParam().quarter) << GetParam().angle;
}

INSTANTIATE_TEST_SUITE_P(Rows, GbrFireQuarterTurnTest,
                         ::testing::Values(TurnRow{0.0, 0}, TurnRow{360.0, 0}, TurnRow{359.9995, 0},
                                           TurnRow{0.0011, -1}, TurnRow{90.0, 1}, TurnRow{-270.0, 1},
                                           TurnRow{180.0, 2}, TurnRow{-180.0, 2}, TurnRow{270.0, 3},
                                           TurnRow{-90.0, 3}, TurnRow{89.998, -1}, TurnRow{45.0, -1},
                                           TurnRow{720.0005, 0}, TurnRow{540.0, 2},
                                           TurnRow{std::numeric_limits<double>::quiet_NaN(), -1}));

TEST(GbrFireStepName, TwoDigitsAfterThePathWithoutItsExtension)
{
    EXPECT_EQ(Gbr_FireStepFileName("/a/b/top.gbr", 1), "/a/b/top.s01");
    EXPECT_EQ(Gbr_FireStepFileName("/a/b.d/top", 12), "/a/b.d/top.s12");
    EXPECT_EQ(Gbr_FireStepFileName("top.gbr", 100), "top.s100");
}

// Vent files: a Fire file has one merge polarity, so a panel's vents go into a chain of files
// before the layer's own data: the vents' outlines or fills in the layer's polarity, their voids
// (and a clear pattern's fill) scratched in the opposite one, each file naming the next, the last
// holding the layer's data and naming the layer's next file.

// The areas a Fire file draws: selections of its exterior polygon D-codes (which alternate).
size_t areas(const std::string& text)
{
    const size_t at = text.find("G04%POEX=");
    if (at == std::string::npos)
        return 0;
    int first = 0, second = 0;
    if (std::sscanf(text.c_str() + at, "G04%%POEX=%d,%d;", &first, &second) != 2)
        return 0;
    return count(text, "G54D" + std::to_string(first) + "*") + count(text, "G54D" + std::to_string(second) + "*");
}

// The file named by the NEXT line, in either of its two forms.
bool names(const std::string& text, const std::string& next)
{
    return text.find("G04%NEXT=\"" + next + "\";") != std::string::npos ||
           text.find("G04%NEXT==\"" + next + "\";") != std::string::npos;
}

SList* boxOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SList* v = Node_NewList();
    for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x1, y0}, GeomPoint{x1, y1}, GeomPoint{x0, y1}, GeomPoint{x0, y0}})
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

// A vent polygon of the type over the box, with one void and, patterned, one fill draw and one dot.
Item* addVentPolygon(SList* list, Layer* layer, int32_t type, bool withVoid, bool withFill)
{
    const DrawAttr attr{layer, -1, kFillFilled, 1};
    Item* poly = Item_AddPolygon(list, boxOutline(0, 0, 10 * kInch, 8 * kInch), &attr, 0, type);
    if (!poly)
        return nullptr;
    if (withVoid)
        Item_AddPolygon(poly->poly.voids, boxOutline(kInch, kInch, 3 * kInch, 3 * kInch), &attr, -1, kPolyPlain);
    if (withFill) {
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 4 * kInch, 0);
        Vtx_Append(path, 10 * kInch, 4 * kInch, 0);
        const DrawAttr draw{layer, ApBase_DcodeNumberToIndex(10), 0, 0};
        Item_AddLine(poly->poly.fills, path, &draw);
        Node_AddBare(poly->poly.nodes, 5 * kInch, 6 * kInch, layer, ApBase_DcodeNumberToIndex(11));
    }
    return poly;
}

struct ChainRow {
    const char* name;
    int32_t type;       // kPolyPlain solid, kPolyFilled patterned
    bool clear;         // the pattern's polarity is clear
    bool withVoid;
    bool withFill;
    int drawing;        // the layer's drawing polarity
    std::vector<int> polarities; // of the chain's files, in order
    std::vector<size_t> items;   // objects of each file (items and nodes)
    std::vector<std::string> paths;
};

class GbrFireVentChainRows : public GbrDesignTest, public ::testing::WithParamInterface<ChainRow> {};

// The files a vent makes and what each holds, from the kind of its polygons.
TEST_P(GbrFireVentChainRows, FilesFollowThePolaritiesTheVentNeeds)
{
    const ChainRow& row = GetParam();
    PanelContext* panel = Pnl_Create(w);
    VentPattern* pattern = Pnl_AddVentPattern(panel);
    pattern->polarity = row.clear ? 1 : 0;
    std::vector<WalkVentObjects> vents{{pattern, Node_NewList()}};
    ASSERT_NE(addVentPolygon(vents[0].items, layer, row.type, row.withVoid, row.withFill), nullptr);
    GbrFireVentChain chain;
    Gbr_FireCollectVents(&chain, "/out/top.gbr", vents, row.drawing);
    Gbr_FireEndChain(&chain, "/out/top.c02", row.drawing);
    std::vector<int> polarities;
    std::vector<size_t> items;
    std::vector<std::string> paths;
    for (const GbrFireVentFile& f : chain.files) {
        polarities.push_back(f.polarity);
        items.push_back(f.items.size() + f.nodes.size());
        paths.push_back(f.path);
    }
    EXPECT_EQ(polarities, row.polarities);
    EXPECT_EQ(items, row.items);
    EXPECT_EQ(paths, row.paths);
    // Collected again into the same chain: the same files, not twice as many.
    Gbr_FireCollectVents(&chain, "/out/top.gbr", vents, row.drawing);
    Gbr_FireEndChain(&chain, "/out/top.c02", row.drawing);
    EXPECT_EQ(chain.files.size(), row.polarities.size());
    Walk_FreeVentObjects(&vents);
    Pnl_Destroy(w);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GbrFireVentChainRows,
    ::testing::Values(
        // A solid vent without voids: its outline in the layer's own file, no vent file.
        ChainRow{"SolidAlone", kPolyPlain, false, false, false, 1, {1}, {1}, {"/out/top.c02"}},
        // With a void: the outline, then the void scratched, then the layer again.
        ChainRow{"SolidWithVoid", kPolyPlain, false, true, false, 1, {1, -1, 1}, {1, 1, 0},
                 {"/out/top_S.v01", "/out/top_P.v02", "/out/top.c02"}},
        // A hatch or dot vent: its fill (not its outline), then the void.
        ChainRow{"PatternWithVoid", kPolyFilled, false, true, true, 1, {1, -1, 1}, {2, 1, 0},
                 {"/out/top_S.v01", "/out/top_P.v02", "/out/top.c02"}},
        // A clear pattern: its outline painted, its fill and void scratched from it.
        ChainRow{"ClearPatternWithVoid", kPolyFilled, true, true, true, 1, {1, -1, 1}, {1, 3, 0},
                 {"/out/top_S.v01", "/out/top_P.v02", "/out/top.c02"}},
        // A clear pattern without fill: the outline alone.
        ChainRow{"ClearPatternEmpty", kPolyFilled, true, false, false, 1, {1}, {1}, {"/out/top.c02"}},
        // A negative layer: everything the other way round.
        ChainRow{"NegativeLayer", kPolyPlain, false, true, false, -1, {-1, 1, -1}, {1, 1, 0},
                 {"/out/top_P.v01", "/out/top_S.v02", "/out/top.c02"}}),
    [](const ::testing::TestParamInfo<ChainRow>& info) { return std::string(info.param.name); });

using GbrFireVentLineTest = GbrDesignTest;

// A pattern's outline lines go into a file of its fill's polarity (the opposite for a clear
// pattern); objects of other kinds are not vent objects and are left out.
TEST_F(GbrFireVentLineTest, OutlineLinesTakeTheFillsPolarityAndOtherKindsAreLeftOut)
{
    PanelContext* panel = Pnl_Create(w);
    VentPattern* pattern = Pnl_AddVentPattern(panel);
    for (int clear : {0, 1}) {
        pattern->polarity = clear;
        std::vector<WalkVentObjects> vents{{pattern, Node_NewList()}};
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 0, 0);
        Vtx_Append(path, kInch, kInch, 0);
        const DrawAttr draw{layer, ApBase_DcodeNumberToIndex(10), 0, 0};
        ASSERT_NE(Item_AddLine(vents[0].items, path, &draw), nullptr);
        ASSERT_NE(Item_AddCircle(vents[0].items, 0, 0, kInch, &draw), nullptr);
        GbrFireVentChain chain;
        Gbr_FireCollectVents(&chain, "/out/top.gbr", vents, 1);
        Gbr_FireEndChain(&chain, "", 1);
        ASSERT_EQ(chain.files.size(), clear ? 2u : 1u) << clear;
        EXPECT_EQ(chain.files[0].polarity, clear ? -1 : 1);
        ASSERT_EQ(chain.files[0].items.size(), 1u) << "the line alone";
        EXPECT_EQ(chain.files[0].items[0]->kind & kItemKindMask, kItemLine);
        EXPECT_TRUE(chain.files.back().items.empty() || !clear);
        Walk_FreeVentObjects(&vents);
    }
    Pnl_Destroy(w);
}

TEST(GbrFireVentName, PolarityLetterAndTwoDigits)
{
    EXPECT_EQ(Gbr_FireVentFileName("/a/top", 1, 1), "/a/top_S.v01");
    EXPECT_EQ(Gbr_FireVentFileName("/a/top", -1, 2), "/a/top_P.v02");
    EXPECT_EQ(Gbr_FireVentFileName("top", 0, 12), "top_P.v12");
}

TEST(GbrFireVentChainEnd, AnEmptyChainStaysEmpty)
{
    GbrFireVentChain chain;
    Gbr_FireEndChain(&chain, "next", 1);
    EXPECT_TRUE(chain.files.empty());
}

class GbrFireVentExportTest : public GbrFireStepTest {
protected:
    void SetUp() override
    {
        GbrFireStepTest::SetUp();
        Pnl_AddImage(panel_, kInch, kInch, 0.0);
        Pnl_AddImage(panel_, 4 * kInch, kInch, 0.0);
        pattern_ = Pnl_AddVentPattern(panel_);
        Vent_AddLayer(pattern_, layer);
    }

    VentPattern* pattern_ = nullptr;
};

// A solid vent with a void on a positive layer from step files: the main file holds the vent's
// outline painted and names the next file; that one scratches the void; the last paints the layer
// again: the step files placed at the images and nothing after it. The board's own file has no
// vent.
TEST_F(GbrFireVentExportTest, VentWithVoidChainsThreeFilesBeforeTheLayer)
{
    ASSERT_NE(addVentPolygon(Pnl_VentItems(panel_, pattern_), layer, kPolyPlain, true, false), nullptr);
    const std::string out = dir_.file("panel.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out);
    const std::string second = Test_ReadFile(dir_.file("panel_S.v01"));
    const std::string last = Test_ReadFile(dir_.file("panel_P.v02"));
    const std::string step = Test_ReadFile(dir_.file("panel.s01"));
    EXPECT_NE(main.find("G04%FILE=\"panel.gbr\";"), std::string::npos) << main;
    EXPECT_TRUE(names(main, "panel_S.v01")) << main;
    EXPECT_NE(main.find("G04%NFLG=M;"), std::string::npos) << main;
    EXPECT_NE(main.find("G04%MRGE=PAINT;"), std::string::npos) << main;
    EXPECT_EQ(areas(main), 1u) << main;
    EXPECT_EQ(main.find("M02"), std::string::npos) << "a chain file goes on in the next";
    EXPECT_EQ(main.find("SUBF"), std::string::npos) << main;

    EXPECT_NE(second.find("G04%FILE=\"panel_S.v01\";"), std::string::npos) << second;
    EXPECT_TRUE(names(second, "panel_P.v02")) << second;
    EXPECT_NE(second.find("G04%MRGE=SCRATCH;"), std::string::npos) << second;
    EXPECT_EQ(areas(second), 1u) << second;
    EXPECT_EQ(second.find("M02"), std::string::npos) << second;

    EXPECT_NE(last.find("G04%FILE=\"panel_P.v02\";"), std::string::npos) << last;
    EXPECT_TRUE(names(last, "-")) << last;
    EXPECT_NE(last.find("G04%NFLG=P;"), std::string::npos) << last;
    EXPECT_NE(last.find("G04%MRGE=PAINT;"), std::string::npos) << last;
    EXPECT_NE(last.find("SUBF==") , std::string::npos) << last;
    EXPECT_EQ(count(last, "D03"), 2u) << "the step file at both images\n" << last;
    EXPECT_EQ(areas(last), 0u) << last;
    EXPECT_NE(last.find("M02"), std::string::npos) << last;
    EXPECT_EQ(areas(step), 0u) << "the vents are the panel's, not the board's\n" << step;

    // The log names every file of the chain after the first.
    const std::string log = Test_ReadFile(dir_.file("panel.err"));
    EXPECT_EQ(count(log, out), 1u) << "the layer's own file is not one of the further files\n" << log;
    EXPECT_NE(log.find(dir_.file("panel_S.v01")), std::string::npos) << log;
    EXPECT_NE(log.find(dir_.file("panel_P.v02")), std::string::npos) << log;
}

// Without step files (an image turned off the quarter turns: every image written out) the vents
// chain the same way and are written once, not also among the layer's objects.
TEST_F(GbrFireVentExportTest, ImagesWrittenOutChainTheVentsOnce)
{
    Pnl_AddImage(panel_, 7 * kInch, kInch, 45.0);
    ASSERT_NE(addVentPolygon(Pnl_VentItems(panel_, pattern_), layer, kPolyPlain, true, false), nullptr);
    const std::string out = dir_.file("slant.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out), last = Test_ReadFile(dir_.file("slant_P.v02"));
    EXPECT_EQ(areas(main), 1u) << main;
    EXPECT_EQ(areas(Test_ReadFile(dir_.file("slant_S.v01"))), 1u);
    EXPECT_EQ(areas(last), 0u) << last;
    EXPECT_EQ(count(last, "D03"), 3u) << "the board's flash in each of three images\n" << last;
    EXPECT_FALSE(std::ifstream(dir_.file("slant.s01")).good());
}

// A vent on another layer makes no chain: the layer's file is written as before.
TEST_F(GbrFireVentExportTest, AVentOfAnotherLayerMakesNoChain)
{
    Layer* other = Layer_AppendNew(w->layers);
    Vent_ClearLayers(pattern_);
    Vent_AddLayer(pattern_, other);
    ASSERT_NE(addVentPolygon(Pnl_VentItems(panel_, pattern_), layer, kPolyPlain, true, false), nullptr);
    const std::string out = dir_.file("plain.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out);
    EXPECT_TRUE(names(main, "-")) << main;
    EXPECT_EQ(areas(main), 0u) << main;
    EXPECT_FALSE(std::ifstream(dir_.file("plain_S.v01")).good());
}

// A hatch or dot vent's fill goes into the first file as draws and flashes of its rows' D-codes,
// not as an area; its void is scratched in the next.
TEST_F(GbrFireVentExportTest, PatternedVentsFillIsDrawnAndFlashedInTheFirstFile)
{
    ASSERT_NE(addVentPolygon(Pnl_VentItems(panel_, pattern_), layer, kPolyFilled, true, true), nullptr);
    const std::string out = dir_.file("dots.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out), second = Test_ReadFile(dir_.file("dots_S.v01"));
    EXPECT_EQ(areas(main), 0u) << "a patterned vent's outline is not painted\n" << main;
    EXPECT_EQ(count(main, "D03"), 1u) << "the dot\n" << main;
    EXPECT_NE(main.find("G54D11*"), std::string::npos) << main;
    EXPECT_NE(main.find("G54D10*"), std::string::npos) << "the fill draw's D-code\n" << main;
    EXPECT_NE(main.find("D01*"), std::string::npos) << main;
    EXPECT_EQ(areas(second), 1u) << second;
    EXPECT_EQ(count(second, "D03"), 0u) << second;
}

// A clear pattern's outline lines are scratched with its fill: a pattern without voids or fill
// paints its outline in the layer's file and scratches the line in the next.
TEST_F(GbrFireVentExportTest, AClearPatternsOutlineLineIsScratchedInTheNextFile)
{
    pattern_->polarity = 1;
    ASSERT_NE(addVentPolygon(Pnl_VentItems(panel_, pattern_), layer, kPolyFilled, false, false), nullptr);
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 10 * kInch, 8 * kInch, 0);
    const DrawAttr draw{layer, ApBase_DcodeNumberToIndex(10), 0, 0};
    ASSERT_NE(Item_AddLine(Vent_OutlineItems(pattern_), path, &draw), nullptr);
    const std::string out = dir_.file("line.gbr");
    ASSERT_EQ(exportPanel(out), 0);
    const std::string main = Test_ReadFile(out), second = Test_ReadFile(dir_.file("line_S.v01"));
    EXPECT_EQ(areas(main), 1u) << main;
    EXPECT_TRUE(names(main, "line_S.v01")) << main;
    EXPECT_NE(second.find("G04%MRGE=SCRATCH;"), std::string::npos) << second;
    EXPECT_NE(second.find("G54D10*"), std::string::npos) << "the outline line\n" << second;
    EXPECT_NE(second.find("D01*"), std::string::npos) << second;
    EXPECT_EQ(areas(second), 0u) << second;
}

// While the step file is written the notice names it without its folder; it is gone afterwards.
std::string noticeSeen;
Workspace* noticeOf = nullptr;
OsReplaceFault watchNotice(OsReplaceStep step)
{
    if (step == kOsReplaceRename && noticeSeen.empty())
        noticeSeen = Meter_NoticeText(noticeOf);
    return OsReplaceFault::None;
}

TEST_F(GbrFireVentExportTest, TheNoticeNamesTheStepFileWhileItIsWritten)
{
    // The notice sits on the main window.
    UiClass mainClass{"FireNoticeMain", Ui_DefWindowProc, 0, 0, 0x000000u};
    Ui_RegisterClass(&mainClass);
    WsWindowBlock window{};
    WsWindowBlock* kept = w->window;
    window.mainWindow = Ui_CreateWindow("FireNoticeMain", "Main", kWsOverlappedWindow, 0, 0, 800, 600, nullptr, 0, nullptr);
    ASSERT_NE(window.mainWindow, nullptr);
    w->window = &window;
    noticeSeen.clear();
    noticeOf = w;
    Os_SetReplaceFaultHookForTests(watchNotice);
    ASSERT_EQ(exportPanel(dir_.file("shown.gbr")), 0);
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_NE(noticeSeen.find("shown.s01"), std::string::npos) << noticeSeen;
    EXPECT_EQ(noticeSeen.find(dir_.path()), std::string::npos) << noticeSeen;
    EXPECT_EQ(Meter_NoticeText(w), "");
    Ui_DestroyWindow(window.mainWindow);
    w->window = kept;
}

} // namespace fire_step_test
