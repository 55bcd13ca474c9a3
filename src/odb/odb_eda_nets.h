#pragma once
// The nets and packages of a step's EDA data (odb_eda.h) in the design: the LYR line names the
// layers, each NET record's FID lines name features by layer and position ("FID C 3 17": the 18th
// feature of the 4th layer). What those features made in the design goes into the design net of
// that name, and so do the component pins of its toeprints (with the pads their flashes give
// them), and the pads of its via sub-nets become vias; the net without a name ("$NONE$") and
// features on plane layers stay free. A design net name holds 15 characters: a longer
// hierarchical name keeps its last part, and a name taken by another net gets "_001" and up, so
// that two nets of the job never merge.
#include <string>
#include <vector>

#include "odb/odb_eda.h"
#include "odb/odb_fimport.h"

class OdbErrorLog;
struct Net;
struct NetNode;
struct Padstack;
struct Pin;
struct PartDef;
struct PlacedComp;
struct Workspace;

// What each converted layer's features made, by layer name.
struct OdbMadeLayer {
    std::string name;
    std::vector<OdbMadeObjects> made;
};

// The components each CMP record of the two components files made (one per placement), by the
// record's position.
struct OdbPlacedRecords {
    std::vector<std::vector<PlacedComp*>> top, bottom;
};

// Moves every named feature's objects into its net (made when missing) and puts the pins of its
// toeprints on it; the number of nets that received objects or pins. A layer index, feature
// position, component or pin the data does not have is skipped.
// A net for which no unique name is left is logged and not made.
int Odb_AttachEdaNets(Workspace* w, const OdbEdaFile& eda, const std::vector<OdbMadeLayer>& layers,
                      const OdbPlacedRecords* components = nullptr, OdbErrorLog* log = nullptr);

// Every package a part definition (its name made unique, at most 15 characters) with its pins,
// kind 1 for surface pins and 2 for the others, named by the pin's name cut to 8 characters, and
// its box; by package position (null where a definition could not be made).
// The flashes the pad features of a via sub-net made become vias of the net, one per placement
// (the flashes of one placement standing at one place), each with the padstack of those pads
// (found in the padstack table or added); the flashes are marked deleted for the caller to purge.
// The number of vias made.
int Odb_MakeVias(Workspace* w, Net* net, const std::vector<const OdbMadeObjects*>& features);

// The padstack of the flashes' pads (on the paired layers when asked), found in the padstack
// table or added.
Padstack* Odb_PadstackOf(Workspace* w, const std::vector<NetNode*>& pads, bool paired);
// A flash whose pad now lives in a via or pin: out of its layer, marked deleted for the purge.
void Odb_DropFlash(Workspace* w, NetNode* n);
// The pin's pad from the flashes the toeprint's features made at the pin's place (to 10 units):
// a surface pin takes the flash on the copper of its side as its own pad; any other pin a
// padstack of the flashes on every copper and plane layer there (on the paired layers for a
// mirrored component). The flashes used are dropped; without one the pin is left as it is.
void Odb_GivePinPad(Workspace* w, const PlacedComp* c, Pin* pin, bool surface, const std::vector<const OdbMadeObjects*>& features);

// A package for which no unique name is left is logged.
std::vector<PartDef*> Odb_ImportPackages(Workspace* w, const OdbEdaFile& eda, OdbErrorLog* log = nullptr);
