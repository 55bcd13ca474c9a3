// The technology of the Vorlax export: pad shapes, pad codes and their drills, the technology
// rules and description, and the five standard symbols.
#include <cstdlib>
#include <cstring>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/aperture_base.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/via.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/vlx_pads.h"
#include "translators/vorlax/vlx_export.h"

namespace {

// A pad with this aperture type keeps its definition from becoming the board's via pad code, see
// Vlx_ViaPadCode.
constexpr int kThermalType = 5;
// Drill and pad size for the pad code that viaCode makes up, in design units: Vlx_Units turns them
// into 66040 and 101600.
constexpr int32_t kExtraDrill = 330200;
constexpr int32_t kExtraPadSize = 508000;
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const Aperture* apertureOf(const VlxExport* e, int32_t index)
{
    return Dcode_GetAperture(Dcode_TableOf(e->w), index);
}

// The drill of the size and plating, found or added.
const VlxDrill& drillOf(VlxExport* e, int32_t size, int plating)
{
    // An entry's index is its place in the list; it names the drill and picks its letter, so
    // entries must not be removed or reordered. The result refers into the list: use it before
    // another drill is added.
    for (const VlxDrill& d : e->drills)
        if (d.size == size && d.plating == plating)
            return d;
    e->drills.push_back({size, plating, static_cast<int>(e->drills.size())});
    return e->drills.back();
}

void drillForm(VlxExport* e, VlxForms& out, int32_t size, int plating, int indent)
{
    const VlxDrill& d = drillOf(e, size, plating);
    // Letters repeat after 26 drills: index 26 is A again, while its name Drill26 stays distinct.
    // The names SYMA to SYMZ cannot meet those of the standard symbols, which end in a number.
    const std::string letter(1, kLetters[d.index % 26]);
    out.Open("DRILL", indent).Name(Vlx_Name("Drill", d.index));
    out.LineNumber("DRILLSIZE", Vlx_Units(size), indent + 2);
    out.LineString("DRILLLETTER", letter, indent + 2);
    out.Open("DRILLSYMBOL", indent + 2).Name("SYM" + letter).Close().Close();
}

// True when the definition lists every routing layer, matched by pointer; a board without routing
// layers passes too. Only the presence of the layer counts, not its shape.
bool coversRouting(const VlxExport* e, const CadxPadDef& def)
{
    for (const VlxLayer& l : e->layers) {
        if (!Vlx_IsRoutingType(l.layer->type))
            continue;
        bool found = false;
        for (const CadxPadLayer& p : def.layers)
            found = found || p.layer == l.layer;
        if (!found)
            return false;
    }
    return true;
}

void padCode(VlxExport* e, VlxForms& out, const CadxPadDef& def, int indent)
{
    // The number in the file is one above the definition's: number 0 is PC1. viaCode and
    // Vlx_ViaPadCode add the same one, so the three must change together.
    const std::string name = Vlx_Name("PC", def.number + 1);
    out.Open("PADCODE", indent).Word(name).Name(name).Open("PADCODEDESC", indent + 2);
    if (def.drillSize > 0)
        drillForm(e, out, def.drillSize, def.drillKind, indent + 4);
    for (const CadxPadLayer& p : def.layers) {
        const int32_t n = Vlx_LayerNumber(e, p.layer);
        // A layer without a number in the export, or a pad without a shape, gets no assignment.
        if (n >= 0 && p.usage)
            out.Open("PADASSIGN", indent + 4).Word(Vlx_Name("PS", p.usage->id)).InlineWord("LAYERREF", Vlx_LayerName(n)).Close();
    }
    out.Close(2);
}

// The round pad whose converted size is nearest that of 20 mils; shape 1 when there is none.
int nearestRoundShape(const VlxExport* e)
{
    int best = 1;
    // -1 stands for no candidate yet, so the first round pad is taken at whatever distance.
    long long nearest = -1;
    const int32_t target = Vlx_Units(kExtraPadSize);
    for (const CadxApertureUsage& u : e->model.usages) {
        const Aperture* a = apertureOf(e, u.aperture);
        if (!a || a->GetType() != kApTypeRound)
            continue;
        const long long d = std::llabs(static_cast<long long>(Vlx_Units(a->GetSizeX())) - target);
        // Strictly nearer, so of two equally near pads the earlier one stays.
        if (nearest < 0 || d < nearest) {
            nearest = d;
            best = u.id;
        }
        if (d == 0)
            break;
    }
    return best;
}

// The pad code the board's vias take: the one given, else the first that covers every routing
// layer, else one more written here.
int viaCode(VlxExport* e, VlxForms& out, int given, int indent)
{
    if (given >= 0)
        return given;
    for (const auto& def : e->model.padDefs)
        if (coversRouting(e, *def))
            return def->number + 1;
    // Takes the number after the last definition: with 12 definitions this is PC13. That number is
    // free only while the definitions are numbered from 0 without gaps.
    const int number = static_cast<int>(e->model.padDefs.size()) + 1;
    const std::string name = Vlx_Name("PC", number);
    out.Open("PADCODE", indent).Word(name).Name(name).Open("PADCODEDESC", indent + 2);
    drillForm(e, out, kExtraDrill, 2, indent + 4);
    const int shape = nearestRoundShape(e);
    for (const VlxLayer& l : e->layers)
        if (Vlx_IsRoutingType(l.layer->type))
            out.Open("PADASSIGN", indent + 4).Word(Vlx_Name("PS", shape)).InlineWord("LAYERREF", Vlx_LayerName(l.number)).Close();
    out.Close(2);
    return number;
}

// Moves the gathered text to the file and empties it, on failure too; a short write is reported
// and gives 1. An empty text counts as written.
int flush(std::string* text, FILE* f)
{
    const bool failed = !text->empty() && std::fwrite(text->data(), 1, text->size(), f) != text->size();
    text->clear();
    if (failed) {
        Msg_ReportMessage(kSevError, kVlxModule, kVlxWriteFailed);
        return 1;
    }
    return 0;
}

int padShapes(VlxExport* e, std::string* text, FILE* f, int indent)
{
    // The shapes go straight to the file, so the forms gathered before them must be there first,
    // or the shapes would land ahead of the library that encloses them.
    if (flush(text, f))
        return 1;
    for (const CadxApertureUsage& u : e->model.usages) {
        const Aperture* a = apertureOf(e, u.aperture);
        // A usage whose aperture is not found still gets a round pad, so that pad codes naming its
        // id have a shape to refer to.
        const int r = a ? Cadx_WriteUsageAperture(e->w, a, &u,
                                                  [&](const Aperture* part, int angle) {
                                                      return Ap_WriteVorlax(part, f, u.id, indent, angle);
                                                  })
                        : Vlx_WriteRoundPad(f, u.id, indent, 0);
        if (r)
            return 1;
    }
    return 0;
}

// Fixed rules, the same for every board. The sizes are written as they stand, without Vlx_Units,
// so a new one has to be given in the file's unit.
void techRules(VlxForms& out, int indent)
{
    const int i = indent + 2;
    out.Open("TECHRULES", indent).LineWord("MEMORYROUTE", "MEM_NORM_AXIAL", i).LineWord("POWERROUTE", "PWR_PARALLEL", i);
    out.Open("LARGECOMP", i).Number(1828800).Number(914400).Close().LineNumber("PPPATHWIDTH", 50800, i);
    out.LineNumber("PPCLEARANCE", 30480, i).Open("MITERING", i).Number(63500).Number(508000).Close();
    out.Open("COMPROTN", i).Word("CR_INDEPENDENT").Number(45).Close().LineWord("COMPSWAP", "CS_MANUAL", i);
    out.LineNumber("MINTRACKWIDTH", 30480, i).LineNumber("ACIDTRAP", 90, i).LineNumber("DRILLSEP", 127000, i);
    out.LineWord("INNERPADSUPP", "PADSUP_PART", i).LineWord("PADOVERSIZE", "BY_PAD", i);
    out.LineNumber("MINNECKLENGTH", 1270000, i).LineNumber("MINUNNECKLENGTH", 1270000, i);
    out.Open("WIREBONDLIMS", i).Number(0).Number(0).Close().LineNumber("DRILLTOL", 0, i);
    out.LineNumber("TIEWIDTH", 7620, i).LineNumber("MAXTEARWIDTH", 60960, i);
    // DRILLDRAW stays open over three lines; the second Close after DRILLPAD ends it. FNT1 is
    // named whatever fonts the design has.
    out.Open("DRILLDRAW", i).LineWord("FONTREF", "FNT1", i + 2).LineNumber("HEIGHT", 101600, i + 2);
    out.Open("POLARCOORD", i + 2).Number(76200).Number(50).Close();
    out.Open("DRILLPAD", i + 2).Word("PAD_ANNULAR").Number(101600).Number(20320).Close().Close();
    out.Open("VIAHOLES", i).Close().Close();
}

void drillLayer(VlxForms& out, const VlxExport* e, const Layer* first, const Layer* last, int k, int indent)
{
    const int32_t a = Vlx_LayerNumber(e, first), b = Vlx_LayerNumber(e, last);
    out.Open("DRILLLAYER", indent);
    // The range needs both ends: when either layer has no number it is left out, and the form
    // names just the two layers that follow. Those are found by adding k to a base: k = 2 takes
    // drawBase + 2 and identBase + 2.
    if (a >= 0 && b >= 0)
        out.OpenInline("LAYERRANGE").Word(Vlx_LayerName(a)).Word(Vlx_LayerName(b)).Close();
    out.InlineWord("DRAWLAYER", Vlx_LayerName(e->drawBase + k)).InlineWord("IDENTLAYER", Vlx_LayerName(e->identBase + k));
    out.Close();
}

void drillLayers(VlxExport* e, VlxForms& out, int indent)
{
    out.Open("DRILLLAYERLIST", indent);
    drillLayer(out, e, e->top, e->bottom, 0, indent + 2);
    // Number 0 went to the drill from top to bottom. Each blind or buried set takes the next one,
    // even a set without members, so the numbers follow the order of the sets.
    int k = 1;
    for (const LayerSet* s = LSet_FirstUsed(LSet_DesignList(e->w)); s; s = LSet_NextUsed(s))
        if (LSet_GetType(s) == kLSetBlindBuried) {
            const LayerSetMember* first = LSet_FirstMember(s);
            const LayerSetMember* last = LSet_LastMember(s);
            drillLayer(out, e, first ? first->layer : nullptr, last ? last->layer : nullptr, k++, indent + 2);
        }
    out.Close();
}

void surface(VlxForms& out, const VlxExport* e, const char* keyword, const Layer* l, int indent)
{
    const int32_t n = Vlx_LayerNumber(e, l);
    // A layer without a number gets no line at all.
    if (n >= 0)
        out.LineWord(keyword, Vlx_LayerName(n), indent);
}

// via must be the number of a pad code in the library, as the wildcard net refers to it by name.
void techDesc(VlxExport* e, VlxForms& out, const std::string& name, int via, int indent)
{
    const int i = indent + 2;
    out.Open("TECHDESC", indent).LineString("BOARDTECH", name, i).LineString("PACKTECH", "Mixed", i);
    out.LineString("PADTECH", name, i);
    techRules(out, i);
    Vlx_WriteSwapLayers(e, out, i);
    drillLayers(e, out, i);
    surface(out, e, "TOPSURFLAYER", e->top, i);
    surface(out, e, "BOTSURFLAYER", e->bottom, i);
    surface(out, e, "TOPELECLAYER", e->top, i);
    surface(out, e, "BOTELECLAYER", e->bottom, i);
    out.Open("DEFALTERNATE", i).String("wave").String("reflow").Close();
    out.LineNumber("SYSTEMGRID", 2540, i).LineNumber("TRACKGRID", 63500, i).LineNumber("VIAGRID", 127000, i);
    out.Open("WILDCARDNET", i).Name("*").InlineNumber("ID", 1);
    out.LineWord("VIAPADCODE", Vlx_Name("PC", via), i + 2);
    out.Open("WCNWIDTH", i + 2).Number(30480).Number(25400).Close().Close().Close();
}

// Standard symbols.
struct SymFigure {
    int layer; // 0 top, 1 bottom, 2 unassigned
    int32_t radius;
    std::vector<GeomPoint> path;
};

void symbol(VlxForms& out, int k, const char* name, const std::vector<SymFigure>& figures, const int32_t layers[3],
            int indent)
{
    out.Open("SYMBOL", indent).Word(Vlx_Name("SYM", k)).LineString("SYMNAME", name, indent + 2);
    out.LineString("ALTERNATE", "1", indent + 2).Open("SYMDESC", indent + 2).Open("STDSYMBOL", indent + 4).Close();
    // Figure names start again at SD1 in each symbol.
    int j = 1;
    for (const SymFigure& f : figures) {
        out.Open("SYMFIG", indent + 4).Word(Vlx_Name("SD", j++)).InlineWord("SYMLAYER", Vlx_Name("GL", layers[f.layer]));
        out.Open("PATHFIGURE", indent + 6);
        // A radius of 1270000 is written as 2540000 / 5 = 508000.
        if (f.path.empty()) {
            // CIRCLE takes the diameter, as every other figure of the file and the reader have it:
            // the radius brought the symbol's circle back at half its size.
            out.OpenInline("CIRCLE").Number(Vlx_Units(2 * f.radius)).Point(0, 0).Close();
        } else {
            out.Open("PATH", indent + 8);
            for (const GeomPoint& p : f.path)
                out.PointLine(Vlx_Units(p.x), Vlx_Units(p.y), indent + 10);
            out.Close();
        }
        // Ends PATHFIGURE and SYMFIG; the Close after the loop ends SYMDESC and SYMBOL.
        out.Close(2);
    }
    out.Close(2);
}

// Repeats each figure on the top, bottom and unassigned layer, whatever layer it came with: three
// figures become nine.
std::vector<SymFigure> onEach(std::vector<SymFigure> figures)
{
    std::vector<SymFigure> out;
    for (const SymFigure& f : figures)
        for (int l = 0; l < 3; ++l)
            out.push_back({l, f.radius, f.path});
    return out;
}

} // namespace

// Looks for a pad code the board's vias can share. A definition qualifies when it covers every
// routing layer and none of its pads has a thermal aperture. The result is the number used in the
// file, as in padCode, or -1, which leaves the choice to viaCode.
int Vlx_ViaPadCode(VlxExport* e)
{
    const auto qualifies = [e](const CadxPadDef* def) {
        if (!def || !coversRouting(e, *def))
            return false;
        for (const CadxPadLayer& p : def->layers) {
            const Aperture* a = p.usage ? apertureOf(e, p.usage->aperture) : nullptr;
            if (a && a->GetType() == kThermalType)
                return false;
        }
        return true;
    };
    // The first via in net order whose padstack has a qualifying definition decides, not the most
    // frequent one.
    for (const Net* n = Net_DesignList(e->w)->head; n; n = n->next)
        for (const Via* v = Via_First(n->vias); v; v = v->next)
            for (const CadxViaDef& d : e->model.vias)
                if (d.padstack == v->padstack && qualifies(d.def))
                    return d.def->number + 1;
    // No placed via qualified, so the via definitions are tried from the last to the first, used
    // or not.
    for (auto d = e->model.vias.rbegin(); d != e->model.vias.rend(); ++d)
        if (qualifies(d->def))
            return d->def->number + 1;
    return -1;
}

// On success the part after the pad shapes is still in text, and the caller has to write it. On a
// return of 1 the technology is unfinished, with its forms left open.
int Vlx_WriteTechnology(VlxExport* e, std::string* text, FILE* f, int viaPadCode, int indent)
{
    VlxForms out(text);
    const std::string name = "Kyvex_TT" + std::to_string(Layer_Count(Layer_CurrentList(e->w)));
    out.Open("TECHNOLOGY", indent).Name(name).Open("MATERIALLIB", indent + 2).Close();
    Vlx_WriteLayerStack(e, out, indent + 2);
    Vlx_WriteGlobalLayers(e, out, indent + 2);
    out.Open("PADCODELIB", indent + 2);
    if (padShapes(e, text, f, indent + 4))
        return 1;
    for (const auto& def : e->model.padDefs)
        padCode(e, out, *def, indent + 4);
    // This may add a pad code, so it has to run before the library is closed and before techDesc,
    // which needs the number.
    const int via = viaCode(e, out, viaPadCode, indent + 4);
    out.Close();
    techDesc(e, out, name, via, indent + 2);
    out.Close();
    return 0;
}

void Vlx_WriteStandardSymbols(VlxForms& out, int32_t top, int32_t bottom, int32_t unassigned, int indent)
{
    // The order must match the layer indexes of SymFigure.
    const int32_t layers[3] = {top, bottom, unassigned};
    constexpr int32_t big = 12700000, ring = 1270000, bar = 381000;
    symbol(out, 1, "cpoint", {{2, 0, {{-big, -big}, {big, big}}}, {2, 0, {{-big, big}, {big, -big}}}}, layers, indent);
    // Three figures on three layers; the radius of 635000 comes out as a diameter of 254000.
    symbol(out, 2, "ecpin",
           onEach({{0, 0, {{0, 0}, {-635000, -635000}}}, {0, 0, {{-317500, 0}, {0, 0}, {0, -317500}}}, {0, 635000, {}}}),
           layers, indent);
    symbol(out, 3, "frompin", onEach({{0, ring, {}}, {0, 0, {{-bar, 0}, {bar, 0}}}}), layers, indent);
    symbol(out, 4, "topin", onEach({{0, ring, {}}, {0, 0, {{-bar, 0}, {bar, 0}}}, {0, 0, {{0, bar}, {0, -bar}}}}), layers,
           indent);
    // This symbol has no figures, so its description holds just the STDSYMBOL form.
    symbol(out, 5, "via", {}, layers, indent);
}
