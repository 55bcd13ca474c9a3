#pragma once
// The components stage: each Corrin component's package alternative as a Trazel part definition
// (a footprint, one per alternative and board side), and every placed component as a Trazel
// component of it with its pads, reference designator, device name and name texts.
//
// Glossary
//   bottom flag  1 for a component on the bottom side that is not mirrored (its pads and pins lie
//                on the bottom layers as they are); 0 otherwise
//   pin number   the Corrin pin's id, kept in the Trazel pin's id so that the later stages find
//                the placed pin of a Corrin pin (Cvt_FindCompPin)
#include <cstdint>
#include <string>

#include "tessel/addr_query.h"

struct CvtState;
struct PartDef;
struct PlacedComp;

// The stage: every component's footprint, then every placed component; the footprints' map is
// released at the end. 0, 1 after a failure's message, 2 after the out-of-memory message.
int Cvt_GetComps(CvtState& c);

int Cvt_BottomFlag(CvtState& c, const ObjectRef& comp);
// The footprint of the component's package alternative and side, made when the map lacks it.
int Cvt_AddFootprint(CvtState& c, const ObjectRef& comp);
// The part name for a package name: the name cut to the part name's length, else "<name>_<n>"
// with the clash counter raised, else "Corrin<n>" of the counter raised until the name is free.
// An empty name takes the last form.
std::string Cvt_FootprintName(CvtState& c, const char* packageName);
// The pins with their pads, the terminals' positions, the component's copper and the package
// alternative's drawings into the part.
int Cvt_FillFootprint(CvtState& c, const ObjectRef& packAlt, const ObjectRef& comp, PartDef* part, int bottom);
// The map's footprint of the package alternative and side; null when it has none.
PartDef* Cvt_FindFootprint(CvtState& c, const ObjectRef& packAlt, int bottom);
void Cvt_FreePadShapeMap(CvtState& c);
// A placed component becomes a Trazel component of its footprint; an unplaced one nothing.
int Cvt_PlaceComponent(CvtState& c, const ObjectRef& comp);
// The pads of the component's pins onto the placed component's pins.
int Cvt_ConvertCompPins(CvtState& c, const ObjectRef& comp, PlacedComp* placed, int mirror);
// The visible "assembly_name" and "silkscrn_name" attributes as texts of the reference designator.
int Cvt_AddNameTexts(CvtState& c, const ObjectRef& comp, PlacedComp* placed);
