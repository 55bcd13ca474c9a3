// The figure accessors over FILLEDFIGURE and PATHFIGURE forms, their geometry values, annotation
// figures and placement areas.
#include "tessel/rd_figure.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_query.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"
#include "tessel/rd_xfm.h"

namespace {

// Reads figures, the geometry inside them, annotation figures and areas, checking the form's type
// before its members are used. A figure accessor yields a reference to the geometry, which the
// caller passes on to the shape, outline and segment accessors. The qualifier travels along with
// those references, since it selects the transform for lengths such as path widths. Single
// references are returned in fixed slots of the reader, sets as new iterators, and measurements by
// value.
constexpr int32_t kSlotAnnoFigure = 3, kSlotAnnoLayer = 4, kSlotAreaFigure = 5, kSlotFilledGeometry = 95,
                  kSlotPathGeometry = 244;
constexpr int32_t kShapeSet = 1045, kSegmentSet = 1113, kAreaCompSet = 1008;

// Open and closed outlines are kept apart because the same number of entries makes a different
// number of segments, as RdFig_CountSegments shows.
const char* const kOpen[] = {"OPENSHAPE", "PATH"};
const char* const kClosed[] = {"POLYGON", "SHAPE"};

bool isAny(PiReader& r, const char* const (&types)[2], FdsValue v) {
    return RdRead_Is(r, types[0], v) || RdRead_Is(r, types[1], v);
}

bool isOutline(PiReader& r, FdsValue v) { return isAny(r, kOpen, v) || isAny(r, kClosed, v); }

// The geometry at a figure's first position; 0 when that is no geometry.
FdsValue geometryOf(PiReader& r, FdsValue figure, int32_t* status) {
    const FdsValue g = RdRead_Required(r, figure, 1, status);
    // A first entry that is present but is no shape gives 0 without an error status being set
    // here.
    return g && RdObj_IsShape(r, g) ? g : 0;
}

// The reference to a figure's geometry in an accessor's slot, after the type check.
ObjectRef* geometrySlot(PiReader& r, int32_t slotIndex, const char* type, const ObjectRef* fig, int32_t* status) {
    // Cleared before the type check, so a wrong reference or missing geometry returns an empty
    // slot.
    ObjectRef* slot = Iter_ResetRefSlot(r.query, slotIndex);
    if (RdForm_NotOfType(r, fig, type, status)) return slot;
    const FdsValue g = geometryOf(r, fig->object, status);
    if (g) *slot = RdRead_EntityRef(fig->qualifier, fig->object, g);
    return slot;
}

// The sum is formed in double, where a 32-bit coordinate plus half a width is exact and cannot
// wrap before it is rounded.
int32_t grownSide(int32_t v, int64_t by) { return RdGeom_Round(static_cast<double>(v) + static_cast<double>(by)); }

// The common gate of the area accessors: 0 means the check failed and the status is already set.
FdsValue area(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdForm_NotOfType(r, ref, "AREA", status) ? 0 : ref->object;
}

// Reads a number two levels down: the member form of the area, then the inner value within it.
int32_t areaNumber(PiReader& r, const ObjectRef* ref, const char* member, const char* inner, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    return a ? RdForm_Int(RdRead_Inner(r, a, member, inner, status)) : 0;
}

// The member's presence is the flag. A failed check also gives 0, so callers need the status to
// tell the two apart.
uint16_t areaFlag(PiReader& r, const ObjectRef* ref, const char* member, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    return a && RdRead_Attr(r, a, member, status) ? 1 : 0;
}

} // namespace

int32_t RdFig_GetFigureKind(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (Addr_CheckReference(r.query, fig, status)) return RD_KIND_NONE;
    if (RdRead_Is(r, "FILLEDFIGURE", fig->object)) return RD_FIG_FILLED;
    if (RdRead_Is(r, "PATHFIGURE", fig->object)) return RD_FIG_PATH;
    // A valid reference to some other form gives RD_KIND_NONE without PI_WRONG_TYPE, unlike
    // RdFig_GetShapeKind.
    return RD_KIND_NONE;
}

// Takes the extent of the geometry and, for a path, grows it by half the line width on all four
// sides. A filled figure gets width 0 and so returns its box unchanged.
RdBox RdFig_GetExtent(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (Addr_CheckReference(r.query, fig, status)) return {};
    const bool path = RdRead_Is(r, "PATHFIGURE", fig->object);
    if (!path && !RdRead_Is(r, "FILLEDFIGURE", fig->object)) return *status = PI_WRONG_TYPE, RdBox{};
    const FdsValue g = geometryOf(r, fig->object, status);
    if (!g) return {};
    RdBox box = RdGeom_Extent(r, RdRead_EntityRef(fig->qualifier, fig->object, g));
    const int32_t width = path ? RdForm_Int(RdRead_Inner(r, fig->object, "WIDTH", "DISTVAL", status)) : 0;
    // An inverted box stands for an empty extent and must not be grown: xmin 1 and xmax 0 grown by
    // 5 would become -4 to 5 and look real.
    if (width <= 0 || box.xmax < box.xmin) return box;
    // Has to come before RdXfm_Length, which converts the width using the transform set up in the
    // reader.
    RdXfm_SetForObject(r, fig->qualifier);
    // Halves upwards so that the box covers the full line: width 7 gives 4 and width 8 also gives
    // 4. The 64-bit type keeps the added 1 from overflowing at the largest width.
    const int64_t half = (static_cast<int64_t>(RdXfm_Length(r, width)) + 1) / 2;
    // With half at 4, a box from 0 to 100 becomes -4 to 104.
    return {grownSide(box.xmin, -half), grownSide(box.ymin, -half), grownSide(box.xmax, half), grownSide(box.ymax, half)};
}

ObjectRef* RdFig_GetFilledGeometry(PiReader& r, const ObjectRef* fig, int32_t* status) {
    return geometrySlot(r, kSlotFilledGeometry, "FILLEDFIGURE", fig, status);
}

uint16_t RdFig_CountCutouts(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (RdForm_NotOfType(r, fig, "FILLEDFIGURE", status)) return 0;
    return RdRead_Count(r, RdRead_Attr(r, fig->object, "CUTOUT", status), nullptr, status);
}

IterNode* RdFig_GetCutouts(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (RdForm_NotOfType(r, fig, "FILLEDFIGURE", status)) return nullptr;
    const FdsValue cutout = RdRead_Attr(r, fig->object, "CUTOUT", status);
    // A figure without CUTOUT returns null with PI_ABSENT, so callers must be ready for a null
    // iterator on a valid figure.
    if (!cutout) return *status = PI_ABSENT, nullptr;
    return Addr_NewIterator(r.query, kShapeSet, cutout, fig->qualifier);
}

int32_t RdFig_GetFillType(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (RdForm_NotOfType(r, fig, "FILLEDFIGURE", status)) return RD_FILL_NONE;
    const FdsValue fill = RdRead_Attr(r, fig->object, "FILLTYPE", status);
    // A missing FILLTYPE means solid, whereas a failed type check returns RD_FILL_NONE above.
    return fill ? Util_FillModeCode(RdRead_Attr(r, fill, "FLTYVAL", status)) : RD_FILL_SOLID;
}

ObjectRef* RdFig_GetPathGeometry(PiReader& r, const ObjectRef* fig, int32_t* status) {
    return geometrySlot(r, kSlotPathGeometry, "PATHFIGURE", fig, status);
}

int32_t RdFig_GetPathWidth(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (RdForm_NotOfType(r, fig, "PATHFIGURE", status)) return 0;
    // The stored width is in the figure's own terms; the transform chosen by its qualifier then
    // turns it into the returned length, as in RdFig_GetExtent.
    const int32_t width = RdForm_Int(RdRead_Inner(r, fig->object, "WIDTH", "DISTVAL", status));
    RdXfm_SetForObject(r, fig->qualifier);
    return RdXfm_Length(r, width);
}

int32_t RdFig_GetLineStyle(PiReader& r, const ObjectRef* fig, int32_t* status) {
    if (RdForm_NotOfType(r, fig, "PATHFIGURE", status)) return RD_LINE_NONE;
    const FdsValue style = RdRead_Attr(r, fig->object, "LINESTYLE", status);
    // As with the fill, a path without LINESTYLE counts as solid.
    return style ? Util_LineStyleCode(RdRead_Attr(r, style, "LNSTVAL", status)) : RD_LINE_SOLID;
}

int32_t RdFig_GetShapeKind(PiReader& r, const ObjectRef* geom, int32_t* status) {
    if (Addr_CheckReference(r.query, geom, status)) return RD_KIND_NONE;
    if (RdRead_Is(r, "CIRCLE", geom->object)) return RD_SHAPE_CIRCLE;
    if (RdRead_Is(r, "RECTANGLE", geom->object)) return RD_SHAPE_RECTANGLE;
    // Four keywords, OPENSHAPE, PATH, POLYGON and SHAPE, share this one kind; RdFig_GetOutlineKind
    // tells open from closed.
    if (isOutline(r, geom->object)) return RD_SHAPE_OUTLINE;
    return *status = PI_WRONG_TYPE, RD_KIND_NONE;
}

RdBox RdFig_GetGeometryExtent(PiReader& r, const ObjectRef* geom, int32_t* status) {
    if (Addr_CheckReference(r.query, geom, status)) return {};
    // Accepts whatever RdObj_IsShape does, and returns the bare geometry's extent with no line
    // width added.
    if (!RdObj_IsShape(r, geom->object)) return *status = PI_WRONG_TYPE, RdBox{};
    return RdGeom_Extent(r, *geom);
}

RdRectGeom RdFig_GetRectangle(PiReader& r, const ObjectRef* geom, int32_t* status) {
    return RdForm_NotOfType(r, geom, "RECTANGLE", status) ? RdRectGeom{} : RdGeom_Rectangle(r, *geom);
}

RdCircleGeom RdFig_GetCircle(PiReader& r, const ObjectRef* geom, int32_t* status) {
    return RdForm_NotOfType(r, geom, "CIRCLE", status) ? RdCircleGeom{} : RdGeom_Circle(r, *geom);
}

int32_t RdFig_GetOutlineKind(PiReader& r, const ObjectRef* geom, int32_t* status) {
    if (Addr_CheckReference(r.query, geom, status)) return RD_KIND_NONE;
    if (isAny(r, kClosed, geom->object)) return RD_OUTLINE_CLOSED;
    if (isAny(r, kOpen, geom->object)) return RD_OUTLINE_OPEN;
    return *status = PI_WRONG_TYPE, RD_KIND_NONE;
}

int32_t RdFig_CountSegments(PiReader& r, const ObjectRef* geom, int32_t* status) {
    if (Addr_CheckReference(r.query, geom, status)) return 0;
    const bool open = isAny(r, kOpen, geom->object);
    if (!open && !isAny(r, kClosed, geom->object)) return *status = PI_WRONG_TYPE, 0;
    const int32_t count = RdRead_Count(r, geom->object, nullptr, status);
    // A closed outline has a segment back to its start, an open one does not: 4 entries make 4
    // segments when closed and 3 when open. The test on count keeps an empty open outline at 0
    // instead of -1.
    return open ? (count > 0 ? count - 1 : 0) : count;
}

IterNode* RdFig_GetSegments(PiReader& r, const ObjectRef* geom, int32_t* status) {
    if (Addr_CheckReference(r.query, geom, status)) return nullptr;
    if (!isOutline(r, geom->object)) return *status = PI_WRONG_TYPE, nullptr;
    // The outline is the container of the set, which is what RdFig_GetSegment later checks.
    return Addr_NewIterator(r.query, kSegmentSet, geom->object, geom->qualifier);
}

RdSegmentGeom RdFig_GetSegment(PiReader& r, const ObjectRef* seg, int32_t* status) {
    if (Addr_CheckReference(r.query, seg, status)) return {};
    // The container is tested, not the object, because a segment is recognised by the outline it
    // lies in.
    if (!isOutline(r, seg->container)) return *status = PI_WRONG_TYPE, RdSegmentGeom{};
    return RdGeom_Segment(r, *seg);
}

ObjectRef* RdAnnoFig_GetLayer(PiReader& r, const ObjectRef* fig, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotAnnoLayer);
    if (RdForm_NotOfType(r, fig, "ANNOFIG", status)) return slot;
    // The layer name sits in LYNMRF inside LAYERREF. Without it the slot stays cleared.
    const FdsValue name = RdRead_Inner(r, fig->object, "LAYERREF", "LYNMRF", status);
    if (name) *slot = Addr_FindLayer(r.query, name);
    return slot;
}

ObjectRef* RdAnnoFig_GetFigure(PiReader& r, const ObjectRef* fig, int32_t* status) {
    // The slot is reset here by hand because RdRead_HeldFigure, which is given the same slot, is
    // not reached.
    if (RdForm_NotOfType(r, fig, "ANNOFIG", status)) return Iter_ResetRefSlot(r.query, kSlotAnnoFigure);
    return RdRead_HeldFigure(r, kSlotAnnoFigure, fig->object, RdRead_Required(r, fig->object, 3, status));
}

ObjectRef* RdArea_GetFigure(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    // Runs even when the area check fails, passing 0 for both area and figure, so the empty result
    // is left to RdRead_HeldFigure.
    return RdRead_HeldFigure(r, kSlotAreaFigure, a, a ? RdRead_Attr(r, a, "FILLEDFIGURE", status) : 0);
}

int32_t RdArea_GetSide(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    return a ? Util_AreaSideCode(RdRead_Inner(r, a, "AREASIDE", "ASVAL", status)) : RD_AREA_SIDE_NONE;
}

int32_t RdArea_GetWeight(PiReader& r, const ObjectRef* a, int32_t* s) { return areaNumber(r, a, "AREAWEIGHT", "ARWTVAL", s); }
// Minimum and maximum come from the same AREAHEIGHTS member and differ in the inner value read.
int32_t RdArea_GetMinHeight(PiReader& r, const ObjectRef* a, int32_t* s) { return areaNumber(r, a, "AREAHEIGHTS", "ARHTMIN", s); }
int32_t RdArea_GetMaxHeight(PiReader& r, const ObjectRef* a, int32_t* s) { return areaNumber(r, a, "AREAHEIGHTS", "ARHTMAX", s); }
uint16_t RdArea_IsFixed(PiReader& r, const ObjectRef* a, int32_t* s) { return areaFlag(r, a, "FIXED", s); }
uint16_t RdArea_IsKeepIn(PiReader& r, const ObjectRef* a, int32_t* s) { return areaFlag(r, a, "KEEPIN", s); }
uint16_t RdArea_IsSealed(PiReader& r, const ObjectRef* a, int32_t* s) { return areaFlag(r, a, "SEALED", s); }
uint16_t RdArea_IsTextHidden(PiReader& r, const ObjectRef* a, int32_t* s) { return areaFlag(r, a, "HIDETEXT", s); }

uint16_t RdArea_CountComps(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    // Counts the COMPREF entries of AREACOMPS, not its whole content.
    return a ? RdRead_Count(r, RdRead_Attr(r, a, "AREACOMPS", status), "COMPREF", status) : 0;
}

IterNode* RdArea_GetComps(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue a = area(r, ref, status);
    const FdsValue comps = a ? RdRead_Attr(r, a, "AREACOMPS", status) : 0;
    // The set is given qualifier 0, not that of the area reference. An area without AREACOMPS
    // yields null, as does a failed check.
    return comps ? Addr_NewIterator(r.query, kAreaCompSet, comps, 0) : nullptr;
}
