// The plated holes and slots that join copper layers.
#include "analysis/internal/plated_holes.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

bool isNcLayer(const Layer* l) { return l && Layer_GetType(l) == kLayerTypeNc; }

bool setHolds(const LayerSet* set, const Layer* layer)
{
    for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        if (m->layer == layer)
            return true;
    return false;
}

void addOnce(std::vector<Layer*>* layers, Layer* nc)
{
    if (isNcLayer(nc) && std::find(layers->begin(), layers->end(), nc) == layers->end())
        layers->push_back(nc);
}

// The drill layers that pass the copper layer; with no layer, those that pass any.
std::vector<Layer*> drillLayers(Workspace* w, const Layer* layer)
{
    std::vector<Layer*> out;
    const LayerSetHead* sets = LSet_DesignList(w);
    if (!sets)
        return out;
    addOnce(&out, sets->thruDrill);
    for (const LayerSet* set = LSet_FirstUsed(sets); set; set = LSet_NextUsed(set))
        if (LSet_GetType(set) == kLSetBlindBuried && (!layer || setHolds(set, layer)))
            addOnce(&out, set->drillLayer);
    return out;
}

// Where the design's vias stand. The padstack build after the extraction moved the hits it made
// vias of onto their vias: such a hole is joined by its via's pads already.
std::set<std::pair<int32_t, int32_t>> viaPlaces(Workspace* w)
{
    std::set<std::pair<int32_t, int32_t>> out;
    auto add = [&](const SList* vias) {
        for (const Via* v = Via_First(vias); v; v = v->next)
            out.emplace(v->x, v->y);
    };
    add(Via_DesignList(w));
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        add(net->vias);
    return out;
}

Box boundsOf(PEGeom g)
{
    cs_POINTREC lo{}, hi{};
    KyvexPE_GetBounds(g, &lo, &hi);
    return Box{lo.x, hi.y, hi.x, lo.y};
}

} // namespace

bool NetEx_IsSlot(const NcElement* e)
{
    return e && (e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcDrillSlot);
}

bool NetEx_JoinsLayers(const NcElement* e)
{
    return e && !e->panel && (e->type == kNcPlatedDrill || NetEx_IsSlot(e));
}

std::vector<Layer*> NetEx_DrillLayersThrough(Workspace* w, const Layer* layer)
{
    return layer ? drillLayers(w, layer) : std::vector<Layer*>{};
}

PlatedHoles::PlatedHoles(Workspace* w)
{
    const std::vector<Layer*> drills = drillLayers(w, nullptr);
    if (drills.empty())
        return;
    const std::set<std::pair<int32_t, int32_t>> vias = viaPlaces(w);
    for (Layer* nc : drills)
        addLayer(w, nc, vias);
}

PlatedHoles::~PlatedHoles()
{
    for (PlatedHole& h : holes_)
        KyvexPE_DeleteGeom(h.shape);
}

void PlatedHoles::addLayer(Workspace* w, Layer* nc, const std::set<std::pair<int32_t, int32_t>>& vias)
{
    auto keep = [&](PEGeom g) {
        if (!g)
            return;
        if (Poly_IsList(g) && Poly_GetListSize(g) == 0) { // nothing cut
            KyvexPE_DeleteGeom(g);
            return;
        }
        holes_.push_back(PlatedHole{g, boundsOf(g), nc});
    };
    for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
        if (!NetEx_JoinsLayers(e))
            continue;
        if (NetEx_IsSlot(e)) {
            keep(NcEd_ElementToPEGeom(w, nc, e));
            continue;
        }
        // A hole of no tool size still joins the copper at its point.
        const int32_t radius = std::max(Nc_GetElementToolSize(nc, e) / 2, 1);
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            if (!vias.count({p->x, p->y}))
                keep(Poly_NewCircle(p->x, p->y, radius, 1));
    }
}
