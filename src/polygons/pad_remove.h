#pragma once
// Data optimization: the removal of redundant pads. A pad is redundant when an earlier pad of the
// same aperture on the same layer lies within the location tolerance of it on both axes (bounds
// included). Per layer the pads are entered into one position index in this order: the pins of
// the placed components, the vias (the design's and every net's), the layer's flashes.
//   - a duplicate pin pad is reported in "padremov.err" and stays;
//   - a duplicate via pad is reported and the via loses its pad on the layer: it takes the equal
//     padstack without that pad, and a via left without pads is deleted (both with undo);
//   - a duplicate flash is deleted from its net's node list or the design's free-node list, with
//     undo (no report line).
// The netlist extraction runs the removal first (the model's removeRedundantPads service).
#include <cstdint>

struct Layer;
struct Via;
struct Workspace;

// The largest location tolerance the dialog takes: 127,000 units (10 mil).
constexpr int32_t kPadRemMaxTolerance = 127000;

// What one redundant-pad run did.
struct PadRemResult {
    int removed = 0;  // flashes deleted and via pads taken away
    int reported = 0; // report lines written (duplicate via and pin pads)
    int ran = 0;      // 0 when nothing was done: no pad passed the filter, or the report failed
};

// The redundant-pad run over the shown layers: tolerance in internal units (below 0 taken as 0),
// the D-code filter a range text ("" or null every D-code; a bad text counts as every D-code).
// The report "padremov.err" is written in the working folder; when it holds lines it opens in
// the external text editor, otherwise it is deleted. Unless quiet, a box tells the counts (a box
// that closes itself after 5 seconds while a macro plays) and the window is repainted.
PadRemResult PadRem_RemoveRedundant(Workspace* w, int32_t tolerance, const char* dcodeFilter, int quiet);

// The via loses its pad on the layer, with undo: it takes the equal padstack without that pad (one
// of the table, else a new one), and a via left without pads is deleted. 0 when the padstack table
// is full (the pad then stays), else 1.
int PadRem_DropViaPad(Workspace* w, Via* via, const Layer* layer);

// Flashes only, on every layer of the current layer list, without report: the number deleted.
// Unless quiet, a box tells how many.
int PadRem_RemoveDuplicateFlashes(Workspace* w, int32_t tolerance, int quiet);

// Fills the model's removeRedundantPads service (start-up).
void PadRem_RegisterServices();
// The command Remove Redundant Pads (644) with its dialog PAD_REMOVE_DLG, and the operations
// "padrem_redund@" (10416: D-code filter, tolerance 0) and "padrem_redund2@" (10541: tolerance,
// D-code filter).
void PadRem_RegisterCommands();
// The dialog's remembered values, the workspace's for the program's run (kept across designs): the
// filter text and the tolerance.
const char* PadRem_RememberedFilter(Workspace* w);
int32_t PadRem_RememberedTolerance(Workspace* w);
