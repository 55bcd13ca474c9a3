#pragma once
// The polygon helpers of the Add commands: orientation, the crossing check of a new outline, the
// POLYGON made of an outline, the ellipse outline.
#include <cstdint>

#include "model/geom_types.h"

struct DrawAttr;
struct Item;
struct SList;
struct Workspace;

namespace add {

// Turns the outline to the orientation (1 clockwise, -1 counter-clockwise, as
// Item_OutlineOrientation tells them); 0 for an outline without area.
int orientOutline(SList* outline, int orientation);
// 1 when the closed outline makes a valid polygon of its own; a crossing outline is reported
// (149/4 with the crossing point) and answers 0. Nothing is recorded.
int outlineAcceptable(Workspace* w, const SList* outline);
// A POLYGON of the closed outline (taken over: freed when refused) with the attribute's layer, the
// filled bit, width 0 and aperture -1; null for an outline without area or one that crosses
// itself (reported).
Item* addPolygon(Workspace* w, SList* list, SList* outline, const DrawAttr* attr, int orientation, int enter);
// The ellipse outline about (0, 0): ceil(360 / |step|) points (width/2 cos t, height/2 sin t)
// truncated toward zero, t = 0, step, 2 step, ...; null for a zero width, height or step.
SList* ellipsePoints(int32_t width, int32_t height, int32_t step);
// A point of an outline drawn point by point: at step 0 the first point (step 1, rubber band 1
// from it; answers 1), else appended to the vertex list (ignored within a unit of the last, a
// straight continuation extended), the new edge drawn and rubber band 11 from the last point.
int outlinePoint(Workspace* w, GeomPoint p);
// The outline's rubber band again after a suspension: 11 from the last point with two or more
// vertices, else 1 from the first point while a first point is held.
void outlineRubberBand(Workspace* w);

} // namespace add
