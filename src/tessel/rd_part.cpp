// The part and part-terminal accessors.
#include "tessel/rd_forms.h"
#include "tessel/rd_part.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_access.h"
#include "tessel/rd_package.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

// Set kinds for Addr_NewIterator: the first walks the terminals of a PARTDESC, the second the
// ELEMTERMREF entries of one terminal.
constexpr int32_t kPartTermSet = 1085, kElemTermRefSet = 1037;
// Each capacity counts the closing zero, so 65, 15 and 11 give the 64, 14 and 10 characters
// promised in the header, and 20 leaves 19 for a terminal's signal or inner net name.
constexpr size_t kDescCapacity = 65, kDetailCapacity = 15, kPrefixCapacity = 11, kTermTextCapacity = 20;

// The part's description after the type check; 0 with status 2 when it has none.
FdsValue partDesc(PiReader& r, const ObjectRef* part, int32_t* status) {
    // The check comes first because part->object may be read only once the reference has passed; a
    // failed check keeps its own status and is not turned into status 2.
    if (Rd_NotForm(r, part, "PART", status)) return 0;
    const FdsValue desc = Rd_Sub(part->object, "PARTDESC");
    if (!desc) *status = PI_NOT_IN_DATASET;
    return desc;
}

// The flag is the mere presence of the keyword in PARTDESC; no value is read. A part without
// PARTDESC also gives 0, but with status 2, so only the status tells the two apart.
uint16_t descFlag(PiReader& r, const ObjectRef* part, const char* keyword, int32_t* status) {
    const FdsValue desc = partDesc(r, part, status);
    return desc && Rd_Sub(desc, keyword) ? 1 : 0;
}

const char* descText(PiReader& r, const ObjectRef* part, const char* keyword, int buffer, size_t capacity,
                     int32_t* status) {
    // The buffer is emptied before anything can fail, so a failed call hands back "" and not the
    // text of the part asked about before.
    const char* empty = Rd_Copy(r, buffer, capacity, "");
    const FdsValue desc = partDesc(r, part, status);
    return desc ? Rd_Copy(r, buffer, capacity, Rd_Text(Rd_SubValue(desc, keyword))) : empty;
}

// Works on the bare value and has no status to set, which lets the checked accessors and the two
// ...Of functions share it. An absent keyword gives 17000 (NONE_SET), which is not the stored
// restriction NONE, 17003.
int32_t restrictionOf(FdsValue part, const char* keyword) {
    const FdsValue desc = Rd_Sub(part, "PARTDESC");
    const FdsValue value = Rd_SubValue(desc, keyword);
    return value ? Util_RestrictionCode(value) : RD_RESTRICT_NONE_SET;
}

int32_t restriction(PiReader& r, const ObjectRef* part, const char* keyword, int32_t* status) {
    if (Rd_NotForm(r, part, "PART", status)) return RD_RESTRICT_NONE_SET;
    // Tested after the type check, so a wrong reference keeps its own status. A data set without
    // ROUTE_RULES and a part without PARTDESC both end as status 2; a PARTDESC that merely lacks
    // the keyword gives 17000 without it.
    if (!Rd_HasDataset(r, PI_DS_ROUTE_RULES) || !Rd_Sub(part->object, "PARTDESC"))
        return *status = PI_NOT_IN_DATASET, RD_RESTRICT_NONE_SET;
    return restrictionOf(part->object, keyword);
}

// The part's package when it has one; else 0 with status 2, whatever failed.
const ObjectRef* packageOrNone(PiReader& r, const ObjectRef* part, int32_t* status) {
    // This goes through the public accessor and so refills its slot: asking for a mount type or
    // symbol name overwrites the reference an earlier RdPart_GetPackage returned.
    const ObjectRef* pack = RdPart_GetPackage(r, part, status);
    // Failure is read from the object, not from the status, so a part whose package is not found
    // counts as a failure too.
    if (pack->object) return pack;
    *status = PI_NOT_IN_DATASET;
    return nullptr;
}

bool notTerm(PiReader& r, const ObjectRef* term, int32_t* status) { return Rd_NotForm(r, term, "PARTTERM", status); }

// The part a terminal belongs to (PARTTERM in PARTDESC in PART) has FORSUBCIRC.
bool ofSubcircuitPart(FdsValue term) {
    // Climbs two levels, from PARTTERM to PARTDESC to PART. The part stays 0 when the first step
    // finds no owner, and the answer is then false.
    FdsValue desc = 0, part = 0;
    Util_FormOwner(term, &desc);
    if (desc) Util_FormOwner(desc, &part);
    return part && Rd_Sub(part, "FORSUBCIRC");
}

} // namespace

// Does not go through partDesc, because a missing PARTDESC is a plain answer here and must not set
// status 2.
uint16_t RdPart_HasDesc(PiReader& r, const ObjectRef* part, int32_t* status) {
    return !Rd_NotForm(r, part, "PART", status) && Rd_Sub(part->object, "PARTDESC") ? 1 : 0;
}

// FORSUBCIRC stands directly in the PART and not in PARTDESC, so a part without PARTDESC can still
// answer 1.
uint16_t RdPart_IsForSubcircuit(PiReader& r, const ObjectRef* part, int32_t* status) {
    return !Rd_NotForm(r, part, "PART", status) && Rd_Sub(part->object, "FORSUBCIRC") ? 1 : 0;
}

uint16_t RdPart_CountTerms(PiReader& r, const ObjectRef* part, int32_t* status) {
    // Counts within the same PARTDESC that RdPart_GetTerms hands to its iterator, so both look at
    // the same form.
    const FdsValue desc = partDesc(r, part, status);
    return desc ? Rd_Count(r, desc, "PARTTERM") : 0;
}

IterNode* RdPart_GetTerms(PiReader& r, const ObjectRef* part, int32_t* status) {
    const FdsValue desc = partDesc(r, part, status);
    // The set's form is the PARTDESC and not the part itself; the part's qualifier goes along for
    // the references the iterator gives. Without a PARTDESC the result is null with status 2.
    return desc ? Addr_NewIterator(r.query, kPartTermSet, desc, part->qualifier) : nullptr;
}

ObjectRef* RdPart_GetSubElem(PiReader& r, const ObjectRef* part, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PART_SUBELEM);
    const FdsValue desc = partDesc(r, part, status);
    if (!desc) return slot;
    *slot = Rd_RefTo(part->qualifier, Rd_Sub(desc, "SUBELEM"));
    return slot;
}

ObjectRef* RdPart_GetPackage(PiReader& r, const ObjectRef* part, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PART_PACKAGE);
    // PARTDESC serves only as a condition here; the lookup itself starts from the whole part
    // reference.
    if (!partDesc(r, part, status)) return slot;
    *slot = Rd_Placed(Addr_PackageOfPart(r.query, *part), part->qualifier);
    return slot;
}

ObjectRef* RdPart_GetCategory(PiReader& r, const ObjectRef* part, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PART_CATEGORY);
    const FdsValue desc = partDesc(r, part, status);
    // With no PARTDESC this runs on form 0 and must yield 0, so the slot is returned with the
    // status 2 partDesc has set. A missing CATREF adds no status of its own. A category that is
    // found is placed with qualifier 0, not with the part's.
    const FdsValue name = Rd_SubValue(desc, "CATREF");
    if (!name) return slot;
    *slot = Rd_Placed(Addr_FindCategory(r.query, name), 0);
    return slot;
}

// The description, detail name and prefix have a buffer each, so all three can be held at once; a
// second call of the same accessor overwrites its earlier text.
const char* RdPart_GetDescription(PiReader& r, const ObjectRef* p, int32_t* s) {
    return descText(r, p, "DESCRIPTION", RD_TEXT_PART_DESC, kDescCapacity, s);
}
const char* RdPart_GetDetailName(PiReader& r, const ObjectRef* p, int32_t* s) {
    return descText(r, p, "DETAILNAME", RD_TEXT_PART_DETAIL, kDetailCapacity, s);
}
const char* RdPart_GetPrefix(PiReader& r, const ObjectRef* p, int32_t* s) {
    return descText(r, p, "PREFIX", RD_TEXT_PART_PREFIX, kPrefixCapacity, s);
}

uint16_t RdPart_IsPolarized(PiReader& r, const ObjectRef* p, int32_t* s) { return descFlag(r, p, "POLARIZED", s); }
uint16_t RdPart_IsSwappable(PiReader& r, const ObjectRef* p, int32_t* s) { return descFlag(r, p, "SWAPPABLE", s); }
uint16_t RdPart_SuppressesPad(PiReader& r, const ObjectRef* p, int32_t* s) { return descFlag(r, p, "PADSUPPRESS", s); }

int32_t RdPart_GetTrackRestriction(PiReader& r, const ObjectRef* p, int32_t* s) { return restriction(r, p, "TRACKRESTRICT", s); }
int32_t RdPart_GetViaRestriction(PiReader& r, const ObjectRef* p, int32_t* s) { return restriction(r, p, "VIARESTRICT", s); }
// These two skip the ROUTE_RULES test, so they can report a stored restriction in a design where
// the checked accessors give 17000 with status 2.
int32_t RdPart_TrackRestrictionOf(FdsValue part) { return restrictionOf(part, "TRACKRESTRICT"); }
int32_t RdPart_ViaRestrictionOf(FdsValue part) { return restrictionOf(part, "VIARESTRICT"); }

int32_t RdPart_GetMountType(PiReader& r, const ObjectRef* part, int32_t* status) {
    const ObjectRef* pack = packageOrNone(r, part, status);
    if (!pack) return RD_MOUNT_NONE;
    const int32_t code = RdPack_GetMountType(r, pack, status);
    // Whatever the package accessor reports becomes status 2, while its code is still returned. A
    // reference that is no PART follows the same rule: its status 9 was already replaced in
    // packageOrNone.
    if (*status) *status = PI_NOT_IN_DATASET;
    return code;
}

const char* RdPart_GetSymbolName(PiReader& r, const ObjectRef* part, int32_t* status) {
    // The package may be null here, so RdPack_SymbolNameInto has to accept null and still give a
    // string to return. The text goes into this accessor's own buffer.
    const char* name = RdPack_SymbolNameInto(r, packageOrNone(r, part, status), RD_TEXT_PART_SYMBOL, status);
    if (*status) *status = PI_NOT_IN_DATASET;
    return name;
}

int32_t RdPartTerm_GetId(PiReader& r, const ObjectRef* term, int32_t* status) {
    return notTerm(r, term, status) ? 0 : RdForm_Int(Rd_SubValue(term->object, "ID"));
}

ObjectRef* RdPartTerm_GetPart(PiReader& r, const ObjectRef* term, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PTERM_PART);
    if (notTerm(r, term, status)) return slot;
    *slot = Addr_OwnerRef(r.query, *term);
    return slot;
}

ObjectRef* RdPartTerm_GetPackTerm(PiReader& r, const ObjectRef* term, int32_t* status) {
    ObjectRef* slot = Rd_Slot(r, RD_SLOT_PTERM_PACKTERM);
    if (notTerm(r, term, status)) return slot;
    *slot = Rd_Placed(Addr_PackTermOfPartTerm(r.query, *term), term->qualifier);
    return slot;
}

// Three outcomes: 18000 for a reference that fails the check, 18023 for a terminal without
// PINTYPE, and otherwise the code of the stored type.
int32_t RdPartTerm_GetPinFunction(PiReader& r, const ObjectRef* term, int32_t* status) {
    if (notTerm(r, term, status)) return RD_PIN_FUNCTION_NONE;
    const FdsValue type = Rd_SubValue(term->object, "PINTYPE");
    return type ? Util_PinFunctionCode(type) : RD_PIN_UNCOMMITTED;
}

const char* RdPartTerm_GetRequiredSignal(PiReader& r, const ObjectRef* term, int32_t* status) {
    const char* empty = Rd_Copy(r, RD_TEXT_PTERM_SIGNAL, kTermTextCapacity, "");
    if (notTerm(r, term, status)) return empty;
    return Rd_Copy(r, RD_TEXT_PTERM_SIGNAL, kTermTextCapacity, Rd_Text(Rd_SubValue(term->object, "REQDSIGNAL")));
}

uint16_t RdPartTerm_HasInnerNetName(PiReader& r, const ObjectRef* term, int32_t* status) {
    // A terminal of an ordinary part answers 0 even if it holds an INNERNETNAME, and without
    // status 2, unlike RdPartTerm_GetInnerNetName.
    if (notTerm(r, term, status) || !ofSubcircuitPart(term->object)) return 0;
    return Rd_Sub(term->object, "INNERNETNAME") ? 1 : 0;
}

const char* RdPartTerm_GetInnerNetName(PiReader& r, const ObjectRef* term, int32_t* status) {
    const char* empty = Rd_Copy(r, RD_TEXT_PTERM_INNERNET, kTermTextCapacity, "");
    if (notTerm(r, term, status)) return empty;
    // The owner is looked up only after the type check, so status 2 here means a valid terminal
    // whose part is not for a subcircuit.
    if (!ofSubcircuitPart(term->object)) return *status = PI_NOT_IN_DATASET, empty;
    return Rd_Copy(r, RD_TEXT_PTERM_INNERNET, kTermTextCapacity, Rd_Text(Rd_SubValue(term->object, "INNERNETNAME")));
}

uint16_t RdPartTerm_CountElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status) {
    return notTerm(r, term, status) ? 0 : Rd_Count(r, term->object, "ELEMTERMREF");
}

uint16_t RdPartTerm_HasElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status) {
    return RdPartTerm_CountElemTermRefs(r, term, status) ? 1 : 0;
}

IterNode* RdPartTerm_GetElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status) {
    if (notTerm(r, term, status)) return nullptr;
    // The terminal itself is the set's form here, the same form RdPartTerm_CountElemTermRefs
    // counts in.
    return Addr_NewIterator(r.query, kElemTermRefSet, term->object, term->qualifier);
}
