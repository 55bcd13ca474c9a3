// Database geometry into the boolean engine and its results back out.
#include "geodra/sas/sas_area_feed.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_chain.h"
#include "geodra/sas/sas_geomlist.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_straighten.h"

namespace sasfeed {

namespace {

// Clamping to this bound before narrowing lets every coordinate handed to the box fit int32_t.
constexpr int64_t kRange = 1'066'800'000 - 1;

// The corners come in 64 bits so that a centre plus radius, or an edge plus the margin, cannot
// overflow before the clamp: 1,066,799,990 + 64 gives 1,066,800,054, which is stored as
// 1,066,799,999.
void grow(SYS_Box& box, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    box.Increase(int32_t(std::clamp(x0, -kRange, kRange)), int32_t(std::clamp(y0, -kRange, kRange)));
    box.Increase(int32_t(std::clamp(x1, -kRange, kRange)), int32_t(std::clamp(y1, -kRange, kRange)));
}

// Five corners are a closed rectangle with its first corner repeated, as FramePolygon writes it.
// Clockwise contours are refused first, so a void that fills the whole frame is still kept as a
// void.
bool isFrameOutline(const SasGeom& g, const SYS_Box& box)
{
    if (box.IsEmpty() || (g.flags & AreaData::kClockwise) || g.corners.size() != 5) return false;
    for (const SasCorner& c : g.corners)
        if (c.radius != 0 || (c.p.x != box.x0 && c.p.x != box.x1) || (c.p.y != box.y0 && c.p.y != box.y1)) return false;
    return true;
}

} // namespace

bool OperandOfMarks(uint32_t m, bool secondWins, int& operand, int& side)
{
    const bool first = (m & (SasAreaLists::kFirstPos | SasAreaLists::kFirstNeg)) != 0;
    const bool second = (m & (SasAreaLists::kSecondPos | SasAreaLists::kSecondNeg)) != 0;
    if (!first && !second) return false;
    // With kFirstPos and kSecondNeg both set, the result is operand 0, side 1 when secondWins is
    // false, and operand 1, side -1 when it is true.
    operand = second && (secondWins || !first) ? 1 : 0;
    const uint32_t positive = operand ? SasAreaLists::kSecondPos : SasAreaLists::kFirstPos;
    // If an operand carries both its marks, the positive one decides.
    side = (m & positive) ? 1 : -1;
    return true;
}

std::vector<DBD_GeomHdr*> TakeInput(UPD_Proc& proc)
{
    std::vector<DBD_GeomHdr*> out;
    std::unordered_set<const void*> seen;
    for (const XItem& e : proc.input) {
        // A node counts as seen at its first event, so later events of the same geometry are
        // skipped and the order of first events is kept.
        if (!e.node || !seen.insert(e.node).second) continue;
        auto* data = static_cast<DBD_GeomData*>(const_cast<void*>(e.node));
        if (DBD_GeomHdr* h = data->header.get()) out.push_back(h);
    }
    proc.input.clear();
    return out;
}

SasGeom EngineGeom(DBD_GeomHdr* h, int& side)
{
    SasGeom g = SasGeomOf(h);
    // side is only flipped here, never set, so the caller must pass in a valid sense: radius -50
    // with side 1 comes back as radius 50 with side -1.
    if (g.kind == SasGeom::kCircle && g.radius < 0) {
        g.radius = -g.radius;
        side = -side;
    }
    return g;
}

SYS_Box FrameBox(const std::vector<SasGeom>& geoms)
{
    SYS_Box box;
    for (const SasGeom& g : geoms) {
        if (g.kind == SasGeom::kCircle) {
            const int64_t r = std::llabs(int64_t(g.radius));
            grow(box, g.centre.x - r, g.centre.y - r, g.centre.x + r, g.centre.y + r);
            continue;
        }
        for (const SasCorner& c : g.corners) {
            grow(box, c.p.x, c.p.y, c.p.x, c.p.y);
            if (c.radius == 0) continue;
            const int64_t r = std::llabs(int64_t(c.radius));
            grow(box, c.centre.x - r, c.centre.y - r, c.centre.x + r, c.centre.y + r);
        }
    }
    // An empty box must leave before the margin is applied, because AddBase and OnFrame read
    // emptiness as having no frame.
    if (box.IsEmpty()) return box;
    SYS_Box out;
    grow(out, int64_t(box.x0) - kFrameMargin, int64_t(box.y0) - kFrameMargin, int64_t(box.x1) + kFrameMargin,
         int64_t(box.y1) + kFrameMargin);
    return out;
}

SasGeom FramePolygon(const SYS_Box& b)
{
    SasGeom g;
    // Counter-clockwise and closed by repeating the first corner; isFrameOutline relies on this
    // form to recognise the contour when it comes back.
    for (const SYS_Point& p : {SYS_Point(b.x0, b.y0), SYS_Point(b.x1, b.y0), SYS_Point(b.x1, b.y1), SYS_Point(b.x0, b.y1),
                               SYS_Point(b.x0, b.y0)})
        g.corners.push_back({p, {}, 0, false});
    return g;
}

bool OnFrame(const SYS_Point& a, const SYS_Point& b, const SYS_Box& box)
{
    if (box.IsEmpty()) return false;
    // Both ends must share the same side's line, so a piece from (x0, 10) to (x0, 90) passes and
    // one from (x0, 10) to (x0 + 5, 10) does not. Whether the ends lie between the frame's corners
    // is not tested.
    return (a.x == b.x && (a.x == box.x0 || a.x == box.x1)) || (a.y == b.y && (a.y == box.y0 || a.y == box.y1));
}

void AddBase(AreaData& engine, int operand, int32_t base, const SYS_Box& box)
{
    if (base == 0 || box.IsEmpty()) return;
    const SasGeom frame = FramePolygon(box);
    engine.SetInput(operand);
    // A base of -2 adds the frame twice with side -1.
    for (int32_t k = std::abs(base); k > 0; --k) engine.AddPolygon(frame, base > 0 ? 1 : -1);
}

DB_Poly* ToPolygonAsIs(const SasGeom& chain)
{
    SasGeom g = chain;
    SasMakeMonoArcs(g);
    // Counted after the arcs are cut, since cutting can add corners and the limit applies to what
    // is written.
    const size_t n = g.corners.size();
    if (n < 2 || n > size_t(SasAreaLists::kMaxChainPoints)) return nullptr;
    DB_PolyBuffer buffer{int32_t(n), int32_t(n)};
    buffer.AddPoint(g.corners[0].p);
    for (size_t i = 1; i < n; ++i) {
        // An arc's centre and radius are stored on the corner where it starts, so each point is
        // added with the data of the corner before it.
        const SasCorner& from = g.corners[i - 1];
        if (from.radius != 0) buffer.AddArc(g.corners[i].p, from.centre, from.radius);
        else buffer.AddPoint(g.corners[i].p);
    }
    return DB_Poly::CreateTemp(buffer);
}

DB_Poly* ToPolygon(const SasGeom& chain, bool contour)
{
    // Arcs cut at their leftmost and rightmost points stay cut there when straightened.
    DB_Poly* poly = ToPolygonAsIs(chain);
    if (!poly) return nullptr;
    if (StraightenPoly(poly, 5.0) && contour) {
        // The areas are signed, so 40 before and -6 after means the winding turned and the polygon
        // is deleted here, as the caller gets only null.
        const double before = SasDoubleArea(chain), after = SasDoubleArea(SasGeomOf(poly));
        if (after == 0 || (after > 0) != (before > 0)) {
            poly->Delete();
            return nullptr;
        }
    }
    return poly;
}

PolygonGroups ToPolygonGroups(const std::vector<SasGeom>& result, const SYS_Box& frame)
{
    PolygonGroups framed, groups;
    bool inFrame = false;
    for (const SasGeom& g : result) {
        const bool isVoid = (g.flags & AreaData::kClockwise) != 0;
        if (!isVoid) {
            // inFrame holds until the next outline, so the engine's order matters: voids belong to
            // the outline before them. Outline A, void a, frame, void f gives {f}, {A, a}.
            inFrame = isFrameOutline(g, frame);
            if (inFrame) continue;
        }
        DB_Poly* poly = ToPolygon(g, true);
        if (!poly) continue;
        poly->flags |= DBD_GeomHdr::kFilled;
        if (isVoid) poly->flags |= DBD_GeomHdr::kClockwise;
        if (isVoid && inFrame) framed.push_back({poly});
        else if (isVoid && !groups.empty()) groups.back().push_back(poly);
        else groups.push_back({poly});
    }
    framed.insert(framed.end(), groups.begin(), groups.end());
    return framed;
}

DBD_GeomHdr* LinkGroups(const PolygonGroups& groups)
{
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (const auto& group : groups)
        for (DBD_GeomHdr* poly : group) {
            // Clearing the link first ends the list at the last polygon, whatever the link held
            // before.
            poly->next = 0;
            if (tail) tail->next = Db_ToAddr(poly);
            else head = poly;
            tail = poly;
        }
    return head;
}

std::vector<ChainPiece> ContourPieces(const SasGeom& contour)
{
    SasGeom g = contour;
    SasMakeMonoArcs(g);
    std::vector<ChainPiece> pieces;
    for (size_t i = 0; i + 1 < g.corners.size(); ++i) {
        const SasCorner& c = g.corners[i];
        const SYS_Point& to = g.corners[i + 1].p;
        // A piece of no length has no direction and would get a meaningless forward flag.
        if (c.p == to) continue;
        ChainPiece piece{c.p, to, c.centre, c.radius, to.x > c.p.x || (to.x == c.p.x && to.y > c.p.y)};
        pieces.push_back(piece);
    }
    return pieces;
}

namespace {

// The chain of pieces [b, e) (cyclic indexes), in their own order or turned.
SasGeom chainOf(const std::vector<ChainPiece>& pieces, size_t b, size_t e, bool forward)
{
    const size_t n = pieces.size();
    SasGeom g;
    if (forward) {
        for (size_t k = b; k < e; ++k) {
            const ChainPiece& p = pieces[k % n];
            g.corners.push_back({p.from, p.centre, p.radius, p.radius != 0});
        }
        g.corners.push_back({pieces[(e - 1) % n].to, {}, 0, false});
    } else {
        // Walks from e - 1 down to b without the unsigned index passing below zero. Pieces A to B
        // and B to C come out as C, B, A, each arc moved to its new start corner with its radius
        // negated, because it is now run the other way.
        for (size_t k = e; k-- > b;) {
            const ChainPiece& p = pieces[k % n];
            g.corners.push_back({p.to, p.centre, -p.radius, p.radius != 0});
        }
        g.corners.push_back({pieces[b % n].from, {}, 0, false});
    }
    return g;
}

} // namespace

std::vector<KeyedChain> SplitChains(const std::vector<ChainPiece>& pieces, const std::vector<int64_t>& keys,
                                    const std::vector<char>* breaks)
{
    std::vector<KeyedChain> out;
    const size_t n = pieces.size();
    if (n == 0) return out;
    auto startsRun = [&](size_t k) { return keys[k % n] != keys[(k + n - 1) % n] || (breaks && (*breaks)[k % n]); };
    // Start where a run starts, so that no run is cut at the contour's first corner.
    size_t start = 0;
    while (start < n && !startsRun(start)) ++start;
    // No run starts anywhere when all keys are equal and no break is set; the whole contour is
    // then one chain from piece 0.
    if (start == n) start = 0;
    size_t b = start;
    // Keys 7, 7, -1, 3, 7 start at index 2: piece 2 is left out, piece 3 forms one chain, and
    // pieces 4, 0, 1 form another across the contour's first corner.
    while (b < start + n) {
        size_t e = b + 1;
        while (e < start + n && !startsRun(e)) ++e;
        // The first piece's direction turns the whole run, which is why a key must not mix
        // directions.
        if (keys[b % n] >= 0) out.push_back({chainOf(pieces, b, e, pieces[b % n].forward), keys[b % n]});
        b = e;
    }
    return out;
}

} // namespace sasfeed
