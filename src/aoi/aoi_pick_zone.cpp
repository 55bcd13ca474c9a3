// The exclusion-zone modes: single zones with undo and redo (mode 2), and the zones around one
// rectangle of the master or an image of the step-and-repeat set-up (mode 6).
#include <cstdint>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_pick.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_zones.h"
#include "aoi/internal/aoi_pick_impl.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "model/geom_box.h"
#include "model/steprpt.h"

namespace {

const AoiSrSetup* srOf(AoiFlow* f) { return f->ctx.job ? f->ctx.job->sr : nullptr; }

// Whether a zone of this box is copied into (and its copies kept with) the slave images.
bool copiesFollow(AoiFlow* f, const Box& box)
{
    const AoiSrSetup* sr = srOf(f);
    return sr && f->pick.srPresent && f->pick.srSwitch && Geom_BoxContains(sr->master, box);
}

// The removed zones belong to their list and are cleared with it; undo and redo only point at
// shapes held by ctx.shapes, so they are detached instead.
void emptyHistory(AoiPick& p)
{
    AoiList_Clear(&p.removedZones);
    AoiList_Detach(&p.undo);
    AoiList_Detach(&p.redo);
    p.undoCount = p.redoCount = 0;
}

void addZone(AoiFlow* f, const Box& box)
{
    // The box must lie inside one shape, which then holds the zone and is what the undo list
    // remembers; the zone needs no entry of its own, being the shape's last.
    AoiShape* s = AoiShape_Containing(&f->ctx.shapes, box);
    if (!s) {
        AoiPick_Box(19, 23);
        return;
    }
    if (copiesFollow(f, box))
        AoiSr_AddSrZones(srOf(f), box, &f->ctx.shapes);
    if (!AoiZone_Add(&s->zones, box) || !AoiList_Push(&f->pick.undo, s)) {
        AoiPick_Box(21, 0);
        return;
    }
    f->pick.undoCount++;
    f->zonesChanged = 1;
}

bool deleteIn(AoiFlow* f, AoiShape* s, int32_t x, int32_t y)
{
    // Takes out the first zone under the point that is not a copy. A copy (srFlag) only raises the
    // message and the search goes on, since an ordinary zone may lie at the same point.
    for (AoiNode<AoiExclZone>* z = s->zones.head; z; z = z->next) {
        if (!Geom_PointInBox(x, y, z->data->box))
            continue;
        if (z->data->srFlag) {
            AoiPick_Box(24, 25);
            continue;
        }
        const AoiSrSetup* sr = srOf(f);
        if (sr && Geom_BoxContains(sr->master, z->data->box))
            AoiSr_RemoveSrZones(sr, z->data->box, &f->ctx.shapes);
        // The zone is moved, not deleted, so that undo can bring it back. Its place at the tail of
        // the removed list matches its shape's place at the tail of undo.
        AoiList_Append(&f->pick.removedZones, AoiList_Unlink(&s->zones, z));
        if (!AoiList_Push(&f->pick.undo, s))
            AoiPick_Box(21, 0);
        f->pick.undoCount++;
        f->zonesChanged = 1;
        return true;
    }
    return false;
}

void deleteZoneAt(AoiFlow* f, int32_t x, int32_t y)
{
    for (AoiNode<AoiShape>* n = f->ctx.shapes.head; n; n = n->next)
        if (Geom_PointInBox(x, y, n->data->box) && AoiZone_AtPoint(&n->data->zones, x, y))
            if (deleteIn(f, n->data, x, y))
                return;
}

// The shape's last zone to the removed list (its copies with it), or the last removed zone back.
void zoneOut(AoiFlow* f, AoiShape* s)
{
    if (!s->zones.tail)
        return;
    if (copiesFollow(f, s->zones.tail->data->box))
        AoiSr_RemoveSrZones(srOf(f), s->zones.tail->data->box, &f->ctx.shapes);
    AoiList_MoveTail(&s->zones, &f->pick.removedZones);
}

void zoneIn(AoiFlow* f, AoiShape* s)
{
    if (!f->pick.removedZones.tail)
        return;
    if (copiesFollow(f, f->pick.removedZones.tail->data->box))
        AoiSr_AddSrZones(srOf(f), f->pick.removedZones.tail->data->box, &f->ctx.shapes);
    AoiList_MoveTail(&f->pick.removedZones, &s->zones);
}

void zoneHistory(AoiFlow* f, int32_t request)
{
    AoiPick& p = f->pick;
    const bool undo = request == kAoiHistoryUndo;
    AoiList<AoiShape>* from = undo ? &p.undo : &p.redo;
    if ((undo ? p.undoCount : p.redoCount) == 0 || !from->tail)
        return;
    AoiShape* s = from->tail->data;
    // Undoing an add and redoing a delete both take the shape's last zone away; the other two
    // cases bring the last removed zone back. A restored zone goes to the tail: deleting Z1 from
    // Z1, Z2 and undoing gives Z2, Z1, so a redo takes out Z1 again.
    if (undo == (p.action == kAoiActionAdd))
        zoneOut(f, s);
    else
        zoneIn(f, s);
    AoiList_MoveTail(from, undo ? &p.redo : &p.undo);
    (undo ? p.undoCount : p.redoCount)--;
    (undo ? p.redoCount : p.undoCount)++;
}

void zoneResume(AoiFlow* f, Workspace* w)
{
    AoiPick& p = f->pick;
    // The history is read in the sense of a single action, so a change between add and delete
    // drops it, along with a rectangle begun but not finished. Align leaves p.action as it was and
    // the history survives.
    if (f->action != p.action && f->action != kAoiActionAlign) {
        p.action = f->action;
        emptyHistory(p);
        if (w->command)
            w->command->step = 0;
    }
    if (f->history == kAoiHistoryUndo || f->history == kAoiHistoryRedo)
        zoneHistory(f, f->history);
    // A request counts once; left standing, the next resume would repeat it.
    f->history = 0;
}

void startZones(Workspace* w, AoiFlow* f)
{
    Aoi_Services().grayMenus(w, 1);
    if (w->command)
        w->command->step = 0;
    f->pick.srSwitch = 1;
    f->pick.srPresent = StepRpt_CountUsed(w) || AoiSr_IsDefined(srOf(f)) ? 1 : 0;
    f->zonesChanged = 0;
    f->pick.showSr = 1;
    f->action = f->pick.action = kAoiActionAdd;
    f->history = 0;
    emptyHistory(f->pick);
}

void leaveZones(Workspace* w, AoiFlow* f, bool back)
{
    AoiPick_Leave(w, f, back);
    // Only going back offers the changes for writing, and this has to come before the shapes are
    // cleared below. A plain end keeps both the shapes and the changed flag.
    if (back && f->zonesChanged && AoiPick_Agreed(w))
        AoiPick_WriteBack(&f->ctx);
    if (back) {
        f->zonesChanged = 0;
        AoiList_Clear(&f->ctx.shapes);
    }
}

// Mode 6, the second corner: the strips of the master or image box around the rectangle.
void surround(AoiFlow* f, const Box& rect)
{
    AoiShape* s = AoiShape_Containing(&f->ctx.shapes, rect);
    Box outer {};
    if (!s) {
        AoiPick_Box(37, 38);
        return;
    }
    if (AoiSr_BoxHolding(srOf(f), rect, &outer) != 0) {
        AoiPick_Box(39, 40);
        return;
    }
    AoiList<AoiExclZone> strips;
    if (!AoiPick_ZonesAround(outer, rect, &strips))
        AoiPick_Box(21, 0);
    for (AoiNode<AoiExclZone>* z = strips.head; z; z = z->next)
        if (copiesFollow(f, z->data->box))
            AoiSr_AddSrZones(srOf(f), z->data->box, &f->ctx.shapes);
    AoiList_Concat(&s->zones, &strips);
    f->zonesChanged = 1;
}

void srZonePoint(Workspace* w, AoiFlow* f, int32_t x, int32_t y)
{
    WsCommandState* c = w->command;
    Box at {};
    if (!c)
        return;
    // Step 2 means that the zones are placed, so further points are refused until the mode starts
    // again.
    if (c->step == 2) {
        AoiPick_Box(33, 34);
    } else if (c->step == 0) {
        bool inShape = false;
        for (AoiNode<AoiShape>* n = f->ctx.shapes.head; n && !inShape; n = n->next)
            inShape = Geom_PointInBox(x, y, n->data->box) != 0;
        if (!inShape)
            AoiPick_Box(37, 38);
        else if (AoiSr_BoxAtPoint(srOf(f), x, y, &at) != 0)
            AoiPick_Box(39, 40);
        else
            AoiPick_Rectangle(w, x, y, &at);
    } else if (Box rect {}; AoiPick_Rectangle(w, x, y, &rect)) {
        surround(f, rect);
        // zonesChanged is still 0 if surround refused the rectangle, and step 0 then lets the user
        // begin again.
        c->step = f->zonesChanged ? 2 : 0;
    }
}

} // namespace

bool AoiPick_ZonesAround(const Box& outer, const Box& rect, AoiList<AoiExclZone>* out)
{
    bool ok = true;
    // The add stands before && ok so that a failure does not stop the later strips.
    const auto add = [&](bool wanted, const Box& b) {
        if (wanted)
            ok = AoiZone_Add(out, b) && ok;
    };
    add(rect.ymin > outer.ymin, Box {outer.xmin, rect.ymin, outer.xmax, outer.ymin});
    add(rect.ymax < outer.ymax, Box {outer.xmin, outer.ymax, outer.xmax, rect.ymax});
    add(rect.xmin > outer.xmin, Box {outer.xmin, rect.ymax, rect.xmin, rect.ymin});
    add(rect.xmax < outer.xmax, Box {rect.xmax, rect.ymax, outer.xmax, rect.ymin});
    return ok;
}

void AoiPick_ZoneEvent(Workspace* w, int32_t event, int32_t x, int32_t y)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f)
        return;
    switch (event) {
    case kCmdEventStart: startZones(w, f); break;
    case kCmdEventPoint:
        // Deleting takes one click; adding waits until AoiPick_Rectangle reports a finished
        // rectangle.
        if (f->pick.action == kAoiActionDelete)
            deleteZoneAt(f, x, y);
        else if (Box box {}; f->pick.action == kAoiActionAdd && AoiPick_Rectangle(w, x, y, &box))
            addZone(f, box);
        break;
    case kCmdEventResume: zoneResume(f, w); break;
    case kCmdEventEnd:
    case kCmdEventBack: leaveZones(w, f, event == kCmdEventBack); break;
    default: break;
    }
}

void AoiPick_SrZoneEvent(Workspace* w, int32_t event, int32_t x, int32_t y)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f)
        return;
    // Resume is not handled here, so this mode has no undo or redo.
    if (event == kCmdEventStart)
        startZones(w, f);
    else if (event == kCmdEventPoint)
        srZonePoint(w, f, x, y);
    else if (event == kCmdEventEnd || event == kCmdEventBack)
        leaveZones(w, f, event == kCmdEventBack);
}

void AoiPick_ShowSr(Workspace* w, int32_t on)
{
    if (AoiFlow* f = AoiFlow_Of(w))
        f->pick.showSr = on ? 1 : 0;
}

void AoiPick_SetSrSwitch(Workspace* w, int32_t value)
{
    if (AoiFlow* f = AoiFlow_Of(w))
        f->pick.srSwitch = value ? 1 : 0;
}
