#pragma once
// What the Gerber export asks and tells around its files: the question about used D-codes without
// an aperture, the treatment of export files that exist already, the box of a file that cannot be
// opened, the warnings a user may silence in the "Show Messages" settings, and the report flags of
// conditions a plotter may not handle with the command log (EXPORTGB.ERR) that lists them.
//
// Every box goes through the responder when headless or while a macro plays: a queued answer, else
// the box's default (Yes to the D-code question, "Overwrite all" to the files question, No to
// replacing an input file).
#include <cstdint>
#include <string>

struct UiDlgTemplate;
struct Workspace;

// Report flags of an export command (kept on the workspace from the first file to the log).
constexpr int32_t kGbrReportRs274dArea = 1;      // a polygon written as a G36/G37 area into RS-274-D
constexpr int32_t kGbrReportRs274dPanelArea = 2; // a panel polygon written so

// 1 when the D-code table has a used D-code without an aperture and the user did not answer Yes to
// exporting all the same (386/13, asked through the apertures' services); 0 to go on.
int Gbr_CheckUndefinedDcodes(Workspace* w, const char* caption);

// FILE_OVERWRITE_DLG about the existing file: 10 overwrite all existing export files (preselected),
// 11 overwrite this file and ask again for the next, 12 cancel the operation.
constexpr int kGbrOverwriteAll = 10;
constexpr int kGbrOverwriteThis = 11;
constexpr int kGbrOverwriteCancel = 12;
int Gbr_AskOverwrite(Workspace* w, const char* path);
const UiDlgTemplate* Gbr_OverwriteTemplate();

// The warning box of a file that cannot be opened for writing (386/2 with the path).
void Gbr_ShowCannotOpen(Workspace* w, const char* path);

// The question before an export replaces an input file of the design (gbr_export_names.h): a
// warning naming the file, Yes / No / Cancel, No the default (so an unattended run keeps the
// file). kIdYes, kIdNo or kIdCancel.
int Gbr_AskReplaceInput(Workspace* w, const char* path);

// The checks of one file before an export writes it: an input file of the design asks
// Gbr_AskReplaceInput (whatever "Overwrite all" said); another existing file asks
// Gbr_AskOverwrite unless overwriteAll (the answer "Overwrite all" given in this command, set by
// it); a file that cannot be created is shown. kGbrCheckWrite, kGbrCheckStop (cancelled, or
// reported) or kGbrCheckSkip (the user kept an input file: this file is not written, the export
// goes on; reported).
constexpr int kGbrCheckWrite = 0;
constexpr int kGbrCheckStop = 1;
constexpr int kGbrCheckSkip = 2;
int Gbr_CheckExportFile(Workspace* w, const char* path, bool* overwriteAll);

// A warning of the "Show Messages" section (key "Yes" by default): shown unless the key is "No",
// with a show-again switch whose state is written back. 1 when shown.
int Gbr_ShowMessagesWarning(Workspace* w, const char* key, const char* text, const char* caption);

// The report flags of the export command running on the workspace.
void Gbr_AddReportFlags(Workspace* w, int32_t flags);
int32_t Gbr_ReportFlags(const Workspace* w);
void Gbr_ClearReportFlags(Workspace* w);
// The lines the flags stand for (386/11, 386/12 and a rule for bit 0; 386/23, 386/24 for bit 1),
// each block after lead (the per-file log puts two line feeds before each).
std::string Gbr_ReportText(int32_t flags, const char* lead, int ruleLength);

// The command log: path of EXPORTGB.ERR in the program's base folder.
std::string Gbr_CommandLogPath();
// The folder of a written file as an export's note names it: "/jobs/board", no closing '/'.
std::string Gbr_FolderShown(const std::string& path);
// Writes the command log for the flags still set (date line and their texts), opens it in the
// text editor (not headless) and clears the flags; nothing when no flag is set. 1 when written.
int Gbr_WriteCommandLog(Workspace* w);
