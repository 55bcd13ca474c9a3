#pragma once
// KiCad's GenCAD export of a board (tools/kicad-gencad.py drives KiCad's board editor to write it)
// and what pcbnew's Python module reports of the same board beside it, for the GenCAD peer tests.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/kicad_demos.h"
#include "support/test_paths.h"

namespace kicad {

constexpr double kUnitsPerNm = 12700.0 / 25400.0; // 12,700 units a mil, 25,400 nm a mil

struct GencadPin {
    std::string refdes, pad, net, shape;
    int64_t x, y;       // nm, y upwards
    std::string copper; // "top", "bottom", "both" or "none"
    size_t component;   // its footprint in GencadBoard::placed
};

struct GencadComponent {
    std::string refdes;
    int64_t x, y;     // nm, y upwards
    std::string side; // "top" or "bottom"
    double rotation;  // degrees, [0, 360), as KiCad's position file gives it
};

struct GencadBoard {
    std::map<std::string, GencadComponent> components; // by refdes (the last of a refdes)
    std::vector<GencadComponent> placed;               // every footprint, in board order
    std::vector<GencadPin> pins;
    std::vector<std::pair<int64_t, int64_t>> vias;
};

inline GencadBoard readGencadReport(const std::string& path)
{
    GencadBoard b;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "component") {
            GencadComponent c {};
            s >> c.refdes >> c.x >> c.y >> c.side >> c.rotation;
            b.components[c.refdes] = c;
            b.placed.push_back(c);
        } else if (kind == "pin") {
            GencadPin p;
            s >> p.refdes >> p.pad >> p.net >> p.x >> p.y >> p.shape >> p.copper;
            p.component = b.placed.empty() ? 0 : b.placed.size() - 1;
            b.pins.push_back(p);
        } else if (kind == "via") {
            std::string net;
            int64_t x = 0, y = 0;
            s >> net >> x >> y;
            b.vias.push_back({x, y});
        }
    }
    return b;
}

// How far (nm) a GenCAD place of KiCad's may lie from pcbnew's: KiCad writes numbers with six
// significant digits, so within half a unit of the sixth digit (5e-5 inch from 10 inches on), and
// a pin's offset within a few millionths of an inch.
inline double gencadTolerance(int64_t nm)
{
    const double inches = std::max(std::fabs(double(nm)) / 25400000.0, 1e-3);
    return (0.5 * std::pow(10.0, std::floor(std::log10(inches)) - 5) + 2e-6) * 25400000.0;
}

// Writes out/board.cad and out/board.txt for the board: 0 done, 2 when KiCad, Xvfb or xdotool is
// missing, any other value a failure whose text is in *errors. The editor's file of a board is kept
// in the build's kicad-cache folder, so the other tests of the same board copy it instead of driving
// the editor again.
inline int writeGencad(const std::string& board, const std::string& out, std::string* errors)
{
    const std::string log = out + "/errors.txt";
    const std::string run = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-gencad.py") + "' '" + board + "' '" +
                            out + "' --cache '" + Test_BinPath("/../kicad-cache") + "' > /dev/null 2> '" + log + "'";
    const int status = std::system(run.c_str());
    std::ostringstream text;
    text << run << "\n" << std::ifstream(log).rdbuf();
    *errors = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The demo boards whose file name `keep` accepts, as test parameters; "no-kicad-demos" alone
// without the package.
inline std::vector<std::string> boardParams(const std::function<bool(const std::string&)>& keep)
{
    std::vector<std::string> out;
    for (const auto& b : demoBoards())
        if (keep(b.filename().string()))
            out.push_back(b.string());
    if (out.empty())
        out.push_back("no-kicad-demos");
    return out;
}

// A test name made of a board parameter's file name.
inline std::string boardTestName(const std::string& param) { return nameOf(param.substr(param.rfind('/') + 1)); }

} // namespace kicad
