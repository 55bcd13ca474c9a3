/*
 * Checks the text layer in both directions: block files of KEY=value lines, line-record files
 * split into fields, the two writers, the error log and the keyword table. Small recording classes
 * stand in for real files and turn the reader's callbacks into one string, so a test compares a
 * whole reading at once. The writers are opened with an empty path and their output is taken back
 * from memory. Tests that compare message texts rely on the message catalogue being open.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>

#include "odb/odb_matrix.h"
#include "odb/odb_structured.h"
#include "odb/odb_text.h"
#include "odb/odb_tools.h"
#include "odb_test_support.h"

namespace {

// Every key and block it is given, with the errors the reader counted.
class RecordingFile : public OdbKeyFile {
public:
    RecordingFile* Clone() const override { return new RecordingFile(*this); }
    // Brackets round the value make trailing blanks and empty values visible. Returning true tells
    // the reader that the key is known, so it counts no error.
    bool ReadKey(OdbStructuredFile&, const std::string& key, const std::string& value) override
    {
        seen += key + "=[" + value + "]\n";
        return true;
    }
    // The keyword picks the reader's path: NONE gives no record, so the block is skipped; TOOLS
    // gives a recording block; an empty keyword gives the file itself; anything else falls to the
    // base class, which reports it as unknown.
    OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword) override
    {
        if (keyword == "NONE")
            return nullptr;
        if (keyword == "TOOLS" || keyword.empty()) {
            seen += keyword.empty() ? "" : "{" + keyword + "}\n";
            // The cast gives both arms of the conditional a common type, as a file pointer and a
            // Block pointer do not convert to each other.
            return keyword.empty() ? static_cast<OdbKeyRecord*>(this) : new Block(this);
        }
        return OdbKeyFile::NewChild(reader, keyword);
    }
    std::string seen;

private:
    class Block : public OdbKeyRecord {
    public:
        // The block adds itself to the file's children, so NewChild only returns it; appending it
        // there as well would list it twice.
        explicit Block(RecordingFile* file) : file_(file) { file->AppendChild(this); }
        // The implicit copy constructor does not append, and the copy goes on reporting to the
        // same file.
        Block* Clone() const override { return new Block(*this); }
        bool ReadKey(OdbStructuredFile& r, const std::string& k, const std::string& v) override
        {
            // The two leading blanks mark keys read inside a block.
            return file_->ReadKey(r, "  " + k, v);
        }

    private:
        RecordingFile* file_;
    };
};

struct Parsed {
    std::string seen;
    std::vector<std::string> log;
    int errors = 0;
};

// Starts with an empty file and log on each call and copies the results out, since both objects
// end with the call.
Parsed parse(const std::string& text)
{
    odb_test::openCatalogue();
    RecordingFile file;
    OdbErrorLog log;
    Parsed p;
    p.errors = Odb_ParseStructuredText(file, "f", text, &log);
    p.seen = file.seen;
    p.log = log.Lines();
    return p;
}

// Looks inside one log line at a time, so a text spread over two lines is not found.
bool logHas(const Parsed& p, const std::string& text)
{
    for (const std::string& line : p.log) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(OdbStructured, BlankAndCommentLinesGiveNothing)
{
    Parsed p = parse("\n   \n# a comment\n   # indented comment\r\n");
    EXPECT_EQ(p.seen, "");
    EXPECT_EQ(p.errors, 0);
}

TEST(OdbStructured, ValueIsTheRestOfTheLineWithTrailingBlanks)
{
    // Blanks around the equals sign are dropped but those at the end of the value stay, and a key
    // with nothing after the sign still arrives, with an empty value.
    Parsed p = parse("NAME=A B  \nOLD=\nX = 1\n");
    EXPECT_EQ(p.seen, "NAME=[A B  ]\nOLD=[]\nX=[1]\n");
    EXPECT_EQ(p.errors, 0);
}

TEST(OdbStructured, KeywordDirectlyBeforeBraceOpensTheBlock)
{
    Parsed p = parse("TOOLS{\nNUM=1\n}\nTOOLS {\n    NUM=2\n}\n");
    EXPECT_EQ(p.seen, "{TOOLS}\n  NUM=[1]\n{TOOLS}\n  NUM=[2]\n");
    EXPECT_EQ(p.errors, 0);
}

struct ErrorRow {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    // Counts the whole text. In unknown_block_and_its_keys the 3 is one for OTHER and one each for
    // A and B.
    int errors;
    const char* message; // a text the log holds
};

const ErrorRow kErrors[] = {
    {"close_brace_at_top_level", "} NAME=x\nA=1\n", 1, "A name was expected"},
    {"key_without_equals", "NAME x\n", 1, "followed by"},
    {"key_at_end_of_file", "NAME", 1, "followed by"},
    {"unclosed_block", "TOOLS {\nNUM=1\n", 1, "not closed"},
    {"unknown_block_and_its_keys", "OTHER {\nA=1\nB=2\n}\n", 3, "Unknown key or block: OTHER"},
    {"no_record_skips_nested_block", "NONE {\nA {\nB=1\n}\nC=2\n}\nD=3\n", 2, "no record takes it"},
};

class OdbStructuredErrors : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(OdbStructuredErrors, AreCountedAndLoggedAndReadingGoesOn)
{
    const ErrorRow& row = GetParam();
    Parsed p = parse(row.text);
    EXPECT_EQ(p.errors, row.errors) << p.seen;
    EXPECT_TRUE(logHas(p, row.message)) << row.message;
    // The file name given to the parser heads the log entries.
    EXPECT_TRUE(logHas(p, "FILE: f"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OdbStructuredErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OdbStructured, SkippedBlockLetsLaterKeysThrough)
{
    // The skip has to count braces: if it ended at the first closing one, C=2 would show up beside
    // D.
    Parsed p = parse("NONE {\nA {\nB=1\n}\nC=2\n}\nD=3\n");
    EXPECT_EQ(p.seen, "D=[3]\n");
}

// A file read and written unchanged is its own text; an edited value keeps the layout; a
// reshaped file is written in the canonical form.
TEST(OdbStructured, RewriteKeepsTheTextAndOnlyEditsValues)
{
    odb_test::openCatalogue();
    // The odd indents, the blanks round the equals sign, the extra empty lines, the CR and the
    // closing comment are there because a rewrite from the parsed values alone would lose them.
    const std::string text = "STEP {\n   COL = 1\n\tNAME=PCB\n}\n\n\nLAYER {\n    NAME=TOP\n    COLOR=0\n}\r\n# end\n";
    OdbMatrixFile matrix;
    // The unknown key costs one error but is still kept and written back.
    EXPECT_EQ(Odb_ParseStructuredText(matrix, "matrix", text, nullptr), 1); // COLOR
    EXPECT_EQ(Odb_StructuredText(matrix), text);
    auto* layer = static_cast<OdbKeyRecord*>(matrix.Children().Last());
    layer->Set("NAME", "bottom");
    std::string edited = text;
    edited.replace(edited.find("TOP"), 3, "bottom");
    EXPECT_EQ(Odb_StructuredText(matrix), edited);
    // Adding a block changes the structure, so the kept layout is given up: indents become four
    // blanks, a blank line follows each block and the comment goes. PCB keeps its capitals, while
    // the name of the added step is written in lower case.
    matrix.AppendChild(new OdbMatrixStep(2, "Panel"));
    EXPECT_EQ(Odb_StructuredText(matrix), "STEP {\n    COL=1\n    NAME=PCB\n}\n\nLAYER {\n    NAME=bottom\n    COLOR=0\n}\n\n"
                                          "STEP {\n    COL=2\n    NAME=panel\n}\n\n");
}

TEST(OdbStructured, MatrixNamesAreLowerCaseAndTypesRead)
{
    OdbMatrixFile matrix;
    EXPECT_EQ(Odb_ParseStructuredText(matrix, "m", "LAYER {\nROW=3\nTYPE=drill\nNAME=Drill_1\nPOLARITY=NEGATIVE\nCONTEXT=MISC\n}\n", nullptr), 0);
    ASSERT_EQ(matrix.Layers().size(), 1u);
    const OdbMatrixLayer& l = *matrix.Layers()[0];
    EXPECT_EQ(l.row, 3);
    EXPECT_EQ(l.type, kOdbTypeDrill);
    EXPECT_EQ(l.name, "drill_1");
    EXPECT_TRUE(l.negative);
    EXPECT_FALSE(l.board);
}

TEST(OdbStructuredWriter, IndentsBlocksAndFormatsNumbers)
{
    OdbToolsFile file;
    OdbStructuredFile w(&file);
    w.OpenWrite("");
    // Closing with no block open must write nothing and must not upset the indent.
    w.EndBlock();
    w.BeginBlock(128);
    w.PutKeywordDouble(141, 0.5);
    // Keyword 0 opens no level. The two later EndBlock calls close TOOL and TOOLS, which balances
    // only if this call counts for nothing.
    w.BeginBlock(0);
    w.BeginBlockText("TOOL");
    w.PutKeyDouble("D", 1e-7);
    w.PutKeyText("E", "");
    w.EndBlock();
    w.PutKeywordLong(73, -3);
    w.EndBlock();
    EXPECT_EQ(w.Written(), "TOOLS {\n    XSIZE=0.5\n    TOOL {\n        D=1e-07\n        E=\n    }\n\n    NUM=-3\n}\n\n");
}

TEST(OdbTextWriter, FieldsQuotesAndNumbers)
{
    OdbMappedFile w(nullptr, nullptr);
    w.OpenWrite("");
    // Numbers 0 and 148 lie outside the keyword table and write nothing, not even a blank, so LINE
    // still starts the line.
    w.PutKeyword(0);
    w.PutKeyword(148);
    w.PutKeyword(52);
    w.PutFieldText("");
    w.PutFieldQuoted("", 0);
    w.PutFieldQuoted("say \"hi\"", 0);
    // A text with a double quote is put in single quotes. With both kinds inside it is still
    // single quotes, unescaped, which works for a reader that ends the field at the last quote.
    w.PutFieldQuoted("both ' and \"", 0);
    w.PutFieldQuoted("plain", 0);
    w.PutFieldQuoted("x", '|');
    w.PutFieldDouble(0.5);
    w.PutFieldPoint(1e-7, -2);
    // The last argument turns the letter to lower case.
    w.PutFieldFlag(true, 'Y', 'N', true);
    w.NewLine();
    w.PutComment("");
    EXPECT_EQ(w.Written(), "LINE \"\" \"\" 'say \"hi\"' 'both ' and \"' \"plain\" |x| 0.5000 0.0000 -2.0000 y\n#\n");
}

// A line-record source that lists every record type and its fields.
class FieldLister : public OdbRecordSource {
public:
    // The caller has already read the first record type, hence the do loop: it takes the fields up
    // to the end of the line, then asks for the next type until there is none.
    bool ReadRecords(OdbMappedFile& f, const std::string& first) override
    {
        std::string type = first;
        do {
            out += "[" + type + "]";
            OdbToken t;
            while (f.ReadField(&t))
                out += " " + std::string(f.Text(t));
            out += "\n";
        } while (f.ReadRecordType(&type));
        return true;
    }
    // Each of these characters is a token by itself even without blanks around it, while
    // separators only divide tokens and are dropped.
    const char* TokenCharacters() const override { return "$@&;="; }
    const char* Separators() const override { return " ,"; }
    std::string out;
};

// A field number is " %.4f" with every digit, also past the 64 characters a short buffer holds.
TEST(OdbTextWriter, FixedFieldKeepsEveryDigit)
{
    for (double v : {0.5, -1.25, 1e57, 9.999999999999999e57, 1e58, -1e58, 1e72, DBL_MAX, -DBL_MAX}) {
        // The longest case is -DBL_MAX: a blank, the sign, 309 digits and ".0000" make 316
        // characters, so 400 is enough.
        char whole[400];
        std::snprintf(whole, sizeof whole, " %.4f", v);
        EXPECT_EQ(Odb_FieldFixed4(v), whole) << v;
    }
}

TEST(OdbMappedFile, TokenCharactersAreRecordTypesOfTheirOwn)
{
    odb_test::openCatalogue();
    FieldLister lister;
    OdbMappedFile f(nullptr, &lister);
    f.OpenText("features", "$0 r10\n@1 .smd\nL 1,2 3;4=5\n# c\n");
    EXPECT_TRUE(f.ReadAll());
    EXPECT_EQ(lister.out, "[$] 0 r10\n[@] 1 .smd\n[L] 1 2 3 ; 4 = 5\n");
}

TEST(OdbMappedFile, QuotedFieldsEndAtTheLastQuote)
{
    odb_test::openCatalogue();
    OdbMappedFile f(nullptr, nullptr);
    f.OpenText("t", "T 'it's here' \x91typo\x92 \"open\n");
    ASSERT_TRUE(f.ReadLine());
    OdbToken t;
    // Takes the record type T, so the next read starts at the quoted field.
    ASSERT_TRUE(f.ScanToken(&t, nullptr, nullptr));
    std::string a, b, c;
    EXPECT_TRUE(f.ReadFieldQuoted(&a));
    EXPECT_EQ(a, "it's here");
    OdbMappedFile g(nullptr, nullptr);
    // The opening and closing bytes differ here, so the reader must pair them rather than look for
    // the same quote again.
    g.OpenText("t", "\x91typo\x92\n\"open\n");
    g.ReadLine();
    EXPECT_TRUE(g.ReadFieldQuoted(&b));
    EXPECT_EQ(b, "typo");
    g.ReadLine();
    // An unclosed quote still returns true, with an empty text; only the error count tells it from
    // a real empty field.
    EXPECT_TRUE(g.ReadFieldQuoted(&c));
    EXPECT_EQ(c, "");
    EXPECT_EQ(g.ErrorCount(), 1);
}

TEST(OdbMappedFile, MissingAndBadFieldsAreReported)
{
    odb_test::openCatalogue();
    OdbMappedFile f(nullptr, nullptr);
    OdbErrorLog log;
    f.SetErrorLog(&log);
    f.OpenText("t", "R 12x 3000000000 ab Q\n");
    f.ReadLine();
    OdbToken t;
    f.ScanToken(&t, nullptr, nullptr);
    long n = 7;
    // Reading stops at the first character that is no digit, so 12x gives 12, and the next number
    // is clamped to the 32-bit maximum. Neither adds an error.
    EXPECT_TRUE(f.ReadFieldLong(&n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(f.ReadFieldLong(&n));
    EXPECT_EQ(n, INT32_MAX);
    char c = 0;
    EXPECT_TRUE(f.ReadFieldChar(&c));
    EXPECT_EQ(c, 'a');
    bool flag = true;
    EXPECT_FALSE(f.ReadFieldFlag(&flag, 'Y', 'N'));
    double d = 5;
    // A missing number overwrites the 5 with zero and returns true, as the overlong character
    // field did; only the flag returned false. The return value alone does not show that a field
    // was good.
    EXPECT_TRUE(f.ReadFieldDouble(&d));
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(f.ErrorCount(), 3); // long char, bad flag, missing double
    // Three heading lines for the file come before the three errors, so the errors start at index
    // 3.
    ASSERT_EQ(log.Lines().size(), 6u);
    EXPECT_NE(log.Lines()[3].find("Bad character field"), std::string::npos) << log.Lines()[3];
    EXPECT_NE(log.Lines()[4].find("neither of the two letters"), std::string::npos) << log.Lines()[4];
    EXPECT_NE(log.Lines()[5].find("floating point field is missing"), std::string::npos) << log.Lines()[5];
}

TEST(OdbErrorLog, KeepsAHundredErrorsAndNamesTheErrorFile)
{
    OdbErrorLog log;
    log.Prepare("/tmp/x/job.tgz");
    EXPECT_EQ(log.ErrorFilePath(), "/tmp/x/job.err");
    // The first path stays; a later Prepare does not change it.
    log.Prepare("/other");
    EXPECT_EQ(log.ErrorFilePath(), "/tmp/x/job.err");
    OdbErrorLog plain;
    // The dot belongs to the folder, so .err is appended instead of replacing everything after it.
    plain.Prepare("/tmp/x.d/job");
    EXPECT_EQ(plain.ErrorFilePath(), "/tmp/x.d/job.err");
    log.BeginFile("a");
    // The last 20 errors are dropped, leaving 100 lines plus the three of the heading.
    for (int i = 0; i < 120; ++i)
        log.AddError(i + 1, "bad");
    EXPECT_EQ(log.ErrorCount(), 100);
    EXPECT_EQ(log.Lines().size(), 103u);
    EXPECT_EQ(log.Lines()[3], "LINE: 1; bad");
    std::string text = log.FormatText();
    EXPECT_EQ(text.substr(0, 12), "  \r\n FILE: a");
    EXPECT_NE(text.find("100 error(s) detected."), std::string::npos);
}

TEST(OdbKeywords, CompareWithoutCaseAndByWholeWord)
{
    // Fixes the numbering: callers name keywords by position, so an entry put in the middle of the
    // table would shift the later ones and change what they read and write.
    EXPECT_STREQ(Odb_Keyword(92), "optimize");
    EXPECT_STREQ(Odb_Keyword(120), "staggered");
    EXPECT_TRUE(Odb_IsKeyword("step-repeat", 123));
    EXPECT_FALSE(Odb_IsKeyword("STEP", 123));
    EXPECT_FALSE(Odb_IsKeyword("", 66));
    EXPECT_FALSE(Odb_IsKeyword("NAME", 0));
    // Here the text must begin with the whole keyword: NAMEX does, NAM is too short.
    EXPECT_TRUE(Odb_StartsWithKeyword("NAMEX", 66));
    EXPECT_FALSE(Odb_StartsWithKeyword("NAM", 66));
    EXPECT_EQ(Odb_KeywordLength(147), 5);
    // The first number past the table has length 0 instead of reading beyond it.
    EXPECT_EQ(Odb_KeywordLength(148), 0);
}

} // namespace
