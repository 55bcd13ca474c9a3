#pragma once
// Construction, the new-design reset and the destruction of the workspace.
//
// The workspace is built once at start-up and reset (not re-made) when a new design starts. Parts
// of it belong to modules above the model (the panel, NC state, symbol editor, temporary
// apertures, selection lists and pick filter, D-code table, fonts, notes, layer sets, composites,
// fixtures, Gerber and analysis state, file dialogs, spatial index). Each registers a service for
// its slot at start-up; construction and the reset call the slots in the documented order. A slot
// without a registered service is a stand-in: its pointer stays null and its reset does nothing.
#include <cstdint>

#include "core/app_workspace.h"

// The slots of the services that make, reset and free the records of a design and of the
// workspace, in the order of construction; the records themselves are in the slots their modules
// declare (core/ws_records.h).
enum WsServiceSlot : int {
    kWsServicePanel,         // the panel context
    kWsServiceNcState,       // NC state and the NC tool tables
    kWsServiceSymbolEditor,  // the symbol editor state
    kWsServiceTempApertures, // the temporary aperture list
    kWsServiceSelections,    // the per-editor selections, the pick list and the standing pick filter
    kWsServiceDcodeTable,    // the D-code table and the aperture shape factors
    kWsServiceGerber,        // Gerber export state, sub-file list
    kWsServiceAnalysis,      // analysis settings and result lists
    kWsServiceSpatialIndex,
    kWsServiceMacroKeys,
    kWsServiceEditNames, // the last names of the Add commands, last-object memory, markers
    kWsServiceFonts,     // fonts, font map and the current stroke font
    kWsServiceNotes,
    kWsServiceLayerSets,
    kWsServiceComposites,
    kWsServiceFixtures,
    kWsServiceNcReports,
    kWsServiceCustomApertures, // custom aperture libraries and the Custom Aperture editor's definition
    kWsServiceRaster,          // the raster engine's record: the bitmap compare's file names
    kWsServiceDisplayInput,    // the view's input record: cursor, area selection, measure read-out, pick hit
    kWsServiceDisplay,         // the display's record: view state, palette, flash-cache generation
    kWsServiceDesignFile,      // the design file's record: kept sections and settings, load-time layer maps
    kWsServiceEditSelect,      // the editing commands' record: previous selections, edit options
    kWsServiceLayerCommands,   // the layer commands' record: the kept layer order list
    kWsServiceQuery,           // the query window's slots and the query command's state
    kWsServicePartChecks,      // the design's part-to-part spacing rules
    kWsServiceCount
};

struct WsService {
    void (*construct)(Workspace* w);   // makes the slot's records during construction
    void (*clearDesign)(Workspace* w); // resets them when the design is cleared
    void (*destroy)(Workspace* w);     // frees them at shut-down
};

int Ws_RegisterService(int slot, const WsService& service); // 0 for a slot out of range
int Ws_ServiceRegistered(int slot);
// For a module's record needed on a workspace built before the module registered its slot (a
// tool or test that registers nothing): registers the service when the slot has none and runs
// its construct, so the record is made now and freed with the workspace.
void Ws_EnsureSlot(Workspace* w, int slot, const WsService& service);
// A module's record that its slot's service makes, resets and frees: the record is in the
// module's record slot, made on first use through the service slot; null without a workspace.
template <class T> T* Ws_SlotRecord(Workspace* w, const WsSlot& record, int slot, const WsService& service)
{
    if (w && !Core_RecordOf(w, record))
        Ws_EnsureSlot(w, slot, service);
    return WsRecordIfMade<T>(w, record);
}
// Reset hooks of other subsystems that a new design runs, in the order registered. A hook already
// registered is not added again, so a module's registration may run more than once (tests, and
// again after Ws_ClearRegistry) and its hook still runs once per new design.
void Ws_AddNewDesignHook(void (*hook)(Workspace* w));
void Ws_ClearRegistry(); // tests

// Builds the workspace (Ws_Construct), resets the mouse and switches undo recording on.
Workspace* Ws_Create(UiWindow* mainWindow, void* instance, void* deviceContext, uint32_t background,
                     uint32_t foreground);
Workspace* Ws_Construct(UiWindow* mainWindow, void* instance, void* deviceContext, uint32_t background,
                        uint32_t foreground);
void Ws_CreateDesignData(Workspace* w);
// Only in the CAM editor: the deep reset and the neighbours' reset hooks; 0 in any other mode.
int Ws_NewDesign(Workspace* w);
// Only in the CAM editor: every design record deleted without undo, the blocks reset.
void Ws_ClearDesign(Workspace* w);
// The active layer becomes layer 0 (made when missing), aperture 0, fill 0, width -1.
void Ws_InitDrawAttr(Workspace* w);
// Span mode 0, span type 31, no layer, aperture 0, fill 0, width -1.
void Ws_InitLayerSpan(Workspace* w);
// Frees the workspace with its design and every block (shut-down and tests).
void Ws_Destroy(Workspace* w);
