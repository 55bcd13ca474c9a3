// Import finishing passes and net line splitting.
#include "translators/cadcore/cadx_finish.h"

#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/layer_use.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

constexpr int kMsgCadImportFinish = 225;

constexpr uint8_t kSplitFlag = 1;

// Other bits of kind are masked off before the compare. A line item without a vertex list is
// refused as well, so the passes below can walk the vertices of what this accepts.
bool isLine(const Item* item) { return item && (item->kind & kItemKindMask) == kItemLine && item->line.vertices; }

// The point on the first segment of the line that passes through it (within 1 unit) becomes a
// vertex with flag 1 (an existing vertex within 1 unit takes the flag instead). 1 when a segment
// passes through.
int splitAt(Item* line, int32_t x, int32_t y)
{
    SList* vertices = line->line.vertices;
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        const Vertex* next = Vtx_Next(v);
        if (!next)
            break;
        if (Geom_PointOnSegment(x, y, v->x, v->y, next->x, next->y)) {
            // The walk ends here because the vertex list has just changed, so a line that runs
            // through the point twice is split on its earlier segment only.
            Vtx_InsertNear(vertices, v, x, y, kSplitFlag);
            return 1;
        }
    }
    return 0;
}

// The net's lines (on `layer`, or on every layer for null) whose box meets `pads`, split at (x, y).
void splitLinesAt(Net* net, const Layer* layer, Box pads, int32_t x, int32_t y)
{
    for (Item* item = Item_First(Net_GetObjects(net)); item; item = item->next)
        if (isLine(item) && (!layer || item->layer == layer) && Geom_BoxesOverlap(item->box, pads))
            splitAt(item, x, y);
}

Box pointBox(int32_t x, int32_t y) { return Box {x, y, x, y}; }

Box padstackBox(Workspace* w, const Padstack* p, int32_t x, int32_t y)
{
    Box box = pointBox(x, y);
    Pstk_Extents(&box, w, p, x, y);
    return box.xmin > box.xmax ? pointBox(x, y) : box; // a padstack without pads: its centre
}

Box apertureBox(Workspace* w, int32_t aperture, int32_t x, int32_t y)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    const int32_t hx = Ap_GetHalfWidth(ap);
    const int32_t hy = Ap_GetHalfHeight(ap);
    // Box takes left, top, right, bottom, with y growing upwards. Half sizes 50 and 20 at (100,
    // 100) give {50, 120, 150, 80}.
    return Box {x - hx, y + hy, x + hx, y - hy};
}

// One meeting point of two lines, kept until the search is over. The items belong to the net, so
// none may be deleted between the search and the splitting.
struct Crossing {
    Item* a;
    Item* b;
    int32_t x;
    int32_t y;
};

// Every crossing of a segment of a with a segment of b.
void crossingsOf(Item* a, Item* b, std::vector<Crossing>* out)
{
    // Both loops stop before the last vertex, as a segment needs a successor; a line with a single
    // vertex yields nothing.
    for (const Vertex* p = Vtx_First(a->line.vertices); p && Vtx_Next(p); p = Vtx_Next(p)) {
        const Vertex* p2 = Vtx_Next(p);
        for (const Vertex* q = Vtx_First(b->line.vertices); q && Vtx_Next(q); q = Vtx_Next(q)) {
            const Vertex* q2 = Vtx_Next(q);
            int32_t x = 0;
            int32_t y = 0;
            if (Geom_IntersectSegmentsF(p->x, p->y, p2->x, p2->y, q->x, q->y, q2->x, q2->y, 1, &x, &y) > 0)
                out->push_back({a, b, x, y});
        }
    }
}

// Used by the crossing pass only. Vias and pins go through splitLinesAt, which asks isLine and
// therefore splits lines with teardrops too.
bool splittable(const Item* item) { return isLine(item) && !Item_LineHasTeardrop(item->line.vertices); }

} // namespace

void Cadx_DeleteUnusedParts(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    PartLib* parts = d ? d->partLibs[0] : nullptr;
    // The next part is taken from Part_Delete, because p cannot be read once it is deleted. Use is
    // looked up by name, so a definition stays when a component uses any definition of that name.
    // Only library 0 is walked.
    for (PartDef* p = parts ? parts->first : nullptr; p;)
        p = Comp_FindByPartDefName(Comp_DesignList(w), p->name) ? p->next : Part_Delete(w, parts, p, 1);
}

void Cadx_ShowUsedLayers(Workspace* w)
{
    const LayerList* layers = Layer_CurrentList(w);
    bool hidden = false;
    // The first hidden layer ends this loop: one is enough to make the search for uses worthwhile,
    // and without one the function returns before it.
    for (const Layer* l = layers ? layers->head : nullptr; l && !hidden; l = l->next)
        hidden = l->state == kLayerHidden;
    if (!hidden)
        return;
    LayerUse use;
    // The uses are gathered once for all layers and then asked per layer. Layers in a state other
    // than hidden are not touched.
    Layer_FindUses(w, layers, &use);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (l->state == kLayerHidden && !Layer_UseIsUnused(w, &use, l))
            l->state = kLayerShown;
}

void Cadx_SplitNetLinesAtVias(Workspace* w, Net* net)
{
    for (Via* via = Via_First(Net_GetVias(net)); via; via = via->next)
        splitLinesAt(net, nullptr, padstackBox(w, via->padstack, via->x, via->y), via->x, via->y);
}

void Cadx_SplitNetLinesAtPins(Workspace* w, Net* net)
{
    for (ListNode* n = List_GetHead(Net_GetPinList(net)); n; n = List_GetNext(n)) {
        const Pin* pin = static_cast<const Pin*>(List_GetData(n));
        const auto* c = static_cast<const PlacedComp*>(List_GetAux(n));
        if (!pin || !c)
            continue;
        GeomPoint at {pin->x, pin->y};
        // Pin coordinates are relative to the component while net lines lie in world coordinates,
        // so the point must be converted before any box or split uses it.
        XfPoint_ComponentPointToWorld(c, &at);
        // A padstack pin without a padstack, or a single pad without a layer for its side, splits
        // nothing.
        if (pin->kind == kPinPadstack && pin->padstack)
            splitLinesAt(net, nullptr, padstackBox(w, pin->padstack, at.x, at.y), at.x, at.y);
        else if (pin->kind == kPinSinglePad)
            if (const Layer* layer = Pin_GetLayerForSide(w, c, pin))
                splitLinesAt(net, layer, apertureBox(w, pin->aperture, at.x, at.y), at.x, at.y);
    }
}

void Cadx_SplitNetLinesAtCrossings(Workspace*, Net* net)
{
    // Crossings are collected first and split afterwards, since splitting inserts vertices into
    // the very lists that crossingsOf walks.
    std::vector<Crossing> crossings;
    for (Item* a = Item_First(Net_GetObjects(net)); a; a = a->next) {
        if (!splittable(a))
            continue;
        for (Item* b = a->next; b; b = b->next)
            if (splittable(b) && b->layer == a->layer && Geom_BoxesOverlap(a->box, b->box))
                crossingsOf(a, b, &crossings);
    }
    // The same point may come up more than once. Three lines through one point give three
    // crossings, so each line is split there twice, and the second time the vertex already present
    // just takes the flag.
    for (const Crossing& c : crossings) {
        splitAt(c.a, c.x, c.y);
        splitAt(c.b, c.x, c.y);
    }
}

void Cadx_SplitNetLines(Workspace* w)
{
    const NetList* nets = Net_DesignList(w);
    int count = 0;
    for (const Net* n = nets ? nets->head : nullptr; n; n = Net_GetNext(n))
        ++count;
    // A missing list also counts as zero, so below this line nets is not null and the division by
    // count is valid.
    if (!count)
        return;
    const char* title = Msg_GetText(kMsgCadImportFinish, 8);
    Meter_Update(title, 0);
    int done = 0;
    int lastShown = 0;
    for (Net* n = nets->head; n; n = Net_GetNext(n)) {
        Cadx_SplitNetLinesAtVias(w, n);
        Cadx_SplitNetLinesAtPins(w, n);
        Cadx_SplitNetLinesAtCrossings(w, n);
        ++done;
        // The meter moves after more than a twentieth of the nets. With 200 nets the step is 10,
        // so it first moves at net 11, showing 5 percent. Below 20 nets the step is 0 and it moves
        // after each net.
        if (done - lastShown > count / 20) {
            lastShown = done;
            // The product is formed in 64 bits so that a large net count cannot overflow it. A
            // cancel takes effect between nets: those already done keep their new vertices, the
            // rest stay unsplit.
            if (!Meter_Update(nullptr, static_cast<int>(100LL * done / count)))
                break;
        }
    }
    // Also reached after a cancel, so the meter gets its final call on both ways out of the loop.
    Meter_Update(nullptr, -1);
}
