#pragma once
// The import's two dialogs: "Import ODB++ Errors" (ODB_ERRORS_DLG), which lists what the job's
// files lack before the import goes on, and "Import ODB++" (ODB_IMPORT_DLG), which chooses the step
// to convert: a board step (PCB) or a step that panels placed by step-repeat records (Panel).
// Cancel in either runs the import's rollback. Headless, the responder answers them (OK by
// default) and logs them.
#include <string>
#include <vector>

struct Workspace;
struct UiDlgTemplate;
class OdbJob;

constexpr int kOdbErrorsList = 1706;
constexpr int kOdbErrorsSave = 1292;
constexpr int kOdbStepPcb = 1707;
constexpr int kOdbStepPanel = 1708;
constexpr int kOdbStepList = 1704;
constexpr int kOdbDlgOk = 1998;
constexpr int kOdbDlgCancel = 1999;
constexpr int kFileTypeOdbErrors = 1007;

// The rows the errors dialog lists: the log's text cut at its line ends (a last line end starts
// no row).
std::vector<std::string> Odb_LogLines(const std::string& text);
// True on OK. Save writes the log's text to the file the save dialog gives (replaced whole).
bool Odb_ShowImportErrors(Workspace* w, OdbJob& job);

// What the step list shows in a mode: every step (PCB), or the steps that the step-repeat records
// of every step place, each once in order of first appearance (Panel).
std::vector<std::string> Odb_StepChoices(const OdbJob& job, bool panel);
// Whether Panel can be chosen: a step named "panel" with step-repeat records.
bool Odb_HasPanelStep(const OdbJob& job);

// With fewer than two steps: true, an empty name and PCB, without a dialog. Otherwise the dialog:
// OK gives true with the chosen name and mode; Cancel false (the rollback has run).
bool Odb_ChooseImportStep(Workspace* w, OdbJob& job, std::string* name, bool* panel);

const UiDlgTemplate* Odb_ErrorsTemplate();
const UiDlgTemplate* Odb_StepChoiceTemplate();
