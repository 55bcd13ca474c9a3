#pragma once
// The picking the polygon conversion commands share: their pick filter and saved object snap,
// the window steps (2 the first corner awaited, 3 the second) that follow the cursor's group mode,
// their tool bar and the end of a run.
#include <cstdint>

#include "model/geom_types.h"

struct PickFilter;
struct Workspace;

struct ConvPick {
    PickFilter* filter = nullptr;
    int32_t savedSnap = 0;
    int groupBit = -1; // the group-mode bit at the last start or resume; -1 before the first
};

// The start: object snap on (its state kept) and a new filter; false when none could be made.
bool ConvPick_Begin(Workspace* w, ConvPick* p);
// Start and resume: the tool bar (indent 7/12, with the Filter button when asked, Select All) and
// the step 2 or 0 when the group mode changed since the last time.
void ConvPick_Resume(Workspace* w, ConvPick* p, bool filterButton);
// The window steps: step 2 takes the first corner (rubber box) and answers false; step 3 answers
// true with the window's corners in *a and *b and goes back to step 2.
bool ConvPick_WindowPoint(Workspace* w, int32_t x, int32_t y, GeomPoint* a, GeomPoint* b);
// Back in step 3 drops the window's first corner (step 2); true when it did.
bool ConvPick_WindowBack(Workspace* w);
// The end of a run: rubber box off, filter freed, object snap as it was, the editor's tool bar,
// group and multiple selection off, the command done.
void ConvPick_Finish(Workspace* w, ConvPick* p);
// The operation that drops the current selection (unhighlighted) and changes nothing else.
struct CmdOpCall;
uint8_t ConvPick_DropSelectionOp(Workspace* w, const CmdOpCall& call);
bool ConvPick_GroupMode(const Workspace* w);
bool ConvPick_MultipleMode(const Workspace* w);
