// Every KiCad demo board through GenCAD: KiCad's own GenCAD export (tools/kicad-gencad.py) imported
// by us keeps pcbnew's components with their sides and places, and every numbered pad as a pin at
// pcbnew's place, on pcbnew's copper side, in pcbnew's net; then our GenCAD export of that import,
// imported again, gives the same components, pins, nets, sides and places to the unit. Skipped
// without KiCad, Xvfb or xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "support/temp_dir.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/ipc356_points.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/trx_services.h"

namespace gencad_kicad_roundtrip {

using kicad::kUnitsPerNm;

// The outer copper a pin's pads lie on, as placed: "top", "bottom", "both" or "none".
std::string copperOf(Workspace* w, const PlacedComp* c, const Pin* pin)
{
    LayerList* layers = Layer_CurrentList(w);
    if (pin->kind == kPinSinglePad) {
        const Layer* l = Pin_GetLayerForSide(w, c, pin);
        return !l ? "none" : l->type == kLayerTypeTop ? "top" : "bottom";
    }
    const bool top = Pin_PadApertureOnLayerMapped(w, c, pin, Layer_FindType0(layers)) >= 0;
    const bool bottom = Pin_PadApertureOnLayerMapped(w, c, pin, Layer_FindType3(layers)) >= 0;
    return top && bottom ? "both" : top ? "top" : bottom ? "bottom" : "none";
}

std::string refdesOf(const PlacedComp* c) { return c && c->refdes ? c->refdes : ""; }

// The design's components, pins and nets, one sorted row each, in internal units.
std::vector<std::string> designRows(Workspace* w)
{
    std::vector<std::string> rows;
    char row[512];
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        std::snprintf(row, sizeof row, "component %s @%d,%d r%.3f %s", refdesOf(c).c_str(), c->x, c->y, c->rotation,
                      c->mirror ? "bottom" : "top");
        rows.push_back(row);
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next) {
            const GeomPoint at = Nl_PinLocation(c, p);
            std::snprintf(row, sizeof row, "pin %s.%s @%d,%d %s net %s", refdesOf(c).c_str(), p->name, at.x, at.y,
                          copperOf(w, c, p).c_str(), p->net ? p->net->name : "-");
            rows.push_back(row);
        }
    }
    for (Net* n = Net_DesignList(w)->head; n; n = n->next) {
        std::vector<std::string> members;
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next)
            members.push_back(refdesOf(static_cast<const PlacedComp*>(e->aux)) + "." +
                              static_cast<const Pin*>(e->data)->name);
        std::sort(members.begin(), members.end());
        std::string text = std::string("net ") + n->name;
        for (const std::string& m : members)
            text += " " + m;
        rows.push_back(text);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

class GencadKicadRoundTrip : public CadBoardTest<::testing::TestWithParam<std::string>> {
protected:
    void SetUp() override
    {
        CadBoardTest::SetUp();
        Trx_Services().versionText = [] { return "7.5"; };
    }
    // Our first import beside pcbnew's report.
    void expectPcbnewsBoard(const kicad::GencadBoard& kicad);
};

// Each of pcbnew's footprints with our component of its refdes nearest its place (refdes may
// repeat), each of ours taken once; null where we have none.
std::vector<PlacedComp*> matchComponents(Workspace* w, const kicad::GencadBoard& kicad)
{
    std::multimap<std::string, PlacedComp*> ours;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        ours.emplace(refdesOf(c), c);
    std::vector<PlacedComp*> matched;
    for (const kicad::GencadComponent& k : kicad.placed) {
        auto [first, last] = ours.equal_range(k.refdes);
        auto best = last;
        double nearest = 0;
        for (auto c = first; c != last; ++c) {
            const double d = std::hypot(c->second->x / kUnitsPerNm - double(k.x), c->second->y / kUnitsPerNm - double(k.y));
            if (best == last || d < nearest)
                best = c, nearest = d;
        }
        matched.push_back(best == last ? nullptr : best->second);
        if (best != last)
            ours.erase(best);
    }
    return matched;
}

void GencadKicadRoundTrip::expectPcbnewsBoard(const kicad::GencadBoard& kicad)
{
    std::multiset<std::string> kicadNames, ourNames;
    for (const kicad::GencadComponent& k : kicad.placed)
        kicadNames.insert(k.refdes);
    for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
        ourNames.insert(refdesOf(c));
    EXPECT_EQ(ourNames, kicadNames);
    const std::vector<PlacedComp*> matched = matchComponents(f_.w, kicad);
    for (size_t i = 0; i < kicad.placed.size(); ++i) {
        const kicad::GencadComponent& k = kicad.placed[i];
        if (!matched[i])
            continue;
        EXPECT_NEAR(matched[i]->x / kUnitsPerNm, double(k.x), kicad::gencadTolerance(k.x)) << k.refdes;
        EXPECT_NEAR(matched[i]->y / kUnitsPerNm, double(k.y), kicad::gencadTolerance(k.y)) << k.refdes;
        EXPECT_EQ(matched[i]->mirror ? "bottom" : "top", k.side) << k.refdes;
    }
    std::multiset<std::set<std::string>> kicadNets, ourNets;
    std::map<std::string, std::set<std::string>> byNet;
    int checked = 0, differing = 0;
    for (const kicad::GencadPin& p : kicad.pins) {
        PlacedComp* c = matched[p.component];
        if (p.pad == "-" || !c)
            continue;
        // Pads may share a name (mounting holes): the nearest of that name.
        const Pin* found = nullptr;
        double best = 0;
        GeomPoint near {};
        for (const Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next) {
            const GeomPoint at = Nl_PinLocation(c, pin);
            const double d = std::hypot(at.x / kUnitsPerNm - double(p.x), at.y / kUnitsPerNm - double(p.y));
            if (p.pad == pin->name && (!found || d < best))
                found = pin, best = d, near = at;
        }
        if (!found) {
            ADD_FAILURE() << p.refdes << "." << p.pad << " is not a pin";
            continue;
        }
        ++checked;
        // The place and the pin's offset from it each carry six significant digits.
        const kicad::GencadComponent& place = kicad.placed[p.component];
        auto within = [](double ours, int64_t theirs, int64_t at) {
            return std::fabs(ours - double(theirs)) <=
                   kicad::gencadTolerance(at) + kicad::gencadTolerance(theirs - at);
        };
        const std::string copper = copperOf(f_.w, c, found);
        const bool placed = within(near.x / kUnitsPerNm, p.x, place.x) && within(near.y / kUnitsPerNm, p.y, place.y);
        if ((!placed || (p.copper != "none" && copper != p.copper)) && ++differing <= 10)
            ADD_FAILURE() << p.refdes << "." << p.pad << ": ours at " << near.x / kUnitsPerNm << ","
                          << near.y / kUnitsPerNm << " on " << copper << ", pcbnew's at " << p.x << "," << p.y
                          << " on " << p.copper;
        if (p.net != "-")
            byNet[p.net].insert(p.refdes + "." + p.pad);
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(differing, 0);
    for (const auto& [name, members] : byNet)
        kicadNets.insert(members);
    for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next) {
        std::set<std::string> members;
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next)
            members.insert(refdesOf(static_cast<const PlacedComp*>(e->aux)) + "." +
                           static_cast<const Pin*>(e->data)->name);
        ourNets.insert(members);
    }
    EXPECT_EQ(ourNets, kicadNets);
}

TEST_P(GencadKicadRoundTrip, KicadsExportImportsAsPcbnewSaysAndOurExportReadsBackTheSame)
{
    if (GetParam() == "no-kicad-demos")
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    TempDir dir;
    std::string errors;
    const int written = kicad::writeGencad(GetParam(), dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    const kicad::GencadBoard kicad = kicad::readGencadReport(dir.file("board.txt"));
    if (kicad.components.empty())
        GTEST_SKIP() << "the board has no footprints";

    ASSERT_EQ(Gencad_ImportFile(f_.w, dir.file("board.cad").c_str()), 1);
    expectPcbnewsBoard(kicad);
    // Its IPC-D-356 export, read back, keeps every net's name and points.
    ipc356_points::expectExportReadsBack(f_.w, dir.path());
    const std::vector<std::string> first = designRows(f_.w);

    const std::string ours = dir.file("ours.cad");
    ASSERT_EQ(Gencad_ExportFile(f_.w, ours.c_str()), 1);
    ASSERT_EQ(Gencad_ImportFile(f_.w, ours.c_str()), 1);
    const std::vector<std::string> second = designRows(f_.w);
    std::vector<std::string> lost, gained;
    std::set_difference(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(lost));
    std::set_difference(second.begin(), second.end(), first.begin(), first.end(), std::back_inserter(gained));
    for (size_t i = 0; i < std::min<size_t>(lost.size(), 10); ++i)
        ADD_FAILURE() << "lost by our round trip: " << lost[i];
    for (size_t i = 0; i < std::min<size_t>(gained.size(), 10); ++i)
        ADD_FAILURE() << "made by our round trip: " << gained[i];
    EXPECT_EQ(first.size(), second.size());
}

INSTANTIATE_TEST_SUITE_P(Demos, GencadKicadRoundTrip,
                         ::testing::ValuesIn(kicad::boardParams([](const std::string&) { return true; })),
                         [](const ::testing::TestParamInfo<std::string>& info) { return kicad::boardTestName(info.param); });

} // namespace gencad_kicad_roundtrip
