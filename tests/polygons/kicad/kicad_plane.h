#pragma once
// A drilled plane on a real board outline for the fill checks: the outer loop of a KiCad demo
// board's Edge.Cuts (arcs in 5-degree chords) as a polygon, with about a thousand round voids
// (16-gons) on a square grid wherever a void lies wholly inside the outline.
#include <cmath>
#include <string>
#include <vector>

#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_chords.h"
#include "support/kicad_outline.h"

inline SList* KicadPlane_LoopVertices(const std::vector<KicadVertex>& loop)
{
    SList* list = Node_NewList();
    for (size_t i = 0; i < loop.size(); ++i) {
        const KicadVertex& v = loop[i];
        const KicadVertex& next = loop[(i + 1) % loop.size()];
        if (v.arc)
            PolyEng_ArcToChords(v.p.x, v.p.y, next.p.x, next.p.y, v.c.x, v.c.y, v.cw ? -5.0 : 5.0, 0, list, 0);
        else
            Vtx_Append(list, v.p.x, v.p.y, 0);
    }
    Vtx_Append(list, loop[0].p.x, loop[0].p.y, 0); // the loop ends where it began
    return list;
}

inline SList* KicadPlane_RoundVoid(int32_t cx, int32_t cy, int32_t r)
{
    SList* ring = Node_NewList();
    for (int k = 0; k <= 16; ++k)
        Vtx_Append(ring, cx + static_cast<int32_t>(std::lround(r * std::cos((k % 16) * M_PI / 8))),
                   cy + static_cast<int32_t>(std::lround(r * std::sin((k % 16) * M_PI / 8))), 0);
    return ring;
}

inline bool KicadPlane_RingInside(const SList* ring, const SList* outline)
{
    for (const Vertex* v = Vtx_First(ring); v; v = Vtx_Next(v))
        if (!PolyEng_IsPointInside(v->x, v->y, outline))
            return false;
    return true;
}

// The plane of the board in the item list (unrecorded), or null with *skip saying why there is
// none (KiCad not installed) or *voids left at 0 when the outline could not be made.
inline Item* KicadPlane_Make(const char* board, SList* items, const DrawAttr& attr, int* voids, std::string* skip)
{
    *voids = 0;
    std::vector<KicadVertex> loop = Kicad_DemoOuterLoop(board, skip);
    if (!skip->empty() || loop.size() < 4)
        return nullptr;
    Item* plane = PolyEng_AddPolygonFromVerticesNoUndo(items, KicadPlane_LoopVertices(loop), &attr, 1);
    if (!plane)
        return nullptr;
    const Box& b = plane->box;
    const double pitch = std::sqrt((double(b.xmax) - b.xmin) * (double(b.ymax) - b.ymin) / 1000.0);
    const int32_t r = static_cast<int32_t>(pitch / 4);
    for (double x = b.xmin + pitch / 2; x < b.xmax; x += pitch)
        for (double y = b.ymin + pitch / 2; y < b.ymax; y += pitch) {
            SList* hole = KicadPlane_RoundVoid(static_cast<int32_t>(x), static_cast<int32_t>(y), r);
            if (KicadPlane_RingInside(hole, plane->poly.outline) &&
                Item_AddPolygon(plane->poly.voids, hole, &attr, -1, kPolyPlain))
                ++*voids;
            else
                Vtx_FreeList(hole, 1);
        }
    return plane;
}
