#pragma once
// The editing commands' record of a workspace: what the edit selection layer and the edit options
// keep between commands. Made on first use through the workspace's slot, emptied when the design
// is cleared (the previous selections name its objects), freed with the workspace.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "core/ws_records.h"

struct Layer;
struct PickFilter;
struct SelItem;
struct SelList;
struct SList;
struct TrimContext;
struct AddRun;
struct AddToolsRun;
struct ArcsRun;

// The range texts hold 79 characters and the terminator.
constexpr int kEditRangeTextSize = 80;

// A layer of Copy to layers; the chain is ascending by layer number, equal numbers in the order
// they were added.
struct EditCopyLayer {
    EditCopyLayer* next;
    int32_t layer;
};

// The running generic edit command's own state, beside the command block's sub-state (step), its
// current point (point1) and previous point (point2). The filters are owned from the start event
// to the end of the command.
constexpr int kEditPromptSize = 80;
struct EditCmdRun {
    PickFilter* editFilter; // what may be selected
    PickFilter* snapFilter; // what base, target, centre and axis points snap to
    uint8_t modeBits;       // the group and multiple bits as last seen
    int32_t accumulating;   // the selection was not empty at the last pick, or multiple picking is on
    int32_t hadSelection;   // the selection was not empty at the last suspend
    int32_t dragOutline;    // the first picked item was a panel item: its outline is dragged
    int32_t consumed;       // a vertex edit merged the selected object away
    int32_t lastPickX;
    int32_t lastPickY;
    char prompt[kEditPromptSize]; // the prompt shown last
};

// The progress meter of the running edit operation (Xf_Progress): one operation at a time.
struct EditProgress {
    int64_t startNs;     // steady clock at the operation's start
    int32_t total;       // the selection's items
    int32_t done;
    int32_t titleNumber; // the meter's title in the catalogue
    uint8_t shown;       // the meter is up
};

// The running Change command's own state (the selection frame and the commands built on it),
// beside the command block's phase (step) and first window corner (point1).
struct ChgFrameRun {
    PickFilter* filter;
    int32_t savedSnap; // object snap at the start
    uint8_t modeBits;  // the group and multiple bits as last seen
    int32_t variant;   // what the command's handler was started with (a rename index, a line style kind)
    int32_t partPinChoice; // the radio button last chosen in Update Part Pins (0: none yet)
    TextStyle savedStyle;  // the text commands' copy of the current text style while they run
};

// The running Layer Align command: its target point and phase, the reference object picked last
// and not yet confirmed, and whether the accepting operation has moved the layers.
struct LyrAlignRun {
    PickFilter* filter; // owned from the start event to the end of the command
    SelItem* pending;   // owned while pending; it is in the current selection
    int32_t targetX;
    int32_t targetY;
    int32_t savedSnap;
    uint8_t targetSet;
    uint8_t applied;
    uint8_t phase; // 0 choosing the target, 1 choosing reference objects
};

// The running Sectorize or Break at Vertex command: its filter, the object snap and the arc style
// settings at its start (Sectorize writes them back when it ends).
struct ChgSectorRun {
    PickFilter* filter; // owned from the start event to the end of the command
    int32_t savedSnap;
    int32_t savedSectorize;
    double savedAngle;
    uint8_t modeBits; // the group and multiple selection bits the phase was last set from
};

// The running Explode command: its pick filter and the object snap at its start; the explode
// prompt code its entry stores before every event (the pick step's prompt, 643/code).
struct ExplodeRun {
    PickFilter* filter; // owned from the start event to the end of the command
    int32_t savedSnap;
    int32_t promptCode; // 11 until an entry sets it
    uint8_t modeBits;   // the group and multiple bits last seen
};

// The running Attributes command of picked components or nets (380, 381): its pick filter and
// the object snap at its start.
struct ChgAttrRun {
    PickFilter* filter; // owned from the start event to the end of the command
    int32_t savedSnap;
};

struct EditSelWsState {
    SelList* previous[kEditorCount]; // the items of each editor's last finished edit (owned)
    SelItem* lastDropped;            // cleared whenever marked items are dropped
    const SList* drawnOutline;       // the vertex list an Add command is building; null when none
    // Edit options beside the view's kind masks (optionMasks), angles and edit state.
    int32_t copies;
    int32_t skippedItems;
    Layer* targetLayer; // valid during a move or copy to a layer
    EditCopyLayer* copyLayers;
    char dcodeText[kEditRangeTextSize];
    char toolRefText[kEditRangeTextSize];
    char tabIdText[kEditRangeTextSize];
    int32_t savedSnap; // the object-snap switch at the start of the running edit command
    int32_t settingsRead;
    EditCmdRun run;
    EditProgress progress;
    LyrAlignRun align;
    ChgSectorRun sector;
    // The Scale Layer dialog's factors in percent, kept between its uses; 0 before the first use
    // stands for 100.
    double scalePercent[2];
    ChgFrameRun change;
    ExplodeRun explode;
    ChgAttrRun attributes;
    char pinRunningName[9]; // Pin Number's next name: 8 characters and the terminator
    TrimContext* trim; // the running trim command's context; null when none runs
    AddRun* add;       // the Add commands' record (edit/add/internal/add_run.h); null until used
    // The markers, vias, wires and symbol placement (edit/add/internal/add_tools_run.h) and the
    // segments-to-arcs conversion (edit/arcs/internal/arcs_run.h); null until used.
    AddToolsRun* addTools;
    ArcsRun* arcs;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotEditSelect{"editing commands"};
// The record when made, else null (makes nothing).
inline EditSelWsState* Edit_SelStateIfMade(const Workspace* w) { return WsRecordIfMade<EditSelWsState>(w, kWsSlotEditSelect); }

// The record; null without a workspace.
EditSelWsState* Edit_SelState(Workspace* w);
// Registers the workspace slot of the record.
void Edit_RegisterSelStateService();
