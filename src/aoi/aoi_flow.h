#pragma once
// The AOI job set-up: the commands that prepare a job (new, existing), the set-up's run between
// its dialogs and the picking modes on the design, and the one-shot commands of the job log and
// the resend. The flow's state is the workspace's record (one a program run).
#include <cstdint>

#include "aoi/aoi_jobdlg.h"
#include "aoi/aoi_outdlg.h"
#include "aoi/aoi_pick.h"
#include "aoi/aoi_setup.h"
#include "core/ws_records.h"

struct UiWindow;
struct Workspace;

constexpr int32_t kAoiStateInteractive = 1, kAoiStateDialogs = 2, kAoiStateDone = 3;
// Edit actions of the picking modes, and the history requests.
constexpr int32_t kAoiActionAdd = 0, kAoiActionAlign = 1, kAoiActionDelete = 2;
constexpr int32_t kAoiHistoryUndo = 3, kAoiHistoryRedo = 4;

struct AoiFlow {
    int32_t idle = 1;
    int32_t state = kAoiStateDialogs;
    int32_t waiting = 0;
    int32_t pending = 0; // 0 none, 1 the set-up dialog, 2 the set-up dialog opening the layer set-up first
    int32_t mode = 0;    // the picking mode, 0 to 6
    int32_t armed = 0;
    int32_t existing = 0;
    UiWindow* owner = nullptr;
    int32_t action = kAoiActionAdd, history = 0;
    int32_t handlerAction = kAoiActionAdd, handlerHistory = 0;
    int32_t zonesChanged = 0;
    AoiCtx ctx;
    AoiJobDlg jobDlg;
    AoiPick pick;
    AoiOutChoice out;
};
inline constexpr WsSlot kWsSlotAoiFlow {"AOI job set-up"};
AoiFlow* AoiFlow_Of(Workspace* w);

// The interactive handler of the new-job (existing 0) and existing-job (1) commands.
void AoiFlow_SetupLoop(Workspace* w, int32_t x, int32_t y, int32_t event, int32_t existing);
int32_t AoiFlow_State(Workspace* w);
void AoiFlow_SetState(Workspace* w, int32_t state); // interactive clears waiting
void AoiFlow_SetMode(Workspace* w, int32_t mode);   // armed until the mode starts
int32_t AoiFlow_Mode(Workspace* w);
void AoiFlow_SetPending(Workspace* w, int32_t choice);
// 0 to 2 set the action, 3 and 4 the history request; other values nothing.
void AoiFlow_SetAction(Workspace* w, int32_t value);
void AoiFlow_SetHandlerAction(Workspace* w, int32_t value);
// The start checks: camtek.ini beside the program, the four folders, the share name. Each shows
// its message and answers false.
bool AoiFlow_CheckIni();
bool AoiFlow_CheckDirs();
bool AoiFlow_CheckShareName();
// The job chosen in the job-file dialog made (new) or read and bound to its design (existing).
bool AoiFlow_OpenJob(Workspace* w);
// The exclusion zones of the working shapes: every shape gets the zones outside the
// step-and-repeat images (false, nothing done, without step-and-repeat in the design or the job);
// every zone of every working shape erased once the user agreed (false when not).
bool AoiFlow_MeshZones(Workspace* w);
bool AoiFlow_EraseZones(Workspace* w);
// The one-shot commands: the job log in the text editor, the resend of flag files.
void AoiFlow_ShowLog(Workspace* w);
void AoiFlow_Resend(Workspace* w);
// Registers the commands.
void Aoi_RegisterCommands();
