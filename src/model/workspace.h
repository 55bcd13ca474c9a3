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

enum WsServiceSlot : int {
    kWsSlotPanel,         // the panel context
    kWsSlotNcState,       // NC state and the NC tool tables
    kWsSlotSymbolEditor,  // the symbol editor state
    kWsSlotTempApertures, // the temporary aperture list
    kWsSlotSelections,    // the per-editor selections, the pick list and the standing pick filter
    kWsSlotDcodeTable,    // the D-code table and the aperture shape factors
    kWsSlotGerber,        // Gerber export state, sub-file list
    kWsSlotFileTypes,     // file types and default folders of the file dialogs
    kWsSlotAnalysis,      // analysis settings and result lists
    kWsSlotSpatialIndex,
    kWsSlotMacroKeys,
    kWsSlotEditNames, // the last names of the Add commands, last-object memory, markers
    kWsSlotFonts,     // fonts, font map and the current stroke font
    kWsSlotNotes,
    kWsSlotLayerSets,
    kWsSlotComposites,
    kWsSlotFixtures,
    kWsSlotNcReports,
    kWsSlotCustomApertures, // custom aperture libraries and the Custom Aperture editor's definition
    kWsSlotRaster,          // the raster engine's record: the bitmap compare's file names
    kWsSlotDisplayInput,    // the view's input record: cursor, area selection, measure read-out, pick hit
    kWsSlotDisplay,         // the display's record: view state, palette, flash-cache generation
    kWsSlotDesignFile,      // the design file's record: kept sections and settings, load-time layer maps
    kWsSlotEditSelect,      // the editing commands' record: previous selections, edit options
    kWsSlotLayerCommands,   // the layer commands' record: the kept layer order list
    kWsSlotNetlistImport,   // the netlist import's record: the user format and the format file
    kWsSlotNetCheck,        // the net commands' record: the check's switches and report folder, the extract dialog's planes switch
    kWsSlotPadRemove,       // the redundant pad removal's record: the dialog's last filter and tolerance
    kWsSlotNcToolsRun,      // the NC tool dialogs' kept choices: drill and mill analysis, mill path offset
    kWsSlotMacroRun,        // the macro commands' record: the play command's macro, the query context, the composite walk
    kWsSlotPolygons,        // the polygon commands' current fill settings
    kWsSlotDrcRun,          // the design rule run's record: its window, error report and extraction flag
    kWsSlotScriptRun,       // the script runs' settings, the run going on and its last error
    kWsSlotApertureTable,   // the aperture table dialog's kept list filter, the aperture-list template
    kWsSlotAutoImport,      // the AutoImport directory page's kept choices
    kWsSlotDrcBrowse,       // the DRC browsing's record: results bar, show-DRC switches, the DRC command
    kWsSlotPrint,           // printing: the plot device, the report printer, the plot settings and list
    kWsSlotQuery,           // the query window's slots and the query command's state
    kWsSlotPartChecks,      // the design's part-to-part spacing rules
    kWsSlotDxfImport,       // the DXF import's pending reader between its read and its conversion
    kWsSlotLogs,            // the data log's and the summary log's paths and switches
    kWsSlotDxfExport,       // the DXF export's writer between its preparation and its run
    kWsSlotCopperReports,   // the copper area reports' stores
    kWsSlotDfm,             // the fabrication checks' parameters, dialog memories and command states
    kWsSlotDrawsToFlash,    // draws to flash: the search options and the automatic run's parameters
    kWsSlotCount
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
// A module's record in its workspace field, made on first use through its slot; null without a
// workspace.
template <class T> T* Ws_SlotRecord(Workspace* w, T* Workspace::*field, int slot, const WsService& service)
{
    if (w && !(w->*field))
        Ws_EnsureSlot(w, slot, service);
    return w ? w->*field : nullptr;
}
// A module's record kept for the whole run (a new design leaves it as it is): made on first use
// through its slot, deleted with the workspace. T must be complete where `of` is used.
template <class T, T* Workspace::*field> struct WsRunRecord {
    static void construct(Workspace* w)
    {
        if (!(w->*field))
            w->*field = new T();
    }
    static void destroy(Workspace* w)
    {
        delete (w->*field);
        w->*field = nullptr;
    }
    static T* of(Workspace* w, int slot)
    {
        return Ws_SlotRecord(w, field, slot, WsService{construct, nullptr, destroy});
    }
};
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
