// The DRC against KiCad's own on several of KiCad's demo boards (e2e_drc_kicad.h), each at
// KiCad's uniform clearance of 6 mil or the board's own smaller one: through-hole boards
// (pic_programmer, interf_u), four-layer boards (video, kit-dev-coldfire-xilinx_5213) and a
// fine-pitch board of rounded-rectangle pads, arc tracks and zones (StickHub).
//
// Clean: KiCad finds no clearance violation. Every finding of ours is classified by KiCad's own
// geometry: between two pieces of one KiCad net (which only nets could excuse: the pass runs on
// free objects) or not; at most three findings a board are not of one net, and each is named.
// Copper texts (Gerber X2 non-conductors) are not measured against one another.
//
// Planted: tracks moved to 3 mil from another net's track; every clearance violation KiCad reports
// between copper items is found between the same two objects, at KiCad's gap to a micrometre,
// except those of an arc track, which the pass measures only between objects of different nets.
// Skipped without KiCad and its demos.
#include "e2e/e2e_drc_kicad.h"

namespace {

using namespace e2e_drc_kicad;

constexpr int32_t kMicrometre = 500; // internal units
constexpr size_t kMostNotOfOneNet = 3;

struct Board {
    const char* name;
    const char* path;
    double clearanceMil;
    std::vector<std::string> copper; // KiCad's layer names
};

const Board kBoards[] = {
    {"pic_programmer", "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb", 6.0,
     {"top_layer", "bottom_layer"}},
    {"interf_u", "/usr/share/kicad/demos/interf_u/interf_u.kicad_pcb", 6.0, {"top_copper", "bottom_copper"}},
    {"video", "/usr/share/kicad/demos/video/video.kicad_pcb", 6.0,
     {"top_copper", "GND_layer", "VCC_layer", "bottom_copper"}},
    // 0.15 mm, the board's own clearance: at 6 mil KiCad finds it full of violations.
    {"StickHub", "/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb", 0.15 / 0.0254, {"F.Cu", "B.Cu"}},
    {"coldfire", "/usr/share/kicad/demos/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb",
     0.15 / 0.0254, {"Top_layer", "GND_layer", "VDD_layer", "Bottom_layer"}},
};

class DrcKicadBoard : public DrcKicadPeer, public testing::WithParamInterface<Board> {
protected:
    // The board as KiCad checks it, with `plant` faults planted: prepare's answer.
    std::string load(int plant) { return prepare(GetParam().path, GetParam().clearanceMil, plant, &kicads, &items); }
    int32_t clearance() const { return int32_t(std::lround(GetParam().clearanceMil * kMil)); }
    std::string layerName(const DrcViolation& v) const
    {
        const std::vector<std::string>& names = GetParam().copper;
        const int32_t n = v.objects[0].layer - 70;
        return n >= 0 && size_t(n) < names.size() ? names[size_t(n)] : std::to_string(v.objects[0].layer);
    }
    bool sameObjects(const DrcViolation& v, const KicadViolation& k) const
    {
        const DrcErrObject &a = v.objects[0], &b = v.objects[1];
        return layerName(v) == k.layer && ((sideAt(a, k.a, k.whatA) && sideAt(b, k.b, k.whatB)) ||
                                           (sideAt(a, k.b, k.whatB) && sideAt(b, k.a, k.whatA)));
    }
    std::vector<KicadViolation> kicads;
    KicadItems items;
};

TEST_P(DrcKicadBoard, ACleanBoardGivesAtMostThreeFindingsNotOfOneNet)
{
    if (const std::string why = load(0); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(kicads.empty()) << "KiCad finds the board clean";

    const std::vector<DrcViolation>& found = runPass(GetParam().copper, "checked", clearance());
    size_t oneNet = 0;
    std::vector<std::string> others;
    for (const DrcViolation& v : found) {
        const std::string layer = layerName(v);
        const std::string a = items.netOf(v.objects[0], layer), b = items.netOf(v.objects[1], layer);
        if (!a.empty() && a == b && a != "-")
            ++oneNet;
        else
            others.push_back("(" + a + ", " + b + ") " + describe(v, layer));
    }
    std::string list;
    for (const std::string& o : others)
        list += "\n  " + o;
    EXPECT_LE(others.size(), kMostNotOfOneNet) << "findings not of one KiCad net:" << list;
    RecordProperty("one_net_pairs", std::to_string(oneNet));
    RecordProperty("not_of_one_net", std::to_string(others.size()));
}

TEST_P(DrcKicadBoard, EveryPlantedViolationKiCadFindsIsFoundAtItsGap)
{
    if (const std::string why = load(3); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(kicads.size(), 3u) << "each planted track is at least one violation";

    const std::vector<DrcViolation>& found = runPass(GetParam().copper, "planted", clearance());
    int arcs = 0;
    for (const KicadViolation& k : kicads) {
        // An arc is measured against a line, pad or arc only when the two have different nets:
        // free objects never (StickHub's arc tracks wait for the nets of an extraction).
        if (k.whatA == "arc" || k.whatB == "arc") {
            ++arcs;
            continue;
        }
        const DrcViolation* hit = nullptr;
        for (const DrcViolation& v : found)
            if (sameObjects(v, k) && (!hit || v.distance < hit->distance))
                hit = &v;
        EXPECT_NE(hit, nullptr) << "KiCad's violation on " << k.layer << " between " << k.a.x * 2 << "," << k.a.y * 2
                                << " and " << k.b.x * 2 << "," << k.b.y * 2 << " nm (" << k.whatA << ", " << k.whatB
                                << ") is not found";
        if (hit) {
            EXPECT_NEAR(hit->distance, k.actual, kMicrometre) << describe(*hit, k.layer);
        }
    }
    RecordProperty("arc_violations_left_to_nets", std::to_string(arcs));
}

INSTANTIATE_TEST_SUITE_P(Boards, DrcKicadBoard, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<Board>& i) { return std::string(i.param.name); });

} // namespace
