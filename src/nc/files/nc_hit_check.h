#pragma once
// The drill hit check of one NC layer: overlapping hits, coincident hits of different sizes,
// redundant hits of the same size and hits closer than a clearance. Each finding is recorded as a
// drill error of the error control panel (kind 5); the fix flags delete the redundant hit or the
// smaller tool's hit (undoably). The export writer runs it with the redundant check alone.
#include <cstdint>
#include <vector>

struct Layer;
struct Workspace;

struct NcHitCheck {
    int overlapped = 0;
    int coincident = 0;
    int redundant = 0;
    int32_t clearance = 0; // 0 none
    int deleteRedundant = 0;
    int deleteSmaller = 0;
};

struct NcHitError {
    int32_t box[4]; // left, bottom, right, top
    int32_t tool;
    int32_t kind; // 6 plated, 7 unplated
    int fixed;
};

struct NcHitResult {
    std::vector<NcHitError> errors;
    int32_t deleted = 0;
};

// The hits of the layer's board elements (panel elements in the panel's NC mode); with a
// workspace the errors are added to its error control panel too.
NcHitResult NcHit_Check(Workspace* w, Layer* layer, const NcHitCheck& check);

// What the drill hit check keeps for the run of the program, shared by every design: the two
// delete options ("nc_set_fix_drill_errors@", both on at start) and the totals of errors found and
// hits deleted since the last reset.
struct NcHitProgram {
    int deleteRedundant = 1;
    int deleteSmaller = 1;
    int32_t errors = 0;
    int32_t deleted = 0;
};
NcHitProgram& NcHit_Program();
void NcHit_ResetTotals();
// Operation 10884 "nc_analysis_drill_errors@" (layer number, overlapped, coincident, redundant,
// clearance; the delete options as set): 0 for a missing layer or one without drill hits.
int NcHit_AnalyseLayer(Workspace* w, int32_t layerNumber, const NcHitCheck& check);
// Registers 10884 and 10969 "nc_set_fix_drill_errors@" (delete redundant, delete smaller).
void NcHit_RegisterOps();
