#pragma once
// The part accessors (the electrical definition of a component type: description, prefix, package,
// category, restrictions, flags and terminals) and the part-terminal accessors (ID, pin function,
// required signal, inner net name, element terminal references). Each checks its reference first
// (PART or PARTTERM: status 9, 10, 15); most part data lies in the optional PARTDESC (status 2).
#include <cstdint>

#include "tessel/pi_reader.h"

enum RdRestriction : int32_t { RD_RESTRICT_NONE_SET = 17000, RD_RESTRICT_ALL, RD_RESTRICT_COMP, RD_RESTRICT_NONE };
constexpr int32_t RD_PIN_FUNCTION_NONE = 18000, RD_PIN_UNCOMMITTED = 18023;

uint16_t RdPart_HasDesc(PiReader& r, const ObjectRef* part, int32_t* status);
uint16_t RdPart_IsForSubcircuit(PiReader& r, const ObjectRef* part, int32_t* status);
uint16_t RdPart_CountTerms(PiReader& r, const ObjectRef* part, int32_t* status);
IterNode* RdPart_GetTerms(PiReader& r, const ObjectRef* part, int32_t* status);
ObjectRef* RdPart_GetSubElem(PiReader& r, const ObjectRef* part, int32_t* status);
ObjectRef* RdPart_GetPackage(PiReader& r, const ObjectRef* part, int32_t* status);
ObjectRef* RdPart_GetCategory(PiReader& r, const ObjectRef* part, int32_t* status);
// Cut to 64, 14 and 10 characters.
const char* RdPart_GetDescription(PiReader& r, const ObjectRef* part, int32_t* status);
const char* RdPart_GetDetailName(PiReader& r, const ObjectRef* part, int32_t* status);
const char* RdPart_GetPrefix(PiReader& r, const ObjectRef* part, int32_t* status);
uint16_t RdPart_IsPolarized(PiReader& r, const ObjectRef* part, int32_t* status);
uint16_t RdPart_IsSwappable(PiReader& r, const ObjectRef* part, int32_t* status);
uint16_t RdPart_SuppressesPad(PiReader& r, const ObjectRef* part, int32_t* status);
// Only in a design whose data set lists ROUTE_RULES; else status 2.
int32_t RdPart_GetTrackRestriction(PiReader& r, const ObjectRef* part, int32_t* status);
int32_t RdPart_GetViaRestriction(PiReader& r, const ObjectRef* part, int32_t* status);
// Through the part's package; any failure on the way is status 2.
int32_t RdPart_GetMountType(PiReader& r, const ObjectRef* part, int32_t* status);
const char* RdPart_GetSymbolName(PiReader& r, const ObjectRef* part, int32_t* status);
// On a part value, unchecked (0 reads as a part without PARTDESC).
int32_t RdPart_TrackRestrictionOf(FdsValue part);
int32_t RdPart_ViaRestrictionOf(FdsValue part);

int32_t RdPartTerm_GetId(PiReader& r, const ObjectRef* term, int32_t* status);
ObjectRef* RdPartTerm_GetPart(PiReader& r, const ObjectRef* term, int32_t* status);
ObjectRef* RdPartTerm_GetPackTerm(PiReader& r, const ObjectRef* term, int32_t* status);
// UNCOMMITTED when the terminal has no PINTYPE.
int32_t RdPartTerm_GetPinFunction(PiReader& r, const ObjectRef* term, int32_t* status);
const char* RdPartTerm_GetRequiredSignal(PiReader& r, const ObjectRef* term, int32_t* status);
// Only terminals of a part for a subcircuit have an inner net name.
uint16_t RdPartTerm_HasInnerNetName(PiReader& r, const ObjectRef* term, int32_t* status);
const char* RdPartTerm_GetInnerNetName(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPartTerm_CountElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status);
uint16_t RdPartTerm_HasElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status);
IterNode* RdPartTerm_GetElemTermRefs(PiReader& r, const ObjectRef* term, int32_t* status);
