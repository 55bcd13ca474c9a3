#pragma once
// What the interpreter's source files share besides the public interface.
#include <cstdint>

#include "gerber/plot_interp.h"
#include "model/geom_types.h"

struct SList;

// Plot_TransformPoint, told in place for the points of the usual transform (the origin alone) that
// stay within the limit; any other goes the general way.
inline int Plot_TransformPointIn(const PlotState* ps, GeomPoint* p)
{
    if (!ps->originOnly)
        return Plot_TransformPoint(ps, p);
    const int64_t x = int64_t{p->x} + ps->xf.originX, y = int64_t{p->y} + ps->xf.originY;
    if (x > kGeomLimit || x < -kGeomLimit || y > kGeomLimit || y < -kGeomLimit)
        return Plot_TransformPoint(ps, p);
    Geom_StorePoint(p, static_cast<int32_t>(x), static_cast<int32_t>(y));
    return 0;
}

// The pending layer name given to the current layer, and the data-made flag set.
void Plot_NoteCreated(PlotState* ps, Workspace* w);
// Ends the pending outline as an area with the current area kind.
void Plot_FlushArea(PlotState* ps, Workspace* w, int32_t tag);
// Draws the vertex list as a 1-mil line (the list is taken).
void Plot_ThinLine(PlotState* ps, Workspace* w, SList* vertices, int32_t tag);
