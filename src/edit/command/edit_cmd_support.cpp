// The small steps the states of the generic edit command are made of.
#include "core/app_workspace.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/internal/edit_cmd_run.h"
#include "edit/select/edit_select.h"
#include "model/geom_box.h"
#include "model/sel_item.h"

namespace edit_cmd {

namespace {

constexpr int32_t kSelWholeVoid = 34;

} // namespace

// The record lives inside the workspace's selection state, so the pointer is borrowed and must not
// be freed.
EditCmdRun* runOf(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? &s->run : nullptr;
}

SelList* selection(Workspace* w) { return Sel_CurrentList(w); }

bool selectionEmpty(Workspace* w) { return SelList_IsEmpty(Sel_CurrentList(w)) != 0; }

bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }

// Missing settings count as transparency being off, which makes callers erase and redraw
// explicitly.
bool transparencyOff(const Workspace* w) { return !w->settings || !w->settings->transparentMode; }

void draw(Workspace* w, int mode) { Disp_DrawSelList(w, Sel_CurrentList(w), mode); }

void drawVoids(Workspace* w, int mode)
{
    SelList* list = Sel_CurrentList(w);
    for (SelItem* i = list ? list->first : nullptr; i; i = i->next)
        if (i->kind == kSelWholeVoid)
            Disp_DrawSelItem(w, i, mode);
}

// The old current point is saved before it is overwritten; swapped, both would hold p. After
// points A and then B, point1 is B and point2 is A. The command must exist, as there is no check
// here.
void setPoint(Workspace* w, GeomPoint p)
{
    w->command->point2 = w->command->point1;
    w->command->point1 = WsXY{p.x, p.y};
}

GeomPoint currentPoint(const Workspace* w) { return GeomPoint{w->command->point1.x, w->command->point1.y}; }

void resetEditFilter(Workspace* w)
{
    if (EditCmdRun* r = runOf(w))
        Filt_ResetIterator(w, r->editFilter);
}

void forgetPrevious(Workspace* w) { SelList_Clear(Edit_PreviousList(w)); }

// An empty selection returns early, so the previous selection remembered earlier is kept.
// Remembering has to come before clearing, which empties the list it reads from.
void rememberAndClear(Workspace* w, int subCommand)
{
    if (selectionEmpty(w))
        return;
    EditSel_RememberSelection(subCommand, Sel_CurrentList(w), Edit_PreviousList(w));
    EditSel_ClearCurrent(w, 1);
}

// This and the two setters below write straight through the view, so callers make sure there is
// one.
void setCentre(Workspace* w, GeomPoint p)
{
    w->view->editState.centreX = p.x;
    w->view->editState.centreY = p.y;
}

void setOffset(Workspace* w, int32_t dx, int32_t dy)
{
    w->view->editState.offsetX = dx;
    w->view->editState.offsetY = dy;
}

void setAngle(Workspace* w, double angle) { w->view->editState.angle = angle; }

void clearEditState(Workspace* w)
{
    WsEditState& e = w->view->editState;
    // The new value is complete before it is assigned, so the mirror axis is read while still
    // intact. The initialiser goes by position and must follow the field order of WsEditState.
    e = WsEditState{0, 0, 0, 0, 0.0, 0, e.mirrorAxis, {0, 0, 0, 0}};
}

void startOutlineDrag(Workspace* w)
{
    // When no extents can be found, no drag box is started.
    Box box{};
    if (Sel_ListExtents(w, Sel_CurrentList(w), &box))
        Cur_DragBoxOn(w, box);
}

void stopOutlineDrag(Workspace* w) { Cur_DragBoxOff(w); }

bool outlineDragOn(Workspace* w) { return Cur_IsDragBox(w) != 0; }

} // namespace edit_cmd
