/*
 * Keeps, for every editor of a workspace, a doubly linked chain of undo cells that starts at a
 * base cell embedded in the state. The cursor marks the newest operation still in effect: cells
 * from it back to the base can be undone, cells newer than it redone. Recording appends at the
 * cursor after dropping the redo cells, and ending a step appends a separator and trims old steps.
 * Whatever discards a cell must say which side of the cursor it was on, because that decides what
 * the cell owns. The state is made on first use and hangs on the workspace as a record.
 */
#include "journal/undo_journal.h"

#include <initializer_list>
#include <new>

#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "journal/internal/undo_state.h"
#include "journal/undo_services.h"
#include "platform/os/svc_table.h"

using undo_detail::currentEditor;
using undo_detail::journalOf;

namespace {

// The editors that share the CAM design: a change in one invalidates what the others could undo.
constexpr int kSharedEditors[] = {kEditorCam, kEditorFlyingProbe, kEditorBedOfNails, kEditorNc, kEditorPanel};

bool isShared(int editor)
{
    for (int e : kSharedEditors)
        if (e == editor)
            return true;
    return false;
}

// A kind nothing was registered for: no operation could replay its entries or give back what an
// entry of it owns.
bool isUnknownKind(const UndoKindOps* ops)
{
    return !ops->link && !ops->unlink && !ops->exchange && !ops->freeObject && !ops->freeSaved && !ops->draw &&
           !ops->transform && !ops->standIn;
}

// The operations whose entries may own what they name (see releaseCell).
bool mayOwn(int operation)
{
    return operation == kUndoOpRemoved || operation == kUndoOpInserted || operation == kUndoOpChanged;
}

// With everything undone the cursor is back at the base while redo cells still follow it, so the
// cursor alone does not show an empty journal. The flags count too, since clearing is also what
// resets them and greys the menu items.
bool holdsAnything(const UndoJournal* j)
{
    return j->cursor != &j->base || j->base.newer || j->undoAvailable || j->redoAvailable;
}

// Runs for each recorded entry, so journals that hold nothing are passed over; clearing one would
// cost two menu calls each time. An editor outside the shared list neither clears others nor is
// cleared here.
void clearSharedOthers(Workspace* w, int editor)
{
    if (!isShared(editor))
        return;
    for (int other : kSharedEditors) {
        UndoJournal* j = journalOf(w, other);
        if (other != editor && holdsAnything(j))
            Undo_ClearJournal(w, other);
    }
}

void setMenuItem(Workspace* w, int editor, int command, int enabled)
{
    Undo_Services().setMenuItem(w, editor, command, enabled);
}

// Frees the cells strictly between the base and `keep` by the undo-part rules.
void trimBelow(Workspace* w, UndoJournal* j, UndoCell* keep)
{
    for (UndoCell* cell = keep->older; cell && cell != &j->base;) {
        UndoCell* older = cell->older;
        undo_detail::releaseCell(w, cell, UndoPart::Undo);
        cell = older;
    }
    // The freed cells are still linked from both ends until these two lines join the base and the
    // kept cell.
    j->base.newer = keep;
    keep->older = &j->base;
}

// Walks back from the cursor and makes the separator that reaches the limit the oldest cell. Were
// the limit 3, a chain of a, S1, b, S2, c, S3 would lose a and keep S1 to S3, so the entries of
// two steps remain.
void trimToLimit(Workspace* w, UndoJournal* j)
{
    int separators = 0;
    for (UndoCell* cell = j->cursor; cell && cell != &j->base; cell = cell->older) {
        if (cell->entry.operation == kUndoOpSeparator && ++separators == kUndoStepLimit) {
            trimBelow(w, j, cell);
            return;
        }
    }
}

} // namespace

UndoState* undo_detail::stateOf(Workspace* w)
{
    if (!w)
        return nullptr;
    if (UndoState* made = WsRecordIfMade<UndoState>(w, kWsSlotUndo))
        return made;
    // Bookkeeping of the run, outside the design's memory accounting (as the cells' owner); freed
    // by Undo_FreeState, the last thing the workspace frees.
    auto* s = new (std::nothrow) UndoState();
    if (!s)
        return nullptr;
    // The cursor points into the state's own array and is never null from here on, so the state
    // must not be copied or moved to another address.
    for (UndoJournal& j : s->journals)
        j.cursor = &j.base;
    Core_SetRecord(w, kWsSlotUndo, s, nullptr);
    return s;
}

const UndoState* undo_detail::existingStateOf(const Workspace* w) { return WsRecordIfMade<UndoState>(w, kWsSlotUndo); }

UndoJournal* undo_detail::journalOf(Workspace* w, int editor)
{
    if (editor < 0 || editor >= kEditorCount)
        return nullptr;
    UndoState* s = stateOf(w);
    return s ? &s->journals[editor] : nullptr;
}

const UndoJournal* undo_detail::existingJournal(const Workspace* w)
{
    const UndoState* s = existingStateOf(w);
    const int editor = currentEditor(w);
    return s && editor >= 0 ? &s->journals[editor] : nullptr;
}

int undo_detail::currentEditor(const Workspace* w)
{
    int editor = w ? w->editorMode : kEditorCam;
    return editor >= 0 && editor < kEditorCount ? editor : -1;
}

UndoJournal* undo_detail::currentJournal(Workspace* w) { return journalOf(w, currentEditor(w)); }

// A removal still in effect leaves the journal as the object's only holder, whereas an undone one
// has put the object back in the design and leaves just the saved data to free. For an insertion
// it is the reverse: the object is out of the design only once undone. The entry lies inside the
// cell, so the cell is freed last.
void undo_detail::releaseCell(Workspace* w, UndoCell* cell, UndoPart part)
{
    const UndoEntry* e = &cell->entry;
    const UndoKindOps* ops = Undo_KindOps(e->kind);
    switch (e->operation) {
    case kUndoOpRemoved:
        if (part == UndoPart::Undo && ops->freeObject)
            ops->freeObject(w, e);
        else if (part == UndoPart::Redo && ops->freeSaved)
            ops->freeSaved(w, e);
        break;
    case kUndoOpInserted:
        if (part == UndoPart::Redo && ops->freeObject)
            ops->freeObject(w, e);
        break;
    case kUndoOpChanged:
        if (ops->freeSaved)
            ops->freeSaved(w, e);
        break;
    case kUndoOpEditState:
        Mem_Free(e->first, sizeof(UndoEditState));
        break;
    default:
        break;
    }
    Mem_Free(cell, sizeof(UndoCell));
}

void undo_detail::releaseNewer(Workspace* w, UndoJournal* j, UndoPart part)
{
    for (UndoCell* cell = j->cursor->newer; cell;) {
        UndoCell* newer = cell->newer;
        releaseCell(w, cell, part);
        cell = newer;
    }
    j->cursor->newer = nullptr;
}

// Answers 1 when the journal took the entry and what it owns; on 0 that stays with the caller.
int Undo_Record(Workspace* w, int operation, int kind, void* container, void* object, void* first,
                void* second)
{
    if (!Undo_CurrentTag(w))
        return 0;
    int editor = currentEditor(w);
    if (editor < 0)
        return 0;
    const UndoKindOps* ops = Undo_KindOps(kind);
    if (const char* standIn = ops->standIn) {
        Svc_StandIn(standIn);
        return 0;
    }
    // Taken, such an entry would keep for ever what it owns (nothing frees it); refused, the
    // caller frees it as it does when recording is off.
    if (mayOwn(operation) && isUnknownKind(ops))
        return 0;
    clearSharedOthers(w, editor);
    auto* cell = static_cast<UndoCell*>(Mem_TryAlloc(sizeof(UndoCell)));
    if (!cell)
        return 0;
    UndoJournal* j = journalOf(w, editor);
    if (!j) {
        Mem_Free(cell, sizeof(UndoCell));
        return 0;
    }
    // A new operation makes the undone ones unreachable. They must go before the new cell
    // overwrites the cursor's newer link, which is the only way to them.
    if (j->cursor->newer) {
        undo_detail::releaseNewer(w, j, UndoPart::Redo);
        j->redoAvailable = 0;
    }
    cell->entry = UndoEntry{operation, kind, container, object, first, second};
    cell->older = j->cursor;
    cell->newer = nullptr;
    j->cursor->newer = cell;
    j->cursor = cell;
    return 1;
}

void Undo_EndStep(Workspace* w)
{
    UndoJournal* j = undo_detail::currentJournal(w);
    if (!Undo_CurrentTag(w) || !j)
        return;
    j->undoAvailable = 1;
    // Separators and edit states use kind 0 and pass the unknown-kind test, which applies only to
    // operations that may own something.
    Undo_Record(w, kUndoOpSeparator, 0, nullptr, nullptr, nullptr, nullptr);
    trimToLimit(w, j);
}

int Undo_RecordEditState(Workspace* w)
{
    if (!Undo_CurrentTag(w) || !w || !w->view)
        return 0;
    auto* state = static_cast<UndoEditState*>(Mem_TryAlloc(sizeof(UndoEditState)));
    if (!state)
        return 0;
    const WsEditState& e = w->view->editState;
    *state = UndoEditState{e.offsetX, e.offsetY, e.centreX, e.centreY, e.angle, e.mirror};
    // Once recorded, the copy belongs to its cell and releaseCell frees it with the same size; a
    // refused one is freed here.
    if (Undo_Record(w, kUndoOpEditState, 0, nullptr, nullptr, state, nullptr))
        return 1;
    Mem_Free(state, sizeof(UndoEditState));
    return 0;
}

void Undo_ResetJournals(Workspace* w)
{
    if (!undo_detail::existingStateOf(w))
        return;
    for (int editor = 0; editor < kEditorCount; ++editor) {
        UndoJournal* j = journalOf(w, editor);
        // Whatever an earlier run left is given back first: its redo part by the redo rules.
        undo_detail::releaseNewer(w, j, UndoPart::Redo);
        // Moving the cursor to the base turns all remaining cells into newer ones, so one more
        // pass frees them, now by the undo rules. Done before the redo pass, it would put both
        // parts under the same rules.
        j->cursor = &j->base;
        undo_detail::releaseNewer(w, j, UndoPart::Undo);
        j->base = UndoCell{};
        j->cursor = &j->base;
        j->undoAvailable = 0;
        j->redoAvailable = 0;
    }
    while (Undo_PopTag(w)) {
    }
}

void Undo_FreeState(Workspace* w)
{
    if (!undo_detail::existingStateOf(w))
        return;
    // The journals are emptied while the record is still attached, because journalOf finds them
    // through the workspace and would make a fresh state if it were gone.
    Undo_ResetJournals(w);
    delete static_cast<UndoState*>(Core_TakeRecord(w, kWsSlotUndo));
}

void Undo_SwitchEditor(Workspace*, int, int) {}

void Undo_ClearJournal(Workspace* w, int editor)
{
    UndoJournal* j = journalOf(w, editor);
    if (!j)
        return;
    setMenuItem(w, editor, kUndoCommand, 0);
    setMenuItem(w, editor, kUndoRedoCommand, 0);
    undo_detail::releaseNewer(w, j, UndoPart::Redo);
    j->cursor = &j->base;
    undo_detail::releaseNewer(w, j, UndoPart::Undo);
    j->undoAvailable = 0;
    j->redoAvailable = 0;
}

void Undo_ClearOtherEditors(Workspace* w)
{
    // Starts at 1, so the journal of editor 0 is kept.
    for (int editor = 1; editor < kEditorCount; ++editor)
        Undo_ClearJournal(w, editor);
}

void Undo_ClearForOutOfMemory(Workspace* w)
{
    for (int editor : {kEditorFlyingProbe, kEditorBedOfNails, kEditorPart, kEditorSymbol, kEditorCustomAperture})
        Undo_ClearJournal(w, editor);
    Undo_DisableAndClear(w);
}

void Undo_EnableUndoItem(Workspace* w) { setMenuItem(w, currentEditor(w), kUndoCommand, 1); }
void Undo_GreyUndoItem(Workspace* w) { setMenuItem(w, currentEditor(w), kUndoCommand, 0); }
void Undo_GreyRedoItem(Workspace* w) { setMenuItem(w, currentEditor(w), kUndoRedoCommand, 0); }

// Separators count as entries too: two finished steps of 3 and 1 operations give 6 undo entries
// and 2 steps. Asking never creates the state; without one all counts are zero.
UndoJournalInfo Undo_JournalInfo(const Workspace* w, int editor)
{
    UndoJournalInfo info = {};
    const UndoState* s = undo_detail::existingStateOf(w);
    if (!s || editor < 0 || editor >= kEditorCount)
        return info;
    const UndoJournal* j = &s->journals[editor];
    for (const UndoCell* cell = j->cursor; cell && cell != &j->base; cell = cell->older) {
        ++info.undoEntries;
        if (cell->entry.operation == kUndoOpSeparator)
            ++info.steps;
    }
    for (const UndoCell* cell = j->cursor->newer; cell; cell = cell->newer)
        ++info.redoEntries;
    info.undoAvailable = j->undoAvailable;
    info.redoAvailable = j->redoAvailable;
    return info;
}
