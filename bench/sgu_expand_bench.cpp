// The polygon offsetter against Clipper's round offset on the same 100,000 outlines (straight
// star-shaped outlines of 8 to 16 corners, grown by 2,000 units). The offsetter writes each
// result with its round joins as true arcs and leaves crossings to the area engine's sweep;
// Clipper approximates the joins by chords and unites each result itself.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_expand.h"

namespace {

constexpr int kCount = 100'000;
constexpr int32_t kDistance = 2'000;

class BenchDatabase : public DBS_Database {
public:
    BenchDatabase() : DBS_Database(3, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

std::vector<std::vector<SYS_Point>> MakeOutlines()
{
    std::mt19937 rng(45);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::vector<SYS_Point>> out;
    out.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const int n = 8 + i % 9;
        const double cx = unit(rng) * 1e8, cy = unit(rng) * 1e8;
        std::vector<SYS_Point> pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.141592653589793 * (k + 0.8 * unit(rng)) / n, r = 5'000 + unit(rng) * 45'000;
            pts.emplace_back(int32_t(cx + r * std::cos(a)), int32_t(cy + r * std::sin(a)));
        }
        pts.push_back(pts.front());
        out.push_back(std::move(pts));
    }
    return out;
}

void BM_SguExpand(benchmark::State& state)
{
    BenchDatabase db;
    SDB::SetDefaultDB(&db);
    const auto outlines = MakeOutlines();
    std::vector<DB_Poly*> polys;
    for (const auto& o : outlines)
        polys.push_back(DB_Poly::CreateTemp(0, int32_t(o.size())));
    for (size_t i = 0; i < outlines.size(); ++i)
        polys[i]->SetTemp(int32_t(outlines[i].size()), outlines[i].data());
    SGU_Expand expand;
    int64_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (DB_Poly* p : polys) {
            ODB_PolyGeomIter in;
            in.SetParent(p);
            expand.ExpandPolyGeom(&in, -kDistance, SGU_ExpandMode(ExpandMode_Closed), nullptr, nullptr);
            ODB_PolyGeomIter out;
            expand.GetPolyGeomIter(&out, 0);
            corners += out.GetPointCount();
        }
    }
    state.counters["result_corners"] = double(corners);
    for (DB_Poly* p : polys)
        p->Delete();
    SDB::SetDefaultDB(nullptr);
}

void BM_ClipperOffset(benchmark::State& state)
{
    const auto outlines = MakeOutlines();
    std::vector<ClipperLib::Path> paths;
    for (const auto& o : outlines) {
        ClipperLib::Path p;
        for (size_t k = 0; k + 1 < o.size(); ++k)
            p.emplace_back(o[k].x, o[k].y);
        paths.push_back(std::move(p));
    }
    int64_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (const ClipperLib::Path& p : paths) {
            ClipperLib::ClipperOffset off(2.0, double(state.range(0)) / 100);
            off.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths result;
            off.Execute(result, kDistance);
            for (const auto& r : result)
                corners += int64_t(r.size());
        }
    }
    state.counters["result_corners"] = double(corners);
}

} // namespace

BENCHMARK(BM_SguExpand)->Unit(benchmark::kMillisecond);
// Chord tolerance in 1/100 units: 0.25 (as the tests compare) and 10.
BENCHMARK(BM_ClipperOffset)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);
