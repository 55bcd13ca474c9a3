// The describers: a measure descriptor from the thing a selection item names.
//
// Pens: a width of 0 or more is a round pen of that width; a negative width takes the item's
// aperture, round by its size, any other shape by its larger size (so a gap is never
// over-stated). A polygon without a usable pen is measured by its filled area alone.
#include <algorithm>

#include "core/app_workspace.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/vertex.h"

namespace {

constexpr int32_t kCustomApertureEditor = 2;

const Aperture* apertureAt(Workspace* w, int32_t index)
{
    return index >= 0 ? Model_Services().getAperture(w, index) : nullptr;
}

// The pen width of an item; -1 when it is drawn with an aperture that cannot be had.
int32_t penWidth(Workspace* w, const Item* item)
{
    if (item->width >= 0)
        return item->width;
    const Aperture* pen = apertureAt(w, item->aperture);
    if (!pen)
        return -1;
    if (pen->GetType() == kApTypeRound)
        return pen->GetSizeX();
    return std::max(pen->GetSizeX(), pen->GetSizeY());
}

Layer* currentLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

MeasDesc none()
{
    MeasDesc d{};
    d.cls = kMeasNone;
    return d;
}

// A circle is the full arc that starts on the horizontal through its centre, on the side towards
// x = 0.
MeasDesc circleAsArc(const Item* item, int32_t width)
{
    GeomPoint c{item->circle.cx, item->circle.cy};
    int32_t r = item->circle.radius;
    GeomPoint s{Geom_Narrow(int64_t(c.x) + (c.x > 0 ? -r : r)), c.y};
    return Meas_ArcDesc(c, s, s, width);
}

// In the custom-aperture editor rectangles and circles are flashes: the rectangle's own box, the
// circle a round flash of its diameter.
int describeCustomFlash(const Item* item, MeasDesc* out)
{
    if ((item->kind & kItemKindMask) == kItemRect) {
        Box b = item->rect.rect;
        GeomPoint centre{Geom_Narrow((int64_t(b.xmin) + b.xmax) / 2), Geom_Narrow((int64_t(b.ymin) + b.ymax) / 2)};
        *out = Meas_FlashDesc(centre, 0);
        out->box = b;
        out->boxFlash = 1;
        out->width = Geom_Narrow(std::min(int64_t(b.xmax) - b.xmin, int64_t(b.ymax) - b.ymin));
    } else {
        *out = Meas_FlashDesc(GeomPoint{item->circle.cx, item->circle.cy},
                              Geom_Narrow(2 * int64_t(item->circle.radius)));
    }
    out->item = item;
    return 1;
}

// A LINE whose points all coincide (a draw that never moved) is its pen standing still: the
// aperture's flash, a disc of a round-ended width or a square of a flat one. 0 for any other line.
int describeDot(Workspace* w, const Item* item, MeasDesc* out)
{
    const Vertex* first = Vtx_First(item->line.vertices);
    if (!first)
        return 0;
    for (const Vertex* v = Vtx_Next(first); v; v = Vtx_Next(v))
        if (v->x != first->x || v->y != first->y)
            return 0;
    const GeomPoint at{first->x, first->y};
    if (item->width < 0) {
        *out = Meas_ApertureFlashDesc(w, at, item->aperture);
    } else {
        *out = Meas_FlashDesc(at, item->width);
        if (!(item->fill & kFillRoundEnds))
            out->boxFlash = 1; // the square of the width, centred on the point
    }
    out->item = item;
    out->w = w;
    return 1;
}

// A pin's pad on the layer (the current drawing layer when none is given), flashed at the point.
MeasDesc padFlash(Workspace* w, GeomPoint at, const Pin* pin, const Layer* layer)
{
    if (!layer)
        layer = currentLayer(w);
    return Meas_ApertureFlashDesc(w, at, layer ? Pin_PadApertureOnLayer(pin, layer) : -1);
}

// A graphic or text item of a placed part: its extents box placed through the part.
MeasDesc compItemBox(Workspace* w, const PlacedComp* c, const Item* item)
{
    if (!c || !item)
        return none();
    Box e{};
    Item_Extents(&e, w, item);
    GeomPoint a{e.xmin, e.ymin}, b{e.xmax, e.ymax};
    XfPoint_ComponentPointToWorld(c, &a);
    XfPoint_ComponentPointToWorld(c, &b);
    Box placed{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
    MeasDesc d = Meas_BoxDesc(placed, kMeasTextBox);
    d.item = item;
    return d;
}

} // namespace

int32_t Meas_ClassOf(int32_t selKind, int32_t itemKind)
{
    switch (selKind) {
    case kSelObject:
        switch (itemKind & kItemKindMask) {
        case kItemLine: return kMeasPath;
        case kItemRect: return kMeasRect;
        case kItemArc: return kMeasArc;
        case kItemText: return kMeasTextBox;
        case kItemPolygon: return kMeasPolygon;
        default: return kMeasNone;
        }
    case 2: return kMeasPartPin;
    case kSelComponent: return kMeasPartBox;
    case kSelNode: return kMeasFlash;
    case 45: return kMeasNcElement;
    case 46: return kMeasNcHit;
    case 50: return kMeasSymbolBox;
    case 51: return kMeasDrillSeq;
    case 52: return kMeasDrill;
    case 58: return kMeasImage;
    default: return kMeasNone;
    }
}

MeasDesc Meas_FlashDesc(GeomPoint at, int32_t diameter)
{
    MeasDesc d{};
    d.cls = kMeasFlash;
    d.at = at;
    d.width = diameter;
    Geom_BoxAroundPoint(&d.box, at.x, at.y, diameter / 2);
    return d;
}

MeasDesc Meas_ApertureFlashDesc(Workspace* w, GeomPoint at, int32_t index)
{
    return Meas_FlashOfAperture(at, apertureAt(w, index));
}

MeasDesc Meas_FlashOfAperture(GeomPoint at, const Aperture* ap)
{
    if (!ap)
        return none();
    MeasDesc d = Meas_FlashDesc(at, ap->GetType() == kApTypeRound ? ap->GetSizeX() : ap->GetMinSize());
    d.aperture = ap;
    Box e = ap->GetExtents();
    d.box = *Geom_OffsetBox(&e, at.x, at.y);
    return d;
}

MeasDesc Meas_BoxDesc(Box box, int32_t cls)
{
    MeasDesc d{};
    d.cls = cls;
    d.box = box;
    return d;
}

MeasDesc Meas_PathDesc(const SList* vertices, int32_t width)
{
    MeasDesc d{};
    d.cls = kMeasPath;
    d.path = vertices;
    d.width = width;
    if (Item_VertexBox(vertices, &d.box))
        Geom_InflateBox(&d.box, width / 2, width / 2);
    return d;
}

int Meas_DescribeItem(Workspace* w, const Item* item, MeasDesc* out)
{
    if (!out)
        return 0;
    *out = none();
    if (!item)
        return 0;
    int kind = item->kind & kItemKindMask;
    if (w && w->editorMode == kCustomApertureEditor && (kind == kItemRect || kind == kItemCircle))
        return describeCustomFlash(item, out);
    if (kind == kItemLine && describeDot(w, item, out))
        return out->cls != kMeasNone;
    int32_t width = penWidth(w, item);
    if (kind == kItemPolygon)
        *out = Meas_PolygonDesc(w, item, std::max(width, 0));
    else if (kind == kItemRect)
        *out = Meas_BoxDesc(item->rect.rect, kMeasRect);
    else if (kind == kItemText)
        *out = Meas_BoxDesc(*Item_Extents(&out->box, w, item), kMeasTextBox);
    else if (width < 0)
        return 0;
    else if (kind == kItemLine)
        *out = Meas_PathDesc(item->line.vertices, width);
    else if (kind == kItemArc)
        *out = Meas_ArcDesc(GeomPoint{item->arc.cx, item->arc.cy}, GeomPoint{item->arc.sx, item->arc.sy},
                            GeomPoint{item->arc.ex, item->arc.ey}, width);
    else if (kind == kItemCircle)
        *out = circleAsArc(item, width);
    else
        return 0;
    out->item = item;
    out->w = w;
    return 1;
}

int Meas_Describe(Workspace* w, const SelItem* item, MeasDesc* out)
{
    if (!out)
        return 0;
    *out = none();
    if (!item)
        return 0;
    void* const* d = item->data;
    switch (item->kind) {
    case kSelObject:
        return Meas_DescribeItem(w, static_cast<const Item*>(d[1]), out);
    case 2: {
        // A pin of the part being edited, at its position in the part.
        const Pin* p = static_cast<const Pin*>(d[1]);
        if (!p)
            return 0;
        *out = Meas_FlashDesc(GeomPoint{p->x, p->y}, 0);
        out->cls = kMeasPartPin;
        break;
    }
    case kSelPin: {
        const PlacedComp* c = static_cast<const PlacedComp*>(d[0]);
        const Pin* p = static_cast<const Pin*>(d[1]);
        if (!c || !p)
            return 0;
        GeomPoint at{p->x, p->y};
        XfPoint_ComponentPointToWorld(c, &at);
        *out = padFlash(w, at, p, static_cast<const Layer*>(d[2]));
        break;
    }
    case kSelComponent:
        *out = Meas_BoxDesc(Pick_ComponentExtents(w, static_cast<const PlacedComp*>(d[0])), kMeasPartBox);
        break;
    case kSelNode: {
        const NetNode* n = static_cast<const NetNode*>(d[0]);
        if (n)
            *out = Meas_ApertureFlashDesc(w, GeomPoint{n->x, n->y}, n->aperture);
        break;
    }
    case kSelVia: {
        const Via* v = static_cast<const Via*>(d[1]);
        const Layer* layer = d[2] ? static_cast<const Layer*>(d[2]) : currentLayer(w);
        if (v)
            *out = Meas_ApertureFlashDesc(w, GeomPoint{v->x, v->y}, layer ? Pstk_PadAperture(v->padstack, layer) : -1);
        break;
    }
    case 15:
    case 16:
    case 17:
        *out = compItemBox(w, static_cast<const PlacedComp*>(d[0]), static_cast<const Item*>(d[1]));
        break;
    case kSelNcElement:
        return Meas_DescribeNcElement(w, static_cast<const Layer*>(d[0]), static_cast<const NcElement*>(d[1]), out);
    case kSelNcPoint:
        return Meas_DescribeNcPoint(w, static_cast<const Layer*>(d[0]), static_cast<const NcElement*>(d[1]),
                                    static_cast<const NcPoint*>(d[2]), out);
    case kSelSymbolInst:
        return Meas_DescribeSymbolInst(w, static_cast<const SymbolInst*>(d[1]), out);
    case kSelDrillSeq:
        return Meas_DescribeDrillSeq(w, static_cast<const NcDrillSequence*>(d[1]), out);
    case kSelDrill:
        return Meas_DescribeDrill(w, static_cast<const NcSymbolDrill*>(d[1]), out);
    case kSelImage:
        return Meas_DescribeImage(w, static_cast<const PanelImage*>(d[1]), out);
    default:
        break;
    }
    return out->cls != kMeasNone ? 1 : 0;
}
