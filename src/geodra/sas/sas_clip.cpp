// Y-band masks, the clipping of one geometry against a box, and the box query of a scan.
#include "geodra/sas/sas_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodra/sas/sas_scan.h"
#include "geodra/sgu/sgu_dist.h"

void BitRange::InitRng(int32_t low, int32_t high)
{
    low_ = low;
    high_ = high;
    const int64_t size = (int64_t(high) - low + 31) / 32;
    size_ = size == 0 ? 1 : int32_t(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
}

namespace {

// Bits first .. last - 1 with first limited to the cells and last to their end.
uint32_t cellBits(int64_t first, int64_t last)
{
    first = std::clamp<int64_t>(first, 0, BitRange::kCells - 1);
    last = std::min<int64_t>(last, BitRange::kCells);
    if (last <= first) return 0;
    const uint32_t upTo = last == 32 ? 0xFFFFFFFFu : (1u << last) - 1;
    return upTo & ~((1u << first) - 1);
}

} // namespace

uint32_t BitRange::DefMask(int32_t a, int32_t b) const
{
    // Quotients truncate toward zero: a point less than a cell below the range is in cell 0.
    const int64_t first = (int64_t(a) - low_) / size_, last = (int64_t(b) - low_) / size_ + 1;
    return last <= 0 ? 0 : cellBits(first, last);
}

uint32_t BitRange::DefMinMask(int32_t a, int32_t b) const
{
    const int64_t first = (int64_t(a) - low_) / size_ + 1, last = (int64_t(b) - low_) / size_;
    return first > last ? 0 : cellBits(first, last);
}

std::string BitRange::prn_bits(uint32_t mask, const char* text)
{
    std::string s;
    for (int k = 0; k < kCells; ++k) s += (mask >> k) & 1u ? '1' : '0';
    s += ' ';
    if (text) s += text;
    if (s.size() > 127) s.resize(127);
    return s;
}

namespace {

bool inBox(const SYS_Point& p, const SYS_Box& b) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

using i128 = __int128;

// The sign of (a - o) x (b - o), exact: a box widened by a line width reaches beyond the
// coordinate range, where the products no longer fit 64 bits.
int cross(const SYS_Point& o, const SYS_Point& a, const SYS_Point& b)
{
    const i128 c = i128(int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - i128(int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

bool onSegment(const SYS_Point& a, const SYS_Point& b, const SYS_Point& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Exact: the two closed segments share a point.
bool segmentsMeet(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    const int d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

bool lineMeetsBox(const SYS_Point& a, const SYS_Point& b, const SYS_Box& box)
{
    if ((a.x < box.x0 && b.x < box.x0) || (a.x > box.x1 && b.x > box.x1) || (a.y < box.y0 && b.y < box.y0) ||
        (a.y > box.y1 && b.y > box.y1))
        return false;
    if ((a.x > box.x0 && a.x < box.x1 && b.x > box.x0 && b.x < box.x1) ||
        (a.y > box.y0 && a.y < box.y1 && b.y > box.y0 && b.y < box.y1))
        return true;
    const SYS_Point c[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    for (int k = 0; k < 4; ++k)
        if (segmentsMeet(a, b, c[k], c[(k + 1) % 4])) return true;
    return false;
}

// Whether the arc passes the point q of its circle.
bool arcHolds(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, int32_t r, double qx, double qy)
{
    if (a == b) return true;
    const double a0 = std::atan2(double(a.y) - c.y, double(a.x) - c.x);
    const double a1 = std::atan2(double(b.y) - c.y, double(b.x) - c.x);
    const double t = std::atan2(qy - c.y, qx - c.x);
    constexpr double kTwoPi = 6.283185307179586;
    auto wrap = [](double v) {
        v = std::fmod(v, kTwoPi);
        return v < 0 ? v + kTwoPi : v;
    };
    constexpr double eps = 1e-5;
    if (r > 0) return wrap(t - a0) <= wrap(a1 - a0) + eps;
    return wrap(a0 - t) <= wrap(a0 - a1) + eps;
}

// The arc against the four edges of the box (its ends lie outside it).
bool arcMeetsBox(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, int32_t radius, const SYS_Box& box)
{
    const double r = std::abs(double(radius));
    if (c.x + r < box.x0 || c.x - r > box.x1 || c.y + r < box.y0 || c.y - r > box.y1) return false;
    // Vertical edges x = const, y in [y0, y1]; horizontal ones likewise. (The edges are copied: a
    // list chosen by a conditional would not outlive the loop's start.)
    for (int vertical = 0; vertical < 2; ++vertical) {
        const int32_t edges[2] = {vertical ? box.x0 : box.y0, vertical ? box.x1 : box.y1};
        for (int32_t edge : edges) {
            const double d = vertical ? edge - double(c.x) : edge - double(c.y);
            const double under = r * r - d * d;
            if (under < 0) continue;
            const double h = std::sqrt(under);
            for (double s : {-h, h}) {
                const double qx = vertical ? edge : c.x + s;
                const double qy = vertical ? c.y + s : edge;
                const double lo = vertical ? box.y0 : box.x0, hi = vertical ? box.y1 : box.x1;
                const double along = vertical ? qy : qx;
                if (along >= lo - 1e-5 && along <= hi + 1e-5 && arcHolds(a, b, c, radius, qx, qy)) return true;
            }
        }
    }
    return false;
}

// A circle touches the box unless it lies beyond it, or beyond the box corner nearest its centre
// when the centre lies off the box in both X and Y.
bool circleMeetsBox(const SasGeom& g, const SYS_Box& wide)
{
    const SYS_Point c = g.centre;
    const int64_t r = std::abs(int64_t(g.radius));
    if (c.x + r < wide.x0 || c.x - r > wide.x1 || c.y + r < wide.y0 || c.y - r > wide.y1) return false;
    if ((c.x >= wide.x0 && c.x <= wide.x1) || (c.y >= wide.y0 && c.y <= wide.y1)) return true;
    const int64_t dx = (c.x < wide.x0 ? wide.x0 : wide.x1) - int64_t(c.x), dy = (c.y < wide.y0 ? wide.y0 : wide.y1) - int64_t(c.y);
    return i128(r) * r > i128(dx) * dx + i128(dy) * dy;
}

bool segmentMeetsBox(const SasCorner& from, const SYS_Point& to, const SYS_Box& wide)
{
    if (from.arc || from.radius != 0) return arcMeetsBox(from.p, to, from.centre, from.radius, wide);
    return lineMeetsBox(from.p, to, wide);
}

} // namespace

int SasClipGeom(const SasGeom& g, int32_t index, const SYS_Box& box, bool filled, int32_t clipFlag, int enclosure,
                std::vector<SasClipRun>& out)
{
    SYS_Box wide = box;
    wide.Expand(g.width / 2);
    if (g.kind == SasGeom::kCircle) {
        if (!circleMeetsBox(g, wide)) return 0;
        out.push_back({index, 0, 0});
        return 1;
    }
    const auto& c = g.corners;
    const int32_t n = int32_t(c.size());
    if (n == 0) return 0;
    if (n == 1) {
        if (!inBox(c[0].p, wide)) return 0;
        out.push_back({index, 0, 0});
        return 1;
    }
    const bool whole = (clipFlag & kSasClipAllWhole) || (filled && (clipFlag & kSasClipFilledWhole));
    int32_t added = 0, open = -1;
    bool startIn = inBox(c[0].p, wide);
    for (int32_t i = 1; i < n; ++i) {
        const bool endIn = inBox(c[size_t(i)].p, wide);
        const bool hit = startIn || endIn || segmentMeetsBox(c[size_t(i) - 1], c[size_t(i)].p, wide);
        if (hit && whole) {
            out.push_back({index, 0, n - 1});
            return 1;
        }
        if (hit && open < 0) {
            open = i - 1;
        } else if (!hit && open >= 0) {
            out.push_back({index, open, i - 1});
            ++added;
            open = -1;
        }
        startIn = endIn;
    }
    if (open >= 0) {
        out.push_back({index, open, n - 1});
        ++added;
    }
    // A box wholly inside an area meets none of its edges: the area holds it all the same.
    const bool area = filled || ((clipFlag & kSasClipClosed) && c[0].p == c[size_t(n) - 1].p);
    const SYS_Point centre(int32_t((int64_t(box.x0) + box.x1) / 2), int32_t((int64_t(box.y0) + box.y1) / 2));
    if (enclosure && added == 0 && area && SGU::PtInPoly(g, centre)) {
        out.push_back({index, 0, n - 1});
        return 1;
    }
    return added;
}

int ClipScanArray(const SAS_Scan* const* scans, int count, int whole, const SYS_Box& box, std::vector<SasClipRun>& out,
                  int32_t clipFlag)
{
    if (!scans) return 0;
    if (whole) clipFlag |= kSasClipAllWhole;
    for (int i = 0; i < count; ++i)
        if (scans[i] && !scans[i]->Items().empty()) scans[i]->CrossLoc(box, out, clipFlag);
    return int(out.size());
}

namespace {

int32_t clampCoord(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Half a line width, rounded up, so that a box widened by it holds the box the clip widens.
int32_t halfWidth(const SasGeom& g) { return int32_t(std::min<int64_t>(std::llabs(int64_t(g.width)) / 2 + 1, kSysNoCoord)); }

// The Y extent of a geometry that has no piece: its corners, or its circle.
bool pointExtent(const SasGeom& g, int64_t& lo, int64_t& hi)
{
    if (g.kind == SasGeom::kCircle) {
        const int64_t r = std::llabs(int64_t(g.radius));
        lo = g.centre.y - r;
        hi = g.centre.y + r;
        return true;
    }
    if (g.corners.empty()) return false;
    lo = hi = g.corners[0].p.y;
    for (const SasCorner& c : g.corners) lo = std::min<int64_t>(lo, c.p.y), hi = std::max<int64_t>(hi, c.p.y);
    return true;
}

} // namespace

int SAS_Scan::CorrectGeomMask()
{
    const size_t n = geoms_.size();
    masks_.assign(n, 0);
    loose_.clear();
    margin_ = 0;
    if (n == 0) return 0;
    std::vector<int64_t> lo(n, INT64_MAX), hi(n, INT64_MIN);
    for (const GeomSeg& s : pieces_) {
        if (s.geom < 0 || size_t(s.geom) >= n) continue;
        lo[size_t(s.geom)] = std::min<int64_t>(lo[size_t(s.geom)], s.low);
        hi[size_t(s.geom)] = std::max<int64_t>(hi[size_t(s.geom)], s.high);
    }
    int64_t rangeLo = INT64_MAX, rangeHi = INT64_MIN;
    for (size_t g = 0; g < n; ++g) {
        if (lo[g] == INT64_MAX) {
            loose_.push_back(int32_t(g));
            if (!pointExtent(geoms_[g], lo[g], hi[g])) continue;
        }
        margin_ = std::max(margin_, halfWidth(geoms_[g]));
        rangeLo = std::min(rangeLo, lo[g]);
        rangeHi = std::max(rangeHi, hi[g]);
    }
    if (rangeLo > rangeHi) return 1; // nothing with a place: no cell is needed
    bits_.InitRng(clampCoord(rangeLo - margin_), clampCoord(rangeHi + margin_));
    for (size_t g = 0; g < n; ++g)
        if (lo[g] <= hi[g]) {
            const int64_t w = halfWidth(geoms_[g]);
            masks_[g] = bits_.DefMask(clampCoord(lo[g] - w), clampCoord(hi[g] + w));
        }
    return 1;
}

int SAS_Scan::CrossLoc(const SYS_Box& box, std::vector<SasClipRun>& out, int32_t clipFlag, int enclosure,
                       const std::function<SasClipAttr(int32_t geom)>& attr) const
{
    const size_t before = out.size();
    if (geoms_.empty()) return 0;
    const SYS_Box b(std::clamp(std::min(box.x0, box.x1), -kSysNoCoord, kSysNoCoord),
                    std::clamp(std::min(box.y0, box.y1), -kSysNoCoord, kSysNoCoord),
                    std::clamp(std::max(box.x0, box.x1), -kSysNoCoord, kSysNoCoord),
                    std::clamp(std::max(box.y0, box.y1), -kSysNoCoord, kSysNoCoord));
    const uint32_t boxMask = bits_.DefMask(clampCoord(int64_t(b.y0) - margin_), clampCoord(int64_t(b.y1) + margin_));
    // The geometry whose pieces come near, each once: a query looks at a few pieces, so they are
    // gathered and sorted rather than marked in an array as long as the scan's geometry.
    std::vector<int32_t> near;
    auto take = [&](int32_t g) {
        if (g >= 0 && size_t(g) < geoms_.size() && (masks_[size_t(g)] & boxMask)) near.push_back(g);
    };
    const int32_t x0 = clampCoord(int64_t(b.x0) - margin_);
    const int64_t x1 = int64_t(b.x1) + margin_;
    SAS_YSlider slider;
    if (listData_ && slider.Init(this)) {
        // The pieces that span the box's left edge, then those that start left of its right edge.
        slider.CollectGeom(x0);
        for (int p = 1; p < slider.GetYCount(); ++p)
            if (const GeomSeg* s = slider.GetSegAt(p)) take(s->geom);
        for (size_t i = size_t(Xind(x0, 0, int(items_.size()) - 1)); i < items_.size() && items_[i].GetX() <= x1; ++i)
            if (items_[i].GetType() == XItem::kInsert) take(items_[i].GetSeg()->geom);
    } else {
        // No replay (a line too deep for the sweep line's positions): every geometry is looked at.
        for (size_t g = 0; g < geoms_.size(); ++g) take(int32_t(g));
    }
    for (int32_t g : loose_) take(g);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (int32_t g : near) {
        const SasClipAttr a = attr ? attr(g) : SasClipAttr{};
        if (a.erased && !(clipFlag & kSasClipErased)) continue;
        SasClipGeom(geoms_[size_t(g)], g, b, a.filled, clipFlag, enclosure, out);
    }
    return int(out.size() - before);
}
