/*
 * Builds transformed copies of design items and leaves the sources as they are. Odb_TransformItems
 * walks a list and hands each item to Odb_TransformItem, which chooses by kind how to rebuild it
 * from its mapped points. Lines and polygons share Odb_TransformVertices for their outlines, and
 * polygons carry their voids along one by one. The results are new objects that the caller has to
 * link or free.
 */
#include "odb/odb_xform.h"

#include <cstdint>
#include <utility>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

OdbPointUnits map(const OdbTransform& t, int32_t x, int32_t y, OdbPointUnits offset)
{
    return t.ApplyUnitsOffset({x, y}, offset);
}

// A void of the new polygon, given the orientation its source had.
bool addVoid(const OdbTransform& t, Item* polygon, const Item* source, OdbPointUnits offset)
{
    SList* outline = Odb_TransformVertices(t, source->poly.outline, offset);
    // A mirror reverses the direction in which an outline runs, so the vertex order is turned
    // back. For example, the counter-clockwise square (0,0) (1,0) (1,1) (0,1) mirrored in x
    // becomes (0,0) (-1,0) (-1,1) (0,1), which runs clockwise.
    if (outline && Item_OutlineOrientation(outline) != Item_OutlineOrientation(source->poly.outline))
        Vtx_Reverse(outline);
    DrawAttr attr {};
    // A void keeps its own draw attributes, not those of the polygon around it.
    Item_DrawAttrOf(&attr, source);
    Item* made = Item_NewPolygon(outline, &attr, source->poly.option, source->poly.polyType);
    if (!made)
        return false;
    Item_Append(polygon->poly.voids, made);
    return true;
}

Item* transformPolygon(const OdbTransform& t, const Item* item, const DrawAttr& attr, OdbPointUnits offset)
{
    if (item->poly.polyType != kPolyPlain)
        return nullptr;
    Item* polygon = Item_NewPolygon(Odb_TransformVertices(t, item->poly.outline, offset), &attr, item->poly.option,
                                    item->poly.polyType);
    if (!polygon)
        return nullptr;
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next) {
        // One void that cannot be made gives up the whole polygon; otherwise the copy would be
        // filled where the source has a hole.
        if (!addVoid(t, polygon, v, offset)) {
            Item_Free(polygon);
            return nullptr;
        }
    }
    return polygon;
}

Item* transformText(Workspace* w, const OdbTransform& t, const Item* item, const DrawAttr& attr, OdbPointUnits offset)
{
    const char* shown = Item_TextGetShown(w, item);
    TextStyle* style = TextStyle_Intern(w, item->text.style);
    if (!shown || !style)
        return nullptr;
    // Mapping both the start and the end point carries the text's direction through a turn.
    OdbPointUnits s = map(t, item->text.sx, item->text.sy, offset);
    OdbPointUnits e = map(t, item->text.ex, item->text.ey, offset);
    Item* text = Item_NewText(w, shown, s.x, s.y, e.x, e.y, style, &attr);
    // The interned style is released only when no text was made to use it.
    if (!text)
        TextStyle_Release(w, style);
    return text;
}

} // namespace

SList* Odb_TransformVertices(const OdbTransform& t, const SList* vertices, OdbPointUnits offset)
{
    SList* out = Node_NewList();
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        OdbPointUnits p = map(t, v->x, v->y, offset);
        Vtx_Append(out, p.x, p.y, v->flag);
    }
    return out;
}

Item* Odb_TransformItem(Workspace* w, const OdbTransform& t, const Item* item, OdbPointUnits offset)
{
    if (!item)
        return nullptr;
    DrawAttr attr {};
    Item_DrawAttrOf(&attr, item);
    // The kind is masked before the comparison because the field can hold other bits too.
    switch (item->kind & kItemKindMask) {
    case kItemLine:
        return Item_NewLine(Odb_TransformVertices(t, item->line.vertices, offset), &attr);
    case kItemRect: {
        // Two opposite corners describe the result only while the sides stay parallel to the axes.
        // A quarter turn can take (0,0) and (10,4) to (0,0) and (-4,10), so the first point need
        // not be the lower one.
        OdbPointUnits a = map(t, item->rect.rect.xmin, item->rect.rect.ymin, offset);
        OdbPointUnits b = map(t, item->rect.rect.xmax, item->rect.rect.ymax, offset);
        return Item_NewLineFromBox(a.x, a.y, b.x, b.y, &attr);
    }
    case kItemCircle: {
        OdbPointUnits c = map(t, item->circle.cx, item->circle.cy, offset);
        // The radius is passed on unchanged, which holds for transforms that keep lengths.
        return Item_NewCircle(c.x, c.y, item->circle.radius, &attr);
    }
    case kItemArc: {
        OdbPointUnits c = map(t, item->arc.cx, item->arc.cy, offset);
        OdbPointUnits s = map(t, item->arc.sx, item->arc.sy, offset);
        OdbPointUnits e = map(t, item->arc.ex, item->arc.ey, offset);
        // Arcs run counter-clockwise from start to end: a mirror turns the direction, so start and
        // end change places to keep the same curve.
        if (int64_t{t.a} * t.d - int64_t{t.b} * t.c < 0)
            std::swap(s, e);
        // The sign of a*d - b*c tells a mirror from a turn: a=-1, d=1, b=c=0 gives -1 and swaps
        // the ends, while the half turn a=d=-1 gives 1 and leaves them.
        return Item_NewArc(c.x, c.y, item->arc.radius, s.x, s.y, e.x, e.y, &attr);
    }
    case kItemText:
        return transformText(w, t, item, attr, offset);
    case kItemPolygon:
        return transformPolygon(t, item, attr, offset);
    default:
        return nullptr;
    }
}

SList* Odb_TransformItems(Workspace* w, const OdbTransform& t, const SList* items, OdbPointUnits offset)
{
    SList* out = Node_NewList();
    for (const Item* item = Item_First(items); item; item = item->next) {
        // The result can be shorter than the source list, so the two must not be matched by
        // position.
        if (Item* made = Odb_TransformItem(w, t, item, offset))
            Item_Append(out, made);
    }
    return out;
}
