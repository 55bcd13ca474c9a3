// Small value utilities over the form store and the schema: classes, types, member counts, plain
// numbers, the scaled numbers of E forms and the date text of time stamps.
#include <cmath>
#include <cstdio>
#include <string>

#include "tessel/dml_check.h"
#include "tessel/fds_search.h"
#include "tessel/rd_padcode.h"
#include "tessel/sem_attr.h"

namespace {

// Beyond this exponent every single-precision mantissa is already infinite or zero.
constexpr int32_t kExponentLimit = 400;

// Integers are stored under three kinds. Testing them together here lets the other functions treat
// an integer alike whichever kind it was stored as.
bool isInt(FdsValue v) {
    const uint32_t k = FdsKindOf(v);
    return k == FDS_BIGINT || k == FDS_NEGINT || k == FDS_POSINT;
}

// A selector is 0 for anything, one of the value classes, or a schema code. The classes are tried
// first, so a number equal to a class constant is never looked up in the schema.
bool selected(const ReaderSession& s, int32_t selector, FdsValue v) {
    if (selector == 0) return true;
    const uint32_t sel = static_cast<uint32_t>(selector);
    if (sel == UTIL_INTEGER || sel == FDS_STRING || sel == FDS_IDENT || sel == FDS_REAL || sel == FDS_POINT || sel == FDS_FORM)
        return Util_ValueClass(v) == sel;
    return Util_IsFormType(s, selector, v) == 1;
}

} // namespace

// The order of the tests matters. Bit 31 alone marks a form, and bit 30 means a point only when
// bit 31 is clear: 0xC0000005 is a form, 0x40000007 a point. For the rest, the top five bits are
// the class, with the integer kinds merged into UTIL_INTEGER.
uint32_t Util_ValueClass(FdsValue v) {
    if (v & 0x80000000u) return FDS_FORM;
    if (v & 0x40000000u) return FDS_POINT;
    return isInt(v) ? UTIL_INTEGER : (v & 0xF8000000u);
}

// Gives the schema code of a form, string or identifier when the DML lookup returns 0, otherwise
// the bare class. Points and numbers have no schema code and always give their class.
int32_t Util_GetValueType(const ReaderSession& s, FdsValue v) {
    int32_t code = -1;
    switch (Util_ValueClass(v)) {
    case FDS_FORM: return DMLkeyFormType(s, FdsFormKey(v), &code) ? static_cast<int32_t>(FDS_FORM) : code;
    case FDS_STRING: return DMLstringHandleCode(s, v, &code) ? static_cast<int32_t>(FDS_STRING) : code;
    case FDS_IDENT: return DMLidentHandleCode(s, v, &code) ? static_cast<int32_t>(FDS_IDENT) : code;
    default: return static_cast<int32_t>(Util_ValueClass(v));
    }
}

// The code must name a form type before its key is fetched; any other code gives 0, the same
// answer as a form of another type.
int Util_IsFormOf(const ReaderSession& s, int32_t code, FdsValue v) {
    if (!Sem_FormType(s, code) || FdsKindOf(v) != FDS_FORM) return 0;
    const uint16_t key = Sem_FormTypeKey(s, code);
    return FDSformKeyIn(v, 1, &key) ? 1 : 0;
}

// Form types are matched by key, schema identifiers and strings by handle. The handle comparison
// looks at no text.
int Util_IsFormType(const ReaderSession& s, int32_t code, FdsValue v) {
    if (Sem_FormType(s, code)) return Util_IsFormOf(s, code, v);
    const uint32_t table = static_cast<uint32_t>(code) & SEM_TABLE_MASK;
    if (table == static_cast<uint32_t>(SEM_IDENT) || table == static_cast<uint32_t>(SEM_STRING)) {
        const uint32_t handle = Util_SchemaHandle(s, code);
        // A handle of 0 must not count as a match, or an empty value would equal every code that
        // has no handle.
        return handle && handle == v ? 1 : 0;
    }
    return 0;
}

// Looks at direct members only. Returns 1 with a count of 0 when the form fails the check, so a
// count of 0 with result 0 means that nothing matched.
int Util_CountMembers(const ReaderSession& s, FdsValue form, int32_t selector, uint16_t* count) {
    *count = 0;
    if (DMLcheckForm(form, DML_FORM, 0, nullptr)) return 1;
    int32_t n = 0;
    const FdsValue* entities = FDSformEntityPtr(form, &n);
    for (int32_t i = 0; i < n; ++i)
        if (selected(s, selector, entities[i])) ++*count;
    return 0;
}

// Adds to *total, so the caller must set it to 0 first. A form with 2 matching members, one of
// them a form with 3 matches inside, yields 5.
int Util_CountMembersDeep(const ReaderSession& s, FdsValue form, int32_t selector, uint32_t* total) {
    uint16_t here = 0;
    if (Util_CountMembers(s, form, selector, &here)) {
        *total = 0;
        return 1;
    }
    *total += here;
    const int32_t n = FDSformGetCount(form);
    for (int32_t i = 0; i < n; ++i) {
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        // A nested form is entered whether or not it matched the selector itself. One failure
        // anywhere clears the whole total, including what outer levels had added.
        if (FdsKindOf(v) == FDS_FORM && Util_CountMembersDeep(s, v, selector, total)) {
            *total = 0;
            return 1;
        }
    }
    return 0;
}

// Value 0 counts all members; any other value is compared as a handle, not by content.
int Util_CountValue(FdsValue form, FdsValue value, uint16_t* count) {
    *count = 0;
    if (DMLcheckForm(form, DML_FORM, 0, nullptr)) return 1;
    int32_t n = 0;
    const FdsValue* entities = FDSformEntityPtr(form, &n);
    for (int32_t i = 0; i < n; ++i)
        if (value == 0 || entities[i] == value) ++*count;
    return 0;
}

// Unlike Util_CountMembers, this reports success for a value that is not a form and gives 0
// members.
int Util_EntityCount(FdsValue form, uint16_t* count) {
    *count = FdsKindOf(form) == FDS_FORM ? static_cast<uint16_t>(FDSformGetCount(form)) : 0;
    return 0;
}

int Util_FormOwner(FdsValue form, FdsValue* owner) {
    *owner = FdsKindOf(form) == FDS_FORM ? FDSformGetOwner(form) : 0;
    return 0;
}

// A value that is not a form gives 0xFFFF, still with result 0, so callers must test the position.
int Util_EntityPosition(FdsValue form, FdsValue value, uint16_t* position) {
    *position = FdsKindOf(form) == FDS_FORM ? FDSformFindEntity(form, value) : 0xFFFF;
    return 0;
}

// Does no kind check, and its result is always 0; the caller must know that the value is an
// integer.
int Util_IntValue(FdsValue v, int32_t* out) {
    *out = FDSintGetValue(v);
    return 0;
}

int Util_PointValue(FdsValue v, int32_t* x, int32_t* y) {
    FDSpointGetValue(v, x, y);
    return 0;
}

int Util_StringValue(FdsValue v, const char** out) {
    *out = FDSstringGetPtrValue(v);
    return 0;
}

// Identifiers keep their text in the same store as strings.
int Util_IdentValue(FdsValue v, const char** out) { return Util_StringValue(v, out); }

// Whatever is not an integer is read as a real, so test doubtful values with Util_IsNumber first.
int Util_NumberValue(FdsValue v, double* out) {
    *out = isInt(v) ? FDSintGetValue(v) : FDSrealGetValue(v);
    return 0;
}

int Util_IsNumber(FdsValue v) { return isInt(v) || FdsKindOf(v) == FDS_REAL ? 1 : 0; }

int Util_MakeReal(double value, FdsValue* out) { return FDSrealCreate(value, out) ? 1 : 0; }

// Computes mantissa times ten to the exponent: 125 and -2 give 1.25. The two are adjacent
// attributes of the E form, and a failure to read either gives 0, which looks the same as a true
// zero.
float Util_ScaledNumber(ReaderSession& s, FdsValue e) {
    int32_t code = -1;
    DMLformTypeCode(s, "E", &code);
    const SemFormTypeDesc* t = Sem_FormType(s, code);
    FdsValue mantissa = 0, exponent = 0;
    SemConverted m, x;
    if (!t || Sem_CheckStatus(s, Sem_GetAttribute(s, code, e, SEM_REQUIRED, t->first[0], &mantissa, &m, nullptr), "utils0", __LINE__) ||
        Sem_CheckStatus(s, Sem_GetAttribute(s, code, e, SEM_REQUIRED, t->first[0] + 1, &exponent, &x, nullptr), "utils0", __LINE__))
        return 0;
    // A hostile exponent must not cost a loop of its size: beyond the limit the result is the same.
    int32_t power = x.integer;
    if (power > kExponentLimit) power = kExponentLimit;
    if (power < -kExponentLimit) power = -kExponentLimit;
    // Only the end result is narrowed to float. With 1000000 and -42 the power alone would lose
    // digits as a float, but the product 1e-36 is held normally.
    const long double product = static_cast<long double>(static_cast<float>(m.integer)) * powl(10.0L, power);
    return static_cast<float>(product);
}

std::string Util_FormatDate(int year, int month, int day, int hour, int minute) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const char* suffix = "th";
    // The numbers 10 to 19 keep "th", so 11, 12 and 13 do not become "11st", "12nd" and "13rd"; 21
    // goes through the last digit and gets "st".
    if (day % 100 < 10 || day % 100 > 19) {
        const int last = day % 10;
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    }
    const char* name = month >= 1 && month <= 12 ? months[month - 1] : "Unknown";
    // Hour 0 shows as 12 with am, 12 stays 12 with pm, and 13 becomes 1 with pm.
    const int dial = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
    char text[96];
    snprintf(text, sizeof text, "%d%s %s %d, %d:%02d%s", day, suffix, name, year, dial, minute, hour < 12 ? "am" : "pm");
    return text;
}

// The side selects the pad assignment first, then the layer selects the pad within it. Without an
// assignment for the side, the result is a default reference.
ObjectRef Util_PadCodeRef(AddrQuery& q, const ObjectRef& code, int32_t side, const ObjectRef& layer) {
    const FdsValue stack = Pi_PadCodeAssignment(code.object, side);
    return stack ? Pi_PadAssignmentRef(q, stack, layer.object) : ObjectRef{};
}
