// The board-coordinate netlist against the design's copper: an imported net whose points lie on
// two design nets (or partly on none) is an open, a design net that holds points of two imported
// nets is a short. Each is one line of netlist.err and markers on the NetCheck layer, and either
// keeps every net's name. A netlist none of whose points meets the copper says so.
#include "translators/netlist/netlist_test_fixture.h"

#include <cstdio>
#include <string>

#include "model/item.h"

namespace {

struct CompareCase {
    const char* name;
    const char* netlist; // the lines after "% COORDINATES"
    int result;
    const char* finding; // a line the report must hold; "" none
    int opens;
    int shorts;
    int markers; // items on the NetCheck layer
};

class CopperCompare : public NetlistTest, public testing::WithParamInterface<CompareCase> {
protected:
    int markers() const
    {
        const Layer* layer = Layer_FindByName(w_->layers, "NetCheck");
        int n = 0;
        for (const Item* item = Item_First(Dsn_Items(w_)); layer && item; item = item->next)
            n += item->layer == layer;
        return n;
    }
    static int count(const std::string& text, const char* what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_P(CopperCompare, OpensAndShortsAreListedAndMarked)
{
    const CompareCase& c = GetParam();
    const std::string before = names();
    nltest::writeText(dir_.file("in.net"), std::string("% COORDINATES\n") + c.netlist + "% END\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("in.net").c_str(), kNlBoardCoordinates), c.result) << report();
    const std::string text = report();
    if (c.finding[0]) {
        EXPECT_NE(text.find(c.finding), std::string::npos) << text;
    }
    EXPECT_EQ(count(text, "Open: "), c.opens) << text;
    EXPECT_EQ(count(text, "Short: "), c.shorts) << text;
    EXPECT_EQ(markers(), c.markers);
    if (c.result >= kNlErrors) {
        EXPECT_EQ(names(), before) << "a netlist that does not match renames nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Netlists, CopperCompare,
    testing::Values(
        CompareCase{"EveryNetOnItsOwnCopper",
                    "GND T(190:-10),T(90:0),(150:50)\nMID (110:0),(90:100)\nOUT (110:100),(210:-10)\n"
                    "SENSE T(210:10),B(10:100)\nVCC B(-10:100),(190:10),T(300:0)\n",
                    kNlClean, "", 0, 0, 0},
        CompareCase{"TwoNetsOnOneCopperAreAShort", "GND (190:-10)\nAGND (150:50),(90:0)\n", kNlErrors,
                    "Short: the copper of design net $Net0 joins nets GND at (190:-10), AGND at (150:50).", 0, 1,
                    3},
        // The short is found whichever point of the second net comes first.
        CompareCase{"ShortThroughALaterPoint", "GND (190:-10)\nAGND (110:0),(90:0)\n", kNlErrors,
                    "Short: the copper of design net $Net0 joins nets GND at (190:-10), AGND at (90:0).", 1, 1, 4},
        CompareCase{"ThreeNetsOnOneCopperAreOneShort", "GND (190:-10)\nAGND (90:0)\nDGND T(150:50)\n", kNlErrors,
                    "joins nets GND at (190:-10), AGND at (90:0), DGND at T(150:50).", 0, 1, 5},
        CompareCase{"NetOnTwoCoppersIsAnOpen", "GND (190:-10),(90:0),(110:0)\n", kNlErrors,
                    "Open: net GND falls apart into 2 pieces of copper: (190:-10) on design net $Net0, (110:0) on "
                    "design net $Net1.",
                    1, 0, 1},
        CompareCase{"PointOnNoCopperBesideItsNetIsAnOpen", "GND (190:-10),(500:500)\n", kNlErrors,
                    "(190:-10) on design net $Net0, (500:500) on no copper.", 1, 0, 1},
        // A pad on the bottom is no copper of a top point.
        CompareCase{"PointOnTheOtherSideIsAnOpen", "SENSE T(210:10),T(10:100)\n", kNlErrors,
                    "T(10:100) on no copper", 1, 0, 1},
        // Nothing of the net meets the copper: the reader's own warning, no open.
        CompareCase{"NetWhollyOffTheCopperIsAWarning", "GND (190:-10)\nLOST (900:900),(950:900)\n", kNlWarnings,
                    "Net LOST: none of its points lies on a design net.", 0, 0, 0},
        CompareCase{"NetlistWhollyOffTheCopperSaysWhy", "GND (1190:-10)\nMID (1110:0),(1090:100)\n", kNlErrors,
                    "No point of the netlist lies on the design's copper", 0, 0, 0},
        // The netlist measured from another origin: the shift that puts it on the pads is named.
        CompareCase{"NetlistOfAnotherOriginNamesTheShift", "GND (1190:-10)\nMID (1110:0),(1090:100)\n", kNlErrors,
                    "Moved by -1000, 0 mil the netlist's points lie on the copper (3 of the 3 points tried; 0 of 3 "
                    "where they stand)",
                    0, 0, 0},
        // One net on two lines is one net.
        CompareCase{"NetOnTwoLinesIsOneNet", "GND (190:-10)\nGND (90:0)\n", kNlClean, "", 0, 0, 0}),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The findings are counted at the end of the report.
TEST_F(NetlistTest, CopperFindingsAreCounted)
{
    nltest::writeText(dir_.file("in.net"), "% COORDINATES\nGND (190:-10),(110:0)\nAGND (90:0),(90:100)\n% END\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("in.net").c_str(), kNlBoardCoordinates), kNlErrors);
    EXPECT_NE(report().find("Against the copper: 2 open nets, 2 shorts."), std::string::npos) << report();
}

// The shift is named when it puts nine points in ten or more on the copper: ten points of single
// nets, the pads of the board moved by (1000, 500) mil, but for the far ones.
TEST_F(NetlistTest, AShiftIsNamedWhenNineInTenPointsMeetTheCopper)
{
    const char* pads[] = {"190:-10", "90:0", "110:0", "150:50", "90:100", "110:100", "210:-10", "210:10", "300:0", "10:100"};
    for (int far : {0, 1, 2}) {
        std::string text = "% COORDINATES\n";
        for (int k = 0; k < 10; ++k) {
            int x = 0, y = 0;
            std::sscanf(pads[k], "%d:%d", &x, &y);
            const bool off = k >= 10 - far;
            text += "N" + std::to_string(k) + " (" + std::to_string(off ? 5000 + 100 * k : x + 1000) + ":" +
                    std::to_string(off ? 5000 : y + 500) + ")\n";
        }
        nltest::writeText(dir_.file("in.net"), text + "% END\n");
        EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("in.net").c_str(), kNlBoardCoordinates), kNlErrors) << report();
        EXPECT_EQ(report().find("Moved by -1000, -500 mil") != std::string::npos, far < 2) << far << "\n" << report();
    }
}

// A netlist whose points lie on the copper for the most part is looked at as it stands.
TEST_F(NetlistTest, NoShiftIsSoughtWhileMostPointsMeetTheCopper)
{
    nltest::writeText(dir_.file("in.net"), "% COORDINATES\nGND (190:-10),(1500:500)\n% END\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("in.net").c_str(), kNlBoardCoordinates), kNlErrors);
    EXPECT_EQ(report().find("Moved by"), std::string::npos) << report();
}

} // namespace
