#pragma once
// The package accessors (the generic footprint: its terminals, lead form, symbol name, wire bond)
// and the package-alternative terminal accessors (one terminal of a concrete footprint: ID, position,
// label position, pad code, exit directions, bond-pad offsets). Each checks its reference first
// (PACKAGE or PACKALTTERM: status 9, 10, 15).
#include <cstdint>

#include "tessel/pi_reader.h"

enum RdMountType : int32_t { RD_MOUNT_NONE = 15000, RD_MOUNT_SMD, RD_MOUNT_THRU };

uint16_t RdPack_HasDesc(PiReader& r, const ObjectRef* pack, int32_t* status);
uint16_t RdPack_IsForSubcircuit(PiReader& r, const ObjectRef* pack, int32_t* status);
uint16_t RdPack_CountTerms(PiReader& r, const ObjectRef* pack, int32_t* status);
IterNode* RdPack_GetTerms(PiReader& r, const ObjectRef* pack, int32_t* status);
int32_t RdPack_GetMountType(PiReader& r, const ObjectRef* pack, int32_t* status);
// At most 14 characters.
const char* RdPack_GetSymbolName(PiReader& r, const ObjectRef* pack, int32_t* status);
// The package's symbol name copied into the caller's buffer; no package (null): empty.
const char* RdPack_SymbolNameInto(PiReader& r, const ObjectRef* pack, int buffer, int32_t* status);
uint16_t RdPack_IsWireBonded(PiReader& r, const ObjectRef* pack, int32_t* status);
int32_t RdPack_GetWireBondValue(PiReader& r, const ObjectRef* pack, int32_t* status);

int32_t RdPackAltTerm_GetId(PiReader& r, const ObjectRef* term, int32_t* status);
ObjectRef* RdPackAltTerm_GetPackAlt(PiReader& r, const ObjectRef* term, int32_t* status);
// The references below carry the pin the terminal was reached from, else the terminal.
ObjectRef* RdPackAltTerm_GetPackTerm(PiReader& r, const ObjectRef* term, int32_t* status);
ObjectRef* RdPackAltTerm_GetPadCode(PiReader& r, const ObjectRef* term, int32_t* status);
// Local to the footprint, never placed.
RdPoint RdPackAltTerm_GetPosition(PiReader& r, const ObjectRef* term, int32_t* status);
RdPoint RdPackAltTerm_GetLabelPosition(PiReader& r, const ObjectRef* term, int32_t* status);
// Only in a design whose data set lists ROUTE_RULES; else status 2.
uint16_t RdPackAltTerm_ExitsEast(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPackAltTerm_ExitsNorth(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPackAltTerm_ExitsSouth(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPackAltTerm_ExitsWest(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPackAltTerm_HasBondPadRule(PiReader& r, const ObjectRef* term, int32_t* status);
int32_t RdPackAltTerm_GetBondPadOffsetX(PiReader& r, const ObjectRef* term, int32_t* status);
int32_t RdPackAltTerm_GetBondPadOffsetY(PiReader& r, const ObjectRef* term, int32_t* status);

// On a terminal value, unchecked: its pad code {0, PADCODELIB, PADCODE, index} or the empty
// reference, its stored position, and whether its EXITDIRN lists the direction.
ObjectRef RdPackAltTerm_FindPadCode(PiReader& r, FdsValue term);
RdPoint RdPackAltTerm_PositionOf(FdsValue term);
uint16_t RdPackAltTerm_HasExitDirection(FdsValue term, const char* direction);
