#pragma once
// The DXF import's dialogs: the "Skiped Objects Report" (entity kinds the reader passed over) and
// the "DXF Import" dialog, which shows what was read and issues every setting at OK as one of
// the numbered setting statements, so that a recorded macro replays the import without a dialog.
// "Save Defaults" and "Load Defaults" keep the settings in the settings file (section DXFIMPORT);
// a new import starts from the built-in defaults until the user loads them.
#include <cstdint>
#include <string>
#include <vector>

#include "translators/dxf/dxf_model.h"

struct UiWindow;

// 1 "Continue>>>", 0 "Cancel".
int DxfSkipDlg_Run(Workspace* w, const std::vector<std::string>& skipped);
// 1 when the user left with OK and the settings were issued; 0 for Cancel or when the dialog
// could not be prepared (a scale too small to show, reported).
int DxfImportDlg_Run(Workspace* w, DxfReader* r);

// The scale as shown: two decimals, more (up to five) while it would show as zero.
std::string DxfImportDlg_ScaleText(double scale);
// The ratio as a fraction n / d of whole numbers (powers of ten while n is not whole).
void DxfScale_ToFraction(double ratio, int32_t* n, int32_t* d);
// Whether the drawing's box, scaled by the ratio, stays inside the coordinate range.
bool DxfScale_FitsRange(const DxfReader* r, double ratio);
// A text that reads as exactly one number (nothing after it).
bool DxfImportDlg_OneNumber(const char* text, double* value);

// Block choices: bit 0 explode, bit 1 flash, bit 2 part, bit 3 decided by the size threshold.
int32_t DxfBlocks_Size(const DxfReader* r, const DxfObject* block);
int DxfBlocks_ResolveThreshold(const DxfReader* r, const DxfObject* block, int choice);
// Every block's choice with bit 3 is resolved and stored back.
void DxfBlocks_Commit(DxfReader* r);
// Every DXF layer takes the one target of the first DXF layer other than "0".
void Dxf_MergeLayers(DxfReader* r);

void DxfImportDlg_SaveDefaults(const DxfReader* r);
// "Save Defaults": what the dialog shows, the texts of its edits read as the OK reads them (a text
// that is no number is not written); the reader stays as it was.
void DxfImportDlg_SaveShownDefaults(UiWindow* dialog, const DxfReader* r);
void DxfImportDlg_LoadDefaults(DxfReader* r);
