// The picking modes' common run (choosing a mode, leaving it, the prompts) and the scan-area and
// registration-pin modes.
#include "aoi/aoi_pick.h"

#include <new>
#include <string>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_frames.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_text.h"
#include "aoi/aoi_zones.h"
#include "aoi/internal/aoi_pick_impl.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "model/geom_box.h"
#include "platform/ui/ui_msgbox.h"

// Drives a picking mode from its choice to its exit. AoiPick_Choose copies the edited set-up's
// shapes and pin into the flow, the command events change only these copies, and Back asks the
// user before they replace the originals. Undo and redo in mode 1 move whole shapes between the
// working list and removedShapes, so each shape has one owner at a time. Lists that only refer to
// shapes are detached, while owning lists are cleared.
AoiPick::~AoiPick()
{
    AoiList_Clear(&removedShapes);
    AoiList_Clear(&removedZones);
    AoiList_Detach(&undo);
    AoiList_Detach(&redo);
    delete sr;
}

namespace {

constexpr int kModule = 630;
constexpr int kModuleOutput = 631; // the step-and-repeat modes' prompts

AoiShape* newShape(AoiCtx* ctx, const Box& box, int32_t number)
{
    AoiShape* s = new (std::nothrow) AoiShape;
    if (!s)
        return nullptr;
    s->box = box;
    s->number = number;
    s->minLine = s->minSpace = 10;
    // The origin and the frames are derived from the box and the set-up being edited, so the box
    // must be stored first.
    AoiShape_SetOrigin(AoiPick_Target(ctx), s, box.xmin, box.ymax, box.xmax, box.ymin);
    if (!AoiShape_TileFrames(ctx->machine, AoiPick_Target(ctx), s))
        AoiPick_Box(21, 0);
    return s;
}

bool touchesAShape(const AoiList<AoiShape>* list, const Box& box)
{
    for (AoiNode<AoiShape>* n = list->head; n; n = n->next)
        if (Geom_BoxesOverlap(box, n->data->box))
            return true;
    return false;
}

void addScanShape(AoiFlow* f, const Box& box)
{
    AoiCtx* ctx = &f->ctx;
    // The overlap test comes before anything is allocated, so a refused rectangle leaves the list
    // and the undo count as they were.
    if (touchesAShape(&ctx->shapes, box)) {
        AoiPick_Box(17, 18);
        return;
    }
    AoiShape* s = newShape(ctx, box, ctx->shapes.count + 1);
    // A shape the list did not take still belongs to this function; when newShape returned null,
    // the delete does nothing.
    if (!s || !AoiList_Push(&ctx->shapes, s)) {
        delete s;
        AoiPick_Box(21, 0);
        return;
    }
    if (ctx->shapes.count == 1)
        AoiShape_AlignFirst(&ctx->shapes);
    f->pick.undoCount++;
    f->zonesChanged = 1;
}

void alignAt(AoiFlow* f, int32_t x, int32_t y)
{
    for (AoiNode<AoiShape>* n = f->ctx.shapes.head; n; n = n->next)
        if (Geom_PointInBox(x, y, n->data->box)) {
            // Clearing waits until a shape is hit, so a click outside all shapes keeps the earlier
            // alignment choice.
            AoiShape_ClearAlign(&f->ctx.shapes);
            const AoiFrame* frame = AoiShape_FrameAtPoint(n->data, x, y);
            // A point in the shape but in none of its frames falls back to column 0, row 0.
            n->data->alignColumn = frame ? frame->column : 0;
            n->data->alignRow = frame ? frame->row : 0;
            f->zonesChanged = 1;
            return;
        }
}

void deleteShapesAt(AoiFlow* f, int32_t x, int32_t y)
{
    AoiList<AoiShape>* list = &f->ctx.shapes;
    for (AoiNode<AoiShape>* n = list->head; n;) {
        // The successor is read first because the node may leave this list below.
        AoiNode<AoiShape>* next = n->next;
        if (Geom_PointInBox(x, y, n->data->box)) {
            AoiList_Append(&f->pick.removedShapes, AoiList_Unlink(list, n));
            // Each shape counts as its own undo step: a click that removes two shapes needs two
            // undos to bring both back.
            f->pick.undoCount++;
            f->zonesChanged = 1;
        }
        n = next;
    }
    // The removal can leave a gap in the numbers or take away the shape that held the alignment,
    // so both are set up again.
    AoiPick_Renumber(list);
    AoiShape_AlignFirst(list);
}

// Undo and redo of mode 1: moves between the working and the removed shapes.
void scanHistory(AoiFlow* f, int32_t request)
{
    AoiPick& p = f->pick;
    AoiList<AoiShape>* shapes = &f->ctx.shapes;
    const bool undo = request == kAoiHistoryUndo;
    if (p.action == kAoiActionAlign || (undo ? p.undoCount : p.redoCount) == 0)
        return;
    // Undoing an add and redoing a delete both take a shape away; undoing a delete and redoing an
    // add both bring one back. For example, undo with action delete compares true with false, so
    // the shape returns to the working list.
    const bool toRemoved = undo == (p.action == kAoiActionAdd);
    if (toRemoved) {
        // Both lists are used from the tail, so the last shape moved is the first to come back.
        AoiList_MoveTail(shapes, &p.removedShapes);
        AoiShape_AlignFirst(shapes);
    } else {
        AoiList_MoveTail(&p.removedShapes, shapes);
        if (p.action == kAoiActionDelete)
            AoiShape_KeepLastAlign(shapes);
    }
    (undo ? p.undoCount : p.redoCount)--;
    (undo ? p.redoCount : p.undoCount)++;
    AoiPick_Renumber(shapes);
}

void scanResume(AoiFlow* f, Workspace* w)
{
    AoiPick& p = f->pick;
    // p.action still holds the action being left. Leaving add or delete drops its history, because
    // the removed shapes and counts only make sense for the action that produced them; leaving
    // align has no history of its own to drop.
    if (f->action != p.action) {
        if (p.action != kAoiActionAlign) {
            AoiList_Clear(&p.removedShapes);
            p.undoCount = p.redoCount = 0;
        }
        p.action = f->action;
        // Forgets a first corner already picked, so the next rectangle starts afresh.
        if (w->command)
            w->command->step = 0;
    }
    if (f->history == kAoiHistoryUndo || f->history == kAoiHistoryRedo)
        scanHistory(f, f->history);
    // The request is used up here; left set, it would be carried out again at the next resume.
    f->history = 0;
}

void scanPoint(AoiFlow* f, Workspace* w, int32_t x, int32_t y)
{
    if (f->pick.action == kAoiActionAlign)
        alignAt(f, x, y);
    else if (f->pick.action == kAoiActionDelete)
        deleteShapesAt(f, x, y);
    else if (Box box {}; AoiPick_Rectangle(w, x, y, &box))
        addScanShape(f, box);
}

} // namespace

AoiLayerSetup* AoiPick_Target(AoiCtx* ctx) { return ctx->work; }

void AoiPick_Box(int text, int caption)
{
    // The text is held in a string of its own while the caption is looked up by a second call;
    // caption 0 gives an empty title.
    const std::string t = Msg_GetText(kModule, text);
    Ui_SystemMessageBox(nullptr, t.c_str(), caption ? Msg_GetText(kModule, caption) : "", kMbOk | kMbTaskModal);
}

void AoiPick_Renumber(AoiList<AoiShape>* list)
{
    // Numbers run from 1 in list order, and each frame repeats its shape's number. When the second
    // of three shapes goes, the third becomes 2 and its frames must follow.
    int32_t number = 0;
    for (AoiNode<AoiShape>* n = list->head; n; n = n->next) {
        n->data->number = ++number;
        for (AoiNode<AoiFrame>* fr = n->data->frames.head; fr; fr = fr->next)
            fr->data->shape = number;
    }
}

bool AoiPick_Rectangle(Workspace* w, int32_t x, int32_t y, Box* out)
{
    WsCommandState* c = w->command;
    if (!c)
        return false;
    // Two calls make one rectangle: the first stores a corner and returns false, the second fills
    // out and returns true. The step returns to 0, so a third click begins a new rectangle.
    if (c->step == 0) {
        c->point1 = c->point2 = WsXY {x, y};
        c->step = 1;
        return false;
    }
    c->point2 = WsXY {x, y};
    c->step = 0;
    *out = AoiBox_FromCorners(c->point1.x, c->point1.y, x, y);
    return true;
}

void AoiPick_Leave(Workspace* w, AoiFlow* f, bool back)
{
    Aoi_Services().grayMenus(w, 0);
    Aoi_Services().rebuildToolbar(w);
    if (w->command)
        w->command->step = 0;
    // The removed shapes and zones are owned here and are deleted; undo and redo only refer to
    // shapes, so just their entries go. The working shapes stay, since the Back handlers still
    // need them after this call.
    AoiList_Clear(&f->pick.removedShapes);
    AoiList_Clear(&f->pick.removedZones);
    AoiList_Detach(&f->pick.undo);
    AoiList_Detach(&f->pick.redo);
    f->pick.undoCount = f->pick.redoCount = 0;
    f->mode = 0;
    if (!back)
        return;
    AoiFlow_SetState(w, kAoiStateDialogs);
    AoiFlow_SetPending(w, 2);
}

bool AoiPick_Agreed(Workspace* w) { return Ui_AskOkCancel(w, Msg_GetText(kModule, 14), Msg_GetText(kModule, 15)) == kUiOk; }

bool AoiPick_WriteBack(AoiCtx* ctx)
{
    AoiLayerSetup* target = AoiPick_Target(ctx);
    if (!target)
        return false;
    // The copy is completed before the target is touched, so running out of memory leaves the
    // edited set-up with its old shapes.
    AoiList<AoiShape> copy;
    if (!AoiList_CopyInto(&copy, &ctx->shapes, [](const AoiShape& s) { return AoiShape_Clone(s); })) {
        AoiList_Clear(&copy);
        AoiPick_Box(21, 0);
        return false;
    }
    AoiList_Clear(&target->shapes);
    // The assignment hands the copied nodes to the target, so the local list must not be cleared
    // afterwards.
    target->shapes = copy;
    return true;
}

bool AoiPick_Choose(Workspace* w, int32_t mode)
{
    AoiFlow* f = AoiFlow_Of(w);
    AoiCtx* ctx = f ? &f->ctx : nullptr;
    if (!ctx || !AoiPick_Target(ctx))
        return false;
    // Shapes may remain from an earlier mode, as End does not clear them.
    AoiList_Clear(&ctx->shapes);
    if (!AoiList_CopyInto(&ctx->shapes, &AoiPick_Target(ctx)->shapes, [](const AoiShape& s) { return AoiShape_Clone(s); })) {
        AoiList_Clear(&ctx->shapes);
        return false;
    }
    f->pick.pin = AoiPick_Target(ctx)->pin;
    AoiFlow_SetState(w, kAoiStateInteractive);
    AoiFlow_SetMode(w, mode);
    return true;
}

void AoiPick_ScanEvent(Workspace* w, int32_t event, int32_t x, int32_t y)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f)
        return;
    switch (event) {
    case kCmdEventStart:
        Aoi_Services().grayMenus(w, 1);
        if (w->command)
            w->command->step = 0;
        f->action = f->pick.action = kAoiActionAdd;
        f->history = 0;
        f->pick.undoCount = f->pick.redoCount = 0;
        f->zonesChanged = 0;
        break;
    case kCmdEventPoint: scanPoint(f, w, x, y); break;
    case kCmdEventResume: scanResume(f, w); break;
    case kCmdEventEnd: AoiPick_Leave(w, f, false); break;
    case kCmdEventBack:
        AoiPick_Leave(w, f, true);
        // The tests run left to right: without a change or with no shape left, the user is not
        // asked. Deleting every scan area therefore keeps the set-up's old ones. The area is
        // marked as defined only after the copy succeeded.
        if (f->zonesChanged && f->ctx.shapes.count && AoiPick_Agreed(w) && AoiPick_WriteBack(&f->ctx))
            AoiPick_Target(&f->ctx)->scanAreaDefined = 1;
        f->zonesChanged = 0;
        AoiList_Clear(&f->ctx.shapes);
        break;
    default: break;
    }
}

void AoiPick_PinEvent(Workspace* w, int32_t event, int32_t x, int32_t y)
{
    AoiFlow* f = AoiFlow_Of(w);
    GeomPoint at {x, y};
    if (!f)
        return;
    if (event == kCmdEventStart) {
        Aoi_Services().grayMenus(w, 1);
        f->zonesChanged = 0;
    } else if (event == kCmdEventPoint) {
        // A failed pick leaves the pin and the changed flag alone, so the user can simply click
        // again.
        if (!Aoi_Services().pickAt(w, x, y, 1, &at)) {
            AoiPick_Box(27, 28);
            return;
        }
        f->zonesChanged = 1;
        f->pick.pin.x = at.x;
        f->pick.pin.y = at.y;
    } else if (event == kCmdEventEnd || event == kCmdEventBack) {
        AoiPick_Leave(w, f, event == kCmdEventBack);
        if (event == kCmdEventBack && f->zonesChanged && AoiPick_Agreed(w)) {
            // The pin was kept in f->pick until now, so declining leaves the set-up's pin
            // unchanged.
            AoiPick_Target(&f->ctx)->pin.x = f->pick.pin.x;
            AoiPick_Target(&f->ctx)->pin.y = f->pick.pin.y;
        }
        f->zonesChanged = 0;
        AoiList_Clear(&f->ctx.shapes);
    }
}

const char* AoiPick_Prompt(Workspace* w)
{
    AoiFlow* f = AoiFlow_Of(w);
    const int32_t step = w && w->command ? w->command->step : 0;
    if (!f)
        return "";
    switch (f->mode) {
    case 1:
        return Msg_GetText(kModule, f->pick.action == kAoiActionDelete ? 1 : f->pick.action == kAoiActionAlign ? 26 : step ? 3 : 2);
    case 2:
        return f->pick.action == kAoiActionAlign ? "" : Msg_GetText(kModule, f->pick.action == kAoiActionDelete ? 4 : step ? 6 : 5);
    case 3: return Msg_GetText(kModule, 7);
    case 6: return Msg_GetText(kModule, 30);
    // Both step-and-repeat modes share the prompts: steps 0, 1 and 2 show texts 2, 3 and 4, and
    // later steps show 5.
    case 4:
    case 5: return Msg_GetText(kModuleOutput, step == 0 ? 2 : step == 1 ? 3 : step == 2 ? 4 : 5);
    default: return "";
    }
}
