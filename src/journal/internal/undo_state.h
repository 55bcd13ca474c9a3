#pragma once
// The journal's process-wide state, shared by the files of the journal module.
#include "core/app_workspace.h"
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

// Which rules discard a cell: the undo part's (a removed object is owned) or the redo part's (an
// inserted object is owned).
enum class UndoPart { Undo, Redo };

namespace undo_detail {

// The journal of an editor mode 0-7; null for any other.
UndoJournal* journalOf(int editor);
// The workspace's editor mode when it has a journal, -1 otherwise; a null workspace stands for
// the CAM editor.
int currentEditor(const Workspace* w);
UndoJournal* currentJournal(const Workspace* w);

// Frees one cell by the rules of its part, with what its entry owns.
void releaseCell(Workspace* w, UndoCell* cell, UndoPart part);
// Frees every cell newer than the cursor by the given rules and ends the chain at the cursor.
void releaseNewer(Workspace* w, UndoJournal* j, UndoPart part);

int enabledSetting();

} // namespace undo_detail
