// The HP-GL instruction set: the command table and what each command does to the reader state and
// the drawing layer. No handler emits, selects apertures or changes the text style in scan-only
// mode; every other state change happens there too, so a scan sees the extents a read sees.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/hpgl_read.h"
#include "gerber/internal/hpgl_state.h"
#include "gerber/plot_interp.h"
#include "model/aperture_base.h"

namespace hpgl {

namespace {

using Handler = void (*)(Reader* r, const Params& p);

double rad(double degrees) { return degrees * M_PI / 180.0; }

// Reduced by whole turns while the magnitude exceeds 360 (720 becomes 360).
double reduceTurns(double a)
{
    // 450 becomes 90 and -400 becomes -40. A remainder of 0 is turned back into a full turn with
    // the sign of the angle, because a sweep of 0 would draw nothing where a circle was asked for.
    // Exactly 360 stays as it is.
    if (std::fabs(a) > 360.0)
        a = std::fmod(a, 360.0) + (std::fmod(a, 360.0) == 0 ? std::copysign(360.0, a) : 0.0);
    return a;
}

// A turn of the plot keeps the sense of an arc, 180 degrees as much as 90 and 270: exchanging the
// direction there would draw the rest of the circle instead of the arc.
int arcDirection(double sweep) { return sweep >= 0 ? 4 : 5; }

void drawArc(Reader* r, double cx, double cy, double sx, double sy, double ex, double ey, int direction)
{
    // A scan emits nothing, but the three points still pass through transformPoint. Its results
    // are dropped here, so the calls serve only what it records in the reader, and they must stay
    // the same points as in a real read.
    if (r->scanOnly) {
        transformPoint(r, cx, cy);
        transformPoint(r, sx, sy);
        transformPoint(r, ex, ey);
        return;
    }
    const GeomPoint c = transformPoint(r, cx, cy), s = transformPoint(r, sx, sy), e = transformPoint(r, ex, ey);
    // The aperture for the pen is selected first, so that currentDcode in the next call is asked
    // after the selection.
    selectPenAperture(r);
    Gbr_ArcTo(r->run, r->workspace, c, s, e, direction, currentDcode(r), 0);
}

// runCommand still reads the parameters of such an instruction, so the file position moves past
// them and the next mnemonic is found.
void ignore(Reader*, const Params&) {}

// The arc starts at the pen, and the parameters give the centre and the sweep. With the pen at
// (100, 0), "AA 0,0,90" has radius 100 and start angle 0, so it ends at (0, 100) with direction 4.
void arc(Reader* r, const Params& p, bool relative)
{
    if (p.size() < 3)
        return;
    double cx = p[0].value, cy = p[1].value;
    if (relative) {
        cx += r->cx;
        cy += r->cy;
    }
    const double sx = r->cx, sy = r->cy;
    const double radius = std::hypot(sx - cx, sy - cy);
    const double start = directionDegrees(sx - cx, sy - cy);
    const double sweep = reduceTurns(p[2].value);
    const double ex = cx + radius * std::cos(rad(start + sweep)), ey = cy + radius * std::sin(rad(start + sweep));
    // With the pen up nothing is drawn, but the position below still moves to the end of the arc.
    // In polygon mode the arc goes into the buffer as chords instead of being drawn.
    if (r->penDown) {
        const int d = arcDirection(sweep);
        if (r->polygonMode)
            addArcChords(r, cx, cy, sx, sy, ex, ey, d);
        else
            drawArc(r, cx, cy, sx, sy, ex, ey, d);
    }
    r->cx = ex;
    r->cy = ey;
    if (!r->polygonMode)
        r->newPath = 1;
}

void cmdAA(Reader* r, const Params& p) { arc(r, p, false); }
void cmdAR(Reader* r, const Params& p) { arc(r, p, true); }

// Draws the circle whether the pen is up or down, and leaves the position at the centre. The sign
// of the radius is dropped, and the circle begins and ends at the point to the right of the
// centre.
void cmdCI(Reader* r, const Params& p)
{
    if (p.empty())
        return;
    r->drew = r->moved = 1;
    const double radius = std::fabs(p[0].value);
    const double sx = r->cx + radius, sy = r->cy;
    if (r->polygonMode) {
        // The pen is put down only while the chords are added, so that they count as drawn edges
        // even after PU; its state is then restored.
        const int pen = r->penDown;
        r->penDown = 1;
        addArcChords(r, r->cx, r->cy, sx, sy, sx, sy, 4);
        r->penDown = pen;
    } else {
        drawArc(r, r->cx, r->cy, sx, sy, sx, sy, 4);
    }
    r->newPath = 1;
}

// Shared by EA, ER, RA and RR: the pen position is one corner and the parameters give the opposite
// one. With the pen at (10, 20), "ER 30,40" has its far corner at (40, 60), and the corners run
// (10, 20), (10, 60), (40, 60), (40, 20). Whatever the polygon buffer held before is replaced.
void rectangle(Reader* r, const Params& p, bool relative, bool edge)
{
    if (p.size() < 2) {
        r->foreign = 1;
        return;
    }
    double x = p[0].value, y = p[1].value;
    if (relative) {
        x += r->cx;
        y += r->cy;
    }
    clearBuffer(r);
    r->drew = r->moved = r->coordinatesSeen = 1;
    const int pen = r->penDown;
    // An outline needs its sides marked as drawn whatever the state of the pen; the old state
    // comes back before the stroke. A filled rectangle leaves the pen alone.
    if (edge)
        r->penDown = 1;
    const double x0 = r->cx, y0 = r->cy;
    beginSubpath(r, x0, y0);
    addVertex(r, x0, y);
    addVertex(r, x, y);
    addVertex(r, x, y0);
    if (edge)
        addVertex(r, x0, y0);
    beginSubpath(r, x0, y0);
    closeSubpath(r);
    commitSubpath(r);
    if (edge) {
        r->penDown = pen;
        commitSubpath(r);
        strokeBuffer(r);
        r->newPath = 1;
    } else {
        fillBuffer(r);
    }
    // A rectangle also ends a polygon that PM 0 had opened, whose buffer it has just cleared.
    r->polygonMode = 0;
}

void cmdEA(Reader* r, const Params& p) { rectangle(r, p, false, true); }
void cmdER(Reader* r, const Params& p) { rectangle(r, p, true, true); }
void cmdRA(Reader* r, const Params& p) { rectangle(r, p, false, false); }
void cmdRR(Reader* r, const Params& p) { rectangle(r, p, true, false); }

// Builds the wedge into the buffer; false when there are too few parameters. The reduced sweep
// goes out.
bool buildWedge(Reader* r, const Params& p, double* sweepOut)
{
    if (p.size() < 3)
        return false;
    double radius = p[0].value, start = p[1].value;
    // A negative radius points the other way from the centre: radius -100 with start 0 becomes
    // radius 100 with start 180, so the arc begins to the left of the centre. The half turn is
    // added before the start angle is reduced.
    if (radius < 0) {
        radius = -radius;
        start += 180.0;
    }
    start = reduceTurns(start);
    const double sweep = reduceTurns(p[2].value);
    *sweepOut = sweep;
    const double sx = r->cx + radius * std::cos(rad(start)), sy = r->cy + radius * std::sin(rad(start));
    const double ex = r->cx + radius * std::cos(rad(start + sweep)), ey = r->cy + radius * std::sin(rad(start + sweep));
    r->newPath = 0;
    const int pen = r->penDown;
    // The outline is built with the pen down so that its edges count as drawn. It runs from the
    // centre to the start of the arc, along the chords and back to the centre; then the pen gets
    // its old state back.
    r->penDown = 1;
    clearBuffer(r);
    beginSubpath(r, r->cx, r->cy);
    addArcChords(r, r->cx, r->cy, sx, sy, ex, ey, arcDirection(sweep));
    addVertex(r, r->cx, r->cy);
    closeSubpath(r);
    commitSubpath(r);
    r->penDown = pen;
    r->moved = r->drew = r->coordinatesSeen = 1;
    r->newPath = 1;
    return true;
}

void cmdEW(Reader* r, const Params& p)
{
    // The sweep is not used here: a wedge of a full circle is stroked like any other, while cmdWG
    // treats it separately.
    double sweep = 0;
    buildWedge(r, p, &sweep);
    strokeBuffer(r);
}

// A full-circle wedge is flashed with a round aperture of its diameter.
void flashDisc(Reader* r, double radius)
{
    // Transforms the centre and a point on the rim, so that the plot's scaling is in the diameter
    // measured between them. Both are transformed in a scan as well, before the early return.
    const GeomPoint c = transformPoint(r, r->cx, r->cy);
    const GeomPoint e = transformPoint(r, r->cx + std::fabs(radius), r->cy);
    if (r->scanOnly)
        return;
    GeomPoint ci{}, ei{};
    Gbr_ConvertPoint(&r->run->rawOffset, r->workspace, c.x, c.y, &ci);
    Gbr_ConvertPoint(&r->run->rawOffset, r->workspace, e.x, e.y, &ei);
    const double diameter = 2.0 * std::hypot(static_cast<double>(ei.x) - ci.x, static_cast<double>(ei.y) - ci.y);
    // A disc wider than 715000000 units gets no aperture and is not flashed.
    Aperture* ap = diameter <= 715000000.0 ? Ap_NewOfType(kApTypeRound) : nullptr;
    if (!ap)
        return;
    int32_t index = -1;
    // Rounds to the nearest unit, so 99.6 becomes 100. A size the aperture refuses leaves the
    // index at -1, and nothing is flashed.
    if (Ap_SetSizeX(ap, static_cast<int32_t>(std::floor(diameter + 0.5))))
        index = Dcode_FindOrAdd(Dcode_TableOf(r->workspace), ap, -1);
    // The aperture made here serves only to find or add the table entry and is deleted in either
    // case. The flash then uses the entry's D-code number, which is not the same as its index.
    Ap_Delete(ap);
    if (index >= 0)
        Gbr_FlashAt(r->run, r->workspace, c, ApBase_DcodeIndexToNumber(index), 0);
}

void cmdWG(Reader* r, const Params& p)
{
    double sweep = 0;
    // The sweep is already reduced, so 360 and 720 both arrive as 360 and negative full turns as
    // -360. The small tolerance absorbs rounding. The wedge stays in the polygon buffer even when
    // the disc is flashed.
    if (buildWedge(r, p, &sweep) && std::fabs(std::fabs(sweep) - 360.0) <= 0.00001) {
        flashDisc(r, p[0].value);
        return;
    }
    fillBuffer(r);
}

// A mode other than 0, 1 and 2 is out of the instruction's range and ignored, as a plotter does:
// taken as PM 0 it would open a polygon that never closes and drop the rest of the plot.
bool pmOutOfRange(Reader* r, int n)
{
    if (n >= 0 && n <= 2)
        return false;
    // The notice is left to the real read, so that a scan of the same file does not add a second
    // one.
    if (!r->scanOnly) {
        const std::string where = std::to_string(n) + " (byte " + std::to_string(GbrFile_Tell(r->stream)) + ")";
        Gbr_Notice(r->workspace, kHpglModule, 3, where.c_str());
    }
    return true;
}

void cmdPM(Reader* r, const Params& p)
{
    // Without a parameter the mode is 0, and a fraction is cut off before the range check, so 1.9
    // counts as 1.
    const int n = p.empty() ? 0 : static_cast<int>(p[0].value);
    if (pmOutOfRange(r, n))
        return;
    // Mode 1 closes the current subpath but stays in polygon mode, so that another can follow.
    // Mode 2 closes it and leaves the mode without clearing the buffer, which is what EP and FP
    // work on afterwards. Mode 0 starts with an empty buffer.
    if (n == 1) {
        closeSubpath(r);
        commitSubpath(r);
        r->moveOnly = 1;
    } else if (n == 2) {
        closeSubpath(r);
        commitSubpath(r);
        r->polygonMode = 0;
        r->moveOnly = 0;
    } else {
        clearBuffer(r);
        r->polygonMode = 1;
        r->moveOnly = 0;
    }
    r->newPath = 1;
}

void cmdEP(Reader* r, const Params&) { strokeBuffer(r); }
void cmdFP(Reader* r, const Params&) { fillBuffer(r); }

void plotParams(Reader* r, const Params& p)
{
    std::vector<Point> pts;
    readPoints(r, p, &pts);
    plotPoints(r, pts);
}

void cmdPA(Reader* r, const Params& p)
{
    // The mode is set before the parameters are turned into points, so the coordinates of this
    // very instruction already follow it. PR does the same.
    r->relative = 0;
    plotParams(r, p);
}
void cmdPR(Reader* r, const Params& p)
{
    r->relative = 1;
    plotParams(r, p);
}
void cmdPD(Reader* r, const Params& p)
{
    r->penDown = 1;
    r->drew = 1;
    plotParams(r, p);
}
void cmdPU(Reader* r, const Params& p)
{
    r->penDown = 0;
    // In polygon mode lifting the pen does not start a new path, because the points still belong
    // to the polygon being collected.
    if (!r->polygonMode) {
        r->newPath = 1;
        r->moveOnly = 0;
    }
    r->moved = 1;
    plotParams(r, p);
}
void cmdPG(Reader* r, const Params&) { r->newPath = 1; }

// A percentage of the P1-P2 diagonal with relative widths, otherwise millimetres; setPenWidth does
// the conversion.
double defaultWidth(const Reader* r) { return r->relativeWidths ? 0.1 : 0.35; }

void setPenWidth(Reader* r, double width, int32_t pen)
{
    // The width is kept in plotter units, 40 to the millimetre: 0.35 mm gives 14. In relative mode
    // with P1 (0, 0) and P2 (3000, 4000) the diagonal is 5000, and 0.1 percent gives 5. Width 0
    // stands for the thinnest line, 1 unit. The result is fixed now and does not follow a later
    // change of P1 and P2.
    double w;
    if (width == 0)
        w = 1;
    else if (r->relativeWidths)
        w = std::hypot(r->p2[0] - r->p1[0], r->p2[1] - r->p1[1]) * width / 100.0;
    else
        w = width * 40.0;
    // Each pen has one entry, so a known pen's width is replaced and only a new pen is appended.
    for (PenWidth& e : r->penWidths)
        if (e.pen == pen) {
            e.width = w;
            return;
        }
    r->penWidths.push_back({w, pen});
}

void cmdSP(Reader* r, const Params& p)
{
    const int32_t pen = p.empty() ? 0 : static_cast<int32_t>(p[0].value);
    bool has = false;
    for (const PenWidth& e : r->penWidths)
        has = has || e.pen == pen;
    // A pen selected for the first time gets the default width of the current width mode; one that
    // already has a width keeps it.
    if (!has)
        setPenWidth(r, defaultWidth(r), pen);
    r->pen = pen;
    r->penDown = 0;
    if (!r->polygonMode)
        r->newPath = 1;
}

void cmdPW(Reader* r, const Params& p)
{
    // With a pen number only that pen changes. Without one the width goes to the pens already in
    // the list; a pen selected later for the first time still gets the default.
    if (p.size() >= 2) {
        setPenWidth(r, p[0].value, static_cast<int32_t>(p[1].value));
        return;
    }
    const double width = p.empty() ? defaultWidth(r) : p[0].value;
    // The numbers are collected first, so that the loop below does not walk the list setPenWidth
    // writes to.
    std::vector<int32_t> pens;
    for (const PenWidth& e : r->penWidths)
        pens.push_back(e.pen);
    for (int32_t pen : pens)
        setPenWidth(r, width, pen);
}

// Decides how later widths are read; those already stored stay as they are. Without a parameter,
// or with 0, widths are in millimetres.
void cmdWU(Reader* r, const Params& p) { r->relativeWidths = !p.empty() && static_cast<int>(p[0].value) != 0; }

void cmdPE(Reader* r, const Params&)
{
    // The encoded points are decoded as relative moves with the pen down at the start. The plot's
    // own mode is saved and put back, so a PA before this instruction still holds after it.
    const int relative = r->relative;
    r->penDown = 1;
    r->relative = 1;
    decodePE(r);
    r->nextAbsolute = r->moveOnly = 0;
    r->relative = relative;
    if (!r->polygonMode) {
        r->newPath = 1;
        r->penDown = 0;
    }
}

void cmdIN(Reader* r, const Params&)
{
    // BP runs this handler too, so either one returns the reader to its starting state.
    freeLists(r);
    reset(r);
}

void cmdIP(Reader* r, const Params& p)
{
    // The pen must stay at the same place on the sheet although user units may change their
    // meaning. Its position is therefore taken to plotter units before P1 and P2 change and
    // brought back at the end under the new ones.
    double x = r->cx, y = r->cy;
    userToPlotter(r, &x, &y);
    // The old span is saved before the defaults overwrite P1 and P2. With P1 alone, P2 moves
    // along: from P1 (0, 0) and P2 (1000, 500), "IP 200,100" gives P2 (1200, 600). Without
    // parameters the default sheet remains.
    const double dx = r->p2[0] - r->p1[0], dy = r->p2[1] - r->p1[1];
    Hpgl_DefaultSheet(r->workspace, r->p1, r->p2);
    std::vector<Point> pts;
    readPoints(r, p, &pts);
    if (!pts.empty()) {
        r->p1[0] = pts[0].x;
        r->p1[1] = pts[0].y;
        r->p2[0] = r->p1[0] + dx;
        r->p2[1] = r->p1[1] + dy;
    }
    if (pts.size() >= 2) {
        r->p2[0] = pts[1].x;
        r->p2[1] = pts[1].y;
        r->p1p2Given = 1;
        // P1 and P2 must not share a coordinate, since a span of 0 would leave no size to scale
        // to; P2 is moved by one unit.
        if (r->p2[0] == r->p1[0])
            r->p2[0] = r->p1[0] + 1;
        if (r->p2[1] == r->p1[1])
            r->p2[1] = r->p1[1] + 1;
    }
    plotterToUser(r, &x, &y);
    r->cx = x;
    r->cy = y;
}

// SC type 1: the shorter range is widened about its place (left and bottom in percent).
void isotropic(double* lo1, double* hi1, double* lo2, double* hi2, double place)
{
    // Changes the second range only when the first is longer. For x 0 to 200 and y 0 to 100 with a
    // place of 50, y becomes -50 to 150. cmdSC calls this once for each axis, and after one has
    // been widened both are equally long, so the other call changes nothing.
    const double d1 = *hi1 - *lo1, d2 = *hi2 - *lo2;
    if (d1 > d2) {
        *lo2 -= (d1 - d2) * place / 100.0;
        *hi2 += (d1 - d2) * (1 - place / 100.0);
    }
}

void cmdSC(Reader* r, const Params& p)
{
    // The position is converted under the old scaling, so this must come before the flag is
    // cleared.
    double x = r->cx, y = r->cy;
    userToPlotter(r, &x, &y);
    // Scaling is off unless valid parameters turn it on again below, so SC without parameters, or
    // with an empty range, ends it.
    r->scalingOn = 0;
    if (p.size() >= 4) {
        double xmin = p[0].value, xmax = p[1].value, ymin = p[2].value, ymax = p[3].value;
        const int type = p.size() >= 5 ? static_cast<int>(p[4].value) : 0;
        const double left = p.size() >= 6 ? p[5].value : 50, bottom = p.size() >= 7 ? p[6].value : 50;
        if ((type == 0 || type == 1) && xmin != xmax && ymin != ymax) {
            if (type == 1) {
                isotropic(&xmin, &xmax, &ymin, &ymax, bottom);
                isotropic(&ymin, &ymax, &xmin, &xmax, left);
            }
            r->window[0] = xmin, r->window[1] = ymin, r->window[2] = xmax, r->window[3] = ymax;
            // For type 2 the second and fourth parameters are plotter units per user unit, and the
            // window's far side follows from them. With a P1-P2 width of 10000, a factor of 40 and
            // xmin 0, xmax is 10000 / 40 = 250. A window without width or height leaves scaling
            // off.
            r->scalingOn = 1;
        } else if (type == 2 && p[1].value != 0 && p[3].value != 0) {
            r->window[0] = xmin;
            r->window[1] = ymin;
            r->window[2] = (r->p2[0] - r->p1[0]) / p[1].value + xmin;
            r->window[3] = (r->p2[1] - r->p1[1]) / p[3].value + ymin;
            r->scalingOn = r->window[2] != r->window[0] && r->window[3] != r->window[1];
        }
    }
    // Without scaling user units are plotter units, so the converted position is stored as it is.
    if (r->scalingOn) {
        plotterToUser(r, &x, &y);
        r->scaled = 1;
    }
    r->cx = x;
    r->cy = y;
}

void cmdPS(Reader* r, const Params& p)
{
    if (p.size() < 2)
        return;
    double length = p[0].value, width = p[1].value;
    // The larger side is always stored first, whichever way round the instruction gives them.
    if (width > length)
        std::swap(length, width);
    r->plotSize[0] = length;
    r->plotSize[1] = width;
}

TextStyle* style(Reader* r)
{
    // Null during a scan or without settings; setAngle and setHeight then change nothing, which
    // keeps a scan from touching the text style.
    return !r->scanOnly && r->workspace->settings ? &r->workspace->settings->textStyle : nullptr;
}

void setAngle(Reader* r, double degrees)
{
    if (TextStyle* s = style(r))
        s->rotation = std::trunc(degrees * 100) / 100.0; // hundredths, truncated
}

void cmdRO(Reader* r, const Params& p)
{
    const double n = p.empty() ? 0 : p[0].value;
    // The plot turns by whole degrees, but the text angle below takes the value with its fraction.
    // The rotation is stored in a scan too, as the extents depend on it.
    r->rotation = static_cast<int32_t>(n);
    setAngle(r, n);
}

void cmdDI(Reader* r, const Params& p)
{
    double a = r->rotation;
    // The direction is given as run and rise: "DI 0,1" is 90 degrees, and on a plot turned by 90
    // the text stands at 180. Without parameters the text follows the plot's rotation alone.
    if (p.size() >= 2)
        a = reduceTurns(directionDegrees(p[0].value, p[1].value) + r->rotation);
    setAngle(r, a);
}

void cmdDR(Reader* r, const Params& p)
{
    if (p.size() < 2)
        return;
    // Run and rise are percentages of the P1-P2 width and height. On a span of 2000 by 1000, "DR
    // 1,1" gives the direction (20, 10), about 26.565 degrees, stored as 26.56.
    setAngle(r, directionDegrees((r->p2[0] - r->p1[0]) * p[0].value / 100.0, (r->p2[1] - r->p1[1]) * p[1].value / 100.0));
}

void setHeight(Reader* r, double internal)
{
    TextStyle* s = style(r);
    // A height below 0 or above the limit is ignored, and the style keeps the height it had.
    if (s && internal >= 0 && internal <= 715000000.0)
        s->height = static_cast<int32_t>(internal);
}

void cmdSI(Reader* r, const Params& p)
{
    if (p.size() < 2)
        return;
    // Only the second parameter, the height in centimetres, is used, and it is capped at
    // maxTextHeight. A height of 0.3 cm becomes 3 mm, or 1500000 units.
    const double cm = std::min(p[1].value, r->maxTextHeight);
    setHeight(r, cm * 10.0 * 500000.0); // millimetres in 2 nm units
}

void cmdSR(Reader* r, const Params& p)
{
    if (p.size() < 2)
        return;
    const double plotter = (r->p2[1] - r->p1[1]) * p[1].value / 100.0;
    // 1016 plotter units make an inch, so the height is rounded to whole hundredths of a mil, each
    // 127 units of 2 nm. Ten percent of a span of 10160 is 1016 plotter units, then 100000
    // hundredths, then 12700000 units.
    setHeight(r, static_cast<double>(roundClamp(plotter * 100000.0 / 1016.0)) * 127.0);
}

void cmdCO(Reader*, const Params&) {}

// DT and LB read the file themselves (their parameters are not in the usual syntax).
void readDT(Reader* r)
{
    int c = get(r);
    // DT without a character restores the default terminator, ETX (3).
    if (c == ';') {
        r->labelTerminator = 3;
        return;
    }
    // The end of the file, NUL, ENQ and ESC cannot end a label, so after one of them the earlier
    // terminator stays.
    if (c != kGbrEof && c != 0 && c != 5 && c != 27)
        r->labelTerminator = c;
    c = get(r);
    // In "DT#,1;" the comma and the mode character after it are read past, and the semicolon is
    // consumed. In "DT#PA" the P is put back, because it begins the next instruction.
    if (c == ',') {
        get(r);
        c = get(r);
    }
    if (c != ';')
        unget(r, c);
}

void readLB(Reader* r)
{
    std::string text;
    for (;;) {
        int c = get(r);
        // A label cut off by the end of the file is flagged, and the text read so far is still
        // drawn.
        if (c == kGbrEof) {
            r->truncated = 1;
            break;
        }
        if (c == r->labelTerminator)
            break;
        // Other control characters are dropped. Beyond kMaxLabel characters the text is no longer
        // stored but still read up to the terminator, so the rest of a long label is not taken for
        // instructions.
        if ((std::isprint(c) || c == '\n' || c == '\t' || c >= 128) && static_cast<int>(text.size()) < kMaxLabel)
            text.push_back(static_cast<char>(c));
    }
    r->drew = r->moved = 1;
    // Done before the scan's early return, so the label's position goes through transformPoint in
    // a scan as well.
    const GeomPoint at = transformPoint(r, r->cx, r->cy);
    r->newPath = 1;
    if (r->scanOnly)
        return;
    selectPenAperture(r);
    GeomPoint q{};
    Gbr_ConvertPoint(&r->run->rawOffset, r->workspace, at.x, at.y, &q);
    Plot_Text(&r->run->plot, r->workspace, q.x, q.y, text.c_str(), 0);
}

void readCO(Reader* r)
{
    // Reads on to the semicolon, so that mnemonics inside a comment are not run.
    for (int c = get(r); c != kGbrEof && c != ';'; c = get(r)) {
    }
}

// The name is two capitals and a terminator. DT and LB stand in the table only so that the lookup
// finds them; runCommand then sends them to their own readers instead of the handler given here.
struct Row {
    char name[3];
    Handler handler;
};

// Alphabetical; the lookup ignores case.
const Row kTable[] = {
    {"AA", cmdAA}, {"AC", ignore}, {"AD", ignore}, {"AR", cmdAR}, {"AT", ignore}, {"BP", cmdIN},
    {"BR", ignore}, {"BZ", ignore}, {"CF", ignore}, {"CI", cmdCI}, {"CO", cmdCO}, {"CP", ignore},
    {"CR", ignore}, {"CT", ignore}, {"DC", ignore}, {"DF", ignore}, {"DI", cmdDI}, {"DL", ignore},
    {"DP", ignore}, {"DR", cmdDR}, {"DT", ignore}, {"DV", ignore}, {"EA", cmdEA}, {"EC", ignore},
    {"EP", cmdEP}, {"ER", cmdER}, {"ES", ignore}, {"EW", cmdEW}, {"FI", ignore}, {"FN", ignore},
    {"FP", cmdFP}, {"FR", ignore}, {"FT", ignore}, {"GM", ignore}, {"IN", cmdIN}, {"IP", cmdIP},
    {"IR", ignore}, {"IW", ignore}, {"LA", ignore}, {"LB", ignore}, {"LM", ignore}, {"LO", ignore},
    {"LT", ignore}, {"MC", ignore}, {"MG", ignore}, {"MT", ignore}, {"NP", ignore}, {"NR", ignore},
    {"OD", ignore}, {"OE", ignore}, {"OH", ignore}, {"OI", ignore}, {"OP", ignore}, {"OS", ignore},
    {"PA", cmdPA}, {"PC", ignore}, {"PD", cmdPD}, {"PE", cmdPE}, {"PG", cmdPG}, {"PM", cmdPM},
    {"PP", ignore}, {"PR", cmdPR}, {"PS", cmdPS}, {"PU", cmdPU}, {"PW", cmdPW}, {"QL", ignore},
    {"RA", cmdRA}, {"RF", ignore}, {"RO", cmdRO}, {"RP", ignore}, {"RR", cmdRR}, {"RT", ignore},
    {"SA", ignore}, {"SB", ignore}, {"SC", cmdSC}, {"SD", ignore}, {"SI", cmdSI}, {"SL", ignore},
    {"SM", ignore}, {"SP", cmdSP}, {"SR", cmdSR}, {"SS", ignore}, {"ST", ignore}, {"SV", ignore},
    {"TD", ignore}, {"TR", ignore}, {"UL", ignore}, {"VS", ignore}, {"WG", cmdWG}, {"WU", cmdWU},
};
// Catches a row lost or added by mistake; the number must be changed together with the table.
static_assert(sizeof kTable / sizeof kTable[0] == 90, "the table holds 90 mnemonics");

} // namespace

// Finds the mnemonic, reads its parameters and runs its handler. False means that the mnemonic is
// incomplete or not in the table, and then nothing has been read from the file.
bool runCommand(Reader* r)
{
    if (!r->command[0] || !r->command[1])
        return false;
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(r->command[0])));
    const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(r->command[1])));
    for (const Row& row : kTable) {
        if (row.name[0] != a || row.name[1] != b)
            continue;
        if (row.handler == cmdPE) { // PE reads the file itself
            cmdPE(r, Params{});
        } else if (a == 'D' && b == 'T') {
            readDT(r);
        } else if (a == 'L' && b == 'B') {
            readLB(r);
        } else if (a == 'C' && b == 'O') {
            readCO(r);
        } else {
            // The parameters are read even for instructions that are ignored, which moves the file
            // position to the next one.
            Params p;
            readParams(r, &p);
            row.handler(r, p);
        }
        return true;
    }
    return false;
}

} // namespace hpgl
