#pragma once
// The nets and test points an IPC-D-356 file gives through our reader: the board-coordinate
// netlist it writes, read in mils to a tenth, as whole tenths of a mil.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "journal/undo_journal.h"
#include "model/list.h"
#include "model/net.h"
#include "model/units.h"
#include "model/workspace.h"
#include "translators/ipc356_read.h"
#include "translators/ipc356_write.h"

namespace ipc356_points {

using Point = std::pair<long, long>; // tenths of a mil
using Nets = std::map<std::string, std::vector<Point>>;

// The coordinate netlist our reader wrote, in mils with one decimal.
inline Nets parseCoordinates(const std::string& text)
{
    Nets nets;
    std::istringstream in(text);
    std::string line;
    std::string net;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '%')
            continue;
        size_t at = line.find_first_not_of(' ');
        if (at == 1) {
            size_t end = line.find(' ', 1);
            net = line.substr(1, end - 1);
            at = end;
        }
        for (size_t open = line.find('(', at); open != std::string::npos; open = line.find('(', open + 1)) {
            double x = 0;
            double y = 0;
            if (std::sscanf(line.c_str() + open, "(%lf:%lf)", &x, &y) == 2)
                nets[net].push_back({std::lround(x * 10), std::lround(y * 10)});
        }
    }
    return nets;
}

// Reads the file with a workspace of its own in mils; the reader's result in `result`.
inline Nets read(const std::string& path, int* result)
{
    WsSettings settings{};
    settings.unit = kUnitsMil;
    settings.precision = 10;
    Workspace w{};
    w.settings = &settings;
    FILE* in = std::fopen(path.c_str(), "rb");
    FILE* out = std::tmpfile();
    *result = in && out ? Ipc356_ReadNetlist(&w, in, nullptr, out) : -1;
    if (in)
        std::fclose(in);
    std::string text;
    if (out) {
        std::rewind(out);
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(out);
    }
    Undo_FreeState(&w);
    return parseCoordinates(text);
}

// The points of an IPC-D-356 text's test records (317, 327) by the net name of their records
// (unconnected ones left out): a sign column, then six digits, for x in column 43, y in 51.
inline Nets recordPoints(const std::string& text)
{
    Nets nets;
    std::istringstream in(text);
    std::string line;
    auto position = [](const std::string& l, size_t sign) {
        const long v = std::atol(l.substr(sign, 6).c_str());
        return l[sign - 1] == '-' ? -v : v;
    };
    while (std::getline(in, line)) {
        if (line.size() < 57 || (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0))
            continue;
        std::string net = line.substr(3, 14);
        net.erase(net.find_last_not_of(' ') + 1);
        net.erase(0, net.find_first_not_of(' '));
        if (!net.empty() && net != "N/C")
            nets[net].push_back({position(line, 43), position(line, 51)});
    }
    return nets;
}

// Our IPC-D-356 export of the design, read back by our reader, gives every net of the export by
// a name of the design (a long one whole, through its alias record) with its records' points.
inline void expectExportReadsBack(Workspace* w, const std::string& folder)
{
    std::string exported;
    ASSERT_EQ(Ipc356_ExportNetlist(w, &exported, 0, 0, 0, "", 2), 0);
    const std::string path = folder + "/ours.d356";
    std::ofstream(path, std::ios::binary) << exported;
    int result = 0;
    const Nets readBack = read(path, &result);
    const Nets byRecordName = recordPoints(exported);
    if (byRecordName.empty()) { // a board without nets
        EXPECT_EQ(result, kIpc356NoData);
        return;
    }
    ASSERT_EQ(result, kIpc356Written);
    std::multiset<std::vector<Point>> recorded, readPoints;
    for (auto [name, points] : byRecordName) {
        std::sort(points.begin(), points.end());
        recorded.insert(points);
    }
    std::set<std::string> designNames;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        designNames.insert(n->name);
    for (auto [name, points] : readBack) {
        std::sort(points.begin(), points.end());
        readPoints.insert(points);
        EXPECT_TRUE(designNames.count(name)) << "read back as " << name << ", a name the board has not";
    }
    EXPECT_EQ(readBack.size(), byRecordName.size());
    EXPECT_TRUE(readPoints == recorded) << "the nets read back hold other points than their records";
}

} // namespace ipc356_points
