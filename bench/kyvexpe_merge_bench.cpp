// Merging many round and rectangular flashes into one geometry: through the polygon engine, and
// directly through Clipper (one call, and the same work divided and conquered by hand), so the
// engine layer's overhead and the effect of its clustering can be read off.
//
// Flashes: half round (diameter 0.25-1 mm), half rectangular (sides 0.2-1.5 mm), placed at random
// over a square sized for 30 % cover, as pads lie on a board; internal units of 2 nm. Circles go
// to Clipper as chords within the engine's default deviation (635 units), as the engine cuts them.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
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

const std::vector<Flash>& flashesFor(int64_t count)
{
    static std::vector<Flash> small = makeFlashes(100000, 0.3);
    static std::vector<Flash> large;
    if (count == 100000)
        return small;
    if (large.empty())
        large = makeFlashes(count, 0.3);
    return large;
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

void BM_EngineMerge(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state.range(0));
    int32_t pieces = 0;
    for (auto _ : state) {
        PEGeom merged = KyvexPE_Merge(engineList(flashes), 1);
        pieces = KyvexPE_GetListSize(merged);
        KyvexPE_DeleteGeom(merged);
    }
    state.counters["pieces"] = pieces;
}

void BM_ClipperOneCall(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state.range(0));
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
}

void BM_ClipperDivided(benchmark::State& state)
{
    std::vector<Flash> flashes = flashesFor(state.range(0));
    size_t paths = 0;
    for (auto _ : state) {
        std::vector<Flash> work = flashes;
        paths = tiledUnion(work.begin(), work.end()).size();
    }
    state.counters["paths"] = double(paths);
}

// Clipper with the engine's division of the work (clusters of overlapping boxes, one call per
// cluster, lone flashes passed through as chords) but none of its conversions or arc restoring.
void BM_ClipperClustered(benchmark::State& state)
{
    const std::vector<Flash>& flashes = flashesFor(state.range(0));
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
}

} // namespace

BENCHMARK(BM_EngineMerge)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipperOneCall)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipperDivided)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipperClustered)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipperClustered)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineMerge)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClipperDivided)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
// One Clipper call on a million shapes takes minutes; run it with
// --benchmark_filter=ClipperOneCall/1000000 when the comparison is wanted.
BENCHMARK(BM_ClipperOneCall)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
