#pragma once
// Working copies of NC point lists for the regeneration, tab cutting and clean-up passes: a
// vector of plain points, edited freely and written back as a whole, so that the derived lists
// are rebuilt without touching the journal point by point.
//
// Segments: every point that is not a tab (kinds 3, 8) and is not the last such point starts a
// segment that ends at the next one; the segment is an arc when its start is an ARC or
// PLUNGE-then-ARC (centre cx, cy; direction cw 1 clockwise), else straight.
#include <cmath>
#include <cstdint>
#include <vector>

#include "ncdata/nc_data.h"
#include "platform/kyvexpe/kyvexpe.h"

struct SList;
struct Workspace;

namespace ncpath {

struct MPt {
    uint8_t kind = kNcPoint;
    int32_t x = 0, y = 0;
    int32_t cx = 0, cy = 0;
    uint8_t cw = 0;
    int32_t tab = 0;
};
using MPath = std::vector<MPt>;

struct DP {
    double x, y;
};

inline bool isTab(uint8_t k) { return k == kNcTab || k == kNcTabCopy; }
inline bool isArc(uint8_t k) { return k == kNcArc || k == kNcPlungeArc; }
inline bool isPlunge(uint8_t k) { return k == kNcPlunge || k == kNcPlungeArc; }
inline DP dp(const MPt& p) { return {double(p.x), double(p.y)}; }
inline DP centre(const MPt& p) { return {double(p.cx), double(p.cy)}; }
inline double dist(DP a, DP b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline double cross(DP o, DP a, DP b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Rounded half away from zero. A value past the coordinate range (a centre far off a nearly
// straight arc) stops at the range's end, where a plain conversion is undefined.
inline int32_t rnd(double v)
{
    const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    if (!(r > double(INT32_MIN)))
        return r == r ? INT32_MIN : 0;
    return r < double(INT32_MAX) ? int32_t(r) : INT32_MAX;
}
// Whether a point lies inside the coordinate range, as an arc's centre must.
inline bool inRange(DP p)
{
    return std::fabs(p.x) <= double(INT32_MAX) && std::fabs(p.y) <= double(INT32_MAX);
}
inline double radius(const MPt& p) { return dist(dp(p), centre(p)); }

// Copies of the kinds a derived list carries (0-6, 8, 10); links are left out.
MPath fromList(const SList* list);
// Appends the points to the list outside the journal; the appended points.
std::vector<NcPoint*> appendTo(Workspace* w, SList* list, const MPath& path);
// Frees every point of a list (outside the journal, partners unlinked) and empties it.
void clearList(Workspace* w, SList* elements, SList* list);
// The same for a list the journal never saw (compensated and output lists, generated points): the
// undo journal stays as it is.
void clearDerived(Workspace* w, SList* elements, SList* list);

// The next (previous) point that is not a tab; -1 when none.
int nextNonTab(const MPath& p, int i);
int prevNonTab(const MPath& p, int i);
int firstNonTab(const MPath& p);
int lastNonTab(const MPath& p);
// Whether i starts a segment; its end index (-1 when none).
bool startsSegment(const MPath& p, int i);
// Sweep of an arc from a to b about c in the arc's direction, in radians (0 to 2 pi; a full
// circle when a and b coincide).
double sweep(DP a, DP b, DP c, bool cw);
double segLength(const MPath& p, int i);
// The point of segment i at arc length s from its start (or back from its end when fromEnd).
DP pointAlong(const MPath& p, int i, double s, bool fromEnd);
// The middle of segment i.
DP segMid(const MPath& p, int i);
// Direction of travel at the start (end) of segment i.
DP tangentAt(const MPath& p, int i, bool atEnd);
// The centre of the circle through three points; false when they lie in line.
bool circleThrough(DP a, DP b, DP c, DP* centre);
// Refits the arc starting at i through its start, `mid` and its (new) end, keeping its sense of
// travel through `mid`.
void refitArc(MPath& p, int i, DP mid);

// The carrier (infinite line or full circle) of a segment, and their crossings.
struct Carrier {
    bool circle = false;
    DP a{0, 0}, b{0, 0}; // line: two points
    DP c{0, 0};
    double r = 0;
};
Carrier carrierOf(const MPath& p, int i);
int carrierCrossings(const Carrier& u, const Carrier& v, DP out[2]);
// Crossings of the segments themselves (within their extents, arcs within their sweep).
int segmentCrossings(const MPath& p, int i, int j, DP out[2]);
// Whether a point lies within the sweep of arc segment i (angle test only).
bool onArcSweep(const MPath& p, int i, DP q);
// Distance from q to segment i and the nearest point.
double distToSeg(const MPath& p, int i, DP q, DP* nearest);

} // namespace ncpath

namespace ncpath {

// The points of an engine line (plunge, vertices and arcs, extract); empty for other geometry.
MPath geomToPath(PEGeom g);
// The tidying of an offset path for radius r: simplified, tiny segments dropped.
void tidyOffset(MPath& p, int32_t r);
// The clean-up passes on a working copy (nc_mill_clean.cpp).
void simplify(MPath& p);
void removeSmallLoops(MPath& p, double r);
// Arcs on the tool side with a radius under r + `arcMargin` are narrow. By default the margin is
// a rounding below r: an offset's own corner arcs (radius r, less what rounding their ends takes)
// stay. With a positive margin those within it of r collapse into the corner of their neighbours
// where the neighbours make one, and stay where they do not.
constexpr double kArcRoundingSlack = 2; // units an arc's radius may lose to rounded ends
void removeNarrow(MPath& p, double r, int closure, int side, double arcMargin = -kArcRoundingSlack);
// The tab carry-over of the compensation (nc_tab_cut.cpp): a TAB in `comp` for every TAB of
// `nominal`, found within d of it across the path (`defs`: the design's mill tab definitions).
void transferTabs(const MPath& nominal, MPath& comp, double d, const SList* defs);
// Inserts a TAB of definition `tab` at the point of the path nearest q (half tab size `half`
// snaps it to a vertex); the index of the new TAB, -1 when the path has no segment.
int insertTabAt(MPath& p, DP q, int32_t tab, double half);

} // namespace ncpath
