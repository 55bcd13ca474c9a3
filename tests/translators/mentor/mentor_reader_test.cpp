// The Board Station text reader: token kinds and strings, the keyword table, units and their
// conversion, and the optional-field rules of the statements.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/msg_catalog.h"
#include "support/test_paths.h"
#include "translators/mentor/mentor_import.h"

namespace mentor_reader_test {

// Copy of one token. The text is taken out of the reader at once because the next Bs_NextToken
// call reuses the same reader.
struct Token {
    int kind;
    std::string text;
};

// Reads the whole text through a temporary file. The end token is not put in the list, and on an
// error the tokens read before it are still returned. The error code reaches the caller only
// through result, so a test that passes none has to notice a failure by the token count.
std::vector<Token> tokens(const std::string& text, int* result = nullptr)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    // A stream opened for both writing and reading must be repositioned between the two. Without
    // this the reader would also start behind the text.
    std::rewind(f);
    MentorImport m;
    BsReader r;
    r.file = f;
    std::vector<Token> out;
    int e = 0;
    // The kind is looked at only when the call returned 0. An end of file is therefore a zero
    // result with kind kBsEnd, while an error is a nonzero result.
    while ((e = Bs_NextToken(&m, &r)) == 0 && r.kind != kBsEnd)
        out.push_back({r.kind, r.text});
    if (result)
        *result = e;
    std::fclose(f);
    return out;
}

// Opens the message catalog for each test, since the reader's error texts are compared with
// literal strings and with Msg_GetText. A failed ASSERT in SetUp keeps the test body from running.
class MentorReader : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    }
    void TearDown() override { Msg_CloseCatalog(); }
};

TEST_F(MentorReader, NumbersRealsAndWordsAreToldApart)
{
    struct Row {
        const char* text;
        int kind;
    };
    // Only the first element has to name Row: the list's element type is deduced from it, and the
    // other braces convert to it. The rows mark the edges: a lone sign is an integer and a second
    // point still leaves a real, but one letter anywhere turns the token into a word.
    for (Row row : {Row {"12", kBsInteger}, {"+3", kBsInteger}, {"-", kBsInteger}, {"1.5", kBsReal}, {"-.5", kBsReal},
                    {"1.2.3", kBsReal}, {"1e5", kBsWord}, {"1.2.3x", kBsWord}, {"$$add", kBsWord}}) {
        const std::vector<Token> t = tokens(row.text);
        ASSERT_EQ(t.size(), 1u) << row.text;
        EXPECT_EQ(t[0].kind, row.kind) << row.text;
        EXPECT_EQ(t[0].text, row.text);
    }
}

TEST_F(MentorReader, BracketsCommasAndSemicolonsStandAlone)
{
    // The eleven tokens are $$path ( a , [ 1 ; 2 ] ) word. Round and square brackets share one
    // kind, and the comma and semicolon arrive as words, so only their text tells them from a
    // name.
    const std::vector<Token> t = tokens("$$path(\"a\",[1;2])word");
    ASSERT_EQ(t.size(), 11u);
    const int kinds[] = {kBsWord, kBsOpen, kBsString, kBsWord, kBsOpen, kBsInteger, kBsWord, kBsInteger, kBsClose,
                         kBsClose, kBsWord};
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(t[i].kind, kinds[i]) << i;
    EXPECT_EQ(t[3].text, ",");
    EXPECT_EQ(t[6].text, ";");
    const std::vector<Token> last = tokens("a b");
    ASSERT_EQ(last.size(), 2u) << "a word at the end of the file ends there";
    EXPECT_EQ(last[1].text, "b");
}

TEST_F(MentorReader, StringEscapesKeepOnlyTheQuoteAndTheBackslash)
{
    // Without the C++ escaping the file holds 'it\'s' 'a\bc' 'x\\y' "q'q". A backslash before b is
    // no escape and stays, so the second token has four characters; the doubled one shrinks to a
    // single backslash. The other kind of quote is plain text inside a string.
    const std::vector<Token> t = tokens("'it\\'s' 'a\\bc' 'x\\\\y' \"q'q\"");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "it's");
    EXPECT_EQ(t[1].text, "a\\bc");
    EXPECT_EQ(t[2].text, "x\\y");
    EXPECT_EQ(t[3].text, "q'q");
    EXPECT_EQ(t[0].kind, kBsString);
}

TEST_F(MentorReader, LongStringsAndWordsAreCut)
{
    // 301 characters go in and 254 come out: the last place is rewritten until the closing quote,
    // so it ends up holding the b. Words stop at 255 instead, and the remaining 145 characters of
    // the long word are consumed, or the second token would not be "next".
    const std::vector<Token> s = tokens("\"" + std::string(300, 'a') + "b\"");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text.size(), 254u);
    EXPECT_EQ(s[0].text.back(), 'b') << "further characters overwrite the last kept one";
    const std::vector<Token> w = tokens(std::string(400, 'w') + " next");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].text.size(), 255u);
    EXPECT_EQ(w[1].text, "next");
}

TEST_F(MentorReader, AStringOpenAtTheEndIsAnError)
{
    // One capture spans both calls, so the two searches below run over the same log. The first
    // input ends after some string characters, the second directly after its quote, and each case
    // has its own message.
    testing::internal::CaptureStderr();
    int result = 0;
    tokens("a \"unclosed", &result);
    EXPECT_EQ(result, 1);
    tokens("a '", &result);
    EXPECT_EQ(result, 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ends inside a string"), std::string::npos) << log;
    EXPECT_NE(log.find("right after the opening quote"), std::string::npos) << log;
}

TEST_F(MentorReader, KeywordsLookUpIgnoringCase)
{
    struct Row {
        const char* word;
        int id;
    };
    // An id of 0 means the word is not in the table. The ids are fixed numbers that other tests
    // here use directly, for example 255 for @microns in the unit test, so a change in the table's
    // numbering has to be carried over there too.
    for (Row row : {Row {"BOARD_OUTLINE", 1}, {"signal_12", 111}, {"POWER_8", 65}, {"power_master", 77},
                    {"VIA_USAGE", 150}, {"$$define_physical_layer", 151}, {"$$define_rule_via", 153},
                    {"$$add", 172}, {"$$view_layers", 207}, {"$$create_via", 188}, {"@noDegrees", 208},
                    {"@MIRROR", 213}, {"@Center_absent", 225}, {"@microns", 255}, {"@tmil", 256}, {"@noBL", 257},
                    {"BL", 259}, {"tr", 283}, {"@TR", 283}, {"@Right_Reading", 330}, {"@Only", 345},
                    {"$$setup_testpoint_rules", 164}, {"$$setup_via_priority", 171}, {"UNITS", 346}, {"TTT", 364}, {"nothing", 0}, {"", 0},
                    // beside the names: a prefix, a longer word, before the first and after the last
                    {"@Cente", 0}, {"@Centerx", 0}, {"!", 0}, {"~~~", 0}})
        EXPECT_EQ(Mentor_LookupSymbol(row.word), row.id) << row.word;
}

TEST_F(MentorReader, UnitsConvertToTwoNanometres)
{
    // The unit is a keyword id as Mentor_LookupSymbol returns it: 255 is @microns and 256 is
    // @tmil.
    struct Row {
        int unit;
        double value;
        int32_t expected;
    };
    // Results count steps of 2 nm, so one micron gives 500 and one tmil, 2540 nm, gives 1270. The
    // ids 0 and 999 are no units and take the fallback passed as the third argument: 2 tmil make
    // 2540.
    for (Row row : {Row {250, 1, 12700000}, {348, 1, 12700000}, {251, 1, 5000000}, {252, 1, 500000},
                    {351, 10, 5000000}, {253, 2.5, 31750}, {254, 1, 127000}, {255, 1, 500}, {256, 1, 1270},
                    {349, 1, 1270}, {347, 10, 50}, {0, 1, 1270}, {999, 2, 2540}})
        EXPECT_EQ(Mentor_ConvertWith(row.value, row.unit, kMsTmil), row.expected) << row.unit;
    // Unit 347 has a factor of 5, as the row 10 to 50 shows. So 0.5 becomes 2.5 and then 3, and
    // the next two lines turn -0.5 into -1 and 0.5 into 1: halves move away from zero on both
    // sides.
    EXPECT_EQ(Mentor_ConvertWith(0.5, 347, kMsTmil), 3) << "2.5 rounds away from zero";
    EXPECT_EQ(Mentor_ConvertWith(-0.1, 347, kMsTmil), -1);
    EXPECT_EQ(Mentor_ConvertWith(0.1, 347, kMsTmil), 1);
    EXPECT_EQ(Mentor_ConvertWith(10, 0, kMsTn), 50) << "the placements fall back to TN";
    // A value beyond the 32-bit range is held at the largest integer instead of wrapping round.
    EXPECT_EQ(Mentor_ConvertWith(1e30, 250, kMsTmil), INT32_MAX);
    // Mentor_Convert picks the unit from the import's state. With no geometry set it uses m.units,
    // so 2.5 gives 31750. Once a geometry is set its own units count, even when it has none: the
    // result is then 1270, the tmil fallback, and not the 12700 that unit 253 would give.
    MentorImport m;
    m.units = 253;
    EXPECT_EQ(Mentor_Convert(&m, 2.5), 31750);
    MentorGeometry g;
    m.geometry = &g;
    EXPECT_EQ(Mentor_Convert(&m, 1), 1270) << "a geometry without $$page units";
}

// Runs a statement's optional fields over the text (the opening bracket already read).
struct FieldRun {
    int result = 0;
    // Field index and text of the field's first token, in the order the callback was called. An
    // empty field leaves no entry.
    std::vector<std::pair<int, std::string>> taken;
    std::string error;
};

// The classes hold one entry for each field allowed, in order. As used below, class 1 takes a
// string, 2 a number and 4 a bracketed group. With afterFixed the text begins with the comma that
// follows the fixed fields; without it the text begins with the first field itself.
FieldRun fields(const std::string& text, bool afterFixed, std::vector<int> classes)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    MentorImport m;
    BsReader r;
    r.file = f;
    FieldRun run;
    run.result = Bs_ReadFields(&m, &r, afterFixed, classes.data(), static_cast<int>(classes.size()),
                               [&](int i, BsReader* t) {
                                   // The text has to be recorded before the group is skipped,
                                   // because Bs_SkipGroup reads on with the same reader and
                                   // replaces its token.
                                   run.taken.push_back({i, t->text});
                                   // A field that opens a bracket must be consumed here up to its
                                   // closing bracket. Otherwise the commas inside (1, (2)) would
                                   // be taken for the statement's own. A failure while skipping is
                                   // handed on as the callback's result.
                                   return t->kind == kBsOpen ? Bs_SkipGroup(&m, t) : 0;
                               });
    run.error = m.errorText;
    std::fclose(f);
    return run;
}

TEST_F(MentorReader, OptionalFieldsCountTheirCommas)
{
    // The string has index 0, the gap between the commas uses up index 1 without a callback, the
    // number 3 has index 2 and the nested group index 3. Hence three entries for four classes.
    FieldRun a = fields("\"L\", , 3, (1, (2)));", false, {1, 2, 2, 4});
    EXPECT_EQ(a.result, 0) << a.error;
    ASSERT_EQ(a.taken.size(), 3u);
    EXPECT_EQ(a.taken[0], (std::pair<int, std::string> {0, "L"}));
    EXPECT_EQ(a.taken[1], (std::pair<int, std::string> {2, "3"})) << "an empty field skips its index";
    EXPECT_EQ(a.taken[2].first, 3);
    FieldRun b = fields(", 1.5, @on);", true, {2, 0});
    EXPECT_EQ(b.result, 0) << b.error;
    ASSERT_EQ(b.taken.size(), 2u);
    EXPECT_EQ(b.taken[0].first, 0) << "the comma after fixed fields separates them";
    EXPECT_EQ(b.taken[1].first, 1);
}

TEST_F(MentorReader, FieldErrorsNameTheLine)
{
    struct Row {
        const char* text;
        std::vector<int> classes;
        const char* error;
    };
    // The message gives the line, the reason and, after a line break, the token that did not fit.
    // The first row lacks a comma, the second has a number where class 1 wants a string, with two
    // line ends counted before it, and the third has one field more than there are classes.
    for (const Row& row : {Row {"\"a\" \"b\");", {1, 1}, "Line 1: Syntax Error: Expected COMMA\n:b"},
                           Row {"\n\n3);", {1}, "Line 3: Syntax Error: Unexpected String\n:3"},
                           Row {"1, 2, 3);", {2, 2}, "Line 1: Syntax Error: Unexpected String\n:3"}}) {
        FieldRun run = fields(row.text, false, row.classes);
        EXPECT_NE(run.result, 0) << row.text;
        EXPECT_EQ(run.error, row.error) << row.text;
    }
    FieldRun semicolon = fields("1) x", false, {2});
    EXPECT_NE(semicolon.result, 0) << "a statement ends with its semicolon";
}

TEST_F(MentorReader, StatementsSkipCommentsAndOtherTokens)
{
    FILE* f = std::tmpfile();
    const std::string text = "junk ( 1 ) // $$hidden here\n  $$path(\"x\");";
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    MentorImport m;
    BsReader r;
    r.file = f;
    ASSERT_EQ(Bs_NextStatement(&m, &r), 0);
    EXPECT_STREQ(r.text, "$$path");
    EXPECT_EQ(r.line, 2);
    // Skipping has to read through the semicolon. The next call then returns 0 with kind kBsEnd:
    // running out of statements is no error, so a reading loop must test the kind as well.
    ASSERT_EQ(Bs_SkipStatement(&m, &r), 0);
    ASSERT_EQ(Bs_NextStatement(&m, &r), 0);
    EXPECT_EQ(r.kind, kBsEnd);
    std::fclose(f);
}

TEST_F(MentorReader, LinesLoseTheirEndsAndAnEmptyLineIsNoEnd)
{
    FILE* f = std::tmpfile();
    std::fputs("one\r\n\ntwo", f);
    std::rewind(f);
    CadxLines lines(kMentorLineLength);
    lines.attach(f, "lines");
    char buffer[16];
    // The return value is the length without the line end, be it one or two characters. The empty
    // second line gives 0 and only the end of the file gives -1, so a loop over the lines must
    // stop on a negative value and not on zero. The last line needs no line end.
    EXPECT_EQ(Mentor_ReadLine(&lines, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "one");
    EXPECT_EQ(Mentor_ReadLine(&lines, buffer, sizeof buffer), 0);
    EXPECT_EQ(Mentor_ReadLine(&lines, buffer, sizeof buffer), 3);
    EXPECT_EQ(Mentor_ReadLine(&lines, buffer, sizeof buffer), -1);
    std::fclose(f);
}

TEST_F(MentorReader, LayerShortNamesAndTypes)
{
    // Names of 16 or more characters are shortened word by word, while the number at the end
    // stays. A long name with no word to shorten, like the row of X below, is cut to 15
    // characters.
    EXPECT_EQ(Mentor_LayerShortName("COMPONENT_BODY_OUTLINE_2"), "CMP_BDY_OUTL_2");
    EXPECT_EQ(Mentor_LayerShortName("SILKSCREEN_1"), "SILKSCREEN_1") << "under 16 characters";
    EXPECT_EQ(Mentor_LayerShortName("TESTPOINT_REFERENCE_1"), "TSTPT_REF_1");
    EXPECT_EQ(Mentor_LayerShortName("PLACEMENT_REGION_1"), "PLCMNT_RGN_1");
    EXPECT_EQ(Mentor_LayerShortName("XXXXXXXXXXXXXXXXXXXX"), "XXXXXXXXXXXXXXX");
    struct Row {
        const char* name;
        int32_t type;
    };
    // A number after the name can change the type: SILKSCREEN is 7 and SILKSCREEN_2 is 8. An empty
    // suffix keeps POWER at 2, but a letter there gives 4, as does POWER_MASTER, a keyword of its
    // own. The lower-case signal also gives 4 although the keyword lookup ignores case, so the
    // name's own spelling counts here.
    for (Row row : {Row {"SIGNAL", 1}, {"SIGNAL_3", 1}, {"POWER", 2}, {"POWER_2", 2}, {"POWER_", 2}, {"POWER_X", 4},
                    {"SILKSCREEN", 7}, {"SILKSCREEN_2", 8}, {"BOARD_OUTLINE", 6}, {"DRILL", 21}, {"MILLING", 21},
                    {"GLUE_MASK_2", 12}, {"PAD_1", 0}, {"PAD_2", 3}, {"PASTE_MASK", 19}, {"PASTE_MASK_2", 20},
                    {"POWER_MASTER", 4}, {"SOLDER_MASK_1", 11}, {"SOLDER_PASTE_2", 12}, {"PAD", 4},
                    {"signal", 4}}) {
        MentorLayer l;
        l.name = row.name;
        l.symbol = Mentor_LookupSymbol(row.name);
        EXPECT_EQ(Mentor_LayerType(&l), row.type) << row.name;
    }
}

TEST_F(MentorReader, OrientationCodes)
{
    struct Row {
        int code;
        double angle;
        int mirror;
    };
    // Codes 1 to 16 cover the eight multiples of 45 degrees, each once plain and once mirrored, in
    // no regular order. The codes just outside, 0 and 17, give angle 0 without mirroring.
    for (Row row : {Row {1, 0, 0}, {2, 0, 1}, {3, 180, 0}, {4, 180, 1}, {5, 270, 1}, {6, 90, 0}, {7, 270, 0},
                    {8, 90, 1}, {9, 315, 0}, {10, 45, 1}, {11, 225, 1}, {12, 135, 0}, {13, 315, 1}, {14, 45, 0},
                    {15, 225, 0}, {16, 135, 1}, {0, 0, 0}, {17, 0, 0}}) {
        // Both outputs start at a value no row expects, so a code that left one of them unwritten
        // would fail, the out-of-range codes included.
        double angle = -1;
        int mirror = -1;
        Mentor_OrientationCode(row.code, &angle, &mirror);
        EXPECT_EQ(angle, row.angle) << row.code;
        EXPECT_EQ(mirror, row.mirror) << row.code;
    }
}

TEST_F(MentorReader, TheFormatTextMustLieBeforeTheLastBytesRead)
{
    const std::string path = testing::TempDir() + "mentor_format_check";
    struct Row {
        const char* text;
        int result;
    };
    // At least one byte must follow the format text: abFMT fails with the text at the very end,
    // and a single x after it is enough to pass.
    for (Row row : {Row {"abFMT", 1}, {"abFMTx", 0}, {"FMTxx", 0}, {"FM", 1}}) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(row.text, f);
        std::fclose(f);
        MentorImport m;
        EXPECT_EQ(Mentor_CheckDataFile(&m, path, "FMT"), row.result) << row.text;
        EXPECT_EQ(m.errorText, row.result ? "Data file INVALID" : "") << row.text;
    }
    std::remove(path.c_str());
    MentorImport m;
    // The check leaves a missing file to Mentor_FindDataFile, which reports it with a message of
    // its own, as the next test shows.
    EXPECT_EQ(Mentor_CheckDataFile(&m, path, "FMT"), 0) << "a file that cannot be opened here passes";
}

// A data file must be there and, with a format, hold it: a missing file, a folder of its name
// and a versioned file the attribute file names but the folder lacks each get their own text.
TEST_F(MentorReader, DataFilesMustBeThereAndOfTheirFormat)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder. The slash at the
    // end is needed because file names are appended directly.
    const std::string folder = testing::TempDir() + "mentor_data_files_" + std::to_string(::getpid()) + "/";
    fs::remove_all(folder);
    fs::create_directories(folder + "dir");
    auto put = [&](const std::string& name, const std::string& text) { std::ofstream(folder + name) << text; };
    put("good", "# GOOD FILE FORMAT\n");
    put("plain", "no format line\n");
    // No file called just "ver" is written, so the row for it succeeds only if the name ver_2 is
    // taken from this attribute file. The gone files do the same with a version that is not there.
    put("ver.Pcb_ver.attr", "F f 1 \"ver_2\"\n");
    put("ver_2", "# GOOD FILE FORMAT\n");
    put("gone.Pcb_gone.attr", "F f 1 \"gone_3\"\n");
    struct Row {
        const char* name;
        const char* format;
        int result;
        int message; // 0: no error
        const char* path;
    } rows[] = {
        {"good", "GOOD FILE FORMAT", 0, 0, "good"},
        {"plain", "GOOD FILE FORMAT", 1, 15, "plain"},
        {"plain", nullptr, 0, 0, "plain"},
        {"missing", "GOOD FILE FORMAT", 1, 14, "missing"},
        {"missing", nullptr, 1, 14, "missing"},
        {"dir", "GOOD FILE FORMAT", 1, 14, "dir"},
        {"ver", "GOOD FILE FORMAT", 0, 0, "ver_2"},
        {"gone", "GOOD FILE FORMAT", 1, 13, "gone_3"},
        {"gone", nullptr, 1, 13, "gone_3"},
    };
    for (const Row& r : rows) {
        MentorImport m;
        std::string path;
        EXPECT_EQ(Mentor_FindDataFile(&m, folder, r.name, &path, r.format), r.result) << r.name;
        // The path is filled in on failure too, with the versioned name where the attribute file
        // gives one, so a message can name the file that was really looked for.
        EXPECT_EQ(path, folder + r.path) << r.name;
        EXPECT_EQ(m.errorText, r.message ? Msg_GetText(kMentorModule, r.message) : "") << r.name;
        EXPECT_EQ(m.errorPath, r.message ? folder + r.path : "") << r.name;
    }
    fs::remove_all(folder);
}

// The meter's length is the file's count of line ends, the file read again from its start.
TEST_F(MentorReader, TheMeterCountsTheLinesOfAFileAndRewindsIt)
{
    struct Row {
        std::string text;
        int32_t lines; // an empty file counts as one
    } rows[] = {
        {"", 1},
        {"a", 1},
        {"a\nb", 1},
        {"a\nb\n", 2},
        {std::string(8191, 'x') + "\n\n" + std::string(9000, '\n'), 9002}, // across the reads' blocks
    };
    // Text after the last line end is not counted: "a\nb" gives 1 and "a\nb\n" gives 2, with 1 as
    // the least result. In the last row 2 and 9000 line ends add up to 9002, spread over more than
    // 17000 bytes.
    for (const Row& r : rows) {
        FILE* f = std::tmpfile();
        std::fwrite(r.text.data(), 1, r.text.size(), f);
        std::rewind(f);
        MentorImport m;
        Mentor_MeterBeginFile(&m, f, "lines");
        EXPECT_EQ(m.traceLines, r.lines) << r.text.size();
        // Reading the first byte shows that the count left the file at its start. For the empty
        // file there is nothing to read but EOF.
        EXPECT_EQ(std::fgetc(f), r.text.empty() ? EOF : r.text[0]) << r.text.size();
        Mentor_MeterEnd(&m);
        std::fclose(f);
    }
}

TEST_F(MentorReader, FontsAreLookedForInTheirFoldersInOrder)
{
    namespace fs = std::filesystem;
    const std::string root = testing::TempDir() + "mentor_fonts_" + std::to_string(::getpid()) + "/";
    fs::remove_all(root);
    const std::string home = root + "home/", fonts = home + "pkgs/pcb_base/fonts/";
    const std::string design = root + "design/", cwd = root + "cwd/";
    for (const std::string& d : {fonts + "unsupported/", design, cwd})
        fs::create_directories(d);
    // The current folder and MGC_HOME belong to the whole process, so both are remembered here and
    // put back at the end for the tests that follow.
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    const char* oldHome = std::getenv("MGC_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("MGC_HOME", (root + "home").c_str(), 1);
    MentorImport m;
    m.folder = design;
    auto put = [](const std::string& path) { std::ofstream(path) << "H 100\n"; };
    // The files are added from the last folder searched to the first, so each new f1.efn must take
    // over from the one found before. The order is the current folder, the fonts of MGC_HOME, its
    // unsupported fonts, then the design folder.
    put(design + "f1.efn");
    EXPECT_EQ(Mentor_FontPath(&m, "f1"), design + "f1.efn") << "the design folder";
    put(fonts + "unsupported/f1.efn");
    EXPECT_EQ(Mentor_FontPath(&m, "f1"), fonts + "unsupported/f1.efn") << "the unsupported fonts of $MGC_HOME";
    put(fonts + "f1.efn");
    EXPECT_EQ(Mentor_FontPath(&m, "f1"), fonts + "f1.efn") << "$MGC_HOME's fonts are expanded, with '/'";
    put(cwd + "f1.efn");
    EXPECT_EQ(Mentor_FontPath(&m, "f1"), "./f1.efn") << "the current folder wins";
    put(design + "bare");
    EXPECT_EQ(Mentor_FontPath(&m, "bare"), design + "bare") << "a name without extension";
    EXPECT_EQ(Mentor_FontPath(&m, (design + "bare").c_str()), design + "bare") << "a name with a folder";
    EXPECT_EQ(Mentor_FontPath(&m, "none"), "");
    EXPECT_EQ(Mentor_FontPath(&m, ""), "");
    unsetenv("MGC_HOME");
    // The copy in the current folder would win in any case, so it has to go first. The two below
    // MGC_HOME are still on disk, and only the missing variable keeps them from being found.
    fs::remove(cwd + "f1.efn");
    EXPECT_EQ(Mentor_FontPath(&m, "f1"), design + "f1.efn") << "no $MGC_HOME: its folders are not looked in";
    if (oldHome)
        setenv("MGC_HOME", keptHome.c_str(), 1);
    // The current folder lies inside the tree about to be deleted, so the process leaves it first.
    fs::current_path(before);
    fs::remove_all(root);
}

} // namespace mentor_reader_test
