// Faulty copies of KiCad's demo boards judged by our DRC beside KiCad's own. KiCad's Python module
// (tools/kicad-faults.py) narrows two tracks below the width rule and thins the rings of two vias
// below the ring rule, one rule set for both checkers, and lists what KiCad's DRC finds; the copy
// is written as Gerber and Excellon (tools/kicad-job.py) and the headless workstation plays the
// batch job a CAM department scripts: every copper layer and the plated drill file read, one pass
// (track to track, track to pad and pad to pad at KiCad's clearance and minimum track width on
// every copper layer, drill to pad on the top copper), the DRC command over the board with the nets
// it extracts and its report written. Every fault KiCad finds must be in our report at its place
// and with its value (to 1 um), and nothing else of its kinds. KiCad finds no clearance violation
// on the copies; our report holds none either, but for what the Gerber files themselves hold
// (counted per board below, each within half a micrometre of the rule).
// Skipped without KiCad and its demos.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"

namespace {

namespace fs = std::filesystem;

// A place and a value in micrometres, as the report writes them (mm with three decimals and more).
struct Finding {
    std::string kind; // "width" or "ring"
    double x1, y1, x2, y2; // a track's ends, or the drill's centre twice
    double value;
};

// KiCad's faults: "width layer x y value" (a point on the track) or "ring * x y value", nm.
std::vector<Finding> readKicad(const std::string& path)
{
    std::vector<Finding> out;
    std::ifstream in(path);
    std::string kind, layer;
    long long x, y, value;
    while (in >> kind >> layer >> x >> y >> value)
        out.push_back({kind, x / 1000.0, y / 1000.0, x / 1000.0, y / 1000.0, value / 1000.0});
    return out;
}

// Our report's size and ring entries (the unit is mm).
std::vector<Finding> readReport(const std::string& text)
{
    std::vector<Finding> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        double value = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string next;
        if (std::sscanf(line.c_str(), "Minimum Track violation, size %lf", &value) == 1 && std::getline(in, next) &&
            std::sscanf(next.c_str(), " Line:(%lf:%lf), (%lf:%lf)", &x1, &y1, &x2, &y2) == 4)
            out.push_back({"width", x1 * 1000, y1 * 1000, x2 * 1000, y2 * 1000, value * 1000});
        else if (std::sscanf(line.c_str(), "Drill to Pad violation, value %lf", &value) == 1 && std::getline(in, next) &&
                 std::sscanf(next.c_str(), " (Drill:(%lf:%lf))", &x1, &y1) == 2)
            out.push_back({"ring", x1 * 1000, y1 * 1000, x1 * 1000, y1 * 1000, value * 1000});
    }
    return out;
}

// Within a micrometre of the segment (the report rounds to 1 um).
bool onSegment(double px, double py, const Finding& f)
{
    const double dx = f.x2 - f.x1, dy = f.y2 - f.y1, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - f.x1) * dx + (py - f.y1) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(f.x1 + t * dx - px, f.y1 + t * dy - py) <= 1.0;
}

bool same(const Finding& kicad, const Finding& ours)
{
    return kicad.kind == ours.kind && onSegment(kicad.x1, kicad.y1, ours) && std::fabs(kicad.value - ours.value) <= 1.0;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

std::string describe(const Finding& f)
{
    std::ostringstream s;
    s << f.kind << " " << f.value << " um at " << f.x1 << "," << f.y1 << " um";
    return s.str();
}

// Our report's clearance entries, one line each for a failure's message.
std::vector<std::string> clearanceEntries(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        for (const char* kind : {"Track to Track violation", "Track to Pad violation", "Pad to Pad violation"})
            if (line.rfind(kind, 0) == 0) {
                std::string sides, more;
                std::getline(in, sides);
                if (line[0] == 'T' && line[9] == 'T' && std::getline(in, more))
                    sides += " " + more;
                out.push_back(line + ":" + sides);
            }
    return out;
}

struct FaultsBoard {
    const char* path;        // under the demos folder
    const char* clearanceMm; // KiCad's uniform clearance: 6 mil, or the board's own smaller one
    size_t ofTheFiles;       // clearance findings true to the Gerber files that KiCad's board passes
};

class DrcFaultsKicad : public ProgramSessionTest, public testing::WithParamInterface<FaultsBoard> {
protected:
    // The batch job over the faulty copy's files in gbr/.
    std::string macro(const std::vector<std::string>& copper, const std::string& errorFile) const
    {
        const std::string gbr = dir_.file("gbr") + "/faulty-";
        std::string m = "setunit@ 1\nsetup_fmtype@ 0,1\n";
        for (size_t i = 0; i < copper.size(); ++i) {
            std::string name = copper[i];
            for (char& c : name)
                c = c == '.' ? '_' : c;
            m += "importgbrfile@ " + std::to_string(i) + ",0,0,\"" + gbr + name + ".gbr\"\n";
        }
        m += "nc_import_drill_pl@ 20,0,\"" + gbr + "PTH.drl\"\ndrc_Add_PassName@ \"Faults\"\n";
        for (size_t i = 0; i < copper.size(); ++i)
            m += "drc_Add_Drc_Lyr_To_Pass@ 0," + std::to_string(i) + ",0,0\n";
        // The rules of tools/kicad-faults.py, which may lower them to the board's own (read back).
        for (const char* check : {"Trk2Trk", "Trk2Pad", "Pad2Pad"})
            m += std::string("drc_Set_") + check + "_Test@ 0,1\ndrc_Set_" + check + "_Val@ 0," + GetParam().clearanceMm + "\n";
        m += "drc_Set_MinTrk_Test@ 0,1\ndrc_Set_MinTrk_Val@ 0," + width_ +
             "\ndrc_Set_Drill2Pad_Test@ 0,1\ndrc_Set_Drill2Pad_Val@ 0," + ring_ +
             "\ndrc_Set_Drill2Pad_Drill_Lyr@ 0,20,0,0\ndrc_Set_Drill2Pad_Pad_Lyr@ 0,0,0,0\n"
             "drc_seterrorfile@ \"" + errorFile + "\"\n"
             "util_drc@\naxy@ -1000.0,-1000.0\naxy@ 1000.0,1000.0\n"
             "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\nend@\n";
        return m;
    }
    // The rules KiCad judged by: its report's minimum width and annular width.
    void readRules(const std::string& report)
    {
        const std::string text = readFile(report);
        auto rule = [&](const char* label, const char* fallback) {
            const size_t at = text.find(label);
            if (at == std::string::npos)
                return std::string(fallback);
            const size_t start = at + std::strlen(label), end = text.find(' ', start);
            return text.substr(start, end - start);
        };
        width_ = rule("min width ", "0.25");
        ring_ = rule("min annular width ", "0.05");
    }

    std::string width_ = "0.25", ring_ = "0.05";
};

TEST_P(DrcFaultsKicad, EveryWidthAndRingFaultKicadFindsIsInTheBatchReportAndNothingElse)
{
    const std::string board = std::string("/usr/share/kicad/demos/") + GetParam().path;
    std::error_code ec;
    if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    const std::string out = dir_.file("kicad");
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-faults.py"), board, out, "--narrow", "2",
                    "--thin-ring", "2", "--clearance-mil",
                    std::to_string(std::stod(GetParam().clearanceMm) / 0.0254)},
                   dir_) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    ASSERT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), out + "/faulty.kicad_pcb",
                          dir_.file("gbr")},
                         dir_),
              0);
    const std::vector<Finding> kicad = readKicad(out + "/kicad-faults.txt");
    ASSERT_EQ(kicad.size(), 4u) << "two narrowed tracks and two thinned rings, and nothing of the board itself";
    const std::string kicadReport = readFile(out + "/kicad-drc.rpt");
    ASSERT_EQ(kicadReport.find("[clearance]"), std::string::npos) << kicadReport;
    ASSERT_EQ(kicadReport.find("[shorting_items]"), std::string::npos) << kicadReport;
    readRules(out + "/kicad-drc.rpt");
    std::vector<std::string> copper;
    {
        std::ifstream in(out + "/copper.txt");
        for (std::string name; std::getline(in, name);)
            copper.push_back(name);
    }
    ASSERT_GE(copper.size(), 2u);

    const std::string errorFile = dir_.file("board.err");
    EXPECT_EQ(play(macro(copper, errorFile)), 0) << readFile(dir_.file("output.txt"));
    const std::string report = readFile(errorFile);
    const std::vector<Finding> ours = readReport(report);
    std::vector<bool> matched(ours.size(), false);
    for (const Finding& k : kicad) {
        bool hit = false;
        for (size_t i = 0; i < ours.size(); ++i)
            if (!matched[i] && same(k, ours[i]))
                hit = matched[i] = true;
        EXPECT_TRUE(hit) << "KiCad's " << describe(k) << " is not in the report";
    }
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_TRUE(matched[i]) << "not KiCad's: " << describe(ours[i]);
    const std::vector<std::string> clearances = clearanceEntries(report);
    RecordProperty("clearance_findings", std::to_string(clearances.size()));
    EXPECT_EQ(clearances.size(), GetParam().ofTheFiles) << "KiCad finds none:\n" << joined(clearances);
    const double rule = std::stod(GetParam().clearanceMm);
    for (const std::string& entry : clearances) {
        double gap = 0;
        const size_t at = entry.find("distance ");
        ASSERT_NE(at, std::string::npos) << entry;
        std::sscanf(entry.c_str() + at, "distance %lf", &gap);
        EXPECT_GE(gap, rule - 0.0005) << entry;
    }
}

// StickHub and the coldfire kit at their own 0.15 mm: at 6 mil KiCad finds them full of violations.
// StickHub's Gerber holds nine gaps below its rule that its board does not: seven where KiCad
// writes an arc from its rounded centre, so the arc's end lies up to 35 nm off the track it joins,
// nearer a track of another net (0.149976 mm where the board has 0.150011), and two track segments
// 0.149511 mm from a GND via, under the rule by KiCad's geometry too, which its DRC passes.
INSTANTIATE_TEST_SUITE_P(
    Boards, DrcFaultsKicad,
    testing::Values(FaultsBoard{"pic_programmer/pic_programmer.kicad_pcb", "0.1524", 0},
                    FaultsBoard{"interf_u/interf_u.kicad_pcb", "0.1524", 0},
                    FaultsBoard{"video/video.kicad_pcb", "0.1524", 0},
                    FaultsBoard{"stickhub/StickHub.kicad_pcb", "0.15", 9},
                    FaultsBoard{"kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb", "0.15", 0}),
    [](const testing::TestParamInfo<FaultsBoard>& i) { return kicad::nameOf(i.param.path); });

} // namespace
