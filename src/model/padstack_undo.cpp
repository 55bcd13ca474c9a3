// The journal kind of a padstack table slot: a slot filled (or changed) as a whole by an edit keeps
// its former contents in the entry, and undo and redo exchange them with the slot's. The entry owns
// exactly the contents it holds (their pads and attributes); the slot keeps its place and index.
#include <utility>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/model_undo.h"
#include "model/padstack.h"

namespace {

struct SlotSave {
    Padstack* slot;
    Padstack held;
};

void exchangeSlot(Workspace*, UndoEntry* e)
{
    auto* save = static_cast<SlotSave*>(e->first);
    if (!save || !save->slot)
        return;
    Padstack* next = save->slot->next;
    const int32_t index = save->slot->index;
    std::swap(*save->slot, save->held);
    save->slot->next = next;
    save->slot->index = index;
    save->held.next = nullptr;
    save->held.index = index;
}

void freeSlotSave(Workspace*, const UndoEntry* e)
{
    auto* save = static_cast<SlotSave*>(e->first);
    if (!save)
        return;
    Pstk_Free(&save->held);
    Mem_Free(save, sizeof(SlotSave));
}

} // namespace

void ModelUndo_RecordPadstackSlot(Workspace* w, Padstack* slot)
{
    if (!w || !slot || !Undo_CurrentTag(w))
        return;
    auto* save = static_cast<SlotSave*>(Mem_TryAlloc(sizeof(SlotSave)));
    if (!save)
        return;
    save->slot = slot;
    Pstk_Init(&save->held);
    Pstk_Copy(&save->held, slot);
    save->held.index = slot->index;
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindPadstackSlot, nullptr, save, save, nullptr)) {
        Pstk_Free(&save->held);
        Mem_Free(save, sizeof(SlotSave));
    }
}

void Pstk_RegisterSlotUndoKind()
{
    UndoKindOps ops = {};
    ops.exchange = exchangeSlot;
    ops.freeSaved = freeSlotSave;
    Undo_RegisterKind(kUndoKindPadstackSlot, ops);
}
