// Plane areas of negative plane layers: splitting a plane into its copper areas, giving each area
// its net with the pads that connect to it, and splitting it again after a change.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/internal/net_extract_run.h"
#include "analysis/net_extract.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/model_move.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

bool padConnects(Workspace* w, const Padstack* p, const Layer* plane);

// A plane area with its voids in a grid of cells over the area's box, so that a point is tested
// against the few voids near it: a plane holds a void for every clearance.
class AreaIndex {
public:
    explicit AreaIndex(const Item* area) : area_(area)
    {
        for (const Item* hole = Item_First(area->poly.voids); hole; hole = hole->next)
            if (Item_GetKind(hole) == kItemPolygon)
                voids_.push_back(hole);
        const Box& b = area->box;
        side_ = static_cast<int32_t>(std::sqrt(static_cast<double>(voids_.size()))) + 1;
        cellW_ = (static_cast<int64_t>(b.xmax) - b.xmin) / side_ + 1;
        cellH_ = (static_cast<int64_t>(b.ymax) - b.ymin) / side_ + 1;
        cells_.resize(static_cast<size_t>(side_) * side_);
        for (const Item* hole : voids_)
            for (int32_t cy = cellY(hole->box.ymin); cy <= cellY(hole->box.ymax); ++cy)
                for (int32_t cx = cellX(hole->box.xmin); cx <= cellX(hole->box.xmax); ++cx)
                    cells_[static_cast<size_t>(cy) * side_ + cx].push_back(hole);
    }

    bool holds(int32_t x, int32_t y) const
    {
        const Box& b = area_->box;
        if (x < b.xmin || x > b.xmax || y < b.ymin || y > b.ymax || !Geom_PointInPolygon(x, y, area_->poly.outline))
            return false;
        for (const Item* hole : cells_[static_cast<size_t>(cellY(y)) * side_ + cellX(x)]) {
            const Box& h = hole->box;
            if (x >= h.xmin && x <= h.xmax && y >= h.ymin && y <= h.ymax && Geom_PointInPolygon(x, y, hole->poly.outline))
                return false;
        }
        return true;
    }

private:
    int32_t cellX(int64_t x) const
    {
        return static_cast<int32_t>(std::clamp<int64_t>((x - area_->box.xmin) / cellW_, 0, side_ - 1));
    }
    int32_t cellY(int64_t y) const
    {
        return static_cast<int32_t>(std::clamp<int64_t>((y - area_->box.ymin) / cellH_, 0, side_ - 1));
    }

    const Item* area_;
    std::vector<const Item*> voids_;
    std::vector<std::vector<const Item*>> cells_;
    int32_t side_ = 1;
    int64_t cellW_ = 1;
    int64_t cellH_ = 1;
};

} // namespace

int Plane_AreaHolds(const Item* area, int32_t x, int32_t y) { return AreaIndex(area).holds(x, y) ? 1 : 0; }

int Plane_PadConnects(Workspace* w, const Padstack* p, const Layer* plane) { return padConnects(w, p, plane) ? 1 : 0; }

namespace {

// A padstack's pad on the plane connects when it is a thermal; its drill must pass the plane.
bool padConnects(Workspace* w, const Padstack* p, const Layer* plane)
{
    if (!p)
        return false;
    int32_t span = Pstk_GetLayerSpan(p);
    if (span >= 0 && !LSet_Contains(w, span, plane))
        return false;
    return Plane_IsThermalAperture(w, Pstk_PadAperture(p, plane)) != 0;
}

std::vector<Item*> planeAreasOf(const Layer* plane)
{
    std::vector<Item*> areas;
    for (ItemRef* ref = Item_FirstRef(plane->itemRefs); ref; ref = ref->next)
        if (Net_IsPlaneArea(ref->item))
            areas.push_back(ref->item);
    return areas;
}

Net* ownerOf(const Item* item)
{
    ItemRef* entry = Item_GetRefEntry(item);
    return entry ? entry->owner : nullptr;
}

void joinFlashes(ExtractRun* run, Layer* plane, const AreaIndex& area, Net* net)
{
    std::vector<NetNode*> flashes;
    for (NodeRef* ref = Node_RefFirst(plane->nodeRefs); ref; ref = Node_RefNext(ref))
        if (ref->node->net != net && Plane_IsThermalAperture(run->w, ref->node->aperture) &&
            area.holds(ref->node->x, ref->node->y))
            flashes.push_back(ref->node);
    for (NetNode* node : flashes) {
        if (!node->net) {
            int isDesign = 0;
            Node_MoveUndo(run->w, node, Node_EditorList(run->w, &isDesign), net->nodes, net);
        } else {
            Net_Merge(run->w, node->net, net);
        }
    }
}

Net* joinVias(ExtractRun* run, Layer* plane, const AreaIndex& area, Net* net)
{
    std::vector<Via*> vias;
    for (Net* n = Net_DesignList(run->w)->head; n; n = n->next)
        if (n != net)
            for (Via* via = Via_First(n->vias); via; via = via->next)
                if (padConnects(run->w, via->padstack, plane) && area.holds(via->x, via->y))
                    vias.push_back(via);
    for (Via* via : vias)
        if (via->net != net)
            net = NetEx_Unite(run, nullptr, net, via->net);
    return net;
}

Net* joinPins(ExtractRun* run, Layer* plane, const AreaIndex& area, Net* net)
{
    for (PlacedComp* comp = Comp_DesignList(run->w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next) {
            if (pin->net == net)
                continue;
            int32_t ap = Pin_PadApertureOnLayerMapped(run->w, comp, pin, plane);
            bool connects = pin->kind == kPinPadstack ? padConnects(run->w, pin->padstack, plane)
                                                      : ap >= 0 && Plane_IsThermalAperture(run->w, ap);
            GeomPoint at = Comp_PinLocation(comp, pin);
            if (!connects || !area.holds(at.x, at.y))
                continue;
            if (!pin->net) {
                Pin_SetNet(pin, net);
                List_Append(run->w, net->pins, comp, pin);
            } else {
                net = NetEx_Unite(run, nullptr, net, pin->net);
            }
        }
    return net;
}

bool anyVertexHeld(const Item* from, const AreaIndex& in)
{
    for (const Vertex* v = Vtx_First(from->poly.outline); v; v = Vtx_Next(v))
        if (in.holds(v->x, v->y))
            return true;
    return false;
}

// 1 when the two plane areas touch or overlap. Areas of one plane computed before and after a
// change share outline points when they overlap, so a vertex of either held by the other
// answers at once; the engine's exact distance settles the rest for areas of moderate size (its
// cost grows with the product of the vertex counts, and a plane area holds a void per pad).
bool areasTouch(const Item* a, const AreaIndex& ia, const Item* b, const AreaIndex& ib)
{
    const Box& p = a->box;
    const Box& q = b->box;
    if (p.xmin > q.xmax || q.xmin > p.xmax || p.ymin > q.ymax || q.ymin > p.ymax)
        return false;
    if (anyVertexHeld(a, ib) || anyVertexHeld(b, ia))
        return true;
    if (Vtx_ListCount(a->poly.outline) + Vtx_ListCount(b->poly.outline) > 4000)
        return false;
    PEGeom ga = ApFab_ItemArea(a);
    PEGeom gb = ApFab_ItemArea(b);
    cs_POINTREC pa{}, pb{};
    bool touch = ga && gb && KyvexPE_Distance(ga, gb, &pa, &pb) < 1;
    KyvexPE_DeleteGeom(ga);
    KyvexPE_DeleteGeom(gb);
    return touch;
}

void enterArea(Workspace* w, Item* area, Layer* plane, Net* owner)
{
    Item_AppendUndo(w, owner ? owner->objects : Dsn_Items(w), area);
    area->refLink = Item_EnterRef(w, area, plane, owner);
}

// The plane's areas with the holes of the design's through-hole drill layer and of the drill
// layer of the blind and buried set that holds the plane.
SList* planeAreas(Workspace* w, FabDb* db, Layer* plane)
{
    const LayerSetHead* sets = LSet_DesignList(w);
    const LayerSet* span = sets ? LSet_FindOfTypeWithLayer(sets, kLSetBlindBuried, Layer_GetNumber(plane)) : nullptr;
    return Fab_PlaneAreas(db, plane, sets ? sets->thruDrill : nullptr, span ? span->drillLayer : nullptr, nullptr);
}

} // namespace

int Plane_IsThermalAperture(Workspace* w, int32_t aperture)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    if (aperture < 0 || !ap || ApBase_IsSharedNull(ap))
        return 1;
    return Ap_IsCompositeShape(ap) ? 1 : 0;
}

int Plane_SplitArea(Workspace* w, FabDb* db, Layer* plane)
{
    // Without the database nothing can be computed; a plane with no copper left has no areas.
    if (!db || !Fab_DefaultSection())
        return 1;
    SList* areas = planeAreas(w, db, plane);
    if (!areas)
        return 0;
    while (Item* area = Item_First(areas)) {
        Item_Unlink(areas, area, nullptr, nullptr);
        enterArea(w, area, plane, nullptr);
    }
    Item_FreeList(areas);
    return 0;
}

int Plane_AssignAreas(Workspace* w, Layer* plane)
{
    ExtractRun run{w, nullptr, kExtractDone, nullptr};
    for (Item* area : planeAreasOf(plane)) {
        Net* net = ownerOf(area);
        if (!net) {
            net = NetEx_NewNet(&run);
            if (!net)
                return run.status;
            Item_MoveUndo(w, area, Dsn_Items(w), net->objects, net);
        }
        AreaIndex index(area);
        joinFlashes(&run, plane, index, net);
        net = joinVias(&run, plane, index, net);
        joinPins(&run, plane, index, net);
    }
    return run.status;
}

int Plane_ResplitLayer(Workspace* w, FabDb* db, Layer* plane)
{
    if (!db || !Fab_DefaultSection())
        return kExtractDbFailure;
    std::vector<Item*> old = planeAreasOf(plane);
    SList* areas = planeAreas(w, db, plane); // null: no copper is left of the plane
    std::vector<std::unique_ptr<AreaIndex>> oldIndex;
    for (Item* was : old)
        oldIndex.push_back(std::make_unique<AreaIndex>(was));
    while (Item* area = Item_First(areas)) {
        Item_Unlink(areas, area, nullptr, nullptr);
        AreaIndex index(area);
        Net* owner = nullptr;
        for (size_t k = 0; k < old.size() && !owner; ++k)
            if (ownerOf(old[k]) && areasTouch(old[k], *oldIndex[k], area, index))
                owner = ownerOf(old[k]);
        enterArea(w, area, plane, owner);
    }
    Item_FreeList(areas);
    for (Item* was : old) {
        Net* owner = ownerOf(was);
        Item_Delete(w, owner ? owner->objects : Dsn_Items(w), was, 1);
    }
    return kExtractDone;
}

int Plane_ResplitLayerCmd(Workspace* w, Layer* plane)
{
    FabDb* db = Fab_OpenRegionDb(w);
    if (!db)
        return kExtractDbFailure;
    int status = Plane_ResplitLayer(w, db, plane);
    Fab_CloseRegionDb(db);
    return status;
}
