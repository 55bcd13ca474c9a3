// Hatching of closed contours by parallel lines.
#include "geodra/sas/sas_hatch.h"

#include <algorithm>
#include <cmath>

#include "geodra/sas/sas_lowcross.h"
#include "geodra/sdb/sdb_arcmath.h"

namespace {

// Crosses contours with parallel lines, cuts them at the crossings, and finds what several hatched
// areas have in common. Hatch turns its chains until the lines are vertical, gathers the crossings
// in points_, sorts them and turns them back. SAS_HatchVtx runs such a hatch without a turn and
// files the points by column; SAS_HatchCrossVtx keeps one of these per area and intersects their
// columns. SetHatch and AddChain come before CreateHatch, and SetCrossVtx before any walk over
// columns. Pairing crossings into inside pieces rests on the half-open ranges in PieceHatch and
// ArcHatch.
constexpr double kPi = 3.14159265358979323846;

// Rounds down for a positive b, where plain division would round toward zero: floorDiv(-7, 5) is
// -2, not -1. Grid lines left of or below the origin depend on this.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

Hatch::Hatch(int capacity)
{
    if (capacity > 0) points_.reserve(size_t(capacity));
}

void Hatch::SetHatch(const SYS_Point* origin, int32_t step, double angle)
{
    if (!origin) return;
    step_ = step;
    // Whole half turns drop out, since a line and its reverse are the same: 370 becomes 10, and
    // -30 becomes 150 by the next line.
    angle -= 180.0 * std::trunc(angle / 180.0);
    if (angle < 0) angle += 180.0;
    if (angle <= 3.0) {
        angle_ = 0.0, rotation_ = kPi / 2, sin_ = 1.0, cos_ = 0.0;
        // The quarter turn takes the horizontal line y = 20 to the vertical x = -20, so the grid's
        // anchor comes from the negated y.
        origin_ = SYS_Point(-origin->y, origin->x);
    } else if (std::fabs(angle - 90.0) <= 3.0) {
        angle_ = 90.0, rotation_ = 0.0, sin_ = 0.0, cos_ = 1.0;
        origin_ = *origin;
    } else {
        angle_ = angle;
        // The turn that brings the lines upright: lines at 60 degrees need 30 more.
        rotation_ = (90.0 - angle) * kPi / 180.0;
        sin_ = std::sin(rotation_), cos_ = std::cos(rotation_);
        origin_ = SYS_Point(int32_t(std::trunc(origin->x * cos_ - origin->y * sin_)),
                            int32_t(std::trunc(origin->y * cos_ + origin->x * sin_)));
    }
}

void Hatch::SetHatch(const SYS_Point* origin, int32_t step, double sine, double cosine)
{
    if (!origin) return;
    step_ = step;
    // Negating both values reverses the direction but keeps the line, so the cosine is never
    // negative from here on.
    if (cosine < 0) sine = -sine, cosine = -cosine;
    // turn() and CreateHatch compare cos_ with exactly 0 and 1, so directions close to an axis are
    // replaced by exact values and their points need no rounding.
    if (cosine == 0.0) sine = 1.0;
    else if (sine == 0.0) cosine = 1.0;
    else if (cosine >= std::cos(3.0 * kPi / 180.0)) sine = 0.0, cosine = 1.0;
    else if (sine >= std::sin(87.0 * kPi / 180.0)) sine = 1.0, cosine = 0.0;
    sin_ = sine, cos_ = cosine;
    if (cos_ == 0.0) origin_ = SYS_Point(-origin->y, origin->x);
    else
        origin_ = SYS_Point(int32_t(std::trunc(origin->x * cos_ - origin->y * sin_)),
                            int32_t(std::trunc(origin->y * cos_ + origin->x * sin_)));
}

// Chains stay from one CreateHatch to the next until ClearChains.
void Hatch::AddChain(const SasGeom& chain, uint32_t value) { chains_.push_back(Chain{chain, value}); }

SYS_Point Hatch::turn(const SYS_Point& p, double sine) const
{
    // Callers pass sin_ to enter the hatch frame and -sin_ to leave it. The two axis cases are
    // exact both ways: with cosine 0 and sine 1, (5, 2) becomes (-2, 5), and sine -1 brings it
    // back.
    if (cos_ == 1.0) return p;
    if (cos_ == 0.0) return sine > 0 ? SYS_Point(-p.y, p.x) : SYS_Point(p.y, -p.x);
    const double x = p.x * cos_ - p.y * sine, y = p.x * sine + p.y * cos_;
    return SYS_Point(int32_t(SasRound(x)), int32_t(SasRound(y)));
}

void Hatch::StartVertHatch()
{
    if (points_.empty()) points_.reserve(1000);
    // Clearing keeps the room already reserved, so repeated hatches can reuse it.
    points_.clear();
}

void Hatch::WriteHatchPnt(int32_t x, int32_t y) { points_.emplace_back(x, y); }

void Hatch::EndVertHatch()
{
    // Neighbours 0-1 and 2-3 share a grid line only because a closed contour adds an even number
    // of points to each line; an open chain can shift the pairs after it.
    std::sort(points_.begin(), points_.end(),
              [](const SYS_Point& a, const SYS_Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

int64_t Hatch::firstGrid(int64_t x) const
{
    // Adding step - 1 before rounding down gives the next line up, and x itself when it is on a
    // line. With origin 0 and step 100, 250 gives 300, 300 stays and -250 gives -200. The step
    // must be positive.
    const int64_t k = floorDiv(x - origin_.x + step_ - 1, step_);
    return origin_.x + k * step_;
}

void Hatch::PieceHatch(const SasCorner& from, const SYS_Point& Q)
{
    const SYS_Point P = from.p;
    if (from.radius != 0) {
        ArcHatch(P, Q, from.centre, from.radius);
        return;
    }
    if (P.x == Q.x) return; // a vertical piece lies along a grid line or between two
    const int64_t lo = std::min(P.x, Q.x), hi = std::max(P.x, Q.x);
    const double slope = double(int64_t(Q.y) - P.y) / double(int64_t(Q.x) - P.x);
    for (int64_t x = firstGrid(lo); x < hi; x += step_)
        WriteHatchPnt(int32_t(x), int32_t(SasRound(P.y + slope * double(x - P.x))));
}

void Hatch::CreateVertHatch(const SasGeom& chain, const SYS_Point& origin, int32_t step)
{
    if (step <= 0 || chain.corners.empty()) return;
    // PieceHatch and firstGrid read the grid from the members, so the caller's grid stands in for
    // them during the loop and the old one is put back after it.
    const SYS_Point keep = origin_;
    const int32_t keepStep = step_;
    origin_ = origin, step_ = step;
    const auto& c = chain.corners;
    // No piece is made from the last corner back to the first; a closed contour must repeat its
    // first corner at the end.
    for (size_t i = 0; i + 1 < c.size(); ++i) PieceHatch(c[i], c[i + 1].p);
    origin_ = keep, step_ = keepStep;
}

void Hatch::ArcHatch(const SYS_Point& s, const SYS_Point& e, const SYS_Point& centre, int32_t radius)
{
    if (radius == 0 || step_ <= 0) return;
    const double r = std::fabs(double(radius));
    // The arc's X-monotone parts: cut at the circle's leftmost and rightmost points where the
    // arc passes them. Each part lies on the upper or the lower half.
    const double a0 = std::atan2(double(s.y) - centre.y, double(s.x) - centre.x);
    const double a1 = std::atan2(double(e.y) - centre.y, double(e.x) - centre.x);
    const bool ccw = radius > 0;
    // The angle travelled, brought into (0, 2 pi]. From 0 to 90 degrees it is 90 for a positive
    // radius, which runs counterclockwise, and 270 for a negative one.
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += 2 * kPi;
    if (s == e) sweep = 2 * kPi;
    // Angles of the extremes met on the way (0: right, pi: left), in travel order.
    std::vector<double> cuts;
    for (double extreme : {0.0, kPi}) {
        // Distance from the start to this extreme in travel direction. A start on the extreme
        // itself gives a full turn, which is never below the sweep, so no empty part is cut there.
        // Counterclockwise from 270 to 90 degrees, the right extreme lies at 90 of 180 and cuts;
        // the left lies at 270 and does not.
        double d = ccw ? extreme - a0 : a0 - extreme;
        while (d <= 0) d += 2 * kPi;
        while (d > 2 * kPi) d -= 2 * kPi;
        if (d < sweep) cuts.push_back(d);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> at{0.0}; // travel from the start, at the ends of the parts
    at.insert(at.end(), cuts.begin(), cuts.end());
    at.push_back(sweep);
    // The outer ends use the corners' own x instead of a cosine, so that the half-open range of
    // this arc meets that of the neighbouring piece at exactly the same value; a difference of one
    // could count a line twice or not at all.
    auto xAt = [&](size_t k) {
        if (k == 0) return double(s.x);
        if (k + 1 == at.size()) return double(e.x);
        return centre.x + r * std::cos(ccw ? a0 + at[k] : a0 - at[k]);
    };
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        // The middle of a part is tested because at its ends the sine can be close to zero and its
        // sign unreliable.
        const double mid = (at[k] + at[k + 1]) / 2;
        const bool upper = std::sin(ccw ? a0 + mid : a0 - mid) > 0;
        const int64_t lo = std::llround(std::min(xAt(k), xAt(k + 1)));
        const int64_t hi = std::llround(std::max(xAt(k), xAt(k + 1)));
        for (int64_t x = firstGrid(lo); x < hi; x += step_) {
            const double dx = double(x) - centre.x;
            // Rounded corners need not lie exactly on the circle, so a grid line can fall just
            // outside it; the maximum keeps the root from a negative value. With radius 500 and dx
            // 300 the height is 400.
            const double h = double(SasRound(l_sqrt(std::max(0.0, r * r - dx * dx))));
            WriteHatchPnt(int32_t(x), int32_t(upper ? centre.y + h : centre.y - h));
        }
    }
}

namespace {

// How far along the piece from `from` a point of it lies (the turned frame): for a straight piece
// along its X, for an arc the angle travelled from its start.
double travelled(const SasCorner& from, const SYS_Point& to, const SYS_Point& q)
{
    // The sign makes the distance grow in either direction: on a piece from x 300 to 0, the point
    // at 200 has travelled 100.
    if (from.radius == 0) return double(q.x - from.p.x) * (to.x >= from.p.x ? 1.0 : -1.0);
    const SYS_Point o = from.centre;
    const double a0 = std::atan2(double(from.p.y) - o.y, double(from.p.x) - o.x);
    double d = std::atan2(double(q.y) - o.y, double(q.x) - o.x) - a0;
    if (from.radius < 0) d = -d;
    while (d < 0) d += 2 * kPi;
    while (d >= 2 * kPi) d -= 2 * kPi;
    return d;
}

// A circle as a closed chain of its two halves, from its leftmost point round in its sense.
SasGeom circleChain(const SasGeom& circle)
{
    const int32_t r = std::abs(circle.radius);
    const int32_t sense = circle.radius < 0 ? -r : r;
    const SYS_Point o = circle.centre, left(o.x - r, o.y), right(o.x + r, o.y);
    SasGeom g;
    g.width = circle.width, g.flags = circle.flags;
    // The first point is repeated without an arc, since no piece leaves it. A positive radius runs
    // through the lower half first, a negative one through the upper.
    g.corners = {SasCorner{left, o, sense, true}, SasCorner{right, o, sense, true}, SasCorner{left, {}, 0, false}};
    return g;
}

} // namespace

void Hatch::cutChain(const SasGeom& original, const SasGeom& turned, uint32_t value)
{
    const auto& c = original.corners;
    const auto& t = turned.corners;
    Chain cur;
    cur.value = value;
    cur.geom.width = original.width, cur.geom.flags = original.flags;
    // Both forms are walked with one index: crossings are found on the turned corners, chains are
    // built from the original ones. There must be at least one corner, which CreateHatch checks.
    // The last corner in cur carries the arc of the piece being walked.
    cur.geom.corners.push_back(c[0]);
    // Closes the chain at the point and starts the next one there. The end corner loses its arc
    // because nothing leaves it, while the new start takes over centre and radius, so every part
    // of a cut arc stays on the same circle.
    auto endHere = [&](const SYS_Point& at, const SasCorner& continuing) {
        if (cur.geom.corners.back().p != at) cur.geom.corners.push_back(SasCorner{at, {}, 0, false});
        else cur.geom.corners.back().radius = 0, cur.geom.corners.back().arc = false;
        if (cur.geom.corners.size() >= 2) cut_.push_back(cur);
        cur.geom.corners.assign(1, SasCorner{at, continuing.centre, continuing.radius, continuing.arc});
    };
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // points_ also holds the crossings of earlier pieces and chains; only the tail added from
        // here on belongs to this piece.
        const size_t from = points_.size();
        PieceHatch(t[i], t[i + 1].p);
        std::vector<SYS_Point> at(points_.begin() + std::ptrdiff_t(from), points_.end());
        // Crossings come by rising x within a part, but cuts must follow the contour, which may
        // run leftward or round an arc.
        std::stable_sort(at.begin(), at.end(), [&](const SYS_Point& a, const SYS_Point& b) {
            return travelled(t[i], t[i + 1].p, a) < travelled(t[i], t[i + 1].p, b);
        });
        for (const SYS_Point& q : at) {
            // A point on a corner cuts at the corner itself.
            const SYS_Point back = q == t[i].p ? c[i].p : q == t[i + 1].p ? c[i + 1].p : turn(q, -sin_);
            // A repeated point, or one on the contour's first corner, has no chain to close yet.
            if (back == cur.geom.corners.back().p && cur.geom.corners.size() == 1) continue;
            endHere(back, c[i]);
        }
        // A leftward piece can be cut at its own end corner. The new chain then already starts
        // there but carries the old piece's arc, so the corner is replaced rather than added
        // twice.
        if (cur.geom.corners.size() == 1 && cur.geom.corners.back().p == c[i + 1].p) cur.geom.corners.back() = c[i + 1];
        else cur.geom.corners.push_back(c[i + 1]);
    }
    cur.geom.corners.back().radius = 0, cur.geom.corners.back().arc = false;
    if (cur.geom.corners.size() >= 2) cut_.push_back(cur);
}

int Hatch::CreateHatch()
{
    StartVertHatch();
    cut_.clear();
    auto turned = [&](const SasGeom& chain) {
        SasGeom g = chain;
        for (SasCorner& k : g.corners) {
            k.p = turn(k.p, sin_);
            if (k.radius != 0) k.centre = turn(k.centre, sin_);
        }
        return g;
    };
    for (const Chain& entry : chains_) {
        const SasGeom& chain = entry.geom;
        // With a step that is not positive, cut mode takes the plain way below, where the hatch
        // functions refuse the step and add nothing.
        if (cutMode_ && step_ > 0) {
            const SasGeom whole = chain.kind == SasGeom::kCircle ? circleChain(chain) : chain;
            if (!whole.corners.empty()) cutChain(whole, turned(whole), entry.value);
            continue;
        }
        if (chain.kind == SasGeom::kCircle) {
            // A circle is its two halves from its leftmost point round.
            const SYS_Point o = turn(chain.centre, sin_);
            const int32_t r = std::abs(chain.radius);
            const SYS_Point left(o.x - r, o.y), right(o.x + r, o.y);
            // Both halves run clockwise whatever the circle's own sense, because the crossings do
            // not depend on it: the upper half from left to right, then the lower one back.
            ArcHatch(left, right, o, -r);
            ArcHatch(right, left, o, -r);
            continue;
        }
        CreateVertHatch(turned(chain), origin_, step_);
    }
    // Sorting must come before the points are turned back, as the pairs are neighbours only in the
    // turned frame.
    EndVertHatch();
    if (cos_ != 1.0)
        for (SYS_Point& p : points_) p = turn(p, -sin_);
    return int(points_.size());
}

void SAS_HatchVtx::Clear()
{
    columns_.clear();
    // A step of zero makes ColumnOf answer -1 for every x.
    firstX_ = step_ = x1_ = 0;
}

int SAS_HatchVtx::ColumnOf(int64_t x) const
{
    if (step_ <= 0 || x < firstX_ || (x - firstX_) % step_ != 0) return -1;
    const int64_t i = (x - firstX_) / step_;
    return i < int64_t(columns_.size()) ? int(i) : -1;
}

int SAS_HatchVtx::MakeHatchVtx(const std::vector<SasGeom>& area, int32_t x0, int32_t step, int32_t x1)
{
    Clear();
    if (step <= 0) return 0;
    int64_t left = INT64_MAX, right = INT64_MIN;
    for (const SasGeom& g : area) {
        if (g.kind == SasGeom::kCircle) {
            left = std::min<int64_t>(left, int64_t(g.centre.x) - std::abs(g.radius));
            right = std::max<int64_t>(right, int64_t(g.centre.x) + std::abs(g.radius));
        }
        for (const SasCorner& k : g.corners) left = std::min<int64_t>(left, k.p.x), right = std::max<int64_t>(right, k.p.x);
    }
    // An area with neither corners nor circles never moved the limit and has no columns.
    if (left == INT64_MAX) return 0;
    // Rounded up onto the grid of x0: with x0 0, step 100 and leftmost point 250, the first column
    // is 300.
    const int64_t first = left <= x0 ? x0 : x0 + (left - x0 + step - 1) / step * step;
    // Columns right of the area would stay empty: they end with it (a far limit costs nothing).
    const int64_t last = std::min<int64_t>(x1, right);
    if (first > last) return 0;
    firstX_ = int32_t(first), step_ = step, x1_ = x1;
    columns_.resize(size_t((last - first) / step + 1));
    // The crossings as a vertical hatch counts them, each column sorted by y.
    Hatch hatch;
    const SYS_Point origin(int32_t(first), 0);
    hatch.SetHatch(&origin, step, 90.0);
    for (const SasGeom& g : area) hatch.AddChain(g);
    hatch.CreateHatch();
    for (const SYS_Point& p : hatch.Points()) {
        const int column = ColumnOf(p.x);
        // The hatch covers the whole contour, so crossings left of the first column or right of
        // the last arrive here too and are dropped.
        if (column >= 0) columns_[size_t(column)].push_back(Item{p.y, 0});
    }
    return GetCountVert();
}

void SAS_HatchVtx::PrepareForCrossing(int column, int n)
{
    if (column < 0 || column >= GetCountVert()) return;
    std::vector<Item>& items = columns_[size_t(column)];
    // Starts and ends alternate upward, which leaves holes out by itself: an outer boundary at 0
    // and 100 with a hole from 30 to 60 gives the pieces [0, 30] and [60, 100].
    for (size_t i = 0; i < items.size(); ++i) items[i].kind = i % 2 == 0 ? n : -n;
    if (items.size() % 2) items.pop_back(); // never for a closed area; an end without a start goes
}

void SAS_HatchVtx::PrepareAllForCrossing(int n)
{
    for (int i = 0; i < GetCountVert(); ++i) PrepareForCrossing(i, n);
}

int SAS_HatchCrossVtx::SetCrossVtx(const std::vector<const std::vector<SasGeom>*>& areas, int32_t x0, int32_t step)
{
    // The old state goes first, so that after any refusal below used_ is 0 and there is nothing to
    // walk.
    used_ = 0, pieces_.clear(), piece_ = 0, step_ = 0;
    if (areas.empty() || areas.size() > size_t(kMaxVertices) || step <= 0) return 0;
    if (vertices_.size() < areas.size()) vertices_.resize(areas.size());
    x0_ = INT64_MIN, x1_ = INT64_MAX;
    for (size_t i = 0; i < areas.size(); ++i) {
        SAS_HatchVtx& v = vertices_[i];
        if (!areas[i] || v.MakeHatchVtx(*areas[i], x0, step, kRightLimit) == 0) return 0;
        v.PrepareAllForCrossing(int(i) + 1);
        // Columns 0 to 500 in one area and 300 to 900 in another leave 300 to 500. Areas that
        // share no column still answer 1 here; GetFirstVert then answers 0.
        x0_ = std::max<int64_t>(x0_, v.GetX0());
        x1_ = std::min<int64_t>(x1_, v.GetX(v.GetCountVert() - 1));
    }
    used_ = areas.size(), step_ = step, current_ = x0_;
    return 1;
}

bool SAS_HatchCrossVtx::commonPieces(int64_t x, std::vector<std::pair<int32_t, int32_t>>& out) const
{
    out.clear();
    if (used_ == 0 || x > x1_) return false;
    for (size_t i = 0; i < used_; ++i) {
        const int column = vertices_[i].ColumnOf(x);
        if (column < 0) return false;
        const std::vector<SAS_HatchVtx::Item>& items = vertices_[i].GetColumn(column);
        std::vector<std::pair<int32_t, int32_t>> own;
        for (size_t k = 0; k + 1 < items.size(); k += 2) own.emplace_back(items[k].y, items[k + 1].y);
        if (i == 0) {
            out = std::move(own);
            continue;
        }
        // Two sorted lists of closed pieces: what both cover.
        std::vector<std::pair<int32_t, int32_t>> both;
        for (size_t a = 0, b = 0; a < out.size() && b < own.size();) {
            const int32_t lo = std::max(out[a].first, own[b].first), hi = std::min(out[a].second, own[b].second);
            if (lo <= hi) both.emplace_back(lo, hi);
            // The piece that ends first cannot meet anything further up, so it is the one passed
            // over. [0, 30] and [60, 100] against [20, 70] give [20, 30] and [60, 70].
            if (out[a].second < own[b].second) ++a;
            else ++b;
        }
        out = std::move(both);
    }
    return true;
}

int SAS_HatchCrossVtx::GetFirstVert(int32_t* x)
{
    current_ = x0_;
    piece_ = 0;
    // A column can stand without any common piece: the answer is still 1, and GetNextPiece then
    // gives 0 at once.
    if (!commonPieces(current_, pieces_)) return 0;
    if (x) *x = int32_t(current_);
    return 1;
}

int SAS_HatchCrossVtx::GetNextVert(int32_t* x)
{
    if (used_ == 0) return 0;
    piece_ = 0;
    // current_ moves only on success, so a call past the last column answers 0 again when
    // repeated.
    if (!commonPieces(current_ + step_, pieces_)) return 0;
    current_ += step_;
    if (x) *x = int32_t(current_);
    return 1;
}

int SAS_HatchCrossVtx::GetNextPiece(int32_t* y0, int32_t* y1)
{
    if (piece_ >= pieces_.size()) return 0;
    if (y0) *y0 = pieces_[piece_].first;
    if (y1) *y1 = pieces_[piece_].second;
    ++piece_;
    return 1;
}

namespace {

// The grid lines y0 + k step inside [lo, hi]: the first and the last (first > last: none).
std::pair<int64_t, int64_t> gridIn(int64_t lo, int64_t hi, int64_t y0, int64_t step)
{
    // The lower bound is rounded up and the upper one down: with lines every 100 from 0, [120,
    // 480] gives 200 and 400, while [120, 180] gives 200 and 100, which means none.
    return {y0 + floorDiv(lo - y0 + step - 1, step) * step, y0 + floorDiv(hi - y0, step) * step};
}

} // namespace

int32_t SAS_HatchCrossVtx::GetGridPoints(int32_t y0, int32_t step, std::vector<SYS_Point>& out)
{
    if (step <= 0) return 0;
    int32_t n = 0, x = 0;
    // This uses the object's own walk, as the two searches below do, so a caller's place among
    // columns and pieces is lost.
    for (int on = GetFirstVert(&x); on; on = GetNextVert(&x))
        for (const auto& [lo, hi] : pieces_) {
            const auto [a, b] = gridIn(lo, hi, y0, step);
            for (int64_t y = a; y <= b; y += step, ++n) out.emplace_back(x, int32_t(y));
        }
    return n;
}

SYS_Point* SAS_HatchCrossVtx::GetFirstGridPoint(int32_t y0, int32_t step, SYS_Point* out)
{
    if (step <= 0 || !out) return nullptr;
    int32_t x = 0;
    for (int on = GetFirstVert(&x); on; on = GetNextVert(&x))
        for (const auto& [lo, hi] : pieces_) {
            const auto [a, b] = gridIn(lo, hi, y0, step);
            if (a <= b) {
                *out = SYS_Point(x, int32_t(a));
                return out;
            }
        }
    return nullptr;
}

SYS_Point* SAS_HatchCrossVtx::GetNearestGridPoint(int32_t y0, int32_t step, const SYS_Point& target, SYS_Point* out)
{
    if (step <= 0 || !out) return nullptr;
    bool found = false;
    int64_t best = 0;
    int32_t x = 0;
    for (int on = GetFirstVert(&x); on; on = GetNextVert(&x)) {
        const int64_t dx = int64_t(target.x) - x;
        // The horizontal distance alone already exceeds the best. Left of the target the next
        // columns come closer, so those are only skipped.
        if (found && dx * dx > best) {
            if (x > target.x) break; // every later column lies farther still
            continue;
        }
        for (const auto& [lo, hi] : pieces_) {
            const auto [a, b] = gridIn(lo, hi, y0, step);
            if (a > b) continue;
            // The grid line nearest the target (the lower one on a tie), held inside the piece.
            const int64_t near = y0 + floorDiv(2 * (int64_t(target.y) - y0) + step - 1, 2 * int64_t(step)) * step;
            // Both bounds are grid lines themselves, so the clamped value is one too.
            const int64_t y = std::clamp(near, a, b);
            // Within the coordinate range each difference is at most 2,133,600,000, and the sum of
            // two such squares still fits int64_t.
            const int64_t dy = int64_t(target.y) - y, d = dx * dx + dy * dy;
            if (!found || d < best) found = true, best = d, *out = SYS_Point(x, int32_t(y));
        }
    }
    return found ? out : nullptr;
}

SYS_Point* Hatch::InsItem(int pos, int n)
{
    if (n > 0) {
        // A position outside the points inserts at the nearer end: 5 with three points appends.
        const size_t at = size_t(std::clamp(pos, 0, int(points_.size())));
        points_.insert(points_.begin() + long(at), size_t(n), SYS_Point());
    }
    // This is the start of the whole array, not of the inserted points, and later growth of
    // points_ can make it stale.
    return points_.empty() ? nullptr : points_.data();
}
