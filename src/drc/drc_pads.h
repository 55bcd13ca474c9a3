#pragma once
// Pad connections and end points: whether a padstack or a pin reaches a layer, a padstack seen on
// a mirrored component, a padstack's drill size, plane connections, and how many separate pieces
// of copper a pad joins (a pad that joins fewer than two ends its copper).
#include <cstdint>

struct Item;
struct Layer;
struct LayerSetMember;
struct Padstack;
struct PlacedComp;
struct Pin;
struct SList;
struct Workspace;

// Which layers a padstack reaches: without a layer stack (a used layer set of type 0) the
// members of its span, or every layer without a span; with one, the stack's members next to which
// (after, or before when it is not the first) a type-18 member carries a pad of the padstack.
int Drc_SpanMemberHasPad(const LayerSetMember* member, const Padstack* padstack);
int Drc_PadstackOnLayer(Workspace* w, const Padstack* padstack, const Layer* layer);
// A plane layer (type 2) on which the padstack has no pad or a custom one: its thermal.
int Drc_PlaneLayerPadIsThermal(Workspace* w, const Padstack* padstack, const Layer* layer);
// Some layer of the padstack's span (in order), or of the current layer list when the span is not
// found, passes the thermal test.
int Drc_HasPlaneConnection(Workspace* w, const Padstack* padstack);
// A LINE whose first vertex carries the teardrop flag.
int Drc_IsTeardropLine(const Item* item);

// Fills the copy (made with Pstk_Init, freed with Pstk_Free by the caller) with the padstack as a
// mirrored component shows it: the drills, plating and explicit drill value, each pad moved to
// the paired layer of its own (the same layer without a pair), and as span the first used type-1
// layer set holding the last copied pad layer of a copper or plane type (-1 without one). 0 for a
// missing record, else 1.
int Drc_MirrorPadstack(Workspace* w, const Padstack* padstack, Padstack* copy);
// A single-pad pin reaches only the layer of its side; a padstack pin what its padstack (mirrored
// on a mirrored component) reaches.
int Drc_PinOnLayer(Workspace* w, const PlacedComp* comp, const Pin* pin, const Layer* layer);
// The explicit drill value (answering its flag), else the size of the drill tool in the current
// NC tool table (1); 0 with nothing written when neither gives one.
int Drc_PadstackDrillSize(Workspace* w, const Padstack* padstack, int32_t* size);
// 1 when the item runs through the pad at (x, y): an ARC touching the pad at exactly one end, a
// LINE crossing a round pad's circle with two segments or another pad's outline twice (a pad
// without outline counts as passed). Other kinds 0.
int Drc_ItemPassesPad(Workspace* w, const Item* item, int32_t padAperture, int32_t x, int32_t y);
// The pieces of the list's copper the pad at (x, y) joins on the layer: 0, 1, or 2 and more (the
// pieces left when the pad is cut out). A polygon, a track through the pad wider than the pad, or
// a second track wider than the pad, counts as 2 at once.
int Drc_CountPadConnections(Workspace* w, const SList* items, const Layer* layer, int32_t x, int32_t y,
                            int32_t padAperture);
// The pad joins fewer than two pieces on the layer.
int Drc_IsEndPointOnLayer(Workspace* w, const SList* items, const Layer* layer, int32_t x, int32_t y,
                          int32_t padAperture);
// The padstack's pads (a plane connection counting one, then the real pads of the non-plane
// layers in layer order) join fewer than two pieces.
int Drc_IsEndPoint(Workspace* w, const SList* items, const Padstack* padstack, int32_t x, int32_t y);
