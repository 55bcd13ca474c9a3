// The via and test point accessors; the two forms differ only in their type and result slots.
#include "tessel/rd_via.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"
#include "tessel/rd_padcode.h"

namespace {

constexpr int32_t kSideTop = 12002;

// A placed object of a net and its result slots.
struct Placed {
    const char* type;
    int32_t padCode, padOnLayer, topLayer, bottomLayer, padList;
};
constexpr Placed kVia{"VIA", 169, 170, 171, 172, 173};
constexpr Placed kTestpt{"TESTPT", 174, 175, 176, 177, 178};
constexpr int32_t kSlotTestptNet = 179, kSlotBondPadNet = 180;

bool notPlaced(PiReader& r, const Placed& p, const ObjectRef* ref, int32_t* status) {
    return RdForm_NotOfType(r, ref, p.type, status);
}

RdPoint positionOf(PiReader& r, const Placed& p, const ObjectRef* ref, int32_t* status) {
    RdPoint at;
    if (notPlaced(r, p, ref, status)) return at;
    const FdsValue point = RdForm_Entity(RdForm_Sub(ref->object, "POSITION"), 0);
    if (point && FdsKindOf(point) == FDS_POINT) Util_PointValue(point, &at.x, &at.y);
    return at;
}

uint16_t marker(PiReader& r, const Placed& p, const ObjectRef* ref, const char* keyword, int32_t* status) {
    if (notPlaced(r, p, ref, status)) return 0;
    return RdForm_Sub(ref->object, keyword) ? 1 : 0;
}

ObjectRef padCodeOf(PiReader& r, const ObjectRef& placed) {
    const FdsValue padCodeRef = RdForm_Sub(placed.object, "PADCODEREF");
    ObjectRef code = padCodeRef ? Addr_FindPadCode(r.query, RdForm_Entity(padCodeRef, 0)) : ObjectRef{};
    code.qualifier = placed.object;
    return code;
}

ObjectRef* padCode(PiReader& r, const Placed& p, const ObjectRef* ref, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, p.padCode);
    if (!notPlaced(r, p, ref, status)) *result = padCodeOf(r, *ref);
    return result;
}

ObjectRef* padOnLayer(PiReader& r, const Placed& p, const ObjectRef* ref, const ObjectRef* layer, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, p.padOnLayer);
    if (notPlaced(r, p, ref, status) || RdForm_NotOfType(r, layer, "LAYER", status)) return result;
    const ObjectRef code = padCodeOf(r, *ref);
    if (code.object) *result = Util_FindStackPad(r.query, code, kSideTop, *layer);
    result->qualifier = ref->object;
    return result;
}

// The layer named at a position of the LAYERRANGE: 0 the top, 1 the bottom.
ObjectRef* rangeLayer(PiReader& r, const Placed& p, int32_t slot, const ObjectRef* ref, uint16_t end, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, slot);
    if (notPlaced(r, p, ref, status)) return result;
    const FdsValue range = RdForm_Sub(ref->object, "LAYERRANGE");
    if (range) *result = Addr_FindLayer(r.query, RdForm_Entity(range, end));
    return result;
}

bool evaluated(PiReader& r, int32_t* status) {
    if (r.dataset[PI_DS_PAD_EVAL - PI_DS_ARCHIVE]) return true;
    *status = PI_NOT_IN_DATASET;
    return false;
}

uint16_t hasPadList(PiReader& r, const Placed& p, const ObjectRef* ref, int32_t* status) {
    if (notPlaced(r, p, ref, status) || !evaluated(r, status)) return 0;
    return RdForm_Sub(ref->object, "PADLISTREF") ? 1 : 0;
}

ObjectRef* padList(PiReader& r, const Placed& p, const ObjectRef* ref, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, p.padList);
    if (notPlaced(r, p, ref, status) || !evaluated(r, status)) return result;
    const FdsValue listRef = RdForm_Sub(ref->object, "PADLISTREF");
    if (!listRef) return result;
    *result = Addr_FindPadList(r.query, RdForm_Entity(listRef, 0));
    result->qualifier = listRef;
    return result;
}

ObjectRef* netOf(PiReader& r, int32_t slot, const char* type, const ObjectRef* ref, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, slot);
    if (!RdForm_NotOfType(r, ref, type, status)) *result = Addr_OwnerRef(r.query, *ref);
    return result;
}

} // namespace

#define RD_PLACED(prefix, p)                                                                                         \
    RdPoint prefix##_GetPosition(PiReader& r, const ObjectRef* o, int32_t* s) { return positionOf(r, p, o, s); }   \
    uint16_t prefix##_IsFixed(PiReader& r, const ObjectRef* o, int32_t* s) { return marker(r, p, o, "FIXED", s); } \
    ObjectRef* prefix##_GetPadCode(PiReader& r, const ObjectRef* o, int32_t* s) { return padCode(r, p, o, s); }    \
    ObjectRef* prefix##_GetPadOnLayer(PiReader& r, const ObjectRef* o, const ObjectRef* l, int32_t* s) {           \
        return padOnLayer(r, p, o, l, s);                                                                            \
    }                                                                                                                \
    ObjectRef* prefix##_GetTopLayer(PiReader& r, const ObjectRef* o, int32_t* s) {                                 \
        return rangeLayer(r, p, p.topLayer, o, 0, s);                                                                \
    }                                                                                                                \
    ObjectRef* prefix##_GetBottomLayer(PiReader& r, const ObjectRef* o, int32_t* s) {                              \
        return rangeLayer(r, p, p.bottomLayer, o, 1, s);                                                             \
    }                                                                                                                \
    uint16_t prefix##_HasPadList(PiReader& r, const ObjectRef* o, int32_t* s) { return hasPadList(r, p, o, s); }   \
    ObjectRef* prefix##_GetPadList(PiReader& r, const ObjectRef* o, int32_t* s) { return padList(r, p, o, s); }    \
    ObjectRef prefix##_FindPadCode(PiReader& r, const ObjectRef& o) { return padCodeOf(r, o); }
RD_PLACED(RdVia, kVia)
RD_PLACED(RdTestpoint, kTestpt)
#undef RD_PLACED

uint16_t RdVia_IsDropVia(PiReader& r, const ObjectRef* via, int32_t* s) { return marker(r, kVia, via, "DROPVIA", s); }

int32_t RdTestpoint_GetTestSide(PiReader& r, const ObjectRef* testpt, int32_t* status) {
    if (notPlaced(r, kTestpt, testpt, status)) return RD_TEST_NONE;
    return Util_TestSideCode(RdForm_Entity(RdForm_Sub(testpt->object, "TESTSIDE"), 0));
}

ObjectRef* RdTestpoint_GetNet(PiReader& r, const ObjectRef* t, int32_t* s) { return netOf(r, kSlotTestptNet, "TESTPT", t, s); }
ObjectRef* RdBondPad_GetNet(PiReader& r, const ObjectRef* b, int32_t* s) { return netOf(r, kSlotBondPadNet, "BONDPAD", b, s); }
