#pragma once
// The component-pin accessors: a COMPPIN's ID, its component, its terminals in the part, package
// alternative and package, its placed position, pad code and pad on a layer, pad list, net and
// signal, pin function, swap status, test side, exit directions, full name and copper. Each checks
// its reference is a COMPPIN (status 9, 10, 15). A pin reference's container is its component.
#include <cstdint>

#include "tessel/pi_reader.h"

enum RdSwapStatus : int32_t { RD_SWAP_NONE = 19000, RD_SWAP_COMP_FIXED, RD_SWAP_FIXED, RD_SWAP_FLOATING, RD_SWAP_FREE };
constexpr int32_t RD_TEST_SIDE_NONE = 64000;

int32_t RdPin_GetId(PiReader& r, const ObjectRef* pin, int32_t* status);
ObjectRef* RdPin_GetComponent(PiReader& r, const ObjectRef* pin, int32_t* status);
// The terminals carry the pin as their placing object.
ObjectRef* RdPin_GetPartTerm(PiReader& r, const ObjectRef* pin, int32_t* status);
ObjectRef* RdPin_GetPackAltTerm(PiReader& r, const ObjectRef* pin, int32_t* status);
ObjectRef* RdPin_GetPackTerm(PiReader& r, const ObjectRef* pin, int32_t* status);
// "component-terminal" from the component's and the package terminal's NAMEs.
const char* RdPin_GetFullName(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_CountCopper(PiReader& r, const ObjectRef* pin, int32_t* status);
IterNode* RdPin_GetCopper(PiReader& r, const ObjectRef* pin, int32_t* status);

// The terminal's position placed by the component; any failure is status 2.
RdPoint RdPin_GetPosition(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_HasPadCode(PiReader& r, const ObjectRef* pin, int32_t* status);
// The pin's own pad code, else its terminal's.
ObjectRef* RdPin_GetPadCode(PiReader& r, const ObjectRef* pin, int32_t* status);
// The PAD of the pin's pad code on the layer, from the pad stack of the component's side.
ObjectRef* RdPin_GetPadOnLayer(PiReader& r, const ObjectRef* pin, const ObjectRef* layer, int32_t* status);
// Only in a design whose data set lists PAD_EVAL; else status 2.
uint16_t RdPin_HasPadList(PiReader& r, const ObjectRef* pin, int32_t* status);
ObjectRef* RdPin_GetPadList(PiReader& r, const ObjectRef* pin, int32_t* status);
// The pad code of a pin value, unchecked: {0, PADCODELIB, PADCODE, index} or the empty reference
// (status 2 when it has neither its own pad code nor a terminal).
ObjectRef RdPin_FindPadCode(PiReader& r, const ObjectRef& pin, int32_t* status);

ObjectRef* RdPin_GetNet(PiReader& r, const ObjectRef* pin, int32_t* status);
// Only in a design whose data set lists PIN_SIGNALS; else status 2.
ObjectRef* RdPin_GetSignal(PiReader& r, const ObjectRef* pin, int32_t* status);
// Of the pin's part terminal; any failure is status 2 and 18000.
int32_t RdPin_GetPinFunction(PiReader& r, const ObjectRef* pin, int32_t* status);
int32_t RdPin_GetSwapStatus(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_HasTestSide(PiReader& r, const ObjectRef* pin, int32_t* status);
int32_t RdPin_GetTestSide(PiReader& r, const ObjectRef* pin, int32_t* status);
// Of the pin's package-alternative terminal; any failure is status 2 and 0.
uint16_t RdPin_ExitsEast(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_ExitsNorth(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_ExitsSouth(PiReader& r, const ObjectRef* pin, int32_t* status);
uint16_t RdPin_ExitsWest(PiReader& r, const ObjectRef* pin, int32_t* status);
