// A job macro names each file's layer: importgbrfile@ k, then importgbrfile@ k+1 for the next
// file. A file with polarity runs (%LPC: dark, clear, dark again) puts its further runs on layers
// of their own, tied by a composite; those took the next numbers, so the next statement read its
// file into the first file's clear layer (composite 0 of layers 0/1/2, composite 1 of 1/3/4), and
// a drill file named for layer k+2 fell into a run the same way. Now the statement gets its layer:
// the run there moves above the highest layer, stays in its composite, and a warning says so. A
// job that names its layers first is not touched. The runs carry no layer type, and the net
// extraction took the typed layer alone: the copper of the later dark runs found no net, and the
// clear run cut nothing. Now the typed layer stands for the copper its composite images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The saved design's composites, "0: 0/1 3/-1 6/1" (layer/polarity of each entry), and the
// layers' types and files.
struct Saved {
    std::vector<std::string> composites;
    std::map<int, std::string> files;
    std::map<int, int> types;
};

Saved readDesign(const std::string& text)
{
    Saved out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '*') {
            section = line;
            continue;
        }
        std::istringstream words(line);
        if (section == "*COMPOSITES" && line.rfind("Composite ", 0) == 0) {
            out.composites.push_back(line.substr(10, line.find(' ', 10) - 10) + ":");
        } else if (section == "*COMPOSITES" && !out.composites.empty()) {
            int layer;
            std::string polarity;
            while (words >> layer >> polarity)
                out.composites.back() += " " + std::to_string(layer) + (polarity == "DARK" ? "/1" : "/-1");
        } else if (section == "*FILES2") {
            int number;
            std::string path;
            if (words >> number >> path)
                out.files[number - 1] = path;
        } else if (section.rfind("*LAYERSWID", 0) == 0) {
            int number, type;
            std::string name;
            if (words >> number >> name >> type)
                out.types[number] = type;
        }
    }
    return out;
}

class PolarityLayers : public ProgramSessionTest {
protected:
    const std::string runs_ = Test_DataPath("/gerber/polarity_runs.gbr");
    const std::string drill_ = Test_DataPath("/analysis/two_layer.drl");
};

TEST_F(PolarityLayers, TheNextStatementGetsTheLayerItNames)
{
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0," + quoted(runs_) + "\nimportgbrfile@ 1,0,0," +
                              quoted(runs_) + "\nnc_import_drill_pl@ 2,0," + quoted(drill_) + "\nsetsaveasfile@ " +
                              quoted(dir_.file("job.cam")) + "\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const Saved saved = readDesign(readFile(dir_.file("job.cam")));
    EXPECT_EQ(saved.composites, (std::vector<std::string>{"0: 0/1 3/-1 6/1", "1: 1/1 4/-1 5/1"}));
    EXPECT_EQ(saved.files.at(0), runs_);
    EXPECT_EQ(saved.files.at(1), runs_);
    EXPECT_EQ(saved.files.at(2), drill_);
    EXPECT_EQ(saved.types.at(2), 21) << "the drill file has a layer of its own";
    const std::string output = readFile(dir_.file("output.txt"));
    EXPECT_NE(output.find("Layer 2 held a polarity run of a file read before"), std::string::npos) << output;
    EXPECT_NE(output.find("the run moved to layer 7, and layer 3 takes " + drill_), std::string::npos) << output;
}

TEST_F(PolarityLayers, AJobThatNamesItsLayersFirstKeepsThem)
{
    const std::string macro = "setup_fmtype@ 0,1\nedit_layer@ 0,-2,-2,0,-2,\"TOP\"\nedit_layer@ 1,-2,-2,3,-2,\"BOT\"\n"
                              "importgbrfile@ 0,0,0," + quoted(runs_) + "\nimportgbrfile@ 1,0,0," + quoted(runs_) +
                              "\nsetsaveasfile@ " + quoted(dir_.file("job.cam")) + "\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const Saved saved = readDesign(readFile(dir_.file("job.cam")));
    EXPECT_EQ(saved.composites, (std::vector<std::string>{"0: 0/1 2/-1 3/1", "1: 1/1 4/-1 5/1"}));
    EXPECT_EQ(readFile(dir_.file("output.txt")).find("held a polarity run"), std::string::npos);
}

// A composite set up beforehand over empty layers (a film's stack) keeps its layers: the file
// goes onto the layer the statement names, in its composite.
TEST_F(PolarityLayers, AnEmptyEntryOfACompositeSetUpBeforeKeepsItsNumber)
{
    const std::string plain = Test_DataPath("/analysis/two_layer_top.gbr");
    const std::string macro = "setup_fmtype@ 0,1\nedit_layer@ 1,-2,-2,-2,-2,\"FILM\"\nedit_compo@ 0,0,0,1\n"
                              "edit_compo@ 0,1,1,-1\nimportgbrfile@ 1,0,0," + quoted(plain) + "\nsetsaveasfile@ " +
                              quoted(dir_.file("job.cam")) + "\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const Saved saved = readDesign(readFile(dir_.file("job.cam")));
    EXPECT_EQ(saved.composites, (std::vector<std::string>{"0: 0/1 1/-1"}));
    EXPECT_EQ(saved.files.at(1), plain);
    EXPECT_EQ(readFile(dir_.file("output.txt")).find("held a polarity run"), std::string::npos);
}

// The fixture's first run: pads at 0 and 1000 mil joined by a trace; the clear run cuts the trace
// in the middle; the last dark run: pads at 2000 and 3000 mil joined by a trace. Three nets: the
// first pad with the trace, the second pad alone, the last run's pads and trace.
TEST_F(PolarityLayers, TheCompositeOfACopperLayerIsItsCopper)
{
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0," + quoted(runs_) +
                              "\nedit_layer@ 0,-2,-2,0,-2,\"TOP\"\nnetextract4@ 0,0,1,2,0\nsetsaveasfile@ " +
                              quoted(dir_.file("job.cam")) + "\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    std::istringstream in(readFile(dir_.file("job.cam")));
    std::vector<std::string> nets; // each net's pads, "x@layer ..."
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.rfind("*END_NETS", 0) == 0)
            break;
        if (line.rfind("*NET ", 0) == 0)
            nets.emplace_back();
        else if (!line.empty() && line[0] == '*')
            section = line.substr(0, line.find(' '));
        else if (section == "*PADS1" && !nets.empty()) {
            std::istringstream words(line);
            long long x, y;
            int layer;
            if (words >> x >> y >> layer)
                nets.back() += std::to_string(x / 12700) + "@" + std::to_string(layer) + " ";
        }
    }
    std::sort(nets.begin(), nets.end());
    EXPECT_EQ(nets, (std::vector<std::string>{"0@0 ", "1000@0 ", "2000@2 3000@2 "}));
}

// The netlist of the same copper, every point reached from the top: the last run's pads (on a
// layer of no type of its own) are top copper as the composite's typed layer is.
TEST_F(PolarityLayers, ANetlistFindsThePadsOfTheRuns)
{
    std::string netlist = "P  CODE 00\nP  UNITS CUST 0\n";
    for (const auto& [net, x] : std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 10000}, {"C", 20000}, {"C", 30000}}) {
        std::string r(80, ' ');
        r.replace(0, 3, "317");
        r.replace(3, net.size(), net);
        r.replace(38, 3, "A01");
        char position[24];
        std::snprintf(position, sizeof position, "X+%06dY+000000", x);
        r.replace(41, 15, position);
        netlist += r + "\n";
    }
    std::ofstream(dir_.file("board.d356")) << netlist << "999\n";
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0," + quoted(runs_) +
                              "\nedit_layer@ 0,-2,-2,0,-2,\"TOP\"\nedit_layer@ 3,-2,-2,3,-2,\"BOT\"\n"
                              "netextract4@ 0,0,1,2,0\nimport_netlist_ipc356@ " + quoted(dir_.file("board.d356")) + "\n";
    EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    EXPECT_NE(readFile(dir_.file("netlist.err")).find("The netlist matches the design"), std::string::npos)
        << readFile(dir_.file("netlist.err"));
}

} // namespace
