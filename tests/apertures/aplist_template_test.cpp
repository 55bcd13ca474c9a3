// Template-driven aperture lists: keywords, placeholders, CONCAT, header and skip lines, the
// logs of problems, the merge rule and the mismatch score.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apertures/aplist_template.h"
#include "apertures/aplist_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/internal/aplist_template.h"
#include "dispatch/cmd_command.h"
#include "support/temp_dir.h"

namespace {

// Drives the template reader both with text held in memory and with list and template files on
// disk, whose log is written beside the list. Most tests call Read, which parses a template,
// applies it to a list and frees it, and then look at the log, the unmatched count in result and
// the table through Row. Read clears log and overwrites result, so both describe the last read
// alone, while apertures already in the table stay and affect where new ones go. The file tests go
// through the workspace's current template, the numbered operations and ApTmpl_ReadListWith.
class ApTemplateTest : public ApListTest {
protected:
    // Reads the list with the template text; the number of log entries.
    int Read(const std::string& tmpl, const std::string& list)
    {
        log.clear();
        ApTemplate* t = ApTmpl_Parse(tmpl, 0, &log);
        EXPECT_NE(t, nullptr) << (log.empty() ? "" : log[0]);
        result = ApTmpl_ReadListText(f.w, t, list, true, &log);
        ApTmpl_Free(t);
        return static_cast<int>(log.size());
    }
    std::vector<std::string> log;
    ApTmplResult result{0, 0};
};

// An inch template with a single format, for tests that need no more than round apertures. It must
// end with a line end, because one test appends a further FMT line to it.
const char* kMyList = "NAME MYLIST\nUNIT INCH\nS_ROUND RND\nFMT_ROUND D$DCODE $SHAPE $XSIZE\n";

TEST_F(ApTemplateTest, InchValuesOfTwoAndMoreAreMils)
{
    // Both lines mean 15 mils: 0.015 is taken as inches, while 15 is too large for that and is
    // taken as mils. Either way the size is 15 x 12700 = 190500.
    EXPECT_EQ(Read(kMyList, "D10 RND 0.015\nD11 RND 15\n"), 0);
    EXPECT_EQ(Row(10), "1 190500 190500");
    EXPECT_EQ(Row(11), "1 190500 190500");
}

TEST_F(ApTemplateTest, ConcatenatedShapeTakesOnlyItsWord)
{
    // CONCAT lets placeholders share one word of the list. $SHAPE must take just RND out of RND15
    // and leave 15 for the size; SQ20MIL likewise splits into SQ, 20 and the unit, giving 20 x
    // 12700 = 254000.
    EXPECT_EQ(Read("CONCAT +\nUNIT MILS\nS_ROUND RND\nS_SQUARE SQ\nFMT_ROUND D$DCODE $SHAPE+$XSIZE\n"
                   "FMT_SQUARE D$DCODE $SHAPE+$XSIZE$MIL\n",
                   "D12 RND15\nD13 SQ20MIL\n"),
              0);
    EXPECT_EQ(Row(12), "1 190500 190500");
    EXPECT_EQ(Row(13), "2 254000 254000");
}

TEST_F(ApTemplateTest, UnmatchedAndCustomLinesAreLoggedWithTheirLineNumbers)
{
    const std::string tmpl = std::string(kMyList) + "FMT_CUSTOM D$DCODE CUST $SKIP\n";
    EXPECT_EQ(Read(tmpl, "D10 RND 10\nnonsense here\nD11 CUST PADA\n"), 2);
    EXPECT_NE(log[0].find(" 2: "), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("nonsense here"), std::string::npos);
    EXPECT_NE(log[1].find("cannot be defined"), std::string::npos) << log[1];
    EXPECT_EQ(Row(11), "-");
    EXPECT_EQ(result.unmatched, 1);
}

TEST_F(ApTemplateTest, WrongVersionAndUnknownPlaceholdersStopTheTemplate)
{
    // Each text holds one thing the parser rejects: a version, a placeholder and a keyword. The
    // errors start empty for each, so the count of 1 shows that parsing reports a single message
    // and gives null.
    for (const char* bad : {"VERSION 2\n", "FMT_ROUND D$DCODE $SIZE\n", "COLOUR red\n"}) {
        std::vector<std::string> errors;
        EXPECT_EQ(ApTmpl_Parse(bad, 0, &errors), nullptr) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

TEST_F(ApTemplateTest, HeaderSkipUntilUnitAndEndLines)
{
    const std::string tmpl = "HEADER 3\nUNIT MILS\nS_ROUND R\nU_MM MM\nFMT_UNIT UNITS $UNIT\n"
                             "FMT_SKIPUNTIL 1 ---\nFMT_SKIPEOF END\nFMT_ROUND $APID $SHAPE $XSIZE\n";
    // The first three lines would define D10 to D12 if HEADER did not drop them. "junk", "---" and
    // "column titles" must be passed over without a log entry, hence the 0. $APID counts from 1,
    // so 4 lands on D13 with 10 mils, and 5 on D14 with 1 mm.
    EXPECT_EQ(Read(tmpl, "1 R 1\n2 R 1\n3 R 1\njunk\n---\ncolumn titles\n4 R 10\nUNITS MM\n5 R 1\nEND\n6 R 1\n"), 0);
    EXPECT_EQ(Row(10), "-") << "header lines are never matched";
    EXPECT_EQ(Row(13), "1 127000 127000");
    EXPECT_EQ(Row(14), "1 500000 500000") << "FMT_UNIT switched to millimetres";
    EXPECT_EQ(Row(15), "-") << "FMT_SKIPEOF ends the list";
}

TEST_F(ApTemplateTest, MergingKeepsDefinedEntriesAndAddsElsewhere)
{
    // Index 0 is D10. The second size is passed as 0, yet the square reads back with 254000 for
    // both.
    Dcode_DefineAt(table, 0, 2, 254000, 0, 0.0, nullptr, nullptr);
    EXPECT_EQ(Read(kMyList, "D10 RND 10\n"), 0);
    EXPECT_EQ(Row(10), "2 254000 254000");
    EXPECT_EQ(Row(11), "1 127000 127000") << "the new aperture goes to the first free index";
}

TEST_F(ApTemplateTest, PositionsOutsideTheTableAreLoggedNotIndexed)
{
    // Each refused line: the table's refusal, then "no format matches" since no other format takes it.
    EXPECT_EQ(Read("S_ROUND R\nFMT_ROUND $APID $SHAPE $XSIZE\n", "0 R 10\n99999 R 10\n1 R 10\n"), 4);
    EXPECT_NE(log[0].find("cannot be defined"), std::string::npos) << log[0];
    // Unlike the FMT_CUSTOM line in the earlier test, a line refused for its position also counts
    // as unmatched. Positions start at 1, so 0 and 99999 lie outside the table on either side and
    // 1 is D10.
    EXPECT_EQ(result.unmatched, 2);
    EXPECT_EQ(Row(10), "1 127000 127000");
}

TEST_F(ApTemplateTest, MismatchScoreCountsUnmatchedLines)
{
    const std::string dir = ::testing::TempDir();
    const std::string tmplPath = dir + "score.arl", listPath = dir + "score.lst";
    FILE* t = std::fopen(tmplPath.c_str(), "wb");
    std::fputs(kMyList, t);
    std::fclose(t);
    FILE* l = std::fopen(listPath.c_str(), "wb");
    for (int i = 0; i < 8; ++i)
        std::fprintf(l, "D%d RND 10\n", 10 + i);
    std::fputs("x\ny\n", l);
    std::fclose(l);
    // Eight of the ten lines match and two do not, and 2 of 10 gives 2000 on a scale of 10000. A
    // template that cannot be read scores the full 10000.
    EXPECT_EQ(ApTmpl_MismatchScore(f.w, listPath.c_str(), tmplPath.c_str()), 2000);
    EXPECT_EQ(ApTmpl_MismatchScore(f.w, listPath.c_str(), "no_such.arl"), 10000);
    EXPECT_TRUE(Dcode_IsEmpty(table)) << "scoring defines nothing";
    // The operations below are handed just the list path, so the template has to be made the
    // workspace's current one first.
    Ap_FindTemplateFile(f.w, tmplPath.c_str());
    EXPECT_STREQ(ApTmpl_CurrentTemplate(f.w), tmplPath.c_str());
    EXPECT_EQ(Cmd_RunOp(f.w, 10362, 0, 0, 0, 0, 0, listPath.c_str()), 1) << "merge_aperfile@";
    EXPECT_EQ(Cmd_RunOp(f.w, 10362, 0, 0, 0, 0, 0, (dir + "no_such_list.txt").c_str()), 0);
    EXPECT_EQ(Cmd_RunOp(f.w, 10361, 0, 0, 0, 0, 0, (dir + "no_such_list.txt").c_str()), 0) << "load_aperfile@";
    EXPECT_EQ(ApTmpl_Load(f.w, listPath.c_str()), 1);
    // Row asks the workspace for its table again, which matters after ApTmpl_Load; the table
    // member may still point at the object from before the load.
    EXPECT_EQ(Row(17), "1 127000 127000");
    EXPECT_EQ(f.w->remembered[0].kind, -1);
    std::remove(tmplPath.c_str());
    std::remove(listPath.c_str());
    // The lines "x" and "y" match nothing, so reading the list leaves a log beside it, and that
    // has to be removed too.
    std::remove((dir + "score.err").c_str());
}

} // namespace

namespace {

std::string readWhole(const std::string& path)
{
    // Binary mode gives the bytes as stored, so sizes can be compared. A file that cannot be
    // opened gives an empty string, which then fails the searches for expected text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log of a list read with a template goes beside the list as "<list>.err", replacing the last
// log whole (a longer old one leaves nothing behind).
TEST_F(ApTemplateTest, TheLogOfAReadReplacesTheLastOneWhole)
{
    TempDir dir;
    const std::string tmpl = dir.file("my.tpl"), listPath = dir.file("list.txt"), errPath = dir.file("list.err");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(tmpl) << kMyList;
    std::ofstream(errPath) << std::string(5000, 'x') << "\nOLD LOG\n";
    testing::internal::CaptureStderr();
    ASSERT_EQ(ApTmpl_ReadListWith(f.w, "D10 RND 0.015\nnonsense here\n", tmpl.c_str(), listPath.c_str()), 1);
    // Headless, the request to open the log in the editor is said on standard error.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(errPath), std::string::npos);
    const std::string text = readWhole(errPath);
    EXPECT_EQ(text.find("OLD LOG"), std::string::npos);
    EXPECT_LT(text.size(), 5000u) << "the old log's bytes are gone";
    EXPECT_NE(text.find(listPath), std::string::npos) << text;
    EXPECT_NE(text.find("nonsense here"), std::string::npos) << text;
    EXPECT_EQ(Row(10), "1 190500 190500");
}

TEST_F(ApTemplateTest, ALogThatCannotBeWrittenIsNotOpened)
{
    TempDir dir;
    // The directory "gone" is not created, so list.err cannot be opened there. The list itself is
    // passed as text, so the read still succeeds with 1, and standard error must not name a log
    // that does not exist.
    const std::string tmpl = dir.file("my.tpl"), listPath = dir.file("gone/list.txt");
    std::ofstream(tmpl) << kMyList;
    testing::internal::CaptureStderr();
    ASSERT_EQ(ApTmpl_ReadListWith(f.w, "nonsense here\n", tmpl.c_str(), listPath.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("list.err"), std::string::npos);
}

} // namespace
