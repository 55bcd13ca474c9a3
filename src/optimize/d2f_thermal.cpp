// Thermal reliefs at drill hits: a ring around a hole cut by two, three or four spoke gaps
// becomes a flash of a custom aperture made from the drawing itself.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apertures/ap_names.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "model/vertex.h"
#include "optimize/d2f_fit.h"
#include "optimize/d2f_shape.h"
#include "polyengine/poly_picked.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_draw.h"

namespace d2f {
namespace {

constexpr int kMsgAuto = 637;
constexpr int kMsgCaption = 1;
constexpr int kMsgNoDcode = 13;
constexpr int kMsgNoDefinition = 14;
constexpr int32_t kVerifyMargin = 12700;
constexpr int32_t kSmallestPixel = 635;
constexpr int32_t kMatchBlock = 4;
constexpr double kRightAngleSlack = 1.0; // degrees

struct Pt {
    double x, y;
};

Pt midpoint(const cs_POINTREC& a, const cs_POINTREC& b) { return {(double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2}; }
double distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
Pt mirrored(Pt p, GeomPoint about) { return {2.0 * about.x - p.x, 2.0 * about.y - p.y}; }

// The distance from p to the segment a-b.
double toSegment(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, n = dx * dx + dy * dy;
    const double t = n > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / n, 0.0, 1.0) : 0.0;
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// The lines a1-a2 and b1-b2 meet within `limit` of the hit at a right angle (within a degree).
bool crossAtRightAngle(Pt a1, Pt a2, Pt b1, Pt b2, GeomPoint hit, double limit)
{
    const double ax = a2.x - a1.x, ay = a2.y - a1.y, bx = b2.x - b1.x, by = b2.y - b1.y;
    const double cross = ax * by - ay * bx;
    if (cross == 0)
        return false;
    const double t = ((b1.x - a1.x) * by - (b1.y - a1.y) * bx) / cross;
    const Pt at{a1.x + t * ax, a1.y + t * ay};
    if (distance(at, {double(hit.x), double(hit.y)}) >= limit)
        return false;
    const double angle = std::fabs(std::atan2(cross, ax * bx + ay * by)) * 180.0 / M_PI;
    return std::fabs(angle - 90.0) <= kRightAngleSlack;
}

// The pieces of a united geometry (one polygon, or the members of a list), each taken out on
// its own (a member still in its list would be measured with the members after it); the
// caller deletes them.
std::vector<PEGeom> piecesOf(PEGeom merged)
{
    std::vector<PEGeom> out;
    if (!merged)
        return out;
    if (!Poly_IsList(merged)) {
        out.push_back(merged);
        return out;
    }
    while (PEGeom g = Poly_FirstGeom(merged)) {
        Poly_RemoveGeom(merged, g);
        out.push_back(g);
    }
    Poly_DeleteGeom(merged);
    return out;
}

// The gap between two pieces: its width and centre.
struct Gap {
    double width = 0;
    Pt centre{};
};

Gap gapBetween(PEGeom a, PEGeom b)
{
    cs_POINTREC pa{}, pb{};
    Gap g;
    g.width = Poly_Distance(a, b, &pa, &pb);
    g.centre = midpoint(pa, pb);
    return g;
}

// Outside the piece, and how far (a point inside answers false).
bool outsideAt(PEGeom piece, Pt p, double* d)
{
    cs_POINTREC nearest{};
    const int32_t where = Poly_DistToPoint(piece, static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)), &nearest, d);
    *d = std::fabs(*d);
    return where > 0;
}

// The gaps of the pieces: two pieces with a second gap of the first's width across the hit;
// three with equal gaps, two of them on a line through the hit and the third's line crossing it
// there at a right angle; four with equal gaps whose opposite pairs cross at a right angle at
// the hit. The gap centres (of three pieces, the third one second).
bool thermalGaps(const std::vector<PEGeom>& pieces, GeomPoint hit, double l, std::vector<Pt>* centres)
{
    const Pt h{double(hit.x), double(hit.y)};
    centres->clear();
    auto keep = [&](Pt p) { centres->push_back(p); };
    if (pieces.size() == 2) {
        const Gap g = gapBetween(pieces[0], pieces[1]);
        const Pt m = mirrored(g.centre, hit);
        double d0 = 0, d1 = 0;
        if (!outsideAt(pieces[0], m, &d0) || !outsideAt(pieces[1], m, &d1))
            return false;
        if (std::fabs(d0 - d1) >= l || std::fabs(d0 + d1 - g.width) >= l)
            return false;
        keep(g.centre);
        keep(m);
        return true;
    }
    if (pieces.size() == 3) {
        const Gap g[3] = {gapBetween(pieces[0], pieces[1]), gapBetween(pieces[0], pieces[2]), gapBetween(pieces[1], pieces[2])};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(g[i].width - g[(i + 1) % 3].width) >= l)
                return false;
        for (int k = 0; k < 3; ++k) {
            const Gap& a = g[(k + 1) % 3];
            const Gap& b = g[(k + 2) % 3];
            if (toSegment(h, a.centre, b.centre) >= l)
                continue;
            // The third gap's line through the hit crosses the other two's at a right angle.
            if (!crossAtRightAngle(g[k].centre, h, a.centre, b.centre, hit, l))
                return false;
            keep(a.centre);
            keep(g[k].centre);
            keep(b.centre);
            return true;
        }
        return false;
    }
    if (pieces.size() == 4) {
        // Piece 0's neighbours are the two nearest; the third is opposite it.
        Gap to[4];
        for (int i = 1; i < 4; ++i)
            to[i] = gapBetween(pieces[0], pieces[static_cast<size_t>(i)]);
        int opposite = 1;
        for (int i = 2; i < 4; ++i)
            if (to[i].width > to[opposite].width)
                opposite = i;
        int na = -1, nb = -1;
        for (int i = 1; i < 4; ++i)
            if (i != opposite)
                (na < 0 ? na : nb) = i;
        if (std::fabs(to[na].width - to[nb].width) >= l || to[na].width >= to[opposite].width || to[nb].width >= to[opposite].width)
            return false;
        const Gap ga = gapBetween(pieces[static_cast<size_t>(na)], pieces[static_cast<size_t>(opposite)]);
        const Gap gb = gapBetween(pieces[static_cast<size_t>(nb)], pieces[static_cast<size_t>(opposite)]);
        if (std::fabs(ga.width - to[na].width) >= l || std::fabs(gb.width - to[na].width) >= l)
            return false;
        // Gap 0-na lies opposite gap nb-opposite, gap 0-nb opposite gap na-opposite.
        if (!crossAtRightAngle(to[na].centre, gb.centre, to[nb].centre, ga.centre, hit, l))
            return false;
        keep(to[na].centre);
        keep(to[nb].centre);
        keep(ga.centre);
        keep(gb.centre);
        return true;
    }
    return false;
}

// Paints a geometry (and its copies turned about the hit) into the bitmap.
void paintGeom(Workspace* w, PEGeom g, GeomPoint hit, int turns, double step, RasterBitmap* b, Masks& masks)
{
    for (int t = 0; t < turns; ++t) {
        PEGeom turned = t == 0 ? Poly_Copy(g) : Poly_CopyRotated(g, hit.x, hit.y, step * t);
        if (!turned)
            continue;
        SList items{};
        const DrawAttr solid{nullptr, -1, kFillFilled, 0};
        PolyEng_GeomToItemsFine(turned, &solid, 0, &items);
        Poly_DeleteGeom(turned);
        for (Item* it = Item_First(&items); it; it = it->next)
            Ras_DrawItem(w, it, b, 0, 0, masks.list(), 1);
        Item_FreeAll(&items);
    }
}

// The bitmap pixel of the verification: the smallest pen or flash among the group's objects.
int32_t verifyPixel(Workspace* w, const std::vector<D2fObj>& group)
{
    int32_t smallest = INT32_MAX;
    for (const D2fObj& o : group)
        if (const Aperture* ap = apertureOf(w, o))
            smallest = std::min(smallest, ap->GetMinSize());
    return smallest < kSmallestPixel + 1 || smallest == INT32_MAX ? kSmallestPixel : smallest;
}

// The drawing turned about the hit matches itself: the pieces' images XOR the drawing's hold no
// block of 4 x 4 pixels.
bool verified(Workspace* w, const std::vector<D2fObj>& group, const std::vector<PEGeom>& pieces, const std::vector<Pt>& centres,
              GeomPoint hit, const Box& u)
{
    const int32_t pixel = verifyPixel(w, group);
    const int32_t side = static_cast<int32_t>(std::min<int64_t>(std::max(widthOf(u), heightOf(u)) + int64_t{kVerifyMargin}, INT32_MAX / 2));
    Bitmap drawn = newSquare(pixel, side), image = newSquare(pixel, side), half = newSquare(pixel, side);
    if (!drawn || !image || !half)
        return false;
    for (RasterBitmap* b : {drawn.get(), image.get(), half.get()})
        Ras_CentreAt(b, hit.x, hit.y);
    Masks masks;
    for (const D2fObj& o : group)
        paint(w, o, drawn.get(), masks);
    if (pieces.size() == 2) {
        paintGeom(w, pieces[0], hit, 2, 180.0, image.get(), masks);
    } else if (pieces.size() == 4) {
        paintGeom(w, pieces[0], hit, 4, 90.0, image.get(), masks);
    } else {
        // The piece across the hit from the third gap spans half the ring: turned by 180 degrees
        // it must cover the drawing; the two others turned by 90 degrees three times give the
        // ring with four gaps, which with the half piece must be the drawing.
        const Pt m{2.0 * hit.x - centres[1].x, 2.0 * hit.y - centres[1].y};
        for (PEGeom piece : pieces) {
            Box b{};
            const bool across = PolyEng_GetBounds(piece, &b) == 1 && m.x >= b.xmin && m.x <= b.xmax && m.y >= b.ymin && m.y <= b.ymax;
            paintGeom(w, piece, hit, across ? 1 : 4, 90.0, image.get(), masks);
            if (across)
                paintGeom(w, piece, hit, 2, 180.0, half.get(), masks);
        }
        // What of the drawing the half piece and its turn leave uncovered.
        Ras_Xor(half.get(), drawn.get());
        Ras_And(half.get(), drawn.get());
        if (holdsBlock(half.get(), kMatchBlock))
            return false;
    }
    Ras_Xor(image.get(), drawn.get());
    return !holdsBlock(image.get(), kMatchBlock);
}

// The custom aperture of the united pieces about the origin: an equal definition and its D-code
// are taken when they exist. The D-code's index, or -1 after the message.
int32_t customAperture(Workspace* w, const std::vector<PEGeom>& pieces, GeomPoint origin)
{
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    DcodeTable* table = Dcode_TableOf(w);
    auto fail = [&](int message) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgAuto, message), Msg_GetText(kMsgAuto, kMsgCaption), kMbOk | kMbIconExclamation);
        return -1;
    };
    if (!table || Dcode_FirstFreeIndex(table) < 0)
        return fail(kMsgNoDcode);
    PEGeom placed = list ? KyvexPE_NewPEList() : nullptr;
    for (PEGeom piece : pieces)
        if (PEGeom moved = placed ? Poly_CopyMoved(piece, -origin.x, -origin.y) : nullptr)
            Poly_AddGeom(placed, moved);
    Box box{};
    if (!placed || PolyEng_GetBounds(placed, &box) != 1) {
        Poly_DeleteGeom(placed);
        return fail(kMsgNoDefinition);
    }
    const int unit = Units_CurrentUnit(w);
    char name[kCapDefNameSize];
    std::snprintf(name, sizeof name, "%.2sX%gY%gA0", Ap_TypeNameText(kApTypeCustom), Units_ToUser(box.xmax - box.xmin, unit),
                  Units_ToUser(box.ymax - box.ymin, unit));
    CapDef* def = Obj_NewCapDef(name);
    if (!def->items)
        def->items = Node_NewList();
    const DrawAttr solid{nullptr, -1, kFillFilled, 0};
    const int made = PolyEng_GeomToItemsFine(placed, &solid, 1, def->items);
    Poly_DeleteGeom(placed);
    if (made == 0) {
        Obj_FreeCapDef(w, def);
        return fail(kMsgNoDefinition);
    }
    def = Obj_AddCapDefUnique(w, list, def);
    int32_t index = Dcode_FindCustom(table, def);
    if (index < 0)
        index = Dcode_Define(table, kApTypeCustom, box.xmax - box.xmin, box.ymax - box.ymin, 0.0, def->name, list);
    if (index < 0)
        return fail(kMsgNoDcode);
    return index;
}

} // namespace

int recogniseThermal(Workspace* w, const D2fAutoParams& p, std::vector<D2fObj>* group, const std::vector<D2fObj>& around,
                     GeomPoint hit, D2fDefinition* def)
{
    Box u = group->front().ext;
    for (const D2fObj& o : *group)
        Geom_BoxUnion(&u, &o.ext);
    // Everything collected around the hit within reach of the group joins it.
    const int64_t reach = std::max({int64_t{hit.x} - u.xmin, int64_t{u.xmax} - hit.x, int64_t{hit.y} - u.ymin, int64_t{u.ymax} - hit.y}) + p.tolerance;
    const Box box{static_cast<int32_t>(std::max<int64_t>(hit.x - reach, INT32_MIN)), static_cast<int32_t>(std::min<int64_t>(hit.y + reach, INT32_MAX)),
                  static_cast<int32_t>(std::min<int64_t>(hit.x + reach, INT32_MAX)), static_cast<int32_t>(std::max<int64_t>(hit.y - reach, INT32_MIN))};
    for (const D2fObj& o : around) {
        const bool member = std::any_of(group->begin(), group->end(), [&](const D2fObj& m) { return m.item == o.item && m.node == o.node; });
        if (!member && Geom_BoxContains(box, o.ext)) {
            group->push_back(o);
            Geom_BoxUnion(&u, &o.ext);
        }
    }
    const double cx = (double(u.xmin) + u.xmax + 1) / 2, cy = (double(u.ymin) + u.ymax + 1) / 2;
    if (std::hypot(cx - hit.x, cy - hit.y) >= p.tolerance)
        return kLeave;
    // The group united as polygon-engine geometry.
    PEGeom merged = unitedGeometry(w, *group);
    if (!merged)
        return kLeave;
    const std::vector<PEGeom> pieces = piecesOf(merged);
    const double l = double(std::max(widthOf(u), heightOf(u))) / 50.0;
    std::vector<Pt> centres;
    int r = kLeave;
    const bool gaps = thermalGaps(pieces, hit, l, &centres);
    if (gaps && verified(w, *group, pieces, centres, hit, u)) {
        // The conversion puts each flash at the centre of its occurrence's extents: the
        // definition is drawn about that point, so that the flash covers the drawing (a thermal
        // with three gaps has its centre off the hit).
        const int32_t index = customAperture(w, pieces, GeomPoint{centreX(u), centreY(u)});
        if (index >= 0) {
            def->mode = 0;
            def->dcode = ApBase_DcodeIndexToNumber(index);
            r = kGoOn;
        }
    }
    for (PEGeom piece : pieces)
        Poly_DeleteGeom(piece);
    return r;
}

} // namespace d2f
