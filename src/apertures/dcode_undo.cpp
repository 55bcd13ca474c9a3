// Journal records of the aperture module and their replay. An entry change keeps the aperture
// that is out of the table (the old one until undo, the newer one after it); the exchange swaps
// it with the entry's, so the record always owns exactly the aperture it holds. A move swaps two
// entries and owns nothing. A pad change keeps the pad's other aperture index.
#include "apertures/internal/dcode_undo.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_table.h"
#include "journal/undo_registry.h"
#include "model/padstack.h"

namespace {

struct EntrySave {
    int32_t index;
    int32_t other; // -1: a change, `aperture` is out of the table; else a move between the two
    Aperture* aperture;
};

struct PadSave {
    Padstack* padstack;
    Layer* layer;
    int32_t aperture;
};

bool record(Workspace* w, int kind, void* block, int size)
{
    if (Undo_Record(w, kUndoOpChanged, kind, nullptr, block, block, nullptr))
        return true;
    Mem_Free(block, size);
    return false;
}

void exchangeEntry(Workspace* w, UndoEntry* e)
{
    DcodeTable* table = Dcode_TableOf(w);
    auto* save = static_cast<EntrySave*>(e->first);
    if (!table || !save || !table->IsValidIndex(save->index))
        return;
    DcodeEntry* entry = &table->entries[save->index];
    if (save->other < 0) {
        Aperture* back = save->aperture;
        save->aperture = table->ApertureAt(save->index);
        entry->aperture = back;
    } else if (table->IsValidIndex(save->other)) {
        Aperture* moved = table->ApertureAt(save->index);
        entry->aperture = table->ApertureAt(save->other);
        table->entries[save->other].aperture = moved;
        table->FixHighestDefined(save->other);
    }
    table->FixHighestDefined(save->index);
}

void freeEntrySave(Workspace*, const UndoEntry* e)
{
    auto* save = static_cast<EntrySave*>(e->first);
    if (!save)
        return;
    if (save->other < 0)
        Ap_Delete(save->aperture);
    Mem_Free(save, sizeof(EntrySave));
}

void exchangePad(Workspace*, UndoEntry* e)
{
    auto* save = static_cast<PadSave*>(e->first);
    if (!save || !save->padstack)
        return;
    int32_t now = Pstk_PadAperture(save->padstack, save->layer);
    Pstk_SetPad(save->padstack, save->layer, save->aperture);
    save->aperture = now;
}

void freePadSave(Workspace*, const UndoEntry* e)
{
    if (e->first)
        Mem_Free(e->first, sizeof(PadSave));
}

} // namespace

bool DcodeUndo_RecordChange(DcodeTable* table, int32_t index, Aperture* old)
{
    if (!table || !table->owner || !Undo_CurrentTag(table->owner))
        return false;
    auto* save = static_cast<EntrySave*>(Mem_TryAlloc(sizeof(EntrySave)));
    if (!save)
        return false;
    *save = EntrySave{index, -1, old};
    return record(table->owner, kUndoKindDcodeEntry, save, sizeof(EntrySave));
}

bool DcodeUndo_RecordMove(DcodeTable* table, int32_t from, int32_t to)
{
    if (!table || !table->owner || !Undo_CurrentTag(table->owner))
        return false;
    auto* save = static_cast<EntrySave*>(Mem_TryAlloc(sizeof(EntrySave)));
    if (!save)
        return false;
    *save = EntrySave{from, to, nullptr};
    return record(table->owner, kUndoKindDcodeEntry, save, sizeof(EntrySave));
}

bool DcodeUndo_RecordPad(Workspace* w, Padstack* padstack, Layer* layer)
{
    if (!padstack || !Undo_CurrentTag(w))
        return false;
    auto* save = static_cast<PadSave*>(Mem_TryAlloc(sizeof(PadSave)));
    if (!save)
        return false;
    *save = PadSave{padstack, layer, Pstk_PadAperture(padstack, layer)};
    return record(w, kUndoKindPadstackPad, save, sizeof(PadSave));
}

void Dcode_RegisterUndoKinds()
{
    UndoKindOps entry = {};
    entry.exchange = exchangeEntry;
    entry.freeSaved = freeEntrySave;
    Undo_RegisterKind(kUndoKindDcodeEntry, entry);
    UndoKindOps pad = {};
    pad.exchange = exchangePad;
    pad.freeSaved = freePadSave;
    Undo_RegisterKind(kUndoKindPadstackPad, pad);
}
