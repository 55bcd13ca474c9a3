#pragma once
// Fixture, test-point, marker and check-marker drawing over the board.
//
// Colours by mode of the fixture figures: 6 the background colour, 4 the highlight colour (both
// copy-pen), 2 the highlight colour by XOR, any other mode the figure's palette colour. Marker
// symbols: 6 background, 4 highlight, 2 and 8 highlight by XOR, any other mode white.
//
// The figures draw on the window's device context with their own pen and raster operation and
// put both back, so they may be called while a pass is open.
#include <cstdint>

#include "display/disp_ctx.h"

struct FixtureConfig;
struct FlashRows;
struct MarkerPoint;
struct TestFixture;
struct TestPoint;
struct TfGrid;
struct TfPin;
struct TfView;
struct Workspace;

constexpr double kTestPointFactor = 0.7071067811865475;
constexpr int32_t kMarkerCrossHalf = 5;
constexpr int32_t kMarkerCircleRadius = 8;

// The fixture colour of a palette index in a mode, and whether the mode draws by XOR.
GdiColor Disp_FixtureColor(Workspace* w, int paletteIndex, int mode, int* xorPen);

void Disp_DrawFixture(Workspace* w, const TestFixture* fixture, DrawCtx* ctx);
void Disp_DrawFixturePlates(Workspace* w, const TestFixture* fixture);
void Disp_DrawFixtureGrid(Workspace* w, const TfGrid* grid, int32_t armLength, int colorIndex, DrawCtx* ctx);
void Disp_DrawFixturePins(Workspace* w, const TfPin* pins, int colorIndex, int circles, int lines, DrawCtx* ctx);
void Disp_DrawViolations(Workspace* w, const TestFixture* fixture, DrawCtx* ctx);
void Disp_DrawProbe(Workspace* w, const TfPin* probe, int mode);
void Disp_DrawToolPin(Workspace* w, const TfPin* pin, int mode);
void Disp_DrawFixturePin(Workspace* w, const TfPin* pin, int colorIndex, int circles, int lines);
void Disp_DrawPinLine(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int colorIndex, int mode);
void Disp_DrawPinCircles(Workspace* w, const TfPin* pin, int colorIndex, int mode);

// After a layers pass (whose transform and cull box `ctx` still holds): the test points in the
// cull box and, in the Bed of Nails editor, the top and the bottom fixture.
void Disp_DrawFixtureOverlays(Workspace* w, DrawCtx* ctx);

// Test points: the side's view switch of the current editor must be on.
void Disp_DrawTestPoint(Workspace* w, const FixtureConfig* config, const TestPoint* point, int mode);
// The symbol's half size d: the test-point size × 0.7071..., rounded half away from zero.
int32_t Disp_TestPointHalf(const FixtureConfig* config);
void Disp_DrawTestPointsInView(Workspace* w, const FixtureConfig* config, const DrawCtx* ctx);
void Disp_DrawTestPoints(Workspace* w, const FixtureConfig* config, int mode);

// Marker and alignment points: kind 1 only in the Flying Probe editor; kinds 2 and 3 only in the
// CAM, NC and Panel editors while an NC layer is shown.
void Disp_DrawEditorMarker(Workspace* w, const MarkerPoint* marker, int mode);
// An X of pixel half size 5 and a circle of radius 8; in mode 2 at the cursor.
void Disp_DrawMarkerSymbol(Workspace* w, int32_t x, int32_t y, int mode);
// Every marker of the current editor's marker list.
void Disp_DrawEditorMarkers(Workspace* w, int mode);
void Disp_XorEditorMarkers(Workspace* w);

// Check markers. The check module fills these views of its error records; the display reads
// only these fields.
struct DispCheckObject {
    int32_t kind; // 0 none, 1 layer object, 3 component pin, 6 net node, 7 via, 46 fixture point
    void* object; // the Item, the PlacedComp, the NetNode, the Via's list or the fixture point
    void* second; // the Pin of a component pin, the Via of a via
    int32_t size; // a fixture point's diameter
};
struct DispCheckError {
    DispCheckObject objects[2];
    int32_t type;
    int32_t hasSegment;
    GeomPoint segment[2];
    int32_t state;
    DispCheckError* next;
};
// State → line mode a, circle mode b, first-object mode c, second-object mode d (15: none, or for
// the object modes an XOR box). 1 for a known state (0, 4, 6, 15), 0 otherwise (all 15).
int Disp_ErrorMarkerModes(int32_t state, int32_t modes[4]);
void Disp_DrawErrorMarkers(Workspace* w, int32_t typeFilter, const DispCheckError* errors, int32_t state);
void Disp_DrawErrorMarkerOne(Workspace* w, const DispCheckError* error, int32_t state);
