// The step-and-repeat modes: the master rectangle, its reference point and the reference points
// of the images picked on the design; with pattern automation two images and "Matrix" for the rest.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "aoi/aoi_flow.h"
#include "aoi/aoi_pick.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_text.h"
#include "aoi/aoi_zones.h"
#include "aoi/internal/aoi_pick_impl.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "model/geom_box.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

// Builds a step-and-repeat set-up in a private copy, f->pick.sr, and puts it into the job only
// when the user leaves with Back and agrees. The command's step leads through the clicks: 0 and 1
// take the master's corners, 2 its reference point, 3 and 4 the images. Mode 4 takes two images
// and lets AoiSr_AutoImages fill the grid, while mode 5 places and turns images one by one. The
// counters in AoiPick record what this run added, for undo.
constexpr int kModule = 631;
constexpr int kGeomModule = 667;

// The message text has the number just below its caption: caption 34 goes with text 33.
void srBox(int module, int caption)
{
    const std::string c = Msg_GetText(module, caption);
    Ui_SystemMessageBox(nullptr, Msg_GetText(module, caption - 1), c.c_str(), kMbOk | kMbTaskModal);
}

bool copySr(AoiSrSetup* dst, const AoiSrSetup& src)
{
    AoiList_Clear(&dst->images);
    dst->master = src.master;
    dst->masterRef = src.masterRef;
    dst->matrix = src.matrix;
    // A false result means the images could not all be copied; the master, its reference and the
    // matrix are already in dst by then.
    return AoiList_CopyInto(&dst->images, &src.images, [](const AoiSrImage& i) { return new (std::nothrow) AoiSrImage(i); });
}

void resetSr(AoiSrSetup* sr)
{
    AoiList_Clear(&sr->images);
    sr->master = Box {};
    sr->masterRef = GeomPoint {};
    sr->matrix = AoiSrMatrix {};
}

bool masterDefined(const AoiSrSetup* sr)
{
    // A box alone is not enough: the reference point must lie in it, so a set-up stopped between
    // the two picks counts as undefined.
    return Geom_BoxHasArea(sr->master) && Geom_BoxHolds(sr->master, sr->masterRef);
}

// The caller must have made sure that w->command exists; AoiPick_SrEvent and running() both test
// it.
int32_t& step(Workspace* w) { return w->command->step; }

void start(Workspace* w, AoiFlow* f)
{
    AoiPick& p = f->pick;
    Aoi_Services().grayMenus(w, 1);
    delete p.sr;
    p.sr = new (std::nothrow) AoiSrSetup;
    if (!p.sr || (f->ctx.job && f->ctx.job->sr && !copySr(p.sr, *f->ctx.job->sr)))
        AoiPick_Box(21, 0);
    // Mode 4 starts without the stored images, because the grid is worked out from exactly two
    // fresh ones.
    if (p.sr && f->mode == 4)
        AoiList_Clear(&p.sr->images);
    p.srModified = 0;
    // With a usable master from the job, picking goes straight on to the images.
    step(w) = p.sr && masterDefined(p.sr) ? 3 : 0;
    // Zero counters keep undo from reaching back into what the job already held.
    p.imagesAdded = p.refSet = p.masterSet = 0;
}

void finish(Workspace* w, AoiFlow* f, bool back)
{
    AoiPick& p = f->pick;
    Aoi_Services().grayMenus(w, 0);
    if (back) {
        AoiFlow_SetState(w, kAoiStateDialogs);
        AoiFlow_SetPending(w, 1);
        if (p.srModified && p.sr && f->ctx.job && f->ctx.job->sr &&
            Ui_AskOkCancel(w, Msg_GetText(kModule, 9), Msg_GetText(kModule, 10)) == kUiOk) {
            // A master without a valid reference point is dropped together with its images, so the
            // job receives an empty set-up instead of half of one.
            if (!masterDefined(p.sr))
                resetSr(p.sr);
            resetSr(f->ctx.job->sr);
            copySr(f->ctx.job->sr, *p.sr);
        }
        p.srModified = 0;
    }
    p.imagesAdded = p.refSet = p.masterSet = 0;
    delete p.sr;
    p.sr = nullptr;
    f->mode = 0;
}

void addImage(Workspace* w, AoiFlow* f, bool found, int32_t x, int32_t y)
{
    AoiPick& p = f->pick;
    if (!found) {
        srBox(kModule, 34);
    } else if (step(w) == 4 && f->mode == 4 && p.sr->images.count >= 2) {
        srBox(kModule, 30);
    } else if (AoiSr_ImageFits(w, p.sr, x, y, 0.0, 0)) {
        step(w) = 4;
        if (AoiSr_AddImage(p.sr, x, y, 0.0))
            p.imagesAdded++;
    }
}

void point(Workspace* w, AoiFlow* f, int32_t x, int32_t y)
{
    AoiPick& p = f->pick;
    WsCommandState* c = w->command;
    p.srModified = 1;
    GeomPoint at {x, y};
    // The click is the starting value of the picked position, and x and y are then reloaded from
    // it. The two corners are accepted even when nothing is found; the reference point and the
    // images are not.
    const bool found = Aoi_Services().pickAt(w, x, y, 0, &at) != 0;
    x = at.x;
    y = at.y;
    if (c->step == 0) {
        c->point1 = c->point2 = WsXY {x, y};
        c->step = 1;
    } else if (c->step == 1) {
        c->point2 = WsXY {x, y};
        c->step = 2;
        p.sr->master = AoiBox_FromCorners(c->point1.x, c->point1.y, x, y);
        p.masterSet = 1;
    } else if (c->step == 2) {
        // On failure the step stays at 2, so the next click tries the reference point again.
        if (found && Geom_PointInBox(x, y, p.sr->master)) {
            p.sr->masterRef = GeomPoint {x, y};
            c->step = 3;
            p.refSet = 1;
        } else {
            srBox(kModule, found ? 28 : 34);
        }
    } else {
        addImage(w, f, found, x, y);
    }
}

AoiFlow* running(Workspace* w, int32_t mode1, int32_t mode2)
{
    AoiFlow* f = AoiFlow_Of(w);
    // The command is tested here too, so callers may use step() once they hold a flow.
    const bool ok = f && f->pick.sr && w->command && AoiFlow_State(w) == kAoiStateInteractive &&
                    (f->mode == mode1 || f->mode == mode2);
    return ok ? f : nullptr;
}

// The number of grid positions along one axis inside [lo, hi], less the last when the master
// moved there reaches out.
int32_t positions(int64_t ref, int64_t stepLength, int dir, int64_t lo, int64_t hi, int64_t mlo, int64_t mhi)
{
    // A step of zero would never leave the range; no extra position is reported instead.
    if (stepLength <= 0)
        return 0;
    // The count includes the reference itself, which the return value takes off again. With
    // reference 100, step 200, upward in 0 to 1000, five positions fit, up to 900. A master from
    // 50 to 250 moved there would end at 1050, so four remain and the result is 3. A reference
    // outside the range gives -1.
    int32_t n = 0;
    while (n < 100000 && ref + n * stepLength * dir >= lo && ref + n * stepLength * dir <= hi)
        n++;
    const int64_t shift = (n - 1) * stepLength * dir;
    if (n > 0 && (mlo + shift < lo || mhi + shift > hi))
        n--;
    return n - 1;
}

} // namespace

bool AoiSr_ImageFits(Workspace* w, AoiSrSetup* sr, int32_t x, int32_t y, double angle, int quiet)
{
    if (!sr || !masterDefined(sr))
        return false;
    AoiSrImage candidate {x, y, angle};
    GeomPoint at {};
    // Both points must pick something: the master's own reference and the same spot in the
    // candidate image.
    const bool picks = Aoi_Services().pickAt(w, sr->masterRef.x, sr->masterRef.y, 0, &at) &&
                       Aoi_Services().pickAt(w, x, y, 0, &at);
    return picks && !AoiSr_ImageOverlaps(sr, &candidate, quiet) && !AoiSr_ImageHitsMaster(sr, &candidate, quiet);
}

void AoiSr_AutoImages(Workspace* w, AoiSrSetup* sr)
{
    if (!sr || sr->images.count != 2) {
        srBox(kGeomModule, 8);
        return;
    }
    const AoiSrImage a = *sr->images.head->data, b = *sr->images.tail->data;
    const int64_t rx = sr->masterRef.x, ry = sr->masterRef.y;
    // The image farther from the reference in x sets the column step, the other the row step, so
    // they may be picked in either order. With the reference at 0,0 and images at 500,0 and 0,300,
    // the steps are 500 and 300.
    const bool bIsX = std::llabs(b.x - rx) >= std::llabs(a.x - rx);
    const AoiSrImage& xi = bIsX ? b : a;
    const AoiSrImage& yi = bIsX ? a : b;
    const int64_t xs = std::llabs(rx - xi.x), ys = std::llabs(ry - yi.y);
    Box e {};
    Ext_OfDesign(w, &e);
    const Box& m = sr->master;
    // The grid grows towards the side with more room, and upwards in the coordinate on a tie. A
    // master from 50 to 250 in a design from 0 to 1000 has 750 free above and 50 below, so the
    // direction is 1.
    const int dx = std::llabs(int64_t {e.xmax} - m.xmax) < std::llabs(int64_t {e.xmin} - m.xmin) ? -1 : 1;
    const int dy = std::llabs(int64_t {e.ymax} - m.ymax) < std::llabs(int64_t {e.ymin} - m.ymin) ? -1 : 1;
    const int32_t columns = positions(rx, xs, dx, e.xmin, e.xmax, m.xmin, m.xmax);
    const int32_t rows = positions(ry, ys, dy, e.ymin, e.ymax, m.ymin, m.ymax);
    if (columns < 1)
        return;
    int failures = 0;
    for (int32_t j = 0; j <= columns; j++)
        for (int32_t i = 0; i <= rows; i++) {
            // Leaves out the master at 0,0 and its two direct neighbours, the places of the picked
            // images.
            if (i + j <= 1)
                continue;
            const int64_t cx = rx + j * xs * dx, cy = ry + i * ys * dy;
            const auto px = static_cast<int32_t>(cx), py = static_cast<int32_t>(cy);
            if (AoiSr_ImageFits(w, sr, px, py, 0.0, 1))
                AoiSr_AddImage(sr, px, py, 0.0);
            else
                failures++;
        }
    // The fit tests ran quietly, so one message stands for all the places left out.
    if (failures)
        srBox(kGeomModule, 16);
}

void AoiPick_SrEvent(Workspace* w, int32_t event, int32_t x, int32_t y)
{
    AoiFlow* f = AoiFlow_Of(w);
    if (!f || !w->command)
        return;
    if (event == kCmdEventStart)
        start(w, f);
    else if (event == kCmdEventPoint && f->pick.sr)
        point(w, f, x, y);
    else if (event == kCmdEventEnd || event == kCmdEventBack)
        finish(w, f, event == kCmdEventBack);
}

void AoiPick_SrMatrix(Workspace* w)
{
    if (AoiFlow* f = running(w, 4, 4)) {
        AoiSr_AutoImages(w, f->pick.sr);
        // The grid adds one to the counter however many images it holds.
        f->pick.imagesAdded++;
        f->pick.srModified = 1;
    }
}

void AoiPick_SrRotateLast(Workspace* w)
{
    const double stepAngle = Aoi_Services().turnAngle(w);
    AoiFlow* f = running(w, 5, 5);
    // Step 4 is reached only by placing an image in this run, so an image loaded from the job is
    // not turned before that.
    AoiSrImage* last = f && step(w) == 4 ? AoiSr_LastImage(f->pick.sr) : nullptr;
    if (!last)
        return;
    // fmod keeps the sign of the sum, so negative angles are lifted into 0 to 360: -90 becomes
    // 270, while 450 becomes 90.
    double angle = std::fmod(last->angle + stepAngle, 360.0);
    last->angle = angle < 0 ? angle + 360.0 : angle;
}

void AoiPick_SrEraseAll(Workspace* w)
{
    if (AoiFlow* f = running(w, 4, 5)) {
        f->pick.srModified = 1;
        // Nothing is left to take back, so the undo counters go with the data; the job's own
        // set-up is untouched until finish().
        f->pick.imagesAdded = f->pick.refSet = f->pick.masterSet = 0;
        resetSr(f->pick.sr);
        step(w) = 0;
    }
}

void AoiPick_SrUndo(Workspace* w)
{
    AoiFlow* f = running(w, 4, 5);
    if (!f)
        return;
    AoiPick& p = f->pick;
    // Undo runs against the picking order: images, then the reference point, then the master. The
    // step goes back with the last two, so the next click picks again what was removed.
    if (p.imagesAdded > 0) {
        if (f->mode == 5)
            AoiSr_RemoveLastImage(p.sr);
        else
            AoiSr_UndoImages(p.sr);
        p.imagesAdded--;
    } else if (p.refSet > 0) {
        p.sr->masterRef = GeomPoint {};
        p.refSet--;
        step(w) = 2;
    } else if (p.masterSet > 0) {
        p.sr->master = Box {};
        p.masterSet--;
        step(w) = 0;
    }
}
