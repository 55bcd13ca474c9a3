// The Vorlax reader: the hand-written board reads, prints and reads again to an equal tree; every
// fault gives its message with its line and leaves no form of the failed read; the limits hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_paths.h"
#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

namespace {

// Reads with owner 0, so the text has to hold exactly one top form: a second one is a fault, as is
// loose text before the first. The size is passed beside the pointer, so a NUL inside the text
// reaches the reader instead of ending it. Returns 0 when the read succeeds and 1 when it fails.
int readText(const std::string& text, FdsValue* out, FdsReadOptions options = {}) {
    return Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, options, out);
}

// Binary mode keeps the bytes and line ends as they are on disk. A file that can't be opened gives
// an empty string and no error, so a caller has to check for that itself.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string manyValues(int n) {
    std::string text = "(A\n";
    for (int i = 0; i < n; ++i) text += " 1";
    return text + ")";
}

// nested(3) gives "((()))": forms without a keyword, each holding only the next one. The depth
// must not be negative, as the cast would turn it into a huge length.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '(') + std::string(static_cast<size_t>(depth), ')'); }

TEST(TesselReader, BoardPrintsAndReadsBackToAnEqualTree) {
    TesselPool pool;
    std::string text = fileText(Test_DataPath("/tessel/board.vlx"));
    ASSERT_FALSE(text.empty());
    FdsValue first, second;
    ASSERT_EQ(readText(text, &first), 0);
    std::string printed = Tessel_Printed(first);
    ASSERT_EQ(readText(printed, &second), 0) << printed;
    // Two separate reads must give two separate forms. Without this check the comparison below
    // could pass by comparing a form with itself.
    EXPECT_NE(first, second);
    EXPECT_EQ(FDSformCompare(first, second, 1, 0), 0);
    // Printing must be stable too: the tree read back from printed text prints to the same text
    // again, byte for byte.
    EXPECT_EQ(Tessel_Printed(second), printed);
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselReader, BoardValuesReadExactly) {
    TesselPool pool;
    FdsValue top;
    ASSERT_EQ(readText(fileText(Test_DataPath("/tessel/board.vlx")), &top), 0);
    // Finds the form with the given keyword inside another form and returns it. The position found
    // goes to a local that is dropped, since the checks need only the form. Calls are nested to
    // walk down the tree, as for PLACE inside COMPONENT inside COMPONENTS.
    auto sub = [](FdsValue form, const char* keyword) {
        uint16_t at = 0;
        return FDSformFindIn(form, FDSkeyFind(keyword), 0, nullptr, &at);
    };
    FdsValue header = sub(top, "HEADER");
    // The expected texts are the strings after their escapes are undone: a quote, a backslash, a
    // line break, a tab and octal codes each end up as the plain character.
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(sub(header, "NAME"), 0)), "demo board \"rev B\"");
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(sub(header, "AUTHOR"), 0)), "J. Smith\\Works");
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(sub(header, "NOTE"), 0)), "first line\nsecond line\ttabbed");
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(sub(header, "OCTAL"), 0)), "ABC");
    FdsValue tolerance = sub(header, "TOLERANCE");
    EXPECT_DOUBLE_EQ(FDSrealGetValue(FDSformGetEntity(tolerance, 1)), -1.5e-3);
    EXPECT_EQ(FdsKindOf(FDSformGetEntity(tolerance, 2)), FDS_REAL);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(tolerance, 3)), 7);
    FdsValue big = sub(sub(top, "COPPER"), "BIG");
    // Both ends of the 32-bit range must come back exact through the same getter. The kinds
    // checked after them show that integers are stored in more than one kind, so code that tests
    // for a single integer kind would miss some.
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(big, 0)), 2147483647);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(big, 1)), INT32_MIN);
    EXPECT_EQ(FdsKindOf(FDSformGetEntity(big, 2)), FDS_BIGINT);
    EXPECT_EQ(FdsKindOf(FDSformGetEntity(big, 4)), FDS_POSINT);
    FdsValue place = sub(sub(sub(top, "COMPONENTS"), "COMPONENT"), "PLACE");
    int32_t x, y;
    // x and y have no value until this call fills them, so the test has to stop here if it fails.
    ASSERT_EQ(FDSpointGetValue(FDSformGetEntity(place, 0), &x, &y), 0);
    EXPECT_EQ(x, 125000);
    EXPECT_EQ(y, -87500);
    FdsValue layer = FDSformGetEntity(sub(top, "LAYERS"), 1);
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(layer, 0)), "1_INNER");
    // Ownership links lead back up: the second entity of LAYERS names that same form as its owner,
    // and a top form has owner 0.
    EXPECT_EQ(FDSformGetOwner(layer), sub(top, "LAYERS"));
    EXPECT_EQ(FDSformGetOwner(top), 0u);
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(sub(top, "TEXT"), 0)), "multiline body");
}

// One faulty text with the message id and the line, counted from 1, that the reader must report.
// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits and underscores. The text is a std::string so that it can hold NUL bytes.
struct FaultCase {
    const char* name;
    std::string text;
    int32_t id;
    int32_t line;
};

class TesselReaderFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TesselReaderFault, ReportsItsIdAndLineAndLeavesNoForm) {
    TesselPool pool;
    const FaultCase& c = GetParam();
    // Starts as something other than 0, so the check below proves that a failed read itself sets
    // the result to 0.
    FdsValue out = 1;
    EXPECT_EQ(readText(c.text, &out), 1);
    EXPECT_EQ(out, 0u);
    // Other messages may stand beside the expected one; it is enough that one has both the right
    // id and the right line.
    bool found = false;
    for (const TesselMessage& m : Tessel_Messages())
        if (m.id == c.id && m.line == c.line) found = true;
    EXPECT_TRUE(found) << "no message " << c.id << " on line " << c.line;
    EXPECT_EQ(Tessel_LiveForms(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TesselReaderFault,
    ::testing::Values(FaultCase{"JunkBeforeForm", "junk (A)", 9770071, 1},
                      FaultCase{"JunkReportedOnceAfter", "\n12 (A)", 9770072, 2},
                      FaultCase{"EmptyFile", "  \n", 9770073, 2},
                      FaultCase{"SecondTopForm", "(A)\n(B)", 9770074, 2},
                      FaultCase{"NulByteInFile", std::string("(A \n\0 1)", 8), 9770075, 2},
                      FaultCase{"NulAfterBackslashInString", std::string("(A \"ab\\\0cd\")", 12), 9770075, 1},
                      FaultCase{"UnclosedForm", "(A\n(B 1)\n", 9770076, 3},
                      FaultCase{"RealWithoutDigits", "(A\n .)", 9770082, 2},
                      FaultCase{"NumberThenLetters", "(A 12abc)", 9770083, 1},
                      FaultCase{"PointWithoutX", "(A (pt\n\"x\" 1))", 9770084, 2},
                      FaultCase{"PointWithoutY", "(A (pt 1 ))", 9770085, 1},
                      FaultCase{"PointNotClosed", "(A (pt 1 2 3))", 9770086, 1},
                      FaultCase{"EndInsideString", "(A \"abc\n", 9770088, 2},
                      FaultCase{"EndAfterBackslashInString", "(A\n\"ab\\", 9770088, 2},
                      FaultCase{"IdentifierTooLong", "(A " + std::string(254, 'X') + ")", 9770089, 1},
                      FaultCase{"NameNotPlain", "(A\n\nA-B)", 9770090, 3},
                      FaultCase{"NameStartsWithUnderscore", "(A _x)", 9770090, 1},
                      FaultCase{"NameWithAByteAbove127", "(A X\xE9Y)", 9770090, 1},
                      FaultCase{"NameStartingWithAByteAbove127", "(A \xC3X)", 9770090, 1},
                      FaultCase{"IntegerBeyond32Bits", "(A 2147483648)", DML_MSG_NUMBER_RANGE, 1},
                      FaultCase{"NegativeBeyond32Bits", "(A -2147483649)", DML_MSG_NUMBER_RANGE, 1},
                      FaultCase{"RealOverflow", "(A 1e999)", DML_MSG_NUMBER_RANGE, 1},
                      FaultCase{"PointCoordinateReal", "(A (pt 1.5 2))", DML_MSG_POINT_REAL, 1},
                      FaultCase{"TooManyEntitiesInAForm", manyValues(65535), 9770070, 2},
                      FaultCase{"NestedTooDeep", nested(50), DML_MSG_TOO_DEEP, 1},
                      FaultCase{"NumberTooLong", "(A " + std::string(256, '1') + ")", DML_MSG_NUMBER_LONG, 1}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A text just at or just past a limit. When reads is true the read must return 0 and leave forms
// behind; when false it must return 1 and leave none.
struct LimitCase {
    const char* name;
    std::string text;
    bool reads;
};

class TesselReaderLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TesselReaderLimit, ReadsUpToTheLimitAndRefusesBeyond) {
    TesselPool pool;
    FdsValue out;
    EXPECT_EQ(readText(GetParam().text, &out), GetParam().reads ? 0 : 1);
    EXPECT_EQ(Tessel_LiveForms() > 0, GetParam().reads);
}

// The cases pair the last size accepted with the first refused: depth 49 and 50, 65534 and 65535
// entities, 253 and 254 characters in an identifier, 255 and 256 digits. The long numbers are made
// of zeros, so their value stays 0 and only their length can get them refused.
INSTANTIATE_TEST_SUITE_P(
    Limits, TesselReaderLimit,
    ::testing::Values(LimitCase{"Depth48", nested(48), true}, LimitCase{"Depth49", nested(49), true},
                      LimitCase{"Depth50", nested(50), false},
                      LimitCase{"Entities65534", manyValues(65534), true},
                      LimitCase{"Entities65535", manyValues(65535), false},
                      LimitCase{"Ident252", "(A " + std::string(252, 'X') + ")", true},
                      LimitCase{"Ident253", "(A " + std::string(253, 'X') + ")", true},
                      LimitCase{"Ident254", "(A " + std::string(254, 'X') + ")", false},
                      LimitCase{"Number254", "(A " + std::string(254, '0') + ")", true},
                      LimitCase{"Number255", "(A " + std::string(255, '0') + ")", true},
                      LimitCase{"Number256", "(A " + std::string(256, '0') + ")", false},
                      LimitCase{"IntMax", "(A 2147483647)", true}, LimitCase{"IntMaxPlus1", "(A 2147483648)", false},
                      LimitCase{"IntMin", "(A -2147483648)", true}, LimitCase{"IntMinMinus1", "(A -2147483649)", false}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A number refused is named whole in its message, sign and all, as an error.
TEST(TesselReader, RefusedNumberIsNamedWholeAsAnError) {
    // The argument is the number as the message names it. The minus of -2147483649 is kept, while
    // the plus before 99999999999 and the minus before ".e" are not part of the expected text.
    struct Row {
        std::string text;
        int32_t id;
        std::string named;
    };
    const Row rows[] = {
        {"(A\n .)", 9770082, "."},
        {"(A\n -.e)", 9770082, ".e"},
        {"(A 2147483648)", DML_MSG_NUMBER_RANGE, "2147483648"},
        {"(A -2147483649)", DML_MSG_NUMBER_RANGE, "-2147483649"},
        {"(A +99999999999)", DML_MSG_NUMBER_RANGE, "99999999999"},
        {"(A 1e999)", DML_MSG_NUMBER_RANGE, "1e999"},
    };
    for (const Row& r : rows) {
        // A new pool for each row, as the check below wants exactly one message and those of
        // earlier rows must not be counted.
        TesselPool pool;
        FdsValue out;
        EXPECT_EQ(readText(r.text, &out), 1) << r.text;
        ASSERT_EQ(Tessel_Messages().size(), 1u) << r.text;
        EXPECT_EQ(Tessel_Messages()[0].id, r.id) << r.text;
        // Severity 0 is an error, which fails the read. The cuts of overlong keywords carry
        // severity 3, a warning, and the read goes on.
        EXPECT_EQ(Tessel_Messages()[0].severity, 0) << r.text;
        EXPECT_EQ(Tessel_Messages()[0].argument, r.named) << r.text;
    }
}

TEST(TesselReader, KeywordOf300CharactersIsCutAt254AndWarned) {
    TesselPool pool;
    FdsValue out;
    // The keyword here has 257 characters, 254 times K and then XYZ. Cutting it doesn't fail the
    // read: what is left over becomes the first entity, ahead of the 1.
    ASSERT_EQ(readText("(" + std::string(254, 'K') + "XYZ 1)", &out), 0);
    EXPECT_EQ(strlen(FDSformGetKeywordPtr(out)), 254u);
    ASSERT_EQ(Tessel_Messages().size(), 1u);
    EXPECT_EQ(Tessel_Messages()[0].id, 9770081);
    EXPECT_EQ(Tessel_Messages()[0].severity, 3);
    // The 254th character begins the next token again.
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(out, 0)), "KXYZ");
}

// The ampersand before a keyword of a leading digit counts towards no limit: 253 characters after
// it read whole, at 254 the keyword is cut as a plain one of 254 is, its last character read again.
TEST(TesselReader, MarkedKeywordCountsNoAmpersandTowardsTheLimit) {
    TesselPool pool;
    FdsValue out;
    ASSERT_EQ(readText("(&" + std::string(253, '7') + " 1)", &out), 0);
    EXPECT_EQ(std::string(FDSformGetKeywordPtr(out)), std::string(253, '7'));
    EXPECT_TRUE(Tessel_Messages().empty());
    // With 254 sevens the keyword keeps them all but is still warned about, and its last 7 is read
    // again as an integer. The form therefore holds two entities, 7 and 1. The message count
    // covers both reads, so the first must have added none.
    ASSERT_EQ(readText("(&" + std::string(254, '7') + " 1)", &out), 0);
    EXPECT_EQ(std::string(FDSformGetKeywordPtr(out)), std::string(254, '7'));
    ASSERT_EQ(Tessel_Messages().size(), 1u);
    EXPECT_EQ(Tessel_Messages()[0].id, 9770081);
    ASSERT_EQ(FDSformGetCount(out), 2);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(out, 0)), 7);
}

TEST(TesselReader, LongStringIsCutWithAWarningNamingItsFirstLine) {
    TesselPool pool;
    FdsValue out;
    ASSERT_EQ(readText("(A\n\"" + std::string(7998, 's') + "\" \"" + std::string(7999, 't') + "\")", &out), 0);
    EXPECT_EQ(FDSstringLength(FDSformGetEntity(out, 0)), 7998);
    EXPECT_EQ(FDSstringLength(FDSformGetEntity(out, 1)), 7998);
    ASSERT_EQ(Tessel_Messages().size(), 1u);
    EXPECT_EQ(Tessel_Messages()[0].id, 9770087);
    EXPECT_EQ(Tessel_Messages()[0].argument, "2");
}

// Every byte inside an identifier: white space (the six of C's isspace) parts it in two, every
// other byte but the quote, the parentheses and NUL is part of it, bytes above 127 too; and each
// white space ends a keyword and a number.
TEST(TesselReader, EachByteEndsAnIdentifierOrIsPartOfIt) {
    TesselPool pool;
    FdsReadOptions plain;
    // With ampNames on, a name such as X-Y would be refused, so it is turned off here. With
    // identCase 0 letters keep the case they are written in: byte 97 must give "XaY".
    plain.ampNames = false;
    plain.identCase = 0;
    const std::string spaces = " \t\n\v\f\r";
    // Starts at 1 because a NUL is a fault of its own. The quote and the parentheses are skipped
    // because they have a meaning of their own in the text.
    for (int b = 1; b < 256; ++b) {
        if (b == '"' || b == '(' || b == ')') continue;
        const char c = static_cast<char>(b);
        FdsValue out = 0;
        ASSERT_EQ(readText(std::string("(A X") + c + "Y)", &out, plain), 0) << "byte " << b;
        if (spaces.find(c) != std::string::npos) {
            ASSERT_EQ(FDSformGetCount(out), 2) << "byte " << b;
            EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(out, 0)), "X") << "byte " << b;
            EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(out, 1)), "Y") << "byte " << b;
            FdsValue k = 0;
            // The same white space is put after the keyword and after the number, so it has to end
            // both. This read uses the default options.
            ASSERT_EQ(readText(std::string("(K") + c + "7" + c + ")", &k), 0) << "byte " << b;
            EXPECT_STREQ(FDSformGetKeywordPtr(k), "K") << "byte " << b;
            ASSERT_EQ(FDSformGetCount(k), 1) << "byte " << b;
            EXPECT_EQ(FDSintGetValue(FDSformGetEntity(k, 0)), 7) << "byte " << b;
        } else {
            ASSERT_EQ(FDSformGetCount(out), 1) << "byte " << b;
            EXPECT_EQ(std::string(FDSstringGetPtrValue(FDSformGetEntity(out, 0))), std::string("X") + c + "Y") << "byte " << b;
        }
    }
    EXPECT_TRUE(Tessel_Messages().empty());
}

// Forms open and close at every depth: a form opened where a deeper one was before starts empty.
TEST(TesselReader, SiblingsAfterADeeperFormHoldOnlyTheirOwnValues) {
    TesselPool pool;
    FdsValue out;
    // A holds B, E, F and 8. E opens at the depth where B held two values, and G where C held
    // four, so anything left over from the deeper forms would show up in their counts of 0.
    ASSERT_EQ(readText("(A (B (C 1 2 3 (D 4 5)) 6) (E) (F 7 (G)) 8)", &out), 0);
    ASSERT_EQ(FDSformGetCount(out), 4);
    const FdsValue b = FDSformGetEntity(out, 0), e = FDSformGetEntity(out, 1), f = FDSformGetEntity(out, 2);
    EXPECT_EQ(FDSformGetCount(b), 2);
    EXPECT_EQ(FDSformGetCount(FDSformGetEntity(b, 0)), 4);
    EXPECT_EQ(FDSformGetCount(e), 0);
    ASSERT_EQ(FDSformGetCount(f), 2);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(f, 0)), 7);
    EXPECT_EQ(FDSformGetCount(FDSformGetEntity(f, 1)), 0);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(out, 3)), 8);
    EXPECT_EQ(FDSformGetOwner(FDSformGetEntity(f, 1)), f);
}

TEST(TesselReader, NumbersReadAsTheirTextSays) {
    TesselPool pool;
    FdsValue out;
    // A lone minus reads as the integer 0 and takes entity 0, which puts +7 at entity 2. "1.5.2"
    // gives 1.5 and its rest is dropped, as the next entity is already the point. Only the whole
    // word pt starts a point: PTX is an ordinary keyword.
    ASSERT_EQ(readText("(A - 0 +7 1e3 2. 1.5.2 (pt 10 -20) (PTX 1))", &out), 0);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(out, 0)), 0);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(out, 2)), 7);
    EXPECT_DOUBLE_EQ(FDSrealGetValue(FDSformGetEntity(out, 3)), 1000.0);
    EXPECT_DOUBLE_EQ(FDSrealGetValue(FDSformGetEntity(out, 4)), 2.0);
    EXPECT_DOUBLE_EQ(FDSrealGetValue(FDSformGetEntity(out, 5)), 1.5);
    // Comparing the values themselves is enough, because looking up equal coordinates gives the
    // same point value.
    EXPECT_EQ(FDSformGetEntity(out, 6), FDSpointFind(10, -20));
    EXPECT_STREQ(FDSformGetKeywordPtr(FDSformGetEntity(out, 7)), "PTX");
}

TEST(TesselReader, EscapesOfBothStyles) {
    TesselPool pool;
    // The literals are escaped once more for C++: this one is a, backslash, quote, b. In the
    // percent style decimal character codes stand between two percent signs, parted by spaces if
    // there are several, so "%13 10%" is a carriage return and a line feed. In the backslash style
    // a bare line break inside the text is removed.
    std::string raw = "a\\\"b";
    std::string backslash = "a\\\\b";
    std::string percent = "%65%%66%";
    std::string crlf = "x%13 10%y";
    std::string broken = "ab\ncd";
    Fds_UnescapeString(raw, false);
    Fds_UnescapeString(backslash, false);
    Fds_UnescapeString(percent, true);
    Fds_UnescapeString(crlf, true);
    Fds_UnescapeString(broken, false);
    EXPECT_EQ(raw, "a\"b");
    EXPECT_EQ(backslash, "a\\b");
    EXPECT_EQ(percent, "AB");
    EXPECT_EQ(crlf, "x\r\ny");
    EXPECT_EQ(broken, "abcd");
}

// Texts with nothing to undo come back as they were, whatever the style; each byte that is undone
// in one style is plain text in the other.
TEST(TesselReader, UnescapeLeavesPlainTextAlone) {
    struct Row {
        std::string text;
        bool percent;
        std::string expected;
    };
    // A percent sign that starts no complete code drops the rest, so "a%b" gives "a". Bare line
    // breaks go in the percent style as well. A NUL ends the text whether it stands there as a
    // byte or comes from the escape \0, so "a\\0b" gives "a".
    const Row rows[] = {
        {"", false, ""},
        {"plain text 12", false, "plain text 12"},
        {"plain text 12", true, "plain text 12"},
        {"50%", false, "50%"},
        {"a\\b", true, "a\\b"},
        {"a\\rb", true, "a\\rb"},
        {"a%b", true, "a"},
        {"a\rb", false, "ab"},
        {"line\r\n", true, "line"},
        {"a\\0b", false, "a"},
        {std::string("ab\0cd", 5), false, "ab"},
    };
    for (const Row& r : rows) {
        std::string text = r.text;
        Fds_UnescapeString(text, r.percent);
        EXPECT_EQ(text, r.expected) << r.text << (r.percent ? " percent" : " backslash");
    }
}

TEST(TesselReader, AmpersandNamesOnAndOff) {
    TesselPool pool;
    FdsValue out;
    // The ampersand marks a name that starts with a digit and is not part of the value. Without
    // it, digits followed by letters are a fault, as "12abc" is among the fault cases.
    ASSERT_EQ(readText("(A &12X)", &out), 0);
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(out, 0)), "12X");
    FdsReadOptions off;
    off.ampNames = false;
    // By default A-B is refused as not being a plain name; with ampNames off the same text is read
    // as it stands.
    ASSERT_EQ(readText("(A A-B)", &out, off), 0);
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(out, 0)), "A-B");
}

TEST(TesselReader, UnclosedFormNamesTheLineItWasOpenedOn) {
    TesselPool pool;
    FdsValue out;
    EXPECT_EQ(readText("(A 1\n  (B\n 2)\n (C\n", &out), 1);
    std::vector<std::string> opened;
    for (const TesselMessage& m : Tessel_Messages())
        if (m.id == 9770076) opened.push_back(m.argument);
    EXPECT_EQ(opened, (std::vector<std::string>{"4", "1"}));
}

TEST(TesselReader, LongFormIsFilledInFileOrder) {
    TesselPool pool;
    std::string text = "(A";
    // Each value equals its own index, so a swapped, lost or repeated entity shows at once.
    for (int i = 0; i < 120; ++i) text += " " + std::to_string(i);
    FdsValue out;
    ASSERT_EQ(readText(text + ")", &out), 0);
    ASSERT_EQ(FDSformGetCount(out), 120);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(FDSintGetValue(FDSformGetEntity(out, static_cast<uint16_t>(i))), i);
}

TEST(TesselReader, ReadIntoAnOwnerAppendsAndAFailedReadTakesItsValuesBack) {
    TesselPool pool;
    FdsValue owner, first;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "OWNER", &owner), 0);
    std::string good = "1 2 (B 3)";
    // With an owner given, loose values are allowed and go straight into it: 1, 2 and the form B
    // make three entities.
    ASSERT_EQ(Fds_ReadText(owner, FDS_LAST, good.data(), good.size(), false, {}, &first), 0);
    EXPECT_EQ(FDSformGetCount(owner), 3);
    std::string bad;
    // Sixty values and the form C come before the unclosed string, so the failed read has plenty
    // to take back. Afterwards the owner must hold its three entities again, and only the owner
    // and B may be alive.
    for (int i = 0; i < 60; ++i) bad += "7 ";
    bad += "(C \"open";
    EXPECT_EQ(Fds_ReadText(owner, FDS_LAST, bad.data(), bad.size(), false, {}, &first), 1);
    EXPECT_EQ(FDSformGetCount(owner), 3);
    EXPECT_EQ(Tessel_LiveForms(), 2);
    // A ')' that closes the owner's level ends the read.
    std::string closing = "4 5) 6";
    // Position 0 puts the new values in front, in the order of the text: 4, 5, 1, 2, B. The 6
    // after the parenthesis is not read, hence a count of 5.
    ASSERT_EQ(Fds_ReadText(owner, 0, closing.data(), closing.size(), false, {}, &first), 0);
    EXPECT_EQ(FDSformGetCount(owner), 5);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(owner, 1)), 5);
}

} // namespace
