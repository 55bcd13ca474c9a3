// STAND-IN conversions of the analysis database over the polygon engine (see ap_fab.h).
#include "apertures/ap_fab.h"

#include <cmath>

#include "apertures/ap_services.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {


bool isClear(const Item* item) { return (item->fill & kFillClear) != 0; }
bool isRound(const Item* item) { return (item->fill & kFillRoundEnds) != 0; }
int32_t widthOf(const Item* item) { return item->width > 0 ? item->width : 0; }

// Items add area whichever way their outline runs; the engine reads a reversed outline as a cut.
void solid(PEGeom p)
{
    if (KyvexPE_PolyDirection(p) == -1)
        KyvexPE_Reverse(p);
}

PEGeom lineOf(const SList* vertices, bool polygon)
{
    PEGeom g = polygon ? KyvexPE_NewPEPoly() : KyvexPE_NewPELine();
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        KyvexPE_AddVtx(g, v->x, v->y);
    return g;
}

// A line of one distinct point is the pen's flash: a disc or a square of the width.
void addDot(PEGeom l, const Item* item, int32_t w)
{
    const Vertex* v = Vtx_First(item->line.vertices);
    if (isRound(item))
        KyvexPE_AddCircle(l, v->x, v->y, w / 2, 0, 1);
    else
        KyvexPE_AddRect(l, v->x - w / 2, v->y - w / 2, v->x + w - w / 2, v->y + w - w / 2, 0, 0, 1, 1);
}

// Flat-ended lines end at their end points: one rectangle of the width along each segment.
void addPanels(PEGeom l, const SList* vertices, int32_t w)
{
    for (const Vertex* v = Vtx_First(vertices); v && Vtx_Next(v); v = Vtx_Next(v)) {
        const Vertex* n = Vtx_Next(v);
        if (v->x == n->x && v->y == n->y)
            continue;
        SList* outline = Geom_SegmentRectOutline(v->x, v->y, n->x, n->y, w);
        PEGeom panel = lineOf(outline, true);
        KyvexPE_ClosePoly(panel);
        solid(panel);
        KyvexPE_AddGeom(l, panel);
        Vtx_FreeList(outline, 1);
    }
}

void addLine(PEGeom l, const Item* item)
{
    int32_t w = widthOf(item);
    if (w == 0 || Vtx_ListCount(item->line.vertices) < 1)
        return;
    PEGeom line = lineOf(item->line.vertices, false);
    if (KyvexPE_FirstVtx(line) == KyvexPE_LastVtx(line))
        addDot(l, item, w);
    else if (isRound(item))
        KyvexPE_LineToPoly(l, line, w, 4);
    else
        addPanels(l, item->line.vertices, w);
    KyvexPE_DeleteGeom(line);
}

void addPolygon(PEGeom l, const Item* item)
{
    PEGeom p = lineOf(item->poly.outline, true);
    KyvexPE_ClosePoly(p);
    solid(p);
    for (const Item* hole = Item_First(item->poly.voids); hole; hole = hole->next)
        if (Item_GetKind(hole) == kItemPolygon)
            KyvexPE_AddVoidLine(p, lineOf(hole->poly.outline, false));
    KyvexPE_AddGeom(l, p);
}

// The area one item covers, added to the list l.
void addItem(PEGeom l, const Item* item)
{
    int32_t w = widthOf(item);
    bool filled = (item->fill & kFillFilled) != 0;
    switch (Item_GetKind(item)) {
    case kItemLine:
        addLine(l, item);
        break;
    case kItemRect: {
        const Box& b = item->rect.rect;
        if (filled || w > 0)
            KyvexPE_AddRect(l, b.xmin, b.ymin, b.xmax, b.ymax, w, w, isRound(item) ? 0 : 1, filled ? 1 : 0);
        break;
    }
    case kItemCircle:
        KyvexPE_AddCircle(l, item->circle.cx, item->circle.cy, item->circle.radius, w, filled ? 1 : 0);
        break;
    case kItemArc:
        if (w > 0)
            KyvexPE_AddArc(l, item->arc.cx, item->arc.cy, item->arc.radius, item->arc.sx, item->arc.sy, item->arc.ex,
                           item->arc.ey, w);
        break;
    case kItemPolygon:
        addPolygon(l, item);
        break;
    default:
        break;
    }
}

// acc united with the solid areas gathered in run (run is consumed); null when nothing remains.
PEGeom flushRun(PEGeom acc, PEGeom run)
{
    if (KyvexPE_GetListSize(run) == 0) {
        KyvexPE_DeleteGeom(run);
        return acc;
    }
    if (acc)
        KyvexPE_AddGeom(run, acc);
    return KyvexPE_Merge(run, 1);
}

void appendOutline(PEGeom g, SList* vertices)
{
    PESegScan scan = KyvexPE_StartSegScan(g);
    cs_POINTREC s, e, c;
    int32_t r = 0;
    int32_t cw = 0;
    while (scan && KyvexPE_NextSegment(scan, &s, &e, &c, &r, &cw) != 0)
        Vtx_Append(vertices, s.x, s.y, 0);
    if (scan)
        KyvexPE_CloseSegScan(scan);
    Item_CloseVertexList(vertices);
}

void addPolygonItems(PEGeom g, const DrawAttr* attr, SList* items)
{
    int32_t type = KyvexPE_GetGeomType(g);
    if (type == kPEList) {
        for (PEGeom m = KyvexPE_FirstGeom(g); m; m = KyvexPE_NextGeom(m))
            addPolygonItems(m, attr, items);
        return;
    }
    if (type != kPEPolygon && type != kPERect && type != kPECircle)
        return;
    SList* outline = Node_NewList();
    appendOutline(g, outline);
    Item* item = Item_AddPolygonNoUndoIfValid(items, outline, attr, 0);
    if (!item)
        return;
    for (PEGeom v = KyvexPE_FirstVoid(g); v; v = KyvexPE_NextVoid(v)) {
        SList* hole = Node_NewList();
        appendOutline(v, hole);
        if (Item_AddPolygonNoUndoIfValid(item->poly.voids, hole, attr, 0))
            item->poly.polyType = kPolyType2;
    }
}

} // namespace

PEGeom Fab_ItemArea(const Item* item)
{
    if (!item)
        return nullptr;
    PEGeom l = KyvexPE_NewPEList();
    addItem(l, item);
    if (KyvexPE_GetListSize(l) == 0) {
        KyvexPE_DeleteGeom(l);
        return nullptr;
    }
    return l;
}

PEGeom Fab_ItemsToGeom(const SList* items)
{
    PEGeom acc = nullptr;
    PEGeom run = KyvexPE_NewPEList();
    for (const Item* item = Item_First(items); item; item = item->next) {
        if (!isClear(item)) {
            addItem(run, item);
            continue;
        }
        acc = flushRun(acc, run);
        run = KyvexPE_NewPEList();
        PEGeom cut = KyvexPE_NewPEList();
        addItem(cut, item);
        if (acc && KyvexPE_GetListSize(cut) > 0) {
            PEGeom rest = KyvexPE_Subtract(acc, cut);
            KyvexPE_DeleteGeom(acc);
            acc = rest;
        }
        KyvexPE_DeleteGeom(cut);
    }
    return flushRun(acc, run);
}

SList* Fab_GeomToItems(PEGeom g, int32_t deviation)
{
    if (!g)
        return nullptr;
    PEGeom chords = KyvexPE_Sectorize(g, deviation > 0 ? deviation : Fab_ArcDeviation());
    if (!chords)
        return nullptr;
    SList* items = Node_NewList();
    DrawAttr attr = {nullptr, -1, kFillFilled, 0};
    addPolygonItems(chords, &attr, items);
    KyvexPE_DeleteGeom(chords);
    if (items->count == 0) {
        Item_FreeList(items);
        return nullptr;
    }
    return items;
}

PEGeom Fab_ExpandGeom(PEGeom g, int32_t distance)
{
    if (!g)
        return nullptr;
    if (distance == 0)
        return KyvexPE_Copy(g);
    return KyvexPE_OverUnderPoly(g, distance, kPECornerRound, 1);
}

int Fab_RotateGeom(PEGeom g, double angle)
{
    if (!g)
        return 0;
    return std::fabs(angle) <= kApAngleTolerance || KyvexPE_Rotate(g, angle) ? 1 : 0;
}

void Fab_DeleteGeom(PEGeom g)
{
    if (g)
        KyvexPE_DeleteGeom(g);
}

int32_t Fab_ArcDeviation() { return Ap_Services().arcDeviation(); }

// An item drawn with its aperture's size (negative width) is drawn with that aperture's pen:
// round ends for a round aperture.
PEGeom Fab_ItemShape(Workspace* w, const Item* item)
{
    if (item->width >= 0)
        return Fab_ItemArea(item);
    Item pen = *item;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    pen.width = ap ? ap->GetMinSize() : 0;
    if (ap && ap->IsRoundShape())
        pen.fill |= kFillRoundEnds;
    return Fab_ItemArea(&pen);
}

PEGeom Fab_FlashShape(Workspace* w, int32_t aperture, int32_t x, int32_t y, double extraRotation)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    if (!ap || Ap_IsSharedNull(ap))
        return nullptr;
    // The cached geometry keeps the shape's voids (a thermal's centre, a custom shape's holes),
    // which some shapes' copies leave out; a shape without one has its draw list's area.
    PEGeom cached = ap->GetGeometry();
    PEGeom g = cached ? KyvexPE_Copy(cached) : nullptr;
    if (!g)
        g = Fab_ItemsToGeom(ap->GetDrawList());
    if (!g)
        return nullptr;
    if (std::fabs(std::fmod(extraRotation, 360.0)) > 0.001)
        KyvexPE_Rotate(g, extraRotation);
    KyvexPE_Move(g, x, y);
    return g;
}

int32_t Fab_ApertureMaxSize(Workspace* w, int32_t aperture)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    return ap && !Ap_IsSharedNull(ap) ? ap->GetMaxSize() : 0;
}
