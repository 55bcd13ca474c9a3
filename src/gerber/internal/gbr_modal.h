#pragma once
// The modal state of one Gerber read and the interpretation of its data blocks.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/plot_interp.h"

constexpr int kMsgBlockInterpreter = 410;

struct GbrRecord;

// A top-level read shows its position on the meter every this many blocks.
constexpr int kGbrMeterStep = 25;

struct GbrModal {
    GbrModal(Workspace* w, GbrParseContext* c)
        : ctx(c),
          fullCircle(w && w->settings && w->settings->importQuadrant ? 0 : 1),
          photoExpose(w && w->settings ? w->settings->importPhotoExtended : 0)
    {
    }
    GbrParseContext* ctx;
    int32_t composite = -1;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t tagBase = 0;
    int dState = 0;           // 0 move, 1 draw, 3 flash
    int32_t aperture = 10;    // D-code number
    int32_t savedAperture = 10;
    int circular = 0;         // interpolation: 0 linear, 1 circular
    int direction = 5;        // 5 clockwise, 4 counter-clockwise
    int fullCircle;           // 1: 360-degree arcs (G75), 0: quadrant arcs (G74)
    int drawOn = 1;
    bool endSeen = false;     // M02 or M30 was read: the file is whole
    int photoExpose;
    int region = 0;
    int polyMode = 0;         // 1 exterior (a region), -1 interior, 0 none
    int pendingMove = 1;
    bool pathBroken = false;  // a draw was left out: the next one starts with a move to its start
    bool checked = false;     // lastInRange holds the last point found within the coordinate range
    GeomPoint lastInRange{0, 0};
    GeomPoint contourStart{0, 0}; // where the region's current contour began, file units
    bool contourDrawn = false;    // the current contour has a segment
    int drawStart = 0;
    GeomPoint current{0, 0};
    GeomPoint previous{0, 0};
    int32_t i = 0;
    int32_t j = 0;
    int askedNoCentre = 0;    // 1 asked and answered No
    int noCentreAsLine = 0;
    int ignoreNegative = 0;
    int ignoreFullQuadrant = 0;
    int result = 0;
    bool stop = false;
    int64_t line = 0; // the line of the block being applied, for notices
    // The progress meter of a top-level read: the source's size, the blocks still to be read before
    // it shows the position again, percent shown.
    bool meter = false;
    bool settleAside = false; // the filled areas of data blocks may be settled on a second thread
    int64_t total = 0;
    int blocksToStep = kGbrMeterStep;
    int percent = 0;
    // What the records depend on, looked up once and kept while only data blocks without a G word
    // are read (of a file other than Fire 9XXX, whose comments set the format): nothing else can
    // change it in between. Gbr_ForgetKept drops it.
    bool formatKept = false;     // format is the slot's number format, loadPlain the load transform's absence
    GbrNumberFormat format;
    bool loadPlain = false;      // no load transform and no turn: a D-code is drawn as it is
    bool conversionKept = false; // the run's point cache holds the current format and raw offset
};

inline void Gbr_ForgetKept(GbrModal* m)
{
    m->formatKept = m->conversionKept = false;
    if (m->ctx->run)
        Plot_ForgetHeldDcode(&m->ctx->run->plot);
}

// Applies the words of a data (or comment) record. The block reader still holds the record's block.
void Gbr_DataBlock(Workspace* w, GbrModal* m, const GbrRecord& rec);
// The D-code with the aperture transform of LM, LR and LS applied: the number itself when none is
// in force, else the number of an equal transformed aperture found in or added to the table.
// Gbr_LoadedDcode tells the usual case (no load transform, no turn) in place, each draw asks.
int32_t Gbr_LoadedDcodeUnder(Workspace* w, const GbrParseContext* ctx, int32_t number);
[[gnu::always_inline]] inline bool Gbr_LoadsPlain(const GbrParseContext* ctx)
{
    return ctx->loadMirror == 0 && ctx->loadRotation == 0.0 && ctx->loadScale == 1.0 &&
           (!ctx->run || ctx->run->turn == 0.0);
}
[[gnu::always_inline]] inline int32_t Gbr_LoadedDcode(Workspace* w, const GbrParseContext* ctx, int32_t number)
{
    return number < 10 || Gbr_LoadsPlain(ctx) ? number : Gbr_LoadedDcodeUnder(w, ctx, number);
}
