#pragma once
// What the peer comparisons of the DRC with KiCad's own share: KiCad's demo boards at one uniform
// clearance (KiCad's Python module, tools/kicad-drc.py, which also plants faults, writes KiCad's DRC
// report and every copper item with its net), their copper written as Gerber (tools/kicad-job.py)
// and read by "importgbrfile@", then one pass (track to track, track to pad, pad to pad at the
// clearance on every copper layer).
//
// Gerber carries no nets and the board's extraction takes minutes, so the pass runs on free
// objects, as the benchmark does: two objects without nets are measured unless they touch. Each
// violation's two objects are named by KiCad's items at their places (a track by its ends, a pad
// or via by its centre, a flash on a track as the track's, a zone's area by its layer).
#include <gtest/gtest.h>

#include <algorithm>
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

namespace e2e_drc_kicad {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kMil = 12700;
constexpr const char* kVideo = "/usr/share/kicad/demos/video/video.kicad_pcb";

inline GeomPoint fromNm(long long x, long long y) { return {int32_t(x / 2), int32_t(y / 2)}; }
inline bool near(GeomPoint p, GeomPoint q) { return std::abs(p.x - q.x) <= kMil && std::abs(p.y - q.y) <= kMil; }

// Within a mil of the segment a-b.
inline bool onSegment(GeomPoint p, GeomPoint a, GeomPoint b)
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
            const GeomPoint at{o.node->x, o.node->y};
            for (const Flash& f : flashes)
                if (near(f.at, at))
                    return f.net;
            // No pad or via: a track's own dot (KiCad writes a track shorter than the Gerber's
            // unit as a flash of its pen).
            for (const Track& t : tracks)
                if (t.layer == layer && onSegment(at, t.a, t.b))
                    return t.net;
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

inline KicadItems readItems(const std::string& path)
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
    GeomPoint a, b;          // the two items' positions
    int32_t actual;          // the gap KiCad measured
    std::string whatA, whatB; // "track", "arc", "via", "pad", "zone" or "other"
};

inline std::vector<KicadViolation> readViolations(const std::string& path)
{
    std::vector<KicadViolation> out;
    std::ifstream in(path);
    std::string kind, layer, whatA, whatB;
    long long x1, y1, x2, y2, actual;
    while (in >> kind >> layer >> x1 >> y1 >> x2 >> y2 >> actual >> whatA >> whatB)
        out.push_back({layer, fromNm(x1, y1), fromNm(x2, y2), int32_t(actual / 2), whatA, whatB});
    return out;
}

// Whether the side's object is a KiCad item of the kind ("" any) at its position: a line by one of
// its ends, an arc by its start or end, a pad or via by its centre.
inline bool sideAt(const DrcErrObject& o, GeomPoint p, const std::string& what = "")
{
    const bool flash = what == "pad" || what == "via";
    if (o.node)
        return (what.empty() || flash) && near({o.node->x, o.node->y}, p);
    if (!o.item || flash)
        return false;
    if ((o.item->kind & kItemKindMask) == kItemArc) {
        GeomPoint c{}, s{}, e{};
        int32_t r = 0;
        Item_GetArc(o.item, &c, &r, &s, &e);
        return (what.empty() || what == "arc") && (near(s, p) || near(e, p));
    }
    const SList* v = Item_GetVertices(o.item);
    return (what.empty() || what == "track") && v &&
           (near(Vtx_GetPoint(Vtx_First(v)), p) || near(Vtx_GetPoint(Vtx_Last(v)), p));
}

inline std::string describe(const DrcViolation& v, const std::string& layer)
{
    std::ostringstream s;
    s << "type " << v.type << " on " << layer << " at " << v.point1[0] * 2 << "," << v.point1[1] * 2 << " nm, "
      << v.distance / double(kMil) << " mil";
    return s.str();
}

class DrcKicadPeer : public E2eMacroSession {
protected:
    // KiCad's board at one uniform clearance, with `plant` tracks moved to 3 mil from another net's
    // track (none: the board as it is), its clearance violations and items, and its Gerber files
    // (stem "planted", or "checked" without planting) in the session folder; the reason when KiCad
    // is not there (a failure when its job fails).
    std::string prepare(const char* board, double clearanceMil, int plant, std::vector<KicadViolation>* expected,
                        KicadItems* items)
    {
        std::error_code ec;
        if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
            return "KiCad's demo boards are not installed";
        const std::string kicad = dir_.file("kicad");
        std::vector<std::string> args{"/usr/bin/python3", Test_SourcePath("/tools/kicad-drc.py"), board, kicad,
                                      "--clearance-mil", std::to_string(clearanceMil)};
        if (plant > 0)
            args.insert(args.end(), {"--plant", std::to_string(plant)});
        else
            args.push_back("--save");
        if (gerbv::run(args, dir_) != 0)
            return "KiCad's pcbnew module is not installed";
        const std::string saved = kicad + (plant > 0 ? "/planted.kicad_pcb" : "/checked.kicad_pcb");
        EXPECT_EQ(gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), saved, dir_.file("gbr")}, dir_),
                  0);
        *expected = readViolations(kicad + "/kicad-clearance.txt");
        *items = readItems(kicad + "/kicad-items.txt");
        return "";
    }
    std::string plant(std::vector<KicadViolation>* expected, KicadItems* items)
    {
        return prepare(kVideo, 6.0, 3, expected, items);
    }
    // One pass (track to track, track to pad, pad to pad at the clearance) over the copper Gerber
    // files <stem>-<name>.gbr of the session folder (KiCad's layer names, a '.' written '_'), read
    // onto layers 70 and up on free objects; the violations it made.
    const std::vector<DrcViolation>& runPass(const std::vector<std::string>& names, const std::string& stem,
                                             int32_t clearance)
    {
        Workspace* w = newDesign().w;
        Net_ExplodeAll(w);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
        DrcData_InitSettings(w);
        DrcPass p = DrcPass_New();
        p.name = stem;
        int32_t number = 70;
        for (const std::string& name : names) {
            Layer* l = Layer_GetOrCreate(w->layers, number++);
            Layer_SetName(l, name.c_str());
            Layer_SetType(l, 1);
            std::string file = name;
            std::replace(file.begin(), file.end(), '.', '_');
            Cmd_RunOp(w, kOpImportGerberFile, l->number, 0, 0, 0, 0,
                      (dir_.file("gbr") + "/" + stem + "-" + file + ".gbr").c_str());
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
        }
        for (int bit : {kDrcTrackToTrack, kDrcTrackToPad, kDrcPadToPad}) {
            DrcData_SwitchCheck(&p, bit, 1);
            p.values[bit] = clearance;
        }
        const int32_t id = DrcData_AppendPass(DrcData_Settings(w), p)->id;
        Box window{};
        EXPECT_TRUE(Ext_OfDesign(w, &window));
        DrcRun_SetWindow(w, window);
        Drc_OpRunPass(w, id);
        return DrcData_Settings(w)->violations;
    }
};

} // namespace e2e_drc_kicad
