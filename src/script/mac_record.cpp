// The recorder's state, the macro file, and the entry points that build, write and show lines.
#include "script/mac_record.h"

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dispatch/cmd_services.h"
#include "dispatch/mac_journal.h"
#include "dispatch/mac_tokens.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/units.h"
#include "script/internal/mac_time.h"
#include "script/script_services.h"

namespace {

// Builds macro statements from journal callbacks and keeps the state of one recording for the
// whole process. Each entry point stores its finished line in the shared recorder and hands it to
// writeAndShow, which writes it to the file only while recording but offers it to the status line
// either way. Opening a recording sets the flag and writes the header, closing ends both flag and
// file, and the save and restore pair switches the flag off for a while with the file still open.
constexpr int32_t kEventStart = 0;
constexpr int32_t kEventPoint = 1;
constexpr int32_t kEventEnd = 3;
constexpr int32_t kEventBack = 4;
constexpr int32_t kEventUndo = 7;
constexpr int32_t kEventRedo = 8;

// The flag and the file are separate: an open file with recording at 0 is a suspended recording.
// saved holds the earlier flags, the innermost last.
struct Recorder {
    std::FILE* file = nullptr;
    int recording = 0;
    std::string line;
    std::vector<int> saved;
};

Recorder& rec()
{
    // Process-wide: the program's one macro recorder (the macro journal).
    static Recorder r;
    return r;
}

int unitOf(const Workspace* w) { return w && w->settings ? Units_CurrentUnit(w) : 0; }

// Lines are written with CR LF whatever the platform; the line itself holds no line end.
void writeLine(const std::string& line)
{
    Recorder& r = rec();
    // Both tests are needed, because restoring a saved flag can set it to 1 when no file is open.
    if (!r.recording || !r.file)
        return;
    std::fwrite(line.data(), 1, line.size(), r.file);
    std::fwrite("\r\n", 1, 2, r.file);
    // Flushing after each line keeps finished lines out of the stdio buffer, so they are not lost
    // if the program ends abruptly.
    std::fflush(r.file);
}

void writeAndShow(Workspace* w)
{
    writeLine(rec().line);
    Mac_ShowLine(w, rec().line.c_str());
}

void setMenuItem(Workspace* w, int32_t id, int enabled)
{
    Cmd_Services().setMenuItemEnabled(w, id, enabled);
}

void journalEvent(Workspace* w, int32_t x, int32_t y, int32_t event) { Mac_RecordEventLine(w, x, y, event); }

// The journal passes five separate arguments while the recorder takes an array. The array lives
// only for this call, which is enough because the line is built before it returns.
void journalOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, const char* text)
{
    const int32_t args[5] = {a1, a2, a3, a4, a5};
    Mac_RecordOpLine(w, op, args, text);
}

void journalComment(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                    const char* text)
{
    const int32_t args[5] = {a1, a2, a3, a4, a5};
    Mac_RecordCommentLine(w, op, args, text);
}

// The statement of an event; false when the event writes nothing.
bool eventLine(Workspace* w, int32_t x, int32_t y, int32_t event, std::string* line)
{
    int32_t command = w && w->command ? w->command->commandId : 0;
    int32_t token = 0;
    switch (event) {
    case kEventStart:
        token = Mac_TokenOfCommand(command);
        break;
    case kEventPoint: {
        // Points given during the add-text command produce no statement, and the last line stays
        // as it was.
        if (command == kMacCmdAddText)
            return false;
        char text[128];
        // With x = 12,700,000 and y = 6,350,000 in mil, the token name is followed by
        // 1000.0000,500.0000.
        std::snprintf(text, sizeof text, "%s %.4lf,%.4lf", Mac_TokenName(kMacTokenAxy), Units_ToUser(x, unitOf(w)),
                      Units_ToUser(y, unitOf(w)));
        *line = text;
        return true;
    }
    case kEventEnd: token = kMacTokenEnd; break;
    case kEventBack: token = kMacTokenBack; break;
    case kEventUndo: token = kMacTokenUndo; break;
    case kEventRedo: token = kMacTokenRedo; break;
    default: return false;
    }
    // A command without a token ends here, so its start is not recorded.
    if (token == 0)
        return false;
    *line = Mac_TokenName(token);
    return true;
}

void writeHeader(Workspace* w)
{
    const ScriptServices& s = Script_Services();
    const char* title = s.editorTitle(w);
    const char* version = s.versionText();
    int build = s.buildNumber();
    char date[64];
    Mac_LocalTimeText(date, sizeof date);
    char stamp[512];
    std::snprintf(stamp, sizeof stamp, "' %s V%s (Build %d) Date:  %s", title ? title : "", version ? version : "",
                  build, date);
    // The header uses writeLine directly, so it neither appears in the status line nor replaces
    // the last line.
    writeLine(kMacHeaderLine);
    writeLine(stamp);
}

} // namespace

void Mac_InstallRecorder()
{
    // The journal gets the address of this object, so it must outlive the call; static storage
    // ensures that. The entries are positional and must follow the member order of MacJournal.
    static const MacJournal journal {journalEvent,       journalOp,          journalComment,
                                     Mac_RecordTextLine, Mac_SaveRecordingFlag, Mac_RestoreRecordingFlag};
    Cmd_MacSetJournal(&journal);
}

void Mac_RemoveRecorder() { Cmd_MacSetJournal(nullptr); }

int Mac_OpenRecording(Workspace* w, const char* path)
{
    Recorder& r = rec();
    // An earlier recording is ended before the path is checked, so a call that fails still stops
    // it.
    if (r.file) {
        std::fclose(r.file);
        r.file = nullptr;
    }
    r.recording = 0;
    if (!path || !path[0])
        return 0;
    // Binary mode stops Windows from expanding the LF of the written CR LF into a second CR LF.
    r.file = std::fopen(path, "wb");
    if (!r.file)
        return 0;
    // The flag must be set before the header is written, as writeLine drops everything while it is
    // 0.
    r.recording = 1;
    writeHeader(w);
    if (w && w->command && w->command->macroSwitch808 == 1)
        Mac_WriteEditorState(w);
    return 1;
}

void Mac_CloseRecording(Workspace* w)
{
    // The menu items and the stop window are reset even when no file is open.
    Recorder& r = rec();
    setMenuItem(w, kMacCmdRecord, 1);
    setMenuItem(w, kMacCmdStop, 0);
    r.recording = 0;
    if (r.file) {
        std::fclose(r.file);
        r.file = nullptr;
    }
    Mac_CloseStopWindow(w);
}

// Also answers 0 while a recording is suspended, although its file is still open.
int Mac_IsRecording() { return rec().recording; }

void Mac_RecordEventLine(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    // Built in a local string so that an event without a statement leaves the last line untouched.
    std::string line;
    if (!eventLine(w, x, y, event, &line))
        return;
    rec().line = line;
    writeAndShow(w);
}

void Mac_RecordOpLine(Workspace* w, int32_t op, const int32_t args[5], const char* text)
{
    rec().line = Mac_OpLine(op, args, text, unitOf(w));
    writeAndShow(w);
}

void Mac_RecordCommentLine(Workspace* w, int32_t op, const int32_t args[5], const char* text)
{
    rec().line = "' " + Mac_OpLine(op, args, text, unitOf(w));
    writeAndShow(w);
}

void Mac_RecordTextLine(Workspace* w, const char* text)
{
    rec().line = std::string("' ") + (text ? text : "");
    writeAndShow(w);
}

void Mac_RecordLine(Workspace* w, const std::string& line)
{
    rec().line = line;
    writeAndShow(w);
}

// Calls nest. Starting from 1, two saves with 0 stack 1 and then 0; the first restore gives 0 and
// the second brings back 1.
void Mac_SaveRecordingFlag(int flag)
{
    Recorder& r = rec();
    r.saved.push_back(r.recording);
    r.recording = flag;
}

void Mac_RestoreRecordingFlag()
{
    Recorder& r = rec();
    if (r.saved.empty())
        return;
    r.recording = r.saved.back();
    r.saved.pop_back();
}

void Mac_ShowLine(Workspace* w, const char* line)
{
    if (!w || !w->settings)
        return;
    // Only the status text is cut to the buffer size; the file receives the full line.
    Str_CopyN(w->settings->macroLine, line ? line : "", kWsLineTextSize);
    Cmd_Services().showMacroLine(w);
}

// The pointer is good only until the next entry point changes the line.
const char* Mac_LastLine() { return rec().line.c_str(); }

// Unlike Mac_CloseRecording, this leaves menu and stop window alone but also clears the last line
// and the saved flags.
void Mac_ResetRecorder()
{
    Recorder& r = rec();
    if (r.file)
        std::fclose(r.file);
    r.file = nullptr;
    r.recording = 0;
    r.line.clear();
    r.saved.clear();
}
