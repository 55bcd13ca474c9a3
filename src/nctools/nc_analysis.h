#pragma once
// The NC editor's analysis commands: Check Drill (1237) with its Drill Analysis dialog, Check Mill
// (1236) with its Mill Analysis dialog, and the repair of a mill error that the Error Control
// Panel's Fix runs. The checks are the drill hit check (nc/files/nc_hit_check.h) and the mill path
// checks (nctools/nc_mill_ana.h); a drill error is repaired by the panel's own drill-error
// lookups (the offending hit removed).
#include <cstdint>
#include <vector>

#include "model/err_store.h"

struct Layer;
struct NcElement;
struct UiDlgTemplate;
struct Workspace;

// What the Drill Analysis dialog keeps for the workspace's run (its state when last left with OK).
// The two delete options are the drill hit check's own (NcHit_Program).
struct NcDrillAnalysisSettings {
    int deleteExisting = 1;
    int overlapped = 1;
    int coincident = 1;
    int redundant = 1;
    int clearanceOn = 1;
    int32_t clearance = 127000; // 10 mil
};
NcDrillAnalysisSettings& NcAna_DrillSettings(Workspace* w); // w not null

struct NcMillAnalysisSettings {
    int arcs = 1;
    int path = 1;
    int tabs = 1;
    int deleteExisting = 1;
};
NcMillAnalysisSettings& NcAna_MillSettings(Workspace* w); // w not null

// The commands: the warning (790/3, 797/2) and 0 when no layer can be checked, else the dialog's
// result.
int32_t NcAna_OpenDrillAnalysis(Workspace* w);
int32_t NcAna_OpenMillAnalysis(Workspace* w);

// The mill path of the layer at the box's centre: picked within 1 mil, else the one among the mill
// paths in the box whose compensated list lies nearest the centre; null when none.
NcElement* NcAna_FindMillPathAtBox(Workspace* w, Layer* layer, const ErrBox& box);
// The repair of a mill error of group `group`: the path cleaned for its tool, its misplaced tabs
// removed, checked again; the group's records become repaired, or beyond repair where the check
// still finds them. Nothing when the box hits no mill path.
void NcAna_RepairMillError(Workspace* w, Layer* layer, int32_t group, const ErrBox& box);
// The Error Control Panel's form of the repair: 1 when a path was found (the records' states are
// set by the repair itself), 0 when none.
int NcAna_RepairMillErrorResult(Workspace* w, AnalysisResult* r);
// The mill path's TABs that the tab check rejects, deleted (journaled); the number deleted.
int NcTools_RemoveTabsAtErrors(Workspace* w, Layer* layer, NcElement* path);

void NcAna_RegisterDrillCommand();
void NcAna_RegisterMillCommand();
void NcAna_DrillTemplates(std::vector<const UiDlgTemplate*>& out);
void NcAna_MillTemplates(std::vector<const UiDlgTemplate*>& out);
