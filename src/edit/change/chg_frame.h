#pragma once
// The selection frame of the Change commands: the user collects a selection (one object at a
// time, several with multiple selection, or by window with group selection) and finishes it
// with Back; a dialog then offers the new value and one numbered operation gives it to every
// selected object, so that a macro replays the operation and shows no dialog.
//
// Phases (the command block's step; the first window corner is its point1):
//   1 picking objects one at a time   2 waiting for the first window corner   3 the second corner
// The start phase is 2 with group selection on, else 1. Applying a value does not end the
// command: the selection is emptied and the next pick starts a new one. End, or Back with an
// empty selection, ends it.
#include <cstdint>

struct PickFilter;
struct Workspace;

constexpr int32_t kChgCmdPadstack = 313;   // "change_via@"
constexpr int32_t kChgCmdDcode = 315;      // "change_dcode@"
constexpr int32_t kChgCmdDestLayer = 317;  // "change_layer_destination@"
constexpr int32_t kChgCmdProbeDef = 1116;  // "bn_chgtestpin@"
constexpr int32_t kChgCmdStiffener = 1117; // "bn_chgstiffener@"

constexpr int kChgPhasePick = 1;
constexpr int kChgPhaseWindow1 = 2;
constexpr int kChgPhaseWindow2 = 3;

// The interactive handler of commands 313, 315, 317, 1116 and 1117.
void Chg_SelectionCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t commandId);

// What the commands built on the frame (the line style and text commands) share with it. The
// hooks say what differs: the filter's set-up, what the finished selection opens, the prompt.
struct ChgFrameHooks {
    void (*setUpFilter)(Workspace* w, PickFilter* filter);
    void (*finish)(Workspace* w);   // Back with a selection while no macro plays
    void (*prompt)(Workspace* w);
    void (*toolBar)(Workspace* w);  // at the start; null leaves the tool bar empty
    void (*ended)(Workspace* w);    // after the end steps; may be null
};
// One event through the frame with the hooks (the cursor hidden around it).
void Chg_FrameEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const ChgFrameHooks& hooks);
// The start phase from the selection modes.
int Chg_StartPhase(Workspace* w);

// The list dialog DCODE_DLG for command 313 (padstacks), 315 (D-codes), 1116 or 1117 (fixture
// definitions): the chosen number, or -1 for Cancel (or nothing chosen).
int32_t Chg_DcodeDialog(Workspace* w, int32_t commandId);
// The destination-layer dialog CHGDESLYR_DLG, preset with a span kind (1 to 4); it runs
// operation 11114 (OK) or 11115 (Cancel) itself. 0 after OK, 12 after Cancel.
int Chg_DestLayerDialog(Workspace* w, int32_t preset);

// Registers the frame's commands with the road.
void Chg_RegisterSelectionCommands();
