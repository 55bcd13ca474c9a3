// Reporting, the check counts, the name look-ups of the semantic check and the ERROR accessors.
#include "tessel/sem_report.h"

#include <cstring>
#include <string>

#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel/dml_message.h"
#include "tessel/sem_attr.h"

namespace {

constexpr int32_t kMsgErrors = 19070442;
constexpr int32_t kMsgWarnings = 19070441;
constexpr int32_t kErrorLayerSlot = 91;
constexpr int32_t kCodeUnknown = 19070176;
constexpr int32_t kCodeNotOneLetter = 19070177;
constexpr int32_t kCodeNotTwoLetters = 19070178;

struct ErrorCodePair {
    const char* one;
    const char* two;
};

// One-letter codes of formats 3 and 4 beside the two-letter codes of later ones; the ten rows
// with "-" have no one-letter code. Case matters.
const ErrorCodePair kErrorCodes[] = {
    {"A", "VK"}, {"X", "TK"}, {"B", "TT"}, {"D", "TP"}, {"F", "TV"}, {"J", "TC"}, {"R", "TB"}, {"G", "VV"},
    {"E", "VP"}, {"M", "VC"}, {"T", "VB"}, {"C", "PP"}, {"K", "PC"}, {"S", "PB"}, {"H", "CC"}, {"U", "CB"},
    {"Y", "BB"}, {"P", "BI"}, {"I", "SS"}, {"O", "SB"}, {"V", "VS"}, {"Z", "PS"}, {"q", "TS"}, {"y", "MR"},
    {"N", "IC"}, {"L", "OO"}, {"Q", "SL"}, {"?", "??"}, {"a", "AT"}, {"d", "DD"}, {"z", "DH"}, {"u", "TH"},
    {"b", "BN"}, {"m", "MM"}, {"o", "HO"}, {"r", "HR"}, {"s", "ST"}, {"c", "WW"}, {"w", "WM"}, {"e", "AC"},
    {"f", "AI"}, {"g", "AA"}, {"l", "AK"}, {"n", "AB"}, {"i", "CG"}, {"j", "TR"}, {"k", "TN"}, {"W", "IB"},
    {"t", "TG"}, {"p", "PG"}, {"v", "VG"}, {"h", "DG"}, {"-", "OC"}, {"-", "SC"}, {"-", "ZR"}, {"-", "EL"},
    {"-", "QA"}, {"-", "TS"}, {"-", "EP"}, {"-", "EV"}, {"-", "ZP"}, {"-", "ZV"}, {"", ""},
};

int has(AddrQuery& q, AddrType anchorType, FdsValue anchor, AddrType type, FdsValue name) {
    FdsValue found = 0;
    uint16_t at = 0;
    if (Addr_FindByName(q, anchorType, type, anchor, name, &found, &at)) return 0;
    return found ? 1 : 0;
}

// Walks a name list of a form; 0 at the first name the look-up does not find.
int allFound(AddrQuery& q, AddrType type, FdsValue form, const char* member, int (*lookup)(AddrQuery&, FdsValue)) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue name = Addr_Member(q, type, form, member, &at);
        if (!name) return 1;
        if (!lookup(q, name)) return 0;
    }
}

bool formatIs3or4(const AddrQuery& q) { return q.state.fmtIs30 || (q.state.fmtAtLeast4 && !q.state.fmtAtLeast5); }

bool errorForm(AddrQuery& q, const ObjectRef* ref, int32_t* status) {
    return !Addr_CheckObjectType(q, ref, Addr_TypeCode(q, ADDR_T_ERROR), status);
}

} // namespace

int Sem_ReportMessage(int32_t id, int severity, const char* arg1, const char* arg2, const char* arg3) {
    DMLmessage(nullptr, 0xFFFF, id, severity, arg1, arg2, arg3);
    const bool taken = Dml_MessageText(id) && severity >= 0 && severity <= 8 && severity != 7;
    return taken ? 0 : 1;
}

void Sem_ResetCounts(AddrQuery& q) { q.errors = q.warnings = 0; }
void Sem_CountError(AddrQuery& q) { ++q.errors; }
void Sem_CountWarning(AddrQuery& q) { ++q.warnings; }
int32_t Sem_ErrorCount(const AddrQuery& q) { return q.errors; }
int32_t Sem_WarningCount(const AddrQuery& q) { return q.warnings; }

void Sem_ReportCounts(const AddrQuery& q) {
    if (q.errors > 0) Sem_ReportMessage(kMsgErrors, 4, std::to_string(q.errors).c_str());
    if (q.warnings > 0) Sem_ReportMessage(kMsgWarnings, 4, std::to_string(q.warnings).c_str());
}

int Sem_HasLayer(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_LAYERSTACK, q.state.layerStack, ADDR_T_LAYER, n); }
int Sem_HasFont(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_TEXTINFO, q.state.textInfo, ADDR_T_FONT, n); }
int Sem_HasFont2(AddrQuery& q, FdsValue n) { return Sem_HasFont(q, n); }
int Sem_HasGroup(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_GROUP, n); }
int Sem_HasPadCode(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_PADCODELIB, q.state.padCodeLib, ADDR_T_PADCODE, n); }
int Sem_HasPadCode2(AddrQuery& q, FdsValue n) { return Sem_HasPadCode(q, n); }
int Sem_HasPadDefn(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_PADDEFN, n); }
int Sem_HasPadList(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_PADLIST, n); }
int Sem_HasPlane(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_PLANE, n); }
int Sem_HasSubcircuitGroup(AddrQuery& q, FdsValue n) {
    return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_SUBCIRCUITGROUP, n);
}
int Sem_HasXoverDiel(AddrQuery& q, FdsValue n) { return has(q, ADDR_T_DESIGN, q.state.design, ADDR_T_XOVERDIEL, n); }

int Sem_HasSignal(AddrQuery& q, FdsValue name) {
    FdsValue signal = 0;
    uint16_t at = 0;
    Addr_CachedSignal(q, name, &signal, &at);
    return signal ? 1 : 0;
}

int Sem_CheckAvoidLayers(AddrQuery& q, FdsValue f) { return allFound(q, ADDR_T_AVOIDLAYERS, f, "LYNMRF", Sem_HasLayer); }
int Sem_CheckLayerList(AddrQuery& q, FdsValue f) { return allFound(q, ADDR_T_LAYERLIST, f, "LYNMRF", Sem_HasLayer); }
int Sem_CheckPlaneList(AddrQuery& q, FdsValue f) { return allFound(q, ADDR_T_PLANELIST, f, "PLNNMRF", Sem_HasPlane); }

const char* Sem_ErrorCode(AddrQuery& q, const ObjectRef* ref, int32_t* status) {
    q.errorCode[0] = '\0';
    if (!errorForm(q, ref, status)) return q.errorCode;
    const FdsValue code = Addr_Member(q, ADDR_T_ERROR, ref->object, "ERRCODVAL");
    const char* text = code ? FDSstringGetPtrValue(code) : nullptr;
    if (!text) return q.errorCode;
    strncat(q.errorCode, text, sizeof q.errorCode - 1);
    if (formatIs3or4(q)) Sem_TranslateErrorCode(q.errorCode);
    return q.errorCode;
}

void Sem_ErrorPosition(AddrQuery& q, const ObjectRef* ref, int32_t* x, int32_t* y, int32_t* status) {
    *x = *y = 0;
    if (!errorForm(q, ref, status)) return;
    const FdsValue p = Addr_Member(q, ADDR_T_ERROR, ref->object, "POSNVAL");
    if (p) FDSpointGetValue(p, x, y);
}

ObjectRef* Sem_ErrorLayer(AddrQuery& q, const ObjectRef* ref, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(q, kErrorLayerSlot);
    if (!errorForm(q, ref, status)) return slot;
    const FdsValue layerRef = Addr_Member(q, ADDR_T_ERROR, ref->object, "LAYERREF");
    const FdsValue name = Addr_Member(q, ADDR_T_LAYERREF, layerRef, "LYNMRF");
    if (name) *slot = Addr_FindNamed(q, ADDR_FIND_LAYER, name);
    return slot;
}

int Sem_ErrorSuppressed(AddrQuery& q, const ObjectRef* ref, int32_t* status) {
    if (!errorForm(q, ref, status)) return 0;
    return Addr_Member(q, ADDR_T_ERROR, ref->object, "SUPPRESSED") ? 1 : 0;
}

void Sem_TranslateErrorCode(char* text) {
    for (const ErrorCodePair* p = kErrorCodes; p->one[0]; ++p) {
        if (strcmp(p->one, text) != 0) continue;
        strcpy(text, p->two);
        return;
    }
}

int Sem_CheckErrorCode(const AddrQuery& q, const char* text, int32_t* code) {
    const bool oneLetter = formatIs3or4(q);
    *code = kCodeUnknown;
    if (!text || !text[0] || strcmp(text, "-") == 0) return 0;
    if (strlen(text) != (oneLetter ? 1u : 2u)) {
        *code = oneLetter ? kCodeNotOneLetter : kCodeNotTwoLetters;
        return 0;
    }
    for (const ErrorCodePair* p = kErrorCodes; (oneLetter ? p->one : p->two)[0]; ++p) {
        if (strcmp(oneLetter ? p->one : p->two, text) != 0) continue;
        *code = 0;
        return 1;
    }
    return 0;
}
