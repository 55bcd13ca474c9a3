#pragma once
// The job set-up dialogs: "Define job" (a button for each step of preparing the job, with a
// "visited" box beside it, the job's description and Close), "Board Setup" (machine type and
// lay-up of every layer), "Define Step&Repeat" (with or without pattern automation) and
// "Camtek Exit" (save, do not save, restart). Headless each is answered by its default button.
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// Ids of the controls (as the station's own job tools name them).
enum AoiDlgId {
    kAoiJobName = 101, kAoiJobBoard = 102, kAoiJobLayers = 103, kAoiJobOutput = 104, kAoiJobCopy = 105,
    kAoiJobReport = 106, kAoiJobClose = 107, kAoiJobBoardSeen = 108, kAoiJobLayersSeen = 109,
    kAoiJobOutputSeen = 110, kAoiJobCopySeen = 111, kAoiJobReportSeen = 112, kAoiJobGroup = 120,
    kAoiJobSr = 121, kAoiJobSrSeen = 122, kAoiJobDescription = 123,
    kAoiBoardArtwork = 801, kAoiBoardPanel = 802, kAoiBoardFoil = 803, kAoiBoardCore = 804, kAoiBoardOk = 805,
    kAoiBoardCancel = 806, kAoiBoardReset = 807, kAoiBoardSave = 808,
    kAoiSrNoPattern = 2001, kAoiSrPattern = 2002, kAoiSrOk = 2003, kAoiSrCancel = 2004,
    kAoiExitOk = 701, kAoiExitSave = 702, kAoiExitNoSave = 703, kAoiExitRestart = 704, kAoiExitStatus = 705,
};
constexpr int kAoiExitSaveJob = 1, kAoiExitDiscard = 2, kAoiExitRestartJob = 3;

// 1 when a step ended it to hand over to a picking mode or the output, 0 on Close.
int AoiDlg_JobSetup(Workspace* w, UiWindow* owner, int openLayerSetupFirst);
int AoiDlg_BoardSetup(Workspace* w, UiWindow* owner);
int AoiDlg_DefineSr(Workspace* w, UiWindow* owner); // 1 OK, 0 Cancel
int AoiDlg_Exit(Workspace* w, UiWindow* owner, int completed);
// Saves the design under the job's board path and the job file; false when either failed.
bool AoiDlg_SaveJob(Workspace* w);

const UiDlgTemplate* AoiDlg_JobSetupTemplate();
const UiDlgTemplate* AoiDlg_BoardTemplate();
const UiDlgTemplate* AoiDlg_SrTemplate();
const UiDlgTemplate* AoiDlg_ExitTemplate();
