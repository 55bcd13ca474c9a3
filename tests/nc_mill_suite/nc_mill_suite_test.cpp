// Gerber to Mill on real data: KiCad's board outlines (Edge.Cuts), the two kept in the test data
// (KiCad 6's plot of its video demo) and, when KiCad's Python module is installed, those of every
// demo board plotted at test time (tools/kicad-edge.py). The outline is imported, converted with
// nc_gerber_to_mill@ (every draw a mill path of the aperture's width, joined end to end), and the NC
// layer exported as RS-274-X by the photoplot export of NC layers: gerbv's picture of that file
// must agree with gerbv's picture of KiCad's outline (99.9 % of the dark pixels). Without gerbv the
// program ends with the skip code CTest knows.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
constexpr int64_t kUnitsPerMicron = 500;

struct Case {
    std::string name;
    std::string outline;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Process-wide: the folder the plotted outlines are written to for the whole run.
std::string& kicadFolder()
{
    static std::string folder;
    return folder;
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const char* form : {"x1", "x2"})
        out.push_back({std::string("video_") + form, Test_SourcePath("/tests/data/autoimp/") + form + "/board-Edge_Cuts.gbr"});
    const std::vector<fs::path> boards = kicad::demoBoards();
    char pattern[] = "/tmp/trazel-nc-mill-XXXXXX";
    if (boards.empty() || !mkdtemp(pattern))
        return out;
    kicadFolder() = pattern;
    std::error_code ec;
    const std::string script = Test_SourcePath("/tools/kicad-edge.py");
    for (const fs::path& board : boards) {
        const std::string stem = board.stem().string();
        const std::string folder = kicadFolder() + "/" + kicad::nameOf(stem);
        const std::string command = "/usr/bin/python3 '" + script + "' '" + board.string() + "' '" + folder + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            continue;
        const std::string gbr = folder + "/" + stem + "-Edge_Cuts.gbr";
        if (fs::is_regular_file(gbr, ec) && kicad::readText(gbr).find("D01*") != std::string::npos)
            out.push_back({kicad::nameOf(stem), gbr});
    }
    return out;
}

// The box of the outline's coordinates (KiCad's "4.6" millimetre format) in world units, grown by
// a millimetre for the line width.
bool outlineBox(const std::string& text, int64_t box[4])
{
    box[0] = box[1] = INT64_MAX;
    box[2] = box[3] = INT64_MIN;
    bool any = false;
    // Every "X<n>Y<n>" of a coordinate block.
    for (size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + 1)) {
        char* end = nullptr;
        const long long x = std::strtoll(text.c_str() + at + 1, &end, 10);
        if (end == text.c_str() + at + 1 || *end != 'Y')
            continue;
        char* endY = nullptr;
        const long long y = std::strtoll(end + 1, &endY, 10);
        if (endY == end + 1)
            continue;
        // Nanometres to units.
        box[0] = std::min<int64_t>(box[0], x / 2), box[1] = std::min<int64_t>(box[1], y / 2);
        box[2] = std::max<int64_t>(box[2], x / 2), box[3] = std::max<int64_t>(box[3], y / 2);
        any = true;
    }
    const int64_t margin = 1000 * kUnitsPerMicron;
    box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
    return any;
}

class NcMillSuite : public testing::TestWithParam<Case> {};

TEST_P(NcMillSuite, TheMilledOutlineExportedIsKiCadsOutline)
{
    const Case& c = GetParam();
    const std::string text = kicad::readText(c.outline);
    ASSERT_NE(text.find("D01*"), std::string::npos) << c.outline;
    TempDir dir;
    const std::string back = dir.file("milled.gbr");
    std::ofstream(dir.file("convert.mac"))
        << "setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\n"
        << "importgbrfile@ 0,0,0,\"" << c.outline << "\"\n"
        << "nc_gerber_to_mill@ 0,-1,0,1,1,\"\"\n"
        << "exportPCBgbrfile@ 1,-1,\"" << back << "\"\n";
    const std::string program = Test_BinPath("/trazel32");
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("convert.mac")}, dir), 0)
        << kicad::readText(dir.file("stdout.txt"));
    const std::string milled = kicad::readText(back);
    ASSERT_NE(milled.find("D01*"), std::string::npos) << "the NC layer draws its paths\n" << milled.substr(0, 2000);

    int64_t box[4];
    ASSERT_TRUE(outlineBox(text, box));
    const gerbv::Window w = gerbv::windowOf(box);
    gerbv::Picture kicad, ours;
    ASSERT_TRUE(gerbv::renderGerbv(c.outline, w, dir, dir.file("kicad.png")));
    ASSERT_TRUE(gerbv::renderGerbv(back, w, dir, dir.file("milled.png")));
    ASSERT_TRUE(gerbv::readPicture(dir.file("kicad.png"), &kicad));
    ASSERT_TRUE(gerbv::readPicture(dir.file("milled.png"), &ours));
    const gerbv::Agreement a = gerbv::compare(ours, kicad);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi", c.name.c_str(), a.share(),
                  static_cast<long long>(a.dark), w.dpi);
    printf("[nc-mill] %s\n", figure);
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
}

std::string testName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(KiCad, NcMillSuite, testing::ValuesIn(cases()), testName);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[nc-mill] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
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
