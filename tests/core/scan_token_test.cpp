/*
 * Runs the token scanner over texts held in memory and checks kinds, token texts and reported
 * errors. ScanText presents a string as a FILE and owns both the file and the scanner on it. The
 * Scan fixture replaces the message box with a function that records each box in g_boxes, so a
 * test can count reports and nothing waits for a user. A table covers plain token sequences;
 * single tests cover pushback, expected tokens, limits, quotes and the character classes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/chr_class.h"
#include "core/scan_token.h"
#include "platform/ui/ui_msgbox.h"

namespace {

using Token = std::pair<int, std::string>;

// Scans a text held in memory and collects every token up to and including the end.
class ScanText {
public:
    explicit ScanText(std::string text) : text_(std::move(text))
    {
        // The stream reads directly from the buffer of text_, so the string must stay unchanged
        // and outlive the file.
        file_ = fmemopen(text_.data(), text_.size(), "rb");
        scanner_ = Scan_Open(file_);
    }
    ~ScanText()
    {
        // The scanner goes first because it reads from the file closed on the next line.
        Scan_Close(scanner_);
        std::fclose(file_);
    }
    Scanner* get() { return scanner_; }
    std::vector<Token> all()
    {
        std::vector<Token> tokens;
        // The limit ends the loop even if the scanner never answers kScanEnd; the comparison in
        // the test then fails instead of hanging.
        for (int i = 0; i < 100; ++i) {
            int kind = Scan_Get(scanner_);
            tokens.emplace_back(kind, scanner_->token);
            if (kind == kScanEnd)
                break;
        }
        return tokens;
    }

private:
    std::string text_;
    FILE* file_ = nullptr;
    Scanner* scanner_ = nullptr;
};

// Global because the backend is a plain function and has no object to keep its records in.
std::vector<std::string> g_boxes;
int captureBox(UiWindow*, const char* text, const char* caption, uint32_t)
{
    g_boxes.push_back(std::string(caption) + ": " + text);
    return kIdOk;
}

class Scan : public testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        Ui_SetMessageBoxBackend(captureBox);
    }
    // Detaches captureBox so that later tests do not add to g_boxes.
    void TearDown() override { Ui_SetMessageBoxBackend(nullptr); }
};

struct ScanCase {
    // Names the case and is printed when the row fails.
    const char* fault;
    const char* text;
    std::vector<Token> tokens;
};

// WithParamInterface is used because Scan already brings testing::Test; TestWithParam would add it
// a second time.
class ScanTable : public Scan, public testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTable, GivesTokensInOrder)
{
    ScanText scan(GetParam().text);
    EXPECT_EQ(scan.all(), GetParam().tokens) << GetParam().fault;
    EXPECT_TRUE(g_boxes.empty());
}

// The kinds are 0 end, 1 word, 2 integer, 3 real, 4 quoted text and 5 any other single character.
// A doubled quote inside quoted text stands for one, so "a""b" gives a"b. Spaces separate tokens
// and vanish, while a tab comes back as a token of its own.
INSTANTIATE_TEST_SUITE_P(Table, ScanTable, testing::Values(
    ScanCase{"aperture line with quote and comment", "APT 10,-2.5 \"a\"\"b\" ; comment\n",
             {{1, "APT"}, {2, "10"}, {5, ","}, {3, "-2.5"}, {4, "a\"b"}, {0, ""}}},
    ScanCase{"a tab is a token",                     "ab\tcd",
             {{1, "ab"}, {5, "\t"}, {1, "cd"}, {0, ""}}},
    ScanCase{"several points stay one real",         "1.2.3",
             {{3, "1.2.3"}, {0, ""}}},
    ScanCase{"a sign alone is an integer",           "+-1",
             {{2, "+"}, {2, "-1"}, {0, ""}}},
    ScanCase{"letters end a number",                 "12mil",
             {{2, "12"}, {1, "mil"}, {0, ""}}},
    ScanCase{"comment lines are skipped",            "; all\r\n;more\r\nX",
             {{1, "X"}, {0, ""}}},
    ScanCase{"semicolon inside a word ends it",      "AB;c\nD",
             {{1, "AB"}, {1, "D"}, {0, ""}}},
    ScanCase{"empty file",                           "",
             {{0, ""}}}));

TEST_F(Scan, EndRepeatsAfterTheLastToken)
{
    ScanText scan("X");
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_EQ(Scan_Get(scan.get()), kScanEnd);
    EXPECT_EQ(Scan_Get(scan.get()), kScanEnd);
    // Only the word was counted; answering the end, even twice, leaves the count alone.
    EXPECT_EQ(scan.get()->count, 1);
}

TEST_F(Scan, PushbackHandsBackTheRestOfTheToken)
{
    ScanText scan("OVAL 5");
    ASSERT_EQ(Scan_Get(scan.get()), kScanWord);
    // The last two characters of OVAL are scanned again, so the next token is AL and the one after
    // it 5.
    scan.get()->pushback = 2;
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_STREQ(scan.get()->token, "AL");
    EXPECT_EQ(Scan_Get(scan.get()), kScanInteger);
}

TEST_F(Scan, ExpectingOperations)
{
    ScanText scan("apt apt , 42 x");
    // A mismatch returns the kind that was found and uses the token up. The first "apt" is spent
    // here, and the next call matches the second.
    EXPECT_EQ(Scan_ExpectWord(scan.get(), "APT"), kScanWord) << "words compare byte for byte";
    EXPECT_EQ(Scan_ExpectWord(scan.get(), "apt"), kScanMatched);
    EXPECT_EQ(Scan_ExpectChar(scan.get(), ','), kScanMatched);
    int value = 0;
    EXPECT_EQ(Scan_ExpectInt(scan.get(), &value), kScanMatched);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(Scan_ExpectInt(scan.get(), &value), kScanWord);
    EXPECT_STREQ(scan.get()->token, "X") << "expecting reads in upper case";
}

TEST_F(Scan, HugeIntegerIsClampedNotOverflowed)
{
    ScanText scan("99999999999999999999");
    int value = 0;
    EXPECT_EQ(Scan_ExpectInt(scan.get(), &value), kScanMatched);
    // Twenty nines exceed an int, so the value stops at the largest one and still counts as a
    // match.
    EXPECT_EQ(value, 2147483647);
}

TEST_F(Scan, QuotedTextCutByLineEndReportsOnce)
{
    ScanText scan("\"open text\r\nNEXT");
    EXPECT_EQ(Scan_Get(scan.get()), kScanQuoted);
    // Only the line feed ends the text, so the carriage return remains in the token. Scanning
    // resumes on the next line without a second report.
    EXPECT_STREQ(scan.get()->token, "open text\r");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("ERROR: ", 0), 0u);
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_STREQ(scan.get()->token, "NEXT");
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(Scan, QuoteAtEndOfFileAnswersEnd)
{
    ScanText scan("A \"");
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    // A quote with nothing after it gives the end and not an empty quoted token, yet it is still
    // reported.
    EXPECT_EQ(Scan_Get(scan.get()), kScanEnd);
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(Scan, QuietModeSuppressesReports)
{
    ScanText scan("\"unclosed");
    int previous = Scan_SetQuiet(scan.get(), 1);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(Scan_Get(scan.get()), kScanQuoted);
    EXPECT_STREQ(scan.get()->token, "unclosed");
    EXPECT_TRUE(g_boxes.empty());
    ScanText other("\"unclosed");
    EXPECT_EQ(Scan_Get(other.get()), kScanQuoted);
    EXPECT_EQ(g_boxes.size(), 1u) << "quiet belongs to the one scanner it was set on";
}

TEST_F(Scan, OverlongTokensAreCutNotOverflowed)
{
    // Both texts are longer than their limits. What does not fit is skipped rather than returned
    // as another token: the quoted text follows the cut word, and Z follows the cut quoted text.
    std::string word(3000, 'A');
    std::string quoted = "\"" + std::string(2000, 'q') + "\" Z";
    ScanText scan(word + " " + quoted);
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_EQ(std::string(scan.get()->token).size(), size_t(kScanTokenSize - 1));
    EXPECT_EQ(Scan_Get(scan.get()), kScanQuoted);
    EXPECT_EQ(std::string(scan.get()->token).size(), 998u);
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_STREQ(scan.get()->token, "Z");
}

TEST_F(Scan, RestOfLineTakesRawText)
{
    ScanText scan("TITLE   My board; rev 2\r\n\r\nNEXT");
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    // Leading spaces and the line ending are dropped, but the semicolon does not start a comment
    // here. The empty line that follows gives no token.
    Scan_RestOfLine(scan.get());
    EXPECT_STREQ(scan.get()->token, "My board; rev 2");
    EXPECT_EQ(Scan_Get(scan.get()), kScanWord);
    EXPECT_STREQ(scan.get()->token, "NEXT");
}

// A null or empty set selects the default characters, while a set such as "#" replaces them, so
// '*' no longer ends a block.
TEST(ChrClass, DefaultsAndReaderSets)
{
    EXPECT_EQ(Chr_IsBlockEnd(nullptr, '*'), 1);
    EXPECT_EQ(Chr_IsBlockEnd("", '$'), 1);
    EXPECT_EQ(Chr_IsBlockEnd("#", '*'), 0);
    EXPECT_EQ(Chr_IsBlockEnd("#", '#'), 1);
    // Zero must be refused explicitly in such a test: a search with strchr would find the
    // terminator of the set and report a match.
    EXPECT_EQ(Chr_IsBlockEnd(nullptr, 0), 0);
    EXPECT_EQ(Chr_IsParamDelimiter(nullptr, '%'), 1);
    EXPECT_EQ(Chr_IsParamDelimiter(nullptr, 0), 0);
    EXPECT_EQ(Chr_IsWanted(nullptr, 'G'), 1);
    EXPECT_EQ(Chr_IsWanted(nullptr, ' '), 0);
    EXPECT_EQ(Chr_IsWanted(nullptr, '\t'), 0);
    EXPECT_EQ(Chr_IsWanted("XY", 'G'), 0);
    EXPECT_EQ(Chr_ToUpper('g'), 'G');
    EXPECT_EQ(Chr_ToUpper('%'), '%');
    EXPECT_EQ(Chr_IsNewline('\n'), 1);
    EXPECT_EQ(Chr_IsNewline('\r'), 0);
    EXPECT_EQ(Chr_IsNul(0), 1);
}

} // namespace
