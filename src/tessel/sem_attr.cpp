// Attribute access by the schema: the four access kinds, the sub-form and list searches.
#include "tessel/sem_attr.h"

#include <cstdio>
#include <string>

#include "tessel/dml_check.h"
#include "tessel/dml_message.h"
#include "tessel/fds_search.h"

namespace {

// The handle is widened to a pointer-sized integer before the cast because DMLmessage takes its
// object as a void pointer.
void note(FdsValue object, int32_t id, int severity, const char* a = nullptr) {
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(object)), 0xFFFF, id, severity, a);
}

std::string text(int32_t n) { return std::to_string(n); }

// Whether an entity fits a descriptor: the kind, and with attribute checking the domain too.
bool fits(const ReaderSession& s, const SemAttrDesc& d, FdsValue v) {
    return DMLcheckType(s, d, v, 0, s.checkAttributes ? DML_WITH_DOMAIN : DML_KIND_ONLY) != DML_MISFIT;
}

// The form type of the code, when the object is one of its forms (9770003 or 9770007 otherwise).
const SemFormTypeDesc* checkedType(const ReaderSession& s, int32_t code, FdsValue object) {
    // Null covers two cases: the code has no form type, or the object fails the form test. The
    // test accepts exactly one key, that of the code.
    const SemFormTypeDesc* t = Sem_FormType(s, code);
    const uint16_t key = Sem_FormTypeKey(s, code);
    if (!t || DMLcheckForm(object, DML_FORM_OF, 1, &key)) return nullptr;
    return t;
}

// Writes just the member that belongs to the descriptor's kind and leaves the rest of the record
// as the caller had it; a kind without a case writes nothing.
void convert(const SemAttrDesc& d, FdsValue v, SemConverted* out) {
    switch (d.kind) {
    case SEM_K_POINT: FDSpointGetValue(v, &out->x, &out->y); break;
    // An entity that is not stored as a real is read as an integer and widened, so 5 arrives as
    // 5.0.
    case SEM_K_REAL: out->real = FdsKindOf(v) == FDS_REAL ? FDSrealGetValue(v) : FDSintGetValue(v); break;
    case SEM_K_INT: out->integer = FDSintGetValue(v); break;
    case SEM_K_STRING:
    case SEM_K_IDENT: out->text = FDSstringGetPtrValue(v); break;
    default: break;
    }
}

// Required attributes have consecutive ids and sit at the front of the form in the same order, so
// the id alone gives the position: with first[0] = 100, id 102 is entity 2.
int getRequired(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, int32_t id, FdsValue* value) {
    const uint16_t at = static_cast<uint16_t>(id - t.first[0]);
    // An id below first[0] wraps in the 16-bit position (99 against 100 gives 65535), so it has a
    // test of its own. The last test catches a form that holds fewer entities than its type
    // requires.
    if (id < t.first[0] || at >= t.count[0] || at >= FDSformGetCount(form)) {
        note(form, 9770012, 3, text(at).c_str());
        *value = 0;
        return 1;
    }
    *value = FDSformGetEntity(form, at);
    // Dereferenced without a test: Sem_GetAttribute calls here only after finding a descriptor for
    // this same kind and id.
    const SemAttrDesc& d = *Sem_Descriptor(s, SEM_REQUIRED, id);
    // With attribute checking off, the entity is returned whatever its kind.
    if (s.checkAttributes && DMLcheckType(s, d, *value, 1, DML_WITH_DOMAIN) == DML_MISFIT) {
        note(form, 9770004, 3, text(at).c_str());
        *value = 0;
        return 1;
    }
    return 0;
}

// The first entity from a position up to the first missing one (or the limit) that fits.
void firstFitting(const ReaderSession& s, const SemAttrDesc& d, FdsValue form, int32_t from, int32_t limit,
                  FdsValue* value, uint16_t* position) {
    const int32_t count = FDSformGetCount(form);
    // A zero entity is skipped and the scan goes on behind it. When nothing fits, value and
    // position keep what the caller put there, so both must be set beforehand.
    for (int32_t i = from; i < limit && i < count; ++i) {
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        if (v && fits(s, d, v)) {
            *value = v;
            *position = static_cast<uint16_t>(i);
            return;
        }
    }
}

} // namespace

void Sem_SetDebug(ReaderSession& s, bool on) { s.debug = on; }

int Sem_CheckStatus(const ReaderSession& s, int status, const char* source, int line) {
    if (status == 0) return 0;
    if (s.debug) fprintf(stderr, "WXF_IN failure: %s line %d\n", source, line);
    return SEM_QUERY_FAILED;
}

// An absent optional or repeated attribute is no failure: the result is 0 with a zero value. A
// required one that is absent gives 1. When the form type or descriptor is not found, the value is
// not written at all.
int Sem_GetAttribute(ReaderSession& s, int32_t formType, FdsValue object, int kind, int32_t id, FdsValue* value,
                     SemConverted* converted, uint16_t* position) {
    const SemFormTypeDesc* t = checkedType(s, formType, object);
    const SemAttrDesc* d = Sem_Descriptor(s, kind, id);
    int rc = 1;
    if (t && d) {
        uint16_t scratch = FDS_LAST;
        uint16_t* at = position ? position : &scratch;
        const int32_t required = t->count[0];
        if (kind == SEM_REQUIRED) {
            // The position argument is neither read nor written for a required attribute.
            rc = getRequired(s, *t, object, id, value);
        } else {
            rc = 0;
            FdsValue found = 0;
            // For SEM_ZERO_OR_MORE the position is also input, the place to start from; the other
            // kinds ignore what it held and report FDS_LAST on a miss.
            uint16_t where = kind == SEM_ZERO_OR_MORE ? *at : FDS_LAST;
            // The search never starts among the required entities: with 2 required, a start of 0
            // becomes 2 and a start of 5 stays 5. To go on after a hit, the caller must pass the
            // found position plus one, or the same entity is found again.
            const int32_t from = kind == SEM_ZERO_OR_MORE && *at > required ? *at : required;
            // Optional attributes share the slots right after the required ones: 2 required and 3
            // optional give positions 2 to 4. For other kinds the limit lies beyond the form,
            // whose own count ends the scan.
            const int32_t limit = kind == SEM_OPTIONAL ? required + t->count[1] : FDS_MAX_ENTITIES + 1;
            firstFitting(s, *d, object, from, limit, &found, &where);
            *value = found;
            // A miss in a repeated search leaves the caller's position as it was.
            if (found || kind != SEM_ZERO_OR_MORE) *at = where;
        }
    }
    // A zero rc implies that the descriptor was found, so it can be dereferenced here.
    if (!rc && converted && *value) convert(*d, *value, converted);
    if (rc) note(object, 9770027, 0);
    return rc;
}

// Finding no sub-form still returns 0; callers must test the value. Only a parent of the wrong
// type gives 1.
int Sem_FindSubForm(ReaderSession& s, int32_t parentType, int32_t subType, FdsValue parent, FdsValue* value,
                    uint16_t* position, FdsValue name) {
    *value = 0;
    const SemFormTypeDesc* t = checkedType(s, parentType, parent);
    if (!t) {
        note(parent, 9770028, 0);
        return 1;
    }
    const uint16_t key = Sem_FormTypeKey(s, subType);
    // The list read in place: matching a name reads the store and changes nothing in it.
    int32_t count = 0;
    const FdsValue* list = FDSformEntityPtr(parent, &count);
    for (int32_t i = *position < t->count[0] ? t->count[0] : *position; list && i < count; ++i) {
        const FdsValue v = list[i];
        // A zero entity ends this search, unlike the one in firstFitting, so members behind a gap
        // are not reached.
        if (!v) break;
        // The order matters: the key is read only from an entity known to be a form, and names are
        // compared only for the wanted type.
        if (FdsKindOf(v) == FDS_FORM && FdsFormKey(v) == key && Fds_MatchName(v, name, 0) == 0) {
            *value = v;
            *position = static_cast<uint16_t>(i);
            break;
        }
    }
    return 0;
}

int Sem_FindListMember(ReaderSession& s, int32_t formType, FdsValue object, int32_t id, FdsValue* value,
                       SemConverted* converted, uint16_t* position, const void* key, SemMatch match) {
    *value = 0;
    const SemFormTypeDesc* t = checkedType(s, formType, object);
    const SemAttrDesc* d = Sem_Descriptor(s, SEM_ZERO_OR_MORE, id);
    if (!t || !d) {
        note(object, 9770029, 0);
        return 1;
    }
    const int32_t count = FDSformGetCount(object);
    for (int32_t i = *position < t->count[0] ? t->count[0] : *position; i < count; ++i) {
        const FdsValue v = FDSformGetEntity(object, static_cast<uint16_t>(i));
        if (!v) break;
        // Only the kind is compared here, even with attribute checking on. The callback accepts an
        // entity by returning 0; without a callback the first entity of the right kind is taken.
        if (DMLcheckType(s, *d, v, 0, DML_KIND_ONLY) == DML_MISFIT || (match && match(&v, key) != 0)) continue;
        *value = v;
        *position = static_cast<uint16_t>(i);
        if (converted) convert(*d, v, converted);
        break;
    }
    return 0;
}

// Reads the member at the position but does not step past it; the caller adds one before the next
// call. Past the end the value is zero and the result still 0.
int Sem_NextMember(ReaderSession& s, FdsValue object, uint16_t* position, FdsValue* value) {
    *value = 0;
    int rc = DMLcheckForm(object, DML_FORM, 0, nullptr);
    // The session remembers the key and table row of the last form, so a run of calls on forms of
    // one type looks the row up once.
    int32_t row = s.lastKeyRow;
    if (!rc && FdsFormKey(object) != s.lastKey) {
        int32_t code;
        rc = DMLkeyFormTypeChecked(s, FdsFormKey(object), &code);
        row = rc ? 0 : static_cast<int32_t>(code & SEM_ROW_MASK);
    }
    if (rc) {
        note(object, 9770030, 0);
        return 1;
    }
    // Stored only after success, and always as a pair, so a failed lookup cannot leave a key
    // beside another type's row.
    s.lastKey = FdsFormKey(object);
    s.lastKeyRow = row;
    const int32_t required = s.tables->formTypes[row].count[0];
    // Moves a start among the required entities to the first one behind them: with 3 required, 0
    // becomes 3.
    if (*position < required) *position = static_cast<uint16_t>(required);
    if (*position < FDSformGetCount(object)) *value = FDSformGetEntity(object, *position);
    return 0;
}
