// The area engine's interval index (the simple scan a layer scanner keeps): loading it over a
// large set of polygons and circles, finding the geometry near a box through its sweep line
// against a walk over every geometry's extent, and the scan's whole box query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geodra/sas/sas_scan.h"

namespace {

constexpr int32_t kSpan = 1'000'000'000;

std::vector<SasGeom> MakeGeometry(int count)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(-kSpan / 2, kSpan / 2);
    std::uniform_int_distribution<int32_t> size(1'000, 400'000);
    std::vector<SasGeom> geoms;
    geoms.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        SYS_Point c(coord(rng), coord(rng));
        if (i % 5 == 0) {
            geoms.push_back(SasGeom::Circle(c, size(rng) / 2));
            continue;
        }
        int32_t w = size(rng), h = size(rng);
        SasGeom g;
        for (SYS_Point p : {c, SYS_Point(c.x + w, c.y), SYS_Point(c.x + w, c.y + h), SYS_Point(c.x, c.y + h), c})
            g.corners.push_back(SasCorner{p, {}, 0, false});
        geoms.push_back(std::move(g));
    }
    return geoms;
}

std::vector<SYS_Box> MakeBoxes()
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> coord(-kSpan / 2, kSpan / 2);
    std::uniform_int_distribution<int32_t> size(10'000, 2'000'000);
    std::vector<SYS_Box> boxes;
    for (int i = 0; i < 1000; ++i) {
        SYS_Point c(coord(rng), coord(rng));
        boxes.emplace_back(c.x, c.y, c.x + size(rng), c.y + size(rng));
    }
    return boxes;
}

bool Meets(const GeomSeg& s, const SYS_Box& b)
{
    return s.x1 <= b.x1 && s.x2 >= b.x0 && s.low <= b.y1 && s.high >= b.y0;
}

void BM_LoadSim(benchmark::State& state)
{
    std::vector<SasGeom> geoms = MakeGeometry(int(state.range(0)));
    for (auto _ : state) {
        SAS_Scan scan;
        benchmark::DoNotOptimize(scan.LoadSim(geoms));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1,000 boxes: the intervals across each box's left edge from the sweep line, then the intervals
// that start inside it.
void BM_BoxThroughIndex(benchmark::State& state)
{
    SAS_Scan scan;
    scan.LoadSim(MakeGeometry(int(state.range(0))));
    scan.MakeSnapshots(256);
    const std::vector<SYS_Box> boxes = MakeBoxes();
    SAS_YSlider slider;
    slider.Init(&scan);
    const auto& items = scan.Items();
    long found = 0;
    for (auto _ : state) {
        for (const SYS_Box& b : boxes) {
            slider.CollectGeom(b.x0);
            for (int p = 1; p < slider.GetYCount(); ++p)
                if (const GeomSeg* s = slider.GetSegAt(p); s && Meets(*s, b)) ++found;
            for (size_t i = size_t(scan.Xind(b.x0, 0, int(items.size()) - 1)); i < items.size() && items[i].GetX() <= b.x1; ++i)
                if (items[i].GetType() == XItem::kInsert && Meets(*items[i].GetSeg(), b)) ++found;
        }
    }
    state.counters["found"] = double(found) / double(state.iterations());
}

// 1,000 boxes through the scan's box query: the geometry near each box found as above, its band
// mask tested and its corners clipped against the box.
void BM_CrossLoc(benchmark::State& state)
{
    SAS_Scan scan;
    scan.LoadSim(MakeGeometry(int(state.range(0))));
    scan.MakeSnapshots(std::max(256, 2 * int(scan.Depth()))); // as a layer scanner keeps it
    const std::vector<SYS_Box> boxes = MakeBoxes();
    std::vector<SasClipRun> runs;
    long found = 0;
    for (auto _ : state)
        for (const SYS_Box& b : boxes) {
            runs.clear();
            found += scan.CrossLoc(b, runs);
        }
    state.counters["found"] = double(found) / double(state.iterations());
}

void BM_BoxByWalk(benchmark::State& state)
{
    SAS_Scan scan;
    scan.LoadSim(MakeGeometry(int(state.range(0))));
    const std::vector<SYS_Box> boxes = MakeBoxes();
    long found = 0;
    for (auto _ : state)
        for (const SYS_Box& b : boxes)
            for (const GeomSeg& s : scan.Pieces())
                found += Meets(s, b) ? 1 : 0;
    state.counters["found"] = double(found) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_LoadSim)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxThroughIndex)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossLoc)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxByWalk)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
