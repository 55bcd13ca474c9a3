// The recording state, its stack, the undo-enabled setting and the brackets for work that cannot
// be undone.
#include <initializer_list>

#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "journal/internal/undo_state.h"

namespace {

struct UndoTagCell {
    UndoTag saved;
    UndoTagCell* next;
};

// The program starts recording; a design load sets the state from the design's setting.
// Process-wide: the recording tag; Undo_PushTag, PopTag, CurrentTag and SetTag take no workspace.
UndoTag g_tag = 1;
// Process-wide: the stack of saved recording tags, beside the tag it saves.
UndoTagCell* g_stack = nullptr;
// Process-wide: the undo-enabled setting, read by callers that have no workspace.
int g_enabled = 1;

} // namespace

UndoTag Undo_PushTag(UndoTag value)
{
    auto* cell = static_cast<UndoTagCell*>(Mem_TryAlloc(sizeof(UndoTagCell)));
    if (!cell)
        return 0;
    cell->saved = g_tag;
    cell->next = g_stack;
    g_stack = cell;
    g_tag = value;
    return value;
}

int Undo_PopTag()
{
    UndoTagCell* cell = g_stack;
    if (!cell)
        return 0;
    g_tag = cell->saved;
    g_stack = cell->next;
    Mem_Free(cell, sizeof(UndoTagCell));
    return 1;
}

UndoTag Undo_CurrentTag() { return g_tag; }
void Undo_SetTag(UndoTag value) { g_tag = value; }

int Undo_EnabledSetting() { return g_enabled; }
void Undo_StoreEnabledSetting(int value) { g_enabled = value; }
int undo_detail::enabledSetting() { return g_enabled; }

void Undo_SetEnabled(Workspace* w, int value)
{
    while (Undo_PopTag()) {
    }
    g_enabled = value;
    g_tag = 0;
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
    for (int editor : {kEditorPart, kEditorSymbol, kEditorCustomAperture, kEditorFlyingProbe, kEditorBedOfNails})
        Undo_ClearJournal(w, editor);
    g_tag = value;
    App_SetModified(w);
}

void Undo_BeginNonUndoable(Workspace* w)
{
    Undo_PushTag(0);
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
}

void Undo_StopAndClearShared(Workspace* w)
{
    Undo_PushTag(0);
    for (int editor : {kEditorCam, kEditorFlyingProbe, kEditorBedOfNails, kEditorNc, kEditorPanel})
        Undo_ClearJournal(w, editor);
}

void Undo_BeginNonUndoableAll(Workspace* w) { Undo_StopAndClearShared(w); }

void Undo_DisableAndClear(Workspace* w)
{
    g_tag = 0;
    Undo_ClearJournal(w, undo_detail::currentEditor(w));
}
