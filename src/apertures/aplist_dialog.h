#pragma once
// Whole aperture tables in files: File > Import > Aperture Table (command 126), File > Export >
// Aperture Table (command 144) and the aperture file dialog "APFILE_DLG" that chooses the GAP file
// or a template-read list. Everything the dialog changes runs as numbered operations (10192,
// 10360, 10361, 10054), so a macro replays the import or export without the dialog.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// Command 126: asks OK/Cancel (321/1), then the dialog with the import flag; its result, 0 when
// cancelled at the question.
int ApFile_ImportTableCmd(Workspace* w, UiWindow* owner);
// Command 144: confirms used D-codes without aperture (386/13), asks for the file to save and runs
// operation 10054 with it. 1 when the operation ran.
int ApFile_ExportTableCmd(Workspace* w);
// The dialog: 1 OK, 0 Cancel. With the import flag the chosen file is read at once; without it the
// choice is only remembered in the workspace (the Gerber import uses it so).
int ApFile_Dialog(Workspace* w, UiWindow* owner, int importFlag);
// Asks Yes/No (386/13 under the caption) when some D-code is used but has no aperture; true to go
// on (also when there is none).
bool ApFile_ConfirmUndefinedDcodes(Workspace* w, const char* caption);


const UiDlgTemplate* ApFile_DialogTemplate();
// Command 127 (Edit Aper Conv): an ".arl" template chosen in the open dialog opens in the external
// text editor; 0 when cancelled or the editor could not be started.
int ApTmpl_EditTemplate(Workspace* w);
// Registers the immediate commands 126, 127 and 144.
void ApFile_RegisterCommands();
