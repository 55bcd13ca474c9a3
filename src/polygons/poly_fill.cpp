// Polygon fills: scan lines crossed with the outline and voids of a polygon, the pieces inside
// becoming fill lines (hatch rows, vector solid) or carrying a grid of flashes.
#include "polygons/poly_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polygons/poly_shape.h"

namespace {

constexpr int32_t kBoxGrowth = 2;         // grids start this far outside the common box
constexpr int32_t kDefaultLineStep = 3175; // a D-code without a size
constexpr int32_t kVectorOverlap = 12700;  // vector fill lines overlap by 1 mil
constexpr int32_t kFarLeft = -715000000, kFarRight = 715000000;


using i128 = __int128;

int sign(int64_t v) { return (v > 0) - (v < 0); }

// a / b rounded half away from zero; b is not 0.
int64_t roundDiv(i128 a, i128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    const i128 q = a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
    return static_cast<int64_t>(q);
}

int32_t narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

struct Crossing {
    int64_t along; // position along the line (projection on its direction)
    GeomPoint at;
};

struct Line {
    GeomPoint p0;
    int64_t dx, dy;
    int64_t side(GeomPoint p) const { return dx * (int64_t{p.y} - p0.y) - dy * (int64_t{p.x} - p0.x); }
    int64_t along(GeomPoint p) const { return dx * (int64_t{p.x} - p0.x) + dy * (int64_t{p.y} - p0.y); }
};

// A walk along a ring's vertices, each step a vertex after the one before it with its side of the
// line; `emit` takes the crossings a step gives. Runs of vertices lying on the line are judged by
// the sides of the vertices before and after the run.
struct RingWalk {
    const PolyFillRing& ring;
    const Line& line;
    int previous; // the side of the last vertex off the line
    size_t runFirst = 0, runLength = 0;

    template <typename Emit>
    void step(size_t j, size_t i, int side, Emit&& emit)
    {
        if (side == 0) {
            if (runLength++ == 0)
                runFirst = i;
            return;
        }
        if (runLength == 0) {
            if (side != previous) {
                // A true crossing inside the edge j -> i: the exact point, rounded to the unit.
                const GeomPoint a = ring[j], b = ring[i];
                const int64_t va = line.side(a), vb = line.side(b);
                const i128 den = i128{va} - vb;
                const GeomPoint p{narrow(a.x + roundDiv(i128{int64_t{b.x} - a.x} * va, den)),
                                  narrow(a.y + roundDiv(i128{int64_t{b.y} - a.y} * va, den))};
                emit(p);
            }
        } else {
            const GeomPoint first = ring[runFirst], last = ring[j];
            if (runLength == 1) {
                if (side != previous)
                    emit(first); // passes through the vertex
            } else if (side == previous) {
                emit(first); // the ring turns back: the edge on the line is a piece of its own
                emit(last);
            } else {
                // Steps through along the edge: one crossing, at the far end.
                emit(line.along(first) > line.along(last) ? first : last);
            }
            runLength = 0;
        }
        previous = side;
    }
};

// The crossings of one ring, in the order of the walk from its first vertex off the line. Sides
// are exact.
void ringCrossings(const PolyFillRing& ring, const Line& line, std::vector<Crossing>* out)
{
    size_t n = ring.size();
    if (n >= 2 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        n--;
    if (n < 2)
        return;
    std::vector<int> side(n);
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        side[i] = sign(line.side(ring[i]));
        if (side[i] != 0 && start == n)
            start = i;
    }
    if (start == n)
        return; // the whole ring lies on the line: it encloses nothing there
    RingWalk walk{ring, line, side[start]};
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = (start + k) % n, j = (start + k - 1) % n;
        walk.step(j, i, side[i], [&](GeomPoint p) { out->push_back({line.along(p), p}); });
    }
}

// The Y size of the D-code's aperture; a default step for an undefined or empty one.
int32_t dcodeSizeY(Workspace* w, int32_t dcode)
{
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(dcode));
    const int32_t y = a ? a->GetSizeY() : 0;
    return y > 0 ? y : kDefaultLineStep;
}

// A fill line of two points with the row's D-code, on the polygon's layer.
// One polygon's fill. A polygon not yet in the design (an importer's) takes its fill unrecorded:
// inserting the polygon records all of it. One already in the design records each line and flash.
struct FillRun {
    Workspace* w;
    Item* polygon;
    bool record;
    int64_t made = 0;
    int64_t lines = 0; // scan lines counted beforehand for the meter
    int64_t done = 0;
    bool ownMeter = true; // inside another operation's meter only its Cancel is heeded
    int64_t maxItems = kPolyFillMaxItems; // fill lines and flashes at most
    int64_t maxScans = INT64_MAX;         // scan lines of all rows at most: a caller's bound alone
};

// Past a caller's bound on the scan lines, counted beforehand: refused before any line is scanned.
int scansWithin(const FillRun* run) { return run->lines > run->maxScans ? kPolyFillTooMany : kPolyFillDone; }

// The meter's texts: the step of a D-code grid, a hatch, a vector solid fill; the title of a grid.
constexpr int kMsgFill = 507;
constexpr int kMsgGridStep = 1, kMsgHatchStep = 2, kMsgSolidStep = 3, kMsgGridTitle = 4;

// Counts a scan line; every tenth one reports the share done, and a cancelled meter ends the fill.
int meterLine(FillRun* run, int message)
{
    if (++run->done % 10 != 0 || run->lines <= 0)
        return kPolyFillDone;
    if (!run->ownMeter)
        return Meter_Poll() ? kPolyFillDone : kPolyFillCancelled;
    const int percent = static_cast<int>(std::clamp<int64_t>(run->done * 100 / run->lines, 1, 100));
    return Meter_Update(Msg_GetText(kMsgFill, message), percent) ? kPolyFillDone : kPolyFillCancelled;
}

void appendFill(FillRun* run, Item* line)
{
    if (run->record)
        Item_AppendUndo(run->w, run->polygon->poly.fills, line);
    else
        Item_Append(run->polygon->poly.fills, line);
}

int addFillLine(FillRun* run, GeomPoint a, GeomPoint b, const DrawAttr& attr)
{
    if (++run->made > run->maxItems)
        return kPolyFillTooMany;
    SList* path = Node_NewList();
    if (!path || !Vtx_Append(path, a.x, a.y, 0) || !Vtx_Append(path, b.x, b.y, 0)) {
        if (path)
            Vtx_FreeList(path, 1);
        return kPolyFillNoMemory;
    }
    Item* line = Item_NewLine(path, &attr);
    if (!line)
        return kPolyFillNoMemory;
    appendFill(run, line);
    return kPolyFillDone;
}

// The rings of a polygon with their boxes, made once for all the scan lines of a fill: a ring
// whose box lies wholly on one side of a line has no crossing with it, which a plane of many
// small voids makes the common case.
struct RingSet {
    const std::vector<PolyFillRing>& rings;
    std::vector<Box> boxes;
    explicit RingSet(const std::vector<PolyFillRing>& r) : rings(r)
    {
        boxes.reserve(r.size());
        for (const PolyFillRing& ring : r) {
            Box b = kGeomEmptyBox;
            for (GeomPoint p : ring) {
                b.xmin = std::min(b.xmin, p.x), b.xmax = std::max(b.xmax, p.x);
                b.ymin = std::min(b.ymin, p.y), b.ymax = std::max(b.ymax, p.y);
            }
            boxes.push_back(b);
        }
    }
};

bool whollyOnOneSide(const Line& line, const Box& b)
{
    const int s = sign(line.side({b.xmin, b.ymin}));
    if (s == 0)
        return false;
    for (GeomPoint c : {GeomPoint{b.xmax, b.ymin}, GeomPoint{b.xmax, b.ymax}, GeomPoint{b.xmin, b.ymax}})
        if (sign(line.side(c)) != s)
            return false;
    return true;
}

// The pieces between crossings in their order along the line, pair by pair (even-odd), appended.
void spansOfCrossings(std::vector<Crossing>* crossings, std::vector<PolyFillSpan>* out)
{
    auto before = [](const Crossing& l, const Crossing& r) { return l.along < r.along; };
    if (crossings->size() <= 16) {
        // A line's few crossings sorted in place, as stably: the merge sort takes a buffer each time.
        for (size_t i = 1; i < crossings->size(); ++i)
            for (size_t j = i; j > 0 && before((*crossings)[j], (*crossings)[j - 1]); --j)
                std::swap((*crossings)[j], (*crossings)[j - 1]);
    } else {
        std::stable_sort(crossings->begin(), crossings->end(), before);
    }
    for (size_t i = 0; i + 1 < crossings->size(); i += 2) {
        const GeomPoint a = (*crossings)[i].at, b = (*crossings)[i + 1].at;
        if (a.x != b.x || a.y != b.y)
            out->push_back({a, b});
    }
}

void scanSpans(const RingSet& set, GeomPoint p0, GeomPoint p1, std::vector<PolyFillSpan>* out)
{
    out->clear();
    const Line line{p0, int64_t{p1.x} - p0.x, int64_t{p1.y} - p0.y};
    if (line.dx == 0 && line.dy == 0)
        return;
    std::vector<Crossing> crossings;
    for (size_t i = 0; i < set.rings.size(); ++i)
        if (!whollyOnOneSide(line, set.boxes[i]))
            ringCrossings(set.rings[i], line, &crossings);
    spansOfCrossings(&crossings, out);
}

// The crossings of one row of scan lines with the rings, line after line, found from the edges the
// line can meet. A hatch crosses every ring with each of its lines, up to a quarter of a million
// a row, and the walk of all the vertices of a ring for every line was most of a fill.
//
// The row's lines share their ends' x (flat lines, from x0 to x1) or their ends' y (steep lines,
// from y0 to y1), and both ends move on, never back, from line to line. A vertex whose x lies in
// [x0, x1] has then a side of the line that never grows from line to line (flat; steep: never
// falls, the y in [y0, y1]): its exact side is positive up to one line, zero up to another and
// negative after it (the other way round for steep rows), and those two lines are found by
// bisection with the same exact side a single line takes. An edge whose ends are on one side of
// a line (the same nonzero side) gives no crossing there, so a line needs only the edges that are
// not: each such edge's lines are one interval. The walk of a line goes along the chains of
// consecutive such edges, each begun at a vertex off the line, and gives the crossings the walk of
// the whole ring gives, in its order. A row the rules do not hold for, or with coordinates far
// enough apart for a 64-bit side to overflow, is scanned line by line.
class RowSweep {
public:
    RowSweep(const RingSet& set, const std::vector<PolyFillSpan>& lines) : set_(set), lines_(lines)
    {
        usable_ = rowIsMonotone();
        if (!usable_)
            return;
        rings_.resize(set.rings.size());
        for (size_t r = 0; r < set.rings.size(); ++r)
            prepare(set.rings[r], &rings_[r]);
        ringOrder_.reserve(rings_.size());
        for (size_t r = 0; r < rings_.size(); ++r)
            if (rings_[r].n > 0)
                ringOrder_.push_back(static_cast<uint32_t>(r));
        std::sort(ringOrder_.begin(), ringOrder_.end(), [&](uint32_t a, uint32_t b) {
            return std::make_pair(rings_[a].firstLine, a) < std::make_pair(rings_[b].firstLine, b);
        });
    }
    bool usable() const { return usable_; }

    // The spans of line k; k only goes up from one call to the next (lines may be passed over).
    void spans(size_t k, std::vector<PolyFillSpan>* out)
    {
        out->clear();
        const PolyFillSpan& l = lines_[k];
        const Line line{l.a, int64_t{l.b.x} - l.a.x, int64_t{l.b.y} - l.a.y};
        // The rings the line can meet, in their own order: a plane of many small voids meets few
        // of them on each line.
        while (nextRing_ < ringOrder_.size() && rings_[ringOrder_[nextRing_]].firstLine <= k) {
            const uint32_t r = ringOrder_[nextRing_++];
            liveRings_.insert(std::upper_bound(liveRings_.begin(), liveRings_.end(), r), r);
        }
        std::erase_if(liveRings_, [&](uint32_t r) { return rings_[r].lastLine <= k; });
        crossings_.clear();
        for (uint32_t r : liveRings_)
            ringCrossingsAt(set_.rings[r], &rings_[r], line, k, &crossings_);
        spansOfCrossings(&crossings_, out);
    }

private:
    struct Ring {
        size_t n = 0;
        std::vector<uint32_t> zeroFrom, negativeFrom; // a vertex's first line on the line, past it
        std::vector<uint32_t> order;                  // the edges by their first line
        size_t next = 0;                              // the next edge of `order` to open
        std::vector<uint32_t> open;                   // edges opened and not yet closed
        bool openSorted = true;                       // `open` in edge order (nothing opened since the sort)
        uint32_t firstLine = 0, lastLine = 0;         // the ring's lines: its edges' first, past its last
    };
    struct Emitted {
        size_t position; // along the whole ring's walk
        size_t sequence;
        Crossing crossing;
    };

    bool rowIsMonotone()
    {
        for (bool flat : {true, false}) {
            flat_ = flat;
            if (holds())
                return true;
        }
        return false;
    }
    // Whether the row's lines and the rings keep the rules, taking the lines as flat or steep, and
    // every side and position along a line of the row is exact in 64 bits.
    bool holds() const
    {
        if (lines_.empty())
            return false;
        const PolyFillSpan& first = lines_.front();
        if (flat_ ? first.a.x >= first.b.x : first.a.y >= first.b.y)
            return false;
        Box reach = kGeomEmptyBox; // the vertices and the lines' starts
        auto grow = [&](GeomPoint p) {
            reach.xmin = std::min(reach.xmin, p.x), reach.xmax = std::max(reach.xmax, p.x);
            reach.ymin = std::min(reach.ymin, p.y), reach.ymax = std::max(reach.ymax, p.y);
        };
        int64_t dxMost = 0, dyMost = 0;
        for (size_t k = 0; k < lines_.size(); ++k) {
            const PolyFillSpan& l = lines_[k];
            if (flat_ ? (l.a.x != first.a.x || l.b.x != first.b.x) : (l.a.y != first.a.y || l.b.y != first.b.y))
                return false;
            if (k > 0) {
                const PolyFillSpan& p = lines_[k - 1];
                if (flat_ ? (l.a.y < p.a.y || l.b.y < p.b.y) : (l.a.x < p.a.x || l.b.x < p.b.x))
                    return false;
            }
            dxMost = std::max(dxMost, std::abs(int64_t{l.b.x} - l.a.x));
            dyMost = std::max(dyMost, std::abs(int64_t{l.b.y} - l.a.y));
            grow(l.a);
        }
        for (const PolyFillRing& ring : set_.rings)
            for (GeomPoint p : ring) {
                if (flat_ ? (p.x < first.a.x || p.x > first.b.x) : (p.y < first.a.y || p.y > first.b.y))
                    return false;
                grow(p);
            }
        const i128 rx = i128{reach.xmax} - reach.xmin, ry = i128{reach.ymax} - reach.ymin;
        const i128 most = std::max(dxMost * ry + dyMost * rx, dxMost * rx + dyMost * ry);
        return most <= INT64_MAX;
    }

    // The side of line k, turned for steep rows so that it never grows with k.
    int64_t falling(size_t k, GeomPoint p) const
    {
        const PolyFillSpan& l = lines_[k];
        const Line line{l.a, int64_t{l.b.x} - l.a.x, int64_t{l.b.y} - l.a.y};
        return flat_ ? line.side(p) : -line.side(p);
    }
    // The first line whose falling side of p is at most (strict: below) zero; the count for none.
    uint32_t firstLine(GeomPoint p, bool strict) const
    {
        size_t lo = 0, hi = lines_.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const int64_t v = falling(mid, p);
            if (strict ? v < 0 : v <= 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        return static_cast<uint32_t>(lo);
    }
    int sideAt(const Ring& g, size_t v, size_t k) const
    {
        const int s = k < g.zeroFrom[v] ? 1 : k < g.negativeFrom[v] ? 0 : -1;
        return flat_ ? s : -s;
    }

    void prepare(const PolyFillRing& ring, Ring* g) const
    {
        size_t n = ring.size();
        if (n >= 2 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
            n--;
        g->n = n < 2 ? 0 : n;
        if (g->n == 0)
            return;
        g->zeroFrom.resize(n);
        g->negativeFrom.resize(n);
        for (size_t v = 0; v < n; ++v) {
            g->zeroFrom[v] = firstLine(ring[v], false);
            g->negativeFrom[v] = firstLine(ring[v], true);
        }
        g->order.resize(n);
        for (size_t e = 0; e < n; ++e)
            g->order[e] = static_cast<uint32_t>(e);
        std::sort(g->order.begin(), g->order.end(),
                  [&](uint32_t a, uint32_t b) { return std::make_pair(opens(*g, a), a) < std::make_pair(opens(*g, b), b); });
        g->firstLine = *std::min_element(g->zeroFrom.begin(), g->zeroFrom.end());
        g->lastLine = *std::max_element(g->negativeFrom.begin(), g->negativeFrom.end());
    }
    // An edge's lines with its ends not on one side: from the first line either end reaches, up to
    // the line both ends have passed.
    static uint32_t opens(const Ring& g, size_t e) { return std::min(g.zeroFrom[e], g.zeroFrom[(e + 1) % g.n]); }
    static uint32_t closes(const Ring& g, size_t e)
    {
        return std::max(g.negativeFrom[e], g.negativeFrom[(e + 1) % g.n]);
    }

    void ringCrossingsAt(const PolyFillRing& ring, Ring* g, const Line& line, size_t k, std::vector<Crossing>* out)
    {
        if (g->n == 0)
            return;
        const size_t n = g->n;
        while (g->next < n && opens(*g, g->order[g->next]) <= k) {
            g->open.push_back(g->order[g->next++]);
            g->openSorted = false;
        }
        std::erase_if(g->open, [&](uint32_t e) { return closes(*g, e) <= k; });
        if (g->open.empty())
            return;
        if (g->open.size() == n) {
            ringCrossings(ring, line, out); // every edge meets the line: the whole ring's walk
            return;
        }
        // The erasure keeps the order: the edges are sorted again only after some were opened (a
        // row of many lines over edges that span most of them sorted the same edges at each line).
        if (!g->openSorted) {
            std::sort(g->open.begin(), g->open.end());
            g->openSorted = true;
        }
        size_t start = 0;
        while (start < n && sideAt(*g, start, k) == 0)
            ++start;
        emitted_.clear();
        // A chain begins at an open edge whose edge before is not open.
        const size_t count = g->open.size();
        for (size_t c = 0; c < count; ++c) {
            const size_t e = g->open[c];
            const size_t before = (e + n - 1) % n;
            const size_t at = c > 0 ? c - 1 : count - 1;
            if (g->open[at] == before)
                continue;
            walkChain(ring, *g, line, k, c, start);
        }
        // The chains are walked in edge order, so the crossings come mostly in the walk's order
        // already (out of it only where a chain passes the walk's start): sorted only when not.
        const auto walkOrder = [](const Emitted& a, const Emitted& b) {
            return a.position != b.position ? a.position < b.position : a.sequence < b.sequence;
        };
        if (!std::is_sorted(emitted_.begin(), emitted_.end(), walkOrder))
            std::sort(emitted_.begin(), emitted_.end(), walkOrder);
        for (const Emitted& m : emitted_)
            out->push_back(m.crossing);
    }

    // The walk along the chain of open edges from open[c]: the steps of the whole ring's walk
    // (ringCrossings) over the chain's vertices after its first, which lies off the line. Each
    // crossing keeps its place in the whole ring's walk from `start`.
    void walkChain(const PolyFillRing& ring, const Ring& g, const Line& line, size_t k, size_t c, size_t start)
    {
        const size_t n = g.n, count = g.open.size();
        RingWalk walk{ring, line, sideAt(g, g.open[c], k)};
        for (size_t step = 0; step < count; ++step) {
            const size_t e = g.open[(c + step) % count];
            if (step > 0 && e != (g.open[(c + step - 1) % count] + 1) % n)
                break; // the chain ends
            const size_t i = (e + 1) % n;
            const size_t position = (i + n - start) % n;
            walk.step(e, i, sideAt(g, i, k), [&](GeomPoint p) {
                emitted_.push_back({position == 0 ? n : position, emitted_.size(), {line.along(p), p}});
            });
        }
    }

    const RingSet& set_;
    const std::vector<PolyFillSpan>& lines_;
    bool usable_ = false;
    bool flat_ = false;
    std::vector<Ring> rings_;
    std::vector<Emitted> emitted_;
    std::vector<Crossing> crossings_;
    std::vector<uint32_t> ringOrder_; // the rings of vertices by their first line
    size_t nextRing_ = 0;             // the next ring of ringOrder_ to take up
    std::vector<uint32_t> liveRings_; // rings taken up and not yet passed, by index
};


// The spans of a row's lines in turn: swept from edge to edge where the row keeps the sweep's
// rules, scanned line by line where it does not. The fill and PolyFill_RowSpans both go through it.
class RowSpans {
public:
    RowSpans(const RingSet& set, const std::vector<PolyFillSpan>& lines) : set_(set), lines_(lines), sweep_(set, lines)
    {
    }
    bool swept() const { return sweep_.usable(); }
    // The spans of line k; k only goes up from one call to the next.
    void spans(size_t k, std::vector<PolyFillSpan>* out)
    {
        if (sweep_.usable())
            sweep_.spans(k, out);
        else
            scanSpans(set_, lines_[k].a, lines_[k].b, out);
    }

private:
    const RingSet& set_;
    const std::vector<PolyFillSpan>& lines_;
    RowSweep sweep_;
};

// Every piece of the scan line inside the polygon becomes a fill line.
int linesOf(FillRun* run, const std::vector<PolyFillSpan>& spans, int32_t dcode)
{
    if (spans.empty())
        return kPolyFillDone;
    const DrawAttr attr{run->polygon->layer, ApBase_DcodeNumberToIndex(dcode), run->polygon->fill, -1};
    for (const PolyFillSpan& s : spans)
        if (int r = addFillLine(run, s.a, s.b, attr))
            return r;
    return kPolyFillDone;
}

int linesAlong(FillRun* run, const RingSet& rings, const PolyFillSpan& scan, int32_t dcode)
{
    std::vector<PolyFillSpan> spans;
    scanSpans(rings, scan.a, scan.b, &spans);
    return linesOf(run, spans, dcode);
}

Box commonBox(SList* items)
{
    Box box = kGeomEmptyBox;
    for (Item* it = Item_First(items); it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon)
            continue;
        box.xmin = std::min(box.xmin, it->box.xmin);
        box.ymin = std::min(box.ymin, it->box.ymin);
        box.xmax = std::max(box.xmax, it->box.xmax);
        box.ymax = std::max(box.ymax, it->box.ymax);
    }
    if (box.xmin > box.xmax)
        return box;
    return {.xmin = narrow(int64_t{box.xmin} - kBoxGrowth), .ymax = narrow(int64_t{box.ymax} + kBoxGrowth),
            .xmax = narrow(int64_t{box.xmax} + kBoxGrowth), .ymin = narrow(int64_t{box.ymin} - kBoxGrowth)};
}

// Angles into 0..179 as the rows take them: -30 draws at 150, 360 at 180 and so flat.
int32_t rowAngle(int32_t a)
{
    int64_t v = a;
    if (v < 0)
        v = 359 - ((359 - v) % 360);
    else if (v > 360)
        v = ((v - 1) % 360) + 1;
    if (v > 179)
        v -= 180;
    if (v > 179)
        v -= 180;
    return static_cast<int32_t>(v);
}

} // namespace

void PolyFill_ScanSpans(const std::vector<PolyFillRing>& rings, GeomPoint p0, GeomPoint p1,
                        std::vector<PolyFillSpan>* out)
{
    scanSpans(RingSet(rings), p0, p1, out);
}

bool PolyFill_RowSpans(const std::vector<PolyFillRing>& rings, const std::vector<PolyFillSpan>& lines,
                       std::vector<std::vector<PolyFillSpan>>* out)
{
    const RingSet set(rings);
    RowSpans row(set, lines);
    out->assign(lines.size(), {});
    for (size_t k = 0; k < lines.size(); ++k)
        row.spans(k, &(*out)[k]);
    return row.swept();
}

int PolyFill_HatchLines(const Box& box, int32_t angle, int32_t step, bool useOrigin, int32_t ox, int32_t oy,
                        std::vector<PolyFillSpan>* lines)
{
    lines->clear();
    if (box.xmin > box.xmax || box.ymin > box.ymax)
        return kPolyFillDone;
    const int32_t a = rowAngle(angle);
    const double s = std::max(step, 1);
    double x0 = box.xmin, y0 = box.ymin;
    if (useOrigin) {
        x0 = double(box.xmin) + ox - s;
        y0 = double(box.ymin) + oy - s;
    }
    const double xmax = box.xmax, ymax = box.ymax;
    const bool flat = a < 46 || a > 134;
    // The lines' other end relative to the first: along y for flat lines, along x for steep ones.
    double rise = 0;
    if (flat) {
        if (a != 0)
            rise = std::tan(a * M_PI / 180.0) * (xmax - x0);
    } else if (a != 90) {
        rise = (ymax - y0) * std::cos(a * M_PI / 180.0) / std::sin(a * M_PI / 180.0);
    }
    double first = flat ? y0 : x0;
    const double limit = flat ? ymax : xmax;
    if (rise > 0)
        first -= std::ceil(rise / s) * s; // the far end starts at or below (left of) the corner
    // Lines follow one step apart until both ends have reached the far side of the box.
    const double lowest = std::min(first, first + rise);
    if ((limit - lowest) / s + 1 > double(kPolyFillMaxLines))
        return kPolyFillTooMany;
    for (double v = first; v < limit || v + rise < limit; v += s) {
        const int32_t near = narrow(std::llround(v)), far = narrow(std::llround(v + rise));
        if (flat)
            lines->push_back({{narrow(std::llround(x0)), near}, {box.xmax, far}});
        else
            lines->push_back({{near, narrow(std::llround(y0))}, {far, box.ymax}});
    }
    return kPolyFillDone;
}

std::vector<PolyFillRing> PolyFill_RingsOf(const Item* polygon)
{
    std::vector<PolyFillRing> rings;
    auto add = [&](const SList* outline) {
        PolyFillRing ring;
        for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
            ring.push_back(Vtx_GetPoint(v));
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
    };
    add(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        if (Item_GetKind(v) == kItemPolygon)
            add(v->poly.outline);
    return rings;
}

namespace {

int border(FillRun* run, const PolyFillParams& block)
{
    Item* polygon = run->polygon;
    const int32_t dcode = block.word[2];
    if (dcode == 0)
        return kPolyFillDone;
    const DrawAttr attr{polygon->layer, ApBase_DcodeNumberToIndex(dcode), polygon->fill, -1};
    auto border = [&](const SList* outline) {
        SList* path = Node_NewList();
        for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
            const GeomPoint p = Vtx_GetPoint(v);
            Vtx_Append(path, p.x, p.y, 0);
        }
        if (Item* line = Item_NewLine(path, &attr))
            appendFill(run, line);
    };
    border(polygon->poly.outline);
    for (const Item* v = Item_First(polygon->poly.voids); v; v = v->next)
        border(v->poly.outline);
    return kPolyFillDone;
}

int vectorSolid(FillRun* run, const PolyFillParams& block)
{
    Item* polygon = run->polygon;
    const int32_t dcode = block.word[2];
    int32_t step = dcodeSizeY(run->w, dcode);
    if (step > kVectorOverlap)
        step -= kVectorOverlap;
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(polygon);
    const RingSet rings(ringList);
    const Box& b = polygon->box;
    if ((int64_t{b.ymax} - b.ymin) / step > kPolyFillMaxLines)
        return kPolyFillTooMany;
    run->lines = (int64_t{b.ymax} - b.ymin + step - 1) / step;
    if (int r = scansWithin(run))
        return r;
    for (int64_t y = b.ymin; y < b.ymax; y += step) {
        if (int r = linesAlong(run, rings, {{kFarLeft, narrow(y)}, {kFarRight, narrow(y)}}, dcode))
            return r;
        if (int r = meterLine(run, kMsgSolidStep))
            return r;
    }
    return kPolyFillDone;
}

int hatch(FillRun* run, const PolyFillParams& block, const Box& box)
{
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(run->polygon);
    const RingSet rings(ringList);
    const bool origin = (block.word[5] & 8) != 0;
    std::vector<PolyFillSpan> lines[3];
    for (int row = 0; row < 3; ++row) {
        if (block.word[6 + row] == 0)
            continue;
        if (int r = PolyFill_HatchLines(box, block.word[9 + row], block.word[15 + row], origin, block.word[20],
                                        block.word[21], &lines[row]))
            return r;
        run->lines += static_cast<int64_t>(lines[row].size());
    }
    if (int r = scansWithin(run))
        return r;
    std::vector<PolyFillSpan> spans;
    for (int row = 0; row < 3; ++row) {
        RowSpans rowSpans(rings, lines[row]);
        for (size_t k = 0; k < lines[row].size(); ++k) {
            rowSpans.spans(k, &spans);
            if (int r = linesOf(run, spans, block.word[6 + row]))
                return r;
            if (int r = meterLine(run, kMsgHatchStep))
                return r;
        }
    }
    return kPolyFillDone;
}

int dcodeGrid(FillRun* run, const PolyFillParams& block, const Box& box)
{
    Item* polygon = run->polygon;
    const int32_t ystep = block.word[17];
    if (ystep <= 0)
        return kPolyFillZeroStep;
    const bool origin = (block.word[5] & 8) != 0;
    int64_t y = box.ymin;
    if (origin && block.word[21] > 0)
        y = int64_t{box.ymin} + block.word[21] - ystep;
    if ((int64_t{box.ymax} - y) / ystep > kPolyFillMaxLines)
        return kPolyFillTooMany;
    run->lines = y < box.ymax ? (int64_t{box.ymax} - y + ystep - 1) / ystep : 0;
    if (int r = scansWithin(run))
        return r;
    const std::vector<PolyFillRing> ringList = PolyFill_RingsOf(polygon);
    const RingSet rings(ringList);
    // The rows' scan lines are swept as one row of lines, as a hatch's: a fine grid crossed every
    // vertex of every ring at each of its rows.
    std::vector<PolyFillSpan> scans;
    scans.reserve(static_cast<size_t>(run->lines));
    for (int64_t v = y; v < box.ymax; v += ystep)
        scans.push_back({{box.xmin, narrow(v)}, {box.xmax, narrow(v)}});
    RowSpans rowSpans(rings, scans);
    std::vector<PolyFillSpan> spans;
    for (int row = 0, k = 0; y < box.ymax; y += ystep, row ^= 1, ++k) {
        // A skipped row still counts for the meter.
        if (int r = meterLine(run, kMsgGridStep))
            return r;
        const int32_t dcode = block.word[6 + row];
        if (dcode == 0)
            continue;
        const int32_t xstep = block.word[15 + row];
        if (xstep <= 0)
            return kPolyFillZeroStep;
        int64_t x0 = box.xmin;
        if (origin && block.word[20] >= 1)
            x0 = int64_t{box.xmin} + block.word[20] - xstep;
        int64_t c = x0 + block.word[12 + row];
        const int32_t index = ApBase_DcodeNumberToIndex(dcode);
        rowSpans.spans(static_cast<size_t>(k), &spans);
        for (const PolyFillSpan& s : spans) {
            const int64_t left = std::min(s.a.x, s.b.x), right = std::max(s.a.x, s.b.x);
            if (c < left)
                c += (left - c + xstep - 1) / xstep * xstep;
            if (c >= right)
                continue;
            // The span's flashes at once, up to the polygon's bound: those within it are made,
            // as one by one, and the fill then ends refused.
            const int64_t want = (right - c + xstep - 1) / xstep;
            const int64_t count = std::min(want, std::max<int64_t>(run->maxItems - run->made, 0));
            if (run->record) {
                for (int64_t i = 0; i < count; ++i)
                    if (!Node_CreateBare(run->w, polygon->poly.nodes, narrow(c + i * xstep), narrow(y), polygon->layer,
                                         index))
                        return kPolyFillNoMemory;
            } else if (!Node_AddBareRow(polygon->poly.nodes, narrow(c), xstep, count, narrow(y), polygon->layer,
                                        index)) {
                return kPolyFillNoMemory;
            }
            run->made += count;
            if (count < want)
                return kPolyFillTooMany;
            c += want * xstep;
        }
    }
    return kPolyFillDone;
}

int fillList(Workspace* w, SList* items, const PolyFillParams& block, bool record,
             int64_t maxItems = kPolyFillMaxItems, int64_t maxScans = INT64_MAX)
{
    const Box box = commonBox(items);
    const int32_t pattern = block.word[0], method = block.word[4];
    for (Item* polygon = Item_First(items); polygon; polygon = polygon->next) {
        if (Item_GetKind(polygon) != kItemPolygon)
            continue;
        // The block's layer (made when missing); -1, the active layer, leaves the polygon where it is.
        if (w && w->layers && block.word[1] >= 0)
            if (Layer* layer = Layer_GetOrCreate(w->layers, block.word[1]); layer && layer != polygon->layer)
                Item_SetLayerDeep(polygon, layer);
        const bool stroked = method != 1 && block.word[2] != 0;
        polygon->aperture = stroked ? ApBase_DcodeNumberToIndex(block.word[2]) : -1;
        polygon->width = stroked ? -1 : 0;
        if (!polygon->poly.params && !PolyParams_CloneFillParams(&polygon->poly.params, &block))
            return kPolyFillNoMemory;
        *polygon->poly.params = block;
        polygon->poly.params->word[kPwEffBorder] = 0;
        polygon->poly.polyType = method == 1 ? kPolyPlain : kPolyFilled;
        FillRun run{w, polygon, record};
        run.maxItems = maxItems;
        run.maxScans = maxScans;
        int result = kPolyFillDone;
        if (method == 2 && pattern >= 0 && pattern <= 2) {
            // An importer's or editor's meter already open stays theirs: neither retitled nor closed.
            static constexpr int kTitles[3] = {kMsgSolidStep, kMsgHatchStep, kMsgGridTitle};
            run.ownMeter = !Meter_IsOpen();
            if (run.ownMeter)
                Meter_Update(Msg_GetText(kMsgFill, kTitles[pattern]), 0);
            if (pattern == 0)
                result = vectorSolid(&run, block);
            else if (pattern == 1)
                result = hatch(&run, block, box);
            else
                result = dcodeGrid(&run, block, box);
            if (run.ownMeter)
                Meter_Update(nullptr, -1);
        }
        if (result == kPolyFillDone && method != 1 && !(block.word[5] & 2) && pattern != 2)
            border(&run, block);
        if (result != kPolyFillDone)
            return result;
        // An import's fill goes into the design as the open of its save reads it: the open cleans
        // each fill ring, and a border round an outline of no area (a spike back along an edge)
        // cleaned to nothing there, so the fill was saved and lost on the next open. An edit's
        // fill lines are journalled and stay as made.
        if (!record)
            PolyShape_CleanItem(w, polygon);
    }
    return kPolyFillDone;
}

} // namespace

int PolyFill_ApplyToList(Workspace* w, SList* items, const PolyFillParams& block)
{
    return fillList(w, items, block, true);
}

int PolyFill_ApplyForImport(Workspace* w, SList* items, const PolyFillParams& block)
{
    return fillList(w, items, block, false);
}

int PolyFill_ApplyForImportWithin(Workspace* w, SList* items, const PolyFillParams& block, int64_t maxItems,
                                  int64_t maxScans)
{
    return fillList(w, items, block, false, maxItems > 0 ? std::min(maxItems, kPolyFillMaxItems) : kPolyFillMaxItems,
                    maxScans > 0 ? maxScans : INT64_MAX);
}

int PolyFill_Border(Workspace* w, Item* polygon, const PolyFillParams& block)
{
    FillRun run{w, polygon, true};
    return border(&run, block);
}

int PolyFill_VectorSolid(Workspace* w, Item* polygon, const PolyFillParams& block)
{
    FillRun run{w, polygon, true};
    return vectorSolid(&run, block);
}

int PolyFill_Hatch(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box)
{
    FillRun run{w, polygon, true};
    return hatch(&run, block, box);
}

int PolyFill_DcodeGrid(Workspace* w, Item* polygon, const PolyFillParams& block, const Box& box)
{
    FillRun run{w, polygon, true};
    return dcodeGrid(&run, block, box);
}

void PolyFill_RegisterServices()
{
    Model_Services().fillPolygonList = [](Workspace* w, SList* items, const PolyFillParams* params) {
        if (params)
            PolyFill_ApplyForImport(w, items, *params);
    };
}
