// Writing attribute values into forms by their descriptors' access kinds, and the position
// finders of the Optional and list parts.
#include <string>

#include "tessel/dml_check.h"
#include "tessel/dml_message.h"

namespace {

// Puts values into the entity sequence of a form, at a place worked out from the access kind of
// the attribute. The entities stand in a fixed order: Required ones by index, then the Optional
// ones that are present, then the list part, so an Optional entity is found by matching values
// against descriptors. DMLsetAttribute chooses the place by access kind, while DMLaddListMember
// and DMLaddMember insert into the list part; the three end in store, which also links a form
// value to its new owner. Failures return 1 after a closing message.
void note(FdsValue object, int32_t id, int severity, const char* a = nullptr, const char* b = nullptr) {
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(object)), 0xFFFF, id, severity, a, b);
}

// A silent test that ignores domains, so an entity with an out-of-range number is still recognised
// as belonging to its attribute. DML_FITS_ANY counts as a fit.
bool fitsKind(const ReaderSession& s, const SemAttrDesc& d, FdsValue v) { return DMLcheckType(s, d, v, 0, DML_KIND_ONLY) != DML_MISFIT; }

// Gives null both for an unknown form type and for a form whose keyword is not that of the type,
// so callers need one null test. DMLcheckForm has then reported the second case.
const SemFormTypeDesc* typeOf(const ReaderSession& s, int32_t formType, FdsValue form) {
    const uint16_t key = Sem_FormTypeKey(s, formType);
    const SemFormTypeDesc* t = Sem_FormType(s, formType);
    return t && !DMLcheckForm(form, DML_FORM_OF, 1, &key) ? t : nullptr;
}

// The entity of an Optional attribute (replaced) or where it goes (inserted).
uint16_t optionalSlot(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, int32_t row, bool* replace) {
    const int32_t count = FDSformGetCount(form);
    int32_t at = t.count[0];
    // Entity and attribute advance separately: a misfit means the attribute is absent and the
    // entity is tried against the next one. With 2 Required entities, Optional rows A, B, C and
    // entities r, r, B, x, asking for C passes A, moves from 2 to 3 on B, and stops at x: C is
    // inserted at 3. Asking for B gives 2 with replace set.
    for (int32_t j = t.first[1]; j < t.first[1] + t.count[1] && at < count; ++j) {
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(at));
        if (!fitsKind(s, s.tables->attributes[1][j], v)) {
            if (j == row) break;
            continue;
        }
        if (j == row) {
            *replace = true;
            return static_cast<uint16_t>(at);
        }
        ++at;
    }
    *replace = false;
    return static_cast<uint16_t>(at);
}

// A Once attribute goes into the list part unless another entity already holds it.
int onceSlot(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, const SemAttrDesc& d, uint16_t* position) {
    const int32_t count = FDSformGetCount(form);
    // The search starts right after the Required entities, so it also covers the Optional part.
    // When a holder is found its position is handed back with the failure.
    for (int32_t i = t.count[0]; i < count; ++i) {
        if (fitsKind(s, d, FDSformGetEntity(form, static_cast<uint16_t>(i)))) {
            *position = static_cast<uint16_t>(i);
            return 1;
        }
    }
    *position = DMLclampListPos(s, t, form, *position);
    return 0;
}

int listSlot(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, const SemAttrDesc& d, uint16_t position) {
    uint16_t start, end;
    DMLlistRange(s, t, form, &start, &end);
    // The list kind overwrites an existing member, so the position must lie inside the list part
    // and the entity there must already be of this attribute's kind. The end itself is refused, as
    // nothing stands there.
    if (position >= start && position < end && fitsKind(s, d, FDSformGetEntity(form, position))) return 0;
    note(form, 9770009, 3, std::to_string(position).c_str());
    return 1;
}

int store(FdsValue form, FdsValue value, uint16_t position, bool replace) {
    const int rc = replace ? FDSformSetEntity(form, position, value) : FDSformAddEntities(form, position, 1, &value);
    if (rc) return 1;
    // The owner link is set after the entity is in place, and just for forms, since other values
    // carry no owner.
    return FdsKindOf(value) == FDS_FORM && FDSformSetOwner(value, form) ? 1 : 0;
}

int insertInList(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, FdsValue* value, uint16_t* position) {
    // A form may sit in one owner at a time, so one that still has an owner is refused before the
    // position is touched.
    if (DMLcheckDetached(*value)) return 1;
    *position = DMLclampListPos(s, t, form, *position);
    return store(form, *value, *position, false);
}

} // namespace

// This switch is read by DMLsetAttribute; the list switch below is read by DMLaddListMember and
// DMLaddMember.
void DMLcheckValuesOn(ReaderSession& s) { s.checkWriteValues = true; }
void DMLcheckValuesOff(ReaderSession& s) { s.checkWriteValues = false; }
void DMLcheckListOn(ReaderSession& s) { s.checkList = true; }
void DMLcheckListOff(ReaderSession& s) { s.checkList = false; }

// The start is found by stepping over the Optional entities present. With 2 Required entities, two
// Optional attributes of which one is present, and 5 entities, the range is [3, 5). A form with
// fewer entities than Required attributes gives an empty range at its count.
void DMLlistRange(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, uint16_t* start, uint16_t* end) {
    const int32_t count = FDSformGetCount(form);
    int32_t at = t.count[0];
    for (int32_t j = t.first[1]; j < t.first[1] + t.count[1] && at < count; ++j)
        if (fitsKind(s, s.tables->attributes[1][j], FDSformGetEntity(form, static_cast<uint16_t>(at)))) ++at;
    *start = static_cast<uint16_t>(at < count ? at : count);
    *end = static_cast<uint16_t>(count);
}

// The end is allowed, because inserting there appends. For a range [3, 5), position 0 becomes 3, 4
// stays and 9 becomes 5.
uint16_t DMLclampListPos(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, uint16_t position) {
    uint16_t start, end;
    DMLlistRange(s, t, form, &start, &end);
    return position < start ? start : position > end ? end : position;
}

int DMLsetAttribute(const ReaderSession& s, int32_t formType, FdsValue form, int kind, int32_t row, FdsValue* value,
                    uint16_t* position) {
    const SemFormTypeDesc* t = typeOf(s, formType, form);
    const SemAttrDesc* d = Sem_Descriptor(s, kind, row);
    // Rows are numbered across the whole table of an access kind, so a Required row must lie
    // within the type's own span before it is turned into an index.
    int rc = !t || !d || (kind == SEM_REQUIRED && (row < t->first[0] || row >= t->first[0] + t->count[0])) ? 1 : 0;
    if (!rc && s.checkWriteValues && DMLcheckType(s, *d, *value, 0, DML_WITH_DOMAIN) == DML_MISFIT) {
        note(form, 9770010, 3, DMLtypeName(s, *d).c_str(), Sem_AccessName(kind));
        rc = 1;
    }
    if (!rc) rc = DMLcheckDetached(*value);
    uint16_t at = *position;
    bool replace = false;
    if (!rc) {
        if (kind == SEM_REQUIRED) {
            // The index is the row's distance from the type's first one: with first row 40, row 42
            // is entity 2. An index below the entity count replaces, otherwise the value is
            // inserted there.
            at = static_cast<uint16_t>(row - t->first[0]);
            replace = at < FDSformGetCount(form);
        } else if (kind == SEM_OPTIONAL) {
            at = optionalSlot(s, *t, form, row, &replace);
        } else if (kind == SEM_ONCE) {
            rc = onceSlot(s, *t, form, *d, &at);
        } else {
            rc = listSlot(s, *t, form, *d, at);
            replace = true;
        }
        // Written back even when the slot search failed, so the caller sees where an existing Once
        // entity stands. For a Required attribute the caller's position is left alone.
        if (kind != SEM_REQUIRED) *position = at;
    }
    if (!rc) rc = store(form, *value, at, replace);
    if (rc) note(form, 9770033, 0);
    return rc;
}

int DMLaddListMember(const ReaderSession& s, int32_t formType, FdsValue form, int32_t row, FdsValue* value,
                     uint16_t* position) {
    const SemFormTypeDesc* t = typeOf(s, formType, form);
    const SemAttrDesc* d = Sem_Descriptor(s, SEM_ZERO_OR_MORE, row);
    int rc = t && d ? 0 : 1;
    // With the switch off, a value of the wrong kind is inserted without a check.
    if (!rc && s.checkList && DMLcheckType(s, *d, *value, 0, DML_WITH_DOMAIN) == DML_MISFIT) {
        note(form, 9770020, 3, DMLtypeName(s, *d).c_str());
        rc = 1;
    }
    if (!rc) rc = insertInList(s, *t, form, value, position);
    if (rc) note(form, 9770019, 0);
    return rc;
}

// The form type comes from the form's own keyword, and the value is accepted when at least one
// list attribute of that type takes it.
int DMLaddMember(const ReaderSession& s, FdsValue form, FdsValue* value, uint16_t* position) {
    int32_t code = -1;
    int rc = DMLcheckForm(form, DML_FORM, 0, nullptr) || DMLkeyFormTypeChecked(s, FdsFormKey(form), &code) ? 1 : 0;
    const SemFormTypeDesc* t = rc ? nullptr : Sem_FormType(s, code);
    if (!rc) {
        const SemAttrDesc* fit = nullptr;
        for (int32_t j = t->first[3]; j < t->first[3] + t->count[3]; ++j) {
            const SemAttrDesc& d = s.tables->attributes[3][j];
            // Here the switch decides only whether domains count: the kind is tested either way,
            // unlike in DMLaddListMember.
            if (DMLcheckType(s, d, *value, 0, s.checkList ? DML_WITH_DOMAIN : DML_KIND_ONLY) != DML_MISFIT) fit = &d;
        }
        if (!fit) note(form, 9770021, 3);
        // Which attribute fitted has no effect on the place, as the list part is one run shared by
        // the list attributes.
        rc = fit ? insertInList(s, *t, form, value, position) : 1;
    }
    if (rc) note(form, 9770019, 0);
    return rc;
}
