#pragma once
// The plate stack of a fixture: its height and largest breakout, a plate's size, the default
// layout and thicknesses of a new stack, and plates moved to the centre of a box on the probe
// grid.
#include <cstdint>

#include "model/fixture_rec.h"

int64_t Tf_PlateStackHeight(const TfPlate* plates); // the sum of the thicknesses; 0 for none
int32_t Tf_PlateMaxBreakout(const TfPlate* plates); // 0 for none
// Width and height of the plate's box as positive values.
void Tf_PlateSize(const TfPlate* plate, int32_t* width, int32_t* height);
// Numbers the plates 1, 2, ... and types them by position: Spacing, Board, then Spacing and
// Guide in turn, the last of three or more a Grid plate.
void Tf_PlateStackLayout(TfPlate* plates);
// The default thickness of every plate by its type.
void Tf_PlateStackThickness(TfPlate* plates);
// Appends 2 x count plates and lays out the whole stack anew; the number added (0 for null).
int Tf_PlateStackAdd(TfPlate** plates, int count);
// The point moved to the nearest multiple of the first grid's spacing, halves away from zero;
// unchanged without a grid or with a spacing of 0.
void Tf_SnapToGrid(const TestFixture* fixture, GeomPoint* point);
// The plate keeps its size and moves, snapped to the grid, to the centre of the box.
void Tf_PlateCentre(const TestFixture* fixture, TfPlate* plate, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
