#pragma once
// The two-corner window of the polygon utilities' commands (Over/Under Size, Remove Covered
// Data): the first point is kept, the second closes the normalised window; Back drops the first
// point or, without one, ends the command; End ends it.
#include <cstdint>

#include "model/geom_types.h"

struct WsCommandState;

// 1 when the event closed a window (in *window), else 0.
int PolyWin_Event(WsCommandState* c, int32_t x, int32_t y, int32_t event, Box* window);
