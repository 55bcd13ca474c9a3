// KiCad's demo boards through the Zarnoc ASCII export: a board that KiCad wrote as GenCAD
// (tools/kicad-gencad.py) and we imported, exported by us in both flavours and read back, keeps
// pcbnew's components and nets, and every component and pin where it was, to the unit. Skipped
// without KiCad, Xvfb or xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/xf_point.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "support/text_file.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/trx_services.h"

namespace zasc_kicad {

// A null component or a null refdes gives "", so callers can build strings from the result without
// a check of their own; such components then compare as nameless ones.
std::string refdesOf(const PlacedComp* c) { return c && c->refdes ? c->refdes : ""; }

// Components with their pins and nets, places relative to the first component's, sorted.
std::vector<std::string> designRows(Workspace* w)
{
    std::vector<std::string> rows;
    const PlacedComp* first = Comp_DesignList(w)->head;
    // A shift of the whole design drops out of the rows because every place is taken from this
    // origin. That works only while the same component heads the list before and after the trip;
    // with another one at the head every row would differ. An empty design leaves the origin at
    // 0,0 and gives no rows.
    const int64_t ox = first ? first->x : 0, oy = first ? first->y : 0;
    char row[512];
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        // Mirrored about the x axis and turned by r is mirrored about the y axis and turned by
        // r + 180: the one placement, written either way.
        const double rotation = c->mirror == 1 ? XfPoint_NormalizeAngle(c->rotation + 180) : c->rotation;
        std::snprintf(row, sizeof row, "component %s @%lld,%lld r%.3f %s", refdesOf(c).c_str(),
                      static_cast<long long>(c->x - ox), static_cast<long long>(c->y - oy), rotation,
                      c->mirror ? "bottom" : "top");
        rows.push_back(row);
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next) {
            // The pin is located through its component, so an error in the component's place, turn
            // or side shows up in its pin rows too. The same origin is taken off, and a pin on no
            // net is written as "-".
            const GeomPoint at = Nl_PinLocation(c, p);
            std::snprintf(row, sizeof row, "pin %s.%s @%lld,%lld net %s", refdesOf(c).c_str(), p->name,
                          static_cast<long long>(at.x - ox), static_cast<long long>(at.y - oy),
                          p->net ? p->net->name : "-");
            rows.push_back(row);
        }
    }
    // The test's std::set_difference needs both row lists sorted, and sorting also makes the order
    // of components and pins in the design irrelevant.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// pcbnew's nets as sets of refdes.pad, and ours.
std::multiset<std::set<std::string>> kicadNets(const kicad::GencadBoard& k)
{
    // Net names serve only to group the pins and are then dropped: pins U1.1 and R1.2 on one net
    // become {"R1.2", "U1.1"}, whatever the net is called. Pins whose pad or net is "-" are left
    // out, and two pads of one number on a component count once.
    std::map<std::string, std::set<std::string>> byNet;
    for (const kicad::GencadPin& p : k.pins)
        if (p.pad != "-" && p.net != "-")
            byNet[p.net].insert(p.refdes + "." + p.pad);
    std::multiset<std::set<std::string>> out;
    for (const auto& [name, members] : byNet)
        out.insert(members);
    return out;
}

// Builds the same shape as kicadNets from the workspace. Each entry of a net's pin list carries
// the pin in data and its component in aux, and both are needed for the refdes.pad name. Nets
// without pins are dropped, since kicadNets starts from pins and can never yield an empty set.
std::multiset<std::set<std::string>> ourNets(Workspace* w)
{
    std::multiset<std::set<std::string>> out;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next) {
        std::set<std::string> members;
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next)
            members.insert(refdesOf(static_cast<const PlacedComp*>(e->aux)) + "." +
                           static_cast<const Pin*>(e->data)->name);
        if (!members.empty())
            out.insert(members);
    }
    return out;
}

class ZascKicad : public CadBoardTest<::testing::TestWithParam<std::string>> {
protected:
    void SetUp() override
    {
        CadBoardTest::SetUp();
        // Set after the base SetUp, so nothing done there can replace this fixed version text.
        Trx_Services().versionText = [] { return "7.5"; };
    }
};

TEST_P(ZascKicad, OurExportOfAKicadBoardReadsBackWithPcbnewsComponentsAndNets)
{
    // This parameter value is no board but a marker, so it must be caught before it is handed to
    // writeGencad as one.
    if (GetParam() == "no-kicad-demos")
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    TempDir dir;
    std::string errors;
    const int written = kicad::writeGencad(GetParam(), dir.path(), &errors);
    // A result of 2 means a tool is absent and skips the test; any other nonzero result is a real
    // failure and is reported with the collected errors.
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    // The expected names and nets come from this report, not from the imported board.cad, so a
    // mistake in our GenCAD import cannot hide by appearing on both sides.
    const kicad::GencadBoard kicad = kicad::readGencadReport(dir.file("board.txt"));
    if (kicad.components.empty())
        GTEST_SKIP() << "the board has no footprints";
    // A multiset keeps repeated refdes, so losing one of two components with the same name still
    // fails the comparison.
    std::multiset<std::string> kicadNames;
    for (const kicad::GencadComponent& k : kicad.placed)
        kicadNames.insert(k.refdes);

    ASSERT_EQ(Gencad_ImportFile(f_.w, dir.file("board.cad").c_str()), 1);
    if (!Layer_FindType3(Layer_CurrentList(f_.w))) {
        // A one-sided board has no bottom copper, which the format needs: refused, not written.
        EXPECT_EQ(Zarnoc_ExportFile(f_.w, dir.file("ours.pcb").c_str(), 1), 0);
        EXPECT_TRUE(Test_ReadFile(dir.file("ours.pcb")).empty());
        return;
    }
    // Taken before the loop because each import replaces the design. Flavour 1 is written from the
    // GenCAD import, flavour 0 from what flavour 1 read back, yet both are compared with these
    // first rows, so a drift in either step shows.
    const std::vector<std::string> first = designRows(f_.w);
    for (const int flavour : {1, 0}) {
        const std::string ours = dir.file("ours" + std::to_string(flavour) + ".pcb");
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, ours.c_str(), flavour), 1) << flavour;
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, ours.c_str()), 1) << flavour;
        std::multiset<std::string> ourNames;
        for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
            ourNames.insert(refdesOf(c));
        EXPECT_EQ(ourNames, kicadNames) << flavour;
        EXPECT_EQ(ourNets(f_.w), kicadNets(kicad)) << flavour;
        const std::vector<std::string> second = designRows(f_.w);
        std::vector<std::string> lost, gained;
        // A pin moved by a single unit gives one row in each list: its old place in lost and its
        // new one in gained.
        std::set_difference(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(lost));
        std::set_difference(second.begin(), second.end(), first.begin(), first.end(), std::back_inserter(gained));
        // At most ten rows of each kind are printed. ADD_FAILURE does not end the test, so the
        // second flavour is still tried.
        for (size_t i = 0; i < std::min<size_t>(lost.size(), 10); ++i)
            ADD_FAILURE() << "lost by our round trip (flavour " << flavour << "): " << lost[i];
        for (size_t i = 0; i < std::min<size_t>(gained.size(), 10); ++i)
            ADD_FAILURE() << "made by our round trip (flavour " << flavour << "): " << gained[i];
    }
}

// The filter accepts every board name. GoogleTest allows only letters, digits and underscores in a
// parameter's test name, so each board's name goes through boardTestName.
INSTANTIATE_TEST_SUITE_P(Demos, ZascKicad,
                         ::testing::ValuesIn(kicad::boardParams([](const std::string&) { return true; })),
                         [](const ::testing::TestParamInfo<std::string>& info) { return kicad::boardTestName(info.param); });

} // namespace zasc_kicad
