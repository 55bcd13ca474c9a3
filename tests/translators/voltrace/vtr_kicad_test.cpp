// A whole KiCad demo board (pic_programmer) written as a Voltrace V4.0 file by
// tools/kicad-voltrace.py, against what pcbnew reported of it (the .txt beside it): its layers
// with KiCad's names and their types, one padstack per via size with pcbnew's diameter and drill,
// every board text on its layer near pcbnew's position with its height; every track, arc, via and
// test point where pcbnew says it is (within a unit), one design net for each KiCad net; every
// footprint a component of its reference designator at pcbnew's position, rotation and side with
// its pads where pcbnew has them, and every zone's filled copper as polygons of its net and layer
// whose area is within 1 % of pcbnew's. Further boards (StickHub with arcs and parts turned by 45
// degrees, and boards with parts on the bottom) are written at test time when KiCad is installed. StickHub is also
// written once with teardrops asked for at its vias, and two boards with the CAM documents of their
// KiCad layers.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_cam_support.h"

namespace {

struct Fact {
    std::string kind;
    std::vector<std::string> words;
    std::string rest; // a text's string: the words after the fifth
};

std::vector<Fact> facts(const std::string& path)
{
    std::vector<Fact> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Fact f;
        s >> f.kind;
        const int fixed = f.kind == "text" ? 4 : f.kind == "via" ? 4 : f.kind == "track" ? 7 : f.kind == "arc" ? 9
                          : f.kind == "netvia" ? 4 : f.kind == "testpoint" ? 5 : f.kind == "part" ? 6
                          : f.kind == "pin" ? 4 : f.kind == "zone" ? 4 : f.kind == "tdrop" ? 12
                          : f.kind == "camdoc" ? 3 : 2;
        for (int i = 0; i < fixed; ++i) {
            std::string w;
            s >> w;
            f.words.push_back(w);
        }
        std::getline(s >> std::ws, f.rest);
        out.push_back(f);
    }
    return out;
}

int32_t units(const std::string& nm) { return static_cast<int32_t>(std::stoll(nm) / 2); }

// The area a ring of vertices encloses (shoelace), in square nanometres.
double ringArea(const SList* ring)
{
    double twice = 0.0;
    for (const Vertex* v = Vtx_First(ring); v && Vtx_Next(v); v = Vtx_Next(v))
        twice += static_cast<double>(v->x) * Vtx_Next(v)->y - static_cast<double>(Vtx_Next(v)->x) * v->y;
    return std::fabs(twice) / 2.0 * 4.0;
}

double polygonArea(const Item* polygon)
{
    double area = ringArea(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        area -= ringArea(v->poly.outline);
    return area;
}

class VtrKicad : public VtrTest {
protected:
    std::vector<Item*> textsNamed(const std::string& string)
    {
        std::vector<Item*> found;
        for (Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
            const char* s = nullptr;
            if (Item_GetKind(i) != kItemText)
                continue;
            Item_GetText(f_.w, i, &s, nullptr, nullptr, nullptr);
            if (s && string == s)
                found.push_back(i);
        }
        return found;
    }
    bool near(int32_t x, int32_t y, const std::string& nx, const std::string& ny)
    {
        return std::llabs(int64_t {x} - units(nx)) <= 1 && std::llabs(int64_t {y} - units(ny)) <= 1;
    }
    // The item of the fact in the net objects: a two-vertex line or an arc, ends in either order.
    Net* findTrack(const Fact& f, int* missing)
    {
        const std::vector<std::string>& w = f.words;
        const bool arc = f.kind == "arc";
        for (Net* n = Net_DesignList(f_.w)->head; n; n = n->next)
            for (Item* i = Item_First(Net_GetObjects(n)); i; i = i->next) {
                if (i->layer != layer(std::stoi(w[0]) - 1))
                    continue;
                GeomPoint a {}, b {}, c {};
                if (arc && Item_GetKind(i) == kItemArc) {
                    int32_t r = 0;
                    Item_GetArc(i, &c, &r, &a, &b);
                    if (!near(c.x, c.y, w[5], w[6]))
                        continue;
                } else if (!arc && Item_GetKind(i) == kItemLine && Item_GetVertices(i)->count == 2) {
                    const Vertex* v = Vtx_First(Item_GetVertices(i));
                    a = {v->x, v->y};
                    b = {Vtx_Next(v)->x, Vtx_Next(v)->y};
                } else {
                    continue;
                }
                if ((near(a.x, a.y, w[1], w[2]) && near(b.x, b.y, w[3], w[4])) ||
                    (near(b.x, b.y, w[1], w[2]) && near(a.x, a.y, w[3], w[4])))
                    return n;
            }
        ++*missing;
        return nullptr;
    }
    // Every KiCad net's tracks, arcs and vias in one design net, and no design net shared.
    void checkRoutes(const std::vector<Fact>& all)
    {
        std::map<std::string, Net*> nets;
        std::map<Net*, std::string> names;
        int missing = 0, tracks = 0;
        const auto same = [&](const std::string& kicad, Net* n) {
            ASSERT_NE(n, nullptr);
            auto [it, fresh] = nets.emplace(kicad, n);
            EXPECT_EQ(it->second, n) << kicad << " is in two nets";
            auto [jt, freshName] = names.emplace(n, kicad);
            EXPECT_EQ(jt->second, kicad) << n->name << " holds two KiCad nets";
            // A longer name is cut to the design's 15 characters and made unique at its end.
            const std::string mine = n->name;
            if (kicad.size() <= 15)
                EXPECT_EQ(mine, kicad);
            else
                EXPECT_EQ(mine.substr(0, 10), kicad.substr(0, 10));
        };
        for (const Fact& f : all) {
            if (f.kind == "track" || f.kind == "arc") {
                const std::vector<std::string>& w = f.words;
                if (near(units(w[1]), units(w[2]), w[3], w[4]))
                    continue; // a track shorter than a unit is no item
                ++tracks;
                if (Net* n = findTrack(f, &missing))
                    same(f.words[f.kind == "arc" ? 8 : 6], n);
                else
                    ADD_FAILURE() << f.kind << " not found: " << w[1] << " " << w[2] << " " << w[3] << " " << w[4];
            } else if (f.kind == "netvia") {
                Net* found = nullptr;
                for (Net* n = Net_DesignList(f_.w)->head; n && !found; n = n->next)
                    for (Via* v = static_cast<Via*>(Net_GetVias(n)->head); v; v = v->next)
                        if (near(v->x, v->y, f.words[1], f.words[2]) && f.words[0] == v->padstack->name)
                            found = n;
                EXPECT_NE(found, nullptr) << "via " << f.words[1] << " " << f.words[2];
                same(f.words[3], found);
            } else if (f.kind == "testpoint") {
                auto it = nets.find(f.words[4]);
                ASSERT_NE(it, nets.end()) << f.words[4];
                const int32_t side = f.words[3] == "0" ? kTpSideBottom : kTpSideTop;
                bool found = false;
                for (TestPoint* p = Tp_First(Net_GetTestPoints(it->second)); p; p = p->next)
                    found = found || (near(p->x, p->y, f.words[1], f.words[2]) && p->side == side &&
                                      p->objCode == (f.words[0] == "VIA" ? kTpObjVia : kTpObjThroughPin));
                EXPECT_TRUE(found) << "test point " << f.words[1] << " " << f.words[2];
            }
        }
        EXPECT_GT(tracks, 100);
        EXPECT_EQ(missing, 0);
    }
    // Every footprint a component at pcbnew's place, rotation and side with its designator's text,
    // its pads where pcbnew has them (within 2 units: a part turned by 45 degrees rounds each
    // pin's place).
    // The reference designators' texts and silk screen lines are the components' own unless the
    // layers they were on are gone (a file of CAM documents keeps only its copper and document
    // layers).
    void checkParts(const std::vector<Fact>& all, bool ownSilk = true)
    {
        int parts = 0, pins = 0;
        for (const Fact& f : all) {
            const std::vector<std::string>& w = f.words;
            PlacedComp* c = f.kind == "part" || f.kind == "pin"
                                ? Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), w[0].c_str()) : nullptr;
            if (f.kind == "part") {
                ++parts;
                ASSERT_NE(c, nullptr) << w[0];
                EXPECT_TRUE(near(c->x, c->y, w[1], w[2])) << w[0];
                const double wanted = std::fmod(std::stod(w[3]) + 360.0, 360.0);
                EXPECT_NEAR(std::fmod(c->rotation + 360.0, 360.0), wanted, 0.01) << w[0];
                EXPECT_EQ(c->mirror, w[4] == "1" ? 2 : 0) << w[0];
                EXPECT_EQ(Comp_GetPins(c)->count, std::stoi(w[5])) << w[0];
                bool refdes = false; // the label of the reference designator
                for (const Item* t = Item_First(Comp_GetRefdesTexts(c)); t; t = t->next)
                    refdes = refdes || w[0] == Item_TextGetRaw(t);
                EXPECT_TRUE(refdes || !ownSilk) << w[0];
            } else if (f.kind == "pin") {
                ++pins;
                ASSERT_NE(c, nullptr) << w[0];
                bool found = false;
                for (const Pin* p = Comp_GetPins(c)->first; p && !found; p = p->next) {
                    const GeomPoint at = Comp_PinLocation(c, p);
                    found = w[1] == p->name && std::llabs(int64_t {at.x} - units(w[2])) <= 2 &&
                            std::llabs(int64_t {at.y} - units(w[3])) <= 2;
                }
                EXPECT_TRUE(found) << "pin " << w[0] << "." << w[1] << " at " << w[2] << " " << w[3];
            }
        }
        EXPECT_GT(parts, 0);
        EXPECT_GT(pins, parts);
        int drawn = 0; // components that show their decal's silk screen lines
        for (PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next) {
            bool silk = false;
            for (const Item* i = Item_First(Comp_GetItems(c)); i; i = i->next)
                silk = silk || (Item_GetKind(i) == kItemLine && Layer_GetType(i->layer) == 7);
            drawn += silk;
        }
        EXPECT_EQ(drawn > 0, ownSilk);
    }
    // The filled copper of every zone: polygons on its layer, of its net, as large as pcbnew's
    // within 1 %.
    void checkZones(const std::vector<Fact>& all, int wanted)
    {
        std::map<std::pair<int, std::string>, double> kicad, mine;
        std::map<int, double> kicadLayer, mineLayer;
        int zones = 0;
        for (const Fact& f : all)
            if (f.kind == "zone") {
                ++zones;
                const int n = std::stoi(f.words[0]);
                kicad[{n, f.words[1]}] += std::stod(f.words[2]);
                kicadLayer[n] += std::stod(f.words[2]);
            }
        EXPECT_EQ(zones, wanted);
        for (Net* net = Net_DesignList(f_.w)->head; net; net = net->next)
            for (const Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
                if (Item_GetKind(i) == kItemPolygon && Item_GetPolyParms(i)) {
                    const int n = Layer_GetNumber(i->layer) + 1;
                    mine[{n, net->name}] += polygonArea(i);
                    mineLayer[n] += polygonArea(i);
                }
        for (const auto& [key, area] : kicad) {
            if (key.second.size() <= 15) { // a longer name is cut and made unique
                EXPECT_NEAR(mine[key], area, area * 0.01) << "zone of " << key.second << " on " << key.first;
            }
        }
        for (const auto& [n, area] : kicadLayer)
            EXPECT_NEAR(mineLayer[n], area, area * 0.01) << "zones on " << n;
    }
    // The board written by the script at test time (with the options given) and imported; false
    // (skipped) without KiCad.
    bool importBoard(const std::string& board, std::vector<Fact>* all, const std::string& options = "")
    {
        // Named by the process: another run of these tests may write its board at the same time.
        const std::string stem = testing::TempDir() + "vtr_board_" + std::to_string(::getpid());
        const std::string asc = stem + ".asc", txt = stem + ".txt";
        const std::string run = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-voltrace.py") + "' '" + board +
                                "' '" + asc + "' '" + txt + "'" + options + " 2>/dev/null";
        const int status = std::system(run.c_str());
        if (!std::ifstream(board) || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
            return false;
        EXPECT_EQ(WEXITSTATUS(status), 0) << run;
        std::string log;
        EXPECT_EQ(importFile(asc, &log), 1) << log;
        EXPECT_EQ(log.find("passed over"), std::string::npos) << log;
        *all = facts(txt);
        std::remove(asc.c_str());
        std::remove(txt.c_str());
        return true;
    }
    Padstack* padstack(const std::string& name)
    {
        for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
            if (p->used && name == p->name)
                return p;
        return nullptr;
    }
};

TEST_F(VtrKicad, DemoBoardComesInAsPcbnewReportedIt)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath("/voltrace/pic_programmer.asc"), &log), 1) << log;
    const std::vector<Fact> all = facts(Test_DataPath("/voltrace/pic_programmer.txt"));
    ASSERT_GT(all.size(), 20u);
    const std::map<int, int32_t> types = {{1, 0}, {2, 3}, {26, 7}, {29, 8}, {21, 11}, {28, 12}, {23, 19}, {22, 20}};
    int texts = 0, vias = 0;
    for (const Fact& f : all) {
        if (f.kind == "layer") {
            const int n = std::stoi(f.words[0]);
            Layer* l = layer(n - 1);
            ASSERT_NE(l, nullptr) << n;
            EXPECT_EQ(std::string(Layer_GetName(l)), f.words[1].substr(0, 15)) << n;
            EXPECT_EQ(Layer_GetType(l), types.at(n)) << n;
        } else if (f.kind == "via") {
            ++vias;
            Padstack* p = padstack(f.words[0]);
            ASSERT_NE(p, nullptr) << f.words[0];
            for (int32_t n : {0, 1}) {
                const Aperture* a = Dcode_GetAperture(Dcode_TableOf(f_.w), Pstk_PadAperture(p, layer(n)));
                ASSERT_NE(a, nullptr) << n;
                EXPECT_EQ(Ap_GetWidth(a), units(f.words[2])) << f.words[0];
            }
            EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, p), units(f.words[3])) << f.words[0];
        } else if (f.kind == "text") {
            ++texts;
            const std::vector<Item*> items = textsNamed(f.rest);
            ASSERT_FALSE(items.empty()) << f.rest;
            // Of the texts of that string, one is on the layer and near pcbnew's point: within
            // its height and length, as the centred text is moved to its corner.
            const int32_t x = units(f.words[1]), y = units(f.words[2]), h = units(f.words[3]);
            const double reach = static_cast<double>(h) * (static_cast<double>(f.rest.size()) + 1.0);
            bool near = false;
            for (Item* i : items) {
                const GeomPoint p = Item_TextGetStart(i);
                near = near || (i->layer == layer(std::stoi(f.words[0]) - 1) && Item_TextGetStyle(i)->height == h &&
                                std::hypot(p.x - x, p.y - y) <= reach);
            }
            EXPECT_TRUE(near) << f.rest;
        }
    }
    EXPECT_EQ(texts, 19);
    EXPECT_GE(vias, 1);
    EXPECT_EQ(log.find("passed over"), std::string::npos) << "every section is read\n" << log;
    checkRoutes(all);
    checkParts(all);
    checkZones(all, 1);
    EXPECT_EQ(Comp_DesignList(f_.w)->head != nullptr, true);
    EXPECT_EQ(f_.w->view->centre[kEditorCam].x, 153670000 / 2) << "the board's centre";
}

TEST_F(VtrKicad, ArcBoardRoutesLandWherePcbnewSaysTheTracksAre)
{
    std::vector<Fact> all;
    if (!importBoard("/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb", &all))
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    int arcs = 0;
    for (const Fact& f : all)
        arcs += f.kind == "arc";
    EXPECT_GT(arcs, 100);
    checkRoutes(all);
    checkParts(all);
    checkZones(all, 5);
}

// The ends of the two-vertex lines and the arcs of a net.
std::vector<std::pair<GeomPoint, GeomPoint>> pieces(Net* n)
{
    std::vector<std::pair<GeomPoint, GeomPoint>> out;
    for (Item* i = Item_First(Net_GetObjects(n)); i; i = i->next) {
        GeomPoint a {}, b {}, c {};
        int32_t r = 0;
        if (Item_GetKind(i) == kItemArc) {
            Item_GetArc(i, &c, &r, &a, &b);
        } else if (Item_GetKind(i) == kItemLine && Item_GetVertices(i)->count == 2) {
            a = {Vtx_First(Item_GetVertices(i))->x, Vtx_First(Item_GetVertices(i))->y};
            b = {Vtx_Last(Item_GetVertices(i))->x, Vtx_Last(Item_GetVertices(i))->y};
        } else {
            continue;
        }
        out.push_back({a, b});
    }
    return out;
}

double apartOf(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// A real board with teardrops asked for where its tracks end on vias (line draws at a track's
// start, curve draws at its end): each fan's tip on the track 2.5 times the via's radius less half
// the trace out from the via, and the ends of its draws on that circle's base, the via's radius
// less half the trace; the routes still where pcbnew says they are.
TEST_F(VtrKicad, TeardropsAtTheViasOfARealBoardLieOnTheTrackAndTheVia)
{
    std::vector<Fact> all;
    if (!importBoard("/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb", &all, " --teardrops"))
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    checkRoutes(all);
    int drops = 0;
    for (const Fact& f : all) {
        if (f.kind != "tdrop")
            continue;
        ++drops;
        const std::vector<std::string>& w = f.words; // style layer arc vx vy vw fx fy tw cx cy net
        const GeomPoint via {units(w[3]), units(w[4])}, far {units(w[6]), units(w[7])};
        const int32_t r = units(w[5]) / 2 - units(w[8]) / 2;
        const double reach = 2.5 * r, length = apartOf(via, far);
        // The tip: on the track at the reach from the via.
        const GeomPoint tip {static_cast<int32_t>(std::lround(via.x + (far.x - via.x) * reach / length)),
                             static_cast<int32_t>(std::lround(via.y + (far.y - via.y) * reach / length))};
        Net* net = nullptr;
        for (Net* n = Net_DesignList(f_.w)->head; n && !net; n = n->next)
            if (w[11].substr(0, 10) == std::string(n->name).substr(0, 10))
                net = n;
        ASSERT_NE(net, nullptr) << w[11];
        int draws = 0;
        for (const auto& [a, b] : pieces(net)) {
            const bool fromTip = apartOf(a, tip) <= 3, toTip = apartOf(b, tip) <= 3;
            if (!fromTip && !toTip)
                continue;
            ++draws;
            EXPECT_NEAR(apartOf(fromTip ? b : a, via), r, 3) << w[3] << " " << w[4];
        }
        EXPECT_GE(draws, 2) << "a fan at the via at " << w[3] << " " << w[4] << " in " << w[11];
    }
    EXPECT_GT(drops, 20);
}

// Boards with parts on the bottom, four copper layers and several zones.
class VtrKicadBoards : public VtrKicad, public testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(VtrKicadBoards, PartsAndZonesComeInAsPcbnewReportsThem)
{
    std::vector<Fact> all;
    if (!importBoard(std::string("/usr/share/kicad/demos/") + GetParam().first, &all))
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    checkParts(all);
    checkZones(all, GetParam().second);
}

// The boards written with the CAM documents their KiCad layers stand for: the design keeps one
// layer per document (the copper layers named after theirs), typed as the script says, and the
// mask and paste documents of each side have a flash for every pad pcbnew has with copper on that
// side (a paste document its surface pads only); the parts, routes and zones stay as pcbnew has
// them.
class VtrKicadCam : public VtrKicad, public testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(VtrKicadCam, DocumentsAreTheLayersWithThePadsPcbnewHas)
{
    std::vector<Fact> all;
    if (!importBoard(std::string("/usr/share/kicad/demos/") + GetParam().first, &all, " --cam"))
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    int docs = 0;
    for (const Fact& f : all) {
        if (f.kind != "camdoc")
            continue;
        ++docs;
        const std::string name = f.words[0].substr(0, 15);
        Layer* l = layerNamed(name.c_str());
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(Layer_GetType(l), std::stoi(f.words[1])) << name;
        if (std::stoi(f.words[2]) >= 0) {
            EXPECT_EQ(Vtr_CountLayer(f_.w, l).flashes, std::stoi(f.words[2])) << name;
        }
    }
    EXPECT_GE(docs, 8);
    // The silk screen documents: each side's board texts and the designators of its parts, and
    // the parts' silk screen lines.
    int texts[2] = {}, lines = 0;
    for (const Fact& f : all) {
        texts[0] += (f.kind == "text" && f.words[0] == "26") || (f.kind == "part" && f.words[4] == "0");
        texts[1] += (f.kind == "text" && f.words[0] == "29") || (f.kind == "part" && f.words[4] == "1");
    }
    const VtrLayerCounts top = Vtr_CountLayer(f_.w, layerNamed("Silk_Top"));
    const VtrLayerCounts bottom = Vtr_CountLayer(f_.w, layerNamed("Silk_Bottom"));
    EXPECT_EQ(top.texts, texts[0]);
    EXPECT_EQ(bottom.texts, texts[1]);
    lines = top.lines + bottom.lines;
    EXPECT_GT(lines, 0);
    EXPECT_EQ(Layer_Count(Layer_CurrentList(f_.w)), docs) << "the copper and document layers alone";
    checkParts(all, false);
    checkZones(all, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Demos, VtrKicadCam,
                         testing::Values(std::make_pair("pic_programmer/pic_programmer.kicad_pcb", 1),
                                         std::make_pair("video/video.kicad_pcb", 2)));

INSTANTIATE_TEST_SUITE_P(Demos, VtrKicadBoards,
                         testing::Values(std::make_pair("video/video.kicad_pcb", 2),
                                         std::make_pair("kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb", 3),
                                         std::make_pair("interf_u/interf_u.kicad_pcb", 1),
                                         std::make_pair("custom_pads_test/custom_pads_test.kicad_pcb", 1)));

} // namespace
