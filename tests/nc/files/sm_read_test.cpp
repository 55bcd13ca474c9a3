// The SM1000 and SM3000 reader: versions, comments, tool blocks, rows of hits, milled rectangles
// and the report of unaccepted words.
#include "nc_files_fixture.h"

#include <fstream>
#include <iterator>

#include "nc/files/exc_read.h"
#include "nc/files/sm_read.h"
#include "support/test_paths.h"

namespace {

class SmReadTest : public NcFilesTest {
protected:
    void SetUp() override
    {
        NcFilesTest::SetUp();
        // The SM defaults: 3.3 mm, leading zeros omitted.
        w_->settings->machineUnit[1] = w_->settings->machineUnit[2] = 1;
        w_->settings->machineZeros[1] = w_->settings->machineZeros[2] = 0;
        w_->settings->machineIntDigits[1] = w_->settings->machineIntDigits[2] = 3;
        w_->settings->machineDecDigits[1] = w_->settings->machineDecDigits[2] = 3;
    }
    int readSm(const std::string& text, int kind = 3, NcImportReport* report = nullptr)
    {
        NcTextSource source(text.data(), text.size());
        return Sm_ImportSource(w_, layer_, kind, table_, layer_->ncElements, 1, source, report);
    }
};

TEST(SmVersion, VersionLinesCountAsTheirFamily)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"%%1000\n", 1000}, {"%%2500\n", 1000}, {"%%3999\n", 3000}, {"%%4000\n", 1000}, {"%%500\n", 500}, {"G90\n", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        NcTextSource source(text.data(), text.size());
        EXPECT_EQ(Sm_ReadVersion(source), c.second) << c.first;
    }
}

TEST_F(SmReadTest, NoVersionLineReadsNothing)
{
    NcImportReport report;
    EXPECT_EQ(readSm("X1000Y1000T1\n", 3, &report), 1);
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(report.notices.size(), 1u);
}

TEST_F(SmReadTest, CommentOverSeveralLinesHidesThem)
{
    ASSERT_EQ(readSm("%%3000\nX1000Y1000T1\n(a comment\nX2000Y2000\nX3000Y3000\n)X4000Y4000\n"), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(1), Mm(1)), hit(1, Mm(4), Mm(4))}));
}

// A pattern whose range ended in a mill path of one point: the tool change dropped the path while
// the pattern still named it, and repeating the pattern copied freed memory (found by fuzzing;
// the sanitizer build reports it).
TEST_F(SmReadTest, PatternOfADroppedMillPathRepeatsWhatIsLeft)
{
    EXPECT_EQ(readSm("%%3\nM31T1TM70\nTM70", 2), 0);
    for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
        EXPECT_GE(Nc_CountPoints(e), 1);
}

TEST_F(SmReadTest, RowOfHitsFromTheSavedPosition)
{
    ASSERT_EQ(readSm("%%3000\nX0Y0T1\nV2X0Y0\nW5X400Y0\n"), 0);
    // The first hit, then the row of five from (0, 0) to (0.4 mm, 0).
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, 0, 0), hit(1, 0, 0), hit(1, Mm(0.1), 0), hit(1, Mm(0.2), 0),
                                                hit(1, Mm(0.3), 0), hit(1, Mm(0.4), 0)}));
}

TEST_F(SmReadTest, ToolBlockOfSm3000DefinesSizesAndSpeeds)
{
    ASSERT_EQ(readSm("%%3000\n$\nT01D80S100N50\nT02D1.2\n$\nX1000Y1000T2\n"), 0);
    NcTool* t1 = NcTool_FindToolById(table_, kNcTypeDrill, 1);
    NcTool* t2 = NcTool_FindToolById(table_, kNcTypeDrill, 2);
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->size, Mm(0.8));
    EXPECT_EQ(t1->rpm, 100000);
    EXPECT_EQ(t1->maxHits, 5000);
    EXPECT_EQ(t2->size, Mm(1.2));
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(2, Mm(1), Mm(1))}));
}

// Numbers of any length on a tool line saturate (their product with the unit factor overflowed).
TEST_F(SmReadTest, ToolLineNumbersOfAnyLengthSaturate)
{
    ASSERT_EQ(readSm("%%3000\n$\nT01D80F99999999999999999999S99999999999999999999N99999999999999\n$\nX1000Y1000T1\n"), 0);
    NcTool* t1 = NcTool_FindToolById(table_, kNcTypeDrill, 1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->rpm, 0x7fffffff);
    EXPECT_EQ(t1->maxHits, 0x7fffffff);
}

TEST_F(SmReadTest, StraightMillMoveAfterAToolStart)
{
    ASSERT_EQ(readSm("%%3000\nX1000Y1000T0T1\nX2000Y1000G01\nX2000Y1000T0\n", 2), 0);
    auto paths = elements(kNcMillPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(pathPoints(paths[0]), (std::vector<std::string>{"P " + std::to_string(Mm(1)) + "," + std::to_string(Mm(1)),
                                                              "P " + std::to_string(Mm(2)) + "," + std::to_string(Mm(1))}));
}

TEST_F(SmReadTest, RectangleOfWidthIAndHeightJStartsInsideTheTopEdge)
{
    ASSERT_EQ(readSm("%%3000\n$\nT01D100\n$\nX10000Y10000T0T1\nX10000Y10000G49I4000J2000\n", 2), 0);
    auto paths = elements(kNcMillPath);
    ASSERT_EQ(paths.size(), 1u);
    auto pts = pathPoints(paths[0]);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(pts[0], "P " + std::to_string(Mm(10)) + "," + std::to_string(Mm(11) - Mm(1)));
    EXPECT_EQ(pts[2], "P " + std::to_string(Mm(12)) + "," + std::to_string(Mm(11)));
    EXPECT_EQ(pts[6], pts[1]);
}

TEST_F(SmReadTest, UnacceptedWordsCountALineOnce)
{
    NcImportReport report;
    ASSERT_EQ(readSm("%%3000\nX1000Y1000T1Q5K7\nX2000Y2000\nG77\n", 3, &report), 0);
    EXPECT_EQ(report.unknownLines, 2);
    EXPECT_EQ(report.firstUnknownLine, "X1000Y1000T1Q5K7*");
    EXPECT_EQ(hits().size(), 2u);
}

} // namespace

namespace {

TEST(NcRecognise, TellsSmFromExcellonAndNotesMillingAndZeros)
{
    const struct {
        const char* text;
        int found, kind, milling, zeros;
    } cases[] = {
        {"%%3000\nX100Y100T1\nX200Y100G01\nM30\n", 1, 7, 1, -1},
        {"%%1000\nX100Y100T1\n", 1, 6, 0, -1},
        {"M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nM30\n", 1, 5, 0, 0},
        {"T1\nX012500Y010000\nG00X01Y01\nM30\n", 1, 5, 1, 1},
        {"G04 a Gerber file*\nX100Y100D03*\nM02*\n", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        NcTextSource source(text.data(), text.size());
        int kind = 0, units = 0, zeros = -1, milling = 0;
        EXPECT_EQ(NcFile_RecogniseSource(source, &kind, &units, &zeros, &milling), c.found) << c.text;
        if (!c.found)
            continue;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(milling, c.milling) << c.text;
        if (c.zeros >= 0) {
            EXPECT_EQ(zeros, c.zeros) << c.text;
        }
    }
}

} // namespace

namespace {

std::string corpusFile(const std::string& name)
{
    std::ifstream in(Test_SourcePath("/fuzz/corpus/sm_read/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string allNotices(const NcImportReport& report)
{
    std::string all;
    for (const std::string& n : report.notices)
        all += n + "\n";
    return all;
}

// The SM1000 tool line holds every tool on one "$" line: the reader took it for the start of a
// block and passed over the whole body to the next "$" line (none), reading no hit.
TEST_F(SmReadTest, Sm1000ToolLineIsALineOfItsOwn)
{
    NcImportReport report;
    ASSERT_EQ(readSm(corpusFile("sm1000-tool-line-then-body.sm"), 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(0.1), Mm(0.1)), hit(1, Mm(0.2), Mm(0.1)),
                                                hit(2, Mm(0.3), Mm(0.3))}));
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:" + std::to_string(Mm(12)), "2:" + std::to_string(Mm(8))}));
}

// A "$" block that is never closed hides the rest of the file, as the format says; it is said.
TEST_F(SmReadTest, ToolBlockThatIsNeverClosedIsSaid)
{
    NcImportReport report;
    ASSERT_EQ(readSm(corpusFile("sm3000-tool-block-not-closed.sm"), 3, &report), 0);
    EXPECT_TRUE(hits().empty());
    EXPECT_NE(allNotices(report).find("4 lines"), std::string::npos) << allNotices(report);
}

// Coordinates of 30 digits were clamped to the edge of the range, negative and 30-digit tool sizes
// became no size or the edge, all in silence: the block is left out, the sizes are no size, and
// both are said.
TEST_F(SmReadTest, FarCoordinatesAndImpossibleSizesAreSaid)
{
    NcImportReport report;
    ASSERT_EQ(readSm(corpusFile("sm3000-far-numbers-and-sizes.sm"), 3, &report), 0);
    EXPECT_EQ(report.farBlocks.count, 1);
    EXPECT_EQ(report.farBlocks.first, "X123456789012345678901234567890Y1000");
    EXPECT_EQ(report.badSizes.count, 2);
    EXPECT_EQ(report.badSizes.first, "T01D-80");
    const std::vector<std::string> h = hits();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0], hit(1, Mm(1), Mm(1)));
    EXPECT_EQ(h[1], hit(1, Mm(2), Mm(1)));
    for (NcTool* t = table_->first; t; t = t->next)
        EXPECT_LE(t->size, Mm(0.8)) << t->id;
    EXPECT_NE(allNotices(report).find("T01D-80"), std::string::npos) << allNotices(report);
}

} // namespace

namespace {

// SM tool numbers outside 0 to 9999 get tools of their own with free ids, as in Excellon files.
TEST_F(SmReadTest, ToolNumberOutsideTheFileRangeGetsAFreeId)
{
    NcImportReport report;
    ASSERT_EQ(readSm(corpusFile("sm3000-tool-numbers-out-of-range.sm"), 3, &report), 0);
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:" + std::to_string(Mm(0.8)), "2:" + std::to_string(Mm(1))}));
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Mm(1), Mm(1)), hit(2, Mm(2), Mm(1))}));
    EXPECT_TRUE(report.renumbered);
}

} // namespace

namespace {

// A long line of words is cut and said; one cut inside a comment that goes on lost only comment,
// and one whose comment closes in the rest passed over is said (words may have followed) while
// its parentheses still close the comment.
TEST_F(SmReadTest, LongLineIsSaidUnlessItsRestIsComment)
{
    std::string words = "X1000Y1000";
    while (words.size() < 600)
        words += "G90";
    const std::string open = "X2000Y1000(" + std::string(600, 'c') + "\nstill comment)X3000Y1000T1\n";
    const std::string closed = "X4000Y1000(" + std::string(600, 'c') + ")\nX5000Y1000\n";
    NcImportReport report;
    ASSERT_EQ(readSm("%%3000\n" + open + words + "\n" + closed, 3, &report), 0);
    EXPECT_EQ(report.cutLines.count, 2);
    EXPECT_EQ(report.cutLines.first.substr(0, 10), "X1000Y1000");
    EXPECT_EQ(hits().size(), 5u);
}

} // namespace
