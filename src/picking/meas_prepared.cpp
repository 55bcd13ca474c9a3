// Prepared shapes: a large polygon's pieces, their boxes, a grid over them and its rings banded,
// made once for the many measures a check runs against it.
#include <algorithm>
#include <cmath>

#include "model/item.h"
#include "picking/internal/meas_pieces.h"
#include "picking/meas_clear.h"

using namespace meas_pieces;

namespace {

// Fewer pieces than this are walked faster than a grid is made.
constexpr size_t kPrepareMinPieces = 48;
// The grid's side in cells at most: its table stays small whatever the shape's spread.
constexpr int64_t kMaxCells = 2048;

int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

} // namespace

PieceGrid::PieceGrid(const std::vector<PieceBox>& boxes) : count_(boxes.size())
{
    if (boxes.empty())
        return;
    all_ = boxes.front();
    for (const PieceBox& b : boxes)
        all_ = unite(all_, b);
    const int64_t w = all_.xmax - all_.xmin + 1, h = all_.ymax - all_.ymin + 1;
    // About one cell for every piece, square.
    const double side = std::sqrt(double(w) * double(h) / double(boxes.size()));
    cell_ = std::max<int64_t>({1, int64_t(side), ceilDiv(std::max(w, h), kMaxCells)});
    nx_ = ceilDiv(w, cell_);
    ny_ = ceilDiv(h, cell_);
    std::vector<uint32_t> counts(size_t(nx_ * ny_) + 1, 0);
    auto each = [&](const PieceBox& b, auto f) {
        for (int64_t y = (b.ymin - all_.ymin) / cell_; y <= (b.ymax - all_.ymin) / cell_; ++y)
            for (int64_t x = (b.xmin - all_.xmin) / cell_; x <= (b.xmax - all_.xmin) / cell_; ++x)
                f(size_t(y * nx_ + x));
    };
    for (const PieceBox& b : boxes)
        each(b, [&](size_t c) { ++counts[c + 1]; });
    starts_.assign(counts.size(), 0);
    for (size_t c = 1; c < counts.size(); ++c)
        starts_[c] = starts_[c - 1] + counts[c];
    pieces_.resize(starts_.back());
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (uint32_t i = 0; i < boxes.size(); ++i)
        each(boxes[i], [&](size_t c) { pieces_[fill[c]++] = i; });
}

void PieceGrid::near(const PieceBox& box, int64_t reach, std::vector<uint32_t>* out) const
{
    out->clear();
    const int64_t x0 = std::max<int64_t>(0, (box.xmin - reach - all_.xmin) / cell_ - 1);
    const int64_t y0 = std::max<int64_t>(0, (box.ymin - reach - all_.ymin) / cell_ - 1);
    const int64_t x1 = std::min<int64_t>(nx_ - 1, (box.xmax + reach - all_.xmin) / cell_ + 1);
    const int64_t y1 = std::min<int64_t>(ny_ - 1, (box.ymax + reach - all_.ymin) / cell_ + 1);
    if (x0 > x1 || y0 > y1)
        return;
    // A reach over most of the grid: every piece, without the filing's repeats.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) * 2 >= nx_ * ny_) {
        out->resize(count_);
        for (uint32_t i = 0; i < count_; ++i)
            (*out)[i] = i;
        return;
    }
    if (found_.size() != count_)
        found_.assign(count_, 0);
    if (++query_ == 0) { // the numbers wrapped: no piece may seem found by this query
        std::fill(found_.begin(), found_.end(), 0);
        query_ = 1;
    }
    uint32_t lo = UINT32_MAX, hi = 0;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const size_t c = size_t(y * nx_ + x);
            for (uint32_t k = starts_[c]; k < starts_[c + 1]; ++k) {
                const uint32_t i = pieces_[k];
                if (found_[i] == query_)
                    continue;
                found_[i] = query_;
                out->push_back(i);
                lo = std::min(lo, i);
                hi = std::max(hi, i);
            }
        }
    // A ring's pieces are numbered along it, so the pieces near a box mostly hold a short range of
    // numbers: read in order from the marks then, sorted otherwise.
    if (out->size() < 2)
        return;
    if (size_t(hi - lo) + 1 <= 8 * out->size()) {
        out->clear();
        for (uint32_t i = lo; i <= hi; ++i)
            if (found_[i] == query_)
                out->push_back(i);
    } else {
        std::sort(out->begin(), out->end());
    }
}

int64_t PieceGrid::firstReach(const PieceBox& box) const
{
    std::vector<uint32_t> found;
    int64_t reach = cell_;
    for (;;) {
        near(box, reach, &found);
        if (!found.empty() || found.size() == count_)
            return reach;
        reach *= 2;
    }
}

MeasPrepared* Meas_Prepare(const MeasDesc& d)
{
    if (d.cls != kMeasPolygon || !d.item)
        return nullptr;
    auto p = std::make_unique<MeasPrepared>();
    if (!shapeOf(d, &p->shape) || p->shape.pieces.size() < kPrepareMinPieces)
        return nullptr;
    p->item = d.item;
    p->width = d.width;
    p->boxes.reserve(p->shape.pieces.size());
    for (const Piece& q : p->shape.pieces)
        p->boxes.push_back(boxOf(q));
    p->all = p->boxes.front();
    for (const PieceBox& b : p->boxes)
        p->all = unite(p->all, b);
    p->grid = std::make_unique<PieceGrid>(p->boxes);
    p->rings.emplace_back(d.item->poly.outline);
    for (const Item* v = Item_First(d.item->poly.voids); v; v = v->next)
        if ((v->kind & kItemKindMask) == kItemPolygon)
            p->rings.emplace_back(v->poly.outline);
    p->shape.rings = &p->rings;
    return p.release();
}

void Meas_FreePrepared(MeasPrepared* p) { delete p; }
