// The lexer as scripts see it: comments, line ends, text literals, words with suffixes.
#include "script_fixture.h"

namespace {

struct LexCase {
    const char* name;
    const char* source;
    const char* printed;
    int error;
};

class LexerTest : public ScriptTest {};

const LexCase kLexCases[] = {
    {"an apostrophe comments out the rest of the line", "PRINT 1 ' PRINT 2\nPRINT 3\n", "1|3|", -1},
    {"a ';' first on a line is a comment", "; PRINT 1\n   ;PRINT 2\nPRINT 3\n", "3|", -1},
    {"a ';' first in the script is a comment", ";x\nPRINT 1\n", "1|", -1},
    {"a ';' between PRINT items is a separator", "PRINT 1; 2;\"a\"\n", "12a|", -1},
    {"a ',' between PRINT items puts a tab", "PRINT 1, \"b\"\n", "1\tb|", -1},
    {"CR LF, LF and blank lines all end lines", "PRINT 1\r\n\r\n\nPRINT 2\r\n", "1|2|", -1},
    {"a quote followed by blanks alone is an empty text", "a$ = \"   \nPRINT a$ + \"!\"\n", "!|", -1},
    {"a text left open on its line", "PRINT \"abc\nPRINT 1\n", nullptr, 14},
    {"a single character left open with blanks after it", "PRINT \"a   \n", nullptr, 14},
    {"a quote last on its line", "PRINT \"\n", nullptr, 14},
    {"operators inside texts are text", "PRINT \"+1\" + \"-2\"\n", "+1-2|", -1},
    {"words keep '#', '$', '%' and '.' inside", "a.b = 2\nPRINT a.b%\n", "2|", -1},
    {"keywords and names ignore letter case", "Print 1\nX = 2\nprint x\n", "1|2|", -1},
    {"relations of two characters", "PRINT (1 <= 1); (1 <> 1); (2 >= 1)\n", "101|", -1},
    {"a text longer than 511 characters is cut on joining",
     "a$ = \"0123456789012345678901234567890123456789012345678901234567890123456789\"\n"
     "FOR i = 1 TO 3\na$ = a$ + a$\nNEXT\nPRINT LEN(a$)\n",
     "511|", -1},
};

TEST_F(LexerTest, ScriptsAreReadAsTheLanguageDefinesTokens)
{
    for (const LexCase& row : kLexCases) {
        ScriptRun r = run(row.source);
        EXPECT_EQ(r.error, row.printed ? -1 : row.error) << row.name;
        if (row.printed) {
            EXPECT_EQ(r.out, row.printed) << row.name;
        }
    }
}

// The expanded text has no page size: a script far longer than 65,535 characters, whose tokens
// straddle every multiple of that size, runs as written.
TEST_F(LexerTest, LongScriptsRunWhateverTheirLength)
{
    std::string source;
    int lines = 0;
    while (source.size() < 200000) {
        source += "total = total + 1 ' padding padding padding padding padding\n";
        ++lines;
    }
    source += "PRINT total\n";
    ScriptRun r = run(source);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, std::to_string(lines) + "|");
}

// A zero byte ends the script text like its end: nothing after it is read.
TEST_F(LexerTest, ZeroByteEndsTheText)
{
    std::string source = "PRINT 1\n";
    source += '\0';
    source += "PRINT 2\n";
    ScriptRun r = run(source);
    EXPECT_EQ(r.out, "1|");
}

} // namespace
