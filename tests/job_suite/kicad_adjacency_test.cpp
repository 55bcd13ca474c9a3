// The net adjacency of the Probot job on a KiCad demo board against brute force: the board's job
// (tools/kicad-job.py) read into one design by a batch run of the headless workstation, test
// points created on its pads, the job exported with adjacency distances of 25 and 40 mil; then every pair
// of the job's nets is measured here on KiCad's own copper of those nets (tools/kicad-netcopper.py)
// with Clipper: one net's copper grown by a distance and cut with the other's. A pair closer than
// the distance less half a mil must be listed as adjacent, a pair farther than the distance and
// half a mil must not be (between the two, KiCad's outlines of round pads and our Gerber shapes
// may fall either side). A pad KiCad gives no net is passed over, and a KiCad net that is several
// nets here (a zone's islands) is listed when any of its nets is. Skipped without KiCad, its demos
// or gerbv. The job's RAID files are checked on the same copper: each flash and segment of a net
// lies on KiCad's copper of that net.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <clipper.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "job_suite/kicad_job_files.h"
#include "support/gerber_suite_files.h"
#include "support/kicad_demos.h"

namespace {

using kicadjob::quoted;
using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr int kSkipCode = 77;
constexpr cInt kNmPerMil = 25400;
constexpr cInt kBand = kNmPerMil / 2;
constexpr int kDistancesMil[] = {25, 40};

// Test points on every kind of pad of both sides, the rest of the configuration as it starts.
const char* const kRule = "*TESTFIXTURE_RULE\n*TESTPT_GENFILTER\nTESTPT_GENFILTER3 0 0 0 1 0 1 0\n"
                          "*END_TESTPT_GENFILTER\n*TESTPT_FILTERS\nTESTPT_FILTER1 1 1 1 0 \"\" \"\" \"\"\n"
                          "TESTPT_FILTER1 2 1 1 0 \"\" \"\" \"\"\nTESTPT_FILTER1 3 1 1 0 \"\" \"\" \"\"\n"
                          "TESTPT_FILTER1 4 1 1 0 \"\" \"\" \"\"\n*END_TESTPT_FILTERS\n*END_TESTFIXTURE_RULE\n";

// KiCad's copper of one net: per copper layer, the outlines united.
struct NetCopper {
    std::map<int, Paths> layers;
};

void addTrack(Paths* into, cInt x1, cInt y1, cInt x2, cInt y2, cInt width)
{
    ClipperLib::ClipperOffset o(2.0, 100.0);
    o.AddPath(Path{{x1, y1}, {x2, y2}}, ClipperLib::jtRound, ClipperLib::etOpenRound);
    Paths grown;
    o.Execute(grown, double(width) / 2);
    into->insert(into->end(), grown.begin(), grown.end());
}

std::map<std::string, NetCopper> readNetCopper(const std::string& text)
{
    std::map<std::string, NetCopper> nets;
    NetCopper* net = nullptr;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "N") {
            std::string name;
            s >> name;
            net = &nets[name];
        } else if (net && (tag == "L" || tag == "H")) {
            int layer;
            s >> layer;
            Path p;
            for (cInt x, y; s >> x >> y;)
                p.push_back({x, y});
            // Outlines counter-clockwise, holes clockwise: the non-zero union leaves the holes out.
            if (ClipperLib::Orientation(p) != (tag == "L"))
                ClipperLib::ReversePath(p);
            net->layers[layer].push_back(p);
        } else if (net && tag == "S") {
            int layer;
            cInt x1, y1, x2, y2, width;
            s >> layer >> x1 >> y1 >> x2 >> y2 >> width;
            addTrack(&net->layers[layer], x1, y1, x2, y2, width);
        }
    }
    for (auto& [name, n] : nets)
        for (auto& [layer, paths] : n.layers) {
            ClipperLib::Clipper c;
            c.AddPaths(paths, ClipperLib::ptSubject, true);
            c.Execute(ClipperLib::ctUnion, paths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        }
    return nets;
}

ClipperLib::IntRect boundsOf(const Paths& paths, cInt grow)
{
    ClipperLib::IntRect r{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const Path& p : paths)
        for (const ClipperLib::IntPoint& q : p) {
            r.left = std::min(r.left, q.X), r.right = std::max(r.right, q.X);
            r.top = std::min(r.top, q.Y), r.bottom = std::max(r.bottom, q.Y);
        }
    return {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

bool boundsMeet(const ClipperLib::IntRect& a, const ClipperLib::IntRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// One net's copper on each layer grown by a distance, made once for all the pairs it is in.
struct Grown {
    std::map<int, Paths> layers;
};

Grown grow(const NetCopper& n, cInt distance)
{
    Grown g;
    for (const auto& [layer, paths] : n.layers) {
        ClipperLib::ClipperOffset o(2.0, 100.0);
        o.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        o.Execute(g.layers[layer], double(distance));
    }
    return g;
}

// Whether the grown copper of one net meets the copper of the other on a layer they share.
bool meets(const Grown& a, const NetCopper& b)
{
    for (const auto& [layer, grown] : a.layers) {
        auto other = b.layers.find(layer);
        if (other == b.layers.end() || grown.empty() || other->second.empty() ||
            !boundsMeet(boundsOf(grown, 0), boundsOf(other->second, 0)))
            continue;
        ClipperLib::Clipper c;
        Paths cut;
        c.AddPaths(grown, ClipperLib::ptSubject, true);
        c.AddPaths(other->second, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctIntersection, cut, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double area = 0;
        for (const Path& p : cut)
            area += std::fabs(ClipperLib::Area(p));
        if (area > 0)
            return true;
    }
    return false;
}

struct Job {
    std::vector<std::pair<cInt, cInt>> points; // nanometres
    std::vector<int> sides;                    // of each point: 1 top, 2 bottom, 3 through
    std::vector<std::vector<int>> nets;        // point indexes of each net
    std::set<std::pair<int, int>> adjacent;
};

Job readJob(const std::string& stem)
{
    Job job;
    std::ifstream hls(stem + ".hls");
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(hls, line);
    for (long x, y, z; hls >> x >> y >> z;)
        job.points.push_back({cInt(x) * kNmPerMil / 100, cInt(y) * kNmPerMil / 100});
    std::ifstream sde(stem + ".sde");
    for (int side; sde >> side;)
        job.sides.push_back(side);
    std::ifstream net(stem + ".net");
    int nets = 0, points = 0;
    net >> nets >> points;
    std::vector<int> indexes(size_t(points) + 1);
    for (int& i : indexes)
        net >> i;
    for (int n = 0; n <= nets; ++n) {
        std::string name;
        int count = 0, offset = 0;
        net >> name >> count >> offset;
        job.nets.emplace_back(indexes.begin() + offset, indexes.begin() + offset + count + 1);
    }
    std::ifstream adj(stem + ".adj");
    int first = 0;
    adj >> first;
    for (int i; adj >> i;)
        for (int j; adj >> j && j != -1;)
            job.adjacent.insert({i, j});
    return job;
}

constexpr int kKicadTop = 0; // F.Cu
constexpr int kKicadBottom = 31; // B.Cu

// The KiCad net whose copper holds the point on the side the job gives it (a test point may stand
// off its pad's centre, on its copper); "" when none. Only the point's own side counts: under a
// surface pad an inner plane of another net covers the same place.
std::string netAt(const std::map<std::string, NetCopper>& copper, const Job& job, int point)
{
    const auto& at = job.points[size_t(point)];
    const int side = size_t(point) < job.sides.size() ? job.sides[size_t(point)] : 3;
    const ClipperLib::IntPoint p{at.first, at.second};
    for (const auto& [name, n] : copper)
        for (const auto& [layer, paths] : n.layers) {
            if (!((side != 2 && layer == kKicadTop) || (side != 1 && layer == kKicadBottom)))
                continue;
            int winding = 0; // united: outlines counter-clockwise, holes clockwise
            for (const Path& path : paths)
                if (ClipperLib::PointInPolygon(p, path) != 0)
                    winding += ClipperLib::Orientation(path) ? 1 : -1;
            if (winding > 0)
                return name;
        }
    return "";
}

// The job's adjacent pairs against the copper's: every pair of the job's nets that lie on KiCad
// nets (a net of a pad KiCad names no net is passed over).
void compare(const std::map<std::string, NetCopper>& copper, const Job& job, cInt distance)
{
    ASSERT_EQ(job.sides.size(), job.points.size()) << "every point has its side";
    std::vector<std::string> names;
    int unmapped = 0;
    for (const std::vector<int>& points : job.nets) {
        names.push_back(netAt(copper, job, points.front()));
        unmapped += names.back().empty() ? 1 : 0;
        if (names.back().empty() && std::getenv("KICAD_ADJ_DEBUG"))
            printf("unmapped %lld %lld\n", static_cast<long long>(job.points[size_t(points.front())].first),
                   static_cast<long long>(job.points[size_t(points.front())].second));
    }
    ASSERT_GT(names.size() - size_t(unmapped), 5u);
    if (std::getenv("KICAD_ADJ_DEBUG")) {
        // Nets here whose test points lie on more than one KiCad net: the extraction joined them.
        int joined = 0;
        for (const std::vector<int>& points : job.nets) {
            std::set<std::string> on;
            for (int p : points)
                if (std::string n = netAt(copper, job, p); !n.empty())
                    on.insert(n);
            joined += on.size() > 1 ? 1 : 0;
        }
        printf("[kicad-adjacency] %d nets here lie on more than one KiCad net\n", joined);
    }
    std::map<std::string, Grown> inner, outer;
    for (const std::string& name : names)
        if (!name.empty() && !inner.count(name)) {
            inner[name] = grow(copper.at(name), distance - kBand);
            outer[name] = grow(copper.at(name), distance + kBand);
        }
    // A KiCad net may be several nets here (islands of a zone): the job lists a pair of KiCad nets
    // when it lists any pair of their nets.
    std::set<std::pair<std::string, std::string>> listed;
    for (const auto& [i, j] : job.adjacent)
        if (!names[size_t(i)].empty() && !names[size_t(j)].empty())
            listed.insert(std::minmax(names[size_t(i)], names[size_t(j)]));
    int close = 0, far = 0, between = 0;
    for (auto a = inner.begin(); a != inner.end(); ++a)
        for (auto b = std::next(a); b != inner.end(); ++b) {
            const NetCopper& other = copper.at(b->first);
            const bool isListed = listed.count({a->first, b->first}) != 0;
            if (std::getenv("KICAD_ADJ_DEBUG") && meets(a->second, other) != isListed) {
                cInt lo = 0, hi = distance + kBand;
                while (hi - lo > 1000) {
                    const cInt mid = (lo + hi) / 2;
                    (meets(grow(copper.at(a->first), mid), other) ? hi : lo) = mid;
                }
                printf("mismatch %s %s listed %d distance %.2f mil\n", a->first.c_str(), b->first.c_str(), int(isListed),
                       double(hi) / kNmPerMil);
            }
            if (meets(a->second, other)) {
                ++close;
                EXPECT_TRUE(isListed) << a->first << " and " << b->first << " are closer than the distance";
            } else if (!meets(outer[a->first], other)) {
                ++far;
                EXPECT_FALSE(isListed) << a->first << " and " << b->first << " are farther than the distance";
            } else {
                ++between;
            }
        }
    printf("[kicad-adjacency] %lld mil: %zu nets (%d on no KiCad net), %zu adjacent pairs listed; %d closer, %d "
           "farther, %d within half a mil\n",
           static_cast<long long>(distance / kNmPerMil), job.nets.size(), unmapped, job.adjacent.size(), close, far,
           between);
    EXPECT_GT(close, 0);
    EXPECT_GT(far, 0);
}

// Whether the point lies on the net's copper of the layer.
bool onCopper(const NetCopper& net, int layer, cInt x, cInt y)
{
    auto found = net.layers.find(layer);
    if (found == net.layers.end())
        return false;
    int winding = 0;
    for (const Path& path : found->second)
        if (ClipperLib::PointInPolygon(ClipperLib::IntPoint{x, y}, path) != 0)
            winding += ClipperLib::Orientation(path) ? 1 : -1;
    return winding > 0;
}

// The RAID layer files of a two-layer board: every flash and both ends of every segment lie on
// KiCad's copper of the net the line names, on that file's layer (1 top, 2 bottom); the drill
// file lists every plated hole.
void checkRaid(const std::map<std::string, NetCopper>& copper, const Job& job, const std::string& stem,
               int platedHoles)
{
    std::vector<std::string> names;
    for (const std::vector<int>& points : job.nets)
        names.push_back(netAt(copper, job, points.front()));
    // The job numbers the top layer 1, the inner layers 2 on in their stack order and the bottom
    // layer last; KiCad's inner layers are 1 on, its bottom 31.
    std::vector<std::pair<std::string, int>> files{{".1", kKicadTop}};
    int count = 1;
    while (std::ifstream(stem + "." + std::to_string(count + 1)).good())
        ++count;
    ASSERT_GE(count, 2) << "a top and a bottom layer";
    for (int k = 2; k < count; ++k)
        files.push_back({"." + std::to_string(k), k - 1});
    files.push_back({"." + std::to_string(count), kKicadBottom});
    int flashes = 0, segments = 0;
    for (const auto& [ext, layer] : files) {
        std::ifstream in(stem + ext);
        ASSERT_TRUE(in.good()) << ext;
        for (std::string line; std::getline(in, line);) {
            std::istringstream s(line);
            char tag = 0;
            int dcode = 0, net = -1;
            double x1, y1, x2, y2;
            ASSERT_TRUE(s >> tag >> dcode >> net >> x1 >> y1 >> x2 >> y2) << line;
            ASSERT_GE(net, 0);
            ASSERT_LT(size_t(net), names.size());
            if (names[size_t(net)].empty())
                continue;
            const NetCopper& n = copper.at(names[size_t(net)]);
            (tag == 'F' ? flashes : segments) += 1;
            EXPECT_TRUE(onCopper(n, layer, cInt(std::llround(x1 * kNmPerMil)), cInt(std::llround(y1 * kNmPerMil))))
                << ext << ": " << line << " is off " << names[size_t(net)];
            EXPECT_TRUE(onCopper(n, layer, cInt(std::llround(x2 * kNmPerMil)), cInt(std::llround(y2 * kNmPerMil))))
                << ext << ": " << line << " is off " << names[size_t(net)];
        }
    }
    std::ifstream dl(stem + ".dl");
    int hits = 0;
    for (std::string line; std::getline(dl, line);)
        hits += line.rfind("F ", 0) == 0 ? 1 : 0;
    printf("[kicad-adjacency] RAID: %d flashes and %d segments on their nets' copper, %d drill hits\n", flashes,
           segments, hits);
    EXPECT_GT(flashes, 10);
    EXPECT_GT(segments, 10);
    EXPECT_EQ(hits, platedHoles);
}

// The plated holes of KiCad's drill file: its coordinate lines.
int platedHoles(const kicadjob::Job& job)
{
    for (const kicadjob::JobFile& f : job.files)
        if (f.drill && f.path.find("-PTH.drl") != std::string::npos) {
            std::ifstream in(f.path);
            int n = 0;
            for (std::string line; std::getline(in, line);)
                n += !line.empty() && line[0] == 'X' ? 1 : 0;
            return n;
        }
    return 0;
}

class KicadAdjacency : public testing::TestWithParam<const char*> {
protected:
    TempDir dir_;
    kicadjob::Job job_;
};

TEST_P(KicadAdjacency, AdjacentNetsAreThoseWhoseCopperComesCloserThanTheDistance)
{
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam();
    if (!kicadjob::writeJob(board, dir_, &job_))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    std::ofstream(dir_.file("rule.cfg")) << "Trazel_Test_Fixture_Configuration_File\nver1.0\n" << kRule;
    std::string exports;
    for (int mil : kDistancesMil)
        exports += "flyprobe_probotout@ " + std::to_string(mil) + ",0,0," + quoted(dir_.file("probot" + std::to_string(mil))) + "\n";
    exports += "flyprobe_setraid@ 1\nflyprobe_probotout2@ " + quoted(dir_.file("raid")) + "\n";
    std::ofstream(dir_.file("fp.mac")) << kicadjob::importMacro(job_) << "bn_readconfig@ " << quoted(dir_.file("rule.cfg"))
                                       << "\ntestpt_startcreatefil@\ntestpt_create@\ntestpt_endcreatefil@\n" << exports;
    ASSERT_EQ(gerbv::runKeepingErrors({Test_BinPath("/trazel32"), "-headless", "-M", dir_.file("fp.mac")}, dir_,
                                      dir_.file("fp.txt")),
              0)
        << kicad::readText(dir_.file("fp.txt"));
    ASSERT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-netcopper.py"), board}, dir_), 0);
    const std::map<std::string, NetCopper> copper = readNetCopper(kicad::readText(dir_.file("stdout.txt")));
    for (int mil : kDistancesMil)
        compare(copper, readJob(dir_.file("probot" + std::to_string(mil))), mil * kNmPerMil);
    checkRaid(copper, readJob(dir_.file("raid")), dir_.file("raid"), platedHoles(job_));
    // KICAD_ADJ_KEEP=<folder>: the job, the macro and the exports kept there to look into.
    if (const char* keep = std::getenv("KICAD_ADJ_KEEP"))
        std::filesystem::copy(dir_.path(), keep, std::filesystem::copy_options::recursive);
}

// The video board agrees too (its 6,311 close pairs at 25 and 40 mil all listed, every RAID flash
// and segment on its net's copper), but takes three and a half minutes under the sanitizers: run
// it with --gtest_also_run_disabled_tests. KICAD_ADJ_DEBUG=1 prints each disagreeing pair with its
// distance.
INSTANTIATE_TEST_SUITE_P(Demos, KicadAdjacency, testing::Values("ecc83/ecc83-pp_v2.kicad_pcb"));
INSTANTIATE_TEST_SUITE_P(DISABLED_Demos, KicadAdjacency, testing::Values("video/video.kicad_pcb"));

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[kicad-adjacency] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    Mem_Init();
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
