// The IPC-D-356 netlists KiCad 6 writes for its demo boards (tools/kicad-ipc356.py), read by our
// reader: the nets and their test points are those pcbnew reports. Skipped without KiCad.
//
// KiCad's documented differences in naming: a net name longer than 14 characters keeps its last
// 14 characters in capitals, and names that then collide get "#n" appended; pads are written at
// their anchor, and the netlist's coordinates are tenths of a mil from the auxiliary origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/units.h"
#include "model/workspace.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/ipc356_points.h"
#include "translators/ipc356_read.h"

namespace {

using ipc356_points::Nets;
using ipc356_points::Point;

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// pcbnew's vias and pads with nets: full net name, tab, x, tab, y.
Nets parsePoints(const std::string& path, std::map<std::string, std::string>* shortNames)
{
    Nets nets;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find('\t');
        size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        std::string name = line.substr(0, a);
        nets[name].push_back({std::atol(line.c_str() + a + 1), std::atol(line.c_str() + b + 1)});
        std::string u = upper(name);
        (*shortNames)[name] = u.size() > 14 ? u.substr(u.size() - 14) : u;
    }
    return nets;
}

std::multiset<std::vector<Point>> partition(Nets nets)
{
    std::multiset<std::vector<Point>> out;
    for (auto& [name, points] : nets) {
        std::sort(points.begin(), points.end());
        out.insert(points);
    }
    return out;
}

class Ipc356Kicad : public ::testing::TestWithParam<std::string> {};

TEST_P(Ipc356Kicad, NetsAndTestPointsArePcbnews)
{
    TempDir dir;
    const std::string d356 = dir.file("board.d356");
    const std::string points = dir.file("board.points");
    const std::string command = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-ipc356.py") + "' '" +
                                GetParam() + "' '" + d356 + "' '" + points + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    std::map<std::string, std::string> shortNames;
    Nets expected = parsePoints(points, &shortNames);

    int result = 0;
    Nets imported = ipc356_points::read(d356, &result);
    if (expected.empty()) {
        EXPECT_EQ(result, kIpc356NoData);
        return;
    }
    ASSERT_EQ(result, kIpc356Written);
    EXPECT_EQ(partition(imported), partition(expected));

    // Every net has the name KiCad gave it (the net of pcbnew with the same points; boards may
    // put pads of different nets at one place).
    std::multimap<std::vector<Point>, std::string> byPoints;
    for (auto [name, pts] : expected) {
        std::sort(pts.begin(), pts.end());
        byPoints.emplace(pts, shortNames[name]);
    }
    for (auto [name, pts] : imported) {
        std::sort(pts.begin(), pts.end());
        if (name.find('#') != std::string::npos)
            continue;
        auto [first, last] = byPoints.equal_range(pts);
        bool named = false;
        for (auto i = first; i != last; ++i)
            named = named || i->second == upper(name);
        EXPECT_TRUE(named) << name;
    }
}

std::vector<std::string> boards()
{
    std::vector<std::string> out;
    for (const auto& b : kicad::demoBoards())
        out.push_back(b.string());
    if (out.empty())
        out.push_back("no-kicad-demos");
    return out;
}

INSTANTIATE_TEST_SUITE_P(Demos, Ipc356Kicad, ::testing::ValuesIn(boards()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return kicad::nameOf(info.param.substr(info.param.rfind('/') + 1));
                         });

} // namespace
