// The tessel program end to end: it prints a file it reads, and refuses a bad one with a line on
// standard error and a non-zero exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_paths.h"
#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string scratch(const std::string& name) {
    const char* dir = getenv("TEST_TMPDIR");
    return std::string(dir ? dir : "/tmp/") + name;
}

ProgramRun runTessel(const std::vector<std::string>& args) {
    std::string out = scratch("tessel.out"), err = scratch("tessel.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = Test_BinPath("/tessel");
    std::vector<char*> argv{program.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

ProgramRun runTessel(const std::string& file) { return runTessel(std::vector<std::string>{file}); }

TEST(TesselProgram, PrintsTheBoardAsTextThatReadsBackEqual) {
    ProgramRun run = runTessel(Test_DataPath("/tessel/board.vlx"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    TesselPool pool;
    std::string original = slurp(Test_DataPath("/tessel/board.vlx"));
    FdsValue a, b;
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, original.data(), original.size(), false, {}, &a), 0);
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, run.out.data(), run.out.size(), false, {}, &b), 0);
    EXPECT_EQ(FDSformCompare(a, b, 1, 0), 0);
    EXPECT_EQ(run.out.substr(0, 8), "(DESIGN\n");
}

TEST(TesselProgram, BadFileExitsNonZeroWithItsLineOnStandardError) {
    std::string file = scratch("bad.vlx");
    std::ofstream(file) << "(A\n (B 1)\n 12abc)\n";
    ProgramRun run = runTessel(file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(file + ": Error: 9770083: Line No 3 - "), std::string::npos) << run.err;
}

TEST(TesselProgram, MissingFileAndWrongCommandLine) {
    ProgramRun missing = runTessel(scratch("no-such-file.vlx"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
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
    EXPECT_NE(board.err.find(": Warning: 9770007: "), std::string::npos) << board.err;
    EXPECT_EQ(runTessel(std::vector<std::string>{"--check"}).status, 2);
}

} // namespace
