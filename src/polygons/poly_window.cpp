/*
 * Collects a window over successive events, keeping its state (step and point1) in the caller's
 * command record between calls.
 */
#include "polygons/poly_window.h"

#include <algorithm>

#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"

int PolyWin_Event(WsCommandState* c, int32_t x, int32_t y, int32_t event, Box* window)
{
    switch (event) {
    case kCmdEventPoint:
        if (c->step == 0) {
            c->point1 = WsXY{x, y};
            c->step = 1;
            return 0;
        }
        *window = Box{std::min(c->point1.x, x), std::max(c->point1.y, y), std::max(c->point1.x, x),
                      std::min(c->point1.y, y)};
        // Corners (5, 2) then (1, 9) give Box{1, 9, 5, 2}; the next point starts a new window.
        c->step = 0;
        return 1;
    case kCmdEventBack:
        if (c->step == 0)
            c->done = 1;
        c->step = 0;
        return 0;
    case kCmdEventEnd: c->done = 1; return 0;
    default: return 0;
    }
}
