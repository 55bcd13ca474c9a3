// Rotation, mirroring and moving of items; every change of geometry refreshes the stored box.
#include <utility>

#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/text_style.h"

namespace {

GeomPoint turned(int32_t cx, int32_t cy, int32_t x, int32_t y, double angle)
{
    return Geom_RotatePointAbout(cx, cy, x, y, angle);
}

void refreshArcBox(Item* item)
{
    const ItemArcTail& a = item->arc;
    Geom_ArcBox(&item->box, a.cx, a.cy, a.radius, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey});
}

// The model's own mirror of an item about an axis through the origin: 1 negates y, 2 negates x.
// An arc's ends are exchanged so that it still runs counter-clockwise over the same points.
GeomPoint mirrored(GeomPoint p, int mode)
{
    return mode == 1 ? GeomPoint{p.x, Geom_Narrow(-int64_t{p.y})} : GeomPoint{Geom_Narrow(-int64_t{p.x}), p.y};
}

void mirrorVertices(SList* list, int mode)
{
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        GeomPoint p = mirrored(GeomPoint{v->x, v->y}, mode);
        Vtx_SetPoint(v, p.x, p.y);
    }
}

void mirrorItem(Item* item, int mode);

void mirrorPolygon(Item* item, int mode)
{
    mirrorVertices(item->poly.outline, mode);
    Item_VertexBox(item->poly.outline, &item->box);
    for (Item* v = Item_First(item->poly.voids); v; v = v->next)
        mirrorItem(v, mode);
    for (Item* f = Item_First(item->poly.fills); f; f = f->next)
        mirrorItem(f, mode);
    for (NetNode* n = static_cast<NetNode*>(item->poly.nodes ? item->poly.nodes->head : nullptr); n; n = n->next) {
        GeomPoint p = mirrored(GeomPoint{n->x, n->y}, mode);
        n->x = p.x;
        n->y = p.y;
    }
}

void mirrorItem(Item* item, int mode)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        mirrorVertices(item->line.vertices, mode);
        Item_SetVertices(item, item->line.vertices);
        break;
    case kItemRect: {
        GeomPoint a = mirrored(GeomPoint{item->rect.rect.xmin, item->rect.rect.ymin}, mode);
        GeomPoint b = mirrored(GeomPoint{item->rect.rect.xmax, item->rect.rect.ymax}, mode);
        Item_SetRect(item, a.x, a.y, b.x, b.y);
        break;
    }
    case kItemCircle: {
        GeomPoint c = mirrored(GeomPoint{item->circle.cx, item->circle.cy}, mode);
        Item_SetCircle(item, c.x, c.y, item->circle.radius);
        break;
    }
    case kItemArc: {
        ItemArcTail& a = item->arc;
        GeomPoint c = mirrored(GeomPoint{a.cx, a.cy}, mode);
        GeomPoint s = mirrored(GeomPoint{a.sx, a.sy}, mode);
        GeomPoint e = mirrored(GeomPoint{a.ex, a.ey}, mode);
        a = ItemArcTail{c.x, c.y, a.radius, e.x, e.y, s.x, s.y};
        refreshArcBox(item);
        break;
    }
    case kItemText: {
        GeomPoint s = mirrored(GeomPoint{item->text.sx, item->text.sy}, mode);
        GeomPoint e = mirrored(GeomPoint{item->text.ex, item->text.ey}, mode);
        Item_TextSetGeometry(nullptr, item, s.x, s.y, e.x, e.y, nullptr);
        break;
    }
    case kItemPolygon:
        mirrorPolygon(item, mode);
        break;
    default:
        break;
    }
}

// Coordinates saturate rather than wrap when an offset would carry them past the int32 range.
void shift(int32_t& x, int32_t& y, int32_t dx, int32_t dy)
{
    x = Geom_Narrow(int64_t{x} + dx);
    y = Geom_Narrow(int64_t{y} + dy);
}

} // namespace

int Item_RotateVertices(SList* list, int32_t cx, int32_t cy, double angle)
{
    if (!list)
        return 0;
    for (Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) {
        GeomPoint p = turned(cx, cy, v->x, v->y, angle);
        Vtx_SetPoint(v, p.x, p.y);
    }
    return 1;
}

int Item_RotateLine(Item* item, int32_t cx, int32_t cy, double angle)
{
    if (Item_GetKind(item) != kItemLine)
        return 0;
    Item_RotateVertices(item->line.vertices, cx, cy, angle);
    Item_SetVertices(item, item->line.vertices);
    return 1;
}

int Item_RotateCircle(Item* item, int32_t cx, int32_t cy, double angle)
{
    if (Item_GetKind(item) != kItemCircle)
        return 0;
    GeomPoint c = turned(cx, cy, item->circle.cx, item->circle.cy, angle);
    Item_SetCircle(item, c.x, c.y, item->circle.radius);
    return 1;
}

int Item_RotateArc(Item* item, int32_t cx, int32_t cy, double angle)
{
    if (Item_GetKind(item) != kItemArc)
        return 0;
    ItemArcTail& a = item->arc;
    GeomPoint c = turned(cx, cy, a.cx, a.cy, angle);
    GeomPoint s = turned(cx, cy, a.sx, a.sy, angle);
    GeomPoint e = turned(cx, cy, a.ex, a.ey, angle);
    a = ItemArcTail{c.x, c.y, a.radius, s.x, s.y, e.x, e.y};
    refreshArcBox(item);
    return 1;
}

int Item_RotatePolygon(Item* item, int32_t cx, int32_t cy, double angle)
{
    if (!Item_IsPlainPolygon(item))
        return 0;
    Item_RotateVertices(item->poly.outline, cx, cy, angle);
    Item_VertexBox(item->poly.outline, &item->box);
    Item_RotateList(item->poly.voids, cx, cy, angle);
    return 1;
}

int Item_Rotate(Item* item, int32_t cx, int32_t cy, double angle)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        return Item_RotateLine(item, cx, cy, angle);
    case kItemCircle:
        return Item_RotateCircle(item, cx, cy, angle);
    case kItemArc:
        return Item_RotateArc(item, cx, cy, angle);
    case kItemPolygon:
        return Item_RotatePolygon(item, cx, cy, angle);
    default:
        return 0;
    }
}

int Item_RotateAny(Workspace* w, Item* item, int32_t cx, int32_t cy, double angle)
{
    if (Item_GetKind(item) != kItemText)
        return Item_Rotate(item, cx, cy, angle);
    GeomPoint s{item->text.sx, item->text.sy};
    GeomPoint e{item->text.ex, item->text.ey};
    XfPoint_TransformPoint(0, 0, cx, cy, angle, 0, &s);
    XfPoint_TransformPoint(0, 0, cx, cy, angle, 0, &e);
    TextStyle style = item->text.style ? *item->text.style : TextStyle_Default();
    style.rotation = XfPoint_NormalizeAngle(style.rotation + angle);
    Item_TextSetGeometry(w, item, s.x, s.y, e.x, e.y, &style);
    return 1;
}

int Item_RotateList(SList* list, int32_t cx, int32_t cy, double angle)
{
    int all = 1;
    for (Item* item = Item_First(list); item; item = item->next)
        if (!Item_Rotate(item, cx, cy, angle))
            all = 0;
    return all;
}

int Item_RotateListAny(Workspace* w, SList* list, int32_t cx, int32_t cy, double angle)
{
    int all = 1;
    for (Item* item = Item_First(list); item; item = item->next)
        if (!Item_RotateAny(w, item, cx, cy, angle))
            all = 0;
    return all;
}

void Item_MirrorListGeometry(SList* items, int axis)
{
    for (Item* item = Item_First(items); item; item = item->next)
        mirrorItem(item, axis);
}

SList* Item_MirroredCopy(Workspace* w, const SList* list, int flag)
{
    SList* copy = Node_NewList();
    Item_CopyList(w, list, copy);
    WsEditState saved = {};
    WsEditState* state = w && w->view ? &w->view->editState : nullptr;
    if (state) {
        saved = *state;
        state->offsetX = state->offsetY = state->centreX = state->centreY = 0;
        state->angle = 0.0;
        state->mirror = flag ? 1 : 2;
    }
    Model_Services().transformItemList(w, copy, flag ? 6 : 7);
    if (state)
        *state = saved;
    return copy;
}

void Item_Translate(Item* item, int32_t dx, int32_t dy)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        Item_MoveVertices(item->line.vertices, dx, dy);
        break;
    case kItemRect:
        Geom_OffsetBox(&item->rect.rect, dx, dy);
        break;
    case kItemCircle:
        shift(item->circle.cx, item->circle.cy, dx, dy);
        break;
    case kItemArc:
        shift(item->arc.cx, item->arc.cy, dx, dy);
        shift(item->arc.sx, item->arc.sy, dx, dy);
        shift(item->arc.ex, item->arc.ey, dx, dy);
        break;
    case kItemText:
        shift(item->text.sx, item->text.sy, dx, dy);
        shift(item->text.ex, item->text.ey, dx, dy);
        break;
    case kItemPolygon:
        Item_MoveVertices(item->poly.outline, dx, dy);
        Item_TranslateList(item->poly.voids, dx, dy);
        Item_TranslateList(item->poly.fills, dx, dy);
        for (NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n))
            shift(n->x, n->y, dx, dy);
        break;
    default:
        break;
    }
    Geom_OffsetBox(&item->box, dx, dy);
}

bool Item_DropRepeatedPoints(Item* item)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        Vtx_DropRepeats(item->line.vertices);
        Item_SetVertices(item, item->line.vertices);
        return Vtx_ListCount(item->line.vertices) < 2;
    case kItemPolygon:
        for (Item* hole = Item_First(item->poly.voids); hole;) {
            Item* next = hole->next;
            if (Item_DropRepeatedPoints(hole))
                Item_RemoveNoUndo(item->poly.voids, hole);
            hole = next;
        }
        Vtx_DropRepeats(item->poly.outline);
        Item_SetVertices(item, item->poly.outline);
        return Vtx_ListCount(item->poly.outline) <= 3;
    default:
        return false;
    }
}

void Item_TranslateList(SList* items, int32_t dx, int32_t dy)
{
    for (Item* item = Item_First(items); item; item = item->next)
        Item_Translate(item, dx, dy);
}
