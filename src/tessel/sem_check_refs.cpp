// The standard reference tests of the semantic checks and the reading they share.
#include "tessel/sem_check_internal.h"

#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgSubcircuitNeeds5 = 19070414;
constexpr int32_t kMsgCheckingErrorsNeeds6 = 19070440;
constexpr int32_t kMsgXoverNeeds4 = 19070379;

// Uses the test's own reporter to name the object, or sends the bare message when the test has
// none. The error is counted once either way.
void fail(AddrQuery& q, FdsValue object, const SemRefTest& t) {
    if (t.named)
        t.named(q, object, t.id);
    else
        Sem_ReportMessage(t.id, 1);
    Sem_CountError(q);
}

// A reference held in a member of the object: fixed ones are tested even when missing.
void named(AddrQuery& q, const char* type, FdsValue object, const SemRefTest& t, const char* ref, const char* name,
           SemLookup lookup, bool fixed, int line) {
    const FdsValue form = Sem_Read(q, type, object, ref, line);
    // An optional reference that is missing ends the test without a message. A fixed one goes on
    // with an empty form, and the lookup decides on what the next read returns.
    if (!form && !fixed) return;
    if (!lookup(q, Sem_Read(q, ref, form, name, line + 1))) fail(q, object, t);
}

void subcircuitGroup(AddrQuery& q, const char* type, FdsValue object, const SemRefTest& t, int line) {
    const FdsValue form = Sem_Read(q, type, object, "SUBCIRCUITGROUPREF", line);
    if (!form) return;
    // Before 5 the presence of the reference is itself the error. Returning here keeps an unknown
    // group from adding a second error for the same reference.
    if (!q.state.fmtAtLeast5) {
        Sem_Error(q, kMsgSubcircuitNeeds5);
        return;
    }
    if (!Sem_HasSubcircuitGroup(q, Sem_Read(q, "SUBCIRCUITGROUPREF", form, "SCGNMRF", line + 1))) fail(q, object, t);
}

// Goes through two forms: the one named by the test's member field, then the DIMREF inside it.
// Neither is skipped when missing; the resolver gets the result.
void dimRef(AddrQuery& q, const char* type, FdsValue object, const SemRefTest& t, int line) {
    const FdsValue end = Sem_Read(q, type, object, t.member, line);
    const FdsValue ref = Sem_Read(q, t.member, end, "DIMREF", line + 1);
    // Before 4 a crossover dielectric reference is reported for its version and not resolved, so
    // it yields one error at most.
    if (!q.state.fmtAtLeast4 && Addr_Is(q, ADDR_T_XOVERDIELREF, ref)) {
        Sem_Error(q, kMsgXoverNeeds4);
        return;
    }
    if (!Sem_ResolveDimRef(q, ref, t.warning)) fail(q, object, t);
}

void checkingErrors(AddrQuery& q, const char* type, FdsValue object, int line) {
    const FdsValue form = Sem_Read(q, type, object, "CHECKINGERRORS", line);
    if (!form) return;
    if (!q.state.fmtIs6)
        Sem_Error(q, kMsgCheckingErrorsNeeds6);
    else
        Sem_CheckCheckingErrors(q, form);
}

int hasTextStyle(AddrQuery& q, FdsValue name) { return Sem_HasTextStyle(q, name); }

} // namespace

FdsValue Sem_ReadRefName(AddrQuery& q, const char* type, FdsValue object, const char* refType, const char* nameType,
                         int line) {
    return Sem_Read(q, refType, Sem_Read(q, type, object, refType, line), nameType, line + 1);
}

// Returns 0 for a missing form and for a type whose code cannot be found, so callers can treat
// both as having no members. DMLformTypeCode signals failure with a nonzero result.
uint16_t Sem_CountOf(AddrQuery& q, FdsValue form, const char* type, int line) {
    int32_t code = -1;
    uint16_t count = 0;
    if (!form || DMLformTypeCode(q.session, type, &code)) return 0;
    Sem_CheckStatus(q.session, Util_CountMembers(q.session, form, code, &count), SEM_UNIT0, line);
    return count;
}

// The order of the tests matters: an empty value is turned away first, and the code is used only
// once its lookup has succeeded.
bool Sem_IsForm(AddrQuery& q, const char* type, FdsValue value) {
    int32_t code = -1;
    return value && !DMLformTypeCode(q.session, type, &code) && Util_IsFormType(q.session, code, value);
}

// Does not return null: a missing name or a null string pointer becomes an empty string. The text
// is not copied here, so the caller gets the pointer as FDSstringGetPtrValue returned it.
const char* Sem_NameText(AddrQuery& q, const char* type, FdsValue object, int line) {
    const FdsValue value = Sem_Read(q, "NAME", Sem_Read(q, type, object, "NAME", line), "NAMEVAL", line + 1);
    const char* text = value ? FDSstringGetPtrValue(value) : nullptr;
    return text ? text : "";
}

void Sem_Error(AddrQuery& q, int32_t id) {
    Sem_ReportMessage(id, 1);
    Sem_CountError(q);
}

// Level 3 and the warning count belong together, as level 1 and the error count do in Sem_Error.
void Sem_Warning(AddrQuery& q, int32_t id) {
    Sem_ReportMessage(id, 3);
    Sem_CountWarning(q);
}

// Walks the tests up to the entry of kind SEM_REF_END; without that entry the loop would run past
// the array. The number grows by 4 a test, leaving room for the inner reads: from 100, the third
// test starts at 108 and reads its name under 109.
void Sem_RunRefTests(AddrQuery& q, const char* type, FdsValue object, const SemRefTest* tests, int line) {
    for (const SemRefTest* t = tests; t->kind != SEM_REF_END; ++t, line += 4) {
        switch (t->kind) {
        case SEM_REF_LAYER: named(q, type, object, *t, "LAYERREF", "LYNMRF", Sem_HasLayer, true, line); break;
        case SEM_REF_FONT: named(q, type, object, *t, "FONTREF", "FNTNMRF", Sem_HasFont, true, line); break;
        case SEM_REF_UNIT: named(q, type, object, *t, "UNITREF", "UNNMRF", Sem_HasUnit, true, line); break;
        case SEM_REF_SYMBOL: named(q, type, object, *t, "SYMBOLREF", "SYMNMRF", Sem_HasSymbol, true, line); break;
        // The style name sits directly in the object with no reference form around it, so this
        // case does not go through named.
        case SEM_REF_TEXTSTYLE:
            if (!hasTextStyle(q, Sem_Read(q, type, object, "TXSTNMRF", line))) fail(q, object, *t);
            break;
        // From here the references handled by named are optional, unlike the layer, font, unit and
        // symbol above.
        case SEM_REF_GROUP: named(q, type, object, *t, "GROUPREF", "GRPNMRF", Sem_HasGroup, false, line); break;
        case SEM_REF_SIGNAL: named(q, type, object, *t, "SIGNALREF", "SGNMRF", Sem_HasSignal, false, line); break;
        case SEM_REF_PARTIALPP:
            named(q, type, object, *t, "PARTIALPPREF", "PPPNMRF", Sem_HasPartialPp, false, line);
            break;
        case SEM_REF_SUBCIRCUITGROUP: subcircuitGroup(q, type, object, *t, line); break;
        case SEM_REF_DIMREF: dimRef(q, type, object, *t, line); break;
        // The test entry is not passed on: the version message has a fixed id, and the form's
        // content is judged by Sem_CheckCheckingErrors.
        case SEM_REF_CHECKINGERRORS: checkingErrors(q, type, object, line); break;
        case SEM_REF_END: break;
        }
    }
}

void Sem_ForEachOfDesign(AddrQuery& q, const char* type, int line, void (*each)(AddrQuery& q, FdsValue object)) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue object = Sem_Read(q, "DESIGN", q.state.design, type, line, &at);
        if (!object) return;
        each(q, object);
    }
}
