// Data blocks of RS-274-D and RS-274-X files: words read in their fixed order set the modal state
// and the block's action flag; a block that acts moves, flashes, draws or adds to a region.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/msg_catalog.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_msgbox.h"
#include "apertures/dcode_plain.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_subfile.h"
#include "gerber/internal/gbr_modal.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/plot_interp.h"
#include "model/geom_types.h"
#include "model/machine_format.h"
#include "model/steprpt.h"

namespace {

bool axesSwapped(const GbrParseContext* ctx) { return ctx->axisA == 1 && ctx->axisB == 0; }

// An incremental coordinate added to the current one, saturating at the ends of the file's range:
// the sum then lies beyond the design's range and its object is left out as such, never wrapped.
int32_t advanced(int32_t at, int32_t by)
{
    const int64_t sum = int64_t{at} + by;
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

int32_t tagOf(const GbrModal* m) { return m->ctx->srIndex; }

// Ends the region's current contour and begins the next at the point. A contour that ends away
// from where it began is closed by the interpreter with a straight edge, and the read says so.
void beginContour(Workspace* w, GbrModal* m, GeomPoint at, int areaKind)
{
    const GeomPoint start = m->contourStart;
    if (m->region && m->contourDrawn && (m->previous.x != start.x || m->previous.y != start.y))
        Gbr_Notice(w, kGbrOwnModule, kNoticeUnclosedContour, nullptr);
    m->contourStart = at;
    m->contourDrawn = false;
    Gbr_BeginArea(m->ctx->run, w, at, tagOf(m), areaKind);
}

// G codes; the answer is the new action flag (-1 leaves it). G04 ends the block (*comment).
int gcode(Workspace* w, GbrModal* m, int32_t g, bool* comment)
{
    const bool rsDX = m->ctx->formatType != kPlotFire9xxx;
    switch (g) {
    case 1: m->circular = 0; m->drawOn = 1; return 0;
    case 2: case 20: case 21:
    case 3: case 30: case 31:
        m->circular = 1;
        m->direction = (g == 2 || g == 20 || g == 21) ? 5 : 4;
        m->drawOn = 1;
        if (m->polyMode == 0)
            m->pendingMove = 1;
        return 0;
    case 4:
        *comment = true;
        if (!rsDX && Gbr_FireDataComment(w, m->ctx) == kGbrReadBadDcode) {
            m->result = kGbrReadBadDcode;
            m->stop = true;
        }
        return -1;
    // G74 and G75 choose the quadrant mode only; the interpolation stays as it was.
    case 74: m->fullCircle = 0; return 0;
    case 75: m->fullCircle = 1; return 0;
    case 55: m->photoExpose = 1; return 0;
    case 70: m->ctx->units = 0; Fmt_SetUnits(w, kMachinePhotoplotter, 0); m->checked = false; return -1;
    case 71: m->ctx->units = 1; Fmt_SetUnits(w, kMachinePhotoplotter, 1); m->checked = false; return -1;
    case 90: Fmt_SetMode(w, kMachinePhotoplotter, 0); return 0;
    case 91: Fmt_SetMode(w, kMachinePhotoplotter, 1); return 0;
    case 36:
        if (!rsDX)
            return -1;
        m->savedAperture = m->aperture;
        beginContour(w, m, m->previous, 1);
        m->region = 1;
        m->polyMode = 1;
        return 0;
    case 37:
        if (!rsDX)
            return -1;
        beginContour(w, m, m->previous, 1); // ends the region's last contour
        m->polyMode = 0;
        m->aperture = m->savedAperture;
        m->region = 0;
        return 0;
    default: return -1;
    }
}

// D codes; the answer is the new action flag (-1 leaves it).
int dcode(Workspace* w, GbrModal* m, int32_t d)
{
    switch (d) {
    case 1: m->dState = 1; m->pendingMove = 0; m->drawStart = m->drawStart == 0 ? 1 : m->drawStart; return 1;
    case 2: m->dState = 0; m->pendingMove = 1; m->drawStart = 0; return 1;
    case 3: m->dState = 3; m->pendingMove = 1; m->drawStart = 0; return 1;
    default: break;
    }
    if (d < 10)
        return -1;
    if (!Dcode_IsValidDcode(Dcode_TableOf(w), d)) {
        m->result = kGbrReadBadDcode;
        m->stop = true;
        return 0;
    }
    (m->region ? m->savedAperture : m->aperture) = d;
    if (!m->region && m->ctx->formatType == kPlotFire9xxx) {
        m->polyMode = Gbr_FirePolygonMode(m->ctx->run, d); // a polygon D-code outlines areas, it draws nothing
        if (m->polyMode)
            m->aperture = -1;
    }
    m->pendingMove = 1;
    m->dState = 0;
    m->drawStart = 0;
    return 1;
}

bool incremental(const Workspace* w)
{
    return w->settings && w->settings->machineMode[kMachinePhotoplotter] == 1;
}

// Reads the record's words; true when the block acts. The block reader's position follows the
// words: a G word sees it after itself (a Fire 9XXX comment reads on from its G04 word), and the
// block leaves it after the last word read. Only a G word changes whether coordinates are
// incremental (G90, G91).
bool readWords(Workspace* w, GbrModal* m, const GbrRecord& rec)
{
    bool acts = false, comment = false;
    const bool swap = axesSwapped(m->ctx);
    bool relative = incremental(w);
    const GbrWordRecord* word = rec.words.data();
    const GbrWordRecord* const end = word + rec.words.size();
    int position = -1; // the read position the last word leaves, while no G word has set it
    // The point is kept here and stored whole at the end: the block's action loads it whole. Held
    // in 64 bits, so that a spill of either is also reloaded whole.
    int64_t x = m->current.x, y = m->current.y;
    for (; word != end && !comment && !m->stop; ++word) {
        char l = word->letter;
        const int32_t v = word->value;
        position = word->end;
        if (swap && (l == 'X' || l == 'Y' || l == 'I' || l == 'J'))
            l = l == 'X' ? 'Y' : (l == 'Y' ? 'X' : (l == 'I' ? 'J' : 'I'));
        // Most words are coordinates: told before the others are looked up.
        if (l == 'X') {
            x = relative ? advanced(static_cast<int32_t>(x), v) : v;
            acts = true;
            continue;
        }
        if (l == 'Y') {
            y = relative ? advanced(static_cast<int32_t>(y), v) : v;
            acts = true;
            continue;
        }
        int flag = -1;
        switch (l) {
        case 'G':
            Gbr_ForgetKept(m); // a G word may change the units, the format, the D-code table
            Gbr_SetReadPosition(m->ctx->reader, position);
            position = -1;
            flag = gcode(w, m, v, &comment);
            relative = incremental(w);
            break;
        case 'D': flag = dcode(w, m, v); break;
        case 'I': m->i = v; flag = 1; break;
        case 'J': m->j = v; flag = 1; break;
        case 'M':
            m->dState = 0;
            // M00 (program stop) ends a program as M02 does: some CAD tools end their files so.
            if (v == 0 || v == 2 || v == 30) {
                m->drawOn = 0;
                m->endSeen = true;
            }
            flag = 0;
            break;
        default: flag = 0; break;
        }
        if (flag >= 0)
            acts = flag == 1;
    }
    Geom_StorePoint(&m->current, static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (position >= 0)
        Gbr_SetReadPosition(m->ctx->reader, position);
    return acts && !m->stop;
}

// A coordinate beyond the range: the read's result says so (the import may read the file again,
// shifted), the line is reported, and the read goes on unless its run is one that is read again.
// A run that stops for that says nothing: what it left out, the next read reads, and that read
// tells what it does (shifted, or left out as here).
void outOfRange(Workspace* w, GbrModal* m)
{
    m->result = kGbrReadOutOfRange;
    if (GbrRun* run = m->ctx->run) {
        run->outOfRange = true;
        m->stop = m->stop || run->stopAtOutOfRange;
        if (run->stopAtOutOfRange)
            return;
    }
    const std::string line = std::to_string(m->line);
    Gbr_Notice(w, kGbrOwnModule, kNoticeOutOfRange, line.c_str());
}

void stopOn(Workspace* w, GbrModal* m, int r)
{
    if (r == kGbrReadOutOfRange)
        outOfRange(w, m);
}

// The point converted as Gbr_ConvertPointCached converts it, told from the cache's scale and offset
// alone while they are known to be the current ones: true when the product stays within the
// limit (the usual case), false when the general conversion must decide.
[[gnu::always_inline]] inline bool keptConversion(const GbrModal* m, const GbrPointCache& c, GeomPoint p,
                                                  GeomPoint* q)
{
    if (!m->conversionKept || c.scale == 0)
        return false;
    const int64_t wx = (int64_t{p.x} + c.offset.dx) * c.scale, wy = (int64_t{p.y} + c.offset.dy) * c.scale;
    if (wx > kFmtWholeProductLimit || wx < -kFmtWholeProductLimit || wy > kFmtWholeProductLimit ||
        wy < -kFmtWholeProductLimit)
        return false;
    Geom_StorePoint(q, static_cast<int32_t>(wx), static_cast<int32_t>(wy)); // a draw hands it on whole
    return true;
}

// True when the point (file units) converts within the range; otherwise the object it helps make
// is left out, and a path through it starts again at the next point in range. *q receives the
// conversion when the point was converted here (*converted says so): a draw then hands it on.
// Each draw asks twice, mostly of a point checked before: kept in place, not called.
[[gnu::always_inline]] inline bool pointInRange(Workspace* w, GbrModal* m, GeomPoint p, GeomPoint* q, bool* converted)
{
    *converted = false;
    if (m->checked && p.x == m->lastInRange.x && p.y == m->lastInRange.y)
        return true; // a draw's start is mostly the end of the draw before
    GbrRun* run = m->ctx->run;
    if (keptConversion(m, run->lastPoint, p, q) ||
        Gbr_ConvertPointCached(&run->lastPoint, &run->rawOffset, w, p.x, p.y, q) == 0) {
        m->conversionKept = m->ctx->formatType != kPlotFire9xxx;
        m->checked = true;
        *converted = true;
        // Field by field: the points were mostly written so, and a whole load would wait.
        m->lastInRange.x = p.x;
        m->lastInRange.y = p.y;
        return true;
    }
    outOfRange(w, m);
    m->pathBroken = m->polyMode == 0;
    return false;
}

// Both ends of a draw or arc in range; *q and *converted as pointInRange gives them for the end.
[[gnu::always_inline]] inline bool endsInRange(Workspace* w, GbrModal* m, GeomPoint* q, bool* converted)
{
    return pointInRange(w, m, m->previous, q, converted) && pointInRange(w, m, m->current, q, converted);
}

// Formats a point in file units as text for the questions.
void pointText(char* out, size_t size, int32_t v) { std::snprintf(out, size, "%d", v); }

// The questions on doubtful quadrant arcs: true when the arc is skipped. For a signed offset
// Ignore All, which draws this arc and the later ones, is the default: an unanswered run keeps
// the data. A closed quadrant arc (no arc at all) is skipped unless told otherwise.
bool skipQuadrantArc(Workspace* w, GbrModal* m)
{
    const bool negative = m->i < 0 || m->j < 0;
    const bool closed = m->current.x == m->previous.x && m->current.y == m->previous.y;
    int* ignore = negative ? &m->ignoreNegative : &m->ignoreFullQuadrant;
    if ((!negative && !closed) || *ignore)
        return false;
    char sx[16], sy[16], ex[16], ey[16], text[256];
    pointText(sx, sizeof sx, m->previous.x);
    pointText(sy, sizeof sy, m->previous.y);
    pointText(ex, sizeof ex, m->current.x);
    pointText(ey, sizeof ey, m->current.y);
    const char* form = Msg_GetText(kMsgBlockInterpreter, negative ? 2 : 3);
    if (negative)
        std::snprintf(text, sizeof text, "%s (%s, %s) - (%s, %s)", form ? form : "", sx, sy, ex, ey);
    else
        std::snprintf(text, sizeof text, "%s (%s, %s)", form ? form : "", sx, sy);
    int answer = Ui_OkIgnoreAllCancel(w, Msg_GetText(kMsgBlockInterpreter, 1), text, negative ? 2 : 1);
    Gbr_ForgetKept(m); // a question's window may let other work run
    if (answer == kUiIgnoreAll) {
        *ignore = 1;
        return !negative;
    }
    if (answer == kUiCancel)
        m->stop = true;
    return true;
}

// Arcs without I and J: asked once; Yes reads them as lines, Cancel stops the read.
bool arcWithoutCentre(Workspace* w, GbrModal* m)
{
    if (m->i != 0 || m->j != 0 || m->noCentreAsLine || m->askedNoCentre)
        return m->noCentreAsLine != 0 && m->i == 0 && m->j == 0;
    int answer = Ui_AskYesNoCancel(w, Msg_GetText(kMsgBlockInterpreter, 8), Msg_GetText(kMsgBlockInterpreter, 7));
    Gbr_ForgetKept(m);
    if (answer == kUiYes) {
        m->noCentreAsLine = 1;
        m->circular = 0;
        return true;
    }
    if (answer == kUiCancel) {
        m->result = kGbrReadCannotOpen;
        m->stop = true;
    }
    m->askedNoCentre = 1;
    return false;
}

// The D-code drawn with: the current one through the load transform, told without a look at the
// transform while its absence is known.
[[gnu::always_inline]] inline int32_t drawnDcode(Workspace* w, const GbrModal* m)
{
    return m->formatKept && m->loadPlain ? m->aperture : Gbr_LoadedDcode(w, m->ctx, m->aperture);
}

// After a draw that was left out, the path goes on from the start of the next draw.
void restartPath(Workspace* w, GbrModal* m)
{
    if (!m->pathBroken)
        return;
    m->pathBroken = false;
    if (!m->polyMode)
        Gbr_MoveTo(m->ctx->run, w, m->previous, drawnDcode(w, m), tagOf(m));
}

void drawArc(Workspace* w, GbrModal* m)
{
    if (!m->fullCircle && skipQuadrantArc(w, m))
        return;
    // A closed arc of the multi-quadrant mode is a full circle, in a running contour too (a round
    // hole reached by a cut-in); a closed quadrant arc has no meaning there and is left out.
    const bool closed = m->current.x == m->previous.x && m->current.y == m->previous.y;
    const bool ignoreClosed = w->settings && w->settings->ignoreArcEnds;
    const bool inContour = m->polyMode && Plot_Mode(&m->ctx->run->plot) == kPlotModeArea;
    if (closed && (ignoreClosed || (inContour && !m->fullCircle)))
        return;
    GeomPoint q;
    bool converted = false;
    if (!endsInRange(w, m, &q, &converted))
        return;
    int32_t ex = m->current.x, ey = m->current.y;
    GeomPoint centre;
    const int direction = axesSwapped(m->ctx) ? (m->direction == 5 ? 4 : 5) : m->direction;
    Gbr_ArcCentre(m->previous.x, m->previous.y, &ex, &ey, &centre, m->i, m->j, direction, m->fullCircle);
    const GeomPoint end{ex, ey};
    restartPath(w, m);
    m->contourDrawn = m->contourDrawn || m->polyMode != 0;
    int r = m->polyMode ? Gbr_AreaArcTo(m->ctx->run, w, centre, m->previous, end, direction)
                        : Gbr_ArcTo(m->ctx->run, w, centre, m->previous, end, direction,
                                    drawnDcode(w, m), tagOf(m));
    stopOn(w, m, r);
}

void drawLinear(Workspace* w, GbrModal* m)
{
    m->drawStart = 2;
    GeomPoint q;
    bool converted = false;
    if (!endsInRange(w, m, &q, &converted))
        return;
    const int32_t d = drawnDcode(w, m);
    if (m->pendingMove) {
        if (m->polyMode)
            beginContour(w, m, m->previous, m->polyMode);
        else
            Gbr_MoveTo(m->ctx->run, w, m->previous, d, tagOf(m));
        m->pendingMove = 0;
    }
    restartPath(w, m);
    m->contourDrawn = m->contourDrawn || m->polyMode != 0;
    // The end's conversion found in range above, when it was converted there (nothing since has
    // changed what a conversion depends on).
    GbrRun* run = m->ctx->run;
    int r = 0;
    if (m->polyMode)
        r = converted ? Gbr_AreaPointAtConverted(run, w, q, 0) : Gbr_AreaPointAt(run, w, m->current);
    else
        r = converted ? Gbr_DrawToConverted(run, w, q, 0, d, tagOf(m)) : Gbr_DrawTo(run, w, m->current, d, tagOf(m));
    stopOn(w, m, r);
}

// A flash of a D-code that names a sub-file places the sub-file instead (top level of a Fire read
// only: a sub-file's own flashes are plain). The first placement on the layer is read after the
// main read; later ones repeat it as offsets of its step-and-repeat index. False: flash normally.
bool placeSubFile(Workspace* w, GbrModal* m)
{
    GbrRun* run = m->ctx->run;
    if (m->ctx->formatType != kPlotFire9xxx || m->ctx->srIndex != 0 || !Gbr_FindFileApertureByDcode(run, m->aperture))
        return false;
    GeomPoint q;
    if (Gbr_ConvertPoint(&run->rawOffset, w, m->current.x, m->current.y, &q)) {
        stopOn(w, m, kGbrReadOutOfRange);
        return true;
    }
    int32_t point[2] = {q.x, q.y};
    bool first = false;
    const int index = Gbr_PlaceFileApertureFlash(run, w, m->aperture, point, &first);
    if (index == 0)
        return false;
    if (!first)
        StepRpt_AddOffset(w, index, point[0], point[1]);
    return true;
}

void act(Workspace* w, GbrModal* m)
{
    GeomPoint q;
    bool converted = false;
    switch (m->dState) {
    case 0:
        m->pathBroken = false;
        // A move makes nothing: only a contour's start must lie in the range.
        if (m->polyMode && !pointInRange(w, m, m->current, &q, &converted))
            break;
        if (m->polyMode)
            beginContour(w, m, m->current, m->polyMode);
        else
            Gbr_MoveTo(m->ctx->run, w, m->current, m->aperture, tagOf(m));
        break;
    case 3:
        if (pointInRange(w, m, m->current, &q, &converted) && !placeSubFile(w, m)) {
            const int32_t d = drawnDcode(w, m);
            GbrRun* run = m->ctx->run;
            stopOn(w, m,
                   converted ? Gbr_FlashAtConverted(run, w, q, 0, d, tagOf(m)) : Gbr_FlashAt(run, w, m->current, d, tagOf(m)));
        }
        if (!m->photoExpose)
            m->dState = 0;
        break;
    case 1: {
        const bool moved = m->current.x != m->previous.x || m->current.y != m->previous.y;
        if (!m->drawOn || !(m->drawStart == 1 || moved || m->circular))
            break;
        if (m->circular && !arcWithoutCentre(w, m)) {
            if (!m->stop)
                drawArc(w, m);
        } else if (!m->stop) {
            drawLinear(w, m);
        }
        break;
    }
    default: break;
    }
}

int32_t saturated(int64_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v)); }

// The centre of a quadrant arc from start to end (distinct) whose offsets are the magnitudes
// (ai, aj): of the four centres (start +-ai, +-aj), the one that gives an arc of at most 90
// degrees in the direction, and of those the one whose radii at the start and at the end agree
// best. When none sweeps 90 degrees or less (a faulty file), the best agreement of the radii
// decides alone. The first candidate wins a tie, so the choice is the same on every machine.
GeomPoint quadrantCentre(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int64_t ai, int64_t aj, int direction)
{
    constexpr double kQuarter = 3.14159265358979323846 / 2.0;
    constexpr double kAngleSlack = 1e-9; // a quarter arc of exact integer points measures 90 degrees
    GeomPoint best{sx, sy};
    bool bestQuarter = false;
    double bestDiff = 0.0;
    for (int k = 0; k < 4; ++k) {
        const int64_t cx = sx + ((k & 1) ? -ai : ai), cy = sy + ((k & 2) ? -aj : aj);
        const double dsx = double(sx - cx), dsy = double(sy - cy), dex = double(ex - cx), dey = double(ey - cy);
        double sweep = std::atan2(dey, dex) - std::atan2(dsy, dsx);
        if (direction == 5)
            sweep = -sweep;
        if (sweep < 0.0)
            sweep += 2.0 * 3.14159265358979323846;
        const bool quarter = sweep <= kQuarter + kAngleSlack;
        const double diff = std::fabs(std::hypot(dsx, dsy) - std::hypot(dex, dey));
        if (k == 0 || (quarter && !bestQuarter) || (quarter == bestQuarter && diff < bestDiff)) {
            best = {saturated(cx), saturated(cy)};
            bestQuarter = quarter;
            bestDiff = diff;
        }
    }
    return best;
}

} // namespace

void Gbr_DataBlock(Workspace* w, GbrModal* m, const GbrRecord& rec)
{
    m->i = m->j = 0;
    if (readWords(w, m, rec))
        act(w, m);
    m->previous = m->current;
}

void Gbr_ArcCentre(int32_t sx, int32_t sy, int32_t* ex, int32_t* ey, GeomPoint* centre, int32_t i, int32_t j,
                   int direction, int fullCircle)
{
    if (fullCircle) {
        *centre = {saturated(int64_t{sx} + i), saturated(int64_t{sy} + j)};
        return;
    }
    const int64_t ai = std::llabs(i), aj = std::llabs(j);
    if (*ex != sx || *ey != sy) {
        *centre = quadrantCentre(sx, sy, *ex, *ey, ai, aj, direction);
        return;
    }
    // A closed quadrant arc: no end tells the centre; clockwise takes (-I, +J), counter-clockwise
    // (+I, -J), and the end moves by one file unit so that an arc, not a circle, is made.
    const int64_t si = direction == 4 ? 1 : -1;
    *centre = {saturated(sx + si * ai), saturated(sy - si * aj)};
    const bool isRight = sx > centre->x, isAbove = sy > centre->y, isBelow = sy < centre->y;
    int dx = -1, dy = 1;
    if (sx == centre->x && sy == centre->y) {
        dx = -1, dy = 1;
    } else if (sx == centre->x && isBelow) {
        dx = 1, dy = 1;
    } else if (isRight) {
        dx = isBelow ? 1 : -1, dy = 1;
    } else {
        dx = isAbove ? -1 : 1, dy = -1;
    }
    *ex = saturated(int64_t{*ex} + dx);
    *ey = saturated(int64_t{*ey} + dy);
}
