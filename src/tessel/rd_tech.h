#pragma once
// The technology's libraries and rule lists: counts of their members and iterators over them.
// Each takes the design's TECHNOLOGY reference (status 9, 10, 15). Those that read the technology
// description answer status 2 without one; the rule lists are data of archive and partial designs
// only, and their accessors answer status 2 elsewhere before they look at the reference.
#include <cstdint>

#include "tessel/pi_reader.h"

// The technology description after the type check; 0 with status 2 when there is none.
FdsValue RdTech_Description(PiReader& r, const ObjectRef* tech, int32_t* status);

// --- whole lists ---------------------------------------------------------------------------
uint16_t RdTech_CountMaterials(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountStackLayers(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountGlobalLayers(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountSwapLayers(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountDrillLayers(PiReader& r, const ObjectRef* tech, int32_t* status);

// --- members of the pad code library and of the description ---------------------------------
uint16_t RdTech_CountPadCodes(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountPadShapes(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountPadSymbols(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountTeardrops(PiReader& r, const ObjectRef* tech, int32_t* status);
// The description's members of a form type; a type it never lists counts 0 with status 0.
uint16_t RdTech_CountRules(PiReader& r, const ObjectRef* tech, int32_t formType, int32_t* status);

// --- rule lists, only in archive and partial designs --------------------------------------------
uint16_t RdTech_CountAltSwaps(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountCompSpaces(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountCondPastes(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountDecouples(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountNetClasses(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountOptSpacings(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountPackAltClasses(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountPlcCats(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountPowerTrees(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountResPastes(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountSpacingClasses(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountNetTerminates(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountTermNetworks(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountTreeSpacings(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountWildcardNets(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_CountXoverPairs(PiReader& r, const ObjectRef* tech, int32_t* status);

// --- iterators, stepped by the typed step of their kind and released with Iter_Free ----------
IterNode* RdTech_GetMaterialSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetLayerSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetGlobalLayerSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPadCodeSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPadShapeSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPadSymbolSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetTeardropSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetSwapLayerSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetDrillLayerSet(PiReader& r, const ObjectRef* tech, int32_t* status);
// The description's members of a kind; a kind of no description member steps to no object at once.
IterNode* RdTech_GetRuleSet(PiReader& r, const ObjectRef* tech, int32_t kind, int32_t* status);
IterNode* RdTech_GetAltSwapSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetCompSpaceSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetCondPasteSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetDecoupleSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetNetClassSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetOptSpacingSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPackAltClassSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPlcCatSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetPowerTreeSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetResPasteSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetSpacingClassSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetNetTerminateSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetTermNetworkSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetTreeSpacingSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetWildcardNetSet(PiReader& r, const ObjectRef* tech, int32_t* status);
IterNode* RdTech_GetXoverPairSet(PiReader& r, const ObjectRef* tech, int32_t* status);
