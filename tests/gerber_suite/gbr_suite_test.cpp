// The Gerber conformance suite: every Gerber file of the public fixture package @tracespace/fixtures
// is read by the headless workstation (importgbrfile@ onto layer 0), saved, opened again and
// pictured, and the picture is compared with gerbv's picture of the same file over the same window
// and resolution. A file passes when at least 99.9 % of the pixels dark in either picture agree;
// a pixel dark in one picture only still agrees when the other has a dark pixel within one pixel
// of it, since the two rasterisers round edges differently. The files where the figure is known to
// fall short are listed with their reason in tests/data/gerber/suite_expectations.txt; where gerbv
// is the one that is wrong, our own expected picture of the listed file,
// tests/data/gerber/suite_golden/<file>.png, takes the place of gerbv's under the same rule.
//
// Each file is also written back (exportPCBgbrfile@) and gerbv's picture of the written file must
// agree with its picture of the original under the same rule: regions of arcs in a coarse format
// (gerbers/regions/region-with-arcs.gbr, a 0.1 inch grid), holed pads (gerbers/pads) and custom
// apertures (gerbers/macros) among them.
//
// The package and gerbv are installed by tools/install-deps.sh; without them (no network) the
// program says so and ends with the skip code CTest knows, never with a pass.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerber_suite_files.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
using gerbv::Agreement;
using gerbv::compare;
using gerbv::kRequiredShare;
using gerbv::Picture;
using gerbv::readPicture;
using gerbv::run;
using gerbv::Window;

// Files whose figure is known to fall short, with the reason: "<file> <reason>" a line.
std::map<std::string, std::string> expectations()
{
    std::map<std::string, std::string> out;
    std::ifstream in(Test_DataPath("/gerber/suite_expectations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t gap = line.find_first_of(" \t");
        out[line.substr(0, gap)] = gap == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", gap));
    }
    return out;
}

class GerberSuite : public testing::TestWithParam<std::string> {};

TEST_P(GerberSuite, PictureAgreesWithGerbv)
{
    const std::string root = GerberSuite_Root();
    const std::string file = root + "/" + GetParam();
    TempDir dir;
    std::string design = dir.file("board.cam");
    {
        std::ofstream macro(dir.file("import.mac"));
        macro << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << file << "\"\nsetsaveasfile@ \"" << design << "\"\n";
    }
    const std::string program = Test_BinPath("/trazel32");
    ASSERT_EQ(run({program, "-headless", "-M", dir.file("import.mac")}, dir), 0) << "import and save";
    Picture ours, theirs;
    Window w;
    std::string why;
    ASSERT_TRUE(gerbv::renderBoth(design, file, dir, &ours, &theirs, &w, &why)) << why;
    Agreement a = compare(ours, theirs);
    char figure[160];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi (%dx%d)", GetParam().c_str(),
                  a.share(), static_cast<long long>(a.dark), w.dpi, ours.width, ours.height);
    printf("[suite] %s\n", figure);
    RecordProperty("agreement", figure);
    static const std::map<std::string, std::string> known = expectations();
    auto listed = known.find(GetParam());

    // Written back in the format the file was read in, with the polarity runs of the composite the
    // layer is the first entry of when it has them: gerbv pictures the written file as it pictures
    // the original (a file gerbv is known to get wrong only prints its figure).
    const std::string back = dir.file("back.gbr");
    const std::map<int, int> composites = GerberSuite_LayerComposites(design);
    const std::string composite = composites.count(0) ? std::to_string(composites.at(0)) : "-1";
    std::ofstream(dir.file("export.mac")) << "exportPCBgbrfile@ 0," << composite << ",\"" << back << "\"\n";
    ASSERT_EQ(run({program, "-headless", design, "-M", dir.file("export.mac")}, dir), 0) << "exportPCBgbrfile@";
    Picture again;
    ASSERT_TRUE(gerbv::renderGerbv(back, w, dir, dir.file("back.png")) && readPicture(dir.file("back.png"), &again));
    const Agreement b = compare(again, theirs);
    std::snprintf(figure, sizeof figure, "%s written back: %.3f %% of %lld dark pixels of gerbv's pictures agree",
                  GetParam().c_str(), b.share(), static_cast<long long>(b.dark));
    printf("[suite] %s\n", figure);
    if (listed == known.end()) {
        EXPECT_GE(b.share(), kRequiredShare) << figure;
    }
    Picture golden;
    if (listed != known.end() && readPicture(Test_DataPath("/gerber/suite_golden/" + GetParam() + ".png"), &golden)) {
        Agreement g = compare(ours, golden);
        std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree with our golden", GetParam().c_str(),
                      g.share(), static_cast<long long>(g.dark));
        printf("[suite] %s\n", figure);
        EXPECT_GE(g.share(), kRequiredShare) << figure;
        return;
    }
    if (listed != known.end()) {
        if (a.share() >= kRequiredShare)
            printf("[suite] %s now agrees: it may leave the expectations list\n", GetParam().c_str());
        return;
    }
    EXPECT_GE(a.share(), kRequiredShare) << figure;
}

std::string testName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, GerberSuite, testing::ValuesIn(GerberSuite_List(GerberSuite_Root()).gerbers), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GerberSuite);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(GerberSuite_Root()) / "package.json", ec) || gerbv::program().empty()) {
        printf("[suite] skipped: the Gerber suite (%s) or gerbv is not installed; tools/install-deps.sh "
               "installs both\n",
               GerberSuite_Root().c_str());
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
