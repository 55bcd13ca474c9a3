#pragma once
// The tool bar's state shared by its files: the template, the control list, the refresh count,
// the hover help and what the toggling buttons show. The state is the workspace's
// (app_shell_state.h).
#include "shell/app_hover.h"
#include "shell/app_toolbar.h"
#include "dialogs/dlg_template.h"

namespace app_toolbar {

extern const UiDlgTemplate kTemplate;

struct State {
    int ids[kTbListSize];
    int widths[kTbListSize];
    int pendingRefresh;
    int layerRefills;
    HoverList help;
    char lastRefdes[80];
    char lastNetName[16];
    // What the toggling buttons show, so that their next use steps from it.
    int arcType;
    int pinType;
    int textOrientation;
    int circleInside;
    int circleDirection;
    int32_t backoff;
    int32_t radius;
    int32_t ncCurrentTool;
    TbNcToolFilter ncToolFilter;
    bool reacting; // a control's reaction runs (the focus it moves raises no further reaction)
    // The bar of a run nobody watches has its window but no controls until something first
    // needs one (Tb_Window); until then the list, layout and fills keep their state only.
    bool controlsDeferred;
    // While the controls wait: the NC tool list was asked to be filled, for this tool; the build
    // fills it so.
    bool ncToolsAsked;
    int32_t ncToolsWanted;
};

// The tool bar's state, in the workspace's shell record.
State& state(Workspace* w);

// The panel's handling of control commands (app_toolbar_ctl.cpp); 1 when handled.
int onCommand(Workspace* w, UiWindow* bar, int id, uint32_t code);
// Fills the choosers at creation (while the controls wait: only what the fills change besides
// the controls).
void fillChoosers(Workspace* w);
// The bar exists and its controls are not built yet.
bool controlsDeferred(Workspace* w);
void fillLayerSpecs(Workspace* w);
bool isListed(Workspace* w, int id);
void showUnplatedCaption(Workspace* w);
// The reactions of the list, placement, NC and editor controls (app_toolbar_react.cpp); 1 when
// handled.
int reactCommand(Workspace* w, UiWindow* bar, int id, uint32_t code);

// Combo box helpers of the list fills.
void listReset(UiWindow* bar, int id);
void listAdd(UiWindow* bar, int id, const char* text);
void listSelect(UiWindow* bar, int id, int index);
int listFindExact(UiWindow* bar, int id, const char* text);
// The selected entry's text (bounded); its index, -1 with an empty text when none is selected.
int listEntry(UiWindow* bar, int id, char* out, int size);

} // namespace app_toolbar
