// Item accessors: drawing attribute, layer span, box and the kind-checked geometry readers.
#include "core/app_workspace.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/vertex.h"

namespace {

// The mark bit does not matter here: Item_GetKind masks it off, so a marked line (0x81) still
// compares equal to kItemLine. A null item matches no kind. The kind check must come before a tail
// is read, because a shorter kind's record ends before the longer tails do.
bool isKind(const Item* item, int kind) { return item && Item_GetKind(item) == kind; }

} // namespace

// A line's stored box depends on its width and round-ends bit; it follows every change of them.
void Item_SetLineBox(Item* item)
{
    // Setters call this for whatever kind they hold, so the kind test here spares them their own.
    if (!isKind(item, kItemLine))
        return;
    // Without vertices (a line being made) the box is empty, whatever the attribute.
    if (!item->line.vertices) {
        item->box = kGeomEmptyBox;
        return;
    }
    DrawAttr attr;
    // The attribute is read back from the item itself, so callers must store the new width, fill
    // and vertices before calling.
    Item_PathExtents(&item->box, item->line.vertices, Item_DrawAttrOf(&attr, item));
}

int Item_GetKind(const Item* item) { return item ? item->kind & kItemKindMask : 0; }

int Item_GetKindAndAttr(const Item* item, DrawAttr* attr)
{
    if (!item)
        return 0;
    Item_GetDrawAttr(item, attr);
    return Item_GetKind(item);
}

// For a null item `attr` keeps what the caller had in it; no default is written.
void Item_GetDrawAttr(const Item* item, DrawAttr* attr)
{
    if (item && attr)
        *attr = DrawAttr{item->layer, item->aperture, item->fill, item->width};
}

// Returns `out` so that the call can stand as an argument of another call, as in Item_SetLineBox.
// `out` is returned unfilled when the item is null.
DrawAttr* Item_DrawAttrOf(DrawAttr* out, const Item* item)
{
    Item_GetDrawAttr(item, out);
    return out;
}

void Item_SetDrawAttr(const DrawAttr* attr, Item* item)
{
    if (!item || !attr)
        return;
    item->layer = attr->layer;
    item->aperture = attr->aperture;
    item->fill = static_cast<uint8_t>(attr->fill);
    item->width = attr->width;
    // A drawing attribute names one layer, so an earlier span is dropped. With mode 0,
    // Item_LiesOnLayer compares the layer pointer and ignores the span type.
    item->spanMode = 0;
    item->spanType = kSpanTypeNone;
    // Last, since the box is worked out from the fill and width just stored.
    Item_SetLineBox(item);
}

void Item_CopyDrawAttr(DrawAttr* destination, const DrawAttr* source)
{
    if (destination && source)
        *destination = *source;
}

const DrawAttr* Item_DefaultDrawAttr()
{
    // One shared constant for the whole program: callers may keep the pointer but must not free
    // it.
    static const DrawAttr zero = {};
    return &zero;
}

// Two null items do not count as equal: the answer is 0 as soon as either is null.
int Item_DrawAttrLooksEqual(const Item* a, const Item* b)
{
    return a && b && a->fill == b->fill && a->width == b->width ? 1 : 0;
}

Layer* Item_GetLayer(const Item* item) { return item ? item->layer : nullptr; }

// Goes through the whole attribute, so a span on the item is reset along with the layer change.
// The back link refLink is not touched: an entry in a layer's item-reference list stays where it
// was.
void Item_SetLayer(Item* item, Layer* layer)
{
    if (!item)
        return;
    DrawAttr attr;
    Item_GetDrawAttr(item, &attr);
    attr.layer = layer;
    Item_SetDrawAttr(&attr, item);
}

// Counterpart of Item_SetDrawAttr that keeps the span: it writes the same four attribute fields
// plus mode and type.
void Item_SetSpan(const LayerSpan* span, Item* item)
{
    if (!span || !item)
        return;
    item->spanMode = static_cast<uint8_t>(span->mode);
    // Only the low byte of the type is kept: 287 (256 + 31) is stored as 31.
    item->spanType = span->type & 0xff;
    item->layer = span->layer;
    item->aperture = span->aperture;
    item->fill = static_cast<uint8_t>(span->fill);
    item->width = span->width;
    Item_SetLineBox(item);
}

void Item_SpanOf(const Item* item, LayerSpan* span)
{
    if (item && span)
        *span = LayerSpan{item->spanMode, item->spanType, item->layer, item->aperture, item->fill, item->width};
}

LayerSpan* Item_GetSpan(LayerSpan* out, const Item* item)
{
    Item_SpanOf(item, out);
    return out;
}

// Changes neither width nor fill, so a line's stored box stays valid and is not recomputed.
void Item_SetSpanMode(Item* item, int mode)
{
    if (item)
        item->spanMode = static_cast<uint8_t>(mode);
}

int Item_HasSpan(const Item* item) { return item && item->spanMode != 0 ? 1 : 0; }

void Item_SpanSetLayer(LayerSpan* span, Layer* layer)
{
    if (!span)
        return;
    span->layer = layer;
    // The type follows the layer; with a null layer the span keeps the type it had.
    if (layer)
        span->type = layer->type;
}

void Item_CopySpan(LayerSpan* destination, const LayerSpan* source)
{
    if (destination && source)
        *destination = *source;
}

int Item_LiesOnLayer(const Item* item, const Layer* layer)
{
    if (!item)
        return 0;
    // Without a span the pointers must match exactly, so a null `layer` finds the items that have
    // no layer.
    if (item->spanMode == 0)
        return item->layer == layer ? 1 : 0;
    return Layer_SpanIncludes(item->spanMode, item->layer, item->spanType, layer);
}

// The search starts after `item`, so Item_FindOnLayer followed by repeated calls visits each match
// once. The link is read from `item`, which must therefore still be in its list.
Item* Item_NextOnLayer(const Item* item, const Layer* layer)
{
    for (Item* i = item ? item->next : nullptr; i; i = i->next)
        if (Item_LiesOnLayer(i, layer))
            return i;
    return nullptr;
}

Item* Item_FindOnLayer(const SList* list, const Layer* layer)
{
    Item* first = Item_First(list);
    // A null or empty list gives a null first item, which Item_NextOnLayer turns into null.
    return first && Item_LiesOnLayer(first, layer) ? first : Item_NextOnLayer(first, layer);
}

Box* Item_GetBox(Box* out, const Item* item)
{
    if (out)
        *out = item ? item->box : Box{0, 0, 0, 0};
    return out;
}

// The order is left, top, right, bottom, and the values are stored unsorted. On a line, the next
// attribute or vertex change replaces them.
void Item_SetBox(Item* item, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (item)
        item->box = Box{xmin, ymax, xmax, ymin};
}

Box* Item_RectBox(Box* out, const Item* item)
{
    if (out)
        *out = isKind(item, kItemRect) ? item->rect.rect : Box{0, 0, 0, 0};
    return out;
}

void* Item_GetGeometry(const Item* item) { return Item_GetVertices(item); }

SList* Item_GetVertices(const Item* item)
{
    if (isKind(item, kItemLine))
        return item->line.vertices;
    if (isKind(item, kItemPolygon))
        return item->poly.outline;
    return nullptr;
}

// Other kinds ignore the call and take no hold of `vertices`, which then stays with the caller.
void Item_SetVertices(Item* item, SList* vertices)
{
    if (isKind(item, kItemLine)) {
        item->line.vertices = vertices;
        Item_SetLineBox(item);
    } else if (isKind(item, kItemPolygon)) {
        item->poly.outline = vertices;
        Item_VertexBox(vertices, &item->box);
    }
}

// A box stored as {4, 8, 10, 2} gives lower left (4, 2) and upper right (10, 8).
void Item_GetRect(const Item* item, GeomPoint* lowerLeft, GeomPoint* upperRight)
{
    Box r = {0, 0, 0, 0};
    Item_RectBox(&r, item);
    if (lowerLeft)
        *lowerLeft = GeomPoint{r.xmin, r.ymin};
    if (upperRight)
        *upperRight = GeomPoint{r.xmax, r.ymax};
}

void Item_SetRect(Item* item, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Only two identical corners are refused; a rectangle of zero width or zero height is
    // accepted.
    if (!isKind(item, kItemRect) || (x1 == x2 && y1 == y2))
        return;
    GeomPoint ll, ur;
    Geom_SortCorners(x1, y1, x2, y2, &ll, &ur);
    // Corners may come in any order: (10, 2) and (4, 8) sort to (4, 2) and (10, 8), stored as {4,
    // 8, 10, 2}.
    item->rect.rect = Box{ll.x, ur.y, ur.x, ll.y};
    item->box = item->rect.rect;
}

void Item_GetCircle(const Item* item, GeomPoint* centre, int32_t* radius)
{
    bool ok = isKind(item, kItemCircle);
    if (centre)
        *centre = ok ? GeomPoint{item->circle.cx, item->circle.cy} : GeomPoint{0, 0};
    if (radius)
        *radius = ok ? item->circle.radius : 0;
}

void Item_SetCircle(Item* item, int32_t x, int32_t y, int32_t r)
{
    if (!isKind(item, kItemCircle) || r == 0)
        return;
    item->circle = ItemCircleTail{x, y, r};
    Geom_CircleBox(&item->box, x, y, r); // saturating: a radius near the range's span overflows a sum
}

void Item_GetArc(const Item* item, GeomPoint* centre, int32_t* radius, GeomPoint* start, GeomPoint* end)
{
    // The arc tail is copied only after the kind check; any other item gives zeros in every
    // output.
    ItemArcTail a = isKind(item, kItemArc) ? item->arc : ItemArcTail{};
    if (centre)
        *centre = GeomPoint{a.cx, a.cy};
    if (radius)
        *radius = a.radius;
    if (start)
        *start = GeomPoint{a.sx, a.sy};
    if (end)
        *end = GeomPoint{a.ex, a.ey};
}

void Item_SetArc(Item* item, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    // A start or end on the centre has no direction, so the arc is left unchanged. Equal start and
    // end pass, being the full circle.
    if (!isKind(item, kItemArc) || r == 0 || (sx == cx && sy == cy) || (ex == cx && ey == cy))
        return;
    GeomPoint centre{cx, cy}, start{sx, sy}, end{ex, ey};
    // Centre, radius and both points are handed over by address and may be adjusted, so the stored
    // arc can differ from the arguments. The box is taken from the adjusted values.
    Item_FitArcPoints(&centre, &r, &start, &end);
    item->arc = ItemArcTail{centre.x, centre.y, r, start.x, start.y, end.x, end.y};
    Geom_ArcBox(&item->box, centre.x, centre.y, r, start, end);
}

int32_t Item_GetPolyType(const Item* item) { return isKind(item, kItemPolygon) ? item->poly.polyType : -1; }

int Item_IsPolyType(const Item* item, int32_t type) { return isKind(item, kItemPolygon) && item->poly.polyType == type; }
int Item_IsPlainPolygon(const Item* item) { return Item_IsPolyType(item, kPolyPlain); }
int Item_IsFilledPolygon(const Item* item) { return Item_IsPolyType(item, kPolyFilled); }
int Item_IsPolyType2(const Item* item) { return Item_IsPolyType(item, kPolyType2); }

SList* Item_GetPolyFills(const Item* item) { return Item_IsFilledPolygon(item) ? item->poly.fills : nullptr; }
SList* Item_GetPolyNodes(const Item* item) { return Item_IsFilledPolygon(item) ? item->poly.nodes : nullptr; }

SList* Item_GetPolyVoids(const Item* item, int check)
{
    if (!isKind(item, kItemPolygon))
        return nullptr;
    // With `check` set, a filled polygon (type 1) answers null even if its voids field is set;
    // with 0 the field is returned for every polygon type.
    if (check && item->poly.polyType != kPolyPlain && item->poly.polyType != kPolyType2)
        return nullptr;
    return item->poly.voids;
}

SList* Item_GetPolyVoidsChecked(const Item* item) { return Item_GetPolyVoids(item, 1); }

PolyFillParams* Item_GetPolyParms(const Item* item) { return isKind(item, kItemPolygon) ? item->poly.params : nullptr; }

int32_t Item_GetPolyOption(const Item* item) { return isKind(item, kItemPolygon) ? item->poly.option : 0; }

// The mark is deliberately not masked: a marked polygon's kind byte is 0xa0, not 0x20, so the
// comparison fails.
int32_t Item_PolyFlags(const Item* item) { return item && item->kind == kItemPolygon ? item->poly.flags : 0; }

// Any one of the bits is enough: flags 4 tested with 6 gives 1.
int Item_PolyHasFlag(const Item* item, int32_t bits) { return Item_PolyFlags(item) & bits ? 1 : 0; }

void Item_PolySetFlag(Item* item, int32_t bits)
{
    if (item && item->kind == kItemPolygon)
        item->poly.flags |= bits;
}

// One representative point per kind: first vertex, rectangle centre, circle centre, arc start or
// text insertion point. A null item has kind 0 and gives the origin.
GeomPoint Item_Position(Workspace* w, const Item* item)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
    case kItemPolygon:
        return Vtx_GetPoint(Vtx_First(Item_GetVertices(item)));
    case kItemRect: {
        Box b;
        Item_Extents(&b, w, item);
        // Summed in 64 bits, as two coordinates of 2,000,000,000 overflow 32. The division rounds
        // towards zero: -3 and 0 give -1.
        return GeomPoint{static_cast<int32_t>((int64_t{b.xmin} + b.xmax) / 2),
                         static_cast<int32_t>((int64_t{b.ymin} + b.ymax) / 2)};
    }
    case kItemCircle:
        return GeomPoint{item->circle.cx, item->circle.cy};
    case kItemArc:
        return GeomPoint{item->arc.sx, item->arc.sy};
    case kItemText:
        return GeomPoint{item->text.sx, item->text.sy};
    default:
        return GeomPoint{0, 0};
    }
}

// The list that the current editor mode works on, or null when the mode has none or its edited
// object is not set. The list is borrowed, not copied.
SList* Item_EditorItemList(Workspace* w, int* isDesign)
{
    int design = 0;
    SList* list = nullptr;
    DesignData* d = Dsn_Of(w);
    ModelServices& s = Model_Services();
    switch (w ? w->editorMode : -1) {
    case kEditorPart:
        list = d ? Part_Graphic(d->editPart) : nullptr;
        break;
    case kEditorCustomAperture:
        list = d && d->editCap ? d->editCap->items : nullptr;
        break;
    case kEditorNc:
        design = 1;
        // `isDesign` stays 1 in this mode whichever of the two lists is chosen.
        list = s.ncEnteredFromPanel(w) ? s.panelItems(w) : Dsn_Items(w);
        break;
    case kEditorPanel:
        list = s.panelItems(w);
        break;
    case kEditorSymbol:
        list = d && d->editSymbol ? d->editSymbol->graphics : nullptr;
        break;
    case kEditorCam:
    case kEditorFlyingProbe:
    case kEditorBedOfNails:
        design = 1;
        list = Dsn_Items(w);
        break;
    default:
        break;
    }
    // Written even when the list is null, so the caller need not preset it.
    if (isDesign)
        *isDesign = design;
    return list;
}
