#pragma once
// What the netlist readers and writers share about sides, D-codes and pin places.
//
// Sides: 0 top and bottom, 1 top only, 2 bottom only. Access code 0 passes every side; side 1
// passes code 2 and side 2 code 1; side 0 passes 1 and 2 as well, and for pins also 3. Nodes lie
// on the top on type-0 layers and on the bottom on type-3 layers; other layers belong to no side.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct NetNode;
struct Padstack;
struct PlacedComp;
struct Pin;
struct Workspace;

bool Nl_SidePasses(int code, int side, bool pin);
bool Nl_LayerOnSide(const Layer* layer, int side);
// The D-code of the aperture index passes the filter text (empty or null: always).
bool Nl_DcodePasses(Workspace* w, const char* filter, int32_t aperture);
// A padstack passes when it has no pad or a pad's D-code passes.
bool Nl_PadstackPasses(Workspace* w, const char* filter, const Padstack* padstack);
// The aperture of the first pad on a type-0 layer (not for side 2) or a type-3 layer (not for
// side 1); -1 when none.
int32_t Nl_PadstackSideAperture(const Padstack* padstack, int side);
GeomPoint Nl_PinLocation(const PlacedComp* c, const Pin* pin);
