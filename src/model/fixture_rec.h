#pragma once
// Test-fixture records of the Bed of Nails and Flying Probe editors, as far as the views read
// them: the fixture's view switches, plates, probe grids, probes and tool pins with their
// definitions' circles, probe violations, and the fixture configuration's test-point display.
// STAND-IN: the fixture editors that make, edit, read and write these records are not built
// yet; the records hold only the fields the drawing reads, and nothing makes them but tests.
#include <cstdint>

#include "model/geom_types.h"

struct TestFixture;

// The view switches of one fixture (keywords SHOWTF, SHOWPLATES, ... of the fixture
// configuration). Colours are palette indexes; the grid size is a cross's arm length in units.
struct TfView {
    int32_t showTf;
    int32_t showPlates;
    int32_t showGrids;
    int32_t showPins;
    int32_t showViolation;
    int32_t showToolPins;
    int32_t gridColor;
    int32_t probeColor;
    int32_t toolColor;
    int32_t gridSize;
    int32_t showPinLine;
    int32_t showPinCircle;
};

// A circle of a probe definition, its centre relative to the probe's position.
struct TfCircle {
    int32_t dx;
    int32_t dy;
    int32_t diameter;
};

struct TfPinDef {
    const TfCircle* circles; // null: the definition has no circle list
    int32_t circleCount;
};

// A probe or a tool pin: where it stands, the target it reaches, its box and definition.
struct TfPin {
    int32_t x;
    int32_t y;
    int32_t targetX;
    int32_t targetY;
    Box rect;
    const TfPinDef* def;
    TestFixture* fixture; // null: the pin belongs to no fixture
    TfPin* next;
};

struct TfPlate {
    Box rect;
    TfPlate* next;
};

// A probe grid: points every (sx, sy) from the origin across (width, height); staggered grids
// add a second set half a spacing in.
struct TfGrid {
    int32_t x0;
    int32_t y0;
    int32_t width;
    int32_t height;
    int32_t sx;
    int32_t sy;
    int32_t pointCount; // 0: the grid has no points
    int32_t staggered;
    TfGrid* next;
};

struct TfViolation {
    Box rect;
    TfPin* first;
    TfPin* second;
    TfViolation* next;
};

struct TestFixture {
    TfView* view; // null: the default colours and switches off
    TfPlate* plates;
    TfGrid* grids;
    TfPin* probes;
    TfPin* toolPins;
    TfViolation* violations;
};

// The fixture configuration's test-point display: the symbol size and the palette colour of
// each side (top, bottom, through).
struct FixtureConfig {
    int32_t testPointSize;
    int32_t sideColor[3];
};
