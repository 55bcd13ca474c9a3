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
// in the job), -1 when none.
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

// Finger pads (oval "OF" and rectangular "RF") are built in the pad's own frame: origin at the
// pin, x along the finger, whose centre lies at the finger offset on x. Within it, with the draw
// width t:
//   hw, hl   (W - t)/2 and (L - t)/2, W the finger's width and L its length
//   reduced  the outline a draw's centre line may reach: the rectangle x in off -+ hl, y in -+ hw,
//            or the oval of straight edges y = -+hw closed by caps of radius hw
//   l        teardrop length (L - t) x length percent / 200
// Every draw is an arc (straight where collinear) that leaves the tip along the trace.
struct TdropPlacement {
    VtrPoint comp {};
    double compRotation = 0.0; // radians
    bool mirrored = false;
    VtrPoint pin {};          // within the part
    double padRotation = 0.0; // radians
};
struct TdropSegment {
    VtrPoint start {}, end {};
    bool arc = false;
    double startAngle = 0.0, sweep = 0.0;
    VtrPoint centre {};
};
TdropPlacement Tdrop_PlacementOf(const TeardropJob& job);
// The segment's points taken into the pad frame; an arc's start angle follows its centre and a
// mirrored part turns its sweep round.
void Tdrop_ToPadFrame(const TdropPlacement& at, TdropSegment* seg);
VtrPoint Tdrop_FromPadFrame(const TdropPlacement& at, VtrPoint p);
// The fan from tip t over the span e1 e2 (pad frame) written into the job in board coordinates:
// arcs leaving t in the direction from ref to t, straight lines without ref. 1, or -1 with no
// draws.
int Tdrop_WriteDraws(TeardropJob* job, const TdropPlacement& at, VtrPoint t, VtrPoint e1, VtrPoint e2, double span,
                     const VtrPoint* ref);

int Tdrop_OvalLineDraws(TeardropJob* job);
int Tdrop_OvalCurveDraws(TeardropJob* job);
int Tdrop_OvalArcLineDraws(TeardropJob* job);
int Tdrop_OvalArcCurveDraws(TeardropJob* job);
int Tdrop_RectLineDraws(TeardropJob* job);
int Tdrop_RectCurveDraws(TeardropJob* job);
int Tdrop_RectArcLineDraws(TeardropJob* job);
int Tdrop_RectArcCurveDraws(TeardropJob* job);
// Whether the far end lies within the reduced rectangle of a finger (the oval's box included).
int Tdrop_FingerFarEndInPad(const TeardropJob& job);
