// The peer comparison of the DRC with KiCad's own: KiCad's demo board "video" with one uniform
// clearance of 6 mil and three tracks moved to 3 mil from a track of another net (KiCad's Python
// module, tools/kicad-drc.py, which also writes KiCad's DRC report and every copper item with its
// net), its copper written as Gerber (tools/kicad-job.py) and read here by "importgbrfile@", then
// one pass (track to track, track to pad, pad to pad at 6 mil on the four copper layers).
//
// Gerber carries no nets and the board's extraction takes minutes, so the pass runs on free
// objects, as the benchmark does: two objects without nets are measured unless they touch. Each
// violation's two objects are named by KiCad's items at their places (a track by its ends, a pad
// or via by its centre, a zone's area by its layer). The agreement pinned: every clearance
// violation KiCad reports between copper items is found between the same two objects; every
// other violation found is between two pieces of one KiCad net, which only nets could excuse.
// Skipped without KiCad and its demos.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "drc/drc_check.h"
#include "drc/drc_ops.h"
#include "drc/drc_touch.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "e2e/e2e_macro_session.h"
#include "model/drc_pass.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "support/gerbv_compare.h"
#include "walk/ext_design.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kMil = 12700;
constexpr const char* kBoard = "/usr/share/kicad/demos/video/video.kicad_pcb";
constexpr const char* kCopper[] = {"top_copper", "GND_layer", "VCC_layer", "bottom_copper"};

GeomPoint fromNm(long long x, long long y) { return {int32_t(x / 2), int32_t(y / 2)}; }
bool near(GeomPoint p, GeomPoint q) { return std::abs(p.x - q.x) <= kMil && std::abs(p.y - q.y) <= kMil; }

// Within a mil of the segment a-b.
bool onSegment(GeomPoint p, GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= kMil;
}

struct KicadItems {
    struct Track {
        std::string layer, net;
        GeomPoint a, b;
    };
    struct Flash {
        std::string net;
        GeomPoint at;
    };
    std::vector<Track> tracks;
    std::vector<Flash> flashes; // pads and vias
    std::map<std::string, std::string> zones; // layer: net

    // The KiCad net of a violation's side on the layer; "" when no item is there.
    std::string netOf(const DrcErrObject& o, const std::string& layer) const
    {
        if (o.node) {
            for (const Flash& f : flashes)
                if (near(f.at, {o.node->x, o.node->y}))
                    return f.net;
            return "";
        }
        if (!o.item)
            return "";
        if ((o.item->kind & kItemKindMask) == kItemPolygon) {
            auto z = zones.find(layer);
            return z == zones.end() ? "" : z->second;
        }
        return trackNetOf(o.item, layer);
    }
    // The net of the KiCad track on the layer that holds both ends of the line; "" when none does.
    std::string trackNetOf(const Item* line, const std::string& layer) const
    {
        const SList* v = Item_GetVertices(line);
        if (!v)
            return "";
        const GeomPoint a = Vtx_GetPoint(Vtx_First(v)), b = Vtx_GetPoint(Vtx_Last(v));
        for (const Track& t : tracks)
            if (t.layer == layer && onSegment(a, t.a, t.b) && onSegment(b, t.a, t.b))
                return t.net;
        return "";
    }
    bool padAt(GeomPoint p) const
    {
        for (const Flash& f : flashes)
            if (near(f.at, p))
                return true;
        return false;
    }
};

KicadItems readItems(const std::string& path)
{
    KicadItems k;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, layer, net;
        long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        s >> kind >> layer >> net >> x1 >> y1 >> x2 >> y2;
        if (kind == "track")
            k.tracks.push_back({layer, net, fromNm(x1, y1), fromNm(x2, y2)});
        else if (kind == "pad" || kind == "via")
            k.flashes.push_back({net, fromNm(x1, y1)});
        else if (kind == "zone")
            k.zones[layer] = net;
    }
    return k;
}

struct KicadViolation {
    std::string layer;
    GeomPoint a, b; // the two items' positions
};

std::vector<KicadViolation> readViolations(const std::string& path)
{
    std::vector<KicadViolation> out;
    std::ifstream in(path);
    std::string kind, layer;
    long long x1, y1, x2, y2;
    while (in >> kind >> layer >> x1 >> y1 >> x2 >> y2)
        out.push_back({layer, fromNm(x1, y1), fromNm(x2, y2)});
    return out;
}

// Whether the side's object sits at the item position: a line by one of its ends, a pad by its
// centre.
bool sideAt(const DrcErrObject& o, GeomPoint p)
{
    if (o.node)
        return near({o.node->x, o.node->y}, p);
    const SList* v = o.item ? Item_GetVertices(o.item) : nullptr;
    return v && (near(Vtx_GetPoint(Vtx_First(v)), p) || near(Vtx_GetPoint(Vtx_Last(v)), p));
}

std::string describe(const DrcViolation& v, const std::string& layer)
{
    std::ostringstream s;
    s << "type " << v.type << " on " << layer << " at " << v.point1[0] * 2 << "," << v.point1[1] * 2 << " nm, "
      << v.distance / double(kMil) << " mil";
    return s.str();
}

class DrcKicadPeer : public E2eMacroSession {
protected:
    // KiCad's board with planted violations, its clearance violations and items, and its Gerber
    // files in the session folder; the reason when KiCad is not there (a failure when its job
    // fails).
    std::string plant(std::vector<KicadViolation>* expected, KicadItems* items)
    {
        std::error_code ec;
        if (!fs::is_regular_file(kBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return "KiCad's demo boards are not installed";
        const std::string kicad = dir_.file("kicad");
        if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-drc.py"), kBoard, kicad, "--plant", "3"},
                       dir_) != 0)
            return "KiCad's pcbnew module is not installed";
        EXPECT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"),
                              kicad + "/planted.kicad_pcb", dir_.file("gbr")},
                             dir_),
                  0);
        *expected = readViolations(kicad + "/kicad-clearance.txt");
        *items = readItems(kicad + "/kicad-items.txt");
        return "";
    }
    // One pass (track to track, track to pad, pad to pad at the clearance) over the copper Gerber
    // files <stem>-<name>.gbr of the session folder, read onto layers 70 and up on free objects;
    // the violations it made.
    const std::vector<DrcViolation>& runPass(const std::vector<std::string>& names, const std::string& stem,
                                             int32_t clearance)
    {
        Workspace* w = newDesign().w;
        Net_ExplodeAll(w);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
        Drc_InitSettings(w);
        DrcPass p = DrcPass_New();
        p.name = stem;
        int32_t number = 70;
        for (const std::string& name : names) {
            Layer* l = Layer_GetOrCreate(w->layers, number++);
            Layer_SetName(l, name.c_str());
            Layer_SetType(l, 1);
            Cmd_RunOp(w, kOpImportGerberFile, l->number, 0, 0, 0, 0,
                      (dir_.file("gbr") + "/" + stem + "-" + name + ".gbr").c_str());
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
        }
        for (int bit : {kDrcTrackToTrack, kDrcTrackToPad, kDrcPadToPad}) {
            Drc_SwitchCheck(&p, bit, 1);
            p.values[bit] = clearance;
        }
        const int32_t id = Drc_AppendPass(Drc_Settings(w), p)->id;
        Box window{};
        EXPECT_TRUE(Ext_OfDesign(w, &window));
        DrcRun_SetWindow(w, window);
        Drc_OpRunPass(w, id);
        return Drc_Settings(w)->violations;
    }
};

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

// Clean demo boards: KiCad finds no clearance violation on pic_programmer at 6 mil. Our pass over their Gerber copper measures pads by
// their true shapes, so no finding beyond KiCad's names a pad; what is left beyond pairs of one
// KiCad net lies between lines that are no KiCad track (the strokes of copper texts, which the
// Gerber copper does not tell from tracks), and is counted.
struct CleanBoard {
    const char* path;
    double clearanceMil;
    std::vector<std::string> copper;
};

class DrcKicadClean : public DrcKicadPeer, public testing::WithParamInterface<CleanBoard> {};

TEST_P(DrcKicadClean, ACleanDemoBoardGivesNoPadFindingsAtItsPadsTrueShapes)
{
    const char* kClean = GetParam().path;
    std::error_code ec;
    if (!fs::is_regular_file(kClean, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    const std::string kicad = dir_.file("kicad");
    const std::string mil = std::to_string(GetParam().clearanceMil);
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-drc.py"), kClean, kicad, "--save",
                    "--clearance-mil", mil},
                   dir_) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    ASSERT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kicad + "/checked.kicad_pcb",
                          dir_.file("gbr")},
                         dir_),
              0);
    ASSERT_TRUE(readViolations(kicad + "/kicad-clearance.txt").empty()) << "KiCad finds the board clean";
    const KicadItems items = readItems(kicad + "/kicad-items.txt");

    const std::vector<std::string>& names = GetParam().copper;
    const std::vector<DrcViolation>& found =
        runPass(names, "checked", int32_t(std::lround(GetParam().clearanceMil * kMil)));
    size_t oneNet = 0, strokes = 0;
    for (const DrcViolation& v : found) {
        const std::string layer = names[size_t(v.objects[0].layer - 70)];
        const std::string a = items.netOf(v.objects[0], layer), b = items.netOf(v.objects[1], layer);
        if (!a.empty() && a == b && a != "-") {
            ++oneNet;
            continue;
        }
        const bool lines = v.objects[0].item && v.objects[1].item && !v.objects[0].node && !v.objects[1].node;
        EXPECT_TRUE(lines && a.empty() && b.empty()) << "not of one net (" << a << ", " << b << "): " << describe(v, layer);
        strokes += lines ? 1 : 0;
    }
    RecordProperty("one_net_pairs", std::to_string(oneNet));
    RecordProperty("text_stroke_pairs", std::to_string(strokes));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, DrcKicadClean,
    testing::Values(CleanBoard{"/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb", 6.0,
                               {"top_layer", "bottom_layer"}}));

} // namespace
