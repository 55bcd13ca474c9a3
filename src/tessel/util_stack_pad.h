#pragma once
// The pad a pad code puts on one layer for one side: the PADSTACK of the pad code's description
// for that side (the first one, should there be several), then the PAD in it whose layer is the
// given layer. Vias, test points and bond pads ask for the top side, a component pin for its
// component's side. No checks: only the objects of the two references are used.
#include <cstdint>

#include "tessel/addr_query.h"

// {0, the stack, the pad, its position}; {0, the stack, 0, -1} when no pad of the stack lies on
// the layer; {0, 0, 0, -1} when the pad code has no stack for the side.
ObjectRef Util_FindStackPad(AddrQuery& q, const ObjectRef& padCode, int32_t side, const ObjectRef& layer);
