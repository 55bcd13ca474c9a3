#pragma once
// The shell's record of one workspace: what the main window, its tool windows and the shell's
// commands and dialogs keep from one message to the next. The workspace points to it (its field
// `shell`); the shell makes it on first use and frees it with App_FreeShellState before the
// workspace goes.
#include <cstdint>
#include <vector>

#include "shell/app_layer_bar.h"
#include "shell/app_panner.h"
#include "shell/internal/app_editor_state.h"
#include "shell/internal/app_toolbar_state.h"
#include "shell/internal/app_view_state.h"
#include "platform/ui/ui_window.h"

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

// The zoom window command from its start event: the object snap and cursor mode it replaced.
struct ZoomWindow {
    int32_t objectSnap = 0;
    uint8_t cursorMode = 0;
};

// A layer's display state, kept while another editor is current.
struct SavedLayerState {
    int32_t number;
    int state;
};
constexpr int kSavedLayerLists = 3;

} // namespace app_shell

struct ShellState {
    // The main window.
    int arrowRepeat = 1;     // multiplier of the arrow-key step
    int autosavePending = 0; // command 960 posted and not yet handled
    int destroyed = 0;       // the destruction sequence has run

    // The tool windows.
    app_toolbar::State toolBar {};
    app_shell::StatusBar statusBar;
    app_shell::StatusCancel statusCancel;
    app_shell::LayerBar layerBar;
    PanMapping pannerMapping {}; // the mapping of the panner's last paint, which its clicks use
    app_shell::Hover hover;

    // The view and the editors.
    app_view::Switches view {};
    app_shell::ZoomWindow zoomWindow;
    std::vector<app_shell::SavedLayerState> savedLayers[app_shell::kSavedLayerLists];
    app_editors::Memories editors {};
};

namespace app_shell {

// The workspace's record, made when it has none. The workspace must not be null.
ShellState& Of(Workspace* w);
// The record as it stands: null for a null workspace and while the shell has kept nothing for it.
ShellState* Find(const Workspace* w);

} // namespace app_shell
