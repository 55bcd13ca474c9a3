#pragma once
// The step-and-repeat table: for each index 1 to 255 the offsets at which an object carrying that
// index repeats, besides its own place. One table for the process; index 0 is never handed out.
//
// A full table is reported by kStepRptFull, a value of its own, so that it is never mistaken for
// the valid index 255.
#include <cstdint>

struct Workspace;

constexpr int kStepRptIndexes = 256;
constexpr int kStepRptFull = -1;

struct StepRptOffset {
    int32_t dx;
    int32_t dy;
    int32_t words[2]; // always 0
    StepRptOffset* next;
};

void StepRpt_ClearAll(); // empties every head without freeing

// The whole table set aside, so that a design read can fill a fresh one and the open design's
// table comes back if the read fails.
struct StepRptSaved {
    StepRptOffset* first[kStepRptIndexes];
    StepRptOffset* last[kStepRptIndexes];
};
void StepRpt_TakeAll(StepRptSaved* saved); // the table moves into `saved` and is left empty
void StepRpt_PutAll(StepRptSaved* saved);  // the current table is freed and `saved` takes its place
void StepRpt_FreeAll();
void StepRpt_FreeOffsets(StepRptOffset* first);
int StepRpt_IsUsed(int index);
// The lowest index from 1 to 255 without offsets; kStepRptFull when every one is used.
int StepRpt_FindFree();
// The lowest free index above the given one (a negative one counts as 0); kStepRptFull when none.
int StepRpt_FindFreeAfter(int index);
StepRptOffset* StepRpt_AddOffset(Workspace* w, int index, int32_t dx, int32_t dy); // null when short or out of range
StepRptOffset* StepRpt_NextOffset(int index, int32_t* dx, int32_t* dy, const StepRptOffset* previous);
int StepRpt_GetOffset(int index, int32_t* dx, int32_t* dy, int n);
int StepRpt_CountUsed();
int StepRpt_CountOffsets(int index);
void StepRpt_Move(int from, int to);
