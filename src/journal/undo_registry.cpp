/*
 * Holds one row of callbacks per entry kind and one set of shell hooks; registering modules write
 * the rows, and the replay code looks them up by kind and tests each callback before calling it.
 */
#include "journal/undo_registry.h"

#include "journal/internal/undo_state.h"

namespace {

// Process-wide: the registry of entry kinds, filled once by the modules at start-up.
UndoKindOps g_kinds[kUndoKindCount] = {};
const UndoKindOps kNoOps = {};
UndoShellHooks g_hooks = {};

bool validKind(int kind) { return kind >= 0 && kind < kUndoKindCount; }

} // namespace

int Undo_RegisterKind(int kind, const UndoKindOps& ops)
{
    if (!validKind(kind))
        return 0;
    // Overwrites the whole row, so a draw or transform set earlier is lost unless ops carries it;
    // the single-operation setters must run afterwards.
    g_kinds[kind] = ops;
    return 1;
}

int Undo_RegisterStandInKind(int kind, const char* text)
{
    UndoKindOps ops = {};
    // Only the pointer is kept, so the text must outlive the registration.
    ops.standIn = text;
    return Undo_RegisterKind(kind, ops);
}

int Undo_SetKindDraw(int kind, void (*draw)(Workspace* w, const UndoEntry* entry, int mode))
{
    if (!validKind(kind))
        return 0;
    g_kinds[kind].draw = draw;
    return 1;
}

int Undo_SetKindTransform(int kind, void (*transform)(Workspace* w, const UndoEntry* entry, int editOperation))
{
    if (!validKind(kind))
        return 0;
    g_kinds[kind].transform = transform;
    return 1;
}

const UndoKindOps* Undo_KindOps(int kind) { return validKind(kind) ? &g_kinds[kind] : &kNoOps; }

void Undo_ClearKinds()
{
    for (UndoKindOps& ops : g_kinds)
        ops = UndoKindOps{};
}

void Undo_SetShellHooks(const UndoShellHooks& hooks) { g_hooks = hooks; }

const UndoShellHooks& undo_detail::hooks() { return g_hooks; }
