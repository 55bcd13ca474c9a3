/*
 * Feeds message source text to the catalogue parser and checks the messages, the error texts and
 * the binary image that come out. Two tables drive the parser: lines that must be accepted, and
 * sources that must be refused with exactly one error. The other tests carry one catalogue and one
 * error list through several parse calls, or hand the parsed catalogue to the writer and compare
 * its output with bytes built by hand. Parsing adds to the catalogue and error list it is given,
 * so each test starts with fresh ones.
 */
#include "msgc/msgc_compile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextRow {
    const char* line;
    const char* text;
    // 0 when the line has no '@' part.
    int32_t helpId;
};

// GoogleTest finds this overload through the namespace of TextRow, so it must stay beside the
// type. A failing row is then shown by its source line, not as raw bytes of the struct.
void PrintTo(const TextRow& row, std::ostream* os)
{
    *os << testing::PrintToString(row.line);
}

class MsgcTextTest : public testing::TestWithParam<TextRow> {};

// Catches faults in trimming, escapes and the '@' help identifier.
TEST_P(MsgcTextTest, MessageLineGivesTextAndHelpId)
{
    const TextRow& row = GetParam();
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    ASSERT_TRUE(Msgc_ParseSource("f.txt", std::string("[module 5]\n") + row.line + "\n", catalogue, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(catalogue.modules[5].size(), 1u);
    // Valid only because the size was asserted first: begin() of an empty map must not be
    // dereferenced.
    const MsgcMessage& message = catalogue.modules[5].begin()->second;
    EXPECT_EQ(message.text, row.text);
    EXPECT_EQ(message.helpId, row.helpId);
    EXPECT_EQ(message.line, 2);
}

// Blanks are trimmed before escapes are decoded, so the \s in row 6 gives blanks that survive at
// both ends. Only the first '=' separates number from text, which is why row 8 keeps its second
// one. Row 9 shows that an empty text is a message and not an error.
INSTANTIATE_TEST_SUITE_P(Lines, MsgcTextTest, testing::Values(
    TextRow{"1 = plain text",                      "plain text",                      0},
    TextRow{"2 @462 = with help",                  "with help",                       462},
    TextRow{"3=no blanks",                         "no blanks",                       0},
    TextRow{"4 @ 7 =x",                            "x",                               7},
    TextRow{"  5 =   trimmed on both sides \t ",   "trimmed on both sides",           0},
    TextRow{"6 = \\sleading and trailing\\s",      " leading and trailing ",          0},
    TextRow{"7 = two\\nlines\\ttab \\\\ slash",    "two\nlines\ttab \\ slash",        0},
    TextRow{"8 = # not a comment = %s",            "# not a comment = %s",            0},
    TextRow{"9 =",                                 "",                                0},
    TextRow{"10 = written with CR LF\r",           "written with CR LF",              0},
    TextRow{"2147483647 = largest number",         "largest number",                  0}));

struct ErrorRow {
    const char* source;
    const char* error;
};

void PrintTo(const ErrorRow& row, std::ostream* os)
{
    *os << testing::PrintToString(row.source);
}

class MsgcErrorTest : public testing::TestWithParam<ErrorRow> {};

// Each malformed line is refused with its file and line, never compiled into something else.
TEST_P(MsgcErrorTest, MalformedLineIsReportedWithFileAndLine)
{
    const ErrorRow& row = GetParam();
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    EXPECT_FALSE(Msgc_ParseSource("f.txt", row.source, catalogue, errors));
    // An assertion rather than an expectation, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], row.error);
}

INSTANTIATE_TEST_SUITE_P(Lines, MsgcErrorTest, testing::Values(
    ErrorRow{"1 = no module yet",                 "f.txt:1: message before the first [module N] line"},
    ErrorRow{"[module 5]\n1 = bad \\q escape",    "f.txt:2: unknown escape '\\q'"},
    ErrorRow{"[module 5]\n1 = ends in \\",        "f.txt:2: '\\' at the end of the text (write \\\\ for a backslash)"},
    ErrorRow{"[module 5]\n1 no equals sign",      "f.txt:2: expected '=' after the message number"},
    ErrorRow{"[module 5]\n1 @ = no help",         "f.txt:2: expected help identifier after '@'"},
    ErrorRow{"[module 5]\n2147483648 = too big",  "f.txt:2: message number out of range (0 to 2147483647)"},
    ErrorRow{"[module 5]\nhello",                 "f.txt:2: expected '# comment', '[module N]' or 'N = text'"},
    ErrorRow{"[module 5]\n-1 = negative",         "f.txt:2: expected '# comment', '[module N]' or 'N = text'"},
    ErrorRow{"\n\n[module 5",                     "f.txt:3: missing ']' in module line"},
    ErrorRow{"[module]",                          "f.txt:1: expected '[module N]'"},
    ErrorRow{"[modules 5]",                       "f.txt:1: expected '[module N]'"},
    ErrorRow{"[module 5x]",                       "f.txt:1: expected a blank or ']' after the module number"},
    ErrorRow{"[module 99999999999]",              "f.txt:1: module number out of range (0 to 2147483647)"},
    ErrorRow{"[module 5]\n1 = a\n# c\n1 = b",     "f.txt:4: message 5/1 already defined at f.txt:2"}));

// A module may continue in another file, but a number defined twice is an error that names both
// places, whichever file holds them.
TEST(MsgcCompile, ModuleSplitAcrossFilesKeepsBothHalvesAndRefusesRepeatedNumber)
{
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    // Words after the module number are ignored, whether they stand inside the brackets, as here,
    // or after them, as in b.txt. Both lines select module 5.
    EXPECT_TRUE(Msgc_ParseSource("a.txt", "[module 5 first half]\n1 = one\n", catalogue, errors));
    EXPECT_TRUE(Msgc_ParseSource("b.txt", "[module 5] second half\n2 = two\n", catalogue, errors));
    // The refused line must not replace the earlier text: message 1 is still "one" below.
    EXPECT_FALSE(Msgc_ParseSource("c.txt", "# again\n[module 5]\n1 = uno\n", catalogue, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "c.txt:3: message 5/1 already defined at a.txt:2");
    ASSERT_EQ(catalogue.modules[5].size(), 2u);
    EXPECT_EQ(catalogue.modules[5][1].text, "one");
    EXPECT_EQ(catalogue.modules[5][2].text, "two");
}

// One run shows every error; lines after a bad one are still read.
TEST(MsgcCompile, ParsingGoesOnAfterAnError)
{
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    EXPECT_FALSE(Msgc_ParseSource("f.txt", "[module 5]\n1 = \\x\n2 = fine\nbad\n3 = fine too\n", catalogue, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "f.txt:2: unknown escape '\\x'");
    EXPECT_EQ(errors[1], "f.txt:4: expected '# comment', '[module N]' or 'N = text'");
    EXPECT_EQ(catalogue.modules[5].size(), 2u);
}

TEST(MsgcCompile, UnreadableFileIsAnError)
{
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    EXPECT_FALSE(Msgc_ParseFile("/nonexistent/messages.txt", catalogue, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The error has no line number, since no line was read.
    EXPECT_EQ(errors[0], "/nonexistent/messages.txt: cannot read the file");
}

// Appends the number low byte first: 40 becomes 28 00 00 00 in hexadecimal. The unsigned copy
// keeps the bit pattern of a negative value while it is shifted.
void put32(std::vector<uint8_t>& bytes, int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(v >> shift));
}

// Pins the binary layout byte for byte: modules and messages sorted, directories right after the
// header, texts after the directories, lengths counting the terminating zero, empty modules kept.
TEST(MsgcCompile, WriterProducesTheCatalogueLayout)
{
    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    // Modules and messages are given in descending order, so an image in source order would fail
    // the comparison.
    ASSERT_TRUE(Msgc_ParseSource("f.txt", "[module 9]\n[module 3]\n5 = b\n1 @7 = ab\n", catalogue, errors));
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(Msgc_Write(catalogue, image, error)) << error;

    std::vector<uint8_t> expected = {'T', 'R', 'A', 'Z', 'E', 'L', 0, 0, 0, 0, 0, 0};
    // Twelve bytes of name and padding plus seven numbers of four bytes make 40, the offset where
    // the module directory starts. Its 32 bytes are two entries of 16.
    for (int32_t field : {1, 0, 40, 32, 2, 0, 0})
        put32(expected, field);
    // An entry holds module number, offset and length of its message directory, and message count.
    // Module 3 starts at 40 + 32 = 72 and needs 2 * 8 = 16 bytes. Module 9 is empty and points to
    // 72 + 16 = 88 with length 0.
    for (int32_t field : {3, 72, 16, 2, 9, 88, 0, 0}) // module directory
        put32(expected, field);
    // Pairs of message number and text offset. The record of message 1 takes 4 + 4 + 3 = 11 bytes,
    // so message 5 follows at 88 + 11 = 99, with no padding for alignment.
    for (int32_t field : {1, 88, 5, 99}) // message directory of module 3
        put32(expected, field);
    // A text record is the help identifier, the length with its terminating zero, then the text.
    put32(expected, 7);
    put32(expected, 3);
    expected.insert(expected.end(), {'a', 'b', 0});
    put32(expected, 0);
    put32(expected, 2);
    expected.insert(expected.end(), {'b', 0});
    EXPECT_EQ(image, expected);
}

} // namespace
