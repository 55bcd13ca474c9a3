// The NC data under the general edit commands, and the exact undo of their changes in place.
#include "ncdata/nc_edit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/list.h"
#include "model/xf_point.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"

namespace {

// What a replay exchanges of one point: everything but its links and its kind.
struct PointGeom {
    int32_t x, y, cx, cy, tab;
    uint8_t clockwise;
};

// The saved geometry of an element: its machining values with the body, its orientation-free text
// position included, and the points of its three lists in list order.
struct SavedGeometry {
    NcElementValues values;
    std::vector<PointGeom> points;
};

PointGeom geomOf(const NcPoint* p) { return PointGeom{p->x, p->y, p->cx, p->cy, p->tab, p->clockwise}; }

// Leaves the replaced geometry in the saved slot, so the same call serves undo and then redo.
void swapGeom(NcPoint* p, PointGeom* g)
{
    PointGeom now = geomOf(p);
    p->x = g->x, p->y = g->y, p->cx = g->cx, p->cy = g->cy, p->tab = g->tab, p->clockwise = g->clockwise;
    *g = now;
}

template <class F>
void forEachPoint(const NcElement* e, F f)
{
    // The order of the three lists is part of the saved format: SavedGeometry stores its points in
    // this order and a replay pairs them by position. A missing list is skipped. The callback must
    // leave the point linked, because its next link is read afterwards.
    for (const SList* list : {e->points, e->compPoints, e->outPoints})
        for (NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr; p; p = p->next)
            f(p);
}

bool isSlot(int32_t type) { return type == kNcMillSlot || type == kNcDrillSlot; }
bool isCircle(int32_t type) { return type == kNcMillCircle || type == kNcDrillCircle; }

// Slots and circles have points that follow from their body, so they can be made again; for other
// types this does nothing.
void regenerateBody(Workspace* w, Layer* layer, NcElement* e)
{
    if (!isSlot(e->type) && !isCircle(e->type))
        return;
    int32_t size = Nc_GetElementToolSize(layer, e);
    // Without the tool the generated points cannot be laid out: they are left for the NC editor.
    if (size <= 0 || !NcEd_RegenerateCircleOrSlot(w, e, size))
        e->regenerate = 1;
}

void exchangeGeometry(Workspace* w, UndoEntry* entry)
{
    auto* e = static_cast<NcElement*>(entry->object);
    auto* saved = static_cast<SavedGeometry*>(entry->first);
    if (!e || !saved)
        return;
    // The values go first, because the fallback below builds the points from the body just put
    // back.
    std::swap(e->values, saved->values);
    // Points are paired by position only, which holds as long as their number is unchanged. With 4
    // saved and 6 present, none is swapped, and a slot or circle gets its points made anew.
    size_t i = 0, count = 0;
    forEachPoint(e, [&](NcPoint*) { ++count; });
    if (count == saved->points.size())
        forEachPoint(e, [&](NcPoint* p) { swapGeom(p, &saved->points[i++]); });
    else
        regenerateBody(w, static_cast<Layer*>(entry->container), e); // made again from the body
}

void exchangePoint(Workspace*, UndoEntry* entry)
{
    auto* p = static_cast<NcPoint*>(entry->object);
    if (p && entry->first)
        swapGeom(p, static_cast<PointGeom*>(entry->first));
}

// Defined further down; the unnamed namespaces of one source file are the same namespace, so this
// declaration and that definition belong together.
SList* elementsOf(Layer* layer);

// These codes transform the original itself. The edit functions below treat 3 as copy and 4 as
// delete, and answer other codes with null.
bool changesInPlace(int code) { return code == 2 || code == 5 || code == 6 || code == 7 || code == 15; }

GeomPoint moved(const NcXform& t, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    XfPoint_TransformPoint(t.offsetX, t.offsetY, t.centreX, t.centreY, t.angle, t.mirror, &p);
    return p;
}

// Takes two neighbouring body words as x and y, so a slot's second end is passed as body + 2.
void moveBodyPoint(const NcXform& t, int32_t* xy)
{
    GeomPoint p = moved(t, xy[0], xy[1]);
    xy[0] = p.x, xy[1] = p.y;
}

// Angles are floating point, so a turn of 89.9995 still counts as 90.
bool near(double a, double b) { return std::fabs(a - b) <= 0.001; }

// The text keeps its orientation and is never mirrored: off the quarter turns only its position
// moves; on them its box (position and hits) turns and the position becomes the new box's lower
// left corner (lower right for a vertical text), the orientation toggling on 90 and 270.
void transformDrilledText(const NcXform& t, NcElement* e)
{
    int32_t* body = e->values.body;
    // The old position is kept because the hits are later shifted by the distance the position
    // travelled.
    const GeomPoint from{body[0], body[1]};
    const double a = t.angle;
    bool quarter = near(a, 0) || near(a, 360) || near(a, 90) || near(a, -270) || near(a, 180) || near(a, -180) ||
                   near(a, 270) || near(a, -90);
    // A mirror without rotation is not a plain move: it takes the box branch, since the text must
    // stay readable.
    bool plainMove = t.mirror == 0 && (near(a, 0) || near(a, 360));
    if (!quarter || plainMove) {
        moveBodyPoint(t, body);
    } else {
        // The box starts as the position itself and grows over the hits, so a text without hits
        // has a box of one point. Example: position (0, 0) with hits out to (100, 20), turned by
        // 180 about the origin, gives a box from (-100, -20) to (0, 0). A horizontal text then
        // gets position (-100, -20), and its hits shift by the same amount.
        int32_t l = body[0], r = body[0], b = body[1], tp = body[1];
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
            l = std::min(l, p->x), r = std::max(r, p->x);
            b = std::min(b, p->y), tp = std::max(tp, p->y);
        }
        GeomPoint c[4] = {moved(t, l, b), moved(t, r, b), moved(t, r, tp), moved(t, l, tp)};
        // The orientation must toggle before the new position is chosen, because that choice
        // depends on it.
        if (near(a, 90) || near(a, -270) || near(a, 270) || near(a, -90))
            body[2] = body[2] ? 0 : 1;
        // A turn or mirror changes which corner is lowest and leftmost, so the extremes are taken
        // over the four moved corners.
        int32_t minX = c[0].x, maxX = c[0].x, minY = c[0].y;
        for (const GeomPoint& q : c)
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y);
        body[0] = body[2] ? maxX : minX;
        body[1] = minY;
    }
    // The hits follow the position until the NC editor lays the glyphs out again.
    const int64_t dx = int64_t{body[0]} - from.x, dy = int64_t{body[1]} - from.y;
    for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        // The sum is formed in 64 bits, since a shift between two 32-bit positions can itself
        // exceed 32 bits; the result is clamped to the coordinate range.
        p->x = static_cast<int32_t>(std::clamp<int64_t>(p->x + dx, INT32_MIN, INT32_MAX));
        p->y = static_cast<int32_t>(std::clamp<int64_t>(p->y + dy, INT32_MIN, INT32_MAX));
    }
    // Off the quarter turns and on plain moves the hits keep their arrangement around the
    // position, so no new layout is requested.
    if (quarter && !plainMove)
        e->regenerate = 1;
}

void transformMillPath(Workspace* w, const NcXform& t, NcElement* e)
{
    for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        NcEd_TransformPointBy(t, p);
        // Mirroring puts a tab on the other side of the path, so its number is exchanged for that
        // of the opposite-side tab. Without such a twin the number stays.
        if (t.mirror != 0 && p->kind == kNcTab && p->tab)
            if (MillTab* twin = MillTab_OppositeSide(w, MillTab_Find(MillTab_List(w), p->tab)))
                p->tab = twin->number;
    }
    e->regenerate = 1;
}

} // namespace

NcXform NcEd_CurrentXform(const Workspace* w)
{
    if (!w || !w->view)
        return NcXform{};
    const WsEditState& s = w->view->editState;
    // The values are matched by position, so their order must follow the members of NcXform.
    return NcXform{s.offsetX, s.offsetY, s.centreX, s.centreY, s.angle, s.mirror};
}

void NcEd_TransformPointBy(const NcXform& t, NcPoint* point)
{
    if (!point)
        return;
    GeomPoint p = moved(t, point->x, point->y);
    point->x = p.x, point->y = p.y;
    // The centre and direction matter for arc points only; other points are finished once their
    // position is moved.
    if (!Nc_IsArcPoint(point))
        return;
    GeomPoint c = moved(t, point->cx, point->cy);
    point->cx = c.x, point->cy = c.y;
    // A mirror image runs the other way round, so without this flip the arc would bulge along the
    // wrong part of its circle.
    if (t.mirror != 0)
        point->clockwise = point->clockwise ? 0 : 1;
}

void NcEd_TransformPoint(Workspace* w, NcPoint* point) { NcEd_TransformPointBy(NcEd_CurrentXform(w), point); }

void NcEd_TransformElementBy(Workspace* w, Layer* layer, NcElement* e, const NcXform& t)
{
    if (!e)
        return;
    int32_t* body = e->values.body;
    switch (e->type) {
    case kNcMillPath:
        transformMillPath(w, t, e);
        return;
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        // The hits themselves are the data of a drill element, so moving them completes the job
        // and nothing has to be made again.
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            NcEd_TransformPointBy(t, p);
        return;
    case kNcDrilledText:
        transformDrilledText(t, e);
        return;
    case kNcMillSlot:
    case kNcDrillSlot:
        moveBodyPoint(t, body);
        // A slot is held by its two ends; both must be moved before the points are laid out from
        // them.
        moveBodyPoint(t, body + 2);
        break;
    case kNcMillCircle:
    case kNcDrillCircle:
    case kNcOptionalStop:
    case kNcOperatorMessage:
        moveBodyPoint(t, body);
        break;
    default:
        return;
    }
    // Only elements that already have points get them made again. Stops and operator messages pass
    // through here too, but regenerateBody leaves them alone.
    if (Nc_GetElementFirstPoint(e))
        regenerateBody(w, layer, e);
}

void NcEd_RegenerateElement(Workspace* w, Layer* layer, NcElement* element)
{
    Nc_RegenerateLayerElement(w, layer, element);
}

int Nc_PlacePartNcPaths(Workspace* w, const PlacedComp* comp)
{
    const PartDef* part = comp ? comp->part : nullptr;
    // The mapping captures nothing; the component reaches it through the untyped context argument
    // handed to Nc_CopyElementMapped below.
    auto place = [](const void* c, GeomPoint* p) { XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(c), p); };
    int placed = 0;
    for (const PartNcEntry* entry = part ? part->ncFirst : nullptr; entry; entry = entry->next) {
        if (!entry->layer)
            continue;
        for (const NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next) {
            // The part's own elements are only read, so a part can be placed any number of times.
            // The last argument tells the copy whether the component is mirrored.
            NcElement* copy = Nc_CopyElementMapped(w, e, place, comp, !Comp_IsUnmirroredCode(comp->mirror));
            if (!copy)
                continue;
            Nc_InsertElementSorted(w, elementsOf(entry->layer), copy);
            NcEd_RegenerateElement(w, entry->layer, copy);
            ++placed;
        }
    }
    // Counts the copies made: entries without a layer and failed copies are left out.
    return placed;
}

NcElement* NcEd_EditElement(Workspace* w, Layer* layer, NcElement* element, int code)
{
    if (!layer || !element)
        return nullptr;
    if (changesInPlace(code)) {
        // Must come before the transform, or the saved state would already be the moved one.
        NcData_RecordNcGeometry(w, layer, element);
        NcEd_TransformElementBy(w, layer, element, NcEd_CurrentXform(w));
        return element;
    }
    if (code == 3) {
        // The copy starts in the place of the original and gets the current transform only after
        // it has been inserted.
        NcElement* copy = Nc_CopyElement(w, element, NcCopyTransform{});
        if (!copy)
            return nullptr;
        if (!layer->ncElements)
            layer->ncElements = Node_NewList();
        Nc_InsertElementSorted(w, layer->ncElements, copy);
        NcEd_TransformElementBy(w, layer, copy, NcEd_CurrentXform(w));
        return copy;
    }
    if (code == 4) {
        // The delete call receives the address of the local pointer and may change it, so the old
        // value is kept for the result. It tells which element went; nothing here promises that it
        // can still be read.
        NcElement* gone = element;
        Nc_DeleteElement(w, layer, layer->ncElements, &element);
        return gone;
    }
    return nullptr;
}

NcPoint* NcEd_EditPoint(Workspace* w, Layer* layer, NcElement* element, NcPoint* point, int code)
{
    if (!layer || !element || !point || !element->points)
        return nullptr;
    // Deleting is the only edit open to a tab here; the path is then marked for regeneration
    // because its course at the tab has changed.
    if (point->kind == kNcTab && code == 4) {
        NcPoint* gone = point;
        Nc_DeletePoint(w, layer->ncElements, element->points, &point);
        element->regenerate = 1;
        return gone;
    }
    if (point->kind != kNcHit)
        return nullptr;
    // From here on the point is a hit; the point kinds other than hits and deleted tabs have been
    // turned away.
    if (changesInPlace(code)) {
        NcData_RecordNcPointPos(w, point);
        NcEd_TransformPoint(w, point);
        return point;
    }
    if (code == 3) {
        auto* last = static_cast<NcPoint*>(element->points->tail);
        // The copy is appended at the end of the list, on top of the original, and then moved. If
        // the insert gives null, the transform ignores it and null is returned.
        NcPoint* copy = Nc_InsertPointAfter(w, element->points, last, kNcHit, point->x, point->y);
        NcEd_TransformPoint(w, copy);
        return copy;
    }
    if (code == 4) {
        NcPoint* gone = point;
        Nc_DeletePoint(w, layer->ncElements, element->points, &point);
        return gone;
    }
    return nullptr;
}

namespace {

// The tool of the target table for a source tool number; 0 when it cannot be had.
int32_t mapTool(const Layer* from, Layer* to, int32_t number, int32_t elementType)
{
    // The number must exist in the source table, even when both layers share that table.
    const NcTool* tool = Nc_FindTool(from->ncTable, number);
    if (!tool || !to->ncTable)
        return 0;
    if (from->ncTable == to->ncTable)
        return number;
    // A tool without a type of its own takes it from the element that uses it, drill or mill.
    int32_t type = tool->type ? tool->type : Nc_IsDrillType(elementType) ? kNcTypeDrill : kNcTypeMill;
    // Size and type decide the match, not the number, so tool 3 of one layer may come back as tool
    // 7 of another.
    return NcTool_GetToolNumberBySize(to->ncTable, tool->size, type);
}

SList* elementsOf(Layer* layer)
{
    // The list is made on first use and attached to the layer, so a later call finds the same one.
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    return layer->ncElements;
}

} // namespace

NcElement* NcEd_CopyElementToLayer(Workspace* w, Layer* from, NcElement* element, Layer* to, int move)
{
    if (!from || !element || !to)
        return nullptr;
    // Both tools are settled before the element is copied or removed, so a refusal leaves the
    // source as it was. The pilot tool is looked up as a drill, whatever the element's own type
    // is.
    int32_t tool = mapTool(from, to, element->tool, element->type);
    int32_t pilot = element->values.pilot ? mapTool(from, to, element->values.pilotTool, kNcPlatedDrill) : 0;
    if (!tool || (element->values.pilot && !pilot))
        return nullptr;
    NcElement* copy = Nc_CopyElement(w, element, NcCopyTransform{});
    if (!copy)
        return nullptr;
    copy->tool = tool;
    if (element->values.pilot)
        copy->values.pilotTool = pilot;
    // The source goes only once the copy exists. The element must not be read after this, which is
    // why its pilot values are used above.
    if (move)
        Nc_DeleteElement(w, from, from->ncElements, &element);
    Nc_InsertElementSorted(w, elementsOf(to), copy);
    // The layout depends on the tool size, so it is made again with the target layer.
    NcEd_RegenerateElement(w, to, copy);
    return copy;
}

NcPoint* NcEd_CopyPointToLayer(Workspace* w, Layer* from, NcElement* element, NcPoint* point, Layer* to, int move,
                               NcElement** into)
{
    // Cleared first, so that the early returns leave the caller with null.
    if (into)
        *into = nullptr;
    if (!from || !element || !point || !to || point->kind != kNcHit ||
        (element->type != kNcPlatedDrill && element->type != kNcUnplatedDrill))
        return nullptr;
    int32_t tool = mapTool(from, to, element->tool, element->type);
    if (!tool)
        return nullptr;
    const NcElementValues& v = element->values;
    // The key combines the tool number of the target table with the source element's other values.
    // Hits copied one after another from the same element therefore gather in one target element.
    NcElementKey key{element->type, tool, v.feedRate, v.compSide, v.compIndex, v.step, element->panel};
    NcElement* target = Nc_FindOrAddElement(w, elementsOf(to), key);
    if (!target || !target->points)
        return nullptr;
    // Read before the source point may be deleted below.
    GeomPoint at = Nc_GetPointPos(point);
    NcPoint* copy = Nc_InsertPointAfter(w, target->points, static_cast<NcPoint*>(target->points->tail), kNcHit,
                                        at.x, at.y);
    // A failed insert keeps the original, so a move cannot lose the hit.
    if (copy && move)
        Nc_DeletePoint(w, from->ncElements, element->points, &point);
    // Set even when the insert gave null, so it is the return value that tells whether a hit was
    // made.
    if (into)
        *into = target;
    return copy;
}

void NcData_RecordNcGeometry(Workspace* w, Layer* layer, NcElement* element)
{
    if (!element || !Undo_CurrentTag(w))
        return;
    // The layer is recorded with this as the entry's container, because a replay may need its
    // tools to make the points again.
    auto* saved = new (std::nothrow) SavedGeometry{element->values, {}};
    if (!saved)
        return;
    forEachPoint(element, [saved](NcPoint* p) { saved->points.push_back(geomOf(p)); });
    // Once recorded, the saved geometry is the journal's and is released through the freeSaved
    // function registered below; a refused one is deleted here.
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindNcGeometry, layer, element, saved, nullptr))
        delete saved;
}

void NcData_RecordNcPointPos(Workspace* w, NcPoint* point)
{
    if (!point || !Undo_CurrentTag(w))
        return;
    auto* saved = new (std::nothrow) PointGeom(geomOf(point));
    if (saved && !Undo_Record(w, kUndoOpChanged, kUndoKindNcPointPos, nullptr, point, saved, nullptr))
        delete saved;
}

// Ties the two kinds of change entry to their replay and release functions. The exchange works in
// both directions, so one function per kind covers undo and redo.
void NcEd_RegisterUndoKinds()
{
    UndoKindOps geometry{};
    geometry.exchange = exchangeGeometry;
    geometry.freeSaved = [](Workspace*, const UndoEntry* e) {
        // The entry holds an untyped pointer, so the cast must name the type that was allocated;
        // otherwise the vector of points would not be destroyed. Entries of other operations are
        // not taken to hold such a record.
        if (e->operation == kUndoOpChanged)
            delete static_cast<SavedGeometry*>(e->first);
    };
    Undo_RegisterKind(kUndoKindNcGeometry, geometry);
    UndoKindOps point{};
    point.exchange = exchangePoint;
    point.freeSaved = [](Workspace*, const UndoEntry* e) {
        if (e->operation == kUndoOpChanged)
            delete static_cast<PointGeom*>(e->first);
    };
    Undo_RegisterKind(kUndoKindNcPointPos, point);
}
