#pragma once
// Where the import puts each step: one placement per time a step lands in the design (the chosen
// board once, or once per image of the step-repeat records that place it, nested records
// multiplying). A point p of the step lands at transform(p) + offset.
//
// The records may name their own step, directly or through others: such a cycle places nothing
// below the step that closes it, and is logged once per record that closes it.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_files.h"

class OdbJob;
class OdbErrorLog;

enum class OdbPlaceKind : uint8_t { Unplaced, Board, Panel };
enum class OdbPlaceOrigin : uint8_t { Fallback, Explicit, Repeat };

struct OdbPlacement {
    OdbTransform transform; // quarter turns and mirror; its origin is always (0, 0)
    OdbPointUnits offset;
    OdbPlaceKind kind = OdbPlaceKind::Unplaced;
    OdbPlaceOrigin origin = OdbPlaceOrigin::Fallback;
    bool mirror = false;
    int angle = 0; // degrees counter-clockwise, 0 to 359

    OdbPointUnits Map(OdbPointUnits p) const { return transform.ApplyUnitsOffset(p, offset); }
};

// The placements of every step, by the job's step order. `chosen` is the step the user chose
// (empty: the only one), `panel` whether the panel that repeats it is placed too.
std::vector<std::vector<OdbPlacement>> Odb_PlaceSteps(const OdbJob& job, const std::string& chosen, bool panel,
                                                      OdbErrorLog* log);

// One image of the board in the panel, as the Panel editor holds it: where the design's origin
// lands, its counter-clockwise turn and its mirror.
struct OdbBoardImage {
    OdbPointUnits at;
    int angle = 0;
    bool mirror = false;
};
// The images of the chosen board step in the step "panel" (every step-repeat image of it there,
// nested ones too), for a board placed in the design by `board`.
std::vector<OdbBoardImage> Odb_BoardImages(const OdbJob& job, const std::string& chosen, const OdbPlacement& board);
