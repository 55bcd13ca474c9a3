// The counted line reader: every line end (LF, CR, CR LF), a last line without one, NUL bytes,
// lines past the limit split or cut without growing, an empty file, the numbers of the lines, the
// same from a file as from memory; a report names the file and the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/cadcore/cadx_lines.h"

namespace cadx_lines {

// One table of inputs is read twice, from memory and from a file, and both must give the same
// pieces. Each row is flattened into a string with line number, marks and text, so a single
// comparison covers the whole course of the reader. The remaining tests cover what a table cannot
// show: a failed open, bounded memory, a stream owned by the caller and the position given in a
// report.
struct Row {
    const char* name;
    std::string bytes;
    // The longest piece in characters, not counting the line end: 8 characters with a limit of 8
    // are not yet long.
    size_t limit;
    CadxLongLine longLines;
    const char* expected; // "number:text|" per piece, "+" after the number of a continued piece, "!" of a long one
};

// Reads until next() gives false. The number, marks and text describe the current piece, so they
// are taken before the next call; input without lines gives an empty string.
std::string readAll(CadxLines& in)
{
    std::string out;
    while (in.next())
        out += std::to_string(in.line()) + (in.continued() ? "+" : "") + (in.longLine() ? "!" : "") + ":" +
               in.text() + "|";
    return out;
}

class CadxLinesTable : public testing::TestWithParam<Row> {};

TEST_P(CadxLinesTable, FromMemory)
{
    const Row& r = GetParam();
    CadxLines in(r.limit, r.longLines);
    in.attachText(r.bytes.data(), r.bytes.size(), "mem");
    EXPECT_EQ(readAll(in), r.expected);
    // The byte count covers line ends and cut text too: for 123456789abc with a limit of 8 it is
    // 12, although 8 characters are returned.
    EXPECT_EQ(in.bytes(), static_cast<long long>(r.bytes.size()));
}

TEST_P(CadxLinesTable, FromAFileAsFromMemory)
{
    const Row& r = GetParam();
    TempDir dir;
    const std::string path = dir.file("lines.txt");
    // Binary mode keeps CR and LF as the row has them, and the temporary stream closes at the end
    // of the statement, so all bytes are in the file before it is opened for reading.
    std::ofstream(path, std::ios::binary) << r.bytes;
    CadxLines in(r.limit, r.longLines);
    ASSERT_TRUE(in.open(path.c_str()));
    EXPECT_EQ(in.path(), path);
    EXPECT_EQ(readAll(in), r.expected);
    EXPECT_EQ(in.bytes(), static_cast<long long>(r.bytes.size()));
}

const CadxLongLine kSplit = CadxLongLine::kSplit;
const CadxLongLine kCut = CadxLongLine::kCut;

INSTANTIATE_TEST_SUITE_P(Rows, CadxLinesTable, testing::Values(
    Row{"Lf",               "a\nbb\n",             8, kSplit, "1:a|2:bb|"},
    Row{"CrLf",             "a\r\nbb\r\n",         8, kSplit, "1:a|2:bb|"},
    Row{"Cr",               "a\rbb\r",             8, kSplit, "1:a|2:bb|"},
    Row{"MixedEnds",        "a\r\n\rb\n\nc",       8, kSplit, "1:a|2:|3:b|4:|5:c|"},
    Row{"NoFinalEnd",       "a\nlast",             8, kSplit, "1:a|2:last|"},
    Row{"CrAtTheVeryEnd",   "a\r",                 8, kSplit, "1:a|"},
    Row{"EmptyFile",        "",                    8, kSplit, ""},
    Row{"OnlyAnEnd",        "\n",                  8, kSplit, "1:|"},
    Row{"NulReadsAsBlank",  std::string("a\0b\n", 4), 8, kSplit, "1:a b|"},
    Row{"JustBelowLimit",   "1234567\nx",          8, kSplit, "1:1234567|2:x|"},
    Row{"AtTheLimit",       "12345678\nx",         8, kSplit, "1:12345678|2:x|"},
    Row{"AtTheLimitCrLf",   "12345678\r\nx",       8, kSplit, "1:12345678|2:x|"},
    Row{"AtTheLimitAtEnd",  "12345678",            8, kSplit, "1:12345678|"},
    Row{"JustAboveSplit",   "123456789\nx",        8, kSplit, "1!:12345678|1+:9|2:x|"},
    Row{"LongSplitThrice",  "12345678abcdefghXY\n", 8, kSplit, "1!:12345678|1+!:abcdefgh|1+:XY|"},
    Row{"JustAboveCut",     "123456789\nx",        8, kCut,   "1!:12345678|2:x|"},
    Row{"LongCutCrLf",      "123456789abc\r\nx",   8, kCut,   "1!:12345678|2:x|"},
    Row{"LongCutAtEnd",     "123456789abc",        8, kCut,   "1!:12345678|"}),
    [](const testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

TEST(CadxLines, AFileThatCannotBeOpenedHasNoLines)
{
    CadxLines in;
    EXPECT_FALSE(in.open("/nonexistent/folder/file.txt"));
    EXPECT_FALSE(in.next());
    EXPECT_EQ(in.line(), 0);
}

// A line far past the limit costs no more than the limit.
TEST(CadxLines, AnEndlessLineDoesNotGrowTheReader)
{
    // A megabyte without a line end: the first 64 characters are the line and the rest is dropped,
    // so the second next() finds nothing. The capacity check shows that the dropped part was not
    // gathered first.
    const std::string bytes(1 << 20, 'x');
    CadxLines in(64, CadxLongLine::kCut);
    in.attachText(bytes.data(), bytes.size(), "big");
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.text().size(), 64u);
    EXPECT_LT(in.text().capacity(), 1024u);
    EXPECT_FALSE(in.next());
}

TEST(CadxLines, AnAttachedStreamIsReadFromWhereItStandsAndLeftOpen)
{
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("skip\nkeep\n", f);
    std::fseek(f, 5, SEEK_SET);
    {
        // The inner block destroys the reader before the stream is used again, which is what shows
        // that it was left open.
        CadxLines in;
        in.attach(f, "stream");
        ASSERT_TRUE(in.next());
        EXPECT_EQ(in.text(), "keep");
        EXPECT_EQ(in.line(), 1);
    }
    std::rewind(f); // still open
    EXPECT_EQ(std::fgetc(f), 's');
    std::fclose(f);
}

TEST(CadxLines, AReportNamesTheFileAndTheLine)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Msg_SetReportOwner(nullptr, 1);
    const std::string bytes = "one\ntwo\nthree\n";
    CadxLines in;
    in.attachText(bytes.data(), bytes.size(), "board.cad");
    in.next();
    in.next();
    testing::internal::CaptureStderr();
    in.report(kSevError, 746, 25, "two");
    const std::string log = testing::internal::GetCapturedStderr();
    // The report owner and the catalog are set outside any fixture, so the test puts them back
    // itself, before it checks the log.
    Msg_SetReportOwner(nullptr, 0);
    Msg_CloseCatalog();
    EXPECT_NE(log.find("board.cad, line 2"), std::string::npos) << log;
}

} // namespace cadx_lines
