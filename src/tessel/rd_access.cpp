// The shared readers of the definition accessors.
#include "tessel/rd_access.h"

#include <cstring>

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"

namespace {

// Gives the definition accessors their common steps: checking a reference, reading members by
// keyword, counting them, and building the reference they answer with. Type names are turned into
// codes by typeCode at each call, starting from -1. Results are written to numbered slots and text
// buffers of the reader, so a returned pointer holds its content only until the same slot or
// buffer is used again.
int32_t typeCode(PiReader& r, const char* formType) {
    int32_t code = -1;
    DMLformTypeCode(r.session, formType, &code);
    return code;
}

} // namespace

// The sense is inverted so that an accessor can leave at once on true, with the status already
// set.
bool Rd_NotForm(PiReader& r, const ObjectRef* ref, const char* formType, int32_t* status) {
    return Addr_CheckObjectType(r.query, ref, typeCode(r, formType), status) != 0;
}

bool Rd_IsForm(PiReader& r, FdsValue form, const char* formType) {
    // The handle and its kind are tested before the type, so the type test sees forms only.
    return form && FdsKindOf(form) == FDS_FORM && Util_IsFormType(r.session, typeCode(r, formType), form);
}

bool Rd_HasKeyword(FdsValue v, const char* keyword) {
    return v && FdsKindOf(v) == FDS_FORM && strcmp(FDSformGetKeywordPtr(v), keyword) == 0;
}

FdsValue Rd_Sub(FdsValue form, const char* keyword) { return RdForm_Sub(form, keyword); }
FdsValue Rd_SubValue(FdsValue form, const char* keyword) { return RdForm_Entity(RdForm_Sub(form, keyword), 0); }

FdsValue Rd_Entity(FdsValue form, uint16_t at) { return RdForm_Entity(form, at); }

const char* Rd_Text(FdsValue v) {
    if (!v) return nullptr;
    const uint32_t k = FdsKindOf(v);
    return k == FDS_STRING || k == FDS_IDENT ? FDSstringGetPtrValue(v) : nullptr;
}

RdBox Rd_BoxOf(FdsValue form) {
    // Entity 0 is taken as the lower left and entity 1 as the upper right corner; the two are not
    // sorted.
    const RdPoint ll = RdForm_Point(RdForm_Entity(form, 0)), ur = RdForm_Point(RdForm_Entity(form, 1));
    return {ll.x, ll.y, ur.x, ur.y};
}

uint16_t Rd_Count(PiReader& r, FdsValue form, const char* formType) {
    uint16_t n = 0;
    // A failed count gives 0, whatever had been written to n.
    if (!form || Util_CountMembers(r.session, form, typeCode(r, formType), &n)) return 0;
    return n;
}

int32_t Rd_CountSymbolItems(PiReader& r, FdsValue symdata) {
    // Summed as int32_t, since three full uint16_t counts reach 196605.
    return int32_t{Rd_Count(r, symdata, "SYMFIG")} + Rd_Count(r, symdata, "SYMLABEL") + Rd_Count(r, symdata, "SYMTEXT");
}

uint16_t Rd_PositionIn(FdsValue owner, FdsValue entity) {
    uint16_t at = ADDR_NO_INDEX;
    Util_EntityPosition(owner, entity, &at);  // not a form: none
    return at;
}

ObjectRef Rd_RefTo(uint32_t qualifier, FdsValue object) {
    if (!object) return ObjectRef{qualifier, 0, 0, ADDR_NO_INDEX};
    FdsValue owner = 0;
    Util_FormOwner(object, &owner);
    return ObjectRef{qualifier, owner, object, Rd_PositionIn(owner, object)};
}

ObjectRef Rd_Placed(ObjectRef found, uint32_t qualifier) {
    // The qualifier is set even when nothing was found, so callers must test object to learn
    // whether there is a result.
    if (!found.object) found.index = ADDR_NO_INDEX;
    found.qualifier = qualifier;
    return found;
}

// The flag must be one of the PiDataset codes: 23001 reads entry 0 and 23009 entry 8, the last
// one.
bool Rd_HasDataset(const PiReader& r, PiDataset flag) { return r.dataset[flag - PI_DS_ARCHIVE] != 0; }

ObjectRef* Rd_Slot(PiReader& r, int32_t slot) { return Iter_ResetRefSlot(r.query, slot); }

// The slot is reset before the copy, so ref must not refer to that same slot.
ObjectRef* Rd_SlotWith(PiReader& r, int32_t slot, const ObjectRef& ref) {
    ObjectRef* s = Iter_ResetRefSlot(r.query, slot);
    *s = ref;
    return s;
}

const char* Rd_Copy(PiReader& r, int buffer, size_t capacity, const char* text) {
    return RdForm_CopyText(r, buffer, capacity, text);
}
