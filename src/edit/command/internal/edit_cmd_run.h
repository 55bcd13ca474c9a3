#pragma once
// What the files of the generic edit command share: the command's record, the drawing of the
// selection, the point bookkeeping and the delete steps.
#include <cstdint>

#include "edit/select/edit_sel_state.h"
#include "model/geom_types.h"

struct SelList;
struct Workspace;

namespace edit_cmd {

// The record of the running command; null without a workspace.
EditCmdRun* runOf(Workspace* w);
SelList* selection(Workspace* w);
bool selectionEmpty(Workspace* w);
bool macroPlays(const Workspace* w);
bool transparencyOff(const Workspace* w);
// The current selection drawn in a drawing mode (0 normal, 4 highlighted, 6 erased).
void draw(Workspace* w, int mode);
// The kind-34 items (whole voids) of the selection drawn in a mode.
void drawVoids(Workspace* w, int mode);
// previous point := current point; current point := p.
void setPoint(Workspace* w, GeomPoint p);
GeomPoint currentPoint(const Workspace* w);
void resetEditFilter(Workspace* w);
void forgetPrevious(Workspace* w);
// The selection becomes the editor's previous selection (when not empty) and is cleared with
// unhighlighting.
void rememberAndClear(Workspace* w, int subCommand);
// The edit state's transform fields.
void setCentre(Workspace* w, GeomPoint p);
void setOffset(Workspace* w, int32_t dx, int32_t dy);
void setAngle(Workspace* w, double angle);
// The transform fields to zero; the mirror axis option, which lives beside them, stays.
void clearEditState(Workspace* w);
// The outline drag of the selection's extents.
void startOutlineDrag(Workspace* w);
void stopOutlineDrag(Workspace* w);
bool outlineDragOn(Workspace* w);

// Algorithm of a single-pick delete in sub-state 0 or 1.
void deleteSingle(Workspace* w, int subCommand);
// Operations 10109 and 10486 with the road.
void registerDeleteOps();

} // namespace edit_cmd
