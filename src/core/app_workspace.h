#pragma once
// The workspace: the one application context of the program, passed as the first argument of
// nearly every function. It is declared here, in the lowest tier that every module can see, so
// that the design model and everything above it can take it. It names the shared records (the
// design model's) only; a module's own record lives in a slot of `records` that the module
// declares. The fields keep their documented order. Construction, the new-design reset and the
// design container live in the design model (model/workspace.h).
#include <cstdint>

#include "core/ws_blocks.h"
#include "core/ws_records.h"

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

struct DesignData;
struct DrawAttr;
struct LayerSpan;
struct List;
struct LayerList;
struct DrcSettings;
struct PadstackList;
struct SpatialIndex;
struct StepRptTable;
struct AttrEntry;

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
    WsRememberedSelection remembered[3];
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
    PadstackList* padstacksA; // the padstack table: 10,000 records numbered 0 to 9,999
    PadstackList* padstacksB; // the padstack editors' working table of the same shape
    LayerList* layers;        // the current layer list: the main or the alternate one
    LayerList* mainLayers;
    LayerList* altLayers;
    int32_t words[2];
    WsMarkerList markers[kEditorCount];
    void* currentMarker[kEditorCount];
    // The design's spatial bucket index (model/spat_index.h), made and freed by the service of
    // its slot; null while that service is not registered.
    SpatialIndex* spatialIndex;
    StepRptTable* stepRepeat; // the design's step-and-repeat table (model/steprpt.h)
    AttrEntry* selectedAttr;  // the entry the macro attribute operations act on (model/attr.h)
    // The attribute table command (711, 712, 385) that ran last, whose list the attribute
    // operations take while no command runs (a replayed table command has ended before its
    // recorded operations follow); 0 none.
    int32_t attrTableCommand;
    // The modules' own records, each in a slot its module declares (core/ws_records.h); freed
    // with the workspace before the design.
    WsRecords* records;
};

// The defaults of a new settings block (no settings file is read).
void Core_InitSettingsDefaults(WsSettings* s);
