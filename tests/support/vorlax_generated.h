#pragma once
// A generated Corrin design in Vorlax form, of a size given by its components and routes, for the
// conversion benchmark and its test. Tessel's structure and semantic checks pass it without a
// message: three layers, three packages (a two-pin chip of square pads, an eight-pin small outline
// of oblong pads, a four-pin through-hole part of round drilled pads), evaluated pads (a pad list
// per pad code and side), nets of four pins each, and the routes between a net's pins, through a
// junction point or now and then a via.
//
// Glossary
//   connection  two pins of a net next to each other in its pin list; it is routed by one route,
//               or by two that meet at a junction point (or, every 25th such pair, at a via whose
//               second route runs on the bottom)
//   grid        the components stand 4 mm apart, a tenth of them on the bottom side and every third
//               one turned by 90 degrees
// Coordinates are the file's unit (10 nm).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct VorlaxGenSize {
    int components = 0, routes = 0, nets = 0, pins = 0, vias = 0;
};

namespace vorlax_gen {

struct Package {
    const char* id;        // the package, its alternate "A<id>" and its part "P<id>"
    const char* name;
    const char* leadForm;
    const char* padCode;   // of every terminal
    const char* padList;   // its evaluated pads; "_T" or "_B" follows for a side
    bool drilled;          // one pad list for both sides
    std::vector<std::pair<int32_t, int32_t>> terms;
};

inline const std::vector<Package>& packages()
{
    static const std::vector<Package> all = {
        {"CHIP", "chip 0805", "SMD", "PC_SMD", "PL_SMD", false, {{-100000, 0}, {100000, 0}}},
        {"SOIC", "soic 8", "SMD", "PC_SOIC", "PL_SOIC", false,
         {{-190500, -127000}, {-190500, -38100}, {-190500, 38100}, {-190500, 127000},
          {190500, 127000}, {190500, 38100}, {190500, -38100}, {190500, -127000}}},
        {"DIP", "dip 4", "THRU", "PC_THRU", "PL_THRU", true, {{-127000, -76200}, {-127000, 76200}, {127000, 76200}, {127000, -76200}}},
    };
    return all;
}

inline std::string pt(int64_t x, int64_t y) { return "(PT " + std::to_string(x) + " " + std::to_string(y) + ")"; }

struct PlacedPin {
    int comp, id;
    int64_t x, y;
    bool bottom;
};

inline std::string header(int64_t extent)
{
    std::string t = "\n(VORLAX\n  (FORMAT VORLAX 4 0)\n  (DESIGN\n    (DATASET ARCHIVE PAD_EVAL)\n";
    t += "    (PAPER (NAME \"bench\") (BOX (PT 0 0) " + pt(extent, extent) +
         ") (DESIGNORIGIN (PT 0 0)) (PAPERSCALE (E 1 0)))\n";
    return t;
}

inline std::string technology(int64_t extent)
{
    std::string t = "    (TEXTINFO)\n    (ZONEINFO (BOX (PT 0 0) " + pt(extent, extent) +
                    ") (HZONE 8 ZONE_NUM) (VZONE 6 ZONE_ALPHA))\n    (STYLEINFO (STYLESIZE 0))\n";
    t += "    (TECHNOLOGY (NAME \"bench\") (MATERIALLIB)\n      (LAYERSTACK\n";
    const char* layers[] = {"TOP", "INNER", "BOTTOM"};
    for (int i = 0; i < 3; ++i)
        t += std::string("        (LAYER ") + layers[i] + " (NAME \"" + layers[i] + "\") (ID " + std::to_string(i + 1) +
             ") (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE))))\n";
    t += "        (LAYER SILK (NAME \"SILK\") (ID 51) (LAYERDESC (LAYERUSAGE SILKSCREEN) (ALLOWS (ALLOWFIGURE)))))\n";
    t += "      (GLOBALLAYERS)\n      (PADCODELIB\n";
    t += "        (PADCODE PC_SMD (NAME \"smd\") (PADCODEDESC (PADASSIGN SQR (LAYERREF TOP))))\n";
    t += "        (PADCODE PC_SOIC (NAME \"soic\") (PADCODEDESC (PADASSIGN OBL (LAYERREF TOP))))\n";
    t += "        (PADCODE PC_THRU (NAME \"thru\") (PADCODEDESC (DRILL (NAME \"D1\") (DRILLSIZE 90000) (DRILLLETTER \"A\")"
         " (DRILLSYMBOL (NAME \"SYMA\"))) (PADASSIGN RND (ELECLAYERS))))\n";
    t += "        (PADCODE PC_VIA (NAME \"via\") (PADCODEDESC (DRILL (NAME \"D2\") (DRILLSIZE 30000) (DRILLLETTER \"B\")"
         " (DRILLSYMBOL (NAME \"SYMB\"))) (PADASSIGN VRND (ELECLAYERS))))\n";
    t += "        (PADSHAPE SQR (PADSQUARE 120000 (FILLEDFIGURE (CIRCLE 25400 (PT 0 0)))))\n";
    t += "        (PADSHAPE OBL (PADOBLONG 60000 80000 80000 0 (FILLEDFIGURE (CIRCLE 25400 (PT 0 0)))))\n";
    t += "        (PADSHAPE RND (PADROUND 150000 (FILLEDFIGURE (CIRCLE 150000 (PT 0 0)))))\n";
    t += "        (PADSHAPE VRND (PADROUND 60000 (FILLEDFIGURE (CIRCLE 60000 (PT 0 0)))))))\n";
    return t;
}

inline std::string library()
{
    std::string t = "    (CATEGORY CAT1 (NAME \"other\"))\n";
    for (const Package& p : packages()) {
        const std::string id = p.id;
        t += "    (PACKAGE K" + id + " (NAME \"" + p.name + "\") (PACKDESC (SYMNAME \"" + p.name + "\") (LEADFORM " +
             p.leadForm + ")";
        for (size_t i = 1; i <= p.terms.size(); ++i)
            t += " (PACKTERM P" + std::to_string(i) + " (NAME \"" + std::to_string(i) + "\") (ID " + std::to_string(i) + "))";
        t += "))\n    (PART P" + id + " (NAME \"" + id + "\") (PARTDESC (DESCRIPTION \"" + p.name + "\") (DETAILNAME \"" + id +
             "\") (PREFIX \"U\") (PACKREF K" + id + ") (CATREF CAT1)";
        for (size_t i = 1; i <= p.terms.size(); ++i)
            t += " (PARTTERM P" + std::to_string(i) + " (ID " + std::to_string(i) + "))";
        t += "))\n    (PACKALT A" + id + " (NAME \"" + p.name + "\") (PACKREF K" + id +
             ") (PACKALTDESC (BOX (PT -250000 -200000) (PT 250000 200000)) (INSERTDATA) (SYMDATA)";
        for (size_t i = 0; i < p.terms.size(); ++i)
            t += "\n      (PACKALTTERM P" + std::to_string(i + 1) + " (ID " + std::to_string(i + 1) + ") (POSITION " +
                 pt(p.terms[i].first, p.terms[i].second) + ") (PADCODEREF " + p.padCode + "))";
        t += "))\n";
    }
    return t;
}

// Evaluated pads: one pad definition per shape, one pad list per pad code and side.
inline std::string evaluatedPads()
{
    return "    (PADDEFN PD_SQR (POSPAD (FLASHSQR 120000 0)))\n"
           "    (PADDEFN PD_OBL (POSPAD (FLASHOBL 60000 160000 0)))\n"
           "    (PADDEFN PD_RND (POSPAD (FLASHRND 150000 0)))\n"
           "    (PADDEFN PD_VIA (POSPAD (FLASHRND 60000 0)))\n"
           "    (PADLIST PL_SMD_T (PADINST PD_SQR TOP))\n"
           "    (PADLIST PL_SMD_B (PADINST PD_SQR BOTTOM))\n"
           "    (PADLIST PL_SOIC_T (PADINST PD_OBL TOP))\n"
           "    (PADLIST PL_SOIC_B (PADINST PD_OBL BOTTOM))\n"
           "    (PADLIST PL_THRU (PADINST PD_RND TOP) (PADINST PD_RND INNER) (PADINST PD_RND BOTTOM))\n"
           "    (PADLIST PL_VIA (PADINST PD_VIA TOP) (PADINST PD_VIA INNER) (PADINST PD_VIA BOTTOM))\n";
}

inline std::string padList(const Package& p, bool bottom)
{
    return p.drilled ? std::string(p.padList) : std::string(p.padList) + (bottom ? "_B" : "_T");
}

// The components on their grid, and every pin where it lies.
inline std::string components(int count, int64_t pitch, std::vector<PlacedPin>* pins)
{
    const int across = [&] { int a = 1; while (int64_t{a} * a < count) ++a; return a; }();
    std::string t;
    for (int c = 0; c < count; ++c) {
        const Package& p = packages()[static_cast<size_t>(c % 3)];
        const int64_t x = pitch * (c % across + 1), y = pitch * (c / across + 1);
        const bool bottom = c % 10 == 9, turned = !bottom && c % 3 == 1;
        t += "    (COMPONENT C" + std::to_string(c + 1) + " (NAME \"U" + std::to_string(c + 1) + "\") (COMPDEFN (PARTREF P" +
             p.id + ") (PACKALTREF A" + p.id + ")) (LOCATION " + (turned ? "(ORIENTATION 90) " : "") +
             (bottom ? "(SIDE BOTTOM) " : "") + "(POSITION " + pt(x, y) + "))";
        for (size_t i = 0; i < p.terms.size(); ++i) {
            const int id = static_cast<int>(i) + 1;
            t += "\n      (COMPPIN P" + std::to_string(id) + " (ID " + std::to_string(id) + ") (PADLISTREF " +
                 padList(p, bottom) + "))";
            const int64_t tx = p.terms[i].first, ty = p.terms[i].second;
            pins->push_back({c + 1, id, turned ? x - ty : x + tx, turned ? y + tx : y + ty, bottom});
        }
        t += ")\n";
    }
    return t;
}

inline std::string pinRef(const PlacedPin& p)
{
    return "(COMPPINREF P" + std::to_string(p.id) + " (COMPREF C" + std::to_string(p.comp) + "))";
}

inline std::string route(const std::string& from, const std::string& to, const char* layer, int64_t x1, int64_t y1,
                         int64_t x2, int64_t y2)
{
    return "\n      (ROUTE (JOINS " + from + " " + to + ") (LAYERREF " + layer + ") (PATHFIGURE (PATH " + pt(x1, y1) +
           " " + pt(x2, y1) + " " + pt(x2, y2) + ") (WIDTH 20000)))";
}

// One net of the pins, its connections routed; `split` says, connection by connection, whether
// it gets two routes.
inline std::string net(int k, const std::vector<PlacedPin>& pins, const std::vector<bool>& split, VorlaxGenSize* size,
                       int* splitCount)
{
    std::string t = "    (NET N" + std::to_string(k) + " (SIGNALREF S" + std::to_string(k) + ") (NETJOINS";
    for (const PlacedPin& p : pins)
        t += " " + pinRef(p);
    t += ")";
    int junction = 0, via = 0;
    std::string routes;
    for (size_t i = 0; i + 1 < pins.size(); ++i) {
        const PlacedPin &a = pins[i], &b = pins[i + 1];
        const char* layer = a.bottom && b.bottom ? "BOTTOM" : "TOP";
        if (!split[i]) {
            routes += route(pinRef(a), pinRef(b), layer, a.x, a.y, b.x, b.y);
            ++size->routes;
            continue;
        }
        const int64_t mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        std::string mid;
        if (++*splitCount % 25 == 0) {
            mid = "(VIAREF V" + std::to_string(++via) + ")";
            t += "\n      (VIA V" + std::to_string(via) + " (POSITION " + pt(mx, my) +
                 ") (PADCODEREF PC_VIA) (LAYERRANGE TOP BOTTOM) (PADLISTREF PL_VIA))";
            ++size->vias;
        } else {
            mid = "(JUNCPTREF J" + std::to_string(++junction) + ")";
            t += "\n      (JUNCPT J" + std::to_string(junction) + " (POSITION " + pt(mx, my) + "))";
        }
        routes += route(pinRef(a), mid, layer, a.x, a.y, mx, my);
        routes += route(mid, pinRef(b), mid[1] == 'V' ? "BOTTOM" : layer, mx, my, b.x, b.y);
        size->routes += 2;
    }
    return t + routes + ")\n";
}

} // namespace vorlax_gen

// The design's text; `size` says what it holds. The routes come as near the number asked for as
// the connections allow (one or two routes each).
inline std::string VorlaxGen_Design(int components, int routes, VorlaxGenSize* size)
{
    using namespace vorlax_gen;
    *size = VorlaxGenSize {};
    size->components = components;
    constexpr int64_t kPitch = 400000;
    std::vector<PlacedPin> pins;
    const std::string comps = vorlax_gen::components(components, kPitch, &pins);
    const int64_t extent = kPitch * (static_cast<int64_t>(std::sqrt(static_cast<double>(components))) + 3);
    size->pins = static_cast<int>(pins.size());
    const int nets = static_cast<int>(pins.size() / 4);
    const int connections = nets * 3;
    // Which connections get two routes: spread evenly, as many as make up the routes asked for.
    const int extra = std::max(0, std::min(connections, routes - connections));
    std::string text = header(extent) + "    (SIGNALLIST";
    for (int k = 1; k <= nets; ++k)
        text += "\n      (SIGNAL S" + std::to_string(k) + " (NAME \"NET" + std::to_string(k) + "\"))";
    text += ")\n" + technology(extent) + library() + comps;
    int splitCount = 0;
    for (int k = 0; k < nets; ++k) {
        std::vector<bool> split(3);
        for (int i = 0; i < 3; ++i) {
            const int64_t at = int64_t{k} * 3 + i;
            split[static_cast<size_t>(i)] = (at + 1) * extra / connections != at * extra / connections;
        }
        const std::vector<PlacedPin> four(pins.begin() + k * 4, pins.begin() + k * 4 + 4);
        text += net(k + 1, four, split, size, &splitCount);
    }
    size->nets = nets;
    text += evaluatedPads();
    text += "  )\n  (FILEINFO (JOBFILE \"bench.vlx\") (JOBNAME \"bench\") (JOBDESC \"generated\") (APPLICATION PCB)"
            " (TIMESTAMP 2027 1 2 12 0 0) (CREATETIME 1798761598) (LASTEDITTIME 1798761598) (ELAPSEDTIME 0)"
            " (VORLAXTIME 1798761598)))";
    return text;
}
