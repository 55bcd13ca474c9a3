// Acid traps on real copper: the copper layers of KiCad's demo boards, as KiCad's own Python
// module shapes their pads, tracks, vias and zone fills (tools/kicad-copper.py), united by the
// engine. With the length and corner filters off, each group's acid-trap pieces are Clipper's
// closing of that group less the group, grown by the check's trap offset and shrunk back by its
// second one (20 units more). Skips without KiCad's demo boards or its module. (The video board's
// top copper takes minutes under the sanitizers: left out.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check_oracle.h"
#include "kicad_copper_list.h"

namespace {

// A result as Clipper's path: its arcs as chords within the oracle's tolerance.
Path chorded(const SasGeom& g)
{
    Path q;
    for (size_t i = 0; i < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        q.push_back({c.p.x, c.p.y});
        if (!c.arc || i + 1 >= g.corners.size()) continue;
        const SYS_Point& e = g.corners[i + 1].p;
        const double R = std::fabs(double(c.radius));
        const double a0 = std::atan2(double(c.p.y) - c.centre.y, double(c.p.x) - c.centre.x);
        double sweep = std::atan2(double(e.y) - c.centre.y, double(e.x) - c.centre.x) - a0;
        if (c.radius > 0 && sweep <= 0) sweep += 2 * kCheckPi;
        if (c.radius < 0 && sweep >= 0) sweep -= 2 * kCheckPi;
        const double step = R > kArcTolerance ? 2 * std::acos(1 - kArcTolerance / R) : kCheckPi / 2;
        const int n = std::max(1, int(std::ceil(std::fabs(sweep) / step)));
        for (int k = 1; k < n; ++k)
            q.push_back({ClipperLib::cInt(std::llround(c.centre.x + R * std::cos(a0 + sweep * k / n))),
                         ClipperLib::cInt(std::llround(c.centre.y + R * std::sin(a0 + sweep * k / n)))});
    }
    if (q.size() > 1 && q.front() == q.back()) q.pop_back();
    return q;
}

class AcidTrapsOnKicadCopper : public AreaDbTest, public ::testing::WithParamInterface<KicadLayer> {};

TEST_P(AcidTrapsOnKicadCopper, AreasAndPiecesAreTheClosingsOfEachGroup)
{
    std::string skip;
    DBD_GeomHdr* shapes = Kicad_CopperList(GetParam(), &skip);
    if (!shapes) GTEST_SKIP() << skip;
    ListCheck check;
    DBD_GeomHdr* nothing = nullptr;
    DBD_GeomHdr* copper = check.Merge(&shapes, &nothing);
    ASSERT_NE(copper, nullptr);
    check.copper = [copper] {
        DBD_GeomHdr* head = nullptr;
        for (DBD_GeomHdr* g = copper; g; g = SGU_ListNext(g)) head = SGU_ListAppend(head, g->Copy(nullptr));
        return head;
    };
    check.LenRatio = 0;
    check.FindAcidTraps(1, nullptr, kOracleSize, 0);
    ASSERT_EQ(check.TrapOffset2, check.TrapOffset + 20);
    // The oracle's pieces by group; ours as chords.
    Paths oracle, ours;
    int groups = 0;
    for (const Paths& group : groupsOf(copper)) {
        ++groups;
        for (const Path& q : difference(offset(offset(group, check.TrapOffset), -check.TrapOffset2), group))
            oracle.push_back(q);
    }
    for (const SasGeom& g : check.results) ours.push_back(chorded(g));
    // The same closing: the areas agree to a ten-thousandth and the pieces one by one, down to a
    // hundredth of a square mil. Only crumbs below that, where the arcs' chords decide whether a
    // fill thinner than a few units is left, differ in number. (Closed back by the trap offset
    // alone, Clipper also keeps the fills thinner than those 20 units, and the counts of small
    // pieces then differ by up to a fifth.)
    const Pieces o = measure(oracle), u = measure(ours);
    EXPECT_GT(o.area, 0) << groups << " groups";
    EXPECT_NEAR(u.area, o.area, 1e-4 * o.area);
    auto over = [](const Paths& pieces, double squareMils) {
        int n = 0;
        for (const Path& q : pieces) n += ClipperLib::Area(q) > squareMils * kMil * kMil ? 1 : 0;
        return n;
    };
    for (double squareMils : {0.01, 1.0, 10.0})
        EXPECT_EQ(over(ours, squareMils), over(oracle, squareMils)) << "pieces over " << squareMils << " square mil";
    SGU_ListDelete(copper);
    EXPECT_EQ(TempCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, AcidTrapsOnKicadCopper,
                         ::testing::Values(KicadLayer{"pic_programmer/pic_programmer", "F.Cu"},
                                           KicadLayer{"pic_programmer/pic_programmer", "B.Cu"},
                                           KicadLayer{"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213", "B.Cu"}),
                         Kicad_LayerName);

} // namespace
