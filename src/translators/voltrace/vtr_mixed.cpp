// The pass over mixed planes at the end of the POUR section: a pin's or via's pad stays on a mixed
// plane only where a pour of its net takes it as a thermal or a route meets it there; thermal-marked
// ones take their thermal shape's size as a round or square pad.
#include <bitset>
#include <cstring>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "polyengine/poly_build.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// One pin or via: where it is, its net, its raw pad lines and the route's record of it.
struct Target {
    int32_t x = 0, y = 0;
    Net* net = nullptr;
    const VtrPadChain* chain = nullptr;
    int entry = -1;
    VtrConnPoint point; // empty when no route met it
    Padstack* padstack = nullptr;
};

bool insidePour(const VtrPour& pour, int32_t x, int32_t y)
{
    if (!pour.outline || !PolyEng_IsPointInside(x, y, pour.outline))
        return false;
    for (const VtrHatch& h : pour.hatches)
        for (const VtrVoid& v : h.voids)
            if (v.vertices && PolyEng_IsPointInside(x, y, v.vertices))
                return false;
    return true;
}

// The thermal shape of the raw pads on the layer, as a round or square pad of its size.
Padstack* thermalShape(VtrImport* imp, const Target& t, Padstack* p, Layer* layer)
{
    const int found = t.chain ? Vtr_FindPadEntryOnLayer(imp->w, *t.chain, t.entry, layer->number, 1) : -1;
    if (found < 0 || Pstk_PadAperture(p, layer) < 0)
        return p;
    const VtrPadEntry& e = (*t.chain)[static_cast<size_t>(found)];
    const int32_t a = Dcode_Define(Dcode_TableOf(imp->w), e.shape == 9 ? 1 : 2, e.size, e.size, 0.0, nullptr, nullptr);
    return a >= 0 ? Cadx_PadstackWithLayerPad(imp->w, p, layer, a) : p;
}

// The padstack the target keeps: pads of mixed planes that nothing meets removed.
Padstack* passOne(VtrImport* imp, const Target& t)
{
    const int32_t copper = imp->general.maxLayer;
    std::bitset<kVtrLayerSlots> keep;
    for (int32_t n = 1; n < kVtrLayerSlots; ++n)
        keep[static_cast<size_t>(n)] = imp->layers[n].plane != 2 || n == 1 || n == copper;
    Padstack* p = t.padstack;
    for (const VtrPourGroup& g : imp->build.pourGroups)
        for (const VtrPour& pour : g.pours) {
            Layer* layer = pour.layer;
            const int32_t n = layer ? layer->number + 1 : 0;
            if (n < 1 || n >= kVtrLayerSlots || imp->layers[n].plane != 2)
                continue;
            if (insidePour(pour, t.x, t.y) && t.point.thermal && g.net == t.net) {
                p = thermalShape(imp, t, p, layer);
                keep[static_cast<size_t>(n)] = true;
            }
            if (layer->number < 256 && t.point.layers[static_cast<size_t>(layer->number)])
                keep[static_cast<size_t>(n)] = true;
        }
    if (!imp->general.planeThermal)
        return p;
    for (int32_t n = 1; n <= copper && n < kVtrLayerSlots; ++n)
        if (!keep[static_cast<size_t>(n)])
            if (Layer* l = Vtr_DesignLayer(imp, n))
                if (Pstk_PadAperture(p, l) >= 0)
                    p = Cadx_PadstackWithLayerPad(imp->w, p, l, -1);
    return p;
}

void conPoint(VtrImport* imp, int kind, const std::string& name, Target* t)
{
    if (const VtrConnPoint* found = Vtr_FindConnPoint(imp, kind, name, t->x, t->y))
        t->point = *found;
}

int32_t terminal(const PlacedComp* c, const Pin* pin)
{
    int32_t n = 1;
    for (const Pin* p = c->part ? Part_Pins(c->part)->first : nullptr; p; p = p->next, ++n)
        if (std::strcmp(p->name, pin->name) == 0)
            return n;
    return 0;
}

void pins(VtrImport* imp)
{
    for (PlacedComp* c = Comp_DesignList(imp->w)->head; c; c = c->next) {
        const char* ref = c->refdes ? c->refdes : "";
        const char* decal = Vtr_PartRegDecal(&imp->regs, ref);
        const VtrPadChain* chain = decal ? Vtr_DecalRegFind(&imp->regs, decal) : nullptr;
        for (Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next) {
            if (pin->kind != kPinPadstack || !pin->padstack)
                continue;
            Target t;
            GeomPoint at {pin->x, pin->y};
            XfPoint_ComponentPointToWorld(c, &at);
            t.x = at.x;
            t.y = at.y;
            t.net = pin->net;
            t.chain = chain;
            t.entry = chain ? Vtr_PadEntryForPin(*chain, terminal(c, pin)) : -1;
            t.padstack = pin->padstack;
            conPoint(imp, 0, ref, &t);
            Pin_SetPadstack(pin, passOne(imp, t));
        }
    }
}

void vias(VtrImport* imp)
{
    for (Net* net = Net_DesignList(imp->w)->head; net; net = net->next)
        for (Via* v = Via_First(Net_GetVias(net)); v; v = v->next) {
            const CadxNamedEntry* named = v->padstack ? Cadx_PadstackNameOfData(v->padstack, &imp->vias) : nullptr;
            const VtrViaEntry* def = named ? Vtr_ViaRegFind(&imp->regs, named->name) : nullptr;
            Target t;
            t.x = v->x;
            t.y = v->y;
            t.net = net;
            t.chain = def ? &def->pads : nullptr;
            t.entry = def && !def->pads.empty() ? 0 : -1;
            t.padstack = v->padstack;
            if (named)
                conPoint(imp, 1, named->name, &t);
            if (v->padstack)
                v->padstack = passOne(imp, t);
        }
}

} // namespace

void Vtr_MixedPlanePass(VtrImport* imp)
{
    if (!imp->mixedPlanes)
        return;
    pins(imp);
    vias(imp);
}
