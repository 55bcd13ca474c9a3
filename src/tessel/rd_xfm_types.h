#pragma once
// The placement transform of the query interface and the records of placed figure primitives.
// Coordinates in a Corrin design are local to the object that places them (a symbol instance, a
// component, a pin, a via ...); the transform maps them into design coordinates. The reader record
// holds one current transform and one cached transform per kind of placing object.
#include <array>
#include <cstdint>

#include "tessel/fds_store.h"

struct RdTransform {
    double sine = 0;
    double cosine = 1.0;
    int32_t x = 0, y = 0;
    int32_t rotation = 0;  // counter-clockwise, whole degrees as stored
    FdsValue object = 0;   // the placing object; 0: the transform is off
    int16_t mirrored = 0;
    int16_t bottom = 0;    // a component on the bottom side
    double scale = 1.0;
    FdsValue layer = 0;    // the LAYER the placing object names; 0: none
};

// An extent box; xmax < xmin is empty (RD_EMPTY_BOX).
struct RdBox {
    int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
constexpr RdBox RD_EMPTY_BOX{1, 0, 0, 0};

struct RdPoint {
    int32_t x = 0, y = 0;
};

struct RdRectGeom {
    RdPoint corners[4];
    RdBox box;
};

struct RdCircleGeom {
    int32_t cx = 0, cy = 0, diameter = 0;
    RdBox box;
};

// One placed outline segment; centre, flags and sweep are 0 for a straight one.
struct RdSegmentGeom {
    RdPoint start, end, centre;
    int16_t arc = 0, clockwise = 0;
    float sweep = 0;  // degrees, without sign
    RdBox box;
};

// The kinds of placing object with a cache each (annotation symbols and construction points share).
enum RdXfmKind : int {
    RD_XFM_SYMBOL, RD_XFM_COMP, RD_XFM_PIN, RD_XFM_VIA, RD_XFM_BONDPAD, RD_XFM_TESTPT, RD_XFM_PADLISTREF,
    RD_XFM_TERM, RD_XFM_KINDS
};

struct RdXfmState {
    RdTransform current;
    std::array<RdTransform, RD_XFM_KINDS> caches{};
    int32_t fills = 0;  // caches filled from the design, for the tests of the caches
};
