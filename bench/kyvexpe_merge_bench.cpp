// Merging many round and rectangular flashes into one geometry: through the polygon engine, and
// directly through Clipper (one call, and the same work divided and conquered by hand), so the
// engine layer's overhead and the effect of its clustering can be read off.
//
// Flashes: half round (diameter 0.25-1 mm), half rectangular (sides 0.2-1.5 mm), placed at random
// over a square sized for 30 % cover, as pads lie on a board; internal units of 2 nm. Circles go
// to Clipper as chords within the engine's default deviation (635 units), as the engine cuts them.
//
// Each row runs in a fresh process of its own (the program starts itself again with a filter for
// that row), so that no row profits from the heap another left behind; peak_MB is the process's
// peak resident size, flashes_MB what it held once the flashes were made. The engine's input is a
// list of records, which a caller merging a layer holds already, while Clipper takes its paths
// made from the flashes cluster by cluster; so input_MB is what the process held once the input
// of the merge was ready (the list, or the flashes) and merge_MB = peak_MB - input_MB is the
// memory of the merge itself, the figure to compare.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/kyvexpe/kyvexpe.h"

namespace {

constexpr double kMm = 500000.0; // internal units per millimetre
constexpr double kPi = 3.141592653589793;
constexpr int32_t kDeviation = 635;

struct Flash {
    int32_t x, y;
    bool round;
    int32_t a, b; // radius, or half sizes
};

std::vector<Flash> makeFlashes(int64_t count, double cover)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double meanArea = 0.5 * 0.344 + 0.5 * 0.7225; // mm^2
    double side = std::sqrt(double(count) * meanArea / cover) * kMm;
    std::vector<Flash> flashes;
    flashes.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        Flash f;
        f.x = int32_t(unit(rng) * side);
        f.y = int32_t(unit(rng) * side);
        f.round = i % 2 == 0;
        if (f.round) {
            f.a = int32_t((0.25 + 0.75 * unit(rng)) * kMm / 2);
            f.b = f.a;
        } else {
            f.a = int32_t((0.2 + 1.3 * unit(rng)) * kMm / 2);
            f.b = int32_t((0.2 + 1.3 * unit(rng)) * kMm / 2);
        }
        flashes.push_back(f);
    }
    return flashes;
}

double peakMb()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_maxrss) / 1024.0;
}

// The flashes of the row's size; the process runs one row, so they are made once.
const std::vector<Flash>& flashesFor(benchmark::State& state)
{
    static std::vector<Flash> flashes;
    if (flashes.empty()) {
        flashes = makeFlashes(state.range(0), 0.3);
        state.counters["flashes_MB"] = peakMb();
    }
    return flashes;
}

PEGeom engineList(const std::vector<Flash>& flashes)
{
    PEGeom list = KyvexPE_NewPEList();
    for (const Flash& f : flashes) {
        if (f.round) {
            KyvexPE_AddGeom(list, KyvexPE_NewPECircle({f.x, f.y}, f.a, 1));
            continue;
        }
        PEGeom p = KyvexPE_NewPEPoly();
        KyvexPE_AddVtx(p, f.x - f.a, f.y + f.b);
        KyvexPE_AddVtx(p, f.x + f.a, f.y + f.b);
        KyvexPE_AddVtx(p, f.x + f.a, f.y - f.b);
        KyvexPE_AddVtx(p, f.x - f.a, f.y - f.b);
        KyvexPE_ClosePoly(p);
        KyvexPE_AddGeom(list, p);
    }
    return list;
}

ClipperLib::Path clipperPath(const Flash& f)
{
    ClipperLib::Path path;
    if (!f.round) {
        path = {{f.x - f.a, f.y - f.b}, {f.x + f.a, f.y - f.b}, {f.x + f.a, f.y + f.b}, {f.x - f.a, f.y + f.b}};
        return path;
    }
    double theta = std::min(kPi / 2, 2 * std::acos(double(f.a - kDeviation) / f.a));
    int half = int(std::ceil(kPi / theta - 1e-9));
    for (int k = 0; k < 2 * half; ++k) {
        double t = kPi + k * kPi / half;
        path.push_back({std::llround(f.x + f.a * std::cos(t)), std::llround(f.y + f.a * std::sin(t))});
    }
    return path;
}

ClipperLib::Paths clipperUnion(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// Halves at the median along the wider spread, unites each half, then the two results.
ClipperLib::Paths tiledUnion(std::vector<Flash>::iterator first, std::vector<Flash>::iterator last)
{
    if (last - first <= 64) {
        ClipperLib::Paths paths;
        for (auto it = first; it != last; ++it)
            paths.push_back(clipperPath(*it));
        return clipperUnion(paths);
    }
    auto [minX, maxX] = std::minmax_element(first, last, [](const Flash& a, const Flash& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(first, last, [](const Flash& a, const Flash& b) { return a.y < b.y; });
    bool alongX = maxX->x - minX->x >= maxY->y - minY->y;
    auto middle = first + (last - first) / 2;
    std::nth_element(first, middle, last,
                     [alongX](const Flash& a, const Flash& b) { return alongX ? a.x < b.x : a.y < b.y; });
    ClipperLib::Paths left = tiledUnion(first, middle);
    ClipperLib::Paths right = tiledUnion(middle, last);
    left.insert(left.end(), right.begin(), right.end());
    return clipperUnion(left);
}

// Flashes grouped by overlapping boxes (a hashed grid and union-find), as the engine groups them.
std::vector<std::vector<size_t>> boxClusters(const std::vector<Flash>& flashes)
{
    int64_t cell = 2 * int64_t(kMm);
    std::unordered_map<int64_t, std::vector<size_t>> grid;
    auto key = [](int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); };
    for (size_t i = 0; i < flashes.size(); ++i) {
        const Flash& f = flashes[i];
        for (int64_t x = (f.x - f.a) / cell; x <= (f.x + f.a) / cell; ++x)
            for (int64_t y = (f.y - f.b) / cell; y <= (f.y + f.b) / cell; ++y)
                grid[key(x, y)].push_back(i);
    }
    std::vector<size_t> parent(flashes.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const auto& [k, items] : grid)
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                const Flash& p = flashes[items[a]];
                const Flash& q = flashes[items[b]];
                if (std::abs(int64_t(p.x) - q.x) <= int64_t(p.a) + q.a && std::abs(int64_t(p.y) - q.y) <= int64_t(p.b) + q.b)
                    parent[root(items[a])] = root(items[b]);
            }
    std::unordered_map<size_t, std::vector<size_t>> groups;
    for (size_t i = 0; i < flashes.size(); ++i)
        groups[root(i)].push_back(i);
    std::vector<std::vector<size_t>> out;
    for (auto& [r, members] : groups)
        out.push_back(std::move(members));
    return out;
}

void mergeMemory(benchmark::State& state, double input)
{
    double peak = peakMb();
    state.counters["peak_MB"] = peak;
    state.counters["input_MB"] = input;
    state.counters["merge_MB"] = peak - input;
}

void BM_EngineMerge(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state);
    int32_t pieces = 0;
    double input = 0;
    for (auto _ : state) {
        PEGeom list = engineList(flashes);
        input = peakMb();
        PEGeom merged = KyvexPE_Merge(list, 1);
        pieces = KyvexPE_GetListSize(merged);
        KyvexPE_DeleteGeom(merged);
    }
    state.counters["pieces"] = pieces;
    mergeMemory(state, input);
}

void BM_ClipperOneCall(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state);
    size_t pieces = 0;
    for (auto _ : state) {
        ClipperLib::Paths paths;
        paths.reserve(flashes.size());
        for (const Flash& f : flashes)
            paths.push_back(clipperPath(f));
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        pieces = size_t(tree.ChildCount());
    }
    state.counters["pieces"] = double(pieces);
    state.counters["peak_MB"] = peakMb();
}

void BM_ClipperDivided(benchmark::State& state)
{
    std::vector<Flash> flashes = flashesFor(state);
    size_t paths = 0;
    for (auto _ : state) {
        std::vector<Flash> work = flashes;
        paths = tiledUnion(work.begin(), work.end()).size();
    }
    state.counters["paths"] = double(paths);
    state.counters["peak_MB"] = peakMb();
}

// Clipper with the engine's division of the work (clusters of overlapping boxes, one call per
// cluster, lone flashes passed through as chords) but none of its conversions or arc restoring.
void BM_ClipperClustered(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state);
    double flashesMb = peakMb();
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const std::vector<size_t>& cluster : boxClusters(flashes)) {
            ClipperLib::Paths paths;
            for (size_t i : cluster)
                paths.push_back(clipperPath(flashes[i]));
            if (paths.size() == 1) {
                benchmark::DoNotOptimize(paths);
                ++pieces;
                continue;
            }
            ClipperLib::Clipper clipper;
            clipper.AddPaths(paths, ClipperLib::ptSubject, true);
            ClipperLib::PolyTree tree;
            clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            pieces += size_t(tree.ChildCount());
        }
    }
    state.counters["pieces"] = double(pieces);
    mergeMemory(state, flashesMb);
}

} // namespace

BENCHMARK(BM_EngineMerge)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClipperClustered)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClipperDivided)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
// One Clipper call on a million shapes takes minutes: left out unless a filter names it
// (--benchmark_filter=ClipperOneCall/1000000).
BENCHMARK(BM_ClipperOneCall)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClipperOneCall)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

constexpr const char* kChildVariable = "TRAZEL_BENCH_ROW";

// Starts the program again with the arguments; its standard output goes to out when given. The
// process id, or -1.
pid_t startSelf(const char* self, const std::vector<std::string>& args, int* out)
{
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out && pipe(fds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0)
        close(fds[1]);
    if (out)
        *out = fds[0];
    return pid;
}

bool waitFor(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The names of the rows the filter selects, as the program lists them.
std::vector<std::string> rowNames(const char* self, const std::string& filter)
{
    int out = -1;
    pid_t pid = startSelf(self, {"--benchmark_list_tests=true", filter}, &out);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (out >= 0 && (n = read(out, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    if (out >= 0)
        close(out);
    std::vector<std::string> names;
    if (!waitFor(pid))
        return names;
    for (size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        if (end > at)
            names.push_back(text.substr(at, end - at));
    }
    return names;
}

} // namespace

// In the first process: every selected row (a --benchmark_filter given is honoured) in a process
// of its own, the other arguments passed on. In a row's process, or when only listing: the rows.
int main(int argc, char** argv)
{
    std::string filter = "--benchmark_filter=-ClipperOneCall/1000000";
    std::vector<std::string> extra;
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--benchmark_filter=", 0) == 0)
            filter = arg;
        else
            extra.push_back(arg);
        listing = listing || arg.rfind("--benchmark_list_tests", 0) == 0;
    }
    if (std::getenv(kChildVariable) || listing) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    setenv(kChildVariable, "1", 1);
    int failed = 0;
    for (const std::string& row : rowNames(argv[0], filter)) {
        std::vector<std::string> args{"--benchmark_filter=^" + row + "$"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!waitFor(startSelf(argv[0], args, nullptr))) {
            std::fprintf(stderr, "row %s failed\n", row.c_str());
            failed = 1;
        }
    }
    return failed;
}
