#pragma once
// Test-fixture records of the Bed of Nails and Flying Probe editors, as far as the views and the
// edit engine use them: the fixture's view switches, plates, probe grids, probes and tool pins
// (stiffeners) with their holes and definitions, probe violations, and the fixture
// configuration's test-point display and definition lists. fixture_pin.h keeps the probe and
// tool-pin lists, tf_fixture.h, tf_parts.h and tf_config.h the records' life cycle and
// accessors, tf_text.h their text blocks. The design container makes both fixtures and the
// configuration; the fixture editors that place probes and plates are not built yet.
#include <cstdint>

#include "model/geom_types.h"
#include "model/tp_filter.h"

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

constexpr int kTfAttribSize = 80;

// A probe definition or a stiffener definition of the fixture configuration. The fields after
// next are what the definition text block stores (Tf_PinDefNew gives their defaults).
struct TfPinDef {
    const TfCircle* circles; // null: the definition has no circle list (not owned)
    int32_t circleCount;
    int32_t id;              // what a pin's pinDefId names
    int32_t shaftDia;        // the base of every hole's diameter
    TfPinDef* next;
    int32_t type;            // TfPinDefType: which test points it may probe
    int32_t padMax;          // the pad sizes it is chosen for
    int32_t padMin;
    int32_t tipDia;
    int32_t taperLen;
    double maxDeflection;    // degrees, when the configuration limits deflection by angle
    int32_t maxDeflectionDist; // units, when by distance
    int32_t margin;
    int32_t airGap;
    char attrib[kTfAttribSize]; // always empty here; kept so the block stays whole
};

enum TfPinDefType : int32_t {
    kTfDefThru = 1,
    kTfDefSmt = 2,
    kTfDefAll = 3,
    kTfDefTool = 4,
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

enum TfPlateMaterial : int32_t {
    kTfMaterialLexan = 1,
    kTfMaterialMylar = 2,
    kTfMaterialAir = 3,
};

// A plate of the fixture's stack, listed from the board outwards.
struct TfPlate {
    Box rect;     // its DIMENSION
    TfPlate* next;
    int32_t id;
    int32_t type; // TfPlateType
    int32_t thick;
    int32_t breakout; // the breakout distance the fixture check keeps
    int32_t material; // TfPlateMaterial
};

// A point of a probe grid; never saved, rebuilt from the grid and its plate.
struct TfGridPoint {
    int32_t used; // 1 when a probe stands on it
    int32_t x;
    int32_t y;
    TfGridPoint* next;
};

// A probe grid: points every (sx, sy) from the origin across (width, height) (ORIGIN, SIZE,
// SPACING); staggered grids (DOUBLE_DENSITY) add a second set half a spacing in.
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
    int32_t id;           // 1 once its points were built
    TfGridPoint* points;  // owned, in build order
};

enum TfErrorType : int32_t {
    kTfErrorBreakout = 1,
    kTfErrorCollision = 2,
};

// A probe violation: rect is the union of the two probes' boxes. The file names the probes by
// their ids; first and second are those probes of the fixture when it has them.
struct TfViolation {
    Box rect;
    TfPin* first;
    TfPin* second;
    TfViolation* next;
    int32_t type; // TfErrorType
    int32_t pinId1;
    int32_t pinId2;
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
    int32_t width;   // the fixture's size (Tf_SetWidth, Tf_SetHeight)
    int32_t height;
    TfView* ownView; // the view Tf_New made (freed with the fixture); null for other fixtures
    // The five gated switches as Tf_HideViewSwitches found them (plates, grids, pins, tool pins,
    // violations), kept with the fixture for Tf_RestoreViewSwitches.
    int32_t keptSwitches[5];
};

// The staggering rule of test points.
struct TfStagger {
    int32_t doStagger;
    int32_t threshold; // units
};

// The fixture configuration of a design: the test-point display (symbol size and the palette
// colour of each side: top, bottom, through), the definitions, the drill and deflection rules,
// the test point selection filter and the staggering rule (tf_config.h).
struct FixtureConfig {
    int32_t testPointSize;
    int32_t sideColor[3];
    TfPinDef* probeDefs; // the probes' definitions (owned once Tf_ConfigNew made the record)
    TfPinDef* toolDefs;  // the stiffeners' definitions
    int32_t filterChanged; // the filter dialog was confirmed since the Add command last looked
    int32_t minOversize;   // a fixture drill lies between hole + min and hole + min + max
    int32_t maxOversize;
    int32_t useDefAngle;   // 1: definitions limit deflection by angle, 2: by distance
    TpGenFilter genFilter;
    TpFilterList filters;
    TfStagger stagger;
    // The size a new fixture takes: the last width and height stored into a fixture. Not saved.
    int32_t lastWidth;
    int32_t lastHeight;
};
