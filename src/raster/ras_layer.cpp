// Drawing outline geometry and whole layers into bitmaps.
#include <algorithm>
#include <cmath>

#include "raster/internal/ras_points.h"
#include "raster/ras_draw.h"
#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/model_services.h"
#include "walk/walk_obj.h"

namespace {

// Inclusive on all four sides, so a box that only touches the bitmap counts as meeting it.
bool meets(const RasterBitmap* b, const Box& box)
{
    return box.xmin <= b->xmax && box.xmax >= b->xmin && box.ymin <= b->ymax && box.ymax >= b->ymin;
}

// Maps 1 to -1 and every other value to 1.
int opposite(int value) { return value == 1 ? -1 : 1; }

// A pen: the mask that strokes an object, and its X size for the vertex-stamp visibility.
struct Pen {
    // A null mask has two meanings: with noMemory false there is nothing to draw and the caller
    // succeeds, with noMemory true the caller must report kRasNoMemory.
    const ApertureMask* mask = nullptr;
    bool noMemory = false;
};

// The caller asked for a definite size and shape, so a null mask is taken as running out of
// memory, never as nothing to draw.
Pen tempPen(ApertureMask** list, const RasterBitmap* b, int32_t size, int kind)
{
    Pen p;
    p.mask = Ras_MaskForTempPen(list, b, size, kind);
    p.noMemory = p.mask == nullptr;
    return p;
}

// The pen of an object walked on a layer: a round of its width, its D-code aperture for a
// negative width, none for width 0.
Pen layerPen(Workspace* w, ApertureMask** list, const RasterBitmap* b, int32_t width, int32_t aperture)
{
    if (width > 0)
        return tempPen(list, b, width, kRasTempRound);
    Pen p;
    if (width == 0)
        return p;
    // Only a negative width gets here. An aperture that cannot be found leaves the pen empty
    // without an error, so the object is skipped and the layer goes on.
    const Aperture* ap = Model_Services().getAperture(w, aperture);
    if (!ap)
        return p;
    p.mask = Ras_MaskFor(w, list, ap, b->pixelSize, b->adjust);
    p.noMemory = p.mask == nullptr;
    return p;
}

void stampIfVisible(RasterBitmap* b, const ApertureMask* m, GeomPoint at, int value)
{
    // The extra unit makes up for the truncating division: a mask 25 wide gives 12 + 1 = 13, which
    // covers the true half of 12.5, so a stamp that just reaches the bitmap is not dropped.
    int32_t hx = m->sizeX / 2 + 1, hy = m->sizeY / 2 + 1;
    Box box{Geom_Narrow(int64_t(at.x) - hx), Geom_Narrow(int64_t(at.y) + hy), Geom_Narrow(int64_t(at.x) + hx),
            Geom_Narrow(int64_t(at.y) - hy)};
    if (meets(b, box))
        Ras_StampAt(b, m, at.x, at.y, value);
}

// Segment bodies, the start stamp of every segment and the end stamp of the last one.
void strokePath(RasterBitmap* b, const ApertureMask* m, const GeomPoint* pts, int32_t n, int32_t ox, int32_t oy,
                int value)
{
    // The stamps go where Ras_StrokeMask reports the segment's ends, not at the raw vertices. Each
    // inner vertex is covered by the start stamp of the next segment, so only the last segment
    // needs its end stamp: three points give two bodies and three stamps.
    for (int32_t i = 0; i + 1 < n; ++i) {
        GeomPoint s, e;
        Ras_StrokeMask(b, m, pts[i].x + ox, pts[i].y + oy, pts[i + 1].x + ox, pts[i + 1].y + oy, value, &s, &e);
        stampIfVisible(b, m, s, value);
        if (i + 2 == n)
            stampIfVisible(b, m, e, value);
    }
    // One point makes no segment, so it is stamped by itself as a dot; an empty path draws
    // nothing.
    if (n == 1)
        stampIfVisible(b, m, GeomPoint{pts[0].x + ox, pts[0].y + oy}, value);
}

// The segments get no stamps at their ends, and a path of one vertex draws nothing.
void squarePath(RasterBitmap* b, int32_t width, const GeomPoint* pts, int32_t n, int32_t ox, int32_t oy, int value)
{
    for (int32_t i = 0; i + 1 < n; ++i)
        Ras_SquareSegment(b, pts[i].x + ox, pts[i].y + oy, pts[i + 1].x + ox, pts[i + 1].y + oy, width, width, value);
}

// Draws an outline item by its own width and fill flags and ignores its aperture, unlike
// Ras_DrawItem. Circles differ as well: here they are filled discs, there stroked rings. Kinds not
// listed are skipped as success.
int drawOutlineItem(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t ox, int32_t oy, const Item* it,
                    int value)
{
    RasPointArray pts;
    int result = kRasOk;
    switch (it->kind & kItemKindMask) {
    case kItemLine:
        if (!RasPoints_FromList(&pts, it->line.vertices))
            result = kRasNoMemory;
        else if (it->fill & kFillRoundEnds) {
            // The mask belongs to the caller's list, so it is not freed here, and later items
            // drawn with the same list can use it.
            Pen p = tempPen(list, b, it->width, kRasTempRound);
            if (p.mask)
                strokePath(b, p.mask, pts.items, pts.count, ox, oy, value);
            result = p.noMemory ? kRasNoMemory : kRasOk;
        } else {
            squarePath(b, it->width, pts.items, pts.count, ox, oy, value);
        }
        break;
    case kItemRect: {
        RasPoint a = Ras_WorldToPixel(b, it->rect.rect.xmin + ox, it->rect.rect.ymin + oy);
        RasPoint c = Ras_WorldToPixel(b, it->rect.rect.xmax + ox, it->rect.rect.ymax + oy);
        Box box{it->rect.rect.xmin + ox, it->rect.rect.ymax + oy, it->rect.rect.xmax + ox, it->rect.rect.ymin + oy};
        if (meets(b, box))
            Ras_FillBox(b, a.x, a.y, c.x, c.y, value);
        break;
    }
    case kItemCircle: {
        const ItemCircleTail& c = it->circle;
        Box box{c.cx + ox - c.radius, c.cy + oy + c.radius, c.cx + ox + c.radius, c.cy + oy - c.radius};
        if (!meets(b, box))
            break;
        // The disc is a single stamp of a round pen as wide as the circle: radius 50 gives a pen
        // of 100. Doubling in 64 bits keeps a very large radius from overflowing before it is
        // narrowed.
        Pen p = tempPen(list, b, Geom_Narrow(2 * int64_t(c.radius)), kRasTempRound);
        if (p.mask)
            Ras_StampAt(b, p.mask, c.cx + ox, c.cy + oy, value);
        result = p.noMemory ? kRasNoMemory : kRasOk;
        break;
    }
    case kItemArc: {
        // An arc has no separate square path as lines do; the round-ends flag only chooses the
        // shape of the pen that is swept along it.
        Pen p = tempPen(list, b, it->width, (it->fill & kFillRoundEnds) ? kRasTempRound : kRasTempSquare);
        const ItemArcTail& a = it->arc;
        if (p.mask)
            Ras_StrokeArc(b, p.mask, value, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy}, ox, oy);
        result = p.noMemory ? kRasNoMemory : kRasOk;
        break;
    }
    case kItemPolygon: {
        // Types 0 and 1 are both filled solid here, whereas drawPolygonHit draws type 1 from its
        // boundary and fill lines.
        if (it->poly.polyType == kPolyType2)
            break;
        result = Ras_FillPolygon(w, b, it, ox, oy, value);
        break;
    }
    default:
        break;
    }
    // The cases leave the switch by break and not by return, so this one release covers the vertex
    // array on success and on failure.
    RasPoints_Release(&pts);
    return result;
}

} // namespace

void Ras_DrawOutline(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t ox, int32_t oy, const SList* items,
                     int value)
{
    Ras_DrawOutlineChecked(w, b, list, ox, oy, items, value);
}

// Items are drawn in list order, and one flagged kFillClear is drawn with the opposite value, so
// it removes what earlier items set and later items can cover it again. Reordering the list would
// change the picture. After a failure the items already drawn stay in the bitmap.
int Ras_DrawOutlineChecked(Workspace* w, RasterBitmap* b, ApertureMask** list, int32_t ox, int32_t oy,
                           const SList* items, int value)
{
    if (!Ras_IsValid(b))
        return kRasOk;
    for (const Item* it = Item_First(items); it; it = it->next)
        if (drawOutlineItem(w, b, list, ox, oy, it, (it->fill & kFillClear) ? opposite(value) : value) != kRasOk)
            return kRasNoMemory;
    return kRasOk;
}

// A missing aperture and a flash outside the bitmap are both success, so kRasNoMemory is the only
// code that callers have to look for.
int Ras_FlashIfVisible(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* aperture, int32_t x,
                       int32_t y, int value)
{
    if (!Ras_IsValid(b) || !aperture)
        return kRasOk;
    // The extents are relative to the flash point, so they are moved to (x, y) before the test;
    // the sums are made in 64 bits and then narrowed.
    Box e = aperture->GetExtents();
    Box placed{Geom_Narrow(int64_t(e.xmin) + x), Geom_Narrow(int64_t(e.ymax) + y), Geom_Narrow(int64_t(e.xmax) + x),
               Geom_Narrow(int64_t(e.ymin) + y)};
    if (!meets(b, placed))
        return kRasOk;
    return Ras_FlashAperture(w, b, list, x, y, aperture, value);
}

int Ras_StampHole(Workspace*, int32_t x, int32_t y, int32_t diameter, int value, RasterBitmap* b, ApertureMask** list)
{
    // The halving truncates and the pen is made from twice the radius, so an odd diameter loses
    // one unit: 25 gives radius 12 and a pen of 24 before the adjustment. Diameters 0 and 1 and
    // negative ones draw nothing.
    int32_t r = diameter / 2;
    if (r <= 0 || !Ras_IsValid(b))
        return kRasOk;
    Box box{Geom_Narrow(int64_t(x) - r), Geom_Narrow(int64_t(y) + r), Geom_Narrow(int64_t(x) + r), Geom_Narrow(int64_t(y) - r)};
    if (!meets(b, box))
        return kRasOk;
    const ApertureMask* m = Ras_MaskForTempPen(list, b, Ras_AdjustInner(b->adjust, 2 * r), kRasTempRound);
    if (!m)
        return kRasNoMemory;
    Ras_StampAt(b, m, x, y, value);
    return kRasOk;
}

namespace {

// The points are read from the walk and not from the hit, so the walk must still stand on the
// object that the hit describes. The sub flag is true for the fill lines inside a polygon and
// false for the object's own path.
int drawPathHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, bool sub,
                int value)
{
    Pen p = layerPen(w, list, b, hit->width, hit->aperture);
    // Tested before the points are collected, so an object of width 0 costs no vertex array.
    if (!p.mask)
        return p.noMemory ? kRasNoMemory : kRasOk;
    RasPointArray pts;
    bool ok = RasPoints_FromWalk(&pts, walk, sub);
    if (ok)
        strokePath(b, p.mask, pts.items, pts.count, 0, 0, value);
    RasPoints_Release(&pts);
    return ok ? kRasOk : kRasNoMemory;
}

int drawPolygonHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, int value)
{
    if (hit->polyType != kPolyFilled)
        return kRasOk; // type 0 comes from the edge tables, type 2 draws nothing
    // The boundary is stroked first, with the polygon's own width or aperture, and then each fill
    // line with its own.
    int r = drawPathHit(w, b, list, hit, walk, false, value);
    ObjHit fill{};
    // The fill lines go into a separate hit, so the polygon's own hit is not overwritten. Any
    // failure ends the loop, because r is tested before the walk status.
    for (int s = Walk_ObjDrawFirst(w, walk, &fill); r == kRasOk && s == kWalkFound; s = Walk_ObjDrawNext(w, walk, &fill)) {
        Box grown;
        Walk_HitExtentsWithAperture(&grown, w, &fill);
        if (meets(b, grown))
            r = drawPathHit(w, b, list, &fill, walk, true, value);
    }
    return r;
}

// One stroke item of a text with the text's pen (lines and arcs) or filled (outlines).
int drawTextStroke(Workspace* w, RasterBitmap* b, ApertureMask** list, const Item* it, int value)
{
    const int kind = it->kind & kItemKindMask;
    // Outlines are filled and need no pen, so they are handled before the pen is chosen; otherwise
    // a stroke of width 0 would be dropped.
    if (kind == kItemPolygon)
        return Ras_FillPolygon(w, b, it, 0, 0, value);
    Pen p = layerPen(w, list, b, it->width, it->aperture);
    if (!p.mask)
        return p.noMemory ? kRasNoMemory : kRasOk;
    if (kind == kItemArc) {
        const ItemArcTail& a = it->arc;
        Ras_StrokeArc(b, p.mask, value, GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy}, 0, 0);
        return kRasOk;
    }
    RasPointArray pts;
    bool ok = RasPoints_FromList(&pts, it->line.vertices);
    if (ok)
        strokePath(b, p.mask, pts.items, pts.count, 0, 0, value);
    RasPoints_Release(&pts);
    return ok ? kRasOk : kRasNoMemory;
}

// A text as the strokes its font makes of it, with the text's aperture or width.
int drawTextHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, int value)
{
    DrawAttr attr{nullptr, hit->aperture, hit->fill, hit->width};
    SList* strokes = TextLayout_ToStrokes(w, &attr, hit->text, &hit->style, hit->tsx, hit->tsy, hit->tex, hit->tey, nullptr,
                                    nullptr, kTextAdvance);
    // No list at all is taken as running out of memory; a list without items simply draws nothing.
    if (!strokes)
        return kRasNoMemory;
    int r = kRasOk;
    for (const Item* it = Item_First(strokes); it && r == kRasOk; it = it->next)
        r = drawTextStroke(w, b, list, it, value);
    // Reached after a failed stroke as well, since the loop only stops and does not return, so the
    // strokes are freed on both paths.
    TextLayout_FreeStrokes(w, strokes);
    return r;
}

} // namespace

int Ras_DrawPathHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, bool sub,
                    int value)
{
    return Ras_IsValid(b) && hit ? drawPathHit(w, b, list, hit, walk, sub, value) : kRasOk;
}

// Tests the object's extents, widened by its pen, before any pen or point list is made, so objects
// off the bitmap cost little. The walk must be the one that produced the hit, as lines and
// polygons read their points from it.
int Ras_DrawObjHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk, int value)
{
    if (!Ras_IsValid(b) || !hit)
        return kRasOk;
    Box grown;
    Walk_HitExtentsWithAperture(&grown, w, hit);
    if (!meets(b, grown))
        return kRasOk;
    switch (hit->kind) {
    case kItemLine:
        return drawPathHit(w, b, list, hit, walk, false, value);
    case kItemCircle:
    case kItemArc: {
        Pen p = layerPen(w, list, b, hit->width, hit->aperture);
        if (!p.mask)
            return p.noMemory ? kRasNoMemory : kRasOk;
        GeomPoint c{hit->cx, hit->cy};
        // The circle is stroked as an arc whose ends lie one unit above and below its rightmost
        // point, so that they differ: centre (0, 0) and radius 100 give (100, 1) to (100, -1).
        if (hit->kind == kItemCircle)
            Ras_StrokeArc(b, p.mask, value, GeomPoint{hit->cx + hit->radius, hit->cy + 1},
                          GeomPoint{hit->cx + hit->radius, hit->cy - 1}, c, 0, 0);
        else
            Ras_StrokeArc(b, p.mask, value, GeomPoint{hit->sx, hit->sy}, GeomPoint{hit->ex, hit->ey}, c, 0, 0);
        return kRasOk;
    }
    case kItemText:
        return drawTextHit(w, b, list, hit, value);
    case kItemPolygon:
        return drawPolygonHit(w, b, list, hit, walk, value);
    default:
        return kRasOk;
    }
}

// Returns 1 for success and 0 for failure, the reverse of the kRas codes used by its helpers.
// Failing on a pad does not skip the objects: they are still drawn and the 0 is kept for the end,
// while failing on an object returns at once.
int Ras_DrawLayerObjects(Workspace* w, RasterBitmap* b, Layer* layer, ApertureMask** list, int value)
{
    int result = 1;
    PadObjWalk* pads = nullptr;
    PadHit pad{};
    int r = Walk_PadObjFirst(w, layer, &pads, &pad);
    for (; r == kWalkFound; r = Walk_PadObjNext(w, pads, &pad)) {
        const Aperture* ap = Model_Services().getAperture(w, pad.aperture);
        if (Ras_FlashIfVisible(w, b, list, ap, pad.x, pad.y, value) == kRasNoMemory) {
            Walk_PadObjFree(pads);
            result = 0;
            break;
        }
    }
    // After a break above, r is still kWalkFound, so this catches only a pad walk that ran out of
    // memory itself.
    if (r == kWalkNoMemory)
        result = 0;
    ObjWalk* objects = nullptr;
    ObjHit hit{};
    for (r = Walk_ObjFirst(w, layer, &objects, &hit); r == kWalkFound; r = Walk_ObjNext(w, objects, &hit)) {
        if (Ras_DrawObjHit(w, b, list, &hit, objects, value) == kRasNoMemory) {
            Walk_ObjFree(objects);
            return 0;
        }
    }
    // The object walk's own failure gives 0; otherwise the result still carries what happened to
    // the pads.
    return r == kWalkNoMemory ? 0 : result;
}

// The edge tables supply the solid polygons of type 0, which the object walk passes over, so both
// steps are needed for a whole layer. The tables must have been built for this bitmap's pixel size
// and adjustment. The bitmap is cleared first, so a return of 0 after that point leaves it empty
// or partly drawn and not with its former contents.
int Ras_DrawLayer(Workspace* w, RasterBitmap* b, ApertureMask** list, const EdgeTable* tables, Layer* layer)
{
    if (!Ras_IsValid(b))
        return 0;
    Ras_ClearBitmap(b);
    if (Ras_FillEdgeTables(b, tables, 1) != kRasOk)
        return 0; // tables of another pixel size or adjustment would draw the polygons wrong
    return Ras_DrawLayerObjects(w, b, layer, list, 1);
}
