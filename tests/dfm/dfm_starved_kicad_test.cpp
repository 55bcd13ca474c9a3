// Starved thermals on KiCad's zones: KiCad fills a zone as positive copper, so its layer is drawn
// here as the negative plane it stands for (tools/kicad-plane.py, through KiCad's own Python
// module): a thermal flash at each pad of the zone's net that KiCad joins by a relief (a round
// thermal for a round pad, a rectangular one round any other pad, four spokes along the pad's axes
// or, for a circle, at 45 degrees to them), a clearance flash at each pad and via of another net,
// a clearance line along each track of another net and along the zone's outline. KiCad's own fill
// is the second opinion: with at least two clear ties asked for, the check finds exactly the
// reliefs of which KiCad's fill keeps fewer than two spokes (none on most boards). A via or a track
// of another net put over two spokes of one pad (through KiCad's module again, which fills the zone
// anew) makes that pad found once, and the fix turns it free. Skips without KiCad's demo boards or
// its module.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_plain.h"
#include "dfm/dfm_fixture.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/net_node.h"
#include "support/test_paths.h"

namespace dfm_starved_kicad {
constexpr int32_t kOpLayer1 = 10960, kOpLayer2 = 10963;
constexpr const char* kDemos = "/usr/share/kicad/demos/";
constexpr const char* kPic = "pic_programmer/pic_programmer.kicad_pcb";
constexpr const char* kVideo = "video/video.kicad_pcb";

// A relief as the listing gives it: where it is, and how many spokes KiCad's fill keeps.
struct Relief {
    std::string name;
    int kept = 0;
};

class DfmStarvedKicad : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        showOnly({plane});
    }
    // The listing of tools/kicad-plane.py for one layer of a demo board; empty when it cannot run.
    static std::string listing(const std::string& board, const std::string& layer, const std::string& extra)
    {
        const std::string path = kDemos + board;
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return {};
        std::fclose(f);
        const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-plane.py") + "' '" + path +
                                "' " + layer + " " + extra + " 2>/dev/null";
        std::FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe)
            return {};
        std::string text;
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
            text.append(buf, n);
        return pclose(pipe) == 0 ? text : std::string();
    }
    int32_t apertureOf(const Aperture* a)
    {
        const int32_t index = Dcode_FindEqual(table, a, -1);
        return index != -1 ? index : Dcode_Add(table, a);
    }
    void relief(const std::string& name, int kept, long long x, long long y, const Aperture* a)
    {
        flash("T", plane, int32_t(x / 2), int32_t(y / 2), apertureOf(a));
        reliefs[{int32_t(x / 2), int32_t(y / 2)}] = Relief{name, kept};
    }
    // The plane drawn from the listing (KiCad's nanometres are two design units); the count of
    // round and of rectangular reliefs.
    std::pair<int, int> draw(const std::string& text)
    {
        std::pair<int, int> count{0, 0};
        std::istringstream lines(text);
        for (std::string row; std::getline(lines, row);) {
            std::istringstream in(row);
            std::string tag, name;
            in >> tag;
            long long x, y, wd, ht;
            double angle;
            int kept;
            if (tag == "T") {
                long long spoke;
                in >> x >> y >> wd >> ht >> spoke >> angle >> kept >> name;
                const ApThermalRound a(int32_t(wd / 2), int32_t(ht / 2), angle, 4, int32_t(spoke / 2), 0);
                relief(name, kept, x, y, &a);
                ++count.first;
            } else if (tag == "R") {
                long long gap, spoke;
                in >> x >> y >> wd >> ht >> gap >> spoke >> angle >> kept >> name;
                ApThermalRect a(int32_t(wd / 2), int32_t(ht / 2), 0, 4, int32_t(spoke / 2), 1, int32_t(gap / 2));
                a.SetRotation(angle);
                relief(name, kept, x, y, &a);
                ++count.second;
            } else if (tag == "C") {
                int round;
                in >> x >> y >> wd >> ht >> angle >> round;
                Aperture* a = Ap_NewOfType(round ? kApTypeRound : kApTypeRectangle);
                a->SetSizeX(int32_t(wd / 2));
                if (!round) {
                    a->SetSizeY(int32_t(ht / 2));
                    a->SetRotation(angle);
                }
                flash("C", plane, int32_t(x / 2), int32_t(y / 2), apertureOf(a));
                Ap_Delete(a);
            } else if (tag == "L") {
                long long x2, y2;
                in >> x >> y >> x2 >> y2 >> wd;
                line("L", plane, {{int32_t(x / 2), int32_t(y / 2)}, {int32_t(x2 / 2), int32_t(y2 / 2)}},
                     int32_t(wd / 2));
            }
        }
        return count;
    }
    // The reliefs KiCad's fill keeps fewer than two spokes of.
    std::set<std::string> kicadStarved() const
    {
        std::set<std::string> out;
        for (const auto& [at, r] : reliefs)
            if (r.kept < 2)
                out.insert(r.name);
        return out;
    }
    std::string nameOf(const AnalysisResult& r) const
    {
        const auto it = reliefs.find({(r.box.xmin + r.box.xmax) / 2, (r.box.ymin + r.box.ymax) / 2});
        return it == reliefs.end() ? "?" : it->second.name;
    }
    // The live records of the check, by the relief each stands at (a name twice: found twice).
    std::multiset<std::string> found() const
    {
        std::multiset<std::string> out;
        for (const AnalysisResult& r : Err_List(w, kErrKindStarvedThermals)->records)
            if (!r.deleted)
                out.insert(nameOf(r));
        return out;
    }
    const AnalysisResult* recordOf(const std::string& name) const
    {
        for (const AnalysisResult& r : Err_List(w, kErrKindStarvedThermals)->records)
            if (!r.deleted && nameOf(r) == name)
                return &r;
        return nullptr;
    }
    // The fixing run with two clear ties asked for: the aperture the named relief's flash was
    // turned to, null when its record is not fixed.
    const Aperture* fixedAperture(const std::string& name)
    {
        if (Cmd_DispatchOp(w, kOpLayer2, 50, 1, 2, 0, 1, nullptr) != 1)
            return nullptr;
        const AnalysisResult* fixed = recordOf(name);
        if (!fixed || fixed->fixState != kErrFixDone)
            return nullptr;
        const NetNode* turned = Node_FindByIdInEditor(w, fixed->fixObject);
        return turned ? Dcode_GetAperture(table, turned->aperture) : nullptr;
    }
    static std::multiset<std::string> asMulti(const std::set<std::string>& s) { return {s.begin(), s.end()}; }

    std::map<std::pair<int32_t, int32_t>, Relief> reliefs;
};

struct KicadPlane {
    const char* board;
    const char* layer;
    int reliefs;          // round and rectangular, at least
    const char* starved;  // the reliefs KiCad's fill keeps fewer than two spokes of, sorted
};

class DfmStarvedKicadBoards : public DfmStarvedKicad, public ::testing::WithParamInterface<KicadPlane> {};

TEST_P(DfmStarvedKicadBoards, FindsWhatKicadsFillLeavesWithFewerThanTwoSpokes)
{
    const KicadPlane& p = GetParam();
    const std::string text = listing(p.board, p.layer, "");
    if (text.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    const auto [round, boxed] = draw(text);
    ASSERT_GT(round + boxed, p.reliefs);
    ASSERT_GT(boxed, 0) << "pads of other shapes than round ones";
    std::string starved;
    for (const std::string& name : kicadStarved())
        starved += (starved.empty() ? "" : " ") + name;
    EXPECT_EQ(starved, p.starved);
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    EXPECT_EQ(found(), asMulti(kicadStarved()));
}

// Left out: boards whose small rounded pads have wide gaps (complex_hierarchy), where the
// rectangular ring stands badly for KiCad's rounded relief.
INSTANTIATE_TEST_SUITE_P(Demos, DfmStarvedKicadBoards,
                         ::testing::Values(KicadPlane{kPic, "B.Cu", 30, "U2:13 U5:5"},
                                           KicadPlane{kVideo, "GND_layer", 70, ""},
                                           KicadPlane{kVideo, "VCC_layer", 30, ""},
                                           KicadPlane{"ecc83/ecc83-pp.kicad_pcb", "B.Cu", 6, ""}));

// D3's cathode keeps three of its spokes in KiCad's fill (the fourth runs into a track); the via
// goes over the right and the lower one.
TEST_F(DfmStarvedKicad, AViaOverTwoSpokesIsFoundOnceAndTurnedFree)
{
    const std::string text = listing(kPic, "B.Cu", "--block D3:2:-45");
    if (text.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    draw(text);
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    ASSERT_EQ(found().count("D3:2"), 1u) << "one of the pad's ties is left";
    EXPECT_EQ(found(), asMulti(kicadStarved())) << "KiCad's fill lost the two spokes too";
    const AnalysisResult* r = recordOf("D3:2");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fixKind, kErrFixObjFlash);
    EXPECT_EQ((r->box.xmin + r->box.xmax) / 2, 100330000 / 2) << "D3's cathode";
    EXPECT_EQ((r->box.ymin + r->box.ymax) / 2, -121920000 / 2);
    const Aperture* turned = fixedAperture("D3:2");
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->GetRotation(), 22.5, 1e-6)
        << "at 45 degrees a tie runs into the via; the second trial angle frees two";
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    EXPECT_EQ(found().count("D3:2"), 0u);
}

// D1's anode, a 2.3 by 2.1 mm rectangle, keeps three spokes in KiCad's fill; a track of another
// net over the ends of the left and the lower one leaves KiCad's fill one spoke, and the check
// finds the pad once. Turning the rectangular relief frees it.
TEST_F(DfmStarvedKicad, ATrackOverTwoSpokesOfARectangularPadIsFoundOnceAndTurnedFree)
{
    const std::string text = listing(kVideo, "GND_layer", "--cut D1:1:180");
    if (text.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    draw(text);
    EXPECT_EQ(kicadStarved(), std::set<std::string>{"D1:1"});
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    ASSERT_EQ(found(), asMulti({"D1:1"}));
    const AnalysisResult* r = recordOf("D1:1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fixKind, kErrFixObjFlash);
    EXPECT_EQ(r->fixState, kErrFixPossible);
    const Aperture* a = fixedAperture("D1:1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetType(), kApTypeThermalRect);
    EXPECT_NEAR(a->GetRotation(), 67.5, 1e-6)
        << "turned by 45 or 22.5 degrees two ties still run into the track or the pads beside; the third "
           "trial angle frees it";
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    EXPECT_TRUE(found().empty());
}

} // namespace dfm_starved_kicad
