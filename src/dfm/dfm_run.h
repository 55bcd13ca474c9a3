#pragma once
// The runs of the acid-trap, sliver and pin-hole checks: over the current composite when the
// composite view is on, else over every shown layer that qualifies; each layer copied into the
// analysis database, its Find run over the run's box, every result recorded in the result store
// (kind 0, 1 or 10) and, when asked, fixed. A run opens the database once and closes it once.
//
// Boxes are {xmin, ymax, xmax, ymin}; the whole range is +-715,000,000. A window run fills the
// section layer from the window grown by half the largest aperture sizes but checks only inside
// the window itself.
#include <cstdint>

#include "model/geom_types.h"

struct Composite;
struct Layer;
struct Workspace;

enum DfmCheck : int { kDfmAcidTraps = 1, kDfmSlivers = 2, kDfmPinHoles = 3 };

// The record of one run.
struct FabCheckRun {
    int kind = kDfmAcidTraps;
    int32_t layerClass = 0; // acid traps, pin holes: electrical layers only; slivers: mask slivers
    int32_t removeOld = 0;
    int32_t fix = 0;
    int32_t noFix = 0;   // pin holes: a composite or plane layer is recorded unfixed (state 0)
    int32_t fixed = -1;  // -1 while fix is 0
    int32_t errors = 0;
    int32_t parameter = 0;
    int32_t composite = 0;
    int32_t window = 0;
    int32_t size = 0;
    int32_t angle = 0;
    Box box{-715000000, 715000000, 715000000, -715000000};
    Layer* layer = nullptr;          // the layer under test
    Composite* target = nullptr;     // the composite under test in a composite run
};

// The result kind of a check (0, 1 or 10).
int FabRun_ErrKind(int check);
// Whether a shown layer of the type is tested by the run (the layer-class rules of each check).
bool FabRun_LayerQualifies(int check, int32_t layerClass, int32_t type);

// One run with its summary box (no box, no panel while a macro plays); the run's record back.
FabCheckRun AcidTrap_Run(Workspace* w, const Box& box, int window);
FabCheckRun Sliver_Run(Workspace* w, const Box& box, int window);
FabCheckRun PinHole_Run(Workspace* w, const Box& box, int window);
// The whole range (window flag 0), and the window spanned by two corners in any order.
FabCheckRun AcidTrap_RunAll(Workspace* w);
FabCheckRun Sliver_RunAll(Workspace* w);
FabCheckRun PinHole_RunAll(Workspace* w);
FabCheckRun AcidTrap_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
FabCheckRun Sliver_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
FabCheckRun PinHole_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The box of two corners in any order.
Box Dfm_BoxOfCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The current composite (the settings' number; made when missing); null without settings.
Composite* Dfm_CurrentComposite(Workspace* w);
