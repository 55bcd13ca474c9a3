#pragma once
// Teardrops: where a trace (a LINE) crosses the outline of a selected pad wider than the trace,
// short lines of the trace's own aperture widen the joint (mode 2: a V on the edge of a
// rectangle pad, two legs tangent to a round or square pad), or a round flash is put on the
// crossing (mode 1); mode 3 only deletes. Every run first deletes the teardrops made earlier at
// the selected pads, so a run repeated leaves one set.
//
// Marks   teardrop lines carry the teardrop flag on every vertex, teardrop pads bit 6 of their
//         node flags; both tell later runs what to delete.
// Tangent the tip lies on the trace's centre line at the pad radius R + g x multiple / 100 from
//         the pad's centre (g the trace's half width); the legs end on the circle R - g, so the
//         outer edges of the strokes touch the pad's circle.
// Log     "teardrop.err" in the current folder lists the places where no teardrop could be made;
//         it is closed at the end of every run, kept (and shown in the text editor) when it holds
//         lines, removed otherwise.
#include <cstdint>

struct Workspace;

constexpr int kTdPads = 1;
constexpr int kTdLines = 2;
constexpr int kTdDelete = 3;

struct TdResult {
    int status = 0;  // 0 done, 1 the log could not be made
    int made = 0;    // teardrop lines and pads made
    int deleted = 0; // old teardrops deleted
    int logged = 0;  // lines written to the log
};

// The run over the shown copper layers at the flashes of the current selection; multiple is the
// size multiple x 100 (100 for 1.00).
TdResult TD_Run(Workspace* w, int mode, int32_t multiple, int drc);

// Registers the operations "teardrop@" (10157), "teardrops@" (10330) and "teardrop_set@" (10331).
void TD_RegisterOps();
// Registers the commands "util_teardrp1@" (648: the dialog, then the pad pick and the run) and
// "util_teardrop@" (641: the pad pick, then the dialog, whose OK stores the settings).
void TD_RegisterCommands();
