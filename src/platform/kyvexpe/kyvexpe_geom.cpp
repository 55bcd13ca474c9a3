// Handles: life of the engine, records, lists and their ownership, chains of vertices and arcs.
#include <atomic>
#include <cmath>
#include <new>

#include "platform/kyvexpe/internal/kyvexpe_rec.h"

namespace {

constexpr int32_t kDefaultDeviation = 635; // 0.05 mil

// Process-wide: counts the engine's live geometries of the program. Geometries are made and freed
// on more than one thread (an import settles its filled areas on a second one).
std::atomic<int64_t> gLive{0};
// Process-wide: the engine's chord deviation, set through its API for every operation that follows.
std::atomic<int32_t> gDeviation{kDefaultDeviation};
// Process-wide: whether the engine's last operation was cancelled, as KyvexPE_WasCancelled reports it.
std::atomic<bool> gCancelled{false};

bool fitsInt32(int64_t value)
{
    // Callers widen to int64 before they add or subtract, so an overflow shows up here instead of
    // wrapping.
    return value >= INT32_MIN && value <= INT32_MAX;
}

// True when g is a or holds a somewhere above it: adding a to g would make a cycle.
bool isAncestor(const PEGeomRec* a, const PEGeomRec* g)
{
    while (g) {
        if (g == a)
            return true;
        const PEListRec* list = kpe::asList(g);
        // A list of voids has no parent; its holder leads up to the polygon that owns it. Without
        // that step a cycle through a void would go unseen.
        g = g->parent ? g->parent : (list ? list->holder : nullptr);
    }
    return false;
}

PEVertexRec plainVertex(int32_t x, int32_t y)
{
    PEVertexRec v;
    v.x = x;
    v.y = y;
    return v;
}

// The arc is stored on the vertex where it ends: it runs from the previous vertex to (x, y) about
// (cx, cy).
PEVertexRec arcVertex(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r, bool cw)
{
    PEVertexRec v = plainVertex(x, y);
    v.arc = 1;
    v.cx = cx;
    v.cy = cy;
    v.r = r;
    v.cw = cw ? 1 : 0;
    return v;
}

PEListRec* voidListOf(PEPathRec* p)
{
    if (!p->voids) {
        p->voids = new (std::nothrow) PEListRec();
        // The holder link lets unlinkGeom and isAncestor get from the voids back to their polygon.
        if (p->voids)
            p->voids->holder = p;
    }
    return p->voids;
}

// A circle as a closed line of two half arcs from its leftmost point.
PEPathRec* circleLine(int32_t cx, int32_t cy, int32_t r, bool cw)
{
    auto* line = new (std::nothrow) PEPathRec(kPELine);
    if (!line)
        return nullptr;
    // The first vertex carries the arc that closes the chain, from the rightmost point back to the
    // leftmost. The callers have checked, or the circle record guarantees through its constructor
    // function, that cx - r and cx + r fit.
    line->push(arcVertex(cx - r, cy, cx, cy, r, cw));
    line->push(arcVertex(cx + r, cy, cx, cy, r, cw));
    line->closed = true;
    return line;
}

// Turns a geometry into a closed line that can serve as a void; null when it has no outline.
PEPathRec* toVoidLine(PEGeomRec* g)
{
    if (PEPathRec* path = kpe::asPath(g)) {
        // A path is converted in place and the same record is returned. It leaves its list first
        // and loses its own voids, since a void holds none.
        kpe::unlinkGeom(path);
        delete path->voids;
        path->voids = nullptr;
        path->type = kPELine;
        // Set before normaliseClosed, which does nothing to an open chain.
        path->closed = true;
        kpe::normaliseClosed(*path);
        return path;
    }
    PEPathRec* line = nullptr;
    if (g->type == kPECircle) {
        auto* c = static_cast<PECircleRec*>(g);
        line = circleLine(c->cx, c->cy, c->r, c->cw);
    } else if (g->type == kPERect) {
        std::vector<kpe::Seg> segs;
        kpe::rectSegs(*static_cast<PERectRec*>(g), segs);
        line = kpe::newLineFromSegs(segs, true);
    }
    // The source is used up on this branch even when no line came of it, so the caller must not
    // touch g afterwards.
    kpe::unlinkGeom(g);
    delete g;
    return line;
}

} // namespace

PEGeomRec::PEGeomRec(int32_t t) : type(t)
{
    // Relaxed order is enough, since the counter guards no other data. Lists of voids and copies
    // pass through here too and are counted.
    gLive.fetch_add(1, std::memory_order_relaxed);
}

PEGeomRec::~PEGeomRec()
{
    gLive.fetch_sub(1, std::memory_order_relaxed);
}

PEListRec::~PEListRec()
{
    PEGeomRec* g = first;
    while (g) {
        // Read before the delete, as the link goes away with the record.
        PEGeomRec* following = g->next;
        g->parent = nullptr;
        delete g;
        g = following;
    }
}

PEPathRec::~PEPathRec()
{
    delete voids;
}

void PEPathRec::push(const PEVertexRec& vertex)
{
    // Keeps the end flag on the last vertex alone. Code that fills v without push has to call
    // markEnd, as copyPath does.
    if (!v.empty())
        v.back().end = 0;
    v.push_back(vertex);
    v.back().end = 1;
}

void PEPathRec::markEnd()
{
    for (PEVertexRec& vertex : v)
        vertex.end = 0;
    if (!v.empty())
        v.back().end = 1;
}

namespace kpe {

int32_t deviation()
{
    return gDeviation;
}

void setCancelled(bool cancelled)
{
    gCancelled = cancelled;
}

void unlinkGeom(PEGeomRec* g)
{
    // A list of voids hangs on its polygon by holder, not by parent. Clearing both sides leaves
    // the polygon without voids and the list free to be owned elsewhere.
    if (PEListRec* held = asList(g); held && held->holder) {
        if (PEPathRec* p = asPath(held->holder))
            p->voids = nullptr;
        held->holder = nullptr;
    }
    auto* list = static_cast<PEListRec*>(g->parent);
    if (!list)
        return;
    (g->prev ? g->prev->next : list->first) = g->next;
    (g->next ? g->next->prev : list->last) = g->prev;
    --list->count;
    // Cleared links mark g as free, which KyvexPE_AddGeom and KyvexPE_AddVoidLine check before
    // they take it.
    g->parent = g->prev = g->next = nullptr;
}

void appendMember(PEListRec* list, PEGeomRec* g)
{
    // The old links are overwritten, so g must already be out of any list. From here on the list
    // owns it and frees it.
    g->parent = list;
    g->prev = list->last;
    g->next = nullptr;
    (list->last ? list->last->next : list->first) = g;
    list->last = g;
    ++list->count;
}

void normaliseClosed(PEPathRec& p)
{
    size_t n = p.v.size();
    if (!isClosed(p) || n < 2 || p.v[n - 1].x != p.v[0].x || p.v[n - 1].y != p.v[0].y)
        return;
    // The repeated last vertex holds the arc of the closing segment, so it replaces the first
    // instead of being thrown away. Vertices A, B, C, A with an arc on the last become A with that
    // arc, B, C.
    PEVertexRec last = p.v[n - 1];
    p.v.pop_back();
    last.end = 0;
    p.v[0] = last;
    p.v.back().end = 1;
}

namespace {

PEVertexRec segEnd(const Seg& s)
{
    return s.arc ? arcVertex(s.e.x, s.e.y, s.c.x, s.c.y, s.r, s.cw) : plainVertex(s.e.x, s.e.y);
}

// A closed chain that ends where it starts gets its closing segment's end as its first vertex
// (what normaliseClosed would leave), so its vertices take exactly their room.
PEPathRec* chainFromSegs(int32_t type, const std::vector<Seg>& segs, bool closed)
{
    auto* p = new (std::nothrow) PEPathRec(type);
    // No segments give an empty path that is not marked closed; a failed allocation gives null.
    if (!p || segs.empty())
        return p;
    p->closed = closed;
    size_t n = segs.size();
    // Tested after closed is set, because isClosed reads the record. A closed chain of four
    // segments takes four vertices, an open one five, as its start needs a vertex of its own.
    bool folds = isClosed(*p) && samePt(segs[n - 1].e, segs[0].s);
    p->v.reserve(folds ? n : n + 1);
    p->push(folds ? segEnd(segs[n - 1]) : plainVertex(segs[0].s.x, segs[0].s.y));
    for (size_t i = 0; i < (folds ? n - 1 : n); ++i)
        p->push(segEnd(segs[i]));
    return p;
}

} // namespace

PEPathRec* newLineFromSegs(const std::vector<Seg>& segs, bool closed)
{
    return chainFromSegs(kPELine, segs, closed);
}

PEPathRec* newPolygonFromSegs(const std::vector<Seg>& segs)
{
    return chainFromSegs(kPEPolygon, segs, false);
}

namespace {

PEGeomRec* copyPath(const PEPathRec& src)
{
    auto* p = new (std::nothrow) PEPathRec(src.type);
    if (!p)
        return nullptr;
    p->v = src.v;
    p->markEnd();
    p->closed = src.closed;
    if (src.voids) {
        p->voids = static_cast<PEListRec*>(copyGeom(src.voids));
        // A failed copy of the voids fails the whole copy, so the caller never gets a polygon with
        // its holes silently filled.
        if (!p->voids) {
            delete p;
            return nullptr;
        }
        // The copied list starts without a holder and has to be tied to the new polygon.
        p->voids->holder = p;
    }
    return p;
}

} // namespace

PEGeomRec* copyGeom(const PEGeomRec* g)
{
    PEGeomRec* out = nullptr;
    switch (g->type) {
    case kPEList: {
        auto* list = new (std::nothrow) PEListRec();
        if (!list)
            return nullptr;
        for (const PEGeomRec* m = asList(g)->first; m; m = m->next) {
            PEGeomRec* copy = copyGeom(m);
            if (!copy) {
                // Deleting the list frees the members copied so far, so the copy is complete or
                // null.
                delete list;
                return nullptr;
            }
            appendMember(list, copy);
        }
        return list;
    }
    case kPELine:
    case kPEPolygon: return copyPath(*asPath(g));
    case kPECircle: out = new (std::nothrow) PECircleRec(*static_cast<const PECircleRec*>(g)); break;
    case kPERect: out = new (std::nothrow) PERectRec(*static_cast<const PERectRec*>(g)); break;
    case kPEArc: out = new (std::nothrow) PEArcRec(*static_cast<const PEArcRec*>(g)); break;
    case kPESegment: out = new (std::nothrow) PESegRec(*static_cast<const PESegRec*>(g)); break;
    default: return nullptr;
    }
    return out;
}

} // namespace kpe

// The leaf records copy their fields, never their links: a copy starts outside any list.
PECircleRec::PECircleRec(const PECircleRec& o) : PEGeomRec(kPECircle), cx(o.cx), cy(o.cy), r(o.r), cw(o.cw) {}

PERectRec::PERectRec(const PERectRec& o) : PEGeomRec(kPERect)
{
    for (int i = 0; i < 4; ++i)
        p[i] = o.p[i];
}

PEArcRec::PEArcRec(const PEArcRec& o)
    : PEGeomRec(kPEArc), cx(o.cx), cy(o.cy), r(o.r), s(o.s), e(o.e), width(o.width), roundEnds(o.roundEnds),
      reversed(o.reversed)
{
}

PESegRec::PESegRec(const PESegRec& o) : PEGeomRec(kPESegment), s(o.s), e(o.e) {}

int32_t KyvexPE_StartKyvexPE()
{
    // Restores the settings but leaves the live count alone, since geometries made earlier may
    // still exist.
    gDeviation = kDefaultDeviation;
    gCancelled = false;
    return 1;
}

void KyvexPE_CloseKyvexPE() {}

void KyvexPE_SetDeviation(int32_t deviation)
{
    gDeviation = deviation < 1 ? 1 : deviation;
}

int32_t KyvexPE_GetDeviation()
{
    return gDeviation;
}

int32_t KyvexPE_WasCancelled()
{
    return gCancelled ? 1 : 0;
}

int64_t KyvexPE_LiveGeomCount()
{
    return gLive;
}

int32_t KyvexPE_GetGeomType(PEGeom g)
{
    return g ? g->type : 0;
}

PEGeom KyvexPE_NewPEList()
{
    return new (std::nothrow) PEListRec();
}

PEGeom KyvexPE_NewPELine()
{
    return new (std::nothrow) PEPathRec(kPELine);
}

PEGeom KyvexPE_NewPEPoly()
{
    return new (std::nothrow) PEPathRec(kPEPolygon);
}

PEGeom KyvexPE_NewPECircle(cs_POINTREC centre, int32_t r, int32_t flag)
{
    // The whole circle has to fit the int32 range, because later steps such as circleLine compute
    // centre minus and plus radius in int32.
    if (r < 1 || !fitsInt32(int64_t(centre.x) - r) || !fitsInt32(int64_t(centre.x) + r) ||
        !fitsInt32(int64_t(centre.y) - r) || !fitsInt32(int64_t(centre.y) + r))
        return nullptr;
    auto* c = new (std::nothrow) PECircleRec();
    if (c) {
        c->cx = centre.x;
        c->cy = centre.y;
        c->r = r;
        c->cw = flag != 0;
    }
    return c;
}

int32_t KyvexPE_AddVtx(PEGeom g, int32_t x, int32_t y)
{
    PEPathRec* p = kpe::asPath(g);
    if (!p)
        return 0;
    // A repeat of the last point counts as success but adds nothing, so no segment of zero length
    // arises.
    if (!p->v.empty() && p->v.back().x == x && p->v.back().y == y)
        return 1;
    p->push(plainVertex(x, y));
    return 1;
}

int32_t KyvexPE_ReserveVtx(PEGeom g, int32_t count)
{
    PEPathRec* p = kpe::asPath(g);
    if (!p || count < 0)
        return 0;
    p->v.reserve(p->v.size() + size_t(count));
    return 1;
}

int32_t KyvexPE_AddArcToLine(PEGeom g, int32_t cx, int32_t cy, int32_t r, int32_t sx, int32_t sy, int32_t ex,
                             int32_t ey, int32_t cw)
{
    PEPathRec* p = kpe::asPath(g);
    if (!p || r < 1)
        return 0;
    // The point opposite the start. A full circle has equal ends and is stored as two half arcs
    // through this point: with centre (0, 0) and start (-50, 0) it is (50, 0).
    int64_t ox = 2 * int64_t(cx) - sx;
    int64_t oy = 2 * int64_t(cy) - sy;
    bool full = sx == ex && sy == ey;
    // Refuses a full circle whose opposite point does not fit or whose start is its own centre,
    // before the chain is changed.
    if (full && (!fitsInt32(ox) || !fitsInt32(oy) || (ox == sx && oy == sy)))
        return 0;
    // If the chain does not yet end at the arc's start, a straight segment leads there first.
    if (p->v.empty() || p->v.back().x != sx || p->v.back().y != sy)
        p->push(plainVertex(sx, sy));
    if (full)
        p->push(arcVertex(int32_t(ox), int32_t(oy), cx, cy, r, cw != 0));
    p->push(arcVertex(ex, ey, cx, cy, r, cw != 0));
    return 1;
}

int32_t KyvexPE_AddArc3PToLine(PEGeom g, cs_POINTREC s, cs_POINTREC m, cs_POINTREC e)
{
    if (!kpe::asPath(g))
        return 0;
    // Exact in 128 bits. Its sign tells which way s, m, e turn, positive for counter-clockwise,
    // and zero means they lie on one line.
    __int128 det = (__int128(m.x) - s.x) * (__int128(e.y) - s.y) - (__int128(m.y) - s.y) * (__int128(e.x) - s.x);
    if (kpe::samePt(s, e)) {
        // A full circle through the start and the opposite point m.
        if (kpe::samePt(s, m))
            return 0;
        // The midpoint may be rounded, so the radius is measured from the rounded centre to s.
        int32_t cx = int32_t(std::llround((double(s.x) + m.x) / 2));
        int32_t cy = int32_t(std::llround((double(s.y) + m.y) / 2));
        int32_t r = int32_t(std::llround(std::hypot(double(s.x) - cx, double(s.y) - cy)));
        return KyvexPE_AddArcToLine(g, cx, cy, r, s.x, s.y, e.x, e.y, 1);
    }
    if (det == 0) {
        // Three points on one line define no circle, so they become straight segments, with
        // repeated points dropped by KyvexPE_AddVtx.
        KyvexPE_AddVtx(g, s.x, s.y);
        KyvexPE_AddVtx(g, m.x, m.y);
        return KyvexPE_AddVtx(g, e.x, e.y);
    }
    // Circumcentre relative to s, in doubles (its rounding is what an integer centre allows).
    double bx = double(m.x) - s.x, by = double(m.y) - s.y;
    double qx = double(e.x) - s.x, qy = double(e.y) - s.y;
    // For s = (0, 0), m = (10, 10) and e = (20, 0), d is -400 and (ux, uy) is (10, 0), which gives
    // radius 10. There det is -200, so the arc is clockwise, over the top from left to right.
    double d = 2.0 * (bx * qy - by * qx);
    double ux = (qy * (bx * bx + by * by) - by * (qx * qx + qy * qy)) / d;
    double uy = (bx * (qx * qx + qy * qy) - qx * (bx * bx + by * by)) / d;
    double cxd = s.x + ux, cyd = s.y + uy;
    // Points almost on one line put the centre too far away for an int32. The call then fails with
    // nothing added.
    if (std::fabs(cxd) > INT32_MAX || std::fabs(cyd) > INT32_MAX)
        return 0;
    int32_t r = int32_t(std::llround(std::hypot(ux, uy)));
    return KyvexPE_AddArcToLine(g, int32_t(std::llround(cxd)), int32_t(std::llround(cyd)), r, s.x, s.y, e.x, e.y,
                                det < 0 ? 1 : 0);
}

int32_t KyvexPE_ClosePoly(PEGeom g)
{
    PEPathRec* p = kpe::asPath(g);
    if (!p || p->v.empty())
        return 0;
    p->closed = true;
    kpe::normaliseClosed(*p);
    return 1;
}

int32_t KyvexPE_Join(PEGeom g, PEGeom h, int32_t consume)
{
    // Refuses to join a geometry to itself or to something it contains, before h is unlinked or
    // copied.
    if (!h || isAncestor(h, g))
        return 0;
    PEGeomRec* piece = h;
    if (consume)
        kpe::unlinkGeom(h);
    else
        piece = kpe::copyGeom(h);
    if (!piece)
        return 0;
    if (PEListRec* list = kpe::asList(g)) {
        kpe::appendMember(list, piece);
        return 1;
    }
    PEPathRec* p = kpe::asPath(g);
    const PEPathRec* q = kpe::asPath(piece);
    int32_t ok = 0;
    if (p && q && q != p) {
        for (size_t i = 0; i < q->v.size(); ++i) {
            // The first vertex's arc belongs to the piece's closing segment, so it is cleared and
            // the piece is reached by a straight line.
            PEVertexRec v = q->v[i];
            if (i == 0)
                v.arc = 0;
            if (!p->v.empty() && p->v.back().x == v.x && p->v.back().y == v.y)
                continue;
            p->push(v);
        }
        // The joined chain does not close by itself where the piece did, so the first vertex is
        // added again, this time with its arc. A closed square gives five vertices.
        if (kpe::isClosed(*q) && !q->v.empty() && (q->v[0].arc || q->v.size() > 1))
            p->push(q->v[0]);
        ok = 1;
    }
    // The vertices were copied, so the piece is freed whether or not the join worked. With consume
    // set that is h itself; otherwise it is the copy.
    delete piece;
    return ok;
}

int32_t KyvexPE_AddGeom(PEGeom list, PEGeom g)
{
    PEListRec* l = kpe::asList(list);
    // g has to be free: in no list, not the voids of a polygon, and not a list that contains l. On
    // success the list owns it; on 0 the caller still does.
    if (!l || !g || g->parent || (kpe::asList(g) && kpe::asList(g)->holder) || isAncestor(g, l))
        return 0;
    kpe::appendMember(l, g);
    return 1;
}

int32_t KyvexPE_Remove(PEGeom list, PEGeom g)
{
    // Takes out direct members only, not those of nested lists, and hands ownership back to the
    // caller.
    if (!list || !g || g->parent != list)
        return 0;
    kpe::unlinkGeom(g);
    return 1;
}

int32_t KyvexPE_AddVoidLine(PEGeom p, PEGeom line)
{
    PEPathRec* poly = kpe::asPath(p);
    PEPathRec* l = kpe::asPath(line);
    // On 0 the line still belongs to the caller. Two vertices can be enough, since arcs between
    // them enclose an area.
    if (!poly || poly->type != kPEPolygon || !l || l == poly || l->v.size() < 2 || l->parent)
        return 0;
    PEListRec* voids = voidListOf(poly);
    if (!voids)
        return 0;
    // A path is converted in place, so the line itself, not a copy, becomes the polygon's void.
    kpe::appendMember(voids, toVoidLine(l));
    return 1;
}

int32_t KyvexPE_AddVoidCircle(PEGeom p, int32_t cx, int32_t cy, int32_t r)
{
    PEPathRec* poly = kpe::asPath(p);
    if (!poly || poly->type != kPEPolygon || r < 1 || !fitsInt32(int64_t(cx) - r) || !fitsInt32(int64_t(cx) + r) ||
        !fitsInt32(int64_t(cy) - r) || !fitsInt32(int64_t(cy) + r))
        return 0;
    PEListRec* voids = voidListOf(poly);
    PEPathRec* line = voids ? circleLine(cx, cy, r, false) : nullptr;
    if (!line)
        return 0;
    kpe::appendMember(voids, line);
    return 1;
}

int32_t KyvexPE_AddVoids(PEGeom p, PEGeom voids)
{
    PEPathRec* poly = kpe::asPath(p);
    // Also refuses the polygon itself and a list that contains it, either of which would end up
    // inside itself.
    if (!poly || poly->type != kPEPolygon || !voids || voids->parent || isAncestor(voids, p))
        return 0;
    int32_t t = voids->type;
    if (t != kPEList && t != kPELine && t != kPEPolygon && t != kPECircle && t != kPERect)
        return 0;
    PEListRec* target = voidListOf(poly);
    if (!target)
        return 0;
    // The members are gathered before the first is converted, since toVoidLine unlinks them and
    // may free them, which would pull the links from under the scan.
    std::vector<PEGeomRec*> pieces;
    PEListScan scan = KyvexPE_StartListScan(voids);
    while (PEGeom m = KyvexPE_NextListMember(scan))
        pieces.push_back(m);
    KyvexPE_CloseListScan(scan);
    for (PEGeomRec* piece : pieces) {
        if (piece->type == kPEArc || piece->type == kPESegment)
            continue; // no outline: freed with the list
        // A piece left with fewer than two vertices encloses nothing and is freed here, as it has
        // already been taken out of its list.
        if (PEPathRec* line = toVoidLine(piece); line && line->v.size() >= 2)
            kpe::appendMember(target, line);
        else
            delete line;
    }
    // Frees the list along with the arcs and segments passed over above, which are still its
    // members.
    if (t == kPEList)
        delete voids;
    return 1;
}

void KyvexPE_DeleteGeom(PEGeom g)
{
    if (!g)
        return;
    // Unlinked first, so neither the list nor a polygon holding g as its voids keeps a pointer to
    // freed memory.
    kpe::unlinkGeom(g);
    delete g;
}

PEGeom KyvexPE_Copy(PEGeom g)
{
    return g ? kpe::copyGeom(g) : nullptr;
}
