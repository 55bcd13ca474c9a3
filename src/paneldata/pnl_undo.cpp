// The panel's records in the journal: deleting step images and placed symbols with undo, and the
// replay operations of their kinds.
#include <cstdint>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/list.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"

namespace {

template <class T>
T* as(void* p)
{
    return static_cast<T*>(p);
}

void registerImageKind()
{
    // Starting from the operations already registered keeps those not replaced below. The pointer
    // is dereferenced unchecked, so the kind must have operations before this runs.
    UndoKindOps ops = *Undo_KindOps(kUndoKindPanelImage);
    ops.link = [](Workspace*, const UndoEntry* e) {
        Pnl_ImageLink(as<PanelImageList>(e->container), as<PanelImage>(e->object), as<PanelImage>(e->first),
                      as<PanelImage>(e->second));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        Pnl_ImageUnlink(as<PanelImageList>(e->container), as<PanelImage>(e->object), as<PanelImage>(e->first),
                        as<PanelImage>(e->second));
    };
    ops.freeObject = [](Workspace*, const UndoEntry* e) {
        // The size must be that of the allocation, so images handed to the journal have to be
        // allocated as one PanelImage.
        if (e->object)
            Mem_Free(e->object, sizeof(PanelImage));
    };
    Undo_RegisterKind(kUndoKindPanelImage, ops);
}

void registerSymbolKind()
{
    // For this kind the container is the panel itself, not a list object, because the first and
    // last symbol pointers are fields of PanelContext.
    UndoKindOps ops = *Undo_KindOps(kUndoKindSymbolInst);
    ops.link = [](Workspace*, const UndoEntry* e) {
        PnlData_SymInstRelink(as<PanelContext>(e->container), as<SymbolInst>(e->object), as<SymbolInst>(e->first),
                       as<SymbolInst>(e->second));
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        PnlData_SymInstUnlinkReplay(as<PanelContext>(e->container), as<SymbolInst>(e->object), as<SymbolInst>(e->first),
                             as<SymbolInst>(e->second));
    };
    ops.freeObject = [](Workspace* w, const UndoEntry* e) { PnlData_SymInstFree(w, as<SymbolInst>(e->object)); };
    Undo_RegisterKind(kUndoKindSymbolInst, ops);
}

// A placement's reference to its placed symbol: the entry names the placement by its id (the
// placement list is not journalled, so a placement removed meanwhile is simply not found) and
// never owns the instance, whose own entry does.
PanelSymbolPlacement* placementOf(const UndoEntry* e)
{
    auto* panel = as<PanelContext>(e->container);
    // The entry's first field carries the id cast to a pointer, as dropPlacementRefs stores it; it
    // must never be dereferenced.
    const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(e->first));
    return panel && panel->symbolPlacements ? panel->symbolPlacements->FindById(id) : nullptr;
}

void registerSymbolRefKind()
{
    UndoKindOps ops = *Undo_KindOps(kUndoKindSymbolRef);
    ops.link = [](Workspace*, const UndoEntry* e) {
        // Only an empty reference is filled, so an instance the placement has taken since is not
        // overwritten; unlink likewise clears the reference only while it still points to this
        // entry's object.
        if (PanelSymbolPlacement* p = placementOf(e); p && !p->instance)
            p->instance = as<SymbolInst>(e->object);
    };
    ops.unlink = [](Workspace*, const UndoEntry* e) {
        if (PanelSymbolPlacement* p = placementOf(e); p && p->instance == e->object)
            p->instance = nullptr;
    };
    // Freeing here would release the instance a second time, since the entry of kind
    // kUndoKindSymbolInst frees it.
    ops.freeObject = [](Workspace*, const UndoEntry*) {};
    Undo_RegisterKind(kUndoKindSymbolRef, ops);
}

// Every placement that holds the instance lets it go, journalled so that undo gives it back.
void dropPlacementRefs(Workspace* w, PanelContext* panel, SymbolInst* inst)
{
    if (!panel->symbolPlacements)
        return;
    // The loop does not stop at the first hit, because copied placements can share one instance.
    for (PanelSymbolPlacement* p = panel->symbolPlacements->first; p; p = p->next) {
        if (p->instance != inst)
            continue;
        p->instance = nullptr;
        Undo_Record(w, kUndoOpRemoved, kUndoKindSymbolRef, panel, inst, reinterpret_cast<void*>(intptr_t{p->id}),
                    nullptr);
    }
}

} // namespace

PanelImage* Pnl_ImageDelete(Workspace* w, PanelContext* panel, PanelImage* image)
{
    PanelImage* before = nullptr;
    // The search proves that the image is in this panel's list and yields its predecessor, null
    // for the first image. Unlinking and the undo entry both need the two neighbours, so they are
    // taken before the chain changes.
    if (!panel || !image || !List_ChainFind(panel->images.first, image, &before))
        return nullptr;
    PanelImage* after = image->next;
    Pnl_ImageUnlink(&panel->images, image, before, after);
    // A recorded image belongs to the journal, which needs it for undo; without an entry nobody
    // else would free it.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindPanelImage, &panel->images, image, before, after))
        Mem_Free(image, sizeof(PanelImage));
    // Null means either that the last image was deleted or that nothing was, so callers cannot
    // tell the two apart by the result.
    return after;
}

SymbolInst* PnlData_SymInstDelete(Workspace* w, PanelContext* panel, SymbolInst* inst)
{
    SymbolInst* before = nullptr;
    if (!panel || !inst || !List_ChainFind(panel->firstSymbol, inst, &before))
        return nullptr;
    SymbolInst* after = inst->next;
    PnlData_SymInstUnlinkReplay(panel, inst, before, after);
    // Keeps only the low seven bits, so 0x85 becomes 0x05. Relinking on undo does not restore the
    // cleared bits.
    inst->flags &= 0x7F;
    // The placements must let go before the instance can be freed below, or they would keep a
    // dangling pointer.
    dropPlacementRefs(w, panel, inst);
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindSymbolInst, panel, inst, before, after))
        PnlData_SymInstFree(w, inst);
    return after;
}

void Pnl_ImageLink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after)
{
    if (!list || !image)
        return;
    // The caller supplies the neighbours, null at either end of the chain. They must be the ones
    // between which the image belongs, as nothing here checks them.
    List_ChainLink(list->first, list->last, image, before, after);
    ++list->count;
}

void Pnl_ImageUnlink(PanelImageList* list, PanelImage* image, PanelImage* before, PanelImage* after)
{
    if (!list || !image)
        return;
    List_ChainUnlink(list->first, list->last, before, after);
    // The count changes only here and in the link function's counterpart step, so replay must go
    // through this pair to keep it equal to the chain's length.
    --list->count;
}

void PnlData_SymInstRelink(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after)
{
    if (panel && inst)
        List_ChainLink(panel->firstSymbol, panel->lastSymbol, inst, before, after);
}

void PnlData_SymInstUnlinkReplay(PanelContext* panel, SymbolInst* inst, SymbolInst* before, SymbolInst* after)
{
    if (panel && inst)
        List_ChainUnlink(panel->firstSymbol, panel->lastSymbol, before, after);
}

void PnlData_RegisterUndoKinds()
{
    registerImageKind();
    registerSymbolKind();
    registerSymbolRefKind();
}

PanelImage* Pnl_ImageInsert(Workspace* w, PanelContext* panel, PanelImage* image)
{
    if (!panel || !image)
        return nullptr;
    // Read before appending, because afterwards the last image is the new one and the entry would
    // name it as its own predecessor.
    PanelImage* before = panel->images.last;
    Pnl_ImageListAppend(&panel->images, image);
    // The result is not checked: if no entry is made, the image stays in the list but this
    // insertion cannot be undone.
    Undo_Record(w, kUndoOpInserted, kUndoKindPanelImage, &panel->images, image, before, nullptr);
    return image;
}

SymbolInst* PnlData_SymInstInsert(Workspace* w, PanelContext* panel, SymbolInst* inst)
{
    if (!panel || !inst)
        return nullptr;
    SymbolInst* before = panel->lastSymbol;
    // A null successor links the instance at the end of the chain, after the former last symbol.
    PnlData_SymInstRelink(panel, inst, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindSymbolInst, panel, inst, before, nullptr);
    return inst;
}
