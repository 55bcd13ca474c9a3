// Form, type and domain checks of values against the schema, and detaching a form.
#include "tessel/dml_check.h"

#include <cstdio>

#include "tessel/dml_message.h"

namespace {

// Decides whether a value is the form a caller expects, whether it fits an attribute descriptor,
// and whether it lies in the descriptor's domain. DMLcheckType is the centre: it sends a choice to
// its alternatives, which come back to it one by one, tests other kinds directly, and then passes
// the value to DMLcheckDomain if the mode asks for it. The report argument separates probing from
// checking, so a search can try descriptors without messages. DMLdetach uses the same schema
// tables to keep Required entities in their owners.
constexpr uint16_t kNoTag = 0xFFFF;

void report(FdsValue object, int32_t id, const char* a = nullptr, const char* b = nullptr, const char* c = nullptr) {
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(object)), kNoTag, id, 3, a, b, c);
}

std::string number(double v) {
    char text[40];
    snprintf(text, sizeof text, "%g", v);
    return text;
}

bool isInt(FdsValue v) {
    const uint32_t k = FdsKindOf(v);
    return k == FDS_BIGINT || k == FDS_NEGINT || k == FDS_POSINT;
}

// The kind test alone: DML_FITS, DML_FITS_ANY or DML_MISFIT; no message but 9770008.
int kindFits(const ReaderSession& s, const SemAttrDesc& d, FdsValue v, int report_) {
    const uint32_t k = FdsKindOf(v);
    switch (d.kind) {
    case SEM_K_FORM: {
        if (k != FDS_FORM) return DML_MISFIT;
        const uint16_t want = Sem_FormTypeKey(s, d.reference);
        // Keywords are compared by key. On a mismatch with reporting on, this message names both
        // keywords and DMLcheckType adds its own afterwards.
        if (FdsFormKey(v) == want) return DML_FITS;
        if (report_) {
            const char* expected = want < FDS_NOKEY ? FDSkeyGetPtrValue(want) : "?";
            report(v, 9770008, FDSformGetKeywordPtr(v), expected);
        }
        return DML_MISFIT;
    }
    case SEM_K_POINT: return k == FDS_POINT ? DML_FITS : DML_MISFIT;
    case SEM_K_ANYFORM: return k == FDS_FORM ? DML_FITS_ANY : DML_MISFIT;
    // An integer is accepted where a real is wanted, but not the other way round.
    case SEM_K_REAL: return isInt(v) || k == FDS_REAL ? DML_FITS : DML_MISFIT;
    case SEM_K_INT: return isInt(v) ? DML_FITS : DML_MISFIT;
    case SEM_K_STRING: return k == FDS_STRING ? DML_FITS : DML_MISFIT;
    case SEM_K_IDENT: return k == FDS_IDENT ? DML_FITS : DML_MISFIT;
    // Kinds without a case accept whatever value they get. A choice does not arrive here, because
    // DMLcheckType handles it first.
    default: return DML_FITS;
    }
}

int choiceFits(const ReaderSession& s, const SemAttrDesc& d, FdsValue v, int mode) {
    // The alternatives are consecutive rows: reference 10 with 3 alternatives tries rows 10, 11
    // and 12, and the first fit wins. They are tried silently, so a value that fits the last one
    // leaves no messages about the others.
    for (int32_t i = 0; i < d.alternatives; ++i) {
        const int32_t row = d.reference + i;
        if (row < 0 || row >= s.tables->choiceRowCount) break;
        const int rc = DMLcheckType(s, s.tables->choiceRows[row], v, 0, mode);
        if (rc != DML_MISFIT) return rc;
    }
    return DML_MISFIT;
}

// The set is a count followed by codes: with words 3, 7, 9, 12 a value of code 9 is in it. A value
// for which no code is found cannot be a member.
bool inSet(const ReaderSession& s, const int32_t* words, FdsValue v, bool idents) {
    int32_t code = -1;
    if (FdsKindOf(v) != (idents ? FDS_IDENT : FDS_STRING)) return false;
    if (idents ? DMLidentHandleCode(s, v, &code) : DMLstringHandleCode(s, v, &code)) return false;
    for (int32_t i = 0; i < words[0]; ++i)
        if (words[1 + i] == code) return true;
    return false;
}

// Ties a domain kind to its message and to its number of bounds, which also settles the order of
// the message arguments.
struct RangeRule {
    int32_t kind, message;
    bool twoBounds;
};
const RangeRule kRanges[] = {
    {SEM_D_CLOSED, 9770063, true}, {SEM_D_RIGHT_OPEN, 9770062, true}, {SEM_D_LEFT_OPEN, 9770061, true},
    {SEM_D_OPEN, 9770060, true},   {SEM_D_LE, 9770057, false},        {SEM_D_GE, 9770059, false},
    {SEM_D_LT, 9770056, false},    {SEM_D_GT, 9770058, false},        {SEM_D_EQ, 9770055, false},
};

// One-bound kinds compare with the first bound and ignore the second. The default is equality,
// compared exactly; other kinds do not get here, as the caller first finds the kind in kRanges.
bool rangePasses(int32_t kind, double v, double a, double b) {
    switch (kind) {
    case SEM_D_CLOSED: return a <= v && v <= b;
    case SEM_D_RIGHT_OPEN: return a <= v && v < b;
    case SEM_D_LEFT_OPEN: return a < v && v <= b;
    case SEM_D_OPEN: return a < v && v < b;
    case SEM_D_LE: return v <= a;
    case SEM_D_GE: return v >= a;
    case SEM_D_LT: return v < a;
    case SEM_D_GT: return v > a;
    default: return v == a;
    }
}

} // namespace

int DMLcheckForm(FdsValue value, int mode, int32_t count, const uint16_t* keys) {
    // Handled first, because here alone a zero value is accepted instead of being reported as no
    // form.
    if (mode == DML_ZERO_OR_FORM) {
        if (value == 0 || FdsKindOf(value) == FDS_FORM) return 0;
        report(value, 9770002);
        return 1;
    }
    if (FdsKindOf(value) != FDS_FORM) {
        report(value, 9770003);
        return 1;
    }
    if (mode != DML_FORM_OF) return 0;
    // An empty key list matches nothing, so the form is reported as being of another type.
    for (int32_t i = 0; i < count; ++i)
        if (FdsFormKey(value) == keys[i]) return 0;
    report(value, 9770007, FDSformGetKeywordPtr(value));
    return 1;
}

// Values other than forms count as detached, and the order of the test keeps them from being asked
// for an owner.
bool DMLisDetached(FdsValue value) { return FdsKindOf(value) != FDS_FORM || FDSformGetOwner(value) == 0; }

int DMLcheckDetached(FdsValue value) {
    if (DMLisDetached(value)) return 0;
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(value)), kNoTag, 9770014, 0, "DMLcheckDetached()");
    return 1;
}

int DMLdetach(const ReaderSession& s, FdsValue form) {
    const FdsValue owner = FdsKindOf(form) == FDS_FORM ? FDSformGetOwner(form) : 0;
    if (!owner) return 0;
    const uint16_t at = FDSformFindEntity(owner, form);
    int rc = 0;
    // If the owner does not list the form, there is no entity to remove and just the link is
    // cleared.
    if (at != FDS_LAST) {
        int32_t code;
        rc = DMLkeyFormTypeChecked(s, FdsFormKey(owner), &code);
        // A Required entity is known by its index, so removing one would shift the others onto
        // wrong attributes. With 2 Required attributes, positions 0 and 1 are refused and 2 can
        // go.
        if (!rc && at < Sem_FormType(s, code)->count[0]) {
            report(owner, 9770013, std::to_string(at).c_str());
            rc = 1;
        }
        if (!rc) rc = FDSformDeleteEntities(owner, at, 1) ? 1 : 0;
    }
    // Cleared last, so a refused removal leaves the form still pointing at its owner.
    if (!rc) rc = FDSformSetOwner(form, 0) ? 1 : 0;
    if (rc) DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(form)), kNoTag, 9770015, 0);
    return rc;
}

int DMLcheckType(const ReaderSession& s, const SemAttrDesc& d, FdsValue value, int report_, int mode) {
    if (d.kind == SEM_K_CHOICE) {
        // The mode goes down to the alternatives, so each is tested against its own domain.
        const int rc = choiceFits(s, d, value, mode);
        if (rc == DML_MISFIT && report_) report(value, 9770051, DMLtypeName(s, d).c_str());
        return rc;
    }
    const int rc = kindFits(s, d, value, report_);
    if (rc == DML_MISFIT) {
        if (report_) report(value, 9770052, DMLtypeName(s, d).c_str());
        return rc;
    }
    // For a form descriptor the reference is a form type and not an offset into the domain words,
    // hence the exclusion.
    if (mode == DML_WITH_DOMAIN && d.kind != SEM_K_FORM && d.kind != SEM_K_ANYFORM && d.reference != SEM_NO_DOMAIN)
        return DMLcheckDomain(s, d.reference, value, report_);
    return rc;
}

int DMLcheckDomain(const ReaderSession& s, int32_t domain, FdsValue value, int report_) {
    const SemSchemaTables& t = *s.tables;
    // The two leading words must lie inside the table before the kind is read. A bad offset is a
    // misfit without a message.
    if (domain < 0 || domain + 2 > t.domainWords) return DML_MISFIT;
    const int32_t* words = t.domains + domain;
    const int32_t kind = words[1];
    if (kind == SEM_D_IDENTS || kind == SEM_D_STRINGS) {
        if (inSet(s, words + 2, value, kind == SEM_D_IDENTS)) return DML_FITS;
        const char* text = FdsKindOf(value) == FDS_IDENT || FdsKindOf(value) == FDS_STRING ? FDSstringGetPtrValue(value) : "";
        if (report_) report(value, kind == SEM_D_IDENTS ? 9770053 : 9770054, text);
        return DML_MISFIT;
    }
    for (const RangeRule& r : kRanges) {
        if (r.kind != kind) continue;
        double a = 0, b = 0;
        // The fourth word is read as a bound only for two-bound kinds. A bound that cannot be
        // obtained makes the value a misfit.
        if (DMLrangeBounds(s, words[2], &a) || (r.twoBounds && DMLrangeBounds(s, words[3], &b))) return DML_MISFIT;
        if (!isInt(value) && FdsKindOf(value) != FDS_REAL) return DML_MISFIT;
        const double v = isInt(value) ? FDSintGetValue(value) : FDSrealGetValue(value);
        if (rangePasses(kind, v, a, b)) return DML_FITS;
        // The arguments follow the text of the message: for a left-open range from 0 to 5 the
        // value 0 gives "0 < 0 <= 5 does not hold". With one bound the value comes first, as in
        // "12 is not below 10".
        if (report_ && r.twoBounds) report(value, r.message, number(a).c_str(), number(v).c_str(), number(b).c_str());
        else if (report_) report(value, r.message, number(v).c_str(), number(a).c_str());
        return DML_MISFIT;
    }
    return DML_MISFIT;
}

std::string DMLtypeName(const ReaderSession& s, const SemAttrDesc& d) {
    // Indexed by the distance below SEM_K_IDENT, so the entries must keep the descending order of
    // those constants down to SEM_K_POINT.
    static const char* const plain[] = {"identifier", "stringToken", "integerToken", "number", "form", "point"};
    if (d.kind == SEM_K_FORM) {
        const SemFormTypeDesc* t = Sem_FormType(s, d.reference);
        return t ? t->name : "Unknown Item";
    }
    if (d.kind == SEM_K_CHOICE || (d.kind <= SEM_K_IDENT && d.kind >= SEM_K_POINT)) {
        int32_t row;
        // A name from the schema is preferred; the plain words serve when the value type has no
        // row. A choice without a row has no plain word and ends as unknown.
        if (!DMLvalueTypeDesc(s, d.valueType, &row)) return s.tables->valueTypes[row].name;
        if (d.kind != SEM_K_CHOICE) return plain[SEM_K_IDENT - d.kind];
    }
    return "Unknown Item";
}
