// The net accessors over a NET's lists, its signal and its pin references.
#include "tessel/rd_net.h"

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"

namespace {

// Answers questions about a NET reference by checking its form first and then reading lists and
// sub-forms straight from the form. Counts come from the form itself and iterators are built on
// r.query, so a count and its iterator agree only while keyword and kind number describe the same
// list. Signal settings take two hops: the SIGNALREF is resolved to a SIGNAL reference, which is
// then checked and read like one the caller passed in. Accessors that return a reference clear
// their own slot, fill it if the check passes and return it, so a result lasts until the next call
// that uses the same slot.
enum NetSlot : int32_t { S_SIGNAL = 160, S_PIN, S_PIN_OWNER, S_VIA_OWNER };

// Passed to Addr_NewIterator to choose what is stepped over. RdObj_KindOf gives the same numbers
// to a COMPPINREF inside NETJOINS and to an identifier inside AVOIDLAYERS, so the values must stay
// equal in both places.
constexpr int32_t kPinRefKind = 1069, kLayerNameKind = 1056;

// True means stop: the status is already set and the caller only has to return its empty answer.
bool notNet(PiReader& r, const ObjectRef* net, int32_t* status) { return RdForm_NotOfType(r, net, "NET", status); }

// Counts the net's direct members of one form type. The keyword is first turned into the session's
// type code, which Util_CountMembers needs; a nonzero return from that call is a failure and is
// answered as 0 without touching the status.
uint16_t countOf(PiReader& r, const ObjectRef* net, const char* member, int32_t* status) {
    if (notNet(r, net, status)) return 0;
    int32_t code = -1;
    DMLformTypeCode(r.session, member, &code);
    uint16_t n = 0;
    return Util_CountMembers(r.session, net->object, code, &n) ? 0 : n;
}

// Nothing is counted beforehand, so a net with an empty list still goes to Addr_NewIterator; null
// from the check itself comes with a status.
IterNode* listOf(PiReader& r, const ObjectRef* net, int32_t kind, int32_t* status) {
    return notNet(r, net, status) ? nullptr : Addr_NewIterator(r.query, kind, net->object, 0);
}

// The entities of one of the net's sub-forms; 0 when the net lacks it.
uint16_t entitiesOf(PiReader& r, const ObjectRef* net, const char* keyword, int32_t* status) {
    if (notNet(r, net, status)) return 0;
    uint16_t n = 0;
    const FdsValue form = RdForm_Sub(net->object, keyword);
    return form && !Util_EntityCount(form, &n) ? n : 0;
}

// An iterator over a sub-form's list; null without status when the net lacks the sub-form.
IterNode* subListOf(PiReader& r, const ObjectRef* net, const char* keyword, int32_t kind, int32_t* status) {
    if (notNet(r, net, status)) return nullptr;
    const FdsValue form = RdForm_Sub(net->object, keyword);
    return form ? Addr_NewIterator(r.query, kind, form, 0) : nullptr;
}

// Returns by value and leaves the S_SIGNAL slot alone, so the settings accessors do not disturb a
// signal the caller got from RdNet_GetSignal. A net without SIGNALREF gives an empty reference.
ObjectRef signalOf(PiReader& r, const ObjectRef& net) {
    const FdsValue signalRef = RdForm_Sub(net.object, "SIGNALREF");
    return signalRef ? Addr_SignalOfSignalRef(r.query, signalRef) : ObjectRef{};
}

bool notSignal(PiReader& r, const ObjectRef* s, int32_t* status) { return RdForm_NotOfType(r, s, "SIGNAL", status); }

// The form's presence is the whole answer; its contents are not read.
uint16_t signalMarker(PiReader& r, const ObjectRef* signal, const char* keyword, int32_t* status) {
    if (notSignal(r, signal, status)) return 0;
    return RdForm_Sub(signal->object, keyword) ? 1 : 0;
}

// The distance is the first entity of the sub-form, at index 0. An absent form sets no status
// here, so 0 with a good status can mean either absent or zero.
int32_t signalDistance(PiReader& r, const ObjectRef* signal, const char* keyword, int32_t* status) {
    if (notSignal(r, signal, status)) return 0;
    return RdForm_IntAt(RdForm_Sub(signal->object, keyword), 0);
}

// A signal accessor applied to the net's signal, which is checked like any reference.
template <typename T>
T ofNetSignal(PiReader& r, const ObjectRef* net, T (*get)(PiReader&, const ObjectRef*, int32_t*), int32_t* status) {
    if (notNet(r, net, status)) return 0;
    const ObjectRef signal = signalOf(r, *net);
    return get(r, &signal, status);
}

// The slot is cleared before the check, so a failed check hands back an empty reference rather
// than the previous answer. For the same reason ref must not point into this slot.
ObjectRef* ownerOf(PiReader& r, int32_t slot, const ObjectRef* ref, const char* type, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, slot);
    if (!RdForm_NotOfType(r, ref, type, status)) *result = Addr_OwnerRef(r.query, *ref);
    return result;
}

} // namespace

// Makes a count and an iterator accessor from one row. The row with "VIA" and 1135 yields
// RdNet_CountVias, which counts VIA members, and RdNet_GetVias, which iterates kind 1135. Nothing
// checks that keyword and number belong together, so change them as a pair.
#define RD_NET_LIST(count, get, member, kind)                                                                   \
    uint16_t count(PiReader& r, const ObjectRef* n, int32_t* s) { return countOf(r, n, member, s); }        \
    IterNode* get(PiReader& r, const ObjectRef* n, int32_t* s) { return listOf(r, n, kind, s); }
RD_NET_LIST(RdNet_CountJuncPts, RdNet_GetJuncPts, "JUNCPT", 1052)
RD_NET_LIST(RdNet_CountVias, RdNet_GetVias, "VIA", 1135)
RD_NET_LIST(RdNet_CountBondPadForms, RdNet_GetBondPadForms, "BONDPAD", 1015)
RD_NET_LIST(RdNet_CountTestPts, RdNet_GetTestPts, "TESTPT", 1129)
RD_NET_LIST(RdNet_CountRouteOuts, RdNet_GetRouteOuts, "ROUTEOUT", 1111)
RD_NET_LIST(RdNet_CountRoutes, RdNet_GetRoutes, "ROUTE", 1110)
RD_NET_LIST(RdNet_CountWireBonds, RdNet_GetWireBonds, "WIREBOND", 1140)
RD_NET_LIST(RdNet_CountConnections, RdNet_GetConnections, "CONNECTION", 1024)
RD_NET_LIST(RdNet_CountPadTapers, RdNet_GetPadTapers, "PADTAPER", 1081)
#undef RD_NET_LIST

uint16_t RdNet_CountPinRefs(PiReader& r, const ObjectRef* n, int32_t* s) { return entitiesOf(r, n, "NETJOINS", s); }
// Pin references and avoided layers sit one level down, as entities of a single sub-form, so they
// cannot use the macro above, which counts members of the net itself.
uint16_t RdNet_CountAvoidLayers(PiReader& r, const ObjectRef* n, int32_t* s) { return entitiesOf(r, n, "AVOIDLAYERS", s); }

IterNode* RdNet_GetPinRefs(PiReader& r, const ObjectRef* net, int32_t* status) {
    return subListOf(r, net, "NETJOINS", kPinRefKind, status);
}

IterNode* RdNet_GetAvoidLayers(PiReader& r, const ObjectRef* net, int32_t* status) {
    return subListOf(r, net, "AVOIDLAYERS", kLayerNameKind, status);
}

ObjectRef* RdNet_GetSignal(PiReader& r, const ObjectRef* net, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, S_SIGNAL);
    if (!notNet(r, net, status)) *result = signalOf(r, *net);
    return result;
}

uint16_t RdSignal_IsPower(PiReader& r, const ObjectRef* s, int32_t* st) { return signalMarker(r, s, "POWERSIGNAL", st); }
uint16_t RdSignal_IsPredefined(PiReader& r, const ObjectRef* s, int32_t* st) { return signalMarker(r, s, "PREDEFINED", st); }
int32_t RdSignal_GetGuardSpace(PiReader& r, const ObjectRef* s, int32_t* st) { return signalDistance(r, s, "GUARDSPACE", st); }
int32_t RdSignal_GetSpurMiter(PiReader& r, const ObjectRef* s, int32_t* st) { return signalDistance(r, s, "SPURMITER", st); }

// These four pass the matching RdSignal function to ofNetSignal, so net and signal versions cannot
// drift apart. The status left behind is that of the signal check once the net check has passed.
uint16_t RdNet_IsPowerSignal(PiReader& r, const ObjectRef* n, int32_t* s) { return ofNetSignal(r, n, RdSignal_IsPower, s); }
uint16_t RdNet_IsPredefined(PiReader& r, const ObjectRef* n, int32_t* s) { return ofNetSignal(r, n, RdSignal_IsPredefined, s); }
int32_t RdNet_GetGuardSpace(PiReader& r, const ObjectRef* n, int32_t* s) { return ofNetSignal(r, n, RdSignal_GetGuardSpace, s); }
int32_t RdNet_GetSpurMiter(PiReader& r, const ObjectRef* n, int32_t* s) { return ofNetSignal(r, n, RdSignal_GetSpurMiter, s); }

// Takes a COMPPINREF wherever it stands, in a net's NETJOINS or elsewhere, because only the form's
// keyword is checked.
ObjectRef* RdPinRef_GetPin(PiReader& r, const ObjectRef* pinRef, int32_t* status) {
    ObjectRef* result = Iter_ResetRefSlot(r.query, S_PIN);
    if (!RdForm_NotOfType(r, pinRef, "COMPPINREF", status)) *result = Addr_ResolveCompPinRef(r.query, *pinRef);
    return result;
}

ObjectRef* RdPinRef_GetOwner(PiReader& r, const ObjectRef* p, int32_t* s) { return ownerOf(r, S_PIN_OWNER, p, "COMPPINREF", s); }
ObjectRef* RdVia_GetOwner(PiReader& r, const ObjectRef* via, int32_t* s) { return ownerOf(r, S_VIA_OWNER, via, "VIA", s); }
