// The Zarnoc ASCII import's planes. Plane swell: a via or padstack pin that does not belong to a
// plane layer's net gets a round clearance on that layer, the plane swell (its style's own when
// the style gives one) plus its drill; one with a thermal pad there keeps it. Plane polygons: a
// plane layer that names its net is that net's copper over the whole design, less the polygons
// of other owners drawn on it.
#include <unordered_map>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "polyengine/poly_build.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_planes.h"
#include "walk/ext_design.h"

namespace {

constexpr int kThermal = 5;

struct Plane {
    ZascImport* z;
    const ZascLayerEntry* entry;
    std::unordered_map<const Padstack*, int32_t> swells; // the styles' own
};

// The padstack with the clearance, or p itself where it keeps its pad.
Padstack* cleared(Plane& plane, Padstack* p, const Net* net)
{
    Workspace* w = plane.z->w;
    Layer* layer = plane.entry->layer;
    if (!p || (net && net == plane.entry->planeNet))
        return p;
    const Aperture* pad = Dcode_GetAperture(Dcode_TableOf(w), Pstk_PadAperture(p, layer));
    if (pad && pad->GetType() == kThermal)
        return p;
    const auto own = plane.swells.find(p);
    const int64_t swell = own != plane.swells.end() ? own->second : plane.z->planeSwell;
    const int64_t size = swell + Cadx_PadstackDrillSize(w, p);
    if (size <= 0 || size > INT32_MAX)
        return p;
    const int32_t round =
        Dcode_Define(Dcode_TableOf(w), 1, static_cast<int32_t>(size), static_cast<int32_t>(size), 0.0, nullptr, nullptr);
    return round < 0 ? p : Cadx_PadstackWithLayerPad(w, p, layer, round);
}

void clearVias(Plane& plane, SList* vias)
{
    for (Via* v = Via_First(vias); v; v = v->next)
        v->padstack = cleared(plane, v->padstack, v->net);
}

bool isPolygonOn(const Item* i, const Layer* layer)
{
    return (i->kind & kItemKindMask) == kItemPolygon && i->layer == layer && i->poly.outline;
}

// The net already has a plane polygon on the layer: the file gave the plane's outline itself.
bool hasPlane(const Net* net, const Layer* layer)
{
    for (const Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
        if (isPolygonOn(i, layer) && i->poly.polyType == kPolyType2)
            return true;
    return false;
}

void addVoids(const SList* items, const Layer* layer, Item* plane)
{
    const DrawAttr clear {const_cast<Layer*>(layer), -1, kFillClear, 0};
    for (const Item* i = Item_First(items); i; i = i->next)
        if (isPolygonOn(i, layer) && i != plane)
            Item_AddPolygonNoUndoIfValid(plane->poly.voids, Item_CopyVertices(i->poly.outline), &clear, 0);
}

void addPlane(ZascImport* z, const ZascLayerEntry& entry, const Box& box)
{
    SList* outline = Node_NewList();
    const int32_t xs[] = {box.xmin, box.xmax, box.xmax, box.xmin, box.xmin};
    const int32_t ys[] = {box.ymin, box.ymin, box.ymax, box.ymax, box.ymin};
    for (int k = 0; k < 5; ++k)
        Vtx_Append(outline, xs[k], ys[k], 0);
    const DrawAttr attr {entry.layer, -1, kFillFilled, 0};
    SList work {};
    Item* plane = PolyEng_AddPolygonIfValid(z->w, &work, outline, &attr, 1, 0);
    if (!plane)
        return;
    plane->poly.polyType = kPolyType2;
    addVoids(Dsn_Items(z->w), entry.layer, plane);
    const NetList* nets = Net_DesignList(z->w);
    for (const Net* n = nets ? nets->head : nullptr; n; n = n->next)
        if (n != entry.planeNet)
            addVoids(Net_GetObjects(n), entry.layer, plane);
    Item_SpliceListWithRefsTo(z->w, &work, entry.planeNet);
}

} // namespace

void Zasc_PlanePolygons(ZascImport* z)
{
    Box box {};
    if (!Ext_OfDesign(z->w, &box) || box.xmin >= box.xmax || box.ymin >= box.ymax)
        return;
    for (const ZascLayerEntry& entry : z->layers)
        if (entry.typeWord == kZvPlane && entry.layer && entry.planeNet && !hasPlane(entry.planeNet, entry.layer))
            addPlane(z, entry, box);
}

void Zasc_PlaneSwell(ZascImport* z)
{
    for (const ZascLayerEntry& entry : z->layers) {
        if (entry.typeWord != kZvPlane || !entry.layer)
            continue;
        Plane plane {z, &entry, {}};
        for (const ZascStyle& s : z->viaStyles)
            if (s.padstack && s.swell >= 0)
                plane.swells[s.padstack] = s.swell;
        for (const ZascStyle& s : z->padStyles)
            if (s.padstack && s.swell >= 0)
                plane.swells[s.padstack] = s.swell;
        clearVias(plane, Via_DesignList(z->w));
        const NetList* nets = Net_DesignList(z->w);
        for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
            clearVias(plane, Net_GetVias(n));
        for (PlacedComp* c = Comp_DesignList(z->w)->head; c; c = c->next)
            for (Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next)
                if (pin->kind == kPinPadstack)
                    Pin_SetPadstack(pin, cleared(plane, pin->padstack, pin->net));
    }
}
