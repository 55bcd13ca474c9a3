#pragma once
// Shared parts of the view command files: the cursor and the
// refresh (prompt 1, then the repaint), and the two view switches that have no field in the
// settings block yet.
#include "shell/app_view.h"
#include "dispatch/cmd_registry.h"

constexpr int kMsgViewMode = 571;

struct Layer;

namespace app_view {

void HideCursor(Workspace* w);
void ShowCursor(Workspace* w);
void Refresh(Workspace* w);                 // prompt 1 and the repaint
void RefreshAtCentre(Workspace* w);         // the same with the cursor moved to the view centre
void ToggleComposite(Workspace* w);         // command 408
int Editor(const Workspace* w);             // the editor mode, 0 when out of range
// The interactive handlers of Zoom In, Zoom Out, Pan and the zoom window.
void InteractiveHandlers(CmdInteractiveFn* in, CmdInteractiveFn* out, CmdInteractiveFn* pan, CmdInteractiveFn* window);

// The negate-active-layer switch and the top layer belong to the settings block; its layout is
// the design file's, so until the block carries them they live in the workspace's shell record.
struct Switches {
    int negateActiveLayer;
    Layer* topLayer;
};
Switches& State(Workspace* w);

} // namespace app_view
