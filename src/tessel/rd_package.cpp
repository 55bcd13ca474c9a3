// The package and package-alternative terminal accessors.
#include "tessel/rd_forms.h"
#include "tessel/rd_package.h"

#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel/rd_access.h"
#include "tessel/rd_query.h"

namespace {

// Reads a PACKAGE through its PACKDESC sub-form and a PACKALTTERM directly, after checking the
// reference's form. Package accessors share one helper that finds the description and sets the
// status when there is none. Terminal accessors that lead to another object put a placing object
// in the result's qualifier, so that the pin a terminal was reached from is carried along.
// References and names are returned in slots and buffers that are reused, while the helpers at the
// end take bare form values and check nothing.
constexpr int32_t kPackTermSet = 1074;
constexpr size_t kSymbolNameCapacity = 15;

// The package's description after the type check; 0 with status 2 when it has none.
FdsValue packDesc(PiReader& r, const ObjectRef* pack, int32_t* status) {
    // Zero comes from two causes, told apart by the status: the check's own for a wrong reference,
    // PI_NOT_IN_DATASET for a package without description.
    if (Rd_NotForm(r, pack, "PACKAGE", status)) return 0;
    const FdsValue desc = Rd_Sub(pack->object, "PACKDESC");
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

bool notTerm(PiReader& r, const ObjectRef* term, int32_t* status) {
    return Rd_NotForm(r, term, "PACKALTTERM", status);
}

// What a terminal's answers are placed by: the pin it was reached from, else the terminal itself.
uint32_t placingOf(PiReader& r, const ObjectRef& term) {
    // The qualifier may hold something other than a pin, so its form is tested before it is used.
    return term.qualifier && Rd_IsForm(r, term.qualifier, "COMPPIN") ? term.qualifier : term.object;
}

// A 0 with a good status means the terminal does not exit that way; without the route rules data
// set the question cannot be answered and the status says so.
uint16_t exits(PiReader& r, const ObjectRef* term, const char* direction, int32_t* status) {
    if (notTerm(r, term, status)) return 0;
    if (!Rd_HasDataset(r, PI_DS_ROUTE_RULES)) return *status = PI_NOT_IN_DATASET, 0;
    return RdPackAltTerm_HasExitDirection(term->object, direction);
}

// Entity 0 of the rule is the X offset and entity 1 the Y offset. A missing rule sets no status
// here; RdPackAltTerm_HasBondPadRule answers that question.
int32_t bondOffset(PiReader& r, const ObjectRef* term, uint16_t at, int32_t* status) {
    if (notTerm(r, term, status)) return 0;
    return RdForm_Int(Rd_Entity(Rd_Sub(term->object, "BONDPADRULE"), at));
}

} // namespace

// Does not go through packDesc, which would turn a missing description into a failure status; here
// it is a plain 0.
uint16_t RdPack_HasDesc(PiReader& r, const ObjectRef* pack, int32_t* status) {
    if (Rd_NotForm(r, pack, "PACKAGE", status)) return 0;
    return Rd_Sub(pack->object, "PACKDESC") ? 1 : 0;
}

uint16_t RdPack_IsForSubcircuit(PiReader& r, const ObjectRef* pack, int32_t* status) {
    if (Rd_NotForm(r, pack, "PACKAGE", status)) return 0;
    return Rd_Sub(pack->object, "FORSUBCIRC") ? 1 : 0;
}

// 0 may mean no terminals or no description; only the status separates them.
uint16_t RdPack_CountTerms(PiReader& r, const ObjectRef* pack, int32_t* status) {
    const FdsValue desc = packDesc(r, pack, status);
    return desc ? Rd_Count(r, desc, "PACKTERM") : 0;
}

IterNode* RdPack_GetTerms(PiReader& r, const ObjectRef* pack, int32_t* status) {
    const FdsValue desc = packDesc(r, pack, status);
    // The package's qualifier is handed on to the iterator, so the context the package was reached
    // in is not lost.
    return desc ? Addr_NewIterator(r.query, kPackTermSet, desc, pack->qualifier) : nullptr;
}

int32_t RdPack_GetMountType(PiReader& r, const ObjectRef* pack, int32_t* status) {
    const FdsValue desc = packDesc(r, pack, status);
    return desc ? Util_MountTypeCode(Rd_SubValue(desc, "LEADFORM")) : RD_MOUNT_NONE;
}

const char* RdPack_GetSymbolName(PiReader& r, const ObjectRef* pack, int32_t* status) {
    // The buffer is emptied before the check, so a failure returns an empty string and not the
    // name from an earlier call. The result is overwritten by the next call.
    const char* empty = Rd_Copy(r, RD_TEXT_PACK_SYMBOL, kSymbolNameCapacity, "");
    const FdsValue desc = packDesc(r, pack, status);
    if (!desc) return empty;
    return Rd_Copy(r, RD_TEXT_PACK_SYMBOL, kSymbolNameCapacity, Rd_Text(Rd_SubValue(desc, "SYMNAME")));
}

// Copies the name into a buffer the caller chooses, so two packages' names can be held at once;
// RD_TEXT_PACK_SYMBOL is overwritten on the way. With a null package the status is left untouched.
const char* RdPack_SymbolNameInto(PiReader& r, const ObjectRef* pack, int buffer, int32_t* status) {
    return Rd_Copy(r, buffer, kSymbolNameCapacity, pack ? RdPack_GetSymbolName(r, pack, status) : "");
}

// A package without description also gives 0, but with PI_NOT_IN_DATASET.
uint16_t RdPack_IsWireBonded(PiReader& r, const ObjectRef* pack, int32_t* status) {
    const FdsValue desc = packDesc(r, pack, status);
    return desc && Rd_Sub(desc, "WIREBONDED") ? 1 : 0;
}

int32_t RdPack_GetWireBondValue(PiReader& r, const ObjectRef* pack, int32_t* status) {
    const FdsValue desc = packDesc(r, pack, status);
    if (!desc) return 0;
    const FdsValue bond = Rd_Sub(desc, "WIREBONDED");
    // Not wire bonded gives the same status as no description; RdPack_IsWireBonded tells the two
    // apart.
    if (!bond) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_Int(Rd_Entity(bond, 0));
}

int32_t RdPackAltTerm_GetId(PiReader& r, const ObjectRef* term, int32_t* status) {
    return notTerm(r, term, status) ? 0 : RdForm_Int(Rd_SubValue(term->object, "ID"));
}

ObjectRef* RdPackAltTerm_GetPackAlt(PiReader& r, const ObjectRef* term, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PAT_PACKALT);
    if (notTerm(r, term, status)) return slot;
    *slot = Addr_OwnerRef(r.query, *term);
    return slot;
}

ObjectRef* RdPackAltTerm_GetPackTerm(PiReader& r, const ObjectRef* term, int32_t* status) {
    // Cleared before the check, so a wrong reference yields an empty result. The terminal found is
    // then placed by the pin, or by this terminal when there is no pin.
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PAT_PACKTERM);
    if (notTerm(r, term, status)) return slot;
    *slot = Rd_Placed(Addr_PackTermOfPackAltTerm(r.query, *term), placingOf(r, *term));
    return slot;
}

ObjectRef* RdPackAltTerm_GetPadCode(PiReader& r, const ObjectRef* term, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PAT_PADCODE);
    if (notTerm(r, term, status)) return slot;
    *slot = RdPackAltTerm_FindPadCode(r, term->object);
    // RdPackAltTerm_FindPadCode leaves the qualifier empty, so the placing is added here. It is
    // added even when no pad code was found, so test the result's object and not its qualifier.
    slot->qualifier = placingOf(r, *term);
    return slot;
}

// A failed check gives a default point, which only the status distinguishes from a real position.
RdPoint RdPackAltTerm_GetPosition(PiReader& r, const ObjectRef* term, int32_t* status) {
    return notTerm(r, term, status) ? RdPoint{} : RdPackAltTerm_PositionOf(term->object);
}

RdPoint RdPackAltTerm_GetLabelPosition(PiReader& r, const ObjectRef* term, int32_t* status) {
    return notTerm(r, term, status) ? RdPoint{} : RdForm_Point(Rd_SubValue(term->object, "LABELPOSN"));
}

uint16_t RdPackAltTerm_ExitsEast(PiReader& r, const ObjectRef* t, int32_t* s) { return exits(r, t, "EAST", s); }
uint16_t RdPackAltTerm_ExitsNorth(PiReader& r, const ObjectRef* t, int32_t* s) { return exits(r, t, "NORTH", s); }
uint16_t RdPackAltTerm_ExitsSouth(PiReader& r, const ObjectRef* t, int32_t* s) { return exits(r, t, "SOUTH", s); }
uint16_t RdPackAltTerm_ExitsWest(PiReader& r, const ObjectRef* t, int32_t* s) { return exits(r, t, "WEST", s); }

// The negated check comes first, so the form is not read when the reference is wrong.
uint16_t RdPackAltTerm_HasBondPadRule(PiReader& r, const ObjectRef* term, int32_t* status) {
    return !notTerm(r, term, status) && Rd_Sub(term->object, "BONDPADRULE") ? 1 : 0;
}

int32_t RdPackAltTerm_GetBondPadOffsetX(PiReader& r, const ObjectRef* t, int32_t* s) { return bondOffset(r, t, 0, s); }
int32_t RdPackAltTerm_GetBondPadOffsetY(PiReader& r, const ObjectRef* t, int32_t* s) { return bondOffset(r, t, 1, s); }

// For callers that already hold a terminal's form value: nothing is checked and no slot is used. A
// terminal without PADCODEREF gives an empty reference.
ObjectRef RdPackAltTerm_FindPadCode(PiReader& r, FdsValue term) {
    const FdsValue name = Rd_SubValue(term, "PADCODEREF");
    if (!name) return ObjectRef{};
    return Rd_Placed(Addr_FindPadCode(r.query, name), 0);
}

RdPoint RdPackAltTerm_PositionOf(FdsValue term) { return RdForm_Point(Rd_SubValue(term, "POSITION")); }

// Looks for one direction among the entities of EXITDIRN. It does not ask about the route rules
// data set; that is left to the caller, as exits does.
uint16_t RdPackAltTerm_HasExitDirection(FdsValue term, const char* direction) {
    const FdsValue dirs = Rd_Sub(term, "EXITDIRN");
    if (!dirs) return 0;
    const int32_t n = FDSformGetCount(dirs);
    for (int32_t i = 0; i < n; ++i) {
        const char* d = Rd_Text(FDSformGetEntity(dirs, static_cast<uint16_t>(i)));
        // With the entities EAST and NORTH, asking for NORTH passes over index 0 and returns 1 at
        // index 1, while SOUTH runs through both and ends at 0. An entity that yields no text is
        // skipped.
        if (d && strcmp(d, direction) == 0) return 1;
    }
    return 0;
}
