// IPC-D-350 records: a stream of 80-column records and a text file of lines read alike, short
// lines padded, the record-code table and the file scan.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "translators/ipc350/ipc350_records.h"

namespace ipc350_records {

// The caller owns the returned stream and closes it, which also deletes the temporary file.
// tmpfile opens in binary mode, so "\r\n" and control characters reach the reader as written.
FILE* streamOf(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    // Going from writing to reading on one stream needs a repositioning call, and the reader has
    // to start at the first byte.
    std::rewind(f);
    return f;
}

// Reads until the reader reports no further record. When lines is given, it gets one entry per
// record, so its indexes match those of the result.
std::vector<std::string> records(const std::string& text, std::vector<int>* lines = nullptr)
{
    FILE* f = streamOf(text);
    Ipc350Reader r;
    r.file = f;
    std::vector<std::string> out;
    while (Ipc350_ReadRecord(&r)) {
        out.push_back(r.record);
        if (lines)
            lines->push_back(r.line);
    }
    std::fclose(f);
    return out;
}

// Takes at most 80 characters: the subtraction is unsigned, so a longer string would wrap to a
// huge count and make the string constructor throw.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST(Ipc350Records, StreamAndLinesReadAlike)
{
    const std::string a = "P  UNITS CUST", b = "112D0010L01S  NULL       G0   X 00000100Y 00000200";
    // No newline separates the two records here. The first has 13 characters and gets 67 blanks,
    // so the second starts at byte 80.
    const std::vector<std::string> stream = records(padded(a) + padded(b));
    const std::vector<std::string> crlf = records(a + "\r\n" + b + "\r\n");
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(stream, crlf);
    EXPECT_EQ(stream[0], padded(a)) << "a short line is padded with blanks";
}

TEST(Ipc350Records, TabsAndControlsBecomeBlanksAndBlankLinesAreSkipped)
{
    std::vector<int> lines;
    const std::vector<std::string> r = records("P\tUNITS\x01SI\n\n\nC  x\n", &lines);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], padded("P UNITS SI"));
    EXPECT_EQ(lines, (std::vector<int> {1, 4}));
}

TEST(Ipc350Records, StreamRecordsCountAsLines)
{
    std::vector<int> lines;
    records(padded("C  1") + padded("C  2") + padded("C  3"), &lines);
    EXPECT_EQ(lines, (std::vector<int> {1, 2, 3}));
}

// An unbroken stream longer than the line reader's pieces reads on across them: no record is cut
// where one piece ends and the next begins.
TEST(Ipc350Records, LongUnbrokenStreamReadsOnAcrossTheLineReadersPieces)
{
    std::string text;
    for (int i = 0; i < 63; ++i)
        text += padded("C  " + std::to_string(i));
    std::vector<int> lines;
    // The 63 records make 5040 characters before the first newline. Inside them the line number
    // rises with each record up to 63, then the real line count takes over and the last record
    // reports 2.
    const std::vector<std::string> r = records(text + "\nC  last\n", &lines);
    ASSERT_EQ(r.size(), 64u);
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(r[static_cast<size_t>(i)], padded("C  " + std::to_string(i))) << i;
    EXPECT_EQ(lines[62], 63);
    EXPECT_EQ(lines[63], 2) << "the line after the stream";
}

TEST(Ipc350Records, ContinuationIsSeenWithoutBeingConsumed)
{
    // The indented 000 line comes back with its code in the first column, and the final 322 is
    // read although no newline ends it.
    FILE* f = streamOf("112D0010\n  000 X\n322");
    Ipc350Reader r;
    r.file = f;
    ASSERT_TRUE(Ipc350_ReadRecord(&r));
    EXPECT_TRUE(Ipc350_NextIsContinuation(&r));
    ASSERT_TRUE(Ipc350_ReadRecord(&r));
    EXPECT_EQ(std::string(r.record).substr(0, 5), "000 X");
    EXPECT_FALSE(Ipc350_NextIsContinuation(&r));
    ASSERT_TRUE(Ipc350_ReadRecord(&r));
    EXPECT_EQ(std::string(r.record).substr(0, 3), "322");
    std::fclose(f);
}

struct CodeCase {
    const char* code;
    bool valid;
    int flag3x7;
};

TEST(Ipc350Records, RecordCodeTable)
{
    const CodeCase cases[] = {
        {"000", true, 0},  {"099", true, 0},  {"0A1", false, 0}, {"111", true, 0},  {"132", false, 0},
        {"185", true, 0},  {"113", false, 0}, {"222", true, 0},  {"299", true, 0},  {"272", false, 0},
        {"298", false, 0}, {"315", true, 0},  {"332", true, 0},  {"317", false, 1}, {"376", false, 0},
        {"412", true, 0},  {"432", false, 0}, {"512", true, 0},  {"522", false, 0}, {"612", false, 0},
        {"712", false, 0}, {"812", false, 0}, {"997", true, 0},  {"999", true, 0},  {"996", false, 0},
        {"989", false, 0},
    };
    for (const CodeCase& c : cases) {
        // Cleared for each case, so the 1 set by 317 cannot carry over into 376, which expects 0.
        int flag = 0;
        EXPECT_EQ(Ipc350_IsValidCode(c.code, &flag), c.valid) << c.code;
        EXPECT_EQ(flag, c.flag3x7) << c.code;
    }
}

TEST(Ipc350Records, ScanNamesTheFirstBadRecordAndTheTestRecordFlag)
{
    struct Case {
        std::string text;
        int ok;
        int line;
        int flag;
    } cases[] = {
        {"C  hello\nP  UNITS SI\n112D0010\n\n999\n", 1, 0, 0},
        {"C  hello\nPX UNITS\n", 0, 2, 0},
        {"317NET1 R1 -1\n", 0, 1, 1},
        {"P  UNITS SI\n   \n", 1, 0, 0},
        {"P  UNITS SI\nhello\n", 0, 2, 0},
        {"112D0010\n612D0010\n", 0, 2, 0},
    };
    for (const Case& c : cases) {
        FILE* f = streamOf(c.text);
        int flag = 0;
        // Starts at -1 so that the 0 expected for a good file must have been written by the scan.
        int32_t line = -1;
        EXPECT_EQ(Ipc350_ScanFile(f, &flag, -1, &line), c.ok) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
        std::fclose(f);
    }
}

TEST(Ipc350Records, ScanLimitExaminesOneRecordFewer)
{
    FILE* f = streamOf("C  a\nC  b\nbad\n");
    int flag = 0;
    int32_t line = 0;
    EXPECT_EQ(Ipc350_ScanFile(f, &flag, 3, &line), 1) << "two records examined, the third never";
    // The second scan has to start from the first record again; with limit 4 it reaches the bad
    // third one.
    std::rewind(f);
    EXPECT_EQ(Ipc350_ScanFile(f, &flag, 4, &line), 0);
    std::fclose(f);
}

} // namespace ipc350_records
