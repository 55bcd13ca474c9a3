#pragma once
// The interactive Explode engine and its entries, one per explode kind (Edit > Change > Explode).
//
// Events: start (object snap on, selection emptied, a pick filter of the shown layers that admits
// what the explode kind explodes), point (a pick at the point within the object-snap range; a picked
// object is exploded at once: unless a macro plays, the user confirms and OK runs
// "explode_FillCustPoly@" (10615), which the macro records; Cancel lets the pick go), back
// (explodes what is selected, or ends when nothing is), end (selection emptied, object snap
// restored, the command done). The status line shows the single-selection text and the pick
// prompt 643/<explode prompt code>.
#include <cstdint>

struct Workspace;

// What an entry explodes: the kind chooses the pick filter.
enum ExplodeKind : int {
    kExplodeNets = 1,
    kExplodeComponents = 2,
    kExplodeVias = 3,
    kExplodeCustomFlashes = 4,
    kExplodeTexts = 6,
    kExplodePolygons = 7,
    kExplodeAll = 8,
    kExplodeSymbols = 9,
};
constexpr int kExplodeSelectComponents = kExplodeComponents;
constexpr int32_t kExplodePartPrompt = 14;

// The pick filter of an explode kind in the current editor: the shown layers, the D-code range
// text of the edit options, and the kinds the explode takes.
void Explode_SetUpFilter(Workspace* w, struct PickFilter* f, int kind);
void Edit_ExplodeEngine(Workspace* w, int32_t x, int32_t y, int32_t event, int kind);
// Commands 338 and 344: prompt code 14, placed components.
void Edit_ExplodePartCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
// The explode commands: 333 all, 334 custom flashes, 335 nets, 336 vias, 338 and 344 parts, 339
// polygons, 340 texts, 387 symbol instances.
void Explode_RegisterPartCommands();
