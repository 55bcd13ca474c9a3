// Notes text files ("addnotefile@"): a file becomes a note named after it, one note line per
// text line.
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "model/note.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgNotes = 618;

constexpr int32_t kOpAddFile = 10432;

uint8_t addFileOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Note_AddFileOp(w, c.text)); }

} // namespace

int Note_AddFileText(Workspace* w, const char* name, const char* data, size_t size)
{
    if (!Note_StartOp(w, name))
        return 0;
    size_t at = 0;
    while (at < size) {
        // A piece ends at a line feed, at kNoteFileLineMax characters or at the end of the data;
        // a line of exactly the limit gives no empty line after it.
        size_t end = at;
        while (end < size && data[end] != '\n' && end - at < kNoteFileLineMax)
            ++end;
        size_t textEnd = end;
        while (textEnd > at && (data[textEnd - 1] == '\r' || data[textEnd - 1] == '\n'))
            --textEnd;
        // Text is bytes up to the first NUL of the piece, as a C text holds it.
        const std::string line(data + at, strnlen(data + at, textEnd - at));
        if (!Note_ReadLine(w, line.c_str()))
            break;
        at = end < size && data[end] == '\n' ? end + 1 : end;
    }
    App_SetModified(w);
    return 1;
}

int Note_AddFileOp(Workspace* w, const char* path)
{
    std::string text;
    if (!path || !path[0] || !Os_ReadFile(path, text)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNotes, 13), Msg_GetText(kMsgNotes, 10), kMbOk | kMbIconExclamation);
        return 0;
    }
    char name[kPathMax];
    Path_GetFileName(path, name, sizeof name);
    return Note_AddFileText(w, name, text.data(), text.size());
}

void Note_RegisterFileOp() { Cmd_RegisterOp(kOpAddFile, addFileOp); }
