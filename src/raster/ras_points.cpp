#include "raster/internal/ras_points.h"

#include "model/vertex.h"
#include "walk/walk_obj.h"

bool RasPoints_FromList(RasPointArray* a, const SList* vertices)
{
    a->count = 0;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        if (!a->push(Vtx_GetPoint(v)))
            return a->count = 0, false;
    return true;
}

bool RasPoints_FromWalk(RasPointArray* a, ObjWalk* walk, bool sub)
{
    a->count = 0;
    WalkVertex v{};
    int r = sub ? Walk_SubObjVertexFirst(walk, &v) : Walk_ObjVertexFirst(walk, &v);
    for (; r == kWalkFound; r = sub ? Walk_SubObjVertexNext(walk, &v) : Walk_ObjVertexNext(walk, &v))
        if (!a->push(GeomPoint{v.x, v.y}))
            return a->count = 0, false;
    return true;
}

void RasPoints_Release(RasPointArray* a)
{
    a->release();
    a->count = 0;
}
