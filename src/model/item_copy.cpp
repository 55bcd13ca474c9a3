// Copies of items and item lists: moved, placed through a component, with and without undo.
//
// One copy routine serves every form; a plan says how points are mapped (a component placement,
// then an offset), whether the copy is journalled and entered, which attribute it takes, and which
// kinds the form skips.
#include <utility>

#include "core/mem_alloc.h"
#include "model/poly_params.h"
#include "model/comp.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/text_style.h"

namespace {

// Each public copy function fills in one plan and every helper below reads it unchanged. The
// defaults describe a journalled copy in place that keeps attributes and takes every kind copyOne
// handles, so a caller sets only what differs.
struct CopyPlan {
    Workspace* w = nullptr;
    bool undo = true;
    // Read only when undo is set: place enters nothing for a copy made without the journal.
    int enter = 0;
    const DrawAttr* attr = nullptr; // null: the item's own attribute (and layer span)
    bool voidsKeepOwnAttr = false;  // each void and fill keeps its attribute, on the copy's layer
    bool skipText = false;
    bool plainPolygonsOnly = false; // and only their outline and voids
    const PlacedComp* comp = nullptr;
    // Added to each point after the component mapping. Functions whose callers give an offset to
    // subtract store it here negated.
    int32_t dx = 0;
    int32_t dy = 0;
};

GeomPoint mapPoint(const CopyPlan& plan, GeomPoint p)
{
    // The placement comes first, so the offset is in world units. Added earlier, it would be
    // turned and mirrored along with the component.
    if (plan.comp)
        XfPoint_ComponentPointToWorld(plan.comp, &p);
    // The sum is taken in 64 bits, since two 32-bit values can leave the range: 2000000000 +
    // 200000000 is past 2147483647. Only the sum is narrowed.
    return GeomPoint{Geom_Narrow(int64_t{p.x} + plan.dx), Geom_Narrow(int64_t{p.y} + plan.dy)};
}

// A mirroring placement turns a counter-clockwise arc clockwise: its ends are exchanged.
bool mirrors(const CopyPlan& plan) { return plan.comp && (plan.comp->mirror == 1 || plan.comp->mirror == 2); }

// Builds a new list and leaves the source untouched. Order and flags are kept, so an outline
// mapped by a mirroring placement runs the other way round.
SList* mapVertices(const CopyPlan& plan, const SList* list)
{
    SList* copy = Node_NewList();
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        GeomPoint p = mapPoint(plan, GeomPoint{v->x, v->y});
        Vtx_Append(copy, p.x, p.y, v->flag);
    }
    return copy;
}

// What the copy keeps of the source beyond its geometry and attribute: its function, and its
// layer span unless the copy takes another attribute.
void keepOwn(const CopyPlan& plan, const Item* source, Item* copy)
{
    // The copy is null here when copyOne skipped a text or met a kind it does not handle.
    if (copy)
        copy->function = source->function;
    if (copy && !plan.attr && Item_HasSpan(source)) {
        copy->spanMode = source->spanMode;
        copy->spanType = source->spanType;
    }
}

Item* place(const CopyPlan& plan, SList* to, Item* made)
{
    if (!made)
        return nullptr;
    if (plan.undo) {
        Item_AppendUndo(plan.w, to, made);
        // The reference is entered on the copy's own layer, which differs from the source's when
        // the plan supplies an attribute for another layer.
        if (plan.enter)
            made->refLink = Item_EnterRef(plan.w, made, made->layer, nullptr);
    } else {
        Item_Append(to, made);
    }
    return made;
}

// A rectangle is copied as whatever Item_NewLineFromBox makes of two mapped opposite corners.
// After a turn or mirror the first need no longer be the lower left one.
Item* newRectLine(const CopyPlan& plan, const Item* item, const DrawAttr& attr)
{
    GeomPoint a = mapPoint(plan, GeomPoint{item->rect.rect.xmin, item->rect.rect.ymin});
    GeomPoint b = mapPoint(plan, GeomPoint{item->rect.rect.xmax, item->rect.rect.ymax});
    return Item_NewLineFromBox(a.x, a.y, b.x, b.y, &attr);
}

Item* newArc(const CopyPlan& plan, const Item* item, const DrawAttr& attr)
{
    const ItemArcTail& a = item->arc;
    GeomPoint c = mapPoint(plan, GeomPoint{a.cx, a.cy});
    GeomPoint s = mapPoint(plan, GeomPoint{a.sx, a.sy});
    GeomPoint e = mapPoint(plan, GeomPoint{a.ex, a.ey});
    // A quarter arc from (1,0) to (0,1) about the origin, mirrored in x, has ends (-1,0) and
    // (0,1). Read counter-clockwise that would be three quarters of the circle; exchanged, the
    // ends give the quarter again.
    if (mirrors(plan))
        std::swap(s, e);
    return Item_NewArc(c.x, c.y, a.radius, s.x, s.y, e.x, e.y, &attr);
}

Item* newText(const CopyPlan& plan, const Item* item, const DrawAttr& attr)
{
    const ItemTextTail& t = item->text;
    GeomPoint s = mapPoint(plan, GeomPoint{t.sx, t.sy});
    GeomPoint e = mapPoint(plan, GeomPoint{t.ex, t.ey});
    // The style is interned in the plan's workspace instead of being taken over by pointer; a text
    // without a style stays without one.
    TextStyle* use = t.style ? TextStyle_Intern(plan.w, t.style) : nullptr;
    Item* made = Item_NewText(plan.w, t.string, s.x, s.y, e.x, e.y, use, &attr);
    Item_TextSetAttrRef(made, t.attrRef);
    return made;
}

DrawAttr partAttr(const CopyPlan& plan, const Item* part, const Item* copy)
{
    DrawAttr attr;
    Item_GetDrawAttr(plan.voidsKeepOwnAttr ? part : copy, &attr);
    // Matters when the part's own attribute was taken: with a polygon copied to layer 5, a void
    // whose attribute names layer 2 keeps its other settings but lands on 5.
    attr.layer = copy->layer;
    return attr;
}

void copyVoids(const CopyPlan& plan, const Item* source, Item* copy)
{
    for (const Item* v = Item_First(source->poly.voids); v; v = v->next) {
        DrawAttr attr = partAttr(plan, v, copy);
        SList* outline = mapVertices(plan, v->poly.outline);
        if (plan.undo)
            Item_AddPolygonIfValid(plan.w, copy->poly.voids, outline, &attr, v->poly.option);
        else
            Item_AddPolygonNoUndoIfValid(copy->poly.voids, outline, &attr, v->poly.option);
    }
}

void copyFillsAndFlashes(const CopyPlan& plan, const Item* source, Item* copy)
{
    for (const Item* f = Item_First(source->poly.fills); f; f = f->next) {
        // Only fills that are lines are copied; any other kind in the list is passed over.
        if (Item_GetKind(f) != kItemLine)
            continue;
        DrawAttr attr = partAttr(plan, f, copy);
        SList* path = mapVertices(plan, f->line.vertices);
        if (plan.undo)
            Item_CreateLine(plan.w, copy->poly.fills, path, &attr, nullptr, 0);
        else
            Item_AddLine(copy->poly.fills, path, &attr);
    }
    // Flashes keep their aperture index, while their layer is the copy's and not their own.
    for (const NetNode* n = Node_First(source->poly.nodes); n; n = Node_Next(n)) {
        GeomPoint p = mapPoint(plan, GeomPoint{n->x, n->y});
        if (plan.undo)
            Node_CreateBare(plan.w, copy->poly.nodes, p.x, p.y, copy->layer, n->aperture);
        else
            Node_AddBare(copy->poly.nodes, p.x, p.y, copy->layer, n->aperture);
    }
    PolyParams_CloneFillParams(&copy->poly.params, source->poly.params);
}

Item* copyPolygon(const CopyPlan& plan, const Item* item, const DrawAttr& attr, SList* to)
{
    // Tested before the outline is mapped, so no vertex list is built for a polygon that is left
    // out.
    if (plan.plainPolygonsOnly && item->poly.polyType != kPolyPlain)
        return nullptr;
    SList* outline = mapVertices(plan, item->poly.outline);
    // The polygon is placed before its voids and fills, because those are added to the lists it
    // holds. With undo, its own append therefore comes ahead of theirs.
    Item* copy = place(plan, to, Item_NewPolygon(outline, &attr, item->poly.option, item->poly.polyType));
    if (!copy)
        return nullptr;
    keepOwn(plan, item, copy);
    copyVoids(plan, item, copy);
    if (!plan.plainPolygonsOnly)
        copyFillsAndFlashes(plan, item, copy);
    return copy;
}

Item* copyOne(const CopyPlan& plan, const Item* item, SList* to)
{
    DrawAttr attr;
    if (plan.attr)
        attr = *plan.attr;
    else
        Item_GetDrawAttr(item, &attr);
    Item* made = nullptr;
    switch (Item_GetKind(item)) {
    case kItemLine:
        made = Item_NewLine(mapVertices(plan, item->line.vertices), &attr);
        break;
    case kItemRect:
        made = newRectLine(plan, item, attr);
        break;
    case kItemCircle: {
        GeomPoint c = mapPoint(plan, GeomPoint{item->circle.cx, item->circle.cy});
        made = Item_NewCircle(c.x, c.y, item->circle.radius, &attr);
        break;
    }
    case kItemArc:
        made = newArc(plan, item, attr);
        break;
    case kItemText:
        made = plan.skipText ? nullptr : newText(plan, item, attr);
        break;
    case kItemPolygon:
        // copyPolygon has already placed its copy, so this returns at once; breaking out to the
        // common ending would lose that result.
        return copyPolygon(plan, item, attr, to);
    default:
        break;
    }
    // Both calls accept null, so skipped texts and unhandled kinds need no test here and give a
    // null result.
    keepOwn(plan, item, made);
    return place(plan, to, made);
}

void copyAll(const CopyPlan& plan, const SList* from, SList* to)
{
    // The next pointer is read after the copy is appended, so the two lists must be different: a
    // list copied into itself would keep meeting its own copies.
    for (const Item* item = Item_First(from); item; item = item->next)
        copyOne(plan, item, to);
}

} // namespace

void Item_CopyList(Workspace* w, const SList* from, SList* to)
{
    if (!to)
        return;
    CopyPlan plan;
    plan.w = w;
    copyAll(plan, from, to);
}

void Item_CopyListNoUndo(Workspace* w, const SList* from, SList** to)
{
    if (!to)
        return;
    // The caller's pointer receives the new list even if nothing is then copied; an existing list
    // is added to, not replaced.
    if (!*to)
        *to = Node_NewList();
    CopyPlan plan;
    plan.w = w;
    plan.undo = false;
    plan.skipText = true;
    copyAll(plan, from, *to);
}

SList* Item_CopyListMoved(Workspace* w, const SList* from, int32_t dx, int32_t dy)
{
    SList* to = Node_NewList();
    CopyPlan plan;
    plan.w = w;
    plan.undo = false;
    plan.skipText = true;
    // This limits polygons only: lines, rectangles, circles and arcs are still copied.
    plan.plainPolygonsOnly = true;
    // Here the offset is added: with dx 30, a point at x 100 goes to 130. Item_CopyOffset with the
    // same 30 takes it to 70.
    plan.dx = dx;
    plan.dy = dy;
    copyAll(plan, from, to);
    return to;
}

Item* Item_CopyOffset(Workspace* w, const Item* item, SList* to, const DrawAttr* attr, int32_t dx, int32_t dy,
                      int enter)
{
    return Item_CopyTransformed(w, item, nullptr, to, attr, dx, dy, enter);
}

void Item_CopyAllMoved(Workspace* w, const SList* from, SList* to, int32_t dx, int32_t dy)
{
    if (!w || !from || !to)
        return;
    // Item_CopyTransformed negates the offset once more, so the two signs cancel and the items
    // move by +dx and +dy. Each copy is journalled but not entered.
    for (const Item* item = Item_First(from); item; item = item->next)
        Item_CopyOffset(w, item, to, nullptr, -dx, -dy, 0);
}

// The offset is subtracted after the placement, so (dx, dy) acts as the point that becomes the new
// origin. The copy is always journalled, and null is returned when nothing was made.
Item* Item_CopyTransformed(Workspace* w, const Item* item, const PlacedComp* comp, SList* to, const DrawAttr* attr,
                           int32_t dx, int32_t dy, int enter)
{
    if (!item || !to)
        return nullptr;
    CopyPlan plan;
    plan.w = w;
    plan.enter = enter;
    plan.attr = attr;
    plan.voidsKeepOwnAttr = true;
    plan.comp = comp;
    // Negated in 64 bits because the lowest 32-bit value has no positive counterpart in 32 bits.
    plan.dx = Geom_Narrow(-int64_t{dx});
    plan.dy = Geom_Narrow(-int64_t{dy});
    return copyOne(plan, item, to);
}

SList* Item_CopyVertices(const SList* list) { return Item_OffsetVertices(list, 0, 0); }

// Subtracts the offset, as Item_TransformVertices does.
SList* Item_OffsetVertices(const SList* list, int32_t dx, int32_t dy)
{
    return Item_TransformVertices(list, nullptr, dx, dy);
}

// Changes the vertices of the given list itself, where the neighbouring functions return a new
// one.
void Item_MoveVertices(SList* list, int32_t dx, int32_t dy)
{
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        Vtx_Offset(v, dx, dy);
}

SList* Item_TransformVertices(const SList* list, const PlacedComp* comp, int32_t dx, int32_t dy)
{
    // The plan has no workspace; mapVertices reads only the component and the offset.
    CopyPlan plan;
    plan.comp = comp;
    plan.dx = Geom_Narrow(-int64_t{dx});
    plan.dy = Geom_Narrow(-int64_t{dy});
    return mapVertices(plan, list);
}

SList* Item_TransformVerticesBy(const SList* list, int32_t dx, int32_t dy, int32_t cx, int32_t cy, double angle,
                                int mirror)
{
    SList* copy = Node_NewList();
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        GeomPoint p{v->x, v->y};
        // The whole mapping is done by this call on a local point, so the source vertex stays as
        // it was and no plan is involved.
        XfPoint_TransformPoint(dx, dy, cx, cy, angle, mirror, &p);
        Vtx_Append(copy, p.x, p.y, v->flag);
    }
    return copy;
}
