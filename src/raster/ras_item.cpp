// Drawing single design items and net nodes with their D-code apertures, and solid polygons with
// their voids.
#include "raster/internal/ras_array.h"
#include "raster/internal/ras_points.h"
#include "model/sel_item.h"
#include "raster/ras_draw.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/net_node.h"

namespace {

// Callers must test the result for null; an item or node without an aperture is passed over, not
// treated as running out of memory.
const Aperture* apertureOf(Workspace* w, int32_t index)
{
    return Model_Services().getAperture(w, index);
}

// The comparisons are inclusive, so a box that only touches the bitmap's edge meets it: a box
// ending at x = 100 meets a bitmap starting at 100. The 64-bit parameters let callers add an
// offset before the test without overflow.
bool meets(const RasterBitmap* b, int64_t xmin, int64_t ymin, int64_t xmax, int64_t ymax)
{
    return xmin <= b->xmax && xmax >= b->xmin && ymin <= b->ymax && ymax >= b->ymin;
}

// Segment bodies first, stopping at the first one without a mask; then, when every body was drawn,
// the pen at every vertex whose box of half the pen's X size meets the bitmap.
void roundEndedPolyline(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* pen, const Item* it,
                        int32_t ox, int32_t oy, int value)
{
    RasPointArray pts;
    if (!RasPoints_FromList(&pts, it->line.vertices))
        return;
    const GeomPoint* p = pts.items;
    bool drawn = true;
    // A single vertex gives no segment and leaves drawn true, so the pen is still stamped once
    // below and the line shows as a dot.
    for (int32_t i = 0; drawn && i + 1 < pts.count; ++i) {
        GeomPoint s, e;
        drawn = Ras_StrokeAperture(w, b, list, p[i].x + ox, p[i].y + oy, p[i + 1].x + ox, p[i + 1].y + oy, pen, value,
                                   &s, &e) == 0;
    }
    // A failed body leaves the mask null, which skips the whole stamping loop.
    const ApertureMask* m = drawn ? Ras_MaskFor(w, list, pen, b->pixelSize, b->adjust) : nullptr;
    for (int32_t i = 0; m && i < pts.count; ++i) {
        int64_t x = int64_t(p[i].x) + ox, y = int64_t(p[i].y) + oy, h = m->sizeX / 2;
        if (meets(b, x - h, y - h, x + h, y + h))
            Ras_StampAt(b, m, int32_t(x), int32_t(y), value);
    }
    RasPoints_Release(&pts);
}

void strokeCircle(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* pen, GeomPoint s, GeomPoint e,
                  GeomPoint c, int32_t ox, int32_t oy, int value)
{
    const ApertureMask* m = Ras_MaskFor(w, list, pen, b->pixelSize, b->adjust);
    if (m)
        Ras_StrokeArc(b, m, value, s, e, c, ox, oy);
}

// Type 1: fill lines and fill flashes in list order, stopping at the first refusal.
void drawFilledPolygon(Workspace* w, RasterBitmap* b, ApertureMask** list, const Item* it, int32_t ox, int32_t oy,
                       int value)
{
    // Ras_DrawItem gives 0 for a kind it does not handle, and that ends the fills and skips the
    // nodes too.
    for (const Item* f = Item_First(it->poly.fills); f; f = f->next)
        if (!Ras_DrawItem(w, f, b, ox, oy, list, value))
            return;
    for (const NetNode* n = Node_First(it->poly.nodes); n; n = Node_Next(n))
        if (!Ras_DrawNode(w, n, b, list, value))
            return;
}

} // namespace

// Builds an edge table for this one polygon at the bitmap's own key, moves it by the offset, fills
// it and throws it away. An invalid bitmap or null item is success with nothing drawn; only
// running out of memory is reported.
int Ras_FillPolygon(Workspace* w, RasterBitmap* b, const Item* it, int32_t ox, int32_t oy, int value)
{
    if (!Ras_IsValid(b) || !it)
        return kRasOk;
    // The array holds borrowed pointers to the voids' vertex lists; releasing it frees the array
    // and not the lists.
    RasArray<const SList*> voids;
    for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
        if (!voids.push(v->poly.outline)) {
            voids.release();
            return kRasNoMemory;
        }
    EdgeTable* t = Ras_NewEdgeTableFromLists(w, it->poly.outline, voids.items, voids.count, b->pixelSize, b->adjust);
    voids.release();
    if (!t)
        return kRasNoMemory;
    // The table is built without the offset and then moved. Span columns count from the origin, so
    // shifting the origin and the box by the same amount is enough: originX 1000 with ox 250
    // becomes 1250 and the spans stay as they are. Moving only one of the two would make the
    // visibility test disagree with the fill.
    t->originX = Geom_Narrow(int64_t(t->originX) + ox);
    t->originY = Geom_Narrow(int64_t(t->originY) + oy);
    t->box = Box{Geom_Narrow(int64_t(t->box.xmin) + ox), Geom_Narrow(int64_t(t->box.ymax) + oy),
                 Geom_Narrow(int64_t(t->box.xmax) + ox), Geom_Narrow(int64_t(t->box.ymin) + oy)};
    // The result needs no check, since the table was built with this bitmap's pixel size and
    // adjustment and so cannot be a wrong table.
    Ras_FillEdgeTable(b, t, value);
    // Freed as a list of one, because Ras_FreeEdgeTable leaves the record itself allocated.
    Ras_FreeEdgeTableList(&t);
    return kRasOk;
}

// Returns 1 for every kind it handles, even when the item lies off the bitmap, has no aperture or
// could not get a mask, and 0 for an unhandled kind, a null item or an invalid bitmap. Loops over
// items take 0 as the signal to stop.
int Ras_DrawItem(Workspace* w, const Item* it, RasterBitmap* b, int32_t ox, int32_t oy, ApertureMask** list,
                 int value)
{
    if (!Ras_IsValid(b) || !it)
        return 0;
    const Aperture* pen = apertureOf(w, it->aperture);
    switch (it->kind & kItemKindMask) {
    case kItemLine:
        if (pen)
            roundEndedPolyline(w, b, list, pen, it, ox, oy, value);
        return 1;
    case kItemRect: {
        const Box& r = it->rect.rect;
        // The offset is added in 64 bits for the test; the corners are narrowed to 32 bits only
        // for a rectangle that meets the bitmap.
        if (meets(b, int64_t(r.xmin) + ox, int64_t(r.ymin) + oy, int64_t(r.xmax) + ox, int64_t(r.ymax) + oy)) {
            RasPoint a = Ras_WorldToPixel(b, Geom_Narrow(int64_t(r.xmin) + ox), Geom_Narrow(int64_t(r.ymin) + oy));
            RasPoint c = Ras_WorldToPixel(b, Geom_Narrow(int64_t(r.xmax) + ox), Geom_Narrow(int64_t(r.ymax) + oy));
            Ras_FillBox(b, a.x, a.y, c.x, c.y, value);
        }
        return 1;
    }
    case kItemCircle: {
        const ItemCircleTail& c = it->circle;
        // A circle is stroked as an arc from one unit above its rightmost point to one unit below
        // it, so that start and end differ: centre (0, 0) and radius 100 give (100, 1) to (100,
        // -1).
        if (pen)
            strokeCircle(w, b, list, pen, GeomPoint{c.cx + c.radius, c.cy + 1}, GeomPoint{c.cx + c.radius, c.cy - 1},
                         GeomPoint{c.cx, c.cy}, ox, oy, value);
        return 1;
    }
    case kItemArc: {
        const ItemArcTail& a = it->arc;
        if (pen)
            strokeCircle(w, b, list, pen, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy}, ox, oy,
                         value);
        return 1;
    }
    case kItemPolygon:
        // Type 1 is drawn from its fill lines and flashes, type 2 not at all, and any other type
        // as a solid area with voids.
        if (it->poly.polyType == kPolyFilled)
            drawFilledPolygon(w, b, list, it, ox, oy, value);
        else if (it->poly.polyType != kPolyType2)
            Ras_FillPolygon(w, b, it, ox, oy, value);
        return 1;
    default:
        return 0;
    }
}

// A node off the bitmap still gives 1, as Ras_FlashIfVisible reports it as success; 0 means no
// node, no aperture, an invalid bitmap or no memory.
int Ras_DrawNode(Workspace* w, const NetNode* node, RasterBitmap* b, ApertureMask** list, int value)
{
    if (!Ras_IsValid(b) || !node)
        return 0;
    const Aperture* ap = apertureOf(w, node->aperture);
    if (!ap)
        return 0;
    return Ras_FlashIfVisible(w, b, list, ap, node->x, node->y, value) == kRasNoMemory ? 0 : 1;
}

// Selection entries: objects (kind 1, and 12 in the same form) name their item in the second word,
// net nodes (kind 6, and 13 in the same form) their node in the first.
int Ras_DrawRef(Workspace* w, const SelItem* entry, RasterBitmap* b, int32_t ox, int32_t oy, ApertureMask** list,
                int value)
{
    if (!entry)
        return 0;
    switch (entry->kind) {
    case 1:
    case 12:
        return Ras_DrawItem(w, static_cast<const Item*>(entry->data[1]), b, ox, oy, list, value);
    case kSelNode:
    case 13:
        return Ras_DrawNode(w, static_cast<const NetNode*>(entry->data[0]), b, list, value);
    default:
        return 0;
    }
}

// One mask list serves the whole selection, so entries with the same aperture can share a mask,
// and it is freed here. The first entry that gives 0 ends the drawing; a null or empty selection
// gives 1.
int Ras_DrawSelection(Workspace* w, const SelList* selection, RasterBitmap* b, int32_t ox, int32_t oy, int value)
{
    ApertureMask* masks = nullptr;
    int result = 1;
    for (const SelItem* e = selection ? selection->first : nullptr; e && result; e = e->next)
        result = Ras_DrawRef(w, e, b, ox, oy, &masks, value);
    Ras_FreeApertureMaskList(&masks);
    return result;
}
