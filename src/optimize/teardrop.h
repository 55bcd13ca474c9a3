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

#include "platform/gdi/gdi_types.h"

struct GdiDC;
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

// The dialog's pictures, each drawn at its own size with its top-left corner at (left, top): the
// line teardrops ("TeardropBmp") and the pad teardrops ("SnowmanBmp"). A round pad of radius 26
// pixels centred at (48, 40) with a trace of 10 pixels running from its centre to the right edge,
// in the copper colour; in the teardrop colour the two legs from the tip 31 pixels right of the
// centre, tangent to the circle of 21 pixels, or the round flash of 31 pixels on the crossing of
// the trace with the pad's edge.
constexpr int kTdPictureLines = 0;
constexpr int kTdPicturePads = 1;
constexpr int32_t kTdPictureWidth = 140;
constexpr int32_t kTdPictureHeight = 80;
constexpr GdiColor kTdPictureBackground = Gdi_Rgb(0, 0, 0);
constexpr GdiColor kTdPictureCopper = Gdi_Rgb(0, 176, 0);
constexpr GdiColor kTdPictureTeardrop = Gdi_Rgb(255, 208, 0);
void TD_DrawPicture(GdiDC* dc, int kind, int32_t left, int32_t top);

// Registers the operations "teardrop@" (10157), "teardrops@" (10330) and "teardrop_set@" (10331).
void TD_RegisterOps();
// Registers the commands "util_teardrp1@" (648: the dialog, then the pad pick and the run) and
// "util_teardrop@" (641: the pad pick, then the dialog, whose OK stores the settings).
void TD_RegisterCommands();
