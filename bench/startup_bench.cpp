// Start-up of the workstation with nothing to do: `trazel32 -headless`, a fresh process each
// iteration, beside gerbv exporting an empty Gerber file to PNG (`gerbv -x png`), the peer a user
// compares a batch start with. Figures are wall-clock times of the whole process; take the
// medians (the repetitions report them). The settings file lives in a folder of the benchmark's
// own, made by a first start before the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with the arguments, its output to /dev/null; the exit status, -1 when it
// could not be started.
int run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The benchmark's own folder: the settings folder of the runs and the empty Gerber file.
const std::string& folder()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/trazel-startup-XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string p = made ? made : "/tmp";
        setenv("TRAZEL", p.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (FILE* f = std::fopen((p + "/empty.gbr").c_str(), "w"))
            std::fclose(f);
        return p;
    }();
    return path;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& args)
{
    folder();
    if (run(args) < 0) {
        state.SkipWithError(("cannot run " + args[0]).c_str());
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int status = run(args);
        auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError((args[0] + " ended with an error").c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The program built beside the benchmark, or another build named by TRAZEL32_BENCH_PROGRAM (to
// compare two builds on one machine).
std::string program()
{
    const char* other = getenv("TRAZEL32_BENCH_PROGRAM");
    return other && *other ? other : TRAZEL32_PROGRAM;
}

void BM_Trazel32HeadlessNothingToDo(benchmark::State& state) { timeRuns(state, {program(), "-headless"}); }

void BM_GerbvPngOfEmptyFile(benchmark::State& state)
{
    timeRuns(state, {"gerbv", "-x", "png", "-o", folder() + "/empty.png", folder() + "/empty.gbr"});
}

} // namespace

BENCHMARK(BM_Trazel32HeadlessNothingToDo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(21)->ReportAggregatesOnly(true);
BENCHMARK(BM_GerbvPngOfEmptyFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(21)->ReportAggregatesOnly(true);
