// Placement by step images and symbol instances, and the boxes of the panel's records.
#include <cmath>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/xf_point.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr int kMsgSymbolLayers = 460;
constexpr int kMsgSymbolDrills = 875;

// An image angle at or below this many degrees leaves the board unturned.
constexpr double kAngleTolerance = 1e-6;

GeomPoint boardOrigin(const Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d ? GeomPoint{d->originX, d->originY} : GeomPoint{0, 0};
}

template <class Place>
void mapBox(Box* box, Place place)
{
    GeomPoint corners[4] = {{box->xmin, box->ymin}, {box->xmax, box->ymin}, {box->xmax, box->ymax}, {box->xmin, box->ymax}};
    Box out = kGeomEmptyBox;
    for (GeomPoint& p : corners) {
        place(&p);
        Geom_BoxAddPoint(&out, p);
    }
    *box = out;
}

} // namespace

void Pnl_ImageMapPoint(const Workspace* w, const PanelImage* image, GeomPoint* point)
{
    if (!image || !point)
        return;
    GeomPoint origin = boardOrigin(w);
    double angle = std::fabs(image->angle) > kAngleTolerance ? image->angle : 0.0;
    point->x = Geom_Narrow(int64_t{point->x} - origin.x);
    point->y = Geom_Narrow(int64_t{point->y} - origin.y);
    XfPoint_TransformPoint(image->x, image->y, 0, 0, angle, 0, point);
}

void Pnl_ImageMapBox(const Workspace* w, const PanelImage* image, Box* box)
{
    if (image && box)
        mapBox(box, [&](GeomPoint* p) { Pnl_ImageMapPoint(w, image, p); });
}

Box Pnl_ImageExtent(const Workspace* w, const PanelImage* image)
{
    Box out = kGeomEmptyBox;
    if (!image)
        return out;
    // The extents it stands for placed by all four corners (a turned image reaches beyond the box
    // of two corners), with its placed border: a board without a border has a border of a point.
    if (image->bbox.xmin < image->bbox.xmax || image->bbox.ymin < image->bbox.ymax) {
        Box placed = image->bbox;
        Pnl_ImageMapBox(w, image, &placed);
        Geom_BoxUnion(&out, &placed);
    }
    if (image->box.xmin < image->box.xmax || image->box.ymin < image->box.ymax || out.xmin > out.xmax)
        Geom_BoxUnion(&out, &image->box); // with nothing else known, the point is all there is
    return out;
}

int Pnl_ImageHitsBox(const Workspace* w, const PanelImage* image, const Box& box)
{
    if (!image)
        return 0;
    if ((image->box.xmin < image->box.xmax || image->box.ymin < image->box.ymax) && Geom_BoxesOverlap(image->box, box))
        return 1;
    if (image->bbox.xmin >= image->bbox.xmax && image->bbox.ymin >= image->bbox.ymax)
        return Geom_BoxesOverlap(image->box, box) ? 1 : 0; // nothing but its placed border point
    // The box taken back onto the board: the box of its four corners there, so a turn other than a
    // quarter widens it by less than its diagonal, and by the unit such a turn may truncate.
    const GeomPoint origin = boardOrigin(w);
    const double angle = std::fabs(image->angle) > kAngleTolerance ? image->angle : 0.0;
    Box back = box;
    mapBox(&back, [&](GeomPoint* p) {
        p->x = Geom_Narrow(int64_t{p->x} - image->x);
        p->y = Geom_Narrow(int64_t{p->y} - image->y);
        XfPoint_TransformPoint(origin.x, origin.y, 0, 0, -angle, 0, p);
    });
    if (!XfPoint_IsQuarterTurn(angle))
        back = Box{Geom_Narrow(int64_t{back.xmin} - 1), Geom_Narrow(int64_t{back.ymax} + 1),
                   Geom_Narrow(int64_t{back.xmax} + 1), Geom_Narrow(int64_t{back.ymin} - 1)};
    return Geom_BoxesOverlap(back, image->bbox) ? 1 : 0;
}

void Pnl_ImagesBox(const PanelContext* panel, Box* out)
{
    if (!panel || !out)
        return;
    *out = kGeomEmptyBox;
    for (const PanelImage* i = panel->images.first; i; i = i->next) {
        const Box extent = Pnl_ImageExtent(panel->workspace, i);
        if (extent.xmin < extent.xmax || extent.ymin < extent.ymax)
            Geom_BoxUnion(out, &extent);
    }
}

void Pnl_PanelSizeBox(Box* out, const PanelContext* panel)
{
    if (!out)
        return;
    const PanelSize size = Pnl_PanelSize(panel);
    if (size.width <= 0 || size.height <= 0) {
        *out = Box{0, 0, 0, 0};
        return;
    }
    int32_t w = size.width;
    int32_t h = size.height;
    if (w < kGeomLimit && h < kGeomLimit)
        *out = Box{0, h, w, 0};
    else
        *out = Box{-w / 2, h / 2, w / 2, -h / 2};
}

void Pnl_RefreshImages(PanelContext* panel)
{
    if (!panel)
        return;
    const DesignData* d = Dsn_Of(panel->workspace);
    Box border = Box{0, 0, 0, 0};
    if (d && d->border && Vtx_ListCount(d->border) >= 2)
        Vtx_ListExtents(&border, d->border, nullptr);
    for (PanelImage* i = panel->images.first; i; i = i->next) {
        i->box = border;
        Pnl_ImageMapBox(panel->workspace, i, &i->box);
    }
}

void PnlData_SymbolPointToWorld(const SymbolInst* inst, GeomPoint* point)
{
    if (!inst || !point)
        return;
    int32_t ax = inst->symbol ? inst->symbol->anchorX : 0;
    int32_t ay = inst->symbol ? inst->symbol->anchorY : 0;
    point->x = Geom_Narrow(int64_t{point->x} - ax);
    point->y = Geom_Narrow(int64_t{point->y} - ay);
    XfPoint_TransformPoint(inst->x, inst->y, 0, 0, inst->rotation, 0, point);
}

Box* PnlData_SymInstanceBox(Box* out, Workspace*, const SymbolInst* inst)
{
    if (!out)
        return out;
    if (!inst) {
        *out = Box{0, 0, 0, 0};
        return out;
    }
    *out = Sym_GetBox(inst->symbol);
    mapBox(out, [&](GeomPoint* p) { PnlData_SymbolPointToWorld(inst, p); });
    return out;
}

int PnlData_SymInstanceOnLayer(const SymbolInst* inst, const Layer* layer)
{
    const SymbolDef* s = inst ? inst->symbol : nullptr;
    if (!s || !layer)
        return 0;
    if (Item_FindOnLayer(s->graphics, layer))
        return 1;
    for (const NetNode* n = Node_First(s->pads); n; n = n->next)
        if (!Node_IsDeleted(n) && Node_LiesOnLayer(n, layer))
            return 1;
    return 0;
}

double PnlData_SymInstRotation(const SymbolInst* inst) { return inst ? inst->rotation : 0.0; }

const char* PnlData_SymTypeText(int32_t type) { return type >= 0 && type <= 4 ? Msg_GetText(kMsgSymbolLayers, 6 + type) : nullptr; }

const char* PnlData_SymInstNcLabel(const SymbolInst* inst, char* buffer, int size)
{
    const PartNcEntry* first = inst ? inst->ncFirst : nullptr;
    if (!buffer || size <= 0)
        return "";
    if (!first || !first->layer)
        Str_CopyN(buffer, Msg_GetText(kMsgSymbolDrills, 1), size);
    else if (!first->next)
        Layer_FormatLabel(first->layer, buffer, size);
    else
        Str_CopyN(buffer, Msg_GetText(kMsgSymbolDrills, first->layer->ncKind ? 3 : 2), size);
    return buffer;
}

int Pnl_EnsureSymbolLayers(Workspace* w) { return Sym_EnsureDrillLayerSet(w); }

void Pnl_ImageSetBBox(const Workspace* w, PanelImage* image, const Box& box)
{
    if (!image)
        return;
    image->bbox = box;
    // Two corners, as the saved IMAGEBBOXOFFSET has always been computed: exact for quarter turns.
    GeomPoint lo{box.xmin, box.ymin}, hi{box.xmax, box.ymax};
    Pnl_ImageMapPoint(w, image, &lo);
    Pnl_ImageMapPoint(w, image, &hi);
    image->panelBox = Geom_MakeBox(lo, hi);
}

void Pnl_ImageRefreshBoxes(const Workspace* w, PanelImage* image)
{
    if (image)
        Pnl_ImageSetBBox(w, image, image->bbox);
}
