// The image statements that act on the whole image once it is read: image justify (IJ) and a
// negative image (IPNEG).
//
// The image is what the read made: the objects on the layers of its composite, or on the layer it
// started on when it made none. Its extent is that of those objects with their apertures and
// step-and-repeat copies. A negative image is drawn as the format images it over that extent: a
// dark area under the objects, whose dark objects then clear it and whose clear objects darken
// it again, in the order they were read; so the picture and the screen show it as any composite.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "gerber/gbr_read.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_sections.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "walk/ext_design.h"

namespace {

constexpr int kNoticeLayerHeldData = 43;
constexpr int kNoticeJustifyBeyondRange = 45;

std::vector<Layer*> imageLayers(Workspace* w, const GbrParseContext* ctx, Layer* start)
{
    std::vector<Layer*> out;
    const Composite* c = ctx->composite < 0 ? nullptr : Cmpst_Find(Cmpst_DesignList(w), ctx->composite);
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        if (e->layer && std::find(out.begin(), out.end(), e->layer) == out.end())
            out.push_back(e->layer);
    if (out.empty() && start)
        out.push_back(start);
    return out;
}

// False when the image holds nothing.
bool imageExtent(Workspace* w, const std::vector<Layer*>& layers, Box* box)
{
    *box = kGeomEmptyBox;
    bool any = false;
    for (Layer* layer : layers)
        any = Ext_OfLayerContent(w, layer, 1, box) != 0 || any;
    return any && box->xmin <= box->xmax && box->ymin <= box->ymax;
}

// The move along one axis that puts the image's edge (left, kind 0) or middle (kind -1) at the
// offset from the origin.
int32_t justifyMove(int32_t kind, int32_t offset, int32_t origin, int32_t low, int32_t high)
{
    const int64_t target = int64_t{origin} + offset;
    const int64_t from = kind == -1 ? (int64_t{low} + high) / 2 : low;
    return Geom_Narrow(target - from);
}

void moveLayer(Layer* layer, int32_t dx, int32_t dy)
{
    for (ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next)
        Item_Translate(e->item, dx, dy);
    for (NodeRef* e = Node_RefFirst(layer->nodeRefs); e; e = Node_RefNext(e)) {
        e->node->x = Geom_Narrow(int64_t{e->node->x} + dx);
        e->node->y = Geom_Narrow(int64_t{e->node->y} + dy);
    }
}

void justify(Workspace* w, const GbrParseContext* ctx, const std::vector<Layer*>& layers, int32_t ox, int32_t oy)
{
    Box e;
    if (!imageExtent(w, layers, &e))
        return;
    // AS with A on Y swaps the axes the statement's A and B name.
    const bool swapped = ctx->axisA == 1;
    const int32_t kindX = swapped ? ctx->justifyB : ctx->justifyA;
    const int32_t kindY = swapped ? ctx->justifyA : ctx->justifyB;
    const int32_t offsetX = swapped ? ctx->justifyOffsetB : ctx->justifyOffsetA;
    const int32_t offsetY = swapped ? ctx->justifyOffsetA : ctx->justifyOffsetB;
    const int32_t dx = justifyMove(kindX, offsetX, ox, e.xmin, e.xmax);
    const int32_t dy = justifyMove(kindY, offsetY, oy, e.ymin, e.ymax);
    if (dx == 0 && dy == 0)
        return;
    // A move that takes any part of the image past the range of the design is not made: the
    // objects there would be clamped onto the range's edge, out of shape.
    auto beyond = [](int64_t v) { return v > kGeomLimit || v < -kGeomLimit; };
    if (beyond(int64_t{e.xmin} + dx) || beyond(int64_t{e.xmax} + dx) || beyond(int64_t{e.ymin} + dy) ||
        beyond(int64_t{e.ymax} + dy)) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeJustifyBeyondRange, nullptr);
        return;
    }
    for (Layer* layer : layers)
        moveLayer(layer, dx, dy);
}

// The dark area over the extent, on a layer of its own; null when none could be made.
Layer* darkArea(Workspace* w, const Box& e, int32_t composite)
{
    Layer* layer = Layer_AppendNew(w->layers);
    if (!layer)
        return nullptr;
    char name[16];
    std::snprintf(name, sizeof name, "Image%d", composite + 1);
    Layer_SetName(layer, name);
    SList* outline = Node_NewList();
    for (GeomPoint p : {GeomPoint{e.xmin, e.ymin}, GeomPoint{e.xmax, e.ymin}, GeomPoint{e.xmax, e.ymax},
                        GeomPoint{e.xmin, e.ymax}, GeomPoint{e.xmin, e.ymin}})
        Vtx_Append(outline, p.x, p.y, 0);
    const DrawAttr attr{layer, -1, kFillFilled, 0};
    Item_CreatePolygon(w, Dsn_Items(w), outline, &attr, 0, kPolyPlain, nullptr, 1);
    return layer;
}

// The entries turn polarity and move up one place; the area's layer becomes the first, dark.
void putUnder(Composite* c, Layer* area)
{
    Layer* layer = area;
    int32_t polarity = kCmpstDark;
    int32_t value = 0;
    for (CompositeEntry* e = c->first; e; e = e->next) {
        std::swap(e->layer, layer);
        std::swap(e->polarity, polarity);
        std::swap(e->value, value);
        if (e != c->first)
            e->polarity = -e->polarity;
    }
    Cmpst_AppendEntry(c, layer, -polarity, value);
    c->background = kCmpstClear;
}

void negate(Workspace* w, GbrParseContext* ctx, Layer* start, const std::vector<Layer*>& layers)
{
    CompositeList* list = Cmpst_DesignList(w);
    Box e;
    if (!list || !w->layers || !imageExtent(w, layers, &e))
        return;
    Composite* c = ctx->composite < 0 ? nullptr : Cmpst_Find(list, ctx->composite);
    if (!c) {
        c = Cmpst_GetOrCreate(list, Cmpst_FirstFreeNumber(list));
        if (!c)
            return;
        ctx->composite = c->number;
        Cmpst_AppendEntry(c, start, kCmpstDark, 0);
    }
    if (Layer* area = darkArea(w, e, c->number))
        putUnder(c, area);
}

} // namespace

void Gbr_FinishImage(Workspace* w, GbrParseContext* ctx, Layer* startLayer, int32_t originX, int32_t originY)
{
    if (!w || !ctx || (!ctx->justifyGiven && !ctx->negativeImage))
        return;
    if (ctx->layerHeldData) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeLayerHeldData, nullptr);
        return;
    }
    const std::vector<Layer*> layers = imageLayers(w, ctx, startLayer);
    if (ctx->justifyGiven)
        justify(w, ctx, layers, originX, originY);
    if (ctx->negativeImage)
        negate(w, ctx, startLayer, layers);
}
