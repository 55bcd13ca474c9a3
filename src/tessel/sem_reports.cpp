// The look-ups inside a net and the reports that name the object at fault.
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"
#include "tessel/sem_attr.h"

namespace {

// The name a reference form holds, found among the NET's members of the type.
int inNet(AddrQuery& q, const char* refType, const char* nameType, const char* type, FdsValue ref, FdsValue net,
          int line) {
    // The reference form does not carry the name itself: nameType is its member that does, and
    // that member's value is what the search below compares.
    const FdsValue name = Addr_NamedMember(q, refType, ref, nameType, SEM_UNIT1, line);
    int32_t netType = -1, sub = -1;
    DMLformTypeCode(q.session, "NET", &netType);
    DMLformTypeCode(q.session, type, &sub);
    FdsValue found = 0;
    uint16_t at = 0;
    // The search runs over the net's members of type sub only, so a via and a test point of the
    // same name are not mixed up.
    const int rc = Sem_FindSubForm(q.session, netType, sub, net, &found, &at, name);
    // A failed search gives 0, the same as a name that is not there. The status is checked under
    // line + 3, so for Sem_HasBondPad the name is read under 3902 and the status checked under
    // 3905.
    if (Sem_CheckStatus(q.session, rc, SEM_UNIT1, line + 3)) return 0;
    return found ? 1 : 0;
}

// The NAME form's text of an object; empty when it cannot be read.
const char* nameText(AddrQuery& q, const char* type, FdsValue object, const char* nameForm, const char* unit, int line) {
    // Two steps lead to the text: the object's name form, then that form's NAMEVAL. The second is
    // asked under line + 1, so an AREA uses 7924 and 7925.
    const FdsValue name = Addr_NamedMember(q, type, object, nameForm, unit, line);
    const FdsValue value = Addr_NamedMember(q, nameForm, name, "NAMEVAL", unit, line + 1);
    // A value of 0 means there is no NAMEVAL, and the store is not asked for its text. Null text
    // becomes an empty string, so callers can pass the result on unchecked.
    const char* text = value ? FDSstringGetPtrValue(value) : nullptr;
    return text ? text : "";
}

void report(AddrQuery& q, const char* type, FdsValue object, int32_t id, int severity, const char* unit, int line) {
    Sem_ReportMessage(id, severity, nameText(q, type, object, "NAME", unit, line));
}

} // namespace

// These five differ only in the reference form, its name member and the type searched for. The
// result is 1 when found and 0 otherwise, a failed look-up included.
int Sem_HasBondPad(AddrQuery& q, FdsValue r, FdsValue n) { return inNet(q, "BONDPADREF", "BDPDNMRF", "BONDPAD", r, n, 3902); }
int Sem_HasJunctionPoint(AddrQuery& q, FdsValue r, FdsValue n) { return inNet(q, "JUNCPTREF", "JPNMRF", "JUNCPT", r, n, 3946); }
int Sem_HasTestPoint(AddrQuery& q, FdsValue r, FdsValue n) { return inNet(q, "TESTPTREF", "TPNMRF", "TESTPT", r, n, 4166); }
int Sem_HasRouteOut(AddrQuery& q, FdsValue r, FdsValue n) { return inNet(q, "ROUTEOUTREF", "RONMRF", "ROUTEOUT", r, n, 4186); }
int Sem_HasVia(AddrQuery& q, FdsValue r, FdsValue n) { return inNet(q, "VIAREF", "VIANMRF", "VIA", r, n, 4206); }

// Reports without a sev parameter go out with severity 1; in the others the caller chooses it.
void Sem_ReportArea(AddrQuery& q, FdsValue o, int32_t id) { report(q, "AREA", o, id, 1, SEM_UNIT0, 7924); }
void Sem_ReportComponent(AddrQuery& q, FdsValue o, int32_t id, int sev) { report(q, "COMPONENT", o, id, sev, SEM_UNIT0, 7943); }
void Sem_ReportElem(AddrQuery& q, FdsValue o, int32_t id) { report(q, "ELEM", o, id, 1, SEM_UNIT0, 7961); }
void Sem_ReportFont(AddrQuery& q, FdsValue o, int32_t id) { report(q, "FONT", o, id, 1, SEM_UNIT0, 7979); }
void Sem_ReportMatrix(AddrQuery& q, FdsValue o, int32_t id) { report(q, "MATRIX", o, id, 1, SEM_UNIT0, 7997); }
void Sem_ReportPackage(AddrQuery& q, FdsValue o, int32_t id, int sev) { report(q, "PACKAGE", o, id, sev, SEM_UNIT0, 8016); }
void Sem_ReportPackAlt(AddrQuery& q, FdsValue o, int32_t id) { report(q, "PACKALT", o, id, 1, SEM_UNIT0, 8034); }
void Sem_ReportPart(AddrQuery& q, FdsValue o, int32_t id, int sev) { report(q, "PART", o, id, sev, SEM_UNIT0, 8053); }
void Sem_ReportSignal(AddrQuery& q, FdsValue o, int32_t id, int sev) { report(q, "SIGNAL", o, id, sev, SEM_UNIT0, 8072); }
// A symbol keeps its name in a SYMNAME form, not in NAME, so this calls nameText directly instead
// of going through report.
void Sem_ReportSymbol(AddrQuery& q, FdsValue o, int32_t id) {
    Sem_ReportMessage(id, 1, nameText(q, "SYMBOL", o, "SYMNAME", SEM_UNIT0, 8090));
}
void Sem_ReportLayer(AddrQuery& q, FdsValue o, int32_t id) { report(q, "LAYER", o, id, 1, SEM_UNIT1, 4267); }
void Sem_ReportNetClass(AddrQuery& q, FdsValue o, int32_t id) { report(q, "NETCLASS", o, id, 1, SEM_UNIT1, 4285); }
void Sem_ReportNetTerminate(AddrQuery& q, FdsValue o, int32_t id) { report(q, "NETTERMINATE", o, id, 1, SEM_UNIT1, 4338); }
void Sem_ReportPadCode(AddrQuery& q, FdsValue o, int32_t id, int sev) { report(q, "PADCODE", o, id, sev, SEM_UNIT1, 4357); }
void Sem_ReportResPaste(AddrQuery& q, FdsValue o, int32_t id) { report(q, "RESPASTE", o, id, 1, SEM_UNIT1, 4390); }
void Sem_ReportTermNetwork(AddrQuery& q, FdsValue o, int32_t id) { report(q, "TERMNETWORK", o, id, 1, SEM_UNIT1, 4408); }
void Sem_ReportWildcardNet(AddrQuery& q, FdsValue o, int32_t id) { report(q, "WILDCARDNET", o, id, 1, SEM_UNIT1, 4426); }

// PADUSRDEF holds NAMEVAL directly, with no name form between, so the two steps of nameText do not
// fit here.
void Sem_ReportUserPad(AddrQuery& q, FdsValue o, int32_t id) {
    const FdsValue value = Addr_NamedMember(q, "PADUSRDEF", o, "NAMEVAL", SEM_UNIT1, 4374);
    const char* text = value ? FDSstringGetPtrValue(value) : nullptr;
    Sem_ReportMessage(id, 1, text ? text : "");
}

// A net is reported by the name of its signal, reached through SIGNALREF and then SGNMRF. When no
// signal is found, the identifier in the reference is used instead.
void Sem_ReportNet(AddrQuery& q, FdsValue net, int32_t id, int severity) {
    const FdsValue ref = Addr_NamedMember(q, "NET", net, "SIGNALREF", SEM_UNIT1, 4308);
    const FdsValue name = Addr_NamedMember(q, "SIGNALREF", ref, "SGNMRF", SEM_UNIT1, 4309);
    FdsValue signal = 0;
    uint16_t at = 0;
    // The outcome is read from signal, which stays 0 unless the look-up sets it.
    Addr_CachedSignal(q, name, &signal, &at);
    if (signal) {
        Sem_ReportMessage(id, severity, nameText(q, "SIGNAL", signal, "NAME", SEM_UNIT1, 4319));
        return;
    }
    const char* text = nullptr;
    // Without a name in the reference, text stays null and the message goes out with an empty
    // name.
    if (name) Util_IdentValue(name, &text);
    Sem_ReportMessage(id, severity, text ? text : "");
}
