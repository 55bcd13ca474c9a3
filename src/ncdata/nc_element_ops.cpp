// NC element operations: copies under a transform or a scale, the sorted insertion of the
// importers and generators, finding or adding an element by its machining values, and the
// normalisation of a mill path's ends.
#include <cmath>
#include <cstdint>

#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_services.h"

namespace {

int32_t clamp32(int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// A point of the kinds a copy carries: the vertices, hits, arcs, tabs, plunges and symbol drills;
// pairs, generated tabs and linked copies are made again from their sources.
bool copiedKind(uint8_t kind) { return kind <= kNcPlungeArc || kind == kNcSymbolDrill; }

// Element types whose body begins with a position (x, y): drilled texts, slots (start), circles
// (centre) and the marks; slots also carry their end in the next two words.
bool hasBodyPosition(int32_t type) { return type >= kNcDrilledText && type <= kNcOperatorMessage; }
bool isSlot(int32_t type) { return type == kNcMillSlot || type == kNcDrillSlot; }
bool isCircle(int32_t type) { return type == kNcMillCircle || type == kNcDrillCircle; }

int32_t reversed(int32_t direction) { return direction == 1 ? 0 : 1; }

NcElement* copyHeader(const NcElement* e)
{
    NcElement* copy = Nc_NewElement(e->type, e->tool, e->panel);
    copy->values = e->values;
    Nc_SetElementText(copy, e->text);
    return copy;
}

template <class Map>
NcElement* copyMapped(const NcElement* e, Map map, bool reverse, double radiusScale)
{
    if (!e)
        return nullptr;
    NcElement* copy = copyHeader(e);
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        if (!copiedKind(p->kind))
            continue;
        GeomPoint at = map(GeomPoint {p->x, p->y});
        NcPoint* c = nullptr;
        if (p->kind == kNcArc || p->kind == kNcPlungeArc) {
            GeomPoint centre = map(GeomPoint {p->cx, p->cy});
            int cw = reverse ? reversed(p->clockwise) : p->clockwise;
            c = Nc_AddArcPoint(copy, at.x, at.y, centre.x, centre.y, cw);
            c->kind = p->kind; // a plunge that starts with an arc stays a plunge
        } else {
            c = Nc_AddPoint(copy, p->kind, at.x, at.y);
        }
        c->tab = p->tab;
        c->owner = p->owner;
    }
    int32_t* body = copy->values.body;
    if (hasBodyPosition(e->type)) {
        GeomPoint at = map(GeomPoint {body[0], body[1]});
        body[0] = at.x, body[1] = at.y;
    }
    if (isSlot(e->type)) {
        GeomPoint end = map(GeomPoint {body[2], body[3]});
        body[2] = end.x, body[3] = end.y;
    }
    if (isCircle(e->type)) {
        body[2] = clamp32(std::llround(body[2] * radiusScale));
        if (reverse)
            body[4] = reversed(body[4]);
    }
    return copy;
}

} // namespace

NcElement* Nc_CopyElement(Workspace*, const NcElement* element, const NcCopyTransform& t)
{
    auto map = [&t](GeomPoint p) {
        int64_t dx = int64_t {p.x} - t.ox, dy = int64_t {p.y} - t.oy;
        if (t.mirrorX)
            dx = -dx;
        if (t.mirrorY)
            dy = -dy;
        int64_t x = int64_t {t.ox} + t.dx + (t.swap ? dy : dx);
        int64_t y = int64_t {t.oy} + t.dy + (t.swap ? dx : dy);
        return GeomPoint {clamp32(x), clamp32(y)};
    };
    // Each of the mirrors and the swap turns the sense of rotation.
    bool reverse = ((t.mirrorX != 0) + (t.mirrorY != 0) + (t.swap != 0)) % 2 == 1;
    return copyMapped(element, map, reverse, 1.0);
}

NcElement* Nc_CopyElementScaled(Workspace*, const NcElement* element, double sx, double sy, int32_t dx, int32_t dy)
{
    auto map = [&](GeomPoint p) {
        return GeomPoint {clamp32(std::llround(p.x * sx) + dx), clamp32(std::llround(p.y * sy) + dy)};
    };
    return copyMapped(element, map, false, sx);
}

NcElement* Nc_CopyElementTransformed(Workspace* w, const NcElement* element, const void* image)
{
    auto map = [&](GeomPoint p) {
        Nc_Services().mapImagePoint(w, image, &p);
        return p;
    };
    NcElement* copy = copyMapped(element, map, false, 1.0);
    if (copy) {
        copy->values.step = 0;
        copy->panel = 0;
        copy->regenerate = 1;
    }
    return copy;
}

NcElement* Nc_CopyElementMapped(Workspace*, const NcElement* element, void (*map)(const void* context, GeomPoint* point),
                                const void* context, int reverse)
{
    if (!map)
        return nullptr;
    auto mapped = [&](GeomPoint p) {
        map(context, &p);
        return p;
    };
    return copyMapped(element, mapped, reverse != 0, 1.0);
}

void Nc_InsertElementSorted(Workspace* w, SList* list, NcElement* element)
{
    if (!list || !element)
        return;
    NcElement* after = nullptr;
    NcElement* e = Nc_FirstElement(list);
    while (e && e->tool != element->tool)
        e = e->next;
    if (e) {
        // After the first element of the tool and every following one of the tool whose
        // step-and-repeat number is not below the new one's.
        after = e;
        for (NcElement* n = e->next; n && n->tool == element->tool && n->values.step >= element->values.step;
             n = n->next)
            after = n;
    } else {
        after = static_cast<NcElement*>(list->tail);
    }
    Nc_InsertElement(w, list, after, element);
}

NcElement* Nc_FindOrAddElement(Workspace* w, SList* list, const NcElementKey& key)
{
    for (NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (e->type == key.type && e->tool == key.tool && e->values.feedRate == key.feedRate &&
            e->values.compSide == key.side && e->values.compIndex == key.index && e->panel == (key.panel ? 1 : 0))
            return e;
    if (!list)
        return nullptr;
    NcElement* e = Nc_NewElement(key.type, key.tool, key.panel);
    e->values.feedRate = key.feedRate;
    e->values.compSide = key.side;
    e->values.compIndex = key.index;
    e->values.step = key.step;
    Nc_InsertElementSorted(w, list, e);
    return e;
}

NcElement* Nc_FindOrAddElementByTool(Workspace* w, SList* list, int32_t type, int32_t tool, int panel)
{
    for (NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (e->type == type && e->tool == tool && e->panel == (panel ? 1 : 0))
            return e;
    return Nc_FindOrAddElement(w, list, NcElementKey {type, tool, 0, 0, 0, 0, panel});
}

void Nc_NormalizeMillPath(Workspace*, NcElement* element)
{
    SList* points = element && element->type == kNcMillPath ? element->points : nullptr;
    auto* first = points ? static_cast<NcPoint*>(points->head) : nullptr;
    if (!first)
        return;
    NcPoint* arc = Nc_GetNextNonTabPoint(first);
    bool merge = (first->kind == kNcPlunge || first->kind == kNcPoint) && arc && arc->kind == kNcArc &&
                 arc->x == first->x && arc->y == first->y;
    if (merge) {
        // The tabs between them move behind the arc point one by one (so they end up reversed),
        // and the arc point, now a plunge, takes the first point's place.
        while (first->next != arc) {
            NcPoint* tab = first->next;
            first->next = tab->next;
            tab->next = arc->next;
            arc->next = tab;
            if (points->tail == arc)
                points->tail = tab;
        }
        arc->kind = kNcPlungeArc;
        Nc_MovePartner(first, arc);
        points->head = arc;
        --points->count;
        Nc_FreePoint(first);
    } else if (first->kind == kNcPoint) {
        first->kind = kNcPlunge;
    } else if (first->kind == kNcArc) {
        first->kind = kNcPlungeArc;
    } else if (first->kind != kNcPlunge) {
        auto* plunge = Nc_AddPoint(element, kNcPlunge, first->x, first->y);
        // Nc_AddPoint appended it: move it to the front.
        NcPoint* before = first;
        while (before->next != plunge)
            before = before->next;
        before->next = nullptr;
        points->tail = before;
        plunge->next = first;
        points->head = plunge;
    }
    static_cast<NcPoint*>(points->tail)->kind = kNcExtract;
}
