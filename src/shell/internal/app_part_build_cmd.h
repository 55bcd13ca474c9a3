#pragma once
// What the Build Part command, its dialogs and its operations share (app_part_build_cmd.cpp,
// app_part_build_dlg.cpp). The state is the workspace's (ShellState::buildPart).
#include <cstdint>

struct PartDef;
struct Workspace;

constexpr int32_t kCmdBuildPart = 655;

// The command's state emptied: selections, anchor, texts, pin labels (the saved style and object
// snap are kept for the end).
void BPart_Reset(Workspace* w);
// The end of the command (cancel, after a build, the end event): the saved text style and object
// snap restored, the state emptied, the tool bar rebuilt, the command done.
void BPart_Finish(Workspace* w);
// The end that "part_build@" and "part_cancel@" bring: inside the command's own event (its dialog)
// BPart_Finish, otherwise the end event, so that the road finishes the command as well.
void BPart_End(Workspace* w);
int BPart_IsRunning(Workspace* w);
// A step chosen in the dialog (0 to 4), run in single-step mode.
void BPart_GoToStep(Workspace* w, int step);
// The part made from the state under the name in the project library; null when the name is blank
// or taken (nothing made).
PartDef* BPart_MakePart(Workspace* w, const char* name);
int BPart_BottomSide(Workspace* w);
void BPart_SetBottomSide(Workspace* w, int bottom);
void BPart_ToggleAutoIncrement(Workspace* w);
void BPart_SetName(Workspace* w, const char* name); // up to 31 characters kept
const char* BPart_Name(Workspace* w);
// The text being placed turned by the rotation step (kept within a full turn), or mirrored.
void BPart_TurnText(Workspace* w, bool mirror);

// The control dialog between the steps (CREATE_PART1) and the naming dialog (CREATE_PART_DLG);
// headless they are answered by the responder. Their choices run the command's operations.
void BPart_ControlDialog(Workspace* w);
void BPart_CreateDialog(Workspace* w);

void BPart_RegisterCommand();
