#pragma once
// Teardrops of Voltrace routes: the construction of one teardrop where a trace meets a pad (the
// job, set up from the pad entry and the teardrop group of the corner), and the outline form: five
// points of the centre-line shape in front of the pad, which the import closes and grows by half
// the trace width. Angles are radians; coordinates internal units. A job is the caller's own: the
// construction keeps nothing between teardrops.
#include <cstdint>

#include "translators/voltrace/vtr_import.h"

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

// Shared primitives.
double Tdrop_DirectionAngle(VtrPoint from, VtrPoint to); // [0, 2 pi)
int Tdrop_AngleInRange(double a, double low, double high); // 1 within 0.2 degree of the range
// The meeting points of two circles: 0 two points, 1 one touching point (first), -1 none.
int Tdrop_CirclesMeet(VtrPoint c1, double r1, VtrPoint c2, double r2, VtrPoint* p, VtrPoint* q, bool allowMiss);
