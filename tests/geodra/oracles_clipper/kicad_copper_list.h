#pragma once
// KiCad's copper of one board layer as one list of database polygons: pads, tracks, vias and zone
// fills as KiCad's own Python module shapes them (tools/kicad-copper.py), not united, outlines
// counter-clockwise and holes clockwise. For the checks on real copper; they skip without KiCad's
// demo boards or its module.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "geodra/sgu_check_support.h"
#include "support/test_paths.h"

inline constexpr const char* kDemos = "/usr/share/kicad/demos/";

// KiCad's nanometres in database units: 25,400 nm a mil.
inline int32_t Kicad_FromNm(long long nm) { return int32_t(nm * 3 / 2); }

struct KicadLayer {
    const char* board; // below the demos folder, without ".kicad_pcb"
    const char* layer;
};

// The layer's polygons (outlines counter-clockwise, holes clockwise) as one list; *skip says why
// there is none.
inline DBD_GeomHdr* Kicad_CopperList(const KicadLayer& l, std::string* skip)
{
    const std::string board = std::string(kDemos) + l.board + ".kicad_pcb";
    if (!std::filesystem::exists(board) || !std::filesystem::exists("/usr/bin/python3")) {
        *skip = "KiCad's demo boards are not installed";
        return nullptr;
    }
    const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-copper.py") + "' '" + board + "' " +
                            l.layer + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        *skip = "cannot run tools/kicad-copper.py";
        return nullptr;
    }
    std::string text;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    if (pclose(pipe) != 0) {
        *skip = "KiCad's pcbnew module could not read the board";
        return nullptr;
    }
    DBD_GeomHdr* list = nullptr;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        CheckPoly poly;
        for (long long x, y; in >> x >> y;) {
            const SYS_Point p(Kicad_FromNm(x), Kicad_FromNm(y));
            if (poly.corners.empty() || !(poly.corners.back() == p)) poly.corners.push_back(p);
        }
        if (poly.corners.size() > 1 && poly.corners.back() == poly.corners.front()) poly.corners.pop_back();
        if (poly.corners.size() < 3) continue;
        double twiceArea = 0;
        for (size_t i = 0; i < poly.corners.size(); ++i) {
            const SYS_Point& a = poly.corners[i];
            const SYS_Point& b = poly.corners[(i + 1) % poly.corners.size()];
            twiceArea += double(a.x) * b.y - double(b.x) * a.y;
        }
        poly.isVoid = tag == "H";
        if ((twiceArea < 0) != poly.isVoid) std::reverse(poly.corners.begin(), poly.corners.end());
        list = SGU_ListAppend(list, Check_MakePoly(poly));
    }
    return list;
}

// A test name of a board layer: the board's file name and the layer, letters and digits only.
inline std::string Kicad_LayerName(const ::testing::TestParamInfo<KicadLayer>& info)
{
    std::string name = std::filesystem::path(info.param.board).filename().string() + "_" + info.param.layer;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}
