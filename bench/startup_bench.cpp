// Start-up of the workstation with nothing to do: `trazel32 -headless`, a fresh process each
// iteration, beside gerbv exporting an empty Gerber file to PNG (`gerbv -x png`), the peer a user
// compares a batch start with. Figures are wall-clock times of the whole process; take the
// medians (the repetitions report them). The settings file lives in a folder of the benchmark's
// own, made by a first start before the timing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_process.h"

namespace {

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
    if (benchRunProgram(args).seconds < 0) {
        state.SkipWithError(("cannot run " + args[0]).c_str());
        return;
    }
    for (auto _ : state) {
        double seconds = benchRunProgram(args).seconds;
        if (seconds < 0) {
            state.SkipWithError((args[0] + " ended with an error").c_str());
            return;
        }
        state.SetIterationTime(seconds);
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
