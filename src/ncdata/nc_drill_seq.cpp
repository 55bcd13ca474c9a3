// Drill sequences and drill hits of a symbol definition: deletion and change entries with undo,
// copies, the highlight bit, and the setters of their drill rules.
#include <cstring>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"

namespace {

// Shared by drill hits and drill sequences: the two highlight tests, the setters and both
// deletions use this same bit of the flags byte.
constexpr uint8_t kHighlightBit = 0x01; // bit 7 is the mark of the walkers
// A largest-tool rule counts tools below its limit, so having no limit takes a very high number
// here, where the smallest-tool rule uses 0.
constexpr int32_t kNoLargestLimit = 715000000;

NcDrillSequence* firstOf(const SymbolDef* symbol)
{
    return symbol ? static_cast<NcDrillSequence*>(symbol->drillSeqFirst) : nullptr;
}

NcSymbolDrill* firstDrillOf(const SymbolDef* symbol)
{
    return symbol ? static_cast<NcSymbolDrill*>(symbol->drillFirst) : nullptr;
}

// A change entry keeps a copy of the record's points and words (its link and flags are not part
// of it), exchanged with the record on undo and redo.
template <class T>
void recordChange(Workspace* w, int kind, T* record)
{
    // With a current tag of 0 no copy is made, and the caller's change then goes ahead without an
    // undo entry.
    if (!record || !Undo_CurrentTag(w))
        return;
    auto* saved = static_cast<T*>(Mem_TryAlloc(sizeof(T)));
    if (!saved)
        return;
    // The copy has to be taken before the caller writes to the record, because it is the only
    // trace of the old values.
    std::memcpy(static_cast<void*>(saved), record, sizeof(T));
    // A recorded copy belongs to the journal; a refused one still belongs here and is freed.
    if (!Undo_Record(w, kUndoOpChanged, kind, nullptr, record, saved, nullptr))
        Mem_Free(saved, sizeof(T));
}

} // namespace

void DrillSeq_RecordChange(Workspace* w, NcDrillSequence* record) { recordChange(w, kUndoKindDrillSeq, record); }

void DrillSym_RecordChange(Workspace* w, NcSymbolDrill* record) { recordChange(w, kUndoKindSymbolDrill, record); }

NcSymbolDrill* DrillSym_Delete(Workspace* w, SymbolDef* symbol, NcSymbolDrill* entry)
{
    NcSymbolDrill* before = nullptr;
    // The chain is linked one way, so the search also yields the predecessor that the unlinking
    // needs. An entry it does not find is left alone. The null returned then looks the same as the
    // null after deleting the last entry, so it does not tell failure.
    if (!entry || !List_ChainFind(firstDrillOf(symbol), entry, &before))
        return nullptr;
    // Read now, since the record may be freed before the return.
    NcSymbolDrill* next = entry->next;
    // The highlight is dropped before the journal takes the record, so the kept record does not
    // carry it.
    entry->flags &= static_cast<uint8_t>(~kHighlightBit);
    List_ChainUnlink(symbol->drillFirst, symbol->drillLast, before, next);
    // A recorded removal hands the record to the journal along with its old predecessor. If
    // nothing was recorded, the chain no longer reaches the record and it is freed here.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindSymbolDrill, symbol, entry, before, nullptr))
        Mem_Free(entry, sizeof(NcSymbolDrill));
    return next;
}

NcDrillSequence* DrillSeq_Delete(Workspace* w, SymbolDef* symbol, NcDrillSequence* entry)
{
    NcDrillSequence* before = nullptr;
    if (!entry || !List_ChainFind(firstOf(symbol), entry, &before))
        return nullptr;
    NcDrillSequence* next = entry->next;
    entry->flags &= static_cast<uint8_t>(~kHighlightBit);
    List_ChainUnlink(symbol->drillSeqFirst, symbol->drillSeqLast, before, next);
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindDrillSeq, symbol, entry, before, nullptr))
        Mem_Free(entry, sizeof(NcDrillSequence));
    return next;
}

void DrillSeq_DeleteAll(Workspace* w, SymbolDef* symbol)
{
    // The head is read again on each pass, because every deletion moves it to the next record; the
    // loop ends when the chain is empty.
    while (NcDrillSequence* first = firstOf(symbol))
        DrillSeq_Delete(w, symbol, first);
}

void DrillSeq_CopyList(Workspace* w, const SymbolDef* from, SymbolDef* to)
{
    // Only the points and words are passed on, so a highlight on the source is not handed to the
    // copy.
    for (const NcDrillSequence* s = firstOf(from); s && to; s = s->next)
        DrillSeq_New(w, to, s->x1, s->y1, s->x2, s->y2, s->words);
}

NcSymbolDrill* DrillSym_FindPrev(const SymbolDef* symbol, const NcSymbolDrill* entry)
{
    for (NcSymbolDrill* d = firstDrillOf(symbol); d && entry; d = d->next)
        if (d->next == entry)
            return d;
    // Null covers two cases: the entry is the first of the chain, or it is not in the chain.
    return nullptr;
}

void DrillSym_DeleteAll(Workspace* w, SymbolDef* symbol)
{
    while (NcSymbolDrill* first = firstDrillOf(symbol))
        DrillSym_Delete(w, symbol, first);
}

void DrillSym_FreeList(Workspace* w, SymbolDef* symbol)
{
    if (!firstDrillOf(symbol))
        return;
    // Tag 0 is what recordChange reads as no undo. It must be popped after the deletions, or later
    // edits would run under it; an empty list returns before the push, so the pair stays balanced.
    Undo_PushTag(w, 0);
    DrillSym_DeleteAll(w, symbol);
    Undo_PopTag(w);
}

void DrillSym_CopyList(Workspace* w, const SymbolDef* from, SymbolDef* to)
{
    for (const NcSymbolDrill* d = firstDrillOf(from); d && to; d = d->next)
        DrillSym_New(w, to, d->x, d->y, d->words);
}

int DrillSym_IsHighlighted(const NcSymbolDrill* entry) { return entry && (entry->flags & kHighlightBit) ? 1 : 0; }

void DrillSym_SetHighlight(NcSymbolDrill* entry)
{
    if (entry)
        entry->flags |= kHighlightBit;
}

void DrillSym_ClearHighlight(NcSymbolDrill* entry)
{
    if (entry)
        entry->flags = static_cast<uint8_t>(entry->flags & ~kHighlightBit);
}

int DrillSeq_IsHighlighted(const NcDrillSequence* entry) { return entry && (entry->flags & kHighlightBit) ? 1 : 0; }

void DrillSeq_SetHighlight(NcDrillSequence* entry, int on)
{
    if (entry)
        entry->flags = static_cast<uint8_t>(on ? entry->flags | kHighlightBit : entry->flags & ~kHighlightBit);
}

// Writes the mode, rank and limit words only; tool size and tool number keep their earlier values.
// Rank 1 with limit 500 in use gives words 0, 3 and 4 the values 1, 1 and 500; with the limit not
// in use, word 4 becomes 0.
void DrillSpec_SetSmallest(int32_t* rules, int32_t rank, int32_t limit, int useLimit)
{
    if (!rules)
        return;
    rules[0] = 1;
    rules[3] = rank;
    rules[4] = useLimit ? limit : 0;
}

void DrillSpec_SetLargest(int32_t* rules, int32_t rank, int32_t limit, int useLimit)
{
    if (!rules)
        return;
    rules[0] = 2;
    rules[3] = rank;
    rules[4] = useLimit ? limit : kNoLargestLimit;
}

// The number is stored unchecked; DrillSpec_SameRule is where the range 1 to 99 counts.
void DrillSpec_SetToolNumber(int32_t* rules, int32_t number)
{
    if (rules)
        rules[0] = 4, rules[2] = number;
}

void DrillSpec_SetToolSize(int32_t* rules, int32_t size)
{
    if (rules)
        rules[0] = 3, rules[1] = size;
}
