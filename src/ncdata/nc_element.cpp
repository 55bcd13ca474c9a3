// NC elements and their points: making, freeing, reading and the element-list queries.
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"

namespace {

// Makes and frees the NC element and point records and answers questions about them by walking
// singly linked lists. An element owns its nominal, compensated and output point lists and its
// text; new points go to the nominal list only. Points can also name partners in other elements,
// so freeing a point first cuts the links that lead back to it. The queries change nothing and
// treat a null list, element or point as empty.
constexpr int kNcTypeTextModule = 735;

void freePoints(SList* points)
{
    if (!points)
        return;
    for (NcPoint* p = static_cast<NcPoint*>(points->head); p;) {
        // The successor is read first, because the point's memory is gone after the free.
        NcPoint* next = p->next;
        Nc_FreePoint(p);
        p = next;
    }
    Node_FreeListHeader(points);
}

// Stores a copy of the value at the tail of the nominal list, whatever successor the value
// carried. The element must already have its list header, which Nc_NewElement provides; the list
// itself is not checked.
NcPoint* appendPoint(NcElement* element, const NcPoint& value)
{
    if (!element)
        return nullptr;
    auto* p = static_cast<NcPoint*>(Mem_Alloc(sizeof(NcPoint)));
    *p = value;
    p->next = nullptr;
    SList* list = element->points;
    if (list->tail)
        static_cast<NcPoint*>(list->tail)->next = p;
    else
        list->head = p;
    list->tail = p;
    ++list->count;
    return p;
}

bool isPanel(const NcElement* e) { return e->panel != 0; }

} // namespace

// Any non-zero panel value is stored as 1, and the searches that compare the flag with 1 or 0
// depend on that. The new element belongs to no list until it is appended or inserted.
NcElement* Nc_NewElement(int32_t type, int32_t tool, int panel)
{
    auto* e = static_cast<NcElement*>(Mem_Alloc(sizeof(NcElement)));
    *e = NcElement{nullptr, type, tool, static_cast<uint8_t>(panel ? 1 : 0), Node_NewList()};
    return e;
}

NcPoint* Nc_AddPoint(NcElement* element, uint8_t kind, int32_t x, int32_t y)
{
    return appendPoint(element, NcPoint{nullptr, kind, 0, x, y, 0, 0, nullptr});
}

// Only the value 1 counts as clockwise; 2 or -1 is stored as 0. The kind is always kNcArc, so a
// caller that needs a plunge arc sets the kind on the returned point.
NcPoint* Nc_AddArcPoint(NcElement* element, int32_t x, int32_t y, int32_t cx, int32_t cy, int clockwise)
{
    return appendPoint(element, NcPoint{nullptr, kNcArc, static_cast<uint8_t>(clockwise == 1 ? 1 : 0), x, y, cx, cy,
                                        nullptr});
}

NcElement* Nc_AppendElement(Layer* layer, NcElement* element)
{
    if (!layer || !element)
        return nullptr;
    // A layer without NC data has no list header; the first append makes it.
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    return Nc_AppendToList(layer->ncElements, element);
}

NcElement* Nc_AppendToList(SList* list, NcElement* element)
{
    if (!list || !element)
        return nullptr;
    // The old successor is dropped, so an element still chained in another list would cut that
    // list short.
    element->next = nullptr;
    if (list->tail)
        static_cast<NcElement*>(list->tail)->next = element;
    else
        list->head = element;
    list->tail = element;
    ++list->count;
    return element;
}

// Does not unlink the element: take it out of its list, or save its successor, before the call.
void Nc_FreeElement(NcElement* element)
{
    if (!element)
        return;
    freePoints(element->points);
    freePoints(element->compPoints);
    freePoints(element->outPoints);
    Nc_SetElementText(element, nullptr);
    Mem_Free(element, sizeof(NcElement));
}

void Nc_FreePoint(NcPoint* point)
{
    if (!point)
        return;
    // Nothing may keep naming freed memory: not the partner's link back, not the held reference
    // of the source whose held linked point this is, not the link of this source's held point.
    if (NcPoint* partner = point->link) {
        // A link need not be mutual. A partner that meanwhile names another point keeps that link.
        if (partner->link == point)
            partner->link = nullptr;
        if (partner->heldPartner == point)
            partner->heldPartner = nullptr;
    }
    if (NcPoint* held = point->heldPartner; held && held->link == point)
        held->link = nullptr;
    Mem_Free(point, sizeof(NcPoint));
}

// Keeps a private copy; null and empty text are both stored as null. The old text is freed before
// the new one is read, so the argument must not point into the element's own text.
void Nc_SetElementText(NcElement* element, const char* text)
{
    if (!element)
        return;
    // The block size is worked out from the string length, "ABC" giving 4 bytes, so a stored text
    // must not be shortened in place.
    if (element->text)
        Mem_Free(element->text, std::strlen(element->text) + 1);
    element->text = nullptr;
    if (!text || !*text)
        return;
    size_t size = std::strlen(text) + 1;
    element->text = static_cast<char*>(Mem_Alloc(size));
    std::memcpy(element->text, text, size);
}

void Nc_FreeElementList(Workspace*, Layer*, SList** list)
{
    if (!list || !*list)
        return;
    for (NcElement* e = Nc_FirstElement(*list); e;) {
        NcElement* next = e->next;
        Nc_FreeElement(e);
        e = next;
    }
    // The caller's pointer is cleared with the header, so a later append through Nc_AppendElement
    // starts a new list.
    Node_FreeListHeader(*list);
    *list = nullptr;
}


NcElement* Nc_FirstElement(const SList* list) { return list ? static_cast<NcElement*>(list->head) : nullptr; }

SList* Nc_GetMillPathPoints(const NcElement* e) { return e && e->type == kNcMillPath ? e->points : nullptr; }
SList* Nc_GetMillPathCompPoints(const NcElement* e) { return e && e->type == kNcMillPath ? e->compPoints : nullptr; }
SList* Nc_GetMillPathOutPoints(const NcElement* e) { return e && e->type == kNcMillPath ? e->outPoints : nullptr; }

SList* Nc_GetElementPointList(const NcElement* e)
{
    if (!e || e->type < kNcMillPath || e->type > kNcDrillCircle)
        return nullptr;
    // A compensated list takes precedence as soon as it exists, even with no points in it.
    return e->type == kNcMillPath && e->compPoints ? e->compPoints : e->points;
}

// For a mill path the nominal view wins over the output view; output points that are missing fall
// back to the compensated, then the nominal ones.
SList* Nc_GetElementViewPoints(const Workspace* w, const NcElement* e)
{
    const NcState* s = Nc_State(w);
    if (!e || e->type != kNcMillPath || !s)
        return Nc_GetElementPointList(e);
    if (s->viewNominal)
        return e->points;
    if (s->viewWithComp && e->outPoints)
        return e->outPoints;
    return Nc_GetElementPointList(e);
}

NcPoint* Nc_GetElementFirstPoint(const NcElement* element)
{
    return element && element->points ? static_cast<NcPoint*>(element->points->head) : nullptr;
}

// A linked pair point takes its partner's coordinates, so its own x and y count only while it has
// no partner. The partner's stored values are read directly, without following its link in turn.
GeomPoint Nc_GetPointPos(const NcPoint* point)
{
    if (!point)
        return GeomPoint{0, 0};
    const NcPoint* partner = point->link;
    switch (point->kind) {
    case kNcPairA:
    case kNcPairB:
        return partner ? GeomPoint{partner->x, partner->y} : GeomPoint{point->x, point->y};
    case kNcLinkedCopy: {
        // The symbol drill placed by its instance.
        if (!partner)
            return GeomPoint{point->x, point->y};
        GeomPoint at{partner->x, partner->y};
        Nc_Services().placeInstancePoint(point->owner ? point->owner : partner->owner, &at);
        return at;
    }
    default:
        return GeomPoint{point->x, point->y};
    }
}

NcPoint* Nc_GetNextNonTabPoint(const NcPoint* point)
{
    NcPoint* p = point ? point->next : nullptr;
    while (p && p->kind == kNcTab)
        p = p->next;
    return p;
}

// An arc point holds the centre of the curve that runs from it to the next point that is not a
// tab. Ends are swapped for a clockwise arc, so start to end is always counter-clockwise:
// clockwise from (0,10) to (10,0) about (0,0) gives start (10,0), end (0,10). On 0 the outputs
// stay untouched.
int Nc_GetArcGeometry(const NcPoint* point, GeomPoint* start, GeomPoint* end, GeomPoint* centre)
{
    const NcPoint* endPoint = point ? Nc_GetNextNonTabPoint(point) : nullptr;
    if (!endPoint || (point->kind != kNcArc && point->kind != kNcPlungeArc))
        return 0;
    GeomPoint a = Nc_GetPointPos(point);
    GeomPoint b = Nc_GetPointPos(endPoint);
    if (point->clockwise) {
        GeomPoint t = a;
        a = b;
        b = t;
    }
    if (start)
        *start = a;
    if (end)
        *end = b;
    if (centre)
        *centre = GeomPoint{point->cx, point->cy};
    return 1;
}

int Nc_CountPoints(const NcElement* element) { return element && element->points ? element->points->count : 0; }

const char* Nc_ElementTypeText(int32_t type)
{
    // A type outside the known range gets message 111.
    return Msg_GetText(kNcTypeTextModule, 100 + (type >= kNcMillPath && type <= kNcOperatorMessage ? type : 11));
}

const char* Nc_PointTypeText(int32_t kind)
{
    return Msg_GetText(kNcTypeTextModule, 120 + (kind >= kNcPoint && kind <= kNcLinkedCopy ? kind : 12));
}

int Nc_IsDrillType(int32_t type)
{
    return type == kNcPlatedDrill || type == kNcUnplatedDrill || type == kNcDrilledText || type == kNcDrillSlot ||
                   type == kNcDrillCircle
               ? 1
               : 0;
}

// The count includes tabs, so a straight two-point path with one tab has three points and does not
// qualify.
bool Nc_IsRoutedSlot(const NcElement* e)
{
    if (!e || e->type != kNcMillPath || e->values.compSide == 1 || e->values.compSide == 2 || Nc_CountPoints(e) != 2)
        return false;
    for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (p->kind == kNcArc || p->kind == kNcPlungeArc)
            return false;
    return true;
}

int Nc_IsDrillWithPoints(const NcElement* element)
{
    return element && Nc_IsDrillType(element->type) && Nc_GetElementFirstPoint(element) ? 1 : 0;
}

// Steps on only if the head is a panel element; for panel, board, panel the result is the second.
NcElement* Nc_FirstBoardElement(const SList* list)
{
    NcElement* e = Nc_FirstElement(list);
    return e && isPanel(e) ? Nc_NextBoardElement(e) : e;
}

NcElement* Nc_NextBoardElement(const NcElement* element)
{
    NcElement* e = element ? element->next : nullptr;
    while (e && isPanel(e))
        e = e->next;
    return e;
}

NcElement* Nc_FirstPanelElement(const SList* list)
{
    NcElement* e = Nc_FirstElement(list);
    return e && !isPanel(e) ? Nc_NextPanelElement(e) : e;
}

NcElement* Nc_NextPanelElement(const NcElement* element)
{
    NcElement* e = element ? element->next : nullptr;
    while (e && !isPanel(e))
        e = e->next;
    return e;
}

// Starts at the head on every call, so repeating it returns the same element, not the following
// match.
NcElement* Nc_NextElementOfType(const SList* list, int32_t type)
{
    for (NcElement* e = Nc_FirstElement(list); e; e = e->next)
        if (e->type == type)
            return e;
    return nullptr;
}

int Nc_ListHasData(const SList* list)
{
    for (const NcElement* e = Nc_FirstElement(list); e; e = e->next) {
        // Stops and messages, and the slots and circles that keep their geometry in the record
        // (a slot read from a file has no points), are data without points.
        if (e->type == kNcOptionalStop || e->type == kNcOperatorMessage || (e->type >= kNcMillSlot && e->type <= kNcDrillCircle))
            return 1;
        // The remaining types count only with a nominal point; an empty mill path alone is no
        // data.
        if (e->type >= kNcMillPath && e->type <= kNcOperatorMessage && Nc_GetElementFirstPoint(e))
            return 1;
    }
    return 0;
}

// Judges by type alone, so a drill element without hits counts here, unlike in
// Nc_LayerHasDrillPoints.
int Nc_LayerHasDrillData(const Layer* layer)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if (Nc_IsDrillType(e->type))
            return 1;
    return 0;
}

// Drilled texts, slots and circles do not count, even when they have points.
int Nc_LayerHasDrillPoints(const Layer* layer)
{
    for (const NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next)
        if ((e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill) && Nc_GetElementFirstPoint(e))
            return 1;
    return 0;
}

int Nc_LayerHasDrills(const Layer* layer) { return Nc_LayerHasDrillData(layer); }
