// Netlist extraction of a board read from its photoplot and drill files by the headless
// workstation: the top and bottom traces meet only in the plated hole, whose stacked pads become
// a via of the one net; the pad that touches nothing stays loose. The nets come out through the
// board-coordinate netlist export.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

class NetExtractFiles : public ProgramSessionTest {
protected:
    std::string data(const char* name) { return Test_DataPath(std::string("/analysis/") + name); }
    std::string session(bool thruDrill)
    {
        std::string m = "setup_fmtype@ 0,1\n";
        m += "importgbrfile@ 0,0,0,\"" + data("two_layer_top.gbr") + "\"\n";
        m += "importgbrfile@ 1,0,0,\"" + data("two_layer_bottom.gbr") + "\"\n";
        m += "edit_layer@ 0,-2,-2,0,-2,\"TOP\"\n";
        m += "edit_layer@ 1,-2,-2,3,-2,\"BOTTOM\"\n";
        m += "nc_import_drill_pl@ 2,0,\"" + data("two_layer.drl") + "\"\n";
        if (thruDrill)
            m += "layerset_setThruDrill@ 2\n";
        m += "netextract4@ 0,0,0,2,0\n";
        m += "export_nl_setparms@ 0,0,1,0,\"\"\n"; // the loose pads listed too
        m += "export_nl_writout@ \"" + dir_.file("nets.txt") + "\"\n";
        return m;
    }
};

// With the drill layer stored as the thru-hole drill, and without (the first drill layer with
// hits is then the one that joins the pads): one net of pad A, the via and pad B.
TEST_F(NetExtractFiles, PlatedHoleJoinsTheLayersIntoOneNet)
{
    for (bool thruDrill : {true, false}) {
        ASSERT_EQ(play(session(thruDrill)), 0) << readFile(dir_.file("output.txt"));
        EXPECT_EQ(readFile(dir_.file("nets.txt")), "% COORDINATES\n$Net0 (1000.0:0.0),T(0.0:0.0),B(1000.0:1000.0)\nZZ1 T(0.0:500.0)\n% END\n")
            << "thru drill " << thruDrill << "\n" << readFile(dir_.file("output.txt"));
    }
}

} // namespace
