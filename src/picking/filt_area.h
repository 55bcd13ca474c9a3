#pragma once
// Area selection: an interactive service that commands (teardrops, pad removal) run with their own
// events to let the user collect pads and vias inside windows under a filter built from the view's
// D-code filter text, less the D-codes and layers the caller leaves out.
//
// Phases (the command state's step): 1 waiting for a first corner, 2 for the second (the box rubber
// band follows the cursor from the first corner, kept in the command state's point1).
// Results   0 nothing special, 7 the user accepted the selection (Back in phase 1 with a
//           non-empty selection), 12 the mode ended (the selection was drawn normally and emptied).
// State     the mode's filter and the object-snap switch it saved belong to the workspace; a
//           workspace that goes while the mode runs frees the filter.
#include <cstdint>

#include "model/sel_item.h"

struct Workspace;

constexpr int kAreaSelNothing = 0;
constexpr int kAreaSelAccepted = 7;
constexpr int kAreaSelEnded = 12;
constexpr int kAreaSelMsgModule = 416;
constexpr int32_t kAreaSelBoxShape = 2;
constexpr int kAreaSelFilterButton = 1128;

// A caller's list of numbers (D-code numbers or layer numbers).
struct IntList {
    int32_t number;
    IntList* next;
};
// Prepends a node and returns it (the new head); null when memory is exhausted (the list is kept).
IntList* IntList_Push(IntList* list, int32_t number);
void IntList_Free(IntList* list);

// What the mode asks of the modules above (filter text, group selection, tool bar, prompt,
// drawing) are the area entries of the input module's services (picking/inp_services.h).

int Filt_AreaSelect(Workspace* w, int32_t x, int32_t y, int32_t event, const char* prompt, const IntList* dcodes,
                    const IntList* layers);
