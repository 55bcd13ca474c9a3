#pragma once
// The parameter sets of the fabrication checks: each run's values under a numbered id that its
// error records keep in their parameter word. The sets belong to the design: they are the run list
// sections of the result store (model/err_store.h), which the design file saves and reads back as
// text, so this module reads and extends that text.
//
// A list's head is its last line (the design file's reader adds each line at the head). Lines:
//   acid traps      "ACID_TRAP_ERROR id size angle 0"
//   slivers         "SLIVER_ERROR id size 0"
//   solder bridges  "BRIDGE_ERROR id copper-layer distance"
//   starved         "STARVED_THERMAL_ERROR id clearance min-ties"
//   pin holes       "PIN_HOLE_ERROR id size"
// Reading is bounded: a token is taken only when it is the record keyword exactly, each value
// only when it is a whole 32-bit number; anything else on a line is passed over.
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

struct DfmParmSet {
    int32_t id = 0;
    int32_t a = 0; // size, copper layer or clearance
    int32_t b = 0; // angle, distance or minimum ties (0 where the kind has one value)
};

// The sets of a kind (0 acid traps, 1 slivers, 2 bridges, 4 starved thermals, 10 pin holes) from
// a run list text, head first; empty for another kind.
std::vector<DfmParmSet> DfmParm_Parse(int kind, const std::string& text);
std::vector<DfmParmSet> DfmParm_List(Workspace* w, int kind);
// The id of the first set (from the head) with both values (one for slivers and pin holes) equal,
// else a new set at the head with the highest id + 1 (1 for an empty list).
int32_t DfmParm_IdFor(Workspace* w, int kind, int32_t a, int32_t b);
// The first set with the id; null answer (false) when there is none.
bool DfmParm_ById(Workspace* w, int kind, int32_t id, DfmParmSet* out);

// The lookups of the Error Control Panel's repairs: 0 (-1 for the copper layer) without a set.
int32_t AcidTrapParm_SizeById(Workspace* w, int32_t id);
int32_t SliverParm_SizeById(Workspace* w, int32_t id);
int32_t PinHoleParm_SizeById(Workspace* w, int32_t id);
int32_t BridgeParm_CopperLayerById(Workspace* w, int32_t id);
int32_t BridgeParm_DistanceById(Workspace* w, int32_t id);
int32_t StarvedParm_ClearanceById(Workspace* w, int32_t id);
int32_t StarvedParm_MinTiesById(Workspace* w, int32_t id);
