#pragma once
// Moving drill hits between NC layers by tool and plating ("nc_segregate_drills@").
#include <cstdint>
#include <vector>

struct UiDlgTemplate;
struct Workspace;

// Operation 11092: every drill element of the tool on the source layer whose kind fits the
// selection (0 plated and unplated, 1 plated drill paths only, 2 unplated: unplated drill paths,
// drilled texts, drill slots and drill circles) moves, as a copy with the target tool number
// inserted sorted, to the target layer; the source layer's mill elements whose pilot holes or
// perforations that tool drills are cleared and regenerated. Journaled. 0 (nothing changed) when
// either layer is missing or the target is not an NC layer.
int NcTools_SegregateDrills(Workspace* w, int32_t source, int32_t tool, int32_t target, int32_t targetTool,
                         int32_t selection);
void NcTools_RegisterSegregateOp();
// Utilities > Segregate Drills (1279): the NC_SEG_DRL_DLG dialog, which issues the moves above.
void NcTools_RegisterSegregateDialog();
void NcTools_SegregateTemplates(std::vector<const UiDlgTemplate*>& out);
