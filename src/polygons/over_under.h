#pragma once
// Over/Under Size: grown or shrunk copies of the data of one layer (the template) inside a window,
// put on another layer (the target, made when missing). Drawn objects and flashes get a larger
// or smaller aperture (by an amount, or by a percentage of their sizes); plain polygons get their
// outline offset by half the amount. The sources stay as they are. The parameters are the
// program run's, set by the macro operations (set_over_under@ and the percent forms), so a macro
// replays them and then util_over_under@ with the two corners of the window.
#include <cstdint>

#include "model/geom_types.h"

struct PickFilter;
struct Workspace;

struct OverUnderParams {
    int32_t templateLayer = 0;
    int32_t targetLayer = 1;
    int32_t reduce = 0;      // amount mode: 1 reduce, 0 enlarge
    int32_t percentMode = 0; // 1 percent mode, 0 amount mode
    int32_t amount = 0;      // internal units, above 0
    double percentage = 100; // the new size as a percentage of the old
    int32_t smtOnly = 0;     // only rectangle-like flashes, no draws
};

// The record of the workspace (made on first use); null without a workspace.
OverUnderParams* OvUn_Params(Workspace* w);

void OvUn_SetAmount(Workspace* w, int32_t templateLayer, int32_t targetLayer, int32_t amount, int32_t reduce);
void OvUn_SetPercent(Workspace* w, int32_t templateLayer, int32_t targetLayer, double percentage);

// set_SMTOnly@: the switch, the tool bar's "SMT Only" to match; on, draws are no longer picked
// ("Drw" off) until switched on again.
void OvUn_SetSmtOnly(Workspace* w, int32_t on);

// The command's pick filter: the D-codes of the view's filter text, the template layer alone, the
// layer objects while the view picks draws, the pads while it picks flashes, the component pads,
// reference designators and device names. SMT Only leaves out vias, net vias, net pads, D-codes
// that are not rectangle-like and pins with a padstack of their own. 0 without a filter, the
// record or the layer.
int OvUn_SetupFilter(Workspace* w, PickFilter* f, int32_t templateLayer);

// Picks the objects inside the window through that filter into the current selection and sizes
// them onto the target layer, as one undo step under a progress meter; the selection is emptied
// again. The number of copies made; -1 when a layer is missing.
int OvUn_Execute(Workspace* w, const Box& window);

// The command 618 and the operations (start-up).
void OvUn_Register();
