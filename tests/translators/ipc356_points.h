#pragma once
// The nets and test points an IPC-D-356 file gives through our reader: the board-coordinate
// netlist it writes, read in mils to a tenth, as whole tenths of a mil.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "journal/undo_journal.h"
#include "model/units.h"
#include "model/workspace.h"
#include "translators/ipc356_read.h"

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

} // namespace ipc356_points
