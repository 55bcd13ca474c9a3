#pragma once
// The component accessors on what a COMPONENT records itself: its placement (LOCATION), box, copper
// and pins, its type (wire-bonded, paste resistor, subcircuit and the subcircuit's data) and its
// routing restrictions; and the component-copper accessors. Each checks its reference first
// (COMPONENT or COMPCOPPER: status 9, 10, 15).
#include <cstdint>

#include "tessel/pi_reader.h"

uint16_t RdComp_IsPlaced(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsMirrored(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsFixed(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsAssembled(PiReader& r, const ObjectRef* comp, int32_t* status);
// As stored; an unplaced component stands at the design's default component position.
RdPoint RdComp_GetPosition(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetOrientation(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetSide(PiReader& r, const ObjectRef* comp, int32_t* status);
// The side of a component value, unchecked: TOP when its LOCATION names none.
int32_t RdComp_SideOf(PiReader& r, const ObjectRef& comp);
// At most 19 characters each.
const char* RdComp_GetZone1(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetZone2(PiReader& r, const ObjectRef* comp, int32_t* status);

uint16_t RdComp_HasBox(PiReader& r, const ObjectRef* comp, int32_t* status);
// As stored, neither placed nor ordered; none: status 2.
RdBox RdComp_GetBox(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_CountCopper(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_CountPins(PiReader& r, const ObjectRef* comp, int32_t* status);
// Copper references carry the component as their placing object; pin references carry none.
IterNode* RdComp_GetCopper(PiReader& r, const ObjectRef* comp, int32_t* status);
IterNode* RdComp_GetPins(PiReader& r, const ObjectRef* comp, int32_t* status);

uint16_t RdComp_IsWireBonded(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsPasteResistor(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_IsSubcircuit(PiReader& r, const ObjectRef* comp, int32_t* status);
// Of a paste resistor; another component is status 2.
uint16_t RdComp_CountPasteSizes(PiReader& r, const ObjectRef* comp, int32_t* status);
IterNode* RdComp_GetPasteSizes(PiReader& r, const ObjectRef* comp, int32_t* status);
// Of a subcircuit; another component is status 2. Names at most 111 characters.
uint16_t RdComp_IsSubcircuitExpanded(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetSubcircuitDesignName(PiReader& r, const ObjectRef* comp, int32_t* status);
const char* RdComp_GetSubcircuitVersionName(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetSubcircuitDesignIssue(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetSubcircuitInterfaceIssue(PiReader& r, const ObjectRef* comp, int32_t* status);
uint16_t RdComp_CountSubcircuitNameMaps(PiReader& r, const ObjectRef* comp, int32_t* status);
IterNode* RdComp_GetSubcircuitNameMaps(PiReader& r, const ObjectRef* comp, int32_t* status);
ObjectRef* RdComp_GetSubcircuitGroup(PiReader& r, const ObjectRef* comp, int32_t* status);

// The component's own restriction, else its part's; only with ROUTE_RULES, else status 2.
int32_t RdComp_GetTrackRestriction(PiReader& r, const ObjectRef* comp, int32_t* status);
int32_t RdComp_GetViaRestriction(PiReader& r, const ObjectRef* comp, int32_t* status);

// The figure keeps the reference's placing object; the owner is the COMPONENT or COMPPIN.
ObjectRef* RdCompCopper_GetFigure(PiReader& r, const ObjectRef* copper, int32_t* status);
ObjectRef* RdCompCopper_GetLayer(PiReader& r, const ObjectRef* copper, int32_t* status);
ObjectRef* RdCompCopper_GetOwner(PiReader& r, const ObjectRef* copper, int32_t* status);
