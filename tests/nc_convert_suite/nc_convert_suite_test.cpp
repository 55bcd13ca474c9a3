// Gerber to Drill and back on real data: the drill files of every KiCad demo board, written at test
// time by KiCad's own drill writers (tools/kicad-drill.py) as Gerber X2 and as Excellon. The Gerber
// X2 file is imported, converted with nc_gerber_to_drill@ and written with drill_out@: its holes
// must be those of KiCad's Excellon file tool by tool, each within one unit of the written file
// (KiCad's position rounded to that unit). The NC layer is then converted back with nc_ncdata_to_gerber@ and exported as
// RS-274-X: gerbv's picture of that file must agree with gerbv's picture of KiCad's Excellon file
// (99.9 % of the dark pixels). Without gerbv the program ends with the skip code CTest knows;
// without KiCad or its demo boards there are no cases.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerbv_compare.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
constexpr int64_t kUnitsPerMicron = 500; // 12,700,000 units an inch

struct Case {
    std::string name;
    std::string excellon; // KiCad's Excellon file
    std::string x2;       // the same holes as Gerber X2
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Process-wide: the folder the drill files are written to for the whole run.
std::string& kicadFolder()
{
    static std::string folder;
    return folder;
}

// One case per drill file with holes of every demo board.
std::vector<Case> cases()
{
    std::vector<Case> out;
    const std::vector<fs::path> boards = kicad::demoBoards();
    char pattern[] = "/tmp/trazel-nc-convert-XXXXXX";
    if (boards.empty() || !mkdtemp(pattern))
        return out;
    kicadFolder() = pattern;
    std::error_code ec;
    const std::string script = Test_SourcePath("/tools/kicad-drill.py");
    for (const fs::path& board : boards) {
        const std::string stem = board.stem().string();
        const std::string folder = kicadFolder() + "/" + kicad::nameOf(stem);
        const std::string command = "/usr/bin/python3 '" + script + "' '" + board.string() + "' '" + folder + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            continue;
        for (const char* kind : {"PTH", "NPTH"}) {
            const std::string drl = folder + "/" + stem + "-" + kind + ".drl";
            const std::string x2 = folder + "/" + stem + "-" + kind + "-drl.gbr";
            if (fs::is_regular_file(drl, ec) && fs::is_regular_file(x2, ec) && kicad::readText(x2).find("D03*") != std::string::npos)
                out.push_back({kicad::nameOf(stem) + "_" + kind, drl, x2});
        }
    }
    return out;
}

// A drill file's hits by tool diameter (micrometres, rounded) and the size of one unit of its
// coordinates in micrometres.
struct Holes {
    std::map<int64_t, std::vector<std::pair<double, double>>> byTool;
    double unit = 1;
    // Routed slots (G00 to the start, M15, G01 to the end, M16) by their centres: the Gerber file
    // flashes an oblong there, drilled as one hole with a tool of the aperture's smaller side, and
    // a rotated oblong (a macro) has its box's smaller side, so only the place is compared.
    std::vector<std::pair<double, double>> slots;
};

double micrometres(double value, bool inch) { return value * (inch ? 25400.0 : 1000.0); }

// Reads an Excellon file: coordinates with decimal points (KiCad's metric decimal file), or with
// implied decimals as the unit line says ("INCH,LZ,00.0000": leading zeros kept, so the trailing
// ones are left out, two integer and four decimal digits).
bool readExcellon(const std::string& text, Holes* out, std::string* why)
{
    std::istringstream in(text);
    std::string line;
    bool inch = false, header = false, padRight = false, decimal = false;
    int left = 2, right = 4;
    std::map<int, int64_t> sizes;
    int64_t tool = -1;
    double x = 0, y = 0;
    auto number = [&](const std::string& s) {
        if (s.find('.') != std::string::npos) {
            decimal = true;
            return std::stod(s);
        }
        std::string digits = s;
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.erase(0, 1);
        if (padRight)
            while (static_cast<int>(digits.size()) < left + right)
                digits += '0';
        const double v = std::stod(digits) / std::pow(10.0, right);
        return negative ? -v : v;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line == "M48") {
            header = true;
            continue;
        }
        if (header && (line == "%" || line == "M95")) {
            header = false;
            continue;
        }
        if (line.rfind("INCH", 0) == 0 || line.rfind("METRIC", 0) == 0) {
            inch = line[0] == 'I';
            padRight = line.find(",LZ") != std::string::npos;
            const size_t point = line.find('.'), comma = line.rfind(',');
            if (point != std::string::npos && comma != std::string::npos && comma < point) {
                left = static_cast<int>(point - comma - 1);
                right = static_cast<int>(line.size() - point - 1);
            }
            continue;
        }
        if (line[0] == 'T') {
            const int n = std::stoi(line.substr(1));
            const size_t c = line.find('C');
            if (c != std::string::npos)
                sizes[n] = std::llround(micrometres(std::stod(line.substr(c + 1)), inch));
            else if (!header)
                tool = sizes.count(n) ? sizes[n] : -1;
            continue;
        }
        if (header)
            continue;
        const size_t px = line.find('X'), py = line.find('Y');
        if (px == std::string::npos && py == std::string::npos)
            continue;
        if (line.find("G8") != std::string::npos)
            return *why = "a canned slot: " + line, false;
        const bool start = line.rfind("G00", 0) == 0, end = line.rfind("G01", 0) == 0;
        const double fromX = x, fromY = y;
        if (px != std::string::npos)
            x = number(line.substr(px + 1, (py == std::string::npos ? line.size() : py) - px - 1));
        if (py != std::string::npos)
            y = number(line.substr(py + 1));
        if (tool < 0)
            return *why = "a hit without a tool: " + line, false;
        if (start)
            continue;
        // A flash of an oblong aperture is one hit at its centre.
        if (end) {
            out->slots.push_back({micrometres((fromX + x) / 2, inch), micrometres((fromY + y) / 2, inch)});
            continue;
        }
        out->byTool[tool].push_back({micrometres(x, inch), micrometres(y, inch)});
    }
    // KiCad's decimal file writes micrometres; an implied-decimal file its last digit.
    out->unit = decimal ? 1.0 : micrometres(std::pow(10.0, -right), inch);
    return true;
}

// Each of KiCad's holes has one of ours of the same tool (a slot: of any tool) within one unit of
// our file, KiCad's position rounded to that unit; an empty text when so.
std::string differences(const Holes& theirs, const Holes& ours)
{
    std::ostringstream s;
    const double unit = ours.unit;
    auto inUnits = [unit](double v) { return std::llround(v / unit); };
    std::map<int64_t, std::multimap<int64_t, int64_t>> left;
    for (const auto& [size, hits] : ours.byTool)
        for (const auto& [x, y] : hits)
            left[size].insert({inUnits(x), inUnits(y)});
    auto take = [&](std::multimap<int64_t, int64_t>& from, double fx, double fy) {
        const int64_t x = inUnits(fx), y = inUnits(fy);
        for (auto it = from.lower_bound(x - 1); it != from.end() && it->first <= x + 1; ++it)
            if (std::llabs(it->second - y) <= 1) {
                from.erase(it);
                return true;
            }
        return false;
    };
    for (const auto& [size, hits] : theirs.byTool) {
        if (!left.count(size)) {
            s << "no tool of " << size << " um (" << hits.size() << " hits)\n";
            continue;
        }
        int missing = 0;
        for (const auto& [fx, fy] : hits)
            if (!take(left[size], fx, fy) && ++missing <= 3)
                s << "tool " << size << " um: no hit at " << fx << "," << fy << " um\n";
        if (missing)
            s << "tool " << size << " um: " << missing << " missing\n";
    }
    for (const auto& [fx, fy] : theirs.slots) {
        bool found = false;
        for (auto& [size, hits] : left)
            if ((found = take(hits, fx, fy)))
                break;
        if (!found)
            s << "no hit at the slot centre " << fx << "," << fy << " um\n";
    }
    for (const auto& [size, hits] : left)
        if (!hits.empty())
            s << "tool " << size << " um: " << hits.size() << " hits of ours that KiCad does not drill\n";
    return s.str();
}

class NcConvertSuite : public testing::TestWithParam<Case> {};

TEST_P(NcConvertSuite, GerberDrillGivesKiCadsHolesAndComesBackAsTheSamePicture)
{
    const Case& c = GetParam();
    TempDir dir;
    const std::string drilled = dir.file("drilled.drl"), back = dir.file("back.gbr");
    std::ofstream(dir.file("convert.mac"))
        << "setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\n"
        << "importgbrfile@ 0,0,0,\"" << c.x2 << "\"\n"
        << "nc_gerber_to_drill@ 0,-1,0,1,0,\"\"\n"
        << "drill_out@ 1,\"" << drilled << "\"\n"
        << "nc_ncdata_to_gerber@ 1,-1\n"
        << "exportPCBgbrfile@ 2,-1,\"" << back << "\"\n";
    const std::string program = Test_BinPath("/trazel32");
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("convert.mac")}, dir), 0)
        << kicad::readText(dir.file("stdout.txt"));

    Holes theirs, ours;
    std::string why;
    ASSERT_TRUE(readExcellon(kicad::readText(c.excellon), &theirs, &why)) << c.excellon << ": " << why;
    ASSERT_TRUE(readExcellon(kicad::readText(drilled), &ours, &why)) << "drilled: " << why << "\n" << kicad::readText(drilled);
    ASSERT_FALSE(theirs.byTool.empty() && theirs.slots.empty());
    EXPECT_EQ(differences(theirs, ours), "") << kicad::readText(drilled).substr(0, 2000);

    // A slot of KiCad's Excellon file is an oblong flash of the Gerber file, drilled as one hole:
    // the pictures differ there by design.
    if (!theirs.slots.empty()) {
        printf("[nc-convert] %s: %zu routed slots, drilled at their centres; no picture compared\n", c.name.c_str(),
               theirs.slots.size());
        return;
    }
    // The window over KiCad's holes, grown by the largest radius.
    int64_t box[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const auto& [size, hits] : theirs.byTool)
        for (const auto& [x, y] : hits) {
            box[0] = std::min(box[0], static_cast<int64_t>((std::llround(x) - size) * kUnitsPerMicron));
            box[1] = std::min(box[1], static_cast<int64_t>((std::llround(y) - size) * kUnitsPerMicron));
            box[2] = std::max(box[2], static_cast<int64_t>((std::llround(x) + size) * kUnitsPerMicron));
            box[3] = std::max(box[3], static_cast<int64_t>((std::llround(y) + size) * kUnitsPerMicron));
        }
    const gerbv::Window w = gerbv::windowOf(box);
    gerbv::Picture kicad, converted;
    ASSERT_TRUE(gerbv::renderGerbv(c.excellon, w, dir, dir.file("kicad.png")));
    ASSERT_TRUE(gerbv::renderGerbv(back, w, dir, dir.file("back.png"))) << kicad::readText(back).substr(0, 2000);
    ASSERT_TRUE(gerbv::readPicture(dir.file("kicad.png"), &kicad));
    ASSERT_TRUE(gerbv::readPicture(dir.file("back.png"), &converted));
    const gerbv::Agreement a = gerbv::compare(converted, kicad);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi", c.name.c_str(), a.share(),
                  static_cast<long long>(a.dark), w.dpi);
    printf("[nc-convert] %s\n", figure);
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
}

std::string testName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(KiCad, NcConvertSuite, testing::ValuesIn(cases()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NcConvertSuite);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[nc-convert] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    if (!kicadFolder().empty())
        fs::remove_all(kicadFolder(), ec);
    return result;
}
