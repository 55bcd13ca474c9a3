// Mitres of a polygon's corners: adding, taking out and finding them (straight neighbours).
#include <cmath>
#include <cstdlib>

#include "geodra/sdb/sdb_iter.h"

namespace {

// A point or direction in double, so that products of coordinates neither overflow nor lose the
// fractions needed before the final rounding.
struct Vec {
    double x, y;
};

Vec vec(const SYS_Point& a, const SYS_Point& b)
{
    return {double(b.x) - a.x, double(b.y) - a.y};
}

double crossOf(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}

// The lines a + t u and b + s v meet at out; false when parallel.
bool meet(Vec a, Vec u, Vec b, Vec v, Vec* out)
{
    // The cross product is zero for parallel directions, where t would have no value. For a =
    // (0,0), u = (10,0), b = (5,-5), v = (0,10) it is 100, t is 50 / 100 and the lines meet at
    // (5,0).
    double d = crossOf(u, v);
    if (std::abs(d) < 1e-12)
        return false;
    double t = crossOf(Vec{b.x - a.x, b.y - a.y}, v) / d;
    *out = {a.x + t * u.x, a.y + t * u.y};
    return true;
}

SYS_Point toPoint(Vec v)
{
    return SYS_Point(Sys_RoundToInt32(v.x), Sys_RoundToInt32(v.y));
}

// The foot of the perpendicular from p on the line a-b, and whether it lies strictly inside.
bool footInside(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, SYS_Point* foot)
{
    Vec d = vec(a, b);
    double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? ((double(p.x) - a.x) * d.x + (double(p.y) - a.y) * d.y) / len2 : 0;
    *foot = toPoint({a.x + t * d.x, a.y + t * d.y});
    // Tests the rounded foot as well as t: a foot just inside the side can round onto an end,
    // which would create a zero-length segment. foot is written even when the result is false.
    return *foot != a && *foot != b && t > 0 && t < 1;
}

bool near1(const SYS_Point& a, const SYS_Point& b)
{
    return std::abs(int64_t(a.x) - b.x) <= 1 && std::abs(int64_t(a.y) - b.y) <= 1;
}

} // namespace

// Cuts the current corner K, between sides P-K and K-N, and returns 0 on success. The other codes
// say why nothing changed: 1 for a corner that does not qualify, 2 for neighbours within one unit,
// 4 for a zero size, 8 for no usable centre, 16 or 32 when the cut would not fit on the incoming
// or outgoing side. The checks come before the first edit, so a refusal leaves the outline as it
// was.
int ODB_PolyGeomIter::AddCrnMitre(double factor, int fillet)
{
    if (!hasCur() || IsCircle() || cur_ == first_)
        return 1;
    // A closed outline stores its shared corner twice, at first_ and last_. It is handled from
    // last_, and first_ is refused above so that it is not cut twice.
    const bool closed = IsClosed() && last_ - first_ >= 3;
    const bool atClose = cur_ == last_;
    if (atClose && !closed)
        return 1;
    const int32_t before = cur_ - 1, after = atClose ? first_ : cur_;
    auto mitre = [this](int32_t i) {
        DBD_GeomPoint* p = geom_->GetPoint(i);
        auto* record = Db_To<DBD_MiscGeomData>(p->misc);
        DBD_MiscGraData* gra = record ? record->GetGraPtr() : nullptr;
        return gra && (gra->marks & 0x40);
    };
    if (mitre(before) || mitre(after) || arcAt(before) || arcAt(after))
        return 1;
    SYS_Point P = cornerAt(before), K = cornerAt(cur_), N = cornerAt(atClose ? first_ + 1 : cur_ + 1);
    if (near1(P, K) || near1(K, N) || near1(P, N))
        return 2;
    // Both the distance of the centre from the two sides and the fillet radius; the sign of factor
    // has no effect.
    double m = std::abs(factor * GetWidth());
    if (m == 0)
        return 4;
    Vec d1 = vec(P, K), d2 = vec(K, N);
    double l1 = std::hypot(d1.x, d1.y), l2 = std::hypot(d2.x, d2.y);
    Vec r1{d1.y / l1, -d1.x / l1}, r2{d2.y / l2, -d2.x / l2}; // right normals
    Vec pn = vec(P, N);
    // Chooses the side of P-K on which N lies, so both sides are shifted towards the inside of the
    // bend. Their shifted lines meet at the fillet's centre. For P (0,0), K (100,0), N (100,100)
    // and m 20, s is -1, the centre is (80,20), and the cut runs from (80,0) to (100,20).
    double s = pn.x * r1.x + pn.y * r1.y >= 0 ? 1.0 : -1.0;
    Vec centre;
    if (!meet({P.x + s * m * r1.x, P.y + s * m * r1.y}, d1, {K.x + s * m * r2.x, K.y + s * m * r2.y}, d2, &centre))
        return 8;
    SYS_Point S = toPoint(centre);
    if (std::abs(S.x) >= kSysNoCoord || std::abs(S.y) >= kSysNoCoord)
        return 8;
    SYS_Point T1, T2;
    if (!footInside(S, P, K, &T1))
        return 16;
    if (!footInside(S, K, N, &T2))
        return 32;
    // T1 goes in before K, K moves to T2 (the closing corner's twin too).
    InsBefore(T1);
    int32_t t1 = cur_ - 1;
    SetPoint(T2);
    if (atClose) {
        DBD_GeomPoint* first = geom_->GetPoint(first_);
        first->x = T2.x, first->y = T2.y;
    }
    if (fillet) {
        // A bend to the left has s at -1 and gets a positive, counter-clockwise radius; a bend to
        // the right gets a negative one.
        geom_->SetMiscArcData(t1, 1);
        *geom_->GetArc(t1) = {S.x, S.y, Sys_RoundToInt32(s > 0 ? -m : m)};
    }
    geom_->SetMiscGraData(t1, 0x40, 1);
    return 0;
}

int ODB_PolyGeomIter::AddMitres(double factor, int fillet)
{
    if (IsCircle() || !GetFirst())
        return 0;
    // Starts at the second corner, as the first is refused by AddCrnMitre(). The result is 1 only
    // when no corner returned a code other than 0, and the last corner of an open outline returns
    // 1.
    int all = 1;
    while (GetNext())
        if (AddCrnMitre(factor, fillet) != 0)
            all = 0;
    GetLast();
    return all;
}

// Takes out the mitre segment A-B by extending its neighbours P-A and B-N until they meet at X.
// For P (0,0), A (80,0), B (100,20), N (100,100) that is (100,0).
void ODB_PolyGeomIter::DelCrnMitre()
{
    if (!hasCur() || IsCircle() || cur_ == last_ || !IsSegMitre())
        return;
    const bool closed = IsClosed() && last_ - first_ >= 3;
    const int32_t a = cur_, b = cur_ + 1;
    if (a == first_ && !closed)
        return;
    // On a closed outline the neighbours wrap round: the side before first_ starts at last_ - 1,
    // and the side after last_ ends at first_ + 1, because first_ and last_ are the same corner.
    int32_t beforeStart = a == first_ ? last_ - 1 : a - 1;
    int32_t afterEnd = b == last_ ? first_ + 1 : b + 1;
    if (arcAt(beforeStart) || arcAt(b == last_ ? first_ : b))
        return;
    SYS_Point P = cornerAt(beforeStart), A = cornerAt(a), B = cornerAt(b), N = cornerAt(afterEnd);
    Vec x;
    if (!meet({double(P.x), double(P.y)}, vec(P, A), {double(B.x), double(B.y)}, vec(B, N), &x))
        return;
    SYS_Point X = toPoint(x);
    if (std::abs(X.x) >= kSysNoCoord || std::abs(X.y) >= kSysNoCoord)
        return; // a mitre between nearly parallel sides stays
    // The mitre mark and arc belong to corner a and are cleared before the corners change, while
    // the index still refers to that segment.
    geom_->SetMiscGraData(a, 0x40, 0);
    geom_->SetMiscArcData(a, 0);
    RecordModifyData();
    auto put = [this](int32_t i, const SYS_Point& p) {
        DBD_GeomPoint* q = geom_->GetPoint(i);
        q->x = p.x, q->y = p.y;
    };
    if (a == first_ && closed) {
        // Both copies of the shared corner get the same point, or the outline would no longer be
        // closed.
        put(first_, X);
        put(last_, X);
        return;
    }
    if (b == last_ && closed)
        put(first_, X);
    put(b, X);
    DelCrn();
}

void ODB_PolyGeomIter::DelMitres()
{
    if (IsCircle() || !GetFirst())
        return;
    do {
        DelCrnMitre();
    } while (hasCur() && GetNext());
}

// Marks plain segments that have the geometry of a mitre, so that DelMitres() can take them out
// later. No coordinates change, and the iterator ends on last_.
void ODB_PolyGeomIter::FindMitres(double factor)
{
    double t = std::abs(factor * (geom_ ? GetWidth() : 0));
    if (t == 0 || IsCircle() || !GetFirst())
        return;
    const bool closed = IsClosed() && last_ - first_ >= 3;
    for (int32_t a = first_; a < last_; ++a) {
        int32_t b = a + 1;
        if (a == first_ && !closed)
            continue;
        int32_t p = a == first_ ? last_ - 1 : a - 1;
        int32_t n = b == last_ ? first_ + 1 : b + 1;
        if (n > last_)
            continue;
        // IsSegMitre() looks at the current segment, so cur_ is moved over the one before, the
        // candidate and the one after. A mark on one of the three rules the candidate out, so
        // adjoining segments are not both marked.
        cur_ = p;
        bool marked = IsSegMitre();
        cur_ = a;
        marked = marked || IsSegMitre();
        cur_ = b == last_ ? first_ : b;
        marked = marked || IsSegMitre();
        if (marked || arcAt(p) || arcAt(a) || arcAt(b == last_ ? first_ : b))
            continue;
        SYS_Point P = cornerAt(p), A = cornerAt(a), B = cornerAt(b), N = cornerAt(n);
        auto apart = [](const SYS_Point& u, const SYS_Point& v) {
            return std::abs(int64_t(u.x) - v.x) >= 2 || std::abs(int64_t(u.y) - v.y) >= 2;
        };
        if (!apart(P, A) || !apart(A, B) || !apart(B, N) || !apart(P, N))
            continue;
        Vec mid{(double(A.x) + B.x) / 2, (double(A.y) + B.y) / 2};
        // A cut made by AddCrnMitre() joins two points where a circle touches the sides. The
        // perpendiculars to the sides at A and B must then cross the bisector of A-B at one point,
        // the circle's centre. For P (0,0), A (80,0), B (100,20), N (100,100) both crossings are
        // (80,20).
        Vec ab = vec(A, B), bisector{-ab.y, ab.x};
        Vec pa = vec(P, A), bn = vec(B, N);
        Vec x1, x2;
        if (!meet({double(A.x), double(A.y)}, {-pa.y, pa.x}, mid, bisector, &x1) ||
            !meet({double(B.x), double(B.y)}, {-bn.y, bn.x}, mid, bisector, &x2))
            continue;
        // The crossings may differ by less than 2 units, since the corners were rounded. The
        // radius limit of 2 * t keeps long sides with a similar shape from being marked.
        if (std::abs(x1.x - x2.x) < 2 && std::abs(x1.y - x2.y) < 2 && std::hypot(x1.x - A.x, x1.y - A.y) <= 2 * t)
            geom_->SetMiscGraData(a, 0x40, 1);
    }
    cur_ = last_;
}
