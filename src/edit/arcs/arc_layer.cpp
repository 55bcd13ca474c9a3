// Arc conversion of a whole layer (the NC editor's conversion): the layer's lines are joined and
// fitted with arcs, then arcs that continue each other are merged and arcs are extended over the
// vertices of lines that go on along their circle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "apertures/dcode_plain.h"
#include "picking/sel_current.h"
#include "edit/arcs/arcs.h"
#include "edit/arcs/internal/arcs_run.h"
#include "model/aperture_base.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

using arcsdetail::deletePiece;
using arcsdetail::drawItem;

std::vector<Item*> itemsOfKind(Layer* layer, int kind)
{
    std::vector<Item*> out;
    for (ItemRef* r = layer ? Item_FirstRef(layer->itemRefs) : nullptr; r; r = r->next)
        if (r->item && Item_GetKind(r->item) == kind)
            out.push_back(r->item);
    return out;
}

int32_t toleranceOf(Workspace* w, const Item* item, int fixed, int32_t tolerance)
{
    return fixed ? tolerance : Arcs_ApertureTolerance(w, item);
}

bool near(GeomPoint a, GeomPoint b, int32_t t) { return Geom_Distance(a.x, a.y, b.x, b.y) < t; }

GeomPoint centreOf(const Item* arc) { return {arc->arc.cx, arc->arc.cy}; }
GeomPoint startOf(const Item* arc) { return {arc->arc.sx, arc->arc.sy}; }
GeomPoint endOf(const Item* arc) { return {arc->arc.ex, arc->arc.ey}; }

bool sameContainer(const Item* a, const Item* b)
{
    return a->aperture == b->aperture && Item_GetOwner(a) == Item_GetOwner(b);
}

// A new ARC on like's circle, attribute and owner from start to end; like itself is not touched.
Item* arcLike(Workspace* w, const Item* like, GeomPoint start, GeomPoint end)
{
    DrawAttr attr{};
    Item_GetDrawAttr(like, &attr);
    Net* owner = Item_GetOwner(like);
    int enter = 1;
    SList* list = owner ? owner->objects : Item_EditorItemList(w, &enter);
    Item* made = Item_CreateArc(w, list, like->arc.cx, like->arc.cy, like->arc.radius, start.x, start.y, end.x, end.y,
                                &attr, owner, enter);
    drawItem(w, made);
    return made;
}

// A new LINE through the points with like's attribute and owner; null for fewer than two points.
Item* lineLike(Workspace* w, const Item* like, const std::vector<GeomPoint>& points)
{
    if (points.size() < 2)
        return nullptr;
    DrawAttr attr{};
    Item_GetDrawAttr(like, &attr);
    Net* owner = Item_GetOwner(like);
    int enter = 1;
    SList* list = owner ? owner->objects : Item_EditorItemList(w, &enter);
    SList* v = Node_NewList();
    for (GeomPoint p : points)
        Vtx_Append(v, p.x, p.y, 0);
    Item* made = Item_CreateLine(w, list, v, &attr, owner, enter);
    drawItem(w, made);
    return made;
}

// Merges arcs that continue each other on one circle: the first later partner found is merged in
// and the search repeats for the merged arc.
void mergeArcs(Workspace* w, std::vector<Item*>& arcs, int fixed, int32_t tolerance)
{
    for (size_t i = 0; i < arcs.size(); ++i) {
        for (bool merged = true; merged;) {
            merged = false;
            Item* p = arcs[i];
            const int32_t t = toleranceOf(w, p, fixed, tolerance);
            for (size_t j = i + 1; j < arcs.size() && !merged; ++j) {
                Item* s = arcs[j];
                if (!sameContainer(p, s) || !near(centreOf(s), centreOf(p), t))
                    continue;
                Item* made = nullptr;
                if (near(endOf(s), startOf(p), t))
                    made = arcLike(w, p, startOf(s), endOf(p));
                else if (near(startOf(s), endOf(p), t))
                    made = arcLike(w, p, startOf(p), endOf(s));
                if (!made)
                    continue;
                deletePiece(w, p);
                deletePiece(w, s);
                arcs.erase(arcs.begin() + std::ptrdiff_t(j));
                arcs[i] = made;
                merged = true;
            }
        }
    }
}

std::vector<GeomPoint> pointsOf(const Item* line)
{
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(Item_GetVertices(line)); v; v = Vtx_Next(v))
        out.push_back({v->x, v->y});
    return out;
}

// A vertex continues the arc when it lies on the circle and close to the arc's moving end.
bool continues(const Item* arc, GeomPoint from, GeomPoint p, int32_t t)
{
    const double r = arc->arc.radius;
    const double d = std::hypot(double(p.x) - arc->arc.cx, double(p.y) - arc->arc.cy);
    return std::fabs(d - r) < t && std::hypot(double(p.x) - from.x, double(p.y) - from.y) < 0.175 * r;
}

// Extends one end of the arc over the line's points from the second on; the number taken.
size_t extend(const Item* arc, GeomPoint* end, const std::vector<GeomPoint>& points, int32_t t)
{
    size_t taken = 0;
    for (size_t k = 1; k < points.size() && continues(arc, *end, points[k], t); ++k) {
        *end = points[k];
        taken = k;
    }
    return taken;
}

// Tries the line at the arc's end, then at its start (either end of the line); the new arc, or
// null when the line gave nothing. The line is then deleted or cut after the last vertex taken.
Item* absorb(Workspace* w, Item* arc, Item*& line, int32_t t)
{
    std::vector<GeomPoint> points = pointsOf(line);
    if (points.size() < 2)
        return nullptr;
    GeomPoint start = startOf(arc);
    GeomPoint end = endOf(arc);
    size_t taken = 0;
    for (int side = 0; side < 2 && taken == 0; ++side) {
        GeomPoint& moving = side == 0 ? end : start;
        if (!near(points.front(), moving, t)) {
            if (!near(points.back(), moving, t))
                continue;
            std::reverse(points.begin(), points.end());
        }
        taken = extend(arc, &moving, points, t);
    }
    if (taken == 0)
        return nullptr;
    Item* made = arcLike(w, arc, start, end);
    if (!made)
        return nullptr;
    const std::vector<GeomPoint> rest(points.begin() + std::ptrdiff_t(taken), points.end());
    Item* cut = rest.size() >= 2 ? lineLike(w, arc, rest) : nullptr;
    deletePiece(w, arc);
    deletePiece(w, line);
    line = cut;
    return made;
}

// Extends each arc over the first line of its aperture and container that continues it; true when
// any arc was extended.
bool absorbLines(Workspace* w, std::vector<Item*>& arcs, std::vector<Item*>& lines, int fixed, int32_t tolerance)
{
    bool any = false;
    for (Item*& arc : arcs) {
        const int32_t t = toleranceOf(w, arc, fixed, tolerance);
        for (Item*& line : lines) {
            if (!line || !sameContainer(arc, line))
                continue;
            if (Item* made = absorb(w, arc, line, t)) {
                arc = made;
                any = true;
                break;
            }
        }
    }
    return any;
}

} // namespace

int Arcs_ConvertLayer(Workspace* w, Layer* layer, int type, int fixed, int32_t tolerance)
{
    if (!w || !layer)
        return 1;
    const std::vector<Item*> lines = itemsOfKind(layer, kItemLine);
    if (!lines.empty()) {
        SelList* selection = SelList_NewList();
        for (Item* line : lines)
            SelList_Append(selection, arcsdetail::selItemOf(w, line));
        if (Join_SelectionToLines(w, selection, 1, kArcsJoinTolerance))
            Arcs_ConvertList(w, selection, type, fixed, tolerance);
        SelList_FreeList(selection);
    }
    std::vector<Item*> arcs = itemsOfKind(layer, kItemArc);
    if (!arcs.empty()) {
        mergeArcs(w, arcs, fixed, tolerance);
        std::vector<Item*> rest = itemsOfKind(layer, kItemLine);
        if (absorbLines(w, arcs, rest, fixed, tolerance))
            mergeArcs(w, arcs, fixed, tolerance);
    }
    return 1;
}

int Arcs_ConvertLayerByAperture(Workspace* w, Layer* layer, int type) { return Arcs_ConvertLayer(w, layer, type, 0, 0); }

int Arcs_ConvertLayerByTolerance(Workspace* w, Layer* layer, int type, int32_t tolerance)
{
    return Arcs_ConvertLayer(w, layer, type, 1, tolerance);
}
