// The component accessors through the component's part, package alternative and package.
#include "tessel/rd_forms.h"
#include "tessel/rd_compdefn.h"

#include "tessel/addr_find.h"
#include "tessel/rd_access.h"
#include "tessel/rd_component.h"
#include "tessel/rd_package.h"
#include "tessel/rd_part.h"
#include "tessel/rd_query.h"

namespace {

// Answers questions about a component by following it to its part, its package alternative and
// from there its package. Each path starts with a check that the reference is a COMPONENT. What is
// found is stored in a slot of the component accessors, usually with the component as qualifier,
// and is then handed to the part or package accessors for the actual value. Where a step on the
// way is missing, most paths report status 2, and a missing optional member leaves the status as
// the check set it.
constexpr int32_t kSymbolItemSet = 1121;

bool notComp(PiReader& r, const ObjectRef* comp, int32_t* status) { return Rd_NotForm(r, comp, "COMPONENT", status); }

// The part's answer on the component's part; the component's failed check returns `failed`.
template <typename T>
T fromPart(PiReader& r, const ObjectRef* comp, T failed, T (*ask)(PiReader&, const ObjectRef*, int32_t*),
           int32_t* status) {
    // The part lies in the component's part slot. A component whose part is not found still passes
    // the check, so an empty reference goes on to ask, which then decides answer and status.
    const ObjectRef* part = RdComp_GetPart(r, comp, status);
    return *status ? failed : ask(r, part, status);
}

// The component's package alternative's description; 0 with status 2 when either is missing.
FdsValue altDesc(PiReader& r, const ObjectRef* comp, int32_t* status) {
    if (notComp(r, comp, status)) return 0;
    // The description is looked up in one step from the alternative's object, so a missing
    // alternative and a missing PACKALTDESC both end in the same status 2.
    const FdsValue desc = Rd_Sub(Addr_PackAltOfComponent(r.query, *comp).object, "PACKALTDESC");
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

// The component's package, or null with status 2 whatever failed.
const ObjectRef* packageOrNone(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const ObjectRef* pack = RdComp_GetPackage(r, comp, status);
    // The test is on the object and not on the status, because RdComp_GetPackage can return an
    // empty slot without setting status 2.
    if (pack->object) return pack;
    *status = PI_NOT_IN_DATASET;
    return nullptr;
}

} // namespace

ObjectRef* RdComp_GetPart(PiReader& r, const ObjectRef* comp, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_COMP_PART);
    if (notComp(r, comp, status)) return slot;
    *slot = Rd_Placed(Addr_PartOfComponent(r.query, *comp), comp->object);
    return slot;
}

ObjectRef* RdComp_GetPackAlt(PiReader& r, const ObjectRef* comp, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_COMP_PACKALT);
    if (notComp(r, comp, status)) return slot;
    *slot = Rd_Placed(Addr_PackAltOfComponent(r.query, *comp), comp->object);
    return slot;
}

// Goes by way of the package alternative. Only a missing alternative sets status 2; if the
// alternative leads to no package, the slot has object 0 and the status stays as the check left
// it.
ObjectRef* RdComp_GetPackage(PiReader& r, const ObjectRef* comp, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_COMP_PACKAGE);
    if (notComp(r, comp, status)) return slot;
    const ObjectRef alt = Addr_PackAltOfComponent(r.query, *comp);
    if (!alt.object) return *status = PI_NOT_IN_DATASET, slot;
    *slot = Rd_Placed(Addr_PackageOfPackAlt(r.query, alt), comp->object);
    return slot;
}

ObjectRef* RdComp_GetCategory(PiReader& r, const ObjectRef* comp, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_COMP_CATEGORY);
    if (notComp(r, comp, status)) return slot;
    const FdsValue desc = Rd_Sub(Addr_PartOfComponent(r.query, *comp).object, "PARTDESC");
    // A part without PARTDESC is reported with status 2, but a PARTDESC without CATREF just means
    // there is no category: the slot stays empty and the status is unchanged.
    if (!desc) return *status = PI_NOT_IN_DATASET, slot;
    const FdsValue name = Rd_SubValue(desc, "CATREF");
    if (!name) return slot;
    *slot = Rd_Placed(Addr_FindCategory(r.query, name), 0);
    return slot;
}

const char* RdComp_GetPartDescription(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<const char*>(r, c, "", RdPart_GetDescription, s);
}
const char* RdComp_GetPartDetailName(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<const char*>(r, c, "", RdPart_GetDetailName, s);
}
const char* RdComp_GetPartPrefix(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<const char*>(r, c, "", RdPart_GetPrefix, s);
}
uint16_t RdComp_SuppressesPad(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<uint16_t>(r, c, 0, RdPart_SuppressesPad, s);
}
uint16_t RdComp_IsPolarized(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<uint16_t>(r, c, 0, RdPart_IsPolarized, s);
}
uint16_t RdComp_IsSwappable(PiReader& r, const ObjectRef* c, int32_t* s) {
    return fromPart<uint16_t>(r, c, 0, RdPart_IsSwappable, s);
}

// Reads the part's PARTDESC directly instead of going through fromPart, so a missing part and a
// missing PARTDESC both give 0 with status 2.
int32_t RdComp_GetThermalJointThickness(PiReader& r, const ObjectRef* comp, int32_t* status) {
    if (notComp(r, comp, status)) return 0;
    const FdsValue desc = Rd_Sub(Addr_PartOfComponent(r.query, *comp).object, "PARTDESC");
    if (!desc) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_Int(Rd_SubValue(desc, "THERMJNTTHICK"));
}

int32_t RdComp_GetMountType(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const ObjectRef* pack = packageOrNone(r, comp, status);
    return pack ? RdPack_GetMountType(r, pack, status) : RD_MOUNT_NONE;
}

const char* RdComp_GetSymbolName(PiReader& r, const ObjectRef* comp, int32_t* status) {
    // The name goes into the component's own text buffer, so it does not overwrite one held in the
    // package's buffer.
    return RdPack_SymbolNameInto(r, packageOrNone(r, comp, status), RD_TEXT_COMP_SYMBOL, status);
}

int32_t RdComp_CountSymbolItems(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue data = Rd_Sub(altDesc(r, comp, status), "SYMDATA");
    // A count of 0 has two meanings that the status tells apart: 2 when the alternative or its
    // description is missing, otherwise a description without SYMDATA.
    return data ? Rd_CountSymbolItems(r, data) : 0;
}

IterNode* RdComp_GetSymbolItems(PiReader& r, const ObjectRef* comp, int32_t* status) {
    const FdsValue data = Rd_Sub(altDesc(r, comp, status), "SYMDATA");
    // comp is read only when data was found, which means the reference has passed its check by
    // then.
    return data ? Addr_NewIterator(r.query, kSymbolItemSet, data, comp->object) : nullptr;
}

RdBox RdComp_GetExtent(PiReader& r, const ObjectRef* comp, int32_t* status) {
    // Copied out of the slot, so a later reset of that slot cannot change the reference while it
    // is in use.
    const ObjectRef alt = *RdComp_GetPackAlt(r, comp, status);
    // The object is tested before the status, so a wrong type, status 9, is also reported as 2. A
    // failure of the extent itself is turned into 2 below.
    if (!alt.object) return *status = PI_NOT_IN_DATASET, RdBox{};
    if (*status) return RdBox{};
    const RdBox box = RdPackAlt_GetExtent(r, &alt, status);
    if (*status) *status = PI_NOT_IN_DATASET;
    return box;
}

ObjectRef* RdComp_GetSideEntry(PiReader& r, const ObjectRef* comp, RdSideEntry entry, int32_t* status) {
    // Each entry kind has its own slot in a block of eight: the block starts at 295, so entry 2
    // uses slot 297. An entry outside 0 to 7 would reach into the pin slots or others.
    ObjectRef* slot = Rd_Slot(r, int32_t{RD_SLOT_COMP_SIDE} + entry);
    if (notComp(r, comp, status)) return slot;
    const int32_t side = RdComp_SideOf(r, *comp);
    const FdsValue alt = Addr_PackAltOfComponent(r.query, *comp).object;
    if (!alt) return *status = PI_NOT_IN_DATASET, slot;
    ObjectRef found;
    // A component on the bottom side prefers the bottom entry and falls back to the top one; on a
    // different side only the top entry is looked up.
    if (side == RD_SIDE_BOTTOM) found = RdPackAlt_FindSideEntry(alt, entry, RD_SIDE_BOTTOM);
    if (!found.object) found = RdPackAlt_FindSideEntry(alt, entry, RD_SIDE_TOP);
    *slot = found;
    // Set even when no entry was found, so callers must test object and not the qualifier.
    slot->qualifier = comp->object;
    return slot;
}

#define RD_COMP_SIDE_ACCESSOR(name, entry)                                    \
    ObjectRef* name(PiReader& r, const ObjectRef* comp, int32_t* status) {    \
        return RdComp_GetSideEntry(r, comp, entry, status);                   \
    }
// These wrappers only fix the entry kind. As each kind has its own slot, results of different
// wrappers can be held together.
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymClear, RD_ENTRY_SYMCLEAR)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymDra, RD_ENTRY_SYMDRA)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymPlace, RD_ENTRY_SYMPLACE)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymProfile, RD_ENTRY_SYMPROFILE)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymSilk, RD_ENTRY_SYMSILK)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymTra, RD_ENTRY_SYMTRA)
RD_COMP_SIDE_ACCESSOR(RdComp_GetSymVra, RD_ENTRY_SYMVRA)
RD_COMP_SIDE_ACCESSOR(RdComp_GetThermalBox, RD_ENTRY_THERMALBOX)
#undef RD_COMP_SIDE_ACCESSOR
