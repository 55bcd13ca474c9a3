// Flash and drill searches, item widths and the board outline of the translators.
#include "translators/cadcore/cadx_search.h"

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "translators/cadcore/cadx_geom.h"
#include "walk/ext_design.h"

namespace {

// Answers position questions for the translators by walking a layer's flashes or the drill data of
// the NC layers, and works out line widths and the board's outline. Positions match within a
// tolerance taken on each axis separately. The flash search can be resumed through a cursor the
// caller holds; the drill search stops at its first hit. The outline falls back step by step from
// the design's border to its overall extents.
constexpr int32_t kPlatedDrill = 2;
constexpr int32_t kUnplatedDrill = 3;

// Deleted nodes may still be in the list and never match. The tolerance spans a square, not a
// circle: at tolerance 5 a node 4 off on both axes matches, though it is about 5.7 away.
bool near(const NetNode* n, int32_t x, int32_t y, int32_t tolerance)
{
    return n && !n->deleted && Cadx_WithinTolerance(n->x, x, tolerance) && Cadx_WithinTolerance(n->y, y, tolerance);
}

bool hitNear(const NcElement* e, int32_t x, int32_t y, int32_t tolerance)
{
    for (const NcPoint* p = e->points ? static_cast<const NcPoint*>(e->points->head) : nullptr; p; p = p->next)
        if (Cadx_WithinTolerance(p->x, x, tolerance) && Cadx_WithinTolerance(p->y, y, tolerance))
            return true;
    return false;
}

bool closed(const SList* vertices)
{
    const Vertex* first = Vtx_First(vertices);
    const Vertex* last = Vtx_Last(vertices);
    // A single vertex is both first and last and does not count as closed.
    return first && last && first != last && first->x == last->x && first->y == last->y;
}

int64_t area(const Box& b) { return Geom_BoxWidth(b) * Geom_BoxHeight(b); } // coordinates lie within kGeomLimit

} // namespace

NetNode* Cadx_FindNodeNear(int32_t x, int32_t y, const Layer* layer, int32_t tolerance)
{
    NodeRef* cursor = nullptr;
    return Cadx_NextNodeNear(x, y, layer, tolerance, &cursor);
}

NetNode* Cadx_NextNodeNear(int32_t x, int32_t y, const Layer* layer, int32_t tolerance, NodeRef** cursor)
{
    if (!layer || !cursor)
        return nullptr;
    // A null cursor starts at the layer's first flash, otherwise the search goes on behind the
    // last match. When nothing more is found the cursor becomes null again, so a further call
    // would start over; callers stop at the first null result.
    NodeRef* r = *cursor ? Node_RefNext(*cursor) : Node_RefFirst(layer->nodeRefs);
    for (; r; r = Node_RefNext(r))
        if (near(r->node, x, y, tolerance))
            break;
    *cursor = r;
    return r ? r->node : nullptr;
}

int Cadx_FindDrillAt(Workspace* w, int32_t x, int32_t y, int32_t tolerance, int32_t* toolSize, int32_t* type)
{
    const LayerList* layers = Layer_CurrentList(w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc || !l->ncElements)
            continue;
        for (const NcElement* e = static_cast<const NcElement*>(l->ncElements->head); e; e = e->next) {
            // Only single drill hits of the two types count; elements belonging to a panel are
            // left out.
            if (e->panel || (e->type != kPlatedDrill && e->type != kUnplatedDrill))
                continue;
            const NcTool* tool = NcTool_FindTool(l->ncTable, e->tool);
            // The size and type are set for each candidate before its hits are tested, so they
            // describe a drill at the position only when 1 is returned. A tool missing from the
            // layer's table gives size 0.
            if (toolSize)
                *toolSize = tool ? tool->size : 0;
            if (type)
                *type = e->type;
            if (hitNear(e, x, y, tolerance))
                return 1;
        }
    }
    return 0;
}

int Cadx_FindDrillAtVa(Workspace* w, int32_t x, int32_t y, int32_t tolerance, int32_t* toolSize)
{
    return Cadx_FindDrillAt(w, x, y, tolerance, toolSize, nullptr);
}

int32_t Cadx_ItemWidth(const Item* item, const DcodeTable* table)
{
    if (!item)
        return 0;
    // A width of 0 is a real width and is returned as it is; only a negative one sends the
    // question to the item's aperture.
    return item->width >= 0 ? item->width : Ap_GetWidth(Dcode_GetAperture(table, item->aperture));
}

SList* Cadx_BoardOutline(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    // The design's own border wins over anything drawn. A copy of its vertices is returned, so the
    // caller's list is separate from the design.
    if (d && d->border && Vtx_First(d->border))
        return Item_CopyVertices(d->border);
    const Item* largest = nullptr;
    // Starting from the empty box lets the first open line set the bounds; a box of zeros would
    // pull in the origin.
    Box openBox = kGeomEmptyBox;
    bool anyOpen = false;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if ((it->kind & kItemKindMask) != kItemLine || !it->layer || it->layer->type != kLayerTypeBorder)
            continue;
        if (closed(it->line.vertices)) {
            // Among closed lines the one with the largest bounding box is taken as the outline,
            // which passes over cutouts inside it; of equal ones the first stays.
            if (!largest || area(it->box) > area(largest->box))
                largest = it;
        } else {
            Geom_BoxUnion(&openBox, &it->box);
            anyOpen = true;
        }
    }
    if (largest)
        return Item_CopyVertices(largest->line.vertices);
    // Used only when no line is closed: an outline drawn as separate edges becomes the rectangle
    // around all of them.
    if (anyOpen)
        return Cadx_RectOutline(openBox.xmin, openBox.ymax, openBox.xmax, openBox.ymin);
    Box extents {};
    // Without any border data the design's extents serve as the outline; null means that there are
    // none either.
    if (!Ext_OfDesign(w, &extents))
        return nullptr;
    return Cadx_RectOutline(extents.xmin, extents.ymax, extents.xmax, extents.ymin);
}
