// The pad taper and bond pad accessors.
#include "tessel/rd_taper.h"

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_padcode.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

// Answers questions about pad tapers and bond pads by checking the reference's form and then
// reading one sub-form of it. The checks give 0 on failure, and that 0 runs through the nested
// calls to an empty result, while status keeps the reason. Isolations and pad lists pass a second
// gate, the data set flags. Layers, pad codes and pads are found by lookup from the stored entry
// and returned in a slot that is cleared first. The enum gives each bond pad accessor its own
// slot: 13 and 14, then 16 to 19, as the numbering restarts at S_PAD_ON_LAYER.
enum BondSlot : int32_t { S_BOTTOM = 13, S_TOP, S_PAD_ON_LAYER = 16, S_PAD_CODE, S_PAD_LIST, S_COMP_PIN };
constexpr int32_t kSlotTaperLayer = 151, kFigureKind = 1041, kIsolationKind = 1103;

FdsValue taperOf(PiReader& r, const ObjectRef* taper, int32_t* status) {
    return RdForm_NotOfType(r, taper, "PADTAPER", status) ? 0 : taper->object;
}

FdsValue bondOf(PiReader& r, const ObjectRef* bond, int32_t* status) {
    return RdForm_NotOfType(r, bond, "BONDPAD", status) ? 0 : bond->object;
}

// The taper after the check when the data set lists ROUTE_ISO; else 0 with status 2.
FdsValue isolated(PiReader& r, const ObjectRef* taper, int32_t* status) {
    const FdsValue t = taperOf(r, taper, status);
    // The flags are stored from PI_DS_ARCHIVE on, hence the subtraction. The form check comes
    // first, so a reference of the wrong type reports that and not the missing data set.
    if (t && !r.dataset[PI_DS_ROUTE_ISO - PI_DS_ARCHIVE]) return *status = PI_NOT_IN_DATASET, 0;
    return t;
}

// The bond pad after the check when the data set lists PAD_EVAL; else 0 with status 2.
FdsValue evaluated(PiReader& r, const ObjectRef* bond, int32_t* status) {
    const FdsValue b = bondOf(r, bond, status);
    if (b && !r.dataset[PI_DS_PAD_EVAL - PI_DS_ARCHIVE]) return *status = PI_NOT_IN_DATASET, 0;
    return b;
}

// A nonzero result of Util_CountMembers is a failure and counts as 0, whatever it left in n. A
// form of 0 is answered before the type name is looked up.
uint16_t members(PiReader& r, FdsValue form, const char* type) {
    uint16_t n = 0;
    return form && !Util_CountMembers(r.session, form, RdForm_TypeCode(r, type), &n) ? n : 0;
}

// LAYERRANGE holds the top layer as entry 0 and the bottom layer as entry 1; at picks one of them.
// Without a range the slot stays cleared.
ObjectRef* rangeLayer(PiReader& r, const ObjectRef* bond, int32_t slot, uint16_t at, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, slot);
    const FdsValue range = RdForm_Sub(bondOf(r, bond, status), "LAYERRANGE");
    if (range) *ref = Addr_FindLayer(r.query, RdForm_Entity(range, at));
    return ref;
}

} // namespace

ObjectRef* RdPadTaper_GetLayer(PiReader& r, const ObjectRef* taper, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, kSlotTaperLayer);
    const FdsValue layer = RdForm_Sub(taperOf(r, taper, status), "LAYERREF");
    if (layer) *ref = Addr_FindLayer(r.query, RdForm_Entity(layer, 0));
    return ref;
}

uint16_t RdPadTaper_IsFixed(PiReader& r, const ObjectRef* taper, int32_t* status) {
    return RdForm_Sub(taperOf(r, taper, status), "FIXED") ? 1 : 0;
}

uint16_t RdPadTaper_CountFigures(PiReader& r, const ObjectRef* taper, int32_t* status) {
    const FdsValue t = taperOf(r, taper, status);
    // The two figure forms are counted one after the other: 2 filled figures and 1 path figure
    // give 3. A failed check adds 0 and 0.
    return static_cast<uint16_t>(members(r, t, "FILLEDFIGURE") + members(r, t, "PATHFIGURE"));
}

IterNode* RdPadTaper_GetFigureSet(PiReader& r, const ObjectRef* taper, int32_t* status) {
    const FdsValue t = taperOf(r, taper, status);
    return t ? Addr_NewIterator(r.query, kFigureKind, t, t) : nullptr;
}

uint16_t RdPadTaper_CountIsolations(PiReader& r, const ObjectRef* taper, int32_t* status) {
    return members(r, isolated(r, taper, status), "PPISOLATE");
}

IterNode* RdPadTaper_GetIsolationSet(PiReader& r, const ObjectRef* taper, int32_t* status) {
    const FdsValue t = isolated(r, taper, status);
    // Unlike the figures, which get the taper twice, the isolations get the taper's container as
    // their last argument.
    return t ? Addr_NewIterator(r.query, kIsolationKind, t, taper->container) : nullptr;
}

RdPoint RdBondPad_GetPosition(PiReader& r, const ObjectRef* bond, int32_t* status) {
    const FdsValue point = RdForm_Entity(RdForm_Sub(bondOf(r, bond, status), "POSITION"), 0);
    RdPoint p;
    // The kind is tested before the coordinates are read; with no POSITION, or an entry of another
    // kind, p keeps its default value.
    if (point && FdsKindOf(point) == FDS_POINT) FDSpointGetValue(point, &p.x, &p.y);
    return p;
}

int32_t RdBondPad_GetOrientation(PiReader& r, const ObjectRef* bond, int32_t* status) {
    return RdForm_IntAt(RdForm_Sub(bondOf(r, bond, status), "ORIENTATION"), 0);
}

uint16_t RdBondPad_IsFixed(PiReader& r, const ObjectRef* bond, int32_t* status) {
    return RdForm_Sub(bondOf(r, bond, status), "FIXED") ? 1 : 0;
}

// Sets status to OK on entry, wiping an earlier code. Callers that need the form check must
// therefore run it first and return on failure, as the two accessors below do. A null bond gives
// an empty reference.
ObjectRef RdBondPad_FindPadCode(PiReader& r, const ObjectRef* bond, int32_t* status) {
    *status = PI_OK;
    const FdsValue code = bond ? RdForm_Sub(bond->object, "PADCODEREF") : 0;
    return code ? Addr_FindPadCode(r.query, RdForm_Entity(code, 0)) : ObjectRef{};
}

ObjectRef RdBondPad_FindPadCode2(PiReader& r, const ObjectRef* b, int32_t* s) { return RdBondPad_FindPadCode(r, b, s); }

ObjectRef* RdBondPad_GetPadCode(PiReader& r, const ObjectRef* bond, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_PAD_CODE);
    if (!bondOf(r, bond, status)) return ref;
    *ref = RdBondPad_FindPadCode(r, bond, status);
    // Must follow the assignment, which replaces the whole reference. It is also set when no pad
    // code was found, so a miss shows in object, not in qualifier.
    ref->qualifier = bond->object;
    return ref;
}

ObjectRef* RdBondPad_GetPadOnLayer(PiReader& r, const ObjectRef* bond, const ObjectRef* layer, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_PAD_ON_LAYER);
    // The bond pad is checked before the layer, and the first failure ends the call, so status
    // speaks of the bond pad when both are wrong.
    if (!bondOf(r, bond, status) || RdForm_NotOfType(r, layer, "LAYER", status)) return ref;
    *ref = Util_FindStackPad(r.query, RdBondPad_FindPadCode(r, bond, status), RD_SIDE_TOP, *layer);
    // As for the pad code, the bond pad is entered even when the stack has no pad on the layer.
    ref->qualifier = bond->object;
    return ref;
}

ObjectRef* RdBondPad_GetTopLayer(PiReader& r, const ObjectRef* b, int32_t* s) { return rangeLayer(r, b, S_TOP, 0, s); }
ObjectRef* RdBondPad_GetBottomLayer(PiReader& r, const ObjectRef* b, int32_t* s) { return rangeLayer(r, b, S_BOTTOM, 1, s); }

ObjectRef* RdBondPad_GetCompPin(PiReader& r, const ObjectRef* bond, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_COMP_PIN);
    const FdsValue pinRef = RdForm_Sub(bondOf(r, bond, status), "COMPPINREF");
    // The resolver takes a reference, so the COMPPINREF is wrapped in one with the bond pad as its
    // container.
    if (pinRef) *ref = Addr_ResolveCompPinRef(r.query, ObjectRef{0, bond->object, pinRef, 0});
    return ref;
}

uint16_t RdBondPad_HasPadList(PiReader& r, const ObjectRef* bond, int32_t* status) {
    return RdForm_Sub(evaluated(r, bond, status), "PADLISTREF") ? 1 : 0;
}

ObjectRef* RdBondPad_GetPadList(PiReader& r, const ObjectRef* bond, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_PAD_LIST);
    const FdsValue listRef = RdForm_Sub(evaluated(r, bond, status), "PADLISTREF");
    if (!listRef) return ref;
    *ref = Addr_FindPadList(r.query, RdForm_Entity(listRef, 0));
    // The qualifier here is the PADLISTREF form, not the bond pad as for pad codes and pads.
    ref->qualifier = listRef;
    return ref;
}
