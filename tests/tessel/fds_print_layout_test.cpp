// The laid-out printer wraps, indents, cuts and escapes as its options say and reads back; the
// address texts point at a value through the chain of its owners, however long.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tessel/fds_print.h"
#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

namespace {

FdsValue layoutRead(const std::string& text) {
    FdsValue f = 0;
    EXPECT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, FdsReadOptions{}, &f), 0) << text;
    return f;
}

std::string laidOut(FdsValue f, FdsPrintOptions o) {
    std::string out;
    EXPECT_EQ(Fds_PrintFormLaidOut(f, o, &out), 0);
    return out;
}

} // namespace

TEST(TesselLayout, TwelveValuesWrapAfterTen) {
    TesselPool pool;
    const FdsValue f = layoutRead("(DESIGN 1 2 3 4 5 6 7 8 9 10 11 12)");
    FdsPrintOptions o;
    o.nameCase = 1;
    EXPECT_EQ(laidOut(f, o), "\n(DESIGN 1 2 3 4 5 6 7 8 9 10\n 11 12)\n\n");
}

TEST(TesselLayout, IndentationAndDepthLimit) {
    TesselPool pool;
    const FdsValue f = layoutRead("(A 1 (B 2 (C 3)) 4)");
    FdsPrintOptions o;
    o.nameCase = 1;
    o.indent = true;
    EXPECT_EQ(laidOut(f, o), "\n(A 1\n (B 2\n  (C 3)\n ) 4\n)\n\n");
    o.depthLimit = 1;
    EXPECT_EQ(laidOut(f, o), "\n(A 1\n (B .. ) 4\n)\n\n");
    o.nameCase = 2;
    o.depthLimit = -1;
    const FdsValue p = layoutRead("(A (PT 1 2) TOP)");
    EXPECT_EQ(laidOut(p, o), "\n(a (pt 1 2) top)\n\n");
}

TEST(TesselLayout, EscapeStylesAndAmpersandNames) {
    TesselPool pool;
    FdsValue f, s, id;
    FDSformCreate(0, FDS_NOKEY, "2X", &f);
    FDSstringAdd(f, FDS_LAST, "\t\xE9", &s);
    FDSidentAdd(f, FDS_LAST, "1A", &id);
    FdsPrintOptions o;
    EXPECT_EQ(laidOut(f, o), "\n(&2X \"\\t\\0351\" &1A)\n\n");
    o.percentEscapes = true;
    EXPECT_EQ(laidOut(f, o), "\n(&2X \"%9 233%\" &1A)\n\n");
    FdsValue mixed, text;
    FDSformCreate(0, FDS_NOKEY, "M", &mixed);
    FDSstringAdd(mixed, FDS_LAST, "a\tb\"%c", &text);
    EXPECT_EQ(laidOut(mixed, o), "\n(M \"a%9%b%34 37%c\")\n\n");
    o.percentEscapes = false;
    // What it prints reads back to an equal tree.
    FdsValue again = layoutRead(laidOut(f, o));
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(again, 0)), "\t\xE9");
    EXPECT_STREQ(FDSstringGetPtrValue(FDSformGetEntity(again, 1)), "1A");
    FdsValue n;
    FDSintCreate(3, &n);
    std::string out;
    EXPECT_EQ(Fds_PrintFormLaidOut(n, o, &out), 1);
    EXPECT_EQ(out, "");
}

// A keyword that begins with a digit is printed behind an ampersand, which the reader with
// ampersand names on takes off again; a keyword of ampersands before a digit gets one more. Each
// printer's text reads back to the same keyword (the read kept the ampersand of "(&1", so a form
// read from "(1)" came back from its laid-out print as another keyword).
TEST(TesselLayout, KeywordsReadBackFromBothPrinters) {
    TesselPool pool;
    const struct {
        const char* keyword;
        const char* laidOut;  // with ampersand names on
        const char* plain;
    } rows[] = {
        {"1", "(&1)", "(1)"},        {"2X", "(&2X)", "(2X)"},       {"&2X", "(&&2X)", "(&&2X)"},
        {"&&9", "(&&&9)", "(&&&9)"}, {"&A", "(&A)", "(&A)"},       {"&", "(&)", "(&)"},
        {"A1", "(A1)", "(A1)"},      {"", "()", "()"},
    };
    for (const auto& row : rows) {
        FdsValue f;
        ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, row.keyword, &f), 0) << row.keyword;
        const std::string laid = laidOut(f, FdsPrintOptions{});
        EXPECT_EQ(laid, std::string("\n") + row.laidOut + "\n\n") << row.keyword;
        const std::string plain = Tessel_Printed(f);
        EXPECT_EQ(plain, std::string(row.plain) + "\n") << row.keyword;
        for (const std::string& text : {laid, plain}) {
            const FdsValue again = layoutRead(text);
            ASSERT_NE(again, 0) << text;
            EXPECT_STREQ(FDSformGetKeywordPtr(again), row.keyword) << text;
        }
    }
    // The longest keyword a read keeps whole, 253 characters, of a leading digit: its ampersand
    // makes the printed keyword 254 characters, which read back as the 253 without a cut.
    const std::string longest = "1" + std::string(252, 'K');
    FdsValue big;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, longest.c_str(), &big), 0);
    for (const std::string& text : {laidOut(big, FdsPrintOptions{}), Tessel_Printed(big)}) {
        const size_t before = Tessel_Messages().size();
        const FdsValue again = layoutRead(text);
        ASSERT_NE(again, 0);
        EXPECT_EQ(FDSformGetKeywordPtr(again), longest);
        EXPECT_EQ(FDSformGetCount(again), 0) << "no character read twice as a value";
        EXPECT_EQ(Tessel_Messages().size(), before) << "no keyword cut";
    }
    // With ampersand names off the reader keeps every character, as the printer then adds none.
    FdsReadOptions off;
    off.ampNames = false;
    FdsValue kept = 0;
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, "(&2X)", 5, false, off, &kept), 0);
    EXPECT_STREQ(FDSformGetKeywordPtr(kept), "&2X");
    FdsPrintOptions printOff;
    printOff.ampNames = false;
    EXPECT_EQ(laidOut(kept, printOff), "\n(&2X)\n\n");
}

TEST(TesselLayout, RealsReadBackExactly) {
    TesselPool pool;
    for (double d : {0.1, 1.0 / 3.0, 2.5, -1e-300, 123456789.125}) {
        FdsValue f, v;
        FDSformCreate(0, FDS_NOKEY, "R", &f);
        FDSrealAdd(f, FDS_LAST, d, &v);
        const FdsValue again = layoutRead(laidOut(f, FdsPrintOptions{}));
        EXPECT_EQ(FDSrealGetValue(FDSformGetEntity(again, 0)), d);
    }
}

TEST(TesselAddress, ChainOfItemsDownToTheValue) {
    TesselPool pool;
    const ReaderSession& s = Sem_GetSession();
    const FdsValue top = layoutRead("(DESIGN 0 1 (LAYER 1 2 42) (LAYER L7 \"top\" 3) (NOTYPE 5))");
    const FdsValue layer = FDSformGetEntity(top, 2);
    struct Row {
        FdsValue value;
        uint16_t position;
        const char* text;
    } rows[] = {
        {layer, 2, "(DESIGN ([2]LAYER [2]42 ))"},
        {FDSformGetEntity(top, 3), 2, "(DESIGN (LAYER \"L7\" [2]3 ))"},
        {FDSformGetEntity(top, 4), 0, "(DESIGN ([4]?NOTYPE? [0]5 ))"},
        {top, 2, "(DESIGN ([2]LAYER ))"},
        {FDSformGetEntity(layer, 2), 5, "[5]42 "},
    };
    for (const Row& r : rows) {
        std::string out;
        EXPECT_EQ(DMLformAddress(s, r.value, r.position, &out), 0);
        EXPECT_EQ(out, r.text);
    }
    std::string out;
    EXPECT_EQ(DMLformAddress(s, layer, 3, &out), 1);
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{9770011});
}

TEST(TesselAddress, LongAddressAndAChainBeyondFiveHundredCharacters) {
    TesselPool pool;
    const ReaderSession& s = Sem_GetSession();
    const FdsValue top = layoutRead("(DESIGN 0 (LAYER L7 \"top\" 3 (NOTYPE 1)))");
    const FdsValue inner = FDSformGetEntity(FDSformGetEntity(top, 1), 3);
    EXPECT_EQ(DMLformAddressLong(s, inner), "Form Address :- BAD_KEYWORD 3::LAYER \"L7\"::DESIGN 0");
    FdsValue n;
    FDSintCreate(1, &n);
    EXPECT_EQ(DMLformAddressLong(s, n), "Form Address :- Not a Form");
    // Deeper than any text the reader takes: built form by form.
    FdsValue f = top;
    for (int i = 0; i < 60; ++i) ASSERT_EQ(FDSformCreateChild(f, 0, FDS_NOKEY, "DESIGN", &f), 0);
    FDSintAdd(f, FDS_LAST, 7, &n);
    std::string out;
    ASSERT_EQ(DMLformAddress(s, f, 0, &out), 0);
    EXPECT_GT(out.size(), 520u);
    EXPECT_EQ(out.substr(out.size() - 77), "([0]DESIGN [0]7 " + std::string(61, ')'));
}

namespace {

// The printers as a reader of one escape style and ampersand option reads them.
struct PrinterKind {
    const char* name;
    bool laidOut;
    bool percent;
    bool ampNames;
};
constexpr PrinterKind kPrinters[] = {
    {"plain, ampersand names on", false, false, true},    {"plain, ampersand names off", false, false, false},
    {"laid out, ampersand names on", true, false, true},  {"laid out, ampersand names off", true, false, false},
    {"laid out, percent escapes", true, true, true},
};

int printWith(const PrinterKind& k, FdsValue f, std::string* out) {
    if (!k.laidOut) return Fds_PrintForm(f, out, k.ampNames);
    FdsPrintOptions o;
    o.percentEscapes = k.percent;
    o.ampNames = k.ampNames;
    return Fds_PrintFormLaidOut(f, o, out);
}

FdsReadOptions readerOf(const PrinterKind& k) {
    FdsReadOptions o;
    o.percentEscapes = k.percent;
    o.ampNames = k.ampNames;
    o.identCase = 0;
    return o;
}

// Each printer writes the form so that its reader reads it back to an equal tree without a
// message, or refuses it with one message naming the form and writes nothing; which, per printer.
void expectWrittenOrRefused(FdsValue f, const std::string& what, const std::vector<bool>& writes) {
    for (size_t i = 0; i < std::size(kPrinters); ++i) {
        const PrinterKind& k = kPrinters[i];
        Tessel_Messages().clear();
        std::string out = "kept";
        const int rc = printWith(k, f, &out);
        if (!writes[i]) {
            EXPECT_EQ(rc, 1) << what << ", " << k.name;
            EXPECT_EQ(out, "kept") << what << ", " << k.name << ": nothing written";
            ASSERT_EQ(Tessel_MessageIds(), std::vector<int32_t>{DML_MSG_NOT_WRITABLE}) << what << ", " << k.name;
            EXPECT_NE(Tessel_Messages()[0].first.find("form"), std::string::npos) << Tessel_Messages()[0].first;
            continue;
        }
        ASSERT_EQ(rc, 0) << what << ", " << k.name;
        ASSERT_EQ(out.substr(0, 4), "kept");
        const std::string text = out.substr(4);
        FdsValue again = 0;
        ASSERT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, readerOf(k), &again), 0) << what << ", " << k.name;
        EXPECT_EQ(FDSformCompare(f, again, 1, 0), 0) << what << ", " << k.name << ": " << text.substr(0, 80);
        EXPECT_TRUE(Tessel_Messages().empty()) << what << ", " << k.name << ": no cut";
        FDSformKill(again, 1, 0);
    }
}

FdsValue formOf(const std::string& keyword) {
    FdsValue f = 0;
    EXPECT_EQ(FDSformCreate(0, FDS_NOKEY, keyword.c_str(), &f), 0);
    return f;
}

} // namespace

// The reader keeps a keyword of 253 characters (254 cut, the ampersand before a leading digit not
// counted) and a string whose text between its quotes, escapes written out, is 7,998 characters
// (7,999 cut). The printers write what reads back whole and refuse the rest with a message.
TEST(TesselPrinterLimits, KeywordsAndStringsAtTheReadersLimits) {
    TesselPool pool;
    const std::vector<bool> all(5, true), none(5, false);
    const struct {
        std::string keyword;
        bool writes;
    } keywords[] = {
        {std::string(253, 'K'), true},
        {std::string(254, 'K'), false},
        {"1" + std::string(252, 'K'), true},  // written behind its ampersand in 254 characters
        {"1" + std::string(253, 'K'), false},
        {"&1" + std::string(251, 'K'), true},
        {"A B", false},
        {"A(B", false},
        {"PT", false},
        {"pt", false},
        {"PTX", true},
    };
    for (const auto& row : keywords)
        expectWrittenOrRefused(formOf(row.keyword), "keyword of " + std::to_string(row.keyword.size()), row.writes ? all : none);
    const FdsValue marked = formOf("1" + std::string(252, 'K'));
    EXPECT_EQ(laidOut(marked, FdsPrintOptions{}), "\n(&1" + std::string(252, 'K') + ")\n\n");

    // Strings by the length of their text as each style writes it: backslash pairs count two,
    // "\0001" five, a percent run "%9%" three. One that its usual escapes make too long is written
    // with only the escapes the reader needs (the quote, the escape character, line feeds and
    // carriage returns), and refused when even that is too long.
    const std::vector<bool> backslashOnly{true, true, true, true, false}, percentOnly{false, false, false, false, true};
    const struct {
        std::string text;
        std::vector<bool> writes;  // in the order of kPrinters
    } strings[] = {
        {std::string(7998, 'a'), all},
        {std::string(7999, 'a'), none},
        {std::string(7996, 'a') + "\"", backslashOnly},  // 7,998; a percent run "%34%" makes 8,000
        {std::string(7997, 'a') + "\"", none},
        {std::string(7996, 'a') + "\n", backslashOnly},  // "\n" 7,998; "%10%" 8,000
        {std::string(7997, 'a') + "\n", none},
        {std::string(7996, 'a') + "\r", backslashOnly},
        {std::string(7996, 'a') + "%", backslashOnly},
        {std::string(7993, 'a') + "\x01", all},  // "\0001": 7,998; "%1%": 7,996
        {std::string(7994, 'a') + "\x01", all},  // 7,999 with its usual escape: written as it is
        {std::string(7996, 'a') + "\t", all},    // "%9%" 7,999: written as it is
        {std::string(7000, 'a') + std::string(998, '\xE9'), all},
        {std::string(7000, 'a') + std::string(999, '\xE9'), none},
        {std::string(3999, '\\'), all},  // 7,998 in backslash pairs
        {std::string(4000, '\\'), percentOnly},
    };
    for (const auto& row : strings) {
        const FdsValue f = formOf("S");
        FdsValue s = 0;
        ASSERT_EQ(FDSstringAdd(f, FDS_LAST, row.text.c_str(), &s), 0);
        expectWrittenOrRefused(f, "string of " + std::to_string(row.text.size()), row.writes);
    }
}

// An identifier is written as the reader with the printer's ampersand option takes it: with
// ampersand names on, letters, digits and '_' behind an ampersand unless a letter leads, the
// ampersand counted in the 253 characters; with them off, as it is, unless it would read as a
// number or not at all. A name kept with them off (&X, A-B) is refused with them on, not lost.
TEST(TesselPrinterLimits, IdentifiersForEitherAmpersandOption) {
    TesselPool pool;
    const struct {
        std::string name;
        bool on, off;
    } rows[] = {
        {std::string(253, 'A'), true, true},  {std::string(254, 'A'), false, false},
        {"_" + std::string(251, 'A'), true, true},
        {"_" + std::string(252, 'A'), false, true},  // 254 written behind the ampersand
        {"1A", true, false},  {"&X", false, true}, {"A-B", false, true}, {"", true, false},
        {"-A", false, false}, {".A", false, false}, {"A\"B", false, false}, {"A)", false, false},
        {"Ab_9", true, true},
    };
    for (const auto& row : rows) {
        const FdsValue f = formOf("N");
        FdsValue v = 0;
        ASSERT_EQ(FDSidentAdd(f, FDS_LAST, row.name.c_str(), &v), 0);
        expectWrittenOrRefused(f, "identifier '" + row.name.substr(0, 20) + "'", {row.on, row.off, row.on, row.off, row.on});
    }
}

// The plain printer writes a keyword's extra ampersand only for a reader that takes one off: a
// keyword "&1" read back with ampersand names off kept both ampersands of "(&&1)".
TEST(TesselPrinterLimits, KeywordAmpersandsAgreeWithTheReaderForEitherOption) {
    TesselPool pool;
    const struct {
        const char* keyword;
        const char* on;
        const char* off;
    } rows[] = {
        {"&1", "(&&1)\n", "(&1)\n"}, {"&&9", "(&&&9)\n", "(&&9)\n"}, {"1", "(1)\n", "(1)\n"}, {"&A", "(&A)\n", "(&A)\n"},
    };
    for (const auto& row : rows) {
        const FdsValue f = formOf(row.keyword);
        EXPECT_EQ(Tessel_Printed(f, true), row.on) << row.keyword;
        EXPECT_EQ(Tessel_Printed(f, false), row.off) << row.keyword;
        expectWrittenOrRefused(f, row.keyword, std::vector<bool>(5, true));
    }
}

// Reals no text reads back to, and forms nested deeper than the reader opens (49 it opens).
TEST(TesselPrinterLimits, RealsThatAreNotFiniteAndNestingDeeperThanTheReaderOpens) {
    TesselPool pool;
    for (double d : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        const FdsValue f = formOf("R");
        FdsValue v = 0;
        ASSERT_EQ(FDSrealAdd(f, FDS_LAST, d, &v), 0);
        expectWrittenOrRefused(f, "real " + std::to_string(d), std::vector<bool>(5, false));
        ASSERT_FALSE(Tessel_Messages().empty());
        EXPECT_EQ(Tessel_Messages()[0].argument, "a real that is not finite");
    }
    for (int depth : {49, 50}) {
        const FdsValue top = formOf("D");
        FdsValue f = top;
        for (int i = 1; i < depth; ++i) ASSERT_EQ(FDSformCreateChild(f, FDS_LAST, FDS_NOKEY, "D", &f), 0);
        FdsValue v = 0;
        ASSERT_EQ(FDSpointAdd(f, FDS_LAST, 1, 2, &v), 0);
        expectWrittenOrRefused(top, "depth " + std::to_string(depth), std::vector<bool>(5, depth == 49));
    }
}

// A form of an empty keyword prints as "(" and its first value: the reader takes a number, an
// identifier or a real there for the keyword ("( 5)" reads back as form 5), so those are refused;
// a string or a form first reads back as written.
TEST(TesselPrinterLimits, AnEmptyKeywordBeforeAValueTheReaderWouldTakeForItIsRefused) {
    TesselPool pool;
    const std::vector<bool> none(5, false);
    FdsValue v = 0;
    FdsValue f = formOf("");
    ASSERT_EQ(FDSintAdd(f, FDS_LAST, 5, &v), 0);
    expectWrittenOrRefused(f, "empty keyword, integer", none);
    f = formOf("");
    ASSERT_EQ(FDSrealAdd(f, FDS_LAST, 2.5, &v), 0);
    expectWrittenOrRefused(f, "empty keyword, real", none);
    f = formOf("");
    ASSERT_EQ(FDSidentAdd(f, FDS_LAST, "NAME", &v), 0);
    expectWrittenOrRefused(f, "empty keyword, identifier", none);
    ASSERT_FALSE(Tessel_Messages().empty());
    EXPECT_EQ(Tessel_Messages()[0].argument, "an empty keyword before a value the reader would take for it");
    f = formOf("");
    ASSERT_EQ(FDSstringAdd(f, FDS_LAST, "text", &v), 0);
    expectWrittenOrRefused(f, "empty keyword, string", std::vector<bool>(5, true));
    // After the first value anything may follow: only the first is read for the keyword.
    f = formOf("K");
    ASSERT_EQ(FDSintAdd(f, FDS_LAST, 5, &v), 0);
    expectWrittenOrRefused(f, "keyword, integer", std::vector<bool>(5, true));
}

// What a refusal names: a form by its keyword, a form of an empty keyword as such, and a value
// printed on its own (no form holds it) as the value; the same words from both printers.
TEST(TesselPrinterLimits, ARefusalNamesTheFormOrTheValue) {
    TesselPool pool;
    FdsValue v = 0;
    const FdsValue named = formOf("R");
    ASSERT_EQ(FDSrealAdd(named, FDS_LAST, HUGE_VAL, &v), 0);
    const FdsValue emptyFirst = formOf("");
    ASSERT_EQ(FDSintAdd(emptyFirst, FDS_LAST, 5, &v), 0);
    const FdsValue emptyLater = formOf("");
    ASSERT_EQ(FDSstringAdd(emptyLater, FDS_LAST, "s", &v), 0);
    ASSERT_EQ(FDSrealAdd(emptyLater, FDS_LAST, -HUGE_VAL, &v), 0);
    const FdsValue point = formOf("PT");
    FdsValue alone = 0;
    ASSERT_EQ(FDSrealCreate(std::nan(""), &alone), 0);
    const struct {
        FdsValue value;
        const char* what;
        const char* why;
    } rows[] = {
        {named, "entity 0 of form R", "a real that is not finite"},
        {point, "the keyword of form PT", "the keyword PT, which reads as a point"},
        {emptyFirst, "the empty keyword of a form", "an empty keyword before a value the reader would take for it"},
        {emptyLater, "entity 1 of a form without a keyword", "a real that is not finite"},
        {alone, "the value", "a real that is not finite"},
    };
    for (const auto& row : rows) {
        for (const bool laid : {false, true}) {
            Tessel_Messages().clear();
            std::string out;
            const int rc = laid ? Fds_PrintValueLaidOut(row.value, FdsPrintOptions{}, &out) : Fds_PrintForm(row.value, &out);
            EXPECT_EQ(rc, 1) << row.what;
            EXPECT_EQ(out, "") << row.what;
            ASSERT_EQ(Tessel_MessageIds(), std::vector<int32_t>{DML_MSG_NOT_WRITABLE}) << row.what;
            EXPECT_EQ(Tessel_Messages()[0].first, row.what) << (laid ? "laid out" : "plain");
            EXPECT_EQ(Tessel_Messages()[0].argument, row.why) << row.what;
        }
    }
}

// An entity that is no value (a list member set to 0) has no text: both printers refuse it rather
// than leave it out of what they write.
TEST(TesselPrinterLimits, AnEntityOfNoKindIsRefusedByBothPrinters) {
    TesselPool pool;
    FdsValue v = 0;
    const FdsValue f = formOf("N");
    ASSERT_EQ(FDSintAdd(f, FDS_LAST, 1, &v), 0);
    ASSERT_EQ(FDSintAdd(f, FDS_LAST, 2, &v), 0);
    ASSERT_EQ(FDSformSetEntity(f, 1, 0), 0);
    expectWrittenOrRefused(f, "entity 0", std::vector<bool>(5, false));
    ASSERT_FALSE(Tessel_Messages().empty());
    EXPECT_EQ(Tessel_Messages()[0].first, "entity 1 of form N");
    EXPECT_EQ(Tessel_Messages()[0].argument, "a value of no kind the text has");
}

// Bytes above 127 are no letters to the reader, whatever the locale: the laid-out printer writes a
// keyword and an identifier holding them as the plain printer does, changes the case of
// ASCII letters alone, and reads back. Under a single-byte locale, where the C library takes
// 0xE9 for a letter with an upper case, when one is installed, the prints are the same.
TEST(TesselPrinterLimits, BytesAboveAsciiAreNoLettersToTheLaidOutPrinter) {
    TesselPool pool;
    FdsValue v = 0;
    const FdsValue f = formOf("K\xE9Y");  // the reader takes keywords in upper case
    ASSERT_EQ(FDSidentAdd(f, FDS_LAST, "\xE9tat_b", &v), 0);
    const auto prints = [&](const char* where) {
        const std::string plain = Tessel_Printed(f, false);
        EXPECT_EQ(plain, "(K\xE9Y \xE9tat_b)\n") << where;
        FdsPrintOptions o;
        o.ampNames = false;
        EXPECT_EQ(laidOut(f, o), "\n" + plain + "\n") << where;
        o.nameCase = 1;
        EXPECT_EQ(laidOut(f, o), "\n(K\xE9Y \xE9TAT_B)\n\n") << where;
        o.nameCase = 2;
        EXPECT_EQ(laidOut(f, o), "\n(k\xE9y \xE9tat_b)\n\n") << where;
        // With ampersand names on the identifier is refused (no plain word), not written bare.
        expectWrittenOrRefused(f, where, {false, true, false, true, false});
    };
    prints("C locale");
    for (const char* name : {"en_US.ISO-8859-1", "en_US.iso88591", "de_DE.ISO-8859-1", "fr_FR.ISO-8859-1"}) {
        if (!setlocale(LC_CTYPE, name)) continue;
        prints(name);
        setlocale(LC_CTYPE, "C");
        break;
    }
}

// A string is written in its printer's usual escapes whenever they fit the reader's limit, wherever
// the string stands in the text; DEL and the bytes above ASCII are escaped by the laid-out printer
// in either style (they are no printable ASCII), and written as they are by the plain one.
TEST(TesselPrinterLimits, UsualEscapesWhereverTheStringStands) {
    TesselPool pool;
    FdsValue v = 0;
    const FdsValue f = formOf("S");
    ASSERT_EQ(FDSstringAdd(f, FDS_LAST, std::string(5000, 'b').c_str(), &v), 0);
    ASSERT_EQ(FDSstringAdd(f, FDS_LAST, (std::string(7996, 'a') + "\t").c_str(), &v), 0);
    const std::string plain = Tessel_Printed(f);
    EXPECT_NE(plain.find(std::string(20, 'a') + "\\t\")"), std::string::npos) << "the tab as \\t, 7,998 characters";
    EXPECT_EQ(laidOut(f, FdsPrintOptions{}).find(std::string(20, 'a') + "\\t\")"), plain.find(std::string(20, 'a') + "\\t\")") + 1);
    const FdsValue del = formOf("D");
    ASSERT_EQ(FDSstringAdd(del, FDS_LAST, "a\x7F\xE9z", &v), 0);
    EXPECT_EQ(Tessel_Printed(del), "(D \"a\\0177\xE9z\")\n");
    EXPECT_EQ(laidOut(del, FdsPrintOptions{}), "\n(D \"a\\0177\\0351z\")\n\n");
    FdsPrintOptions percent;
    percent.percentEscapes = true;
    EXPECT_EQ(laidOut(del, percent), "\n(D \"a%127 233%z\")\n\n");
    expectWrittenOrRefused(del, "DEL", std::vector<bool>(5, true));
}
