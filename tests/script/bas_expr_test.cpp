// Operators, precedence and type promotion: each row is printed with PRINT, so a long shows as
// "%ld" and a double with six decimals, which tells the result's type as well as its value.
#include "script_fixture.h"

namespace {

struct ExprCase {
    const char* expression;
    const char* printed; // nullptr: the error below
    int error;
};

class ExpressionTest : public ScriptTest {};

TEST_F(ExpressionTest, OperatorsFollowTheirPrecedenceAndTypeRules)
{
    const ExprCase rows[] = {
        // integer and real division, and the type a chain keeps from its last step
        {"7 / 2", "3", -1},
        {"7 / 2.0", "3.500000", -1},
        {"1 + 0.5 + 1", "2.500000", -1},
        {"2 * 1.5 * 2", "6.000000", -1},
        {"1 + 2 + 0.5", "3.500000", -1},
        {"-7 / 2", "-3", -1},
        // power: right-associative, the unary minus binds tighter, the base's type decides
        {"2 ^ 3 ^ 2", "512", -1},
        {"-2 ^ 2", "4", -1},
        {"2 ^ -1", "1", -1},
        {"2.0 ^ -1", "0.500000", -1},
        {"2 ^ 0", "1", -1},
        {"1 ^ 2000000000", "1", -1},
        {"-1 ^ 2000000001", "-1", -1},
        {"2.0 ^ 100000", "inf", -1},
        // MOD: the dividend's sign, a double result for a double left operand
        {"5 MOD -3", "2", -1},
        {"-5 MOD 3", "-2", -1},
        {"7.6 MOD 2", "0.000000", -1},
        {"7 MOD 0.4", nullptr, 66},
        {"7 / 0", nullptr, 66},
        {"7 / 0.0", nullptr, 66},
        // relations: tolerance for = and <> when a double takes part, exact order otherwise
        {"1.0000001 = 1", "1", -1},
        {"1.0000001 > 1", "1", -1},
        {"1.0000001 <> 1", "0", -1},
        {"\"abc\" < \"abd\"", "1", -1},
        {"\"b\" >= \"a\"", "1", -1},
        {"1 < 2 < 3", "1", -1},
        {"3 > 2 > 1", "0", -1},
        {"\"a\" = 1", nullptr, 15},
        // logical operators round doubles; NOT is a prefix taken once
        {"NOT 2", "0", -1},
        {"NOT 0", "1", -1},
        {"3 AND 0.4", "0", -1},
        {"1 OR 0.5", "1", -1},
        {"NOT 1 = 2", "1", -1},
        {"1 OR 0 AND 0", "1", -1},
        {"NOT \"a\"", nullptr, 16},
        {"\"a\" AND 1", nullptr, 15},
        // signs: one before an operand, a second is an error
        {"-(-2)", "2", -1},
        {"- -2", nullptr, 20},
        {"-\"a\"", nullptr, 16},
        // strings: joined by +, every other operator refused
        {"\"ab\" + \"cd\"", "abcd", -1},
        {"\"a\" + 1", nullptr, 15},
        {"\"a\" - \"b\"", nullptr, 15},
        {"\"a\" * 2", nullptr, 16},
        {"\"+1\"", "+1", -1},
        // 32-bit wrap-around of longs
        {"2147483647 + 1", "-2147483648", -1},
        {"-2147483647 - 1 / -1", "-2147483646", -1},
        {"65536 * 65536", "0", -1},
        // literals are read as far as they form a number
        {"1e3", "1", -1},
        {"12ab", "12", -1},
        {"1.5e3", "1500.000000", -1},
        {"99999999999", "2147483647", -1},
        // syntax
        {"(1 + 2", nullptr, 1},
        {"1 +", nullptr, 20},
        {"1 >> 2", nullptr, 29},
        {"nothing!", nullptr, 17},
    };
    for (const ExprCase& row : rows) {
        // Parentheses let rows start with NOT, which a PRINT item list takes for punctuation.
        ScriptRun r = run(std::string("PRINT (") + row.expression + ")\n");
        if (row.printed) {
            EXPECT_EQ(r.error, -1) << row.expression;
            EXPECT_EQ(r.out, std::string(row.printed) + "|") << row.expression;
        } else {
            EXPECT_EQ(r.error, row.error) << row.expression;
        }
    }
}

// A variable read before any assignment is 0, 0.0 or "" by its type; an assignment converts the
// value to the variable's type (3.5 rounds half away from zero).
TEST_F(ExpressionTest, VariablesStartEmptyAndAssignmentsConvertToTheirType)
{
    ScriptRun r = run("PRINT n; \",\"; d#; \",\"; s$; \".\"\n"
                      "n = 7 / 2.0\nPRINT n\n"
                      "m% = -2.5\nPRINT m%\n"
                      "d# = 3\nPRINT d#\n"
                      "s$ = 12\nPRINT s$\n"
                      "count = 5\nPRINT count%\n"
                      "t = \"42abc\"\nPRINT t\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "0,0.000000,.|4|-3|3.000000|12|5|42|");
}

// DEFSTRING gives letters a default type; suffixes still win; names fold to lower case.
TEST_F(ExpressionTest, LetterDefaultsChooseTheTypeOfUnsuffixedNames)
{
    ScriptRun r = run("DEFSTRING s-t, x\nDEFREAL d\nsName = \"ab\"\nPRINT SNAME\nd1 = 1\nPRINT d1\n"
                      "s% = 3\nPRINT s%\nx = \"q\"\nPRINT x$\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "ab|1.000000|3|q|");
    EXPECT_EQ(run("DEFINT d-a\n").error, 46);
    EXPECT_EQ(run("DEFINT ab\n").error, 0);
    EXPECT_EQ(run("DEFINT 1\n").error, 4);
}

// Deep nesting is refused with an error rather than running the evaluator's stack out.
TEST_F(ExpressionTest, DeepNestingRaisesAnErrorInsteadOfOverflowingTheStack)
{
    std::string deep(5000, '(');
    EXPECT_EQ(run("PRINT " + deep + "1\n").error, 38);
    std::string chain = "PRINT 1";
    for (int i = 0; i < 5000; ++i)
        chain += " ^ 1";
    EXPECT_EQ(run(chain + "\n").error, 38);
    EXPECT_EQ(run("PRINT ((((1))))\n").out, "1|");
}

} // namespace
