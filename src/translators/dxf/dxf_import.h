#pragma once
// The DXF import in two halves joined by the pending reader: "import_dxf@" reads the file into the
// drawing model, completes it (block order, extents, item counts, design layers, fonts, fit scale)
// and shows the import dialogs; "import_dxf_convert2cam@" converts it into the design, or
// "import_dxf_rollback@" drops it. Between them the setting statements change the pending
// reader's settings; a recorded macro replays an import through them without a dialog.
//
// An append never loses the design it appends to: a failed read or a cancel removes only the
// layers the import made.
#include <cstdint>
#include <memory>

#include "core/ws_records.h"
#include "translators/dxf/dxf_model.h"

struct Layer;

constexpr int32_t kDxfOpImport = 10817;
constexpr int32_t kDxfOpAppendWithDialogs = 10755;
constexpr int32_t kDxfOpConvert = 10818;
constexpr int32_t kDxfOpRollback = 10819;
constexpr int32_t kDxfOpImportUnit = 10816;
constexpr int32_t kDxfOpImportScale = 10804;
constexpr int32_t kDxfOpImportScale1 = 10986;
constexpr int32_t kDxfOpFillClosed = 10805;
constexpr int32_t kDxfOpSquareEnds = 10806;
constexpr int32_t kDxfOpExplodeLinetypes = 10807;
constexpr int32_t kDxfOpSectorByAngle = 10808;
constexpr int32_t kDxfOpCompressBlocks = 10809;
constexpr int32_t kDxfOpCircleThreshold = 10810;
constexpr int32_t kDxfOpLineWidth = 10811;
constexpr int32_t kDxfOpTextLineWidth = 10812;
constexpr int32_t kDxfOpFlashThreshold = 10813;
constexpr int32_t kDxfOpSectorAngle = 10814;
constexpr int32_t kDxfOpSectorDistance = 10815;

// The workspace's import record: the pending reader and the layers its import made.
struct DxfWsState {
    std::unique_ptr<DxfReader> pending;
    std::vector<Layer*> madeLayers;
    // What the next imports' drawings may convert into (objects and points, at most
    // kDxfMaxExpanded): a caller with less to spend (a fuzzer, a service) sets fewer, and a
    // drawing beyond it is refused with the message.
    int64_t maxExpanded = kDxfMaxExpanded;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDxfImport{"DXF import"};
DxfWsState* Dxf_WsState(Workspace* w);
DxfReader* Dxf_PendingReader(Workspace* w); // null when none

// The halves of the import; 1 done, 0 not.
int DxfOp_Import(Workspace* w, const char* path, int newDesign, int noImportDialog);
int DxfOp_ConvertToCam(Workspace* w, const char* path);
int DxfOp_Rollback(Workspace* w);
// The skipped-entities dialog and the import dialog, unless a macro plays: 1 go on, 0 roll back.
int Dxf_RunImportDialogs(Workspace* w, DxfReader* r, int noImportDialog);

// Completing the model: block order, extents, counts, layers, fonts, fit scale. False (said,
// nothing reaches the design) when the drawing expands into more than the conversion may make.
bool Dxf_Resolve(DxfReader* r);
// Blocks after every block they insert (leaf blocks first), with their depths; blocks that insert
// each other in a cycle are dropped with their inserts, reported once.
void Dxf_OrderBlocks(DxfReader* r);
// Each DXF layer in name order takes (or makes) the design layer of its ordinal; on an append a
// layer in use gives way to the next free layer.
void Dxf_CreateLayers(DxfReader* r);
void Dxf_LoadFonts(DxfReader* r);
// Sector angle in hundredths of a degree brought into 0..36,000.
int32_t Dxf_NormaliseHundredths(int32_t c);

// The setting statements, the two halves and the menu commands File > Import > DXF (128) and
// File > Import > Append DXF (129).
int Dxf_RegisterOps();
void Dxf_RegisterCommands();
int32_t DxfCmd_ImportOrAppend(Workspace* w, int append);
