#pragma once
// Draw-filled teardrops: a fan of draws as wide as the trace, all from one tip on the trace to the
// pad, that together fill the wedge between trace and pad. Line draws (style 2) are straight; curve
// draws (style 3) are arcs that leave the tip along the trace. Each builder reads the job, writes
// its draws into the job's array in board coordinates, sets the draw count and answers 1, or -1
// (draw count 0) when no teardrop can be made.
//
// Glossary (the round pad builders work in a frame whose origin is the pad centre)
//   W, t     pad size and trace width
//   d        the draw width: t, or the ring of an annular pad when narrower (the arc-trace
//            builders take half the pad as the ring of a solid pad); written back as the job's
//            trace width
//   r        base radius W/2 - d/2: a draw ending on this circle stays within the pad
//   R        reach (length percent x 0.015 + 1) x r: the tip lies on this circle
//   k        width factor, the width percent / 100 (1.0 taken as 0.999 on round pads)
#include "translators/voltrace/tdrop_outline.h"

// Checks the job and dispatches on pad shape, trace kind and style: 1 when draws were made (count
// in the job), -1 when none, -2 for a finger pad (its builders are not built yet).
int Tdrop_BuildDraws(TeardropJob* job);
// 1 when the far end lies inside the pad shrunk by half the trace width, else 0.
int Tdrop_FarEndInPad(const TeardropJob& job);

int Tdrop_RoundLineDraws(TeardropJob* job);
int Tdrop_RoundCurveDraws(TeardropJob* job);
int Tdrop_RoundArcLineDraws(TeardropJob* job);
int Tdrop_RoundArcCurveDraws(TeardropJob* job);

// The record of draw i from tip t to end e in a frame whose origin is o: straight, or (curved) the
// arc that leaves t in the direction from ref to t; false for a degenerate arc.
bool Tdrop_FrameDraw(VtrPoint o, VtrPoint t, VtrPoint e, bool curved, VtrPoint ref, TeardropDraw* out);
// Aim point i of n spread from e1 (i = 0) to e2 (i = 1), the rest filling between from the e1 side.
VtrPoint Tdrop_AimPoint(int i, int n, VtrPoint e1, VtrPoint e2);
