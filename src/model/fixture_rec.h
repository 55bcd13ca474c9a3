#pragma once
// Test-fixture records of the Bed of Nails and Flying Probe editors, as far as the views and the
// edit engine use them: the fixture's view switches, plates, probe grids, probes and tool pins
// (stiffeners) with their holes and definitions, probe violations, and the fixture
// configuration's test-point display and definition lists. fixture_pin.h keeps the probe and
// tool-pin lists. STAND-IN: the fixture editors that make the fixtures and read and write them
// are not built yet; nothing makes a fixture but tests.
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

// A probe definition or a stiffener definition of the fixture configuration.
struct TfPinDef {
    const TfCircle* circles; // null: the definition has no circle list
    int32_t circleCount;
    int32_t id;              // what a pin's pinDefId names
    int32_t shaftDia;        // the base of every hole's diameter
    TfPinDef* next;
};

// The hole of a probe or stiffener in one plate.
struct TfPinHole {
    int32_t plateId;
    int32_t x; // centre
    int32_t y;
    int32_t diameter;
    TfPinHole* next;
};

constexpr int kTfNetNameSize = 16;

// A probe or a tool pin: where its tip touches the board (x, y), where its head stands on the
// fixture grid (target), the box of its holes and its definition.
struct TfPin {
    int32_t x;
    int32_t y;
    int32_t targetX;
    int32_t targetY;
    Box rect;
    const TfPinDef* def;
    TestFixture* fixture; // null: the pin belongs to no fixture
    TfPin* next;
    int32_t id;           // 1, 2, ... within its list
    int32_t side;         // 1 top fixture, 2 bottom fixture
    int32_t pinDefId;     // its probe (stiffener) definition's id
    TfPinHole* holes;     // one per drilled plate, in plate order (owned)
    char netName[kTfNetNameSize]; // the probed test point's net; empty for a stiffener
    int32_t testPointId;  // the probed test point's id in that net
};

enum TfPlateType : int32_t {
    kTfPlateBoard = 1,
    kTfPlateGrid = 2,
    kTfPlateGuide = 3,
    kTfPlateSpacing = 4, // no holes are drilled in a spacing plate
};

// A plate of the fixture's stack, listed from the board outwards.
struct TfPlate {
    Box rect;
    TfPlate* next;
    int32_t id;
    int32_t type; // TfPlateType
    int32_t thick;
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
    int32_t side;    // 1 component side, 2 solder side
    int32_t drilled; // 0 never drilled; 2 plate drills made; 1 drilled before and changed since
};

// The fixture configuration's test-point display: the symbol size and the palette colour of
// each side (top, bottom, through).
struct FixtureConfig {
    int32_t testPointSize;
    int32_t sideColor[3];
    TfPinDef* probeDefs; // the probes' definitions
    TfPinDef* toolDefs;  // the stiffeners' definitions
};
