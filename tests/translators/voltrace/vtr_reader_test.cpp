// The Voltrace line reader: headers give the version, end-layer marker and unit; section lines
// their codes; lines are cut into at most 80 tokens of the right kinds; remarks, .REUSE. lines
// (from V3.0 on) and a last line without its line end are never seen.
#include "translators/voltrace/vtr_test_support.h"

namespace {

// One header line and the importer state expected after it. The unit has no column because it
// shows in the code: a metric header and a mil header are classified differently.
struct HeaderRow {
    const char* line;
    int code;    // what the classifier answers
    // What imp_.version holds afterwards: 0 for a header whose version is not known, and still the
    // preset 99 for a line that is no header.
    int version;
    int marker;
};

class VtrHeader : public VtrTest, public testing::WithParamInterface<HeaderRow> {};

TEST_P(VtrHeader, GivesVersionMarkerAndUnit)
{
    const HeaderRow& row = GetParam();
    // The preset tells a version that is written from one left alone: the lower-case row expects
    // 99 back, since a record must not touch the version, while the row with the other product
    // word expects 0.
    imp_.version = 99;
    EXPECT_EQ(Vtr_ClassifyLine(&imp_, row.line), row.code) << row.line;
    EXPECT_EQ(imp_.version, row.version) << row.line;
    EXPECT_EQ(imp_.endLayer, row.marker) << row.line;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrHeader,
    testing::Values(
        HeaderRow {"!BREVIK-VOLTRACE-V4.0-METRIC! DESIGN DATABASE ASCII FILE 2.0", kVtrHeaderMm, kVtrV40, 65},
        HeaderRow {"!BREVIK-VOLTRACE-V4.0-INCHES!", kVtrHeaderInch, kVtrV40, 65},
        HeaderRow {"!BREVIK-VOLTRACE-V4.0-BASIC!", kVtrHeaderBasic, kVtrV40, 65},
        // From V4.0 on the word stands at its place: a mil word there is mils.
        HeaderRow {"!BREVIK-VOLTRACE-V5.0-MILS!", kVtrHeaderMil, kVtrV50, 65},
        HeaderRow {"!BREVIK-VOLTRACE-V3.0-METRIC!", kVtrHeaderMm, kVtrV30, 31},
        HeaderRow {"!BREVIK-VOLTRACE-V3.5-MILS!", kVtrHeaderMil, kVtrV35, 31},
        HeaderRow {"!BREVIK-VOLTRACE-V2.0-BASIC!", kVtrHeaderBasic, kVtrV20, 31},
        HeaderRow {"!BREVIK-VOLTRACE-V2.0!", kVtrHeaderMil, kVtrV20, 31},
        HeaderRow {"!BREVIK-VOLTRACE-V2.1-MILS!", kVtrHeaderMil, kVtrV21, 31},
        HeaderRow {"*BREVIK-VOLTRACE-V1.5-INCHES*", kVtrHeaderInch, kVtrV15, 31},
        // "V1" matches any header that goes on after it and is not overridden by a longer one.
        HeaderRow {"!BREVIK-VOLTRACE-V1.9!", kVtrHeaderMil, kVtrV1, 31},
        // The product word matches but no version does: state 0.
        HeaderRow {"!BREVIK-OTHER-V3.0-METRIC!", kVtrHeaderMm, 0, 31},
        // Case-sensitive.
        HeaderRow {"!brevik-voltrace-v3.0!", kVtrRecord, 99, 31}));

TEST_F(VtrTest, OnlyAHeaderLineThatChangesTheVersionIsCounted)
{
    imp_.version = kVtrV30;
    const struct {
        const char* line;
        int changes; // counted so far
    } rows[] = {{"!BREVIK-VOLTRACE-V3.0-MILS!", 0}, {"*PCB*", 0},           {"!BREVIK-VOLTRACE-V2.0!", 1},
                {"!BREVIK-VOLTRACE-V2.0-BASIC!", 1}, {"!BREVIK-OTHER-V3.0!", 2}, {"!BREVIK-OTHER!", 2},
                {"Voltrace_Trazel_Lock1 A", 2},      {"*BREVIK-VOLTRACE-V3.0*", 3}};
    // Order matters, because version and count carry over from row to row. From V3.0, the first
    // V2.0 header counts 1 and its repeat nothing, the other product word sets the version to 0
    // and counts 2, and the return to V3.0 counts 3.
    for (const auto& row : rows) {
        Vtr_ClassifyLine(&imp_, row.line);
        EXPECT_EQ(imp_.versionChanges, row.changes) << row.line;
    }
}

TEST_F(VtrTest, SectionLinesHaveTheirCodesAndOthersAreRecords)
{
    const struct {
        const char* line;
        int code;
    } rows[] = {{"*PCB*        GENERAL PARAMETERS", kVtrPcb}, {"*END*     OF ASCII OUTPUT FILE", kVtrEnd},
                {"*TEXT*", kVtrText},  {"*VIA*", kVtrVia},      {"*PARTDECAL*", kVtrPartDecal},
                {"*SIGNAL* GND 0 0", kVtrSignal}, {"*MISC*", kVtrMisc}, {"*CONNECTION*", kVtrConnection},
                {"*REMARK* a remark", kVtrRemark}, {"*text*", kVtrRecord}, {"*PCB", kVtrRecord},
                {"*NOSUCH*", kVtrRecord},  {"!PCB!", kVtrRecord}, {"100 200 0.0 26", kVtrRecord}};
    // Text after the closing star is ignored, but both stars and upper case are needed: "*PCB" and
    // "*text*" fall back to plain records instead of failing.
    for (const auto& row : rows)
        EXPECT_EQ(Vtr_ClassifyLine(&imp_, row.line), row.code) << row.line;
}

TEST_F(VtrTest, TokensHaveTheirKindsAndALineHoldsAtMostEighty)
{
    // 81 numbers, 0 to 80, put exactly one token past the limit: index 79 holds "79", and "80" is
    // dropped while the line still reads as a good one.
    std::string many;
    for (int i = 0; i < 81; ++i)
        many += std::to_string(i) + " ";
    VtrReader* r = reader("12 -3 +4 1.5 -.5 N2 1e5 4\t5 .\r\n" + many + "\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    // A sign or a bare decimal point belongs to a number, so even "." is a real. An exponent is
    // not understood, which makes "1e5" a word, as is "4\t5" with the tab inside the token.
    const int kinds[] = {kVtrInteger, kVtrInteger, kVtrInteger, kVtrReal, kVtrReal,
                         kVtrWord,    kVtrWord,    kVtrWord,    kVtrReal};
    ASSERT_EQ(r->count, 9) << "a carriage return separates, a tab does not";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r->kinds[i], kinds[i]) << r->texts[i];
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_EQ(r->count, 80);
    EXPECT_STREQ(r->texts[79], "79");
}

TEST_F(VtrTest, RemarksAlwaysAndReuseLinesFromV30OnAreSkipped)
{
    const std::string text = "a *REMARK* b\n.REUSE. x\n\n   \nlast 1\n";
    for (int version : {kVtrV21, kVtrV30}) {
        imp_.version = version;
        VtrReader* r = reader(text);
        ASSERT_TRUE(Vtr_NextLine(r));
        EXPECT_STREQ(r->texts[0], version >= kVtrV30 ? "last" : ".REUSE.") << version;
        EXPECT_EQ(r->line, version >= kVtrV30 ? 5 : 2) << "every physical line counts";
    }
}

TEST_F(VtrTest, LastLineWithoutLineEndIsNotRead)
{
    VtrReader* r = reader("first 1\nsecond 2");
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_FALSE(Vtr_NextLine(r));
    EXPECT_TRUE(r->eof);
    EXPECT_FALSE(Vtr_NextLine(r)) << "stays at the end";
}

TEST_F(VtrTest, LongLineIsReadInPiecesWithinTheBuffer)
{
    // Each piece comes back as a line of its own, so a caller cannot take one Vtr_NextLine for one
    // physical line once a line outgrows the buffer.
    const std::string longLine(5000, 'x');
    VtrReader* r = reader(longLine + "\nnext\n");
    int lines = 0;
    while (Vtr_NextLine(r))
        ++lines;
    EXPECT_EQ(lines, 4) << "2,308 + 2,308 + 384 characters, then the next line";
}

struct CoordRow {
    int unit;
    const char* token;
    int32_t value;
};

TEST_F(VtrTest, CoordinatesConvertByTheFileUnit)
{
    // The expected values are in design units, 12,700 to the mil: 1.27 mm is 50 mil and gives
    // 635,000. A basic unit is a third of a design unit, so 100 gives 33 and -100 gives -33, not
    // -34.
    const CoordRow rows[] = {
        {kVtrBasic, "38100", 12700},    {kVtrBasic, "100", 33},       {kVtrBasic, "-100", -33},
        {kVtrBasic, "38100.9", 12700},  {kVtrMil, "35", 35 * kMilUnits}, {kVtrMil, "0.5", kMilUnits / 2},
        {kVtrMm, "1.27", 635000},       {kVtrInch, "0.1", 1270000},
        // Beyond the coordinate range: held at its edge, never wrapped.
        {kVtrBasic, "99999999999", 715000000}, {kVtrMil, "99999999", 715000000},
    };
    for (const CoordRow& row : rows) {
        imp_.unit = row.unit;
        // The added W makes token 1 a word and leaves index 2 past the end, so one line serves the
        // good, the wrong and the absent token. The getters answer 0 for success and 1 for
        // failure.
        VtrReader* r = reader(std::string(row.token) + " W\n");
        ASSERT_TRUE(Vtr_NextLine(r));
        int32_t v = -1;
        EXPECT_EQ(Vtr_TokCoord(r, 0, &v), 0) << row.token;
        EXPECT_EQ(v, row.value) << row.unit << " " << row.token;
        EXPECT_EQ(Vtr_TokCoord(r, 1, &v), 1) << "a word is no coordinate";
        EXPECT_EQ(v, 0) << "the out value is cleared first";
        EXPECT_EQ(Vtr_TokCoord(r, 2, &v), 1) << "a missing token";
    }
}

TEST_F(VtrTest, GettersTakeOnlyTheirKinds)
{
    VtrReader* r = reader("7 2.5 WORD T12 N3 X4 T 99999999999\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    int32_t i = 0;
    double d = 0;
    const char* s = nullptr;
    EXPECT_EQ(Vtr_TokInt(r, 0, &i), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(Vtr_TokInt(r, 1, &i), 1) << "a real is no integer";
    EXPECT_EQ(Vtr_TokReal(r, 0, &d), 0);
    EXPECT_EQ(Vtr_TokReal(r, 1, &d), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(Vtr_TokName(r, 0, &s), 1) << "a number is no name";
    // A word getter takes a token of any of these kinds as text, here the integer 7, where the
    // name getter refuses it.
    EXPECT_EQ(Vtr_TokWord(r, 0, &s), 0);
    EXPECT_EQ(Vtr_TokName(r, 2, &s), 0);
    EXPECT_STREQ(s, "WORD");
    // A layer is a plain number or a number after T or N. Another letter (X4), a T without digits
    // and an ordinary word fail, and the out value is then 0, not the layer of the row before.
    const struct {
        int index;
        int failed;
        int32_t layer;
    } layers[] = {{0, 0, 7}, {3, 0, 12}, {4, 0, 3}, {5, 1, 0}, {6, 1, 0}, {2, 1, 0}};
    for (const auto& l : layers) {
        EXPECT_EQ(Vtr_TokLayer(r, l.index, &i), l.failed) << l.index;
        EXPECT_EQ(i, l.layer) << l.index;
    }
    EXPECT_EQ(Vtr_TokInt(r, 7, &i), 0);
    EXPECT_EQ(i, INT32_MAX) << "held, not wrapped";
    int32_t x = 5, y = 5;
    EXPECT_EQ(Vtr_TokPoint(r, 2, &x, &y), 1) << "no first coordinate";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A failed point can still change its out values: x is already set from 2.5 mil, 31,750 units,
    // when the word after it fails as y.
    EXPECT_EQ(Vtr_TokPoint(r, 1, &x, &y), 1) << "no second coordinate: (x, 0)";
    EXPECT_EQ(x, 2 * kMilUnits + kMilUnits / 2);
    EXPECT_EQ(y, 0);
}

TEST_F(VtrTest, NextTokenReadsOnAndRestoreGoesBack)
{
    VtrReader* r = reader("a b\nc\nd e\n");
    ASSERT_EQ(Vtr_NextToken(r), 1);
    EXPECT_STREQ(r->token, "a");
    VtrSavedPosition saved;
    Vtr_SavePosition(r, &saved);
    ASSERT_TRUE(Vtr_NextToken(r));
    ASSERT_TRUE(Vtr_NextToken(r));
    EXPECT_STREQ(r->token, "c");
    EXPECT_EQ(r->line, 2);
    Vtr_RestorePosition(r, saved);
    EXPECT_EQ(r->line, 1);
    ASSERT_TRUE(Vtr_NextToken(r));
    EXPECT_STREQ(r->token, "b");
    Vtr_ForceNextLine(r);
    ASSERT_TRUE(Vtr_NextToken(r));
    EXPECT_STREQ(r->token, "c");
    Vtr_Rewind(r);
    ASSERT_TRUE(Vtr_NextToken(r));
    EXPECT_STREQ(r->token, "a");
    EXPECT_EQ(r->line, 1);
}

TEST_F(VtrTest, WarningShowsOncePerImportAndExtendedOnesOnlyWhenExtended)
{
    imp_.extended = false;
    testing::internal::CaptureStderr();
    Vtr_WarnOnce(&imp_, 12);
    Vtr_WarnOnce(&imp_, 12);
    Vtr_WarnOnce(&imp_, 5); // extended only
    Vtr_WarnOnce(&imp_, 16); // no such warning
    std::string log = testing::internal::GetCapturedStderr();
    const std::string shown = "inner layers only. helpid"; // one line per report
    // Equal first and last places mean at most one report, but they are also equal when there is
    // none, so the next check is needed to make it exactly one.
    EXPECT_EQ(log.find(shown), log.rfind(shown)) << log;
    EXPECT_NE(log.find(shown), std::string::npos) << log;
    EXPECT_EQ(log.find("silk screen"), std::string::npos) << log;
    Vtr_WarnOnce(&imp_, 15);
    // The refused call above must not have used up warning 5: once extended is on, the same number
    // still has to show.
    imp_.extended = true;
    testing::internal::CaptureStderr();
    Vtr_WarnOnce(&imp_, 5);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("silk screen"), std::string::npos) << log;
}

} // namespace
