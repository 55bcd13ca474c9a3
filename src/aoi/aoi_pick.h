#pragma once
// The picking modes of the job set-up, drawn on the design in the main window: scan areas
// (mode 1), exclusion zones with undo and redo (mode 2), the registration pin (mode 3) and the
// zones around one rectangle of a step-and-repeat image (mode 6). Each works on the set-up's
// working shapes (or pin), filled from the edited layer set-up when the mode was chosen, and
// writes them back only when the user leaves with Back and agrees.
#include <cstdint>

#include "aoi/aoi_job.h"

struct Workspace;

struct AoiPick {
    int32_t action = 0;             // the action applied: 0 add, 1 align frame, 2 delete
    int32_t undoCount = 0, redoCount = 0;
    AoiList<AoiShape> removedShapes; // mode 1: shapes deleted or undone (owned)
    AoiList<AoiExclZone> removedZones; // mode 2: zones deleted or undone (owned)
    AoiList<AoiShape> undo, redo;   // mode 2: the shape each step touched (references)
    int32_t showSr = 0, srSwitch = 1, srPresent = 0;
    AoiRegPin pin;                  // mode 3
    AoiSrSetup* sr = nullptr;       // modes 4 and 5: the set-up being drawn (owned)
    int32_t srModified = 0, imagesAdded = 0, refSet = 0, masterSet = 0;
    AoiPick() = default;
    AoiPick(const AoiPick&) = delete;
    AoiPick& operator=(const AoiPick&) = delete;
    ~AoiPick();
};

// Chooses a mode from the layer set-up: the working shapes (or the pin) from the edited set-up,
// the flow interactive with the mode armed. False without an edited set-up or memory.
bool AoiPick_Choose(Workspace* w, int32_t mode);
// The event entries of the modes (command events: start, point, end, back, suspend, resume).
void AoiPick_ScanEvent(Workspace* w, int32_t event, int32_t x, int32_t y);
void AoiPick_ZoneEvent(Workspace* w, int32_t event, int32_t x, int32_t y);
void AoiPick_PinEvent(Workspace* w, int32_t event, int32_t x, int32_t y);
void AoiPick_SrZoneEvent(Workspace* w, int32_t event, int32_t x, int32_t y);
// The step-and-repeat modes (4 with pattern automation, 5 without) and their tool-bar operations.
void AoiPick_SrEvent(Workspace* w, int32_t event, int32_t x, int32_t y);
void AoiPick_SrMatrix(Workspace* w);
void AoiPick_SrRotateLast(Workspace* w);
void AoiPick_SrEraseAll(Workspace* w);
void AoiPick_SrUndo(Workspace* w);
// Whether an image of the set-up's master at the point lands on data as the master does and
// overlaps neither another image nor the master (the messages unless quiet).
bool AoiSr_ImageFits(Workspace* w, AoiSrSetup* sr, int32_t x, int32_t y, double angle, int quiet);
// "Matrix": from the master and two images, the rest of the grid over the design.
void AoiSr_AutoImages(Workspace* w, AoiSrSetup* sr);
// The status-line prompt of the running mode's step and action; empty for none.
const char* AoiPick_Prompt(Workspace* w);
// "Show SR" and the "Step&Repeat" switch of the zone modes.
void AoiPick_ShowSr(Workspace* w, int32_t on);
void AoiPick_SetSrSwitch(Workspace* w, int32_t value);
// The four strips of the box outside the rectangle held by it (none on a side the rectangle
// reaches), appended to the list; false without memory.
bool AoiPick_ZonesAround(const Box& outer, const Box& rect, AoiList<AoiExclZone>* out);
