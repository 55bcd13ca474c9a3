// The peer comparison of the DRC with KiCad's own on KiCad's demo board "video" (e2e_drc_kicad.h):
// one uniform clearance of 6 mil and three tracks moved to 3 mil from a track of another net. The
// agreement pinned: every clearance violation KiCad reports between copper items is found between
// the same two objects; every other violation found is between two pieces of one KiCad net, which
// only nets could excuse. Skipped without KiCad and its demos. The other demo boards, clean and
// with planted faults, are e2e_drc_kicad_boards_test.cpp.
#include "e2e/e2e_drc_kicad.h"

#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_touch.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/item_ref.h"

namespace {

using namespace e2e_drc_kicad;

constexpr const char* kCopper[] = {"top_copper", "GND_layer", "VCC_layer", "bottom_copper"};

TEST_F(DrcKicadPeer, PlantedClearanceViolationsOfVideoAreKiCadsAndTheRestAreOneNet)
{
    std::vector<KicadViolation> expected;
    KicadItems items;
    if (const std::string why = plant(&expected, &items); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(expected.size(), 9u) << "three planted tracks, each 3 mil from other nets' copper in three places";

    const std::vector<std::string> names(std::begin(kCopper), std::end(kCopper));
    const std::vector<DrcViolation>& found = runPass(names, "planted", 6 * kMil);
    auto layerName = [&](int32_t n) { return n >= 70 && n < 74 ? names[size_t(n - 70)] : std::to_string(n); };
    std::vector<bool> kicads(found.size(), false);
    for (const KicadViolation& k : expected) {
        bool hit = false;
        for (size_t i = 0; i < found.size(); ++i) {
            const DrcViolation& v = found[i];
            const bool same = layerName(v.objects[0].layer) == k.layer &&
                              ((sideAt(v.objects[0], k.a) && sideAt(v.objects[1], k.b)) ||
                               (sideAt(v.objects[0], k.b) && sideAt(v.objects[1], k.a)));
            if (same && !hit) {
                EXPECT_NEAR(v.distance, 3 * kMil, kMil / 10) << describe(v, k.layer);
            }
            hit = hit || same;
            kicads[i] = kicads[i] || same;
        }
        EXPECT_TRUE(hit) << "KiCad's violation on " << k.layer << " between " << k.a.x * 2 << "," << k.a.y * 2
                         << " and " << k.b.x * 2 << "," << k.b.y * 2 << " nm is not found";
    }
    size_t oneNet = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        if (kicads[i])
            continue;
        const std::string layer = layerName(found[i].objects[0].layer);
        const std::string a = items.netOf(found[i].objects[0], layer);
        const std::string b = items.netOf(found[i].objects[1], layer);
        const bool same = !a.empty() && a == b && a != "-";
        oneNet += same ? 1 : 0;
        EXPECT_TRUE(same) << "not KiCad's and not of one net (" << a << ", " << b << "): " << describe(found[i], layer);
    }
    RecordProperty("one_net_pairs", std::to_string(oneNet));
}

// The touch test on KiCad's board: with one line's pen grown by the clearance on each side, two
// lines of different KiCad nets on top copper touch exactly where KiCad reports a clearance
// violation between them (the planted ones; a violation whose place is also a pad's centre may be
// with the pad, so it is not asked for, but a touch there must still be KiCad's).
TEST_F(DrcKicadPeer, LinesWithAPenGrownByTheClearanceTouchWhereKiCadReportsTheirViolations)
{
    std::vector<KicadViolation> expected;
    KicadItems items;
    if (const std::string why = plant(&expected, &items); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());

    FixtureDesign& d = newDesign();
    Workspace* w = d.w;
    Net_ExplodeAll(w);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    Layer* top = Layer_GetOrCreate(w->layers, 70);
    Layer_SetName(top, "top_copper");
    Layer_SetType(top, 1);
    Cmd_RunOp(w, kOpImportGerberFile, top->number, 0, 0, 0, 0, (dir_.file("gbr") + "/planted-top_copper.gbr").c_str());

    struct Line {
        Item* item;
        std::string net;
        Box box;
        const Aperture *pen, *grown;
    };
    const int32_t clearance = 6 * kMil;
    std::vector<Line> lines;
    for (ItemRef* ref = Item_FirstRef(top->itemRefs); ref; ref = ref->next) {
        Item* item = ref->item;
        if ((item->kind & kItemKindMask) != kItemLine)
            continue;
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, item);
        const Aperture* pen = Dcode_ApertureOfRecord(w, &attr);
        ASSERT_NE(pen, nullptr);
        Box box{};
        Item_Extents(&box, w, item);
        lines.push_back({item, items.trackNetOf(item, "top_copper"), box, pen,
                         Ap_TempRound(TempAp_Of(w), Ap_GetWidth(pen) + 2 * clearance)});
    }
    ASSERT_GT(lines.size(), 100u);

    std::vector<bool> seen(expected.size(), false);
    int touching = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines.size(); ++j) {
            const Line& a = lines[i];
            const Line& b = lines[j];
            Box reach = a.box;
            Geom_InflateBox(&reach, clearance, clearance);
            if (i == j || a.net.empty() || b.net.empty() || a.net == b.net || !Geom_BoxesOverlap(reach, b.box))
                continue;
            if (!Drc_ItemsTouch(w, a.item, a.grown, b.item, b.pen, b.box, 0, 0))
                continue;
            ++touching;
            DrcErrObject oa{}, ob{};
            oa.item = a.item;
            ob.item = b.item;
            bool kicads = false;
            for (size_t k = 0; k < expected.size(); ++k)
                if ((sideAt(oa, expected[k].a) && sideAt(ob, expected[k].b)) ||
                    (sideAt(oa, expected[k].b) && sideAt(ob, expected[k].a))) {
                    seen[k] = true;
                    kicads = true;
                }
            const SList* v = Item_GetVertices(a.item);
            EXPECT_TRUE(kicads) << a.net << " and " << b.net << " touch, not a KiCad violation, at "
                                << Vtx_GetPoint(Vtx_First(v)).x * 2 << "," << Vtx_GetPoint(Vtx_First(v)).y * 2 << " nm";
        }
    for (size_t k = 0; k < expected.size(); ++k)
        if (!items.padAt(expected[k].a) && !items.padAt(expected[k].b)) {
            EXPECT_TRUE(seen[k]) << "KiCad's violation between tracks at " << expected[k].a.x * 2 << ","
                                 << expected[k].a.y * 2 << " nm is not a touch";
        }
    RecordProperty("touching_pairs", std::to_string(touching));
}

} // namespace
