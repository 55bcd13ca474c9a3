// The checks of the circuit elements and of the design's stored checking errors.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Checks that the references inside circuit elements resolve and that the stored checking errors
// carry known codes and layers. Each element has its sub-elements checked first and then its
// terminals, whose references are followed through a sub-element to the element it stands for.
// Faults of an element are reported under that element, while those of the error list carry the
// error's code text or no argument. Members that need format 6 are reported when the design's
// format is another one.
constexpr int32_t kMsgUnknownElem = 19070033;
constexpr int32_t kMsgUnknownSubElem = 19070034;
constexpr int32_t kMsgUnknownElemTerm = 19070035;
constexpr int32_t kMsgNegativeSwapGroup30 = 19070036;
constexpr int32_t kMsgNegativeSwapGroup = 19070037;
constexpr int32_t kMsgUnknownErrorLayer = 19070175;
constexpr int32_t kMsgSuppressedBefore6 = 19070438;
constexpr int32_t kMsgAssocErrorBefore6 = 19070439;

// Reporting and counting are separate calls; going through here keeps an element's error from
// being shown but not counted.
void fail(AddrQuery& q, FdsValue elem, int32_t id) {
    Sem_ReportElem(q, elem, id);
    Sem_CountError(q);
}

// Indexed by the result of Sem_ElemTermRefFault, so the order must follow its return values: 2
// gives kMsgUnknownElem. Entry 0 stands for no fault and is not reported.
const int32_t kTermRefFaults[] = {0, kMsgUnknownSubElem, kMsgUnknownElem, kMsgUnknownElemTerm};

// A terminal without a group passes, and so does a group without a value, since value then stays
// 0. Zero and above are accepted; -1 is a warning in format 3.0 and an error in the others.
void swapGroup(AddrQuery& q, FdsValue elem, FdsValue term) {
    const FdsValue group = Sem_Read(q, "ELEMTERM", term, "SWAPGROUP", 4300);
    if (!group) return;
    int32_t value = 0;
    const FdsValue v = Sem_Read(q, "SWAPGROUP", group, "SWGRVAL", 4304);
    if (v) Util_IntValue(v, &value);
    if (value >= 0) return;
    if (q.state.fmtIs30) {
        // a warning only, so that an old file's verdict does not fail
        Sem_ReportMessage(kMsgNegativeSwapGroup30, 3, Sem_NameText(q, "ELEM", elem, 4310));
        Sem_CountWarning(q);
    } else {
        fail(q, elem, kMsgNegativeSwapGroup);
    }
}

// Gives an empty text in place of null, so that callers can pass the result on without a test.
const char* codeText(AddrQuery& q, const char* type, FdsValue error, int line) {
    const FdsValue value = Sem_Read(q, type, error, "ERRCODVAL", line);
    const char* text = value ? FDSstringGetPtrValue(value) : nullptr;
    return text ? text : "";
}

// The code and the layer of an ERROR or ASSOCERROR, each reported with the code text.
void codeAndLayer(AddrQuery& q, const char* type, FdsValue error, int line) {
    const char* text = codeText(q, type, error, line);
    int32_t id = 0;
    // The code check also chooses the message, handing it back through id.
    if (!Sem_CheckErrorCode(q, text, &id)) {
        Sem_ReportMessage(id, 1, text);
        Sem_CountError(q);
    }
    if (!Sem_HasLayer(q, Sem_ReadRefName(q, type, error, "LAYERREF", "LYNMRF", line + 12))) {
        // The text is read again here, so this report does not depend on how long the pointer from
        // before the layer lookup stays valid.
        Sem_ReportMessage(kMsgUnknownErrorLayer, 1, codeText(q, type, error, line));
        Sem_CountError(q);
    }
}

void elem(AddrQuery& q, FdsValue e) {
    Sem_CheckSubElems(q, e);
    Sem_CheckElemTerms(q, e);
}

} // namespace

// Follows a terminal reference in three steps: the sub-element by name within the owner, the
// element that it refers to, then the terminal within that element. The result is 0 when all
// resolve, or 1, 2 or 3 for the step that failed.
int Sem_ElemTermRefFault(AddrQuery& q, FdsValue owner, FdsValue ref, int line) {
    const FdsValue term = Sem_Read(q, "ELEMTERMREF", ref, "ELTMNMRF", line);
    const FdsValue subName = Sem_ReadRefName(q, "ELEMTERMREF", ref, "SUBELEMREF", "SELNMRF", line + 4);
    FdsValue sub = 0, target = 0;
    // The order matters, as each lookup fills the handle that the next one searches in.
    if (!Sem_FindSubElem(q, owner, subName, &sub)) return 1;
    if (!Sem_FindElem(q, Sem_ReadRefName(q, "SUBELEM", sub, "ELEMREF", "ELNMRF", line + 14), &target)) return 2;
    return Sem_FindElemTerm(q, target, term) ? 0 : 3;
}

void Sem_CheckElems(AddrQuery& q) { Sem_ForEachOfDesign(q, "ELEM", 4148, elem); }

// An unresolved element is reported here once for its sub-element, and again by Sem_CheckElemTerms
// for each terminal reference that goes through that sub-element.
void Sem_CheckSubElems(AddrQuery& q, FdsValue e) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue sub = Sem_Read(q, "ELEM", e, "SUBELEM", 4186, &at);
        if (!sub) return;
        FdsValue target = 0;
        if (!Sem_FindElem(q, Sem_ReadRefName(q, "SUBELEM", sub, "ELEMREF", "ELNMRF", 4194), &target))
            fail(q, e, kMsgUnknownElem);
    }
}

void Sem_CheckElemTerms(AddrQuery& q, FdsValue e) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue term = Sem_Read(q, "ELEM", e, "ELEMTERM", 4240, &at);
        if (!term) return;
        for (uint16_t r = 0;; ++r) {
            const FdsValue ref = Sem_Read(q, "ELEMTERM", term, "ELEMTERMREF", 4248, &r);
            // Ends only this terminal's references; the swap group and the next terminal still
            // follow.
            if (!ref) break;
            if (const int fault = Sem_ElemTermRefFault(q, e, ref, 4256)) fail(q, e, kTermRefFaults[fault]);
        }
        swapGroup(q, e, term);
    }
}

void Sem_CheckErrorList(AddrQuery& q) {
    const FdsValue list = Sem_Read(q, "DESIGN", q.state.design, "ERRORLIST", 4348);
    if (!list) return;
    for (uint16_t at = 0;; ++at) {
        const FdsValue error = Sem_Read(q, "ERRORLIST", list, "ERROR", 4356, &at);
        if (!error) break;
        codeAndLayer(q, "ERROR", error, 4364);
        if (Sem_Read(q, "ERROR", error, "SUPPRESSED", 4390) && !q.state.fmtIs6) Sem_Error(q, kMsgSuppressedBefore6);
    }
    // Counting first gives one error for the whole list outside format 6, however many ASSOCERROR
    // members it has, and their codes and layers are then not checked.
    if (Sem_CountOf(q, list, "ASSOCERROR", 4410) == 0) return;
    if (!q.state.fmtIs6) {
        Sem_Error(q, kMsgAssocErrorBefore6);
        return;
    }
    for (uint16_t at = 0;; ++at) {
        const FdsValue error = Sem_Read(q, "ERRORLIST", list, "ASSOCERROR", 4420, &at);
        if (!error) return;
        codeAndLayer(q, "ASSOCERROR", error, 4428);
    }
}
