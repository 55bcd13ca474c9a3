// The batch picture's walk over the design: which designs its rasteriser draws, and the shown
// layers' flashes and items (with their step-and-repeat copies) drawn into a band, or the shown
// composite's members in their order, a clear member clearing what the members before it set.
// Items of clear polarity inside a layer are left to the display.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app_workspace.h"
#include "display/internal/disp_order.h"
#include "display/internal/disp_picture.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/steprpt.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"

namespace {

bool isRectAperture(int type) { return type == kApTypeSquare || type == kApTypeRectangle; }

// An item of an aperture's shape the rasteriser draws: dark or clear lines, arcs, circles,
// rectangles and polygons.
bool shapeItemDrawable(const Item* item)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
    case kItemArc:
    case kItemCircle:
    case kItemRect:
        return true;
    case kItemPolygon:
        return item->poly.polyType != kPolyFilled;
    default:
        return false;
    }
}

bool apertureDrawable(const Aperture* ap)
{
    if (!ap || (ap->GetType() == kApTypeCustom && !ap->GetCustomDef()))
        return true; // never drawn
    for (const Item* item = Item_First(ap->GetDrawList()); item; item = item->next) {
        if (item->width >= 0 && !shapeItemDrawable(item))
            return false;
    }
    return true;
}

Aperture* apertureOf(Workspace* w, int32_t index) { return index < 0 ? nullptr : Model_Services().getAperture(w, index); }

bool layerItemDrawable(Workspace* w, const Item* item)
{
    if (item->fill & kFillClear)
        return false;
    Aperture* ap = item->width < 0 ? apertureOf(w, item->aperture) : nullptr;
    switch (Item_GetKind(item)) {
    case kItemLine:
        return item->width >= 0 || (ap && (ap->GetType() == kApTypeRound || isRectAperture(ap->GetType())));
    case kItemArc:
        return item->width >= 0 || ap;
    case kItemPolygon:
        return item->poly.polyType != kPolyFilled;
    default:
        return false;
    }
}

// The size a tool's holes are drawn at, as the display draws them; 0 for a tool the rasteriser
// leaves to the display (a missing one, a target, a custom shape).
int32_t roundToolSize(const Layer* layer, int32_t tool)
{
    const NcTool* t = layer->ncTable && tool != 0 ? Nc_FindTool(layer->ncTable, tool) : nullptr;
    if (!t || t->shape == kNcShapeTarget || t->shape == kNcShapeCustom)
        return 0;
    return t->displaySize > 0 ? t->displaySize : t->size;
}

// A drill layer whose elements are all hits and drilled slots of round tools: holes and slots
// are discs and round-ended strokes. Mill paths, drilled text and marks are left to the display.
bool ncDrawable(const Layer* layer)
{
    if (!Nc_ListHasData(layer->ncElements))
        return true;
    if (Nc_FirstPanelElement(layer->ncElements))
        return false;
    for (const NcElement* e = Nc_FirstBoardElement(layer->ncElements); e; e = Nc_NextBoardElement(e)) {
        if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill && e->type != kNcDrillSlot)
            return false;
        if (roundToolSize(layer, e->tool) <= 0)
            return false;
    }
    return true;
}

bool layerDrawable(Workspace* w, Layer* layer)
{
    if (!ncDrawable(layer))
        return false;
    if (Layer_GetDrawsShown(layer)) {
        for (const ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
            const Item* item = r->item;
            if (!(Item_GetKind(item) == kItemPolygon && item->poly.polyType == kPolyType2) && !layerItemDrawable(w, item))
                return false;
        }
    }
    if (Layer_GetFlashesShown(layer)) {
        std::vector<int32_t> seen;
        for (const NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r)) {
            int32_t index = r->node->aperture;
            if (std::find(seen.begin(), seen.end(), index) != seen.end())
                continue;
            seen.push_back(index);
            if (!apertureDrawable(apertureOf(w, index)))
                return false;
        }
    }
    return true;
}

// Nothing the display draws in colours of its own besides the layers.
bool designPlain(const DesignData* d)
{
    if (d->comps.head || Via_First(d->freeVias) || d->border)
        return false;
    for (const Net* n = d->nets.head; n; n = n->next) {
        if (Via_First(n->vias) || Tp_First(n->testPoints))
            return false;
    }
    return true;
}

// The drawing of one band: the frame, the band and a band of its own for flashes with clear parts.
struct Painter {
    Workspace* w;
    const PictureFrame& f;
    PictureBand* band;
    PictureBand flashBand;
    std::vector<PicturePoint> points;
    std::vector<int32_t> counts;

    PicturePoint at(int64_t x, int64_t y, int32_t dx, int32_t dy) const { return Disp_PicPoint(f, x + dx, y + dy); }

    bool touches(const Box& world, int32_t margin) const
    {
        Box grown {world.xmin - margin, world.ymax + margin, world.xmax + margin, world.ymin - margin};
        int32_t r0, r1, c0, c1;
        return Disp_PicBoxRows(f, *band, grown, &r0, &r1, &c0, &c1);
    }

    void ring(const SList* list, int32_t dx, int32_t dy)
    {
        int32_t n = 0;
        for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v), ++n)
            points.push_back(at(v->x, v->y, dx, dy));
        counts.push_back(n);
    }

    void polygon(const Item* item, int32_t dx, int32_t dy)
    {
        if (Vtx_ListCount(item->poly.outline) < 3)
            return;
        points.clear();
        counts.clear();
        ring(item->poly.outline, dx, dy);
        for (const Item* v = Item_First(Item_GetPolyVoids(item, 0)); v; v = v->next)
            ring(v->poly.outline, dx, dy);
        Disp_PicFillRings(f, band, points.data(), counts.data(), static_cast<int32_t>(counts.size()));
    }

    // A stroke narrower than a pixel (of no width too) is drawn a pixel wide with round joins, so
    // that it shows unbroken wherever it lies between pixel centres, as the screen draws it.
    void path(const SList* vertices, int32_t width, bool round, int32_t dx, int32_t dy)
    {
        if (width < f.hairline) {
            width = f.hairline;
            round = true;
        }
        for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
            PicturePoint a = at(v->x, v->y, dx, dy);
            if (round)
                Disp_PicFillDisc(f, band, a, int64_t {width} * (f.scale / 2));
            if (const Vertex* n = Vtx_Next(v))
                Disp_PicFillSegment(f, band, a, at(n->x, n->y, dx, dy), width, false);
        }
    }

    void rectLine(const SList* vertices, const Aperture* ap, int32_t dx, int32_t dy)
    {
        int32_t sx = ap->GetSizeX(), sy = ap->GetType() == kApTypeSquare ? sx : ap->GetSizeY();
        sx = std::max(sx, f.hairline); // a pixel across at the least, as a round stroke
        sy = std::max(sy, f.hairline);
        for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
            const Vertex* n = Vtx_Next(v);
            SList* outline = Geom_RectDrawOutline(v->x, v->y, n->x, n->y, sx, sy);
            if (!outline)
                continue;
            points.clear();
            counts.clear();
            ring(outline, dx, dy);
            Vtx_FreeList(outline, 1);
            Disp_PicFillRings(f, band, points.data(), counts.data(), 1);
        }
    }

    void arc(const Item* item, int32_t width, int32_t dx, int32_t dy)
    {
        const ItemArcTail& a = item->arc;
        Disp_PicFillArc(f, band, GeomPoint {a.cx + dx, a.cy + dy}, a.radius, GeomPoint {a.sx + dx, a.sy + dy},
                    GeomPoint {a.ex + dx, a.ey + dy}, std::max(width, f.hairline));
    }

    // A layer item at an offset (its own place and its step-and-repeat copies): drawn with its
    // aperture's width, else as a shape's item of its own width.
    void layerItem(const Item* item, int32_t dx, int32_t dy)
    {
        Aperture* ap = item->width < 0 ? apertureOf(w, item->aperture) : nullptr;
        if (ap && Item_GetKind(item) == kItemLine && isRectAperture(ap->GetType()))
            rectLine(item->line.vertices, ap, dx, dy);
        else if (ap && Item_GetKind(item) == kItemLine)
            path(item->line.vertices, 2 * ap->GetHalfWidth(), true, dx, dy);
        else if (ap && Item_GetKind(item) == kItemArc)
            arc(item, ap->GetMinSize(), dx, dy);
        else
            shapeItem(item, dx, dy);
    }

    // An item of an aperture's shape at the flash point.
    void shapeItem(const Item* item, int32_t dx, int32_t dy)
    {
        switch (Item_GetKind(item)) {
        case kItemLine:
            path(item->line.vertices, item->width, (item->fill & kFillRoundEnds) != 0, dx, dy);
            break;
        case kItemArc:
            arc(item, item->width, dx, dy);
            break;
        case kItemCircle:
            Disp_PicFillDisc(f, band, at(item->circle.cx, item->circle.cy, dx, dy), int64_t {item->circle.radius} * f.scale);
            break;
        case kItemRect: {
            const Box& r = item->rect.rect;
            const PicturePoint quad[4] {at(r.xmin, r.ymin, dx, dy), at(r.xmax, r.ymin, dx, dy), at(r.xmax, r.ymax, dx, dy),
                                        at(r.xmin, r.ymax, dx, dy)};
            const int32_t four = 4;
            Disp_PicFillRings(f, band, quad, &four, 1);
            break;
        }
        case kItemPolygon:
            polygon(item, dx, dy);
            break;
        default:
            break;
        }
    }

    // A flash narrower or lower than a pixel is its extents box made a pixel wide or high about
    // its middle, so that it shows as the display shows it: a run of pixels along it, wherever
    // it lies between their centres.
    bool thinFlash(const Box& ext, int32_t x, int32_t y)
    {
        PicturePoint low = at(ext.xmin, ext.ymin, x, y), high = at(ext.xmax, ext.ymax, x, y);
        bool thinX = high.x - low.x < f.pitch, thinY = high.y - low.y < f.pitch;
        if (!thinX && !thinY)
            return false;
        if (thinX) {
            int64_t middle = low.x + (high.x - low.x) / 2;
            low.x = middle - f.pitch / 2;
            high.x = middle + f.pitch / 2;
        }
        if (thinY) {
            int64_t middle = low.y + (high.y - low.y) / 2;
            low.y = middle - f.pitch / 2;
            high.y = middle + f.pitch / 2;
        }
        const PicturePoint box[4] {low, {high.x, low.y}, high, {low.x, high.y}};
        const int32_t four = 4;
        Disp_PicFillRings(f, band, box, &four, 1);
        return true;
    }

    // A flash: its shape's items in order; clear ones take away from the flash only, so a shape
    // with clear items is drawn into a band of its own first, then set (or, on a clear layer,
    // cleared) in the picture's band where it is set.
    void flash(int32_t index, int32_t x, int32_t y)
    {
        Aperture* ap = apertureOf(w, index);
        if (!ap || (ap->GetType() == kApTypeCustom && !ap->GetCustomDef()))
            return;
        Box ext = ap->GetExtents();
        Box world {static_cast<int32_t>(std::max<int64_t>(int64_t {x} + ext.xmin, INT32_MIN)),
                     static_cast<int32_t>(std::min<int64_t>(int64_t {y} + ext.ymax, INT32_MAX)),
                     static_cast<int32_t>(std::min<int64_t>(int64_t {x} + ext.xmax, INT32_MAX)),
                     static_cast<int32_t>(std::max<int64_t>(int64_t {y} + ext.ymin, INT32_MIN))};
        if (!touches(world, f.hairline) || thinFlash(ext, x, y))
            return;
        int32_t r0, r1, c0, c1;
        if (!Disp_PicBoxRows(f, *band, world, &r0, &r1, &c0, &c1))
            return;
        const SList* shape = ap->GetDrawList();
        bool clears = false;
        for (const Item* item = Item_First(shape); item; item = item->next)
            clears = clears || (item->width >= 0 && (item->fill & kFillClear));
        PictureBand* target = band;
        if (clears) {
            if (!flashBand.reset(r0, c0, r1 - r0 + 1, c1 - c0 + 1))
                return;
            band = &flashBand;
        }
        bool clearLayer = target->clearing;
        for (const Item* item = Item_First(shape); item; item = item->next) {
            if (item->width < 0)
                continue;
            band->clearing = clears ? (item->fill & kFillClear) != 0 : clearLayer;
            shapeItem(item, x, y);
        }
        band = target;
        band->clearing = clearLayer;
        if (clears)
            band->add(flashBand);
    }

    // A hole of the tool's size at the point; one smaller than a pixel shows as a pixel, as a
    // flash does.
    void hole(GeomPoint c, int32_t size)
    {
        const int32_t r = size / 2;
        const Box ext {-r, r, r, -r};
        const Box world {Geom_Narrow(int64_t {c.x} - r), Geom_Narrow(int64_t {c.y} + r), Geom_Narrow(int64_t {c.x} + r),
                         Geom_Narrow(int64_t {c.y} - r)};
        if (!touches(world, f.hairline) || thinFlash(ext, c.x, c.y))
            return;
        Disp_PicFillDisc(f, band, at(c.x, c.y, 0, 0), int64_t {r} * f.scale);
    }

    // The hits and drilled slots of a drill layer (ncDrawable), as the display draws them.
    void ncElements(const Layer* l)
    {
        for (const NcElement* e = Nc_FirstBoardElement(l->ncElements); e; e = Nc_NextBoardElement(e)) {
            const int32_t size = roundToolSize(l, e->tool);
            if (e->type == kNcDrillSlot) {
                const int32_t width = std::max(size, f.hairline);
                Disp_PicFillSegment(f, band, at(e->values.body[0], e->values.body[1], 0, 0),
                                    at(e->values.body[2], e->values.body[3], 0, 0), width, true);
                continue;
            }
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                if (p->kind == kNcPoint || p->kind == kNcHit || p->kind == kNcLinkedCopy)
                    hole(Nc_GetPointPos(p), size);
            }
        }
    }

    void layer(Layer* l)
    {
        if (Layer_GetFlashesShown(l))
            ncElements(l);
        if (Layer_GetFlashesShown(l)) {
            for (const NodeRef* r = Node_RefFirst(l->nodeRefs); r; r = Node_RefNext(r)) {
                const NetNode* n = r->node;
                flash(n->aperture, n->x, n->y);
                for (const StepRptOffset* o = n->image > 0 ? StepRpt_NextOffset(w, n->image, nullptr, nullptr, nullptr)
                                                          : nullptr;
                     o; o = o->next)
                    flash(n->aperture, Geom_Narrow(int64_t {n->x} + o->dx), Geom_Narrow(int64_t {n->y} + o->dy));
            }
        }
        if (!Layer_GetDrawsShown(l))
            return;
        for (const ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next) {
            const Item* item = r->item;
            if (Item_GetKind(item) == kItemPolygon && item->poly.polyType == kPolyType2)
                continue;
            Box box {};
            Item_Extents(&box, w, item);
            if (touches(box, f.hairline))
                layerItem(item, 0, 0);
            for (const StepRptOffset* o = item->tag > 0 ? StepRpt_NextOffset(w, item->tag, nullptr, nullptr, nullptr)
                                                        : nullptr;
                 o; o = o->next) {
                Box moved {Geom_Narrow(int64_t {box.xmin} + o->dx), Geom_Narrow(int64_t {box.ymax} + o->dy),
                           Geom_Narrow(int64_t {box.xmax} + o->dx), Geom_Narrow(int64_t {box.ymin} + o->dy)};
                if (touches(moved, f.hairline))
                    layerItem(item, o->dx, o->dy);
            }
        }
    }
};

} // namespace

// The composite the view shows: null when the view shows the layers themselves.
const Composite* shownComposite(Workspace* w)
{
    if (!w->settings->compositeView || !w->design->composites)
        return nullptr;
    return Cmpst_Find(w->design->composites, w->settings->compositeId);
}

bool Disp_PictureDrawable(Workspace* w)
{
    if (!w || !w->settings || !w->design || !w->layers || w->editorMode != kEditorCam)
        return false;
    if (w->settings->fillMode != 1 || Disp_ActiveLayerNegated(w) || !designPlain(w->design))
        return false;
    if (w->settings->compositeView && w->design->composites) {
        // Its members in their order, dark ones set and clear ones cleared, on a clear ground.
        const Composite* c = shownComposite(w);
        if (!c || c->background == kCmpstDark)
            return false;
        for (const CompositeEntry* e = c->first; e; e = e->next) {
            if (e->layer && !layerDrawable(w, e->layer))
                return false;
        }
        return true;
    }
    for (Layer* l = Layer_FirstShownOrDim(w); l; l = Layer_NextShownOrDim(l)) {
        if (!layerDrawable(w, l))
            return false;
    }
    return true;
}

void Disp_DrawPictureBand(Workspace* w, const PictureFrame& f, PictureBand* band)
{
    Painter p {w, f, band, {}, {}, {}};
    if (const Composite* c = shownComposite(w)) {
        for (const CompositeEntry* e = c->first; e; e = e->next) {
            band->clearing = e->polarity == kCmpstClear;
            if (e->layer)
                p.layer(e->layer);
        }
        band->clearing = false;
        return;
    }
    for (Layer* l = Layer_FirstShownOrDim(w); l; l = Layer_NextShownOrDim(l))
        p.layer(l);
}
