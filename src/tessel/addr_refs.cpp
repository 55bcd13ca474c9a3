// The anchors of the open design, the checks every query starts with, and the iterator nodes
// that walk a set forwards.
#include <algorithm>
#include <cstdio>

#include "tessel/addr_ids.h"
#include "tessel/addr_query.h"
#include "tessel/sem_attr.h"

namespace {

// Whether a form's entities hold the identifier keyword.
bool holdsKeyword(AddrQuery& q, FdsValue form, const char* keyword) {
    int32_t code = -1;
    if (!form || DMLidentCode(q.session, keyword, &code)) return false;
    const FdsValue handle = Util_SchemaHandle(q.session, code);
    int32_t n = 0;
    const FdsValue* entities = FDSformEntityPtr(form, &n);
    return entities && std::find(entities, entities + n, handle) != entities + n;
}

void fillFormat(AddrQuery& q, FdsValue format) {
    const FdsValue major = Addr_Member(q, ADDR_T_FORMAT, format, "FMTVERS");
    const FdsValue minor = Addr_Member(q, ADDR_T_FORMAT, format, "FMTREV");
    const int32_t v = major ? FDSintGetValue(major) : 0;
    const int32_t r = minor ? FDSintGetValue(minor) : -1;
    AddrDesignState& d = q.state;
    d.fmtIs30 = v == 3 && r == 0;
    d.fmtAtLeast4 = v >= 4 && v <= 6 && r == 0;
    d.fmtAtLeast5 = (v == 5 || v == 6) && r == 0;
    d.fmtIs6 = v == 6 && r == 0;
}

IterNode* takeNode(AddrQuery& q) {
    if (IterNode* n = q.freeNodes) {
        q.freeNodes = n->next;
        return n;
    }
    q.nodeStore.push_back(std::make_unique<IterNode>());
    q.refStore.push_back(std::make_unique<ObjectRef>());
    q.nodeStore.back()->reference = q.refStore.back().get();
    return q.nodeStore.back().get();
}

// One forward step from a position: the member there or after it, or the end.
void stepFrom(AddrQuery& q, IterNode* node, uint16_t from) {
    ObjectRef& r = *node->reference;
    FdsValue member = 0;
    uint16_t at = from;
    Iter_SetMember(q, node->setCode, r.container, &member, &at);
    r.object = member;
    r.index = member ? at : ADDR_NO_INDEX;
}

} // namespace

AddrQuery::~AddrQuery() = default;

int Addr_FillDesignState(AddrQuery& q, FdsValue root) {
    q.state = AddrDesignState{};
    if (!root) return 0;
    AddrDesignState& d = q.state;
    d.root = root;
    d.design = Addr_Member(q, ADDR_T_VORLAX, root, "DESIGN");
    d.signalList = Addr_Member(q, ADDR_T_DESIGN, d.design, "SIGNALLIST");
    d.technology = Addr_Member(q, ADDR_T_DESIGN, d.design, "TECHNOLOGY");
    d.textInfo = Addr_Member(q, ADDR_T_DESIGN, d.design, "TEXTINFO");
    d.layerStack = Addr_Member(q, ADDR_T_TECHNOLOGY, d.technology, "LAYERSTACK");
    d.padCodeLib = Addr_Member(q, ADDR_T_TECHNOLOGY, d.technology, "PADCODELIB");
    d.materialLib = Addr_Member(q, ADDR_T_TECHNOLOGY, d.technology, "MATERIALLIB");
    d.pinSignals = holdsKeyword(q, Addr_Member(q, ADDR_T_DESIGN, d.design, "DATASET"), "PIN_SIGNALS");
    fillFormat(q, Addr_Member(q, ADDR_T_VORLAX, root, "FORMAT"));
    const bool whole = d.design && d.signalList && d.technology && d.textInfo && d.layerStack && d.padCodeLib && d.materialLib;
    return whole ? 0 : 1;
}

uint16_t Addr_CheckDesignLoaded(const AddrQuery& q, int32_t* status) {
    *status = 0;
    if (q.state.root) return 0;
    *status = ADDR_STATUS_NO_DESIGN;
    return 1;
}

uint16_t Addr_CheckReference(const AddrQuery& q, const ObjectRef* ref, int32_t* status) {
    *status = 0;
    if (Addr_CheckDesignLoaded(q, status)) return 1;
    if (ref && ref->object) return 0;
    *status = ADDR_STATUS_NO_OBJECT;
    return 1;
}

uint16_t Addr_CheckObjectType(const AddrQuery& q, const ObjectRef* ref, int32_t formType, int32_t* status) {
    *status = 0;
    if (Addr_CheckReference(q, ref, status)) return 1;
    if (Util_IsFormType(q.session, formType, ref->object)) return 0;
    *status = ADDR_STATUS_WRONG_TYPE;
    return 1;
}

IterNode* Addr_NewIterator(AddrQuery& q, int32_t setCode, FdsValue container, uint32_t qualifier) {
    IterNode* n = takeNode(q);
    n->previous = nullptr;
    n->next = q.active;
    if (q.active) q.active->previous = n;
    q.active = n;
    n->setCode = setCode;
    n->started = 0;
    n->filter = nullptr;
    *n->reference = ObjectRef{qualifier, container, 0, ADDR_NO_INDEX};
    return n;
}

IterNode* Addr_NewIterator2(AddrQuery& q, int32_t setCode, FdsValue container, uint32_t qualifier) {
    return Addr_NewIterator(q, setCode, container, qualifier);
}

void Addr_FreeIterator(AddrQuery& q, IterNode* node) {
    if (!node) {
        fputs("Whoops! NULL iterator!!\n", stderr);
        return;
    }
    // Released twice, a node would be linked into the free list twice and handed out twice.
    if (Addr_IsIteratorFree(node)) return;
    if (node->previous) node->previous->next = node->next;
    else q.active = node->next;
    if (node->next) node->next->previous = node->previous;
    node->next = q.freeNodes;
    q.freeNodes = node;
    node->previous = node;
}

int Addr_IsIteratorFree(const IterNode* node) { return node && node->previous == node ? 1 : 0; }

int Addr_IsIteratorOfSet(const IterNode* node, int32_t setCode) { return node && node->setCode == setCode ? 1 : 0; }

ObjectRef* Addr_IteratorNext(AddrQuery& q, IterNode* node) {
    ObjectRef& r = *node->reference;
    uint16_t from = 0;
    if (node->started) {
        if (!r.object) {
            r.index = ADDR_NO_INDEX;
            return &r;
        }
        from = static_cast<uint16_t>(r.index + 1);
    }
    node->started = 1;
    stepFrom(q, node, from);
    while (node->filter && r.object && !node->filter(r)) stepFrom(q, node, static_cast<uint16_t>(r.index + 1));
    return &r;
}
