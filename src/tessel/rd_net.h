#pragma once
// The net accessors: the counts of and iterators over a NET's nine lists, its pin references and
// the layers it avoids; the SIGNAL its SIGNALREF names and that signal's electrical settings; a
// pin reference's COMPPIN and the owners of pin references and vias. Each first checks the
// reference's form (status 15, 10, 9) and gives 0, null or the cleared slot when that fails.
#include <cstdint>

#include "tessel/pi_reader.h"

uint16_t RdNet_CountJuncPts(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountVias(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountBondPadForms(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountTestPts(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountRouteOuts(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountRoutes(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountWireBonds(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountConnections(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountPadTapers(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_CountPinRefs(PiReader& r, const ObjectRef* net, int32_t* status);
// 0 when the net has no AVOIDLAYERS.
uint16_t RdNet_CountAvoidLayers(PiReader& r, const ObjectRef* net, int32_t* status);

// Iterators over the net's lists (their container 0), stepped with the typed step of their kind.
IterNode* RdNet_GetJuncPts(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetVias(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetBondPadForms(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetTestPts(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetRouteOuts(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetRoutes(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetWireBonds(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetConnections(PiReader& r, const ObjectRef* net, int32_t* status);
IterNode* RdNet_GetPadTapers(PiReader& r, const ObjectRef* net, int32_t* status);
// Over the COMPPINREFs of the net's NETJOINS.
IterNode* RdNet_GetPinRefs(PiReader& r, const ObjectRef* net, int32_t* status);
// Over the layer names of the net's AVOIDLAYERS; null with status 0 when it has none.
IterNode* RdNet_GetAvoidLayers(PiReader& r, const ObjectRef* net, int32_t* status);

// The SIGNAL named by the net's SIGNALREF, {0, SIGNALLIST, signal, position}; object 0 when no
// signal bears the name.
ObjectRef* RdNet_GetSignal(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdSignal_IsPower(PiReader& r, const ObjectRef* signal, int32_t* status);
uint16_t RdSignal_IsPredefined(PiReader& r, const ObjectRef* signal, int32_t* status);
// Distances in database units; 0 when absent.
int32_t RdSignal_GetGuardSpace(PiReader& r, const ObjectRef* signal, int32_t* status);
int32_t RdSignal_GetSpurMiter(PiReader& r, const ObjectRef* signal, int32_t* status);
// The same of the net's signal; a net whose signal does not exist gives 0 with status 10.
uint16_t RdNet_IsPowerSignal(PiReader& r, const ObjectRef* net, int32_t* status);
uint16_t RdNet_IsPredefined(PiReader& r, const ObjectRef* net, int32_t* status);
int32_t RdNet_GetGuardSpace(PiReader& r, const ObjectRef* net, int32_t* status);
int32_t RdNet_GetSpurMiter(PiReader& r, const ObjectRef* net, int32_t* status);

// The COMPPIN a COMPPINREF names, {0, component, pin, position}; object 0 when the component or
// the pin does not exist.
ObjectRef* RdPinRef_GetPin(PiReader& r, const ObjectRef* pinRef, int32_t* status);
// The nearest enclosing named object: the NET of a pin reference of a net or of a route, of a via.
ObjectRef* RdPinRef_GetOwner(PiReader& r, const ObjectRef* pinRef, int32_t* status);
ObjectRef* RdVia_GetOwner(PiReader& r, const ObjectRef* via, int32_t* status);
