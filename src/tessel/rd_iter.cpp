// The iterator utilities of the query interface: the checks, the steps forward and back, the
// typed component walks, seek, rewind, filter and release.
#include <cstring>

#include "tessel/addr_ids.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

constexpr int32_t kComponentKind = 1019, kLayerKind = 1054;

bool live(const IterNode* it) { return it && !Addr_IsIteratorFree(it); }

// The optional COMPTYPE of a component: its choice form, or 0.
FdsValue compType(PiReader& r, FdsValue component) {
    return Addr_Member(r.query, ADDR_T_COMPONENT, component, "COMPTYPE");
}

// Steps a component walk until the test holds for a component or the walk ends.
template <class Test> ObjectRef* walkComponents(PiReader& r, IterNode* it, int32_t* status, Test test) {
    for (;;) {
        ObjectRef* ref = Iter_Next(r, it, kComponentKind, status);
        if (!ref || !ref->object || test(compType(r, ref->object))) return ref;
    }
}

} // namespace

uint16_t Iter_CheckKind(PiReader& r, const IterNode* it, int32_t kind, int32_t* status) {
    if (Addr_CheckDesignLoaded(r.query, status)) return 1;
    if (!live(it)) *status = PI_BAD_ITERATOR;
    else if (it->setCode != kind) *status = PI_WRONG_KIND;
    return *status ? 1 : 0;
}

ObjectRef* Iter_Next(PiReader& r, IterNode* it, int32_t kind, int32_t* status) {
    return Iter_CheckKind(r, it, kind, status) ? nullptr : Addr_IteratorNext(r.query, it);
}

ObjectRef* Iter_StepBack(PiReader& r, IterNode* it, int32_t kind, int32_t* status) {
    return Iter_CheckKind(r, it, kind, status) ? nullptr : Iter_Previous(r.query, it);
}

ObjectRef* Iter_NextLayerReversed(PiReader& r, IterNode* it, int32_t* status) {
    return Iter_StepBack(r, it, kLayerKind, status);
}

ObjectRef* Iter_NextPlainComponent(PiReader& r, IterNode* it, int32_t* status) {
    return walkComponents(r, it, status, [](FdsValue type) { return type == 0; });
}

ObjectRef* Iter_NextComponentOfType(PiReader& r, IterNode* it, int32_t formType, int32_t* status) {
    return walkComponents(r, it, status, [&](FdsValue type) {
        return type && Util_IsFormType(r.session, formType, type);
    });
}

namespace {
ObjectRef* nextOfTypeNamed(PiReader& r, IterNode* it, const char* keyword, int32_t* status) {
    int32_t type = -1;
    DMLformTypeCode(r.session, keyword, &type);
    return Iter_NextComponentOfType(r, it, type, status);
}
} // namespace

ObjectRef* Iter_NextPasteResComponent(PiReader& r, IterNode* it, int32_t* status) {
    return nextOfTypeNamed(r, it, "PASTERES", status);
}
ObjectRef* Iter_NextSubcircuitComponent(PiReader& r, IterNode* it, int32_t* status) {
    return nextOfTypeNamed(r, it, "SUBCIRCUIT", status);
}
ObjectRef* Iter_NextWireBondComponent(PiReader& r, IterNode* it, int32_t* status) {
    return nextOfTypeNamed(r, it, "WBCOMP", status);
}

void Iter_SeekTo(PiReader& r, IterNode* it, const ObjectRef* ref, int32_t kind, int32_t* status) {
    if (!Iter_CheckKind(r, it, kind, status)) Iter_SeekTo(r.query, it, ref, status);
}

void Iter_SeekLayer(PiReader& r, IterNode* it, const ObjectRef* layer, int32_t* status) {
    Iter_SeekTo(r, it, layer, kLayerKind, status);
}

uint16_t Iter_IsInvalid(PiReader& r, const IterNode* it, int32_t* status) {
    if (Addr_CheckDesignLoaded(r.query, status)) return 1;
    return live(it) ? 0 : 1;
}

uint16_t Iter_IsValid(PiReader& r, const IterNode* it, int32_t* status) {
    if (Addr_CheckDesignLoaded(r.query, status)) return 0;
    return live(it) ? 1 : 0;
}

void Iter_Rewind(PiReader&, IterNode* it, int32_t* status) {
    *status = live(it) ? PI_OK : PI_BAD_ITERATOR;
    if (!*status) Iter_Restart(it);
}

void Iter_SetFilter(PiReader&, IterNode* it, AddrFilter filter, int32_t* status) {
    *status = live(it) ? PI_OK : PI_BAD_ITERATOR;
    if (!*status) Iter_SetFilter(it, filter);
}

void Iter_Free(PiReader& r, IterNode* it, int32_t* status) {
    *status = live(it) ? PI_OK : PI_BAD_ITERATOR;
    if (!*status) Addr_FreeIterator(r.query, it);
}
