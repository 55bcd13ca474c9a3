// The Zarnoc ASCII export of the library: pad and via style definitions (each text written
// once), patterns with their pads and graphics, and component definitions, one for each device
// name of a pattern's components.
#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/zarnoc/zasc_export.h"
#include "translators/zarnoc/zasc_keywords.h"
#include "translators/zrn_pads.h"

namespace {

// Puts the opening of one shape object; the aperture writers then add the rest straight to e->f.
// They know nothing of ZascOut, so a nonzero result has to be copied into e->failed here. A null
// usage, or an aperture number the table does not hold, ends in the round pad fallback with 0 as
// its last argument.
void shape(ZascOut* e, bool via, const std::string& where, const CadxApertureUsage* usage)
{
    ZascOut_Put(e, "    (" + std::string(via ? "VIASHAPE" : "PADSHAPE") + " " + where);
    if (e->failed)
        return;
    ZrnPadOut out {e->f, e->unit, e->precision, 4};
    const int kind = via ? kZascViaShapeType : kZascPadShapeType;
    const Aperture* ap = usage ? Dcode_GetAperture(Dcode_TableOf(e->w), usage->aperture) : nullptr;
    const int r = ap ? Cadx_WriteUsageAperture(e->w, ap, usage,
                                               [&](const Aperture* part, int angle) {
                                                   return Ap_WriteZarnoc(part, &out, kind, angle);
                                               })
                     : Zrn_WriteRoundPad(&out, kind, 0);
    if (r)
        e->failed = true;
}

// The text must depend on nothing but the definition, the via flag and the name:
// ZascOut_NameStyles captures it with an empty name and compares it as a whole. Anything unique to
// one definition added here would stop equal styles from being merged.
void styleDef(ZascOut* e, const CadxPadDef* def, bool via, const std::string& name)
{
    ZascOut_Put(e, std::string("  (") + (via ? "VIASTYLEDEF" : "PADSTYLEDEF") + ZascOut_Str(name.c_str()) +
                       "\n    (HOLEDIAM" + ZascOut_Len(e, def->drillSize) + ")\n");
    // Plating is mentioned just for a real hole of kind 3; a drill size of 0 with that kind writes
    // no line.
    if (def->drillSize > 0 && def->drillKind == 3)
        ZascOut_Put(e, "    (ISHOLEPLATED FALSE)\n");
    const LayerSetMember* first = def->layerSet ? LSet_FirstMember(def->layerSet) : nullptr;
    const LayerSetMember* last = def->layerSet ? LSet_LastMember(def->layerSet) : nullptr;
    const ZascOutLayer* start = first ? ZascOut_LayerOf(e, first->layer) : nullptr;
    const ZascOutLayer* end = last ? ZascOut_LayerOf(e, last->layer) : nullptr;
    // The range needs both ends. If either the first or the last member of the layer set has no
    // exported layer, both lines are left out.
    if (start && end)
        ZascOut_Put(e, "    (STARTRANGE " + std::to_string(start->number) + ")\n    (ENDRANGE " +
                           std::to_string(end->number) + ")\n");
    const CadxApertureUsage* plane = nullptr;
    for (const CadxPadLayer& p : def->layers) {
        const ZascOutLayer* l = ZascOut_LayerOf(e, p.layer);
        // Plane layers get no numbered shape. The first plane usage found is kept for the
        // LAYERTYPE PLANE shape below, so with a signal layer 1 and planes on 2 and 3, the output
        // has LAYERNUMREF 1 and one PLANE shape taken from layer 2.
        if (p.layer && p.layer->type == kLayerTypePlane) {
            if (!plane)
                plane = p.usage;
            continue;
        }
        // A pad layer that the export has given no number is passed over without failing.
        if (l)
            shape(e, via, "(LAYERNUMREF " + std::to_string(l->number) + ")", p.usage);
    }
    // SIGNAL and NONSIGNAL pass no usage and so take the round pad fallback, as PLANE does when no
    // plane layer supplied one.
    shape(e, via, "(LAYERTYPE SIGNAL)", nullptr);
    shape(e, via, "(LAYERTYPE PLANE)", plane);
    shape(e, via, "(LAYERTYPE NONSIGNAL)", nullptr);
    ZascOut_Put(e, "  )\n");
}

// The last entry of comps stands for the variant, which is the first in component order since
// these lists are walked backwards. Mechanical pins follow the component's own pins, and are left
// out when part is null. The pointers stay owned by the component and the part.
std::vector<const Pin*> variantPins(const CadxVariant& v, const PartDef* part)
{
    std::vector<const Pin*> pins;
    const PlacedComp* c = v.comps.empty() ? nullptr : v.comps.back().comp;
    for (const Pin* p = c && Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; p; p = p->next)
        pins.push_back(p);
    for (const Pin* p = part && part->mechPins ? part->mechPins->first : nullptr; p; p = p->next)
        pins.push_back(p);
    return pins;
}

// Writes the first item of the list, and nothing if that item is not a text or has no exported
// style. Positions are relative to the anchor: a text at (1500, 900) with the anchor at (1000,
// 1000) goes out as (500, -100) before unit conversion.
void patternAttr(ZascOut* e, const char* name, const SList* texts, int32_t ax, int32_t ay, bool visible)
{
    const Item* t = Item_First(texts);
    if (!t || (t->kind & kItemKindMask) != kItemText)
        return;
    const std::string style = ZascOut_TextStyleOf(e, t);
    if (style.empty())
        return;
    ZascOut_Put(e, std::string("      (ATTR") + ZascOut_Str(name) + ZascOut_Str("") + " (PT" +
                       ZascOut_Point(e, t->text.sx - ax, t->text.sy - ay) + ") (ISVISIBLE " +
                       (visible ? "TRUE" : "FALSE") + ") (JUSTIFY LOWERLEFT) (TEXTSTYLEREF" +
                       ZascOut_Str(style.c_str()) + "))\n");
}

// Whether a layer has content is known only once its items have been written, so the body is
// captured first and wrapped afterwards; an empty layer leaves no LAYERCONTENTS. The part must not
// be null, which writePattern checks.
void patternContents(ZascOut* e, const PartDef* part, const ZascOutLayer& l)
{
    bool wrote = false;
    const std::string body = ZascOut_Capture(e, [&] {
        ZascOut_WriteItems(e, Part_Graphic(part), l.layer, nullptr, 6, part->anchorX, part->anchorY, true, &wrote);
        // The loop flag doubles as visibility: the reference designator is written visible and the
        // device name hidden.
        for (const bool refdes : {true, false}) {
            const SList* texts = refdes ? Part_RefdesItems(part) : Part_DevnameItems(part);
            const Item* t = Item_First(texts);
            if (t && t->layer == l.layer) {
                patternAttr(e, refdes ? "RefDes" : "Type", texts, part->anchorX, part->anchorY, refdes);
                wrote = true;
            }
        }
    });
    if (wrote)
        ZascOut_Put(e, "    (LAYERCONTENTS (LAYERNUMREF " + std::to_string(l.number) + ")\n" + body + "    )\n");
}

// The name must stay alone on the first line, because ZascOut_MatchVariants cuts that line off
// before comparing patterns. A null part gives an anchor of (0, 0), an empty original name and no
// layer contents.
void writePattern(ZascOut* e, const CadxPartGroup& g, const CadxVariant& v)
{
    const PartDef* part = g.part;
    const int32_t ax = part ? part->anchorX : 0, ay = part ? part->anchorY : 0;
    ZascOut_Put(e, "  (PATTERNDEF" + ZascOut_Str(v.name.c_str()) + "\n    (ORIGINALNAME" +
                       ZascOut_Str(part ? part->name : "") + ")\n    (MULTILAYER\n");
    // Pads are numbered from 1 in list order. writeCompDef numbers pins the same way, so v.pads
    // must keep the pins' order or the pad map would join pins to the wrong pads.
    for (size_t i = 0; i < v.pads.size(); ++i)
        ZascOut_Put(e, "      (PAD (PADNUM " + std::to_string(i + 1) + ") (PADSTYLEREF" +
                           ZascOut_Str(ZascOut_PadStyleName(e, v.pads[i].def).c_str()) + ") (PT" +
                           ZascOut_Point(e, v.pads[i].x - ax, v.pads[i].y - ay) + "))\n");
    ZascOut_Put(e, "    )\n");
    for (const ZascOutLayer& l : e->layers)
        if (l.layer && part && !e->failed)
            patternContents(e, part, l);
    ZascOut_Put(e, "  )\n");
}

// The attribute that keeps a variant part's device when the file is read back: the name its base
// part is written under; "" for a part of its own.
std::string variantOf(const ZascOut* e, const PartDef* part)
{
    const char* base = Cadx_PartVariantBase(part);
    if (!base)
        return "";
    // The base part's own name stays when no group holds a part of that name.
    std::string name = base;
    for (const CadxPartGroup& g : e->model.groups)
        if (g.part && name == g.part->name)
            name = g.name;
    return "    (ATTR \"VariantOf\"" + ZascOut_Str(name.c_str()) + ")\n";
}

// The attached pattern is referred to by v.name, so v has to be a variant whose pattern is itself
// written, not one matched to another. Passing no part to variantPins keeps mechanical pins out of
// the pin count and the pad map, while NUMPADS still counts all pads of the pattern.
void writeCompDef(ZascOut* e, const CadxPartGroup& g, const CadxVariant& v, const std::string& name)
{
    const std::vector<const Pin*> pins = variantPins(v, nullptr);
    // One non-digit in any pin name makes the whole component alphabetic: pins 1 and 2 give
    // NUMERIC, 1 and A2 give ALPHABETIC, and no pins at all gives NUMERIC.
    bool alpha = false;
    for (const Pin* p : pins)
        for (const char* c = p->name; *c; ++c)
            alpha = alpha || !std::isdigit(static_cast<unsigned char>(*c));
    std::string out = "  (COMPDEF" + ZascOut_Str(name.c_str()) + "\n    (ORIGINALNAME" + ZascOut_Str(name.c_str()) +
                      ")\n" + variantOf(e, g.part) + "    (COMPHEADER\n      (NUMPINS " + std::to_string(pins.size()) +
                      ")\n      (NUMPARTS 1)\n      (ALTS (IEEEALT FALSE) (DEMORGANALT FALSE))\n      (REFDESPREFIX" +
                      ZascOut_Str(Cadx_RefdesPrefixOfGroup(&g).c_str()) + ")\n      (NUMTYPE " +
                      (alpha ? "ALPHABETIC" : "NUMERIC") + ")\n    )\n";
    for (const Pin* p : pins)
        out += "    (COMPPIN" + ZascOut_Str(p->name) + " (PARTNUM 1) (SYMPINNUM 0) (GATEEQ 0) (PINEQ 0))\n";
    out += "    (ATTACHEDSYMBOL (PARTNUM 1) (ALTTYPE NORMAL) (SYMBOLNAME \" \"))\n    (ATTACHEDPATTERN\n"
           "      (PATTERNNUM 1)\n      (PATTERNNAME" +
           ZascOut_Str(v.name.c_str()) + ")\n      (NUMPADS " + std::to_string(v.pads.size()) + ")\n      (PADPINMAP\n";
    // Pin k is tied to pad k + 1, the number writePattern gave the pad at the same index.
    for (size_t k = 0; k < pins.size(); ++k)
        out += "        (PADNUM " + std::to_string(k + 1) + ") (COMPPINREF" + ZascOut_Str(pins[k]->name) + ")\n";
    ZascOut_Put(e, out + "      )\n    )\n  )\n");
}

} // namespace

std::string ZascOut_SerialName(const CadxPadDef* def) { return "P:Pad_" + std::to_string(def ? def->number : 0); }

// Falls back to the serial name for a definition ZascOut_NameStyles has not seen, which is also
// the answer for all of them before it has run.
std::string ZascOut_PadStyleName(const ZascOut* e, const CadxPadDef* def)
{
    const auto found = e->styleNames.find(def);
    return found != e->styleNames.end() ? found->second : ZascOut_SerialName(def);
}

// The variant whose pattern a variant writes: itself, or an earlier one of its part that writes
// the same pads and graphics.
const CadxVariant* ZascOut_PatternOf(const ZascOut* e, const CadxVariant* v)
{
    // The map holds just the duplicates, so a variant without an entry writes its own pattern.
    const auto found = e->sameAs.find(v);
    return found != e->sameAs.end() ? found->second : v;
}

// One layer with another aperture type, or with no aperture found, makes the definition a pad
// instead of a via. A definition without layers counts as a via.
bool ZascOut_WrittenAsVia(const ZascOut* e, const CadxPadDef* def)
{
    const DcodeTable* table = Dcode_TableOf(e->w);
    for (const CadxPadLayer& p : def->layers) {
        const Aperture* ap = Dcode_GetAperture(table, p.usage->aperture);
        const int type = ap ? ap->GetType() : 0;
        if (type != 1 && type != 3 && type != 5 && type != 9)
            return false;
    }
    return true;
}

// Every pad definition's style, each text written once under the first name that writes it.
void ZascOut_NameStyles(ZascOut* e)
{
    std::unordered_map<std::string, std::string> byText;
    for (const auto& def : e->model.padDefs) {
        // The name is left empty so that two definitions with the same content give equal text.
        const std::string text = ZascOut_Capture(e, [&] { styleDef(e, def.get(), false, ""); });
        // emplace leaves an existing entry alone, so if definitions 3 and 7 write the same text
        // and 3 comes first, both are named P:Pad_3.
        const auto [at, added] = byText.emplace(text, ZascOut_SerialName(def.get()));
        e->styleNames[def.get()] = at->second;
    }
}

void ZascOut_WriteStyles(ZascOut* e)
{
    // Shared by both loops, so no pad style name is defined twice. With 7 merged into P:Pad_3, the
    // first loop writes P:Pad_3 alone; a free pad using 7 then makes the second loop add P:Pad_7.
    std::set<std::string> done;
    for (const auto& def : e->model.padDefs)
        if (done.insert(ZascOut_PadStyleName(e, def.get())).second)
            styleDef(e, def.get(), false, ZascOut_PadStyleName(e, def.get()));
    // Free pads were written before the styles were matched: under their own names.
    std::set<std::string> written;
    for (auto v = e->model.vias.rbegin(); v != e->model.vias.rend(); ++v) {
        if (!ZascOut_WrittenAsVia(e, v->def) && done.insert(ZascOut_SerialName(v->def)).second)
            styleDef(e, v->def, false, ZascOut_SerialName(v->def));
        // Via styles go by the via's name and have their own set, since a VIASTYLEDEF may share a
        // name with a PADSTYLEDEF without replacing it.
        if (ZascOut_WrittenAsVia(e, v->def) && written.insert(v->name).second)
            styleDef(e, v->def, true, v->name);
    }
    ZascOut_WriteTextStyles(e);
}

// The first device takes the plain pattern name and later ones add their index: SO14, SO14_1,
// SO14_2. Callers must pass the same device list in the same order, or references will not meet
// their definitions.
std::string ZascOut_CompDefName(const CadxVariant& v, const std::vector<std::string>& devices, const std::string& device)
{
    const size_t k = std::find(devices.begin(), devices.end(), device) - devices.begin();
    return k == 0 ? v.name : v.name + "_" + std::to_string(k);
}

// The device names of the components that place the variant's pattern, in component order.
std::vector<std::string> ZascOut_DevicesOf(const ZascOut* e, const CadxPartGroup& g, const CadxVariant& v)
{
    // Variants matched to v add their devices too. The test compares addresses, so v must be the
    // element inside g and not a copy. A variant that writes another's pattern gets an empty list.
    std::vector<std::string> devices;
    for (auto o = g.variants.rbegin(); o != g.variants.rend(); ++o)
        if (ZascOut_PatternOf(e, &*o) == &v)
            for (auto r = o->comps.rbegin(); r != o->comps.rend(); ++r)
                if (std::find(devices.begin(), devices.end(), r->device) == devices.end())
                    devices.push_back(r->device);
    return devices;
}

// Run this after ZascOut_NameStyles: pad style names are part of the compared text, and unmerged
// serial names would keep equal patterns apart. Matches stay within one group. The map keeps
// addresses of variants, so the groups and their variant lists must not be reallocated afterwards.
void ZascOut_MatchVariants(ZascOut* e)
{
    for (auto g = e->model.groups.rbegin(); g != e->model.groups.rend(); ++g) {
        std::vector<std::pair<std::string, const CadxVariant*>> seen;
        for (auto v = g->variants.rbegin(); v != g->variants.rend(); ++v) {
            if (v->comps.empty())
                continue;
            std::string text = ZascOut_Capture(e, [&] { writePattern(e, *g, *v); });
            text = text.substr(text.find('\n')); // without its name
            const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == text; });
            if (same != seen.end())
                e->sameAs[&*v] = same->second;
            else
                seen.emplace_back(text, &*v);
        }
    }
}

// Walks backwards as ZascOut_MatchVariants does, so each pattern is written at its first
// occurrence, ahead of the component definitions that name it. The last parenthesis closes an
// object opened outside this function.
void ZascOut_WriteLibraryParts(ZascOut* e)
{
    for (auto g = e->model.groups.rbegin(); g != e->model.groups.rend(); ++g)
        for (auto v = g->variants.rbegin(); v != g->variants.rend(); ++v)
            if (!v->comps.empty() && !e->failed && ZascOut_PatternOf(e, &*v) == &*v) {
                writePattern(e, *g, *v);
                const std::vector<std::string> devices = ZascOut_DevicesOf(e, *g, *v);
                for (const std::string& d : devices)
                    writeCompDef(e, *g, *v, ZascOut_CompDefName(*v, devices, d));
            }
    ZascOut_Put(e, ")\n\n");
}
