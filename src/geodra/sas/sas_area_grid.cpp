// The area calculator's cell grid: uniform square cells over the edges' box, each listing the
// edges whose grown box meets it, in a compact offsets-and-items form (no allocation per cell).
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

#include "geodra/sas/sas_area_edges.h"

#include <new>

#include "platform/os/os_pages.h"

namespace sasarea {

namespace {
// Below this a block comes from the heap.
constexpr size_t kBigBlock = 8u << 20;
// The size a block was mapped with.
size_t Rounded(size_t bytes) { return (bytes + kOsHugePageSize - 1) & ~(kOsHugePageSize - 1); }
} // namespace

void* BigAllocate(size_t bytes)
{
    if (bytes < kBigBlock) return ::operator new(bytes);
    // A large block in huge pages where the kernel has them: a pass writing tens or hundreds of
    // megabytes for the first time takes one fault for 2 MB instead of one for 4 KB (pages not
    // written still cost nothing; a block filled only in part holds at most one page more than it
    // uses). The arcs' search alone fills dozens of blocks of ten megabytes or so.
    void* block = Os_MapHugeBlock(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void BigFree(void* block, size_t bytes)
{
    if (!block) return;
    if (bytes < kBigBlock) ::operator delete(block);
    else Os_ReleaseRegion(block, Rounded(bytes));
}

void ForEachPart(size_t parts, size_t items, unsigned wanted, const std::function<void(size_t)>& fn)
{
    // The machine's core count is asked only when the work would use more than one thread: the
    // asking reads a file of the kernel's each time, which costs more than a small pass itself.
    const size_t asked = wanted ? wanted : items / kItemsPerThread + 1;
    size_t threads = std::min(parts, asked);
    if (threads > 1 && !wanted)
        threads = std::min<size_t>(threads, std::max(1u, std::min(kMaxThreads, std::thread::hardware_concurrency())));
    if (threads <= 1) {
        for (size_t k = 0; k < parts; ++k) fn(k);
        return;
    }
    // Each thread takes the next part not yet taken: parts of uneven work even out. A part that
    // throws (out of memory) stops the others; the first failure is passed on once all have ended.
    std::atomic<size_t> next{0};
    std::exception_ptr failed;
    std::mutex failing;
    auto work = [&] {
        try {
            for (size_t k; (k = next.fetch_add(1)) < parts;) fn(k);
        } catch (...) {
            next = parts;
            const std::lock_guard<std::mutex> hold(failing);
            if (!failed) failed = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    if (failed) std::rethrow_exception(failed);
}

void CellGrid::Frame(const EdgeList& edges, double share, double perEdge, size_t inputItems)
{
    SYS_Box box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    double extent = 0.0;
    size_t count = 0;
    for (const Edge& e : edges) {
        if (Dead(e)) continue;
        box.x0 = std::min(box.x0, e.a.x), box.x1 = std::max(box.x1, e.b.x);
        box.y0 = std::min(box.y0, LowY(e)), box.y1 = std::max(box.y1, HighY(e));
        extent += double(int64_t(e.b.x) - e.a.x) + double(int64_t(HighY(e)) - LowY(e));
        ++count;
    }
    if (count == 0) box = SYS_Box(0, 0, 0, 0);
    ox = box.x0, oy = box.y0;
    const double w = double(int64_t(box.x1) - box.x0) + 1.0, h = double(int64_t(box.y1) - box.y0) + 1.0;
    const double per = inputItems ? std::max(double(inputItems), 0.5 * double(count)) : double(count);
    double cell = std::max(1.0, count ? share * extent / per : 1.0);
    cell = std::max(cell, std::sqrt(w * h / (perEdge * double(count) + 1.0)));
    size = std::min<int64_t>(int64_t(std::ceil(cell)), UINT32_MAX);
    nx = int64_t(w / double(size)) + 1;
    ny = int64_t(h / double(size)) + 1;
    tilesX = (nx + kTile - 1) / kTile, tilesY = (ny + kTile - 1) / kTile;
}

void CellGrid::Fill(const EdgeList& edges, int32_t grow, unsigned threads)
{
    // Each pass works out an edge's cells again (cheaper than keeping them: an array of millions
    // of spans costs its pages and its traffic).
    const bool skipOwn = !own.empty();
    ListInBands(
        *this, edges.size(), threads, first,
        [&](size_t i, int64_t& cx0, int64_t& cy0, int64_t& cx1, int64_t& cy1, bool& skip) {
            if (Dead(edges[i])) return false;
            Range(edges[i], grow, cx0, cy0, cx1, cy1);
            skip = skipOwn;
            return true;
        },
        [&](size_t count) { items.assign(count, 0); },
        [&](uint32_t slot, uint32_t i) { items[slot] = int32_t(i); });
}

void CellGrid::Free()
{
    Big<uint32_t>().swap(own);
    Big<uint32_t>().swap(first);
    Big<int32_t>().swap(items);
}

void EdgeGroups::Single(const EdgeList& edges, double share, double perEdge)
{
    grid.Frame(edges, share, perEdge);
    grid.Fill(edges, 0);
    start.resize(edges.size() + 1);
    std::iota(start.begin(), start.end(), 0u);
}

void EdgeGroups::Free()
{
    grid.Free();
    Big<uint32_t>().swap(start);
}

void SortByCell(CellGrid& grid, EdgeList& edges, int32_t grow)
{
    // Two counting sorts, each writing to few places at a time: first into rows of tiles, then
    // within each row into cells (one scattered pass over millions of edges misses the caches on
    // nearly every edge). The rows are laid out just past the edges, in room the pieces fill later.
    const size_t n = edges.size();
    const size_t rowCells = size_t(grid.tilesX) << (2 * CellGrid::kTileBits);
    const size_t rows = size_t(grid.tilesY);
    Big<uint32_t> key(n);
    Big<uint32_t> rowAt(rows + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        key[i] = uint32_t(grid.Index(grid.Col(int64_t(e.a.x) - grow), grid.Row(int64_t(LowY(e)) - grow)));
        ++rowAt[key[i] / rowCells + 1];
    }
    std::partial_sum(rowAt.begin(), rowAt.end(), rowAt.begin());
    edges.resize(2 * n);
    Big<uint32_t> rowKey(n);
    {
        Big<uint32_t> fill(rowAt.begin(), rowAt.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = fill[key[i] / rowCells]++;
            edges[n + at] = edges[i], rowKey[at] = key[i];
        }
    }
    Big<uint32_t>().swap(key);
    Big<uint32_t> at(rowCells + 1);
    grid.own.assign(grid.Cells() + 1, 0);
    for (size_t r = 0; r < rows; ++r) {
        std::fill(at.begin(), at.end(), 0);
        const size_t base = r * rowCells;
        for (uint32_t i = rowAt[r]; i < rowAt[r + 1]; ++i) ++at[rowKey[i] - base + 1];
        at[0] = rowAt[r];
        std::partial_sum(at.begin(), at.end(), at.begin());
        std::copy(at.begin(), at.end() - 1, grid.own.begin() + long(base));
        for (uint32_t i = rowAt[r]; i < rowAt[r + 1]; ++i) edges[at[rowKey[i] - base]++] = edges[n + i];
    }
    grid.own.back() = uint32_t(n);
    edges.resize(n);
}

} // namespace sasarea
