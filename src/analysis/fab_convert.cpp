// Design objects into analysis objects.
#include "analysis/fab_convert.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "analysis/fab_db.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_items.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "chekra/chk_handle.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sgu/sgu_polylist.h"
#include "library/text_layout.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "walk/walk_obj.h"

namespace {

// The drawing values and shape of one object, whether an item or a walk record; points placed.
struct Shape {
    // A kItem value; addShape switches on it, so it decides which of the geometry fields below are
    // read.
    int kind = 0;
    int32_t aperture = -1;
    int fill = 0;
    // A negative width means that the aperture gives the pen; zero or more is a width in its own
    // right and the aperture is then not looked up.
    int32_t width = 0;
    // Borrowed: the function that made the list frees it once addShape has returned.
    const SList* vertices = nullptr; // lines
    Box rect{};
    int32_t cx = 0, cy = 0, r = 0, sx = 0, sy = 0, ex = 0, ey = 0;
};

bool isRectAperture(const Aperture* ap)
{
    return ap && (ap->GetType() == kApTypeSquare || ap->GetType() == kApTypeRectangle);
}

void storeEach(DBD_GeomHdr* g, int32_t layer, int copper) { Fab_StoreGeom(g, layer, copper); }

// The aperture's shape at the origin as a polygon list, kept by the database until its teardown.
DBD_GeomHdr* flashShape(const Aperture* ap)
{
    AnalysisDb* db = Fab_DefaultDb();
    if (!db || !ap)
        return nullptr;
    // The key is the aperture's address, so an entry fits only as long as that aperture lives and
    // keeps the same draw list.
    auto& cache = db->FlashCache();
    auto it = cache.find(ap);
    if (it != cache.end())
        return it->second;
    DBD_GeomHdr* shape = Fab_ItemListArea(ap->GetDrawList());
    // A null result is entered too, so an aperture without an area is not worked out again at each
    // flash. The list stays the cache's own; callers copy it before changing it.
    cache[ap] = shape;
    return shape;
}

// A copy of the aperture's shape turned about its origin and placed at (x, y).
DBD_GeomHdr* flashAt(const Aperture* ap, int32_t x, int32_t y, double degrees)
{
    DBD_GeomHdr* head = Fab_CopyGeomList(flashShape(ap));
    // The turn has to come before the move, because it goes about (0, 0), which is the aperture's
    // origin only until then. A point at (10, 0) turned by 180 degrees and placed at (100, 0) ends
    // at (90, 0); in the other order it would end at (-110, 0).
    Fab_RotateGeomList(head, 0, 0, degrees);
    // The copied shape is already in database units, so the position is converted here; the
    // Fab_New builders elsewhere are handed design units.
    const SYS_Point offset(Fab_ToDb(x), Fab_ToDb(y));
    for (DBD_GeomHdr* copy = head; copy; copy = SGU_ListNext(copy)) {
        if (copy->node.kind == SGN_CIRCLE) {
            DB_Circle* c = DB_Circle::Of(copy);
            const SYS_Point at = c->GetCenter();
            c->SetCenter(SYS_Point(at.x + offset.x, at.y + offset.y));
        } else {
            ODB_PolyGeomIter it;
            it.SetParent(copy);
            it.Move(offset);
        }
    }
    return head;
}

void addDot(const Vertex* dot, int32_t aperture, int fill, int32_t width, const DcodeTable* table, int32_t layer,
            int orientation, int copper)
{
    storeEach(Fab_DotGeom(dot, aperture, fill, width, table, orientation), layer, copper);
}

void addRoundPath(const SList* vertices, int32_t w, int32_t layer, int orientation, int copper)
{
    if (Vtx_ListCount(vertices) < 2)
        return; // first and last are the same vertex
    storeEach(Fab_NewPolyFromVertices(vertices, w, 0, orientation), layer, copper);
}

// Each segment becomes an outline and an object of its own, so a path of three vertices stores two
// objects that overlap at the middle vertex. A segment without an outline is passed over and the
// rest still go in.
void addRectPenPath(const SList* vertices, int32_t sx, int32_t sy, int32_t layer, int orientation, int copper)
{
    for (const Vertex* p = Vtx_First(vertices); p && Vtx_Next(p); p = Vtx_Next(p)) {
        const Vertex* q = Vtx_Next(p);
        SList* outline = Geom_RectDrawOutline(p->x, p->y, q->x, q->y, sx, sy);
        if (!outline)
            continue;
        Vtx_Reverse(outline);
        // The width is 0 because the pen's size is already in the corners of the outline.
        storeEach(Fab_NewPolyFromVertices(outline, 0, 1, orientation), layer, copper);
        Vtx_FreeList(outline, 1);
    }
}

void addRect(const Shape& s, const DcodeTable* table, int32_t layer, int orientation, int copper)
{
    const Box b = s.rect;
    if (s.width >= 0) {
        const Box g = Geom_BoxGrownXY(b, s.width, s.width);
        storeEach(Fab_NewRect(g.xmin, g.ymax, g.xmax, g.ymin, 0, 1, orientation), layer, copper);
        return;
    }
    // From here on the width is negative and the aperture is the pen; an aperture missing from the
    // table adds nothing.
    const Aperture* ap = Dcode_GetAperture(table, s.aperture);
    if (!ap)
        return;
    if (!isRectAperture(ap)) {
        // With any other aperture type the rectangle is a stroke of the aperture's width along the
        // edges, not a filled area, so no frame has to be cut out.
        DBD_GeomHdr* g = Fab_NewRect(b.xmin, b.ymax, b.xmax, b.ymin, Ap_GetWidth(ap), 0, orientation);
        storeEach(g, layer, copper);
        return;
    }
    // The frame the rectangular pen sweeps along the four edges.
    const int32_t hx = ApBase_GetSizeX(ap) / 2, hy = ApBase_GetSizeY(ap) / 2;
    // For a rectangle from (0, 0) to (100, 60) and a pen of 20 by 10, hx is 10 and hy is 5: the
    // outer box runs from (-10, -5) to (110, 65), the inner one from (10, 5) to (90, 55).
    const Box outer = Geom_BoxGrownXY(b, hx, hy), inner = Geom_BoxGrownXY(b, -hx, -hy);
    // Both boxes are built with orientation 0 for the subtraction; the wanted orientation is put
    // on the result afterwards.
    DBD_GeomHdr* frame = Fab_NewRect(outer.xmin, outer.ymax, outer.xmax, outer.ymin, 0, 1, 0);
    // A pen as wide as the rectangle, or wider, leaves no opening: the inner box comes out empty
    // or inverted and the frame stays solid. A rectangle 16 wide with hx 10 would have an inner
    // box from 10 to 6.
    if (inner.xmin < inner.xmax && inner.ymin < inner.ymax) {
        DBD_GeomHdr* hole = Fab_NewRect(inner.xmin, inner.ymax, inner.xmax, inner.ymin, 0, 1, 0);
        Fab_SubtractGeom(&frame, &hole);
    }
    // The subtraction may have left a list, or nothing, in frame. Each outline and void in it has
    // its vertex order and its flag turned together, so that the two keep agreeing.
    if (frame && orientation)
        for (DBD_GeomHdr* p = frame; p; p = SGU_ListNext(p)) {
            DB_Poly::Of(p)->Invert(0, -1);
            p->SetClockwiseFlag(!p->IsClockwise());
        }
    storeEach(frame, layer, copper);
}

void addCircle(const Shape& s, const DcodeTable* table, int32_t layer, int orientation, int copper)
{
    // Only an aperture can give a ring. With a width of zero or more g is 0, and the circle
    // becomes a full disc of its radius.
    const int32_t g = s.width < 0 ? Dcode_GetMaxSize(table, s.aperture) : 0;
    // A pen at least as wide as the diameter leaves no hole, so a disc out to the pen's outer edge
    // is stored. With r 50, a pen of 100 gives a disc of radius 100, while a pen of 20 gives a
    // ring from 40 to 60.
    if (g == 0 || g >= 2 * s.r)
        storeEach(Fab_NewCircle(s.cx, s.cy, s.r + g / 2, 0, orientation), layer, copper);
    else
        storeEach(Fab_NewCircle(s.cx, s.cy, s.r, g, orientation), layer, copper);
}

void addArc(const Shape& s, const DcodeTable* table, int32_t layer, int orientation, int copper)
{
    // Unlike rectangles and circles, an arc takes a width of zero or more as the width of its
    // stroke.
    const int32_t w = s.width < 0 ? Dcode_GetMaxSize(table, s.aperture) : s.width;
    DBD_GeomHdr* g = Fab_NewArc(s.cx, s.cy, s.sx, s.sy, s.ex, s.ey, s.r, 0, w);
    if (g)
        g->SetClockwiseFlag(orientation); // the same arc, the other polarity
    storeEach(g, layer, copper);
}

void addShape(const Shape& s, const DcodeTable* table, int32_t layer, int orientation, int copper)
{
    switch (s.kind) {
    case kItemLine:
        Fab_AddLineVertices(s.vertices, s.aperture, s.fill, s.width, table, layer, orientation, copper);
        break;
    case kItemRect:
        addRect(s, table, layer, orientation, copper);
        break;
    case kItemCircle:
        addCircle(s, table, layer, orientation, copper);
        break;
    case kItemArc:
        addArc(s, table, layer, orientation, copper);
        break;
    default:
        break;
    }
}

// Without a placement the point is taken as already in its final position and comes back
// unchanged.
GeomPoint placed(const PlacedComp* c, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    if (c)
        XfPoint_ComponentPointToWorld(c, &p);
    return p;
}

// Builds a new list, so the item's own vertices keep their unplaced coordinates. The caller frees
// it with Vtx_FreeList; the result is null when the list could not be made.
SList* placedVertices(const SList* vertices, const PlacedComp* c)
{
    SList* out = Node_NewList();
    for (const Vertex* v = Vtx_First(vertices); out && v; v = Vtx_Next(v)) {
        const GeomPoint p = placed(c, v->x, v->y);
        Vtx_Append(out, p.x, p.y, 0);
    }
    return out;
}

} // namespace

// The caller gives the geometry up in every case: it goes into a database object or is deleted
// here, so it must not be used or freed after the call.
void Fab_StoreGeom(DBD_GeomHdr* g, int32_t dbLayer, int copper)
{
    FabSection* section = Fab_DefaultSection();
    if (!g)
        return;
    // Without an open analysis database there is nowhere to store the shape, so it is deleted
    // rather than leaked.
    if (!section) {
        Fab_DeleteGeom(g);
        return;
    }
    // A group has to stay one object, the outline together with its voids, so its record is
    // created here by hand instead of through WriteObjects.
    if (g->node.kind == SGN_GROUP) {
        // Controller 1 holds the copper objects and 2 the mask objects; the same numbers go to
        // Changed and WriteObjects below.
        auto* ctl = static_cast<DBC_ObjCtlCore*>(section->GetDB()->GetCtl(copper ? 1 : 2));
        auto* r = ctl ? static_cast<DB_QUARN_Record*>(ctl->OnCreateObject()) : nullptr;
        if (!r) {
            Fab_DeleteGeom(g);
            return;
        }
        DBI_FixHndBase* h = ctl->NewHandle();
        h->Attach(r);
        h->SetGeometry(*g, dbLayer);
        // The handle serves only to put the geometry into the record. Deleting it leaves the
        // record in the database, and the section is then told of the change.
        delete h;
        section->Changed(dbLayer, copper ? 1 : 2);
        return;
    }
    section->WriteObjects(dbLayer, copper ? 1 : 2, g);
}

const Vertex* Fab_PathDot(const SList* vertices)
{
    const Vertex* first = Vtx_First(vertices);
    if (!first)
        return nullptr;
    // Every vertex is compared with the first, not with its neighbour. A path (0, 0), (5, 0), (0,
    // 0) is therefore no dot although it ends where it began, while a single vertex is one.
    for (const Vertex* v = Vtx_Next(first); v; v = Vtx_Next(v))
        if (v->x != first->x || v->y != first->y)
            return nullptr;
    return first;
}

// The path has no segment to widen, and the area engine drops a stroke of no length.
DBD_GeomHdr* Fab_DotGeom(const Vertex* dot, int32_t aperture, int fill, int32_t width, const DcodeTable* table,
                         int orientation)
{
    if (!dot)
        return nullptr;
    if (width < 0) {
        DBD_GeomHdr* g = flashAt(Dcode_GetAperture(table, aperture), dot->x, dot->y, 0.0);
        // The flash is a copy with the aperture's own orientation, so a void needs each part
        // flipped. A circle has no vertex order to turn and changes only its flag.
        for (DBD_GeomHdr* p = orientation ? g : nullptr; p; p = SGU_ListNext(p)) {
            if (p->node.kind == SGN_POLY)
                DB_Poly::Of(p)->Invert(0, -1);
            p->SetClockwiseFlag(!p->IsClockwise());
        }
        return g;
    }
    // The half is rounded down, so a width of 1 gives 0 and adds nothing. A width of 10 at (0, 0)
    // gives a disc of radius 5 or a square from -5 to 5.
    const int32_t h = width / 2;
    if (h <= 0)
        return nullptr;
    return (fill & kFillRoundEnds) ? Fab_NewCircle(dot->x, dot->y, h, 0, orientation)
                                   : Fab_NewRect(dot->x - h, dot->y + h, dot->x + h, dot->y - h, 0, 1, orientation);
}

void Fab_AddLineVertices(const SList* vertices, int32_t aperture, int fill, int32_t width, const DcodeTable* table,
                         int32_t dbLayer, int orientation, int copper)
{
    // Dots are taken out first, so the two path functions below get only paths that move.
    if (const Vertex* dot = Fab_PathDot(vertices)) {
        addDot(dot, aperture, fill, width, table, dbLayer, orientation, copper);
        return;
    }
    if (width < 0) {
        const Aperture* ap = Dcode_GetAperture(table, aperture);
        if (!ap)
            return;
        // Square and rectangular apertures sweep their own outline along the path; any other type
        // is drawn as a round stroke of its X size.
        if (isRectAperture(ap))
            addRectPenPath(vertices, ApBase_GetSizeX(ap), ApBase_GetSizeY(ap), dbLayer, orientation, copper);
        else
            addRoundPath(vertices, ApBase_GetSizeX(ap), dbLayer, orientation, copper);
        return;
    }
    // With an explicit width the fill byte chooses the pen: bit 0x80 gives a round one, otherwise
    // a square of the width on both sides is swept.
    if (fill & 0x80)
        addRoundPath(vertices, width, dbLayer, orientation, copper);
    else
        addRectPenPath(vertices, width, width, dbLayer, orientation, copper);
}

void Fab_AddItem(Workspace* w, const Item* item, const PlacedComp* placement, const DcodeTable* table,
                 int orientation, int copper)
{
    if (!item)
        return;
    const int32_t layer = Fab_LayerNumber(item->layer);
    Shape s;
    s.kind = Item_GetKind(item);
    s.aperture = item->aperture;
    s.fill = item->fill;
    s.width = item->width;
    switch (s.kind) {
    case kItemLine: {
        SList* v = placedVertices(item->line.vertices, placement);
        s.vertices = v;
        addShape(s, table, layer, orientation, copper);
        Vtx_FreeList(v, 1);
        return;
    }
    case kItemRect: {
        const GeomPoint a = placed(placement, item->rect.rect.xmin, item->rect.rect.ymin);
        const GeomPoint b = placed(placement, item->rect.rect.xmax, item->rect.rect.ymax);
        // After placement the first corner need not be the lower left one, so the limits are
        // sorted again. Corners that come out as (0, 0) and (-4, 10) give x from -4 to 0 and y
        // from 0 to 10.
        s.rect = Box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
        break;
    }
    case kItemCircle: {
        const GeomPoint c = placed(placement, item->circle.cx, item->circle.cy);
        // Only the centre goes through the placement; the radius is used as it stands, here and
        // for arcs.
        s.cx = c.x, s.cy = c.y, s.r = item->circle.radius;
        break;
    }
    case kItemArc: {
        const GeomPoint c = placed(placement, item->arc.cx, item->arc.cy);
        const GeomPoint a = placed(placement, item->arc.sx, item->arc.sy);
        const GeomPoint e = placed(placement, item->arc.ex, item->arc.ey);
        s.cx = c.x, s.cy = c.y, s.sx = a.x, s.sy = a.y, s.ex = e.x, s.ey = e.y, s.r = item->arc.radius;
        break;
    }
    case kItemText: {
        DrawAttr attr;
        Item_GetDrawAttr(item, &attr);
        // The strokes are laid out without the placement and then pass through this function
        // again, which places them. Placing them at this point as well would move them twice.
        SList* strokes = TextLayout_ItemToStrokes(w, &attr, item, nullptr, nullptr, 0);
        for (const Item* it = Item_First(strokes); it; it = it->next)
            Fab_AddItem(w, it, placement, table, orientation, copper);
        TextLayout_FreeStrokes(w, strokes);
        return;
    }
    case kItemPolygon: {
        // Fill bit 0x02 swaps the polygon's orientation relative to the one asked for: 0 becomes
        // 1, and 1 becomes 0 again.
        const int o = (item->fill & 0x02) ? !orientation : orientation;
        const int32_t type = Item_GetPolyType(item);
        // A plain polygon is stored as one group made of its outline and voids; a filled one is
        // stored as its separate fill draws and node flashes. Other polygon types add nothing.
        if (type == kPolyPlain) {
            storeEach(Fab_PolygonGroup(item, placement, o), layer, copper);
        } else if (type == kPolyFilled) {
            for (const Item* f = Item_First(item->poly.fills); f; f = f->next)
                Fab_AddItem(w, f, placement, table, o, copper);
            for (const NetNode* n = Node_First(item->poly.nodes); n; n = n->next) {
                const GeomPoint p = placed(placement, n->x, n->y);
                // The flash goes on the polygon's layer, whereas Fab_AddNode takes the layer from
                // the node itself.
                Fab_AddFlash(layer, n->aperture, p.x, p.y, table, copper);
            }
        }
        return;
    }
    default:
        return;
    }
    addShape(s, table, layer, orientation, copper);
}

void Fab_AddItemCopper(Workspace* w, const Item* item, const DcodeTable* table, int orientation)
{
    Fab_AddItem(w, item, nullptr, table, orientation, 1);
}

void Fab_AddItemMask(Workspace* w, const Item* item, const DcodeTable* table, int orientation)
{
    Fab_AddItem(w, item, nullptr, table, orientation, 0);
}

void Fab_AddItemListCopper(Workspace* w, const SList* items, const DcodeTable* table)
{
    for (const Item* it = Item_First(items); it; it = it->next)
        Fab_AddItem(w, it, nullptr, table, 0, 1);
}

void Fab_AddItemListMask(Workspace* w, const SList* items, const DcodeTable* table)
{
    for (const Item* it = Item_First(items); it; it = it->next)
        Fab_AddItem(w, it, nullptr, table, 0, 0);
}

void Fab_AddItemTransformed(Workspace* w, const Item* item, const PlacedComp* placement, const DcodeTable* table,
                            int orientation)
{
    Fab_AddItem(w, item, placement, table, orientation, 1);
}

void Fab_AddFlash(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table, int copper)
{
    Fab_AddFlashTurned(dbLayer, aperture, x, y, 0.0, table, copper);
}

void Fab_AddFlashTurned(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, double degrees,
                        const DcodeTable* table, int copper)
{
    Fab_StoreGeom(flashAt(Dcode_GetAperture(table, aperture), x, y, degrees), dbLayer, copper);
}

void Fab_AddFlashCopper(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table)
{
    Fab_AddFlash(dbLayer, aperture, x, y, table, 1);
}

void Fab_AddFlashMask(int32_t dbLayer, int32_t aperture, int32_t x, int32_t y, const DcodeTable* table)
{
    Fab_AddFlash(dbLayer, aperture, x, y, table, 0);
}

void Fab_AddNode(const NetNode* node, const DcodeTable* table)
{
    if (node)
        Fab_AddFlash(Fab_LayerNumber(node->layer), node->aperture, node->x, node->y, table, 1);
}

void Fab_AddCircleFlash(int32_t dbLayer, int32_t x, int32_t y, int32_t radius, int copper)
{
    Fab_StoreGeom(Fab_NewCircle(x, y, radius, 0, 0), dbLayer, copper);
}

namespace {

// Does for the walker's current object what Fab_AddItem does for an item. The record's points are
// already placed, so no placement is applied, and outlines are fetched from the walker, which must
// still stand on the object that hit describes.
void addWalk(Workspace* w, ObjWalk* walker, const ObjHit* hit, int32_t layer, int orientation, int copper)
{
    const DcodeTable* table = Dcode_TableOf(w);
    Shape s;
    s.kind = hit->kind;
    s.aperture = hit->aperture;
    s.fill = hit->fill;
    s.width = hit->width;
    switch (hit->kind) {
    case kItemLine: {
        SList* v = Walk_ObjToVertexList(walker);
        s.vertices = v;
        addShape(s, table, layer, orientation, copper);
        Vtx_FreeList(v, 1);
        return;
    }
    case kItemRect:
        s.rect = hit->rect;
        break;
    case kItemCircle:
        s.cx = hit->cx, s.cy = hit->cy, s.r = hit->radius;
        break;
    case kItemArc:
        s.cx = hit->cx, s.cy = hit->cy, s.sx = hit->sx, s.sy = hit->sy, s.ex = hit->ex, s.ey = hit->ey;
        s.r = hit->radius;
        break;
    case kItemText: {
        // Fab_AddItem reads the layer from each stroke and not from this function's layer
        // argument, so the walker's layer goes into the drawing values here.
        DrawAttr attr{walker->layer, hit->aperture, hit->fill, hit->width};
        SList* strokes = TextLayout_ToStrokes(w, &attr, hit->text, &hit->style, hit->tsx, hit->tsy, hit->tex, hit->tey,
                                        nullptr, nullptr, 0);
        for (const Item* it = Item_First(strokes); it; it = it->next)
            Fab_AddItem(w, it, nullptr, table, orientation, copper);
        TextLayout_FreeStrokes(w, strokes);
        return;
    }
    case kItemPolygon: {
        const int o = (hit->fill & 0x02) ? !orientation : orientation;
        if (hit->polyType == kPolyPlain) {
            SList* outline = Walk_ObjToVertexList(walker);
            DBD_GeomHdr* head = Fab_NewPolyFromVertices(outline, 0, 1, o);
            Vtx_FreeList(outline, 1);
            // Without an outline there is nothing for the voids to belong to, so the whole polygon
            // is left out.
            if (!head)
                return;
            DBD_GeomHdr* tail = head;
            ObjHit sub{};
            for (int rc = Walk_ObjSubPolyFirst(w, walker, &sub); rc == kWalkFound; rc = Walk_ObjSubPolyNext(w, walker, &sub)) {
                SList* hole = Walk_SubObjToVertexList(walker);
                // A void takes the opposite orientation of its outline: 1 when o is 0, and 0 when
                // o is 1.
                DBD_GeomHdr* g = Fab_NewPolyFromVertices(hole, 0, 1, !o);
                Vtx_FreeList(hole, 1);
                // A void that cannot be built is skipped; the outline and the other voids are
                // still stored.
                if (!g)
                    continue;
                // Links between geometry are database addresses, not plain pointers, hence the
                // conversion. Appending at the tail keeps the outline at the head of the list.
                tail->next = Db_ToAddr(g);
                tail = g;
            }
            // Grouping the list makes Fab_StoreGeom write the outline and its voids as a single
            // object.
            Fab_StoreGeom(ListToGroup(head), layer, copper);
        } else if (hit->polyType == kPolyFilled) {
            ObjHit draw{};
            for (int rc = Walk_ObjDrawFirst(w, walker, &draw); rc == kWalkFound; rc = Walk_ObjDrawNext(w, walker, &draw)) {
                SList* v = Walk_SubObjToVertexList(walker);
                // Each draw brings its own aperture, fill and width; only the layer and the
                // orientation come from the polygon.
                Fab_AddLineVertices(v, draw.aperture, draw.fill, draw.width, table, layer, o, copper);
                Vtx_FreeList(v, 1);
            }
            PadHit node{};
            for (int rc = Walk_ObjNodeFirst(w, walker, &node); rc == kWalkFound; rc = Walk_ObjNodeNext(w, walker, &node))
                Fab_AddFlash(layer, node.aperture, node.x, node.y, table, copper);
        }
        return;
    }
    default:
        return;
    }
    addShape(s, table, layer, orientation, copper);
}

} // namespace

void Fab_AddWalkObject(Workspace* w, ObjWalk* walker, const ObjHit* hit, int32_t dbLayer, int orientation)
{
    if (walker && hit)
        addWalk(w, walker, hit, dbLayer, orientation, 1);
}

void Fab_AddMaskWalkObject(Workspace* w, ObjWalk* walker, const ObjHit* hit, int32_t dbLayer, int orientation)
{
    if (walker && hit)
        addWalk(w, walker, hit, dbLayer, orientation, 0);
}
