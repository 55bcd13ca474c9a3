#pragma once
// What the journal calls but does not own: the per-kind operations of the modules that own the
// recorded objects, and the shell services around a replay. Both are registered at start-up by
// the modules above (the design model registers its list kinds, the display the drawing, the
// shell the menu and view hooks). A missing operation is passed over. A kind whose owning module
// is not built yet is registered as a stand-in (Undo_RegisterStandInKind) by the module that
// keeps its records, so recording it says so instead of keeping an entry nobody can replay.
#include "journal/undo_journal.h"

// Kinds are the selection kinds of the recorded objects, 0 to 63.
constexpr int kUndoKindCount = 64;

// Draw modes handed to UndoKindOps::draw.
constexpr int kUndoDrawShow = 0;
constexpr int kUndoDrawErase = 6;

struct UndoKindOps {
    // Operations 2 and 3: puts the object back between its recorded neighbours, or takes it out
    // between them. Neither frees anything.
    void (*link)(Workspace* w, const UndoEntry* entry);
    void (*unlink)(Workspace* w, const UndoEntry* entry);
    // Operation 4: exchanges the values saved in the entry with the object's.
    void (*exchange)(Workspace* w, UndoEntry* entry);
    // The entry owned the object (see undo_journal.h) and is being discarded: free the object and
    // whatever else it held for it.
    void (*freeObject)(Workspace* w, const UndoEntry* entry);
    // The entry is being discarded: free what it saved (operation 4, and for an operation 2 in
    // the redo part whatever copy the kind keeps there).
    void (*freeSaved)(Workspace* w, const UndoEntry* entry);
    // Draws (kUndoDrawShow) or erases (kUndoDrawErase) the object; the kind decides whether its
    // object is visible at all.
    void (*draw)(Workspace* w, const UndoEntry* entry, int mode);
    // Transform replay: runs the kind's transform with the edit operation (2 move, 5 rotate,
    // 6 and 7 mirror) under the edit state now set. Recording is suspended around the call.
    void (*transform)(Workspace* w, const UndoEntry* entry, int editOperation);
    // A stand-in kind's report (see Undo_RegisterStandInKind); null for a kind that is built.
    const char* standIn;
};

// Replaces every operation of a kind; 0 for a kind outside 0 to 63.
int Undo_RegisterKind(int kind, const UndoKindOps& ops);
// A kind whose owner is not built: Undo_Record reports the text as a stand-in and takes nothing
// (it answers 0, so the caller keeps and frees what it would have handed over, and no step
// pretends to undo the change). Replaces every operation of the kind; 0 for a kind outside 0 to 63.
int Undo_RegisterStandInKind(int kind, const char* text);
// Sets one operation of a kind, keeping the others (the display adds drawing to the model's
// kinds this way).
int Undo_SetKindDraw(int kind, void (*draw)(Workspace* w, const UndoEntry* entry, int mode));
int Undo_SetKindTransform(int kind, void (*transform)(Workspace* w, const UndoEntry* entry, int editOperation));
// The operations of a kind; an all-null table for an unknown kind, never null.
const UndoKindOps* Undo_KindOps(int kind);
void Undo_ClearKinds(); // tests

struct UndoShellHooks {
    // Enables or greys a command of an editor's menu.
    void (*setMenuItem)(Workspace* w, int editor, int command, int enabled);
    // Marks the running command as done.
    void (*setCommandDone)(Workspace* w);
    // Around a replay: hide the cursor and save the view block; then restore it, refresh the NC
    // data of the current layers when asked, repaint when asked and graphics are on, and show the
    // cursor.
    void (*beginReplay)(Workspace* w);
    void (*endReplay)(Workspace* w, int refreshNc, int repaint);
    // 1 when objects are drawn on screen.
    int (*graphicsOn)(Workspace* w);
    // The edit state of the view block.
    void (*getEditState)(Workspace* w, UndoEditState* out);
    void (*setEditState)(Workspace* w, const UndoEditState* state);
};

void Undo_SetShellHooks(const UndoShellHooks& hooks);
