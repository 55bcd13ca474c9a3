// The area fill's raster: cells, painting, the bounded flood and the raster phase over the design.
// Painting goes through a plotter that either sets cells or, probing, asks whether a painted
// outline touches the flooded region: the border objects are found by painting each obstacle
// again in probe mode.
#include "edit/add/afill_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/via.h"

namespace {

struct Plotter {
    AFillRaster* r;
    int value;
    bool probe = false;
    bool touched = false;

    void plot(int32_t x, int32_t y)
    {
        if (!probe) {
            AFill_SetCell(r, x, y, value);
            return;
        }
        if (x < 0 || y < 0 || x > r->width || y > r->height)
            return;
        static const int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& d : kStep) {
            const int32_t nx = x + d[0], ny = y + d[1];
            if (nx >= 0 && ny >= 0 && nx <= r->width && ny <= r->height && AFill_GetCell(r, nx, ny) == 2)
                touched = true;
        }
    }
};

void lineEdges(Plotter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e)
{
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
    const int32_t sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    int32_t x = x1, y = y1;
    int64_t error = 0;
    if (dx < dy) {
        for (int64_t i = 0; i <= dy; ++i) {
            error += dx;
            const bool advance = error > dy;
            if (advance)
                x += sx;
            p.plot(x - e, y);
            if (e > 0)
                p.plot(x + e, y);
            if (advance)
                error -= dy;
            y += sy;
        }
        return;
    }
    for (int64_t i = 0; i <= dx; ++i) {
        error += dy;
        const bool advance = error > dx;
        if (advance)
            y += sy;
        p.plot(x, y - e);
        if (e > 0)
            p.plot(x, y + e);
        if (advance)
            error -= dx;
        x += sx;
    }
}

// The midpoint circle: an 8-connected outline of the radius in cells.
void circle(Plotter& p, int32_t cx, int32_t cy, int32_t radius)
{
    if (radius <= 0) {
        p.plot(cx, cy);
        return;
    }
    int32_t x = radius, y = 0;
    int64_t d = 1 - int64_t(radius);
    while (x >= y) {
        const int32_t pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& q : pts)
            p.plot(cx + q[0], cy + q[1]);
        ++y;
        if (d < 0) {
            d += 2 * int64_t(y) + 1;
        } else {
            --x;
            d += 2 * (int64_t(y) - x) + 1;
        }
    }
}

void stroke(Plotter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e)
{
    lineEdges(p, x1, y1, x2, y2, e);
    if (e >= 2) {
        circle(p, x1, y1, e);
        circle(p, x2, y2, e);
    }
}

void rect(Plotter& p, int32_t cx, int32_t cy, int32_t hx, int32_t hy)
{
    lineEdges(p, cx - hx, cy - hy, cx + hx, cy - hy, 0);
    lineEdges(p, cx + hx, cy - hy, cx + hx, cy + hy, 0);
    lineEdges(p, cx + hx, cy + hy, cx - hx, cy + hy, 0);
    lineEdges(p, cx - hx, cy + hy, cx - hx, cy - hy, 0);
}

void worldStroke(Plotter& p, GeomPoint a, GeomPoint b, int32_t e)
{
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    AFill_CellOf(p.r, a.x, a.y, &c1, &r1);
    AFill_CellOf(p.r, b.x, b.y, &c2, &r2);
    stroke(p, c1, r1, c2, r2, e);
}

void arc(Plotter& p, GeomPoint c, GeomPoint s, GeomPoint e, int32_t half)
{
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    while (a1 <= a0)
        a1 += 2 * kGeomPi;
    const double radius = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double step = 10 * kGeomDegToRad;
    GeomPoint last = s;
    for (double a = a0 + step; a < a1; a += step) {
        const GeomPoint next{Geom_Round(c.x + radius * std::cos(a)), Geom_Round(c.y + radius * std::sin(a))};
        worldStroke(p, last, next, half);
        last = next;
    }
    worldStroke(p, last, e, half);
}

} // namespace

int32_t AFill_Round(double value)
{
    const double r = value >= 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    return Geom_Trunc(r);
}

int AFill_Init(AFillRaster* r, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, double step)
{
    if (xmin == xmax || ymin == ymax || !(step > 0))
        return kAFillFailed;
    const double w = std::round((double(xmax) - xmin) / step), h = std::round((double(ymax) - ymin) / step);
    // The size is checked in doubles before anything is allocated: a fine step over a wide view
    // would otherwise ask for more than memory holds.
    if (w < 1 || h < 1 || (w + 4) / 4 * (h + 1) > double(kAFillMaxBytes))
        return w < 1 || h < 1 ? kAFillFailed : kAFillTooLarge;
    r->width = int32_t(w);
    r->height = int32_t(h);
    r->bytesPerRow = (r->width + 4) / 4;
    r->step = step;
    r->xmin = xmin;
    r->ymin = ymin;
    r->bits.assign(size_t(r->bytesPerRow) * size_t(r->height + 1), 0);
    return 0;
}

int AFill_GetCell(const AFillRaster* r, int32_t col, int32_t row)
{
    if (col < 0 || col > r->width || row < 0 || row > r->height)
        col = row = 0;
    const uint8_t byte = r->bits[size_t(row) * size_t(r->bytesPerRow) + size_t(col / 4)];
    return (byte >> (6 - 2 * (col % 4))) & 3;
}

void AFill_SetCell(AFillRaster* r, int32_t col, int32_t row, int value)
{
    if (col < 0 || col > r->width || row < 0 || row > r->height)
        col = row = 0;
    uint8_t& byte = r->bits[size_t(row) * size_t(r->bytesPerRow) + size_t(col / 4)];
    const int shift = 6 - 2 * (col % 4);
    byte = uint8_t((byte & ~(3 << shift)) | ((value & 3) << shift));
}

void AFill_CellOf(const AFillRaster* r, int32_t x, int32_t y, int32_t* col, int32_t* row)
{
    *col = AFill_Round((double(x) - r->xmin) / r->step);
    *row = AFill_Round((double(y) - r->ymin) / r->step);
}

void AFill_PaintLineEdges(AFillRaster* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e, int v)
{
    Plotter p{r, v};
    lineEdges(p, x1, y1, x2, y2, e);
}

void AFill_PaintStroke(AFillRaster* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t e, int v)
{
    Plotter p{r, v};
    stroke(p, x1, y1, x2, y2, e);
}

void AFill_PaintCircle(AFillRaster* r, int32_t cx, int32_t cy, int32_t radius, int v)
{
    Plotter p{r, v};
    circle(p, cx, cy, radius);
}

void AFill_PaintRect(AFillRaster* r, int32_t cx, int32_t cy, int32_t hx, int32_t hy, int v)
{
    Plotter p{r, v};
    rect(p, cx, cy, hx, hy);
}

void AFill_PaintArc(AFillRaster* r, GeomPoint centre, GeomPoint start, GeomPoint end, int32_t e, int v)
{
    Plotter p{r, v};
    arc(p, centre, start, end, e);
}

int AFill_Flood(AFillRaster* r, int32_t col, int32_t row)
{
    std::vector<std::pair<int32_t, int32_t>> stack{{col, row}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (!(x > 0 && x < r->width && y > 0 && y < r->height))
            return 0; // the area is open at the view's edge
        if (AFill_GetCell(r, x, y) != 0)
            continue;
        AFill_SetCell(r, x, y, 2);
        const int32_t next[4][2] = {{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}};
        for (const auto& n : next)
            if (AFill_GetCell(r, n[0], n[1]) == 0) {
                if (int64_t(stack.size()) >= kAFillMaxStack)
                    return -1;
                stack.push_back({n[0], n[1]});
            }
    }
    return 1;
}

// The raster phase over the design.
namespace {

struct Obstacle {
    AFillBorder record;
    int shape; // 0 flash, 1 drawn item
    GeomPoint at;
    const Aperture* aperture;
};

class Phase {
public:
    Phase(Workspace* w, const AFillRequest& q) : w_(w), q_(q) {}

    int run(std::vector<AFillBorder>* borders)
    {
        const int window = setWindow();
        if (window)
            return window;
        collectObstacles();
        for (const Obstacle& o : obstacles_)
            paint(o, false);
        int32_t col = 0, row = 0;
        AFill_CellOf(&r_, q_.x, q_.y, &col, &row);
        if (AFill_GetCell(&r_, col, row) == 1)
            return kAFillFailed;
        const int flood = AFill_Flood(&r_, col, row);
        if (flood < 0)
            return kAFillTooLarge;
        if (flood == 0)
            return kAFillFailed;
        for (const Obstacle& o : obstacles_)
            if (paint(o, true))
                borders->push_back(o.record);
        return borders->empty() ? kAFillFailed : kAFillFound;
    }

private:
    int32_t largestAperture() const
    {
        const DcodeTable* t = Dcode_TableOf(w_);
        int32_t m = 0;
        for (int32_t i = 0; t && i < t->capacity; ++i)
            if (const Aperture* a = Dcode_GetAperture(t, i))
                m = std::max({m, ApBase_GetSizeX(a), ApBase_GetSizeY(a)});
        return m;
    }
    int setWindow()
    {
        if (q_.screenWidth <= 0 || q_.screenHeight <= 0)
            return kAFillFailed;
        const int32_t m = largestAperture();
        double s = 4 * std::max(double(q_.worldWidth) / q_.screenWidth, double(q_.worldHeight) / q_.screenHeight);
        const int32_t hx = Geom_Trunc(m / 2 + q_.worldWidth * 0.5), hy = Geom_Trunc(m / 2 + q_.worldHeight * 0.5);
        const int32_t xmin = q_.centre.x - hx, xmax = q_.centre.x + hx;
        const int32_t ymin = q_.centre.y - hy, ymax = q_.centre.y + hy;
        const int32_t c = q_.clearance;
        if (q_.resolution >= 12700)
            s = std::min(s, double(q_.resolution));
        else if (q_.resolution >= 0 && c > 0 && c / 2 > 0)
            s = std::min(s, double(c / 2));
        else if (q_.resolution >= 0 && c <= 0)
            s = std::min(s, 127000.0);
        const int init = AFill_Init(&r_, xmin, xmax, ymin, ymax, s);
        if (init)
            return init;
        growth_ = std::max(0, c - Geom_Trunc(s * 0.5 - 1));
        return 0;
    }
    bool foreign(const Net* n) const { return !n || !pour_ || n != pour_; }
    void collectObstacles()
    {
        pour_ = q_.net && *q_.net ? Net_FindByName(w_, q_.net) : nullptr;
        Layer* layer = q_.layer;
        if (!layer)
            return;
        for (NodeRef* ref = Node_RefFirst(layer->nodeRefs); ref; ref = Node_RefNext(ref)) {
            NetNode* n = ref->node;
            if (foreign(n->net))
                add(Obstacle{{kSelNode, n, n->net}, 0, {n->x, n->y}, Dcode_GetAperture(Dcode_TableOf(w_), n->aperture)});
        }
        auto vias = [&](SList* list, Net* net) {
            for (Via* v = Via_First(list); v; v = v->next)
                if (foreign(net))
                    add(Obstacle{{kSelVia, v, net}, 0, {v->x, v->y},
                                 Dcode_GetAperture(Dcode_TableOf(w_), Pstk_PadAperture(v->padstack, layer))});
        };
        vias(Dsn_Of(w_)->freeVias, nullptr);
        for (Net* n = Dsn_Of(w_)->nets.head; n; n = n->next)
            vias(n->vias, n);
        for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next) {
            const int kind = Item_GetKind(ref->item);
            if ((kind == kItemLine || kind == kItemCircle || kind == kItemArc) && foreign(ref->owner))
                add(Obstacle{{1, ref->item, ref->owner}, 1, {}, Dcode_GetAperture(Dcode_TableOf(w_), ref->item->aperture)});
        }
    }
    void add(const Obstacle& o)
    {
        if (o.shape == 1 || o.aperture)
            obstacles_.push_back(o);
    }
    // Paints (or probes) an obstacle grown by twice the growth; probing answers whether its
    // outline touches the flooded region.
    bool paint(const Obstacle& o, bool probe)
    {
        Plotter p{&r_, 1, probe};
        const int32_t g = 2 * growth_;
        if (o.shape == 0) {
            // A custom aperture counts as a circle of its larger size.
            const bool custom = ApBase_GetType(o.aperture) == kApTypeCustom;
            int32_t sx = ApBase_GetSizeX(o.aperture), sy = ApBase_GetSizeY(o.aperture);
            if (custom && sy > sx)
                std::swap(sx, sy);
            const int32_t f = Geom_Trunc((double(sx) + g) * 0.5), h = Geom_Trunc((double(sy) + g) * 0.5);
            int32_t col = 0, row = 0;
            AFill_CellOf(&r_, o.at.x, o.at.y, &col, &row);
            if (custom || Ap_IsRoundShape(o.aperture))
                circle(p, col, row, AFill_Round(f / r_.step));
            else
                rect(p, col, row, AFill_Round(f / r_.step), AFill_Round(h / r_.step));
            return p.touched;
        }
        const Item* it = static_cast<const Item*>(o.record.object);
        const int32_t size = o.aperture ? ApBase_GetSizeX(o.aperture) : std::max(it->width, 0);
        const int32_t e = AFill_Round(Geom_Trunc((double(size) + g) * 0.5) / r_.step);
        switch (Item_GetKind(it)) {
        case kItemLine:
            for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v && Vtx_Next(v); v = Vtx_Next(v))
                worldStroke(p, Vtx_GetPoint(v), Vtx_GetPoint(Vtx_Next(v)), e);
            break;
        case kItemCircle: {
            const GeomPoint start{it->circle.cx + it->circle.radius, it->circle.cy};
            arc(p, {it->circle.cx, it->circle.cy}, start, start, e);
            break;
        }
        case kItemArc:
            arc(p, {it->arc.cx, it->arc.cy}, {it->arc.sx, it->arc.sy}, {it->arc.ex, it->arc.ey}, e);
            break;
        default: break;
        }
        return p.touched;
    }

    Workspace* w_;
    const AFillRequest& q_;
    AFillRaster r_;
    int32_t growth_ = 0;
    Net* pour_ = nullptr;
    std::vector<Obstacle> obstacles_;
};

} // namespace

int AFill_FindBorders(Workspace* w, const AFillRequest& request, std::vector<AFillBorder>* borders)
{
    if (!w || !borders || !Dsn_Of(w))
        return kAFillFailed;
    borders->clear();
    return Phase(w, request).run(borders);
}

void AFill_ViewOf(Workspace* w, AFillRequest* q)
{
    if (!w || !w->view || !q)
        return;
    const int e = w->editorMode & 7;
    q->centre = GeomPoint{w->view->centre[e].x, w->view->centre[e].y};
    q->worldWidth = w->view->worldSize[e].x;
    q->worldHeight = w->view->worldSize[e].y;
    q->screenWidth = w->view->screenSize[e].x;
    q->screenHeight = w->view->screenSize[e].y;
}
