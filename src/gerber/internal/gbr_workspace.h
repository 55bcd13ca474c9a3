#pragma once
// The Gerber module's record of a workspace (slot kWsSlotGerber): what outlives one import on the
// design. The notices and read status of the last import, which the command that ran the import
// through the dispatcher (it passes back only 1 or 0), batch runs and tests read afterwards; the
// plot-file sheet and scale request that the Import CAM Data command hands to the import
// operation it runs; and that command's state between its events.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_zedezivi.h"
#include "gerber/imp_cam_cmd.h"

struct Workspace;

// The Import CAM Data command between its start and the origin point of a merge.
struct ImpCamCommandState {
    std::vector<ImpCamCopy> copy;
    std::string apertureFile;
    bool mergeList = false; // the aperture file is read through the chosen list format
    int32_t savedType = -1; // the photoplotter format type the plot-file commands put back
    int32_t originX = 0, originY = 0;
};

struct GbrWorkspace {
    // The notices of the last top-level read and of the import around it, each once.
    std::vector<GbrNotice> notices;
    int lastImportStatus = 0; // GbrReadResult of the last "importgbrfile@"
    int lastHpglResult = 0;   // HpglReadResult of the last "hpgl_in@"
    // The sheet a plot file without P1 and P2 is scaled to (A size until one is chosen), in
    // plotter units; kept for every later import.
    double hpglSheetP1[2] = {254, 254};
    double hpglSheetP2[2] = {10922, 8382};
    bool hpglScaleRequest = false; // the next plot-file read recentres and offers scaling
    ImpCamCommandState camCommand;
    // The data format chosen last (Gbr_KeptDataFormat): it outlives the designs of the workspace.
    bool dataFormatKept = false;
    GbrDataFormat dataFormat {};
    // The export command's report flags (kGbrReportRs274dArea ...), from its first file until a
    // log lists them.
    int32_t exportReportFlags = 0;
    // The Fire 9XXX film size line (FSZE) of the export: 0 or 1, off for a new design.
    int32_t fireFilmSize = 0;
    // ZedeZivi: the design's parameters (made by the first statement), the number of the next
    // "afilm<n>.gbr" film layer, and the spacing defaults a dialog takes while they are pending.
    // All three start afresh with every new design.
    std::unique_ptr<ZedeZiviParams> zedeZivi;
    int32_t filmCounter = 1;
    int32_t borderDefault[2] = {12700000, 12700000};
    int32_t spaceDefault[2] = {6350000, 6350000};
    bool spacingPending = true;
    // A rejected confirmation reopens the dialog with the working values of that run.
    bool zedeZiviReshow = false;
    ZedeZiviParams zedeZiviWork;
    // The Barco DPF unit (0 mil, 1 mm, 2 inch): a U statement sets it and the next file without
    // one is read in it, as the files of one plotter job are.
    int32_t barcoUnit = 0;
    // The photoplot files read into this design (the resolved paths, each once, at most
    // kGbrReadFilesKept): the export never proposes them and asks before replacing one. Kept with
    // the design, as the folder the export command wrote to last (with its trailing slash; empty
    // before the first export of the design), which its next proposals take.
    std::vector<std::string> readFiles;
    std::string lastExportFolder;
    // The next "Set All" of the drill and mill export dialog selects (else it deselects); it
    // survives the dialog's closing.
    bool drillExportSetAllSelects = true;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotGerber{"Gerber"};
// The record when made, else null (makes nothing).
inline GbrWorkspace* Gbr_RecordIfMade(const Workspace* w) { return WsRecordIfMade<GbrWorkspace>(w, kWsSlotGerber); }
constexpr size_t kGbrReadFilesKept = 4096;

// The record of the workspace, made on first use; null only for a null workspace. The module's
// workspace slot frees it with the workspace.
GbrWorkspace* Gbr_WorkspaceOf(Workspace* w);
// Registers that slot (again: no change). Made at start-up by Gbr_RegisterImportOps; a workspace
// built before then gets its record on first use.
void Gbr_RegisterWorkspaceSlot();
