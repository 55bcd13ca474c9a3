// KiCad's board outlines for the mill tests (kicad_outline.h).
#include "support/kicad_outline.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "ncdata/nc_data.h"
#include "support/test_paths.h"

namespace {

bool same(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

// Halves towards zero, so 3 gives 1 and -3 gives -1. Ends equal in nanometres stay equal here,
// which the exact comparison in same() relies on.
GeomPoint half(long long x, long long y) { return {int32_t(x / 2), int32_t(y / 2)}; }

} // namespace

std::string Kicad_DemoBoard(const std::string& name) { return "/usr/share/kicad/demos/" + name + ".kicad_pcb"; }

std::vector<KicadEdge> Kicad_Outline(const std::string& board, bool* ran)
{
    std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-outline.py") + "' '" + board + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::vector<KicadEdge> edges;
    *ran = false;
    if (!pipe)
        return edges;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        char kind = 0;
        long long v[6];
        if (!(in >> kind >> v[0] >> v[1] >> v[2] >> v[3]))
            continue;
        // A line edge carries its two ends; an arc carries its centre first, then its start and
        // end, so it needs six numbers.
        if (kind == 'L')
            edges.push_back({false, half(v[0], v[1]), half(v[2], v[3]), {}});
        else if (kind == 'A' && in >> v[4] >> v[5])
            edges.push_back({true, half(v[2], v[3]), half(v[4], v[5]), half(v[0], v[1])});
    }
    *ran = pclose(pipe) == 0;
    return edges;
}

std::vector<KicadVertex> Kicad_OuterLoop(std::vector<KicadEdge> edges)
{
    std::vector<KicadVertex> loop;
    int start = -1;
    // Picks the straight edge reaching furthest left. Arcs are passed over because the loop starts
    // at the mean of the edge's ends, which lies on the edge only when it is straight.
    for (int i = 0; i < int(edges.size()); ++i)
        if (!edges[i].arc &&
            (start < 0 || std::min(edges[i].a.x, edges[i].b.x) < std::min(edges[start].a.x, edges[start].b.x)))
            start = i;
    if (start < 0)
        return loop;
    std::swap(edges[0], edges[start]);
    const GeomPoint first = edges[0].a;
    // Summed in 64 bits, as two 32-bit coordinates can overflow.
    const GeomPoint mid {int32_t((int64_t(first.x) + edges[0].b.x) / 2), int32_t((int64_t(first.y) + edges[0].b.y) / 2)};
    loop.push_back({mid});
    GeomPoint at = edges[0].b;
    std::vector<bool> used(edges.size(), false);
    used[0] = true;
    // Each pass takes the first unused edge with an end at the current point and moves to its
    // other end, until the walk is back at the start or no edge fits.
    for (bool found = true; found && !same(at, first);) {
        found = false;
        for (size_t i = 0; i < edges.size() && !found; ++i) {
            const KicadEdge& e = edges[i];
            if (used[i] || !(same(e.a, at) || same(e.b, at)))
                continue;
            const bool forward = same(e.a, at);
            // A vertex describes the edge that leaves it. Arcs are stored counter-clockwise from a
            // to b, so one entered at b is walked clockwise.
            loop.push_back({at, e.arc, e.c, e.arc && !forward});
            at = forward ? e.b : e.a;
            used[i] = found = true;
        }
    }
    if (!same(at, first))
        return {};
    // With a first edge from (0,0) to (0,10) of a square, the loop is (0,5), (0,10), (10,10),
    // (10,0), (0,0), (0,5).
    loop.push_back({first});
    loop.push_back({mid});
    return loop;
}

std::vector<KicadVertex> Kicad_DemoOuterLoop(const std::string& name, std::string* skip)
{
    skip->clear();
    const std::string board = Kicad_DemoBoard(name);
    if (!std::filesystem::exists(board)) {
        *skip = "KiCad's demo boards are not installed";
        return {};
    }
    bool ran = false;
    std::vector<KicadVertex> loop = Kicad_OuterLoop(Kicad_Outline(board, &ran));
    if (!ran)
        *skip = "KiCad's pcbnew module is not installed";
    return loop;
}

std::string Kicad_DemoShortName(const std::string& name)
{
    // Without a slash find gives npos, and adding 1 wraps to 0, so the whole name is kept.
    const std::string n = name.substr(name.find('/') + 1);
    return n == "ecc83-pp" ? std::string("ecc83") : n;
}

double Kicad_LoopTurn(const std::vector<KicadVertex>& loop)
{
    double s = 0;
    // The loop repeats its first vertex at the end, so no wrap is needed. Arcs count as their
    // chords.
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        s += double(loop[i].p.x) * loop[i + 1].p.y - double(loop[i + 1].p.x) * loop[i].p.y;
    return s;
}

void Kicad_AddLoop(NcElement* path, const std::vector<KicadVertex>& loop)
{
    for (const KicadVertex& v : loop) {
        if (v.arc)
            Nc_AddArcPoint(path, v.p.x, v.p.y, v.c.x, v.c.y, v.cw ? 1 : 0);
        else
            Nc_AddPoint(path, kNcPoint, v.p.x, v.p.y);
    }
}
