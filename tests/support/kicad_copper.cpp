/*
 * Runs a Python script on one board layer and reads its output back through a pipe, one polygon a
 * line: a tag, where H means a hole, then coordinate pairs in nanometres. The text is parsed only
 * after the script has exited with 0, so a failed run gives no partial copper.
 */
#include "support/kicad_copper.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/test_paths.h"

namespace {

// KiCad's nanometres in design units: 25,400 nm a mil, 12,700 units.
int32_t fromNm(long long nm) { return int32_t(nm / 2); }

} // namespace

std::vector<KicadPoly> Kicad_ReadCopper(const std::string& board, const char* layer, std::string* skip)
{
    std::vector<KicadPoly> out;
    if (!std::filesystem::exists(board) || !std::filesystem::exists("/usr/bin/python3")) {
        *skip = "KiCad's demo boards are not installed";
        return out;
    }
    const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-copper.py") + "' '" + board + "' " +
                            layer + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        *skip = "cannot run tools/kicad-copper.py";
        return out;
    }
    std::string text;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        text.append(buf, n);
    if (pclose(pipe) != 0) {
        *skip = "KiCad's pcbnew module could not read the board";
        return out;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        KicadPoly p;
        p.hole = tag == "H";
        for (long long x, y; in >> x >> y;) {
            const GeomPoint q{fromNm(x), fromNm(y)};
            // Halving drops the odd nanometre, so 10 and 11 both become 5 and neighbouring points
            // can fall together; such repeats are left out.
            if (p.points.empty() || p.points.back().x != q.x || p.points.back().y != q.y)
                p.points.push_back(q);
        }
        // The outline is kept open, as the area's sum joins the last point to the first itself.
        if (p.points.size() > 1 && p.points.back().x == p.points.front().x && p.points.back().y == p.points.front().y)
            p.points.pop_back();
        if (p.points.size() >= 3)
            out.push_back(p);
    }
    return out;
}

double Kicad_TwiceArea(const std::vector<GeomPoint>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const GeomPoint& s = p[i];
        const GeomPoint& e = p[(i + 1) % p.size()];
        // Doubles, since a product of two coordinates can exceed 32 bits.
        a += double(s.x) * e.y - double(e.x) * s.y;
    }
    return a;
}
