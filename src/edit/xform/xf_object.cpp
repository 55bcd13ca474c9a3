// The per-kind transform of layer objects (lines, rectangles, circles, arcs, texts, polygons with
// their voids, fill lines and fill flashes) and of lists of them.
#include <cstring>
#include <utility>

#include "core/app_workspace.h"
#include "edit/shape/xf_poly_check.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "model/poly_params.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

// The codes whose result is written back into the object itself. Xf_TransformObject deals with
// delete, copy and the drawing of texts before it asks this, and ignores whatever else fails the
// test.
bool storesInPlace(int code) { return code == kXfMove || xf_detail::turnsOrFlips(code) || code == kXfMoveQuiet; }

GeomPoint moved(const XfTransform& t, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Xf_TransformPoint(t, &p);
    return p;
}

// A copy takes the source's tag, a layer reference on its own layer (with the source's owner) when
// the source has one, and the source's layer-span settings, and is appended with an undo insert.
Item* adoptCopy(Workspace* w, SList* list, const Item* source, Item* copy)
{
    // A null copy passes straight through, so callers can hand over the result of an Item_New call
    // without testing it first.
    if (!copy)
        return nullptr;
    copy->tag = source->tag;
    copy->spanMode = source->spanMode;
    copy->spanType = source->spanType;
    Item_AppendUndo(w, list, copy);
    // A copy without a layer gets no reference, even when its source has one.
    if (source->refLink && copy->layer)
        copy->refLink = Item_EnterRef(w, copy, copy->layer, Item_GetOwner(source));
    return copy;
}

// Builds a new vertex list and leaves the source as it was. With keepFlags false, as in each call
// here, the new vertices start with flag 0 instead of the source's.
SList* transformedCopy(const SList* vertices, const XfTransform& t, bool keepFlags)
{
    SList* copy = Node_NewList();
    const Vertex* v = Vtx_First(vertices);
    // The walk stops at the list's count or at the end of the chain, whichever comes first.
    for (int32_t n = vertices ? vertices->count : 0; v && n > 0; --n, v = v->next) {
        GeomPoint p = moved(t, v->x, v->y);
        Vtx_LinkLast(copy, Vtx_Set(Vtx_Clone(v), p.x, p.y, keepFlags ? v->flag : 0));
    }
    return copy;
}

void transformText(Workspace* w, Item* item, const XfTransform& t, int code)
{
    ItemTextTail& tx = item->text;
    GeomPoint s = moved(t, tx.sx, tx.sy);
    GeomPoint e = moved(t, tx.ex, tx.ey);
    // A draw leaves before anything is stored, so the text keeps its points, style and box.
    if (code == kXfDraw)
        return;
    // The changes are made on a local copy of the style and the result is interned, so the style
    // object the item points to is not edited in place.
    TextStyle style = TextStyle_Default();
    if (tx.style)
        TextStyle_Copy(tx.style, &style);
    if (code == kXfMirror1 || code == kXfMirror2) {
        // A text with fit justification has only its mirrored flag toggled; its rotation is left
        // alone and its two end points carry the new direction.
        if (style.justification & kTextJustFit) {
            style.flags ^= kTextMirrored;
        } else {
            // The stored angle of a mirrored text is half a turn away from the angle being
            // reflected, so the half turn is taken out before the reflection and put back after it
            // if the text is now mirrored. With mirror 1, an unmirrored text at 30 gives 360 - 30
            // = 330, then 510, stored as 150. Mirroring again gives 150 + 180 = 330, then 360 -
            // 330 = 30, which is the starting angle.
            double a = style.rotation;
            if (style.flags & kTextMirrored)
                a = XfPoint_NormalizeAngle(a + 180);
            style.flags ^= kTextMirrored;
            a = XfPoint_NormalizeAngle((t.mirror == 1 ? 360.0 : 180.0) - a);
            if (style.flags & kTextMirrored)
                a = XfPoint_NormalizeAngle(a + 180);
            style.rotation = a;
        }
    } else {
        style.rotation = XfPoint_NormalizeAngle(style.rotation + t.angle);
    }
    // The old style is released only once the new one exists; if interning yields null, the item
    // keeps the style it had.
    if (TextStyle* interned = TextStyle_Intern(w, &style)) {
        TextStyle_Release(w, tx.style);
        tx.style = interned;
    }
    tx.sx = s.x;
    tx.sy = s.y;
    tx.ex = e.x;
    tx.ey = e.y;
    // The box is refreshed last, when both the style and the end points are final.
    xf_detail::refreshTextBox(item);
}

void transformPolygonInPlace(Workspace* w, Item* item, const XfTransform& t, int code)
{
    ItemPolygonTail& poly = item->poly;
    bool flips = code == kXfMirror1 || code == kXfMirror2;
    Xf_TransformVertices(poly.outline, t);
    // A mirror turns a counter-clockwise outline clockwise, and reversing the vertex order
    // restores the winding. The square (0,0) (10,0) (10,10) (0,10) mirrored in x runs clockwise
    // through (-10,0) and (-10,10); read backwards it is counter-clockwise again. Voids are
    // treated the same way.
    if (flips)
        Vtx_Reverse(poly.outline);
    Item_SetVertices(item, poly.outline);
    for (Item* v = Item_First(poly.voids); v; v = v->next) {
        Xf_TransformVertices(v->poly.outline, t);
        if (flips)
            Vtx_Reverse(v->poly.outline);
        Item_SetVertices(v, v->poly.outline);
    }
    // The fill lines take their transform from Edit_CurrentTransform and not from t, so t must
    // equal the workspace's current transform or the fills would part from their outline.
    xf_detail::transformItemsInPlace(w, poly.fills, code);
    for (NetNode* n = Node_First(poly.nodes); n; n = Node_Next(n))
        xf_detail::transformNodeInPlace(w, n, t, code);
}

Item* copyPolygon(Workspace* w, SList* list, const Item* item, const XfTransform& t, const DrawAttr& attr)
{
    GeomPoint crossing{};
    const int check = Xf_PolygonCheck(w, item, &crossing);
    // Results up to kXfPolygonNoVoidList let the copy go ahead; anything above is reported with
    // the crossing point, and nothing is added to the list.
    if (check > kXfPolygonNoVoidList) {
        Xf_ReportPolygonCheck(w, check, crossing);
        return nullptr;
    }
    Item* copy = Item_NewPolygon(transformedCopy(item->poly.outline, t, false), &attr, item->poly.option,
                                 item->poly.polyType);
    if (!copy)
        return nullptr;
    copy->poly.flags = item->poly.flags;
    for (const Item* f = Item_First(item->poly.fills); f; f = f->next) {
        DrawAttr fa;
        Item_DrawAttrOf(&fa, f);
        // Fill lines keep their own drawing attributes except the layer, which follows the new
        // polygon; the voids below do the same.
        fa.layer = attr.layer;
        Item_AddLine(copy->poly.fills, transformedCopy(f->line.vertices, t, false), &fa);
    }
    for (const Item* v = Item_First(item->poly.voids); v; v = v->next) {
        DrawAttr va;
        Item_DrawAttrOf(&va, v);
        va.layer = attr.layer;
        // A void that is refused is simply missing from the copy; the rest of the polygon is still
        // built.
        if (Item* nv = Item_AddPolygonNoUndoIfValid(copy->poly.voids, transformedCopy(v->poly.outline, t, false), &va,
                                                    v->poly.option))
            nv->poly.flags = v->poly.flags;
    }
    for (const NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n)) {
        GeomPoint p = moved(t, n->x, n->y);
        // A fill flash on the polygon's own layer follows it to the target layer, while a flash on
        // another layer stays there: copying from layer A to B puts A's flashes on B and leaves
        // those on C.
        Node_AddBare(copy->poly.nodes, p.x, p.y, n->layer == item->layer ? attr.layer : n->layer, n->aperture);
    }
    PolyParams_CloneFillParams(&copy->poly.params, item->poly.params);
    // The polygon joins the list, with its undo insert, only after its fills, voids and flashes
    // are in place.
    return adoptCopy(w, list, item, copy);
}

// An object drawn with its aperture (width at most 0) takes the aperture turned and mirrored with
// it; the change is journalled beside the geometry's replay.
void turnApertureOf(Workspace* w, SList* list, Item* item, const XfTransform& t, int code)
{
    if (item->width > 0 || item->aperture < 0)
        return;
    int32_t turned = Xf_RotatedAperture(w, item->aperture, t.angle, xf_detail::mirrorOf(code, t));
    // A negative result means there is no turned aperture to use, and the item keeps its present
    // one. An unchanged index is skipped too, so no needless journal entry is made.
    if (turned >= 0 && turned != item->aperture) {
        // The record is taken before the assignment, so it holds the old aperture.
        ModelUndo_RecordDrawAttr(w, list, item);
        item->aperture = turned;
    }
}

// A polygon's fill lines and fill flashes turn and mirror their apertures with it, as lines and
// flashes of their own would.
void turnFillApertures(Workspace* w, Item* polygon, const XfTransform& t, int code)
{
    for (Item* f = Item_First(polygon->poly.fills); f; f = f->next)
        turnApertureOf(w, polygon->poly.fills, f, t, code);
    for (NetNode* n = Node_First(polygon->poly.nodes); n; n = Node_Next(n)) {
        // Anything but a rotation is treated as a mirror here, so this may be called only for
        // codes that pass turnsOrFlips.
        int32_t turned = code == kXfRotate ? Xf_RotatedAperture(w, n->aperture, t.angle, t.mirror)
                                           : Xf_MirroredAperture(w, n->aperture, code);
        if (turned >= 0 && turned != n->aperture) {
            Node_RecordApertureUndo(w, n);
            n->aperture = turned;
        }
    }
}

} // namespace

// Makes a transformed copy of any supported kind and appends it to list. The drawing attributes
// come from attr and not from the item, which lets a caller give the copy another layer. An
// unsupported kind, a refused polygon or a failed construction gives null.
Item* xf_detail::copyItemWith(Workspace* w, SList* list, const Item* item, const XfTransform& t, const DrawAttr& attr)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        return adoptCopy(w, list, item, Item_NewLine(transformedCopy(item->line.vertices, t, false), &attr));
    case kItemRect: {
        GeomPoint a = moved(t, item->rect.rect.xmin, item->rect.rect.ymin);
        GeomPoint b = moved(t, item->rect.rect.xmax, item->rect.rect.ymax);
        return adoptCopy(w, list, item, Item_NewRect(nullptr, a.x, a.y, b.x, b.y, &attr));
    }
    case kItemCircle: {
        GeomPoint c = moved(t, item->circle.cx, item->circle.cy);
        return adoptCopy(w, list, item, Item_NewCircle(c.x, c.y, item->circle.radius, &attr));
    }
    case kItemArc: {
        const ItemArcTail& a = item->arc;
        GeomPoint c = moved(t, a.cx, a.cy);
        GeomPoint s = moved(t, a.sx, a.sy);
        GeomPoint e = moved(t, a.ex, a.ey);
        return adoptCopy(w, list, item, Item_NewArc(c.x, c.y, a.radius, s.x, s.y, e.x, e.y, &attr));
    }
    case kItemText: {
        GeomPoint s = moved(t, item->text.sx, item->text.sy);
        GeomPoint e = moved(t, item->text.ex, item->text.ey);
        // Interning gets the copy a style of its own to hold; when no text is created, that style
        // is released again.
        TextStyle* style = item->text.style ? TextStyle_Intern(w, item->text.style) : nullptr;
        Item* copy = Item_NewText(w, item->text.string, s.x, s.y, e.x, e.y, style, &attr);
        if (copy)
            copy->text.attrRef = item->text.attrRef;
        else
            TextStyle_Release(w, style);
        return adoptCopy(w, list, item, copy);
    }
    case kItemPolygon:
        return copyPolygon(w, list, item, t, attr);
    default:
        return nullptr;
    }
}

// Changes geometry only: apertures are turned by Xf_TransformObject beforehand, and no journal
// entry is made for the item here.
void xf_detail::transformItemGeometry(Workspace* w, Item* item, const XfTransform& t, int code)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        Xf_TransformVertices(item->line.vertices, t);
        Item_SetVertices(item, item->line.vertices);
        break;
    case kItemRect: {
        Box r = item->rect.rect;
        // The transformed corners need not come out lowest first: x values 10 and 30 mirrored
        // about 0 become -10 and -30, so Item_SetRect gets the larger x first.
        GeomPoint a = moved(t, r.xmin, r.ymin);
        GeomPoint b = moved(t, r.xmax, r.ymax);
        Item_SetRect(item, a.x, a.y, b.x, b.y);
        break;
    }
    case kItemCircle: {
        GeomPoint c = moved(t, item->circle.cx, item->circle.cy);
        // The transform consists of an offset, a turn and a mirror, so only the centre changes and
        // the radius is passed on as it was.
        Item_SetCircle(item, c.x, c.y, item->circle.radius);
        break;
    }
    case kItemArc: {
        const ItemArcTail a = item->arc;
        GeomPoint c = moved(t, a.cx, a.cy);
        GeomPoint s = moved(t, a.sx, a.sy);
        GeomPoint e = moved(t, a.ex, a.ey);
        // A mirror reverses the arc's direction: start and end change places.
        if (code == kXfMirror1 || code == kXfMirror2)
            std::swap(s, e);
        Item_SetArc(item, c.x, c.y, a.radius, s.x, s.y, e.x, e.y);
        break;
    }
    case kItemText:
        transformText(w, item, t, code);
        break;
    case kItemPolygon:
        transformPolygonInPlace(w, item, t, code);
        break;
    default:
        break;
    }
}

// Reads the workspace's transform once and applies it to the whole list. For a polygon's fills
// this leads back into transformItemGeometry for each fill.
void xf_detail::transformItemsInPlace(Workspace* w, SList* list, int code)
{
    XfTransform t = Edit_CurrentTransform(w);
    for (Item* i = Item_First(list); i; i = i->next)
        transformItemGeometry(w, i, t, code);
}

// Returns the new item for a copy and null for everything else, so null does not signal failure.
// The geometry change is not journalled here: a caller that wants undo records it first, as
// Xf_TransformLayer does with Xf_RecordTransform.
Item* Xf_TransformObject(Workspace* w, SList* list, Item* item, int code)
{
    if (!w || !list || !item)
        return nullptr;
    XfTransform t = Edit_CurrentTransform(w);
    if (code == kXfDelete) {
        Item_Delete(w, list, item, 1);
        return nullptr;
    }
    if (code == kXfCopy) {
        DrawAttr attr;
        return xf_detail::copyItemWith(w, list, item, t, *Item_DrawAttrOf(&attr, item));
    }
    if (code == kXfDraw && Item_GetKind(item) == kItemText) {
        transformText(w, item, t, code);
        return nullptr;
    }
    if (!storesInPlace(code))
        return nullptr;
    // A plain move keeps its apertures. For a turn or mirror they are changed, and journalled,
    // before the geometry; a polygon also needs those of its fill lines and flashes turned.
    if (xf_detail::turnsOrFlips(code)) {
        turnApertureOf(w, list, item, t, code);
        if (Item_GetKind(item) == kItemPolygon)
            turnFillApertures(w, item, t, code);
    }
    xf_detail::transformItemGeometry(w, item, t, code);
    return nullptr;
}

// Applies one code to each item of the list; the result is 1 if at least one copy was made, not
// the number of copies.
int Xf_TransformList(Workspace* w, SList* list, int code)
{
    int copied = 0;
    for (Item* i = Item_First(list); i;) {
        // The successor is read before the call, because a delete takes i out of the list.
        Item* next = i->next;
        if (Xf_TransformObject(w, list, i, code))
            copied = 1;
        i = next;
    }
    return copied;
}
