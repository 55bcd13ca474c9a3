#pragma once
// Moving the whole design of the CAM or NC editor by an offset, and the "change_origin@"
// operation built on it.
//
// What moves (every coordinate by (dx, dy), sums saturating at the int32 range): the design's
// items of every kind (polygons with their voids, fill lines and fill flashes), its free flashes
// and free vias, every net's items, flashes, vias and test points (probe point and pad point),
// every placed component (its pins, pads, items and texts are kept in part coordinates and follow
// its location), the markers of the editor, the board NC elements of every layer of the current
// layer list (points and arc centres) and the border outline. Item boxes move with their items.
//
// What stays: part, symbol and custom aperture definitions (their own coordinates), the
// step-and-repeat offsets (relative), the test fixtures (the fixture editor's data, drilled
// plates included), the panel's data and the panel's NC elements.
//
// In the NC editor working on the panel the editor's data is the panel's: its items, flashes,
// vents, placed symbols, step images and NC elements move, with the editor's markers; the board
// keeps its own coordinates (the images carry it) and the panel's outline stays.
#include <cstdint>

struct Workspace;

// Moves the editor's data in the CAM editor and in the NC editor (on the board or on the panel);
// 1 when moved, 0 in any other mode (nothing changes). No journal entries.
int Xf_MoveAll(Workspace* w, int32_t dx, int32_t dy);

// The design origin: in the CAM and NC editors the editor is marked modified, the change is made
// without undo (the journal is cleared), the design's origin offset is lowered by (dx, dy) in
// the CAM editor, the data shifted by (-dx, -dy) (Xf_ShiftDesign, which leaves the edit offset at
// 0) and the view zoomed to the extents; 1 when done, 0 in other modes.
int Org_ChangeOrigin(Workspace* w, int32_t dx, int32_t dy);

// Registers operation 10081 "change_origin@" (dx, dy). The view's zoom to the extents belongs to
// the shell (Edit_Services().zoomExtents).
void Org_RegisterChangeOriginOp();
