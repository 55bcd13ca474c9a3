// An export killed at any moment (SIGKILL: nothing of the program runs after it) leaves its file
// whole: the path holds the file that was there before the run or the one the run writes, never
// a part of one, and the temporary file a kill leaves beside it is removed by the next export of
// that path. Each export runs the headless workstation on a design large enough that the kills
// land while the file is being written, 20 times at moments spread over a run's length (the same
// moments in every run of the test). A stop signal during an export ends the run soon and leaves
// the old file.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

extern char** environ;

namespace e2e_export_kill {

using Clock = std::chrono::steady_clock;

std::string fileText(const std::string& path)
{
    std::string text;
    return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
}

// The photoplot header's first comment holds the time of the export: files are compared after it.
std::string withoutDateLine(const std::string& text)
{
    if (text.rfind("G04 Trazel", 0) != 0)
        return text;
    const size_t end = text.find('\n');
    return end == std::string::npos ? "" : text.substr(end + 1);
}

struct ExportCase {
    const char* name;
    const char* file;         // the exported file's name
    std::string (*oldMacro)(const std::string& dir);
    std::string (*newMacro)(const std::string& dir);
};

std::string drillFile(int hits)
{
    std::string text = "M48\nINCH,TZ\nT1C0.02\nT2C0.04\n%\nT1\n";
    for (int k = 0; k < hits; ++k) {
        if (k == hits / 2)
            text += "T2\n";
        text += "X" + std::to_string(1000 + (k % 300) * 500) + "Y" + std::to_string(1000 + (k / 300) * 500) + "\n";
    }
    return text + "M30\n";
}

std::string gerberFile(int flashes)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n";
    for (int k = 0; k < flashes; ++k)
        text += "X" + std::to_string((k % 300) * 500) + "Y" + std::to_string((k / 300) * 500) + "D03*\n";
    return text + "M02*\n";
}

void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size())) << path;
}

// The new design's export is repeated, so that most of a run is spent writing the file.
std::string repeated(const std::string& statement, int times)
{
    std::string text;
    for (int k = 0; k < times; ++k)
        text += statement;
    return text;
}

std::string drillOld(const std::string& dir)
{
    writeText(dir + "/small.drl", drillFile(3));
    return "nc_import_drill_pl@ 3,0,\"" + dir + "/small.drl\"\ndrill_out@ 3,\"" + dir + "/out.drl\"\n";
}

std::string drillNew(const std::string& dir)
{
    writeText(dir + "/large.drl", drillFile(30000));
    return "nc_import_drill_pl@ 3,0,\"" + dir + "/large.drl\"\n" + repeated("drill_out@ 3,\"" + dir + "/out.drl\"\n", 8);
}

std::string gerberOld(const std::string& dir)
{
    writeText(dir + "/small.gbr", gerberFile(3));
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + dir + "/small.gbr\"\nexportPCBgbrfile@ 0,-1,\"" + dir +
           "/out.gbr\"\n";
}

std::string gerberNew(const std::string& dir)
{
    writeText(dir + "/large.gbr", gerberFile(30000));
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + dir + "/large.gbr\"\n" +
           repeated("exportPCBgbrfile@ 0,-1,\"" + dir + "/out.gbr\"\n", 8);
}

const ExportCase kCases[] = {
    {"DrillOut", "out.drl", drillOld, drillNew},
    {"ExportPcbGerberFile", "out.gbr", gerberOld, gerberNew},
};

// The headless workstation run on macros in a folder of its own, with settings of its own.
template <class Base>
class ExportRuns : public Base {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(dir_.file("base").c_str()), 1); }

    // Starts the program on the macro; its output goes to log.txt.
    pid_t start(const std::string& macro)
    {
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, dir_.file("log.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    // Runs the macro to its end: its exit code, -1 when it did not end by itself.
    int run(const std::string& macro)
    {
        const pid_t pid = start(macro);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts the macro, waits for its marker file, pauses, sends SIGTERM and waits for the end
    // within the bound (a run still going then is killed and fails the test): the run must exit
    // by itself with 128 + SIGTERM.
    void stopWhenRunning(const std::string& macro, const std::string& marker, std::chrono::milliseconds pause,
                         std::chrono::seconds bound)
    {
        int exitStatus = 0;
        int* status = &exitStatus;
        const pid_t pid = start(macro);
        ASSERT_GT(pid, 0);
        const Clock::time_point patience = Clock::now() + std::chrono::seconds(120);
        while (!Path_Exists(marker.c_str()) && Clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!Path_Exists(marker.c_str()))
            ::kill(pid, SIGKILL);
        ASSERT_TRUE(Path_Exists(marker.c_str())) << fileText(dir_.file("log.txt"));
        std::this_thread::sleep_for(pause);
        ::kill(pid, SIGTERM);
        const Clock::time_point signalled = Clock::now();
        bool ended = false;
        while (!ended && Clock::now() < signalled + bound) {
            ended = waitpid(pid, status, WNOHANG) == pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitpid(pid, status, 0);
        }
        ASSERT_TRUE(ended) << "the run did not end within " << bound.count() << " s of the signal";
        ASSERT_TRUE(WIFEXITED(exitStatus)) << "ended by signal " << WTERMSIG(exitStatus);
        EXPECT_EQ(WEXITSTATUS(exitStatus), 128 + SIGTERM);
    }
    // The temporary files of replacements of the name beside it.
    std::vector<std::string> temporariesOf(const std::string& name) const
    {
        std::vector<std::string> found;
        if (DIR* d = ::opendir(dir_.path().c_str())) {
            while (const dirent* e = ::readdir(d))
                if (Os_IsReplaceTemporary(e->d_name, name.c_str()))
                    found.emplace_back(e->d_name);
            ::closedir(d);
        }
        return found;
    }

    TempDir dir_;
    ScopedSettingsBase settings_ {dir_.file("base")};
};

class ExportKill : public ExportRuns<testing::TestWithParam<ExportCase>> {};

TEST_P(ExportKill, KilledExportLeavesTheOldFileOrTheNewOne)
{
    const ExportCase& c = GetParam();
    const std::string target = dir_.file(c.file);
    const std::string oldMacro = dir_.file("old.mac"), newMacro = dir_.file("new.mac");
    writeText(oldMacro, c.oldMacro(dir_.path()));
    writeText(newMacro, c.newMacro(dir_.path()));

    // The new file and how long a whole run takes, from a run that is let end.
    ASSERT_EQ(run(newMacro), 0) << fileText(dir_.file("log.txt"));
    const std::string newer = withoutDateLine(fileText(target));
    ASSERT_EQ(run(oldMacro), 0) << fileText(dir_.file("log.txt"));
    const std::string older = withoutDateLine(fileText(target));
    ASSERT_NE(older, newer);
    const Clock::time_point begun = Clock::now();
    ASSERT_EQ(run(newMacro), 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun);
    ASSERT_EQ(withoutDateLine(fileText(target)), newer) << "the export is the same every time";

    std::mt19937 random(20261229);
    std::uniform_int_distribution<int64_t> moment(length.count() / 10, length.count());
    int temporariesLeft = 0, newSeen = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_EQ(run(oldMacro), 0) << "the old file goes back in place";
        EXPECT_TRUE(temporariesOf(c.file).empty()) << "the export removes what a killed one left";
        const pid_t pid = start(newMacro);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string now = withoutDateLine(fileText(target));
        EXPECT_TRUE(now == older || now == newer) << "a part of a file: " << now.size() << " bytes of "
                                                  << newer.size();
        newSeen += now == newer ? 1 : 0;
        temporariesLeft += temporariesOf(c.file).empty() ? 0 : 1;
    }
    ASSERT_EQ(run(oldMacro), 0);
    EXPECT_TRUE(temporariesOf(c.file).empty()) << "the export removes what a killed one left";
    RecordProperty("temporaries_left_by_kills", temporariesLeft);
    RecordProperty("kills_after_the_new_file", newSeen);
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportKill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// A stop signal (SIGTERM) while drill_out@ writes a large design ends the run within seconds
// through the normal shut-down, and the export replaces nothing: the file that was there stays
// and no temporary is left. The export's loops did not look at the signal: the run wrote the
// whole file first (800,000 hits: minutes), replacing the old one.
class ExportStop : public ExportRuns<testing::Test> {};

TEST_F(ExportStop, SigtermDuringDrillOutEndsSoonAndKeepsTheOldFile)
{
    const std::string target = dir_.file("out.drl"), marker = dir_.file("running.txt");
    std::string hits = "M48\nINCH,TZ\nT1C0.004\n%\nT1\n";
    for (int k = 0; k < 800000; ++k)
        hits += "X" + std::to_string(1000 + (k % 1000) * 50) + "Y" + std::to_string(1000 + (k / 1000) * 50) + "\n";
    writeText(dir_.file("large.drl"), hits + "M30\n");
    writeText(target, "the old program\n");
    writeText(dir_.file("stop.mac"), "nc_import_drill_pl@ 3,0,\"" + dir_.file("large.drl") + "\"\r\nOPEN \"" + marker +
                                         "\" FOR OUTPUT AS #1\r\nPRINT #1, \"running\"\r\nCLOSE #1\r\ndrill_out@ 3,\"" +
                                         target + "\"\r\n");
    // The marker is written just before drill_out@ starts, whose preparation of 800,000 hits takes
    // seconds: a short pause puts the signal inside the export, not between the two statements.
    // About 3 s under the sanitizers on an idle machine; the bound leaves room for a loaded one
    // (before, the run wrote the whole file: minutes).
    stopWhenRunning(dir_.file("stop.mac"), marker, std::chrono::milliseconds(150), std::chrono::seconds(30));
    if (HasFatalFailure())
        return;
    const std::string now = fileText(target);
    EXPECT_TRUE(now == "the old program\n") << "the old file was replaced: " << now.size() << " bytes";
    EXPECT_TRUE(temporariesOf("out.drl").empty());
    EXPECT_NE(fileText(dir_.file("log.txt")).find("was stopped before it ended"), std::string::npos)
        << fileText(dir_.file("log.txt"));
}

// A stop signal during a long copper pour or DRC: the operation's loops see it as a Cancel, so
// the run ends within seconds through the normal shut-down, exit 128 + SIGTERM, and the statement
// after the long one never runs (its file is absent). Before, the pour ran to its end (20 s under
// the sanitizers) and the DRC finished its check first.
struct LongJob {
    const char* name;
    std::string (*design)();  // the Gerber file imported
    const char* statements;    // the long operation, in inches
};

std::string padGrid()
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0200*%\nD10*\n";
    for (int k = 0; k < 40000; ++k)
        text += "X" + std::to_string((k % 200) * 500) + "Y" + std::to_string((k / 200) * 500) + "D03*\n";
    return text + "M02*\n";
}

std::string trackGrid()
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n";
    for (int k = 0; k < 22500; ++k) {
        const std::string x = std::to_string((k % 150) * 250), y = std::to_string((k / 150) * 250);
        text += "X" + x + "Y" + y + "D02*\nX" + std::to_string((k % 150) * 250 + 100) + "Y" + y + "D01*\n";
    }
    return text + "M02*\n";
}

const LongJob kLongJobs[] = {
    {"Pour", padGrid,
     "setlayer@ 0\r\nsetunit@ 2\r\npolylayer@ -1\r\npolyfillmethod@ \"RASTER\"\r\npolyclearance@ 0.0100\r\n"
     "polyaddtype@ \"DrawBorder\"\r\nadd_poly_pouring@\r\naxy@ -0.1,-0.1\r\naxy@ -0.1,10.1\r\naxy@ 10.1,10.1\r\n"
     "axy@ 10.1,-0.1\r\nback@\r\nback@\r\n"},
    {"Drc", trackGrid,
     "drc_Add_PassName@ \"All\"\r\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\r\ndrc_Set_Trk2Trk_Test@ 0,1\r\n"
     "drc_Set_Trk2Trk_Val@ 0,60.0\r\ndrc_seterrorfile@ \"drc.txt\"\r\nutil_drc@\r\naxy@ -100.0,-100.0\r\n"
     "axy@ 7000.0,7000.0\r\ndrc_Run_Pass@ 0\r\nend@\r\n"},
};

class LongJobStop : public ExportRuns<testing::TestWithParam<LongJob>> {};

TEST_P(LongJobStop, SigtermEndsTheLongOperationSoonAndRunsNothingAfterIt)
{
    const LongJob& job = GetParam();
    const std::string marker = dir_.file("running.txt"), after = dir_.file("after.gbr");
    writeText(dir_.file("design.gbr"), job.design());
    writeText(dir_.file("long.mac"), "setup_fmtype@ 0,1\r\nimportgbrfile@ 0,0,0,\"" + dir_.file("design.gbr") +
                                         "\"\r\nOPEN \"" + marker + "\" FOR OUTPUT AS #1\r\nPRINT #1, \"running\"\r\n"
                                         "CLOSE #1\r\n" + job.statements + "exportPCBgbrfile@ 0,-1,\"" + after + "\"\r\n");
    // Into the operation, which lasts many seconds (the pour about 20 under the sanitizers); the
    // run ends well under a second after the signal on an idle machine: the bound is a hang guard.
    stopWhenRunning(dir_.file("long.mac"), marker, std::chrono::milliseconds(300), std::chrono::seconds(5));
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(Path_Exists(after.c_str())) << "the statement after the long one ran";
}

INSTANTIATE_TEST_SUITE_P(Jobs, LongJobStop, testing::ValuesIn(kLongJobs),
                         [](const testing::TestParamInfo<LongJob>& info) { return std::string(info.param.name); });

// The Gerber export onto a disk that fills during the write (a 64 KB tmpfs, the design's file is
// 400 KB): the run fails with a line naming the statement and its file and exits non-zero, and
// nothing is left on the full disk. It crashed in the writer's flush. Mounting needs root: the
// test is skipped where it cannot mount.
class ExportFullDisk : public ExportRuns<testing::Test> {
protected:
    void TearDown() override
    {
        if (mounted_)
            ::umount2(full_.c_str(), MNT_DETACH);
    }
    std::string full_ = dir_.file("full");
    bool mounted_ = false;
};

TEST_F(ExportFullDisk, GerberExportOntoAFullDiskFailsNamingTheFileAndLeavesNothing)
{
    ASSERT_EQ(Path_MakeDirectory(full_.c_str()), 1);
    mounted_ = ::mount("tmpfs", full_.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    writeText(dir_.file("large.gbr"), gerberFile(30000));
    const std::string out = full_ + "/out.gbr";
    writeText(dir_.file("full.mac"), "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + dir_.file("large.gbr") +
                                         "\"\nexportPCBgbrfile@ 0,-1,\"" + out + "\"\n");
    const int code = run(dir_.file("full.mac"));
    const std::string log = fileText(dir_.file("log.txt"));
    EXPECT_NE(code, 0) << log;
    EXPECT_NE(code, -1) << "the run ended by a signal\n" << log;
    EXPECT_NE(log.find("line 3: exportPCBgbrfile@ 0,-1,\"" + out + "\""), std::string::npos) << log;
    EXPECT_FALSE(Path_Exists(out.c_str()));
    DIR* d = ::opendir(full_.c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    while (const dirent* e = ::readdir(d))
        entries += e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])) ? 0 : 1;
    ::closedir(d);
    EXPECT_EQ(entries, 0) << "nothing left on the full disk";
}

} // namespace e2e_export_kill
