// PRINT USING and FMTUSING$: each row a format, the values, and the text laid out.
#include "script_fixture.h"

namespace {

struct UsingCase {
    const char* format;
    const char* values;
    const char* text; // nullptr: the error below
    int error;
};

class UsingTest : public ScriptTest {};

const UsingCase kUsingCases[] = {
    {"###.##", "3.14159", "  3.14", -1},
    {"$$###.##", "12.5", "$12.50", -1},
    {"**####", "42", "**42", -1},
    {"##,###", "1234", "1,234", -1},
    {"#,###,###", "1234567", "1,234,567", -1},
    {"+##", "5", "+5", -1},
    {"+##", "-5", "-5", -1},
    {"##-", "-5", "5-", -1},
    {"##-", "5", " 5", -1},
    {"##", "1; 2; 3", " 1 2 3", -1},
    {"##", "1, 2", " 1\t 2", -1},
    {"Total: ###.#", "2.25", "Total:   2.2", -1},
    {"(##) ", "7", "( 7) ", -1},
    {"_##", "7", "#7", -1},
    {"x_#y", "3.5", nullptr, 0},
    {"&", "\"abc\"", "abc", -1},
    {"!", "\"abc\"", "a", -1},
    {"\\  \\|", "\"abcdef\"", "abcd|", -1},
    {"a & b & c", "\"1\"; \"2\"", "a 1 b 2 c", -1},
    {"##.##", "123.456", "123.46", -1},
    {"#", "-2", "-2", -1},
    {"## ##", "1, 2, 3", nullptr, 31},
    {"no field", "1", nullptr, 0},
    {"&", "1", nullptr, 0},
    {"##", "\"a\"", nullptr, 0},
    {"\\ ", "\"a\"", nullptr, 0},
    {"#_", "1", nullptr, 0},
};

TEST_F(UsingTest, ValuesAreLaidOutByTheirFields)
{
    for (const UsingCase& row : kUsingCases) {
        std::string format = row.format;
        std::string quoted;
        for (char c : format)
            quoted += c == '\\' ? std::string("\\") : std::string(1, c);
        ScriptRun r = run(std::string("PRINT USING \"") + quoted + "\"; " + row.values + "\n");
        if (row.text) {
            EXPECT_EQ(r.error, -1) << row.format << " with " << row.values;
            EXPECT_EQ(r.out, std::string(row.text) + "|") << row.format << " with " << row.values;
        } else {
            EXPECT_EQ(r.error, row.error) << row.format << " with " << row.values;
        }
    }
}

// FMTUSING$ lays out its values the same way but leaves unfilled fields alone.
TEST_F(UsingTest, FmtUsingReturnsTheTextAndAllowsUnfilledFields)
{
    ScriptRun r = run("a$ = FMTUSING$(\"##.# / ##.#\", 1.25)\nPRINT a$ + \"|\" + FMTUSING$(\"$$#,###.##\", 1234.5, 2)\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, " 1.2 / |$1,234.50  $2.00|");
}

// A PRINT whose list ends with ';' or ',' writes no line feed to its file; ',' writes a tab.
TEST_F(UsingTest, PrintToFileEndsTheLineUnlessTheListEndsWithASeparator)
{
    std::string path = folder_ + "/out.txt";
    ScriptRun r = run("OPEN \"" + path + "\" FOR OUTPUT AS #1\nPRINT #1, \"a\";\nPRINT #1, \"b\", 2\n"
                      "PRINT #1, USING \"#.#\"; 1.5\nPRINT #1, 1,\nCLOSE\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(read("out.txt"), "ab\t2\n1.5\n1\t");
}

} // namespace
