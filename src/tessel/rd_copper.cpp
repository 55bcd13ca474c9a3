// The copper shape, hatch and plane accessors.
#include "tessel/rd_copper.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"

namespace {

constexpr int32_t kSlotHatchPartial = 52, kSlotHatchSignal = 53, kSlotCopperFigure = 54, kSlotCopperLayer = 55,
                  kSlotCopperPartial = 56, kSlotCopperSignal = 57, kSlotHatchLayer = 100, kSlotBoundary = 101,
                  kSlotIsland = 102, kSlotPlaneFigure = 245, kSlotPlaneLayer = 246, kSlotPlaneSignal = 247;
constexpr int32_t kFigureSet = 1041, kHatchLineSet = 1048, kIslandSet = 1049, kCrossoverSet = 1143;
constexpr int32_t kQuarterTurn = 90, kFullTurn = 360;

const char* const kHatches[] = {"ANNOHATCH", "COPHATCH"};

FdsValue checked(PiReader& r, const ObjectRef* ref, const char* type, int32_t* status) {
    return RdForm_NotOfType(r, ref, type, status) ? 0 : ref->object;
}

FdsValue hatch(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdRead_NotOneOf(r, ref, kHatches, 2, status) ? 0 : ref->object;
}

using Resolver = ObjectRef (*)(AddrQuery&, FdsValue);

// The object a form's reference member names, in the accessor's slot.
ObjectRef* namedSlot(PiReader& r, int32_t slotIndex, FdsValue form, const char* member, const char* inner,
                     Resolver find, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, slotIndex);
    const FdsValue name = form ? RdRead_Inner(r, form, member, inner, status) : 0;
    if (name) *slot = find(r.query, name);
    return slot;
}

ObjectRef* signalSlot(PiReader& r, int32_t slotIndex, FdsValue form, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, slotIndex);
    const FdsValue signalRef = form ? RdRead_Attr(r, form, "SIGNALREF", status) : 0;
    if (signalRef) *slot = Addr_SignalOfSignalRef(r.query, signalRef);
    return slot;
}

uint16_t present(PiReader& r, FdsValue form, const char* member, int32_t* status) {
    return form && RdRead_Attr(r, form, member, status) ? 1 : 0;
}

int32_t distance(PiReader& r, FdsValue form, const char* member, int32_t* status) {
    return form ? RdForm_Int(RdRead_Inner(r, form, member, "DISTVAL", status)) : 0;
}

IterNode* listOf(PiReader& r, int32_t set, FdsValue owner, uint32_t placing) {
    return owner ? Addr_NewIterator(r.query, set, owner, placing) : nullptr;
}

// A copper hatch's HATCH (selector nonzero) or XHATCH.
FdsValue lines(PiReader& r, const ObjectRef* ref, int16_t selector, int32_t* status) {
    const FdsValue h = checked(r, ref, "COPHATCH", status);
    return h ? RdRead_Attr(r, h, selector ? "HATCH" : "XHATCH", status) : 0;
}

FdsValue evaluatedCopper(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue p = checked(r, ref, "PLANE", status);
    if (!p) return 0;
    if (!r.dataset[PI_DS_PP_EVAL - PI_DS_ARCHIVE]) return *status = PI_NOT_IN_DATASET, 0;
    return RdRead_Attr(r, p, "PPCOPPER", status);
}

uint16_t figureCount(PiReader& r, FdsValue form, int32_t* status) {
    if (!form) return 0;
    return static_cast<uint16_t>(RdRead_Count(r, form, "FILLEDFIGURE", status) + RdRead_Count(r, form, "PATHFIGURE", status));
}

RdPoint pointOf(PiReader& r, const ObjectRef* line, const char* member, int32_t* status) {
    const FdsValue l = checked(r, line, "HLINE", status);
    return l ? RdForm_Point(RdRead_Attr(r, l, member, status)) : RdPoint{};
}

} // namespace

ObjectRef* RdCopper_GetSignal(PiReader& r, const ObjectRef* c, int32_t* s) {
    return signalSlot(r, kSlotCopperSignal, checked(r, c, "COPPER", s), s);
}

ObjectRef* RdCopper_GetFigure(PiReader& r, const ObjectRef* c, int32_t* s) {
    const FdsValue copper = checked(r, c, "COPPER", s);
    return RdRead_HeldFigure(r, kSlotCopperFigure, copper, copper ? RdRead_Required(r, copper, 3, s) : 0);
}

ObjectRef* RdCopper_GetLayer(PiReader& r, const ObjectRef* c, int32_t* s) {
    return namedSlot(r, kSlotCopperLayer, checked(r, c, "COPPER", s), "LAYERREF", "LYNMRF", Addr_FindLayer, s);
}

uint16_t RdCopper_IsFixed(PiReader& r, const ObjectRef* c, int32_t* s) { return present(r, checked(r, c, "COPPER", s), "FIXED", s); }

ObjectRef* RdCopper_GetPartialPlane(PiReader& r, const ObjectRef* c, int32_t* s) {
    return namedSlot(r, kSlotCopperPartial, checked(r, c, "COPPER", s), "PARTIALPPREF", "PPPNMRF", Addr_FindPartialPp, s);
}

uint16_t RdCopper_CountCrossovers(PiReader& r, const ObjectRef* c, int32_t* s) {
    return RdRead_Count(r, checked(r, c, "COPPER", s), "XOVERDIELREF", s);
}

IterNode* RdCopper_GetCrossovers(PiReader& r, const ObjectRef* c, int32_t* s) {
    return listOf(r, kCrossoverSet, checked(r, c, "COPPER", s), 0);
}

ObjectRef* RdHatch_GetLayer(PiReader& r, const ObjectRef* h, int32_t* s) {
    return namedSlot(r, kSlotHatchLayer, hatch(r, h, s), "LAYERREF", "LYNMRF", Addr_FindLayer, s);
}

ObjectRef* RdHatch_GetBoundary(PiReader& r, const ObjectRef* h, int32_t* s) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotBoundary);
    const FdsValue form = hatch(r, h, s);
    const FdsValue boundary = form ? RdRead_Attr(r, form, "BOUNDARY", s) : 0;
    const FdsValue geometry = boundary ? RdRead_Required(r, boundary, 1, s) : 0;
    if (geometry) *slot = RdRead_EntityRef(form, boundary, geometry);
    return slot;
}

RdPoint RdHatch_GetPosition(PiReader& r, const ObjectRef* h, int32_t* s) {
    const FdsValue form = hatch(r, h, s);
    return form ? RdForm_Point(RdRead_Inner(r, form, "POSITION", "POSNVAL", s)) : RdPoint{};
}

int32_t RdHatch_GetPitch(PiReader& r, const ObjectRef* h, int32_t* s) { return distance(r, hatch(r, h, s), "PITCH", s); }

int32_t RdHatch_GetOrientation(PiReader& r, const ObjectRef* h, int32_t* s) {
    const FdsValue form = hatch(r, h, s);
    return form ? RdForm_Int(RdRead_Inner(r, form, "ORIENTATION", "ORVAL", s)) : 0;
}

int32_t RdHatch_GetWidth(PiReader& r, const ObjectRef* h, int32_t* s) { return distance(r, hatch(r, h, s), "WIDTH", s); }

uint16_t RdHatch_CountIslands(PiReader& r, const ObjectRef* h, int32_t* s) {
    const FdsValue form = hatch(r, h, s);
    return form ? RdRead_Count(r, RdRead_Attr(r, form, "BOUNDARY", s), "ISLAND", s) : 0;
}

IterNode* RdHatch_GetIslands(PiReader& r, const ObjectRef* h, int32_t* s) {
    const FdsValue form = hatch(r, h, s);
    return form ? listOf(r, kIslandSet, RdRead_Attr(r, form, "BOUNDARY", s), form) : nullptr;
}

ObjectRef* RdIsland_GetGeometry(PiReader& r, const ObjectRef* island, int32_t* s) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotIsland);
    const FdsValue form = checked(r, island, "ISLAND", s);
    const FdsValue geometry = form ? RdRead_Required(r, form, 1, s) : 0;
    if (geometry) *slot = RdRead_EntityRef(island->qualifier, form, geometry);
    return slot;
}

uint16_t RdCopHatch_IsCrossHatched(PiReader& r, const ObjectRef* h, int32_t* s) {
    return present(r, checked(r, h, "COPHATCH", s), "XHATCH", s);
}

ObjectRef* RdCopHatch_GetSignal(PiReader& r, const ObjectRef* h, int32_t* s) {
    return signalSlot(r, kSlotHatchSignal, checked(r, h, "COPHATCH", s), s);
}

uint16_t RdCopHatch_IsFixed(PiReader& r, const ObjectRef* h, int32_t* s) { return present(r, checked(r, h, "COPHATCH", s), "FIXED", s); }

int32_t RdCopHatch_GetBoundaryWidth(PiReader& r, const ObjectRef* h, int32_t* s) {
    return distance(r, checked(r, h, "COPHATCH", s), "BOUNDWIDTH", s);
}

int32_t RdCopHatch_GetCrossOrientation(PiReader& r, const ObjectRef* h, int32_t* s) {
    const FdsValue form = checked(r, h, "COPHATCH", s);
    if (!form) return 0;
    const int32_t orientation = RdForm_Int(RdRead_Inner(r, form, "ORIENTATION", "ORVAL", s));
    if (!RdRead_Attr(r, form, "XHATCH", s)) return orientation;
    const int64_t turned = (static_cast<int64_t>(orientation) + kQuarterTurn) % kFullTurn;
    return static_cast<int32_t>(turned < 0 ? turned + kFullTurn : turned);
}

uint16_t RdCopHatch_CountLines(PiReader& r, const ObjectRef* h, int16_t selector, int32_t* s) {
    return RdRead_Count(r, lines(r, h, selector, s), "HLINE", s);
}

IterNode* RdCopHatch_GetLines(PiReader& r, const ObjectRef* h, int16_t selector, int32_t* s) {
    const FdsValue form = lines(r, h, selector, s);
    return form ? listOf(r, kHatchLineSet, form, h->object) : nullptr;
}

ObjectRef* RdCopHatch_GetPartialPlane(PiReader& r, const ObjectRef* h, int32_t* s) {
    return namedSlot(r, kSlotHatchPartial, checked(r, h, "COPHATCH", s), "PARTIALPPREF", "PPPNMRF", Addr_FindPartialPp, s);
}

uint16_t RdCopHatch_CountCrossovers(PiReader& r, const ObjectRef* h, int32_t* s) {
    return RdRead_Count(r, checked(r, h, "COPHATCH", s), "XOVERDIELREF", s);
}

IterNode* RdCopHatch_GetCrossovers(PiReader& r, const ObjectRef* h, int32_t* s) {
    return listOf(r, kCrossoverSet, checked(r, h, "COPHATCH", s), 0);
}

RdPoint RdHatchLine_GetStart(PiReader& r, const ObjectRef* l, int32_t* s) { return pointOf(r, l, "HLSTVAL", s); }
RdPoint RdHatchLine_GetEnd(PiReader& r, const ObjectRef* l, int32_t* s) { return pointOf(r, l, "HLENVAL", s); }

ObjectRef* RdPlane_GetFigure(PiReader& r, const ObjectRef* p, int32_t* s) {
    const FdsValue plane = checked(r, p, "PLANE", s);
    return RdRead_HeldFigure(r, kSlotPlaneFigure, plane, plane ? RdRead_Attr(r, plane, "FILLEDFIGURE", s) : 0);
}

ObjectRef* RdPlane_GetSignal(PiReader& r, const ObjectRef* p, int32_t* s) {
    return signalSlot(r, kSlotPlaneSignal, checked(r, p, "PLANE", s), s);
}

ObjectRef* RdPlane_GetLayer(PiReader& r, const ObjectRef* p, int32_t* s) {
    return namedSlot(r, kSlotPlaneLayer, checked(r, p, "PLANE", s), "LAYERREF", "LYNMRF", Addr_FindLayer, s);
}

int32_t RdPlane_GetType(PiReader& r, const ObjectRef* p, int32_t* s) {
    const FdsValue plane = checked(r, p, "PLANE", s);
    return plane ? Util_PlaneTypeCode(RdRead_Inner(r, plane, "PLANETYPE", "PLTYVAL", s)) : RD_PLANE_NONE;
}

uint16_t RdPlane_CountCopper(PiReader& r, const ObjectRef* p, int32_t* s) { return figureCount(r, evaluatedCopper(r, p, s), s); }

IterNode* RdPlane_GetCopper(PiReader& r, const ObjectRef* p, int32_t* s) {
    const FdsValue copper = evaluatedCopper(r, p, s);
    return copper ? listOf(r, kFigureSet, copper, p->object) : nullptr;
}
