#pragma once
// The "Data Format" dialog (GBRFMT_DLG): the photoplotter slot of the machine formats (format
// type, coordinate mode, zero suppression, digits, units) and, for Fire 9XXX, the polygon D-code
// texts of the import or the two Fire options of the export. Every change it makes runs as a
// journaled operation, so that a macro records it.
#include <cstdint>

#include "platform/ui/ui_window.h"

struct UiDlgTemplate;
struct Workspace;

// The commands the dialog knows it was opened from (the workspace's running command).
constexpr int32_t kGbrCmdAutoImport = 111;
constexpr int32_t kGbrCmdImport = 112;
constexpr int32_t kGbrCmdExport = 130;
constexpr int32_t kGbrCmdExportComposite = 136;

// The dialog procedure; kWmInitDialog takes a GbrFormatArgs (kept alive while the dialog is open).
struct GbrFormatArgs {
    Workspace* w;
    int32_t command; // the command that opened the dialog
};
UiResult Gbr_FormatDialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);

// Runs the dialog modally: 1 for OK, 0 for Cancel (or when it cannot be shown).
int Gbr_FormatDialog(Workspace* w, UiWindow* parent);
const UiDlgTemplate* Gbr_FormatDialogTemplate();

// The two Fire export options the dialog shows (set by operations 10382 and 10489).
// STAND-IN: the export settings do not exist yet; both read as off until the export driver keeps
// them.
int Gbr_GetSwapAxes(const Workspace* w);
int Gbr_GetFilmSizeFlag(const Workspace* w);
