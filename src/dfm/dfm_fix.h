#pragma once
// The repairs of the fabrication checks: an acid trap filled with a copper patch, a pin hole
// filled, a mask sliver closed. Each answers 1 when it added polygons to the design (the id of the
// last one in *itemId), else 0 with *itemId 0 and the design as it was. The runs call them for
// each result when fixing is on; the Error Control Panel calls them for one record (its Fix).
//
// The patch polygons are plain filled polygons {layer, aperture -1, fill 1, width 0}, entered in
// the item list of the net whose copper they touch, else in the design's free items.
#include <cstdint>

#include "model/geom_types.h"

struct Composite;
struct Layer;
struct SList;
struct Workspace;

int AcidTrap_FixOnLayer(Workspace* w, Layer* layer, int32_t size, const Box& box, int32_t* itemId);
int AcidTrap_FixInComposite(Workspace* w, Composite* composite, int32_t size, const Box& box, int32_t* itemId);
int PinHole_FixOnLayer(Workspace* w, Layer* layer, int32_t size, const Box& box, int32_t* itemId);
int PinHole_FixInComposite(Workspace* w, Composite* composite, int32_t size, const Box& box, int32_t* itemId);
// A mask sliver (layer types 11 and 12 only).
int Sliver_FixOne(Workspace* w, Layer* layer, int32_t width, const Box& box, int32_t* itemId);

// Drops from the item list every item that is not a plain polygon, and (for a photoplot data
// format of the Gerber kinds) every polygon whose outline closes a loop on itself before its end;
// every item is examined.
void AcidTrap_FilterPatchItems(Workspace* w, SList* items);
// The polygon items of the list copied into the design with undo on their layers, in the owner
// net's items or the free items; the id of the last (0 for none).
int32_t Dfm_AddPatchPolygons(Workspace* w, const SList* items, struct Net* owner);
// A new layer of type 4 numbered above the highest, added to the composite as a dark entry.
Layer* Dfm_NewPatchLayer(Workspace* w, Composite* composite);

// Enters the repairs of kinds 0, 1 and 10 in the Error Control Panel.
void Dfm_RegisterRepairs();
