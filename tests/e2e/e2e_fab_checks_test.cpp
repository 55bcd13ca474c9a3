// The fabrication checks on imported Gerber data with known answers, played by the headless
// workstation: each fixture is read as an engineer reads a job (the import's layers keep their
// default type unless the check needs another), the check's threshold is swept just below and just
// above each feature's true value, and the records come out of the design saved after each run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

constexpr int64_t kUnitsPerMm = 500000;

struct Place {
    double x, y; // mm
};

struct Found {
    double xmin, ymin, xmax, ymax; // mm
};

// A threshold and what its run must find.
struct Sweep {
    const char* what;
    std::string parms; // the check's parameter statement or its whole run
    std::vector<Place> found;
    std::vector<Place> notFound;
};

class FabChecksSession : public ProgramSessionTest {
protected:
    static std::string gerber(const char* name) { return Test_DataPath(std::string("/gerber/") + name); }
    std::string saved(int k) const { return dir_.file("run" + std::to_string(k) + ".cam"); }
    // One run of a check: its statements, then the design saved under the run's number.
    void addRun(std::string& macro, int k, const std::string& statements) const
    {
        macro += statements + "setsaveasfile@ \"" + saved(k) + "\"\n";
    }
    // The boxes (mm) of the records of the section the saved design of run k holds; the last four
    // numbers of a record are its box.
    std::vector<Found> records(int k, const std::string& section) const
    {
        const std::string text = readFile(saved(k));
        std::vector<Found> out;
        const size_t from = text.find("\n" + section + "\n");
        if (from == std::string::npos)
            return out;
        std::istringstream lines(text.substr(from + section.size() + 2));
        for (std::string line; std::getline(lines, line) && line[0] != '*';) {
            std::vector<double> v;
            std::istringstream in(line.substr(line.find(' ') + 1));
            for (int64_t n; in >> n;)
                v.push_back(double(n) / kUnitsPerMm);
            if (v.size() >= 4) {
                const size_t b = v.size() - 4;
                out.push_back({v[b], v[b + 3], v[b + 2], v[b + 1]});
            }
        }
        return out;
    }
    // A record whose box holds the point (to 1 um).
    static bool has(const std::vector<Found>& found, Place at)
    {
        for (const Found& f : found)
            if (at.x >= f.xmin - 0.001 && at.x <= f.xmax + 0.001 && at.y >= f.ymin - 0.001 && at.y <= f.ymax + 0.001)
                return true;
        return false;
    }
    void playChecked(const std::string& macro) { ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt")); }
    // Run first + k of the macro was sweeps[k].
    void expectSweeps(const std::vector<Sweep>& sweeps, const std::string& section, int first = 0) const
    {
        for (size_t k = 0; k < sweeps.size(); ++k) {
            const std::vector<Found> found = records(first + int(k), section);
            for (const Place& p : sweeps[k].found)
                EXPECT_TRUE(has(found, p)) << sweeps[k].what << ": nothing at " << p.x << ", " << p.y;
            for (const Place& p : sweeps[k].notFound)
                EXPECT_FALSE(has(found, p)) << sweeps[k].what << ": found at " << p.x << ", " << p.y;
        }
    }
};

// Square holes of 0.05 to 0.5 mm in a pour on a layer of the import's own type, in a metric
// workspace: each hole is found once the size passes its width by 1 um and not while the size
// is 1 um short of it. A run for copper layers only (the first) passes that layer over.
TEST_F(FabChecksSession, PinHolesOfEverySizeAreFoundJustAboveTheirWidth)
{
    const double widths[] = {0.05, 0.1, 0.2, 0.3, 0.5};
    std::vector<Sweep> sweeps{{"copper layers only", "setpinholeparms@ 1.0,1,1,0\n", {}, {{2, 5}, {10, 5}, {18, 5}}}};
    for (int i = 0; i < 5; ++i) {
        const Place hole{2.0 + 4 * i, 5.0};
        char below[96], above[96];
        std::snprintf(below, sizeof below, "setpinholeparms@ %.3f,0,1,0\n", widths[i] - 0.001);
        std::snprintf(above, sizeof above, "setpinholeparms@ %.3f,0,1,0\n", widths[i] + 0.001);
        sweeps.push_back({"1 um below", below, {}, {hole}});
        sweeps.push_back({"1 um above", above, {hole}, {}});
    }
    std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber("pour_square_pin_holes.gbr") +
                        "\"\nsetunit@ 1\n";
    for (size_t k = 0; k < sweeps.size(); ++k)
        addRun(macro, int(k), sweeps[k].parms + "pinhole_layer@\n");
    playChecked(macro);
    expectSweeps(sweeps, "*PIN_HOLES");
    EXPECT_EQ(records(10, "*PIN_HOLES").size(), 5u) << "0.501 mm finds all five holes, each once";
}

// A speck filter the user set is read in the workspace's unit: 0.15 mm keeps the holes of 0.2 mm
// and more and drops the smaller ones.
TEST_F(FabChecksSession, TheUsersPinHoleMinimumIsReadInTheWorkspacesUnit)
{
    std::ofstream(base_ + "/trazel32.ini") << "[Preferences]\nDFM_Pin_Hole_Minimum_Size=0.15\n";
    std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber("pour_square_pin_holes.gbr") +
                        "\"\nsetunit@ 1\n";
    addRun(macro, 0, "setpinholeparms@ 1.0,0,1,0\npinhole_layer@\n");
    playChecked(macro);
    expectSweeps({{"0.15 mm minimum", "", {{10, 5}, {14, 5}, {18, 5}}, {{2, 5}, {6, 5}}}}, "*PIN_HOLES");
}

// Macro thermals (primitive 7) on a negative plane with clearances over some ties: a thermal
// with k clear ties is reported when at least k + 1 are asked for and not with k; asked for 0,
// every thermal with a blocked tie is reported. The thermal turned by the macro and the one whose
// ring the macro moves off the flash point are thermals too.
TEST_F(FabChecksSession, MacroThermalsAreStarvedByTheirClearTies)
{
    const Place four{5, 5}, three{10, 5}, two{15, 5}, turned{5, 12}, moved{10.5, 12.5};
    const std::vector<Sweep> sweeps{
        {"4 ties asked", "starved_thermals_layer1@ 50,1,4,1\n", {three, two, turned, moved}, {four}},
        {"3 ties asked", "starved_thermals_layer1@ 50,1,3,1\n", {two}, {four, three, turned, moved}},
        {"2 ties asked", "starved_thermals_layer1@ 50,1,2,1\n", {}, {four, three, two, turned, moved}},
        {"every blocked tie", "starved_thermals_layer1@ 50,1,0,1\n", {three, two, turned, moved}, {four}},
    };
    std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber("plane_macro_thermals.gbr") +
                        "\"\nedit_layer@ 0,-2,-2,2,-2,\"PLANE\"\n";
    for (size_t k = 0; k < sweeps.size(); ++k)
        addRun(macro, int(k), sweeps[k].parms);
    playChecked(macro);
    expectSweeps(sweeps, "*STARVED_THERMALS2");
    EXPECT_EQ(records(0, "*STARVED_THERMALS2").size(), 4u) << "one record a thermal";
}

} // namespace

namespace {

// One fixture per check, each on its own layer of the import's type (the mask fixtures made solder
// mask): a 30-degree notch, a 0.1 mm spur, a 0.1 mm mask web between two openings and two pads
// 0.1 mm apart in one opening. Each is found just above its true value and not just below.
TEST_F(FabChecksSession, AcidTrapSliverMaskWebAndBridgeAreFoundJustAboveTheirTrueValues)
{
    const Place notch{1.25, 0.6}, spur{2.5, 1.0}, web{1.05, 0.75}, gap{1.05, 0.5};
    struct Check {
        const char* section;
        Sweep below, above;
    };
    const std::vector<Check> checks{
        {"*ACID_TRAPS2",
         {"29 degrees", "setacidtrapparms1@ 0.2,29,0,1,0\nacid_trap_layer@\n", {}, {notch}},
         {"31 degrees", "setacidtrapparms1@ 0.2,31,0,1,0\nacid_trap_layer@\n", {notch}, {}}},
        {"*SLIVERS2",
         {"copper 0.099 mm", "setsliverparms1@ 0.099,0,1,0\nsliver_layer@\n", {}, {spur}},
         {"copper 0.101 mm", "setsliverparms1@ 0.101,0,1,0\nsliver_layer@\n", {spur}, {}}},
        {"*SLIVERS2",
         {"mask 0.099 mm", "setsliverparms1@ 0.099,1,1,0\nsliver_layer@\n", {}, {web}},
         {"mask 0.101 mm", "setsliverparms1@ 0.101,1,1,0\nsliver_layer@\n", {web}, {}}},
        {"*BRIDGES2",
         {"gap 0.099 mm", "set_solderbridgeparms@ 0.099,0,1\nsolder_bridge_layer@ 4,3\n", {}, {gap}},
         {"gap 0.101 mm", "set_solderbridgeparms@ 0.101,0,1\nsolder_bridge_layer@ 4,3\n", {gap}, {}}},
    };
    std::string macro = "setup_fmtype@ 0,1\n";
    const char* files[] = {"acid_trap_notch_30deg.gbr", "sliver_spur_0p1mm.gbr", "mask_web_0p1mm.gbr",
                           "bridge_pads_gap_0p1mm.gbr", "bridge_mask_one_opening.gbr"};
    for (int layer = 0; layer < 5; ++layer)
        macro += "importgbrfile@ " + std::to_string(layer) + ",0,0,\"" + gerber(files[layer]) + "\"\n";
    macro += "edit_layer@ 2,-2,-2,11,-2,\"WEB\"\nedit_layer@ 4,-2,-2,11,-2,\"MASK\"\nsetunit@ 1\n";
    int k = 0;
    for (const Check& c : checks) {
        addRun(macro, k++, c.below.parms);
        addRun(macro, k++, c.above.parms);
    }
    playChecked(macro);
    k = 0;
    for (const Check& c : checks) {
        expectSweeps({c.below}, c.section, k++);
        expectSweeps({c.above}, c.section, k++);
    }
}

} // namespace
