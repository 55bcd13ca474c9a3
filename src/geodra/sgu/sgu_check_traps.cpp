// Acid traps, slivers, pin holes and sharp corners: closings and openings of each copper group
// on the area calculator, and the corner walk that filters their pieces.
//
// Corner walk: a polygon's corners in point order. The direction arriving at the first corner
// is that of the last segment; an arc gives its tangents at its two ends. A piece that is a
// simple notch (one bent corner besides the offset arcs) is kept only when that corner is sharper
// than the limit and turns the checked way (left on a positive layer, right on a negative one).
#include <cmath>
#include <string>

#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "geodra/sgu/sgu_straighten.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDiag = 0.7071067811865476;
// A turn of more than about one degree bends a piece.
constexpr double kBentCos = 0.99984769515;
// An arc whose radius lies this near the second offset is one the closing or opening drew.
constexpr int32_t kOffsetArcSlack = 80;
constexpr double kStraightenTolerance = 5.0;
constexpr uint32_t kVoidFlag = DBD_GeomHdr::kClockwise;

SYS_Point cornerOf(DBD_GeomHdr* g, int32_t i) { return SYS_Point(g->GetPoint(i)->x, g->GetPoint(i)->y); }

// Tangent of the arc about c at p, in the arc's sense of travel.
QuarnDir arcTangent(const SYS_Point& p, const DBD_GeomArc& a)
{
    // A positive radius means counter-clockwise travel, so the tangent is the radius vector turned
    // a quarter turn to the left. With the centre at (0, 0) and p at (10, 0) it points to (0, 10),
    // straight up; a negative radius gives (0, -10).
    if (a.radius > 0) return QuarnUnit(double(a.y) - p.y, double(p.x) - a.x);
    return QuarnUnit(double(p.y) - a.y, double(a.x) - p.x);
}

// Directions of segment i -> i + 1 at its start and its end.
void segmentDirs(DBD_GeomHdr* g, int32_t i, QuarnDir& start, QuarnDir& end)
{
    // Point i + 1 is read as well, so i may be at most the point count less 2. The polygons walked
    // here repeat their first point at the end, which makes count - 2 the closing segment.
    const SYS_Point p = cornerOf(g, i), q = cornerOf(g, i + 1);
    if (const DBD_GeomArc* a = g->GetArc(i)) {
        start = arcTangent(p, *a);
        end = arcTangent(q, *a);
        return;
    }
    start = end = QuarnUnit(double(q.x) - p.x, double(q.y) - p.y);
}

bool offsetArc(DBD_GeomHdr* g, int32_t i, int offset2)
{
    const DBD_GeomArc* a = g->GetArc(i);
    if (!a) return false;
    const int64_t r = a->radius;
    // The sign of the radius tells only the sense of travel, so the size is what gets compared.
    // With offset2 at 116, radii of size 37 to 195 count as offset arcs.
    return r > 0 ? std::llabs(offset2 - r) < kOffsetArcSlack : std::llabs(offset2 + r) < kOffsetArcSlack;
}

bool isPolygon(DBD_GeomHdr* g) { return g && g->data && g->node.kind == SGN_POLY && g->GetPointCount() >= 3; }

// The end of the group that starts at g: the first outline after it (none at the list's end).
DBD_GeomHdr* groupEnd(DBD_GeomHdr* g)
{
    // g itself is not tested, so the walk moves on even if the list opens with a clockwise
    // polygon. For outline, void, void, outline the result is the fourth entry.
    DBD_GeomHdr* n = SGU_ListNext(g);
    while (n && n->IsClockwise()) n = SGU_ListNext(n);
    return n;
}

void straightenAll(DBD_GeomHdr* list)
{
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) StraightenPoly(g, kStraightenTolerance);
}

} // namespace

QuarnDir QuarnUnit(double dx, double dy)
{
    // The axis and diagonal cases return constants, so parallel directions of different lengths
    // compare equal without rounding. A zero vector leaves at this first test, as (-1, 0).
    if (dy == 0) return {dx > 0 ? 1.0 : -1.0, 0.0};
    if (dx == 0) return {0.0, dy > 0 ? 1.0 : -1.0};
    if (dx == dy) return dx > 0 ? QuarnDir{kDiag, kDiag} : QuarnDir{-kDiag, -kDiag};
    if (dx == -dy) return dx > 0 ? QuarnDir{kDiag, -kDiag} : QuarnDir{-kDiag, kDiag};
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return {1.0, 0.0};
    return {dx / len, dy / len};
}

void QUARN_Check::dump(DBD_GeomHdr* piece, const char* mode) const
{
    if (dumpFolder_.empty() || !piece) return;
    F_Poly(piece, (dumpFolder_ + "/eee").c_str(), mode);
}

// Returns 1 when the piece is to be kept as an error and 0 when the caller should drop it. The
// piece is only read; deleting it or passing it on stays with the caller.
int QUARN_Check::CheckPieceCorners(DBD_GeomHdr* piece, double* cosLimit, int offset2, int positiveLayer)
{
    if (!isPolygon(piece)) {
        dump(piece, "acrn0");
        return 0;
    }
    const double sign = positiveLayer ? 1.0 : -1.0;
    const int32_t n = piece->GetPointCount();
    int sharp = 0, bent = 0, valid = 1;
    QuarnDir u, v, end;
    // Only the end direction of the closing segment matters here, as the arrival at corner 0. Its
    // start direction lands in v, which the loop overwrites.
    segmentDirs(piece, n - 2, v, u);
    if (offsetArc(piece, n - 2, offset2)) valid = 0, u = QuarnDir{0, 0};
    for (int32_t i = 0; i + 1 < n && sharp == 0; ++i) {
        // An offset arc clears valid, so neither the corner into it nor the corner out of it is
        // judged: the arc's tangent stems from the offset, not from the copper's own edge.
        if (offsetArc(piece, i, offset2)) {
            valid = 0;
            continue;
        }
        segmentDirs(piece, i, v, end);
        if (valid) {
            // Both vectors have unit length, so g is the cosine of the turn and the cross product
            // below is its sine, positive for a left turn. For an angle of 60 degrees the limit is
            // -0.5; a corner of 45 degrees turns by 135, g is about -0.71, and it counts as sharp.
            const double g = u.x * v.x + u.y * v.y;
            if (g < kBentCos) ++bent;
            if (g < *cosLimit && sign * (u.x * v.y - u.y * v.x) > 0) ++sharp;
        }
        valid = 1;
        u = end;
    }
    // With no sharp corner, a piece is dropped only if exactly one corner bends. None, or two and
    // more, means it is not a plain notch, and it is kept.
    if (sharp > 0 || bent != 1) return 1;
    dump(piece, "acrn1");
    return 0;
}

int QUARN_Check::MakeCornerWedge(const QuarnDir& u, const QuarnDir& v, double* cosLimit, int ccw, DBD_GeomHdr** out,
                                 const SYS_Point& p)
{
    // A straight run and a full reversal both have a cross product of zero and make no wedge,
    // whichever sense is asked for.
    const double cross = u.x * v.y - u.y * v.x;
    if (!(ccw ? cross > 0 : cross < 0) || !(u.x * v.x + u.y * v.y < *cosLimit)) return 0;
    const double r = kWedgeRadius;
    // The wedge runs from the corner out along the leaving edge, round an arc about the corner,
    // and back along the arriving edge. For a left turn arriving down (0, -1) and leaving along
    // (1, 0), it sweeps counter-clockwise from (1, 0) to (0, 1), which is the inside of the
    // corner.
    const SYS_Point a(int32_t(std::lround(p.x + r * v.x)), int32_t(std::lround(p.y + r * v.y)));
    const SYS_Point b(int32_t(std::lround(p.x - r * u.x)), int32_t(std::lround(p.y - r * u.y)));
    DB_PolyBuffer buffer(4, 1);
    buffer.AddPoint(p);
    buffer.AddPoint(a);
    buffer.AddArc(b, p, ccw ? kWedgeRadius : -kWedgeRadius);
    buffer.AddPoint(p);
    DB_Poly* wedge = DB_Poly::CreateTemp(buffer);
    if (!wedge) return 0;
    // The new wedge goes to the front of the caller's list, so *out must already hold a list or
    // null.
    wedge->next = Db_ToAddr(*out);
    *out = wedge;
    return 1;
}

int QUARN_Check::MarkSharpCorners(DBD_GeomHdr* poly, double* cosLimit, int ccw, DBD_GeomHdr** out)
{
    if (!isPolygon(poly)) return 0;
    const int32_t n = poly->GetPointCount();
    QuarnDir u, v, end;
    segmentDirs(poly, n - 2, v, u);
    int made = 0;
    // The last point repeats the first and is left out, or corner 0 would be marked twice. Unlike
    // CheckPieceCorners this walk judges the corners at every arc too.
    for (int32_t i = 0; i + 1 < n; ++i) {
        segmentDirs(poly, i, v, end);
        made += MakeCornerWedge(u, v, cosLimit, ccw, out, cornerOf(poly, i));
        u = end;
    }
    return made;
}

int32_t QUARN_Check::CheckMinAngle(DBD_GeomHdr* list, double& angle, DBD_GeomHdr** out)
{
    if (!list || !out) return 0;
    // The sign of the angle picks the sense of the corners, its size the limit. Angles of +45 and
    // -45 degrees, in radians, both give cos(135 degrees), about -0.71, the first for left turns
    // and the second for right turns.
    const int ccw = angle > 0 ? 1 : 0;
    double c = ccw ? std::cos(kPi - angle) : std::cos(angle + kPi);
    int32_t total = 0;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) total += MarkSharpCorners(g, &c, ccw, out);
    return total;
}

void QUARN_Check::pushError(DBD_GeomHdr* poly)
{
    // The link is overwritten, so a polygon must be out of its old list before it comes here;
    // otherwise the rest of that list would be lost.
    poly->next = Db_ToAddr(ErrorList);
    ErrorList = poly;
}

void QUARN_Check::pushCopies(DBD_GeomHdr* from, DBD_GeomHdr* to)
{
    // The range is half open: from is copied, to is not. Copies are needed because the originals
    // are still linked in CopperList, which the callers go on walking. A copy that cannot be made
    // is skipped.
    for (DBD_GeomHdr* q = from; q && q != to; q = SGU_ListNext(q)) {
        DB_Poly* copy = DB_Poly::CreateTemp(0, q->GetPointCount());
        if (!copy) continue;
        SGU::PolyCopy(*DB_Poly::Of(q), copy);
        pushError(copy);
    }
}

void QUARN_Check::addGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, int32_t offset)
{
    for (DBD_GeomHdr* p = from; p && p != to; p = SGU_ListNext(p)) {
        p->SetFilledFlag(1);
        AreaCalc.AddPolygon(p, offset, 0, 0);
    }
}

namespace {

// Each piece of the list, unlinked, to the keeper (which owns it from then on).
template <class F>
void eachPiece(DBD_GeomHdr* list, F keep)
{
    while (list) {
        // The link is read first, because the keeper may delete the piece or hang it on another
        // list.
        DBD_GeomHdr* next = SGU_ListNext(list);
        list->next = 0;
        keep(list);
        list = next;
    }
}

} // namespace

// A closing: the group is grown by TrapOffset, then shrunk by TrapOffset2 and crossed with the
// inverse of the original. What is left is the gaps that the growth bridged.
void QUARN_Check::trapGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, double cosLimit)
{
    addGroup(from, to, TrapOffset);
    // A negative layer's copper is the complement of its polygons, in every group.
    AreaCalc.firstBase = NegativeLayer ? 1 : 0;
    AreaCalc.CrossArea();
    DBD_GeomHdr* grown = take();
    if (!grown) {
        pushCopies(from, to);
        return;
    }
    for (DBD_GeomHdr* q = from; q && q != to; q = SGU_ListNext(q)) AreaCalc.AddPolygon(q, 0, 0, 0);
    // The inversion comes before the grown pieces join the list, so it acts on the original
    // polygons alone.
    InverseArea(AreaCalc.tempList);
    for (DBD_GeomHdr* g = grown; g; g = SGU_ListNext(g)) {
        g->SetFilledFlag(1);
        AreaCalc.AddPolygon(g, -TrapOffset2, 0, 0);
    }
    SGU_ListDelete(grown);
    AreaCalc.firstBase = 0;
    AreaCalc.CrossArea();
    eachPiece(take(), [&](DBD_GeomHdr* t) {
        // The order of the tests matters. A length limit of zero switches all filtering off, and
        // the length test applies only with a ratio set; without one the corner walk alone
        // decides.
        if (TrapLenLimit == 0) return pushError(t);
        if (LenRatio != 0 && t->GetLength() <= TrapLenLimit) return (void)t->Delete();
        if (CheckPieceCorners(t, &cosLimit, TrapOffset2, NegativeLayer == 0)) return pushError(t);
        t->Delete();
    });
}

int32_t QUARN_Check::FindAcidTraps(int32_t layer, SYS_Box* box, int32_t size, int32_t angle)
{
    SelectCheckOrder();
    TrapSize = double(size / kDbUnitsPerMil);
    // A size of 200 gives offsets of 96 and 116. Growing both sides by 96 closes a gap of up to
    // 192, so one of the full size stays open. The extra 20 on the way back draws the result
    // inside the old edges, so that unchanged edges leave no thin remains.
    TrapOffset = int32_t(size * 0.5 - 4.0);
    TrapOffset2 = TrapOffset + 20;
    // This must come before the cosine below, which reads TrapAngle.
    SetAngle(angle);
    double cosLimit = 0.0;
    if (angle != 0) {
        cosLimit = std::cos(kPi - TrapAngle);
        const double l = GetCornerFillLength(TrapOffset, TrapAngle, TrapOffset2) + 16.0;
        TrapLenLimit = LenRatio != 0 ? l * LenRatio : l;
    } else {
        TrapLenLimit = TrapOffset * LenRatio;
    }
    SetRegion(layer, box);
    if (!CopperList) return 0;
    straightenAll(CopperList);
    for (DBD_GeomHdr* g = CopperList; g;) {
        DBD_GeomHdr* end = groupEnd(g);
        // Fewer than four points, the repeated one included, means at most two segments. Such a
        // group is passed over together with its voids, except at the head of the list.
        if (g != CopperList && g->GetPointCount() < 4) {
            g = end;
            continue;
        }
        trapGroup(g, end, cosLimit);
        g = end;
    }
    return WriteErrors();
}

void QUARN_Check::sliverGroup(DBD_GeomHdr* from, DBD_GeomHdr* to, double cosLimit, double keepLimit)
{
    // The mirror of trapGroup: the group is shrunk and grown back by 20 more, and the inverse of
    // that is crossed with the original. What is left is the copper too narrow to survive the
    // shrinking.
    addGroup(from, to, -SliverOffset);
    AreaCalc.firstBase = NegativeLayer ? 1 : 0;
    AreaCalc.CrossArea();
    DBD_GeomHdr* shrunk = take();
    // Nothing survived, so the whole group is narrower than the check allows and is reported as it
    // stands.
    if (!shrunk) {
        pushCopies(from, to);
        return;
    }
    for (DBD_GeomHdr* s = shrunk; s; s = SGU_ListNext(s)) {
        s->SetFilledFlag(1);
        AreaCalc.AddPolygon(s, SliverOffset2, 0, 0);
    }
    InverseArea(AreaCalc.tempList);
    SGU_ListDelete(shrunk);
    for (DBD_GeomHdr* q = from; q && q != to; q = SGU_ListNext(q)) AreaCalc.AddPolygon(q, 0, 0, 0);
    AreaCalc.firstBase = 0;
    AreaCalc.CrossArea();
    eachPiece(take(), [&](DBD_GeomHdr* t) {
        if (SliverLenLimit == 0) return pushError(t);
        const double length = t->GetLength();
        // This stands before the length limit on purpose of order: with l at 100 and a ratio of 2,
        // the limits are 120 to keep and 200 to drop, and a piece of 150 is reported.
        if (length > keepLimit) return pushError(t);
        if (LenRatio != 0 && length <= SliverLenLimit) return (void)t->Delete();
        if (CheckPieceCorners(t, &cosLimit, SliverOffset2, NegativeLayer == 0)) return pushError(t);
        t->Delete();
    });
}

int32_t QUARN_Check::FindSlivers(int32_t layer, SYS_Box* box, int32_t size)
{
    SelectCheckOrder();
    SliverSize = double(size / kDbUnitsPerMil);
    SliverOffset = int32_t(size * 0.5 - 4.0);
    SliverOffset2 = SliverOffset + 20;
    double cosLimit = 0.0, l = SliverOffset;
    if (SliverAngle != 0) {
        cosLimit = std::cos(kPi - SliverAngle);
        l = GetCornerFillLength(SliverOffset, SliverAngle, SliverOffset2) + 16.0;
        SliverLenLimit = LenRatio != 0 ? l * LenRatio : l;
    } else {
        SliverLenLimit = SliverOffset * LenRatio;
    }
    // Without an angle the keep limit stands on the offset as the length limit does.
    const double keepLimit = l * 1.2;
    SetRegion(layer, box);
    if (!CopperList) return 0;
    straightenAll(CopperList);
    for (DBD_GeomHdr* g = CopperList; g;) {
        DBD_GeomHdr* end = groupEnd(g);
        // Here a small group is passed over only when it has no voids, unlike in FindAcidTraps.
        if (g != CopperList && SGU_ListNext(g) == end && g->GetPointCount() < 4) {
            g = end;
            continue;
        }
        sliverGroup(g, end, cosLimit, keepLimit);
        g = end;
    }
    return WriteErrors();
}

int QUARN_Check::IsNarrowArcVoid(DBD_GeomHdr* v, int32_t offset)
{
    if (!v || !v->data || v->node.kind != SGN_POLY || v->GetPointCount() < 2) return 0;
    const DBD_GeomArc* a0 = v->GetArc(0);
    const DBD_GeomArc* a1 = v->GetArc(1);
    if (!a0 && !a1) return 0;
    const SYS_Point p0 = cornerOf(v, 0), p1 = cornerOf(v, 1);
    const double limit = 2.0 * offset;
    double e0 = 0, e1 = 0;
    // The ends lie level, so each side is measured by its highest or lowest point, and a straight
    // side counts as 0. From (0, 0) to (100, 0), arcs of radius 130 about (50, 120) and (50, -120)
    // reach -10 and 10: a width of 20, narrow for an offset of 10 or more.
    if (p0.y == p1.y) {
        if (a0) e0 = p0.x < p1.x ? double(a0->y) - a0->radius - p0.y : double(a0->y) + a0->radius - p0.y;
        if (a1) e1 = p1.x < p0.x ? double(a1->y) - a1->radius - p0.y : double(a1->y) + a1->radius - p0.y;
    } else if (p0.x == p1.x) {
        if (a0) e0 = p0.y < p1.y ? double(a0->x) - a0->radius - p0.x : double(a0->x) + a0->radius - p0.x;
        if (a1) e1 = p1.y < p0.y ? double(a1->x) - a1->radius - p0.x : double(a1->x) + a1->radius - p0.x;
    } else {
        const SYS_Point m((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
        auto extreme = [&](const DBD_GeomArc* a) {
            if (!a) return 0.0;
            const double d = std::hypot(double(a->x) - m.x, double(a->y) - m.y);
            return a->radius > 0 ? a->radius - d : a->radius + d;
        };
        e0 = extreme(a0), e1 = extreme(a1);
    }
    return std::fabs(e0 - e1) <= limit ? 1 : 0;
}

bool QUARN_Check::pinHole(DBD_GeomHdr* v, int32_t offset)
{
    // Points in counter-clockwise order do not bound a void, whatever the flag said; the flag is
    // corrected in the list.
    if (SGU::VerticesOrder(v) > 0) {
        v->SetClockwiseFlag(0);
        return false;
    }
    if (offset == 0) return true;
    if (v->GetPointCount() <= 3) return v->GetPointCount() == 3 && IsNarrowArcVoid(v, offset);
    // IsConvex gives 1 or -1 by sense and 0 for a shape that is not convex, so both senses pass.
    // The width is whole units rounded down: with an offset of 96, a width of 192.7 still counts
    // as 192 and is a pin hole.
    if (SGU::IsConvex(*v)) return SGU::GetMinShape(*v) <= 2 * offset;
    v->SetFilledFlag(1);
    // Other shapes go to the calculator and are pin holes when the offset leaves no result. This
    // relies on the bases that FindPinHoles sets before its loop.
    AreaCalc.AddPolygon(v, offset, 0, 0);
    AreaCalc.CrossArea();
    DBD_GeomHdr* left = take();
    SGU_ListDelete(left);
    return left == nullptr;
}

int32_t QUARN_Check::FindPinHoles(int32_t layer, SYS_Box* box, int32_t size, int useMask)
{
    SliverSize = double(size / kDbUnitsPerMil);
    // Sizes up to 9 give an offset of 0, with which pinHole accepts every clockwise void; 10 gives
    // 1.
    const int32_t offset = size > 8 ? int32_t(size * 0.5 - 4.0) : 0;
    SliverOffset = offset;
    SliverOffset2 = offset + 20;
    if (useMask) {
        SetMaskRegion(layer, box);
        // The mask polygons take the place of the copper so that the rest runs unchanged, and
        // MaskList is cleared so that the two members do not share one list.
        CopperList = MaskList;
        MaskList = nullptr;
    } else {
        SetRegion(layer, box);
    }
    if (!CopperList) return 0;
    straightenAll(CopperList);
    AreaCalc.firstBase = 1;
    AreaCalc.secondBase = 1;
    for (DBD_GeomHdr* v = CopperList; v; v = SGU_ListNext(v)) {
        if (!(v->flags & kVoidFlag)) continue;
        // The end of the range is the next entry, so just this one void is copied.
        if (pinHole(v, offset)) pushCopies(v, SGU_ListNext(v));
    }
    AreaCalc.firstBase = 0;
    return WriteErrors();
}
