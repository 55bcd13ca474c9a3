#pragma once
// The command road. Every user action travels it: a menu choice, a tool-bar button, a key, a mouse
// button or a macro statement becomes a command id; Cmd_Start ends or suspends the running command
// and starts the new one; interactive commands then receive events through Cmd_SendEvent; one-shot
// (immediate) commands run once when they start; handlers change the design through numbered
// operations run by Cmd_RunOp. Cmd_SendEvent and Cmd_RunOp write the macro journal
// (mac_journal.h) before they act, so that a recorded macro replays exactly the same calls.
//
// Command state  the workspace's command block: the current command id (0 none), the last
//                repeatable command, the done flag (1: the current command has finished or none
//                runs; interactive handlers clear it on their start event and set it on their
//                end), the step counter and the handlers' point pairs.
// Suspended slot one program-wide place for a command parked while a transparent command
//                (Cmd_IsTransparent) runs; it keeps the id, done flag, step counter and the three
//                point pairs, and the command resumes when the transparent one finishes.
// Finishing      after an event that leaves done = 1: the suspended command resumes, or else the
//                arrow cursor shows, the rubber band goes off, status-line prompt 2 shows, the id
//                becomes the last repeatable command (unless transparent; 0 for the recent-file
//                commands 910 to 915), step undo and redo are withdrawn and the id and help
//                context are cleared.
//
// Points are world positions in internal units; events sent by the shell carry the cursor
// position of the view block. A null workspace (or one without its command block) makes every
// call here do nothing and answer 0.
#include <cstdint>

#include "core/ws_blocks.h"

struct Workspace;

// Events: the last argument of Cmd_SendEvent and of every interactive handler. Code 2 is unused.
enum CmdEvent : int32_t {
    kCmdEventStart = 0,
    kCmdEventPoint = 1,
    kCmdEventEnd = 3,
    kCmdEventBack = 4,
    kCmdEventSuspend = 5,
    kCmdEventResume = 6,
    kCmdEventUndo = 7,
    kCmdEventRedo = 8,
};

// Commands the road itself names.
constexpr int32_t kCmdUndo = 300;
constexpr int32_t kCmdRedo = 301;
constexpr int32_t kCmdGroupToggle = 350;
constexpr int32_t kCmdMultipleToggle = 351;
constexpr int32_t kCmdRedraw = 400;
constexpr int32_t kCmdZoomWindow = 404;
constexpr int32_t kCmdMacroOrigin = 820;

// Ends or suspends the running command, makes `id` current and sends it the start event at the
// cursor. Returns the result of the start event: 1 for an interactive command, the handler's
// result for an immediate one, 0 for an id that neither dispatcher knows or whose handler is not
// there yet (the command then finishes at once).
int32_t Cmd_Start(Workspace* w, int32_t id);
// Journals the event (Mac_RecordEvent), then delivers it.
int32_t Cmd_SendEvent(Workspace* w, int32_t x, int32_t y, int32_t event);
// Delivery and finishing: the interactive dispatcher, for the start event of an id it does not know
// the immediate dispatcher; then, when done is 1, the suspended command resumes or the current
// one finishes. Returns the dispatcher's result.
int32_t Cmd_DeliverEvent(Workspace* w, int32_t x, int32_t y, int32_t event);
// Journals the operation with all eight arguments (Mac_RecordOp), then runs it (Cmd_DispatchOp).
// a1 to a5 are integers or lengths in internal units; text may be null.
uint8_t Cmd_RunOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  const char* text);

// The suspended-command slot. Suspend and resume hand the suspend (5) and resume (6) events to the
// command's interactive handler directly: they are not journaled and never finish a command.
void Cmd_Suspend(Workspace* w);
void Cmd_Resume(Workspace* w);
int32_t Cmd_SuspendedId(const Workspace* w);
// Around an operation that a tool window (tool bar, layer bar, status bar) runs outside any
// command: ends a transparent command and resumes the one it suspended, parks the current
// command, and leaves no command current with done = 0 until Cmd_ResumeSuspended.
void Cmd_SuspendCurrent(Workspace* w);
void Cmd_ResumeSuspended(Workspace* w);

int Cmd_IsTransparent(int32_t id);
int Cmd_IsRepeatable(int32_t id); // 0 only for the recent-file commands 910 to 915

// Step undo and redo: a command that can take back its own last step offers it, and then the U key
// sends it the undo event instead of starting Undo. Offering enables Undo (Redo) in the current
// editor's menu; withdrawing lets the undo journal decide again.
void Cmd_OfferStepUndo(Workspace* w);
void Cmd_OfferStepRedo(Workspace* w);
void Cmd_WithdrawStepUndo(Workspace* w);
void Cmd_WithdrawStepRedo(Workspace* w);
void Cmd_WithdrawStepUndoRedo(Workspace* w);

// The point event at the cursor (snapped to the nearest object when the command snaps, at the
// rubber band's end point for the shapes that constrain it); the back event; the restart of the
// last repeatable command when none runs. Each gives the main window the focus.
void Cmd_Point(Workspace* w);
void Cmd_Back(Workspace* w);
void Cmd_RepeatLast(Workspace* w);
// Cmd_Start unless the settings block's editor lock is set (then 0).
int32_t Cmd_StartUnlocked(Workspace* w, int32_t id);

// Command classes: the commands that wait for a selection; whether the current command snaps its
// points to objects (object snap on in the current editor and a command that places points); the
// class of a placement command for the A key: 1 "select all" applies, 2 a selection command
// without it, 0 any other command.
int Cmd_IsSelectionCommand(int32_t id);
int Cmd_SnapsToObject(Workspace* w);
int Cmd_KeyAClass(int32_t id);

// Ctrl held during a selection command switches to multiple selection and back. Begin saves the
// cursor-mode byte and sets the Ctrl-held flag (once); End clears it and toggles group and
// multiple selection back where the byte changed. ResetSelectMode: plain single selection.
void Cmd_BeginCtrlSelect(Workspace* w);
void Cmd_EndCtrlSelect(Workspace* w);
void Cmd_ResetSelectMode(Workspace* w);

// The handlers' third point in the command block; it travels with the command through the
// suspended slot. Null without a command block.
WsXY* Cmd_ThirdPoint(Workspace* w);

// Forgets the input router's memory (tests, new start); the suspended command and the third point
// live in the workspace's command block.
void Cmd_ResetRoad();
