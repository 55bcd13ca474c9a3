// The design summary of the Zarnoc ASCII round-trip tests.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "translators/zarnoc/zasc_roundtrip.h"
#include "walk/ext_design.h"

namespace {

// Turns a design into sorted text lines, so that two boards can be compared as strings. The main
// function walks layers, components, the parts those components use, nets and free vias, and the
// helpers describe pads, pins and positions by content. Aperture indices, list order and the
// board's absolute position stay out of the text, because they can differ between equal boards.
// Component and via positions are relative to the design's extents, which must be computed first.
std::string apertureText(Workspace* w, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    if (!ap)
        return "none";
    // A quarter turn is the same pad with its sides swapped.
    const double r = std::fmod(std::fabs(ap->GetRotation()), 180.0);
    // The remainder by 180 makes 90, -90 and 270 degrees all 90. A 100 by 50 pad turned 270
    // degrees is thus written as 50x100, the same as an unturned 50 by 100 pad. The tolerance
    // absorbs rounding in the stored angle.
    const bool turned = std::fabs(r - 90.0) < 0.001;
    char text[96];
    std::snprintf(text, sizeof text, "t%d %dx%d", ap->GetType(), turned ? ap->GetSizeY() : ap->GetSizeX(),
                  turned ? ap->GetSizeX() : ap->GetSizeY());
    return text;
}

std::string padsText(Workspace* w, const Padstack* p)
{
    if (!p)
        return "-";
    std::vector<std::string> pads;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        if (pad->aperture >= 0 && pad->layer)
            pads.push_back(std::string(pad->layer->name) + ":" + apertureText(w, pad->aperture));
    // Pads are compared as a set; their order in the padstack's list does not count.
    std::sort(pads.begin(), pads.end());
    std::string out;
    for (const std::string& s : pads)
        out += s + " ";
    return out;
}

// The position is written as stored, without the design origin that at() subtracts. A single-pad
// pin is described by its aperture and side, any other by its padstack.
std::string pinText(Workspace* w, const Pin* p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s@%d,%d ", p->name, p->x, p->y);
    return text + (p->kind == kPinSinglePad ? "pad " + apertureText(w, p->aperture) + " side" + std::to_string(p->side)
                                            : "stack " + padsText(w, p->padstack));
}

void add(std::vector<std::string>* lines, const std::string& s) { lines->push_back(s); }

// The part's name without the suffix of the variant parts an export makes for components whose
// pads differ as placed (a mirrored one): "<part>_<n>" beside the part itself.
std::string partName(Workspace* w, const PartDef* p)
{
    std::string name = p ? p->name : "";
    const size_t bar = name.rfind('_');
    // The suffix goes only if it is all digits and the shorter name exists in the first part
    // library. "R0805_2" becomes "R0805" when that part is there; otherwise the number belongs to
    // the name and stays. A trailing underscore without digits also stays.
    if (bar != std::string::npos && bar + 1 < name.size() &&
        name.find_first_not_of("0123456789", bar + 1) == std::string::npos &&
        Part_Find(Dsn_Of(w)->partLibs[0], name.substr(0, bar).c_str()))
        name.resize(bar);
    return name;
}

// Measured from the lower corner of the design box, so a board moved as a whole gives the same
// text. The subtraction is done in 64 bits because the difference of two 32-bit coordinates may
// not fit in 32.
std::string at(int32_t x, int32_t y, const Box& origin)
{
    return std::to_string(static_cast<int64_t>(x) - origin.xmin) + "," +
           std::to_string(static_cast<int64_t>(y) - origin.ymin);
}

} // namespace

std::string ZascTest_Summary(Workspace* w, bool planes)
{
    std::vector<std::string> lines;
    Box origin {};
    Ext_OfDesign(w, &origin);
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        add(&lines, "layer " + std::string(l->name) + " type " + std::to_string(l->type));
    // Components share parts, so the set lists each part once. Its order follows addresses and
    // changes from run to run, which the final sort hides.
    std::set<const PartDef*> parts;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        char text[160];
        std::snprintf(text, sizeof text, "comp %s part %s dev %s rot %.3f mirror %d at ", Comp_GetRefdes(w, c),
                      partName(w, c->part).c_str(), Comp_GetDevname(w, c), c->rotation, c->mirror);
        add(&lines, text + at(c->x, c->y, origin));
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            add(&lines, std::string("  pin ") + Comp_GetRefdes(w, c) + "." + pinText(w, p) + " net " +
                            (p->net ? p->net->name : ""));
        parts.insert(c->part);
    }
    // A component without a part puts a null into the set, hence the check.
    for (const PartDef* p : parts)
        if (p) {
            // Its pins' pads are the components' as placed, plane clearances included, which the
            // component lines above hold.
            add(&lines, "part " + partName(w, p) + " pins " + std::to_string(Part_Pins(p)->count));
            for (const Pin* pin = Part_Pins(p)->first; pin; pin = pin->next)
                add(&lines, "  ppin " + partName(w, p) + "." + pin->name + "@" + std::to_string(pin->x) + "," +
                                std::to_string(pin->y));
        }
    const NetList* nets = Net_DesignList(w);
    for (const Net* n = nets ? nets->head : nullptr; n; n = n->next) {
        std::vector<std::string> vias;
        for (const Via* v = Via_First(Net_GetVias(n)); v; v = v->next)
            vias.push_back(at(v->x, v->y, origin) + " " + padsText(w, v->padstack));
        std::sort(vias.begin(), vias.end());
        int polygons = 0, voids = 0, plane = 0;
        for (const Item* i = Item_First(Net_GetObjects(n)); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemPolygon) {
                if (i->poly.polyType == kPolyType2) {
                    // Adds 1 when the caller wants planes counted and 0 otherwise. Either way the
                    // polygon is left out of the polygon and void counts, so a flavour that writes
                    // no plane objects can still be compared.
                    plane += planes;
                    continue;
                }
                ++polygons;
                for (const Item* v = Item_First(i->poly.voids); v; v = v->next)
                    ++voids;
            }
        add(&lines, std::string("net ") + n->name + " pins " + std::to_string(List_Count(Net_GetPinList(n))) +
                        " polygons " + std::to_string(polygons) + " voids " + std::to_string(voids) + " planes " +
                        std::to_string(plane) + " flashes " + std::to_string(Net_GetNodes(n)->count));
        for (const std::string& v : vias)
            add(&lines, "  via " + std::string(n->name) + " " + v);
    }
    for (const Via* v = Via_First(Via_DesignList(w)); v; v = v->next)
        add(&lines, "free via " + at(v->x, v->y, origin) + " " + padsText(w, v->padstack));
    std::sort(lines.begin(), lines.end());
    // Drops repeated lines, which works only on sorted input. A part and its variant "<part>_1"
    // both print under one name, so their equal lines merge and an added variant does not show as
    // a difference. Identical vias merge too, so the text does not tell how many there were.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string out;
    for (const std::string& s : lines)
        out += s + "\n";
    return out;
}
