// Records of a Gerber text, read without a design: each row is an input text and the canonical
// lines of the records it gives; the writer's text of the records reads back into the same records,
// for the rows, the fixture files and the conformance suite's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_test_files.h"
#include "model/machine_format.h"

namespace {

// The records of a text and the text the writer makes of them.
struct ReadBack {
    std::vector<std::string> records; // canonical lines
    std::string written;
};

// Every record of the text up to the end, as canonical lines, and written; an RS-274-X text in a
// 2.4 format with leading zeros omitted unless its own FS says otherwise.
ReadBack readAndWrite(const std::string& text, int32_t formatType = kPlotRs274X, GbrNumberFormat format = {})
{
    GbrReader lexer;
    Gbr_SetParameterMarker(&lexer, formatType == kPlotRs274X ? '%' : 0);
    GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
    GbrRecordReader rr;
    Gbr_StartRecords(&rr, &lexer, f, formatType, format);
    GbrRecordWriter wr;
    wr.format = format;
    ReadBack out;
    GbrRecord rec;
    while (Gbr_NextRecord(&rr, &rec) != kGbrRecordEnd) {
        out.records.push_back(Gbr_RecordText(rec));
        Gbr_WriteRecord(&wr, rec, &out.written);
    }
    GbrFile_Close(f);
    return out;
}

std::vector<std::string> recordsOf(const std::string& text, int32_t formatType = kPlotRs274X,
                                   GbrNumberFormat format = {})
{
    return readAndWrite(text, formatType, format).records;
}

// The canonical lines without their line numbers, which the writer does not keep.
std::vector<std::string> withoutLines(std::vector<std::string> records)
{
    for (std::string& r : records)
        r.erase(0, r.find(' ') + 1);
    return records;
}

// Read, write, read again: the same records, and writing them again gives the same text.
void expectReadWriteRead(const std::string& text, int32_t formatType = kPlotRs274X, GbrNumberFormat format = {})
{
    const ReadBack first = readAndWrite(text, formatType, format);
    const ReadBack second = readAndWrite(first.written, formatType, format);
    EXPECT_EQ(withoutLines(second.records), withoutLines(first.records)) << first.written;
    EXPECT_EQ(second.written, first.written);
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct RecordRow {
    const char* fault; // what the row guards
    std::string text;
    std::vector<std::string> records;
};

class GbrRecordTable : public ::testing::TestWithParam<RecordRow> {};

TEST_P(GbrRecordTable, TextGivesTheseRecords)
{
    EXPECT_EQ(recordsOf(GetParam().text), GetParam().records);
}

const RecordRow kRows[] = {
    {"words come in their fixed order, G words as read",
     "D01X100Y-200G75G03I5J0*",
     {"L1 DATA G75 G3 X100 Y-200 I5 J0 D1"}},
    {"a format statement with trailing zeros completes the coordinates after it",
     "%FSTAX24Y24*%X15Y-2D03*",
     {"L1 SECTION", "L1 STATEMENT FS TAX24Y24", "L1 SECTION-END", "L1 DATA X150000 Y-200000 D3"}},
    {"a format statement without its zero letter still gives its digit counts",
     "%FSAX23Y23*%\nX1000Y500D03*",
     {"L1 SECTION", "L1 STATEMENT FS AX23Y23", "L1 SECTION-END", "L2 DATA X1000 Y500 D3"}},
    {"units and several statements in one section, each with its line",
     "%MOMM*\nLPC*\nLMXY*\nLR45.0*\nLS0.5*%",
     {"L1 SECTION", "L1 STATEMENT MO MM", "L2 STATEMENT LP C", "L3 STATEMENT LM XY", "L4 STATEMENT LR 45.0",
      "L5 STATEMENT LS 0.5", "L5 SECTION-END"}},
    {"a '%' in a comment opens no section",
     "G04 #@! %TF.FileFunction,Copper*\nX1Y1D03*",
     {"L1 COMMENT G4", "L2 DATA X1 Y1 D3"}},
    {"quadrant modes in their own blocks",
     "G74*G75*G01*",
     {"L1 DATA G74", "L1 DATA G75", "L1 DATA G1"}},
    {"an include, a step and repeat and the legacy image statements are statements",
     "%IFpart.gbr*%%SRX2Y3I0.5J0.25*%%IPNEG*%%IJALBC*%%RO45*%%MIA1B0*%%SFA2B1*%%IOA0.1B0*%",
     {"L1 SECTION", "L1 STATEMENT IF part.gbr", "L1 SECTION-END", "L1 SECTION", "L1 STATEMENT SR X2Y3I0.5J0.25",
      "L1 SECTION-END", "L1 SECTION", "L1 STATEMENT IP NEG", "L1 SECTION-END", "L1 SECTION",
      "L1 STATEMENT IJ ALBC", "L1 SECTION-END", "L1 SECTION", "L1 STATEMENT RO 45", "L1 SECTION-END",
      "L1 SECTION", "L1 STATEMENT MI A1B0", "L1 SECTION-END", "L1 SECTION", "L1 STATEMENT SF A2B1",
      "L1 SECTION-END", "L1 SECTION", "L1 STATEMENT IO A0.1B0", "L1 SECTION-END"}},
    {"a macro takes the rest of its section raw; the aperture that names it is a statement",
     "%AMDONUT*\n1,1,$1,0,0*\n1,0,$2,0,0*%\n%ADD10DONUT,0.1X0.05*%",
     {"L1 SECTION", "L1 MACRO DONUT | \n1,1,$1,0,0*\n1,0,$2,0,0*", "L3 SECTION-END", "L4 SECTION",
      "L4 STATEMENT AD D10DONUT,0.1X0.05", "L4 SECTION-END"}},
    {"a section closed after a line end gives the last statement no say",
     "%FSLAX24Y24*\n%",
     {"L1 SECTION", "L1 STATEMENT FS LAX24Y24", "L2 SECTION-END 0"}},
    {"a number of twenty digits skips its block, not the blocks after it",
     "X1Y1D03*\nX12345678901234567890Y5D03*\nX2Y2D03*",
     {"L1 DATA X1 Y1 D3", "L2 LONG-WORD", "L3 DATA X2 Y2 D3"}},
    {"an over-long block is skipped whole and the blocks after it are read",
     "X1Y1D03*\n" + std::string(20000, '1') + "*\nX2Y2D03*",
     {"L1 DATA X1 Y1 D3", "L2 LONG-BLOCK", "L3 DATA X2 Y2 D3"}},
    {"an over-long block inside a section leaves the section's later statements",
     "%MOIN*" + std::string(9000, 'Z') + "*LPD*%X1D03*",
     {"L1 SECTION", "L1 STATEMENT MO IN", "L1 LONG-BLOCK", "L1 STATEMENT LP D", "L1 SECTION-END",
      "L1 DATA X1 D3"}},
    // The G words take the block's first 255 characters: the coordinates after them are completed
    // from their own digits, as read in order and as rewritten into order.
    {"words far into a block are completed from their own digits",
     "%FSTAX24Y24*%" + repeated("G01", 85) + "X15Y-2D03*",
     {"L1 SECTION", "L1 STATEMENT FS TAX24Y24", "L1 SECTION-END", "L1 DATA" + repeated(" G1", 85) + " X150000 Y-200000 D3"}},
    {"words far into a block rewritten into order are completed from their own digits",
     "%FSTAX24Y24*%D03" + repeated("G01", 85) + "Y-2X15*",
     {"L1 SECTION", "L1 STATEMENT FS TAX24Y24", "L1 SECTION-END", "L1 DATA" + repeated(" G1", 85) + " X150000 Y-200000 D3"}},
    {"an over-long block without an end at the end of the file is still reported",
     "X1D03*\n" + std::string(10000, 'X'),
     {"L1 DATA X1 D3", "L2 LONG-BLOCK"}},
};

TEST_P(GbrRecordTable, WrittenRecordsReadBackTheSame)
{
    expectReadWriteRead(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, GbrRecordTable, ::testing::ValuesIn(kRows));

TEST(GbrRecords, RecordReaderFollowsTheFormatStatementsOfTheFile)
{
    // Leading zeros to trailing zeros and back; the digit counts of X apply to every coordinate.
    EXPECT_EQ(recordsOf("%FSTAX33Y33*%X1D03*%FSLAX33Y33*%X1D03*"),
              (std::vector<std::string>{"L1 SECTION", "L1 STATEMENT FS TAX33Y33", "L1 SECTION-END",
                                        "L1 DATA X100000 D3", "L1 SECTION", "L1 STATEMENT FS LAX33Y33",
                                        "L1 SECTION-END", "L1 DATA X1 D3"}));
}

TEST(GbrRecords, FormatStatementDecodesEachLetterOrItsDefault)
{
    struct Row {
        const char* text;
        char zeros, mode;
        int32_t xInt, xDec, yInt, yDec;
    } rows[] = {
        {"LAX24Y24*", 'L', 'A', 2, 4, 2, 4},
        {"TIX35Y36*", 'T', 'I', 3, 5, 3, 6},
        {"AX23Y23*", 'L', 'A', 2, 3, 2, 3},
        {"X46Y46*", 'L', 'A', 4, 6, 4, 6},
        {"DN2G1X24Y24*", 'D', 'A', 2, 4, 2, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        GbrFormatStatement fs;
        ASSERT_TRUE(Gbr_DecodeFormatStatement(r.text, nullptr, &fs));
        EXPECT_EQ(fs.zeros, r.zeros);
        EXPECT_EQ(fs.mode, r.mode);
        EXPECT_TRUE(fs.hasX && fs.hasY);
        EXPECT_EQ(fs.xInt * 10 + fs.xDec, r.xInt * 10 + r.xDec);
        EXPECT_EQ(fs.yInt * 10 + fs.yDec, r.yInt * 10 + r.yDec);
    }
    GbrFormatStatement fs;
    EXPECT_FALSE(Gbr_DecodeFormatStatement("*", nullptr, &fs));
}

TEST(GbrRecords, RecordsOfAnRs274DFileHaveNoSections)
{
    EXPECT_EQ(recordsOf("%FSLAX24Y24*%G54D10*X5Y5D03*M02*", kPlotRs274D),
              (std::vector<std::string>{"L1 DATA G54 D10", "L1 DATA X5 Y5 D3", "L1 DATA M2"}));
}

TEST(GbrRecords, WriterCompletesCoordinatesInTheFormatWritten)
{
    // Trailing zeros omitted: a value of fewer digits than the format keeps its leading zeros, one
    // of more digits is written whole; the writer follows the FS statements it writes.
    GbrRecord rec;
    rec.kind = kGbrRecordData;
    rec.words = {{'X', 150000, 0}, {'Y', -5, 0}, {'I', 1234560, 0}, {'J', 0, 0}, {'D', 10, 0}};
    GbrRecordWriter wr;
    wr.format = GbrNumberFormat{true, 2, 4};
    std::string out;
    Gbr_WriteRecord(&wr, rec, &out);
    EXPECT_EQ(out, "X15Y-000005I1234560J0D10*\n");
    GbrRecord fs;
    fs.kind = kGbrRecordStatement;
    std::strcpy(fs.keyword, "FS");
    fs.text = "LAX33Y33*";
    out.clear();
    Gbr_WriteRecord(&wr, fs, &out);
    Gbr_WriteRecord(&wr, rec, &out);
    EXPECT_EQ(out, "FSLAX33Y33*X150000Y-5I1234560J0D10*\n");
    EXPECT_EQ(recordsOf("%FSTAX24Y24*%X15Y-000005I1234560J0D10*"),
              (std::vector<std::string>{"L1 SECTION", "L1 STATEMENT FS TAX24Y24", "L1 SECTION-END",
                                        "L1 DATA X150000 Y-5 I1234560 J0 D10"}));
}

TEST(GbrRecords, CommentTextIsWrittenBack)
{
    // In an RS-274-X file a '%' in a comment is text; in an RS-274-D file a '$' ends the block.
    EXPECT_EQ(readAndWrite("G04 #@! %TF.FileFunction,Copper*").written, "G4#@!%TF.FileFunction,Copper*\n");
    EXPECT_EQ(readAndWrite("X1G04 cost $5*", kPlotRs274D).written, "X1G4cost*\n*\n");
}

// A text with its bytes outside printable ASCII written as \xNN, for messages.
std::string printable(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", u);
        out += u >= ' ' && u < 127 ? std::string(1, c) : std::string(hex);
    }
    return out;
}

// What a record and the block reader show the builder after it: the record, its text, the block
// and its read position, the lines and faults, and the file's position.
std::string stateAfter(const GbrRecord& rec, const GbrReader& lexer, const GbrFile* f)
{
    return printable(Gbr_RecordText(rec) + " |" + rec.text + "| " +
                     std::string(lexer.block, static_cast<size_t>(lexer.length))) +
           " @" + std::to_string(lexer.position) + " L" + std::to_string(lexer.line) + "/" +
           std::to_string(lexer.blockLine) + (lexer.cut ? " cut" : "") + (lexer.longWord ? " long" : "") + " at " +
           std::to_string(GbrFile_Tell(f));
}

// The records of a text and the state after each, read by the record reader (simple data blocks
// taken from the file's buffer) or block by block through the general path; every `between`th
// record the builder reads a block of its own from the same reader, as the Fire comments do.
std::vector<std::string> statesOf(const std::string& text, int32_t formatType, char endOfBlock, GbrNumberFormat format,
                                  bool general, int between)
{
    GbrReader lexer;
    Gbr_SetParameterMarker(&lexer, formatType == kPlotRs274X ? '%' : 0);
    Gbr_SetEndOfBlock(&lexer, endOfBlock);
    GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
    GbrRecordReader rr;
    Gbr_StartRecords(&rr, &lexer, f, formatType, format);
    std::vector<std::string> out;
    GbrRecord rec;
    GbrScannedBlock scanned;
    for (int k = 1;; ++k) {
        GbrRecordKind kind = kGbrRecordEnd;
        if (!general) {
            kind = Gbr_NextRecord(&rr, &rec);
        } else if ((kind = Gbr_NextRecordScanned(&rr, &rec, &scanned)) == kGbrRecordData) {
            kind = Gbr_CompleteDataRecord(&lexer, rr.format, scanned.words, scanned.count, &rec);
        }
        out.push_back(stateAfter(rec, lexer, f));
        if (kind == kGbrRecordEnd)
            break;
        if (between > 0 && k % between == 0 && Gbr_RecordsOutsideSections(&rr)) {
            Gbr_ReadBlock(&lexer, f, formatType);
            out.push_back("block " + printable(lexer.block) + " L" + std::to_string(lexer.line));
        }
    }
    GbrFile_Close(f);
    return out;
}

// Block texts that the record reader takes from the file's buffer, or must leave to the general
// path, each repeated so that blocks cross the 64-byte windows at every offset and followed by room
// (the buffer's last 128 bytes are always read by the general path): both ways give the same
// records and leave the reader and the file the same, in every format type, with each end
// character (in place of the texts' '*' too) and with trailing zeros omitted or not.
TEST(GbrRecords, SimpleDataBlocksReadAsTheGeneralPathReadsThem)
{
    const std::string texts[] = {
        "X18543Y-19488D01*\n",
        "X18543Y-19488D01*\r\n",
        "G54D10*\nX1Y+2D02*\n\n\tX-0Y0D03*\n",
        "G01G02X1*N1G1X-0Y+0I1J-1D01*M02*",
        "X1234567Y-12345678D01*X123456789Y-2147483648*X2147483647Y2147483649*",
        "X99999999999Y-0000000000000012*X+Y-D01*X0000000000000000001*X1234567890123456789*",
        "X12345678901234567890Y1*\n",
        "X1Y2D01*G04 a comment %TF.X*%*\nG4X1*G1G4X5*G004*X5*",
        "X1 Y2D01*x1y2d01*Y5X6*X5X6*XD01*X5-*A5*",
        "X1'Y2'*X1\"Y*2\"*",
        "%FSTAX24Y24*%X15Y-2D03*%FSLAX23Y23*%X15Y-2D03*\n",
        "%MOIN*%\nX1Y2D01*%ADD10C,0.1*%X3Y4D01*%AMM*1,1,1,0,0*%X5Y6D03*",
        "X1*X2$X3$Y4*X50Y1#X6#",
        "X1D01*" + std::string(60, '\n') + "Y2D01*" + std::string(3, ' ') + "X3D02*",
        "X1D03*" + std::string(9000, '1') + "*X2D03*",
        "X1D01\nY2D02\n\nX3D03\n",
        "X1D01 Y2D02  X3D03 ",
        "X1D01\xb5Y2D01*\x7fX3D01*\x01X4*",
        "X5**\n*Y6*  X7*\n\nX8*",
        // Digit runs about the eight bytes read at once, signed and not, with leading and
        // trailing zeros.
        "X1234567Y-12345678I+123456789J0000000D01*X00000000Y+10000000*X-1234567890123456Y12345678901234567*",
        "X123456789012345678Y-12345678901234567*X+1234567890123456789*X0000001Y1000000*X-0000000*",
        // Signs alone or doubled, missing coordinates, words out of order or repeated.
        "X+*Y-*X+-1*X-+1*Y5D01*D02*X5*G1G1X1*NG1*G1N1*D01G1*M02D01*X1X1*D01M02*",
        // Bytes beside the digits and the letters, one that carries when the digits are found.
        "X1:2*X1/2*X1\xfa" "2*X\xff*X1@*X1[*Y2`*",
        // Blocks split by line ends, ended by a '%' or a blank, in incremental mode.
        "X12\r\nY34D01*X12\nY34\nD01*\nX1Y2D01%X1Y2D01 *X1Y2D01\t*",
        "%FSLIX24Y24*%G91*X5Y-5D01*X-5Y5D01*%FSTIX23Y23*%X5Y-5D01*",
    };
    const char ends[] = {'*', '$', '\n', ' ', '\x7f', 'D', '0', '#', '\'', '%'};
    for (const std::string& piece : texts)
        for (int copies : {1, 9})
            for (const char* room : {"", "\n\n\n"})
                for (char end : ends)
                    for (bool ownEnd : {false, true}) {
                        if (copies > 1 && piece.size() > 200)
                            continue; // a long block crosses the windows once
                        std::string text = repeated(piece, copies) + repeated(room, 60);
                        if (ownEnd)
                            std::replace(text.begin(), text.end(), '*', end);
                        for (int32_t type : {kPlotRs274D, kPlotRs274X, kPlotFire9xxx})
                            for (bool trailing : {false, true})
                                for (int between : {0, 3}) {
                                    SCOPED_TRACE(testing::Message()
                                                 << printable(piece) << " x" << copies << ", type " << type << ", end "
                                                 << printable(std::string(1, end)) << (ownEnd ? " in place of '*'" : "")
                                                 << (trailing ? ", trailing" : "") << (between ? ", blocks between" : ""));
                                    const GbrNumberFormat format{trailing, 2, 4};
                                    EXPECT_EQ(statesOf(text, type, end, format, false, between),
                                              statesOf(text, type, end, format, true, between));
                                }
                    }
}

// The record reader takes simple data blocks from the file's buffer whether or not '%' opens
// sections, and leaves them to the general path under another marker; a reader without a file
// reads the end.
TEST(GbrRecords, RecordReaderTakesSimpleBlocksFromTheBuffer)
{
    const std::string text = repeated("X18543Y-19488D01*\n", 4) + std::string(130, '\n');
    struct Row {
        int32_t formatType;
        char marker;
        bool windowed;
    } rows[] = {{kPlotRs274D, 0, true}, {kPlotRs274X, '%', true}, {kPlotRs274X, '#', false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.formatType << ", marker " << row.marker);
        GbrReader lexer;
        Gbr_SetParameterMarker(&lexer, row.marker);
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        GbrRecordReader rr;
        Gbr_StartRecords(&rr, &lexer, f, row.formatType, GbrNumberFormat{});
        GbrRecord rec;
        EXPECT_EQ(Gbr_NextRecord(&rr, &rec), kGbrRecordData);
        EXPECT_EQ(Gbr_RecordText(rec), "L1 DATA X18543 Y-19488 D1");
        EXPECT_EQ(rr.simpleBlocks > 0, row.windowed);
        GbrFile_Close(f);
    }
    GbrReader lexer;
    GbrRecordReader rr;
    Gbr_StartRecords(&rr, &lexer, nullptr, kPlotRs274X, GbrNumberFormat{});
    GbrRecord rec;
    EXPECT_EQ(Gbr_NextRecord(&rr, &rec), kGbrRecordEnd);
}

// Whatever lies between blocks, line ends, blanks, tabs or DEL, every plain block is still taken
// from the buffer: only the skipped bytes before it differ.
TEST(GbrRecords, SimpleBlocksAreTakenWhateverSeparatesThem)
{
    for (const char* gap : {"\n", "\r\n", " ", "\t", "\x7f", " \n "}) {
        SCOPED_TRACE(testing::Message() << "gap of " << std::strlen(gap) << " bytes, first " << int(gap[0]));
        std::string text;
        for (int k = 0; k < 4; ++k)
            text += std::string(gap) + "X1854" + std::to_string(k) + "Y-19488D01*";
        text += std::string(130, '\n');
        GbrReader lexer;
        Gbr_SetParameterMarker(&lexer, '%');
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        GbrRecordReader rr;
        Gbr_StartRecords(&rr, &lexer, f, kPlotRs274X, GbrNumberFormat{});
        GbrRecord rec;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(Gbr_NextRecord(&rr, &rec), kGbrRecordData);
            EXPECT_NE(Gbr_RecordText(rec).find("X1854" + std::to_string(k)), std::string::npos) << Gbr_RecordText(rec);
        }
        EXPECT_EQ(rr.simpleBlocks, 4);
        GbrFile_Close(f);
    }
}

// The common block read from the file's buffer gives its words, completed in the file's format.
TEST(GbrRecords, SimpleDataBlocksGiveTheirWordsInTheFileFormat)
{
    const std::string text = "%FSTAX24Y24*%\n" + repeated("X18543Y-19488D01*\n", 8) + std::string(130, '\n');
    const std::vector<std::string> records = recordsOf(text);
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[3], "L2 DATA X185430 Y-194880 D1");
    EXPECT_EQ(records[10], "L9 DATA X185430 Y-194880 D1");
    EXPECT_EQ(recordsOf(repeated("X18543Y-19488D01*\n", 8) + std::string(130, '\n'))[7], "L8 DATA X18543 Y-19488 D1");
}

class GbrRecordFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(GbrRecordFiles, WrittenRecordsReadBackTheSame)
{
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    expectReadWriteRead(text);
    expectReadWriteRead(text, kPlotRs274X, GbrNumberFormat{true, 3, 5});
    expectReadWriteRead(text, kPlotRs274D);
}

INSTANTIATE_TEST_SUITE_P(Files, GbrRecordFiles, ::testing::ValuesIn(GbrTest_GerberFiles()), GbrTest_FileName);

} // namespace
