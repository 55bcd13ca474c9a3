// Folding clear layers of a polarity composite into the dark layer below them: the polygons of
// both layers are united first (those of one step-and-repeat tag together, grown and shrunk by the
// smoothing distance), a clear polygon that lies inside exactly one dark polygon becomes a void of
// it, and a clear layer left empty leaves the composite; dark islands inside the clear polygons
// folded come back as polygons of the dark layer. Dark layers of the same name that follow with no
// unfolded clear layer in between are merged into the first.
#include <strings.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "apertures/ap_fab.h"
#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "gerber/gbr_composite.h"
#include "gerber/internal/gbr_box_cells.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/geom_item.h"
#include "model/geom_ring_index.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

bool isPolygon(const Item* item) { return item && (item->kind & kItemKindMask) == kItemPolygon; }

std::vector<Item*> polygonsOf(const Layer* layer, bool stopAtOther)
{
    std::vector<Item*> out;
    for (ItemRef* e = layer && layer->itemRefs ? Item_FirstRef(layer->itemRefs) : nullptr; e; e = e->next) {
        if (isPolygon(e->item))
            out.push_back(e->item);
        else if (stopAtOther)
            break;
    }
    return out;
}

// [Photoplotter] SmoothCompositePolygons: the distance in internal units by which united polygons
// are grown and shrunk again; 3 when missing, not a number or negative.
int32_t smoothingPref()
{
    char value[16] = {};
    Pref_ReadString("Photoplotter", "SmoothCompositePolygons", "3", value, sizeof value);
    char* end = nullptr;
    const long d = std::strtol(value, &end, 10);
    return end == value || d < 0 || d > 1000000 ? 3 : static_cast<int32_t>(d);
}

// The polygons' area united, then grown and shrunk by the distance (sharp corners kept) when it
// is not 0; null when the engine gives nothing.
PEGeom unitedArea(const std::vector<Item*>& group, int32_t distance)
{
    PEGeom area = KyvexPE_NewPEList();
    for (const Item* p : group)
        if (PEGeom g = area ? ApFab_ItemArea(p) : nullptr; g && Poly_AddGeom(area, g) != kPolyOk)
            Poly_DeleteGeom(g);
    area = area ? Poly_Merge(area, 1) : nullptr;
    for (int32_t d : {distance, -distance}) {
        if (!area || distance <= 0)
            break;
        PEGeom sized = Poly_OverUnder(area, d, kPECornerMitre, 1);
        Poly_DeleteGeom(area);
        area = sized;
    }
    return area;
}

// The layer's polygons of the design's own list (with leadingRun those before its first other
// item only, the ones a fold looks at) united tag by tag: each group of two or more is replaced
// by the polygons of its union (voids included), tagged as it was, at the head of the layer; a
// group the engine gives nothing for stays as it is.
void uniteLayerPolygons(Workspace* w, Layer* layer, bool leadingRun)
{
    std::vector<std::pair<int32_t, std::vector<Item*>>> groups;
    for (ItemRef* e = layer->itemRefs ? Item_FirstRef(layer->itemRefs) : nullptr; e; e = e->next) {
        if (leadingRun && !isPolygon(e->item))
            break;
        if (!isPolygon(e->item) || e->owner)
            continue;
        auto it = groups.begin();
        while (it != groups.end() && it->first != e->item->tag)
            ++it;
        if (it == groups.end())
            it = groups.insert(it, {e->item->tag, {}});
        it->second.push_back(e->item);
    }
    const int32_t distance = smoothingPref();
    SList* made = Node_NewList();
    for (auto& [tag, group] : groups) {
        if (group.size() < 2)
            continue;
        PEGeom area = unitedArea(group, distance);
        SList* pieces = Node_NewList();
        const DrawAttr attr{layer, -1, group.front()->fill, 0};
        const int n = area ? PolyEng_GeomToItemsFine(area, &attr, 0, pieces) : 0;
        Poly_DeleteGeom(area);
        if (n > 0) {
            for (Item* it = Item_First(pieces); it; it = it->next)
                Item_SetTag(it, tag);
            Item_SpliceList(pieces, made);
            for (Item* p : group)
                Item_Delete(w, Dsn_Items(w), p, 1);
        }
        Item_FreeAll(pieces);
        Node_FreeListHeader(pieces);
    }
    Item* after = nullptr;
    ItemRef* refAfter = layer->itemRefs ? layer->itemRefs->head : nullptr;
    Item_InsertListWithRefs(w, made, Dsn_Items(w), &after, &refAfter);
    Node_FreeListHeader(made);
}

// The dark islands inside the voids of the layer's polygons (the holes of clear polygons folded
// into them) become polygons of the layer with the tag of the polygon that held them.
void islandsToLayer(Workspace* w, Layer* layer)
{
    for (Item* p : polygonsOf(layer, false))
        for (Item* v = Item_First(p->poly.voids); v; v = v->next)
            for (Item* island = v->poly.voids ? Item_First(v->poly.voids) : nullptr; island;) {
                SList* outline = Node_NewList();
                for (const Vertex* q = Vtx_First(island->poly.outline); q; q = Vtx_Next(q))
                    Vtx_Append(outline, q->x, q->y, 0);
                const DrawAttr attr{layer, -1, p->fill, 0};
                if (Item* made = Item_CreatePolygon(w, Dsn_Items(w), outline, &attr, 1, kPolyPlain, nullptr, 1))
                    Item_SetTag(made, p->tag);
                island = Item_RemoveNoUndo(v->poly.voids, island);
            }
}

// The clear polygon leaves its layer and the design's list and becomes a void of the container.
void makeVoid(Workspace* w, Layer* clear, Item* hole, Item* container)
{
    ItemRef* entry = Item_GetRefEntry(hole);
    SList* owner = Item_OwnerItemList(w, entry);
    Item_RemoveRef(w, clear->itemRefs, entry);
    Item* before = nullptr;
    Item* after = nullptr;
    Item_Unlink(owner, hole, &before, &after);
    hole->refLink = nullptr;
    hole->layer = nullptr;
    hole->tag = 0;
    Item_AppendRaw(container->poly.voids, hole);
}

// Whether the clear polygon meets a void the dark polygon already has: voids are drawn even-odd,
// so where two of them overlap the dark would show again.
bool meetsVoid(const Item* v, const Item* hole)
{
    const SList* outline = hole->poly.outline;
    const SList* other = v->poly.outline;
    const Vertex* h0 = Vtx_First(outline);
    const Vertex* v0 = Vtx_First(other);
    if (!h0 || !v0 || !Geom_BoxesOverlap(v->box, hole->box))
        return false;
    return Geom_PathsCross(other, outline, v->box, hole->box) || Geom_PointInPolygon(h0->x, h0->y, other) ||
           Geom_PointInPolygon(v0->x, v0->y, outline);
}

// A dark polygon that clear ones may lie in: its outline's index, made at the first clear polygon
// whose box lies in its own, and its voids by their boxes, made at the first fold into it.
struct Container {
    Item* polygon;
    std::unique_ptr<GeomRingIndex> ring;
    std::unique_ptr<GbrBoxCells> voidCells;
    std::vector<const Item*> voids;
    size_t holesComing = 0; // clear polygons found inside it alone, not folded yet

    // Geom_PolygonItemInside(polygon, hole) == 2, with the outline's tests through its index.
    bool holds(const Item* hole)
    {
        if (Geom_BoxInBox(hole->box, polygon->box) != 1 || !Vtx_First(polygon->poly.outline))
            return false;
        const Vertex* h0 = Vtx_First(hole->poly.outline);
        if (!h0)
            return false;
        if (!ring)
            ring = std::make_unique<GeomRingIndex>(polygon->poly.outline);
        return ring->contains(h0->x, h0->y) && !ring->crosses(hole->poly.outline, hole->box);
    }

    // Whether the clear polygon meets a void the dark one has or was given.
    bool meetsAVoid(const Item* hole)
    {
        if (!voidCells) {
            for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
                voids.push_back(v);
            voidCells = std::make_unique<GbrBoxCells>(polygon->box, voids.size() + holesComing);
            for (size_t i = 0; i < voids.size(); ++i)
                voidCells->add(static_cast<uint32_t>(i), voids[i]->box);
        }
        return voidCells->any(hole->box, [&](uint32_t i) { return meetsVoid(voids[i], hole); });
    }

    void addVoid(const Item* v)
    {
        voids.push_back(v);
        voidCells->add(static_cast<uint32_t>(voids.size() - 1), v->box);
    }
};

int entryPolarity(const Composite* c, const Layer* layer)
{
    const int32_t index = Cmpst_IndexOfLayer(c, layer);
    const CompositeEntry* e = index >= 0 ? Cmpst_FindEntry(c, index) : nullptr;
    return e ? e->polarity : 0;
}

// Folds the followers of dark layer A (see the file comment); the walk stops at a dark follower
// once a clear follower was left unfolded, since merging it would move it above that clear layer.
void foldFollowers(Workspace* w, Composite* c, Layer* dark, const Layer* keep)
{
    bool unfoldedClear = false;
    for (Layer* l = dark->next; l;) {
        Layer* next = l->next;
        const int polarity = entryPolarity(c, l);
        if (polarity == 0 || strcasecmp(Layer_GetName(l), Layer_GetName(dark)) != 0) {
            l = next;
            continue;
        }
        if (polarity == kCmpstDark) {
            if (unfoldedClear)
                return;
            if (Gbr_MoveLayerContents(w, l, dark))
                Gbr_RemoveCompositeLayer(w, l, c->number, keep);
        } else if (!Gbr_ClearIntoVoids(w, dark, l) || !Layer_IsUnused(w, l)) {
            unfoldedClear = true;
        } else {
            Gbr_RemoveCompositeLayer(w, l, c->number, keep);
        }
        l = next;
    }
}

} // namespace

bool Gbr_ConsolidatePref()
{
    char value[16] = {};
    Pref_ReadString("Photoplotter", "ConsolidateCompositePolygons", "Yes", value, sizeof value);
    return strcasecmp(value, "No") != 0;
}

bool Gbr_ClearIntoVoids(Workspace* w, Layer* dark, Layer* clear)
{
    if (!w || !dark || !clear || dark == clear)
        return false;
    if (!Layer_IsUnused(w, dark) && !Layer_IsUnused(w, clear)) {
        uniteLayerPolygons(w, dark, false);
        uniteLayerPolygons(w, clear, true);
    }
    const std::vector<Item*> darkPolygons = polygonsOf(dark, false);
    const std::vector<Item*> holes = polygonsOf(clear, true);
    if (darkPolygons.empty() || holes.empty())
        return false;
    std::vector<Container> containers;
    containers.reserve(darkPolygons.size());
    Box extent = kGeomEmptyBox;
    for (Item* d : darkPolygons) {
        containers.push_back(Container{d, nullptr, nullptr, {}, 0});
        Geom_BoxUnion(&extent, &d->box);
    }
    GbrBoxCells darkCells(extent, darkPolygons.size());
    for (size_t i = 0; i < darkPolygons.size(); ++i)
        darkCells.add(static_cast<uint32_t>(i), darkPolygons[i]->box);
    // Which dark polygon each clear one lies in alone: a dark polygon that holds it holds its box's
    // corner, so it is filed in that corner's cell. Inside two or more dark polygons the clear one
    // cannot belong to either: it stays.
    std::vector<Container*> homes(holes.size(), nullptr);
    for (size_t k = 0; k < holes.size(); ++k) {
        Container* home = nullptr;
        int found = 0;
        darkCells.at(holes[k]->box.xmin, holes[k]->box.ymin, [&](uint32_t i) {
            if (found < 2 && containers[i].holds(holes[k])) {
                home = &containers[i];
                ++found;
            }
        });
        if (found == 1 && home->polygon->poly.voids) {
            homes[k] = home;
            ++home->holesComing;
        }
    }
    // In the clear layer's order, as each fold sees the voids of those before it: one that meets a
    // void of its polygon stays too.
    bool moved = false;
    for (size_t k = 0; k < holes.size(); ++k) {
        Container* home = homes[k];
        if (!home || home->meetsAVoid(holes[k]))
            continue;
        makeVoid(w, clear, holes[k], home->polygon);
        home->addVoid(holes[k]);
        moved = true;
    }
    if (moved)
        islandsToLayer(w, dark);
    return moved;
}

void Gbr_ConsolidateComposite(Workspace* w, int32_t composite, const Layer* keep)
{
    Composite* c = Cmpst_Find(Cmpst_DesignList(w), composite);
    if (!c || !w->layers || !Gbr_ConsolidatePref())
        return;
    for (Layer* l = w->layers->head; l; l = l->next)
        if (entryPolarity(c, l) == kCmpstDark && !Layer_IsUnused(w, l))
            foldFollowers(w, c, l, keep);
}
