// The built-in functions: each row an expression and what PRINT shows of it (or its error).
#include "script_fixture.h"

namespace {

// A row takes one of two forms, and `printed` picks which: non-null means the expression must
// succeed with that text, null means it must fail with `error`.
struct BuiltinCase {
    const char* expression;
    const char* printed; // nullptr: the error below
    // Compared only when `printed` is null. Rows that print carry -1, the value `run` reports for
    // no error.
    int error;
};

class BuiltinTest : public ScriptTest {};

// Numbers show whether a result is whole: SQR(16) prints 4.000000, ABS(-3) prints 3. INSTR counts
// from the start of the string even when given a start position, so searching "abcabc" from 4
// finds "c" at 6. ASC yields a signed byte: 200 - 256 = -56. Where blanks or an empty result
// matter, the expression appends its own "|" to make the end visible.
const BuiltinCase kBuiltinCases[] = {
    {"LEFT$(\"abc\", 5)", "abc", -1},
    {"LEFT$(\"abc\", -1) + \"|\"", "|", -1},
    {"RIGHT$(\"abc\", 2)", "bc", -1},
    {"RIGHT$(\"abc\", 5)", "abc", -1},
    {"MID$(\"abcdef\", 3, 2)", "cd", -1},
    {"MID$(\"abcdef\", 3)", "cdef", -1},
    {"MID$(\"abcdef\", 5, 9)", "ef", -1},
    {"MID$(\"abc\", 7)", "abc", -1},
    {"MID$(\"abc\", 0, 1)", "abc", -1},
    {"INSTR(\"abcabc\", \"c\")", "3", -1},
    {"INSTR(4, \"abcabc\", \"c\")", "6", -1},
    {"INSTR(\"abc\", \"x\")", "0", -1},
    {"INSTR(\"\", \"x\")", nullptr, 36},
    {"INSTR(4, \"abc\", \"c\")", nullptr, 36},
    {"INSTR(1, 2, \"c\")", nullptr, 15},
    {"LEN(\"abcd\")", "4", -1},
    {"LEN(4)", nullptr, 15},
    {"ASC(\"A\")", "65", -1},
    {"ASC(\"\")", "0", -1},
    {"ASC(CHR$(200))", "-56", -1},
    {"CHR$(65)", "A", -1},
    {"CHR$(65.4)", "A", -1},
    {"CHR$(256)", nullptr, 46},
    {"CHR$(\"a\")", nullptr, 15},
    {"LEN(CHR$(0))", "0", -1},
    {"HEX$(255)", "FF", -1},
    {"HEX$(-1)", "FFFFFFFF", -1},
    {"LCASE$(\"AbC1\")", "abc1", -1},
    {"UCASE$(\"AbC1\")", "ABC1", -1},
    {"LTRIM$(\" \t x \") + \"|\"", "x |", -1},
    {"RTRIM$(\" x \t \") + \"|\"", " x|", -1},
    {"VAL(\"  12.5xyz\")", "12.500000", -1},
    {"VAL(\"7 8\")", "7", -1},
    {"VAL(\"abc\")", "0", -1},
    {"VAL(\"x.5\")", "0", -1},
    {"STR$(3) + STR$(0.5)", "30.500000", -1},
    {"STR$(\"a\")", nullptr, 15},
    {"SGN(-0.4)", "0", -1},
    {"SGN(-0.6)", "-1", -1},
    {"SGN(3)", "1", -1},
    {"ABS(-3)", "3", -1},
    {"ABS(-2.5)", "2.500000", -1},
    {"ABS(-2147483647 - 1)", "-2147483648", -1},
    {"FIX(-2.7)", "-2", -1},
    {"FIX(2.7)", "2", -1},
    {"SQR(16)", "4.000000", -1},
    {"SQR(-1)", nullptr, 52},
    {"ATN(0) + COS(0) + SIN(0) + TAN(0) + EXP(0) + LOG(1)", "2.000000", -1},
    {"FILEEXISTS(\"/nonexistent/x\")", "0", -1},
    {"OPENNAMEOK() + SAVENAMEOK()", "0", -1},
    {"LEFT$(\"abc\" 2)", nullptr, 25},
    {"LEN \"abc\"", nullptr, 24},
    {"LEN(\"abc\"", nullptr, 1},
    {"FORMOK(1)", nullptr, 72},
    {"CAPEXISTS(\"x\")", nullptr, kBasErrStatementUnavailable},
};

TEST_F(BuiltinTest, FunctionsAnswerAndCheckTheirArguments)
{
    for (const BuiltinCase& row : kBuiltinCases) {
        // The `std::string` is needed because two C string pointers can't be joined with +.
        ScriptRun r = run(std::string("PRINT ") + row.expression + "\n");
        if (row.printed) {
            EXPECT_EQ(r.error, -1) << row.expression;
            // The captured output has a "|" after each PRINT, so the LEFT$ row with -1 expects
            // "||": its own bar, then the capture's.
            EXPECT_EQ(r.out, std::string(row.printed) + "|") << row.expression;
        } else {
            EXPECT_EQ(r.error, row.error) << row.expression;
        }
    }
}

// EOF tells an input file's end; it refuses free slots and files open for output.
TEST_F(BuiltinTest, EofFollowsTheInputFile)
{
    write("in.txt", "1\n2\n");
    std::string path = folder_ + "/in.txt";
    // EOF is tested before each INPUT, so it must turn true right after the 2 is read, despite the
    // final newline; otherwise a third INPUT would run.
    ScriptRun r = run("OPEN \"" + path + "\" FOR INPUT AS 1\nDO UNTIL EOF(1)\nINPUT #1, a\nPRINT a\nLOOP\nCLOSE 1\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1|2|");
    EXPECT_EQ(run("PRINT EOF(3)\n").error, 33);
    EXPECT_EQ(run("PRINT EOF(0)\n").error, 32);
    // Slot 2 is open here, so the error comes from its output mode, unlike the unopened slot 3
    // above.
    EXPECT_EQ(run("OPEN \"" + folder_ + "/o.txt\" FOR OUTPUT AS 2\nPRINT EOF(2)\n").error, 57);
}

} // namespace
