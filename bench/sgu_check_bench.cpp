// Acid traps and slivers on a layer of many copper polygons, beside Clipper's morphology on the
// same groups (each outline with its voids closed or opened at half the size, less the group):
// pads of 20 to 60 mils with V notches of 20 to 70 degrees, thin spurs and small voids, on a
// grid. Each engine runs in a child process of its own, so its peak memory is its own.
//
//   bench_sgu_check [count [clipper-sample]]   (default 20000 groups, Clipper on the first 500)
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_child.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"

namespace {

constexpr int32_t kMil = QUARN_Check::kDbUnitsPerMil;
constexpr int32_t kSize = 5 * kMil;
constexpr int32_t kAngle = 45 * 1800000;

class BenchDatabase : public DBS_Database {
public:
    BenchDatabase() : DBS_Database(3, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

using Ring = std::vector<SYS_Point>; // not closed; a void runs clockwise

struct Group {
    Ring outline;
    std::vector<Ring> voids;
};

// One pad a grid cell of 100 mils: a notch from the top (most), a spur to the right (some), a
// square void (some).
std::vector<Group> MakeLayer(long count)
{
    std::mt19937 rng(83);
    std::uniform_int_distribution<int> side(20, 60), pick(0, 9), notch(20, 70), spur(1, 8);
    std::vector<Group> out;
    const long columns = long(std::sqrt(double(count))) + 1;
    for (long i = 0; i < count; ++i) {
        const int32_t x = int32_t(i % columns) * 100 * kMil, y = int32_t(i / columns) * 100 * kMil;
        const int32_t w = side(rng) * kMil, h = side(rng) * kMil;
        Group g;
        g.outline = {{x, y}, {x + w, y}};
        const int kind = pick(rng);
        if (kind == 0) {
            const int32_t s = spur(rng) * kMil / 2;
            g.outline.insert(g.outline.end(), {{x + w, y + h / 2}, {x + w + 30 * kMil, y + h / 2},
                                               {x + w + 30 * kMil, y + h / 2 + s}, {x + w, y + h / 2 + s}});
        }
        g.outline.push_back({x + w, y + h});
        if (kind < 7) {
            const double half = h * 0.6 * std::tan(notch(rng) * 3.141592653589793 / 360.0);
            g.outline.insert(g.outline.end(), {{x + w / 2 + int32_t(half), y + h}, {x + w / 2, y + h - h * 6 / 10},
                                               {x + w / 2 - int32_t(half), y + h}});
        }
        g.outline.push_back({x, y + h});
        if (kind >= 8) {
            const int32_t v = (2 + pick(rng)) * kMil;
            g.voids.push_back({{x + 2 * kMil, y + 2 * kMil}, {x + 2 * kMil, y + 2 * kMil + v},
                               {x + 2 * kMil + v, y + 2 * kMil + v}, {x + 2 * kMil + v, y + 2 * kMil}});
        }
        out.push_back(std::move(g));
    }
    return out;
}

DB_Poly* MakePoly(const Ring& r, bool isVoid)
{
    DB_PolyBuffer b(int32_t(r.size()) + 1, 1);
    for (const SYS_Point& p : r) b.AddPoint(p);
    b.AddPoint(r.front());
    DB_Poly* poly = DB_Poly::CreateTemp(b);
    poly->flags |= DBD_GeomHdr::kFilled | (isVoid ? DBD_GeomHdr::kClockwise : 0u);
    return poly;
}

class LayerCheck : public QUARN_Check {
public:
    explicit LayerCheck(const std::vector<Group>& layer) : layer_(layer) {}
    int SetRegion(int32_t, SYS_Box*) override
    {
        DBD_GeomHdr* head = nullptr;
        DBD_GeomHdr* tail = nullptr;
        auto add = [&](DB_Poly* p) {
            if (tail) tail->next = Db_ToAddr(p);
            else head = p;
            tail = p;
        };
        for (const Group& g : layer_) {
            add(MakePoly(g.outline, false));
            for (const Ring& v : g.voids) add(MakePoly(v, true));
        }
        CopperList = head;
        return head != nullptr;
    }
    int WriteErrors() override
    {
        int n = 0;
        for (DBD_GeomHdr* h = ErrorList; h; h = SGU_ListNext(h)) ++n;
        ErrorList = SGU_ListDelete(ErrorList);
        CopperList = SGU_ListDelete(CopperList);
        return n;
    }

private:
    const std::vector<Group>& layer_;
};

std::string RunEngine(const std::vector<Group>& layer, bool traps)
{
    BenchDatabase db;
    SDB::SetDefaultDB(&db);
    SAS_Globals::Reset();
    LayerCheck check(layer);
    const long found = traps ? check.FindAcidTraps(1, nullptr, kSize, kAngle) : check.FindSlivers(1, nullptr, kSize);
    SDB::SetDefaultDB(nullptr);
    return std::to_string(found) + (traps ? " acid traps" : " slivers");
}

ClipperLib::Paths Offset(const ClipperLib::Paths& in, double delta)
{
    ClipperLib::ClipperOffset co;
    co.ArcTolerance = 2.0;
    co.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    co.Execute(out, delta);
    return out;
}

// The candidates before the engine's length and corner filters: pieces of the closing less the
// group (traps) or the group less its opening (slivers).
std::string RunClipper(const std::vector<Group>& layer, bool traps)
{
    const double r = kSize * 0.5 - 4.0;
    long pieces = 0;
    for (const Group& g : layer) {
        ClipperLib::Paths group;
        auto add = [&](const Ring& ring) {
            ClipperLib::Path p;
            for (const SYS_Point& q : ring) p.push_back({q.x, q.y});
            group.push_back(p);
        };
        add(g.outline);
        for (const Ring& v : g.voids) add(v);
        const ClipperLib::Paths morph = traps ? Offset(Offset(group, r), -r) : Offset(Offset(group, -r), r);
        ClipperLib::Clipper c;
        c.AddPaths(traps ? morph : group, ClipperLib::ptSubject, true);
        c.AddPaths(traps ? group : morph, ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        for (const ClipperLib::Path& p : out) pieces += ClipperLib::Area(p) > 1e6 ? 1 : 0;
    }
    return std::to_string(pieces) + (traps ? " closing pieces (unfiltered)" : " opening pieces (unfiltered)");
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    const long sample = argc > 2 ? std::atol(argv[2]) : 500;
    const std::vector<Group> layer = MakeLayer(count);
    std::printf("%ld copper groups (pads with notches, spurs and voids), size 5 mils, angle 45 degrees\n", count);
    // Clipper takes each group on its own, so its time grows with the groups: it runs on the first
    // `sample` of them and its time is scaled to the whole layer.
    const std::vector<Group> some(layer.begin(), layer.begin() + std::min<long>(std::max<long>(sample, 1), count));
    const double scale = double(count) / double(some.size());
    const BenchFigures traps = BenchRunChild("acid traps", [&] { return RunEngine(layer, true); });
    const BenchFigures clipTraps = BenchRunChild("clipper closing (sample)", [&] { return RunClipper(some, true); });
    const BenchFigures slivers = BenchRunChild("slivers", [&] { return RunEngine(layer, false); });
    const BenchFigures clipSlivers = BenchRunChild("clipper opening (sample)", [&] { return RunClipper(some, false); });
    std::printf("clipper scaled from %zu to %ld groups: closing %.2f s, opening %.2f s\n", some.size(), count,
                clipTraps.wall * scale, clipSlivers.wall * scale);
    if (clipTraps.wall > 0 && clipSlivers.wall > 0)
        std::printf("clipper's time over ours: acid traps %.1fx, slivers %.1fx\n", clipTraps.wall * scale / traps.wall,
                    clipSlivers.wall * scale / slivers.wall);
    return 0;
}
