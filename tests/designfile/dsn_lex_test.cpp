#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int32_t value; // when ok
    int error;     // when not
};

class DsnLexReadInt : public testing::TestWithParam<IntCase> {};

// readInt has a quick path for short plain numbers and the general one for the rest; both must
// give the same answers at the edges between them.
TEST_P(DsnLexReadInt, ReadsWholeNumbersAndRefusesTheRest)
{
    const IntCase& c = GetParam();
    DsnLexer lex(c.text, std::strlen(c.text));
    int32_t v = -777;
    EXPECT_EQ(lex.readInt(&v), c.ok);
    if (c.ok) {
        EXPECT_EQ(v, c.value);
        EXPECT_FALSE(lex.failed());
    } else {
        EXPECT_EQ(v, -777) << "a refused token leaves the value alone";
        EXPECT_EQ(lex.error(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DsnLexReadInt,
    testing::Values(IntCase{"0", true, 0, 0},                          //
                    IntCase{"-0", true, 0, 0},                         //
                    IntCase{"007", true, 7, 0},                        //
                    IntCase{"  42\n", true, 42, 0},                    //
                    IntCase{"9\r\n", true, 9, 0},                      // any blank ends a number
                    IntCase{"-31\t7", true, -31, 0},                   //
                    IntCase{"999999999", true, 999999999, 0},          // nine digits: the quick path
                    IntCase{"-999999999", true, -999999999, 0},        //
                    IntCase{"2147483647", true, 2147483647, 0},        // ten digits: the general path
                    IntCase{"-2147483648", true, INT32_MIN, 0},        //
                    IntCase{"+15", true, 15, 0},                       //
                    IntCase{"2147483648", false, 0, kDsnLexRange},     //
                    IntCase{"-2147483649", false, 0, kDsnLexRange},    //
                    IntCase{"99999999999999999999", false, 0, kDsnLexRange},
                    IntCase{"12a", false, 0, kDsnLexMalformed},        //
                    IntCase{"-", false, 0, kDsnLexMalformed},          //
                    IntCase{"+", false, 0, kDsnLexMalformed},          //
                    IntCase{"--5", false, 0, kDsnLexMalformed},        //
                    IntCase{"1.5", false, 0, kDsnLexMalformed},        //
                    IntCase{"", false, 0, kDsnLexTruncated},           //
                    IntCase{"1234567         ", true, 1234567, 0},     //
                    IntCase{"-7654321\n        ", true, -7654321, 0}, //
                    IntCase{"0000009 1", true, 9, 0},                  //
                    IntCase{"5 7654321", true, 5, 0},                  //
                    IntCase{"12345678 ", true, 12345678, 0},           //
                    IntCase{"123456789012 ", false, 0, kDsnLexRange},  //
                    IntCase{"123x5678 ", false, 0, kDsnLexMalformed},  //
                    IntCase{"1234567: ", false, 0, kDsnLexMalformed},  // ':' follows '9'
                    IntCase{"1234567/ ", false, 0, kDsnLexMalformed},  // '/' precedes '0'
                    IntCase{"12\x80" "34567 ", false, 0, kDsnLexMalformed},
                    // With more bytes after them than the longest quick number spans:
                    IntCase{"     -999999999      ", true, -999999999, 0},
                    IntCase{"      42            ", true, 42, 0},          // more blanks than the quick skip
                    IntCase{"2147483647          ", true, 2147483647, 0},  //
                    IntCase{"-2147483649         ", false, 0, kDsnLexRange},
                    IntCase{"1234567890123456789 ", false, 0, kDsnLexRange},
                    IntCase{"  -                 ", false, 0, kDsnLexMalformed},
                    IntCase{"  12x               ", false, 0, kDsnLexMalformed},
                    IntCase{"123456789:          ", false, 0, kDsnLexMalformed},
                    IntCase{"                    ", false, 0, kDsnLexTruncated},
                    // Each length of a quick number, and the bytes around the digits' range (none
                    // of them may be read as a digit, nor change the digits before).
                    IntCase{"1                   ", true, 1, 0},
                    IntCase{"-12                 ", true, -12, 0},
                    IntCase{"123                 ", true, 123, 0},
                    IntCase{"9876                ", true, 9876, 0},
                    IntCase{"-54321              ", true, -54321, 0},
                    IntCase{"102030              ", true, 102030, 0},
                    IntCase{"9000001             ", true, 9000001, 0},
                    IntCase{"99999999            ", true, 99999999, 0},
                    IntCase{"10000000\n          ", true, 10000000, 0},
                    IntCase{"100000000           ", true, 100000000, 0},
                    IntCase{"000000000           ", true, 0, 0},
                    IntCase{"0000000001          ", true, 1, 0},   // ten digits: the general path
                    IntCase{"12345678:           ", false, 0, kDsnLexMalformed},
                    IntCase{"123456789/          ", false, 0, kDsnLexMalformed},
                    IntCase{"4\xff               ", false, 0, kDsnLexMalformed},
                    IntCase{"4\xfa" "5              ", false, 0, kDsnLexMalformed},
                    IntCase{"\xff                ", false, 0, kDsnLexMalformed},
                    IntCase{"-\xff" "5              ", false, 0, kDsnLexMalformed},
                    IntCase{"7 \xff\xff\xff\xff\xff\xff\xff\xff\xff", true, 7, 0},
                    // The longest quick number after the most blanks the quick path skips ends at
                    // the last of its bytes: a tenth digit there is the general path's to read.
                    IntCase{"     -1234567890     ", true, -1234567890, 0},
                    IntCase{"     -2147483649     ", false, 0, kDsnLexRange},
                    IntCase{"     123456789x      ", false, 0, kDsnLexMalformed},
                    IntCase{"    -12345678\x80     ", false, 0, kDsnLexMalformed}));

// Keywords match in any case, and only letters have a case: bytes that differ from the keyword's
// in the case bit alone are no match unless both are letters.
TEST(DsnKeywordMatch, MatchesLettersInAnyCaseOnly)
{
    const struct {
        const char* token;
        int keyword;
        bool any, exact;
    } cases[] = {
        {"LINE", kKwLine, true, true},          {"line", kKwLine, true, false},
        {"LiNe", kKwLine, true, false},         {"LINF", kKwLine, false, false},
        {"LIN", kKwLine, false, false},         {"LINES", kKwLine, false, false},
        {"TEXT_JUST", kKwTextJust, true, true}, {"text_just", kKwTextJust, true, false},
        {"TEXT\x7fJUST", kKwTextJust, false, false}, // '_' and DEL differ in the case bit only
        {"POLYPARMS\x11", kKwPolyparms1, false, false}, // so do '1' and 0x11
        {"\xecINE", kKwLine, false, false},      // a byte above 127 is no letter
        {"LIN\x05", kKwLine, false, false},      // and 'E' and 0x05 differ in another bit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dsn_Is(c.token, c.keyword), c.any) << c.token;
        EXPECT_EQ(Dsn_IsExact(c.token, c.keyword), c.exact) << c.token;
    }
}

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

// Decimal numbers are read with a decimal point and nothing else, whatever the locale.
TEST(DsnLexReadDouble, ReadsDecimalPointNumbersOnly)
{
    const DoubleCase cases[] = {
        {"7.4999", true, 7.4999}, {"-0.5", true, -0.5}, {"+2.25", true, 2.25}, {"1e3", true, 1000.0},
        {"10", true, 10.0},       {"1,5", false, 0},    {"1.5x", false, 0},   {"nan", false, 0},
        {"+", false, 0},          {"+-1", false, 0},
    };
    for (const DoubleCase& c : cases) {
        DsnLexer lex(c.text, std::strlen(c.text));
        double v = -1;
        EXPECT_EQ(lex.readDouble(&v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// A decimal number is read through a buffer of 320 bytes: a token of 319 characters is read (the
// saves' "%lf" text of the largest double has 317, which a buffer of 64 refused), one of 320 is no
// number this format writes and is refused whole.
TEST(DsnLexReadDouble, TokenLongerThanItsBufferIsRefused)
{
    for (size_t length : {size_t{63}, size_t{64}, size_t{200}, size_t{319}, size_t{320}, size_t{400}}) {
        const std::string text = "1." + std::string(length - 2, '0');
        DsnLexer lex(text.data(), text.size());
        double v = -1;
        const bool fits = length < 320;
        EXPECT_EQ(lex.readDouble(&v), fits) << length;
        if (fits) {
            EXPECT_DOUBLE_EQ(v, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(v, -1.0) << "a refused token leaves the value alone";
            EXPECT_EQ(lex.error(), kDsnLexMalformed) << length;
        }
    }
    for (double most : {DBL_MAX, -DBL_MAX}) {
        char text[400];
        std::snprintf(text, sizeof text, "%lf", most);
        DsnLexer lex(text, std::strlen(text));
        double v = 0;
        EXPECT_TRUE(lex.readDouble(&v)) << text;
        EXPECT_EQ(v, most);
    }
}

// A user whose language writes a decimal comma must still read the files everyone writes.
TEST(DsnLexReadDouble, IgnoresTheNumericLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string keep = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    DsnLexer lex("7.5", 3);
    double v = 0;
    bool ok = lex.readDouble(&v);
    std::setlocale(LC_NUMERIC, keep.c_str());
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(v, 7.5);
}

} // namespace

namespace {

// Every kind of read the section readers make, driven by the text itself, written down with the
// offsets, lines and line starts the lexer gives; ends with the lexer's error, if any.
std::string lexTranscript(DsnLexer& lex, int steps = 500)
{
    std::string out;
    for (int step = 0; step < steps && !lex.failed() && !lex.atEnd(); ++step) {
        const std::string ahead(lex.peek());
        out += "[" + ahead + "] ";
        std::string quoted;
        if (ahead.front() == '"') {
            out += lex.readQuoted(&quoted, kDsnQuoteNote) ? "quoted " + quoted : "unquoted";
        } else if (ahead == "REST") {
            lex.next();
            out += "rest " + std::string(lex.restOfLine());
        } else if (ahead == "SKIP") {
            lex.next();
            lex.skipLine();
            out += "skipped to " + std::to_string(lex.skipEmptyLines());
        } else if (ahead == "NUM") {
            lex.next();
            int32_t v[3] = {};
            out += lex.readInts(v, 3) ? std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2])
                                      : "no numbers";
        } else {
            const std::string token(lex.next());
            out += token + (lex.tokenAtLineStart() ? " first" : "") + " at " + std::to_string(lex.tokenStart()) +
                   " line " + std::to_string(lex.lineOf(lex.tokenStart()));
        }
        out += "\n";
    }
    if (lex.failed())
        out += "error " + std::to_string(lex.error()) + " line " + std::to_string(lex.errorLine()) + " at " +
               lex.errorToken() + "\n";
    return out;
}

const char kWindowedText[] =
    "*FIRST a\r\n"
    "   indented  token_longer_than_any_small_window_by_far\n"
    "NUM 7 -999999999 2147483647\n"
    "REST   the rest of a line  \t\r\n"
    "\"quoted \\\"text\\\" here\" after\n"
    "SKIP whatever follows\n"
    "   \t\n"
    "\r\n"
    "  *LAST\tline\n"
    "NUM 1 2 12x\n"
    "never read\n";

class DsnLexWindow : public testing::TestWithParam<size_t> {};

// A window's edge may fall inside a token, a number, a quoted field, a line end or a run of blanks:
// the tokens, offsets, lines, line starts and the error must be those of the read in place.
TEST_P(DsnLexWindow, ReadsAsTheBytesInPlace)
{
    const size_t size = sizeof kWindowedText - 1;
    DsnLexer inPlace(kWindowedText, size);
    const std::string expected = lexTranscript(inPlace);
    ASSERT_NE(expected.find("error 2 line 10 at 12x"), std::string::npos) << expected;
    DsnMemorySource source(kWindowedText, size, GetParam());
    DsnLexer windowed(&source);
    EXPECT_EQ(lexTranscript(windowed), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DsnLexWindow, testing::Values(1, 2, 3, 4, 7, 16, 64, 4096));

// A reader that looked ahead past its window and goes back (an unknown section searched for its
// end) must find the same tokens, lines and line starts where it goes back to.
TEST(DsnLexSeek, BackPastTheWindowReadsTheBytesAgain)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i % 3 ? "  " : "") + std::string("word") + std::to_string(i) + " value" + std::to_string(i) + "\r\n";
    DsnMemorySource source(text.data(), text.size(), 4);
    DsnLexer lex(&source);
    struct Seen {
        size_t at;
        std::string token;
        bool first;
        int line;
    };
    std::vector<Seen> seen;
    for (std::string_view t = lex.next(); !t.empty(); t = lex.next())
        seen.push_back({lex.tokenStart(), std::string(t), lex.tokenAtLineStart(), lex.lineOf(lex.tokenStart())});
    ASSERT_EQ(seen.size(), 120u);
    EXPECT_EQ(seen.back().line, 60);
    for (auto s = seen.rbegin(); s != seen.rend(); ++s) {
        lex.seek(s->at);
        EXPECT_EQ(lex.position(), s->at);
        EXPECT_EQ(lex.next(), s->token);
        EXPECT_EQ(lex.tokenAtLineStart(), s->first) << s->token;
        EXPECT_EQ(lex.lineOf(s->at), s->line) << s->token;
        EXPECT_EQ(lex.slice(s->at, s->at + s->token.size()), s->token);
    }
    EXPECT_EQ(lex.slice(0, text.size()), text) << "a slice longer than the window";
    EXPECT_FALSE(lex.failed());
}

// From the third window on the next window of 4 KB or more is read ahead on another thread. The
// tokens, offsets and lines must be those of the read in place whatever the window: with tokens
// longer than the room a read-ahead window keeps for the bytes carried over, rests of lines across
// windows, and a seek back to the start halfway (the window read ahead is then not the one needed).
TEST(DsnLexSource, WindowsReadAheadGiveTheBytesInPlace)
{
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "LINE 2 " + std::to_string(i * 7) + " -" + std::to_string(i) + "\n";
        if (i % 700 == 5)
            text += "REST " + std::string(static_cast<size_t>(100 + i * 3), 'r') + "\n" + std::string(9000 + i, 'x') + "\n";
    }
    struct Seen {
        size_t at;
        std::string token;
        int line;
        bool operator==(const Seen&) const = default;
    };
    auto readAll = [](DsnLexer& lex, size_t stopAfter) {
        std::vector<Seen> seen;
        for (std::string_view t = lex.next(); !t.empty() && seen.size() < stopAfter; t = lex.next()) {
            // Lines of some tokens only: each is counted from its window's start.
            const int line = seen.size() % 97 == 0 ? lex.lineOf(lex.tokenStart()) : 0;
            seen.push_back({lex.tokenStart(), std::string(t), line});
            if (t == "REST")
                seen.push_back({lex.position(), std::string(lex.restOfLine()), 0});
        }
        return seen;
    };
    DsnLexer inPlace(text.data(), text.size());
    const std::vector<Seen> expected = readAll(inPlace, text.size());
    ASSERT_GT(expected.size(), 12000u);
    for (size_t window : {size_t {1000}, size_t {4095}, size_t {4096}, size_t {5000}, size_t {65536}}) {
        DsnMemorySource source(text.data(), text.size(), window);
        DsnLexer lex(&source);
        const std::vector<Seen> half = readAll(lex, expected.size() / 2);
        EXPECT_TRUE(std::equal(half.begin(), half.end(), expected.begin())) << window;
        lex.seek(0);
        EXPECT_TRUE(readAll(lex, text.size()) == expected) << window;
        EXPECT_FALSE(lex.failed()) << window;
    }
}

// A text of every kind of token and read: numbers of each length and sign, numbers the quick
// read leaves to the general one, tokens longer than a stretch, rests of lines, quoted fields,
// skipped lines and runs of every blank; a number that is no number ends it.
std::string aheadText()
{
    std::string t;
    for (int i = 0; i < 1500; ++i) {
        const char* third = i % 5 == 0 ? "+15" : i % 7 == 0 ? "2147483647" : i % 11 == 0 ? "-0" : "000123";
        t += "NUM " + std::to_string(i * 7919 % 1000000007) + " -" + std::to_string(i * 31) + " " + third + "\n";
        if (i % 50 == 3)
            t += "REST  a rest of line " + std::string(static_cast<size_t>(i), 'r') + " \t\r\n";
        if (i % 60 == 7)
            t += "\"quoted \\\"text\\\" " + std::to_string(i) + "\" after\n";
        if (i % 70 == 9)
            t += "SKIP whatever 1 2 3\n \t\n\r\n";
        if (i % 90 == 11)
            t += std::string(static_cast<size_t>(300 + i), 'x') + "\v\f" + "word" + std::to_string(i) + "\n";
        t += "  tok" + std::to_string(i) + (i % 3 ? "\t" : "\r\n");
    }
    return t + "NUM 1 2 12x\nnever read\n";
}

// The tokens found ahead on another thread, of stretches held in place or of windows read ahead,
// must be those the lexer finds itself: the same tokens, numbers, offsets, lines and error, read
// through, and read again from the start after a look halfway.
TEST(DsnLexAhead, TokensFoundAheadAreThoseTheLexerFinds)
{
    const std::string text = aheadText();
    const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
    DsnLexer reference(&plain);
    const std::string expected = lexTranscript(reference, 1 << 20);
    ASSERT_NE(expected.find("error 2 line"), std::string::npos);
    ASSERT_GT(text.size(), 8 * size_t {8192});
    EXPECT_EQ(reference.aheadTaken(), 0u);
    struct Case {
        size_t window, stretch;
    } cases[] = {{0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 64}, {0, 1000}, {0, 4096}, {0, text.size() / 4},
                 {4096, kDsnAheadStretch}, {5000, 1}, {8192, kDsnAheadStretch}};
    for (const Case& c : cases) {
        DsnMemorySource source(text.data(), text.size(), c.window, kDsnViewSpan, c.stretch);
        source.waitForAhead();
        DsnLexer lex(&source);
        EXPECT_EQ(lexTranscript(lex, 1 << 20), expected) << c.window << " " << c.stretch;
        // Stretches of a few bytes hold hardly a whole token.
        if (c.window || c.stretch >= 64) {
            EXPECT_GT(lex.aheadTaken(), text.size() / 200) << c.window << " " << c.stretch;
        }
        DsnLexer again(&source);
        const std::string half = lexTranscript(again, 1500);
        EXPECT_EQ(expected.compare(0, half.size(), half), 0) << c.window << " " << c.stretch;
        again.seek(0);
        EXPECT_EQ(lexTranscript(again, 1 << 20), expected) << c.window << " " << c.stretch;
    }
}

// Threads shared by the sources of several lexers, one after another, are given back idle and
// taken again: each lexer finds the tokens the lexer finds alone, also after one that gave its
// threads back halfway through its reads, and no more threads are kept than the lexers used.
TEST(DsnLexAhead, SharedThreadsGivenBackFindTheSameTokensForTheNextLexer)
{
    const std::string text = aheadText();
    const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
    DsnLexer reference(&plain);
    const std::string expected = lexTranscript(reference, 1 << 20);
    DsnAheadThreads threads;
    struct Case {
        size_t window, stretch;
        size_t used; // threads the lexer reads with
    } cases[] = {{0, 1000, 1}, {0, 3, 1}, {8192, kDsnAheadStretch, 2}, {0, 4096, 1}, {4096, kDsnAheadStretch, 2}};
    size_t most = 0;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            DsnMemorySource source(text.data(), text.size(), c.window, kDsnViewSpan, c.stretch);
            source.waitForAhead();
            source.shareAheadThreads(&threads);
            {
                DsnLexer halfway(&source);
                const std::string half = lexTranscript(halfway, 1500);
                EXPECT_EQ(expected.compare(0, half.size(), half), 0) << c.window << " " << c.stretch;
            }
            {
                DsnLexer lex(&source);
                EXPECT_EQ(lexTranscript(lex, 1 << 20), expected) << c.window << " " << c.stretch;
                if (c.window || c.stretch >= 64) {
                    EXPECT_GT(lex.aheadTaken(), text.size() / 200) << c.window << " " << c.stretch;
                }
            }
            most = std::max(most, c.used);
            EXPECT_EQ(threads.idle(), most) << round << " " << c.window << " " << c.stretch;
        }
    }
}

// Runs of numbers taken at once from the tokens found ahead give the values, offsets and
// positions that reading them one by one gives, whatever part of a run is taken, up to its end
// and not past a token that is no quick number (a word, a sign alone, a number of ten digits).
// Records of numbers, some of them no quick number (ten digits, a plus sign, a letter).
std::string numberRunText()
{
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        text += "LINE " + std::to_string(i % 7) + " " + std::to_string(i * 7919 % 1000003 - 500000) + " -" +
                std::to_string(i);
        text += i % 5 == 0 ? " 2147483647" : i % 7 == 0 ? " +3" : i % 11 == 0 ? " 0007" : " 12";
        text += i % 13 == 0 ? " 1234567890 4\n" : i % 17 == 0 ? " 12x 5\n" : " 0\n";
        if (i % 19 == 0)
            text += "LINE 2        -999999999 \t 999999999\r\n-123456789 7 -0 00000000001 x\n";
    }
    return text;
}

TEST(DsnLexAhead, NumbersTakenAtOnceAreThoseReadOneByOne)
{
    const std::string text = numberRunText();
    size_t runs = 0;
    for (size_t stretch : {size_t {64}, size_t {997}, size_t {8192}}) {
        const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
        DsnMemorySource ahead(text.data(), text.size(), 0, kDsnViewSpan, stretch);
        ahead.waitForAhead();
        DsnLexer one(&plain), all(&ahead);
        for (int step = 0; !all.atEnd() && step < 100000; ++step) {
            int32_t values[8] = {};
            const int most = 1 + step % 8;
            const int n = all.aheadInts(values, most);
            ASSERT_LE(n, most);
            if (n == 0) {
                ASSERT_EQ(all.next(), one.next()) << step;
                ASSERT_EQ(all.tokenStart(), one.tokenStart()) << step;
                continue;
            }
            const int take = step % 3 == 0 ? n : 1 + step % n;
            for (int k = 0; k < take; ++k) {
                int32_t v = 0;
                ASSERT_TRUE(one.readInt(&v)) << step;
                ASSERT_EQ(values[k], v) << step << " " << k;
            }
            const size_t before = all.aheadTaken();
            all.takeInts(take);
            ASSERT_EQ(all.aheadTaken(), before + static_cast<size_t>(take));
            ASSERT_EQ(all.tokenStart(), one.tokenStart()) << step;
            ASSERT_EQ(all.position(), one.position()) << step;
            runs += take > 1;
        }
        EXPECT_TRUE(one.atEnd());
        EXPECT_FALSE(all.failed() || one.failed());
    }
    // The thread's batches are cut where it got to when the lexer takes them: how many runs were
    // found ahead depends on the machine, but some are.
    EXPECT_GT(runs, 0u);
}

// Numbers peeked at from the bytes (no thread finds them ahead, or it found none there) give the
// values, offsets and positions that reading them one by one gives, in place and a window at a
// time (near a window's end too), whatever part of a run is taken.
TEST(DsnLexPeek, NumbersPeekedAreThoseReadOneByOne)
{
    const std::string text = numberRunText();
    struct Case {
        size_t window, stretch;
    } cases[] = {{0, 0}, {4096, 0}, {777, 0}, {0, 997}, {5000, 8192}};
    for (const Case& c : cases) {
        const DsnMemorySource plain(text.data(), text.size(), 0, kDsnViewSpan, 0);
        DsnMemorySource peeked(text.data(), text.size(), c.window, kDsnViewSpan, c.stretch);
        DsnLexer one(&plain), all(&peeked);
        size_t runs = 0;
        for (int step = 0; !all.atEnd() && step < 200000; ++step) {
            int32_t values[kDsnPeekMost + 4] = {};
            const int most = 1 + step % (kDsnPeekMost + 4);
            const int n = all.peekInts(values, most);
            ASSERT_LE(n, std::min(most, kDsnPeekMost));
            if (n == 0) {
                ASSERT_EQ(all.next(), one.next()) << step;
                ASSERT_EQ(all.tokenStart(), one.tokenStart()) << step;
                continue;
            }
            // A look that is not taken changes nothing.
            if (step % 5 == 0) {
                ASSERT_EQ(all.peekInts(values, most), n) << step;
            }
            const int take = step % 3 == 0 ? n : 1 + step % n;
            for (int k = 0; k < take; ++k) {
                int32_t v = 0;
                ASSERT_TRUE(one.readInt(&v)) << step;
                ASSERT_EQ(values[k], v) << step << " " << k;
            }
            all.takeInts(take);
            ASSERT_EQ(all.tokenStart(), one.tokenStart()) << step;
            ASSERT_EQ(all.position(), one.position()) << step;
            if (step % 101 == 0) {
                ASSERT_EQ(all.lineOf(all.tokenStart()), one.lineOf(one.tokenStart())) << step;
            }
            runs += take > 1;
        }
        EXPECT_TRUE(one.atEnd()) << c.window;
        EXPECT_FALSE(all.failed() || one.failed()) << c.window;
        // Without a thread every run comes from the bytes: a LINE record's first numbers at least.
        if (c.stretch == 0) {
            EXPECT_GT(runs, 4000u) << c.window;
            EXPECT_EQ(all.aheadTaken(), 0u) << c.window;
        }
    }
}

// A pair record's peek stops where its count says the record ends (the count, its pairs and one
// number more), where a plain peek reads the whole run of numbers; a negative count is read alone
// and a record cut short gives what there is. Both give the same values, from the bytes and from
// tokens found ahead.
TEST(DsnLexPeek, PairRecordPeekStopsAtTheRecordsEnd)
{
    struct Row {
        const char* numbers;
        int run;    // peekInts
        int record; // peekPairRecord
    } rows[] = {{"3 1 2 3 4 5 6 7 8 9 10", 11, 8}, {"0 7 8 9", 4, 2}, {"-2 5 6", 3, 1}, {"1 5", 2, 2},
                {"2 -10 20 -30 40 0", 6, 6}, {"9 1 2 3", 4, 4}};
    std::string text;
    constexpr int kRepeats = 300;
    for (int i = 0; i < kRepeats; ++i)
        for (const Row& row : rows)
            text += std::string(row.numbers) + "\nEND\n";
    text += std::string(64, ' ') + "LAST\n";
    for (size_t stretch : {size_t {0}, size_t {64}}) {
        DsnMemorySource source(text.data(), text.size(), 0, kDsnViewSpan, stretch);
        source.waitForAhead();
        DsnLexer lex(&source);
        int pastRecords = 0; // plain peeks that read on past a pair record's end
        for (int i = 0; i < kRepeats; ++i) {
            for (const Row& row : rows) {
                int32_t run[kDsnPeekMost] = {}, record[kDsnPeekMost] = {};
                // Tokens found ahead are taken a batch at a time: a run may end at a batch's end.
                const int found = lex.peekInts(run, kDsnPeekMost);
                if (stretch == 0) {
                    ASSERT_EQ(found, row.run) << row.numbers;
                }
                ASSERT_GE(found, 1) << row.numbers << " " << stretch;
                pastRecords += found > row.record;
                ASSERT_EQ(lex.peekPairRecord(record, kDsnPeekMost), std::min(found, row.record))
                    << row.numbers << " " << stretch;
                for (int k = 0; k < row.run; ++k) {
                    int32_t v = 0;
                    ASSERT_TRUE(lex.readInt(&v));
                    if (k < found) {
                        ASSERT_EQ(run[k], v) << row.numbers << " " << k;
                    }
                    if (k < std::min(found, row.record)) {
                        ASSERT_EQ(record[k], v) << row.numbers << " " << k;
                    }
                }
                ASSERT_EQ(lex.next(), "END") << row.numbers << " " << stretch;
            }
        }
        EXPECT_EQ(lex.next(), "LAST");
        EXPECT_GT(pastRecords, kRepeats) << stretch;
    }
}

// The line of an offset is one more than the line feeds before it, whether the bytes are counted
// as a window slides past them (in runs longer than the counters' 255 blocks of 16 bytes too) or
// again from an earlier window's start.
TEST(DsnLexLines, LineOfAnOffsetCountsTheLineFeedsBeforeIt)
{
    std::string text;
    for (int i = 0; i < 9000; ++i)
        text += i % 9 == 0 ? std::string(static_cast<size_t>(i % 700), 'x') + "\n" : i % 4 ? "\n" : "ab \r\n";
    // A run of line feeds alone, each byte of the counters at its most.
    text += std::string(5000, '\n') + "end\n";
    for (size_t window : {size_t {0}, size_t {777}, size_t {4096}, size_t {65536}}) {
        const DsnMemorySource source(text.data(), text.size(), window, kDsnViewSpan, 0);
        DsnLexer lex(&source);
        size_t checked = 0;
        for (std::string_view t = lex.next(); !t.empty(); t = lex.next()) {
            const size_t at = lex.tokenStart();
            if (++checked % 37 == 0) {
                const int want = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
                ASSERT_EQ(lex.lineOf(at), want) << window << " " << at;
            }
        }
        for (size_t at : {size_t {0}, size_t {15}, size_t {4095}, text.size() / 3, text.size() - 1, text.size()}) {
            const int want = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
            EXPECT_EQ(lex.lineOf(at), want) << window << " " << at;
        }
        EXPECT_GT(checked, 100u);
    }
}

// A process that may run on one processor only finds no tokens ahead unless a source asks for it:
// the thread would take its time from the lexer's.
TEST(DsnLexPeek, OneProcessorFindsNoTokensAhead)
{
    cpu_set_t was;
    CPU_ZERO(&was);
    ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &was))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const size_t alone = Dsn_AheadStretchOfMachine();
    const std::string text = "LINE 1 2 3\n";
    const DsnMemorySource byDefault(text.data(), text.size());
    const DsnMemorySource asked(text.data(), text.size(), 0, kDsnViewSpan, kDsnAheadStretch);
    DsnFileSource file;
    ASSERT_EQ(sched_setaffinity(0, sizeof was, &was), 0);
    EXPECT_EQ(alone, 0u);
    EXPECT_EQ(byDefault.aheadStretch(), 0u);
    EXPECT_EQ(file.aheadStretch(), 0u);
    EXPECT_EQ(asked.aheadStretch(), kDsnAheadStretch);
    if (CPU_COUNT(&was) >= 2) {
        EXPECT_EQ(Dsn_AheadStretchOfMachine(), kDsnAheadStretch);
        EXPECT_EQ(DsnFileSource().aheadStretch(), kDsnAheadStretch);
    }
}

// A source of windows of 4 KB that notes the bytes read on threads other than the one that made it,
// and whose lexers wait for the windows read ahead.
class ThreadNotingSource final : public DsnSource {
public:
    ThreadNotingSource(const std::string& text, size_t stretch) : text_(text)
    {
        window_ = 4096;
        aheadStretch_ = stretch;
        aheadWaits_ = true;
    }
    size_t size() const override { return text_.size(); }
    bool readAt(size_t offset, char* to, size_t n) const override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (std::this_thread::get_id() != maker_)
                others_.push_back({offset, offset + n});
        }
        text_.copy(to, n, offset);
        return true;
    }
    // Whether the byte at the offset was read on another thread.
    bool readOnOtherThread(size_t offset) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(others_.begin(), others_.end(),
                           [offset](std::pair<size_t, size_t> r) { return r.first <= offset && offset < r.second; });
    }

private:
    std::string text_;
    std::thread::id maker_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    mutable std::vector<std::pair<size_t, size_t>> others_; // from, to
};

// An open of a file of eight windows or more has its second window read ahead, a smaller one or a
// read that finds no tokens ahead (a header check) from the third on; the tokens stay those of the
// bytes in place.
TEST(DsnLexSource, SecondWindowIsReadAheadOfAFileOfManyWindows)
{
    struct Case {
        size_t windows;
        size_t stretch;
        bool secondAhead;
    } cases[] = {{8, kDsnAheadStretch, true}, {20, kDsnAheadStretch, true}, {7, kDsnAheadStretch, false},
                 {20, 0, false}};
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; text.size() < c.windows * 4096; ++i)
            text += "LINE 2 " + std::to_string(i * 7) + " -" + std::to_string(i) + " 5 6 0\n";
        text.resize(c.windows * 4096 - 1);
        text += "\n";
        ThreadNotingSource source(text, c.stretch);
        DsnLexer lex(&source), inPlace(text.data(), text.size());
        for (std::string_view t = lex.next(); !t.empty(); t = lex.next()) {
            ASSERT_EQ(t, inPlace.next()) << c.windows;
            ASSERT_EQ(lex.tokenStart(), inPlace.tokenStart()) << c.windows;
        }
        EXPECT_TRUE(inPlace.next().empty());
        EXPECT_FALSE(lex.failed());
        EXPECT_EQ(source.readOnOtherThread(4096), c.secondAhead) << c.windows << " " << c.stretch;
        EXPECT_FALSE(source.readOnOtherThread(0));
        EXPECT_TRUE(source.readOnOtherThread(3 * 4096)) << c.windows << " " << c.stretch;
    }
}

// A lexer at the first token of a large file has asked for the window after the next too: the
// bytes of the third window are read on another thread while the lexer is still in its first.
TEST(DsnLexSource, WindowAfterTheNextIsReadAheadOfAFileOfManyWindows)
{
    std::string text;
    for (int i = 0; text.size() < 20 * 4096; ++i)
        text += "LINE 2 " + std::to_string(i * 7) + " -" + std::to_string(i) + " 5 6 0\n";
    ThreadNotingSource source(text, kDsnAheadStretch);
    DsnLexer lex(&source);
    EXPECT_EQ(lex.next(), "LINE");
    bool read = false;
    for (int wait = 0; wait < 10000 && !read; ++wait) {
        read = source.readOnOtherThread(2 * 4096);
        if (!read)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(read);
    EXPECT_LT(lex.position(), size_t {4096});
}

// A source that cannot give bytes it promised: a file cut short by another program while it is
// read.
class CutShortSource final : public DsnSource {
public:
    CutShortSource(const std::string& text, size_t cut) : text_(text), cut_(cut) { window_ = 8; }
    size_t size() const override { return text_.size(); }
    bool readAt(size_t offset, char* to, size_t n) const override
    {
        if (offset + n > cut_)
            return false;
        text_.copy(to, n, offset);
        return true;
    }

private:
    std::string text_;
    size_t cut_;
};

// Bytes that could not be read are a fault of the read, not the end of the file: the read must not
// end as though the file ended there (its last record would look whole).
TEST(DsnLexSource, BytesThatCannotBeReadFailTheRead)
{
    const std::string text = "one two three four five six seven eight nine ten\n";
    CutShortSource source(text, 20);
    DsnLexer lex(&source);
    int tokens = 0;
    while (!lex.next().empty())
        ++tokens;
    EXPECT_EQ(lex.error(), kDsnLexReadFault);
    EXPECT_LT(tokens, 5);
}

} // namespace
