#pragma once
// The starved-thermal check: the thermal reliefs of negative plane layers (type 2) whose ties are
// cut off by other clearances. Each starved thermal becomes a result of kind 4 on its plane
// layer; when asked, the thermal is turned by trial angles until a turn passes the check.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct Workspace;

// The record of one run.
struct StarvedRun {
    Box box{-715000000, 715000000, 715000000, -715000000};
    int32_t minTies = 0;
    int32_t clearance = 0;
    int32_t fix = 0;
    int32_t parameter = 0;
    int32_t errors = 0;
    int32_t fixed = 0;
    int32_t window = 0;
};

// The trial angles of a fix, in the order tried.
inline constexpr double kStarvedTrialAngles[7] = {45, 22.5, 67.5, 11.25, 33.75, 56.25, 78.75};

// One run over the window (window 1) or the whole range, on every plane layer (allPlanes) or the
// shown ones.
StarvedRun Starved_Run(Workspace* w, int32_t clearance, int32_t deleteExisting, int32_t minTies, int32_t allPlanes,
                       int32_t fix, const Box& window, int windowRun);
StarvedRun Starved_RunAll(Workspace* w, int32_t clearance, int32_t deleteExisting, int32_t minTies,
                          int32_t allPlanes, int32_t fix);
// The fix of one recorded thermal (object kind and extra as recorded, box of the flash); 1 with
// the new object's id when it was turned.
int Starved_FixResult(Workspace* w, Layer* plane, int32_t clearance, int32_t minTies, int32_t kind, int32_t extra,
                      const Box& box, int32_t* newId);
// The operations, the command and the Error Control Panel's repair (start-up).
void Dfm_RegisterStarvedThermals();
