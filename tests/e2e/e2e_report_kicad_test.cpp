// The reports against KiCad, played by macros in the headless workstation: a demo board's
// components brought in through GenCAD (tools/kicad-place.py) give a centroid report that agrees
// with pcbnew's own position file; KiCad's Excellon drill file gives an NC tool usage report whose
// hits per tool are the hits counted in the file; a KiCad Gerber layer gives a D-code report whose
// flashes and draws per D-code are those counted in the file. Skipped without KiCad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"

namespace {

namespace fs = std::filesystem;

const char* const kDemos = "/usr/share/kicad/demos/";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool allDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

class E2eReportKicad : public ProgramSessionTest {
protected:
    void SetUp() override
    {
        ProgramSessionTest::SetUp();
        std::error_code ec;
        if (!fs::is_regular_file("/usr/bin/python3", ec) || !fs::is_directory(kDemos, ec))
            GTEST_SKIP() << "KiCad's demo boards are not installed";
    }
    // Runs one of the tools/kicad-*.py scripts: false when pcbnew is missing.
    bool kicad(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {"/usr/bin/python3", Test_SourcePath("/tools/" + args[0])};
        all.insert(all.end(), args.begin() + 1, args.end());
        return gerbv::run(all, dir_) == 0;
    }
    std::string playOrLog(const std::string& macro)
    {
        return play(macro) == 0 ? "" : readFile(dir_.file("output.txt"));
    }
};

// A test over one demo board, skipped when it is not installed.
class E2eKicadBoard : public E2eReportKicad, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        E2eReportKicad::SetUp();
        if (IsSkipped())
            return;
        board_ = std::string(kDemos) + GetParam();
        std::error_code ec;
        if (!fs::is_regular_file(board_, ec))
            GTEST_SKIP() << board_ << " is not installed";
    }
    std::string board_;
};

std::string boardName(const testing::TestParamInfo<const char*>& info)
{
    return kicad::nameOf(fs::path(info.param).stem().string());
}

// ---------------------------------------------------------------------------------------------
// Centroids.

struct Placement {
    std::string value;
    double x = 0, y = 0; // millimetres, y upwards
    double rotation = 0;
    bool bottom = false;
};

// pcbnew's position file: "Ref Val Package PosX PosY Rot Side" (spaces in names made "_"). A bottom
// component's x is given as seen from below, negated.
std::map<std::string, Placement> positionFile(const std::string& text)
{
    std::map<std::string, Placement> rows;
    for (const std::string& line : linesOf(text)) {
        const std::vector<std::string> w = wordsOf(line);
        if (w.empty() || w[0][0] == '#' || w.size() < 7)
            continue;
        Placement p;
        p.value = w[1];
        p.bottom = w[w.size() - 1] == "bottom";
        p.x = std::atof(w[w.size() - 4].c_str()) * (p.bottom ? -1 : 1);
        p.y = std::atof(w[w.size() - 3].c_str());
        p.rotation = std::atof(w[w.size() - 2].c_str());
        rows[w[0]] = p;
    }
    return rows;
}

struct CentroidLine {
    std::string device, refdes, side;
    double x = 0, y = 0;
    int angle = 0;
};

// The saved one-up centroid report: its rows stand after the heading and its underline, in the
// columns the heading gives.
std::vector<CentroidLine> centroidReport(const std::string& text)
{
    std::vector<CentroidLine> rows;
    const std::vector<std::string> lines = linesOf(text);
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("Device ", 0) != 0)
        ++at;
    if (at == lines.size())
        return rows;
    const std::string& heading = lines[at];
    const size_t refdes = heading.find("Refdes"), side = heading.find("Side"), location = heading.find("Location"),
                 centroid = heading.find("Centroid"), angle = heading.find("Angle");
    for (at += 2; at < lines.size(); ++at) {
        const std::string line = lines[at] + std::string(heading.size(), ' ');
        CentroidLine r;
        r.device = trimmed(line.substr(0, refdes));
        r.refdes = trimmed(line.substr(refdes, side - refdes));
        r.side = trimmed(line.substr(side, location - side));
        const std::string point = trimmed(line.substr(location, centroid - location));
        const size_t colon = point.find(':');
        r.x = std::atof(point.substr(0, colon).c_str());
        r.y = colon == std::string::npos ? 0 : std::atof(point.substr(colon + 1).c_str());
        r.angle = std::atoi(line.substr(angle).c_str());
        rows.push_back(r);
    }
    return rows;
}

int wholeDegrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    return static_cast<int>(std::floor(d + 1e-6)) % 360;
}

class E2eCentroidKicad : public E2eKicadBoard {};

TEST_P(E2eCentroidKicad, CentroidReportEqualsThePositionFile)
{
    const std::string& board = board_;
    const std::string cad = dir_.file("board.cad"), pos = dir_.file("board.pos"), saved = dir_.file("centroid.rpt");
    if (!kicad({"kicad-place.py", board, cad, pos}))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    // Millimetres with 7 decimals: the file's 4 decimals and the GenCAD inches both show whole.
    ASSERT_EQ(playOrLog("import_cad@ 11,0,\"" + cad + "\"\nsetunit@ 1\nsetresolution@ 10000\n"
                        "report_centroid_save@ 0,\"" + saved + "\"\n"),
              "");
    const std::map<std::string, Placement> expected = positionFile(readFile(pos));
    ASSERT_FALSE(expected.empty());
    const std::vector<CentroidLine> rows = centroidReport(readFile(saved));
    ASSERT_EQ(rows.size(), expected.size()) << readFile(saved);
    for (const CentroidLine& r : rows) {
        const auto e = expected.find(r.refdes);
        ASSERT_NE(e, expected.end()) << r.refdes;
        const Placement& p = e->second;
        // A device name is held to 31 characters; the position file writes blanks as "_".
        std::string device = r.device;
        std::replace(device.begin(), device.end(), ' ', '_');
        EXPECT_EQ(device, p.value.substr(0, 31)) << r.refdes;
        EXPECT_EQ(r.side, p.bottom ? "Bottom" : "Top") << r.refdes;
        // The file's 4 decimals of a millimetre and the GenCAD file's 6 decimals of an inch.
        EXPECT_NEAR(r.x, p.x, 8e-5) << r.refdes;
        EXPECT_NEAR(r.y, p.y, 8e-5) << r.refdes;
        // KiCad's GenCAD export writes a bottom component's rotation as its position file does,
        // with "MIRRORX" (its y offsets negated): both sides show the position file's angle.
        EXPECT_EQ(wholeDegrees(r.angle), wholeDegrees(p.rotation))
            << r.refdes << " at " << p.rotation;
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, E2eCentroidKicad,
                         testing::Values("pic_programmer/pic_programmer.kicad_pcb", "video/video.kicad_pcb",
                                         "stickhub/StickHub.kicad_pcb", "sonde xilinx/sonde xilinx.kicad_pcb",
                                         "complex_hierarchy/complex_hierarchy.kicad_pcb",
                                         "test_xil_95108/carte_test.kicad_pcb",
                                         "kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb"),
                         boardName);

// ---------------------------------------------------------------------------------------------
// NC tool usage.

// Hits per tool size (thousandths of a millimetre) of a metric Excellon file: every coordinate
// line after a tool is chosen; a tool chosen only for routed slots (G00 lines) drills 0 hits.
std::map<long, int> excellonHits(const std::string& text)
{
    std::map<int, long> sizes;
    std::map<long, int> hits;
    bool header = true;
    long current = -1;
    for (const std::string& line : linesOf(text)) {
        if (line.empty() || line[0] == ';')
            continue;
        if (header) {
            if (line == "%" || line == "M95")
                header = false;
            else if (line[0] == 'T' && line.find('C') != std::string::npos)
                sizes[std::atoi(line.c_str() + 1)] = std::lround(std::atof(line.c_str() + line.find('C') + 1) * 1000);
            continue;
        }
        if (line[0] == 'T') {
            current = sizes.count(std::atoi(line.c_str() + 1)) ? sizes[std::atoi(line.c_str() + 1)] : -1;
            if (current >= 0)
                hits[current] += 0;
        } else if ((line[0] == 'X' || line[0] == 'Y') && current >= 0)
            ++hits[current];
    }
    return hits;
}

// The saved report's drill tools: total hits per size, the size shown in millimetres.
std::map<long, int> reportedHits(const std::string& text)
{
    std::map<long, int> hits;
    bool drills = false;
    for (const std::string& line : linesOf(text)) {
        if (line == "Drill Tool Usage" || line == "Mill Tool Usage")
            drills = line[0] == 'D';
        const std::vector<std::string> w = wordsOf(line);
        if (!drills || w.size() != 8 || !allDigits(w[0]))
            continue;
        hits[std::lround(std::atof(w[3].c_str()) * 1000)] += std::atoi(w[7].c_str());
    }
    return hits;
}

class E2eNcToolKicad : public E2eKicadBoard {};

TEST_P(E2eNcToolKicad, ToolUsageEqualsTheHitsInTheDrillFile)
{
    const std::string& board = board_;
    if (!kicad({"kicad-drill.py", board, dir_.file("drl")}))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    const std::string drill = dir_.file("drl/" + fs::path(board).stem().string() + "-PTH.drl");
    const std::string saved = dir_.file("nctool.rpt");
    ASSERT_EQ(playOrLog("nc_import_drill_pl@ 3,0,\"" + drill + "\"\nsetunit@ 1\nsetresolution@ 1000\n"
                        "report_nctool_save@ -1,0,\"" + saved + "\"\n"),
              "");
    const std::map<long, int> inFile = excellonHits(readFile(drill));
    ASSERT_FALSE(inFile.empty());
    EXPECT_EQ(reportedHits(readFile(saved)), inFile) << readFile(saved);
}

INSTANTIATE_TEST_SUITE_P(Demos, E2eNcToolKicad,
                         testing::Values("pic_programmer/pic_programmer.kicad_pcb", "video/video.kicad_pcb",
                                         "kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb"),
                         boardName);

// ---------------------------------------------------------------------------------------------
// D-codes.

struct Usage {
    int flashes = 0, draws = 0;
    bool operator==(const Usage& o) const { return flashes == o.flashes && draws == o.draws; }
};
std::ostream& operator<<(std::ostream& out, const Usage& u)
{
    return out << u.flashes << " flashes, " << u.draws << " draws";
}

// Flashes (D03) and draws (D01 outside regions) per aperture of an RS-274-X file, read block by
// block; the extended commands between '%' are passed over.
std::map<int, Usage> gerberUsage(const std::string& text)
{
    std::map<int, Usage> usage;
    int aperture = -1;
    bool region = false;
    std::string block;
    bool extended = false;
    for (char c : text) {
        if (c == '%') {
            extended = !extended;
            block.clear();
            continue;
        }
        if (extended || c == '\n' || c == '\r')
            continue;
        if (c != '*') {
            block.push_back(c);
            continue;
        }
        if (block.rfind("G04", 0) == 0) {
            block.clear();
            continue;
        }
        if (block.find("G36") != std::string::npos)
            region = true;
        if (block.find("G37") != std::string::npos)
            region = false;
        const size_t d = block.find('D');
        if (d != std::string::npos) {
            const int code = std::atoi(block.c_str() + d + 1);
            if (code >= 10)
                aperture = code;
            else if (code == 3 && aperture >= 10)
                ++usage[aperture].flashes;
            else if (code == 1 && !region && aperture >= 10)
                ++usage[aperture].draws;
        }
        block.clear();
    }
    return usage;
}

// The saved report's rows: D-code, then its flashes and draws last.
std::map<int, Usage> reportedUsage(const std::string& text)
{
    std::map<int, Usage> usage;
    for (const std::string& line : linesOf(text)) {
        const std::vector<std::string> w = wordsOf(line);
        if (w.size() < 4 || !allDigits(w[0]))
            continue;
        Usage u;
        u.flashes = std::atoi(w[w.size() - 2].c_str());
        u.draws = std::atoi(w[w.size() - 1].c_str());
        usage[std::atoi(w[0].c_str())] = u;
    }
    return usage;
}

class E2eDcodeKicad : public E2eKicadBoard {};

TEST_P(E2eDcodeKicad, DcodeUsageEqualsTheCountsInTheGerberFile)
{
    const std::string& board = board_;
    if (!kicad({"kicad-job.py", board, dir_.file("gbr")}))
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    // The top copper, whatever the board names it, by the file's own function attribute.
    std::string gerber;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir_.file("gbr"), ec))
        if (f.path().extension() == ".gbr" &&
            kicad::readText(f.path().string()).find("%TF.FileFunction,Copper,L1,Top") != std::string::npos)
            gerber = f.path().string();
    ASSERT_FALSE(gerber.empty());
    const std::string saved = dir_.file("dcode.rpt");
    ASSERT_EQ(playOrLog("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber + "\"\nreport_dcode_save@ -1,0,0,\"" +
                        saved + "\"\n"),
              "");
    const std::map<int, Usage> inFile = gerberUsage(readFile(gerber));
    ASSERT_FALSE(inFile.empty());
    EXPECT_EQ(reportedUsage(readFile(saved)), inFile) << readFile(saved);
}

INSTANTIATE_TEST_SUITE_P(Demos, E2eDcodeKicad,
                         testing::Values("pic_programmer/pic_programmer.kicad_pcb", "video/video.kicad_pcb",
                                         "complex_hierarchy/complex_hierarchy.kicad_pcb"),
                         boardName);

} // namespace
