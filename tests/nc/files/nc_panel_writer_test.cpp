// The NC export of a panel: the board's elements once per step-and-repeat image through the
// image's placement, or once as a step-and-repeat pattern that the readers copy to every image;
// the panel's own elements once; stops and messages with the element they follow; and the tool
// report beside an export with included tool descriptions.
#include "nc_files_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "dispatch/cmd_command.h"
#include "model/model_services.h"
#include "nc/files/nc_import_ops.h"
#include "nc/files/nc_writer.h"
#include "nc/files/sm_read.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

struct PanelDialect {
    const char* name;
    int32_t format; // 5 Excellon, 7 SM3000
    int32_t units, zeros, intDigits, decDigits;
    int32_t incremental, modal;
};

std::vector<PanelDialect> panelDialects()
{
    return {
        {"ExcellonInchLeadingZerosKept", 5, 0, 1, 2, 4, 0, 1},
        {"ExcellonMetricNoZerosNonModal", 5, 1, 2, 3, 3, 0, 0},
        {"ExcellonInchIncremental", 5, 0, 0, 2, 4, 1, 1},
        {"Sm3000Metric", 7, 1, 0, 3, 3, 0, 1},
        {"Sm3000MetricIncremental", 7, 1, 0, 3, 3, 1, 1},
        {"Sm1000Metric", 6, 1, 0, 3, 3, 0, 1},
    };
}

class NcPanelTest : public NcFilesTest {
protected:
    void SetUp() override
    {
        PnlData_RegisterServices();
        NcFilesTest::SetUp();
        panel_ = Pnl_Create(w_);
        ASSERT_NE(panel_, nullptr);
    }

    void useFormat(int32_t format, int32_t units, int32_t zeros, int32_t intDigits, int32_t decDigits,
                   int32_t incremental = 0, int32_t modal = 1)
    {
        WsSettings* s = w_->settings;
        s->machineType[1] = format;
        s->machineUnit[1] = units;
        s->machineZeros[1] = zeros;
        s->machineIntDigits[1] = intDigits;
        s->machineDecDigits[1] = decDigits;
        s->machineMode[1] = incremental;
        s->exportModal[1] = modal;
    }

    // A board of two drill tools (hits on a 1 mil grid, so every format holds them exactly) with
    // its origin away from 0, 0, on a panel of 2 x 2 images, one of them turned by 90 degrees and
    // one by 180.
    void makeBoardOnPanel()
    {
        Dsn_Of(w_)->originX = Inch(0.1);
        Dsn_Of(w_)->originY = Inch(0.2);
        a_ = NcTool_GetOrAddToolBySize(table_, Inch(0.02), kNcTypeDrill);
        b_ = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeDrill);
        ASSERT_TRUE(a_ && b_);
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, a_->number, 0));
        Nc_AddPoint(e, kNcHit, Inch(0.5), Inch(0.25));
        Nc_AddPoint(e, kNcHit, Inch(1.25), Inch(0.75));
        Nc_AddPoint(e, kNcHit, Inch(0.125), Inch(1.5));
        NcElement* f = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, b_->number, 0));
        Nc_AddPoint(f, kNcHit, Inch(2), Inch(0.5));
        Pnl_AddImage(panel_, Inch(1), Inch(1), 0.0);
        Pnl_AddImage(panel_, Inch(1), Inch(5), 90.0);
        Pnl_AddImage(panel_, Inch(6), Inch(1), 0.0);
        Pnl_AddImage(panel_, Inch(6), Inch(5), 180.0);
    }

    // "T<id> x,y" of every board hit placed by every image, sorted.
    std::vector<std::string> placedHits() const
    {
        std::vector<std::string> out;
        for (const PanelImage* i = Pnl_GetFirstImage(panel_); i; i = i->next)
            for (NcElement* e = Nc_FirstBoardElement(layer_->ncElements); e; e = Nc_NextBoardElement(e))
                for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                    GeomPoint q {p->x, p->y};
                    Pnl_ImageMapPoint(w_, i, &q);
                    out.push_back(hit(NcTool_FindTool(table_, e->tool)->id, q.x, q.y));
                }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The file read back into a fresh layer: its hits as "T<id> x,y", sorted.
    std::vector<std::string> readBack(const std::string& text, int32_t format)
    {
        Layer* back = Layer_GetOrCreate(w_->layers, 10 + backCount_);
        back->type = 21;
        if (!back->ncElements)
            back->ncElements = Node_NewList();
        NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 10 + backCount_, kNcTypeEither, "Back");
        ++backCount_;
        back->ncTable = table;
        lastBackTable_ = table;
        NcTextSource source(text.data(), text.size());
        NcImportReport report;
        int32_t code = kExcFormat2;
        const int r = format == 5 ? Exc_ImportSource(w_, back, 3, table, back->ncElements, 1, source, &code, &report)
                                  : Sm_ImportSource(w_, back, 3, table, back->ncElements, 1, source, &report);
        EXPECT_EQ(r, 0) << text;
        std::vector<std::string> out;
        for (NcElement* e = Nc_FirstElement(back->ncElements); e; e = e->next)
            if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)
                for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    out.push_back(hit(NcTool_FindTool(table, e->tool)->id, p->x, p->y));
        std::sort(out.begin(), out.end());
        return out;
    }

    PanelContext* panel_ = nullptr;
    NcTool* a_ = nullptr;
    NcTool* b_ = nullptr;
    int backCount_ = 0;
    NcToolTable* lastBackTable_ = nullptr;
};

class NcPanelDialectTest : public NcPanelTest, public testing::WithParamInterface<PanelDialect> {};

// Image by image and as a pattern, the file reads back to the board's hits placed by every image.
TEST_P(NcPanelDialectTest, EveryImageGetsTheBoardHitsItPlaces)
{
    const PanelDialect& d = GetParam();
    makeBoardOnPanel();
    useFormat(d.format, d.units, d.zeros, d.intDigits, d.decDigits, d.incremental, d.modal);
    const std::vector<std::string> want = placedHits();
    ASSERT_EQ(want.size(), 16u);

    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    o.panel = 1;
    o.useStepRepeat = 0;
    NcExportResult flat;
    const std::string flatText = NcWriter_Write(w_, layer_, o, &flat);
    EXPECT_EQ(flat.images, 4);
    EXPECT_EQ(flat.pattern, 0);
    EXPECT_EQ(readBack(flatText, d.format), want) << flatText;

    o.useStepRepeat = 1;
    NcExportResult pattern;
    const std::string patternText = NcWriter_Write(w_, layer_, o, &pattern);
    EXPECT_EQ(pattern.pattern, 1);
    EXPECT_EQ(readBack(patternText, d.format), want) << patternText;
    if (d.format == 5) {
        EXPECT_NE(patternText.find("\nM25\n"), std::string::npos) << patternText;
        EXPECT_NE(patternText.find("\nM01\n"), std::string::npos) << patternText;
        EXPECT_NE(patternText.find("M70M90\n"), std::string::npos) << patternText; // the image turned by 90
        EXPECT_NE(patternText.find("\nM02\nM08\n"), std::string::npos) << patternText;
    } else {
        EXPECT_NE(patternText.find("\nXYM50M30\n"), std::string::npos) << patternText;
        EXPECT_NE(patternText.find("M31"), std::string::npos) << patternText;
        EXPECT_NE(patternText.find("M60\n"), std::string::npos) << patternText;
    }
    EXPECT_LT(patternText.size(), flatText.size());
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, NcPanelDialectTest, testing::ValuesIn(panelDialects()),
                         [](const testing::TestParamInfo<PanelDialect>& info) { return std::string(info.param.name); });

// gerbv as a second opinion on a panel file: it reads the file image by image (it has no
// step-and-repeat patterns) and writes the holes it saw as a drill file of its own, which reads
// back to the hits every image places. Skipped, never passed, without gerbv.
TEST_F(NcPanelTest, GerbvReadsThePanelFileToTheSameHits)
{
    std::string gerbv;
    const char* path = getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; gerbv.empty() && std::getline(folders, folder, ':');)
        if (!folder.empty() && Path_Exists((folder + "/gerbv").c_str()))
            gerbv = folder + "/gerbv";
    if (gerbv.empty())
        GTEST_SKIP() << "gerbv is not installed; tools/install-deps.sh installs it";
    makeBoardOnPanel();
    useFormat(5, 0, 1, 2, 4);
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    o.panel = 1;
    o.useStepRepeat = 0;
    TempDir dir;
    const std::string ours = dir.file("panel.drl"), theirs = dir.file("gerbv.drl");
    std::ofstream(ours) << NcWriter_Write(w_, layer_, o, nullptr);
    const char* argv[] = {gerbv.c_str(), "-x", "drill", "-o", theirs.c_str(), ours.c_str(), nullptr};
    ASSERT_EQ(Os_RunProgram(argv, dir.path().c_str(), dir.file("stdout.txt").c_str()), 0);
    std::ifstream in(theirs);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // gerbv numbers the tools its own way: the holes are compared by size.
    auto bySize = [&](std::vector<std::string> hits, const NcToolTable* table) {
        for (std::string& h : hits) {
            const size_t blank = h.find(' ');
            const int id = std::stoi(h.substr(1, blank - 1));
            for (const NcTool* t = table->first; t; t = t->next)
                if (t->id == id)
                    h = std::to_string(t->size / 12700) + "mil" + h.substr(blank);
        }
        std::sort(hits.begin(), hits.end());
        return hits;
    };
    const std::vector<std::string> got = readBack(text, 5);
    EXPECT_EQ(bySize(got, lastBackTable_), bySize(placedHits(), table_)) << text;
}

// Rout data goes the same way: a mill path with an arc, a mill circle and a mill slot, read back from the pattern
// form, lie where the image-by-image form puts them, in the turned image too.
class NcRoutPanelTest : public NcPanelTest, public testing::WithParamInterface<int32_t> {};

TEST_P(NcRoutPanelTest, RoutPatternReadsBackAsTheImageByImageForm)
{
    const int32_t format = GetParam();
    useFormat(5, 0, 1, 2, 4);
    w_->settings->machineType[2] = format;
    w_->settings->machineUnit[2] = format == 5 ? 0 : 1;
    w_->settings->machineZeros[2] = format == 5 ? 1 : 0;
    w_->settings->machineIntDigits[2] = format == 5 ? 2 : 3;
    w_->settings->machineDecDigits[2] = format == 5 ? 4 : 3;
    w_->settings->includeDrills = 0;
    NcTool* m = NcTool_GetOrAddToolBySize(table_, Inch(0.093), kNcTypeMill);
    NcElement* path = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, m->number, 0));
    Nc_AddPoint(path, kNcPoint, 0, 0);
    Nc_AddPoint(path, kNcPoint, Inch(1), 0);
    Nc_AddArcPoint(path, Inch(1), 0, Inch(1), Inch(0.5), 0);
    Nc_AddPoint(path, kNcPoint, Inch(1), Inch(1));
    m->feedRate = 21166666;
    NcElement* circle = Nc_AppendElement(layer_, Nc_NewElement(kNcMillCircle, m->number, 0));
    circle->values.body[0] = Inch(0.6);
    circle->values.body[1] = Inch(0.4);
    circle->values.body[2] = Inch(0.1);
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillSlot, m->number, 0));
    slot->values.body[0] = Inch(0.2);
    slot->values.body[2] = Inch(0.2);
    slot->values.body[3] = Inch(0.8);
    Pnl_AddImage(panel_, Inch(1), Inch(1), 0.0);
    Pnl_AddImage(panel_, Inch(4), Inch(1), 90.0);
    auto readRout = [&](const std::string& text) {
        Layer* back = Layer_GetOrCreate(w_->layers, 20 + backCount_);
        back->type = 21;
        if (!back->ncElements)
            back->ncElements = Node_NewList();
        NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 20 + backCount_, kNcTypeEither, "Rout");
        ++backCount_;
        back->ncTable = table;
        NcTextSource source(text.data(), text.size());
        int32_t code = kExcFormat2;
        const int r = format == 5 ? Exc_ImportSource(w_, back, 2, table, back->ncElements, 1, source, &code, nullptr)
                                  : Sm_ImportSource(w_, back, 2, table, back->ncElements, 1, source, nullptr);
        EXPECT_EQ(r, 0) << text;
        std::vector<std::string> out;
        for (NcElement* e = Nc_FirstElement(back->ncElements); e; e = e->next) {
            std::string item = std::to_string(e->type);
            for (const std::string& p : pathPoints(e))
                item += " " + p;
            for (int k = 0; k < 5; ++k)
                item += " " + std::to_string(e->values.body[k]);
            out.push_back(item);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 2);
    o.panel = 1;
    o.useStepRepeat = 0;
    const std::string flat = NcWriter_Write(w_, layer_, o, nullptr);
    o.useStepRepeat = 1;
    NcExportResult result;
    const std::string pattern = NcWriter_Write(w_, layer_, o, &result);
    EXPECT_EQ(result.pattern, 1);
    const std::vector<std::string> want = readRout(flat);
    EXPECT_EQ(want.size(), 6u) << flat;
    EXPECT_EQ(readRout(pattern), want) << pattern;
}

INSTANTIATE_TEST_SUITE_P(Formats, NcRoutPanelTest, testing::Values(5, 7));

// Without the panel flag, or without images, the board is written alone and the panel's own
// elements are left out; with images the panel's elements of a tool are written once, as they
// are, those before the tool's first board element first.
TEST_F(NcPanelTest, PanelElementsGoOnceAndOnlyWithImages)
{
    useFormat(5, 0, 1, 2, 4, 0, 0);
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    NcElement* early = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 1));
    Nc_AddPoint(early, kNcHit, Inch(0.2), Inch(0.2));
    NcElement* board = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    Nc_AddPoint(board, kNcHit, Inch(1), Inch(1));
    NcElement* late = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 1));
    Nc_AddPoint(late, kNcHit, Inch(9), Inch(9));

    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    o.panel = 1;
    std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(readBack(text, 5), (std::vector<std::string> {hit(t->id, Inch(1), Inch(1))})) << "no images: " << text;

    Pnl_AddImage(panel_, Inch(2), 0, 0.0);
    Pnl_AddImage(panel_, Inch(4), 0, 0.0);
    o.panel = 0;
    text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(readBack(text, 5), (std::vector<std::string> {hit(t->id, Inch(1), Inch(1))})) << "board only: " << text;

    o.panel = 1;
    o.useStepRepeat = 0;
    text = NcWriter_Write(w_, layer_, o, nullptr);
    const size_t first = text.find("X002Y002"), image1 = text.find("X03Y01"), image2 = text.find("X05Y01"),
                 last = text.find("X09Y09");
    EXPECT_LT(first, image1) << text;
    EXPECT_LT(image1, image2) << text;
    EXPECT_LT(image2, last) << text;
    EXPECT_NE(last, std::string::npos) << text;
    EXPECT_EQ(readBack(text, 5).size(), 4u) << text;
}

// A pattern holds the board alone: the panel's own hits of the tool, written just before it, are
// neither copied nor dropped with the pattern.
TEST_F(NcPanelTest, PatternLeavesThePanelHitsBeforeItAlone)
{
    for (int32_t format : {5, 7}) {
        SCOPED_TRACE(format);
        useFormat(format, 1, 0, 3, 3);
        NcTool* t = NcTool_GetOrAddToolBySize(table_, Mm(1), kNcTypeDrill);
        if (!Pnl_GetFirstImage(panel_)) {
            Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 1)), kNcHit, Mm(1), Mm(2));
            Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Mm(5), Mm(5));
            Pnl_AddImage(panel_, Mm(10), 0, 0.0);
            Pnl_AddImage(panel_, Mm(30), 0, 0.0);
        }
        NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
        o.panel = 1;
        NcExportResult result;
        const std::string text = NcWriter_Write(w_, layer_, o, &result);
        EXPECT_EQ(result.pattern, 1);
        std::vector<std::string> want = {hit(t->id, Mm(1), Mm(2)), hit(t->id, Mm(15), Mm(5)), hit(t->id, Mm(35), Mm(5))};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(readBack(text, format), want) << text;
    }
}

// The images run in the order of the step-and-repeat setting: pattern 1 takes the columns from
// left to right and each from the bottom up, pattern 4 the rows from the top down.
TEST_F(NcPanelTest, ImagesRunInTheStepAndRepeatOrder)
{
    useFormat(5, 0, 1, 2, 4, 0, 0);
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, 0, 0);
    Pnl_AddImage(panel_, Inch(1), Inch(1), 0.0); // bottom left
    Pnl_AddImage(panel_, Inch(3), Inch(3), 0.0); // top right
    Pnl_AddImage(panel_, Inch(1), Inch(3), 0.0); // top left
    Pnl_AddImage(panel_, Inch(3), Inch(1), 0.0); // bottom right
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    EXPECT_EQ(o.srOrder, 1);
    EXPECT_EQ(o.useStepRepeat, 1);
    o.panel = 1;
    o.useStepRepeat = 0;
    auto order = [&](int32_t pattern) {
        o.srOrder = pattern;
        const std::string text = NcWriter_Write(w_, layer_, o, nullptr);
        std::string hits;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("X", 0) == 0)
                hits += l + " ";
        return hits;
    };
    EXPECT_EQ(order(1), "X01Y01 X01Y03 X03Y01 X03Y03 ");
    EXPECT_EQ(order(4), "X01Y03 X03Y03 X01Y01 X03Y01 ");
    EXPECT_EQ(order(7), "X03Y01 X01Y01 X03Y03 X01Y03 ");
}

// The two step-and-repeat statements store the order and the pattern switch; a macro's drill
// export then writes the panel by them.
TEST_F(NcPanelTest, StepAndRepeatStatementsSteerTheMacroExport)
{
    NcImport_RegisterOps();
    makeBoardOnPanel();
    useFormat(5, 0, 1, 2, 4, 0, 0);
    EXPECT_EQ(Cmd_RunOp(w_, 10797, 4, 0, 0, 0, 0, nullptr), 1);  // nc_exp_nc_SR_order@
    EXPECT_EQ(Cmd_RunOp(w_, 10798, 0, 0, 0, 0, 0, nullptr), 1);  // nc_exp_nc_use_SR@
    EXPECT_EQ(Cmd_RunOp(w_, 10797, -2, 0, 0, 0, 0, nullptr), 0); // unchanged
    EXPECT_EQ(w_->settings->ncStepRepeat[0], 4);
    EXPECT_EQ(w_->settings->ncStepRepeat[1], 0);
    TempDir dir;
    const std::string out = dir.file("panel.drl");
    ASSERT_EQ(Cmd_RunOp(w_, 10182, layer_->number, 0, 0, 0, 0, out.c_str()), 1); // drill_out@
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("M25"), std::string::npos) << text;
    EXPECT_EQ(readBack(text, 5), placedHits()) << text;
    // Pattern 4 starts with the top row from the left: the image at (1, 5) turned by 90 degrees
    // places the first hit (0.5, 0.25) at (0.95, 5.4).
    const size_t first = text.find("\nT01\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.compare(first + 5, 10, "X0095Y054\n"), 0) << text;
}

// An image turned by an angle that no step-and-repeat code says is written image by image, even
// with the pattern option on.
TEST_F(NcPanelTest, ImageAtAnOddAngleIsWrittenImageByImage)
{
    useFormat(5, 0, 1, 2, 4);
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Inch(1), 0);
    Pnl_AddImage(panel_, 0, 0, 0.0);
    Pnl_AddImage(panel_, Inch(5), 0, 45.0);
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    o.panel = 1;
    NcExportResult result;
    const std::string text = NcWriter_Write(w_, layer_, o, &result);
    EXPECT_EQ(result.pattern, 0);
    EXPECT_EQ(text.find("M25"), std::string::npos) << text;
    const std::vector<std::string> got = readBack(text, 5);
    ASSERT_EQ(got.size(), 2u) << text;
    EXPECT_EQ(got[0], hit(t->id, Inch(1), 0));
    // 1 inch turned by 45 degrees, on the file's grid of 0.0001 inch.
    EXPECT_EQ(got[1], hit(t->id, Inch(5.7071), Inch(0.7071))) << text;
}

// Stops and messages travel with the element before them: a stop after a drill path is drilling's,
// one after a mill path is not.
TEST_F(NcPanelTest, StopsAndMessagesGoWithTheElementBeforeThem)
{
    useFormat(5, 0, 1, 2, 4);
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    NcTool* m = NcTool_GetOrAddToolBySize(table_, Inch(0.093), kNcTypeMill);
    NcElement* message = Nc_AppendElement(layer_, Nc_NewElement(kNcOperatorMessage, 0, 0));
    Nc_SetElementText(message, "CHECK PINS");
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Inch(1), Inch(1));
    NcElement* stop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    stop->values.body[0] = Inch(2);
    stop->values.body[1] = Inch(3);
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillSlot, m->number, 0));
    slot->values.body[2] = Inch(1);
    NcElement* millStop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    millStop->values.body[0] = Inch(7);
    const std::string text = NcWriter_Write(w_, layer_, NcExport_OptionsFromSettings(w_, 1), nullptr);
    const size_t said = text.find("M47,\"CHECK PINS\""), drilled = text.find("X01Y01"), stopped = text.find("M06X02Y03");
    EXPECT_NE(said, std::string::npos) << text;
    EXPECT_LT(said, drilled) << text;
    EXPECT_LT(drilled, stopped) << text;
    EXPECT_NE(stopped, std::string::npos) << text;
    EXPECT_EQ(text.find("M06X07"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nF", text.find("\n%\n")), std::string::npos) << "a stop sets no feed: " << text;
}

// Centre offsets of an arc follow the points when the tooling origin is taken off them.
TEST_F(NcPanelTest, ArcCentreOffsetsFollowTheToolingOrigin)
{
    NcTool* m = NcTool_GetOrAddToolBySize(table_, Inch(0.093), kNcTypeMill);
    NcElement* path = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, m->number, 0));
    Nc_AddArcPoint(path, Inch(2), Inch(1), Inch(1), Inch(1), 0);
    Nc_AddPoint(path, kNcPoint, Inch(1), Inch(2));
    NcExportOptions o;
    o.output = kNcOutputMill;
    o.zeros = 1;
    o.arcForm = 1;
    o.toolingX = Inch(0.5);
    o.toolingY = Inch(0.25);
    const std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    // From (1.5, 0.75) to (0.5, 1.75) about (0.5, 0.75): I 1, J 0.
    EXPECT_NE(text.find("G03X005Y0175I01J0"), std::string::npos) << text;
}

// Included tool descriptions: a mill output with drills takes the drill output's file first (its
// drill tools), then its own (its mill tools); an SM file holds them between "$" lines.
TEST_F(NcPanelTest, IncludedToolDescriptionsOfBothOutputs)
{
    TempDir dir;
    const std::string drills = dir.file("drills.txt"), mills = dir.file("mills.txt");
    std::ofstream(drills) << "T01C0.04\nT05C0.9\n";
    std::ofstream(mills) << "T01C0.04\nT02C0.093\n";
    NcTool* d = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeDrill);
    NcTool* m = NcTool_GetOrAddToolBySize(table_, Inch(0.093), kNcTypeMill);
    ASSERT_EQ(d->id, 1);
    ASSERT_EQ(m->id, 2);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, d->number, 0)), kNcHit, Inch(1), Inch(1));
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillSlot, m->number, 0));
    slot->values.body[2] = Inch(1);
    WsSettings* s = w_->settings;
    s->machineType[2] = 5;
    s->includeDrills = 1;
    s->generateTools[1] = 0;
    s->parseTools[0] = s->parseTools[1] = 1;
    std::snprintf(s->drillToolsFile, sizeof s->drillToolsFile, "%s", drills.c_str());
    std::snprintf(s->millToolsFile, sizeof s->millToolsFile, "%s", mills.c_str());
    const NcExportOptions o = NcExport_OptionsFromSettings(w_, 2);
    ASSERT_EQ(o.output, kNcOutputBoth);
    std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(text.find("\nT01C0.04\nT02C0.093\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("T05"), std::string::npos) << text;

    s->machineType[1] = 7;
    s->generateTools[0] = 0;
    std::ofstream(drills) << "T01D100\n";
    text = NcWriter_Write(w_, layer_, NcExport_OptionsFromSettings(w_, 1), nullptr);
    EXPECT_NE(text.find("\n$\nT01D100\n$\n"), std::string::npos) << text;
}

// The report of an export with included tool descriptions, as a fixture.
TEST_F(NcPanelTest, ToolReportTextMatchesTheFixture)
{
    const std::string got = NcExport_ToolReportText("/jobs/board.drl", "/jobs/tools.txt", 0,
                                                     {{1, Inch(0.015)}, {2, Inch(0.04)}, {12, Inch(0.125)}});
    std::ifstream in(Test_DataPath("/nc/tool_report.txt"));
    ASSERT_TRUE(in.good());
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, want);
    EXPECT_NE(NcExport_ToolReportText("b.drl", "t.txt", 1, {{3, Mm(0.8)}}).find("\n 3          0.800\n"),
              std::string::npos);
}

// The export writes the report beside itself (never over itself) when the tool descriptions are
// included and no macro runs; generated tool descriptions make none.
TEST_F(NcPanelTest, ToolReportIsWrittenBesideTheExport)
{
    Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1007 ? ".err" : ".drl"; };
    useFormat(5, 0, 1, 2, 4);
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeDrill);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Inch(1), Inch(1));
    TempDir dir;
    const std::string tools = dir.file("tools.txt");
    std::ofstream(tools) << "T01C0.04\nT02C0.05\n";
    WsSettings* s = w_->settings;
    const std::string exported = dir.file("board.drl");

    ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, exported.c_str(), 1, 0, 0), 0);
    EXPECT_FALSE(Path_Exists(dir.file("board.err").c_str())) << "generated tool descriptions";

    s->generateTools[0] = 0;
    std::snprintf(s->drillToolsFile, sizeof s->drillToolsFile, "%s", tools.c_str());
    ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, exported.c_str(), 1, 0, 0), 0);
    std::ifstream in(dir.file("board.err"));
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(report, NcExport_ToolReportText(exported.c_str(), tools.c_str(), 0, {{t->id, Inch(0.04)}}));

    const std::string sameName = dir.file("job.err");
    ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, sameName.c_str(), 1, 0, 0), 0);
    std::ifstream written(sameName);
    const std::string file((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.rfind("M48", 0), 0u) << "the export keeps its file: " << file;
    EXPECT_TRUE(Path_Exists(dir.file("job.err.err").c_str()));

    ASSERT_NE(w_->command, nullptr);
    w_->command->busy = 1; // a macro runs: no report
    ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, dir.file("macro.drl").c_str(), 1, 0, 0), 0);
    w_->command->busy = 0;
    EXPECT_TRUE(Path_Exists(dir.file("macro.drl").c_str()));
    EXPECT_FALSE(Path_Exists(dir.file("macro.err").c_str()));
}

} // namespace
