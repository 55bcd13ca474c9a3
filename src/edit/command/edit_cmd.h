#pragma once
// The generic edit command: one interactive handler behind Move, Copy (and Copy multiple, Copy to
// layer), Delete, Rotate, the two Mirrors, the vertex and segment commands and the fixture,
// test-point and alignment-point Move and Delete commands. The command road passes the
// sub-command (edit_select.h) with every event; the handler lets the user pick a selection
// through the edit filter, takes base, target, centre or axis points with object snap, fills the
// view's edit state and hands an operation code to the transform engine (xf_edit.h).
//
// Sub-states (the command block's step):
//   0 single pick          1 multiple picks        2 window, first corner   3 window, second corner
//   4 selection complete: waiting for the base point (move, copy, move vertex), the rotation
//     centre (rotate) or the new vertex (add vertex)
//   5 dragging: waiting for the target point       6 rotated: further clicks rotate again
//   7 waiting for a mirror axis point
// Points: the command block's point1 is the current point, point2 the previous one.
//
// Questions (confirm a delete, a rotation that drops items or turns a non-round aperture) go to
// the message boxes, which the headless responder answers and logs; while a macro plays a delete
// is not asked about (the recorded delete operation carries the answer) and the rotation's
// warnings are answered by the responder.
#include <cstdint>

#include "core/ws_blocks.h"

struct PickFilter;
struct Workspace;

constexpr int kEditStatePick = 0;
constexpr int kEditStateMultiple = 1;
constexpr int kEditStateWindow1 = 2;
constexpr int kEditStateWindow2 = 3;
constexpr int kEditStateBase = 4;
constexpr int kEditStateDrag = 5;
constexpr int kEditStateRotated = 6;
constexpr int kEditStateAxis = 7;

constexpr int32_t kOpDeleteEdits = 10109;   // "delete_edits@": sub-command, do-it flag
constexpr int32_t kOpEditSelectAll = 10486; // "edit_selectall@"
constexpr int32_t kOpEditSelectAllRange = 10751; // "edit_selectall2@"

// The interactive handler (events of cmd_command.h).
void Edit_GenericCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int subCommand);
// 1 when the command id runs in the generic edit command.
int Edit_IsGenericCommand(int32_t id);

// The edit state: Set writes every field given; Save and Restore copy the whole record out and
// back for callers that borrow it while drawing. Nothing without a view.
void Edit_SetEditState(Workspace* w, double angle, int32_t mirror, int32_t offsetX, int32_t offsetY,
                       const int32_t words[4], int32_t centreX, int32_t centreY);
void Edit_SaveEditState(Workspace* w, WsEditState* out);
void Edit_RestoreEditState(Workspace* w, const WsEditState* saved);

// Deletes: the confirmation of a whole selection (then operation 10109 runs through the road, so
// a macro replays the answer), and operation 10109 itself (sub-command 4 or 11; do-it 0 keeps the
// objects and sets the selection aside as the previous one).
void Edit_ConfirmDelete(Workspace* w, PickFilter* filter, int subCommand);
int Edit_DeleteOp(Workspace* w, int subCommand, int doIt);
// 1 when undo records and a selected placed component's part definition is of type 1, whose
// delete cannot be undone.
int Edit_HasNonUndoableParts(Workspace* w);
// 1 when the rotation by the rotation angle option may go ahead (after the questions); kind-50
// items are dropped from the selection for an angle that is no right angle.
int Edit_CheckRotate(Workspace* w);

// Select All: the window over the design extents (10486, journalled events) or over the whole
// coordinate range (10751, delivered without journal).
void Edit_SelectAll(Workspace* w);
void Edit_SelectAllRange(Workspace* w);
// 1 while the generic edit command runs in the workspace (from its start event to its end): its
// Select All over the whole range (10751) then goes through its own window states.
int Edit_GenericCommandRuns(Workspace* w);

// The prompt of the current state (also kept in the command's record) and the rubber band of the
// current state.
void Edit_Prompt(Workspace* w, int subCommand);
void Edit_SetRubberBand(Workspace* w, int subCommand);

// Registers the commands with the road, and operations 10109 and 10486.
void Edit_RegisterGenericCommand();
