#pragma once
// The package-alternative accessors: one concrete footprint of a package (its terminals, box,
// insertion data, symbol items and per-side symbol entries). Each checks its reference is a
// PACKALT (status 9, 10, 15); the footprint data lies in the optional PACKALTDESC (status 2).
// An alternative reached from a component (the reference's qualifier) keeps the component in what
// it answers, so that geometry reached through it is placed by the component.
#include "tessel/rd_side.h"
#include <cstdint>

#include "tessel/pi_reader.h"


uint16_t RdPackAlt_HasDesc(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_IsForSubcircuit(PiReader& r, const ObjectRef* alt, int32_t* status);
ObjectRef* RdPackAlt_GetPackage(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_CountTerms(PiReader& r, const ObjectRef* alt, int32_t* status);
IterNode* RdPackAlt_GetTerms(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_CountAssocParts(PiReader& r, const ObjectRef* alt, int32_t* status);
IterNode* RdPackAlt_GetAssocParts(PiReader& r, const ObjectRef* alt, int32_t* status);
int32_t RdPackAlt_CountSymbolItems(PiReader& r, const ObjectRef* alt, int32_t* status);
IterNode* RdPackAlt_GetSymbolItems(PiReader& r, const ObjectRef* alt, int32_t* status);
// The BOX placed by the reference's placing object and ordered per axis.
RdBox RdPackAlt_GetExtent(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_HasInsertBox(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_HasInsertHeight(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_HasInsertPoints(PiReader& r, const ObjectRef* alt, int32_t* status);
uint16_t RdPackAlt_HasInsertSpan(PiReader& r, const ObjectRef* alt, int32_t* status);
// As stored: never placed nor ordered.
RdBox RdPackAlt_GetInsertBox(PiReader& r, const ObjectRef* alt, int32_t* status);
int32_t RdPackAlt_GetInsertHeight(PiReader& r, const ObjectRef* alt, int32_t* status);
RdPoint RdPackAlt_GetInsertPoint1(PiReader& r, const ObjectRef* alt, int32_t* status);
RdPoint RdPackAlt_GetInsertPoint2(PiReader& r, const ObjectRef* alt, int32_t* status);
int32_t RdPackAlt_GetInsertSpan(PiReader& r, const ObjectRef* alt, int32_t* status);
// Through the alternative's package; a name that finds no package is status 10.
int32_t RdPackAlt_GetMountType(PiReader& r, const ObjectRef* alt, int32_t* status);
const char* RdPackAlt_GetSymbolName(PiReader& r, const ObjectRef* alt, int32_t* status);

// The per-side symbol entries, in their order in the PACKALTDESC.
enum RdSideEntry : int {
    RD_ENTRY_SYMCLEAR, RD_ENTRY_SYMDRA, RD_ENTRY_SYMPLACE, RD_ENTRY_SYMPROFILE, RD_ENTRY_SYMSILK, RD_ENTRY_SYMTRA,
    RD_ENTRY_SYMVRA, RD_ENTRY_THERMALBOX, RD_SIDE_ENTRIES
};
// The first entry of the form for the side {reference's qualifier, PACKALTDESC, entry, position};
// object 0 when there is none for that side.
ObjectRef* RdPackAlt_GetSideEntry(PiReader& r, const ObjectRef* alt, RdSideEntry entry, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymClear(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymDra(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymPlace(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymProfile(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymSilk(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymTra(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetSymVra(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
ObjectRef* RdPackAlt_GetThermalBox(PiReader& r, const ObjectRef* alt, int32_t side, int32_t* status);
// The same on an alternative value, unchecked; qualifier 0.
ObjectRef RdPackAlt_FindSideEntry(FdsValue alt, RdSideEntry entry, int32_t side);
