#pragma once
// The DRC results bar DRCProcess: a one-line modeless bar over the main window that browses the
// violations after a run and on Info > Find > DRC Violations ("find_drc@", command 515): a combo
// box of the check types that have violations, a counter, "First", "Next", "Last", "Prev", "All",
// "Del Current", "Delete All", "Make Layer" and "Close". The browsing itself is drc_nav.h's. The
// per-editor show-DRC switch (View > DRC, "view_drc@", command 412) decides whether the view draws
// the markers; the bar sets it while it is open.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/ws_blocks.h"
#include "core/ws_records.h"

struct UiWindow;
struct Workspace;

constexpr int32_t kCmdFindDrc = 515;
constexpr int32_t kCmdViewDrc = 412;

// The DRC browsing's record: the bar's window and state, the show-DRC switches, and the DRC
// command's state between events.
struct DrcBrowseState {
    DrcBrowseState() = default;
    DrcBrowseState(const DrcBrowseState&) = delete;
    DrcBrowseState& operator=(const DrcBrowseState&) = delete;
    ~DrcBrowseState(); // a bar still open goes with the workspace: it would act on a freed one
    UiWindow* bar = nullptr;
    int32_t type = 0;             // the type the combo box shows, 0 all
    int32_t counter = 0;          // the current violation's place among the shown ones, 0 overview
    std::vector<int32_t> offered; // the combo box's types in their order
    int32_t showDrc[kWsEditors] = {};
    uint8_t savedCursorMode = 0; // the DRC command's: the cursor mode before the window pick
    bool cursorChanged = false;
    // The layers' states before the bar hid all but the violations' ones, by layer number, put
    // back when the bar closes.
    std::vector<std::pair<int32_t, uint8_t>> layerStates;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDrcBrowse{"DRC browsing"};

DrcBrowseState* DrcBar_State(Workspace* w); // made on first use; null without a workspace

// Opens the bar when a violation exists (the Error Control Panel closes first); an open bar with
// no violation left closes. Nothing while a macro plays.
void DrcBar_Show(Workspace* w);
// Closes the bar: show-DRC off, the bar destroyed. Nothing when it is closed.
void DrcBar_Close(Workspace* w);
UiWindow* DrcBar_Window(Workspace* w);
// The check types the bar offers, in its order: all (0) when any violation exists, then each type
// with a violation.
std::vector<int32_t> DrcBar_OfferedTypes(Workspace* w);
// The counter text the bar shows.
void DrcBar_CounterText(Workspace* w, char* out, int size);

int Drc_GetShowFlag(Workspace* w);
void Drc_SetShowFlag(Workspace* w, int value);
// "view_drc@": flips the current editor's show-DRC switch and redraws.
void Drc_ToggleShowOp(Workspace* w);
// A redraw's DRC markers: with the current editor's show-DRC switch on, every violation that
// takes part in browsing (drc_nav.h) drawn normally and the current one highlighted; nothing with
// the switch off.
void DrcBar_DrawMarkers(Workspace* w);

// Registers find_drc@ and view_drc@ (start-up).
void DrcBar_Register();
