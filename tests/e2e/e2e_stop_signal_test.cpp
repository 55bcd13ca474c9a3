// A batch run whose macro never ends (a GOTO to itself, a macro that links itself) is stopped by
// SIGTERM or SIGINT through the normal shut-down: the program exits with 128 + the signal's
// number, leaves no temporary file, writes its settings once at the shut-down and no more often
// than a run that ends by itself, and leaves the design file on disk as it was although the macro
// changed the design.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

extern char** environ;

namespace e2e_stop {

constexpr auto kPatience = std::chrono::seconds(60);

std::string fileText(const std::string& path)
{
    std::string text;
    Os_ReadFile(path.c_str(), text);
    return text;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

// Counts the times the settings file is written (our writes replace it by a rename).
class SettingsWrites {
public:
    explicit SettingsWrites(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SettingsWrites()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // The writes since the last call.
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[16384];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len > 0 && std::strcmp(event->name, "trazel32.ini") == 0)
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int fd_;
};

struct Outcome {
    int status = -1;        // waitpid's status
    int writesBefore = 0;   // settings writes until the macro was running
    int writesAfter = 0;    // settings writes from then to the end
    bool markerSeen = false;
    bool ended = false;
};

class StopSignal : public testing::Test {
protected:
    void SetUp() override
    {
        base_ = dir_.file("base");
        temp_ = dir_.file("tmp");
        work_ = dir_.file("work");
        ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1);
        ASSERT_EQ(Path_MakeDirectory(temp_.c_str()), 1);
        ASSERT_EQ(Path_MakeDirectory(work_.c_str()), 1);
        design_ = work_ + "/board.cam";
        ASSERT_TRUE(Path_CopyFile(Test_DataPath("/designfile/tiny_golden.cam").c_str(), design_.c_str()));
        gerber_ = work_ + "/copper.gbr";
        ASSERT_TRUE(Path_CopyFile(Test_DataPath("/gerber/cad_kicad_copper.gbr").c_str(), gerber_.c_str()));
        marker_ = work_ + "/running.txt";
    }

    // A macro that changes the design (imports a layer), then shows that it runs by writing the
    // marker file, then does `tail`.
    std::string writeMacro(const std::string& name, const std::string& tail)
    {
        std::string text = "setup_fmtype@ 0,1\r\nimportgbrfile@ 0,0,0,\"" + gerber_ + "\"\r\nOPEN \"" + marker_ +
                           "\" FOR OUTPUT AS #1\r\nPRINT #1, \"running\"\r\nCLOSE #1\r\n" + tail;
        std::string path = work_ + "/" + name;
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }

    // Runs the headless program on the design with the macro, from fresh settings (so that every
    // run writes the same keys); once the marker shows, sends `signal` (none when 0) and waits for
    // the end. A run that outlives the patience is killed.
    Outcome play(const std::string& macro, int signal)
    {
        Outcome run;
        for (const std::string& name : namesIn(base_))
            unlink((base_ + "/" + name).c_str());
        unlink(marker_.c_str());
        SettingsWrites writes(base_);
        EXPECT_TRUE(writes.ok());
        std::vector<std::string> env = {std::string(kPrefEnvironment) + "=" + base_, "TMPDIR=" + temp_};
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "TRAZEL=", 7) && std::strncmp(*e, "TMPDIR=", 7) && std::strncmp(*e, "DISPLAY=", 8))
                env.push_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = Test_BinPath("/trazel32");
        std::string log = dir_.file("stderr.txt");
        std::vector<std::string> args = {program, "-headless", design_, "-M", macro};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, work_.c_str());
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0)
            return run;
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!run.markerSeen && Path_Exists(marker_.c_str())) {
                run.markerSeen = true;
                run.writesBefore = writes.take();
                if (signal)
                    kill(pid, signal);
            }
            if (waitpid(pid, &status, WNOHANG) == pid) {
                run.ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!run.ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end; its output:\n" << fileText(log);
        }
        run.status = status;
        run.writesAfter = writes.take();
        return run;
    }

    TempDir dir_;
    std::string base_, temp_, work_, design_, gerber_, marker_;
};

struct Case {
    const char* name;
    const char* loop; // the endless tail of the macro ("@" stands for the macro's own path)
    int signal;
};

const Case kCases[] = {
    {"GotoItselfStoppedBySigterm", "10 GOTO 10\r\n", SIGTERM},
    {"GotoItselfStoppedBySigint", "10 GOTO 10\r\n", SIGINT},
    {"LinkToItselfStoppedBySigterm", "MACRO_LINK \"@\"\r\n", SIGTERM},
    {"LinkToItselfStoppedBySigint", "MACRO_LINK \"@\"\r\n", SIGINT},
};

TEST_F(StopSignal, EndlessMacroEndsThroughTheNormalShutDown)
{
    std::string designBefore = fileText(design_);
    struct stat before {};
    ASSERT_EQ(stat(design_.c_str(), &before), 0);

    // The same macro without the loop ends by itself: its shut-down is the measure.
    Outcome normal = play(writeMacro("ends.mac", ""), 0);
    ASSERT_TRUE(normal.markerSeen && normal.ended);
    ASSERT_TRUE(WIFEXITED(normal.status));
    EXPECT_EQ(WEXITSTATUS(normal.status), 0);

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string macro = work_ + "/" + c.name + ".mac";
        std::string loop = c.loop;
        if (size_t at = loop.find('@'); at != std::string::npos)
            loop.replace(at, 1, macro);
        writeMacro(std::string(c.name) + ".mac", loop);
        Outcome stopped = play(macro, c.signal);
        ASSERT_TRUE(stopped.markerSeen && stopped.ended);
        ASSERT_TRUE(WIFEXITED(stopped.status)) << "ended by signal " << WTERMSIG(stopped.status);
        EXPECT_EQ(WEXITSTATUS(stopped.status), 128 + c.signal);
        EXPECT_TRUE(namesIn(temp_).empty()) << "a temporary file was left: " << namesIn(temp_)[0];
        std::vector<std::string> work = namesIn(work_);
        for (const std::string& name : work)
            EXPECT_EQ(name.find("tztmp"), std::string::npos) << "a temporary file was left: " << name;
        EXPECT_LE(stopped.writesBefore + stopped.writesAfter, normal.writesBefore + normal.writesAfter)
            << "the settings were written more often than by a run that ends by itself";
        EXPECT_GE(stopped.writesAfter, 1) << "the shut-down wrote no settings";
        EXPECT_LE(stopped.writesAfter, 1) << "the shut-down wrote the settings more than once";
        struct stat after {};
        ASSERT_EQ(stat(design_.c_str(), &after), 0);
        EXPECT_EQ(fileText(design_), designBefore) << "the design file was written";
        EXPECT_EQ(after.st_ino, before.st_ino) << "the design file was replaced";
    }
}

} // namespace e2e_stop
