#pragma once
// The macro journal: where Cmd_SendEvent and Cmd_RunOp write every event and operation before they
// act. The macro recorder registers the journal at start-up; it writes the statement lines (the
// command's statement name for a start event, "axy@" with the point for a point event, "end@",
// "back@", "cmd_undo@", "cmd_redo@"; nothing for suspend and resume; an operation's statement with
// the arguments its format declares) and keeps the last line for the status line, also when no
// macro is being recorded. Without a registered journal nothing is written: recording is off.
// Modules below the script (display, model) reach the recorder only through these forwarders: a
// comment or text line for work done outside the road, and the suspension of recording around
// internal command sequences that must not reach the macro.
#include <cstdint>

struct Workspace;

struct MacJournal {
    // The event about to be delivered to the current command (its id is in the command block).
    void (*recordEvent)(Workspace* w, int32_t x, int32_t y, int32_t event);
    // The operation about to run, with all eight arguments as given to Cmd_RunOp.
    void (*recordOp)(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                     const char* text);
    // An operation carried out without the road: written as a comment line so that it is not replayed.
    void (*recordComment)(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                          const char* text);
    // A comment line holding the text (null: an empty comment).
    void (*recordText)(Workspace* w, const char* text);
    // Saves the recording flag and sets it (callers pass 0 to suspend); pop restores the last saved
    // flag. Every push is matched by one pop.
    void (*push)(int flag);
    void (*pop)();
};

// Registers the journal (copied); null removes it.
void Cmd_MacSetJournal(const MacJournal* journal);
void Mac_RecordEvent(Workspace* w, int32_t x, int32_t y, int32_t event);
void Mac_RecordOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  const char* text);
// Forwarders of the journal's other entries; each does nothing while the entry is not registered.
void Mac_RecordComment(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       const char* text);
void Mac_RecordText(Workspace* w, const char* text);
void Mac_PushRecording(int flag);
void Mac_PopRecording();
