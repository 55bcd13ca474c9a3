// The tessel program end to end: it prints a file it reads, and refuses a bad one with a line on
// standard error and a non-zero exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"
#include "tessel_run.h"

namespace {

std::string slurp(const std::string& path) { return Tessel_Slurp(path); }

// A folder of this process's own: two runs of the tests at once must not share their files.
std::string scratch(const std::string& name) {
    // Made at the first call and kept until the process ends, so the tests share one folder and
    // each needs file names of its own.
    static const TempDir dir;
    return dir.file(name);
}

ProgramRun runTessel(const std::vector<std::string>& args) {
    return Tessel_RunProgram(Test_BinPath("/tessel"), args, scratch("tessel.out"), scratch("tessel.err"));
}

// Also takes a bare literal such as "-x", which turns into a string but not into a vector.
ProgramRun runTessel(const std::string& file) { return runTessel(std::vector<std::string>{file}); }

TEST(TesselProgram, PrintsTheBoardAsTextThatReadsBackEqual) {
    ProgramRun run = runTessel(Test_DataPath("/tessel/board.vlx"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The program ran as a process of its own. This pool is for reading both texts back here.
    TesselPool pool;
    std::string original = slurp(Test_DataPath("/tessel/board.vlx"));
    FdsValue a, b;
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, original.data(), original.size(), false, {}, &a), 0);
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, run.out.data(), run.out.size(), false, {}, &b), 0);
    // Compares the forms and not the characters, so the source file may be laid out differently
    // from the printed text.
    EXPECT_EQ(FDSformCompare(a, b, 1, 0), 0);
    EXPECT_EQ(run.out.substr(0, 8), "(DESIGN\n");
}

TEST(TesselProgram, BadFileExitsNonZeroWithItsLineOnStandardError) {
    std::string file = scratch("bad.vlx");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the program starts. The faulty 12abc stands on the third line, the one the message
    // has to name.
    std::ofstream(file) << "(A\n (B 1)\n 12abc)\n";
    ProgramRun run = runTessel(file);
    EXPECT_EQ(run.status, 1);
    // The form before the fault was sound, yet nothing of it is printed.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(file + ": Error: 9770083: Line No 3 - "), std::string::npos) << run.err;
}

// A file that reads only with a cut (a keyword of 300 characters, kept as its first 254) cannot be
// printed back whole: nothing on standard output, the printer's message naming the form, status 1.
// Its string of 7,998 characters, as long as the reader keeps, is printed back whole.
TEST(TesselProgram, AReadThatWasCutIsNotPrintedBack) {
    const std::string file = scratch("cut.vlx");
    std::ofstream(file) << "(A (" << std::string(300, 'K') << ") \"" << std::string(7998, 's') << "\")\n";
    ProgramRun cut = runTessel(file);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.out, "");
    EXPECT_NE(cut.err.find(file + ": Warning: 9770081: Line No 1 - "), std::string::npos) << cut.err;
    // The message shows the first 40 letters of the keyword followed by dots, not the 254 that
    // were kept.
    EXPECT_NE(cut.err.find(file + ": Error: 9770095: the keyword of form " + std::string(40, 'K') + "... cannot be written"),
              std::string::npos)
        << cut.err;
    EXPECT_NE(cut.err.find(file + ": not written"), std::string::npos) << cut.err;
    // Opening the file again replaces its content. 253 letters are below the cut, so the same
    // shape is now written back whole.
    std::ofstream(file) << "(A (" << std::string(253, 'K') << ") \"" << std::string(7998, 's') << "\")\n";
    ProgramRun whole = runTessel(file);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, "(A\n  (" + std::string(253, 'K') + ") \"" + std::string(7998, 's') + "\")\n");
}

TEST(TesselProgram, MissingFileAndWrongCommandLine) {
    ProgramRun missing = runTessel(scratch("no-such-file.vlx"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
    // A wrong command line ends with 2, while a file that cannot be opened or is faulty ends with
    // 1.
    ProgramRun usage = runTessel("-x");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: tessel FILE"), std::string::npos);
}

TEST(TesselProgram, CheckPassesTheMinimalDesignAndLocatesAFault) {
    ProgramRun clean = runTessel({"--check", Test_DataPath("/tessel/minimal.vlx")});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.out, "");
    std::string text = slurp(Test_DataPath("/tessel/minimal.vlx"));
    // 18 is the length of the text searched for. If the fixture no longer holds it, find gives
    // npos and replace throws, so the test cannot go on with an unchanged file.
    text.replace(text.find("(HZONE 8 ZONE_NUM)"), 18, "(HZONE 8 ZONE_NUM 5)");
    const std::string file = scratch("fault.vlx");
    std::ofstream(file) << text;
    ProgramRun fault = runTessel({"--check", file});
    EXPECT_EQ(fault.status, 1);
    EXPECT_NE(fault.err.find(file + ": 9770065: "), std::string::npos) << fault.err;
    EXPECT_NE(fault.err.find(file + ": 9770064: at (VORLAX ([1]DESIGN ([4]ZONEINFO ([1]HZONE [2]5 ))))"), std::string::npos)
        << fault.err;
    EXPECT_NE(fault.err.find("not a valid design"), std::string::npos);
    // The board of the plain reader is no design of the schema.
    ProgramRun board = runTessel({"--check", Test_DataPath("/tessel/board.vlx")});
    EXPECT_EQ(board.status, 1);
    // The same id that DMLcheckForm gives for a form of another type than the one asked for.
    EXPECT_NE(board.err.find(": Warning: 9770007: "), std::string::npos) << board.err;
    // The vector is spelled out because braces around a single string would suit both overloads of
    // runTessel.
    EXPECT_EQ(runTessel(std::vector<std::string>{"--check"}).status, 2);
}

TEST(TesselProgram, DebugLevelOneRunsTheSemanticCheck) {
    const std::string sound = Test_DataPath("/tessel/checks.vlx");
    ProgramRun clean = runTessel({"-d", "1", sound});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.out, "");
    // One error and one warning: both reported with the file's name, then both totals.
    std::string text = slurp(sound);
    text.replace(text.find("(BAREBOARD BOARD)"), 17, "(BAREBOARD NOAREA)");
    text.replace(text.find("(NAME \"supply\")"), 15, "(NAME \"supply\") (PREDEFINED)");
    const std::string file = scratch("unsound.vlx");
    std::ofstream(file) << text;
    ProgramRun faulty = runTessel({"-d", "1", file});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out, "");
    // The whole error text is compared, so the order counts too: the warning comes before the
    // error, and the total of errors before that of warnings.
    const std::string lines[] = {
        "tessel: " + file + ": Warning: 19070274: signal supply is predefined outside a subcircuit design\n",
        "tessel: " + file + ": Error: 19070125: the bare board names no area\n",
        "tessel: " + file + ": 19070442: 1 errors\n",
        "tessel: " + file + ": 19070441: 1 warnings\n",
        "tessel: " + file + ": the semantic check found errors\n",
    };
    std::string expected;
    for (const std::string& l : lines) expected += l;
    EXPECT_EQ(faulty.err, expected);
    // Level 0 validates only, as --check does; a warning alone passes.
    EXPECT_EQ(runTessel({"-d", "0", file}).status, 0);
    // Takes back the error but leaves PREDEFINED in place, so one warning remains, and the status
    // has to be 0.
    text.replace(text.find("(BAREBOARD NOAREA)"), 18, "(BAREBOARD BOARD)");
    std::ofstream(file) << text;
    ProgramRun warned = runTessel({"-d", "2", file});
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("19070441: 1 warnings"), std::string::npos) << warned.err;
    // No number, nothing, a negative number and one of two digits: each is refused as a wrong
    // command line, although the file itself is sound.
    for (const char* bad : {"x", "", "-1", "10"}) EXPECT_EQ(runTessel({"-d", bad, sound}).status, 2) << bad;
}

TEST(TesselProgram, DebugLevelOneChecksTheWholeDesignOfEachSoundFixture) {
    for (const char* name : {"/tessel/checks.vlx", "/tessel/minimal.vlx", "/tessel/nets.vlx", "/tessel/board_b.vlx"}) {
        ProgramRun clean = runTessel({"-d", "1", Test_DataPath(name)});
        EXPECT_EQ(clean.status, 0) << name << clean.err;
        EXPECT_EQ(clean.err, "") << name;
    }
    // A net, a part and a pin at fault, each named in its line.
    std::string text = slurp(Test_DataPath("/tessel/nets.vlx"));
    text.replace(text.find("(NET VCC (SIGNALREF VCC)"), 24, "(NET VCC (SIGNALREF VDD)");
    text.replace(text.find("(CATREF PASSIVE)"), 16, "(CATREF ACTIVE)");
    // The search text runs on into the next line to pick out the pin that is followed by an
    // ATTRIBUTE. Only its first 19 characters, the pin itself, are replaced.
    text.replace(text.find("(COMPPIN P1 (ID 1))\n      (ATTRIBUTE"), 19, "(COMPPIN P1 (ID 1) (PADCODEREF NOPAD))");
    const std::string file = scratch("unsound_nets.vlx");
    std::ofstream(file) << text;
    ProgramRun faulty = runTessel({"-d", "1", file});
    EXPECT_EQ(faulty.status, 1);
    // The order is that of the report and not of the edits above: component, net, part. The net
    // appears as VDD, the name in its changed reference. Without warnings there is no line for
    // their total.
    const std::string lines[] = {
        "tessel: " + file + ": Error: 19070132: component R1: a pin's pad code names none\n",
        "tessel: " + file + ": Error: 19070209: net VDD: its signal names no signal\n",
        "tessel: " + file + ": Error: 19070076: part resistor: its category names no category\n",
        "tessel: " + file + ": 19070442: 3 errors\n",
        "tessel: " + file + ": the semantic check found errors\n",
    };
    std::string expected;
    for (const std::string& l : lines) expected += l;
    EXPECT_EQ(faulty.err, expected);
}

} // namespace
