// The recording state, its stack, the undo-enabled setting and the brackets for work that cannot
// be undone.
#include <initializer_list>

#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "journal/internal/undo_state.h"

using undo_detail::existingStateOf;
using undo_detail::stateOf;

UndoTag Undo_PushTag(Workspace* w, UndoTag value)
{
    UndoState* s = stateOf(w);
    if (!s)
        return w ? 0 : value;
    // A few bytes: going on without the bracket would record work that must not be undone and
    // let the matching pop take the caller's own bracket, so short memory takes the program's
    // out-of-memory end here.
    auto* cell = static_cast<UndoTagCell*>(Mem_Alloc(sizeof(UndoTagCell)));
    cell->saved = s->tag;
    cell->next = s->tagStack;
    s->tagStack = cell;
    s->tag = value;
    return value;
}

int Undo_PopTag(Workspace* w)
{
    UndoState* s = WsRecordIfMade<UndoState>(w, kWsSlotUndo);
    UndoTagCell* cell = s ? s->tagStack : nullptr;
    if (!cell)
        return 0;
    s->tag = cell->saved;
    s->tagStack = cell->next;
    Mem_Free(cell, sizeof(UndoTagCell));
    return 1;
}

// Without a workspace nothing records.
UndoTag Undo_CurrentTag(const Workspace* w)
{
    const UndoState* s = existingStateOf(w);
    return s ? s->tag : (w ? kUndoStartTag : 0);
}

void Undo_SetTag(Workspace* w, UndoTag value)
{
    if (UndoState* s = stateOf(w))
        s->tag = value;
}

// The setting is the design's (its settings block, which the design file reads and writes); the
// journal keeps it only for a workspace without one.
int Undo_EnabledSetting(const Workspace* w)
{
    if (w && w->settings)
        return w->settings->undoRecording;
    const UndoState* s = existingStateOf(w);
    return s ? s->enabled : kUndoStartEnabled;
}

void Undo_StoreEnabledSetting(Workspace* w, int value)
{
    if (UndoState* s = stateOf(w))
        s->enabled = value;
    if (w && w->settings)
        w->settings->undoRecording = value;
}

int undo_detail::enabledSetting(const Workspace* w) { return Undo_EnabledSetting(w); }

void Undo_SetEnabled(Workspace* w, int value)
{
    UndoState* s = stateOf(w);
    if (!s)
        return;
    while (Undo_PopTag(w)) {
    }
    Undo_StoreEnabledSetting(w, value);
    s->tag = 0;
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
    for (int editor : {kEditorPart, kEditorSymbol, kEditorCustomAperture, kEditorFlyingProbe, kEditorBedOfNails})
        Undo_ClearJournal(w, editor);
    s->tag = value;
    App_SetModified(w);
}

void Undo_BeginNonUndoable(Workspace* w)
{
    Undo_PushTag(w, 0);
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
}

void Undo_StopAndClearShared(Workspace* w)
{
    Undo_PushTag(w, 0);
    for (int editor : {kEditorCam, kEditorFlyingProbe, kEditorBedOfNails, kEditorNc, kEditorPanel})
        Undo_ClearJournal(w, editor);
}

void Undo_BeginNonUndoableAll(Workspace* w) { Undo_StopAndClearShared(w); }

void Undo_DisableAndClear(Workspace* w)
{
    Undo_SetTag(w, 0);
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
}
