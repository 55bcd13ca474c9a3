// The enclosed area of an outline that reaches its holes through cut-ins, found without a
// boolean. CAD tools write a zone with holes as one closed outline: from a point of the outer
// boundary a cut runs to a hole, around it and back along the same cut. The winding of such an
// outline is that of its loops alone (each cut is run both ways and adds nothing), so when the
// loops left after taking the cuts out are simple, meet nowhere (or only touch, a corner of one on
// an edge of another), and are one outer loop with holes of the opposite sense inside it and
// apart from one another, the area is that outer loop less its holes. Anything else is left to
// the general union.
//
// Terms
//   cut      a pair of edges a -> b and b -> a of the outline (exactly the same points)
//   loop     a closed run of the outline between cuts, after they are taken out
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/kyvexpe/internal/kyvexpe_clip.h"

namespace kpe {
namespace {

// At least n elements of v: room once grown is kept and not written over, for tables whose every
// entry read is written first.
template <class T>
T* roomFor(std::vector<T>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
    return v.data();
}

// Sign of the turn a -> b -> c, exact for any 64-bit points of the coordinate range.
int turn(const CPt& a, const CPt& b, const CPt& c)
{
    const __int128 v = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool within(const CPt& a, const CPt& b, const CPt& p)
{
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// The closed segments ab and cd share a point.
bool segmentsMeet(const CPt& a, const CPt& b, const CPt& c, const CPt& d)
{
    // c and d strictly on one side of ab's line (or a and b of cd's): apart, with no more turns.
    const int t1 = turn(a, b, c), t2 = turn(a, b, d);
    if (t1 * t2 > 0)
        return false;
    const int t3 = turn(c, d, a), t4 = turn(c, d, b);
    if (t3 * t4 > 0)
        return false;
    if (t1 * t2 < 0 && t3 * t4 < 0)
        return true;
    return (t1 == 0 && within(a, b, c)) || (t2 == 0 && within(a, b, d)) || (t3 == 0 && within(c, d, a)) ||
           (t4 == 0 && within(c, d, b));
}

// The vertices at one point of the path as rings: same[k] is the next vertex at vertex k's
// point, k itself when it is alone there (same holds that already). Found by hashing the points
// into slots, a table of a power of two at least twice their count (open addressing), with no
// sort. The vertices that are not alone go into shared, in no order.
void verticesAtOnePoint(const CPath& path, uint32_t* same, uint32_t* slots, size_t size, std::vector<uint32_t>& shared)
{
    const size_t n = path.size();
    std::fill(slots, slots + size, UINT32_MAX);
    for (size_t k = 0; k < n; ++k) {
        const uint64_t h = (static_cast<uint64_t>(path[k].X) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<uint64_t>(path[k].Y) * 0xC2B2AE3D27D4EB4Full);
        for (size_t at = (h >> 32) & (size - 1);; at = (at + 1) & (size - 1)) {
            if (slots[at] == UINT32_MAX) {
                slots[at] = static_cast<uint32_t>(k);
                break;
            }
            const uint32_t first = slots[at];
            if (path[first] == path[k]) {
                if (same[first] == first)
                    shared.push_back(first);
                shared.push_back(static_cast<uint32_t>(k));
                same[k] = same[first];
                same[first] = static_cast<uint32_t>(k);
                break;
            }
        }
    }
}

// The tables loopsWithoutCuts takes, kept from call to call.
struct CutRoom {
    std::vector<uint32_t> links;  // same, next, prev, partner (n each) and the hash table
    std::vector<uint32_t> shared; // the vertices at a point the path passes more than once
    std::vector<uint32_t> gone;   // the cuts' vertices, then n
    std::vector<uint32_t> stretches;
    std::vector<uint8_t> taken;
};

// The outline's loops with its cuts taken out: vertex k's successor and predecessor are relinked
// around each cut. False when an edge is run twice the same way, a cut doubles straight back on
// itself, or a cut joins two loops instead of parting one (no outline a CAD tool writes).
bool loopsWithoutCuts(const CPath& path, std::vector<CPath>& loops, CutRoom& room)
{
    const size_t n = path.size();
    if (n == 0)
        return false;
    // An edge of no length is looked for first, before the points are hashed; the links are
    // then plain counts, made in loops of their own.
    for (size_t k = 0; k + 1 < n; ++k)
        if (path[k] == path[k + 1])
            return false;
    if (path[n - 1] == path[0])
        return false;
    // The links and the hash table in one block, each vertex's entries set in one pass. A cut's
    // ends are points the outline passes twice: only edges from such points can pair, and only
    // those vertices are visited again.
    size_t slots = 16;
    while (slots < 2 * n)
        slots *= 2;
    uint32_t *const same = roomFor(room.links, 4 * n + slots), *const next = same + n, *const prev = next + n,
                    *const partner = prev + n;
    for (size_t k = 0; k < n; ++k) {
        same[k] = static_cast<uint32_t>(k);
        next[k] = static_cast<uint32_t>(k + 1);
        prev[k] = static_cast<uint32_t>(k - 1);
        partner[k] = UINT32_MAX;
    }
    next[n - 1] = 0;
    prev[0] = static_cast<uint32_t>(n - 1);
    std::vector<uint32_t>& shared = room.shared;
    shared.clear();
    verticesAtOnePoint(path, same, partner + n, slots, shared);
    std::sort(shared.begin(), shared.end());
    for (const uint32_t i : shared) {
        const uint32_t b = next[i];
        if (partner[i] != UINT32_MAX || same[b] == b)
            continue;
        // Edge i runs a -> b; its partner is an edge from another vertex at b back to a.
        for (uint32_t j = same[b]; j != b; j = same[j]) {
            if (!(path[j + 1 == n ? 0 : j + 1] == path[i]))
                continue;
            if (partner[i] != UINT32_MAX || partner[j] != UINT32_MAX)
                return false; // a stretch run more than twice
            partner[i] = j;
            partner[j] = i;
        }
    }
    std::vector<uint32_t>& gone = room.gone;
    gone.clear();
    for (const uint32_t i : shared) {
        const uint32_t j = partner[i];
        if (j == UINT32_MAX || j < i)
            continue;
        if (next[i] == j || next[j] == i)
            return false;
        // Edge i runs a -> b (i to next[i]), edge j runs b -> a (j to next[j]): vertex i gives way
        // to next[j] (both a), vertex j to next[i] (both b).
        const uint32_t ni = next[i], nj = next[j], pi = prev[i], pj = prev[j];
        next[pi] = nj;
        prev[nj] = pi;
        next[pj] = ni;
        prev[ni] = pj;
        gone.push_back(i);
        gone.push_back(j);
    }
    const size_t cuts = gone.size() / 2;
    if (cuts == 0)
        return false;
    // A vertex keeps its successor unless that one is gone, and a vertex whose successor went is
    // linked to one whose predecessor went: the vertices left lie in stretches between the gone
    // ones (the last ending at the path's end), each walked whole in the order of the path, and a
    // loop is the stretches it comes to from its first, each copied at once.
    std::sort(gone.begin(), gone.end());
    gone.push_back(static_cast<uint32_t>(n));
    std::vector<uint8_t>& taken = room.taken;
    taken.assign(gone.size(), 0);
    std::vector<uint32_t>& stretches = room.stretches;
    auto stretchAt = [&gone](uint32_t v) {
        return size_t(std::upper_bound(gone.begin(), gone.end(), v) - gone.begin());
    };
    auto stretchStart = [&gone](size_t t) { return t == 0 ? uint32_t(0) : gone[t - 1] + 1; };
    loops.reserve(cuts + 1);
    for (size_t t = 0; t < gone.size(); ++t) {
        if (taken[t] || stretchStart(t) == gone[t])
            continue;
        stretches.clear();
        size_t size = 0;
        for (size_t u = t; !taken[u]; u = stretchAt(next[gone[u] - 1])) {
            taken[u] = 1;
            stretches.push_back(uint32_t(u));
            size += gone[u] - stretchStart(u);
        }
        CPath& loop = loops.emplace_back();
        loop.reserve(size);
        for (const uint32_t u : stretches)
            loop.insert(loop.end(), path.begin() + ptrdiff_t(stretchStart(u)), path.begin() + ptrdiff_t(gone[u]));
    }
    return loops.size() == cuts + 1;
}

// q goes between p and r: it repeats one of them or lies on the line through them.
bool removable(const CPt& p, const CPt& q, const CPt& r)
{
    return q == p || q == r || turn(p, q, r) == 0;
}

} // namespace

// The points kept are moved down in place: the one written is never ahead of the one read. The
// first and last points are kept aside, each the other's neighbour across the loop's closing.
// A walk that dropped points is followed by another only when one of the points kept may go:
// a point whose neighbours the walk did not change was tested against them already, so only the
// first and last points and those whose next point went are tested again.
bool dropCollinear(CPath& loop)
{
    bool changed = true;
    while (changed && loop.size() >= 3) {
        changed = false;
        const size_t n = loop.size();
        const CPt first = loop[0], last = loop[n - 1];
        size_t kept = 0;
        bool gap = false, again = false;
        for (size_t k = 0; k < n; ++k) {
            const CPt p = kept == 0 ? (k == 0 ? last : loop[k - 1]) : loop[kept - 1];
            const CPt q = loop[k];
            const CPt r = k + 1 == n ? first : loop[k + 1];
            if (removable(p, q, r)) {
                changed = gap = true;
                continue;
            }
            if (gap && kept >= 2 && removable(loop[kept - 2], loop[kept - 1], q))
                again = true;
            gap = false;
            loop[kept++] = q;
        }
        loop.resize(kept);
        if (changed && kept >= 3 && !again)
            changed = removable(loop[kept - 1], loop[0], loop[1]) || removable(loop[kept - 2], loop[kept - 1], loop[0]);
    }
    return loop.size() >= 3;
}

namespace {

// The boxes of the edges on a uniform grid, each listed in every cell it reaches: cells about as
// large as a typical edge (a power of two, so that a cell is found by a shift, not a division),
// made coarser while the lists would outgrow a few times the edges.
struct EdgeGrid {
    int64_t x0 = 0, y0 = 0, nx = 1, ny = 1;
    int shift = 0; // a cell's side is 1 << shift
    std::vector<uint32_t> start, items;
    // For each entry, whether its box starts in the entry's column (1) and in its row (2).
    std::vector<uint8_t> leads;

    // The columns and rows a box reaches (c0, r0 is the cell of its lower left corner).
    struct Span {
        uint32_t c0, c1, r0, r1;
    };

    uint64_t cellOf(int64_t v, int64_t origin) const { return uint64_t(v - origin) >> shift; }

    Span spanOf(const Box64& b) const
    {
        return {uint32_t(cellOf(b.x0, x0)), uint32_t(cellOf(b.x1, x0)), uint32_t(cellOf(b.y0, y0)),
                uint32_t(cellOf(b.y1, y0))};
    }

    template <class F>
    void eachCell(const Span& s, F&& visit) const
    {
        if (s.c0 == s.c1 && s.r0 == s.r1) { // most edges lie in one cell
            visit(size_t(s.r0) * size_t(nx) + s.c0);
            return;
        }
        for (size_t y = s.r0; y <= s.r1; ++y)
            for (size_t x = s.c0; x <= s.c1; ++x)
                visit(y * size_t(nx) + x);
    }

    // Laid out anew over the boxes, in the room of the last layout.
    void build(const std::vector<Box64>& boxes)
    {
        const size_t n = boxes.size();
        shift = 0;
        // The cells' side is the least power of two from the median of the boxes' sizes: the
        // median of those powers' exponents, counted by exponent in the same pass as the boxes'
        // extent.
        Box64 all = boxes[0];
        uint32_t byWidth[65] = {};
        for (const Box64& b : boxes) {
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
            ++byWidth[std::bit_width(uint64_t(std::max(b.x1 - b.x0, b.y1 - b.y0)))];
        }
        x0 = all.x0;
        y0 = all.y0;
        nx = ny = 1;
        for (size_t below = 0;; ++shift) {
            below += byWidth[shift];
            if (below > n / 2)
                break;
        }
        // The entries of each cell are counted while the grid is tried (start[c] its end once
        // summed); a grid whose lists would outgrow the limit is made coarser.
        const uint64_t cellLimit = 4 * uint64_t(n) + 64, entryLimit = 8 * uint64_t(n) + 1024;
        for (; shift < 63; ++shift) {
            const uint64_t cx = cellOf(all.x1, x0) + 1, cy = cellOf(all.y1, y0) + 1;
            if (static_cast<unsigned __int128>(cx) * cy > cellLimit)
                continue;
            nx = int64_t(cx);
            ny = int64_t(cy);
            start.assign(size_t(nx * ny) + 1, 0);
            uint64_t entries = 0;
            for (size_t i = 0; i < n && entries <= entryLimit; ++i)
                eachCell(spanOf(boxes[i]), [&](size_t c) {
                    ++start[c];
                    ++entries;
                });
            if (entries <= entryLimit) // at one cell the entries are the boxes
                break;
        }
        // Filled in from the last box down, each cell's end moving down to its beginning, so that
        // every cell lists its boxes in order.
        const size_t cells = size_t(nx * ny);
        for (size_t c = 1; c < cells; ++c)
            start[c] += start[c - 1];
        start[cells] = start[cells - 1];
        roomFor(items, start[cells]);
        roomFor(leads, start[cells]);
        for (size_t i = n; i-- > 0;) {
            const Span s = spanOf(boxes[i]);
            for (size_t y = s.r0; y <= s.r1; ++y)
                for (size_t x = s.c0; x <= s.c1; ++x) {
                    const uint32_t at = --start[y * size_t(nx) + x];
                    items[at] = uint32_t(i);
                    leads[at] = uint8_t((x == s.c0 ? 1 : 0) | (y == s.r0 ? 2 : 0));
                }
        }
    }
};

// Where edge ab of one loop and edge cd of another meet at one corner of theirs on the inside of
// the other's edge, and the corner's loop stays on one side of that edge there: the loops touch
// at that point without crossing. The corner is 0 (a), 1 (b), 2 (c) or 3 (d); -1 for any other
// meeting (a crossing, shared corners, overlapping collinear edges, a loop running along the edge).
int touchingCorner(const CPt& a, const CPt& b, const CPt& c, const CPt& d)
{
    const int t1 = turn(a, b, c), t2 = turn(a, b, d), t3 = turn(c, d, a), t4 = turn(c, d, b);
    const bool cOn = t1 == 0 && within(a, b, c), dOn = t2 == 0 && within(a, b, d);
    const bool aOn = t3 == 0 && within(c, d, a), bOn = t4 == 0 && within(c, d, b);
    if (int(cOn) + int(dOn) + int(aOn) + int(bOn) != 1)
        return -1;
    // The corner alone lies on the other edge; its own edge's far end is off that line.
    return aOn ? 0 : (bOn ? 1 : (cOn ? 2 : 3));
}

// Twice the loop's area (positive counter-clockwise), summed in 128 bits.
__int128 exactDoubleArea(const CPath& loop)
{
    __int128 sum = 0;
    for (size_t k = 0, n = loop.size(); k < n; ++k) {
        const CPt& p = loop[k];
        const CPt& q = loop[k + 1 == n ? 0 : k + 1];
        sum += static_cast<__int128>(p.X) * q.Y - static_cast<__int128>(q.X) * p.Y;
    }
    return sum;
}

// Twice the area of the box is below 2^63.
bool fitsBox(const Box64& box)
{
    constexpr uint64_t kWide = uint64_t(1) << 62;
    const uint64_t w = uint64_t(box.x1) - uint64_t(box.x0), h = uint64_t(box.y1) - uint64_t(box.y0);
    return w < kWide && h < kWide &&
           2 * static_cast<unsigned __int128>(w) * h < static_cast<unsigned __int128>(1) << 63;
}

// The edges' boxes and the runs of them: the room loopsApart takes, kept by keyholeShapes from
// call to call.
struct ApartRoom {
    std::vector<Box64> boxes, runBoxes;
    std::vector<uint32_t> loopStart, runStart, runNext, runLoop;
    std::vector<uint8_t> runWay;
    EdgeGrid grid;
};

// No two edges of the loops meet, but an edge and the next one of its own loop at the point they
// share: every loop is simple and the loops are apart. Each pair of edges whose boxes overlap is
// tested once, in the grid cell that holds the lower left corner of the boxes' overlap. False too
// when there are more such pairs than the loops' size justifies (long edges over many others),
// so the union decides; the answer does not depend on the order the pairs are met in.
//
// With touching given, two loops may also touch at points: a corner of one on the inside of an
// edge of the other, both of the corner's edges on one side of it (zone fills leave a hole's
// rounded corner on the outline this way). Such corners are marked in touching, one flag a vertex
// of each loop.
//
// Each loop's doubled area (positive counter-clockwise) and box go into areas and loopBoxes, of a
// loop each, from the same walk over its edges.
bool loopsApartIn(const std::vector<CPath>& loops, std::vector<std::vector<uint8_t>>* touching, ApartRoom& room,
                  __int128* areas, Box64* loopBoxes)
{
    // Runs of a few consecutive edges of one loop: the grid holds the runs' boxes, and the edges
    // of two runs whose boxes overlap are tested pair by pair (as are the edges within a run).
    // Two edges' boxes overlap only where their runs' boxes do.
    constexpr uint32_t kRun = 8;
    size_t count = 0;
    for (const CPath& loop : loops)
        count += loop.size();
    // Every edge's entries are written before they are read.
    Box64* const boxes = roomFor(room.boxes, count);
    std::vector<Box64>& runBoxes = room.runBoxes;
    // An edge's loop is its run's, its index there its count from the loop's first edge.
    std::vector<uint32_t>&runStart = room.runStart, &runNext = room.runNext, &runLoop = room.runLoop,
                         &loopStart = room.loopStart;
    // Per run, the ways all its edges go strictly (bits 1 right, 2 left, 4 up, 8 down): where one
    // is left, the run's points move strictly one way in x or in y, and two of its edges that are
    // not neighbours lie apart in that coordinate. runNext is the run after it in its loop.
    std::vector<uint8_t>& runWay = room.runWay;
    runBoxes.clear();
    runStart.clear();
    runNext.clear();
    runLoop.clear();
    runWay.clear();
    loopStart.clear();
    const size_t runsAtMost = count / kRun + loops.size();
    runBoxes.reserve(runsAtMost);
    runStart.reserve(runsAtMost + 1);
    runNext.reserve(runsAtMost);
    runLoop.reserve(runsAtMost);
    runWay.reserve(runsAtMost);
    loopStart.reserve(loops.size());
    uint32_t edge = 0;
    for (uint32_t l = 0; l < loops.size(); ++l) {
        const CPath& loop = loops[l];
        const uint32_t m = uint32_t(loop.size()), firstRun = uint32_t(runStart.size());
        // The area's terms are summed modulo 2^64, which a simple loop's doubled area, at most
        // twice its box's, fits when the box does; a loop that is not simple fails the test, and
        // its area is not read.
        uint64_t area = 0;
        Box64 all{loop[0].X, loop[0].Y, loop[0].X, loop[0].Y};
        loopStart.push_back(edge);
        for (uint32_t k0 = 0; k0 < m; k0 += kRun) {
            Box64 run{loop[k0].X, loop[k0].Y, loop[k0].X, loop[k0].Y};
            // The least and greatest steps of the run's edges in x and y.
            int64_t dx0 = INT64_MAX, dx1 = INT64_MIN, dy0 = INT64_MAX, dy1 = INT64_MIN;
            runStart.push_back(edge);
            for (uint32_t k = k0, k1 = std::min(m, k0 + kRun); k < k1; ++k, ++edge) {
                const CPt& a = loop[k];
                const CPt& b = loop[k + 1 == m ? 0 : k + 1];
                const Box64 box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
                dx0 = std::min<int64_t>(dx0, b.X - a.X);
                dx1 = std::max<int64_t>(dx1, b.X - a.X);
                dy0 = std::min<int64_t>(dy0, b.Y - a.Y);
                dy1 = std::max<int64_t>(dy1, b.Y - a.Y);
                area += uint64_t(a.X) * uint64_t(b.Y) - uint64_t(b.X) * uint64_t(a.Y);
                run = {std::min(run.x0, box.x0), std::min(run.y0, box.y0), std::max(run.x1, box.x1),
                       std::max(run.y1, box.y1)};
                boxes[edge] = box;
            }
            runBoxes.push_back(run);
            all = {std::min(all.x0, run.x0), std::min(all.y0, run.y0), std::max(all.x1, run.x1),
                   std::max(all.y1, run.y1)};
            runWay.push_back(uint8_t((dx0 > 0 ? 1 : 0) | (dx1 < 0 ? 2 : 0) | (dy0 > 0 ? 4 : 0) | (dy1 < 0 ? 8 : 0)));
            runNext.push_back(uint32_t(runStart.size()));
            runLoop.push_back(l);
        }
        if (runNext.size() > firstRun)
            runNext.back() = firstRun;
        areas[l] = fitsBox(all) ? __int128(int64_t(area)) : exactDoubleArea(loop);
        loopBoxes[l] = all;
    }
    runStart.push_back(edge);
    if (touching) {
        touching->resize(loops.size());
        for (uint32_t l = 0; l < loops.size(); ++l)
            (*touching)[l].assign(loops[l].size(), 0);
    }
    size_t budget = 64 * count + 1024;
    struct LoopEdge {
        uint32_t loop, index;
    };
    // Edges e of run r and f of run s: false when they meet as no two edges of apart loops may.
    auto apart = [&](uint32_t e, uint32_t f, size_t r, size_t s) {
        if (!boxes[e].overlaps(boxes[f]))
            return true;
        if (budget-- == 0)
            return false;
        const LoopEdge u{runLoop[r], e - loopStart[runLoop[r]]};
        const LoopEdge v{runLoop[s], f - loopStart[runLoop[s]]};
        const CPath& loop = loops[u.loop];
        const size_t n = loop.size();
        if (v.loop == u.loop) {
            const uint32_t i = std::min(u.index, v.index), j = std::max(u.index, v.index);
            if (j == i + 1 || (i == 0 && j + 1 == n))
                return true; // neighbours: they share their common point only (no spikes are left)
        }
        const CPath& other = loops[v.loop];
        const size_t m = other.size();
        const CPt &a = loop[u.index], &b = loop[u.index + 1 == n ? 0 : u.index + 1];
        const CPt &c = other[v.index], &d = other[v.index + 1 == m ? 0 : v.index + 1];
        if (!segmentsMeet(a, b, c, d))
            return true;
        if (!touching || v.loop == u.loop)
            return false;
        // A touch: the corner's neighbours both lie strictly on one side of the other edge.
        const int corner = touchingCorner(a, b, c, d);
        if (corner < 0)
            return false;
        const bool first = corner < 2;
        const CPath& own = first ? loop : other;
        const size_t size = first ? n : m;
        const uint32_t at = first ? (corner == 0 ? u.index : uint32_t(u.index + 1 == n ? 0 : u.index + 1))
                                  : (corner == 2 ? v.index : uint32_t(v.index + 1 == m ? 0 : v.index + 1));
        const CPt &e0 = first ? c : a, &e1 = first ? d : b;
        const int before = turn(e0, e1, own[at == 0 ? size - 1 : at - 1]);
        const int after = turn(e0, e1, own[at + 1 == size ? 0 : at + 1]);
        if (before == 0 || before != after)
            return false;
        (*touching)[first ? u.loop : v.loop][at] = 1;
        return true;
    };
    const size_t runs = runBoxes.size();
    for (size_t r = 0; r < runs; ++r) {
        // In a run whose edges all go one way, only the neighbours' boxes overlap, and they meet
        // at their shared point alone; their pairs count against the budget all the same. (The
        // runs' own pairs, 28 at the most for 8 edges, never spend the budget of 64 an edge.)
        if (runWay[r] != 0) {
            budget -= runStart[r + 1] - runStart[r] - 1;
            continue;
        }
        // Edges one after the other in a run are neighbours, which apart passes once counted.
        for (uint32_t e = runStart[r]; e + 1 < runStart[r + 1]; ++e) {
            if (budget-- == 0)
                return false;
            for (uint32_t f = e + 2; f < runStart[r + 1]; ++f)
                if (!apart(e, f, r, r))
                    return false;
        }
    }
    EdgeGrid& grid = room.grid;
    grid.build(runBoxes);
    // A pair of runs is taken in the cell of the lower left corner of their boxes' overlap, the
    // later column and row of their own lower left corners: the cell where one of them starts in
    // its column and one in its row.
    for (size_t cell = 0; cell + 1 < grid.start.size(); ++cell) {
        const uint32_t end = grid.start[cell + 1];
        for (uint32_t p = grid.start[cell]; p + 1 < end; ++p) {
            const uint32_t r = grid.items[p];
            const uint8_t lead = grid.leads[p];
            const Box64& br = runBoxes[r];
            for (uint32_t q = p + 1; q < end; ++q) {
                if ((lead | grid.leads[q]) != 3)
                    continue;
                const uint32_t s = grid.items[q];
                const Box64& bs = runBoxes[s];
                if (!br.overlaps(bs))
                    continue;
                // Runs one after the other that go one way share their common point and no other:
                // of their edges, only the neighbours there reach each other's boxes. (Two runs
                // each after the other make a loop, which cannot go one way.)
                if ((runNext[r] == s) != (runNext[s] == r) && (runWay[r] & runWay[s]) != 0) {
                    if (budget-- == 0)
                        return false;
                    continue;
                }
                // Only an edge of one run that reaches the other run's box can meet its edges.
                uint32_t reach[kRun], reached = 0, near[kRun], nearby = 0;
                for (uint32_t e = runStart[r]; e < runStart[r + 1]; ++e)
                    if (boxes[e].overlaps(bs))
                        reach[reached++] = e;
                if (reached == 0)
                    continue;
                for (uint32_t f = runStart[s]; f < runStart[s + 1]; ++f)
                    if (boxes[f].overlaps(br))
                        near[nearby++] = f;
                for (uint32_t i = 0; i < reached; ++i)
                    for (uint32_t j = 0; j < nearby; ++j)
                        if (!apart(reach[i], near[j], r, s))
                            return false;
            }
        }
    }
    return true;
}

} // namespace

bool loopsApart(const std::vector<CPath>& loops, std::vector<std::vector<uint8_t>>* touching)
{
    ApartRoom room;
    std::vector<__int128> areas(loops.size());
    std::vector<Box64> boxes(loops.size());
    return loopsApartIn(loops, touching, room, areas.data(), boxes.data());
}

namespace {

// A loop's first points are placed by a walk over all its edges; its bands are made for more
// (making them takes some four such walks).
constexpr uint8_t kScansBeforeBands = 4;

// The edges of a loop by horizontal bands, to place many points against one large loop: an edge
// is listed in every band its y range [low, high) reaches, where alone a horizontal through a
// point can cross it; a point is tested against the edges of its band only.
class LoopBands {
public:
    explicit LoopBands(const CPath& loop) : loop_(loop)
    {
        const size_t n = loop.size();
        ClipperLib::cInt low = loop[0].Y, high = loop[0].Y;
        for (const CPt& p : loop) {
            low = std::min(low, p.Y);
            high = std::max(high, p.Y);
        }
        low_ = low;
        // Bands of a power of two in height (a band is found by a shift), some n / 4 of them;
        // bands too fine for the edges' lengths (long edges listed in many) are made coarser,
        // so that the lists stay within a few times the edges.
        const uint64_t span = static_cast<uint64_t>(high - low);
        const uint64_t wanted = std::max<size_t>(1, n / 4);
        while ((span >> shift_) >= wanted)
            ++shift_;
        for (;;) {
            size_t entries = 0;
            eachEdge([&](size_t, size_t b0, size_t b1) { entries += b1 - b0 + 1; });
            if ((span >> shift_) == 0 || entries <= 4 * n + 64)
                break;
            ++shift_;
        }
        start_.assign(static_cast<size_t>(span >> shift_) + 2, 0);
        eachEdge([&](size_t, size_t b0, size_t b1) {
            for (size_t b = b0; b <= b1; ++b)
                ++start_[b + 1];
        });
        const size_t bands = start_.size() - 1;
        for (size_t b = 1; b <= bands; ++b)
            start_[b] += start_[b - 1];
        edges_.resize(start_[bands]);
        std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
        eachEdge([&](size_t k, size_t b0, size_t b1) {
            for (size_t b = b0; b <= b1; ++b)
                edges_[fill[b]++] = static_cast<uint32_t>(k);
        });
    }

    // p lies inside the loop (p is on none of its edges).
    bool contains(const CPt& p) const
    {
        if (p.Y < low_)
            return false;
        const uint64_t b = static_cast<uint64_t>(p.Y - low_) >> shift_;
        if (b + 1 >= start_.size())
            return false;
        const size_t n = loop_.size();
        bool in = false;
        for (uint32_t e = start_[b]; e < start_[b + 1]; ++e)
            in ^= crossesRight(loop_[edges_[e]], loop_[edges_[e] + 1 == n ? 0 : edges_[e] + 1], p);
        return in;
    }

    // Edge ac crosses the horizontal ray from p to the right (a level edge never does).
    static bool crossesRight(const CPt& a, const CPt& c, const CPt& p)
    {
        if ((a.Y > p.Y) == (c.Y > p.Y))
            return false;
        const int t = turn(a, c, p);
        return (c.Y > a.Y) ? t > 0 : t < 0;
    }

    // The same answer as contains, from every edge of the loop: cheaper than the bands for the
    // first few points.
    static bool scanContains(const CPath& loop, const CPt& p)
    {
        const size_t n = loop.size();
        bool in = false;
        for (size_t k = 0; k < n; ++k)
            in ^= crossesRight(loop[k], loop[k + 1 == n ? 0 : k + 1], p);
        return in;
    }

private:
    // visit(edge, first band, last band) for every edge that is not level.
    template <class F>
    void eachEdge(F&& visit) const
    {
        const size_t n = loop_.size();
        for (size_t k = 0; k < n; ++k) {
            const int64_t y0 = loop_[k].Y, y1 = loop_[k + 1 == n ? 0 : k + 1].Y;
            if (y0 == y1)
                continue;
            visit(k, static_cast<size_t>(static_cast<uint64_t>(std::min(y0, y1) - low_) >> shift_),
                  static_cast<size_t>(static_cast<uint64_t>(std::max(y0, y1) - 1 - low_) >> shift_));
        }
    }

    const CPath& loop_;
    ClipperLib::cInt low_ = 0;
    int shift_ = 0; // a band is 1 << shift_ high
    std::vector<uint32_t> start_, edges_;
};

} // namespace

bool loopContains(const CPath& loop, const CPt& p, bool byBands)
{
    return byBands ? LoopBands(loop).contains(p) : LoopBands::scanContains(loop, p);
}

void loopContainsEach(const CPath& loop, const std::vector<CPt>& points, std::vector<uint8_t>& inside)
{
    // One walk over the loop's edges for all the points: an edge crosses the rays of the points
    // whose heights are in its y range [low, high), found among the points sorted by height.
    const size_t h = points.size();
    inside.assign(h, 0);
    if (h == 0)
        return;
    std::vector<uint32_t> order(h);
    for (size_t i = 0; i < h; ++i)
        order[i] = uint32_t(i);
    std::sort(order.begin(), order.end(), [&points](uint32_t a, uint32_t b) { return points[a].Y < points[b].Y; });
    std::vector<ClipperLib::cInt> heights(h);
    for (size_t i = 0; i < h; ++i)
        heights[i] = points[order[i]].Y;
    const ClipperLib::cInt lowest = heights.front(), highest = heights.back();
    for (size_t k = 0, n = loop.size(); k < n; ++k) {
        const CPt& a = loop[k];
        const CPt& c = loop[k + 1 == n ? 0 : k + 1];
        const ClipperLib::cInt low = std::min(a.Y, c.Y), high = std::max(a.Y, c.Y);
        if (high <= lowest || low > highest) // a level edge too: its range is empty
            continue;
        for (auto at = std::lower_bound(heights.begin(), heights.end(), low); at != heights.end() && *at < high; ++at) {
            const uint32_t i = order[size_t(at - heights.begin())];
            inside[i] ^= uint8_t(LoopBands::crossesRight(a, c, points[i]));
        }
    }
}

// The room keyholeShapes takes for an outline, kept for the next.
struct KeyholeRoom::Parts {
    CutRoom cuts;
    CPath trimmed;
    std::vector<CPath> loops;
    std::vector<__int128> areas;
    std::vector<Box64> boxes;
    std::vector<std::vector<uint8_t>> touching;
    std::vector<CPt> free, holePoints;
    std::vector<std::unique_ptr<LoopBands>> bands;
    std::vector<uint8_t> asked, inOuter;
    BoxGrid grid;
    std::vector<int> near;
    ApartRoom apart;
};

KeyholeRoom::KeyholeRoom() : parts(std::make_unique<Parts>()) {}

KeyholeRoom::~KeyholeRoom() = default;

bool keyholeShapes(const CPath& path, std::vector<Shape>& out)
{
    KeyholeRoom room;
    return keyholeShapes(path, out, room);
}

namespace {

bool keyholeShapesIn(const CPath& path, std::vector<Shape>& out, KeyholeRoom::Parts& room);

} // namespace

bool keyholeShapes(const CPath& path, std::vector<Shape>& out, KeyholeRoom& keyholeRoom)
{
    // A room kept from one outline to the next saves the many small outlines of a photoplot their
    // tables' allocations; a large outline's tables (some hundred bytes a point) would stay with
    // the room, the memory beside everything the next outlines take, so it has room of its own.
    if (path.size() > KeyholeRoom::kKeptPoints) {
        KeyholeRoom::Parts own;
        return keyholeShapesIn(path, out, own);
    }
    return keyholeShapesIn(path, out, *keyholeRoom.parts);
}

namespace {

bool keyholeShapesIn(const CPath& path, std::vector<Shape>& out, KeyholeRoom::Parts& room)
{
    // The path is closed by its last edge back to the first point; a repeat of that point at its
    // end would be an edge of no length.
    size_t n = path.size();
    while (n > 1 && path[n - 1] == path[0])
        --n;
    if (n < 8)
        return false;
    // Loops moved into the last result left their room with it.
    std::vector<CPath>& loops = room.loops;
    loops.clear();
    // The path itself when nothing is cut off its end (a conditional of the path and a new one
    // would copy it).
    CPath& trimmed = room.trimmed;
    if (n < path.size())
        trimmed.assign(path.begin(), path.begin() + static_cast<ptrdiff_t>(n));
    if (!loopsWithoutCuts(n < path.size() ? trimmed : path, loops, room.cuts))
        return false;
    size_t outer = 0;
    std::vector<__int128>& areas = room.areas;
    std::vector<Box64>& boxes = room.boxes;
    areas.resize(loops.size());
    boxes.resize(loops.size());
    for (CPath& loop : loops)
        if (!dropCollinear(loop))
            return false;
    // The loops' areas and boxes come from the walk that finds them apart; a loop of the wrong
    // sense fails the outline as surely after it as before.
    std::vector<std::vector<uint8_t>>& touching = room.touching;
    if (!loopsApartIn(loops, &touching, room.apart, areas.data(), boxes.data()))
        return false;
    for (size_t l = 0; l < loops.size(); ++l) {
        const __int128 a = areas[l] < 0 ? -areas[l] : areas[l];
        const __int128 best = areas[outer] < 0 ? -areas[outer] : areas[outer];
        if (a > best)
            outer = l;
    }
    const bool positive = areas[outer] > 0;
    for (size_t l = 0; l < loops.size(); ++l)
        if (l != outer && (areas[l] > 0) == positive)
            return false;
    // Apart loops are inside one another or not at all: one point of each settles it, a corner
    // where the loop touches no other. The holes are placed in the outer loop all in one walk over
    // it, and against one another where their boxes meet, each loop by its bands (made when asked
    // more than a few times).
    std::vector<CPt>& free = room.free;
    free.resize(loops.size());
    for (size_t l = 0; l < loops.size(); ++l) {
        const auto k = std::find(touching[l].begin(), touching[l].end(), uint8_t(0));
        if (k == touching[l].end())
            return false;
        free[l] = loops[l][size_t(k - touching[l].begin())];
    }
    std::vector<std::unique_ptr<LoopBands>>& bands = room.bands;
    std::vector<uint8_t>& asked = room.asked;
    bands.clear();
    bands.resize(loops.size());
    asked.assign(loops.size(), 0);
    auto inside = [&](size_t l, const CPt& p) {
        if (!bands[l] && asked[l] < kScansBeforeBands) {
            ++asked[l];
            return LoopBands::scanContains(loops[l], p);
        }
        if (!bands[l])
            bands[l] = std::make_unique<LoopBands>(loops[l]);
        return bands[l]->contains(p);
    };
    std::vector<CPt>& holePoints = room.holePoints;
    holePoints.clear();
    for (size_t l = 0; l < loops.size(); ++l)
        if (l != outer)
            holePoints.push_back(free[l]);
    std::vector<uint8_t>& inOuter = room.inOuter;
    loopContainsEach(loops[outer], holePoints, inOuter);
    if (std::find(inOuter.begin(), inOuter.end(), uint8_t(0)) != inOuter.end())
        return false;
    BoxGrid& grid = room.grid;
    grid.build(boxes);
    std::vector<int>& near = room.near;
    for (size_t l = 0; l < loops.size(); ++l) {
        if (l == outer)
            continue;
        grid.query(boxes[l], near);
        for (int found : near) {
            const size_t m = size_t(found);
            if (m > l && m != outer && (inside(m, free[l]) || inside(l, free[m])))
                return false;
        }
    }
    Shape shape;
    shape.clean = true;
    shape.box = boxes[outer];
    // The loops' senses are known from their exact areas; Clipper's own area, which orientPath
    // asks, is summed in doubles and is trusted only when no rounding can turn its sign.
    bool known = true;
    for (size_t l = 0; l < loops.size() && known; ++l)
        known = areaSignBeyondRounding(areas[l], loops[l].size(), boxes[l]);
    shape.sensesKnown = known;
    auto turn = [&](size_t l, bool toPositive) {
        shape.paths.push_back(std::move(loops[l]));
        if (!known)
            orientPath(shape.paths.back(), toPositive);
        else if ((areas[l] > 0) != toPositive)
            ClipperLib::ReversePath(shape.paths.back());
    };
    turn(outer, true);
    for (size_t l = 0; l < loops.size(); ++l)
        if (l != outer)
            turn(l, false);
    out.push_back(std::move(shape));
    return true;
}

} // namespace

bool areaSignBeyondRounding(__int128 area2, size_t n, const Box64& box)
{
    // However Clipper sums the n terms of a loop's area in doubles, a term is a product of two
    // coordinates or of their sums and differences, at most 2 X times 2 Y (X, Y the largest
    // |x|, |y|), each exact below 2^52; the products and the sum round off at most (n + 1) u of
    // the terms' total, u = 2^-53. Twice that margin is asked.
    constexpr int64_t kExact = int64_t(1) << 50;
    if (n < 3 || box.x0 < -kExact || box.x1 > kExact || box.y0 < -kExact || box.y1 > kExact)
        return false;
    const int64_t x = std::max(-box.x0, box.x1), y = std::max(-box.y0, box.y1);
    const double terms = double(n) * 4.0 * double(x) * double(y);
    const double margin = double(n + 1) * std::ldexp(terms, -53);
    const double a = double(area2 < 0 ? -area2 : area2);
    return a > 2.0 * margin + 1.0;
}

} // namespace kpe
