// The fabrication checks on imported Gerber data with known answers, played by the headless
// workstation: each fixture is read as an engineer reads a job (the import's layers keep their
// default type unless the check needs another), the check's threshold is swept just below and just
// above each feature's true value, and the records come out of the design saved after each run.
#include <gtest/gtest.h>

#include <cstdlib>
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
    // The centres (mm) of the records of the section the saved design of run k holds; the last
    // four numbers of a record are its box.
    std::vector<Place> records(int k, const std::string& section) const
    {
        const std::string text = readFile(saved(k));
        std::vector<Place> out;
        const size_t from = text.find("\n" + section + "\n");
        if (from == std::string::npos)
            return out;
        std::istringstream lines(text.substr(from + section.size() + 2));
        for (std::string line; std::getline(lines, line) && line[0] != '*';) {
            std::vector<int64_t> v;
            std::istringstream in(line.substr(line.find(' ') + 1));
            for (int64_t n; in >> n;)
                v.push_back(n);
            if (v.size() >= 4) {
                const size_t b = v.size() - 4;
                out.push_back({double(v[b] + v[b + 2]) / 2 / kUnitsPerMm, double(v[b + 1] + v[b + 3]) / 2 / kUnitsPerMm});
            }
        }
        return out;
    }
    static bool has(const std::vector<Place>& found, Place at)
    {
        for (const Place& p : found)
            if (std::abs(p.x - at.x) < 0.01 && std::abs(p.y - at.y) < 0.01)
                return true;
        return false;
    }
    void playChecked(const std::string& macro) { ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt")); }
    // Run k of the macro was sweeps[k].
    void expectSweeps(const std::vector<Sweep>& sweeps, const std::string& section) const
    {
        for (size_t k = 0; k < sweeps.size(); ++k) {
            const std::vector<Place> found = records(int(k), section);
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
