#pragma once
// The tool bar's module state shared by its files: the template, the control list, the refresh
// count and the hover help.
#include "app/app_hover.h"
#include "app/app_toolbar.h"
#include "app/dialogs/dlg_template.h"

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
};

State& state();

// The panel's handling of control commands (app_toolbar_ctl.cpp); 1 when handled.
int onCommand(Workspace* w, UiWindow* bar, int id, uint32_t code);
// Fills the choosers at creation.
void fillChoosers(Workspace* w);
void refillLayerList(Workspace* w);

} // namespace app_toolbar
