#pragma once
// The workspace's record of the markers, pad snap, vias and symbol placement: what they keep
// between commands (the alignment side, the macro markers of each editor) and what a running one
// of them holds. Made on first use, freed with the workspace (AddTools_FreeRun).
#include <cstdint>
#include <vector>

#include "core/app_workspace.h"

struct Item;
struct Layer;
struct MarkerPoint;
struct Net;
struct PickFilter;
struct SelItem;
struct SelList;
struct SymbolInstance;

// One run of the solder-bridge check: the layer it ran on and its parameter.
struct BridgeRunEntry {
    int32_t id;
    int32_t layer;
    int32_t parameter;
};

// The fixed entries of the tool bar's net list, for a text that names no net.
constexpr int32_t kAddNetNone = 0;
constexpr int32_t kAddNetNew = 1;

// The running pour command's record beyond the Add frame.
struct PourRun {
    int32_t savedAperture = 0;
    int32_t savedWidth = 0;
    int32_t savedIslands = 0;
    PickFilter* filter = nullptr; // Select Border's pick filter (owned)
    SelList* borders = nullptr;   // Select Border's accepted objects (owned)
    SelItem* candidate = nullptr; // the picked object not yet accepted (owned)
};

struct AddToolsRun {
    int32_t alignSide = 3;     // side of new alignment points: 1 top, 2 bottom, 3 both ("Thru")
    int32_t savedSnap = 0;     // object snap at the start of the running marker command
    PickFilter* markerFilter = nullptr; // the running marker command's snap filter (owned)
    // Macro markers: one list per editor, sorted by number, and each editor's current marker.
    WsMarkerList macro[kEditorCount] = {};
    MarkerPoint* current[kEditorCount] = {};
    // Add Symbol: the floating instance (owned while the command runs) and its rotation.
    SymbolInstance* floating = nullptr;
    double floatingRotation = 0;
    char symbolName[261] = {}; // as long as a library's name field
    // Add Wire: the wire's net, the LINE of the piece under construction and what it was started
    // with, and the vertex count of the last connection (the point undo stops there).
    Net* wireNet = nullptr;
    Item* piece = nullptr;
    Layer* pieceLayer = nullptr;
    int32_t pieceAperture = 0;
    int32_t undoFloor = 0;
    // The tool bar's net text ("setnetname@"): a name for the next wire's net, or empty for the
    // new-net entry. At most 15 characters, as net names.
    char netText[16] = {};
    // The fixed entry last chosen (kAddNetNone or kAddNetNew); the pours read it when the net
    // text is empty, wires always take a new net then.
    int32_t netChoice = kAddNetNone;
    PourRun pour;
    // The solder-bridge check's runs, in the order they were added.
    std::vector<BridgeRunEntry> bridgeRuns;
};

namespace addtools {

AddToolsRun* runOf(Workspace* w); // null without a workspace

} // namespace addtools
