// The journal kind of the design's composites: the Composites table changes many composites in one
// go, so its step keeps a copy of the whole list as it was, and undo and redo exchange that copy
// with the design's list. The entry owns the copy it holds; the design's list header stays.
#include <utility>

#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/cmpst.h"
#include "model/model_services.h"
#include "model/model_undo.h"

namespace {

// A full copy: every composite with its number, flags and entries. Null when memory is short.
CompositeList* copyList(const CompositeList* from)
{
    CompositeList* copy = Cmpst_NewList();
    if (!copy)
        return nullptr;
    for (const Composite* c = from ? from->first : nullptr; c; c = c->next) {
        Composite* made = Cmpst_GetOrCreate(copy, c->number);
        if (made) {
            Cmpst_CopyInto(c, made);
            made->flags = c->flags;
        }
        if (!made || Cmpst_CountEntries(made) != Cmpst_CountEntries(c)) {
            Cmpst_DestroyList(copy);
            return nullptr;
        }
    }
    return copy;
}

void exchangeList(Workspace* w, UndoEntry* e)
{
    auto* design = static_cast<CompositeList*>(e->container);
    auto* held = static_cast<CompositeList*>(e->first);
    if (!design || !held)
        return;
    std::swap(*design, *held);
    if (Cmpst_ModeActive(w))
        Cmpst_ShowLayers(w);
    Model_Services().updateLayerBar(w);
}

void freeHeld(Workspace*, const UndoEntry* e) { Cmpst_DestroyList(static_cast<CompositeList*>(e->first)); }

} // namespace

int Cmpst_RecordUndo(Workspace* w)
{
    CompositeList* design = Cmpst_DesignList(w);
    if (!design || !Undo_CurrentTag(w))
        return 0;
    CompositeList* held = copyList(design);
    if (!held)
        return 0;
    if (Undo_Record(w, kUndoOpChanged, kUndoKindComposites, design, design, held, nullptr))
        return 1;
    Cmpst_DestroyList(held);
    return 0;
}

void Cmpst_RegisterUndoKind()
{
    UndoKindOps ops = {};
    ops.exchange = exchangeList;
    ops.freeSaved = freeHeld;
    Undo_RegisterKind(kUndoKindComposites, ops);
}
