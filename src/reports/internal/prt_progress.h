#pragma once
// The print job's progress box and abort procedure (no box without a main window).
struct Workspace;

// Opens the box over the disabled main window, titled with the job's document name.
void Prt_OpenProgress(Workspace* w);
// Line 1001 of the box (kept for the box when it is closed).
void Prt_SetProgressText(Workspace* w, const char* text);
// Takes the waiting messages while the job goes on: 1 to go on, 0 after Cancel (the job is dropped).
int Prt_AbortProc(Workspace* w);
// Line 1000 reads "Cancel Printing" no more; the main window is enabled and the box closed.
void Prt_CloseProgress(Workspace* w);
