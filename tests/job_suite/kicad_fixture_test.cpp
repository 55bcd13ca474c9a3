// A bed-of-nails fixture for a KiCad demo board, end to end: the board's job (tools/kicad-job.py)
// read into one design by a batch run of the headless workstation, a fixture configuration read
// (both fixtures: Spacing, Board, Guide and Grid plates on a 100 mil grid, one probe definition,
// test points on pads and vias), test points created and staggered, pins dropped with the least
// lean and both fixtures drilled. Every drilled pad has one test point. The saved design's probes are then checked here with the
// product's clearance check (none collide, none break out; two planted pairs give one collision
// and one breakout), every probe hole is where the probe's straight axis crosses its plate, and
// gerbv's pictures of the plate drill layers exported as Excellon match pictures of those hole
// positions drawn here. Skipped without KiCad, its demos or gerbv.
//
// The job's drilled pads become vias at extraction, a few units off the pads' centres (on the
// grid), and the small drill marks KiCad plots on both copper layers stay on them as flashes: the
// via's test point stands for the pad and those flashes get none.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "fixture/bn_clearance.h"
#include "job_suite/kicad_fixture_config.h"
#include "job_suite/kicad_job_files.h"
#include "model/fixture_pin.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "support/gerber_suite_files.h"
#include "support/kicad_demos.h"

namespace {

namespace fs = std::filesystem;
using kicadjob::quoted;

constexpr int kSkipCode = 77; // ctest reads it as skipped
constexpr int64_t kInch = 12700000;
using kicadfixture::kThick;
using kicadfixture::kTypes;

const char* const kCreate = "testpt_startcreatefil@\ntestpt_create@\ntestpt_endcreatefil@\ntestpt_stagger@\n";

struct Hole {
    int32_t plate, x, y, diameter;
};
struct Probe {
    int32_t side = 0, x = 0, y = 0, tx = 0, ty = 0;
    Box box{};
    std::vector<Hole> holes{};
};

// The probes of both fixtures of a saved design, by side.
std::vector<Probe> probesOf(const std::string& design)
{
    std::vector<Probe> probes;
    std::ifstream in(design);
    int32_t side = 0;
    bool inPins = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "Test_Fixture_Component_Side" || key == "Test_Fixture_Solder_Side")
            side = key == "Test_Fixture_Component_Side" ? 1 : 2;
        else if (key == "TFPINS" || key == "END_TFPINS")
            inPins = key == "TFPINS";
        else if (inPins && key == "TFPIN")
            probes.push_back(Probe{side});
        else if (inPins && key == "TIPLOC")
            s >> probes.back().x >> probes.back().y;
        else if (inPins && key == "TOPLOC")
            s >> probes.back().tx >> probes.back().ty;
        else if (inPins && key == "BBOX")
            s >> probes.back().box.xmin >> probes.back().box.ymax >> probes.back().box.xmax >> probes.back().box.ymin;
        else if (inPins && key == "PLATEID")
            probes.back().holes.push_back(Hole{0, 0, 0, 0}), s >> probes.back().holes.back().plate;
        else if (inPins && key == "CENTER")
            s >> probes.back().holes.back().x >> probes.back().holes.back().y;
        else if (inPins && key == "DIAMETER")
            s >> probes.back().holes.back().diameter;
    }
    return probes;
}

// The plate drill layers of the saved design: name to number.
std::map<std::string, int> plateLayers(const std::string& design)
{
    std::map<std::string, int> layers;
    std::ifstream in(design);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        int number = -1;
        std::string name;
        if (s >> number >> name && (name.rfind("TFTPLATE_", 0) == 0 || name.rfind("TFBPLATE_", 0) == 0))
            layers[name] = number;
    }
    return layers;
}

// The drill diameter of an Excellon file's first tool, in inches.
double firstToolInches(const std::string& path)
{
    std::ifstream in(path);
    bool metric = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("METRIC") != std::string::npos)
            metric = true;
        const size_t c = line.find('C');
        if (line.size() > 1 && line[0] == 'T' && c != std::string::npos)
            return std::stod(line.substr(c + 1)) / (metric ? 25.4 : 1.0);
    }
    return 0;
}

// Circles of the diameter at the points, as a Gerber file in inches.
void writeHolesGerber(const std::string& path, const std::vector<std::pair<int64_t, int64_t>>& at, double inches)
{
    std::ofstream out(path);
    char ap[64];
    snprintf(ap, sizeof ap, "%%ADD10C,%.6f*%%\n", inches);
    out << "%FSLAX46Y46*%\n%MOIN*%\n" << ap << "D10*\n";
    for (const auto& [x, y] : at)
        out << "X" << llround(double(x) * 1e6 / kInch) << "Y" << llround(double(y) * 1e6 / kInch) << "D03*\n";
    out << "M02*\n";
}

// Where the axis from the tip (height 0) to the head (height h) is at height z.
double along(int32_t tip, int32_t head, int64_t z, int64_t h) { return tip + double(int64_t{head} - tip) * double(z) / double(h); }

class KicadFixture : public testing::Test {
protected:
    int play(const std::vector<std::string>& args, const std::string& log)
    {
        return gerbv::runKeepingErrors(args, dir_, dir_.file(log));
    }
    TempDir dir_;
    kicadjob::Job job_;
};

// The probes as the check takes them, with the configuration's definition and the plates.
struct CheckInput {
    TfPinDef def{};
    std::vector<TfPlate> plates;
    std::vector<TfPin> pins;
    std::vector<std::vector<TfPinHole>> holes;
    CheckInput()
    {
        def.id = 1;
        def.shaftDia = 127000;
        def.airGap = 200;
        plates.resize(4);
        for (int i = 0; i < 4; ++i)
            plates[size_t(i)] = TfPlate{{}, i < 3 ? &plates[size_t(i) + 1] : nullptr, i + 1, kTypes[i], kThick[i],
                                        kTypes[i] == kTfPlateSpacing ? 0 : 76200, 1};
    }
    void add(const Probe& p)
    {
        pins.push_back(TfPin{});
        TfPin& pin = pins.back();
        pin.x = p.x, pin.y = p.y, pin.targetX = p.tx, pin.targetY = p.ty, pin.rect = p.box;
        pin.id = int32_t(pins.size());
        pin.pinDefId = 1;
        holes.emplace_back();
        for (const Hole& h : p.holes)
            holes.back().push_back(TfPinHole{h.plate, h.x, h.y, h.diameter, nullptr});
    }
    // Links the lists (after every add) and checks; the violations' types.
    std::vector<int32_t> check()
    {
        for (size_t i = 0; i < pins.size(); ++i) {
            for (size_t k = 0; k + 1 < holes[i].size(); ++k)
                holes[i][k].next = &holes[i][k + 1];
            pins[i].holes = holes[i].empty() ? nullptr : holes[i].data();
            pins[i].next = i + 1 < pins.size() ? &pins[i + 1] : nullptr;
        }
        TfViolation* errors = nullptr;
        Bn_CheckPinPairs(&def, pins.empty() ? nullptr : pins.data(), plates.data(), kTfCheckBoth, &errors, "Top");
        std::vector<int32_t> types;
        for (const TfViolation* e = errors; e; e = e->next)
            types.push_back(e->type);
        Tf_ErrorsClear(&errors);
        return types;
    }
};

// An upright probe at (x, y) with its holes in the Board, Guide and Grid plates.
Probe upright(int32_t x, int32_t y)
{
    Probe p{1, x, y, x, y, Box{x - 63500, y + 63500, x + 63500, y - 63500}, {}};
    for (int32_t plate : {2, 3, 4})
        p.holes.push_back(Hole{plate, x, y, 127000});
    return p;
}

TEST_F(KicadFixture, DroppedPinsClearEachOtherAndThePlateDrillsAreWhereTheProbesPass)
{
    if (!kicadjob::writeJob("/usr/share/kicad/demos/ecc83/ecc83-pp_v2.kicad_pcb", dir_, &job_))
        GTEST_SKIP() << "KiCad's demo board or its pcbnew module is not installed";
    const std::string bin = Test_BinPath("/trazel32");
    std::ofstream(dir_.file("fixture.cfg")) << kicadfixture::configText();
    std::ofstream(dir_.file("fx.mac")) << kicadjob::importMacro(job_) << "bn_readconfig@ "
                                       << quoted(dir_.file("fixture.cfg")) << "\n" << kCreate << "bn_adddrill@ 50\n"
                                       << "bn_droppin@ 1\nbn_drill@ 1\nbn_drill@ 2\nsetsaveasfile@ "
                                       << quoted(dir_.file("fx.cam")) << "\n";
    ASSERT_EQ(play({bin, "-headless", "-M", dir_.file("fx.mac")}, "fx.txt"), 0) << kicad::readText(dir_.file("fx.txt"));
    const std::vector<Probe> probes = probesOf(dir_.file("fx.cam"));
    const std::map<std::string, int> layers = plateLayers(dir_.file("fx.cam"));
    printf("[kicad-fixture] %zu probes, %zu plate drill layers\n", probes.size(), layers.size());
    ASSERT_GT(probes.size(), 10u);
    for (const char* name : {"TFTPLATE_2", "TFTPLATE_3", "TFTPLATE_4", "TFBPLATE_2", "TFBPLATE_3", "TFBPLATE_4"})
        ASSERT_EQ(layers.count(name), 1u) << name;
    EXPECT_EQ(layers.count("TFTPLATE_1"), 0u) << "a spacing plate is not drilled";

    // One test point on each drilled pad.
    const auto points = kicadjob::testPointPlaces(dir_.file("fx.cam"));
    int drilledPads = 0;
    for (const auto& hit : kicadjob::platedHits(job_)) {
        const int near = kicadjob::pointsNear(points, hit);
        EXPECT_LE(near, 1) << "test points doubled on the pad at " << hit.first << ", " << hit.second;
        drilledPads += near == 1;
    }
    printf("[kicad-fixture] %zu test points, %d on drilled pads\n", points.size(), drilledPads);
    EXPECT_GT(drilledPads, 10);

    // Each hole where the axis crosses its plate, half way through it.
    const int64_t h = kThick[0] + kThick[1] + kThick[2] + kThick[3];
    std::map<std::string, std::vector<std::pair<int64_t, int64_t>>> expected;
    for (const Probe& p : probes) {
        ASSERT_EQ(p.holes.size(), 3u);
        int64_t g = 0;
        size_t k = 0;
        for (int i = 0; i < 4; g += kThick[i], ++i) {
            if (kTypes[i] == kTfPlateSpacing)
                continue;
            const Hole& hole = p.holes[k++];
            EXPECT_EQ(hole.plate, i + 1);
            const int64_t mid = g + kThick[i] / 2;
            EXPECT_NEAR(hole.x, along(p.x, p.tx, mid, h), 1.5);
            EXPECT_NEAR(hole.y, along(p.y, p.ty, mid, h), 1.5);
            const std::string layer = std::string(p.side == 1 ? "TFTPLATE_" : "TFBPLATE_") + std::to_string(i + 1);
            expected[layer].push_back({llround(along(p.x, p.tx, mid, h)), llround(along(p.y, p.ty, mid, h))});
        }
    }

    // The clearance check over the dropped probes of each side, then two planted pairs.
    for (int32_t side : {1, 2}) {
        CheckInput in;
        for (const Probe& p : probes)
            if (p.side == side)
                in.add(p);
        EXPECT_TRUE(in.check().empty()) << "side " << side;
    }
    CheckInput planted;
    for (const Probe& p : probes)
        if (p.side == 1)
            planted.add(p);
    const int32_t far = -20 * 1270000;
    for (const Probe& p : {upright(far, 0), upright(far + 127100, 0), upright(far, far), upright(far + 127400, far)})
        planted.add(p);
    const std::vector<int32_t> types = planted.check();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], kTfErrorCollision) << "shafts 127,100 apart: 63,500 + 63,500 + 200 reach further";
    EXPECT_EQ(types[1], kTfErrorBreakout) << "127,400 apart: clear, but less than the 76,200 web";

    // The plate drill layers as Excellon, pictured by gerbv against the hole positions.
    for (const char* name : {"TFTPLATE_2", "TFTPLATE_3", "TFTPLATE_4"})
        EXPECT_FALSE(expected[name].empty()) << name << " holds no hit";
    std::string out;
    for (const auto& [name, number] : layers)
        if (!expected[name].empty()) // a plate without holes has no NC data to write
            out += "drill_out@ " + std::to_string(number) + "," + quoted(dir_.file(name + ".drl")) + "\n";
    std::ofstream(dir_.file("out.mac")) << out;
    ASSERT_EQ(play({bin, "-headless", dir_.file("fx.cam"), "-M", dir_.file("out.mac")}, "out.txt"), 0)
        << kicad::readText(dir_.file("out.txt"));
    int64_t box[4];
    ASSERT_TRUE(gerbv::designExtents(dir_.file("fx.cam"), box));
    const gerbv::Window window = gerbv::windowOf(box);
    for (const auto& [name, number] : layers) {
        if (expected[name].empty())
            continue;
        const std::string drl = dir_.file(name + ".drl");
        ASSERT_TRUE(fs::is_regular_file(drl)) << name;
        const double tool = firstToolInches(drl);
        EXPECT_GT(tool, 0.0) << name;
        writeHolesGerber(dir_.file(name + "_ref.gbr"), expected[name], tool);
        gerbv::Agreement a;
        ASSERT_TRUE(gerbv::compareGerbvPictures(dir_.file(name + "_ref.gbr"), drl, window, dir_, &a)) << name;
        printf("[kicad-fixture] %s: %zu hits, %.3f %% of %lld dark pixels agree\n", name.c_str(), expected[name].size(),
               a.share(), static_cast<long long>(a.dark));
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << name;
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[kicad-fixture] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    Mem_Init();
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
