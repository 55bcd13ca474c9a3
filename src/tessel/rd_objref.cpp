// Operations on object references, the kind of an object and the form-class tests.
#include <algorithm>
#include <cstring>

#include "tessel/rd_query.h"
#include "tessel/rdobj_tables.h"

namespace {

// Validates, compares, copies and classifies object references. A kind is found in two stages:
// values whose meaning depends on the enclosing form are settled from their owner, and the rest
// are looked up by keyword in a sorted table. The search for an owner of a given kind climbs the
// containers and asks the same classifier at each step. The form-class tests skip reference
// checking and only look the keyword up in a sorted set.
constexpr int32_t kOwnerOfKindSlot = 201;
constexpr int32_t kNetPinRefKind = 1069, kAreaCompRefKind = 1008, kVertexKind = 1113;
constexpr int32_t kLayerNameKind = 1056, kPlaneNameKind = 1099, kSymDataNameKind = 1122;

// Null for a null value and for values that are not forms, such as identifiers and points; the
// kind is tested first because only a form has a keyword.
const char* keywordOf(FdsValue v) { return v && FdsKindOf(v) == FDS_FORM ? FDSformGetKeywordPtr(v) : nullptr; }

bool keywordIs(FdsValue v, const char* keyword) {
    const char* k = keywordOf(v);
    return k && strcmp(k, keyword) == 0;
}

// The keywords must be in strcmp order. An entry out of order raises no error; the search just
// misses it or its neighbours.
bool inSorted(const char* const* keywords, int count, const char* k) {
    return std::binary_search(keywords, keywords + count, k, [](const char* a, const char* b) { return strcmp(a, b) < 0; });
}

// Binary search too, so the rows have to ascend by keyword in strcmp order.
int32_t tableKind(const char* keyword) {
    int count = 0;
    const RdObjKindRow* rows = RdObj_KindRows(&count);
    const RdObjKindRow* end = rows + count;
    const RdObjKindRow* at = std::lower_bound(rows, end, keyword, [](const RdObjKindRow& row, const char* k) {
        return strcmp(row.keyword, k) < 0;
    });
    // lower_bound gives the first row not below the keyword, which may be the end or a different
    // keyword, so equality still has to be tested.
    return at != end && strcmp(at->keyword, keyword) == 0 ? at->kind : RD_KIND_NONE;
}

// The kinds that depend on the form a value stands in; 0 when the value's own type decides.
int32_t ownedKind(PiReader& r, FdsValue v, FdsValue owner, int32_t* status) {
    const uint32_t k = FdsKindOf(v);
    if (k == FDS_IDENT) {
        // An identifier has no keyword of its own, so the list holding it decides: the same name
        // is a layer name in LAYERLIST and a plane name in PLANELIST.
        if (keywordIs(owner, "LAYERLIST") || keywordIs(owner, "AVOIDLAYERS")) return kLayerNameKind;
        if (keywordIs(owner, "PLANELIST")) return kPlaneNameKind;
        if (keywordIs(owner, "SYMDATAREF")) return kSymDataNameKind;
    } else if (k == FDS_POINT) {
        // A point outside a shape has no kind, but that is no failure of the question.
        return RdObj_IsShape(r, owner) ? kVertexKind : RD_KIND_NONE;
    } else if (keywordIs(v, "COMPPINREF")) {
        // Outside NETJOINS a COMPPINREF falls through to the wrong-type ending below and is not
        // looked up in the table.
        if (keywordIs(owner, "NETJOINS")) return kNetPinRefKind;
    } else if (keywordIs(v, "COMPREF")) {
        if (keywordIs(owner, "AREACOMPS")) return kAreaCompRefKind;
    } else {
        // Zero means undecided and sends RdObj_KindOf on to the keyword table.
        return 0;
    }
    *status = PI_WRONG_TYPE;
    // Reached by an identifier, COMPPINREF or COMPREF whose owner is none of the forms tested
    // above.
    return RD_KIND_NONE;
}

// A null reference, a value that is not a form or a class without a set is answered 0 with PI_OK:
// not belonging to a class is no error.
uint16_t inClass(const ObjectRef* ref, RdObjClass c, int32_t* status) {
    *status = PI_OK;
    const char* k = ref ? keywordOf(ref->object) : nullptr;
    const RdObjFormSet* set = RdObj_FormSet(c);
    return k && set && inSorted(set->keywords, set->count, k) ? 1 : 0;
}

// A linear search, because the caller's kinds may come in any order.
bool inKinds(int32_t kind, const int32_t* kinds, int n) { return std::find(kinds, kinds + n, kind) != kinds + n; }

} // namespace

uint16_t Pi_IsValidObject(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const uint16_t failed = Addr_CheckReference(r.query, ref, status);
    *status = PI_OK;
    // An invalid reference is the answer here, not a failure, so the status from the check has
    // been overwritten with PI_OK.
    return failed ? 0 : 1;
}

uint16_t Pi_IsNullObject(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return Pi_IsValidObject(r, ref, status) ? 0 : 1;
}

// If either reference fails its check, the particular status is replaced by PI_NO_OBJECT. A 0
// therefore means different objects only when the status is good.
uint16_t Pi_SameObject(PiReader& r, const ObjectRef* a, const ObjectRef* b, int32_t* status) {
    if (Addr_CheckReference(r.query, a, status) || Addr_CheckReference(r.query, b, status)) {
        *status = PI_NO_OBJECT;
        return 0;
    }
    // Only the object counts: one pad code reached through two pins, with different qualifiers, is
    // still the same object.
    return a->object == b->object ? 1 : 0;
}

FdsValue Pi_GetObjectValue(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return Addr_CheckReference(r.query, ref, status) ? 0 : ref->object;
}

// The container goes along as the owner because identifiers and points cannot be asked for theirs.
// A null or empty reference has no kind, but that is not an error.
int32_t Pi_GetObjectKind(PiReader& r, const ObjectRef* ref, int32_t* status) {
    *status = PI_OK;
    if (!ref || !ref->object) return RD_KIND_NONE;
    return RdObj_KindOf(r, ref->object, ref->container, status);
}

// Changes the caller's reference in place. The return value is that of the check, 0 on success.
int32_t Pi_ClearOuter(PiReader& r, ObjectRef* ref, int32_t* status) {
    const uint16_t failed = Addr_CheckReference(r.query, ref, status);
    if (!failed) ref->qualifier = 0;
    return failed;
}

// Makes a separate reference that does not share the accessors' reused slots. keepContainer
// governs only the qualifier; the container is copied either way.
ObjectRef* Pi_KeepObject(PiReader& r, const ObjectRef* ref, uint16_t keepContainer, int32_t* status) {
    if (Addr_CheckReference(r.query, ref, status)) return nullptr;
    return Iter_NewRef(r.query, keepContainer ? ref->qualifier : 0, ref->container, ref->object, ref->index);
}

int32_t Pi_ReleaseObject(PiReader& r, ObjectRef* kept, int32_t* status) {
    const uint16_t failed = Addr_CheckReference(r.query, kept, status);
    if (failed) return failed;
    if (Iter_FreeRef(r.query, kept)) return 1;
    *status = PI_NO_OBJECT;
    return 0;
}

int32_t RdObj_KindOf(PiReader& r, FdsValue v, FdsValue ownerHint, int32_t* status) {
    if (!v) {
        *status = PI_WRONG_TYPE;
        return RD_KIND_NONE;
    }
    // Only a form can be asked for its owner. An identifier without a hint gets owner 0 and ends
    // as PI_WRONG_TYPE.
    const FdsValue owner = ownerHint ? ownerHint : FdsKindOf(v) == FDS_FORM ? FDSformGetOwner(v) : 0;
    // Relies on RD_KIND_NONE being nonzero: a point outside a shape must stop here and not go on
    // to the table.
    if (const int32_t kind = ownedKind(r, v, owner, status)) return kind;
    const int32_t kind = tableKind(keywordOf(v));
    if (kind == RD_KIND_NONE) *status = PI_WRONG_TYPE;
    return kind;
}

// Searches outward from the container, so the referenced object itself is not a candidate. The
// reference passed in must not be this function's own slot, which is cleared before it is read.
ObjectRef* RdObj_GetOwnerOfKind(PiReader& r, const ObjectRef* ref, const int32_t* kinds, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kOwnerOfKindSlot);
    if (Addr_CheckReference(r.query, ref, status)) return slot;
    int n = 0;
    while (kinds && kinds[n] >= RD_FIRST_KIND && kinds[n] <= RD_LAST_KIND) ++n;
    // The list ends at the first value outside RD_FIRST_KIND to RD_LAST_KIND, so it needs such a
    // terminator; a null list or one that starts with the terminator gives no kinds.
    if (n == 0) {
        *status = PI_NO_KINDS;
        return slot;
    }
    for (FdsValue f = ref->container; f; f = FDSformGetOwner(f)) {
        // Forms without a kind are normal on the way up, so their wrong-type status is dropped and
        // the climb goes on.
        int32_t ignored = PI_OK;
        if (!inKinds(RdObj_KindOf(r, f, 0, &ignored), kinds, n)) continue;
        // The outermost form has no owner; its reference gets container 0 and ADDR_NO_INDEX as its
        // position.
        const FdsValue owner = FDSformGetOwner(f);
        *slot = ObjectRef{0, owner, f, owner ? FDSformFindEntity(owner, f) : ADDR_NO_INDEX};
        return slot;
    }
    *status = PI_NO_OWNER;
    return slot;
}

uint16_t RdObj_IsShape(PiReader&, FdsValue v) {
    // Kept in strcmp order for inSorted; a new shape must go in its sorted place and the count of
    // 6 below must grow with it.
    static const char* const kShapes[] = {"CIRCLE", "OPENSHAPE", "PATH", "POLYGON", "RECTANGLE", "SHAPE"};
    const char* k = keywordOf(v);
    return k && inSorted(kShapes, 6, k) ? 1 : 0;
}

uint16_t Pi_IsCheckable(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_CHECKABLE, s); }
uint16_t Pi_IsDimension(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_DIMENSION, s); }
uint16_t Pi_IsDimensionTarget(PiReader&, const ObjectRef* ref, int32_t* s) {
    return inClass(ref, RDOBJ_DIMENSION_TARGET, s);
}
uint16_t Pi_IsGroupable(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_GROUPABLE, s); }
uint16_t Pi_IsHatch(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_HATCH, s); }
uint16_t Pi_HasDefinitionName(PiReader&, const ObjectRef* ref, int32_t* s) {
    return inClass(ref, RDOBJ_DEFINITION_NAME, s);
}
uint16_t Pi_HasAttributes(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_ATTRIBUTES, s); }
uint16_t Pi_HasName(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_NAME, s); }
uint16_t Pi_IsRouteTerminal(PiReader&, const ObjectRef* ref, int32_t* s) {
    return inClass(ref, RDOBJ_ROUTE_TERMINAL, s);
}
uint16_t Pi_IsSymbolInstance(PiReader&, const ObjectRef* ref, int32_t* s) {
    return inClass(ref, RDOBJ_SYMBOL_INSTANCE, s);
}
uint16_t Pi_IsText(PiReader&, const ObjectRef* ref, int32_t* s) { return inClass(ref, RDOBJ_TEXT, s); }
uint16_t Pi_IsSubcircuitMember(PiReader&, const ObjectRef* ref, int32_t* s) {
    return inClass(ref, RDOBJ_SUBCIRCUIT_MEMBER, s);
}
