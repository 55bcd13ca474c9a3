#pragma once
// The macro recorder: turns every command start, event and numbered operation that travels the
// command road into the statement line that replays it, shows that line in the status line and,
// while a macro is being recorded, writes it to the macro file.
//
// Macro file  a text file of lines ended by CR LF, written from its start each time a recording
//             starts: two header comment lines ("' Tolvane Technologies Macro Revision: 1.0" and
//             "' " with the version stamp), the editor-state lines when the record-settings switch
//             is on, then one line per recorded action. A line starting with an apostrophe is a
//             comment for the interpreter.
// Line        the statement being built; every entry point empties it (or seeds it with "' "),
//             fills it, writes it while recording and shows it; it stays until the next entry.
// Suspension  a stack of saved recording flags: internal command sequences push 0 and pop, so
//             that they never reach the macro.
//
// Lengths in operation arguments are internal units (2 nm) and are written in the workspace's user
// unit with four decimals. Every function takes a null workspace; lines are then built in the user
// unit mil and nothing is shown. Write errors on the macro file are ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "dispatch/mac_journal.h"

struct Workspace;

constexpr const char* kMacHeaderLine = "' Tolvane Technologies Macro Revision: 1.0";
constexpr int32_t kMacCmdRecord = 800;
constexpr int32_t kMacCmdStop = 801;
constexpr int32_t kMacCmdRecordComment = 819;
constexpr int32_t kMacCmdAddText = 205;
// A text argument longer than this is cut before it is quoted.
constexpr size_t kMacTextArgMax = 1536;
// Comment lines of Record Comment hold at most this many characters of the user's text.
constexpr size_t kMacCommentWidth = 75;

// What the shell supplies for the header and the editor-state lines are entries of the script
// module's services (script/script_services.h).

// Registers the recorder as the command road's macro journal (Cmd_MacSetJournal): events, operations,
// comment and text lines and the suspension entries, so that the journal's forwarders
// (Mac_RecordComment, Mac_RecordText, Mac_PushRecording, Mac_PopRecording) reach it. Remove takes
// it away again (tests).
void Mac_InstallRecorder();
void Mac_RemoveRecorder();

// Opens the file (replacing it) and starts recording: header, then the editor-state lines when
// the workspace's record-settings switch is on. 1 when the file opened; 0 leaves recording off.
int Mac_OpenRecording(Workspace* w, const char* path);
// Stops recording: Record enabled, Stop greyed, the file closed, the stop window closed.
void Mac_CloseRecording(Workspace* w);
int Mac_IsRecording();

// The recorder's entry points (everyone else reaches them through the journal).
void Mac_RecordEventLine(Workspace* w, int32_t x, int32_t y, int32_t event);
void Mac_RecordOpLine(Workspace* w, int32_t op, const int32_t args[5], const char* text);
// An operation carried out without the road: written as a comment so that it is not replayed.
void Mac_RecordCommentLine(Workspace* w, int32_t op, const int32_t args[5], const char* text);
void Mac_RecordTextLine(Workspace* w, const char* text);
// A line built elsewhere, written and shown as it stands.
void Mac_RecordLine(Workspace* w, const std::string& line);
// The editor-state lines: the editor's switch statement, then the current D-code, layer, arc
// sectorizing and text settings as the operations that set them.
void Mac_WriteEditorState(Workspace* w);

// Suspension: push saves the flag and sets it (callers pass 0); pop restores the last saved one
// (nothing on an empty stack).
void Mac_SaveRecordingFlag(int flag);
void Mac_RestoreRecordingFlag();

// Copies the line (at most 79 characters) into the status line's macro text and asks the status
// bar to show it.
void Mac_ShowLine(Workspace* w, const char* line);
// The line built last, without its line end (tests and the status bar).
const char* Mac_LastLine();

// Line building, shared with the tests.
// The text as a string expression of the language: quoted pieces joined with +CR! and +Quote!.
// Line feeds become +CR!; carriage returns too for the text statements (operations 10050, 10078,
// 10389: addtext@, edit_chgtext@, edit_chgtext_contents@), and are dropped for any other.
std::string Mac_QuoteText(int32_t op, const char* text);
// The statement of an operation ("" when the operation has no statement).
std::string Mac_OpLine(int32_t op, const int32_t args[5], const char* text, int unit);
// The same for a given statement name and argument format (six characters: five numbers, '1'
// integer, '2' length, anything else skipped; then '0' for no text).
std::string Mac_FormatOpLine(const char* name, const char* format, int32_t op, const int32_t args[5], const char* text,
                             int unit);
// The pieces of one line of a Record Comment text, each at most kMacCommentWidth characters.
std::vector<std::string> Mac_SplitCommentLine(const std::string& line);
// Writes each line of a multi-line comment as comment lines; nothing when every line is empty.
void Mac_RecordCommentText(Workspace* w, const std::string& text);

// The stop window shown while recording ("MACRO_STOP_DLG": one button, kMacStopButtonId).
constexpr int kMacStopButtonId = 1000;
void Mac_OpenStopWindow(Workspace* w);
void Mac_CloseStopWindow(Workspace* w);

// Forgets the recording state (closes the file without a header change; tests).
void Mac_ResetRecorder();
