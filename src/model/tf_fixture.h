#pragma once
// A test fixture's life cycle and its null-safe accessors, its view settings, probe grids with
// their points, and violations. Every function takes null and then does nothing or answers the
// value a null record reads as (stated with each).
#include <cstdint>

#include "model/fixture_rec.h"

struct Workspace;

constexpr int32_t kTfDefaultSize = 254000000; // 20 in: a fixture's size until one is set
constexpr int32_t kTfDefaultGridSpacing = 1270000; // 100 mil
constexpr int32_t kTfDefaultGridSize = 76200;      // a grid cross's display size, 6 mil
constexpr int64_t kTfMaxGridPoints = 4000000;

// A zeroed fixture with a view of its own (defaults of side 0), width and height from the
// configuration's last used size (kTfDefaultSize without one); Tf_Destroy frees it.
TestFixture* Tf_New(const FixtureConfig* config);
void Tf_Destroy(TestFixture* fixture);
// Empties the fixture and keeps the record: plates, probes, stiffeners, grids and violations
// freed (the test points the probes stood on are unprobed again), drilled 0, the view back to
// its side's defaults. Side, width and height stay. Nothing is journalled.
void Tf_Free(Workspace* w, TestFixture* fixture);

// A new design: both fixtures emptied and back to the default size, the configuration back to
// its defaults (and the preferences' test point colours and size). The design's records, not the
// program's: a new design owes nothing to the one before it.
void Tf_ResetDesign(Workspace* w);

int32_t Tf_GetSide(const TestFixture* fixture);   // 3 for null
int32_t Tf_GetWidth(const TestFixture* fixture);  // kTfDefaultSize for null
int32_t Tf_GetHeight(const TestFixture* fixture); // kTfDefaultSize for null
int32_t Tf_IsDrilled(const TestFixture* fixture); // 0 for null
// Store the value and make it the configuration's last used size (when a configuration is
// given); 0 and nothing stored for a null fixture, else 1.
int Tf_SetWidth(FixtureConfig* config, TestFixture* fixture, int32_t value);
int Tf_SetHeight(FixtureConfig* config, TestFixture* fixture, int32_t value);
// The design's fixture of side 1 (top) or 2 (bottom); null for any other side.
TestFixture* Tf_FixtureOfSide(Workspace* w, int32_t side);
// The design's fixture whose probe list (stiffener list) holds the pin, the top one first; null
// when neither does.
TestFixture* Tf_FixtureOfPin(Workspace* w, const TfPin* pin);
TestFixture* Tf_FixtureOfStiffener(Workspace* w, const TfPin* pin);
// Over the design: the test points of all nets; the nets with a probed test point (probe id above
// 0, as a test point of probe id 0 or less has no probe); the probes of both fixtures (stiffeners
// not counted).
int Tf_CountTestPoints(Workspace* w);
int Tf_CountProbedNets(Workspace* w);
int Tf_CountProbes(Workspace* w);
// The union of the plates' boxes; all 0 without plates.
Box Tf_PlatesBox(const TestFixture* fixture);
int Tf_HasProbes(const TestFixture* fixture);

// Every plate gets the box {x0, y0, x1, y1} (xmin, ymax, xmax, ymin) and the fixture its size
// (|x1 - x0| by |y0 - y1|, made the last used size), then the grids their points over the grid
// plate.
void Tf_FitToBoard(FixtureConfig* config, TestFixture* fixture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Hiding keeps the five gated switches as they show (all 0 while SHOWTF is 0) and turns them
// off; restoring puts the kept values back.
void Tf_HideViewSwitches(TestFixture* fixture);
void Tf_RestoreViewSwitches(TestFixture* fixture);

// The view: defaults of a fixture of the side (grid colour 3 on side 1, 4 on side 2, left alone
// on any other side), and the accessors with their values for a null view.
void Tf_ViewSetDefaults(TfView* view, int32_t side);
int32_t Tf_ViewGetGridColor(const TfView* view);  // 3
int32_t Tf_ViewGetProbeColor(const TfView* view); // 6
int32_t Tf_ViewGetToolColor(const TfView* view);  // 7
int32_t Tf_ViewGetGridSize(const TfView* view);   // kTfDefaultGridSize
int32_t Tf_ViewShowPinLine(const TfView* view);   // 1
int32_t Tf_ViewShowPinCircle(const TfView* view); // 1
// The five switches that SHOWTF gates: the switch while SHOWTF is on, else 0 (0 for null).
int32_t Tf_ViewShowPlates(const TfView* view);
int32_t Tf_ViewShowGrids(const TfView* view);
int32_t Tf_ViewShowPins(const TfView* view);
int32_t Tf_ViewShowViolations(const TfView* view);
int32_t Tf_ViewShowStiffeners(const TfView* view);

// Grids: a new grid has id 0, origin 0,0, size kTfDefaultSize square, spacing
// kTfDefaultGridSpacing both ways, single density and no points.
TfGrid* Tf_GridNew();
void Tf_GridFree(TfGrid* grid); // with its points
void Tf_GridAppend(TfGrid** list, TfGrid* grid);
void Tf_GridsClear(TfGrid** list);
// Unlinks and frees the grid with its points; the grid that followed (null when not in the list).
TfGrid* Tf_GridUnlink(TfGrid** list, TfGrid* grid);
void Tf_GridCopySpacing(TfGrid* target, const TfGrid* source);
void Tf_GridPointsClear(TfGrid* grid);
// Appends the points over the plate's box (all 0 for a null plate): id 1, origin and size from
// the box, then column by column from the left, bottom to top, every spacing while inside the
// box's lower and left edges (never on the upper or right edge), each followed by its cell's
// centre on a double-density grid. A spacing of 0 or less in either direction makes no points,
// nor does a grid that would hold more than kTfMaxGridPoints (a file's spacing of a few units
// over a large plate must not take all memory).
void Tf_GridBuildPoints(TfGrid* grid, const TfPlate* plate);
// Every grid's points emptied and built anew over the plate; nothing unless both are given.
void Tf_BuildAllGridPoints(const TfPlate* plate, TfGrid* grids);

// Violations.
TfViolation* Tf_ErrorNew();
void Tf_ErrorAppend(TfViolation** list, TfViolation* error);
void Tf_ErrorsClear(TfViolation** list);
TfViolation* Tf_ErrorUnlink(TfViolation** list, TfViolation* error); // the one that followed
int Tf_CountBreakouts(const TfViolation* list);
int Tf_CountCollisions(const TfViolation* list);
