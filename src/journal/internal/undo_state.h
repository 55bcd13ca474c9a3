#pragma once
// The journal's state of a workspace, shared by the files of the journal module.
#include "core/app_workspace.h"
#include "core/ws_records.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"

struct UndoCell {
    UndoEntry entry;
    UndoCell* older;
    UndoCell* newer;
};

struct UndoJournal {
    UndoCell base; // operation 0, never freed
    UndoCell* cursor;
    int undoAvailable;
    int redoAvailable;
};

struct UndoTagCell {
    UndoTag saved;
    UndoTagCell* next;
};

// One workspace's undo: the journal of each editor, the recording tag and the stack of tags it
// saved, and the undo-enabled setting. A workspace starts recording; a design load sets the tag
// from the design's setting.
constexpr UndoTag kUndoStartTag = 1;
constexpr int kUndoStartEnabled = 1;
struct UndoState {
    UndoJournal journals[kEditorCount] = {};
    UndoTag tag = kUndoStartTag;
    UndoTagCell* tagStack = nullptr;
    int enabled = kUndoStartEnabled;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotUndo{"undo journals"};

// Which rules discard a cell: the undo part's (a removed object is owned) or the redo part's (an
// inserted object is owned).
enum class UndoPart { Undo, Redo };

namespace undo_detail {

// The workspace's undo, made on first use; null without a workspace or memory.
UndoState* stateOf(Workspace* w);
// The workspace's undo when it has been made; null otherwise (reads need not make it).
const UndoState* existingStateOf(const Workspace* w);

// The journal of an editor mode 0-7 of the workspace; null for any other or without a workspace.
UndoJournal* journalOf(Workspace* w, int editor);
// The workspace's editor mode when it has a journal, -1 otherwise; a null workspace stands for
// the CAM editor.
int currentEditor(const Workspace* w);
UndoJournal* currentJournal(Workspace* w);
// The current editor's journal when the workspace's undo has been made; null otherwise.
const UndoJournal* existingJournal(const Workspace* w);

// Frees one cell by the rules of its part, with what its entry owns.
void releaseCell(Workspace* w, UndoCell* cell, UndoPart part);
// Frees every cell newer than the cursor by the given rules and ends the chain at the cursor.
void releaseNewer(Workspace* w, UndoJournal* j, UndoPart part);

int enabledSetting(const Workspace* w);

} // namespace undo_detail
