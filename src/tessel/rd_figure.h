#pragma once
// The figure accessors: what kind of figure a reference holds, its geometry and holes, its fill,
// width and line style, the shape kind of a geometry, its outline walked segment by segment,
// rectangles and circles ready placed, extents, and the annotation figures and placement areas
// that hold figures. Geometry is placed through the transform of the reference's placing object
// (its qualifier). References come back in the accessor's own slot until its next call.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

enum RdFigureKind : int32_t { RD_FIG_FILLED = 5001, RD_FIG_PATH = 5002 };
enum RdShapeKind : int32_t { RD_SHAPE_CIRCLE = 5101, RD_SHAPE_OUTLINE = 5102, RD_SHAPE_RECTANGLE = 5103 };
enum RdOutlineKind : int32_t { RD_OUTLINE_CLOSED = 5201, RD_OUTLINE_OPEN = 5202 };
constexpr int32_t RD_FILL_NONE = 20000, RD_FILL_CLEAR = 20001, RD_FILL_SOLID = 20002;
constexpr int32_t RD_LINE_NONE = 38000, RD_LINE_SOLID = 38009;
constexpr int32_t RD_AREA_SIDE_NONE = 36000;

// Filled and path figures. A kind of 1000 is another form, without status.
int32_t RdFig_GetFigureKind(PiReader& r, const ObjectRef* fig, int32_t* status);
// A path figure grows by half its placed width, rounded up; a failed check is the zero box.
RdBox RdFig_GetExtent(PiReader& r, const ObjectRef* fig, int32_t* status);
ObjectRef* RdFig_GetFilledGeometry(PiReader& r, const ObjectRef* fig, int32_t* status);
uint16_t RdFig_CountCutouts(PiReader& r, const ObjectRef* fig, int32_t* status);
// No CUTOUT: status 1 and no iterator.
IterNode* RdFig_GetCutouts(PiReader& r, const ObjectRef* fig, int32_t* status);
int32_t RdFig_GetFillType(PiReader& r, const ObjectRef* fig, int32_t* status);
ObjectRef* RdFig_GetPathGeometry(PiReader& r, const ObjectRef* fig, int32_t* status);
int32_t RdFig_GetPathWidth(PiReader& r, const ObjectRef* fig, int32_t* status);
int32_t RdFig_GetLineStyle(PiReader& r, const ObjectRef* fig, int32_t* status);

// Geometry values: CIRCLE, RECTANGLE or an outline (OPENSHAPE, PATH, POLYGON, SHAPE).
int32_t RdFig_GetShapeKind(PiReader& r, const ObjectRef* geom, int32_t* status);
RdBox RdFig_GetGeometryExtent(PiReader& r, const ObjectRef* geom, int32_t* status);
RdRectGeom RdFig_GetRectangle(PiReader& r, const ObjectRef* geom, int32_t* status);
RdCircleGeom RdFig_GetCircle(PiReader& r, const ObjectRef* geom, int32_t* status);
int32_t RdFig_GetOutlineKind(PiReader& r, const ObjectRef* geom, int32_t* status);
int32_t RdFig_CountSegments(PiReader& r, const ObjectRef* geom, int32_t* status);
// Segments in outline order: an open outline's from 1, a closed one's from 0 (last vertex to first).
IterNode* RdFig_GetSegments(PiReader& r, const ObjectRef* geom, int32_t* status);
// A segment reference as the segment iterator gives it: its container is the outline.
RdSegmentGeom RdFig_GetSegment(PiReader& r, const ObjectRef* seg, int32_t* status);

// Annotation figures and placement areas.
ObjectRef* RdAnnoFig_GetLayer(PiReader& r, const ObjectRef* fig, int32_t* status);
ObjectRef* RdAnnoFig_GetFigure(PiReader& r, const ObjectRef* fig, int32_t* status);
ObjectRef* RdArea_GetFigure(PiReader& r, const ObjectRef* area, int32_t* status);
int32_t RdArea_GetSide(PiReader& r, const ObjectRef* area, int32_t* status);
int32_t RdArea_GetWeight(PiReader& r, const ObjectRef* area, int32_t* status);
int32_t RdArea_GetMinHeight(PiReader& r, const ObjectRef* area, int32_t* status);
int32_t RdArea_GetMaxHeight(PiReader& r, const ObjectRef* area, int32_t* status);
uint16_t RdArea_IsFixed(PiReader& r, const ObjectRef* area, int32_t* status);
uint16_t RdArea_IsKeepIn(PiReader& r, const ObjectRef* area, int32_t* status);
uint16_t RdArea_IsSealed(PiReader& r, const ObjectRef* area, int32_t* status);
uint16_t RdArea_IsTextHidden(PiReader& r, const ObjectRef* area, int32_t* status);
uint16_t RdArea_CountComps(PiReader& r, const ObjectRef* area, int32_t* status);
IterNode* RdArea_GetComps(PiReader& r, const ObjectRef* area, int32_t* status);
