// The panel's symbol placements and their list.
#include "paneldata/pnl_symbols.h"

#include <cmath>
#include <cstring>
#include <new>

#include "model/part_def.h"
#include "paneldata/pnl_data.h"

// The copy's prev and next keep their null defaults, so it is in no list until Append links it.
// The symbol, instance and ncLayer pointers are shared, so original and copy can hold the same
// instance.
PanelSymbolPlacement::PanelSymbolPlacement(const PanelSymbolPlacement& o)
    : id(o.id), absolute(o.absolute), placed(o.placed), changed(o.changed), xRef(o.xRef), yRef(o.yRef), x(o.x),
      y(o.y), placedX(o.placedX), placedY(o.placedY), angle(o.angle), symbol(o.symbol), instance(o.instance),
      ncRank(o.ncRank), ncLayer(o.ncLayer)
{
}

const char* PanelSymbolPlacement::SymbolName() const { return symbol && symbol->name ? symbol->name : ""; }

int PanelSymbolPlacement::SymbolKind() const { return symbol ? symbol->type : 0; }

bool PanelSymbolPlacement::Equals(const PanelSymbolPlacement& o) const
{
    return id == o.id && placedX == o.placedX && placedY == o.placedY && x == o.x && y == o.y && angle == o.angle &&
           symbol == o.symbol && instance == o.instance && absolute == o.absolute && xRef == o.xRef &&
           yRef == o.yRef && placed == o.placed && changed == o.changed && ncRank == o.ncRank && ncLayer == o.ncLayer;
}

GeomPoint PanelSymbolPlacement::ReferencePoint(const Box& o) const
{
    if (absolute)
        return {x, y};
    // The sums are formed in 64 bits because an edge plus an offset can leave the 32-bit range.
    // With xmin 0, xmax 1000 and x 200, xRef 0 gives 200, xRef 1 gives 500 and xRef 2 gives 800;
    // other values count as 0.
    int64_t px = xRef == 1 ? (int64_t{o.xmin} + o.xmax) / 2 : xRef == 2 ? int64_t{o.xmax} - x : int64_t{o.xmin} + x;
    int64_t py = yRef == 1 ? (int64_t{o.ymax} + o.ymin) / 2 : yRef == 2 ? int64_t{o.ymax} - y : int64_t{o.ymin} + y;
    return {Geom_Narrow(px), Geom_Narrow(py)};
}

void PanelSymbolPlacement::MatchInstance(SymbolInst* instances)
{
    if (!symbol || !placed || instance)
        return;
    // The position must match exactly; only the rotation has a tolerance, at angle 90 for example
    // 0.000091 degrees.
    for (SymbolInst* i = instances; i; i = i->next)
        if (i->symbol == symbol && i->x == placedX && i->y == placedY &&
            std::fabs(i->rotation - angle) <= (std::fabs(angle) + 1.0) * 1e-6) {
            instance = i;
            return;
        }
}

void PanelSymbolList::Append(PanelSymbolPlacement* p)
{
    if (!p)
        return;
    // With nextId 4, an id of 0 becomes 4, an id of 9 stays and raises nextId to 10, and an id of
    // 2 leaves nextId alone.
    if (p->id == 0)
        p->id = nextId++;
    else if (p->id >= nextId)
        nextId = p->id < INT32_MAX ? p->id + 1 : p->id;
    p->prev = last;
    p->next = nullptr;
    if (last)
        last->next = p;
    else
        first = p;
    last = p;
    ++count;
}

void PanelSymbolList::Remove(PanelSymbolPlacement* p)
{
    // The pointer is only compared until it is found, so null or an unlisted placement changes
    // nothing. nextId is not lowered: after removing 3 of ids 1 to 3 the next new id is 4, and
    // undo entries naming 3 do not hit the newcomer.
    PanelSymbolPlacement* at = first;
    while (at && at != p)
        at = at->next;
    if (!at)
        return;
    (p->prev ? p->prev->next : first) = p->next;
    (p->next ? p->next->prev : last) = p->prev;
    --count;
    delete p;
}

void PanelSymbolList::Clear()
{
    for (PanelSymbolPlacement* p = first; p;) {
        PanelSymbolPlacement* next = p->next;
        delete p;
        p = next;
    }
    first = last = nullptr;
    count = 0;
    nextId = 1;
}

void PanelSymbolList::Assign(const PanelSymbolList& src)
{
    // Clear would otherwise delete the source before it is copied.
    if (&src == this)
        return;
    Clear();
    for (const PanelSymbolPlacement* p = src.first; p; p = p->next)
        if (auto* copy = new (std::nothrow) PanelSymbolPlacement(*p))
            Append(copy);
}

void PanelSymbolList::AppendCopies(const PanelSymbolList& src)
{
    // The source may be this list: only the placements held before the first copy are copied.
    const PanelSymbolPlacement* end = src.last;
    for (const PanelSymbolPlacement* p = src.first; p; p = p->next) {
        auto* copy = new (std::nothrow) PanelSymbolPlacement(*p);
        if (copy) {
            // The search also sees copies appended earlier in this loop. Id 0 makes Append hand
            // out a fresh number, as happens to each copy when the list is its own source.
            if (FindById(copy->id))
                copy->id = 0;
            Append(copy);
        }
        if (p == end)
            break;
    }
}

PanelSymbolPlacement* PanelSymbolList::At(int index) const
{
    PanelSymbolPlacement* p = index >= 0 ? first : nullptr;
    for (; p && index > 0; --index)
        p = p->next;
    return p;
}

PanelSymbolPlacement* PanelSymbolList::FindById(int32_t id) const
{
    for (PanelSymbolPlacement* p = first; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

PanelSymbolPlacement* PanelSymbolList::FindByName(const char* name) const
{
    for (PanelSymbolPlacement* p = first; p && name; p = p->next)
        if (p->symbol && std::strcmp(p->SymbolName(), name) == 0)
            return p;
    return nullptr;
}

void PanelSymbolList::MatchInstances(SymbolInst* instances)
{
    for (PanelSymbolPlacement* p = first; p; p = p->next) {
        p->MatchInstance(instances);
        // MatchInstance skips a placement with placed 0, so later calls pass over this one until
        // placed is set again.
        if (!p->instance)
            p->placed = 0;
    }
}
