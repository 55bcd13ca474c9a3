// A whole KiCad demo board (pic_programmer) written as a Voltrace V4.0 file by
// tools/kicad-voltrace.py, against what pcbnew reported of it (the .txt beside it): its layers
// with KiCad's names and their types, one padstack per via size with pcbnew's diameter and drill,
// every board text on its layer near pcbnew's position with its height, the sections the
// import does not read yet reported; and every track, arc, via and test point where pcbnew says it
// is (within a unit), one design net for each KiCad net. A second board (StickHub, with arcs) is
// written at test time when KiCad is installed, once as it is and once with teardrops asked for
// at its vias.
#include <sys/wait.h>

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
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/padstack.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_test_support.h"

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
                          : f.kind == "netvia" ? 4 : f.kind == "testpoint" ? 5 : f.kind == "tdrop" ? 12 : 2;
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
    // The StickHub demo board (arcs and vias) written by the script with the options given and
    // imported; its facts, or 2 when KiCad or the board is not installed (1 on a failure).
    int readStickHub(const std::string& name, const std::string& options, std::vector<Fact>* all)
    {
        const std::string board = "/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb";
        const std::string asc = testing::TempDir() + name + ".asc", txt = testing::TempDir() + name + ".txt";
        const std::string run = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-voltrace.py") + "' '" + board +
                                "' '" + asc + "' '" + txt + "'" + options + " 2>/dev/null";
        const int status = std::system(run.c_str());
        if (!std::ifstream(board) || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
            return 2;
        EXPECT_EQ(WEXITSTATUS(status), 0) << run;
        std::string log;
        EXPECT_EQ(importFile(asc, &log), 1) << log;
        *all = facts(txt);
        std::remove(asc.c_str());
        std::remove(txt.c_str());
        return HasFailure() ? 1 : 0;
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
    for (const char* part : {"LINES ", "PART "})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    EXPECT_EQ(log.find("ROUTE"), std::string::npos) << log;
    checkRoutes(all);
    EXPECT_EQ(f_.w->view->centre[kEditorCam].x, 153670000 / 2) << "the board's centre";
}

TEST_F(VtrKicad, ArcBoardRoutesLandWherePcbnewSaysTheTracksAre)
{
    std::vector<Fact> all;
    const int read = readStickHub("vtr_stickhub", "", &all);
    if (read == 2)
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    ASSERT_EQ(read, 0);
    int arcs = 0;
    for (const Fact& f : all)
        arcs += f.kind == "arc";
    EXPECT_GT(arcs, 100);
    checkRoutes(all);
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
    const int read = readStickHub("vtr_stickhub_td", " --teardrops", &all);
    if (read == 2)
        GTEST_SKIP() << "KiCad's pcbnew or its demo boards are not installed";
    ASSERT_EQ(read, 0);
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

} // namespace
