#pragma once
// The DXF export: File > Export > DXF (command 145) checks the D-codes, asks for the file,
// prepares the writer ("export_dxf_initinfo@") and shows the "DXF Export" dialog, which issues
// the line mode, the round-as-donut choice, one "export_dxf_layer@" per chosen layer and
// "export_dxf@" as numbered statements, so that a recorded macro replays the export.
#include <cstdint>

struct Workspace;
struct DxfWriter;

constexpr int32_t kDxfOpExportInit = 10799;
constexpr int32_t kDxfOpExportLineMode = 10800;
constexpr int32_t kDxfOpExportRoundAsDonut = 10801;
constexpr int32_t kDxfOpExport = 10802;
constexpr int32_t kDxfOpExportLayer = 10899;
constexpr int32_t kDxfOpExportRollback = 10803; // "export_dxf_rollback@": no effect

// The writer gets the workspace and the path, no layers, and the workspace unit and decimals
// (a mil workspace writes inch with three decimals more, at most 10,000,000).
void DxfOp_InitInfo(Workspace* w, const char* path);
// 1 written, 0 not (a layer name clash cancelled, or the file could not be written).
int DxfOp_Export(Workspace* w);
// A used D-code without an aperture.
bool Dxf_HasUndefinedDcodes(Workspace* w);
// Two selected layers of the design with the same DXF layer name.
bool DxfOut_LayerNamesClash(Workspace* w, const DxfWriter* d);

// 1 when the user left with OK (the export ran), 0 for Cancel.
int DxfExportDlg_Run(Workspace* w, DxfWriter* d);
int32_t DxfCmd_Export(Workspace* w);
void DxfCmd_RunExport(Workspace* w, const char* path);
int DxfExport_RegisterOps();
void DxfExport_RegisterCommands();
