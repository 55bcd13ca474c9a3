// The Excellon reader over files as today's CAD tools write them, and the edge cases of its
// header, body and format detection.
#include <sys/stat.h>

#include <cstdio>

#include "nc_files_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/msg_catalog.h"
#include "nc/files/nc_build.h"
#include "nc/files/nc_writer.h"
#include "support/test_paths.h"
#include "nc/files/sm_read.h"

namespace {

struct WriterCase {
    const char* name;
    const char* text;
    std::vector<std::string> tools; // id:size
    std::vector<std::pair<int, std::pair<int32_t, int32_t>>> hits;
    int slots;     // drill slots
    int millPaths; // routed slots
};

std::vector<WriterCase> writerCases()
{
    return {
        {"KicadMetricDecimal",
         "M48\n; DRILL file {KiCad 7.0.8} date 2024-01-01\n; FORMAT={-:-/ absolute / metric / decimal}\n"
         "; #@! TF.CreationDate,2024-01-01T10:00:00\nFMAT,2\nMETRIC\n"
         "; #@! TA.AperFunction,Plated,PTH,ViaDrill\nT1C0.300\n"
         "; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nT2C1.000\n%\nG90\nG05\nT1\n"
         "X100.0Y-50.0\nX102.54Y-50.0\nT2\nX110.0Y-60.0\nT0\nM30\n",
         {"1:150000", "2:500000"},
         {{1, {Mm(100), Mm(-50)}}, {1, {Mm(102.54), Mm(-50)}}, {2, {Mm(110), Mm(-60)}}},
         0,
         0},
        {"KicadRoutedOvalSlot",
         "M48\nMETRIC\nT1C0.800\n%\nG90\nG05\nT1\nG00X10.0Y10.0\nM15\nG01X12.0Y10.0\nM16\nG05\nX20.0Y20.0\nM30\n",
         {"1:400000"},
         {{1, {Mm(20), Mm(20)}}},
         0,
         1},
        {"AltiumInchLeadingZerosFiveDecimals",
         "M48\n;Layer_Color=9474304\n;FILE_FORMAT=2:5\nINCH,LZ\n;TYPE=PLATED\nT1F00S00C0.01181\n"
         "T2F00S00C0.03937\n%\nT01\nX0125Y01\nT02\nX02Y0055\nX0225Y0055G85X0275Y0055\nM30\n",
         {"1:149987", "2:499999"},
         {{1, {Inch(1.25), Inch(1.0)}}, {2, {Inch(2.0), Inch(0.55)}}},
         1,
         0},
        {"AltiumMetricDecimalPoints",
         "M48\n;FILE_FORMAT=4:4\nMETRIC,LZ\nT1F00S00C0.3000\n%\nT01\nX25.4Y12.7\nM30\n",
         {"1:150000"},
         {{1, {Mm(25.4), Mm(12.7)}}},
         0,
         0},
        {"EagleInchNoZerosWord",
         "%\nM48\nM72\nT01C0.0236\nT02C0.0354\n%\nT01\nX13750Y10000\nX16250Y10000\nT02\nX5000Y5000\nM30\n",
         {"1:299720", "2:449580"},
         {{1, {Inch(1.375), Inch(1.0)}}, {1, {Inch(1.625), Inch(1.0)}}, {2, {Inch(0.5), Inch(0.5)}}},
         0,
         0},
        {"AllegroStyleCommentHeaderLeadingZeros",
         "M48\n;LEADER: 12\n;HEADER:\n;CODE  : ASCII\n;DESTINATION: NC DRILL\n"
         ";T1 Holesize 1. = 12.000000 Tolerance = +2.000000/-2.000000 PLATED MILS Quantity = 2\n"
         "T1C0.012\n%\nG90\nT1\nX002500Y005000\nX007500Y005000\nM30\n",
         {"1:152400"},
         {{1, {Inch(0.25), Inch(0.5)}}, {1, {Inch(0.75), Inch(0.5)}}},
         0,
         0},
        {"MetricTrailingZerosIntegers",
         "M48\nMETRIC,TZ\nT1C1.0\n%\nT1\nX12500Y-3000\nM30\n",
         {"1:500000"},
         {{1, {Mm(12.5), Mm(-3)}}},
         0,
         0},
        {"MetricFormatPatternInUnitLine",
         "M48\nMETRIC,LZ,000.000\nT1C0.6\n%\nT1\nX0125Y0031\nM30\n",
         {"1:300000"},
         {{1, {Mm(12.5), Mm(3.1)}}},
         0,
         0},
        // The digit pattern may give one integer digit (and up to six of each); seven are no pattern,
        // which leaves the unit's own 3.3 digits.
        {"MetricFormatPatternOfOneIntegerDigit",
         "M48\nMETRIC,LZ,0.000\nT1C0.6\n%\nT1\nX1250Y0310\nM30\n",
         {"1:300000"},
         {{1, {Mm(1.25), Mm(0.31)}}},
         0,
         0},
        {"MetricFormatPatternOfFiveDecimals",
         "M48\nMETRIC,LZ,00.00000\nT1C0.6\n%\nT1\nX1250000Y0310000\nM30\n",
         {"1:300000"},
         {{1, {Mm(12.5), Mm(3.1)}}},
         0,
         0},
        {"MetricFormatPatternOfSixAndSixDigits",
         "M48\nMETRIC,LZ,000000.000000\nT1C0.6\n%\nT1\nX000012500000Y0000031\nM30\n",
         {"1:300000"},
         {{1, {Mm(12.5), Mm(3.1)}}},
         0,
         0},
        {"MetricFormatPatternOfSevenIntegerDigitsIsNone",
         "M48\nMETRIC,LZ,0000000.000\nT1C0.6\n%\nT1\nX0125Y0031\nM30\n",
         {"1:300000"},
         {{1, {Mm(12.5), Mm(3.1)}}},
         0,
         0},
        {"NoHeaderSettingsFormat",
         "T1\nX012500Y010000\nX1Y2\nM30\n",
         {"1:0"},
         {{1, {Inch(1.25), Inch(1.0)}}, {1, {Inch(10.0), Inch(20.0)}}},
         0,
         0},
    };
}

class ExcWriterTest : public NcFilesTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(ExcWriterTest, ToolTableHitsAndSlotsAsWritten)
{
    const WriterCase& c = GetParam();
    NcImportReport report;
    ASSERT_EQ(readExcellon(c.text, 3, &report), 0);
    EXPECT_EQ(tools(), c.tools);
    std::vector<std::string> expected;
    for (const auto& h : c.hits)
        expected.push_back(hit(h.first, h.second.first, h.second.second));
    EXPECT_EQ(hits(), expected);
    EXPECT_EQ(static_cast<int>(elements(kNcDrillSlot).size()), c.slots);
    EXPECT_EQ(static_cast<int>(elements(kNcMillPath).size()), c.millPaths);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no question expected";
}

INSTANTIATE_TEST_SUITE_P(Writers, ExcWriterTest, testing::ValuesIn(writerCases()),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST_F(NcFilesTest, DrilledSlotRunsFromTheFirstPairToTheSecond)
{
    ASSERT_EQ(readExcellon("M48\nINCH,LZ\nT1C0.04\n%\nT1\nX0225Y0055G85X0275Y0055\nM30\n"), 0);
    auto slots = elements(kNcDrillSlot);
    ASSERT_EQ(slots.size(), 1u);
    const int32_t* b = slots[0]->values.body;
    EXPECT_EQ(std::vector<int32_t>(b, b + 4), (std::vector<int32_t>{Inch(2.25), Inch(0.55), Inch(2.75), Inch(0.55)}));
    EXPECT_TRUE(hits().empty());
}

// A slot's start and end both carry the G92 origin; a coordinate the G92 block leaves out keeps
// its value from the last G92 block.
struct SlotOriginCase {
    const char* name;
    const char* body;
    std::vector<int32_t> slot; // start x, y, end x, y
};

TEST_F(NcFilesTest, DrilledSlotStartAndEndCarryTheOrigin)
{
    const SlotOriginCase cases[] = {
        {"NoOrigin", "X0225Y0055G85X0275Y0055\n", {Inch(2.25), Inch(0.55), Inch(2.75), Inch(0.55)}},
        {"G92Origin", "G92X01Y005\nX0225Y0055G85X0275Y0055\n",
         {Inch(3.25), Inch(1.05), Inch(3.75), Inch(1.05)}},
        {"G92KeepsMissingY", "G92X01Y005\nG92X02\nX0225Y0055G85X0275Y0065\n",
         {Inch(4.25), Inch(1.05), Inch(4.75), Inch(1.15)}},
    };
    size_t read = 0; // each file adds its slot to the layer
    for (const SlotOriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(readExcellon(std::string("M48\nINCH,LZ\nT1C0.04\n%\nT1\n") + c.body + "M30\n"), 0);
        auto slots = elements(kNcDrillSlot);
        ASSERT_EQ(slots.size(), ++read);
        const int32_t* b = slots.back()->values.body;
        EXPECT_EQ(std::vector<int32_t>(b, b + 4), c.slot);
    }
}

TEST_F(NcFilesTest, RoutedSlotWithArcsBecomesOneMillPath)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.0394\n%\nT1\nG00X1.0Y1.0\nM15\nG01X1.5Y1.0\nG03X1.5Y1.2A0.1\n"
                           "G01X1.0Y1.2\nG03X1.0Y1.0A0.1\nM16\nG05\nM30\n"),
              0);
    auto paths = elements(kNcMillPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(pathPoints(paths[0]),
              (std::vector<std::string>{
                  "P " + std::to_string(Inch(1)) + "," + std::to_string(Inch(1)),
                  "A " + std::to_string(Inch(1.5)) + "," + std::to_string(Inch(1)) + " c" + std::to_string(Inch(1.5)) +
                      "," + std::to_string(Inch(1.1)) + " ccw",
                  "P " + std::to_string(Inch(1.5)) + "," + std::to_string(Inch(1.2)),
                  "A " + std::to_string(Inch(1)) + "," + std::to_string(Inch(1.2)) + " c" + std::to_string(Inch(1)) +
                      "," + std::to_string(Inch(1.1)) + " ccw",
                  "P " + std::to_string(Inch(1)) + "," + std::to_string(Inch(1)),
              }));
}

TEST_F(NcFilesTest, VersionThreeMakesClockwiseArcsCounterClockwise)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nVER,3\nT1C0.0394\n%\nT1\nG00X1.0Y1.0\nM15\nG02X1.2Y1.0A0.1\nM16\nM30\n", 2),
              0);
    auto paths = elements(kNcMillPath);
    ASSERT_EQ(paths.size(), 1u);
    NcPoint* arc = Nc_GetElementFirstPoint(paths[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->kind, kNcArc);
    EXPECT_EQ(arc->clockwise, 0);
}

TEST_F(NcFilesTest, MillPathWithOnlyItsStartDisappears)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.0394\n%\nT1\nG00X1.0Y1.0\nM15\nM16\nM30\n", 2), 0);
    EXPECT_TRUE(elements(kNcMillPath).empty());
}

TEST_F(NcFilesTest, RepeatWordAddsHitsStepByStep)
{
    // 2.4 inch, leading zeros omitted: X100 is 0.01 inch.
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT1\nX1000Y2000\nR3X100\nM30\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(0.1), Inch(0.2)), hit(1, Inch(0.11), Inch(0.2)),
                                                hit(1, Inch(0.12), Inch(0.2)), hit(1, Inch(0.13), Inch(0.2))}));
}

TEST_F(NcFilesTest, DrilledTextTakesTheNextPosition)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT1\nM97,ab\nX1000Y2000\nM30\n"), 0);
    auto texts = elements(kNcDrilledText);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_NE(texts[0]->text, nullptr);
    EXPECT_STREQ(texts[0]->text, "AB");
    EXPECT_EQ(texts[0]->values.body[0], Inch(0.1));
    EXPECT_EQ(texts[0]->values.body[1], Inch(0.2));
    EXPECT_TRUE(hits().empty());
}

TEST_F(NcFilesTest, EndOfProgramIsTheLastLineRead)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT1\nX1000Y1000\nM30\nX2000Y2000\n"), 0);
    EXPECT_EQ(hits().size(), 1u);
}

// A hit on the line of the end of the program was dropped with the line.
TEST_F(NcFilesTest, HitOnTheEndOfProgramLineIsDrilled)
{
    ASSERT_EQ(readExcellonFixture("hit_on_end_line.drl"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(0.1), Inch(0.1)), hit(1, Inch(0.2), Inch(0.2))}));
}

// A header without a unit, the unit statement (M71) at the start of the body: the tools of the
// header were sized in inches, 25.4 times too large.
TEST_F(NcFilesTest, UnitStatementAtTheStartOfTheBodySizesTheHeadersTools)
{
    ASSERT_EQ(readExcellonFixture("metric_switch_in_body.drl"), 0);
    NcTool* t1 = NcTool_FindToolById(table_, kNcTypeDrill, 1);
    NcTool* t2 = NcTool_FindToolById(table_, kNcTypeDrill, 2);
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->size, Mm(0.8));
    EXPECT_EQ(t2->size, Mm(1.0));
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(10), Mm(5)), hit(2, Mm(20), Mm(5))}));
}

// The header alone, without a map to record tools in (as the format detection reads it): its tool
// lines, link chains and their ends are read after its unit, and only measured.
TEST(ExcHeader, ToolLinesWithoutAMapAreMeasuredInTheHeadersUnit)
{
    const std::string text = "M48\nT1C0.8\nT2C0.6\n1/2\n/\nCP,1,0.1\nMETRIC,TZ\n%\nT1\nX1.0Y1.0\nM30\n";
    NcTextSource source(text.data(), text.size());
    ExcHeader h;
    ASSERT_EQ(Exc_ReadHeader(nullptr, nullptr, 3, &h, source), 1);
    EXPECT_EQ(h.format.unit, kNcFileMm);
    EXPECT_EQ(h.minToolSize, Mm(0.6)) << "sized in millimetres, given after the tools";
}

// A placement list read as a drill file gave a hole per part without a word: a file with no
// header that never chooses a tool is read, and the report says it may be no drill file.
TEST_F(NcFilesTest, FileWithoutHeaderOrToolIsReportedAsMaybeNoDrillFile)
{
    NcImportReport report;
    ASSERT_EQ(readExcellonFixture("placement_list.txt", 3, &report), 0);
    ASSERT_FALSE(hits().empty());
    ASSERT_EQ(report.notices.size(), 1u) << ::testing::PrintToString(report.notices);
    EXPECT_NE(report.notices[0].find(std::to_string(hits().size()) + " holes"), std::string::npos) << report.notices[0];
    NcImportReport drill;
    ASSERT_EQ(readExcellon("T1C0.8\nX1.0Y1.0\nM30\n", 3, &drill), 0);
    EXPECT_TRUE(drill.notices.empty()) << "a headerless drill file that chooses its tool";
}

TEST_F(NcFilesTest, MetricSettingsWithInchLeadingZerosFillOnTheRight)
{
    w_->settings->machineUnit[1] = 1;
    w_->settings->machineIntDigits[1] = 3;
    w_->settings->machineDecDigits[1] = 3;
    ASSERT_EQ(readExcellon("M48\nINCH,LZ\nT1C0.02\n%\nT1\nX0125Y01250\nM30\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1.25), Inch(1.25))}));
}

TEST_F(NcFilesTest, MillToolNumberCarriesTheCompensationIndex)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT0105\nG00X1.0Y1.0\nM15\nG01X2.0Y1.0\nM16\nM30\n", 2), 0);
    auto paths = elements(kNcMillPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->values.compIndex, 5);
    EXPECT_EQ(NcTool_FindTool(table_, paths[0]->tool)->id, 1);
}

TEST_F(NcFilesTest, DrillToolNumberIsTakenWhole)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\n%\nT0105\nX1000Y1000\nM30\n"), 0);
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(hits()[0].substr(0, 4), "T105");
}

TEST_F(NcFilesTest, ToolWordsInAnyOrderAndSpindleSpeeds)
{
    ASSERT_EQ(readExcellon("M48\nINCH,LZ\nT3S65F200B100C0.0315H500\nT4C0.04S125.0\n%\nT3\nX01Y01\nM30\n"), 0);
    NcTool* t3 = NcTool_FindToolById(table_, kNcTypeDrill, 3);
    NcTool* t4 = NcTool_FindToolById(table_, kNcTypeDrill, 4);
    ASSERT_NE(t3, nullptr);
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t3->size, Inch(0.0315));
    EXPECT_EQ(t3->rpm, 65000);
    EXPECT_EQ(t3->maxHits, 500);
    EXPECT_EQ(t3->inFeed, 200 * 1000 / 60 * 12700);
    EXPECT_EQ(t4->rpm, 12500000);
    // A rate of any length saturates (its product with the unit factor overflowed).
    ASSERT_EQ(readExcellon("M48\nINCH,LZ\nT5C0.02F55555555555555000B55555555555555000\n%\nT5\nX01Y01\nM30\n"), 0);
    NcTool* t5 = NcTool_FindToolById(table_, kNcTypeDrill, 5);
    ASSERT_NE(t5, nullptr);
    EXPECT_EQ(t5->inFeed, 715000000) << "the units limit";
}

TEST_F(NcFilesTest, LinkChainsAndCompensationValuesOfTheHeader)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\nT2C0.03\nT3C0.04\n1/2/3\nCP,5,0.01\n%\nM30\n", 2), 0);
    NcTool* t1 = NcTool_FindToolById(table_, kNcTypeMill, 1);
    NcTool* t2 = NcTool_FindToolById(table_, kNcTypeMill, 2);
    NcTool* t3 = NcTool_FindToolById(table_, kNcTypeMill, 3);
    ASSERT_TRUE(t1 && t2 && t3);
    EXPECT_EQ(t1->linkTool, t2->number);
    EXPECT_EQ(t2->linkTool, t3->number);
    EXPECT_EQ(t3->linkTool, 0);
    EXPECT_EQ(table_->useComp, 1);
    EXPECT_EQ(NcTool_CompValue(table_, 5), Inch(0.01));
}

TEST_F(NcFilesTest, TrailingCommentOfABodyLineIsNoWord)
{
    ASSERT_EQ(readExcellon("M48\nMETRIC\nT1C0.3\n%\nT1 ;via drills\nX1.0Y1.0 ;X9.0Y9.0\nM30\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(1), Mm(1))}));
}

TEST_F(NcFilesTest, BodyUnitSwitchKeepsNumbersTheirSize)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nM71\nX25400Y25400\nM30\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Mm(25.4), Mm(25.4))}));
}

TEST_F(NcFilesTest, IncrementalCoordinatesAccumulate)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nICI,ON\nT1C0.02\n%\nT1\nX10000Y10000\nX5000\nY-2500\nM30\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Inch(1.5), Inch(1)),
                                                hit(1, Inch(1.5), Inch(0.75))}));
}

TEST_F(NcFilesTest, DipPatternBetweenTwoPoints)
{
    // Rows along y: the points are exactly a row spacing (300 mil) apart in x.
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.03\n%\nT1\nG81\nX10000Y10000\nX13000Y10000\nM30\n"), 0);
    auto h = hits();
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(h[1], hit(1, Inch(1.0), Inch(1.1)));
    EXPECT_EQ(h[8], hit(1, Inch(1.3), Inch(1.0)));
}

TEST_F(NcFilesTest, EightPinCircleWaitsForASecondDistinctPoint)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.03\n%\nT1\nG83\nX10000Y10000\nX10000Y10000\nX12000Y10000\nM30\n"),
              0);
    auto h = hits();
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h[0], hit(1, Inch(1.0), Inch(1.0)));
    EXPECT_EQ(h[1], hit(1, Inch(1.2), Inch(1.0)));
}

TEST_F(NcFilesTest, DrillCircleDiameterFromItsXWord)
{
    ASSERT_EQ(readExcellon("M48\nMETRIC,TZ\nT1C0.5\n%\nT1\nX10000Y10000G84X5000\nM30\n"), 0);
    auto circles = elements(kNcDrillCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->values.body[0], Mm(10));
    EXPECT_EQ(circles[0]->values.body[2], Mm(2.5));
}

TEST_F(NcFilesTest, TruncatedFileKeepsWhatWasRead)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nX200"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Inch(0.02), Inch(1))}));
}

TEST_F(NcFilesTest, HeaderThatRunsToTheEndReadsNoBody)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\nX10000Y10000\n"), 0);
    EXPECT_TRUE(hits().empty());
}

TEST_F(NcFilesTest, MissingFileIsReportedAndChangesNothing)
{
    NcImportReport report;
    int32_t code = kExcFormat2;
    EXPECT_EQ(Exc_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, "/nonexistent/drill.drl", &code, &report), 1);
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_NE(report.notices[0].find("/nonexistent/drill.drl"), std::string::npos);
    EXPECT_EQ(table_->first, nullptr);
}

// The fault: a FIFO blocked the open for ever and /dev/zero made the reader spin. Both are
// refused at the open, as a file that cannot be opened, by the Excellon and the SM readers.
TEST_F(NcFilesTest, PipeOrDeviceIsRefusedAtTheOpen)
{
    const std::string fifo = ::testing::TempDir() + "nc_fifo.drl";
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* path : {fifo.c_str(), "/dev/zero"}) {
        NcImportReport report;
        int32_t code = kExcFormat2;
        EXPECT_EQ(Exc_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, path, &code, &report), 1) << path;
        ASSERT_EQ(report.notices.size(), 1u) << path;
        EXPECT_NE(report.notices[0].find(path), std::string::npos);
        NcImportReport sm;
        EXPECT_EQ(Sm_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, path, &sm), 1) << path;
        EXPECT_EQ(sm.notices.size(), 1u) << path;
        int kind = 0, units = 0, zeros = 0, milling = 0;
        EXPECT_EQ(NcFile_Recognise(path, &kind, &units, &zeros, &milling), 0) << path;
    }
    EXPECT_EQ(table_->first, nullptr);
    std::remove(fifo.c_str());
}

// Format detection: the header says neither zeros nor digits; the file's own numbers decide.
TEST_F(NcFilesTest, DetectionTakesZerosFromTheWordsAndSaysSo)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nINCH\nT1C0.0236\n%\nT1\nX13750Y10000\nX5000Y5000\nM30\n", 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1.375), Inch(1)), hit(1, Inch(0.5), Inch(0.5))}));
    EXPECT_TRUE(report.formatDetected);
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_NE(report.notices[0].find("leading zeros omitted"), std::string::npos);
}

TEST_F(NcFilesTest, DetectionRefusesAReadingThatPutsHolesOffTheBoard)
{
    // Read as 3.3 mm these words lie three metres out; only 2.4 mm keeps them on a board.
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX3000000Y2500000\nX1000000Y2000000\nM30\n", 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(300), Mm(250)), hit(1, Mm(100), Mm(200))}));
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_NE(report.notices[0].find("2.4 mm"), std::string::npos);
}

TEST_F(NcFilesTest, DetectionAsksWhenTwoReadingsFitAndTheResponderDefaultDecides)
{
    // 2.4 inch leading zeros kept would put these at 30 and 40 inches: off the board. Both 2.5
    // inch and 3.3 mm leave a plausible board; the question decides (default: the first).
    w_->settings->machineZeros[1] = 1;
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nT1C0.02\n%\nT1\nX3Y4\nX31Y4\nM30\n", 3, &report), 0);
    EXPECT_GE(UiResponder_DefaultCount(), 1);
    EXPECT_TRUE(report.formatDetected);
    ASSERT_FALSE(report.notices.empty());
    ASSERT_EQ(hits().size(), 2u);
}

TEST_F(NcFilesTest, DecimalCoordinatesNeedNoDetection)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nINCH\nT1C0.02\n%\nT1\nX1.5Y2.25\nM30\n", 3, &report), 0);
    EXPECT_FALSE(report.formatDetected);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1.5), Inch(2.25))}));
}

TEST(NcBuildArcs, UnsignedOffsetsPickTheCentreOnTheSideOfTheDirection)
{
    // A quarter arc from (0, -100) to (100, 0) about (0, 0): offsets 0 and 100 from the start.
    NcBuildPoint s {0, -100}, e {100, 0};
    NcBuildPoint ccw = NcBuild_ArcCentreFromUnsignedOffsets(0, 100, s, e, 0);
    EXPECT_EQ(ccw.x, 0);
    EXPECT_EQ(ccw.y, 0);
    // A general quarter arc of radius 500 about (300, 400): start (600, 800)... offsets 300, 400.
    NcBuildPoint s2 {0, 0}, e2 {700, 100};
    NcBuildPoint cw = NcBuild_ArcCentreFromUnsignedOffsets(300, 400, s2, e2, 1);
    EXPECT_EQ(cw.x, 300);
    EXPECT_EQ(cw.y, -400);
    NcBuildPoint c2 = NcBuild_ArcCentreFromUnsignedOffsets(300, 400, s2, e2, 0);
    EXPECT_EQ(c2.x, 300);
    EXPECT_EQ(c2.y, 400);
}

TEST(NcBuildArcs, RadiusPicksTheShortOrTheLongArc)
{
    NcBuildPoint s {0, 0}, e {1000, 0};
    NcBuildPoint shortCcw = NcBuild_ArcCentreFromRadius(1000, s, e, 0);
    EXPECT_EQ(shortCcw.x, 500);
    EXPECT_GT(shortCcw.y, 0);
    NcBuildPoint longCcw = NcBuild_ArcCentreFromRadius(-1000, s, e, 0);
    EXPECT_LT(longCcw.y, 0);
    NcBuildPoint half = NcBuild_ArcCentreFromRadius(500, s, e, 1);
    EXPECT_EQ(half.x, 500);
    EXPECT_EQ(half.y, 0);
}

TEST(NcScan, ParseWordFillsPadLettersAndNotesZeroForms)
{
    NcWord w;
    int pos = 0;
    ASSERT_EQ(NcFile_ParseWord("X0125Y-5*", &pos, "XY", 6, &w), 1);
    EXPECT_EQ(w.letter, 'X');
    EXPECT_EQ(w.value, 12500);
    EXPECT_EQ(w.zeroForm, 1);
    ASSERT_EQ(NcFile_ParseWord("X0125Y-5*", &pos, "XY", 6, &w), 1);
    EXPECT_EQ(w.value, -500000);
    EXPECT_EQ(NcFile_ParseWord("X0125Y-5*", &pos, "XY", 6, &w), 0);
    pos = 0;
    ASSERT_EQ(NcFile_ParseWord("XY1.5*", &pos, "XY", 6, &w), 1);
    EXPECT_EQ(w.kind, kNcInteger);
    EXPECT_EQ(w.value, 0);
    ASSERT_EQ(NcFile_ParseWord("XY1.5*", &pos, "XY", 6, &w), 1);
    EXPECT_EQ(w.kind, kNcDecimal);
    EXPECT_DOUBLE_EQ(w.decimal, 1.5);
}

// A line of 510 characters or more ended the read: every line after it was lost in silence. The
// line keeps its first 510 characters, says it was cut, and the next line is read.
TEST(NcScan, LongLineIsCutAndTheNextLineRead)
{
    const std::string text = std::string(509, 'A') + "\n" + std::string(600, 'X') + "\nX1Y2\n";
    NcTextSource source(text.data(), text.size());
    char line[kNcLineSize];
    ASSERT_EQ(NcFile_ReadLine(source, line), 1);
    EXPECT_EQ(std::strlen(line), 510u);
    EXPECT_FALSE(source.LastLineCut()) << "509 characters fit";
    ASSERT_EQ(NcFile_ReadLine(source, line), 1);
    EXPECT_EQ(std::string(line), std::string(kNcLineKept, 'X') + "*");
    EXPECT_TRUE(source.LastLineCut());
    ASSERT_EQ(NcFile_ReadLine(source, line), 1);
    EXPECT_STREQ(line, "X1Y2*");
    EXPECT_FALSE(source.LastLineCut());
    EXPECT_EQ(NcFile_ReadLine(source, line), 0);
}

TEST(NcScan, FormatsOfTheSettings)
{
    NcImportFormat f = NcFile_MakeFormat(0, 1, 2, 5);
    EXPECT_EQ(f.unit, kNcFileMil);
    EXPECT_EQ(f.scale, 100);
    EXPECT_EQ(f.padDigits, 7);
    NcImportFormat g = NcFile_MakeFormat(0, 0, 2, 2);
    EXPECT_EQ(g.unit, kNcFileInch);
    EXPECT_EQ(g.scale, 100);
    EXPECT_EQ(g.padDigits, 0);
}

} // namespace

namespace {

TEST_F(NcFilesTest, ToolingOffsetMovesTheDesignMarker)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\n%\nG93X10000Y20000\nG93X20000Y20000\nM30\n"), 0);
    int count = 0;
    for (MarkerPoint* m = Mark_First(w_->markers[kEditorCam]); m; m = m->next)
        if (m->kind == 3) {
            ++count;
            EXPECT_EQ(m->x, Inch(2));
            EXPECT_EQ(m->y, Inch(2));
        }
    EXPECT_EQ(count, 1);
}

} // namespace

namespace {

// The reader's fixtures of damaged input live in the fuzz corpus, which replays them too.
std::string corpusFile(const std::string& name)
{
    std::ifstream in(Test_SourcePath("/fuzz/corpus/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool noticeHas(const NcImportReport& report, const std::string& part)
{
    for (const std::string& n : report.notices)
        if (n.find(part) != std::string::npos)
            return true;
    return false;
}

// A long ";" comment ended the read and the hits after it were gone without a word. A comment
// is passed over whole; a long line of words keeps its first 510 characters and is reported.
TEST_F(NcFilesTest, LongLinesNeitherEndTheReadNorGoUnsaid)
{
    const std::string text = corpusFile("exc_read/long-comment-line.drl");
    ASSERT_FALSE(text.empty());
    NcImportReport report;
    ASSERT_EQ(readExcellon(text, 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Inch(2), Inch(1)),
                                                hit(1, Inch(3), Inch(1)), hit(1, Inch(3.5), Inch(1)),
                                                hit(1, Inch(4), Inch(1))}));
    EXPECT_EQ(report.cutLines.count, 1) << "the comment lines lost nothing, and a line of 510 characters fits";
    EXPECT_EQ(report.cutLines.first.substr(0, 12), "X30000Y10000");
    EXPECT_TRUE(noticeHas(report, "510")) << testing::PrintToString(report.notices);
}

// A coordinate of 30 digits was clamped to the edge of the range and drilled there in silence: the
// block is left out and said, as the photoplot reader does for the same input.
TEST_F(NcFilesTest, CoordinateBeyondTheRangeLeavesOutItsBlockAndSaysSo)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon(corpusFile("exc_read/coordinate-thirty-digits.drl"), 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Inch(3), Inch(1))}));
    EXPECT_EQ(report.farBlocks.count, 2);
    EXPECT_EQ(report.farBlocks.first, "X123456789012345678901234567890Y10000");
    EXPECT_TRUE(noticeHas(report, "X123456789012345678901234567890Y10000"));
}

// A tool number beyond 9999 became the tool's id (T2147483647 in the export, a tool the header
// never defines), and T-5 was passed over, its hits drilled with the tool before: each gets a
// tool of its own with the lowest free id, which the renumbering notice names, and the export
// names only tools its header defines.
TEST_F(NcFilesTest, ToolNumberOutsideTheFileRangeGetsAFreeId)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon(corpusFile("exc_read/tool-numbers-out-of-range.drl"), 3, &report), 0);
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:" + std::to_string(Inch(0.02)), "2:" + std::to_string(Inch(0.03)),
                                                 "3:" + std::to_string(Inch(0.04))}));
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(2, Inch(2), Inch(1)), hit(3, Inch(3), Inch(1))}));
    EXPECT_TRUE(report.renumbered);
    const std::string file = NcWriter_Write(w_, layer_, NcExportOptions {}, nullptr);
    EXPECT_NE(file.find("T03C0.04"), std::string::npos) << file;
    EXPECT_EQ(file.find("2147483647"), std::string::npos) << file;
}

// Negative sizes, sizes of 300 digits and of 30 digits became no size or the edge of the range
// without a word: each is taken as no size and counted in a notice.
TEST_F(NcFilesTest, ToolSizesThatCannotBeAreNoSizeAndSaid)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon(corpusFile("exc_read/tool-sizes-that-cannot-be.drl"), 3, &report), 0);
    EXPECT_EQ(report.badSizes.count, 3);
    EXPECT_EQ(report.badSizes.first, "T1C-0.02");
    for (NcTool* t = table_->first; t; t = t->next)
        EXPECT_TRUE(t->size == 0 || t->size == Inch(0.04)) << t->id << ":" << t->size;
    EXPECT_TRUE(noticeHas(report, "T1C-0.02")) << testing::PrintToString(report.notices);
}

struct ToolUpCase {
    const char* name;
    std::string text;
    int32_t moves;      // cuts left out for want of an open rout path
    const char* first;  // the first of them
    size_t millPaths;   // rout paths made
    std::vector<std::string> holes;
};

std::vector<ToolUpCase> toolUpCases()
{
    return {
        {"LinearMovesBeforeAndAfterARoutPath", corpusFile("exc_read/rout-moves-without-m15-linear.drl"), 3,
         "G01X20000Y10000", 1, {}},
        {"ArcMovesWithoutAnyRoutPath", corpusFile("exc_read/rout-moves-without-m15-arc.drl"), 4, "G02X2500Y2500A2500", 0,
         {}},
        {"OneMoveIsSaidToo", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nG00X10000Y10000\nG01X20000Y10000\nM30\n", 1,
         "G01X20000Y10000", 0, {}},
        // A routed slot among hits of its tool, as CAD tools write them: the rapid moves before
        // M15 are no cuts, and no hits.
        {"RapidMovesToARoutPathAreNoCuts",
         "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nG00X20000Y20000\nX25000Y20000\nM15\nG01X30000Y20000\nM16\n"
         "G05\nX40000Y10000\nM30\n",
         0, "", 1, {"T1 " + std::to_string(Inch(1)) + "," + std::to_string(Inch(1)),
                    "T1 " + std::to_string(Inch(4)) + "," + std::to_string(Inch(1))}},
        // Drilling after G01 drills: the cut moves are those of rout mode only.
        {"LinearModeOfDrillingDrills", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nG01X10000Y10000\nM30\n", 0, "", 0,
         {"T1 " + std::to_string(Inch(1)) + "," + std::to_string(Inch(1))}},
    };
}

void PrintTo(const ToolUpCase& c, std::ostream* os) { *os << c.name; }

class ToolUpTest : public NcFilesTest, public testing::WithParamInterface<ToolUpCase> {};

// Rout moves with no M15 before them read nothing and said nothing: they still cut nothing, and
// are counted in a notice that quotes the first.
TEST_P(ToolUpTest, CutsOutsideARoutPathAreLeftOutAndSaid)
{
    const ToolUpCase& c = GetParam();
    ASSERT_FALSE(c.text.empty());
    NcImportReport report;
    ASSERT_EQ(readExcellon(c.text, 3, &report), 0);
    EXPECT_EQ(report.toolUpMoves.count, c.moves);
    EXPECT_EQ(report.toolUpMoves.first, c.first);
    EXPECT_EQ(elements(kNcMillPath).size(), c.millPaths);
    EXPECT_EQ(hits(), c.holes);
    EXPECT_EQ(noticeHas(report, "outside a rout path"), c.moves > 0) << testing::PrintToString(report.notices);
}

INSTANTIATE_TEST_SUITE_P(Files, ToolUpTest, testing::ValuesIn(toolUpCases()),
                         [](const testing::TestParamInfo<ToolUpCase>& info) { return std::string(info.param.name); });

// The notice names the file, and a macro still says it (what the file lost goes to the log).
TEST_F(NcFilesTest, CutsOutsideARoutPathAreSaidWithTheFileAlsoInAMacro)
{
    const std::string path = Test_SourcePath("/fuzz/corpus/exc_read/rout-moves-without-m15-arc.drl");
    NcImportReport report;
    int32_t code = kExcFormat2;
    ASSERT_EQ(Exc_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, path.c_str(), &code, &report), 0);
    EXPECT_TRUE(noticeHas(report, path + " outside a rout path")) << testing::PrintToString(report.notices);
    EXPECT_TRUE(noticeHas(report, "(4). The first: G02X2500Y2500A2500")) << testing::PrintToString(report.notices);
    w_->command->busy = 1;
    UiResponder_Clear();
    NcReport_Show(w_, report, 3);
    w_->command->busy = 0;
    ASSERT_EQ(UiResponder_Boxes().size(), 1u) << "one warning";
    EXPECT_NE(UiResponder_Boxes()[0].find(path), std::string::npos) << UiResponder_Boxes()[0];
}

} // namespace
namespace {

struct DigitCountCase {
    const char* name;
    const char* file;
    int32_t settingsInt, settingsDec; // the drill import's inch digits in the settings
    std::vector<std::pair<int32_t, int32_t>> holes;
    const char* format;
};

std::vector<DigitCountCase> digitCountCases()
{
    const std::vector<std::pair<int32_t, int32_t>> six = {{Inch(1.25), Inch(2.5)}, {Inch(1.3), Inch(2.5)}, {Inch(2), Inch(3)}};
    const std::vector<std::pair<int32_t, int32_t>> eight = {{Inch(6), Inch(4.5)}, {Inch(6.1), Inch(4.5)}, {Inch(12.5), Inch(25)}};
    return {
        {"SixDigitsSettings24", "inch_lz_six_digits.drl", 2, 4, six, "2.4 inch"},
        {"SixDigitsSettings35", "inch_lz_six_digits.drl", 3, 5, six, "2.4 inch"},
        {"SixDigitsSettings44", "inch_lz_six_digits.drl", 4, 4, six, "2.4 inch"},
        {"EightDigitsSettings24", "inch_lz_eight_digits.drl", 2, 4, eight, "4.4 inch"},
        {"EightDigitsSettings25", "inch_lz_eight_digits.drl", 2, 5, eight, "4.4 inch"},
        {"EightDigitsSettings35", "inch_lz_eight_digits.drl", 3, 5, eight, "4.4 inch"},
    };
}

class DigitCountTest : public NcFilesTest, public testing::WithParamInterface<DigitCountCase> {};

// "INCH,LZ" without digits: the words keep their leading zeros, so their length tells the integer
// digits whatever the settings hold; the guess is said with what it was made from.
TEST_P(DigitCountTest, LeadingZerosWithoutDigitsAreReadByTheWordsLength)
{
    const DigitCountCase& c = GetParam();
    WsSettings* s = w_->settings;
    s->machineUnit[1] = 0, s->machineZeros[1] = 1, s->machineIntDigits[1] = c.settingsInt, s->machineDecDigits[1] = c.settingsDec;
    NcImportReport report;
    ASSERT_EQ(readExcellonFixture(c.file, 3, &report), 0);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            got.emplace_back(p->x, p->y);
    EXPECT_EQ(got, c.holes);
    EXPECT_EQ(Exc_DescribeFormat(report.format).rfind(c.format, 0), 0u) << Exc_DescribeFormat(report.format);
    ASSERT_FALSE(report.formatGuess.empty());
    EXPECT_NE(report.formatGuess.find(c.format), std::string::npos) << report.formatGuess;
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "a notice, no question";
}

INSTANTIATE_TEST_SUITE_P(Files, DigitCountTest, testing::ValuesIn(digitCountCases()),
                         [](const testing::TestParamInfo<DigitCountCase>& info) { return std::string(info.param.name); });

// The guess goes to the log and is said on the desktop: alone in an information box that closes
// itself (it was said only in the log), with other notices in their box; a macro keeps quiet.
TEST_F(NcFilesTest, GuessedFormatIsLoggedAndShownInATimedBoxWhenAlone)
{
    NcImportReport report;
    ASSERT_EQ(readExcellonFixture("inch_lz_eight_digits.drl", 3, &report), 0);
    report.notices.clear(); // the format taken other than the settings' (a box of its own)
    UiResponder_Clear();
    testing::internal::CaptureStderr();
    NcReport_Show(w_, report, 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(report.formatGuess), std::string::npos) << log;
    EXPECT_NE(log.find("8 digits"), std::string::npos) << log;
    EXPECT_EQ(UiResponder_DefaultCount(), 1) << "a box of its own" << log;
    EXPECT_NE(log.find(std::string("\"") + Msg_GetText(740, 4) + "\""), std::string::npos) << "the drill caption: " << log;

    UiResponder_Clear();
    w_->command->busy = 1; // a macro runs
    testing::internal::CaptureStderr();
    NcReport_Show(w_, report, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(report.formatGuess), std::string::npos) << "still logged";
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no box in a macro";
    w_->command->busy = 0;

    report.notices.push_back("another notice");
    NcReport_Show(w_, report, 3);
    EXPECT_EQ(UiResponder_DefaultCount(), 1) << "one box for both";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("another notice"), std::string::npos);
    EXPECT_NE(UiResponder_Boxes()[0].find(report.formatGuess), std::string::npos);
}

// Metric with leading zeros and six digits is 3.3 mm, whatever the settings' inch digits.
TEST_F(NcFilesTest, MetricLeadingZerosWithoutDigitsAreThreeAndThree)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nMETRIC,LZ\nT1C0.8\n%\nT1\nX012500Y025000\nX013000Y025000\nM30\n", 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(12.5), Mm(25)), hit(1, Mm(13), Mm(25))}));
    EXPECT_NE(report.formatGuess.find("3.3 mm"), std::string::npos) << report.formatGuess;
}

// Stated digits leave nothing to guess: no notice of a guess.
TEST_F(NcFilesTest, StatedDigitsAreNoGuess)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nINCH,LZ,00.0000\nT1C0.04\n%\nT1\nX012500Y025000\nM30\n", 3, &report), 0);
    EXPECT_TRUE(report.formatGuess.empty()) << report.formatGuess;
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1.25), Inch(2.5))}));
}

} // namespace
