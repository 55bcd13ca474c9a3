// The journal kinds of list headers owned by components and nets: a removal took the header off
// its owner; linking puts it back into the owner's field, unlinking clears the field, and a
// discarded entry frees the header it owns.
#include "journal/undo_registry.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/internal/undo_kinds.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/pin.h"

namespace {

// The field of the owner that a header kind fills.
void** fieldOf(const UndoEntry* e)
{
    auto* c = static_cast<PlacedComp*>(e->container);
    auto* n = static_cast<Net*>(e->container);
    switch (e->kind) {
    case kUndoKindRefDesTexts:
        return reinterpret_cast<void**>(&c->refdesTexts);
    case kUndoKindDeviceTexts:
        return reinterpret_cast<void**>(&c->devnameTexts);
    case kUndoKindComponentItems:
        return reinterpret_cast<void**>(&c->items);
    case kUndoKindComponentPins:
        return reinterpret_cast<void**>(&c->pins);
    case kUndoKindComponentAttrs:
        return reinterpret_cast<void**>(&c->attrs);
    case kUndoKindNetObjects:
        return reinterpret_cast<void**>(&n->objects);
    case kUndoKindNetPins:
        return reinterpret_cast<void**>(&n->pins);
    case kUndoKindNetVias:
        return reinterpret_cast<void**>(&n->vias);
    case kUndoKindNetNodes:
        return reinterpret_cast<void**>(&n->nodes);
    case kUndoKindNetTestPoints:
        return reinterpret_cast<void**>(&n->testPoints);
    case kUndoKindNetAttrs:
        return reinterpret_cast<void**>(&n->attrs);
    default:
        return nullptr;
    }
}

void linkHeader(Workspace*, const UndoEntry* e)
{
    if (void** field = e->container ? fieldOf(e) : nullptr)
        *field = e->object;
}

void unlinkHeader(Workspace*, const UndoEntry* e)
{
    void** field = e->container ? fieldOf(e) : nullptr;
    if (field && *field == e->object)
        *field = nullptr;
}

void freeHeader(Workspace*, const UndoEntry* e)
{
    switch (e->kind) {
    case kUndoKindComponentPins:
        Pin_FreeListHeader(static_cast<PinList*>(e->object));
        break;
    case kUndoKindNetPins:
        List_Free(static_cast<List*>(e->object));
        break;
    case kUndoKindComponentAttrs:
    case kUndoKindNetAttrs:
        Attr_FreeList(static_cast<AttrList*>(e->object));
        break;
    default:
        Node_FreeListHeader(static_cast<SList*>(e->object));
        break;
    }
}

} // namespace

void model_undo_detail::registerHeaderKinds()
{
    const int kinds[] = {kUndoKindRefDesTexts,   kUndoKindDeviceTexts, kUndoKindComponentItems, kUndoKindComponentPins,
                         kUndoKindComponentAttrs, kUndoKindNetObjects,  kUndoKindNetPins,        kUndoKindNetVias,
                         kUndoKindNetNodes,       kUndoKindNetTestPoints, kUndoKindNetAttrs};
    for (int kind : kinds) {
        UndoKindOps ops = *Undo_KindOps(kind);
        ops.link = linkHeader;
        ops.unlink = unlinkHeader;
        ops.freeObject = freeHeader;
        Undo_RegisterKind(kind, ops);
    }
}
