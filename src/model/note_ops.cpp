// The notes' macro operations: start, add a line, clear, copy and delete by name.
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/note.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgNotes = 618;

constexpr int32_t kOpStart = 10433;
constexpr int32_t kOpLine = 10434;
constexpr int32_t kOpClear = 10437;
constexpr int32_t kOpCopy = 10438;
constexpr int32_t kOpDelete = 10439;

void warn(Workspace* w, int number)
{
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgNotes, number), Msg_GetText(kMsgNotes, 10), kMbOk | kMbIconExclamation);
}

void freeLines(Note* note)
{
    for (NoteLine* l = note->first; l;) {
        NoteLine* next = l->next;
        if (l->text)
            Mem_Free(l->text, static_cast<int>(std::strlen(l->text)) + 1);
        Mem_Free(l, sizeof(NoteLine));
        l = next;
    }
    note->first = note->last = nullptr;
}

uint8_t textOp(Workspace* w, const CmdOpCall& c)
{
    const char* text = c.text ? c.text : "";
    switch (c.op) {
    case kOpStart:
        return static_cast<uint8_t>(Note_StartOp(w, text));
    case kOpLine:
        return static_cast<uint8_t>(Note_ReadLine(w, text));
    case kOpClear:
        return static_cast<uint8_t>(Note_ClearOp(w, text));
    case kOpCopy:
        return static_cast<uint8_t>(Note_CopyOp(w, text));
    case kOpDelete:
        return static_cast<uint8_t>(Note_DeleteOp(w, text));
    default:
        return 0;
    }
}

} // namespace

Note* Note_FindNoCase(Workspace* w, const char* name, Note** before)
{
    Note* previous = nullptr;
    for (Note* n = Note_First(w); n; previous = n, n = n->next)
        if (name && n->name && Str_CompareNoCase(n->name, name) == 0) {
            if (before)
                *before = previous;
            return n;
        }
    return nullptr;
}

NoteName Note_NextFreeName(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    NoteName name{};
    for (int i = (d ? d->notes.count : 0) + 1; i <= 9999; ++i) {
        std::snprintf(name.text, sizeof name.text, "NOTE%04d", i);
        if (!Note_FindNoCase(w, name.text, nullptr))
            break;
    }
    return name;
}

Note* Note_Current(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? static_cast<Note*>(d->notes.current) : nullptr;
}

int Note_StartOp(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return 0;
    d->notes.current = nullptr;
    if (!name || !name[0] || Note_FindNoCase(w, name, nullptr)) {
        warn(w, 11);
        return 0;
    }
    d->notes.current = Note_Begin(w, name);
    App_SetModified(w);
    return d->notes.current ? 1 : 0;
}

int Note_ReadLine(Workspace* w, const char* text)
{
    Note* note = Note_Current(w);
    if (!note) {
        warn(w, 12);
        return 0;
    }
    Note_AddLine(note, text);
    App_SetModified(w);
    return 1;
}

int Note_ClearOp(Workspace* w, const char* name)
{
    Note* note = Note_FindNoCase(w, name, nullptr);
    if (!note)
        return 0;
    freeLines(note);
    Dsn_Of(w)->notes.current = note;
    App_SetModified(w);
    return 1;
}

int Note_CopyOp(Workspace* w, const char* name)
{
    Note* into = Note_Current(w);
    if (!into) {
        warn(w, 12);
        return 0;
    }
    App_SetModified(w);
    Note* from = Note_FindNoCase(w, name, nullptr);
    if (!from || from == into)
        return from ? 1 : 0;
    for (NoteLine* l = from->first; l; l = l->next)
        Note_AddLine(into, l->text);
    return 1;
}

int Note_DeleteOp(Workspace* w, const char* name)
{
    Note* before = nullptr;
    Note* note = Note_FindNoCase(w, name, &before);
    if (!note)
        return 0;
    DesignData* d = Dsn_Of(w);
    if (before)
        before->next = note->next;
    else
        d->notes.first = note->next;
    if (d->notes.last == note)
        d->notes.last = before;
    --d->notes.count;
    if (d->notes.current == note)
        d->notes.current = nullptr;
    freeLines(note);
    if (note->name)
        Mem_Free(note->name, static_cast<int>(std::strlen(note->name)) + 1);
    Mem_Free(note, sizeof(Note));
    App_SetModified(w);
    return 1;
}

int Note_LineCount(const Note* note)
{
    int n = 0;
    for (const NoteLine* l = note ? note->first : nullptr; l; l = l->next)
        ++n;
    return n;
}

void Note_RegisterOps()
{
    for (int32_t op : {kOpStart, kOpLine, kOpClear, kOpCopy, kOpDelete})
        Cmd_RegisterOp(op, textOp);
    Note_RegisterFileOp();
    Note_RegisterPrintOps();
}
