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

// Runs the dialog modally: 1 for OK, 0 for Cancel (or when it cannot be shown). OK keeps the
// format it leaves as the one chosen last (Gbr_KeepDataFormat).
int Gbr_FormatDialog(Workspace* w, UiWindow* parent);
const UiDlgTemplate* Gbr_FormatDialogTemplate();

// The two Fire export options the dialog shows (set by operations 10382 "export_swapaxes@" and
// 10489 "export_filmsize@", Gbr_SetSwapAxesOp and Gbr_SetFilmSizeOp): the swap of the axes, kept
// with the design's settings, and the film size line, kept for the workspace's design (off for a
// new design).
int Gbr_GetSwapAxes(const Workspace* w);
int Gbr_GetFilmSizeFlag(const Workspace* w);

// The photoplotter's data format the user chose last (OK in the dialog), kept for the workspace's
// later designs and from one run to the next. In the settings: "Photoplotter" "DataFormat" =
// "type, unit, zeros, mode, integer digits, decimal digits" ("%d, %d, %d, %d, %d, %d"); a value
// outside the dialog's choices (type 0 to 3, unit and mode 0 or 1, zeros 0 to 2, 1 to 6 integer
// and 0 to 6 decimal digits) keeps nothing.
struct GbrDataFormat {
    int32_t type, unit, zeros, mode, intDigits, decDigits;
};
// The kept format into *out: 1, or 0 when none is kept (nothing chosen and none in the settings).
int Gbr_KeptDataFormat(Workspace* w, GbrDataFormat* out);
// Keeps the design's photoplotter format as the one chosen (OK in the dialog does).
void Gbr_KeepDataFormat(Workspace* w);
// Reads the settings key once into the workspace's record and gives a kept format to the design
// (start-up, after the design defaults and before a design file opens).
void Gbr_LoadKeptDataFormat(Workspace* w);
// Gives the kept format to the design's photoplotter slot (File > New, after the design defaults);
// nothing when none is kept. The design is not marked modified: this is its starting set-up.
void Gbr_ApplyKeptDataFormat(Workspace* w);
// Writes the kept format to the settings (shut-down); nothing when none is kept.
void Gbr_SaveKeptDataFormat(Workspace* w);
