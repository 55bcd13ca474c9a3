#pragma once
// Step-and-repeat flattening: the repeats that the step-and-repeat table (model/steprpt.h) draws
// of every object carrying an image index become real objects. Each marked object loses its index
// and is copied once to every offset of its image with the transform engine's copy; the table is
// emptied. Flattening runs outside the undo journal: the editor's journal is cleared first, so no
// older entry names a record as it was before.
//
// Command 337 "explode_panel@" asks before it flattens, unless a macro plays.
#include <cstdint>

struct SelList;
struct Workspace;

constexpr int32_t kCmdExplodePanel = 337;

// Copies every object of the list to each offset of the image (edit state restored afterwards)
// and empties the list. Nothing for an empty list or an image without offsets.
void StepRpt_ApplyImage(Workspace* w, int image, SelList* list);
// Flattens the whole design: for each image in use its placed components, then its vias, then its
// flashes, then its layer objects (the design's and every net's); then the table is emptied. 1
// when the design had step-and-repeat data, else 0.
int StepRpt_ExplodeAll(Workspace* w);

// Registers command 337 with the command dispatcher (start-up).
void StepRpt_RegisterFlattenCommand();
