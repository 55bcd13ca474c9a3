// The technology's libraries and rule lists, counted and walked through the TECHNOLOGY reference.
#include "tessel/rd_tech.h"

#include "tessel/rd_forms.h"
#include "tessel/rd_query.h"
#include "tessel/sem_attr.h"

namespace {

// The technology form after the type check; 0 when it fails.
FdsValue technology(PiReader& r, const ObjectRef* tech, int32_t* status) {
    return RdForm_NotOfType(r, tech, "TECHNOLOGY", status) ? 0 : tech->object;
}

// The rule lists are archive data: the guard comes before the reference is looked at.
bool guarded(const PiReader& r, int32_t* status) {
    // The sense is turned round: false lets the caller go on, true means stop, with status already
    // set.
    if (RdForm_Archived(r)) return false;
    *status = PI_NOT_IN_DATASET;
    return true;
}

// The result of Util_EntityCount is not looked at; n starts at 0, so a list for which it writes
// nothing counts as empty.
uint16_t entities(FdsValue list) {
    uint16_t n = 0;
    Util_EntityCount(list, &n);
    return n;
}

// Takes a type code, not a name, so that RdTech_CountRules can hand on its caller's formType
// unchanged. A missing form and a failed count both give 0.
uint16_t members(PiReader& r, FdsValue form, int32_t type) {
    uint16_t n = 0;
    return form && !Util_CountMembers(r.session, form, type, &n) ? n : 0;
}

// For lists that sit directly under TECHNOLOGY. Every entity counts, whatever its type, so this
// suits only lists that hold one sort of thing.
uint16_t libraryList(PiReader& r, const ObjectRef* tech, const char* list, int32_t* status) {
    const FdsValue t = technology(r, tech, status);
    return t ? entities(RdForm_Sub(t, list)) : 0;
}

// The same count one level deeper, for lists that sit inside TECHDESC.
uint16_t describedList(PiReader& r, const ObjectRef* tech, const char* list, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    return desc ? entities(RdForm_Sub(desc, list)) : 0;
}

// PADCODELIB holds pad codes, shapes, symbols and teardrops side by side, so members are counted
// by type: with 5 PADCODE and 2 PADSHAPE, the pad code count is 5, where an entity count would
// give 7.
uint16_t padLibraryMembers(PiReader& r, const ObjectRef* tech, const char* member, int32_t* status) {
    const FdsValue t = technology(r, tech, status);
    return t ? members(r, RdForm_Sub(t, "PADCODELIB"), RdForm_TypeCode(r, member)) : 0;
}

uint16_t guardedRules(PiReader& r, const ObjectRef* tech, const char* member, int32_t* status) {
    // Ends the call before tech is touched, so without archive data even a bad reference reports
    // status 2 and not its own fault.
    if (guarded(r, status)) return 0;
    return RdTech_CountRules(r, tech, RdForm_TypeCode(r, member), status);
}

// A missing owner gives a null iterator and leaves status alone. The last argument is 0 because
// technology items have no placing object.
IterNode* iterator(PiReader& r, FdsValue owner, int32_t kind) {
    return owner ? Addr_NewIterator(r.query, kind, owner, 0) : nullptr;
}

// Null has two causes here, a failed check or a technology without the list; callers must be ready
// for it in both cases.
IterNode* librarySet(PiReader& r, const ObjectRef* tech, const char* list, int32_t kind, int32_t* status) {
    const FdsValue t = technology(r, tech, status);
    return t ? iterator(r, RdForm_Sub(t, list), kind) : nullptr;
}

IterNode* describedSet(PiReader& r, const ObjectRef* tech, const char* list, int32_t kind, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    return desc ? iterator(r, RdForm_Sub(desc, list), kind) : nullptr;
}

// The same guard as for the counts, so a rule's count and its set are refused under the same
// condition.
IterNode* guardedSet(PiReader& r, const ObjectRef* tech, int32_t kind, int32_t* status) {
    return guarded(r, status) ? nullptr : RdTech_GetRuleSet(r, tech, kind, status);
}


} // namespace

// The one way to TECHDESC for the list and rule functions of both kinds, counts and sets; type
// check and descent are a single call. The helpers above treat 0 as nothing to count or walk.
FdsValue RdTech_Description(PiReader& r, const ObjectRef* tech, int32_t* status) {
    return RdForm_CheckedSub(r, tech, "TECHNOLOGY", "TECHDESC", status);
}

uint16_t RdTech_CountMaterials(PiReader& r, const ObjectRef* t, int32_t* s) { return libraryList(r, t, "MATERIALLIB", s); }
uint16_t RdTech_CountStackLayers(PiReader& r, const ObjectRef* t, int32_t* s) { return libraryList(r, t, "LAYERSTACK", s); }
uint16_t RdTech_CountGlobalLayers(PiReader& r, const ObjectRef* t, int32_t* s) { return libraryList(r, t, "GLOBALLAYERS", s); }
// Swap and drill layers come from the description, unlike the three libraries above, which hang on
// the technology itself.
uint16_t RdTech_CountSwapLayers(PiReader& r, const ObjectRef* t, int32_t* s) { return describedList(r, t, "SWAPLAYERLIST", s); }
uint16_t RdTech_CountDrillLayers(PiReader& r, const ObjectRef* t, int32_t* s) { return describedList(r, t, "DRILLLAYERLIST", s); }

uint16_t RdTech_CountPadCodes(PiReader& r, const ObjectRef* t, int32_t* s) { return padLibraryMembers(r, t, "PADCODE", s); }
uint16_t RdTech_CountPadShapes(PiReader& r, const ObjectRef* t, int32_t* s) { return padLibraryMembers(r, t, "PADSHAPE", s); }
uint16_t RdTech_CountPadSymbols(PiReader& r, const ObjectRef* t, int32_t* s) { return padLibraryMembers(r, t, "PADSYMBOL", s); }
uint16_t RdTech_CountTeardrops(PiReader& r, const ObjectRef* t, int32_t* s) { return padLibraryMembers(r, t, "TEARDROP", s); }

// Applies no archive guard of its own: the named rule counts below add it through guardedRules,
// while a direct call goes straight to the description. formType is a form type code, not one of
// the iterator kinds that RdTech_GetRuleSet takes.
uint16_t RdTech_CountRules(PiReader& r, const ObjectRef* tech, int32_t formType, int32_t* status) {
    const FdsValue desc = RdTech_Description(r, tech, status);
    return desc ? members(r, desc, formType) : 0;
}

// Makes one public function per rule type. The member name becomes a type code at each call, since
// the code is looked up through the reader.
#define RD_GUARDED_COUNT(fn, member) \
    uint16_t fn(PiReader& r, const ObjectRef* t, int32_t* s) { return guardedRules(r, t, member, s); }
// Each entry has a partner in the set list at the end; a new rule type needs a line in both, here
// with its form name and there with its iterator kind.
RD_GUARDED_COUNT(RdTech_CountAltSwaps, "ALTSWAP")
RD_GUARDED_COUNT(RdTech_CountCompSpaces, "COMPSPACE")
RD_GUARDED_COUNT(RdTech_CountCondPastes, "CONDPASTE")
RD_GUARDED_COUNT(RdTech_CountDecouples, "DECOUPLE")
RD_GUARDED_COUNT(RdTech_CountNetClasses, "NETCLASS")
RD_GUARDED_COUNT(RdTech_CountOptSpacings, "OPTSPACING")
RD_GUARDED_COUNT(RdTech_CountPackAltClasses, "PACKALTCLASS")
RD_GUARDED_COUNT(RdTech_CountPlcCats, "PLCCAT")
RD_GUARDED_COUNT(RdTech_CountPowerTrees, "POWERTREE")
RD_GUARDED_COUNT(RdTech_CountResPastes, "RESPASTE")
RD_GUARDED_COUNT(RdTech_CountSpacingClasses, "SPACINGCLASS")
RD_GUARDED_COUNT(RdTech_CountNetTerminates, "NETTERMINATE")
RD_GUARDED_COUNT(RdTech_CountTermNetworks, "TERMNETWORK")
RD_GUARDED_COUNT(RdTech_CountTreeSpacings, "TREESPACING")
RD_GUARDED_COUNT(RdTech_CountWildcardNets, "WILDCARDNET")
RD_GUARDED_COUNT(RdTech_CountXoverPairs, "XOVERPAIR")
#undef RD_GUARDED_COUNT

IterNode* RdTech_GetMaterialSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "MATERIALLIB", 1060, s); }
IterNode* RdTech_GetLayerSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "LAYERSTACK", 1054, s); }
IterNode* RdTech_GetGlobalLayerSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "GLOBALLAYERS", 1046, s); }
// The four pad sets start from the same PADCODELIB, and only the kind tells them apart: 1077 walks
// the pad codes and 1079 the pad shapes. A wrong kind would walk other members of the same
// library.
IterNode* RdTech_GetPadCodeSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "PADCODELIB", 1077, s); }
IterNode* RdTech_GetPadShapeSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "PADCODELIB", 1079, s); }
IterNode* RdTech_GetPadSymbolSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "PADCODELIB", 1080, s); }
IterNode* RdTech_GetTeardropSet(PiReader& r, const ObjectRef* t, int32_t* s) { return librarySet(r, t, "PADCODELIB", 1124, s); }
// These two lists must be sought in the description, matching their counts.
IterNode* RdTech_GetSwapLayerSet(PiReader& r, const ObjectRef* t, int32_t* s) { return describedSet(r, t, "SWAPLAYERLIST", 1055, s); }
IterNode* RdTech_GetDrillLayerSet(PiReader& r, const ObjectRef* t, int32_t* s) { return describedSet(r, t, "DRILLLAYERLIST", 1034, s); }

// Unguarded like RdTech_CountRules, but kind is an iterator kind. A failed check or a technology
// without description gives null.
IterNode* RdTech_GetRuleSet(PiReader& r, const ObjectRef* tech, int32_t kind, int32_t* status) {
    return iterator(r, RdTech_Description(r, tech, status), kind);
}

// The kind is a plain number that must fit the function's name; the compiler cannot notice a
// mix-up, as each entry expands to the same signature.
#define RD_GUARDED_SET(fn, kind) \
    IterNode* fn(PiReader& r, const ObjectRef* t, int32_t* s) { return guardedSet(r, t, kind, s); }
RD_GUARDED_SET(RdTech_GetAltSwapSet, 1001)
RD_GUARDED_SET(RdTech_GetCompSpaceSet, 1022)
RD_GUARDED_SET(RdTech_GetCondPasteSet, 1023)
RD_GUARDED_SET(RdTech_GetDecoupleSet, 1032)
RD_GUARDED_SET(RdTech_GetNetClassSet, 1068)
RD_GUARDED_SET(RdTech_GetOptSpacingSet, 1071)
RD_GUARDED_SET(RdTech_GetPackAltClassSet, 1088)
RD_GUARDED_SET(RdTech_GetPlcCatSet, 1100)
RD_GUARDED_SET(RdTech_GetPowerTreeSet, 1101)
RD_GUARDED_SET(RdTech_GetResPasteSet, 1108)
RD_GUARDED_SET(RdTech_GetSpacingClassSet, 1115)
RD_GUARDED_SET(RdTech_GetNetTerminateSet, 1127)
RD_GUARDED_SET(RdTech_GetTermNetworkSet, 1128)
RD_GUARDED_SET(RdTech_GetTreeSpacingSet, 1133)
RD_GUARDED_SET(RdTech_GetWildcardNetSet, 1136)
RD_GUARDED_SET(RdTech_GetXoverPairSet, 1142)
#undef RD_GUARDED_SET
