#pragma once
// The area calculator's working edges (private to the engine; exported for its tests only).
//
// Glossary. An edge runs between two whole-unit points, stored in canonical order: `a` before `b`
// by x, then y (so a non-vertical edge runs rightwards, a vertical one upwards). Its winding steps
// `wA`, `wB` (first and second operand) tell how the coverage changes across it towards its
// positive side (above a non-vertical edge, left of a vertical one): +1 when the outline that
// gave the edge ran in the canonical direction, -1 against it (a counter-clockwise outline thus
// adds 1 to the coverage of the region it encloses). An edge with a == b is dead: every pass
// skips it.
//
// The split pass cuts the edges at every crossing, touch and overlap, so that afterwards two edges
// meet at most in common ends; a crossing between whole units is snap-rounded to the nearest one.
//
// The cell grid: square cells over the edges' box, each listing the edges whose box (grown by a
// margin) meets it. Edges kept in the order of their lower-left cell make a cell's edges lie near
// each other in memory, which is what keeps a million shapes' passes in the caches.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "geodra/geodra_api.h"
#include "platform/kerlib/ker_geom.h"

namespace sasarea {

// The engine's big arrays are mapped blocks of their own when they are large, given back to the
// system when freed (the heap would keep a freed block of hundreds of megabytes for later, and the
// peak would hold it beside the next phase's arrays). Small ones come from the heap.
GEODRA_API void* BigAllocate(size_t bytes);
GEODRA_API void BigFree(void* block, size_t bytes);
template <class T> struct BigAlloc {
    using value_type = T;
    BigAlloc() = default;
    template <class U> BigAlloc(const BigAlloc<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(BigAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { BigFree(p, n * sizeof(T)); }
    template <class U> bool operator==(const BigAlloc<U>&) const { return true; }
};
template <class T> using Big = std::vector<T, BigAlloc<T>>;

// `arc` names the circle (the calculator's arc table) whose chord the edge is and the way round it
// from a to b: circle * 2, plus 1 clockwise (circles below 2^30); -1 for a straight edge. (28
// bytes: a million shapes make some fifteen million pieces, and every pass over them moves them
// all.)
struct Edge {
    SYS_Point a, b;
    int32_t wA = 0, wB = 0;
    int32_t arc = -1;

    static int32_t ArcOf(int32_t circle, int sense) { return circle < 0 ? -1 : circle * 2 + (sense < 0 ? 1 : 0); }
    int32_t Circle() const { return arc < 0 ? -1 : arc >> 1; }
    int32_t Sense() const { return arc < 0 ? 0 : ((arc & 1) ? -1 : 1); }
    // The same edge run the other way: steps and way round negated.
    void Reverse() { wA = -wA, wB = -wB, arc = arc < 0 ? -1 : arc ^ 1; }
};

using EdgeList = Big<Edge>;

// Runs fn(part) for every part 0 .. parts - 1, on as many threads as the machine offers (at most
// kMaxThreads, the caller's among them, and one for each kItemsPerThread of the `items` the
// parts hold: a small input is not worth a thread), or on exactly `threads` when that is not 0.
// The parts must write nothing they share: a pass that keeps its parts' output apart and joins it
// in part order gives the same result on any count of threads.
constexpr unsigned kMaxThreads = 8;
constexpr size_t kItemsPerThread = 100'000;
GEODRA_API void ForEachPart(size_t parts, size_t items, unsigned threads, const std::function<void(size_t)>& fn);
// The parts worth making for ForEachPart: one when the work runs on one thread anyway (a small
// input), so that a pass keeping scratch and output by part allocates them once, not per part.
inline size_t PartsWorth(size_t parts, size_t items, unsigned threads)
{
    return (threads ? threads : items / kItemsPerThread + 1) <= 1 ? 1 : parts;
}

// The nearest whole number, halves away from zero, as std::lround gives it but without its call
// (x - trunc(x) is exact in doubles); for |x| below 2^62.
inline int64_t RoundHalfAway(double x)
{
    const int64_t i = int64_t(x);
    const double f = x - double(i);
    return f >= 0.5 ? i + 1 : (f <= -0.5 ? i - 1 : i);
}

inline bool PtLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// The sign of the turn a -> b -> c: +1 left (counter-clockwise), -1 right, 0 on one line (exact).
inline int Orient(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c)
{
    __int128 v = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// A direction from a corner to another point (exact in 64 bits whatever the coordinates).
struct Dir {
    int64_t x, y;
};
inline Dir DirOf(const SYS_Point& from, const SYS_Point& to) { return {int64_t(to.x) - from.x, int64_t(to.y) - from.y}; }
// The sign of the turn from u to v: +1 counter-clockwise, -1 clockwise, 0 the same or opposite way.
inline int Turn(const Dir& u, const Dir& v)
{
    __int128 c = __int128(u.x) * v.y - __int128(u.y) * v.x;
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// Orders directions by the counter-clockwise angle from `ref`, in [0, 2 pi): the half-plane first,
// then the exact turn between them.
struct AngleFrom {
    Dir ref;
    int Half(const Dir& d) const
    {
        int s = Turn(ref, d);
        if (s > 0) return 0;
        if (s == 0 && __int128(ref.x) * d.x + __int128(ref.y) * d.y > 0) return 0;
        return 1;
    }
    // d1 lies at a smaller counter-clockwise angle from ref than d2.
    bool Less(const Dir& d1, const Dir& d2) const
    {
        int h1 = Half(d1), h2 = Half(d2);
        if (h1 != h2) return h1 < h2;
        return Turn(d1, d2) > 0;
    }
};

inline int32_t LowY(const Edge& e) { return std::min(e.a.y, e.b.y); }
inline int32_t HighY(const Edge& e) { return std::max(e.a.y, e.b.y); }
inline bool Dead(const Edge& e) { return e.a == e.b; }

struct CellGrid {
    int64_t ox = 0, oy = 0, size = 1, nx = 1, ny = 1;
    // When the edges are in cell order (SortByCell), a cell's own edges (those whose box's
    // lower-left cell it is) are the range own[c] .. own[c + 1] - 1 and the lists hold only the
    // other cells an edge meets; otherwise own is empty and the lists hold every cell.
    Big<uint32_t> own;   // by cell, Cells() + 1 offsets into the edges
    Big<uint32_t> first; // by cell, Cells() + 1 offsets into items
    Big<int32_t> items;  // edge indices, ascending within a cell

    size_t Count(size_t cell) const
    {
        return size_t(first[cell + 1] - first[cell]) + (own.empty() ? 0 : size_t(own[cell + 1] - own[cell]));
    }
    // Each edge the cell lists, by index.
    template <class Fn> void Listed(size_t cell, Fn fn) const
    {
        if (!own.empty())
            for (uint32_t e = own[cell]; e < own[cell + 1]; ++e) fn(int32_t(e));
        for (uint32_t k = first[cell]; k < first[cell + 1]; ++k) fn(items[k]);
    }

    int64_t Col(int64_t x) const { return Slot(x - ox, nx); }
    int64_t Row(int64_t y) const { return Slot(y - oy, ny); }
    // The cell holding offset d along an axis of n cells (clamped).
    int64_t Slot(int64_t d, int64_t n) const
    {
        if (d <= 0) return 0;
        // Offsets and cells fit 32 bits (the coordinates do): a 32-bit division is the cheap one.
        return std::min<int64_t>(uint32_t(std::min<int64_t>(d, UINT32_MAX)) / uint32_t(size), n - 1);
    }
    // Cells are numbered tile by tile (kTile x kTile cells, row by row inside a tile, the tiles row
    // by row), so cells near each other in the plane are near each other in memory both ways.
    static constexpr int kTileBits = 4;
    static constexpr int64_t kTile = 1 << kTileBits;
    int64_t tilesX = 1, tilesY = 1;
    size_t Cells() const { return size_t(tilesX * tilesY) << (2 * kTileBits); }
    size_t Index(int64_t cx, int64_t cy) const
    {
        const int64_t tile = (cy >> kTileBits) * tilesX + (cx >> kTileBits);
        return size_t((tile << (2 * kTileBits)) | ((cy & (kTile - 1)) << kTileBits) | (cx & (kTile - 1)));
    }
    // The column and row of a cell number (padding cells past nx or ny hold nothing).
    void Place(size_t cell, int64_t& cx, int64_t& cy) const
    {
        const int64_t tile = int64_t(cell >> (2 * kTileBits));
        cx = (tile % tilesX) * kTile + int64_t(cell & (kTile - 1));
        cy = (tile / tilesX) * kTile + int64_t((cell >> kTileBits) & (kTile - 1));
    }
    // The cells the edge's box grown by `grow` units meets (clamped to the grid).
    void Range(const Edge& e, int32_t grow, int64_t& cx0, int64_t& cy0, int64_t& cx1, int64_t& cy1) const
    {
        cx0 = Col(int64_t(e.a.x) - grow), cx1 = Col(int64_t(e.b.x) + grow);
        cy0 = Row(int64_t(LowY(e)) - grow), cy1 = Row(int64_t(HighY(e)) + grow);
    }
    // Sets the cells over the live edges' box: about `share` times an average edge's extent (x plus
    // y), but never more than about `perEdge` cells per edge. With `inputItems` (the input items the
    // edges were made from, when fewer) the average is that of an item, the edges' extents summed,
    // but no more than twice an edge's.
    GEODRA_API void Frame(const EdgeList& edges, double share, double perEdge, size_t inputItems = 0);
    // Lists every live edge in the cells its box grown by `grow` meets (but its own, with own set:
    // then `grow` must be the one the edges were sorted with). `threads` as ForEachPart takes it.
    GEODRA_API void Fill(const EdgeList& edges, int32_t grow, unsigned threads = 0);
    void Free();
};

// Lists items 0 .. n - 1 in the grid's cells on several threads (ForEachPart's `threads`), with
// the lists as one thread filling them in item order would make them (ascending within a cell):
// `first` gets Cells() + 1 offsets, room(listings) is called once they are counted, and then
// put(slot, item) once for every listing.
// span(item, cx0, cy0, cx1, cy1, skipCorner) gives an item's range of cells (false: not listed);
// with skipCorner set its lower-left cell is left out. The items go by bands of tile rows: each
// part of them counts and then places its items in every band they reach, and each band, whose
// cells are a run of their own, counts and lists its cells from its items.
constexpr size_t kBandItems = 1'000'000;
template <class Span, class Room, class Put>
void ListInBands(const CellGrid& grid, size_t n, unsigned threads, Big<uint32_t>& first, Span span, Room room, Put put)
{
    constexpr size_t kParts = 64;
    const size_t bands = size_t(std::clamp<int64_t>(grid.tilesY, 1, 64));
    const size_t tileCells = size_t(grid.tilesX) << (2 * CellGrid::kTileBits);
    auto bandOfRow = [&](int64_t cy) { return size_t((cy >> CellGrid::kTileBits) * int64_t(bands) / grid.tilesY); };
    // A band's tile rows start at the first tile row r with r * bands / tilesY >= b.
    auto bandRow0 = [&](size_t b) { return ((int64_t(b) * grid.tilesY + int64_t(bands) - 1) / int64_t(bands)) << CellGrid::kTileBits; };
    struct At {
        int64_t cx0, cy0, cx1, cy1;
        bool skip;
    };
    auto spanOf = [&](size_t i, At& at) { return span(i, at.cx0, at.cy0, at.cx1, at.cy1, at.skip); };
    if (threads == 1 || (threads == 0 && n < kBandItems)) {
        // The plain walk, counting and then listing: below a million items it costs less on one
        // thread than the bands' extra passes cost on several.
        auto eachCell = [&](size_t i, auto fn) {
            At at;
            if (!spanOf(i, at)) return;
            for (int64_t cy = at.cy0; cy <= at.cy1; ++cy)
                for (int64_t cx = at.cx0; cx <= at.cx1; ++cx)
                    if (!at.skip || cx != at.cx0 || cy != at.cy0) fn(grid.Index(cx, cy));
        };
        first.assign(grid.Cells() + 1, 0);
        for (size_t i = 0; i < n; ++i) eachCell(i, [&](size_t cell) { ++first[cell + 1]; });
        std::partial_sum(first.begin(), first.end(), first.begin());
        room(size_t(first.back()));
        Big<uint32_t> fill(first.begin(), first.end() - 1);
        for (size_t i = 0; i < n; ++i) eachCell(i, [&](size_t cell) { put(fill[cell]++, uint32_t(i)); });
        return;
    }
    // By part and band: first the items' count, then where the part's items of the band go.
    std::vector<uint32_t> placed(kParts * bands, 0);
    ForEachPart(kParts, n, threads, [&](size_t p) {
        At at;
        for (size_t i = n * p / kParts, end = n * (p + 1) / kParts; i < end; ++i)
            if (spanOf(i, at))
                for (size_t b = bandOfRow(at.cy0), b1 = bandOfRow(at.cy1); b <= b1; ++b) ++placed[p * bands + b];
    });
    std::vector<size_t> bandAt(bands + 1, 0);
    {
        size_t sum = 0;
        for (size_t b = 0; b < bands; ++b) {
            bandAt[b] = sum;
            for (size_t p = 0; p < kParts; ++p) sum += std::exchange(placed[p * bands + b], uint32_t(sum));
        }
        bandAt[bands] = sum;
    }
    Big<uint32_t> byBand(bandAt[bands]);
    ForEachPart(kParts, n, threads, [&](size_t p) {
        At at;
        for (size_t i = n * p / kParts, end = n * (p + 1) / kParts; i < end; ++i)
            if (spanOf(i, at))
                for (size_t b = bandOfRow(at.cy0), b1 = bandOfRow(at.cy1); b <= b1; ++b) byBand[placed[p * bands + b]++] = uint32_t(i);
    });
    std::vector<uint32_t>().swap(placed);
    // Each band over its own cells and rows, in the order its items came.
    first.assign(grid.Cells() + 1, 0);
    auto eachCell = [&](size_t b, auto fn) {
        const int64_t row0 = bandRow0(b), row1 = bandRow0(b + 1) - 1;
        At at;
        for (size_t k = bandAt[b]; k < bandAt[b + 1]; ++k) {
            const uint32_t i = byBand[k];
            spanOf(i, at);
            for (int64_t cy = std::max(at.cy0, row0), cy1 = std::min(at.cy1, row1); cy <= cy1; ++cy)
                for (int64_t cx = at.cx0; cx <= at.cx1; ++cx)
                    if (!at.skip || cx != at.cx0 || cy != at.cy0) fn(grid.Index(cx, cy), i);
        }
    };
    ForEachPart(bands, bandAt[bands], threads, [&](size_t b) { eachCell(b, [&](size_t cell, uint32_t) { ++first[cell + 1]; }); });
    std::partial_sum(first.begin(), first.end(), first.begin());
    room(size_t(first.back()));
    ForEachPart(bands, bandAt[bands], threads, [&](size_t b) {
        const size_t cell0 = size_t(bandRow0(b) >> CellGrid::kTileBits) * tileCells;
        const size_t cell1 = std::min(first.size() - 1, size_t(bandRow0(b + 1) >> CellGrid::kTileBits) * tileCells);
        std::vector<uint32_t> fill(first.begin() + long(cell0), first.begin() + long(cell1));
        eachCell(b, [&](size_t cell, uint32_t i) { put(fill[cell - cell0]++, i); });
    });
}

// Reorders the edges by the cell of their box's lower-left corner (grown by `grow`), tile by tile,
// keeping their order within a cell (uses the room for as many again past them); sets grid.own.
GEODRA_API void SortByCell(CellGrid& grid, EdgeList& edges, int32_t grow);

// Edges listed in a grid by group: the cells list group numbers, and group g stands for the edges
// start[g] .. start[g + 1] - 1 (an input edge and the pieces it was cut into, which lie in its
// box). A cell's list thus holds at least every edge that meets the cell.
struct EdgeGroups {
    CellGrid grid;
    Big<uint32_t> start; // groups + 1 entries
    // Each edge of the cell's groups (dead ones too), by index.
    template <class Fn> void Each(size_t cell, Fn fn) const
    {
        // The cell's own groups' pieces lie together.
        if (!grid.own.empty())
            for (uint32_t e = start[grid.own[cell]]; e < start[grid.own[cell + 1]]; ++e) fn(int32_t(e));
        for (uint32_t k = grid.first[cell]; k < grid.first[cell + 1]; ++k) {
            const size_t g = size_t(grid.items[k]);
            for (uint32_t e = start[g]; e < start[g + 1]; ++e) fn(int32_t(e));
        }
    }
    // One group per edge, listed with grow 0.
    void Single(const EdgeList& edges, double share, double perEdge);
    void Free();
};

struct SplitStats {
    int64_t passes = 0;
    int64_t crossings = 0;   // proper crossings found
    int64_t unresolved = 0;  // pairs still meeting inside an edge after the cut (verify only)
};

// Room to reserve for the cut: a crossing adds two pieces, so three times the input is seldom
// outgrown (pages not yet written cost no memory, and growing a vector of millions of edges later
// would hold two copies at once).
constexpr double kPieceRoom = 3.0;

// Cuts the edges until no two share more than their ends: every crossing's rounded point and every
// corner is a hot pixel, and each edge passing through a hot pixel is bent through its centre
// (snap rounding; with the pixels closed on their lower and left sides and crossings rounded half
// up, which keeps each crossing inside its own pixel, the bent edges cannot cross again). The
// result may hold dead edges, and equal edges are not merged yet; `groups` lists the pieces by the
// edge they were cut from. `verify` runs one more exact pass over the result and counts what it
// would still cut (the tests' check).
// `threads`: as ForEachPart takes it (0 the machine's choice); the result is the same on any.
// `clearFrom`: the chords of circles from that number on are known to stand clear (nothing but the
// edges they share an end with comes within a few units of them: the calculator's standing runs),
// so nothing can cut them and they are judged against nothing; they stay in the grid. `items`: the
// input items the edges were made from (0 as many as the edges), which size the cells
// (CellGrid::Frame).
GEODRA_API void SplitEdges(EdgeList& edges, SplitStats& stats, EdgeGroups& groups, bool verify = false,
                           unsigned threads = 0, int32_t clearFrom = INT32_MAX, size_t items = 0);

// Vertical ray shooting through the grid: the live non-vertical edge directly below edge e, -1
// none. For a non-vertical e it is the one below it just right of its left end (an edge through
// that corner is below when it rises less steeply); for a vertical e the one below its middle
// just right of it.
int32_t BelowOf(const EdgeGroups& groups, const EdgeList& edges, int32_t e);

// What the result keeps of a point its operands cover a and b times (the calculator's modes).
struct InsideRule {
    enum Mode { kCross = 0, kSubtract = 1, kXor = 2, kUnite = 3 };
    int mode;
    bool nonZero;   // inside where not zero, else where positive
    bool hasSecond; // without a second operand it counts as covering everything for kCross
    // By (inside the first, inside the second): the mode's answer.
    uint8_t table = 0;
    InsideRule(int m, bool nz, bool second) : mode(m), nonZero(nz), hasSecond(second)
    {
        for (int k = 0; k < 4; ++k) {
            const bool ia = k & 2, ib = k & 1;
            const bool in = mode == kCross ? ia && ib : mode == kSubtract ? ia && !ib : mode == kXor ? ia != ib : ia || ib;
            table = uint8_t(table | (in ? 1 << k : 0));
        }
    }
    // Inside nowhere: no edge bounds anything (for the coverage alone).
    static InsideRule Nowhere()
    {
        InsideRule none(kCross, false, true);
        none.table = 0;
        return none;
    }
    bool operator()(int32_t a, int32_t b) const
    {
        const int ia = (a > 0) | (nonZero & (a < 0));
        const int ib = hasSecond ? (b > 0) | (nonZero & (b < 0)) : mode == kCross;
        return (table >> (ia * 2 + ib)) & 1;
    }
};

// What the coverage pass finds of the result's boundary.
struct Boundary {
    Big<int32_t> edges; // the edges that bound it: edge * 2, plus 1 when its inside lies on the negative side
    Big<std::pair<int32_t, int32_t>> links; // a boundary edge and the one it goes on by, at their corner
    int64_t live = 0;   // live edges
    int64_t open = 0;   // ways in at a corner without a way out (a defect)
};

// The coverage of both operands on each live edge's positive side, by edge (dead edges' entries
// mean nothing).
struct Coverage {
    Big<int32_t> a, b;
};

// The coverage of both operands on each live edge's positive side (the other side's is that less
// its steps) decides whether the edge bounds the result, and which way; at each corner each way
// in is linked to the first way out clockwise from it. Coverage crosses a corner from edge to
// edge: around a corner it changes only across the edges that meet there, so one edge of known
// coverage gives all the others, taken in their order round the corner; a ray down (BelowOf)
// gives the first where none is known. Equal edges are merged first (their steps added;
// chords of one circle the same way round stay an arc, any other mix is straight): all but the
// first die, and so does a merged edge whose steps are both 0. With `keep`, every edge's coverage
// is handed over too. Answers the defects met (a ray that leads back to itself).
// `threads`: as ForEachPart takes it (0 the machine's choice); the result is the same on any.
int64_t CoverEdges(const EdgeGroups& groups, EdgeList& edges, const InsideRule& inside, Boundary& boundary,
                   Coverage* keep = nullptr, unsigned threads = 0);

// The edge below every edge (dead ones -1), through a grid of its own.
GEODRA_API void FindBelow(const EdgeList& edges, std::vector<int32_t>& below);

} // namespace sasarea
