// Exploding a flash of a custom aperture: the figures of its definition placed where the flash
// shows them, as flashes of plain apertures, lines and arcs drawn with round apertures and
// polygons. Each definition is converted once per explode (the cache); every flash of it then
// places a copy.
#include <cmath>
#include <vector>

#include "apertures/ap_fab.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/vertex.h"

namespace {

constexpr double kTurnTolerance = 0.001;

// The aperture's area as polygons (its rotation applied, voids kept).
SList* areaPolygons(const Aperture* ap)
{
    SList* polygons = ApFab_GeomToItems(ap->GetGeometry(), ApFab_ArcDeviation());
    return polygons ? polygons : Node_NewList();
}

// Copies of the figures without a journal. The model's copy makes a rectangle the closed line
// around it; a figure's rectangle must stay one, so it is made again in its place.
SList* copyFigures(const SList* from)
{
    SList* copy = Node_NewList();
    Item_CopyListNoUndo(nullptr, from, &copy);
    Item* made = Item_First(copy);
    for (const Item* f = Item_First(from); f && made; f = f->next) {
        if (Item_GetKind(f) == kItemText)
            continue; // the copy leaves texts out
        Item* next = made->next;
        if (Item_GetKind(f) == kItemRect && Item_GetKind(made) == kItemLine) {
            DrawAttr attr{};
            Item_GetDrawAttr(f, &attr);
            const Box& b = f->rect.rect;
            if (Item* rect = Item_NewRect(nullptr, b.xmin, b.ymin, b.xmax, b.ymax, &attr)) {
                Item_Link(copy, rect, made->previous, made);
                Item_RemoveNoUndo(copy, made);
            }
        }
        made = next;
    }
    return copy;
}

// The definition's own figures turned by the aperture's rotation. Clear figures only make sense
// merged with the rest, and a figure the item rotation cannot turn (a rectangle) leaves the
// figures to the merged area.
SList* definitionFigures(const Aperture* ap)
{
    const SList* items = Obj_CapDefItems(ap->GetCustomDef());
    if (!items || items->count == 0)
        return Node_NewList();
    if (Item_ListHasClear(items))
        return areaPolygons(ap);
    SList* copy = copyFigures(items);
    const double angle = ap->GetRotation();
    if (std::fabs(angle) > kTurnTolerance && !Item_RotateList(copy, 0, 0, angle)) {
        Item_FreeList(copy);
        return areaPolygons(ap);
    }
    return copy;
}

// What one flash makes, kept apart until all of it could be made.
struct Placing {
    Workspace* w;
    const NetNode* node;
    SList* nodes;
    SList* items; // new items, in no design list yet
    std::vector<NetNode*> flashes;
};

// The figure leaves the flash's copy of the figures for the new items, on the flash's layer with
// its image.
void keep(Placing& p, SList* copy, Item* figure, int32_t aperture)
{
    Item_MoveToList(figure, copy, p.items);
    figure->layer = p.node->layer;
    figure->aperture = aperture;
    Item_SetTag(figure, Node_GetImage(p.node));
}

int32_t defined(Workspace* w, int type, int32_t x, int32_t y)
{
    return x > 0 && y >= 0 ? Dcode_Define(Dcode_TableOf(w), type, x, y, 0.0, nullptr, nullptr) : -1;
}

bool addFlash(Placing& p, int type, int32_t x, int32_t y, GeomPoint at)
{
    const int32_t index = defined(p.w, type, x, y);
    if (index < 0)
        return true; // a figure of no size shows nothing
    NetNode* made = Node_Create(p.w, p.nodes, at.x, at.y, p.node->layer, index, p.node->net, 1);
    if (!made)
        return false;
    Node_SetImage(made, Node_GetImage(p.node));
    p.flashes.push_back(made);
    return true;
}

// A figure only the engine draws (an outlined rectangle or circle, a square dot) becomes the
// polygons of its area.
void keepArea(Placing& p, SList* copy, Item* figure)
{
    SList* one = Node_NewList();
    Item_MoveToList(figure, copy, one);
    PEGeom area = ApFab_ItemsToGeom(one);
    SList* polygons = area ? ApFab_GeomToItems(area, ApFab_ArcDeviation()) : nullptr;
    ApFab_DeleteGeom(area);
    Item_FreeList(one);
    while (Item* polygon = Item_First(polygons))
        keep(p, polygons, polygon, -1);
    Item_FreeList(polygons);
}

// A square-ended line: one polygon of its width along each segment.
void keepPanels(Placing& p, SList* copy, Item* line)
{
    const DrawAttr attr{nullptr, -1, kFillFilled, 0};
    SList* panels = Node_NewList();
    for (const Vertex* v = Vtx_First(line->line.vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        if (v->x != n->x || v->y != n->y)
            Item_AddPolygon(panels, Geom_SegmentRectOutline(v->x, v->y, n->x, n->y, line->width), &attr, 0, kPolyPlain);
    }
    if (!Item_First(panels)) {
        Item_FreeList(panels);
        keepArea(p, copy, line); // a dot
        return;
    }
    while (Item* panel = Item_First(panels))
        keep(p, panels, panel, -1);
    Item_FreeList(panels);
}

// A line with round ends or an arc: the same path drawn with a round aperture of its width.
void keepRoundDrawn(Placing& p, SList* copy, Item* figure)
{
    const int32_t index = defined(p.w, kApTypeRound, figure->width, 0);
    if (index >= 0)
        figure->width = -1;
    keep(p, copy, figure, index);
}

int32_t fillKindOf(const Item* polygon)
{
    int32_t kind = 0;
    return PolyParams_GetFillKind(polygon, &kind) == kPolyAccessOk ? kind : 0;
}

// One figure of the flash's copy placed; false when a flash could not be made. Figures without
// width or size show nothing in the flash and are left out.
bool placeFigure(Placing& p, SList* copy, Item* figure)
{
    const bool filled = (figure->fill & kFillFilled) != 0;
    switch (Item_GetKind(figure)) {
    case kItemLine:
        if (figure->width > 0 && (figure->fill & kFillRoundEnds))
            keepRoundDrawn(p, copy, figure);
        else if (figure->width > 0)
            keepPanels(p, copy, figure);
        return true;
    case kItemArc:
        if (figure->width > 0)
            keepRoundDrawn(p, copy, figure);
        return true;
    case kItemRect: {
        const Box& b = figure->rect.rect;
        if (!filled) {
            keepArea(p, copy, figure);
            return true;
        }
        const GeomPoint centre{static_cast<int32_t>((int64_t{b.xmin} + b.xmax) / 2),
                               static_cast<int32_t>((int64_t{b.ymin} + b.ymax) / 2)};
        return addFlash(p, kApTypeRectangle, b.xmax - b.xmin, b.ymax - b.ymin, centre);
    }
    case kItemCircle:
        if (!filled) {
            keepArea(p, copy, figure);
            return true;
        }
        return addFlash(p, kApTypeRound, 2 * figure->circle.radius, 0, {figure->circle.cx, figure->circle.cy});
    case kItemPolygon:
        keep(p, copy, figure, fillKindOf(figure) == 0 ? -1 : figure->aperture);
        return true;
    default:
        return true;
    }
}

} // namespace

ExplodeCustomCache::~ExplodeCustomCache()
{
    for (auto& [aperture, figures] : converted)
        Item_FreeList(figures);
}

const SList* Explode_CustomFigures(Workspace* w, const Aperture* ap, ExplodeCustomCache* cache)
{
    for (auto& [aperture, figures] : cache->converted)
        if (aperture == ap)
            return figures;
    const bool ownFigures = w->settings && w->settings->explodeCustomsMode;
    SList* figures = ownFigures ? definitionFigures(ap) : areaPolygons(ap);
    cache->converted.emplace_back(ap, figures);
    return figures;
}

int Explode_CustomFlash(Workspace* w, const NetNode* node, SList* nodes, ExplodeCustomCache* cache)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), node->aperture);
    if (!w || !nodes || ApBase_GetType(ap) != kApTypeCustom)
        return 0;
    const SList* figures = Explode_CustomFigures(w, ap, cache);
    SList* copy = copyFigures(figures);
    Item_TranslateList(copy, node->x, node->y);
    Placing p{w, node, nodes, Node_NewList(), {}};
    bool ok = true;
    for (Item* figure = Item_First(copy); figure && ok;) {
        Item* next = figure->next;
        ok = placeFigure(p, copy, figure);
        figure = next;
    }
    Item_FreeList(copy);
    if (!ok) {
        for (NetNode* made : p.flashes)
            Node_Delete(w, nodes, made, 1);
        Item_FreeList(p.items);
        return 0;
    }
    int design = 0;
    SList* to = Item_EditorItemList(w, &design);
    if (node->net)
        Item_SpliceListWithRefsTo(w, p.items, node->net);
    else if (to)
        Item_SpliceListAuto(w, p.items, to, design ? to : nullptr);
    Item_FreeList(p.items); // empty once spliced; without a list to take them the items go
    return 1;
}
