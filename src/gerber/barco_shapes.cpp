// What Barco symbols become: standard apertures where shape and orientation allow, custom
// apertures ("Barc" and a number) for boxes, thermals, styled donuts, small complex areas and
// turned or large shapes, and the orientations and placements their contents are drawn with.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "gerber/internal/barco_types.h"
#include "gerber/plot_interp.h"
#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/geom_arc.h"
#include "model/item_ops.h"
#include "model/vertex.h"
#include "walk/ext_design.h"
#include "model/draw_attr.h"
#include "model/geom_types.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kApertureLimit = 6350000; // half an inch: larger shapes are drawn as outlines
constexpr int32_t kTinySize = 126;
constexpr int32_t kOneMil = 12700;
constexpr double kSame = 0.0001;

// Orientation of the rotation multiple (row) and the mirror (column: none, x, y, both).
constexpr int32_t kOrientationOf[4][4] = {{0, 4, 6, 2}, {1, 5, 7, 3}, {2, 6, 4, 0}, {3, 7, 5, 1}};

constexpr int32_t kCompose[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 0, 7, 4, 5, 6}, {2, 3, 0, 1, 6, 7, 4, 5}, {3, 0, 1, 2, 5, 6, 7, 4},
    {4, 5, 6, 7, 0, 1, 2, 3}, {5, 6, 7, 4, 3, 0, 1, 2}, {6, 7, 4, 5, 2, 3, 0, 1}, {7, 4, 5, 6, 1, 2, 3, 0}};

// Toward zero, saturated: a damaged file's sizes and angles may take a point past the range.
int32_t truncToward(double v) { return Geom_Trunc(v); }

GeomPoint rotated(GeomPoint p, double degrees)
{
    if (degrees == 0)
        return p;
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return {truncToward(p.x * c - p.y * s), truncToward(p.x * s + p.y * c)};
}

// Quarter ellipse points from (rx, 0) to (0, ry), placed in a quadrant (1 (x, y), 2 (-x, y),
// 3 (-x, -y), 4 (x, -y)) at the offset; reversed when asked so that consecutive quarters join.
void addQuarter(BarcoPath* path, int32_t rx, int32_t ry, int n, int quadrant, GeomPoint at, bool reverse)
{
    const int sx = quadrant == 1 || quadrant == 4 ? 1 : -1, sy = quadrant <= 2 ? 1 : -1;
    for (int i = 0; i < n; i++) {
        const int k = reverse ? n - 1 - i : i;
        const double a = k * (M_PI / 2) / (n - 1);
        path->push_back({at.x + sx * truncToward(rx * std::cos(a)), at.y + sy * truncToward(ry * std::sin(a))});
    }
}

void circlePath(BarcoPath* path, int32_t r, int n)
{
    addQuarter(path, r, r, n, 1, {0, 0}, false);
    addQuarter(path, r, r, n, 2, {0, 0}, true);
    addQuarter(path, r, r, n, 3, {0, 0}, false);
    addQuarter(path, r, r, n, 4, {0, 0}, true);
}

void rectPath(BarcoPath* path, int32_t hw, int32_t hh)
{
    *path = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
}

void octagonPath(BarcoPath* path, int32_t size)
{
    const int32_t h = size / 2, c = truncToward(size * 0.29289321881346064);
    *path = {{-h + c, -h}, {-h, -h + c}, {-h, h - c}, {-h + c, h}, {h - c, h}, {h, h - c}, {h, -h + c}, {h - c, -h}};
}

void boxOutline(BarcoSymbol* s, int n)
{
    const int32_t w = s->size[0], h = s->size[1], a = s->size[2], b = s->size[3];
    const int32_t d = w / 2 - a;
    BarcoPath& p = s->outline;
    p.clear();
    switch (s->cornerStyle) {
    case 1: // rounded
        p.push_back({0, -h / 2});
        addQuarter(&p, a, b, n, 3, {-(w / 2 - a), b - h / 2}, true);
        addQuarter(&p, a, b, n, 2, {-(w / 2 - a), h / 2 - b}, false);
        addQuarter(&p, a, b, n, 1, {w / 2 - a, h / 2 - b}, true);
        addQuarter(&p, a, b, n, 4, {w / 2 - a, b - h / 2}, false);
        break;
    case 2: // corners cut by inward arcs
        p.push_back({0, -h / 2});
        addQuarter(&p, a, b, n, 1, {-w / 2, -h / 2}, false);
        addQuarter(&p, a, b, n, 4, {-w / 2, h / 2}, true);
        addQuarter(&p, a, b, n, 3, {w / 2, h / 2}, false);
        addQuarter(&p, a, b, n, 2, {w / 2, -h / 2}, true);
        break;
    case 3: // chamfered
        p = {{-d, -h / 2}, {-w / 2, b - h / 2}, {-w / 2, h / 2 - b}, {-d, h / 2},
             {d, h / 2},   {w / 2, h / 2 - b},  {w / 2, b - h / 2},  {d, -h / 2}};
        break;
    case 4: // notched
        p = {{-d, -h / 2},         {-d, b - h / 2}, {-w / 2, b - h / 2}, {-w / 2, h / 2 - b},
             {-d, h / 2 - b},      {-d, h / 2},     {d, h / 2},          {d, h / 2 - b},
             {w / 2, h / 2 - b},   {w / 2, b - h / 2}, {d, b - h / 2},   {d, -h / 2}};
        break;
    default: rectPath(&p, w / 2, h / 2); break; // a box without corners is its rectangle
    }
}

// The shape as paths combined in order: op 0 exclusive-or, 1 subtract.
struct ShapePart {
    BarcoPath path;
    int op = 0;
};
using Shape = std::vector<ShapePart>;

PEGeom shapeGeom(const Shape& shape)
{
    PEGeom result = nullptr;
    for (const ShapePart& part : shape) {
        if (part.path.size() < 3)
            continue;
        PEGeom g = Barco_PathGeom(part.path);
        if (!g)
            continue;
        if (!result) {
            result = part.op == 0 ? g : (Poly_DeleteGeom(g), nullptr);
            continue;
        }
        PEGeom next = part.op == 0 ? Poly_Xor(result, g) : Poly_Subtract(result, g);
        Poly_DeleteGeom(g);
        Poly_DeleteGeom(result);
        result = next;
    }
    return result;
}

Shape thermalShape(const BarcoSymbol* s, int n)
{
    Shape shape;
    const int32_t outer = s->size[0], inner = s->size[1], gap = s->size[2];
    const bool squareOuter = s->style >= 2, squareInner = s->style == 2;
    ShapePart o, i;
    if (squareOuter)
        rectPath(&o.path, outer / 2, outer / 2);
    else
        circlePath(&o.path, outer / 2, n);
    if (squareInner)
        rectPath(&i.path, inner / 2, inner / 2);
    else
        circlePath(&i.path, inner / 2, n);
    shape.push_back(o);
    shape.push_back(i);
    const int spokes = std::max(0, std::min(s->spokes, 360));
    for (int k = 0; k < spokes; k++) {
        const double angle = s->size[3] + k * 360.0 / spokes;
        ShapePart g;
        g.op = 1;
        rectPath(&g.path, outer, gap / 2);
        for (GeomPoint& p : g.path) {
            p.x += outer;
            p = rotated(p, angle);
        }
        shape.push_back(g);
    }
    return shape;
}

// A point of a symbol's own frame as its placement draws it: turned by the rest, then oriented,
// then scaled.
GeomPoint placedPoint(GeomPoint q, int32_t orientation, double rest, double scale)
{
    q = Barco_Orient(rotated(q, rest), orientation);
    if (std::fabs(scale - 1) > kSame)
        q = {truncToward(q.x * scale), truncToward(q.y * scale)};
    return q;
}

// The symbol's base shape with its own rotation, mirror and scale applied, or empty when it has
// none. The outline kinds hold their transform already.
Shape baseShape(const BarcoReader* r, const BarcoSymbol* s)
{
    Shape shape;
    const int n = r->segmentsPerQuarter;
    switch (s->kind) {
    case kBarcoBox: shape.push_back({s->outline, 0}); break;
    case kBarcoDonut: {
        ShapePart o, i;
        rectPath(&o.path, s->size[0] / 2, s->size[0] / 2);
        if (s->style == 2)
            rectPath(&i.path, s->size[1] / 2, s->size[1] / 2);
        else
            circlePath(&i.path, s->size[1] / 2, n);
        shape = {o, i};
        break;
    }
    case kBarcoThermal: shape = thermalShape(s, n); break;
    case kBarcoComplex:
        for (const BarcoPath& path : s->area)
            shape.push_back({path, 0});
        break;
    default: shape.push_back({s->outline, 0}); return shape;
    }
    for (ShapePart& part : shape)
        for (GeomPoint& q : part.path)
            q = placedPoint(q, Barco_Orientation(s), s->rotationRest, s->scale);
    return shape;
}

// Items of a definition moved as placedPoint moves points (a rest turned before a mirror runs the
// other way after it).
void placeItems(SList* items, int32_t orientation, double rest, double scale)
{
    const double turn = 90.0 * (orientation & 3) + (orientation >= 4 ? -rest : rest);
    Obj_TransformItems(items, turn, orientation >= 4 ? 1 : 0, 1.0);
    Obj_ScaleItems(items, scale);
}

// A definition named "Barc" and the next number in the design's list; null when none can be made.
CapDef* newDefinition(BarcoReader* r, CapDefList* list)
{
    char name[kCapDefNameSize];
    std::snprintf(name, sizeof name, "Barc%d", r->nextCapNumber++);
    CapDef* def = Obj_AddCapDef(list, name);
    if (def && !def->items)
        def->items = Node_NewList();
    return def;
}

// The definition, or an equal one of the list that takes its place, entered in the D-code table
// as a custom aperture of the bounds (its extents when none are given); the definition kept is
// answered through `kept`.
int32_t enterDefinition(BarcoReader* r, CapDefList* list, CapDef* def, const Box* bounds, const CapDef** kept)
{
    if (CapDef* same = Obj_RemoveCapDef(r->w, list, def))
        def = same;
    Box box{0, 0, 0, 0};
    if (bounds)
        box = *bounds;
    else if (Ext_OfCustomAperture(r->w, def, &box) != 0 || box.xmin > box.xmax)
        box = Box{0, 0, 0, 0};
    if (kept)
        *kept = def;
    const int32_t index = Dcode_Define(Dcode_TableOf(r->w), 6, box.xmax - box.xmin, box.ymax - box.ymin, 0, def->name, list);
    return index < 0 ? kBarcoNoDcode : ApBase_DcodeIndexToNumber(index);
}

// A custom aperture definition of the shape, shared with an equal one, entered in the table.
int32_t customAperture(BarcoReader* r, const Shape& shape, const CapDef** kept = nullptr)
{
    CapDefList* list = Obj_DesignCapDefs(r->w, 0);
    CapDef* def = list && Dcode_TableOf(r->w) ? newDefinition(r, list) : nullptr;
    if (!def)
        return kBarcoNoDcode;
    PEGeom g = shapeGeom(shape);
    const DrawAttr solid{nullptr, -1, kFillFilled, 0};
    if (g)
        PolyEng_GeomToItemsFine(g, &solid, 1, def->items);
    Box box{0, 0, 0, 0};
    if (!g || PolyEng_GetBounds(g, &box) != 0)
        box = Box{0, 0, 0, 0};
    Poly_DeleteGeom(g);
    return enterDefinition(r, list, def, &box, kept);
}

// Small blocks become custom apertures: at most 15 nodes besides the selections, points within
// half an inch, and pens whose shape the definition's items can hold.
bool blockQualifies(const BarcoSymbol* s)
{
    int others = 0;
    Box box = kGeomEmptyBox;
    for (const BarcoNode& n : s->nodes) {
        if (n.type == kNodeInline)
            return false; // placed blocks inside are drawn in place
        if (n.type != kNodeSelect) {
            if (++others >= 16)
                return false;
            if (n.type == kNodeDraw || n.type == kNodeMove) {
                box.xmin = std::min(box.xmin, n.point.x);
                box.xmax = std::max(box.xmax, n.point.x);
                box.ymin = std::min(box.ymin, n.point.y);
                box.ymax = std::max(box.ymax, n.point.y);
            }
            continue;
        }
        const BarcoSymbol* p = n.symbol;
        if (!p || p->reverse)
            return false;
        switch (p->kind) {
        case kBarcoCircle:
        case kBarcoSquare:
        case kBarcoRect:
        case kBarcoOctagon:
            // A turned or scaled pen has no item of its own shape here.
            if (p->rotationRest != 0 || std::fabs(p->scale - 1) > kSame)
                return false;
            break;
        case kBarcoContour: {
            const Box b = Barco_PathsBox(p->area);
            if (p->pattern != kBarcoNoPattern ||
                (b.xmin <= b.xmax && (int64_t{b.xmax} - b.xmin > kApertureLimit || int64_t{b.ymax} - b.ymin > kApertureLimit)))
                return false;
            break;
        }
        default: return false;
        }
    }
    return box.xmin > box.xmax ||
           (int64_t{box.xmax} - box.xmin <= kApertureLimit && int64_t{box.ymax} - box.ymin <= kApertureLimit);
}

// The pen a block body draws with: its width and height in the block's frame.
struct BlockPen {
    const BarcoSymbol* symbol = nullptr;
    int32_t w = 0, h = 0;
    bool round = true;
    void take(const BarcoSymbol* p)
    {
        symbol = p;
        w = h = p ? p->size[0] : 0;
        round = !p || (p->kind != kBarcoSquare && p->kind != kBarcoRect);
        if (p && p->kind == kBarcoRect) {
            h = p->size[1];
            if (Barco_Orientation(p) & 1)
                std::swap(w, h);
        }
    }
};

// A segment drawn with a square or rectangular pen: along an axis a flat-ended line as wide as the
// pen across it and running half the pen beyond each end, otherwise the pen swept along it.
void squarePenSegment(BarcoReader* r, SList* items, const BlockPen& pen, GeomPoint a, GeomPoint b)
{
    if (a.y == b.y || a.x == b.x) {
        const int32_t cx = Geom_Narrow((int64_t{a.x} + b.x) / 2), cy = Geom_Narrow((int64_t{a.y} + b.y) / 2);
        const int32_t wd = Geom_Narrow(std::llabs(int64_t{b.x} - a.x) + pen.w);
        const int32_t ht = Geom_Narrow(std::llabs(int64_t{b.y} - a.y) + pen.h);
        Obj_AddRectLineOnActive(r->w, items, 0, wd, ht, cx, cy);
        return;
    }
    if (SList* outline = Geom_RectDrawOutline(a.x, a.y, b.x, b.y, pen.w, pen.h))
        Obj_AddPolygonOnActive(r->w, items, 0, outline);
}

// The block's nodes as definition items in its own frame.
void blockItems(BarcoReader* r, const BarcoSymbol* s, SList* items)
{
    BlockPen pen;
    pen.take(s->scope && s->scope->enclosing ? s->scope->enclosing->flashable : nullptr);
    GeomPoint last{0, 0};
    SList* path = nullptr; // the run of draws being collected for a round pen
    auto endPath = [&]() {
        if (path)
            Obj_AddLineOnActive(r->w, items, 0, path, pen.w, 1);
        path = nullptr;
    };
    for (const BarcoNode& n : s->nodes) {
        if (n.type != kNodeDraw)
            endPath();
        switch (n.type) {
        case kNodeSelect:
            pen.take(n.symbol);
            if (n.symbol && n.symbol->kind == kBarcoContour && !n.symbol->area.empty()) {
                Shape area;
                for (const BarcoPath& p : n.symbol->area)
                    area.push_back({p, 0});
                PEGeom g = shapeGeom(area);
                const DrawAttr solid{r->plot->attr ? r->plot->attr->layer : nullptr, 0, kFillFilled, 0};
                if (g)
                    PolyEng_GeomToItemsFine(g, &solid, 1, items);
                Poly_DeleteGeom(g);
            }
            continue;
        case kNodeArc: {
            GeomPoint from = last, to = n.point;
            if (!n.counterClockwise)
                std::swap(from, to);
            const int32_t radius = Geom_Trunc(std::hypot(double(to.x) - n.centre.x, double(to.y) - n.centre.y));
            Obj_AddArcOnActive(r->w, items, 0, pen.round ? 1 : 0, pen.w, radius, n.centre.x, n.centre.y, from.x, from.y,
                               to.x, to.y);
            break;
        }
        case kNodeDraw:
            if (pen.round) {
                if (!path) {
                    path = Node_NewList();
                    Vtx_Append(path, last.x, last.y, 0);
                }
                Vtx_Append(path, n.point.x, n.point.y, 0);
            } else {
                squarePenSegment(r, items, pen, last, n.point);
            }
            break;
        case kNodeFlash:
            if (!pen.symbol)
                break;
            if (pen.symbol->kind == kBarcoCircle)
                Obj_AddCircleOnActive(r->w, items, 0, pen.w / 2, n.point.x, n.point.y);
            else if (pen.symbol->kind == kBarcoSquare || pen.symbol->kind == kBarcoRect)
                Obj_AddRectLineOnActive(r->w, items, 0, pen.w, pen.h, n.point.x, n.point.y);
            else if (pen.symbol->kind == kBarcoOctagon)
                Obj_AddOctagon(r->w, items, pen.w, n.point.x, n.point.y);
            break;
        default: break;
        }
        last = n.point;
    }
    endPath();
}

// Turns a qualifying block into its base custom aperture: the body drawn as its own placement
// would draw it.
bool makeBlockAperture(BarcoReader* r, BarcoSymbol* s)
{
    CapDefList* list = Obj_DesignCapDefs(r->w, 0);
    CapDef* def = list && Dcode_TableOf(r->w) ? newDefinition(r, list) : nullptr;
    if (!def)
        return false;
    blockItems(r, s, def->items);
    placeItems(def->items, Barco_Orientation(s), s->rotationRest, s->scale);
    BarcoVariant base;
    base.dcode = enterDefinition(r, list, def, nullptr, &base.def);
    s->variants.insert(s->variants.begin(), base);
    return true;
}

// The custom aperture of a symbol made into one (its base holds its own transform) at a
// placement's orientation, rest and scale: the base, or a copy of its items moved as the
// placement moves points, made once per key.
int32_t variantDcode(BarcoReader* r, BarcoSymbol* s, int32_t orientation, int32_t rest, double scale)
{
    if (s->variants.empty()) {
        BarcoVariant base;
        base.dcode = customAperture(r, baseShape(r, s), &base.def);
        s->variants.push_back(base);
    }
    for (const BarcoVariant& v : s->variants)
        if (v.orientation == orientation && v.rotation == rest && std::fabs(v.scale - scale) <= kSame)
            return v.dcode;
    CapDefList* list = Obj_DesignCapDefs(r->w, 0);
    const CapDef* base = s->variants.front().def;
    CapDef* def = list && base && Dcode_TableOf(r->w) ? newDefinition(r, list) : nullptr;
    if (!def)
        return kBarcoNoDcode;
    Item_CopyList(r->w, base->items, def->items);
    placeItems(def->items, orientation, rest, scale);
    BarcoVariant v;
    v.orientation = orientation;
    v.rotation = rest;
    v.scale = scale;
    v.dcode = enterDefinition(r, list, def, nullptr, nullptr);
    s->variants.push_back(v);
    return v.dcode;
}

// A square, rectangle or octagon turned by a rest: a custom aperture per rotation and scale.
int32_t turnedDcode(BarcoReader* r, BarcoSymbol* s, int shape, int32_t a, int32_t b, int32_t orientation, int32_t rest,
                    double scale)
{
    // A mirrored placement turns the shape the other way: its points are turned before the mirror.
    const bool mirrored = orientation >= 4;
    const int32_t key = shape == 3 ? orientation : mirrored ? 4 : 0;
    for (const BarcoVariant& v : s->variants)
        if (v.orientation == key && v.rotation == rest && std::fabs(v.scale - scale) <= kSame)
            return v.dcode;
    ShapePart part;
    if (shape == 8)
        octagonPath(&part.path, a);
    else
        rectPath(&part.path, a / 2, b / 2);
    for (GeomPoint& p : part.path)
        p = rotated(p, mirrored ? -rest : rest);
    BarcoVariant v;
    v.orientation = key;
    v.rotation = rest;
    v.scale = scale;
    v.dcode = customAperture(r, {part});
    s->variants.push_back(v);
    return v.dcode;
}

} // namespace

PEGeom Barco_PathGeom(const BarcoPath& path)
{
    PEGeom g = KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    for (const GeomPoint& p : path)
        Poly_AddVtx(g, p.x, p.y);
    Poly_ClosePoly(g);
    if (Poly_Direction(g) == -1)
        Poly_Reverse(g);
    return g;
}

int32_t Barco_Orientation(const BarcoSymbol* s)
{
    const int row = (s->rotation90 / 90) & 3, column = s->mirror & 3;
    return kOrientationOf[row][column];
}

int32_t Barco_Compose(int32_t inner, int32_t enclosing) { return kCompose[inner & 7][enclosing & 7]; }

GeomPoint Barco_Orient(GeomPoint p, int32_t o)
{
    switch (o & 7) {
    case 1: return {-p.y, p.x};
    case 2: return {-p.x, -p.y};
    case 3: return {p.y, -p.x};
    case 4: return {-p.x, p.y};
    case 5: return {-p.y, -p.x};
    case 6: return {p.x, -p.y};
    case 7: return {p.y, p.x};
    default: return p;
    }
}

BarcoPlacement Barco_NewPlacement(GeomPoint point, const BarcoSymbol* s, const BarcoPlacement* enclosing)
{
    BarcoPlacement p;
    p.offset = point;
    p.enclosing = enclosing;
    p.scale = s->scale;
    p.ownRest = s->rotationRest;
    p.local = Barco_Orientation(s);
    p.rest = (enclosing ? enclosing->rest : 0) + s->rotationRest;
    p.composed = Barco_Compose(p.local, enclosing ? enclosing->composed : 0);
    if (p.rest >= 90) {
        // The accumulated rest of the apertures carries a quarter turn into their orientation.
        p.rest -= 90;
        p.composed = Barco_Compose(1, p.composed);
    }
    return p;
}

GeomPoint Barco_TransformPoint(GeomPoint q, const BarcoPlacement* placement)
{
    for (const BarcoPlacement* p = placement; p; p = p->enclosing) {
        q = rotated(q, p->ownRest);
        q = Barco_Orient(q, p->local);
        if (std::fabs(p->scale - 1) > kSame)
            q = {truncToward(q.x * p->scale), truncToward(q.y * p->scale)};
        q = {Geom_Narrow(int64_t{q.x} + p->offset.x), Geom_Narrow(int64_t{q.y} + p->offset.y)};
    }
    return q;
}

int Barco_ArcReversals(const BarcoPlacement* placement)
{
    int n = 0;
    for (const BarcoPlacement* p = placement; p; p = p->enclosing)
        n += p->local >= 4 ? 1 : 0;
    return n;
}

void Barco_ShapeToOutline(BarcoReader* r, BarcoSymbol* s)
{
    if (s->kind == kBarcoBox) {
        boxOutline(s, r->segmentsPerQuarter);
        return;
    }
    if (s->kind != kBarcoCircle && s->kind != kBarcoSquare && s->kind != kBarcoRect && s->kind != kBarcoOctagon)
        return;
    const double k = s->scale;
    const bool large = truncToward(s->size[0] * k) > kApertureLimit ||
                       (s->kind == kBarcoRect && truncToward(s->size[1] * k) > kApertureLimit);
    if (!large && s->pattern == kBarcoNoPattern)
        return;
    const bool scaled = std::fabs(k - 1) > kSame;
    if (s->kind == kBarcoCircle) {
        const int32_t radius = scaled ? truncToward(s->size[0] / 2 * k) : s->size[0] / 2;
        circlePath(&s->outline, radius, r->segmentsPerQuarter);
        s->kind = kBarcoCircleOutline;
        return;
    }
    if (s->kind == kBarcoOctagon) {
        octagonPath(&s->outline, truncToward(s->size[0] * k));
        s->kind = kBarcoOctagonOutline;
    } else {
        int32_t hx = s->size[0] / 2, hy = s->size[1] / 2;
        if (s->rotation90 == 90 || s->rotation90 == 270)
            std::swap(hx, hy);
        if (scaled) {
            hx = truncToward(hx * k);
            hy = truncToward(hy * k);
        }
        rectPath(&s->outline, hx, hy);
        s->kind = kBarcoRectOutline;
    }
    for (GeomPoint& p : s->outline)
        p = rotated(p, s->rotationRest);
}

int Barco_TryMakeAperture(BarcoReader* r, BarcoSymbol* s)
{
    if (r->test)
        return 0;
    if (!s->nodes.empty() && s->kind == kBarcoBlock) {
        // A block that does not qualify never will (what it selects only turns into apertures),
        // and every symbol of the file is tried again after each symbol statement.
        if (s->apertureRefused || !blockQualifies(s) || !makeBlockAperture(r, s)) {
            s->apertureRefused = true;
            return 0;
        }
        s->kind = kBarcoCustom;
        s->nodes.clear();
        s->scope.reset();
        return 1;
    }
    bool qualifies = false;
    if (s->kind == kBarcoComplex) {
        Box box = Barco_PathsBox(s->area);
        qualifies = !s->reference && s->pattern == kBarcoNoPattern && !s->area.empty() &&
                    box.xmax - box.xmin <= kApertureLimit && box.ymax - box.ymin <= kApertureLimit;
    } else if (s->nodes.empty()) {
        qualifies = s->kind == kBarcoBox || s->kind == kBarcoThermal ||
                    (s->kind == kBarcoDonut && (s->style == 2 || s->style == 3));
    }
    if (!qualifies)
        return 0;
    BarcoVariant base;
    base.dcode = customAperture(r, baseShape(r, s), &base.def);
    s->variants.insert(s->variants.begin(), base);
    s->kind = kBarcoCustom;
    s->scope.reset();
    return 1;
}

int32_t Barco_SymbolDcode(BarcoReader* r, int32_t o, double w, int32_t a, BarcoSymbol* s)
{
    int shape = 0;
    int32_t sa = 0, sb = 0;
    for (;;) {
        if (!s)
            return kBarcoNoDcode;
        switch (s->kind) {
        case kBarcoCircle: shape = 1; sa = s->size[0]; break;
        case kBarcoSquare: shape = 2; sa = s->size[0]; break;
        case kBarcoRect:
            shape = 3;
            sa = s->size[0];
            sb = s->size[1];
            if (Barco_Compose(Barco_Orientation(s), o) & 1)
                std::swap(sa, sb);
            break;
        case kBarcoDonut: shape = 7; sa = s->size[0]; sb = s->size[1]; break;
        case kBarcoOctagon: shape = 8; sa = s->size[0]; break;
        case kBarcoComplex:
            if (!s->reference)
                return kBarcoNoDcode;
            o = Barco_Compose(Barco_Orientation(s), o);
            a += s->rotationRest;
            w *= s->scale;
            s = s->reference;
            continue;
        // Their base holds the symbol's own rotation, mirror and scale: the placement's are added.
        case kBarcoCustom:
        case kBarcoRectOutline:
        case kBarcoCircleOutline:
        case kBarcoOctagonOutline: return variantDcode(r, s, o, a, w);
        default: return kBarcoNoDcode;
        }
        break;
    }
    if (std::fabs(w - 1) > kSame || std::fabs(s->scale - 1) > kSame) {
        sa = truncToward(w * sa * s->scale);
        sb = truncToward(w * sb * s->scale);
    }
    a += s->rotationRest;
    if (a % 360 != 0 && (shape == 2 || shape == 3 || shape == 8))
        return turnedDcode(r, s, shape, sa, shape == 2 ? sa : sb, o, a, w);
    if (sa <= kTinySize)
        sa = kOneMil;
    if (shape == 3 || shape == 7) {
        if (sb <= kTinySize)
            sb = kOneMil;
    }
    DcodeTable* table = Dcode_TableOf(r->w);
    const int32_t index = table ? Dcode_Define(table, shape, sa, sb, 0, nullptr, nullptr) : -1;
    return index < 0 ? kBarcoNoDcode : ApBase_DcodeIndexToNumber(index);
}
