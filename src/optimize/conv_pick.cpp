// The shared picking of the polygon conversion commands.
#include "optimize/conv_pick.h"

#include "core/ws_blocks.h"
#include "display/disp_sel.h"
#include "edit/select/edit_select.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "model/workspace.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/snap_obj.h"

namespace {

// Carries a pick command from start to finish through the workspace's command step and the
// caller's ConvPick. Begin must run first, since it stores the snap state that Finish puts back;
// Resume then picks the step from the group mode, and the window functions move between steps 2
// and 3.
constexpr int32_t kTbFilter = 1128;
constexpr int32_t kTbSelectAll = 1153;
constexpr int kRubberBox = 2;

} // namespace

bool ConvPick_GroupMode(const Workspace* w) { return (w->view->cursorMode & kEditModeGroup) != 0; }
bool ConvPick_MultipleMode(const Workspace* w) { return (w->view->cursorMode & kEditModeMultiple) != 0; }

bool ConvPick_Begin(Workspace* w, ConvPick* p)
{
    p->filter = Edit_BeginPicking(w, p->filter, &p->savedSnap);
    // Neither 0 nor 1, so the first Resume always sees a change and sets the step.
    p->groupBit = -1;
    w->command->step = 0;
    return p->filter != nullptr;
}

void ConvPick_Resume(Workspace* w, ConvPick* p, bool filterButton)
{
    Snap_Enable(w, 1);
    const EditToolBarEntry withFilter[] = {
        {kEditTbIndent, 0, 7.0 / 12.0}, {kEditTbControl, kTbFilter, 0}, {kEditTbControl, kTbSelectAll, 0}};
    const EditToolBarEntry plain[] = {{kEditTbIndent, 0, 7.0 / 12.0}, {kEditTbControl, kTbSelectAll, 0}};
    if (filterButton)
        Edit_Services().buildToolBar(w, withFilter, 3);
    else
        Edit_Services().buildToolBar(w, plain, 2);
    const int group = ConvPick_GroupMode(w) ? 1 : 0;
    // With the mode unchanged the step stays as it is, so a resume in step 3 keeps the first
    // corner already taken.
    if (p->groupBit != group) {
        p->groupBit = group;
        w->command->step = group ? 2 : 0;
    }
}

bool ConvPick_WindowPoint(Workspace* w, int32_t x, int32_t y, GeomPoint* a, GeomPoint* b)
{
    WsCommandState& c = *w->command;
    if (c.step == 2) {
        c.point1 = WsXY{x, y};
        c.step = 3;
        const GeomPoint first{x, y};
        Cur_SetRubberBand(w, &first, nullptr, kRubberBox);
        return false;
    }
    // Any step other than 2 lands here, so call this only in step 2 or 3. The corners come out in
    // click order, unsorted: clicks at (10, 20) and (5, 40) give a = (10, 20), b = (5, 40).
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    *a = GeomPoint{c.point1.x, c.point1.y};
    *b = GeomPoint{x, y};
    c.step = 2;
    return true;
}

bool ConvPick_WindowBack(Workspace* w)
{
    if (w->command->step != 3)
        return false;
    w->command->step = 2;
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    return true;
}

void ConvPick_Finish(Workspace* w, ConvPick* p)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Filt_Free(w, p->filter);
    // Cleared so the record holds no pointer to the freed filter.
    p->filter = nullptr;
    Snap_Enable(w, p->savedSnap);
    Edit_Services().restoreToolBar(w);
    EditSel_GroupModeOff(w);
    EditSel_MultipleModeOff(w);
    w->command->done = 1;
}

uint8_t ConvPick_DropSelectionOp(Workspace* w, const CmdOpCall&)
{
    // Drawn before the clearing, while the list still holds the items to unhighlight.
    Disp_DrawSelList(w, Sel_CurrentList(w), 0);
    EditSel_ClearCurrent(w, 1);
    return 1;
}
