// Control flow: each row is a script and what its PRINT boxes show (or the error it raises).
#include <csignal>

#include "platform/os/os_signal.h"
#include "script_fixture.h"

namespace {

// printed holds the text of each PRINT box followed by "|". Null means that the output is not
// compared, while "" demands that nothing was printed. error is -1 for a run without an error. A
// row can have both a text and an error: the DIM a(3) row prints 5 and then fails with 36 at a(4).
struct FlowCase {
    const char* name;
    const char* source;
    const char* printed;
    int error;
};

class FlowTest : public ScriptTest {};

// Where a row starts with PRINT 1 and expects "", the error must come before the run starts,
// because an error raised on reaching the statement would leave "1|". Items joined by ";" share
// one box, so b(2, 3); b(1, 1) shows 23 and 11 as "2311", but a ";" at the end of a PRINT does not
// join it to the next, hence "3|2|1|". The real step passes 0, 0.25, 0.5, 0.75 and 1, which makes
// 5 rounds.
const FlowCase kFlowCases[] = {
    {"one-line IF runs exactly one branch", "a = 1\nIF a THEN PRINT \"x\" ELSE PRINT \"y\"\nIF 0 THEN PRINT \"x\" ELSE PRINT \"y\"\n",
     "x|y|", -1},
    {"one-line IF without ELSE, true and false", "IF 1 THEN PRINT 1\nIF 0 THEN PRINT 2\nPRINT 3\n", "1|3|", -1},
    {"nested one-line IF skip ends at the end of its own line", "IF 0 THEN IF 1 THEN PRINT 1\nPRINT 2\n", "2|", -1},
    {"nested one-line IF pairs each ELSE with its IF",
     "IF 1 THEN IF 0 THEN PRINT 1 ELSE PRINT 2 ELSE PRINT 3\nIF 0 THEN IF 1 THEN PRINT 4 ELSE PRINT 5 ELSE PRINT 6\n", "2|6|", -1},
    {"block IF with ELSEIF runs only the first true branch",
     "x = 2\nIF x = 1 THEN\nPRINT 1\nELSEIF x = 2 THEN\nPRINT 2\nELSEIF x > 1 THEN\nPRINT 3\nELSE\nPRINT 4\nEND IF\nPRINT 5\n",
     "2|5|", -1},
    {"block IF falls to ELSE", "IF 0 THEN\nPRINT 1\nELSE\nPRINT 2\nEND IF\n", "2|", -1},
    {"nested block IFs are counted while skipping",
     "IF 0 THEN\nIF 1 THEN\nPRINT 1\nELSE\nPRINT 2\nEND IF\nIF 1 THEN PRINT 3 ELSE PRINT 4\nELSE\nPRINT 5\nEND IF\n", "5|", -1},
    {"a CASE ELSE inside a skipped IF block is not the IF's ELSE",
     "IF 0 THEN\nSELECT CASE 1\nCASE ELSE\nPRINT 1\nEND SELECT\nELSE\nPRINT 2\nEND IF\n", "2|", -1},
    {"a double condition is true when it is not 0", "IF 0.5 THEN PRINT 1\nIF 0.0 THEN PRINT 2\nIF 1.0 THEN PRINT 3\n", "1|3|", -1},
    {"a text condition is a type mismatch", "IF \"a\" THEN PRINT 1\n", nullptr, 15},
    {"THEN is required", "IF 1 PRINT 1\n", nullptr, 8},
    {"IF without END IF stops before anything runs", "PRINT 1\nIF 1 THEN\nPRINT 2\n", "", 76},
    {"a plain END inside a block IF is refused by the pre-scan", "IF 1 THEN\nEND\nEND IF\n", "", 76},
    {"END IF without IF", "END IF\n", nullptr, 50},
    {"ELSE without IF", "PRINT 1\nELSE\n", "", 39},
    {"SELECT picks the first matching CASE",
     "FOR i = 0 TO 12\nSELECT CASE i\nCASE 1, 3 TO 5\nPRINT \"a\"; i\nCASE IS > 10\nPRINT \"b\"; i\nCASE ELSE\nEND SELECT\nNEXT\n",
     "a1|a3|a4|a5|b11|b12|", -1},
    {"CASE values compare exactly", "SELECT CASE 3.0000001\nCASE 3\nPRINT 1\nCASE ELSE\nPRINT 2\nEND SELECT\n", "2|", -1},
    {"CASE items need no comma between them", "SELECT CASE 2\nCASE 1 2\nPRINT \"hit\"\nEND SELECT\n", "hit|", -1},
    {"CASE IS tests a negative value", "SELECT CASE -1\nCASE IS = -1\nPRINT \"neg\"\nEND SELECT\n", "neg|", -1},
    {"a CASE item cannot start with a sign", "SELECT CASE -1\nCASE -1\nPRINT 1\nEND SELECT\n", nullptr, 0},
    {"a CASE item cannot start with a parenthesis", "SELECT CASE 2\nCASE (2)\nPRINT 1\nEND SELECT\n", nullptr, 0},
    {"SELECT without a match runs nothing", "SELECT CASE \"z\"\nCASE \"a\"\nPRINT 1\nEND SELECT\nPRINT 2\n", "2|", -1},
    {"a text CASE against a number", "SELECT CASE 1\nCASE \"a\"\nEND SELECT\n", nullptr, 15},
    {"nested SELECT blocks are counted",
     "SELECT CASE 1\nCASE 1\nSELECT CASE 2\nCASE 2\nPRINT \"in\"\nEND SELECT\nCASE 2\nPRINT \"no\"\nEND SELECT\n", "in|", -1},
    {"FOR counts up and leaves the variable past the end", "FOR i = 1 TO 3\nPRINT i\nNEXT\nPRINT i\n", "1|2|3|4|", -1},
    {"FOR that is not entered skips its body", "FOR i = 1 TO 0\nPRINT i\nNEXT\nPRINT \"after\"\n", "after|", -1},
    {"FOR with a real step", "n = 0\nFOR x# = 0 TO 1 STEP 0.25\nn = n + 1\nNEXT\nPRINT n\n", "5|", -1},
    {"FOR counting down", "FOR i = 3 TO 1 STEP -1\nPRINT i;\nNEXT\n", "3|2|1|", -1},
    {"a long loop's step rounds to 0", "FOR i = 1 TO 3 STEP 0.4\nNEXT\n", nullptr, 16},
    {"NEXT takes no name", "FOR i = 1 TO 2\nNEXT i\n", nullptr, 3},
    {"NEXT without FOR", "PRINT 1\nNEXT\n", "", 11},
    {"FOR without NEXT", "FOR i = 1 TO 2\nPRINT i\n", "", 30},
    {"EXIT FOR leaves the loop from inside a block IF",
     "FOR i = 1 TO 5\nIF i = 3 THEN\nEXIT FOR\nEND IF\nPRINT i\nNEXT\nPRINT \"done\"\n", "1|2|done|", -1},
    {"DO WHILE ... LOOP", "i = 0\nDO WHILE i < 3\ni = i + 1\nLOOP\nPRINT i\n", "3|", -1},
    {"DO ... LOOP UNTIL runs at least once", "i = 5\nDO\ni = i + 1\nLOOP UNTIL i > 3\nPRINT i\n", "6|", -1},
    {"DO WHILE 0 skips a body holding END IF", "DO WHILE 0\nIF 1 THEN\nPRINT 1\nEND IF\nLOOP\nPRINT 2\n", "2|", -1},
    {"EXIT DO", "DO\nEXIT DO\nPRINT 1\nLOOP WHILE 1\nPRINT 2\n", "2|", -1},
    {"a DO without condition needs one at its LOOP", "DO\nLOOP\n", nullptr, 41},
    {"LOOP form must match its DO", "DO WHILE 1\nLOOP WHILE 1\n", nullptr, 41},
    {"DO without LOOP", "DO\nPRINT 1\n", nullptr, 42},
    {"LOOP without DO", "LOOP WHILE 1\n", nullptr, 43},
    {"GOSUB returns to the rest of its line",
     "GOSUB sub: PRINT \"back\"\nEND\nsub:\nPRINT \"in\"\nRETURN\n", "in|back|", -1},
    {"GOTO finds labels whatever their case", "GOTO START\nPRINT 1\nstart:\nPRINT 2\n", "2|", -1},
    {"GOTO a number label", "GOTO 20\nPRINT 1\n20 PRINT 2\n", "2|", -1},
    {"GOTO to an unknown label", "GOTO nowhere\n", nullptr, 7},
    {"duplicate labels", "10 PRINT 1\n10 PRINT 2\n", "", 6},
    {"RETURN without GOSUB", "RETURN\n", nullptr, 13},
    {"GOSUB nesting is limited to 19", "a:\nGOSUB a\n", nullptr, 12},
    {"END followed by a name ends nothing", "END x\nPRINT 1\n", "1|", -1},
    {"END ends the run", "PRINT 1\nEND\nPRINT 2\n", "1|", -1},
    {"EXIT ends the run", "PRINT 1\nEXIT\nPRINT 2\n", "1|", -1},
    {"a bad EXIT", "EXIT x\n", nullptr, 49},
    {"ERROR raises error 65", "ERROR\n", nullptr, 65},
    {"DIM bounds and row-major elements",
     "DIM b(1 TO 2, 1 TO 3)\nFOR i = 1 TO 2\nFOR j = 1 TO 3\nb(i, j) = i * 10 + j\nNEXT\nNEXT\nPRINT b(2, 3); b(1, 1)\n",
     "2311|", -1},
    {"DIM a(3) has elements 0 to 3", "DIM a(3)\na(0) = 1\na(3) = 4\nPRINT a(0) + a(3)\na(4) = 1\n", "5|", 36},
    {"DIM a(0) is refused", "DIM a(0)\n", nullptr, 36},
    {"DIM of an existing variable", "x = 1\nDIM x(2)\n", nullptr, 53},
    {"subscripts on a scalar", "x = 1\nPRINT x(1)\n", nullptr, 36},
    {"string arrays", "DIM s$(2)\ns$(1) = \"ab\"\nPRINT s$(1) + s$(2) + \"!\"\n", "ab!|", -1},
    {"SWAP exchanges two values", "a = 1\nb = 2\nSWAP a, b\nPRINT a; b\n", "21|", -1},
    {"SWAP of different types", "a = 1\nb$ = \"x\"\nSWAP a, b$\n", nullptr, 15},
    {"MID$ statement overwrites part of a text", "a$ = \"abcdef\"\nMID$(a$, 2, 3) = \"XYZW\"\nPRINT a$\nMID$(a$, 5) = \"q\"\nPRINT a$\n",
     "aXYZef|aXYZq|", -1},
    {"MID$ statement bounds", "a$ = \"abc\"\nMID$(a$, 4) = \"x\"\n", nullptr, 0},
    {"assignment to a built-in name", "len = 3\n", nullptr, 16},
    {"assignment to a query", "cr! = 3\n", nullptr, 16},
    {"a name without = is an error 3", "PRINT#1, x\n", nullptr, 3},
    {"statements after ':' run, except after PRINT",
     "a = 1: b = 2: PRINT a + b: PRINT 9\nPRINT 4\n", "3|4|", -1},
    {"a stray character in the text is reported before anything runs", "PRINT 1\nx = 1 & 2\n", "", 0},
    {"a stray character at the start of a line passes", "&PRINT 1\n", "1|", -1},
};

TEST_F(FlowTest, ScriptsRunTheirBranchesAndLoopsAsWritten)
{
    for (const FlowCase& row : kFlowCases) {
        // Rows use the same names for different things: a is a plain number in the first row and
        // an array in the DIM a(3) row. That works because a run starts without the variables of
        // the one before, otherwise the DIM would raise 53.
        ScriptRun r = run(row.source);
        // A row with a text and a negative error expects -1, and the others expect the number they
        // give, so a row with both a text and an error has both checked.
        EXPECT_EQ(r.error, row.printed && row.error < 0 ? -1 : row.error) << row.name;
        // A null printed must not reach the comparison, since comparing a std::string with a null
        // character pointer is undefined.
        if (row.printed) {
            EXPECT_EQ(r.out, row.printed) << row.name;
        }
    }
}

// A block that is not closed is found by the pre-scan, before the first statement runs.
TEST_F(FlowTest, UnclosedBlocksAreReportedBeforeAnyStatementRuns)
{
    const char* sources[] = {"PRINT 1\nSELECT CASE 1\nCASE 1\n", "PRINT 1\nFOR i = 1 TO 2\n", "PRINT 1\nDO\n"};
    // Paired with sources by index: 34 for the open SELECT, 30 for the FOR, 42 for the DO. A new
    // case needs an entry in both arrays and a higher loop bound below.
    const int errors[] = {34, 30, 42};
    for (int i = 0; i < 3; ++i) {
        ScriptRun r = run(sources[i]);
        EXPECT_EQ(r.error, errors[i]) << sources[i];
        EXPECT_EQ(r.out, "") << sources[i];
    }
}

// Twenty nested FOR loops are refused by the pre-scan.
TEST_F(FlowTest, TwentyOneNestedForLoopsAreRefused)
{
    std::string source;
    for (int i = 0; i < 21; ++i)
        source += "FOR i" + std::to_string(i) + " = 1 TO 1\n";
    // Each of the 21 loops, i0 to i20, gets its NEXT, so the script has no unclosed block that
    // could raise 30, and the depth is what gives error 10.
    for (int i = 0; i < 21; ++i)
        source += "NEXT\n";
    EXPECT_EQ(run(source).error, 10);
}

// A loop that never ends is cut by the statement limit, and the run counts as aborted.
TEST_F(FlowTest, StatementLimitEndsAnEndlessLoopAsAborted)
{
    // The script has no way out of its loop, so without a limit this run would not return.
    options_.stepLimit = 500;
    ScriptRun r = run("10 GOTO 10\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.aborted, 1);
    // Being cut off is told by aborted and not by an error number, so a caller that looks at the
    // error alone takes the run for a good one.
    EXPECT_EQ(r.error, -1);
    options_.stepLimit = 1; // the smallest limit is a limit too
    r = run("PRINT 1\nPRINT 2\n");
    // This leaves open whether the first PRINT still runs under a limit of 1; what counts is that
    // the script does not get to its end.
    EXPECT_NE(r.out, "1|2|");
    EXPECT_EQ(r.aborted, 1);
}

// SIGTERM while an endless macro runs (a GOTO to itself, a macro that links itself) ends the run
// as aborted without the interrupt question, and no chained file starts after it. The signal
// comes from the message pump, after the loop has run a while.
TEST_F(FlowTest, StopSignalEndsAnEndlessMacroUnasked)
{
    // Static, so that the pump's lambda can count in it without a capture. It keeps its value
    // between rounds and is therefore set back to 0 for each source.
    static int pumps;
    // The second script is saved as main.mac, the name it links, so each run of the file asks for
    // the next one. No single run of it is endless; it is the chain that has to stop.
    const char* sources[] = {"10 GOTO 10\n", "PRINT \"once\"\nMACRO_LINK \"main.mac\"\n"};
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        // With 0 no statement limit cuts the run before the 1000th pump, so it is the signal that
        // ends it.
        options_.stepLimit = 0;
        // This has to come before the raise below: the default action of SIGTERM would end the
        // whole test program.
        ASSERT_TRUE(Os_InstallStopSignals());
        pumps = 0;
        Script_Services().pumpMessages = [](Workspace*) {
            // The test for equality raises the signal once, while the count goes on, so that the
            // checks below can tell how long the run lasted after it.
            if (++pumps == 1000)
                raise(SIGTERM);
        };
        std::string path = write("main.mac", source);
        // Drops the boxes of the round before, so that the caption check below sees those of this
        // run alone.
        boxes_.clear();
        BasRun run = newRun();
        Bas_RunMacroIn(&run, path.c_str(), 0, 0, 0, 0);
        // Both are undone before the next source starts, so that its run does not begin with this
        // round's stop pending. The checks come afterwards and do not leave the loop when they
        // fail.
        Os_RemoveStopSignals();
        Os_ClearStopSignal();
        EXPECT_GE(pumps, 1000);
        // The first bound shows that the run lasted until the signal, and this one allows at most
        // 9 more pumps after it. A loop or chain that went on would soon pass that.
        EXPECT_LT(pumps, 1010) << "the run went on after the signal";
        // The captions are compared because boxes_ need not be empty: the linking script shows
        // "once" in each of its runs.
        for (const ScriptBox& box : boxes_)
            EXPECT_NE(box.caption, Msg_GetText(533, 2)) << "the interrupt was asked";
        // As with the statement limit, a stop by signal leaves no error number.
        EXPECT_EQ(run.lastError, -1);
    }
}

} // namespace
