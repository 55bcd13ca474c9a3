#pragma once
// Teardrops of Voltrace routes: the construction of one teardrop where a trace meets a pad (the
// job, set up from the pad entry and the teardrop group of the corner), and the outline form: five
// points of the centre-line shape in front of the pad, which the import closes and grows by half
// the trace width. Angles are radians; coordinates internal units. A job is the caller's own: the
// construction keeps nothing between teardrops.
#include <cstdint>

#include "translators/voltrace/tdrop_geom.h"

constexpr int kTdropMaxDraws = 97;

// One draw of a line- or curve-drawn teardrop, from the tip (start) to the pad (end); an arc runs
// from the start with the signed sweep about the centre.
struct TeardropDraw {
    VtrPoint start {}, end {}, centre {};
    int32_t arc = 0;         // 1 an arc, 0 a straight line
    double radius = 0.0;     // a whole number of units
    double startAngle = 0.0; // from the centre to the start, [0, 2 pi)
    double sweep = 0.0;
};

struct TeardropJob {
    int32_t shape = 1; // Vtr_ShapeKeywordCode
    int32_t padSize = 0;
    int32_t inner = 0;
    int32_t fingerLength = 0, fingerOffset = 0;
    double padRotation = 0.0;
    VtrPoint comp {}, pin {};
    double compRotation = 0.0;
    bool mirrored = false;
    VtrPoint padEnd {}, farEnd {};
    bool arc = false;
    VtrPoint arcCentre {};
    double arcStart = 0.0, arcSweep = 0.0;
    int32_t traceWidth = 0;
    int32_t widthPercent = 100, lengthPercent = 100, style = 1, fit = 0;
    int32_t drawCount = 0;
    TeardropDraw draws[kTdropMaxDraws] {};
};

struct TeardropSetup {
    VtrPoint padEnd, farEnd;
    bool arc = false;
    VtrPoint arcCentre {};
    bool clockwise = false;
    int32_t traceWidth = 0;
    VtrPoint comp {};
    double compRotationDegrees = 0.0;
    bool mirrored = false;
    VtrPoint pin {};
};

// The job of a pad entry and a teardrop group; answers the fit flag (0 or 1).
int Tdrop_SetupJob(TeardropJob* job, const TeardropSetup& at, const VtrPadEntry& pad, const VtrTeardropGroup& group);
// The sweep of a trace arc from the pad end's direction to the far end's: counter-clockwise in
// [0, 2 pi); clockwise the negative of that travel, in (-2 pi, 0].
double Tdrop_ArcSweep(double start, double far, bool clockwise);

// The outline: 5 with the points written (the fifth the first), 0 or -1 when none is made.
int Tdrop_BuildOutline(TeardropJob* job, VtrPoint points[5]);
// Whether the pad shape takes an outline (1) or not (0); an oval finger moves *k to the centre of
// the end cap that faces z.
int Tdrop_OutlinePadCentre(const TeardropJob& job, VtrPoint z, VtrPoint* k);
int Tdrop_OutlinePoints(VtrPoint z, VtrPoint k, int32_t w, int32_t t, VtrPoint points[5], bool arc);
// Where the trace arc (centre g, start, sweep, running towards the pad end p) meets the circle of
// radius w about p; false when it does not within the arc.
bool Tdrop_ArcExitPoint(VtrPoint g, double start, double sweep, VtrPoint p, int32_t w, VtrPoint* out);
