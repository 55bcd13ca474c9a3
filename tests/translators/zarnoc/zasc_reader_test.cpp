// The Zarnoc ASCII reader: tokens and their kinds, line counting for every line end, tabs inside
// words, string escapes and the string limit, the keyword tables, navigation over objects, and
// lengths in either unit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "support/test_paths.h"
#include "translators/zarnoc/zasc_reader.h"

namespace {

// Feeds short texts to the ASCII reader and checks tokens, return codes and reader state. Each
// text goes through a temporary file, since the reader works on a FILE, and one object holds that
// file and its reader together. The fixture keeps the message catalog open around each test, and
// the tests that read messages capture stderr. The tests go from single tokens up to keywords,
// object navigation and typed values, and they share one set of results: 0 for success, 8 for the
// wrong thing or an enclosing close, 1 for the end of the file or an unreadable value.
class ZascFile {
public:
    explicit ZascFile(const std::string& text) : file_(std::tmpfile())
    {
        std::fwrite(text.data(), 1, text.size(), file_);
        // The stream stands at its end after the write. Rewinding puts it back at the first byte
        // and is also the repositioning C requires between writing and reading one stream.
        std::rewind(file_);
        reader_ = Zasc_NewReader(nullptr, file_);
        reader_->path = "board.pcb";
    }
    ~ZascFile()
    {
        // The reader goes first because it was made on file_, which this class opened and closes
        // itself.
        Zasc_FreeReader(reader_);
        std::fclose(file_);
    }
    // A copy would free the same reader and close the same file a second time.
    ZascFile(const ZascFile&) = delete;
    ZascFile& operator=(const ZascFile&) = delete;
    ZascReader* r() { return reader_; }

private:
    FILE* file_;
    ZascReader* reader_;
};

class ZascReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, but TearDown still runs.
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Msg_SetReportOwner(nullptr, 1);
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        Msg_CloseCatalog();
    }
};

// Every token of the text as [text]kind, and the line after the last one.
std::string tokens(const std::string& text)
{
    ZascFile f(text);
    std::string out;
    // The bound ends the loop even if the reader never reports kZtNone; a text here must therefore
    // stay below 50 tokens.
    for (int i = 0; i < 50; ++i) {
        // An error keeps the tokens read before it but leaves out the line number.
        if (Zasc_ScanToken(f.r()) != 0)
            return out + "<error>";
        if (f.r()->kind == kZtNone)
            break;
        out += "[" + std::string(f.r()->token) + "]" + std::to_string(f.r()->kind);
    }
    return out + " line " + std::to_string(f.r()->line);
}

TEST_F(ZascReaderTest, TokenKindsAndLineEnds)
{
    struct Row {
        const char* text;
        const char* expect;
    };
    const Row rows[] = {
        {"(PT 10 -2.5)", "[(]5[PT]1[10]3[-2.5]4[)]6 line 1"},
        {"+-1 1.2.3 1e5 . x1", "[+-1]3[1.2.3]4[1e5]1[.]4[x1]1 line 1"},
        {"a\rb", "[a]1[b]1 line 2"},
        {"a\nb", "[a]1[b]1 line 2"},
        {"a\r\nb", "[a]1[b]1 line 2"},       // one line end, not two
        {"a\r\n\r\nb", "[a]1[b]1 line 3"},
        {"a\n\rb", "[a]1[b]1 line 3"},       // LF then CR: two line ends
        {"a\r\rb", "[a]1[b]1 line 3"},
        {"A\tB 1\t2", "[A\tB]1[1\t2]1 line 1"}, // a tab is part of the word
        {"\"two words\"(x)", "[two words]2[(]5[x]1[)]6 line 1"},
        {"\"\"", "[]2 line 1"},
        {"\"a\\\"b\" \"c\\\\d\" \"e\\nf\"", "[a\"b]2[c\\d]2[e\\nf]2 line 1"},
        {"\"line\r\nbreak\"", "[line\r\nbreak]2 line 2"},
        {"word)", "[word]1[)]6 line 1"},
        {"", " line 1"},
    };
    // PrintToString shows line ends and tabs as escapes, so a failing row can be told from its
    // neighbours.
    for (const Row& row : rows)
        EXPECT_EQ(tokens(row.text), row.expect) << testing::PrintToString(std::string(row.text));
}

TEST_F(ZascReaderTest, StringsAndWordsAreCutToTheBuffer)
{
    struct Row {
        std::string text;
        size_t kept;
        bool cut;
    };
    // A string keeps 509 characters and a word 510. The rows stand on both sides of each limit,
    // since longString must be set only when something was dropped: 509 in quotes is whole, 510 is
    // cut.
    const Row rows[] = {
        {"\"" + std::string(508, 's') + "\"", 508, false},
        {"\"" + std::string(509, 's') + "\"", 509, false},
        {"\"" + std::string(510, 's') + "\"", 509, true},
        {"\"" + std::string(5000, 's') + "\"", 509, true},
        {std::string(510, 'w'), 510, false},
        {std::string(511, 'w'), 510, true},
    };
    for (const Row& row : rows) {
        ZascFile f(row.text + " next");
        ASSERT_EQ(Zasc_ScanToken(f.r()), 0);
        EXPECT_EQ(std::string(f.r()->token).size(), row.kept) << row.text.size();
        EXPECT_EQ(f.r()->longString, row.cut) << row.text.size();
        ASSERT_EQ(Zasc_ScanToken(f.r()), 0);
        EXPECT_STREQ(f.r()->token, "next") << "the rest of a long token is dropped, not read as tokens";
    }
    // An escape counts one kept character.
    ZascFile f("\"" + std::string(508, 'e') + "\\\"tail\"");
    ASSERT_EQ(Zasc_ScanToken(f.r()), 0);
    // 508 letters and the escaped quote make 509 kept characters, so "tail" no longer fits. Had
    // the backslash counted too, the quote would have been lost.
    EXPECT_EQ(std::string(f.r()->token), std::string(508, 'e') + "\"");
}

TEST_F(ZascReaderTest, StringAtTheEndOfTheFileIsReportedWithItsLine)
{
    {
        ZascFile f("(A\n\"");
        testing::internal::CaptureStderr();
        // tokens() opens a file of its own, so f still stands at the start of its text afterwards.
        EXPECT_EQ(tokens("(A\n\""), "[(]5[A]1<error>");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("board.pcb, line 2"), std::string::npos) << log;
        EXPECT_NE(log.find("right after an opening quote"), std::string::npos) << log;
        // These two calls take "(" and "A"; the third meets the lone quote.
        Zasc_ScanToken(f.r());
        Zasc_ScanToken(f.r());
        testing::internal::CaptureStderr();
        EXPECT_EQ(Zasc_ScanToken(f.r()), 1);
        // Ends the capture. Googletest allows one stderr capture at a time, so leaving it open
        // would break the next CaptureStderr.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(f.r()->kind, kZtNone);
    }
    ZascFile f("\"open\r\nstring");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Zasc_ScanToken(f.r()), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("line 2: the file ends inside a string"), std::string::npos) << log;
    EXPECT_STREQ(f.r()->token, "open\r\nstring") << "the text read so far stays";
}

TEST_F(ZascReaderTest, KeywordTablesIgnoreCaseAndNameUnknownWordsByTheEndMarker)
{
    EXPECT_EQ(Zasc_LookupValueWord("ZARNOC_ASCII"), 0);
    EXPECT_EQ(Zasc_LookupValueWord("wendrelpro_ascii"), kZvWendrelproAscii);
    EXPECT_EQ(Zasc_LookupValueWord("Y"), 151);
    EXPECT_EQ(Zasc_LookupValueWord("mm"), kZvMm);
    EXPECT_EQ(Zasc_LookupValueWord("INCH"), 152);
    // The end marker's own name gives the same 152 as an unknown word such as INCH, so that result
    // means "not a keyword" in either case.
    EXPECT_EQ(Zasc_LookupValueWord("ZZKEYEND"), 152);
    EXPECT_EQ(Zasc_LookupObjectWord("alts"), 0);
    EXPECT_EQ(Zasc_LookupObjectWord("ZEROFORMAT"), 281);
    EXPECT_EQ(Zasc_LookupObjectWord("PcbDesign"), kZoPcbdesign);
    EXPECT_EQ(Zasc_LookupObjectWord("NOPE"), 282);
    EXPECT_STREQ(Zasc_ValueWord(kZvTrue), "TRUE");
    EXPECT_STREQ(Zasc_ObjectWord(kZoLayerdef), "LAYERDEF");
    // 282 is the end marker, so 283 lies past the table; an index outside it gives an empty
    // string, not a null pointer.
    EXPECT_STREQ(Zasc_ObjectWord(283), "");
    EXPECT_STREQ(Zasc_ValueWord(-1), "");
    // Looking up each word by its own index also catches a word entered twice, because a lookup
    // can return only one of the two positions.
    for (int n = 0; n < kZoZzobjend; ++n)
        EXPECT_EQ(Zasc_LookupObjectWord(Zasc_ObjectWord(n)), n) << Zasc_ObjectWord(n);
    for (int n = 0; n < kZvZzkeyend; ++n)
        EXPECT_EQ(Zasc_LookupValueWord(Zasc_ValueWord(n)), n) << Zasc_ValueWord(n);
}

TEST_F(ZascReaderTest, NextObjectPassesOverTokensAndStopsAtTheEnclosingClose)
{
    ZascFile f("12 \"s\" (LAYERDEF \"Top\" ( 5 \"x\" ) (NOPE) ) ) (PT");
    int n = -1;
    ASSERT_EQ(Zasc_NextObject(f.r(), &n), 0);
    EXPECT_EQ(n, kZoLayerdef);
    // The search passes "Top" and the whole "( 5 "x" )", then stops at NOPE: an unknown word still
    // opens an object and is reported by the end marker.
    ASSERT_EQ(Zasc_NextObject(f.r(), &n), 0) << "the close of a list without a keyword closes nothing of ours";
    EXPECT_EQ(n, kZoZzobjend);
    EXPECT_STREQ(f.r()->token, "NOPE");
    // Three closes follow NOPE. This call takes NOPE's own, and the two results of 8 below are
    // LAYERDEF's close and the spare one.
    ASSERT_EQ(Zasc_FinishObject(f.r()), 0);
    EXPECT_EQ(Zasc_NextObject(f.r(), &n), 8);
    EXPECT_EQ(Zasc_NextObject(f.r(), &n), 8);
    ASSERT_EQ(Zasc_NextObject(f.r(), &n), 0);
    EXPECT_EQ(n, kZoPt);
    EXPECT_EQ(Zasc_NextObject(f.r(), &n), 1);
}

TEST_F(ZascReaderTest, ExpectObjectAndSkipCountNesting)
{
    struct Row {
        const char* text;
        int result;
    };
    // Wrong tokens give 8 and a text that ends too early gives 1, even after an opening
    // parenthesis. A quoted "PT" is a string and does not pass as the keyword.
    const Row rows[] = {
        {"(PT 1 2)", 0}, {"(pt 1 2)", 0}, {"(RADIUS 1)", 8}, {"( \"PT\" )", 8},
        {"PT", 8},       {")", 8},        {"", 1},           {"(", 1},
    };
    for (const Row& row : rows) {
        ZascFile f(row.text);
        EXPECT_EQ(Zasc_ExpectObject(f.r(), kZoPt), row.result) << row.text;
    }
    ZascFile f("(NET \"a\" (NODE (x (y))) \"b\") (VIA)");
    ASSERT_EQ(Zasc_ExpectObjectOf2(f.r(), kZoVia, kZoNet), 0);
    // Skipping starts inside NET and has to pass the closes of y, x and NODE before NET's own;
    // stopping early would leave "b" or a parenthesis where VIA is expected.
    ASSERT_EQ(Zasc_SkipObject(f.r()), 0);
    ASSERT_EQ(Zasc_ExpectObjectOf2(f.r(), kZoVia, kZoNet), 0);
    EXPECT_EQ(Zasc_SkipObject(f.r()), 0);
    EXPECT_EQ(Zasc_SkipObject(f.r()), 1) << "end of the file";
}

TEST_F(ZascReaderTest, DimensionsTakeTheFileUnitOrTheirOwn)
{
    struct Row {
        const char* text;
        int fileUnit;
        int32_t value;
        const char* after;
    };
    // Unit 0 is mil at 12700 per mil, unit 1 is millimetres at 500000 per mm. So 0.000001 mm is
    // 0.5 and becomes 1, while 0.0000009 mm is 0.45 and becomes 0. 56300 mil would be 715010000
    // and is held at 715000000.
    const Row rows[] = {
        {"10)", 0, 127000, ")"},
        {"10 mil)", 1, 127000, ")"},
        {"10 MM)", 0, 5000000, ")"},
        {"2.5)", 1, 1250000, ")"},
        {"0.000001)", 1, 1, ")"},     // half a unit rounds away from zero
        {"-0.000001)", 1, -1, ")"},
        {"0.0000009)", 1, 0, ")"},
        {"2 inch)", 0, 25400, ")"},   // another word is passed over
        {"1 (PT", 0, 12700, "("},
        {"56299 mil)", 0, 714997300, ")"},
        {"56300 mil)", 0, 715000000, ")"}, // clamped to the coordinate range
        {"-99999999999999999999)", 0, -715000000, ")"},
    };
    for (const Row& row : rows) {
        ZascFile f(row.text);
        f.r()->unit = row.fileUnit;
        int32_t v = 0;
        ASSERT_EQ(Zasc_ReadDimension(f.r(), &v), 0) << row.text;
        EXPECT_EQ(v, row.value) << row.text;
        // Finding a unit word means reading past the number, so the reader is left on the token
        // after the dimension. Callers must look at that token before scanning another.
        EXPECT_STREQ(f.r()->token, row.after) << row.text;
    }
    // A lone "." scans as a real but has no digits, so it is refused here.
    for (const char* bad : {"x)", "\"1\")", ")", ".)", ""}) {
        ZascFile f(bad);
        int32_t v = 0;
        EXPECT_NE(Zasc_ReadDimension(f.r(), &v), 0) << bad;
    }
    ZascFile f("1 MM 2)");
    int32_t x = 0, y = 0;
    ASSERT_EQ(Zasc_ReadPoint(f.r(), &x, &y), 0);
    EXPECT_EQ(x, 500000);
    EXPECT_EQ(y, 25400) << "x's unit does not carry over to y";
    EXPECT_EQ(f.r()->kind, kZtClose);
}

TEST_F(ZascReaderTest, IntegersRealsBoolsAndValueWords)
{
    struct IntRow {
        const char* text;
        int result;
        int32_t value;
    };
    // One past INT32_MAX is an error, not a wrapped or clamped value, unlike a dimension.
    const IntRow ints[] = {{"2147483647", 0, 2147483647}, {"-2147483648", 0, INT32_MIN}, {"2147483648", 1, 0},
                           {"+7", 0, 7},                  {"1.5", 1, 0},                  {"x", 1, 0},
                           {"-", 1, 0}};
    for (const IntRow& row : ints) {
        ZascFile f(row.text);
        int32_t v = 0;
        EXPECT_EQ(Zasc_ReadInteger(f.r(), &v), row.result) << row.text;
        EXPECT_EQ(v, row.value) << row.text;
    }
    {
        ZascFile f("45.5 7 word");
        double d = -1;
        ASSERT_EQ(Zasc_ReadReal(f.r(), &d), 0);
        EXPECT_DOUBLE_EQ(d, 45.5);
        ASSERT_EQ(Zasc_ReadReal(f.r(), &d), 0);
        EXPECT_DOUBLE_EQ(d, 7.0);
        EXPECT_EQ(Zasc_ReadReal(f.r(), &d), 1);
        // The failed read stores 0 over the earlier 7.0.
        EXPECT_DOUBLE_EQ(d, 0.0);
    }
    ZascFile f("True FALSE yes \"TRUE\" MM 12");
    int b = -1;
    ASSERT_EQ(Zasc_ReadBool(f.r(), &b), 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(Zasc_ReadBool(f.r(), &b), 0);
    EXPECT_EQ(b, 0);
    // Both "yes" and the quoted "TRUE" are refused, yet each is consumed, so the next read finds
    // MM.
    EXPECT_NE(Zasc_ReadBool(f.r(), &b), 0);
    EXPECT_NE(Zasc_ReadBool(f.r(), &b), 0);
    int word = -1;
    ASSERT_EQ(Zasc_ReadValueKeyword(f.r(), &word), 0);
    EXPECT_EQ(word, kZvMm);
    EXPECT_EQ(Zasc_ReadValueKeyword(f.r(), &word), 8);
    EXPECT_EQ(word, kZvZzkeyend);
    EXPECT_EQ(Zasc_ReadValueKeyword(f.r(), &word), 1);
}

TEST_F(ZascReaderTest, ResetStartsCountingAgain)
{
    ZascFile f("a\nb\nc");
    for (int i = 0; i < 3; ++i)
        Zasc_ScanToken(f.r());
    EXPECT_EQ(f.r()->line, 3);
    Zasc_ScanToken(f.r());
    EXPECT_TRUE(f.r()->atEnd);
    // Starts as true so that the check below shows the call clearing it.
    bool closed = true;
    Zasc_StartProgress(f.r(), nullptr, &closed);
    EXPECT_FALSE(closed);
    EXPECT_EQ(f.r()->fileLength, 5);
    Zasc_ResetReader(f.r(), f.r()->file);
    EXPECT_EQ(f.r()->line, 1);
    ASSERT_EQ(Zasc_ScanToken(f.r()), 0);
    EXPECT_STREQ(f.r()->token, "a");
}

} // namespace
