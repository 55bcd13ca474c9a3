// The NC export writer: number formats, the tool block, link chains, and files that read back
// to the same hits in every dialect.
#include "nc_files_fixture.h"

#include <cstdlib>
#include <fstream>

#include "core/ws_blocks.h"
#include "model/marker_point.h"
#include "ncdata/nc_mill_tab.h"
#include "nc/files/nc_writer.h"
#include "nc/files/sm_read.h"
#include "platform/ui/ui_msgbox.h"

namespace {

struct Dialect {
    const char* name;
    int32_t format; // 5 Excellon, 6 SM1000, 7 SM3000
    int32_t units, zeros, intDigits, decDigits;
    int32_t incremental, modal, decimals, version;
};

std::vector<Dialect> dialects()
{
    return {
        {"InchLeadingZerosKept", 5, 0, 1, 2, 4, 0, 1, 0, 1},
        {"InchTrailingZerosKept", 5, 0, 0, 2, 4, 0, 1, 0, 1},
        {"InchNoZerosOmitted", 5, 0, 2, 2, 4, 0, 1, 0, 1},
        {"InchFiveDecimals", 5, 0, 0, 2, 5, 0, 1, 0, 1},
        {"MetricLeadingZerosKept", 5, 1, 1, 3, 3, 0, 1, 0, 1},
        {"MetricTrailingZerosKept", 5, 1, 0, 3, 3, 0, 1, 0, 1},
        {"MetricNoZerosNonModal", 5, 1, 2, 3, 3, 0, 0, 0, 1},
        {"InchDecimalPoints", 5, 0, 1, 2, 4, 0, 1, 1, 1},
        {"MetricDecimalPoints", 5, 1, 0, 3, 3, 0, 1, 1, 1},
        {"InchIncremental", 5, 0, 0, 2, 4, 1, 1, 0, 1},
        {"MachineVersionThree", 5, 0, 1, 2, 4, 0, 1, 0, 3},
        {"Sm1000", 6, 1, 0, 3, 2, 0, 1, 0, 1},
        {"Sm3000", 7, 1, 0, 3, 3, 0, 1, 0, 1},
        {"Sm3000Incremental", 7, 1, 0, 3, 3, 1, 1, 0, 1},
    };
}

class NcRoundTripTest : public NcFilesTest, public testing::WithParamInterface<Dialect> {
protected:
    // Two drill tools and hits on a grid every format can hold (0.05 inch, 1.27 mm).
    void makeDrills()
    {
        constexpr int32_t g = 635000;
        NcTool* a = NcTool_GetOrAddToolBySize(table_, Mm(0.8), kNcTypeDrill);
        NcTool* b = NcTool_GetOrAddToolBySize(table_, Mm(1.2), kNcTypeDrill);
        ASSERT_TRUE(a && b);
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, a->number, 0));
        for (auto p : {std::pair<int32_t, int32_t>{g, 2 * g}, {-3 * g, 7 * g}, {40 * g, 25 * g}, {41 * g, 25 * g}})
            Nc_AddPoint(e, kNcHit, p.first, p.second);
        NcElement* f = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, b->number, 0));
        Nc_AddPoint(f, kNcHit, 3 * g, -2 * g);
        Nc_AddPoint(f, kNcHit, 3 * g, 10 * g);
    }
};

std::vector<std::pair<int32_t, int32_t>> hitsOf(const Layer* layer)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill)
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                out.emplace_back(p->x, p->y);
    return out;
}

TEST_P(NcRoundTripTest, ExportedHitsReadBackWithinOneUnit)
{
    const Dialect& d = GetParam();
    makeDrills();
    WsSettings* s = w_->settings;
    s->machineType[1] = d.format;
    s->machineUnit[1] = d.units;
    s->machineZeros[1] = d.zeros;
    s->machineIntDigits[1] = d.intDigits;
    s->machineDecDigits[1] = d.decDigits;
    s->machineMode[1] = d.incremental;
    s->exportModal[1] = d.modal;
    s->excellonVersion[0] = d.version;
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    o.decimals = d.decimals;
    NcExportResult result;
    const std::string text = NcWriter_Write(w_, layer_, o, &result);
    ASSERT_FALSE(text.empty());

    Layer* back = Layer_GetOrCreate(w_->layers, 4);
    back->type = 21;
    if (!back->ncElements)
        back->ncElements = Node_NewList();
    NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Back");
    back->ncTable = table;
    NcTextSource source(text.data(), text.size());
    NcImportReport report;
    int r;
    if (d.format == 5) {
        int32_t code = kExcFormat2;
        r = Exc_ImportSource(w_, back, 3, table, back->ncElements, 1, source, &code, &report);
    } else {
        r = Sm_ImportSource(w_, back, 3, table, back->ncElements, 1, source, &report);
    }
    ASSERT_EQ(r, 0) << text;
    const auto want = hitsOf(layer_), got = hitsOf(back);
    ASSERT_EQ(got.size(), want.size()) << text;
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_LE(std::abs(got[k].first - want[k].first), 1) << k << "\n" << text;
        EXPECT_LE(std::abs(got[k].second - want[k].second), 1) << k << "\n" << text;
    }
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Dialects, NcRoundTripTest, testing::ValuesIn(dialects()),
                         [](const testing::TestParamInfo<Dialect>& info) { return std::string(info.param.name); });

TEST(NcWriterFormat, ZeroModesOfACoordinate)
{
    NcExportOptions o; // 2.4 inch
    o.zeros = 1;
    EXPECT_EQ(NcWriter_FormatCoord(o, Inch(0.5)), "005");
    o.zeros = 0;
    EXPECT_EQ(NcWriter_FormatCoord(o, Inch(0.5)), "5000");
    o.zeros = 2;
    EXPECT_EQ(NcWriter_FormatCoord(o, Inch(0.5)), "005000");
    EXPECT_EQ(NcWriter_FormatCoord(o, Inch(-0.5)), "-005000");
    o.zeros = 1;
    EXPECT_EQ(NcWriter_FormatCoord(o, 0), "0");
    o.decimals = 1;
    EXPECT_EQ(NcWriter_FormatCoord(o, Inch(0.5)), "0.5000");
}

TEST(NcWriterFormat, SnappedValueIsWhatTheReaderReads)
{
    NcExportOptions o;
    o.zeros = 1;
    // 0.00005 inch lies between two 2.4 steps: written and read back as one whole step.
    EXPECT_EQ(NcWriter_Snap(o, 635), 1270);
    EXPECT_EQ(NcWriter_Snap(o, Inch(1.2345)), Inch(1.2345));
}

TEST_F(NcFilesTest, ToolBlockSizesSpeedsAndEndOfHeader)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeDrill);
    t->rpm = 125000;
    t->maxHits = 300;
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    Nc_AddPoint(e, kNcHit, Inch(1), Inch(1));
    NcExportOptions o;
    o.plunge = o.retract = 0;
    const std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(text.find("M48\nINCH,LZ\nVER,1\nFMAT,2\nT01C0.04S125.000H300\nDETECT,ON\nATC,ON\n%\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("T01\nX01Y01\nM30\n"), std::string::npos) << text;
}

// The header's unit line is the unit and the zeros alone (INCH,LZ; METRIC,TZ; METRIC), as the
// program's own reader and gerbv take it; it had the digits after them (INCH,LZ,00.0000), which
// the format settings of the export say. Any digits and decimal point make the same line.
TEST_F(NcFilesTest, HeaderUnitLineIsTheUnitAndTheZerosAlone)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Mm(0.8), kNcTypeDrill);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Mm(1), Mm(1));
    struct Row {
        int32_t units, zeros, intDigits, decDigits, decimals;
        const char* line;
    };
    for (const Row& row : {Row {0, 1, 2, 4, 0, "INCH,LZ"}, Row {0, 0, 2, 4, 0, "INCH,TZ"}, Row {0, 2, 3, 5, 0, "INCH"},
                           Row {1, 1, 3, 3, 0, "METRIC,LZ"}, Row {1, 0, 4, 4, 0, "METRIC,TZ"},
                           Row {1, 2, 3, 3, 1, "METRIC"}}) {
        NcExportOptions o;
        o.units = row.units, o.zeros = row.zeros, o.intDigits = row.intDigits, o.decDigits = row.decDigits;
        o.decimals = row.decimals;
        const std::string text = NcWriter_Write(w_, layer_, o, nullptr);
        EXPECT_EQ(text.rfind("M48\n" + std::string(row.line) + "\nVER,1\n", 0), 0u) << text;
    }
}

// Metric data written 3.3 with leading zeros reads back the same whatever the reader's settings:
// the METRIC line sets the reader to 3.3 millimetres.
TEST_F(NcFilesTest, MetricHeaderReadsBackWhateverTheSettings)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Mm(0.8), kNcTypeDrill);
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    Nc_AddPoint(e, kNcHit, Mm(12.5), Mm(7.25));
    NcExportOptions o;
    o.units = 1;
    o.intDigits = 3;
    o.decDigits = 3;
    const std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(text.find("\nMETRIC,LZ\n"), std::string::npos) << text;
    Nc_FreeElementList(w_, layer_, &layer_->ncElements);
    layer_->ncElements = Node_NewList();
    w_->settings->machineUnit[1] = 0; // the reader set to 2.4 inch
    w_->settings->machineIntDigits[1] = 2;
    w_->settings->machineDecDigits[1] = 4;
    ASSERT_EQ(readExcellon(text), 0);
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(hits()[0].substr(hits()[0].find(' ')), " " + std::to_string(Mm(12.5)) + "," + std::to_string(Mm(7.25)));
}

TEST_F(NcFilesTest, LinkChainThatRunsInACircleIsWrittenOnceAndReported)
{
    NcTool* a = NcTool_GetOrAddToolBySize(table_, Inch(0.02), kNcTypeDrill);
    NcTool* b = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    NcTool* c = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeDrill);
    // a -> b -> c -> b: the chain from a never ends.
    a->linkTool = b->number;
    b->linkTool = c->number;
    c->linkTool = b->number;
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, a->number, 0));
    Nc_AddPoint(e, kNcHit, Inch(1), Inch(1));
    NcExportResult result;
    const std::string text = NcWriter_Write(w_, layer_, NcExportOptions {}, &result);
    EXPECT_NE(text.find("\n1/2/3\n"), std::string::npos) << text;
    EXPECT_EQ(result.linkCycleTool, a->id);
    ASSERT_EQ(result.notices.size(), 1u);
}

TEST_F(NcFilesTest, PureLinkCircleIsReportedToo)
{
    NcTool* a = NcTool_GetOrAddToolBySize(table_, Inch(0.02), kNcTypeDrill);
    NcTool* b = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    a->linkTool = b->number;
    b->linkTool = a->number;
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, a->number, 0));
    Nc_AddPoint(e, kNcHit, Inch(1), Inch(1));
    NcExportResult result;
    const std::string text = NcWriter_Write(w_, layer_, NcExportOptions {}, &result);
    EXPECT_NE(text.find("\n1/2\n"), std::string::npos) << text;
    EXPECT_NE(result.linkCycleTool, 0);
}

TEST_F(NcFilesTest, DrillSlotTextAndRoutReadBack)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeEither);
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillSlot, t->number, 0));
    slot->values.body[0] = Inch(1);
    slot->values.body[1] = Inch(1);
    slot->values.body[2] = Inch(1.5);
    slot->values.body[3] = Inch(1);
    NcElement* text = Nc_AppendElement(layer_, Nc_NewElement(kNcDrilledText, t->number, 0));
    text->values.body[0] = Inch(2);
    text->values.body[1] = Inch(2);
    Nc_SetElementText(text, "REV A");
    NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, t->number, 0));
    Nc_AddPoint(rout, kNcPoint, Inch(3), Inch(3));
    Nc_AddArcPoint(rout, Inch(4), Inch(3), Inch(4), Inch(3.5), 0);
    Nc_AddPoint(rout, kNcPoint, Inch(4), Inch(4));
    NcExportOptions o;
    o.output = kNcOutputBoth;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);

    Layer* back = Layer_GetOrCreate(w_->layers, 4);
    back->type = 21;
    NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Back");
    NcTextSource source(file.data(), file.size());
    int32_t code = kExcFormat2;
    ASSERT_EQ(Exc_ImportSource(w_, back, 2, table, back->ncElements, 1, source, &code, nullptr), 0);
    std::vector<int32_t> types;
    for (NcElement* e = Nc_FirstElement(back->ncElements); e; e = e->next)
        types.push_back(e->type);
    EXPECT_EQ(types, (std::vector<int32_t>{kNcDrillSlot, kNcDrilledText, kNcMillPath})) << file;
    NcElement* e = Nc_FirstElement(back->ncElements);
    EXPECT_EQ(e->values.body[2], Inch(1.5));
    ASSERT_NE(e->next->text, nullptr);
    EXPECT_STREQ(e->next->text, "REV A");
    const std::vector<std::string> pts = pathPoints(e->next->next);
    ASSERT_EQ(pts.size(), 3u) << file;
    EXPECT_EQ(pts[1], "A " + std::to_string(Inch(4)) + "," + std::to_string(Inch(3)) + " c" + std::to_string(Inch(4)) +
                          "," + std::to_string(Inch(3.5)) + " ccw");
}

} // namespace

namespace {

TEST_F(NcFilesTest, IncludedHeaderAndToolLinesOfUsedToolsOnly)
{
    const std::string header = testing::TempDir() + "nc_header.txt", tools = testing::TempDir() + "nc_tools.txt";
    std::ofstream(header) << ";shop header\nINCH,LZ\n";
    std::ofstream(tools) << ";tools\nT01C0.0200\nT02C0.0300\nT03C0.0400\n";
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    t->id = 7;
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    Nc_AddPoint(e, kNcHit, Inch(1), Inch(1));
    NcExportOptions o;
    o.generateHeader = o.generateTools = 0;
    o.headerFile = header;
    o.toolFile = tools;
    o.passThrough = 2; // by size: T02 becomes the tool's id
    std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(text.substr(0, text.find("\nT07\n")), "M48\n;shop header\nINCH,LZ\n;tools\nT07C0.0300\n%") << text;
    o.passThrough = 1; // by id: no listed line has id 7
    text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(text.find("C0.0300"), std::string::npos) << text;
    NcExportResult result;
    o.headerFile = testing::TempDir() + "missing_header.txt";
    text = NcWriter_Write(w_, layer_, o, &result);
    EXPECT_EQ(text.substr(0, 4), "M48\n");
    ASSERT_FALSE(result.notices.empty());
    EXPECT_NE(result.notices[0].find("missing_header.txt"), std::string::npos);
    std::remove(header.c_str());
    std::remove(tools.c_str());
}

} // namespace

namespace {

// A straight move after an arc names G01 again: without it the reader took the move as another
// arc of the last radius.
TEST_F(NcFilesTest, StraightMoveAfterAnArcReadsBackStraight)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeMill);
    NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, t->number, 0));
    Nc_AddPoint(rout, kNcPoint, Inch(1), Inch(1));
    Nc_AddArcPoint(rout, Inch(1.5), Inch(1), Inch(1.5), Inch(1.1), 0);
    Nc_AddPoint(rout, kNcPoint, Inch(1.5), Inch(1.2));
    Nc_AddPoint(rout, kNcPoint, Inch(1), Inch(1.2));
    NcExportOptions o;
    o.output = kNcOutputMill;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(file.find("G03Y012A001\nG01X01\n"), std::string::npos) << file;
}

} // namespace

namespace {

// SM files have no drill slots: the slot goes as the hits made from it, after the user's OK.
TEST_F(NcFilesTest, SmExportAsksAboutADrillSlotAndWritesItsHits)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Mm(1), kNcTypeDrill);
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcDrillSlot, t->number, 0));
    slot->values.body[2] = Mm(3);
    WsSettings* s = w_->settings;
    s->machineType[1] = 7;
    s->machineUnit[1] = 1;
    s->machineZeros[1] = 0;
    s->machineIntDigits[1] = s->machineDecDigits[1] = 3;
    const std::string out = testing::TempDir() + "nc_slot.nc";
    UiResponder_AnswerBox("*", kIdCancel);
    EXPECT_EQ(NcExport_WriteLayer(w_, layer_->number, out.c_str(), 1, 0, 0), 12);
    EXPECT_FALSE(std::ifstream(out).good());
    UiResponder_Clear();
    ASSERT_EQ(NcExport_WriteLayer(w_, layer_->number, out.c_str(), 1, 0, 0), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("X0Y0T1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("X3000\n"), std::string::npos) << text;
    std::remove(out.c_str());
}

} // namespace

namespace {

// The tooling origin: a drill-origin marker (or else the enabled origin offset) is written as G93
// after the header with the points as they are, or subtracted from every point when the Excellon
// tooling-offset option is on; a mill-origin marker leaves drill output alone.
TEST_F(NcFilesTest, ToolingOriginIsWrittenAsG93OrSubtracted)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0));
    Nc_AddPoint(e, kNcHit, Inch(3), Inch(4));
    WsSettings* s = w_->settings;
    s->machineType[1] = 5;
    s->machineUnit[1] = 0;
    s->machineZeros[1] = 1;
    s->machineIntDigits[1] = 2;
    s->machineDecDigits[1] = 4;

    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    EXPECT_EQ(o.g93, 0);
    std::string text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(text.find("G93"), std::string::npos) << text;

    s->machineOffsets[1] = WsMachineOffset{1, Inch(0.5), Inch(0.25)};
    o = NcExport_OptionsFromSettings(w_, 1);
    EXPECT_EQ(o.g93, 1);
    text = NcWriter_Write(w_, layer_, o, nullptr);
    const size_t g93 = text.find("\nG93X005Y0025\n"), end = text.find("\n%\n"), hit = text.find("X03Y04");
    EXPECT_NE(g93, std::string::npos) << text;
    EXPECT_LT(end, g93) << text;
    EXPECT_LT(g93, hit) << text;

    // The marker of the output's kind wins over the stored offset; a mill marker is not drill's.
    WsMarkerList& markers = w_->markers[kEditorCam];
    Mark_Add(&markers, 2, -1, 0, Inch(9), Inch(9));
    Mark_Add(&markers, 3, -1, 0, Inch(1), Inch(2));
    o = NcExport_OptionsFromSettings(w_, 1);
    EXPECT_EQ(o.g93X, Inch(1));
    EXPECT_EQ(o.g93Y, Inch(2));
    EXPECT_EQ(NcExport_OptionsFromSettings(w_, 2).g93X, Inch(9));

    s->excellonOffset[0] = 1;
    o = NcExport_OptionsFromSettings(w_, 1);
    EXPECT_EQ(o.g93, 0);
    text = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_EQ(text.find("G93"), std::string::npos) << text;
    EXPECT_NE(text.find("X02Y02"), std::string::npos) << text;
    Mark_FreeList(&markers);
}

} // namespace

namespace {

// An arc of no radius (its start on its centre) split itself for ever at its middle and
// overflowed the stack: it is written as the straight move to its end, and the rout reads back.
struct ZeroRadiusCase {
    const char* name;
    const char* file;  // read as an Excellon rout file
    int32_t format;    // written as 5 Excellon, 7 SM3000
};

class ZeroRadiusArcTest : public NcFilesTest, public testing::WithParamInterface<ZeroRadiusCase> {};

TEST_P(ZeroRadiusArcTest, ArcWithoutRadiusIsWrittenAsAStraightMove)
{
    const ZeroRadiusCase& c = GetParam();
    ASSERT_EQ(readExcellon(c.file, 2), 0);
    NcExportOptions o;
    o.output = kNcOutputMill;
    o.format = c.format;
    o.units = c.format == 5 ? 0 : 1;
    o.zeros = c.format == 5 ? 1 : 0;
    o.intDigits = c.format == 5 ? 2 : 3;
    o.decDigits = c.format == 5 ? 4 : 3;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    // The move, then the end of the path: no arc line between.
    EXPECT_NE(file.find(c.format == 5 ? "G01X02Y02\nM16\n" : "X50800Y50800G01\nX50800Y50800T0\n"), std::string::npos)
        << file;
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ZeroRadiusArcTest,
    testing::Values(ZeroRadiusCase {"CentreOffsetsZero", "M48\nINCH,TZ\nT1C0.04\n%\nT1\nG00X1.0Y1.0\nM15\nG03X2.0Y2.0I0J0\nM16\nM30\n", 5},
                    ZeroRadiusCase {"CentreOffsetsZeroSm", "M48\nINCH,TZ\nT1C0.04\n%\nT1\nG00X1.0Y1.0\nM15\nG03X2.0Y2.0I0J0\nM16\nM30\n", 7},
                    ZeroRadiusCase {"RadiusZeroBackToTheStart", "M48\nINCH,TZ\nT1C0.04\n%\nT1\nG00X1.0Y1.0\nM15\nG01X2.0Y2.0\nG03X2.0Y2.0A0\nM16\nM30\n", 5}),
    [](const testing::TestParamInfo<ZeroRadiusCase>& info) { return std::string(info.param.name); });

// A mill circle of radius 0 milled as two arcs did the same.
TEST_F(NcFilesTest, MillCircleOfNoRadiusEnds)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.04), kNcTypeMill);
    NcElement* circle = Nc_AppendElement(layer_, Nc_NewElement(kNcMillCircle, t->number, 0));
    circle->values.body[0] = Inch(1);
    circle->values.body[1] = Inch(1);
    circle->values.body[2] = 0;
    circle->values.body[3] = 1;
    NcExportOptions o;
    o.output = kNcOutputMill;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(file.find("M15\nG01X01Y01\nM16\n"), std::string::npos) << file;
}

} // namespace

namespace {

// A drill file's rout-mode slot, drilled slot and hits on a tool T0 that its header defines: the
// drill output writes them all, and reading it back gives the same holes and slots.
TEST_F(NcFilesTest, DrillOutputKeepsRoutSlotsAndTheHitsOfToolZero)
{
    ASSERT_EQ(readExcellonFixture("rout_slot_and_t0.drl"), 0);
    const std::vector<std::string> wantHits = {hit(0, Mm(10), Mm(10)), hit(1, Mm(20), Mm(10)), hit(2, Mm(40), Mm(10))};
    ASSERT_EQ(hits(), wantHits) << "the T0 hit is drilled with the header's T0";
    ASSERT_EQ(elements(kNcMillPath).size(), 1u);
    const std::vector<std::string> wantPath = pathPoints(elements(kNcMillPath)[0]);

    WsSettings* s = w_->settings;
    s->machineUnit[1] = 1, s->machineZeros[1] = 0, s->machineIntDigits[1] = 3, s->machineDecDigits[1] = 3;
    NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
    ASSERT_EQ(o.output, kNcOutputDrill);
    NcExportResult result;
    const std::string file = NcWriter_Write(w_, layer_, o, &result);
    EXPECT_EQ(file.find("T00"), std::string::npos) << file;
    EXPECT_NE(file.find("T03C0.5"), std::string::npos) << "tool 0 under the first free id\n" << file;

    layer_ = Layer_GetOrCreate(w_->layers, 4);
    layer_->type = 21;
    if (!layer_->ncElements)
        layer_->ncElements = Node_NewList();
    table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Back");
    layer_->ncTable = table_;
    ASSERT_EQ(readExcellon(file), 0) << file;
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(20), Mm(10)), hit(2, Mm(40), Mm(10)), hit(3, Mm(10), Mm(10))}))
        << file;
    ASSERT_EQ(elements(kNcDrillSlot).size(), 1u) << file;
    const int32_t* b = elements(kNcDrillSlot)[0]->values.body;
    EXPECT_EQ(std::vector<int32_t>(b, b + 4), (std::vector<int32_t>{Mm(21), Mm(11), Mm(24), Mm(11)}));
    ASSERT_EQ(elements(kNcMillPath).size(), 1u) << file;
    EXPECT_EQ(pathPoints(elements(kNcMillPath)[0]), wantPath);
    const NcTool* rout = NcTool_FindTool(table_, elements(kNcMillPath)[0]->tool);
    ASSERT_NE(rout, nullptr);
    EXPECT_EQ(rout->id, 2) << "the rout keeps its drill bit";
}

// The mill output's tool line carries the compensation index where the id does not say it: mill
// tool 3 with index 3 is T03, with index 5 T0305, tool 20 with none T2020; the drill output of a
// drill bit's rout never does (a drill file's reader takes the number whole).
TEST_F(NcFilesTest, MillToolLineCarriesTheCompensationIndexOnlyInMillOutput)
{
    struct Row {
        int32_t id, index;
        const char* line;
    };
    for (const Row& row : {Row {3, 3, "T03"}, Row {3, 5, "T0305"}, Row {20, 0, "T2020"}}) {
        Nc_FreeElementList(w_, layer_, &layer_->ncElements);
        layer_->ncElements = Node_NewList();
        NcTool* mill = NcTool_GetOrAddToolBySize(table_, Mm(1) + row.id, kNcTypeMill);
        ASSERT_NE(mill, nullptr);
        mill->id = row.id;
        NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
        rout->values.compIndex = row.index;
        Nc_AddPoint(rout, kNcPoint, Mm(1), Mm(1));
        Nc_AddPoint(rout, kNcPoint, Mm(5), Mm(1));
        NcExportOptions o;
        o.output = kNcOutputMill;
        const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
        EXPECT_NE(file.find("\n" + std::string(row.line) + "\n"), std::string::npos) << row.line << "\n" << file;
        mill->type = kNcTypeDrill;
        o.output = kNcOutputDrill;
        const std::string drill = NcWriter_Write(w_, layer_, o, nullptr);
        EXPECT_NE(drill.find("\nT" + std::string(row.id < 10 ? "0" : "") + std::to_string(row.id) + "\nG00"),
                  std::string::npos)
            << drill;
        mill->type = kNcTypeMill;
    }
}

// A rout of a Mill tool stays out of the drill output; the mill output has it.
TEST_F(NcFilesTest, RoutOfAMillToolIsNoDrillOutput)
{
    NcTool* mill = NcTool_GetOrAddToolBySize(table_, Mm(2), kNcTypeMill);
    ASSERT_NE(mill, nullptr);
    mill->type = kNcTypeMill;
    NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
    Nc_AddPoint(rout, kNcPoint, Mm(1), Mm(1));
    Nc_AddPoint(rout, kNcPoint, Mm(5), Mm(1));
    NcExportOptions o;
    EXPECT_EQ(NcWriter_Write(w_, layer_, o, nullptr).find("M15"), std::string::npos);
    o.output = kNcOutputMill;
    EXPECT_NE(NcWriter_Write(w_, layer_, o, nullptr).find("M15"), std::string::npos);
}

// Mill elements switch the machine to milling silently: two routs of one tool in the mill output
// have no drilling mode (G05) between them, nor anywhere else.
TEST_F(NcFilesTest, RoutsAfterARoutStayInMillingMode)
{
    NcTool* mill = NcTool_GetOrAddToolBySize(table_, Mm(2), kNcTypeMill);
    ASSERT_NE(mill, nullptr);
    for (int32_t y : {Mm(1), Mm(3)}) {
        NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
        Nc_AddPoint(rout, kNcPoint, Mm(1), y);
        Nc_AddPoint(rout, kNcPoint, Mm(5), y);
    }
    NcExportOptions o;
    o.output = kNcOutputMill;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    const size_t first = file.find("M15");
    ASSERT_NE(first, std::string::npos) << file;
    EXPECT_NE(file.find("M15", first + 1), std::string::npos) << "both routs\n" << file;
    EXPECT_EQ(file.find("G05"), std::string::npos) << file;
}

} // namespace

namespace {

// A mill path goes out as its output list: left compensation writes the edge the tool cuts, and
// a break tab splits the rout into two sub-paths, the tool lifted over the gap (tool 0.1 inch
// plus tab 0.1 inch). Before, the nominal list went out whole and the tab was routed through.
TEST_F(NcFilesTest, MillPathIsWrittenAsItsOutputListOneSubPathPerRun)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.1), kNcTypeMill);
    MillTab* tab = MillTab_AddNumbered(w_, MillTab_List(w_));
    tab->style = kMillTabBreak;
    tab->tabSize = Inch(0.1);
    tab->toolSize = Inch(0.1);
    NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, t->number, 0));
    rout->values.compSide = 1;
    Nc_AddPoint(rout, kNcPoint, Inch(1), Inch(1));
    Nc_AddPoint(rout, kNcTab, Inch(2), Inch(1))->tab = tab->number;
    Nc_AddPoint(rout, kNcPoint, Inch(3), Inch(1));
    NcExportOptions o;
    o.output = kNcOutputMill;
    o.zeros = 2; // every digit
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    const std::string body = file.substr(file.find("\nT01\n") + 5);
    EXPECT_EQ(body, "G00X010000Y010000\nG41\nM15\nG01X019000\nM16\nG40\n"
                    "G00X021000Y010000\nG41\nM15\nG01X030000\nM16\nG40\nM30\n")
        << file;
}

} // namespace

namespace {

// A full circle (an arc back to its start) goes as two half circles either way round; clockwise,
// it went as one arc of no chord, which a reader cannot place.
TEST_F(NcFilesTest, FullCircleIsWrittenAsTwoHalvesEitherWayRound)
{
    NcTool* t = NcTool_GetOrAddToolBySize(table_, Inch(0.1), kNcTypeMill);
    for (int cw : {0, 1}) {
        SCOPED_TRACE(cw);
        Nc_FreeElementList(w_, layer_, &layer_->ncElements);
        layer_->ncElements = Node_NewList();
        NcElement* rout = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, t->number, 0));
        Nc_AddArcPoint(rout, Inch(2), Inch(1), Inch(1.5), Inch(1), cw);
        Nc_AddPoint(rout, kNcPoint, Inch(2), Inch(1));
        NcExportOptions o;
        o.output = kNcOutputMill;
        o.zeros = 2;
        const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
        const std::string g = cw ? "G02" : "G03";
        EXPECT_NE(file.find("M15\n" + g + "X010000A005000\n" + g + "X020000A005000\nM16\n"),
                  std::string::npos)
            << file;
    }
}

} // namespace
