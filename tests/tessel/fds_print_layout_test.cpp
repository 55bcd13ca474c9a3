// The laid-out printer wraps, indents, cuts and escapes as its options say and reads back; the
// address texts point at a value through the chain of its owners, however long.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tessel/fds_print.h"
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
