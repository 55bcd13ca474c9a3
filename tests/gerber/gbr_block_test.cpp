// The block and word layer of the photoplot readers: block cutting, word scanning, zero
// completion, word order and the conversion of file points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/internal/gbr_vectors.h"
#include "model/geom_types.h"
#include "model/machine_format.h"
#include "model/units.h"

namespace {

// A workspace with only the settings block the readers consult.
struct FormatFixture : ::testing::Test {
    WsSettings settings{};
    Workspace w{};
    GbrReader reader;
    void SetUp() override
    {
        w.settings = &settings;
        setFormat(0, kZerosLeadingOmitted, 2, 4);
    }
    // Every block of a text, as Gbr_ReadBlock leaves it, until the end of the file.
    std::vector<std::string> blocksOf(const std::string& text, int32_t formatType)
    {
        std::vector<std::string> out;
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        int r;
        while ((r = Gbr_ReadBlock(&reader, f, formatType)) != kGbrBlockEndOfFile) {
            std::string block = r == kGbrBlockParameter ? "P:" : "";
            block += Gbr_Block(&reader);
            out.push_back(std::move(block));
        }
        GbrFile_Close(f);
        return out;
    }
    // Reads the first block of the text and leaves it in the reader.
    void readFirstBlock(const std::string& text)
    {
        GbrFile* f = GbrFile_FromMemory(text.data(), text.size());
        EXPECT_EQ(Gbr_ReadBlock(&reader, f, kPlotRs274D), kGbrBlockData);
        GbrFile_Close(f);
    }
    std::string orderedBlock(const std::string& text)
    {
        readFirstBlock(text);
        Gbr_OrderBlockWords(&reader);
        return Gbr_Block(&reader);
    }
    void setFormat(int32_t units, int32_t zeros, int32_t intDigits, int32_t decDigits)
    {
        ASSERT_TRUE(Fmt_SetUnits(&w, 0, units));
        ASSERT_TRUE(Fmt_SetZeros(&w, 0, zeros));
        ASSERT_TRUE(Fmt_SetDigits(&w, 0, intDigits, decDigits));
    }
};

TEST_F(FormatFixture, BlanksAreDroppedOutsideQuotesAndKeptInside)
{
    EXPECT_EQ(blocksOf("G04 a comment\r\n*X10 Y20*", kPlotRs274D),
              (std::vector<std::string>{"G04acomment*", "X10Y20*"}));
    EXPECT_EQ(blocksOf("G04 'two  words' *", kPlotRs274D), (std::vector<std::string>{"G04'two  words'*"}));
}

TEST_F(FormatFixture, FinalBlockWithoutEndCharacterIsDropped)
{
    EXPECT_EQ(blocksOf("X1*X2", kPlotRs274D), (std::vector<std::string>{"X1*"}));
}

TEST_F(FormatFixture, ParameterBlockOfAnRs274DFileIsSkippedWhole)
{
    EXPECT_EQ(blocksOf("%FSLAX24Y24*%X1*%AD%%D10*%Y2*", kPlotRs274D),
              (std::vector<std::string>{"X1*", "Y2*"}));
}

TEST_F(FormatFixture, MarkerStartsAParameterBlockInRs274X)
{
    Gbr_SetParameterMarker(&reader, '%');
    EXPECT_EQ(blocksOf("%FSLAX24Y24*%X1*", kPlotRs274X),
              (std::vector<std::string>{"P:%*", "FSLAX24Y24*", "P:%*", "X1*"}));
}

// Tools write attributes into comments ("G04 #@! %TF...*"): the '%' opened a parameter section
// and every section after it was read inside out, which left the design empty.
TEST_F(FormatFixture, CommentRunsToItsEndCharacterThroughMarkerAndDollar)
{
    Gbr_SetParameterMarker(&reader, '%');
    EXPECT_EQ(blocksOf("G04 #@! %TF.A,B*%MOIN*%G4$%x*G004 %*X1*", kPlotRs274X),
              (std::vector<std::string>{"G04#@!%TF.A,B*", "P:%*", "MOIN*", "P:%*", "G4$%x*", "G004%*", "X1*"}));
    // A G word of another value is no comment: the marker still opens a section.
    EXPECT_EQ(blocksOf("G40%MOIN*%", kPlotRs274X), (std::vector<std::string>{"P:G40%*", "MOIN*", "P:%*"}));
}

TEST_F(FormatFixture, OverlongBlockIsCutIntoPieces)
{
    std::string text(kGbrBlockMax + 5, 'X');
    text += '*';
    auto blocks = blocksOf(text, kPlotRs274D);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), size_t(kGbrBlockMax));
    EXPECT_EQ(blocks[1], "XXXXX*");
}

struct WordCase {
    int32_t zeros, intDigits, decDigits;
    const char* block;
    int32_t value;
};

class WordValue : public FormatFixture, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordValue, OmittedZerosAreCompletedForCoordinatesOnly)
{
    const WordCase& c = GetParam();
    setFormat(0, c.zeros, c.intDigits, c.decDigits);
    readFirstBlock(c.block);
    char letter = 0;
    int32_t value = 0;
    ASSERT_TRUE(Gbr_ReadWord(&reader, &w, &letter, &value));
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Words, WordValue, ::testing::Values(
    WordCase{kZerosTrailingOmitted, 2, 4, "X-0125*", -12500},
    WordCase{kZerosLeadingOmitted,  2, 4, "X-0125*", -125},
    WordCase{kZerosTrailingOmitted, 2, 4, "D01*",    1},
    WordCase{kZerosTrailingOmitted, 2, 4, "J*",      0},
    WordCase{kZerosTrailingOmitted, 3, 5, "Y1234567*", 12345670},
    WordCase{kZerosTrailingOmitted, 3, 5, "Y123456789*", 123456789},   // longer than the format: left alone
    WordCase{kZerosLeadingOmitted,  9, 9, "X99999999999*", 2147483647},   // saturates, no overflow
    WordCase{kZerosLeadingOmitted,  9, 9, "X-99999999999*", -2147483647 - 1},
    WordCase{kZerosLeadingOmitted,  9, 9, "X999999999999999999*", 2147483647},      // 18 digits
    WordCase{kZerosLeadingOmitted,  9, 9, "X-999999999999999999*", -2147483647 - 1},  // 19 characters
    WordCase{kZerosLeadingOmitted,  2, 4, "X+0042*", 42},
    WordCase{kZerosLeadingOmitted,  2, 4, "X-Y5*",   0},  // a bare sign is no number
    WordCase{kZerosTrailingOmitted, 2, 4, "X+*",     0}));

TEST_F(FormatFixture, DigitTextOfTwentyCharactersEndsTheBlock)
{
    readFirstBlock("X12345678901234567890Y1*");
    char letter = 0;
    char digits[kGbrDigitTextSize];
    EXPECT_EQ(Gbr_ScanWord(&reader, &letter, digits), 0);
    readFirstBlock("X-123456789012345678Y1*");
    ASSERT_EQ(Gbr_ScanWord(&reader, &letter, digits), 1);
    EXPECT_STREQ(digits, "-123456789012345678");
}

TEST_F(FormatFixture, BlocksAreRewrittenInWordOrder)
{
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D01X100Y200*", "X100Y200D01*"},
        {"G75G01X5*", "G75G01X5*"},   // every G word acts, in the order read
        {"G01G02X10*", "G01G02X10*"}, // (the interpretation of the later one stands)
        {"D01J-4I3Y2X1G03G75*", "G03G75X1Y2I3J-4D01*"},
        {"X10Y20N5*", "N5X10Y20*"},
        {"R7X10*", "X10*"},
        {"D*", "*"},
        {"XY*", "X0Y0*"},
        {"G04 keep  D01X1*", "G04keepD01X1*"},
        {"d01x100y200*", "X100Y200D01*"}, // letters in lower case
        {"X123456Y1X7*", "X7Y1*"},        // a shorter later word replaces the whole earlier one
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderedBlock(c.in), c.out) << c.in;
}

// What reading a data block's words leaves: each word with the read position after it, the block
// text, the final position and the long-word mark.
struct WordsRead {
    std::vector<std::string> words;
    std::string block;
    int position = 0;
    bool longWord = false;
    bool operator==(const WordsRead&) const = default;
};

std::ostream& operator<<(std::ostream& os, const WordsRead& r)
{
    for (const std::string& word : r.words)
        os << word << ' ';
    return os << "| " << r.block << " @" << r.position << (r.longWord ? " long" : "");
}

struct OrderedCase {
    const char* block;
    char endOfBlock;
    int32_t zeros;
};

class OrderedWords : public FormatFixture, public ::testing::WithParamInterface<OrderedCase> {
protected:
    void SetUp() override
    {
        FormatFixture::SetUp();
        setFormat(0, GetParam().zeros, 2, 4);
    }
    // Words read one by one from the read position up to a G04 word, as a comment is read.
    void readOneByOne(WordsRead* out)
    {
        char letter = 0;
        int32_t value = 0;
        while (Gbr_ReadWordIn(&reader, GetParam().zeros == kZerosTrailingOmitted, 6, &letter, &value)) {
            out->words.push_back(letter + std::to_string(value) + "@" + std::to_string(Gbr_ReadPosition(&reader)));
            if (letter == 'G' && value == 4)
                break;
        }
    }
    void readBlock()
    {
        Gbr_SetEndOfBlock(&reader, GetParam().endOfBlock);
        readFirstBlock(GetParam().block);
    }
    WordsRead finish()
    {
        WordsRead r;
        r.block = Gbr_Block(&reader);
        r.position = Gbr_ReadPosition(&reader);
        r.longWord = reader.longWord;
        return r;
    }
};

// The one scan of a block gives the words, the text and the position that rewriting the block and
// then reading it word by word gives, for the odd blocks too: repeated and unknown letters, empty
// and signed words, G words past the G text's room, a word too long, a comment, and an end
// character that is a digit (the rewritten block's last word runs on into it).
TEST_P(OrderedWords, OneScanReadsWhatRewritingAndRereadingReads)
{
    readBlock();
    Gbr_OrderBlockWords(&reader);
    WordsRead twice;
    readOneByOne(&twice);
    WordsRead expected = finish();
    expected.words = twice.words;

    readBlock();
    GbrOrderedWord ordered[kGbrOrderedWordsMax];
    const int count = Gbr_ReadOrderedWords(&reader, GetParam().zeros == kZerosTrailingOmitted, 6, ordered);
    WordsRead once;
    for (int k = 0; k < count; ++k)
        once.words.push_back(ordered[k].letter + std::to_string(ordered[k].value) + "@" + std::to_string(ordered[k].end));
    if (count < 0)
        readOneByOne(&once);
    WordsRead got = finish();
    got.words = once.words;
    EXPECT_EQ(got, expected);
}

std::string manyGWords()
{
    std::string s;
    for (int k = 0; k < 100; ++k)
        s += "G" + std::to_string(k % 3 + 1);
    return s + "X1*";
}
const std::string kManyGWords = manyGWords();

INSTANTIATE_TEST_SUITE_P(Blocks, OrderedWords, ::testing::Values(
    OrderedCase{"D01X100Y200*",             '*', kZerosLeadingOmitted},
    OrderedCase{"D01J-4I3Y2X1G03G75*",      '*', kZerosLeadingOmitted},
    OrderedCase{"D01J-4I3Y2X1G03G75*",      '*', kZerosTrailingOmitted},
    OrderedCase{"X10Y20N5R7Z3W1C2T4U5V6M2*", '*', kZerosLeadingOmitted},
    OrderedCase{"d01x100y200*",             '*', kZerosTrailingOmitted},
    OrderedCase{"X123456Y1X7*",             '*', kZerosLeadingOmitted},
    OrderedCase{"XYD*",                     '*', kZerosTrailingOmitted},
    OrderedCase{"X-Y+5I+J-0042*",           '*', kZerosTrailingOmitted},
    OrderedCase{"X-999999999999999999Y1*",  '*', kZerosLeadingOmitted},
    OrderedCase{"X1Y12345678901234567890D01*", '*', kZerosLeadingOmitted},
    OrderedCase{kManyGWords.c_str(),        '*', kZerosLeadingOmitted},
    OrderedCase{"G01X5Y5G04 text D01*",     '*', kZerosLeadingOmitted},
    OrderedCase{"X1Y2D01!",                 '!', kZerosLeadingOmitted},
    OrderedCase{"X1Y2*",                    '0', kZerosLeadingOmitted},
    OrderedCase{"G0*",                      '4', kZerosLeadingOmitted},
    OrderedCase{"X1234567890123456789*",    '7', kZerosLeadingOmitted},
    // Blocks already in word order, read without rewriting, and their near misses.
    OrderedCase{"X100Y-200D01*",            '*', kZerosLeadingOmitted},
    OrderedCase{"G75G03X1Y2I-3J4D01*",      '*', kZerosTrailingOmitted},
    OrderedCase{"N12G01X5Y6D02M2*",         '*', kZerosLeadingOmitted},
    OrderedCase{"G01G02G01X5*",             '*', kZerosLeadingOmitted},
    OrderedCase{"G01X5G02Y6*",              '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6D01$",                 '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6D01*",                 '!', kZerosLeadingOmitted},
    OrderedCase{"X5Y6X7*",                  '*', kZerosLeadingOmitted},
    OrderedCase{"X5YD01*",                  '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6D*",                   '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6Q1D01*",               '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6xD01*",                '*', kZerosLeadingOmitted},
    OrderedCase{"X5Y6D01*X7*",              '*', kZerosLeadingOmitted},
    OrderedCase{"G4X5*",                    '*', kZerosLeadingOmitted},
    OrderedCase{"X1Y12345678901234567890*", '*', kZerosLeadingOmitted}));

// Word values are read eight digits at a time: every digit count and digit there, with and
// without a sign, must give the value of the text, saturated to 32 bits.
TEST_F(FormatFixture, WordValuesOfEveryLengthReadAsTheirText)
{
    auto saturated = [](const std::string& text) {
        const long double v = std::stold(text);
        return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
    };
    std::string digits;
    for (int length = 1; length <= 18; ++length) {
        digits += static_cast<char>('0' + (length * 7) % 10);
        for (const std::string& x : {digits, "-" + digits, "+" + digits, std::string(length, '9'), std::string(length, '0')}) {
            const std::string y = "-" + std::string(digits.rbegin(), digits.rend());
            readFirstBlock("X" + x + "Y" + y + "D01*");
            GbrOrderedWord ordered[kGbrOrderedWordsMax];
            ASSERT_EQ(Gbr_ReadOrderedWords(&reader, false, 6, ordered), 3) << x;
            EXPECT_EQ(ordered[0].value, saturated(x)) << x;
            EXPECT_EQ(ordered[1].value, saturated(y)) << y;
            EXPECT_EQ(ordered[2].value, 1);
        }
    }
}

// The block reader takes runs of plain bytes many at a time: a byte that ends or changes the
// block ends the run wherever it falls, and a block cut at its room keeps every byte.
TEST_F(FormatFixture, EveryBreakInALongRunIsSeenWhereverItFalls)
{
    for (const char* breaker : {"*", "$", "\n", " ", "\x80", "\x7f", "'", "%"}) {
        for (int at = 0; at < 40; ++at) {
            std::string run(at, 'A');
            std::string text = "X" + run + breaker + "B" + std::string(40, 'C') + "*";
            std::vector<std::string> blocks = blocksOf(text, kPlotRs274D);
            std::string joined;
            for (const std::string& b : blocks)
                joined += b + "|";
            std::string expected;
            switch (breaker[0]) {
            case '*': case '$': expected = "X" + run + breaker + "|B" + std::string(40, 'C') + "*|"; break;
            case '\'':          expected = "X" + run + "'B" + std::string(40, 'C') + "*|"; break;
            case '%':           expected = "X" + run + "%B" + std::string(40, 'C') + "*|"; break;
            default:            expected = "X" + run + "B" + std::string(40, 'C') + "*|"; break;
            }
            EXPECT_EQ(joined, expected) << "break " << int(static_cast<unsigned char>(breaker[0])) << " at " << at;
        }
    }
    const std::string longRun(3 * kGbrBlockMax + 7, 'A');
    std::string joined;
    for (const std::string& b : blocksOf(longRun + "*", kPlotRs274D))
        joined += b;
    EXPECT_EQ(joined, longRun + "*");
}

struct ConvertCase {
    int32_t units, intDigits, decDigits, fileValue, internal, result;
};

class PointConversion : public FormatFixture, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(PointConversion, FileUnitsBecomeInternalUnitsOrClamp)
{
    const ConvertCase& c = GetParam();
    setFormat(c.units, kZerosLeadingOmitted, c.intDigits, c.decDigits);
    GeomPoint p{};
    EXPECT_EQ(Gbr_ConvertPoint(nullptr, &w, c.fileValue, 0, &p), c.result);
    EXPECT_EQ(p.x, c.internal);
    EXPECT_EQ(p.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, PointConversion, ::testing::Values(
    ConvertCase{0, 2, 3, 1000, 12700000, 0},
    ConvertCase{1, 3, 3, 1000, 500000, 0},
    ConvertCase{1, 4, 6, -1, -1, 0},                 // 1 nm rounds half away from zero
    ConvertCase{0, 6, 0, 1000000, 715000000, kGbrConvertClamped},
    ConvertCase{0, 6, 0, -1000000, -715000000, kGbrConvertClamped}));

// Where a file unit is a whole number of internal units the conversion multiplies; it must give
// the value and clamp flag of the conversion in doubles for every format, also right at the clamp
// limit and for values whose product leaves 32 bits.
TEST_F(FormatFixture, WholeUnitConversionEqualsTheConversionInDoubles)
{
    const double powers[10] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int32_t units = 0; units <= 1; ++units) {
        const double perUnit = units == 1 ? 500000.0 : 12700000.0;
        for (int32_t decimals = 0; decimals <= 9; ++decimals) {
            setFormat(units, kZerosLeadingOmitted, 2, decimals);
            const double atLimit = std::floor(715000000.0 / perUnit * powers[decimals]);
            std::vector<int64_t> values{0, 1, -1, 5, -13, 127, 99999, -123457, 10000000, INT32_MAX, INT32_MIN};
            for (int64_t near = -3; near <= 3; ++near) {
                values.push_back(static_cast<int64_t>(atLimit) + near);
                values.push_back(-static_cast<int64_t>(atLimit) + near);
            }
            for (int64_t v : values) {
                if (v < INT32_MIN || v > INT32_MAX)
                    continue;
                const int32_t value = static_cast<int32_t>(v);
                int clampedDouble = -1, clampedWhole = -1;
                const int32_t expected = Units_FromUser(value / powers[decimals], units == 1 ? kUnitsMm : kUnitsInch,
                                                        &clampedDouble);
                EXPECT_EQ(Fmt_FileToInternal(&w, value, 0, &clampedWhole), expected)
                    << value << " units " << units << " decimals " << decimals;
                EXPECT_EQ(clampedWhole, clampedDouble) << value << " units " << units << " decimals " << decimals;
            }
        }
    }
}

// The cached conversion multiplies by the format's whole scale itself: it must answer as the
// conversion does for every format, with and without a raw offset, near the limit and when the
// format changes between two points.
TEST_F(FormatFixture, CachedConversionAnswersAsTheConversion)
{
    GbrPointCache cache;
    GbrRawOffset none, shifted;
    Gbr_SetRawOffset(&shifted, -56250000, 9);
    for (int32_t units = 0; units <= 1; ++units) {
        for (int32_t decimals = 0; decimals <= 9; ++decimals) {
            setFormat(units, kZerosLeadingOmitted, 2, decimals);
            for (const GbrRawOffset* offset : {&none, &shifted}) {
                for (int64_t v : {int64_t{0}, int64_t{-7}, int64_t{123456}, int64_t{56250000}, int64_t{56250056},
                                  int64_t{INT32_MAX}, int64_t{INT32_MIN}, int64_t{-562499}, int64_t{5622047}}) {
                    const int32_t value = static_cast<int32_t>(v);
                    GeomPoint want{}, got{};
                    const int wantResult = Gbr_ConvertPoint(offset, &w, value, -value / 3, &want);
                    EXPECT_EQ(Gbr_ConvertPointCached(&cache, offset, &w, value, -value / 3, &got), wantResult)
                        << value << " units " << units << " decimals " << decimals;
                    EXPECT_EQ(got.x, want.x) << value << " units " << units << " decimals " << decimals;
                    EXPECT_EQ(got.y, want.y) << value << " units " << units << " decimals " << decimals;
                }
            }
        }
    }
}

TEST_F(FormatFixture, RawOffsetIsAddedInFileUnitsOnceSet)
{
    setFormat(1, kZerosLeadingOmitted, 3, 3);
    GbrRawOffset offset;
    GeomPoint p{};
    Gbr_ConvertPoint(&offset, &w, 1000, 0, &p);
    EXPECT_EQ(p.x, 500000);
    Gbr_SetRawOffset(&offset, -1000, 2000);
    EXPECT_EQ(Gbr_ConvertPoint(&offset, &w, 1000, 0, &p), 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1000000);
}

TEST_F(FormatFixture, RawOffsetNearTheIntegerLimitClampsInsteadOfOverflowing)
{
    setFormat(0, kZerosLeadingOmitted, 2, 4);
    GbrRawOffset offset;
    Gbr_SetRawOffset(&offset, INT32_MAX, 0);
    GeomPoint p{};
    EXPECT_EQ(Gbr_ConvertPoint(&offset, &w, INT32_MAX, 0, &p), kGbrConvertClamped);
    EXPECT_EQ(p.x, 715000000);
}

TEST_F(FormatFixture, FormatSettersRefuseOutOfRangeValues)
{
    EXPECT_FALSE(Fmt_SetUnits(&w, 0, 2));
    EXPECT_FALSE(Fmt_SetZeros(&w, 0, 3));
    EXPECT_FALSE(Fmt_SetDigits(&w, 0, 10, 2));
    EXPECT_FALSE(Fmt_SetDigits(&w, 3, 2, 4));
    EXPECT_EQ(settings.machineIntDigits[0], 2);
}

TEST(GbrFile, SeekingBackReadsTheSameBytesFromAFile)
{
    char path[] = "/tmp/gbrfileXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text(200000, 'a');
    text[150000] = 'b';
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    GbrFile* f = GbrFile_Open(path);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 150000; ++i)
        GbrFile_Get(f);
    EXPECT_EQ(GbrFile_Get(f), 'b');
    ASSERT_TRUE(GbrFile_Seek(f, 150000));
    EXPECT_EQ(GbrFile_Tell(f), 150000);
    EXPECT_EQ(GbrFile_Get(f), 'b');
    GbrFile_Close(f);
    unlink(path);
}

// Every kind of source reads the same bytes, whole and after a seek: a file and a reader
// alongside it through their own 64 KB buffers, memory in place with no buffer of its own.
TEST(GbrFile, EverySourceReadsTheSameBytes)
{
    char path[] = "/tmp/gbrsourceXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text;
    for (int k = 0; text.size() < 200000; ++k)
        text += static_cast<char>('a' + k % 26);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    GbrFile* file = GbrFile_Open(path);
    GbrFile* memory = GbrFile_FromMemory(text.data(), text.size());
    ASSERT_NE(file, nullptr);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->chunk, nullptr);
    EXPECT_EQ(memory->data, reinterpret_cast<const unsigned char*>(text.data()));
    struct Source {
        const char* name;
        GbrFile* f;
    } sources[] = {{"file", file}, {"memory", memory}, {"alongside the file", GbrFile_OpenAlongside(file)},
                   {"alongside the memory", GbrFile_OpenAlongside(memory)}};
    for (const Source& s : sources) {
        ASSERT_NE(s.f, nullptr) << s.name;
        std::string read;
        for (int c; (c = GbrFile_Get(s.f)) != kGbrEof;)
            read += static_cast<char>(c);
        EXPECT_EQ(read, text) << s.name;
        EXPECT_EQ(GbrFile_Size(s.f), int64_t(text.size())) << s.name;
        ASSERT_TRUE(GbrFile_Seek(s.f, 131071)) << s.name;
        EXPECT_EQ(GbrFile_Get(s.f), text[131071]) << s.name;
        EXPECT_EQ(GbrFile_Get(s.f), text[131072]) << s.name;
        EXPECT_EQ(GbrFile_Tell(s.f), 131073) << s.name;
    }
    for (int k = 3; k >= 0; --k) // the readers alongside before their sources
        GbrFile_Close(sources[k].f);
    unlink(path);
}

// Blocks are taken from the file's buffer in runs; a block that straddles the buffer's 64 KB
// refill, with blanks and line ends inside, reads as the same block with its own line.
TEST_F(FormatFixture, BlocksAcrossTheFileBufferReadWhole)
{
    char path[] = "/tmp/gbrblockXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text;
    int lines = 0, lastStart = 0;
    for (int k = 0; text.size() < 3 * 65536; ++k) {
        lastStart = lines + 1;
        text += k % 7 == 0 ? "X1234 Y-5678\nD01*\n" : "X1234Y-5678D01*\n";
        lines += k % 7 == 0 ? 2 : 1;
    }
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    GbrFile* f = GbrFile_Open(path);
    ASSERT_NE(f, nullptr);
    int blocks = 0;
    int64_t lastLine = 0;
    while (Gbr_ReadBlock(&reader, f, kPlotRs274X) == kGbrBlockData) {
        ASSERT_STREQ(Gbr_Block(&reader), "X1234Y-5678D01*") << "block " << blocks;
        lastLine = reader.blockLine;
        ++blocks;
    }
    GbrFile_Close(f);
    unlink(path);
    EXPECT_GT(blocks, 10000);
    EXPECT_EQ(lastLine, lastStart);
}

} // namespace

#if defined(__x86_64__)
// The vector readers pick their width from the probe: it answers as the compiler's own check of
// the processor does, so a run reads with the vectors it read with before.
TEST(GbrVectorWidth, ProbeAnswersAsTheCompilersProcessorCheck)
{
    EXPECT_EQ(Gbr_ProbeAvx2(), __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(Gbr_HasAvx2(), Gbr_ProbeAvx2());
    EXPECT_EQ(Gbr_ProbeBmi(), __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"));
}
#endif
