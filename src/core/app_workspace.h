#pragma once
// The workspace: the one application context of the program, passed as the first argument of
// nearly every function. It is declared here, in the lowest tier that every module can see, so
// that the design model and everything above it can take it; records of higher modules are
// reached through pointers to types those modules declare. The fields keep their documented
// order. Construction, the new-design reset and the design container live in the design model
// (model/workspace.h).
#include <cstdint>

#include "core/ws_blocks.h"

enum EditorMode : int32_t {
    kEditorCam = 0,
    kEditorPart = 1,
    kEditorCustomAperture = 2,
    kEditorFlyingProbe = 3,
    kEditorBedOfNails = 4,
    kEditorNc = 5,
    kEditorPanel = 6,
    kEditorSymbol = 7,
};
constexpr int kEditorCount = kWsEditors;

struct DcodeTable;
struct PanelContext;
struct DesignData;
struct DrawAttr;
struct LayerSpan;
struct List;
struct LayerList;
struct DrcSettings;
struct DrcBrowseState;
struct NcState;
struct SymbolEditorState;
struct TempApList;
struct MacroRequest;
struct PadstackList;
struct ShellState;
struct RasWsState;
struct InpWsState;
struct DispWsState;
struct EditSelWsState;
struct LyrWsState;
struct GbrWorkspace;
struct SpatialIndex;
struct StepRptTable;
struct AttrEntry;
struct DsnDesignState;
struct NlWsState;
struct NetCheckWsState;
struct PadRemWsState;
struct MacRunState;
struct NcToolsRunState;
struct DxfWsState;
struct DxfWriter;
struct UndoState;
struct PolyWsState;
struct DrcRunState;
struct FextWsState;
struct BasWsState;
struct ApTableKept;
struct AutoImpChoices;
struct PrtState;
struct QryState;
struct P2pState;
struct LogWsState;
struct D2fWsState;
struct RptCopperState;
struct DfmState;

// A remembered choice: the aperture file (kind 0 GAP file, -1 read with a template, 1 to 17 a
// built-in layout) or a chosen library entry.
struct WsRememberedSelection {
    int32_t kind;
    char name[kWsLongTextSize];
};

// The head of an editor's marker list; the markers belong to the editing commands.
struct WsMarkerList {
    void* head;
    void* tail;
};

struct Workspace {
    int32_t editorMode;
    int32_t drawAsYouGo; // editing operations draw their results at once
    int32_t interactive; // 0 while a macro runs
    int32_t partLibraryIndex;
    int32_t capLibraryIndex;
    int32_t symbolLibraryIndex;
    char fileNames[kEditorCount][kWsPathSize];
    DcodeTable* dcodeTable;
    WsRememberedSelection remembered[3];
    PanelContext* panel;
    DesignData* design;
    SelList* pickList;
    WsWindowBlock* window;
    DrawAttr* drawAttr;         // the current drawing attribute; its layer is the active layer
    LayerSpan* symbolDrawAttr;  // the Symbol editor's attribute with the span of new objects
    WsSettings* settings;
    WsView* view;
    WsMouse* mouse;
    WsCommandState* command;
    List* checkList;
    DrcSettings* drcSettings;
    NcState* nc;
    SymbolEditorState* symbolEditor;
    TempApList* tempApertures;
    MacroRequest* macroRequest;
    PadstackList* padstacksA; // the padstack table: 10,000 records numbered 0 to 9,999
    PadstackList* padstacksB; // the padstack editors' working table of the same shape
    LayerList* layers;        // the current layer list: the main or the alternate one
    LayerList* mainLayers;
    LayerList* altLayers;
    int32_t words[2];
    WsMarkerList markers[kEditorCount];
    void* currentMarker[kEditorCount];
    // The shell's record of this workspace (its windows', commands' and dialogs' state): made by
    // the shell on first use, freed by it before the workspace is (App_FreeShellState).
    ShellState* shell;
    // The display modules' records of this workspace (raster, picking, display),
    // made and freed through their service slots.
    RasWsState* raster;
    InpWsState* displayInput;
    DispWsState* display;
    // The editing commands' record (edit/select/edit_sel_state.h): previous selections, options
    // range texts, the copy-to-layers list; made and freed through its service slot.
    EditSelWsState* editSelect;
    // The layer commands' record (layers/lyr_state.h): the order list the reorder operations keep
    // between their calls and the device operations' current records; made through its slot.
    LyrWsState* layerCommands;
    GbrWorkspace* gerber; // the Gerber module's record of this workspace; null until that module makes it
    // The design's spatial bucket index (model/spat_index.h), made and freed by the service of
    // its slot; null while that service is not registered.
    SpatialIndex* spatialIndex;
    StepRptTable* stepRepeat; // the design's step-and-repeat table (model/steprpt.h)
    AttrEntry* selectedAttr;  // the entry the macro attribute operations act on (model/attr.h)
    // The attribute table command (711, 712, 385) that ran last, whose list the attribute
    // operations take while no command runs (a replayed table command has ended before its
    // recorded operations follow); 0 none.
    int32_t attrTableCommand;
    // What the design file module keeps for the design: the sections and settings it read and
    // writes back, and the load-time layer maps (designfile/internal/dsn_state.h); null until used.
    DsnDesignState* designFile;
    // The run's choices of the netlist import, the net check and the redundant pad removal, made
    // on first use through their slots and kept across designs.
    NlWsState* netlistImport;
    NetCheckWsState* netCheck;
    PadRemWsState* padRemove;
    // The macro commands' state between events and queries (script/internal/mac_run_state.h).
    MacRunState* macroRun;
    // The NC tool dialogs' kept choices (nctools/nc_tools_run.cpp).
    NcToolsRunState* ncToolsRun;
    DxfWsState* dxfImport; // the DXF import's pending reader
    DxfWriter* dxfExport;  // the DXF export's writer and its settings
    // The editors' undo journals, the recording tag with its stack and the undo-enabled setting
    // (journal/internal/undo_state.h): made on first use, freed with the workspace.
    UndoState* undo;
    // The polygon commands' current fill settings (polygons/poly_cfg.h), kept for the whole run.
    PolyWsState* polygons;
    DrcRunState* drcRun;
    // The DRC browsing's record: the results bar, the show-DRC switches, the DRC command's state
    // between events (drc/drc_bar.h).
    DrcBrowseState* drcBrowse;
    // The file dialogs' current and last folders (shell/app_filetypes.h), kept for the whole run.
    FextWsState* fileDialogs;
    // The script runs' settings and the run going on (script/internal/bas_state.h).
    BasWsState* scriptRun;
    // The aperture table dialog's list filter, kept between its openings (apertures/ap_table_actions.cpp).
    ApTableKept* apertureTable;
    // The AutoImport directory page's choices, kept for the run (autoimp/autoimp_job.h).
    AutoImpChoices* autoImport;
    // Printing's record: plot device, report printer, plot settings (reports/internal/prt_state.h).
    PrtState* print;
    // The query window's slots and the query command's state (reports/internal/qry_state.h).
    QryState* query;
    // The design's part-to-part spacing rules (reports/p2p_rules.h).
    P2pState* partChecks;
    // The data log's and the summary log's paths and switches (polygons/log_files.h), kept for the run.
    LogWsState* logs;
    // The copper area reports' two stores, each holding the last report handed to it (reports/rpt_copper.h).
    RptCopperState* copperReports;
    // The fabrication checks' run parameters, dialog memories and command states (dfm/dfm_state.h).
    DfmState* dfm;
    // Draws to flash: the search options and the automatic run's parameters (optimize/d2f.h), kept for the run.
    D2fWsState* drawsToFlash;
};

// The defaults of a new settings block (no settings file is read).
void Core_InitSettingsDefaults(WsSettings* s);
