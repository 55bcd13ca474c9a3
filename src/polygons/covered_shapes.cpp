// The large shapes of a covered search, cut into tiles on first use.
#include "polygons/internal/covered_shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/kyvexpe/poly_wrap.h"

// A side below 1 is raised to 1, so tileOf never divides by zero and the doubling in topLevel
// always gains ground.
CvdShapes::CvdShapes(double tile, std::function<PEGeom(size_t)> shape) : tile_(std::max(1.0, tile)), shape_(std::move(shape))
{
}

// Both maps own their geometries; addPieces gives out copies, so no list shares what is deleted
// here.
CvdShapes::~CvdShapes()
{
    for (auto& [key, g] : pieces_)
        Poly_DeleteGeom(g);
    for (auto& [i, g] : whole_)
        Poly_DeleteGeom(g);
}

size_t CvdShapes::KeyHash::operator()(const Key& k) const
{
    return ((k.object * 1000003u ^ size_t(k.level)) * 1000003u ^ size_t(k.tx)) * 1000003u ^ size_t(k.ty);
}

// Floor, not truncation: with a side of 100, -1 falls in tile -1, not in tile 0.
int64_t CvdShapes::tileOf(int32_t v) const { return int64_t(std::floor(v / tile_)); }

bool CvdShapes::large(const Box& box) const
{
    // Widened before subtracting, since the span of two int32 coordinates can overflow int32.
    return double(box.xmax) - box.xmin > 2 * tile_ || double(box.ymax) - box.ymin > 2 * tile_;
}

int CvdShapes::topLevel(const Box& box) const
{
    const double side = std::max(double(box.xmax) - box.xmin, double(box.ymax) - box.ymin);
    int level = 0;
    // With a tile of 1000 and a side of 5000 this stops at level 3 (8000); the cap of 40 bounds
    // the loop.
    while (tile_ * std::ldexp(1.0, level) < side && level < 40)
        ++level;
    return level;
}

PEGeom CvdShapes::piece(size_t i, int level, int top, int64_t tx, int64_t ty)
{
    const Key key{i, level, tx, ty};
    if (auto it = pieces_.find(key); it != pieces_.end())
        return it->second;
    PEGeom from = nullptr;
    if (level < top) {
        // The shift rounds down for negative indices too: tile -3 lies in parent -2, which spans
        // -4 and -3.
        from = piece(i, level + 1, top, tx >> 1, ty >> 1);
    } else {
        auto w = whole_.find(i);
        if (w == whole_.end())
            w = whole_.emplace(i, shape_(i)).first;
        from = w->second;
    }
    PEGeom cut = nullptr;
    if (from) {
        const double side = tile_ * std::ldexp(1.0, level);
        const auto at = [&](int64_t t, int32_t grow) {
            // Tiles of high levels can reach beyond int32, so the corners are clamped before the
            // cast.
            return int32_t(std::clamp<double>(std::floor(double(t) * side) + grow, INT32_MIN, INT32_MAX));
        };
        const int32_t x0 = at(tx, -kCvdTileOverlap), x1 = at(tx + 1, kCvdTileOverlap);
        const int32_t y0 = at(ty, -kCvdTileOverlap), y1 = at(ty + 1, kCvdTileOverlap);
        PEGeom rect = KyvexPE_NewPEPoly();
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            Poly_AddVtx(rect, x, y);
        Poly_ClosePoly(rect);
        cut = Poly_Overlap(from, rect);
        Poly_DeleteGeom(rect);
    }
    // A null cut is stored as well, so an empty tile is not cut again.
    pieces_.emplace(key, cut);
    return cut;
}

bool CvdShapes::addPieces(size_t i, const Box& box, const Box& window, PEGeom list)
{
    const int32_t xmin = std::max(box.xmin, window.xmin), xmax = std::min(box.xmax, window.xmax);
    const int32_t ymin = std::max(box.ymin, window.ymin), ymax = std::min(box.ymax, window.ymax);
    bool any = false;
    if (xmin > xmax || ymin > ymax)
        return false;
    const int top = topLevel(box);
    for (int64_t tx = tileOf(xmin); tx <= tileOf(xmax); ++tx)
        for (int64_t ty = tileOf(ymin); ty <= tileOf(ymax); ++ty)
            if (PEGeom p = piece(i, 0, top, tx, ty)) {
                // The list takes the copy over only on kPolyOk; otherwise it is still owned here
                // and deleted.
                PEGeom copy = Poly_Copy(p);
                if (copy && Poly_AddGeom(list, copy) == kPolyOk)
                    any = true;
                else
                    Poly_DeleteGeom(copy);
            }
    return any;
}
