#pragma once
// The step-and-repeat table: for each index 1 to 255 the offsets at which an object carrying that
// index repeats, besides its own place. One table for each workspace's design
// (Workspace::stepRepeat, made with the workspace); index 0 is never handed out. Without a
// workspace or a table every query finds nothing and every change does nothing.
//
// A full table is reported by kStepRptFull, a value of its own, so that it is never mistaken for
// the valid index 255.
#include <cstdint>

struct StepRptTable;
struct Workspace;

constexpr int kStepRptIndexes = 256;
constexpr int kStepRptFull = -1;

struct StepRptOffset {
    int32_t dx;
    int32_t dy;
    int32_t words[2]; // [0] the index whose list holds the offset, [1] always 0
    StepRptOffset* next;
};

// The table of a new workspace (empty; never null: memory running short ends the program) and its
// release with every offset in it.
StepRptTable* StepRpt_NewTable();
void StepRpt_FreeTable(StepRptTable* table);

void StepRpt_ClearAll(Workspace* w); // empties every head without freeing

// The whole table set aside, so that a design read can fill a fresh one and the open design's
// table comes back if the read fails.
struct StepRptSaved {
    StepRptOffset* first[kStepRptIndexes];
    StepRptOffset* last[kStepRptIndexes];
    int count = 0; // the heads below this index hold what was taken; the rest mean nothing
};
void StepRpt_TakeAll(Workspace* w, StepRptSaved* saved); // the table moves into `saved` and is left empty
void StepRpt_PutAll(Workspace* w, StepRptSaved* saved);  // the current table is freed and `saved` takes its place
void StepRpt_FreeAll(Workspace* w);
void StepRpt_FreeOffsets(StepRptOffset* first);
int StepRpt_IsUsed(const Workspace* w, int index);
// The lowest index from 1 to 255 without offsets; kStepRptFull when every one is used.
int StepRpt_FindFree(const Workspace* w);
// The lowest free index above the given one (a negative one counts as 0); kStepRptFull when none.
int StepRpt_FindFreeAfter(const Workspace* w, int index);
// Null when memory is short or the index is out of range.
StepRptOffset* StepRpt_AddOffset(Workspace* w, int index, int32_t dx, int32_t dy);
StepRptOffset* StepRpt_NextOffset(const Workspace* w, int index, int32_t* dx, int32_t* dy,
                                  const StepRptOffset* previous);
int StepRpt_GetOffset(const Workspace* w, int index, int32_t* dx, int32_t* dy, int n);
int StepRpt_CountUsed(const Workspace* w);
int StepRpt_CountOffsets(const Workspace* w, int index);
void StepRpt_Move(Workspace* w, int from, int to);
