/*
 * Tells whether a polygon has too many vertices to keep whole, and cuts out the piece of it
 * nearest a point. The cut intersects the polygon's area with a box in the polygon engine, turns
 * the result back into items and copies one of them to the caller's list. It does not repeat the
 * size test, so that choice is left to the caller.
 */
#include "drc/drc_cut.h"

#include <cstdint>
#include "apertures/ap_fab.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

int vertexCount(const Item* polygon)
{
    int count = Vtx_ListCount(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        count += Vtx_ListCount(v->poly.outline);
    return count;
}

// How far the point lies outside the box, squared (0 inside).
int64_t distanceSquared(const Box& b, GeomPoint p)
{
    // Widened before subtracting so far-apart coordinates do not overflow. For x 10..20, y 0..5
    // and point (23,9), dx is 3 and dy 4, giving 25.
    const int64_t dx = p.x < b.xmin ? int64_t(b.xmin) - p.x : p.x > b.xmax ? int64_t(p.x) - b.xmax : 0;
    const int64_t dy = p.y < b.ymin ? int64_t(b.ymin) - p.y : p.y > b.ymax ? int64_t(p.y) - b.ymax : 0;
    return dx * dx + dy * dy;
}

} // namespace

bool DrcCut_IsLarge(const Item* item)
{
    return item && Item_GetKind(item) == kItemPolygon && vertexCount(item) > kDrcCutVertices;
}

Item* DrcCut_PieceNear(Workspace* w, const Item* polygon, const Box& near, GeomPoint at, SList* to)
{
    PEGeom area = ApFab_ItemArea(polygon);
    if (!area)
        return nullptr;
    PEGeom window = KyvexPE_NewPEList();
    KyvexPE_AddRect(window, near.xmin, near.ymin, near.xmax, near.ymax, 0, 0, 1, 1);
    PEGeom pieces = KyvexPE_Overlap(area, window);
    ApFab_DeleteGeom(area);
    ApFab_DeleteGeom(window);
    SList* made = ApFab_GeomToItems(pieces, 0);
    ApFab_DeleteGeom(pieces);
    const Item* nearest = nullptr;
    int64_t best = INT64_MAX;
    for (const Item* it = Item_First(made); it; it = it->next) {
        Box b{};
        Item_Extents(&b, w, it);
        const int64_t d = distanceSquared(b, at);
        // Distance is to a piece's extents, not its outline, and a tie keeps the earlier piece.
        if (d < best) {
            best = d;
            nearest = it;
        }
    }
    DrawAttr attr;
    Item_GetDrawAttr(polygon, &attr);
    // Must come before made is freed, because nearest points into that list.
    Item* piece = nearest ? Item_CopyOffset(w, nearest, to, &attr, 0, 0, 0) : nullptr;
    Item_FreeList(made);
    return piece;
}
