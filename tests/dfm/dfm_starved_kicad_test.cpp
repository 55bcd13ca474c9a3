// Starved thermals on KiCad's zones: KiCad fills a zone as positive copper, so its layer is drawn
// here as the negative plane it stands for (tools/kicad-plane.py, through KiCad's own Python
// module): a thermal flash (ring of the pad and its thermal gap, four spokes) at each round pad of
// the zone's net, a clearance flash at each pad and via of another net, a clearance line along each
// track of another net (the zone's outline is not drawn: the plane's copper runs on past it). KiCad's
// reliefs are sound: at least two clear ties each, as KiCad's own fill keeps at least two spokes.
// With a via of another net put beside one pad over two of its spokes (through KiCad's module
// again) the check finds that pad once and the fix turns it free. Skips without KiCad's demo boards or its module.
#include <cstdio>
#include <sstream>
#include <string>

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
constexpr const char* kBoard = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";
// D3's cathode keeps three of its spokes in KiCad's fill (the fourth runs into a track); the via
// goes over the right and the lower one.
constexpr const char* kBlockedPin = "D3:2:-45";

class DfmStarvedKicad : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        showOnly({plane});
    }
    // The listing of tools/kicad-plane.py for the board's bottom layer; empty when it cannot run.
    static std::string listing(const std::string& extra)
    {
        std::FILE* f = std::fopen(kBoard, "r");
        if (!f)
            return {};
        std::fclose(f);
        const std::string cmd = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-plane.py") + "' '" + kBoard +
                                "' B.Cu " + extra + " 2>/dev/null";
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
    // The plane drawn from the listing (KiCad's nanometres are two design units); the count of
    // thermals.
    int draw(const std::string& text)
    {
        int thermals = 0;
        std::istringstream lines(text);
        for (std::string row; std::getline(lines, row);) {
            std::istringstream in(row);
            std::string tag;
            in >> tag;
            if (tag == "T") {
                long long x, y, outer, inner, spoke;
                double angle;
                in >> x >> y >> outer >> inner >> spoke >> angle;
                const ApThermalRound relief(int32_t(outer / 2), int32_t(inner / 2), angle, 4, int32_t(spoke / 2), 0);
                flash("T", plane, int32_t(x / 2), int32_t(y / 2), apertureOf(&relief));
                ++thermals;
            } else if (tag == "C") {
                long long x, y, wd, ht;
                double angle;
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
                long long x1, y1, x2, y2, wd;
                in >> x1 >> y1 >> x2 >> y2 >> wd;
                line("L", plane, {{int32_t(x1 / 2), int32_t(y1 / 2)}, {int32_t(x2 / 2), int32_t(y2 / 2)}},
                     int32_t(wd / 2));
            }
        }
        return thermals;
    }
    size_t found()
    {
        size_t n = 0;
        for (const AnalysisResult& r : Err_List(w, kErrKindStarvedThermals)->records)
            n += r.deleted ? 0 : 1;
        return n;
    }
};

TEST_F(DfmStarvedKicad, KicadsReliefsKeepTwoClearTies)
{
    const std::string text = listing("");
    if (text.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    ASSERT_GT(draw(text), 10);
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    EXPECT_EQ(found(), 0u);
}

TEST_F(DfmStarvedKicad, AViaOverTwoSpokesIsFoundOnceAndTurnedFree)
{
    const std::string text = listing(std::string("--block ") + kBlockedPin);
    if (text.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    draw(text);
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    ASSERT_EQ(found(), 1u) << "one of the pad's ties is left";
    const AnalysisResult r = Err_List(w, kErrKindStarvedThermals)->records.front();
    EXPECT_EQ(r.fixKind, kErrFixObjFlash);
    EXPECT_EQ((r.box.xmin + r.box.xmax) / 2, 100330000 / 2) << "D3's cathode";
    EXPECT_EQ((r.box.ymin + r.box.ymax) / 2, -121920000 / 2);
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer2, 50, 1, 2, 0, 1, nullptr), 1);
    ASSERT_EQ(found(), 1u);
    const AnalysisResult fixed = Err_List(w, kErrKindStarvedThermals)->records.front();
    EXPECT_EQ(fixed.fixState, kErrFixDone);
    NetNode* turned = Node_FindByIdInEditor(w, fixed.fixObject);
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(Dcode_GetAperture(table, turned->aperture)->GetRotation(), 22.5, 1e-6)
        << "at 45 degrees a tie runs into the via; the second trial angle frees two";
    ASSERT_EQ(Cmd_DispatchOp(w, kOpLayer1, 50, 1, 2, 0, 0, nullptr), 1);
    EXPECT_EQ(found(), 0u);
}

} // namespace dfm_starved_kicad
