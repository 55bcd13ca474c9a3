// The Voltrace export read back by our import, in every flavour: the nets with their lines, arcs
// and vias where they were, the vias' pads and drills, the free via and the free text; banners
// and the piece limits that tell the flavours apart; the old file kept when the export fails.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/pref_settings.h"
#include "model/layer.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

class VtrExportRoundTrip : public VtrExportTest, public testing::WithParamInterface<int> {};

TEST_P(VtrExportRoundTrip, ImportGivesTheSameNetsCopperAndVias)
{
    buildBoard();
    const std::vector<std::string> before = copperRows();
    const std::string text = exported(GetParam());
    ASSERT_FALSE(text.empty());
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log << "\n" << text;
    EXPECT_EQ(copperRows(), before) << text << "\n" << log;
}

// The settings were read from the file again at each look-up of the export and of the import
// (some fifteen opens for a small board); now once for each.
TEST_P(VtrExportRoundTrip, ExportAndImportReadTheSettingsFileOnceEach)
{
    buildBoard();
    const PrefFileCounts before = Pref_FileCounts();
    ASSERT_FALSE(exported(GetParam()).empty());
    const PrefFileCounts exportedCounts = Pref_FileCounts();
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    const PrefFileCounts after = Pref_FileCounts();
    EXPECT_LE(exportedCounts.reads - before.reads, 1);
    EXPECT_LE(after.reads - exportedCounts.reads, 1);
    EXPECT_EQ(after.writes - before.writes, 0);
}

// Beside the board: a part turned by 90 degrees, a through-hole part whose pins are a drilled
// pad stack, and an area of N1 on the bottom with a hole in it.
TEST_P(VtrExportRoundTrip, ImportGivesTheSameComponentsPadStacksAndPours)
{
    buildBoard();
    PartDef* res = Comp_DesignList(w())->head->part;
    PlacedComp* r3 = Comp_Create(w(), Comp_DesignList(w()), res, 300 * kMil, 200 * kMil, 90.0, 0, nullptr, nullptr);
    Comp_SetRefdes(r3, "R3");
    const int32_t dot = aperture(kApTypeRectangle, 50 * kMil, 30 * kMil);
    Pin_Create(w(), r3->pins, nullptr, 0, -20 * kMil, kPinSinglePad, dot, 0, "1");
    Pin_Create(w(), r3->pins, nullptr, 0, 20 * kMil, kPinSinglePad, dot, 0, "2");
    Padstack* thru = Pstk_GetByIndex(Pstk_Table(w()), 4);
    const int32_t land = aperture(kApTypeRound, 60 * kMil, 60 * kMil);
    Pstk_SetPad(thru, top_, land);
    Pstk_SetPad(thru, bottom_, land);
    Cadx_SetPadstackDrillTool(w(), 35 * kMil, thru);
    PartDef* header = Part_Add(Dsn_Of(w())->partLibs[0], "HDR2");
    PlacedComp* j1 = Comp_Create(w(), Comp_DesignList(w()), header, 600 * kMil, 0, 0.0, 0, nullptr, nullptr);
    Comp_SetRefdes(j1, "J1");
    Pin_Create(w(), j1->pins, thru, 0, 0, kPinPadstack, -1, 0, "1");
    Pin_Create(w(), j1->pins, thru, 0, 100 * kMil, kPinPadstack, -1, 0, "2");
    connect(Net_FindByName(w(), "N2"), j1, Comp_GetPins(j1)->first);
    // Mirrored both ways and turned by 30 degrees, so the pads lie at an odd angle to their parts.
    for (const int mirror : {1, 2}) {
        PlacedComp* u = Comp_Create(w(), Comp_DesignList(w()), res, 300 * kMil * mirror, 600 * kMil, 30.0, mirror,
                                    nullptr, nullptr);
        Comp_SetRefdes(u, ("U" + std::to_string(mirror)).c_str());
        Pin_Create(w(), u->pins, nullptr, -20 * kMil, 10 * kMil, kPinSinglePad, dot, 1, "1");
        Pin_Create(w(), u->pins, nullptr, 20 * kMil, 0, kPinSinglePad, dot, 1, "2");
    }
    ASSERT_NE(areaWithHole(Net_FindByName(w(), "N1"), bottom_), nullptr);
    const std::vector<std::string> parts = componentRows(), pours = pourRows();
    const std::string text = exported(GetParam());
    ASSERT_FALSE(text.empty());
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log << "\n" << text;
    // The free via comes back as a part of its via's decal, where it was.
    std::vector<std::string> back = componentRows();
    const auto via = std::find_if(back.begin(), back.end(), [](const std::string& r) { return r.rfind("Via0 ", 0) == 0; });
    ASSERT_NE(via, back.end()) << log;
    EXPECT_EQ(via->substr(0, via->find(" |")), "Via0 6350000,6350000 r0.0 m0");
    back.erase(via);
    EXPECT_EQ(back, parts) << text << "\n" << log;
    EXPECT_EQ(pourRows(), pours) << text;
}

INSTANTIATE_TEST_SUITE_P(Flavours, VtrExportRoundTrip, testing::Values(0, 1, 2, 3));

} // namespace

namespace {

// A net whose copper is no single path: three pins meeting at a junction, a loop back to a pin,
// a stub that ends in the open, a piece that touches no pin, a via on a route and one on none.
class VtrExportTangle : public VtrExportTest, public testing::WithParamInterface<int> {
protected:
    void buildTangle()
    {
        buildBoard();
        PlacedComp* r1 = Comp_DesignList(w())->head;
        PlacedComp* r3 = place(r1->part, "R3", 50 * kMil, 200 * kMil, Comp_GetPins(r1)->first->aperture);
        Net* n = net("TANGLE");
        connect(n, r3, Comp_GetPins(r3)->first);
        connect(n, r3, Comp_GetPins(r3)->last);
        PlacedComp* r4 = place(r1->part, "R4", 150 * kMil, 200 * kMil, Comp_GetPins(r1)->first->aperture);
        connect(n, r4, Comp_GetPins(r4)->first);
        const int32_t y = 200 * kMil;
        // R3.1 (30, y), R3.2 (70, y), R4.1 (130, y): a junction at (100, y + 50).
        line(n->objects, n, top_, 6 * kMil, {{30 * kMil, y}, {30 * kMil, y + 50 * kMil}, {100 * kMil, y + 50 * kMil}});
        line(n->objects, n, top_, 6 * kMil, {{70 * kMil, y}, {70 * kMil, y + 20 * kMil}, {100 * kMil, y + 50 * kMil}});
        line(n->objects, n, top_, 6 * kMil, {{100 * kMil, y + 50 * kMil}, {130 * kMil, y}});
        // A loop from R4.1 and back, a stub into the open, a piece on its own.
        line(n->objects, n, bottom_, 6 * kMil,
             {{130 * kMil, y}, {130 * kMil, y - 60 * kMil}, {160 * kMil, y - 60 * kMil}, {130 * kMil, y}});
        line(n->objects, n, top_, 6 * kMil, {{30 * kMil, y}, {0, y - 40 * kMil}});
        line(n->objects, n, bottom_, 4 * kMil, {{200 * kMil, y}, {250 * kMil, y}});
        // A via where the loop turns, and one that no copper touches.
        Pstk_AddVia(w(), n->vias, 160 * kMil, y - 60 * kMil, via_, n);
        Pstk_AddVia(w(), n->vias, 300 * kMil, y, via_, n);
    }
};

TEST_P(VtrExportTangle, NoCopperOrViaOfTheNetIsLost)
{
    buildTangle();
    const std::vector<std::string> before = copperRows();
    const std::string text = exported(GetParam());
    ASSERT_FALSE(text.empty());
    for (const char* pin : {"R3.1", "R3.2", "R4.1"})
        EXPECT_NE(text.find(pin), std::string::npos) << pin;
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    // Lines come back as runs: compare their two-point stretches.
    const auto stretches = [](const std::vector<std::string>& rows) {
        std::multiset<std::string> out;
        for (const std::string& row : rows) {
            std::istringstream in(row);
            std::string net, layer, word;
            in >> net >> layer;
            std::vector<std::string> points;
            std::string width;
            while (in >> word) {
                if (word[0] == 'w')
                    width = word;
                else
                    points.push_back(word);
            }
            if (points.empty() || points[0] == "arc" || points[0] == "via") {
                out.insert(row);
                continue;
            }
            for (size_t i = 0; i + 1 < points.size(); ++i)
                out.insert(net + " " + layer + " " + std::min(points[i] + " " + points[i + 1],
                                                              points[i + 1] + " " + points[i]) + " " + width);
        }
        return out;
    };
    EXPECT_EQ(stretches(copperRows()), stretches(before)) << text;
    const std::string tangle = text.substr(text.find("*SIGNAL* TANGLE"));
    EXPECT_EQ(Vtr_LinesWith(tangle, "6096000 5334000 ").size(), 1u) << "the via on the loop, named once\n" << tangle;
    EXPECT_EQ(Vtr_LinesWith(tangle, "11430000 7620000 0 ").size(), 1u) << "the via on no copper\n" << tangle;
}

INSTANTIATE_TEST_SUITE_P(Flavours, VtrExportTangle, testing::Values(1, 2));

} // namespace
