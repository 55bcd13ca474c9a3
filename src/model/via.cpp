// Via records in counted via lists, with undo.
#include "model/via.h"

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/model_undo.h"
#include "model/undo_blocks.h"

namespace {

// On a hit, before is the predecessor, or null when via is the head. On a miss it is left at the
// list's last via, so it means something only when the result is true.
bool findBefore(const SList* list, const Via* via, Via** before)
{
    *before = nullptr;
    for (Via* v = Via_First(list); v; v = v->next) {
        if (v == via)
            return true;
        *before = v;
    }
    return false;
}

} // namespace

SList* Via_DesignList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->freeVias : nullptr;
}

Via* Pstk_AddVia(Workspace* w, SList* list, int32_t x, int32_t y, Padstack* padstack, Net* net)
{
    if (!list)
        return nullptr;
    auto* via = static_cast<Via*>(Mem_Alloc(sizeof(Via)));
    *via = Via{x, y, 0, 0, 0, padstack, net, nullptr};
    // Taken before linking, since the reinsertion makes the new via the tail and the journal needs
    // the one it follows.
    auto* before = static_cast<Via*>(list->tail);
    Pstk_UndoReinsertVia(list, via, before, nullptr);
    Undo_Record(w, kUndoOpInserted, kUndoKindVia, list, via, before, nullptr);
    return via;
}

Via* Pstk_DeleteVia(Workspace* w, SList* list, Via* via)
{
    Via* before = nullptr;
    if (!via || !findBefore(list, via, &before))
        return nullptr;
    // Saved now because via may already be freed when the function returns it.
    Via* after = via->next;
    Pstk_UnhighlightVia(via);
    Pstk_UndoUnlinkVia(list, via, before, after);
    // A journal that accepts the record takes over the via; otherwise it is freed here.
    if (!Undo_Record(w, kUndoOpRemoved, kUndoKindVia, list, via, before, after))
        Pstk_FreeVia(via);
    return after;
}

void Pstk_DeleteAllVias(Workspace* w, SList* list)
{
    // Each pass deletes the head, so the search in Pstk_DeleteVia succeeds at its first step.
    while (Via* via = Via_First(list))
        Pstk_DeleteVia(w, list, via);
}

void Pstk_MoveVia(Via* via, SList* from, SList* to)
{
    Via* before = nullptr;
    if (!via || !to || !Via_First(from) || !findBefore(from, via, &before))
        return;
    Pstk_UndoUnlinkVia(from, via, before, via->next);
    // The target's tail is read after the unlinking, so moving within one list works too: A, B
    // becomes B, A. The via's net field is not changed; that is left to the caller.
    Pstk_UndoReinsertVia(to, via, static_cast<Via*>(to->tail), nullptr);
}

// Pure linking, shared by adding, moving and replay. A null predecessor makes the via the head and
// a null successor makes it the tail; the neighbours must be adjacent members of the list, as
// nothing checks them.
void Pstk_UndoReinsertVia(SList* list, Via* via, Via* predecessor, Via* successor)
{
    if (!list || !via)
        return;
    if (predecessor)
        predecessor->next = via;
    else
        list->head = via;
    via->next = successor;
    if (!successor)
        list->tail = via;
    ++list->count;
}

// The via's own next is left as it was, and the record stays allocated.
void Pstk_UndoUnlinkVia(SList* list, Via* via, Via* predecessor, Via* successor)
{
    if (!list || !via)
        return;
    if (predecessor)
        predecessor->next = successor;
    else
        list->head = successor;
    if (!successor)
        list->tail = predecessor;
    --list->count;
}

void Pstk_FreeVia(Via* via)
{
    if (via)
        Mem_Free(via, sizeof(Via));
}

void Pstk_GetVia(const Via* via, GeomPoint* location, Padstack** padstack, Net** net)
{
    // Each output is optional; a null via still fills those given, with (0, 0) or null.
    if (location)
        *location = via ? GeomPoint{via->x, via->y} : GeomPoint{0, 0};
    if (padstack)
        *padstack = via ? via->padstack : nullptr;
    if (net)
        *net = via ? via->net : nullptr;
}

void Pstk_SetVia(Via* via, int32_t x, int32_t y, Padstack* padstack, Net* net)
{
    if (!via)
        return;
    via->x = x;
    via->y = y;
    via->padstack = padstack;
    via->net = net;
}

GeomPoint Pstk_GetLocation(const void* record)
{
    if (!record)
        return GeomPoint{0, 0};
    // Depends on x and y being the first two fields of Via, so they must stay in front.
    const auto* words = static_cast<const int32_t*>(record);
    return GeomPoint{words[0], words[1]};
}

int Pstk_GetViaStepIndex(const Via* via) { return via ? via->stepIndex : 0; }

void Pstk_SetViaStepIndex(Via* via, int value)
{
    // Only the low byte is kept: 257 is stored as 1, and 256 as 0, which means none.
    if (via)
        via->stepIndex = static_cast<uint8_t>(value & 0xff);
}

int Pstk_IsViaHighlighted(const Via* via) { return via && (via->flags & kViaHighlight) ? 1 : 0; }

void Pstk_HighlightVia(Via* via)
{
    if (via)
        via->flags |= kViaHighlight;
}

void Pstk_UnhighlightVia(Via* via)
{
    if (via)
        via->flags &= static_cast<uint8_t>(~kViaHighlight);
}

void Pstk_AssignViaId(Workspace* w, Via* via)
{
    DesignData* d = Dsn_Of(w);
    // Incremented before use, so the first id after a reset is 1 and 0 stays free for "none".
    if (via && d)
        via->id = ++d->viaIds;
}

void Pstk_RaiseViaId(Workspace* w, int32_t id)
{
    // Keeps later ids above those already in use: with the counter at 5, id 9 makes the next
    // assigned id 10, while id 3 changes nothing.
    if (DesignData* d = Dsn_Of(w); d && id > d->viaIds)
        d->viaIds = id;
}

void Pstk_ResetViaIds(Workspace* w)
{
    if (DesignData* d = Dsn_Of(w))
        d->viaIds = 0;
}

Via* Pstk_FindViaInList(const SList* list, int32_t id)
{
    // New vias carry id 0 until one is assigned, so a search for 0 would match an arbitrary one.
    if (id == 0)
        return nullptr;
    for (Via* v = Via_First(list); v; v = v->next)
        if (v->id == id)
            return v;
    return nullptr;
}

Via* Pstk_FindViaById(Workspace* w, int32_t id)
{
    DesignData* d = Dsn_Of(w);
    if (id == 0 || !d)
        return nullptr;
    // The design's own list is searched first, then each net's list in order.
    if (Via* found = Pstk_FindViaInList(d->freeVias, id))
        return found;
    for (Net* n = d->nets.head; n; n = n->next)
        if (Via* found = Pstk_FindViaInList(n->vias, id))
            return found;
    return nullptr;
}

void Via_RecordPadstackUndo(Workspace* w, Via* via)
{
    if (!via)
        return;
    // The block holds the old padstack for the journal. If it cannot be allocated, the function
    // returns without recording, and the caller is not told.
    auto* block = static_cast<ViaPadstackSave*>(Mem_TryAlloc(sizeof(ViaPadstackSave)));
    if (!block)
        return;
    block->padstack = via->padstack;
    // The block travels in the argument that holds the predecessor for inserts and removals; it is
    // freed here only if the journal refuses it.
    if (!Undo_Record(w, kUndoOpChanged, kUndoKindVia, nullptr, via, block, nullptr))
        Mem_Free(block, sizeof(ViaPadstackSave));
}
