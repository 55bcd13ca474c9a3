// The reference slots that query functions answer in, the loose references, and the end-of-run
// release of both and of the iterators still active.
#include <string>

#include "tessel/addr_query.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgBadSlot = 19070012;
constexpr int32_t kMsgRefsLeft = 19070003;
constexpr int32_t kMsgItersLeft = 19070004;
constexpr int32_t kMsgIterLeft = 19070005;

IterLooseRef* takeLoose(AddrQuery& q) {
    if (IterLooseRef* n = q.freeRefs) {
        q.freeRefs = n->next;
        return n;
    }
    q.looseStore.push_back(std::make_unique<IterLooseRef>());
    q.refStore.push_back(std::make_unique<ObjectRef>());
    q.looseStore.back()->reference = q.refStore.back().get();
    return q.looseStore.back().get();
}

} // namespace

ObjectRef* Iter_ResetRefSlot(AddrQuery& q, int32_t index) {
    if (q.slots.empty()) q.slots.resize(ITER_REF_SLOTS);
    // Each query function owns a fixed slot below the table's end; any other index is a fault of
    // the caller, answered in slot 0 rather than outside the table.
    if (index < 0 || index >= ITER_REF_SLOTS) {
        Sem_ReportMessage(kMsgBadSlot, 2, std::to_string(index).c_str());
        index = 0;
    }
    ObjectRef& r = q.slots[static_cast<size_t>(index)];
    r = ObjectRef{};
    return &r;
}

ObjectRef* Iter_NewRef(AddrQuery& q, uint32_t qualifier, FdsValue container, FdsValue object, uint16_t index) {
    IterLooseRef* n = takeLoose(q);
    n->next = q.activeRefs;
    q.activeRefs = n;
    *n->reference = ObjectRef{qualifier, container, object, index};
    return n->reference;
}

int Iter_FreeRef(AddrQuery& q, ObjectRef* ref) {
    for (IterLooseRef** at = &q.activeRefs; *at; at = &(*at)->next) {
        IterLooseRef* n = *at;
        if (n->reference != ref) continue;
        *at = n->next;
        n->next = q.freeRefs;
        q.freeRefs = n;
        *ref = ObjectRef{};
        return 1;
    }
    return 0;
}

void Iter_ReleaseRefs(AddrQuery& q) {
    q.slots.clear();
    q.slots.shrink_to_fit();
    if (!q.activeRefs) return;
    Sem_ReportMessage(kMsgRefsLeft, 3);
    while (IterLooseRef* n = q.activeRefs) {
        q.activeRefs = n->next;
        *n->reference = ObjectRef{};
        n->next = q.freeRefs;
        q.freeRefs = n;
    }
}

void Iter_ReleaseAll(AddrQuery& q) {
    if (!q.active) return;
    Sem_ReportMessage(kMsgItersLeft, 3);
    for (IterNode* n = q.active; n; n = n->next) Sem_ReportMessage(kMsgIterLeft, 3, std::to_string(n->setCode).c_str());
    while (q.active) Addr_FreeIterator(q, q.active);
}
