#include "geodra/sdb/sdb_debugdraw.h"

#include <cstdlib>

#include "geodra/sas/sas_events.h"
#include "geodra/sas/sas_scan.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "platform/kerlib/ker_draw.h"

namespace {

constexpr int32_t kRangeEnd = 1'066'800'000;

UI_DrawArea* drawArea()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db ? db->GetDrawArea() : nullptr;
}

// One bracketed exclusive-or drawing on the default area; does nothing without one.
class XorDraw {
public:
    XorDraw() : area_(drawArea())
    {
        if (area_)
            area_->StartXORDraw();
    }
    ~XorDraw()
    {
        if (area_)
            area_->EndXORDraw();
    }
    XorDraw(const XorDraw&) = delete;
    XorDraw& operator=(const XorDraw&) = delete;
    explicit operator bool() const { return area_ != nullptr; }
    UI_DrawArea* operator->() const { return area_; }

private:
    UI_DrawArea* area_;
};

void cross(const SYS_Point& p)
{
    if (XorDraw d{})
        d->XORCross(p, 0);
}

int32_t scaled(int32_t value, const SYS_Transform& t)
{
    t.Convert(value);
    return value;
}

// The counter-clockwise arc from a to b about the centre.
void arc(const SYS_Point& a, const SYS_Point& b, const SYS_Point& centre, int32_t r)
{
    if (XorDraw d{})
        d->XORFrameArc(a, b, centre, std::abs(r));
}

// The arc record's arc from this corner to the next (the other way round for a clockwise one).
void cornerArc(UI_DrawArea* area, const SYS_Point& from, const SYS_Point& to, const SYS_Point& centre, int32_t r)
{
    if (r >= 1)
        area->XORFrameArc(from, to, centre, r);
    else
        area->XORFrameArc(to, from, centre, -r);
    area->XORMoveTo(to);
}

} // namespace

void D_Color(int32_t colour)
{
    if (UI_DrawArea* area = drawArea())
        area->XORPenColor(colour);
}

void D_Point(int32_t x, int32_t y) { cross(SYS_Point(x, y)); }
void D_Point(const SYS_Point& p) { cross(p); }
void D_Point(const SYS_Point* p)
{
    if (p)
        cross(*p);
}
void D_Point(double x, double y) { cross(SYS_Point(Sys_RoundToInt32(x), Sys_RoundToInt32(y))); }
void D_Point(const SYS_Point& p, const SYS_Transform& t) { cross(SYS_Point(scaled(p.x, t), scaled(p.y, t))); }
void D_Point(double x, double y, const SYS_Transform& t)
{
    cross(SYS_Point(scaled(Sys_RoundToInt32(x), t), scaled(Sys_RoundToInt32(y), t)));
}

void D_Point(const DBD_GeomHdr* geometry, int index)
{
    ODB_PolyGeomIter it;
    it.SetParent(const_cast<DBD_GeomHdr*>(geometry));
    if (!it.IsValid())
        return;
    if (!it.GoTo(index))
        it.GetLast();
    SYS_Point p;
    if (it.GetPoint(&p))
        cross(p);
}

void D_X(int32_t x) { D_Seg(x, -kRangeEnd, x, kRangeEnd); }
void D_Y(int32_t y) { D_Seg(-kRangeEnd, y, kRangeEnd, y); }

void D_Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { D_Seg(SYS_Point(x1, y1), SYS_Point(x2, y2)); }

void D_Seg(const SYS_Point& a, const SYS_Point& b)
{
    if (XorDraw d{}) {
        d->XORMoveTo(a);
        d->XORLineTo(b);
    }
}

void D_Seg(const SYS_Point& a, const SYS_Point& b, const SYS_Transform& t) { D_Seg(t.Transform(a), t.Transform(b)); }

void D_Seg(const SAS_Seg& piece)
{
    if (piece.kind == GeomSeg::kArc)
        D_Arc(piece.x1, piece.y1, piece.x2, piece.y2, Sys_RoundToInt32(piece.u), Sys_RoundToInt32(piece.v),
              Sys_RoundToInt32(piece.w));
    else
        D_Seg(piece.x1, piece.y1, piece.x2, piece.y2);
}

void D_Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    const SYS_Point centre(int32_t((int64_t(x1) + x2) / 2), int32_t((int64_t(y1) + y2) / 2));
    arc(SYS_Point(sx, sy), SYS_Point(ex, ey), centre, int32_t(std::llabs(int64_t(x2) - x1) / 2));
}

void D_Arc(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r)
{
    D_Arc(SYS_Point(sx, sy), SYS_Point(ex, ey), SYS_Point(cx, cy), r);
}

void D_Arc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t r)
{
    if (r > 0)
        arc(start, end, centre, r);
    else
        arc(end, start, centre, r);
}

void D_Arc(const SYS_Point* start, const SYS_Point* end, const SYS_Point* centre, int32_t r)
{
    if (start && end && centre)
        D_Arc(*start, *end, *centre, r);
}

void D_Cir(int32_t x, int32_t y, int32_t r) { D_Cir(SYS_Point(x, y), r); }

void D_Cir(const SYS_Point& c, int32_t r)
{
    const int32_t a = std::abs(r);
    if (XorDraw d{})
        d->XORFrameOval(SYS_Box(c.x - a, c.y - a, c.x + a, c.y + a));
}

void D_Cir(const SYS_Point* c, int32_t r)
{
    if (c)
        D_Cir(*c, r);
}

void D_Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    D_Seg(x1, y1, x2, y1);
    D_Seg(x2, y1, x2, y2);
    D_Seg(x2, y2, x1, y2);
    D_Seg(x1, y2, x1, y1);
}

void D_Box(const SYS_Point& a, const SYS_Point& b) { D_Box(a.x, a.y, b.x, b.y); }
void D_Box(const SYS_Point* a, const SYS_Point* b)
{
    if (a && b)
        D_Box(*a, *b);
}
void D_Box(const SYS_Point& c, int32_t d) { D_Box(c.x - d, c.y - d, c.x + d, c.y + d); }
void D_Box(const SYS_Point* c, int32_t d)
{
    if (c)
        D_Box(*c, d);
}
void D_Box(const SYS_Point& p, int32_t w, int32_t h) { D_Box(p.x, p.y, p.x + w, p.y + h); }

void D_Poly(const ODB_PolyGeomIter& source)
{
    if (!source.IsValid())
        return;
    if (source.IsCircle()) {
        SYS_Point c;
        int32_t r = 0;
        if (source.GetCircle(&c, &r))
            D_Cir(c, r);
        return;
    }
    XorDraw d;
    if (!d)
        return;
    ODB_PolyGeomIter it(source);
    SYS_Point from;
    it.GetPoint(&from);
    d->XORMoveTo(from);
    while (!it.IsLast()) {
        SYS_Point centre, to;
        int32_t r = 0;
        const bool isArc = it.GetArc(&centre, &r) && r != 0;
        it.GetNextPoint(&to);
        if (isArc)
            cornerArc(d.operator->(), from, to, centre, r);
        else
            d->XORLineTo(to);
        it.GetNext();
        from = to;
    }
}

void D_Poly(const DBD_GeomHdr* geometry)
{
    ODB_PolyGeomIter it;
    it.SetParent(const_cast<DBD_GeomHdr*>(geometry));
    D_Poly(it);
}

void D_Poly(const SYS_GeomNode* node)
{
    if (node)
        D_Poly(ODB_PolyGeomIter(node));
}

int D_Poly(const SAS_Scan* scan, int32_t colour)
{
    if (!scan)
        return 0;
    D_Color(colour);
    int drawn = 0;
    for (const DBD_GeomHdr* g = scan->geomList; g; g = Db_To<DBD_GeomHdr>(g->next), ++drawn)
        D_Poly(g);
    return drawn;
}

void D_Group(const DB_GeomGroup& group)
{
    ODB_GeomGroupIter it;
    if (!it.SetGroup(const_cast<DB_GeomGroup*>(&group), 0))
        return; // an empty group is set with no current item: the walk below draws nothing
    do {
        if (SYS_GeomNode* node = it.GetCurentGeom())
            D_Poly(node);
        if (DB_GeomGroup* child = it.GetCurentChild())
            D_Group(*child);
    } while (it.GetNextGroup());
}
