// The working copy's arc refit: an arc refitted through its start, a middle and its end takes the
// circle through them, unless there is none in the coordinate range.
#include <gtest/gtest.h>

#include "ncdata/internal/nc_mpath.h"

namespace {

using ncpath::DP;
using ncpath::MPath;
using ncpath::MPt;

struct RefitCase {
    const char* name;
    DP mid;
    int32_t cx, cy; // the centre after the refit
    uint8_t cw;
};

MPath arcFromOriginTo(int32_t x)
{
    MPt start;
    start.kind = kNcArc;
    start.cx = x / 2, start.cy = 7; // a centre the refit must replace or keep
    start.cw = 1;
    MPt end;
    end.x = x;
    return {start, end};
}

TEST(NcMpathTest, RefitTakesTheCircleThroughTheMiddleOnlyWhenItsCentreIsInRange)
{
    const RefitCase cases[] = {
        // Half circle of radius 1000 over the chord (0,0)-(2000,0): over the top it turns right.
        {"half circle above", {1000, 1000}, 1000, 0, 1},
        {"half circle below", {1000, -1000}, 1000, 0, 0},
        // A sag of 1 on a chord of 2000: the centre at y = (1000^2 - 1) / 2, rounded away from 0.
        {"shallow arc", {1000, -1}, 1000, 500000, 0},
        // A sag of 1e-6: the centre lies about 5e11 away, past the range; the arc keeps its own.
        {"nearly straight above", {1000, 1e-6}, 1000, 7, 1},
        {"nearly straight below", {1000, -1e-6}, 1000, 7, 1},
        // In line: no circle at all.
        {"straight", {1000, 0}, 1000, 7, 1},
    };
    for (const RefitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MPath p = arcFromOriginTo(2000);
        ncpath::refitArc(p, 0, c.mid);
        EXPECT_EQ(p[0].cx, c.cx);
        EXPECT_EQ(p[0].cy, c.cy);
        EXPECT_EQ(p[0].cw, c.cw);
        EXPECT_EQ(p[1].x, 2000); // the ends stay
        EXPECT_EQ(p[0].x, 0);
    }
}

} // namespace
