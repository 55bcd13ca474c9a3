#pragma once
// Step-and-repeat flattening: the repeats that the step-and-repeat table (model/steprpt.h) draws
// of every object carrying an image index become real objects. Each marked object loses its index
// and is copied once to every offset of its image with the transform engine's copy; the table is
// emptied. Flattening runs outside the undo journal: the editor's journal is cleared first, so no
// older entry names a record as it was before.
//
// Command 337 "explode_panel@" asks before it flattens, unless a macro plays; so do the NC
// editor's 1265 "nc_change_explode_SR@" (the NC data only) and 1266 "nc_change_explode_Merge@".
#include <cstdint>

struct Layer;
struct SelList;
struct Workspace;

constexpr int32_t kCmdExplodePanel = 337;
constexpr int32_t kCmdExplodeNcStepRepeat = 1265;
constexpr int32_t kCmdExplodeNcMerged = 1266;

// Copies every object of the list to each offset of the image (edit state restored afterwards)
// and empties the list. Nothing for an empty list or an image without offsets.
void SrFlatten_ApplyImage(Workspace* w, int image, SelList* list);
// Flattens the whole design: for each image in use its placed components, then its vias, then its
// flashes, then its layer objects (the design's and every net's); then the table is emptied. 1
// when the design had step-and-repeat data, else 0.
int SrFlatten_ExplodeAll(Workspace* w);

// The NC elements of every image in use on the NC layers lose their index and are copied to each
// of its offsets; outside the journal. 1 when the design had step-and-repeat data.
int SrFlatten_ExplodeNc(Workspace* w);
// The flashes and objects on the layer of every image in use but `kept`, outside the journal.
int SrFlatten_FlattenLayer(Workspace* w, Layer* layer, int kept);
// The panel's step-and-repeat data of every image but `kept` (the panel editor's flatten).
int SrFlatten_FlattenPanel(Workspace* w, int kept);
// The NC paths of merged part definitions placed on the design's NC layers.
int Explode_NcMergedParts(Workspace* w);

// Registers command 337 with the command dispatcher (start-up); and commands 1265 and 1266.
void Explode_RegisterFlattenCommand();
void Explode_RegisterNcFlattenCommands();
