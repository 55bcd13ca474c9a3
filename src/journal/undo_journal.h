#pragma once
// The per-editor undo and redo journal.
//
// Every change of list membership or of a recorded field is handed to Undo_Record before it is
// made. Each of the eight editor modes has a journal of its own: a chain of cells from a base cell
// (operation 0) to the newest entry; the cursor is the newest entry in force and the cells newer
// than it are the redo part. Undo_EndStep opens a step by appending a separator (operation 1);
// a journal keeps at most 16 steps. The journal of the workspace's editor mode is the current one.
//
// The journal never links or frees a design record itself: it calls the operations that the
// owning module registered for the entry's kind (undo_registry.h).
//
// Ownership: an entry owns what it saved (the values of a change, an edit-state record) and owns
// its object exactly while the object is out of the design because of it: a removed object while
// the entry lies in the undo part, an inserted object while the entry lies in the redo part.
#include <cstdint>

struct Workspace;

// Recording state: 0 records nothing, any other value records. Pointer-sized, shared by all
// editors.
using UndoTag = intptr_t;

enum UndoOperation : int32_t {
    kUndoOpBase = 0,
    kUndoOpSeparator = 1,
    kUndoOpRemoved = 2,
    kUndoOpInserted = 3,
    kUndoOpChanged = 4,
    kUndoOpEditState = 10,
    // Transform replays: the edit operation is the operation minus 10.
    kUndoOpMove = 12,
    kUndoOpRotate = 15,
    kUndoOpMirror1 = 16,
    kUndoOpMirror2 = 17,
};

// One recorded change. For operations 2 and 3 `first` and `second` are the neighbours before and
// after the object in its container (null at either end); for operation 4 `first` holds the
// saved values; for operation 10 `first` is an UndoEditState the entry owns.
struct UndoEntry {
    int32_t operation;
    int32_t kind;
    void* container;
    void* object;
    void* first;
    void* second;
};

// The transform fields of the edit state, saved by operation 10.
struct UndoEditState {
    int32_t offsetX;
    int32_t offsetY;
    int32_t centreX;
    int32_t centreY;
    double angle; // degrees
    int32_t mirror;
};

constexpr int kUndoStepLimit = 16;
constexpr int kUndoCommand = 300; // Edit > Undo
constexpr int kUndoRedoCommand = 301;

// Appends an entry to the current editor's journal when recording; 1 when the journal took it,
// 0 when recording is off, the editor mode is not one of the eight, the kind is a stand-in (it
// is reported), a removal, insertion or change is of a kind no operations were registered for,
// or memory ran out. A caller that took an object out of the design frees it
// itself when the result is 0. A new entry discards the redo part. In one of the editors that share the CAM design (0, 3, 4, 5, 6) it
// first clears the journals of the other four.
int Undo_Record(Workspace* w, int operation, int kind, void* container, void* object, void* first,
                void* second);

// Opens a step: when recording, sets undo-available, appends a separator and trims the journal
// to 16 steps (the oldest step's entries are freed by the undo-part rules).
void Undo_EndStep(Workspace* w);

// Records the edit state (through the shell's edit-state hook) as operation 10; 1 when taken.
int Undo_RecordEditState(Workspace* w);

// Recording state.
// Recording state of the workspace (its own tag and stack: two workspaces record apart). Without a
// workspace nothing records: the tag reads 0 and a push changes nothing.
UndoTag Undo_PushTag(Workspace* w, UndoTag value); // value (short memory takes the out-of-memory end)
int Undo_PopTag(Workspace* w);                     // 1 restored, 0 when the stack is empty
UndoTag Undo_CurrentTag(const Workspace* w);
void Undo_SetTag(Workspace* w, UndoTag value);

// The undo-enabled setting ("Undo enabled" of the preferences; written to the design file as
// "UNDO"). Reading a design stores it here without side effects; Undo_SetEnabled is the
// operation behind "set_undostat@".
int Undo_EnabledSetting(const Workspace* w);
void Undo_StoreEnabledSetting(Workspace* w, int value);
void Undo_SetEnabled(Workspace* w, int value);

// Brackets for work that cannot be undone; the caller pops the tag afterwards.
void Undo_BeginNonUndoable(Workspace* w);    // pushes null, clears the current journal
void Undo_StopAndClearShared(Workspace* w);  // pushes null, clears editors 0, 3, 4, 5 and 6
void Undo_BeginNonUndoableAll(Workspace* w); // the same as Undo_StopAndClearShared
void Undo_DisableAndClear(Workspace* w);     // recording off without a push, clears the current

// Journals.
void Undo_ResetJournals(Workspace* w); // every journal empty, flags 0, tag stack emptied
void Undo_FreeState(Workspace* w);     // the journals emptied and the workspace's undo freed (shut-down)
// Journals are kept per editor and chosen by the workspace's editor mode, so a switch has nothing
// to move; the call stays for the mode switch that the shell makes.
void Undo_SwitchEditor(Workspace* w, int oldEditor, int newEditor);
void Undo_ClearJournal(Workspace* w, int editor); // greys 300 and 301 in that editor's menu
void Undo_ClearOtherEditors(Workspace* w);        // editors 1 to 7
// The out-of-memory step: clears editors 3, 4, 1, 7 and 2, then the current editor's journal with
// recording off. Fits the core's clearUndoJournals service; a null workspace stands for the
// CAM editor.
void Undo_ClearForOutOfMemory(Workspace* w);

// Executors of Edit > Undo and Edit > Redo.
void Undo_UndoStep(Workspace* w);
void Undo_RedoStep(Workspace* w);
void Undo_UndoAndForget(Workspace* w); // undo, then discard the redo part
void Undo_DropLastStep(Workspace* w);  // discard the newest step without undoing it

int Undo_CanUndo(const Workspace* w);
int Undo_CanRedo(const Workspace* w);
void Undo_EnableUndoItem(Workspace* w);
void Undo_GreyUndoItem(Workspace* w);
void Undo_GreyRedoItem(Workspace* w);

// What a journal holds (tests, status): entries and separators in the undo part (base excluded),
// entries in the redo part, and the two flags. Zero for an editor outside 0 to 7.
struct UndoJournalInfo {
    int undoEntries;
    int steps;
    int redoEntries;
    int undoAvailable;
    int redoAvailable;
};
UndoJournalInfo Undo_JournalInfo(const Workspace* w, int editor);
