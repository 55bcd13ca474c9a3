#pragma once
// The shell's record of one workspace: what the main window, its tool windows and the shell's
// commands and dialogs keep from one message to the next. The workspace points to it (its field
// `shell`); the shell makes it on first use and frees it with App_FreeShellState before the
// workspace goes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "shell/app_area_select.h"
#include "shell/app_layer_bar.h"
#include "shell/app_mru.h"
#include "shell/app_panner.h"
#include "shell/app_pin_labels.h"
#include "shell/app_prefs.h"
#include "shell/app_ui_tools.h"
#include "shell/internal/app_editor_state.h"
#include "shell/internal/app_part_cmd_state.h"
#include "shell/internal/app_toolbar_state.h"
#include "shell/internal/app_view_state.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "model/geom_types.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"

constexpr int kMsgViewCommands = 570;

struct UiWindow;
struct Workspace;

namespace app_shell {

// The status bar's layout, taken when it opens, and its hover help.
struct StatusBar {
    UiRect line {};
    UiRect indicators[5] {};
    int32_t gap = 0;
    int32_t pitch = 0;
    int32_t rightMargin = 0;
    HoverList help;
};

// The status/cancel dialog of a long operation while it is open.
struct StatusCancel {
    UiWindow* dialog = nullptr;
    bool cancelled = false;
};

// The layer bar's layout and scroll position.
struct LayerBar {
    LyrBarLayout layout {};
    int32_t fontHeight = 0;
    int32_t mainHeight = -1;
    int32_t barTop = 0;
    int32_t barHeight = 0;
    bool newLayout = true;
    int32_t firstRow = 0;
    int hint = 0;
    char savedCaption[160] = {};
    bool repaintPosted = false;
};

// The hover help shared by the tool windows: the control holding the capture, the mouse button,
// and the caption the help replaced.
struct Hover {
    UiWindow* capture = nullptr;
    bool buttonDown = false;
    char savedTitle[160] = {};
};

// The pin labels of Build Part and Quick Part, in the order made, and their show switch.
struct PinLabels {
    PinLabel* first = nullptr;
    PinLabel* last = nullptr;
    int shown = 0;
    PinLabels() = default;
    PinLabels(const PinLabels&) = delete;
    PinLabels& operator=(const PinLabels&) = delete;
    ~PinLabels();
};

// The zoom window command from its start event: the object snap and cursor mode it replaced.
struct ZoomWindow {
    int32_t objectSnap = 0;
    uint8_t cursorMode = 0;
};

// The transparency switch saved by commands: slots 1 to 8 (slot 0 is unused, slots count from 1 as
// the count does), count the latest.
constexpr int kTransparentSlots = 8;
struct TransparentStack {
    int32_t slots[kTransparentSlots + 1] = {};
    int count = 0;
};

// A layer's display state, kept while another editor is current.
struct SavedLayerState {
    int32_t number;
    int state;
};
constexpr int kSavedLayerLists = 3;

// The three parts of the last title, reused by the title with a percentage.
constexpr int kTitlePartSize = 261;
struct TitleParts {
    char editor[kTitlePartSize] = {};
    char library[kTitlePartSize] = {};
    char file[kTitlePartSize] = {};
};

// A recent-file list: set up once, newest first.
constexpr int kMruEntries = 6;
struct RecentFiles {
    bool initialised = false;
    char entries[kMruEntries][kMruPathSize] = {};
};

// What the Find command keeps across its events.
struct FindCommand {
    int32_t dcode = -1;     // the current D-code index when last searched
    int32_t stepImage = -1; // the step image shown last; -1 none
    UiWindow* dialog = nullptr;
    int lastEntry = 0; // the Find Parts entry selected last
    int symbolEntry = 0; // the Find Symbol entry selected; -1 none
    bool hiliteDcode = false; // the D-code highlighting switch; Find commands clear it when they end
};

// File Merge from its start event: the chosen file, the answer to refreshing its part, the box.
struct MergeCommand {
    char file[kPathMax] = "";
    int answer = kUiNo; // kUiYes: refresh the existing part
    int armed = 0;
    Box box {};
};

// The selection filter's texts (D-codes, tool references, tab ids); a new design empties them.
struct FilterTexts {
    char dcodes[kFilterTextSize] = {};
    char toolRefs[kFilterTextSize] = {};
    char tabIds[kFilterTextSize] = {};
};

// The view (of the editor then current) and the film frame that ZedeZivi's latest preview of a
// film replaced, put back as they were when the preview is taken away; `shown` until then. An
// accepted preview is never taken away: the next one remembers the view it finds.
struct FilmPreview {
    bool shown = false;
    int editor = 0;
    WsXY centre {};
    WsXY worldSize {};
    int32_t filmBox[4] = {};
};

// What the symbol dialogs keep between uses: the border spacing (internal units) of the missing
// border and Draw To Symbol dialogs, and Draw To Symbol's layer treatment (1 to 4), symbol type and
// name.
struct SymbolDialogs {
    int32_t spacing = 635000; // 50 mils
    int32_t treatment = 4;
    int32_t type = 1;
    char name[262] = "";
};

// The main window's scroll bars over the view: a bar's unit is `pixels` screen pixels (so that the
// range fits the bars' 16-bit positions); while the thumb is dragged the range stays as the drag
// found it, and the positions count from there.
struct ViewScroll {
    int32_t pixels[2] = {1, 1};
    bool dragging[2] = {};
    // The middle button held in the view: where it was last seen (client pixels), and whether
    // it has moved past the drag distance, so that its release pans no more and repeats nothing.
    bool middleHeld = false;
    bool middlePans = false;
    int32_t middleX = 0, middleY = 0, pressX = 0, pressY = 0;
};

enum class MenuDeferral { Undecided, Waiting, Built };

// A mark given to an editor's menu before the menu was built: the last one of its kind (check or
// enable) for its command, applied when the menu is built.
struct PendingMenuMark {
    int32_t id;
    bool check;
    uint32_t flags;
};

// What the device-list watch last saw of the settings file: its time stamp and size (a file that
// did not change is not read again) and the text of its [devices] section.
struct DevicesWatch {
    bool known = false;
    bool stamped = false;
    int64_t modified = 0; // nanoseconds
    int64_t size = -1;
    std::string section;
};

} // namespace app_shell

struct ShellState {
    // The main window.
    int arrowRepeat = 1;     // multiplier of the arrow-key step
    int autosavePending = 0; // command 960 posted and not yet handled
    app_shell::DevicesWatch devices;
    int destroyed = 0;       // the destruction sequence has run
    app_shell::TitleParts title;
    int menuLocked = 0;

    // The tool windows.
    app_toolbar::State toolBar {};
    app_shell::StatusBar statusBar;
    app_shell::StatusCancel statusCancel;
    app_shell::LayerBar layerBar;
    PanMapping pannerMapping {}; // the mapping of the panner's last paint, which its clicks use
    app_shell::ViewScroll viewScroll;
    app_shell::Hover hover;

    // The view and the editors.
    app_view::Switches view {};
    app_shell::ZoomWindow zoomWindow;
    app_shell::TransparentStack transparent;
    std::vector<app_shell::SavedLayerState> savedLayers[app_shell::kSavedLayerLists];
    app_editors::Memories editors {};
    // By editor: marks its menu takes when it is built (the start clears every editor's undo
    // journal, which would otherwise build every editor's menu to grey its Undo and Redo).
    std::vector<app_shell::PendingMenuMark> pendingMenuMarks[kWsEditors];
    // In a run nobody watches the menus wait: the changes asked of them, in order, made when a
    // menu is first needed (app_menus.h). Undecided until the first change.
    app_shell::MenuDeferral menuDeferral = app_shell::MenuDeferral::Undecided;
    std::vector<std::function<void(Workspace*)>> deferredMenuSteps;

    // Commands and dialogs.
    app_shell::PinLabels pinLabels;
    app_shell::BuildPart buildPart;
    app_shell::QuickPart quickPart;
    app_shell::FindCommand find;
    app_shell::MergeCommand merge;
    app_shell::FilterTexts filterTexts;
    app_shell::FilmPreview filmPreview;
    app_shell::SymbolDialogs symbolDialogs;
    int symbolsSaved = 1;                // the project symbol library is written (no change since)
    int symbolsLoaded = 0;               // the symbol library file has been read once
    int32_t lastMouseButton = kMouseNone; // the button of the last wait for a click
    int fkeyPage = 0;                    // the macro keys dialog's page of its last use

    // Files and preferences.
    app_shell::RecentFiles recentDesigns;
    app_shell::RecentFiles recentMacros;
    char editor[kPrefEditorSize] = ""; // the external text editor; empty: Cmd_TextEditor's choice
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotShell{"shell"};

namespace app_shell {

// The workspace's record, made when it has none. The workspace must not be null.
ShellState& Of(Workspace* w);
// The record as it stands: null for a null workspace and while the shell has kept nothing for it.
ShellState* Find(const Workspace* w);

} // namespace app_shell
