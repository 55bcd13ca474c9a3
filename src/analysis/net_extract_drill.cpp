// The drill-hit caches of one extraction run. A plated hole or slot joins the copper of every layer
// it passes: the hits of the thru-hole drill layer (stored with the layer sets) on every copper layer,
// and the hits of a blind-and-buried set's drill layer on the set's members. Each hit becomes a
// disc of its tool's size in the layer's regions (a slot also the stroke of its path), and carries
// the net found for it so far from layer to layer.
#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/internal/net_extract_run.h"
#include "analysis/internal/plated_holes.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"

namespace {

struct DrillHit {
    int32_t x;
    int32_t y;
    int32_t diameter;
    Net* net; // the net found for the hole so far; none
};

// A slot's path, added to the regions whole: its points alone would leave out copper that only
// its middle cuts.
struct SlotPath {
    std::vector<GeomPoint> points;
    int32_t width;
};

struct DrillCache {
    Layer* nc;
    std::vector<DrillHit> hits; // never resized once built: the net index points into it
    std::vector<SlotPath> slots;
    bool current = false; // the holes pass the layer being extracted
};

} // namespace

struct ExtractDrills {
    std::vector<std::unique_ptr<DrillCache>> caches;
    std::unordered_map<Net*, std::vector<DrillHit*>> byNet;

    DrillCache* cacheOf(Layer* nc)
    {
        for (auto& c : caches)
            if (c->nc == nc)
                return c.get();
        auto made = std::make_unique<DrillCache>();
        made->nc = nc;
        for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
            if (!NetEx_JoinsLayers(e))
                continue;
            const NcTool* tool = Nc_FindTool(nc->ncTable, e->tool);
            const int32_t size = tool && tool->size > 0 ? tool->size : 0;
            SlotPath slot{{}, size};
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                made->hits.push_back(DrillHit{p->x, p->y, size, nullptr});
                slot.points.push_back(GeomPoint{p->x, p->y});
            }
            if (NetEx_IsSlot(e) && slot.points.size() >= 2)
                made->slots.push_back(std::move(slot));
        }
        caches.push_back(std::move(made));
        return caches.back().get();
    }

    void setNet(DrillHit* hit, Net* net)
    {
        hit->net = net;
        if (net)
            byNet[net].push_back(hit);
    }
};

ExtractDrills* NetEx_NewDrills() { return new ExtractDrills(); }
void NetEx_FreeDrills(ExtractDrills* drills) { delete drills; }

void NetEx_AddLayerDrills(ExtractRun* run, int32_t regionsId, Layer* layer)
{
    ExtractDrills* drills = run->drills;
    if (!drills)
        return;
    for (auto& c : drills->caches)
        c->current = false;
    for (Layer* nc : NetEx_DrillLayersThrough(run->w, layer))
        drills->cacheOf(nc)->current = true;
    std::vector<GeomPoint> points;
    std::vector<int32_t> diameters;
    for (auto& c : drills->caches) {
        if (!c->current)
            continue;
        for (const DrillHit& h : c->hits) {
            points.push_back(GeomPoint{h.x, h.y});
            diameters.push_back(h.diameter);
        }
    }
    if (!points.empty())
        Fab_AddDrillHoles(run->db, regionsId, points.data(), diameters.data(), static_cast<int>(points.size()));
    for (auto& c : drills->caches) {
        if (!c->current)
            continue;
        for (const SlotPath& slot : c->slots)
            Fab_AddDrillSlot(run->db, regionsId, slot.points.data(), static_cast<int>(slot.points.size()), slot.width);
    }
}

void NetEx_JoinDrillHits(ExtractRun* run, FabRegionMap* map, int withNet)
{
    ExtractDrills* drills = run->drills;
    if (!drills)
        return;
    for (auto& c : drills->caches) {
        if (!c->current)
            continue;
        for (DrillHit& h : c->hits) {
            if ((h.net != nullptr) != (withNet != 0))
                continue;
            FabRegion* region = Fab_RegionAtPoint(map, h.x, h.y);
            if (!region)
                continue;
            if (h.net)
                NetEx_Join(run, map, region, h.net, ExtractElement{});
            else
                drills->setNet(&h, region->net);
            if (run->status != 0)
                return;
        }
    }
}

void NetEx_ReplaceDrillNet(ExtractDrills* drills, Net* gone, Net* keep)
{
    if (!drills || gone == keep)
        return;
    auto it = drills->byNet.find(gone);
    if (it == drills->byNet.end())
        return;
    std::vector<DrillHit*> moved;
    moved.swap(it->second);
    drills->byNet.erase(it);
    std::vector<DrillHit*>& kept = drills->byNet[keep];
    for (DrillHit* h : moved) {
        h->net = keep;
        kept.push_back(h);
    }
}
