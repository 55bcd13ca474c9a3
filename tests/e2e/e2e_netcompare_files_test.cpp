// The netlist compare of a small board with known answers, without KiCad: the top trace runs from
// pad A (0, 0) to the plated hole at (1000, 0) mil, the bottom trace from there to pad B (1000,
// 1000), and pad P (0, 500) stands alone. IPC-D-356 netlists of those points, in inch and in
// millimetres, are imported by the headless workstation after the nets were extracted: a netlist
// that agrees ends the job with exit code 0, one whose nets the copper joins or splits with exit
// code 1 and the short or the open in netlist.err. A second board joins its layers only through
// plated slots: the pads on them are flashes after the extraction, and the net check must see them
// joined as the extraction did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/e2e_netcompare_job.h"
#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

struct Feature {
    const char* net;
    const char* access; // "A01" top, "A02" bottom, "A00" both
    long x;             // tenths of a mil, or micrometres in a metric netlist
    long y;
};

// One 80-column test record of the IPC-D-356 netlist.
std::string record(const Feature& f)
{
    std::string r(80, ' ');
    r.replace(0, 3, "317");
    r.replace(3, std::string(f.net).size(), f.net);
    r.replace(38, 3, f.access);
    char position[48];
    std::snprintf(position, sizeof position, "X%c%06ldY%c%06ld", f.x < 0 ? '-' : '+', f.x < 0 ? -f.x : f.x,
                  f.y < 0 ? '-' : '+', f.y < 0 ? -f.y : f.y);
    r.replace(41, 16, position);
    return r + "\n";
}

struct CompareCase {
    const char* name;
    bool metric;
    std::vector<Feature> features;
    int exitCode;
    const char* finding; // a line of netlist.err that must be there; "" none
};

class NetCompareFiles : public ProgramSessionTest, public testing::WithParamInterface<CompareCase> {
protected:
    std::string data(const char* name) { return Test_DataPath(std::string("/analysis/") + name); }
};

TEST_P(NetCompareFiles, OpensAndShortsOfTheCopperAgainstTheNetlist)
{
    const CompareCase& c = GetParam();
    std::string netlist = std::string("P  CODE 00\n") + (c.metric ? "P  UNITS SI\n" : "P  UNITS CUST 0\n");
    for (const Feature& f : c.features)
        netlist += record(f);
    netlist += "999\n";
    const std::string path = dir_.file("board.d356");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), netlist.data(), netlist.size()));
    const std::string macro = netcompare::jobMacro(
        {{data("two_layer_top.gbr"), 0}, {data("two_layer_bottom.gbr"), 3}}, data("two_layer.drl"), path);
    const std::string output = dir_.file("output.txt");
    EXPECT_EQ(play(macro), c.exitCode) << readFile(output);
    const std::string report = readFile(dir_.file("netlist.err"));
    if (c.finding[0])
        EXPECT_NE(report.find(c.finding), std::string::npos) << report;
    else
        EXPECT_TRUE(netcompare::linesStarting(report, "Open:").empty() &&
                    netcompare::linesStarting(report, "Short:").empty())
            << report;
    EXPECT_EQ(readFile(dir_.file("netcheck.err")), "<missing>") << "the extracted nets are whole";
}

// The reader hands the nets and their points on in the reverse order of the file, as the findings
// list them. Both netlists name the same places: 1000 mil is 25.4 mm.
const std::vector<Feature> kInch = {
    {"SIG", "A01", 0, 0}, {"SIG", "A00", 10000, 0}, {"SIG", "A02", 10000, 10000}, {"LONE", "A01", 0, 5000}};
const std::vector<Feature> kMetric = {
    {"SIG", "A01", 0, 0}, {"SIG", "A00", 25400, 0}, {"SIG", "A02", 25400, 25400}, {"LONE", "A01", 0, 12700}};

INSTANTIATE_TEST_SUITE_P(
    Netlists, NetCompareFiles,
    testing::Values(
        CompareCase{"AgreeingNetlistInInch", false, kInch, 0, "The netlist matches the design"},
        CompareCase{"AgreeingNetlistInMillimetres", true, kMetric, 0, "The netlist matches the design"},
        CompareCase{"NetsTheCopperJoinsAreAShort", false,
                    {{"SIG", "A01", 0, 0}, {"SIG", "A00", 10000, 0}, {"OTHER", "A02", 10000, 10000},
                     {"LONE", "A01", 0, 5000}},
                    1, "Short: the copper of design net $Net0 joins nets OTHER at B(1000.0:1000.0), SIG at (1000.0:0.0)."},
        CompareCase{"NetTheCopperSplitsIsAnOpen", false,
                    {{"SIG", "A01", 0, 0}, {"SIG", "A00", 10000, 0}, {"SIG", "A02", 10000, 10000},
                     {"SIG", "A01", 0, 5000}},
                    1, "Open: net SIG falls apart into 2 pieces of copper: T(0.0:500.0) on design net $Net1, "
                       "B(1000.0:1000.0) on design net $Net0."},
        // The points of another origin meet nothing: the job fails and says why.
        CompareCase{"NetlistOfAnotherOrigin", false,
                    {{"SIG", "A01", 20000, 20000}, {"SIG", "A02", 30000, 30000}, {"LONE", "A01", 20000, 25000}}, 1,
                    "No point of the netlist lies on the design's copper"}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The fault: a netlist measured from another origin than the Gerber files (as KiCad writes its
// IPC-D-356 about the auxiliary origin) matched nothing, and the job said only that it did not
// match. The shift that puts nine points in ten or more on the copper is named, on standard error
// as in the report; short of that, none is. Every point but the far ones is a pad of the board
// moved by (2000, 2000) mil; the far ones lie on no copper either way.
struct ShiftCase {
    const char* name;
    int far;           // points of the ten that lie off the copper
    bool named;
};

class NetlistShift : public ProgramSessionTest, public testing::WithParamInterface<ShiftCase> {};

TEST_P(NetlistShift, TheShiftThatAlignsTheNetlistIsNamed)
{
    const Feature pads[] = {{"SIG", "A01", 0, 0}, {"SIG", "A00", 10000, 0}, {"SIG", "A02", 10000, 10000},
                            {"LONE", "A01", 0, 5000}};
    std::string netlist = "P  CODE 00\nP  UNITS CUST 0\n";
    for (int k = 0; k < 10; ++k) {
        Feature f = pads[k % 4];
        const bool far = k >= 10 - GetParam().far;
        f.x += far ? 90000 + 1000 * k : 20000;
        f.y += far ? 90000 : 20000;
        netlist += record(f);
    }
    netlist += "999\n";
    const std::string path = dir_.file("board.d356");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), netlist.data(), netlist.size()));
    const auto data = [](const char* name) { return Test_DataPath(std::string("/analysis/") + name); };
    const std::string macro = netcompare::jobMacro(
        {{data("two_layer_top.gbr"), 0}, {data("two_layer_bottom.gbr"), 3}}, data("two_layer.drl"), path);
    EXPECT_EQ(play(macro), 1);
    const std::string said = "Moved by -2000.0, -2000.0 mil the netlist's points lie on the copper";
    const std::string output = readFile(dir_.file("output.txt")), report = readFile(dir_.file("netlist.err"));
    EXPECT_EQ(output.find(said) != std::string::npos, GetParam().named) << output;
    EXPECT_EQ(report.find(said) != std::string::npos, GetParam().named) << report;
    EXPECT_NE(output.find("import_netlist_ipc356@"), std::string::npos) << "the statement failed: " << output;
}

INSTANTIATE_TEST_SUITE_P(Netlists, NetlistShift,
                         testing::Values(ShiftCase{"EveryPointMoved", 0, true}, ShiftCase{"NineInTen", 1, true},
                                         ShiftCase{"EightInTen", 2, false}),
                         [](const testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

// Two nets whose top and bottom pads are oval pads on a plated slot, the only joint of the
// layers: ROUTED's slot routed in the drill file (G00, M15, G01, M16, as CAD tools write oblong
// holes), DRILLED's a G85 slot. The trace from pad A (0, 0) and the one to pad B (1000, 1000)
// meet the oval pads at (1000, 0) on the top and on the bottom; C (2000, 0), D (3000, 1000) and
// the pads at (3000, 0) the same. Without the routed slot, ROUTED falls apart.
struct SlotCase {
    const char* name;
    bool routedSlot;
    int exitCode;
    const char* finding;
};

class NetCompareSlots : public ProgramSessionTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(NetCompareSlots, PadsOnAPlatedSlotAreJoinedThroughIt)
{
    const SlotCase& c = GetParam();
    std::string netlist = "P  CODE 00\nP  UNITS CUST 0\n";
    for (const Feature& f : std::vector<Feature>{{"ROUTED", "A01", 0, 0},
                                                 {"ROUTED", "A00", 10000, 0},
                                                 {"ROUTED", "A02", 10000, 10000},
                                                 {"DRILLED", "A01", 20000, 0},
                                                 {"DRILLED", "A00", 30000, 0},
                                                 {"DRILLED", "A02", 30000, 10000}})
        netlist += record(f);
    netlist += "999\n";
    const std::string path = dir_.file("board.d356");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), netlist.data(), netlist.size()));
    std::string drill = readFile(Test_DataPath("/analysis/slotted.drl"));
    if (!c.routedSlot) {
        const size_t from = drill.find("G00X1.0000"), to = drill.find("T2\n");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
        drill.erase(from, to - from);
    }
    const std::string drillPath = dir_.file("slotted.drl");
    ASSERT_TRUE(Os_WriteFileAtomic(drillPath.c_str(), drill.data(), drill.size()));
    const std::string macro = netcompare::jobMacro({{Test_DataPath("/analysis/slotted_top.gbr"), 0},
                                                    {Test_DataPath("/analysis/slotted_bottom.gbr"), 3}},
                                                   drillPath, path);
    EXPECT_EQ(play(macro), c.exitCode) << readFile(dir_.file("output.txt"));
    const std::string report = readFile(dir_.file("netlist.err"));
    EXPECT_NE(report.find(c.finding), std::string::npos) << report;
    EXPECT_EQ(readFile(dir_.file("netcheck.err")), "<missing>") << "the extracted nets are whole";
}

INSTANTIATE_TEST_SUITE_P(
    Slots, NetCompareSlots,
    testing::Values(SlotCase{"BothSlots", true, 0, "The netlist matches the design"},
                    SlotCase{"RoutedSlotMissing", false, 1, "Open: net ROUTED falls apart into 2 pieces"}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

} // namespace
