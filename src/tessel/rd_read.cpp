// Reads of single attributes for the accessors of drawn things, names and texts.
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"

#include "tessel/addr_ids.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_schema.h"

namespace {

constexpr const char* kUnit = "object";

// Gives -1 for a name the schema does not know, so callers test for a negative code before using
// it.
int32_t typeCode(PiReader& r, const char* type) {
    int32_t code = -1;
    return DMLformTypeCode(r.session, type, &code) ? -1 : code;
}

// The schema code of a form's own type; -1 for a value that is no form of the schema.
int32_t ownType(PiReader& r, FdsValue form) {
    int32_t code = -1;
    // The order matters: the null and kind tests keep FdsFormKey from being asked about a value
    // that is no form.
    if (!form || FdsKindOf(form) != FDS_FORM || DMLkeyFormType(r.session, FdsFormKey(form), &code)) return -1;
    return code;
}

} // namespace

bool RdRead_Is(PiReader& r, const char* type, FdsValue v) {
    const int32_t code = typeCode(r, type);
    // Only a result of exactly 1 counts as a match; an unknown type name or a null value is simply
    // false.
    return v && code >= 0 && Util_IsFormType(r.session, code, v) == 1;
}

bool RdRead_NotOneOf(PiReader& r, const ObjectRef* ref, const char* const* types, int count, int32_t* status) {
    // A reference that fails here keeps the status the check gave; status 9 is left for a good
    // reference of none of the types.
    if (Addr_CheckReference(r.query, ref, status)) return true;
    for (int i = 0; i < count; ++i)
        if (RdRead_Is(r, types[i], ref->object)) return false;
    *status = PI_WRONG_TYPE;
    return true;
}

FdsValue RdRead_Attr(PiReader& r, FdsValue form, const char* member, int32_t* status) {
    const int32_t code = ownType(r, form);
    const SemFormTypeDesc* t = code < 0 ? nullptr : Sem_FormType(r.session, code);
    const AddrAttrId a = t ? Addr_AttributeOfNamed(r.query, t->name, member) : AddrAttrId{};
    // A value that is no form, or a type without such a member, ends here as 0 with the status
    // untouched. Only a failed read sets status 3, so the status separates absent from failed.
    if (!a.kind) return 0;
    FdsValue value = 0;
    uint16_t at = 0;
    const int rc = Sem_GetAttribute(r.session, code, form, a.kind, a.id, &value, nullptr, &at);
    if (Sem_CheckStatus(r.session, rc, kUnit, __LINE__)) {
        *status = PI_FAILED;
        return 0;
    }
    return value;
}

FdsValue RdRead_Inner(PiReader& r, FdsValue form, const char* member, const char* inner, int32_t* status) {
    // An absent outer member passes 0 to the second read, which gives 0 again without a status.
    return RdRead_Attr(r, RdRead_Attr(r, form, member, status), inner, status);
}

FdsValue RdRead_Required(PiReader& r, FdsValue form, int position, int32_t* status) {
    const int32_t code = ownType(r, form);
    const SemFormTypeDesc* t = code < 0 ? nullptr : Sem_FormType(r.session, code);
    // Positions map onto consecutive attribute ids: if the first Required id is 10 and there are
    // 3, position 1 reads id 10, position 3 reads id 12, and positions 0 and 4 give 0 without a
    // status.
    if (!t || position < 1 || position > t->count[0]) return 0;
    FdsValue value = 0;
    const int rc = Sem_GetAttribute(r.session, code, form, SEM_REQUIRED, t->first[0] + position - 1, &value, nullptr,
                                    nullptr);
    if (Sem_CheckStatus(r.session, rc, kUnit, __LINE__)) {
        *status = PI_FAILED;
        return 0;
    }
    return value;
}

uint16_t RdRead_Count(PiReader& r, FdsValue form, const char* type, int32_t* status) {
    if (!form) return 0;
    uint16_t count = 0;
    // A null type selects every entity through selector 0. An unknown name gives -1 and counts as
    // 0, so it is never mistaken for "every entity".
    const int32_t selector = type ? typeCode(r, type) : 0;
    if (selector < 0) return 0;
    if (Sem_CheckStatus(r.session, Util_CountMembers(r.session, form, selector, &count), kUnit, __LINE__)) {
        *status = PI_FAILED;
        return 0;
    }
    return count;
}

const char* RdRead_Text(FdsValue v) {
    if (!v || (FdsKindOf(v) != FDS_STRING && FdsKindOf(v) != FDS_IDENT)) return "";
    return FDSstringGetPtrValue(v);
}

double RdRead_Number(PiReader& r, FdsValue e, double fallback) {
    if (!RdRead_Is(r, "E", e)) return fallback;
    return Util_ScaledNumber(r.session, e);
}

RdBox RdRead_Box(PiReader& r, FdsValue box, int32_t* status) {
    // The corners are taken in stored order and not sorted.
    const RdPoint ll = RdForm_Point(RdRead_Attr(r, box, "BOXLL", status));
    const RdPoint ur = RdForm_Point(RdRead_Attr(r, box, "BOXUR", status));
    return {ll.x, ll.y, ur.x, ur.y};
}

uint16_t RdRead_HasBox(PiReader& r, FdsValue form, int32_t* status) {
    return form && RdRead_Attr(r, form, "BOX", status) ? 1 : 0;
}

RdBox RdRead_FormBox(PiReader& r, FdsValue form, int32_t* status) {
    return form ? RdRead_Box(r, RdRead_Attr(r, form, "BOX", status), status) : RdBox{};
}

ObjectRef RdRead_LayerOf(PiReader& r, FdsValue form, int32_t* status) {
    // Goes from LAYERREF to the name in its LYNMRF and then to the layer; a break at either step
    // gives the empty reference.
    const FdsValue name = form ? RdRead_Inner(r, form, "LAYERREF", "LYNMRF", status) : 0;
    return name ? Addr_FindLayer(r.query, name) : ObjectRef{};
}

ObjectRef RdRead_EntityRef(uint32_t qualifier, FdsValue form, FdsValue entity) {
    if (!entity) return {};
    uint16_t at = ADDR_NO_INDEX;
    // A failed lookup and the position 0xFFFF both become ADDR_NO_INDEX; the reference still names
    // the entity.
    if (Util_EntityPosition(form, entity, &at) || at == 0xFFFF) at = ADDR_NO_INDEX;
    return {qualifier, form, entity, at};
}

ObjectRef* RdRead_HeldFigure(PiReader& r, int32_t slot, FdsValue holder, FdsValue figure) {
    // The slot is cleared first, so a missing holder or figure gives an empty reference and not
    // the previous call's.
    ObjectRef* ref = Iter_ResetRefSlot(r.query, slot);
    if (holder && figure) *ref = RdRead_EntityRef(holder, holder, figure);
    return ref;
}
