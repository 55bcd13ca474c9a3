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
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_process.h"
#include "support/gerber_suite_files.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
constexpr double kRequiredShare = 99.9;
constexpr int32_t kUnitsPerInch = 12'700'000;
constexpr int64_t kMarginPixels = 4;

std::string gerbvProgram()
{
    const char* path = getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / "gerbv";
        std::error_code ec;
        if (!folder.empty() && fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return "";
}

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

// A picture as rows of dark flags, the first row at the top.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> dark;
    bool at(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y * width + x)];
    }
};

bool readPicture(const std::string& path, Picture* out)
{
    GdiBitmap* bitmap = Gdi_ReadPng(path.c_str());
    if (!bitmap)
        return false;
    GdiSurfaceInfo s {};
    Gdi_GetBitmapInfo(bitmap, &s);
    out->width = s.width;
    out->height = s.height;
    out->dark.assign(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), 0);
    for (int32_t y = 0; y < s.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(s.stride));
        for (int32_t x = 0; x < s.width; ++x) {
            GdiColor c = Gdi_PixelToColor(row[x]);
            int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
            out->dark[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] = sum < 383;
        }
    }
    Gdi_DeleteBitmap(bitmap);
    return true;
}

bool darkNear(const Picture& p, int64_t x, int64_t y)
{
    for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dx = -1; dx <= 1; ++dx)
            if (p.at(x + dx, y + dy))
                return true;
    return false;
}

struct Agreement {
    int64_t dark = 0;  // pixels dark in either picture
    int64_t agree = 0; // of them, dark in both or dark within one pixel in the other
    double share() const { return dark == 0 ? 100.0 : 100.0 * static_cast<double>(agree) / static_cast<double>(dark); }
};

// The pictures share their lower left corner; a size that differs by rounding is compared over
// the common part.
Agreement compare(const Picture& a, const Picture& b)
{
    Agreement out;
    int32_t width = std::min(a.width, b.width);
    int32_t height = std::min(a.height, b.height);
    for (int32_t k = 0; k < height; ++k) {
        int64_t ya = a.height - 1 - k, yb = b.height - 1 - k;
        for (int32_t x = 0; x < width; ++x) {
            bool da = a.at(x, ya), db = b.at(x, yb);
            if (!da && !db)
                continue;
            ++out.dark;
            if (da == db || (da ? darkNear(b, x, yb) : darkNear(a, x, ya)))
                ++out.agree;
        }
    }
    return out;
}

// The design's extents in world units from the status header of a saved design file.
bool designExtents(const std::string& path, int64_t box[4])
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("DB_EXT ", 0) == 0) {
            std::istringstream values(line.substr(7));
            return static_cast<bool>(values >> box[0] >> box[1] >> box[2] >> box[3]) && box[0] <= box[2] &&
                   box[1] <= box[3];
        }
        if (line.rfind("*END_STATUS", 0) == 0)
            break;
    }
    return false;
}

// The window: the extents with a margin, on whole pixels of a resolution whose pixel is a whole
// number of world units, at most about 2,000 pixels on the longer side.
struct Window {
    int dpi;
    int64_t left, bottom, width, height; // pixels
    std::string inches(int64_t pixels) const
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(pixels) / dpi);
        return text;
    }
};

Window windowOf(const int64_t box[4])
{
    double longer = static_cast<double>(std::max(box[2] - box[0], box[3] - box[1])) / kUnitsPerInch;
    Window w {100, 0, 0, 0, 0};
    for (int dpi : {1000, 800, 500, 400, 200, 100}) {
        if (longer * dpi <= 2000 || dpi == 100) {
            w.dpi = dpi;
            break;
        }
    }
    int64_t perPixel = kUnitsPerInch / w.dpi;
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); };
    w.left = floorDiv(box[0], perPixel) - kMarginPixels;
    w.bottom = floorDiv(box[1], perPixel) - kMarginPixels;
    w.width = floorDiv(box[2], perPixel) + 1 + kMarginPixels - w.left;
    w.height = floorDiv(box[3], perPixel) + 1 + kMarginPixels - w.bottom;
    return w;
}

int run(const std::vector<std::string>& args, const TempDir& dir)
{
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return Os_RunProgram(argv.data(), dir.path().c_str(), dir.file("stdout.txt").c_str());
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
    int64_t box[4];
    ASSERT_TRUE(designExtents(design, box)) << "the saved design has extents";
    Window w = windowOf(box);
    std::string window = w.inches(w.left) + "," + w.inches(w.bottom) + "," + w.inches(w.width) + "," +
                         w.inches(w.height);
    std::string dpi = std::to_string(w.dpi);
    ASSERT_EQ(run({program, "-headless", "-render", dir.file("ours.png"), "-dpi", dpi, "-window", window, "-layers",
                   "0", design},
                  dir),
              0)
        << "the picture of the reopened design";
    run({gerbvProgram(), "-x", "png", "-D", dpi, "-B", "0", "-O", w.inches(w.left) + ";" + w.inches(w.bottom), "-W",
         w.inches(w.width) + "x" + w.inches(w.height), "-b", "#FFFFFF", "-f", "#000000FF", "-o",
         dir.file("gerbv.png"), file},
        dir);
    Picture ours, theirs;
    ASSERT_TRUE(readPicture(dir.file("ours.png"), &ours));
    ASSERT_TRUE(readPicture(dir.file("gerbv.png"), &theirs)) << "gerbv made no picture";
    Agreement a = compare(ours, theirs);
    char figure[160];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi (%dx%d)", GetParam().c_str(),
                  a.share(), static_cast<long long>(a.dark), w.dpi, ours.width, ours.height);
    printf("[suite] %s\n", figure);
    RecordProperty("agreement", figure);
    static const std::map<std::string, std::string> known = expectations();
    auto listed = known.find(GetParam());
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

// STAND-IN: the workstation has no Excellon reader yet, so the suite's drill files are not read.
TEST(GerberSuiteDrills, DrillFilesWaitForAnExcellonReader)
{
    size_t count = GerberSuite_List(GerberSuite_Root()).drills.size();
    GTEST_SKIP() << "[stand-in] no Excellon reader: " << count << " drill files of the suite are not read";
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(GerberSuite_Root()) / "package.json", ec) || gerbvProgram().empty()) {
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
