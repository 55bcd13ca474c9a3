// The package-alternative accessors.
#include "tessel/rd_forms.h"
#include "tessel/rd_packalt.h"

#include <algorithm>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_access.h"
#include "tessel/rd_package.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"
#include "tessel/rd_xfm.h"

namespace {

// Reads one footprint's data out of its stored form tree. The accessors first run the PACKALT
// check, and those that need footprint data then descend through altDesc into PACKALTDESC and on
// to a sub-form, a count or an iterator. Failure is told by the status next to a zero, empty or
// null result, so a plain zero with good status means the item itself is absent or zero.
// References are answered in slots of the reader, and mount type and symbol name are fetched from
// the package the alternative names.
constexpr int32_t kAssocPartSet = 1011, kPackAltTermSet = 1094, kSymbolItemSet = 1121;
// Indexed by RdSideEntry, so the order must follow that enum: RD_ENTRY_SYMSILK is 4 and picks
// "SYMSILK". A new enumerator without a name here would leave a null pointer at the end.
const char* const kEntryForms[RD_SIDE_ENTRIES] = {"SYMCLEAR", "SYMDRA", "SYMPLACE", "SYMPROFILE",
                                                  "SYMSILK",  "SYMTRA", "SYMVRA",   "THERMALBOX"};

bool notAlt(PiReader& r, const ObjectRef* alt, int32_t* status) { return Rd_NotForm(r, alt, "PACKALT", status); }

// The alternative's description after the type check; 0 with status 2 when it has none.
FdsValue altDesc(PiReader& r, const ObjectRef* alt, int32_t* status) {
    // The check comes first because alt->object may be read only once it has passed; its own
    // status is left as it stands.
    if (notAlt(r, alt, status)) return 0;
    const FdsValue desc = Rd_Sub(alt->object, "PACKALTDESC");
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

// An absent INSERTDATA sets no status. A 0 from altDesc is handed straight on, so this chain and
// its callers rely on the lookups accepting 0.
FdsValue insertData(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return Rd_Sub(altDesc(r, alt, status), "INSERTDATA");
}

// Tests presence only; the value under the keyword is not looked at. The status tells a missing
// description (2) from a missing keyword.
uint16_t hasInsert(PiReader& r, const ObjectRef* alt, const char* keyword, int32_t* status) {
    return Rd_Sub(insertData(r, alt, status), keyword) ? 1 : 0;
}

RdPoint insertPoint(PiReader& r, const ObjectRef* alt, uint16_t at, int32_t* status) {
    return RdForm_Point(Rd_Entity(Rd_Sub(insertData(r, alt, status), "INSERTPOINTS"), at));
}

// The alternative's package when its name finds one; else 0 with status 10 (or the check's).
const ObjectRef* packageOf(PiReader& r, const ObjectRef* alt, int32_t* status) {
    // The result is the RD_SLOT_PA_PACKAGE slot itself, not a copy, so the next
    // RdPackAlt_GetPackage on this reader overwrites it.
    const ObjectRef* pack = RdPackAlt_GetPackage(r, alt, status);
    if (*status) return nullptr;
    if (!pack->object) return *status = PI_NO_OBJECT, nullptr;
    return pack;
}

} // namespace

// Here a missing description is an ordinary answer of 0, not status 2, so callers can ask before
// using the other accessors.
uint16_t RdPackAlt_HasDesc(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return !notAlt(r, alt, status) && Rd_Sub(alt->object, "PACKALTDESC") ? 1 : 0;
}

uint16_t RdPackAlt_IsForSubcircuit(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return !notAlt(r, alt, status) && Rd_Sub(alt->object, "FORSUBCIRC") ? 1 : 0;
}

ObjectRef* RdPackAlt_GetPackage(PiReader& r, const ObjectRef* alt, int32_t* status) {
    // Fetched before the check so that a failed check still has a slot to return. A name that
    // finds no package sets no status here; packageOf turns that case into status 10.
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PA_PACKAGE);
    if (notAlt(r, alt, status)) return slot;
    *slot = Rd_Placed(Addr_PackageOfPackAlt(r.query, *alt), alt->qualifier);
    return slot;
}

uint16_t RdPackAlt_CountTerms(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    return desc ? Rd_Count(r, desc, "PACKALTTERM") : 0;
}

IterNode* RdPackAlt_GetTerms(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    // The qualifier goes into the iterator so that terminals reached from a component stay tied to
    // it.
    return desc ? Addr_NewIterator(r.query, kPackAltTermSet, desc, alt->qualifier) : nullptr;
}

uint16_t RdPackAlt_CountAssocParts(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    return desc ? Rd_Count(r, desc, "ASSOCPART") : 0;
}

IterNode* RdPackAlt_GetAssocParts(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    // Qualifier 0: unlike terminals and symbol items, associated parts are stepped through without
    // the placing component.
    return desc ? Addr_NewIterator(r.query, kAssocPartSet, desc, 0) : nullptr;
}

int32_t RdPackAlt_CountSymbolItems(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    return desc ? Rd_CountSymbolItems(r, Rd_Sub(desc, "SYMDATA")) : 0;
}

IterNode* RdPackAlt_GetSymbolItems(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    // Symbol items lie one level deeper than terminals, in SYMDATA. Only a missing description
    // gives null here; a missing SYMDATA is passed on as container 0.
    return desc ? Addr_NewIterator(r.query, kSymbolItemSet, Rd_Sub(desc, "SYMDATA"), alt->qualifier) : nullptr;
}

RdBox RdPackAlt_GetExtent(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const FdsValue desc = altDesc(r, alt, status);
    if (!desc) return RdBox{};
    const RdBox stored = Rd_BoxOf(Rd_Sub(desc, "BOX"));
    // Sets the reader's transform that both RdXfm_Point calls below use, so it must run before
    // them.
    RdXfm_SetForObject(r, alt->qualifier);
    const RdPoint a = RdXfm_Point(r, stored.xmin, stored.ymin), b = RdXfm_Point(r, stored.xmax, stored.ymax);
    // A turn or mirror can swap which corner is lower, hence the new ordering per axis. With a
    // quarter turn taking (x, y) to (-y, x), a stored box (0, 0)-(10, 4) gives corners (0, 0) and
    // (-4, 10), answered as (-4, 0)-(0, 10).
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

uint16_t RdPackAlt_HasInsertBox(PiReader& r, const ObjectRef* a, int32_t* s) { return hasInsert(r, a, "INSERTBOX", s); }
uint16_t RdPackAlt_HasInsertHeight(PiReader& r, const ObjectRef* a, int32_t* s) { return hasInsert(r, a, "INSERTHEIGHT", s); }
uint16_t RdPackAlt_HasInsertPoints(PiReader& r, const ObjectRef* a, int32_t* s) { return hasInsert(r, a, "INSERTPOINTS", s); }
uint16_t RdPackAlt_HasInsertSpan(PiReader& r, const ObjectRef* a, int32_t* s) { return hasInsert(r, a, "INSERTSPAN", s); }

// A missing INSERTBOX leaves the status good; RdPackAlt_HasInsertBox tells it from a stored box.
RdBox RdPackAlt_GetInsertBox(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return Rd_BoxOf(Rd_Sub(insertData(r, alt, status), "INSERTBOX"));
}

int32_t RdPackAlt_GetInsertHeight(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return RdForm_Int(Rd_SubValue(insertData(r, alt, status), "INSERTHEIGHT"));
}

// Points 1 and 2 are positions 0 and 1 of INSERTPOINTS.
RdPoint RdPackAlt_GetInsertPoint1(PiReader& r, const ObjectRef* a, int32_t* s) { return insertPoint(r, a, 0, s); }
RdPoint RdPackAlt_GetInsertPoint2(PiReader& r, const ObjectRef* a, int32_t* s) { return insertPoint(r, a, 1, s); }

int32_t RdPackAlt_GetInsertSpan(PiReader& r, const ObjectRef* alt, int32_t* status) {
    return RdForm_Int(Rd_SubValue(insertData(r, alt, status), "INSERTSPAN"));
}

int32_t RdPackAlt_GetMountType(PiReader& r, const ObjectRef* alt, int32_t* status) {
    const ObjectRef* pack = packageOf(r, alt, status);
    // RD_MOUNT_NONE also stands for failure, so the status has to be read with it.
    return pack ? RdPack_GetMountType(r, pack, status) : RD_MOUNT_NONE;
}

const char* RdPackAlt_GetSymbolName(PiReader& r, const ObjectRef* alt, int32_t* status) {
    // A null package is passed on deliberately: RdPack_SymbolNameInto then leaves the buffer
    // empty, and the status from packageOf tells why.
    return RdPack_SymbolNameInto(r, packageOf(r, alt, status), RD_TEXT_PA_SYMBOL, status);
}

ObjectRef* RdPackAlt_GetSideEntry(PiReader& r, const ObjectRef* alt, RdSideEntry entry, int32_t side,
                                  int32_t* status) {
    // Each entry form has its own slot, so RD_SLOT_PA_SIDE needs RD_SIDE_ENTRIES consecutive
    // slots. Results for two forms can be held together, but asking one form for its other side
    // overwrites the first answer.
    ObjectRef* slot = Rd_Slot(r, int32_t{RD_SLOT_PA_SIDE} + entry);
    if (!altDesc(r, alt, status)) return slot;
    *slot = RdPackAlt_FindSideEntry(alt->object, entry, side);
    // Must follow the assignment, which replaced the whole slot with a reference of qualifier 0.
    // It is set even when no entry was found.
    slot->qualifier = alt->qualifier;
    return slot;
}

#define RD_SIDE_ACCESSOR(name, entry)                                                         \
    ObjectRef* name(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status) {       \
        return RdPackAlt_GetSideEntry(r, alt, entry, side, status);                           \
    }
RD_SIDE_ACCESSOR(RdPackAlt_GetSymClear, RD_ENTRY_SYMCLEAR)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymDra, RD_ENTRY_SYMDRA)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymPlace, RD_ENTRY_SYMPLACE)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymProfile, RD_ENTRY_SYMPROFILE)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymSilk, RD_ENTRY_SYMSILK)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymTra, RD_ENTRY_SYMTRA)
RD_SIDE_ACCESSOR(RdPackAlt_GetSymVra, RD_ENTRY_SYMVRA)
RD_SIDE_ACCESSOR(RdPackAlt_GetThermalBox, RD_ENTRY_THERMALBOX)
#undef RD_SIDE_ACCESSOR

ObjectRef RdPackAlt_FindSideEntry(FdsValue alt, RdSideEntry entry, int32_t side) {
    const FdsValue desc = Rd_Sub(alt, "PACKALTDESC");
    const int32_t n = desc ? FDSformGetCount(desc) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const FdsValue e = FDSformGetEntity(desc, static_cast<uint16_t>(i));
        // The keyword is tested before the side, since other forms in the description need not
        // begin with a side.
        if (!Rd_HasKeyword(e, kEntryForms[entry])) continue;
        // The first match wins, and the position counts all members of the description. With a
        // terminal at 0 and SYMSILK entries for two sides at 1 and 2, asking for the second side
        // answers position 2.
        if (Util_SideCode(Rd_Entity(e, 0)) == side) return ObjectRef{0, desc, e, static_cast<uint16_t>(i)};
    }
    return ObjectRef{};
}
