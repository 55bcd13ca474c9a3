// The library of the Vorlax export (packages, parts and package alternates, the mounting holes
// that vias are placed as) and the components: placed parts and vias.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "translators/vorlax/vlx_export.h"

namespace {

// Number of via pad definitions that share one hole package and part: definitions 0 to 31 belong
// to group 1, 32 to 63 to group 2.
constexpr int kHoleGroup = 32;

// Replaces each listed punctuation character with an underscore, so "A/B" becomes "A_B" and the
// length stays the same.
std::string cleaned(std::string name)
{
    for (char& c : name)
        if (std::strchr("*?'\"\\/;&()|^<>{}~", c) && c)
            c = '_';
    return name;
}

// Visits a list from back to front. The counters behind the PAC, PRT and ALT numbers advance in
// this order, so each pass that counts them must walk the lists the same way.
template <class List, class F>
void oldestFirst(List& list, F f)
{
    for (auto i = list.rbegin(); i != list.rend(); ++i)
        f(*i);
}

// The part names of a group in order of first use: each instance's device name, or the group's.
std::vector<std::string> partNames(const CadxPartGroup& g)
{
    std::vector<std::string> names;
    oldestFirst(g.variants, [&](const CadxVariant& v) {
        oldestFirst(v.comps, [&](const CadxComponentRecord& r) {
            const std::string name = r.device.empty() ? g.name : r.device;
            // Names are compared without regard to case, and the spelling met first is the one
            // kept.
            if (std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                    return strcasecmp(n.c_str(), name.c_str()) == 0;
                }) == names.end())
                names.push_back(name);
        });
    });
    return names;
}

// The back of the list is the variant that oldestFirst visits first.
const CadxVariant* firstVariant(const CadxPartGroup& g) { return g.variants.empty() ? nullptr : &g.variants.back(); }

// The pins of the first variant stand for the whole group. Package, part and component terminals
// all take their count from here, which keeps their T numbers in step; a group without variants
// has none.
std::vector<const Pin*> pinsOf(const CadxPartGroup& g)
{
    const CadxVariant* v = firstVariant(g);
    return v ? Cadx_VariantPins(*v, g.part) : std::vector<const Pin*> {};
}

// Leading letters of a reference designator, four at most: "R12" gives "R", "CONNX5" gives "CONN",
// and "12A" gives an empty prefix.
std::string prefixOf(const std::string& refdes)
{
    std::string p;
    for (char c : refdes) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || p.size() == 4)
            break;
        p.push_back(c);
    }
    return p;
}

// Prefix for one part name: the first non-empty one among the components that use this name, in
// the order partNames visits them. Components whose designator starts with a non-letter are passed
// over.
std::string groupPrefix(const CadxPartGroup& g, const std::string& part)
{
    std::string found;
    oldestFirst(g.variants, [&](const CadxVariant& v) {
        oldestFirst(v.comps, [&](const CadxComponentRecord& r) {
            const std::string name = r.device.empty() ? g.name : r.device;
            if (found.empty() && strcasecmp(name.c_str(), part.c_str()) == 0)
                found = prefixOf(r.refdes);
        });
    });
    return found;
}

// Writes the terminals shared by all variants of a group. k is the group's position, which parts
// and alternates use to refer back to it.
void package(VlxForms& out, const CadxPartGroup& g, int k, int indent)
{
    const std::vector<const Pin*> pins = pinsOf(g);
    bool smd = false;
    // A single pin with a pad on one side only is enough to make the whole package SMD.
    for (const Pin* p : pins)
        smd = smd || p->kind == kPinSinglePad;
    out.Open("PACKAGE", indent).Word(Vlx_Name("PAC", k)).Name(g.name).Open("PACKDESC", indent + 2);
    out.LineString("SYMNAME", g.name, indent + 4).LineWord("LEADFORM", smd ? "SMD" : "THRU", indent + 4);
    for (size_t i = 0; i < pins.size(); ++i)
        out.Open("PACKTERM", indent + 4).Word(Vlx_Name("T", static_cast<long long>(i + 1))).Name(pins[i]->name).InlineNumber("ID", static_cast<long long>(i + 1)).Close();
    out.Close(2);
}

// One part for each device name of the group. b is its number over the whole library, k that of
// the package it belongs to.
void part(VlxForms& out, const CadxPartGroup& g, const std::string& name, int b, int k, int indent)
{
    const int i = indent + 4;
    out.Open("PART", indent).Word(Vlx_Name("PRT", b)).Name(name).Open("PARTDESC", indent + 2);
    out.LineString("DESCRIPTION", name, i).LineString("DETAILNAME", name, i).LineString("PREFIX", groupPrefix(g, name), i);
    out.LineWord("PACKREF", Vlx_Name("PAC", k), i).LineWord("CATREF", "CAT1", i);
    out.LineWord("TRACKRESTRICT", "RESTRICT_NONE", i).LineWord("VIARESTRICT", "RESTRICT_NONE", i);
    const size_t pins = pinsOf(g).size();
    for (size_t p = 1; p <= pins; ++p)
        out.Open("PARTTERM", i).Word(Vlx_Name("T", static_cast<long long>(p))).InlineNumber("ID", static_cast<long long>(p)).Close();
    out.Close(2);
}

// Widens b to take in o. The first box replaces b as it is, so the zero box that callers start
// with does not pull the origin into the result. Box lists xmin, ymax, xmax, ymin in that order.
void grow(Box* b, bool* any, const Box& o)
{
    *b = *any ? Box {std::min(b->xmin, o.xmin), std::max(b->ymax, o.ymax), std::max(b->xmax, o.xmax), std::min(b->ymin, o.ymin)}
              : o;
    *any = true;
}

// Item boxes are in the part's own coordinates; subtracting the anchor puts them in the same frame
// as the pads.
void growItems(Box* b, bool* any, const SList* items, int32_t ax, int32_t ay)
{
    for (const Item* i = Item_First(items); i; i = i->next)
        grow(b, any, {i->box.xmin - ax, i->box.ymax - ay, i->box.xmax - ax, i->box.ymin - ay});
}

void symbolFigure(VlxExport* e, VlxForms& out, const Item* i, int32_t layer, const PartDef* p, int* j, int indent)
{
    std::string text;
    // The figure goes to a text of its own first, because Vlx_WriteFigure may decline the item.
    // Then no SYMFIG is opened and the SD counter does not move, so the numbers stay without gaps.
    VlxForms figure(&text);
    if (!Vlx_WriteFigure(e->w, figure, i, indent + 2, p->anchorX, p->anchorY))
        return;
    out.Open("SYMFIG", indent).Word(Vlx_Name("SD", ++*j)).InlineWord("SYMLAYER", Vlx_Name("GL", layer));
    out.Text() += text;
    out.Close();
}

// The part's graphics as symbol figures; a text by the strokes its font draws of it.
void symbolData(VlxExport* e, VlxForms& out, const PartDef* p, int indent)
{
    out.Open("SYMDATA", indent);
    int j = 0;
    // A variant without a part definition still gets its SYMDATA form, only empty.
    for (const Item* i = p ? Item_First(p->graphics) : nullptr; i; i = i->next) {
        const int32_t layer = Vlx_LayerNumber(e, i->layer);
        if (layer < 0)
            continue;
        if ((i->kind & kItemKindMask) != kItemText) {
            symbolFigure(e, out, i, layer, p, &j, indent + 2);
            continue;
        }
        DrawAttr attr {};
        Item_GetDrawAttr(i, &attr);
        // The strokes are freed below once they are written. They go to the layer of the text
        // item, whose number was looked up before.
        SList* strokes = TextLayout_ItemToStrokes(e->w, &attr, i, nullptr, nullptr, kTextAdvance);
        for (const Item* k = Item_First(strokes); k; k = k->next)
            symbolFigure(e, out, k, layer, p, &j, indent + 2);
        if (strokes)
            TextLayout_FreeStrokes(e->w, strokes);
    }
    out.Close();
}

// Writes one variant as a package alternate, with all coordinates relative to the part's anchor
// or, without a part, to the origin. k names the package; c counts the written alternates and must
// agree with the count in Vlx_WriteComponents.
void packageAlternate(VlxExport* e, VlxForms& out, const CadxPartGroup& g, const CadxVariant& v, int k, int c,
                      int indent)
{
    const PartDef* p = g.part;
    const int32_t ax = p ? p->anchorX : 0, ay = p ? p->anchorY : 0;
    Box b {0, 0, 0, 0};
    bool any = false;
    // Pads enter the box by their centres only; their size is not counted.
    for (const CadxPinPad& pad : v.pads)
        grow(&b, &any, {pad.x - ax, pad.y - ay, pad.x - ax, pad.y - ay});
    if (p) {
        growItems(&b, &any, p->graphics, ax, ay);
        growItems(&b, &any, p->refdesTexts, ax, ay);
        growItems(&b, &any, p->devnameTexts, ax, ay);
    }
    const int i = indent + 4;
    out.Open("PACKALT", indent).Word(Vlx_Name("ALT", c)).Name(v.name).LineWord("PACKREF", Vlx_Name("PAC", k), indent + 2);
    out.Open("PACKALTDESC", indent + 2).Open("BOX", i).Point(Vlx_Units(b.xmin), Vlx_Units(b.ymin));
    out.Point(Vlx_Units(b.xmax), Vlx_Units(b.ymax)).Close().Open("INSERTDATA", i).Close();
    symbolData(e, out, p, i);
    // A terminal's number is the pad's place in the variant's list, counted from 1.
    for (size_t t = 0; t < v.pads.size(); ++t) {
        const CadxPinPad& pad = v.pads[t];
        out.Open("PACKALTTERM", i).Word(Vlx_Name("T", static_cast<long long>(t + 1))).InlineNumber("ID", static_cast<long long>(t + 1));
        out.LinePoint("POSITION", Vlx_Units(pad.x - ax), Vlx_Units(pad.y - ay), i + 2);
        // Pad codes are numbered from 1 in the file, pad definitions from 0. A pad without a
        // definition gets a position but no reference.
        if (pad.def)
            out.LineWord("PADCODEREF", Vlx_Name("PC", pad.def->number + 1), i + 2);
        out.Close();
    }
    out.Close(2);
}

// Whole degrees from the rotation and the mirror code, with negative results brought into 0 to
// 359. Mirror code 1 and a rotation of 270 give 180 - 270 = -90, and then 359 - (449 % 360) = 359
// - 89 = 270.
int orientation(const PlacedComp* c)
{
    int d = static_cast<int>(Comp_GetRotation(c));
    const int32_t mirror = Comp_GetMirror(c);
    if (mirror == 2)
        d = -d;
    else if (mirror == 1)
        d = 180 - d;
    if (d < 0)
        d = 359 - ((359 - d) % 360);
    return d;
}

void location(VlxForms& out, const PlacedComp* c, int indent)
{
    out.Open("LOCATION", indent);
    // Any mirrored placement is written as lying on the bottom side; unmirrored ones carry no SIDE
    // entry.
    if (!Comp_IsUnmirroredCode(Comp_GetMirror(c)))
        out.Open("MIRRORED", indent + 2).Close().LineWord("SIDE", "BOTTOM", indent + 2);
    const int d = orientation(c);
    // A zero angle is left out.
    if (d != 0)
        out.LineNumber("ORIENTATION", d, indent + 2);
    out.LinePoint("POSITION", Vlx_Units(c->x), Vlx_Units(c->y), indent + 2).Close();
}

void boxForm(VlxForms& out, const Box& b, int indent)
{
    out.Open("BOX", indent).Point(Vlx_Units(b.xmin), Vlx_Units(b.ymin)).Point(Vlx_Units(b.xmax), Vlx_Units(b.ymax)).Close();
}

// Half the largest aperture size over the layers of a pad definition. Layers without a usage or an
// aperture count as 0, so a definition with no apertures gives 0.
int32_t viaHalf(const VlxExport* e, const CadxPadDef* def)
{
    int32_t size = 0;
    for (const CadxPadLayer& p : def->layers) {
        const Aperture* a = p.usage ? Dcode_GetAperture(Dcode_TableOf(e->w), p.usage->aperture) : nullptr;
        size = std::max(size, a ? a->GetMaxSize() : 0);
    }
    return size / 2;
}

} // namespace

// Changes the names in the model itself, so it has to run before the library and component
// writers, which match parts by these names. Designators are only put in upper case; their
// punctuation stays.
void Vlx_CleanNames(VlxExport* e)
{
    for (CadxPartGroup& g : e->model.groups) {
        g.name = cleaned(g.name);
        for (CadxVariant& v : g.variants) {
            v.name = cleaned(v.name);
            for (CadxComponentRecord& r : v.comps) {
                r.device = cleaned(r.device);
                for (char& c : r.refdes)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
    }
}

// Writes all packages and parts first and then the alternates that refer to them by PAC number,
// walking the groups twice.
void Vlx_WriteLibrary(VlxExport* e, VlxForms& out, int indent)
{
    int k = 0, b = 0;
    oldestFirst(e->model.groups, [&](const CadxPartGroup& g) {
        // Counted before the test for variants, so an empty group uses up its number here just as
        // it does in the second pass.
        ++k;
        if (g.variants.empty())
            return;
        package(out, g, k, indent);
        for (const std::string& name : partNames(g))
            part(out, g, name, ++b, k, indent);
    });
    // Restarting the group count gives each alternate the same PAC number its package was written
    // with.
    k = 0;
    int c = 0;
    oldestFirst(e->model.groups, [&](const CadxPartGroup& g) {
        ++k;
        oldestFirst(g.variants, [&](const CadxVariant& v) {
            // A variant that no component uses is neither written nor counted. Vlx_WriteComponents
            // skips the same variants, which keeps the ALT numbers matching.
            if (!v.comps.empty())
                packageAlternate(e, out, g, v, k, ++c, indent);
        });
    });
}

// Vias and loose pads are placed as components with one terminal. For that each group of pad
// definitions gets a package and a part, and each definition an alternate called MTG.
void Vlx_WriteHoleDefs(VlxExport* e, VlxForms& out, int indent)
{
    int groups = 0;
    // The highest definition number decides how many groups are written: number 40 gives 40 / 32 +
    // 1 = 2, even if group 1 has no definition in use.
    for (const CadxViaDef& v : e->model.vias)
        groups = std::max(groups, v.def->number / kHoleGroup + 1);
    const int i = indent + 4;
    for (int g = 1; g <= groups; ++g) {
        const std::string pack = "HolePack" + std::to_string(g), name = "HolePart" + std::to_string(g);
        out.Open("PACKAGE", indent).Word(Vlx_Name("HPK", g)).Name(pack).Open("PACKDESC", indent + 2);
        out.LineString("SYMNAME", pack, i).LineWord("LEADFORM", "THRU", i);
        out.Open("PACKTERM", i).Word("T1").Name("1").InlineNumber("ID", 1).Close(3);
        out.Open("PART", indent).Word(Vlx_Name("HP", g)).Name(name).Open("PARTDESC", indent + 2);
        out.LineString("DESCRIPTION", name, i).LineString("DETAILNAME", name, i).LineString("PREFIX", "M", i);
        out.LineWord("PACKREF", Vlx_Name("HPK", g), i).LineWord("CATREF", "CAT2", i);
        out.LineWord("TRACKRESTRICT", "RESTRICT_NONE", i).LineWord("VIARESTRICT", "RESTRICT_NONE", i);
        out.Open("PARTTERM", i).Word("T1").InlineNumber("ID", 1).Close(3);
    }
    oldestFirst(e->model.vias, [&](const CadxViaDef& v) {
        const int p = v.def->number + 1;
        // The box reaches five times the half size each way, so a half size of 50 gives 250. The
        // product is formed in 64 bits and capped, as it could exceed the 32-bit range that
        // Vlx_Units is given.
        const int32_t s = Vlx_Units(static_cast<int32_t>(std::min<int64_t>(5LL * viaHalf(e, v.def), INT32_MAX)));
        out.Open("PACKALT", indent).Word(Vlx_Name("MTG", p)).Name(Vlx_Name("MTG", p));
        // p counts from 1, so 1 is taken off before the division: p = 32 stays in group 1 and p =
        // 33 goes to group 2.
        out.LineWord("PACKREF", Vlx_Name("HPK", (p - 1) / kHoleGroup + 1), indent + 2).Open("PACKALTDESC", indent + 2);
        out.Open("BOX", i).Point(-s, -s).Point(s, s).Close().Open("INSERTDATA", i).Close().Open("SYMDATA", i).Close();
        out.Open("PACKALTTERM", i).Word("T1").InlineNumber("ID", 1).LinePoint("POSITION", 0, 0, i + 2);
        out.LineWord("PADCODEREF", Vlx_Name("PC", p), i + 2).Close(3);
    });
}

// Repeats the numbering of Vlx_WriteLibrary instead of storing it: the same walk over groups,
// names and used variants must yield the same PRT and ALT numbers. A change to the order or the
// skipping in one of them has to be made in the other.
void Vlx_WriteComponents(VlxExport* e, VlxForms& out, int indent)
{
    int b = 0, c = 0;
    oldestFirst(e->model.groups, [&](const CadxPartGroup& g) {
        const std::vector<std::string> names = g.variants.empty() ? std::vector<std::string> {} : partNames(g);
        // The group's parts hold the numbers from first to b. If three parts came before and this
        // group has two names, they are 4 and 5.
        const int first = b + 1;
        b += static_cast<int>(names.size());
        const size_t pins = pinsOf(g).size();
        oldestFirst(g.variants, [&](const CadxVariant& v) {
            if (v.comps.empty())
                return;
            ++c;
            oldestFirst(v.comps, [&](const CadxComponentRecord& r) {
                const std::string name = r.device.empty() ? g.name : r.device;
                int part = first;
                // Finds the component's device name with the same case-blind comparison that
                // partNames used to merge names.
                for (size_t n = 0; n < names.size(); ++n)
                    if (strcasecmp(names[n].c_str(), name.c_str()) == 0)
                        part = first + static_cast<int>(n);
                out.Open("COMPONENT", indent).Word(Vlx_Name("C", r.index)).Name(r.refdes);
                out.Open("COMPDEFN", indent + 2).InlineWord("PARTREF", Vlx_Name("PRT", part));
                out.InlineWord("PACKALTREF", Vlx_Name("ALT", c)).Close();
                location(out, r.comp, indent + 2);
                Box box {0, 0, 0, 0};
                Comp_Extents(&box, e->w, r.comp);
                boxForm(out, box, indent + 2);
                for (size_t p = 1; p <= pins; ++p)
                    out.Open("COMPPIN", indent + 2).Word(Vlx_Name("T", static_cast<long long>(p))).InlineNumber("ID", static_cast<long long>(p)).Close();
                Vlx_WriteAttributes(e, out, r.comp, indent + 2);
                out.Close();
            });
        });
    });
}

// Places each via of the list as a component of its hole part. A via for which no definition is
// found is passed over.
void Vlx_WriteViaComponents(VlxExport* e, VlxForms& out, const SList* vias, int indent)
{
    for (const Via* v = Via_First(vias); v; v = v->next) {
        const CadxViaDef* def = Cadx_ViaDefOfVia(&e->model, v, &e->viaCounter);
        if (!def)
            continue;
        // This call is handed the counter by address and has to come before the VC number is read
        // below. Vlx_WritePadComponents uses the same counter.
        const std::string name = Cadx_UniqueRefdes(&e->model, "VIA", &e->componentCounter);
        const int p = def->def->number + 1;
        // Half the largest pad size serves as the box here, in design units, without the factor
        // used for the MTG alternates.
        const int32_t s = viaHalf(e, def->def);
        out.Open("COMPONENT", indent).Word(Vlx_Name("VC", e->componentCounter)).Name(name);
        out.Open("COMPDEFN", indent + 2).InlineWord("PARTREF", Vlx_Name("HP", (p - 1) / kHoleGroup + 1));
        out.InlineWord("PACKALTREF", Vlx_Name("MTG", p)).Close();
        out.Open("LOCATION", indent + 2).LinePoint("POSITION", Vlx_Units(v->x), Vlx_Units(v->y), indent + 4).Close();
        boxForm(out, {v->x - s, v->y + s, v->x + s, v->y - s}, indent + 2);
        out.Open("COMPPIN", indent + 2).Word("T1").InlineNumber("ID", 1).Close(2);
    }
}

// Places the net nodes that are flashed pads as components with one terminal. Deleted nodes, those
// already marked and those on layers without a file number are skipped.
void Vlx_WritePadComponents(VlxExport* e, VlxForms& out, const SList* nodes, const Net* net, int indent)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n)) {
        if (n->deleted || (n->flags & kNodeMark) || Vlx_LayerNumber(e, n->layer) < 0)
            continue;
        const CadxViaDef* def = Cadx_ViaDefOfFlash(&e->model, n, net, &e->viaCounter);
        // The mark is set even when no definition was found, so a later call does not take up the
        // same node again.
        Node_SetMark(n);
        if (!def)
            continue;
        const std::string name = Cadx_UniqueRefdes(&e->model, "PAD", &e->componentCounter);
        const int p = def->def->number + 1;
        const Aperture* a = Dcode_GetAperture(Dcode_TableOf(e->w), n->aperture);
        // The box follows the node's own aperture and need not be symmetric; without an aperture
        // it shrinks to the node's position.
        const Box ext = a ? a->GetExtents() : Box {0, 0, 0, 0};
        out.Open("COMPONENT", indent).Word(Vlx_Name("PP", e->componentCounter)).Name(name);
        out.Open("COMPDEFN", indent + 2).InlineWord("PARTREF", Vlx_Name("HP", (p - 1) / kHoleGroup + 1));
        out.InlineWord("PACKALTREF", Vlx_Name("MTG", p)).Close();
        out.Open("LOCATION", indent + 2).LinePoint("POSITION", Vlx_Units(n->x), Vlx_Units(n->y), indent + 4).Close();
        boxForm(out, {n->x + ext.xmin, n->y + ext.ymax, n->x + ext.xmax, n->y + ext.ymin}, indent + 2);
        out.Open("COMPPIN", indent + 2).Word("T1").InlineNumber("ID", 1).Close(2);
    }
}

// The number behind a component's C name, or 0 when the model has no record of it.
int Vlx_ComponentNumber(const VlxExport* e, const PlacedComp* c)
{
    const CadxComponentRecord* r = Cadx_ComponentRecord(&e->model, c);
    return r ? r->index : 0;
}

// A pin's position counted from 1, with the part's mechanical pins following the component's own:
// after 8 pins the first mechanical one is 9. The result is 0 if the pin is in neither list.
int Vlx_PinNumber(const PlacedComp* c, const Pin* pin)
{
    int n = 0;
    for (const Pin* p = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; p; p = p->next) {
        ++n;
        if (p == pin)
            return n;
    }
    const PartDef* part = Comp_GetPartDef(c);
    for (const Pin* p = part && part->mechPins ? part->mechPins->first : nullptr; p; p = p->next) {
        ++n;
        if (p == pin)
            return n;
    }
    return 0;
}
