// Real copper in the area engine: KiCad's demo board "video", its top copper written at test time
// through KiCad's own Python module (tools/kicad-job.py) and read by "importgbrfile@", becomes
// the engine's geometry (support/copper_geometry.h). The engine's index of it,
// in both its loads, answers every box query as clipping each geometry against the box does.
// Skipped without KiCad and its demos.
#include <filesystem>
#include <random>

#include "dispatch/cmd_command.h"
#include "gbr_test_env.h"
#include "geodra/sas/sas_clip.h"
#include "geodra/sas/sas_scan.h"
#include "gerber/gbr_import.h"
#include "support/copper_geometry.h"
#include "support/gerbv_compare.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kCopperLayer = 70;

// Gives the path of the top copper file, or an empty string when the board or Python is absent,
// the script ends with a nonzero status, or no file name matches. The caller turns the empty
// string into a skip.
std::string kicadTopCopper(const TempDir& dir)
{
    const char* board = "/usr/share/kicad/demos/video/video.kicad_pcb";
    std::error_code ec;
    if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec)) return {};
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir.file("video")}, dir) != 0)
        return {};
    // With the error code passed, an output directory that cannot be opened gives an empty loop
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir.file("video"), ec))
        if (entry.path().filename().string().find("-top_copper.") != std::string::npos) return entry.path().string();
    return {};
}

class GbrGeodraCopper : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
    }
};

TEST_F(GbrGeodraCopper, KiCadTopCopperAnswersBoxQueriesAsBruteForce)
{
    TempDir dir;
    const std::string copper = kicadTopCopper(dir);
    if (copper.empty()) GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    Layer_SetName(Layer_GetOrCreate(w->layers, kCopperLayer), "top copper");
    Cmd_RunOp(w, kOpImportGerberFile, kCopperLayer, 0, 0, 0, 0, copper.c_str());
    const std::vector<SasGeom> geoms = Copper_LayerGeometry(w, kCopperLayer);
    ASSERT_GT(geoms.size(), 500u) << copper << " read too little";
    SAS_Scan full, simple;
    full.Load(geoms);
    simple.LoadSim(geoms);
    EXPECT_EQ(CheckScanOrder(full), 0);
    SYS_Box extent;
    for (const SasGeom& g : geoms)
        for (const SasCorner& c : g.corners) extent.Increase(c.p.x, c.p.y);
    // The fixed seed draws the same boxes on every run, so the box number in a failure message
    // leads back to the same box.
    std::mt19937 rng(73);
    // Draws from lo up to but not including hi; the floor of 1 keeps the modulus from being zero,
    // so equal bounds give lo.
    auto within = [&](int32_t lo, int32_t hi) { return lo + int32_t(rng() % uint32_t(std::max(hi - lo, 1))); };
    size_t found = 0;
    for (int q = 0; q < 300; ++q) {
        const int32_t x = within(extent.x0, extent.x1), y = within(extent.y0, extent.y1);
        const int32_t side = 1 + int32_t(rng() % 20'000'000);
        // The height is the width divided by 1 to 4 in whole numbers: a side of 3 over 4 gives a
        // box of no height.
        const SYS_Box box(x, y, x + side, y + side / (1 + int32_t(rng() % 4)));
        std::vector<SasClipRun> brute;
        for (size_t i = 0; i < geoms.size(); ++i) SasClipGeom(geoms[i], int32_t(i), box, false, kSasClipFilledWhole, 1, brute);
        // Sorting the triples takes out the order in which a load finds its runs; duplicates stay,
        // so a run reported twice fails.
        auto key = [](std::vector<SasClipRun> v) {
            std::vector<std::tuple<int32_t, int32_t, int32_t>> k;
            for (const SasClipRun& r : v) k.emplace_back(r.geom, r.first, r.last);
            std::sort(k.begin(), k.end());
            return k;
        };
        std::vector<SasClipRun> a, b;
        full.CrossLoc(box, a);
        simple.CrossLoc(box, b);
        ASSERT_EQ(key(a), key(brute)) << "full load, box " << q;
        ASSERT_EQ(key(b), key(brute)) << "simple load, box " << q;
        found += brute.size();
    }
    // Without this, 300 boxes that meet nothing would agree on empty answers and prove nothing.
    EXPECT_GT(found, 1000u) << "the boxes meet copper";
}

} // namespace
