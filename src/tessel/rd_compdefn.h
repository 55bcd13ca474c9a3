#pragma once
// The component accessors that follow the component's definition: its part, package alternative,
// package and category, part and package data on its behalf, the symbol items and the per-side
// symbol entries of its package alternative, and its footprint's box on the board. References they
// return carry the component as their placing object (the category carries none).
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_packalt.h"

ObjectRef* RdComp_GetPart(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetPackAlt(PiReader& r, const ObjectRef* comp, int32_t* status);
// No package alternative: status 2.
ObjectRef* RdComp_GetPackage(PiReader& r, const ObjectRef* comp, int32_t* status);
// No part or no PARTDESC: status 2.
ObjectRef* RdComp_GetCategory(PiReader& r, const ObjectRef* comp, int32_t* status);

// Answered by the part accessors on the component's part (a name finding no part: status 10).
const char* RdComp_GetPartDescription(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetPartDetailName(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetPartPrefix(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_SuppressesPad(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsPolarized(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsSwappable(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetThermalJointThickness(PiReader& r, const ObjectRef* comp, int32_t* status);

// Answered by the package accessors; every failure on the way is status 2.
int32_t RdComp_GetMountType(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetSymbolName(PiReader& r, const ObjectRef* comp, int32_t* status);

// Of the package alternative; none, or no PACKALTDESC: status 2.
int32_t RdComp_CountSymbolItems(PiReader& r, const ObjectRef* comp, int32_t* status);
IterNode* RdComp_GetSymbolItems(PiReader& r, const ObjectRef* comp, int32_t* status);
// The alternative's BOX placed by the component and ordered; any failure is status 2.
RdBox RdComp_GetExtent(PiReader& r, const ObjectRef* comp, int32_t* status);

// The alternative's entry for the component's side; a bottom component without a bottom entry
// takes the top one. No package alternative: status 2.
ObjectRef* RdComp_GetSideEntry(PiReader& r, const ObjectRef* comp, RdSideEntry entry, int32_t* status);
ObjectRef* RdComp_GetSymClear(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymDra(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymPlace(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymProfile(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymSilk(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymTra(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSymVra(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetThermalBox(PiReader& r, const ObjectRef* comp, int32_t* status);
