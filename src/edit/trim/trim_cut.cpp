// Trimming a picked line against the cutter, and the cutter's clearance test.
#include "edit/trim/trim.h"

#include <algorithm>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "display/disp_sel.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/trim/internal/trim_context.h"
#include "journal/undo_journal.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// A line's vertices between two cuts; fewer than two distinct points make no line.
using Piece = std::vector<GeomPoint>;

bool samePoint(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

void appendPoint(Piece& piece, GeomPoint p)
{
    if (piece.empty() || !samePoint(piece.back(), p))
        piece.push_back(p);
}

// The crossings of the segment with the cutter, each once.
std::vector<GeomPoint> cutPoints(const TrimContext& c, GeomPoint a, GeomPoint b)
{
    std::vector<GeomPoint> cuts;
    GeomPoint p[2] = {};
    if (c.line) {
        for (Vertex* v = Vtx_First(c.line); v && Vtx_Next(v); v = Vtx_Next(v)) {
            Vertex* n = Vtx_Next(v);
            int32_t x = 0, y = 0;
            if (Geom_IntersectSegmentsF(a.x, a.y, b.x, b.y, v->x, v->y, n->x, n->y, 0, &x, &y) == 1)
                cuts.push_back(GeomPoint{x, y});
        }
    } else if (c.circle) {
        const ItemCircleTail& k = c.circle->circle;
        int n = Geom_IntersectSegmentCircle(a.x, a.y, b.x, b.y, k.cx, k.cy, k.radius, &p[0], &p[1]);
        cuts.assign(p, p + n);
    } else if (c.arc) {
        const ItemArcTail& k = c.arc->arc;
        int n = Geom_IntersectSegmentArc(a, b, GeomPoint{k.cx, k.cy}, GeomPoint{k.sx, k.sy}, GeomPoint{k.ex, k.ey},
                                         &p[0], &p[1]);
        cuts.assign(p, p + n);
    }
    auto less = [](GeomPoint l, GeomPoint r) { return l.x != r.x ? l.x < r.x : l.y < r.y; };
    std::sort(cuts.begin(), cuts.end(), less);
    cuts.erase(std::unique(cuts.begin(), cuts.end(), samePoint), cuts.end());
    // Along the segment's own direction.
    if (b.x < a.x || (a.x == b.x && b.y < a.y))
        std::reverse(cuts.begin(), cuts.end());
    return cuts;
}

// Cuts the picked segment (a, b): the stretch between consecutive points that first meets the box
// is removed, the current piece ends where it starts and a new piece begins where it ends. False
// when the cutter misses the segment or no stretch meets the box (the segment then stays whole).
bool cutSegment(const TrimContext& c, GeomPoint a, GeomPoint b, Box box, std::vector<Piece>& pieces)
{
    std::vector<GeomPoint> points = cutPoints(c, a, b);
    if (points.empty())
        return false;
    points.insert(points.begin(), a);
    points.push_back(b);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!Geom_SegmentMeetsBox(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, box))
            continue;
        appendPoint(pieces.back(), a);
        appendPoint(pieces.back(), points[i]);
        pieces.emplace_back();
        appendPoint(pieces.back(), points[i + 1]);
        appendPoint(pieces.back(), b);
        return true;
    }
    return false;
}

bool isPickedSegment(const SelList* sel, const Item* line, const Vertex* v, const Vertex* n)
{
    for (const SelItem* s = sel ? sel->first : nullptr; s; s = s->next)
        if (s->kind == kSelSegment && s->data[1] == line && s->data[2] == v && s->data[3] == n)
            return true;
    return false;
}

// The line's items leave the selection; the other items stay for the caller.
void dropLineItems(SelList* sel, const Item* line)
{
    for (SelItem* s = sel->first; s;) {
        SelItem* next = s->next;
        if (s->data[1] == line) {
            SelList_Unlink(sel, s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
}

// Replaces the line by its pieces in one undo step: in its net's object list (owned by the net,
// entered on the layer) when a net holds it, else in the list that held it. The new lines keep
// the old line's drawing attribute.
void replaceLine(Workspace* w, SList* list, Item* line, const std::vector<Piece>& pieces)
{
    Disp_DrawObject(w, line, 6);
    DrawAttr attr = {};
    Item_GetDrawAttr(line, &attr);
    const ItemRef* ref = Item_GetRefEntry(line);
    Net* owner = ref ? ref->owner : nullptr;
    const int enter = line->refLink != nullptr ? 1 : 0;
    Undo_EndStep(w);
    Item_Delete(w, list, line, 1);
    for (const Piece& piece : pieces) {
        if (piece.size() < 2)
            continue;
        SList* vertices = Node_NewList();
        for (GeomPoint p : piece)
            Vtx_Append(vertices, p.x, p.y, 0);
        if (Item* made = Item_CreateLine(w, list, vertices, &attr, owner, enter))
            Disp_DrawObject(w, made, 0);
    }
    App_SetModified(w);
}

} // namespace

int Trim_TrimSelected(Workspace* w, Box pickBox)
{
    TrimContext* c = trim::contextOf(w);
    SelList* sel = Sel_CurrentList(w);
    const SelItem* first = sel ? sel->first : nullptr;
    if (!c || !first || first->kind != kSelSegment || !first->data[0] || !first->data[1]) {
        SelList_Clear(sel);
        return 0;
    }
    auto* list = static_cast<SList*>(first->data[0]);
    auto* line = static_cast<Item*>(first->data[1]);
    std::vector<Piece> pieces(1);
    bool trimmed = false;
    if ((line->kind & kItemKindMask) == kItemLine) {
        for (Vertex* v = Vtx_First(line->line.vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
            Vertex* n = Vtx_Next(v);
            const GeomPoint a{v->x, v->y}, b{n->x, n->y};
            if (isPickedSegment(sel, line, v, n) && cutSegment(*c, a, b, pickBox, pieces)) {
                trimmed = true;
                continue;
            }
            if (samePoint(a, b))
                continue;
            appendPoint(pieces.back(), a);
            appendPoint(pieces.back(), b);
        }
    }
    dropLineItems(sel, line);
    if (trimmed)
        replaceLine(w, list, line, pieces);
    SelList_Clear(sel);
    return trimmed ? 1 : 0;
}

int Trim_CutterClearOfBox(Workspace* w, Box box)
{
    const TrimContext* c = trim::contextOf(w);
    if (!c)
        return 1;
    Box extents = {};
    if (c->line) {
        if (!Vtx_First(c->line))
            return 1;
        Vtx_ListExtents(&extents, c->line, nullptr);
    } else if (const Item* cutter = c->circle ? c->circle : c->arc) {
        extents = cutter->box;
    } else {
        return 1;
    }
    if (!Geom_BoxesOverlap(extents, box))
        return 1;
    if (Geom_BoxInBox(extents, box) == 1)
        return 0;
    if (c->line) {
        for (Vertex* v = Vtx_First(c->line); v && Vtx_Next(v); v = Vtx_Next(v))
            if (Geom_SegmentCrossesRect(v->x, v->y, Vtx_Next(v)->x, Vtx_Next(v)->y, box))
                return 0;
        return 1;
    }
    SList* crossings = nullptr;
    if (c->circle) {
        crossings = Geom_IntersectBoxCircle(box, c->circle->circle.cx, c->circle->circle.cy, c->circle->circle.radius);
    } else {
        const ItemArcTail& k = c->arc->arc;
        crossings = Geom_IntersectBoxArc(box, GeomPoint{k.cx, k.cy}, GeomPoint{k.sx, k.sy}, GeomPoint{k.ex, k.ey});
    }
    const bool clear = !crossings || !Vtx_First(crossings);
    if (crossings)
        Vtx_FreeList(crossings, 1);
    return clear ? 1 : 0;
}
