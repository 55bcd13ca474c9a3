// Exclusion zones and the step-and-repeat set-up.
#include "aoi/aoi_frames.h"
#include "aoi/aoi_zones.h"

#include <algorithm>

#include "core/msg_catalog.h"
#include "model/geom_box.h"
#include "model/steprpt.h"
#include "model/xf_point.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

constexpr int kGeomModule = 667;

bool degenerate(const Box& b) { return b.xmin == b.xmax || b.ymin == b.ymax; }

void report(int text)
{
    // Each message's caption is the catalogue text right after it, so report(9) takes its caption
    // from text 10.
    const std::string caption = Msg_GetText(kGeomModule, text + 1);
    Ui_SystemMessageBox(nullptr, Msg_GetText(kGeomModule, text), caption.c_str(), kMbOk | kMbTaskModal);
}

// The part of the zone's box the cut takes.
Box intersection(const Box& zone, const Box& cut)
{
    if (Geom_BoxContains(zone, cut))
        return cut;
    if (Geom_BoxContains(cut, zone))
        return zone;
    // For boxes that lie apart this gives an inverted box: x 0 to 10 cut by x 20 to 30 yields xmin
    // 20 and xmax 10. Callers must therefore test the overlap as well.
    return Box{std::max(zone.xmin, cut.xmin), std::min(zone.ymax, cut.ymax), std::min(zone.xmax, cut.xmax),
               std::max(zone.ymin, cut.ymin)};
}

bool addStrip(AoiList<AoiExclZone>* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The corners come in as lower left and upper right, while Box is filled in the order left,
    // top, right, bottom.
    return AoiZone_Add(list, Box{x1, y2, x2, y1}) != nullptr;
}

} // namespace

AoiExclZone* AoiZone_Add(AoiList<AoiExclZone>* list, const Box& box)
{
    AoiExclZone* z = new (std::nothrow) AoiExclZone{box, 0};
    // The list owns the zone once it is pushed; until then a failure has to free it here.
    if (!z || !AoiList_Push(list, z)) {
        delete z;
        return nullptr;
    }
    return z;
}

AoiExclZone* AoiZone_InList(const AoiList<AoiExclZone>* list, const Box& box)
{
    // Where several zones contain the box, the first in list order is returned.
    for (AoiNode<AoiExclZone>* n = list ? list->head : nullptr; n; n = n->next)
        if (Geom_BoxContains(n->data->box, box))
            return n->data;
    return nullptr;
}

AoiExclZone* AoiZone_AtPoint(const AoiList<AoiExclZone>* list, int32_t x, int32_t y)
{
    for (AoiNode<AoiExclZone>* n = list ? list->head : nullptr; n; n = n->next)
        if (Geom_PointInBox(x, y, n->data->box))
            return n->data;
    return nullptr;
}

int AoiZone_Equal(const AoiExclZone* a, const AoiExclZone* b)
{
    return a && b && Geom_BoxesEqual(a->box, b->box) ? 1 : 0;
}

// Replaces each zone the box cuts by up to four strips: below and above the cut over the zone's
// full width, then left and right at the cut's height only, so the strips never overlap. A zone 0
// to 100 both ways, cut by 40 to 60 both ways, leaves two strips of 100 by 40 and two of 40 by 20,
// in area 9600 of 10000. A zone wholly inside the box leaves none.
bool AoiSr_SubtractBox(AoiList<AoiExclZone>* list, const Box& box)
{
    if (!list)
        return false;
    // Strips are gathered apart and joined at the end, so the loop walks only the zones that were
    // there at the start.
    AoiList<AoiExclZone> strips;
    bool ok = true;
    for (AoiNode<AoiExclZone>* n = list->head; n && ok;) {
        // Read before the node may be deleted below.
        AoiNode<AoiExclZone>* next = n->next;
        const Box z = n->data->box;
        const Box i = intersection(z, box);
        // A shared part without width or height takes nothing away, so that zone stays whole.
        if (Geom_BoxesOverlap(z, box) && !degenerate(i)) {
            if (z.ymin != i.ymin)
                ok = ok && addStrip(&strips, z.xmin, z.ymin, z.xmax, i.ymin);
            if (i.ymax != z.ymax)
                ok = ok && addStrip(&strips, z.xmin, i.ymax, z.xmax, z.ymax);
            if (z.xmin != i.xmin)
                ok = ok && addStrip(&strips, z.xmin, i.ymin, i.xmin, i.ymax);
            if (i.xmax != z.xmax)
                ok = ok && addStrip(&strips, i.xmax, i.ymin, z.xmax, i.ymax);
            AoiList_DeleteNode(list, n);
        }
        n = next;
    }
    AoiList_Concat(list, &strips);
    return ok;
}

AoiShape* AoiShape_Containing(const AoiList<AoiShape>* list, const Box& box)
{
    for (AoiNode<AoiShape>* n = list ? list->head : nullptr; n; n = n->next)
        if (Geom_BoxContains(n->data->box, box))
            return n->data;
    return nullptr;
}

bool AoiShape_AnyAligned(const AoiList<AoiShape>* list) { return AoiShape_FirstAligned(list) != nullptr; }

AoiShape* AoiShape_FirstAligned(const AoiList<AoiShape>* list)
{
    for (AoiNode<AoiShape>* n = list ? list->head : nullptr; n; n = n->next)
        if (n->data->alignColumn && n->data->alignRow)
            return n->data;
    return nullptr;
}

void AoiShape_KeepLastAlign(AoiList<AoiShape>* list)
{
    // Only the last shape counts: if it has no alignment, the list is left as it is, even where
    // earlier shapes have one.
    AoiShape* last = list && list->tail ? list->tail->data : nullptr;
    if (!last || !last->alignColumn || !last->alignRow)
        return;
    // Saved first, because the clearing runs over the whole list, the last shape included.
    const int32_t c = last->alignColumn, r = last->alignRow;
    AoiShape_ClearAlign(list);
    last->alignColumn = c;
    last->alignRow = r;
}

bool AoiSr_IsDefined(const AoiSrSetup* sr)
{
    // Needs a master with area, a reference point inside it and at least one image; a master still
    // all zero counts as undefined.
    return sr && !degenerate(sr->master) && Geom_PointInBox(sr->masterRef.x, sr->masterRef.y, sr->master) &&
           sr->images.count > 0;
}

AoiSrImage* AoiSr_AddImage(AoiSrSetup* sr, int32_t x, int32_t y, double angle)
{
    AoiSrImage* i = sr ? new (std::nothrow) AoiSrImage{x, y, angle} : nullptr;
    if (i && !AoiList_Push(&sr->images, i)) {
        delete i;
        return nullptr;
    }
    return i;
}

void AoiSr_RemoveLastImage(AoiSrSetup* sr)
{
    // The popped node no longer belongs to the list, so both it and its image are freed here.
    if (AoiNode<AoiSrImage>* n = sr ? AoiList_PopTail(&sr->images) : nullptr) {
        delete n->data;
        delete n;
    }
}

// With three or more images it goes back to two, otherwise it takes one away: 5 becomes 2, 3
// becomes 2, 2 becomes 1 and 1 becomes 0.
void AoiSr_UndoImages(AoiSrSetup* sr)
{
    if (!sr)
        return;
    if (sr->images.count < 3)
        AoiSr_RemoveLastImage(sr);
    while (sr->images.count > 2)
        AoiSr_RemoveLastImage(sr);
}

AoiSrImage* AoiSr_LastImage(const AoiSrSetup* sr) { return sr && sr->images.tail ? sr->images.tail->data : nullptr; }

// Carries a rectangle given relative to the master over to an image: it is shifted by the distance
// from the master's reference point to the image's point, then transformed with the image's angle.
// With the reference at (10,10) and an unturned image at (110,10), x 10 to 30 becomes 110 to 130.
// Passing the master gives the image's own outline, passing a zone gives its copy.
Box AoiSr_ImageBox(const AoiSrSetup* sr, const Box& rect, const AoiSrImage& image)
{
    // The difference of two 32-bit coordinates can need more than 32 bits, so it is formed in 64
    // and clamped after the shift.
    const int64_t dx = static_cast<int64_t>(image.x) - (sr ? sr->masterRef.x : 0);
    const int64_t dy = static_cast<int64_t>(image.y) - (sr ? sr->masterRef.y : 0);
    const auto move = [](int32_t v, int64_t d) {
        return static_cast<int32_t>(std::clamp<int64_t>(v + d, -kGeomLimit, kGeomLimit));
    };
    GeomPoint a{move(rect.xmin, dx), move(rect.ymin, dy)}, b{move(rect.xmax, dx), move(rect.ymax, dy)};
    XfPoint_TransformPoint(0, 0, image.x, image.y, image.angle, 0, &a);
    XfPoint_TransformPoint(0, 0, image.x, image.y, image.angle, 0, &b);
    // A turn can swap which corner is left or lower, so the sides are sorted again.
    return Box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

int AoiSr_ImageOverlaps(const AoiSrSetup* sr, const AoiSrImage* image, int quiet)
{
    if (!sr || !image)
        return 0;
    const Box mine = AoiSr_ImageBox(sr, sr->master, *image);
    // The image is skipped by address, not by position, so it may be tested before or after it
    // joins the list, and a second image at the same place still counts as an overlap.
    for (AoiNode<AoiSrImage>* n = sr->images.head; n; n = n->next)
        if (n->data != image && Geom_BoxesOverlap(mine, AoiSr_ImageBox(sr, sr->master, *n->data))) {
            if (!quiet)
                report(9);
            return 1;
        }
    return 0;
}

int AoiSr_ImageHitsMaster(const AoiSrSetup* sr, const AoiSrImage* image, int quiet)
{
    if (!sr || !image || !Geom_BoxesOverlap(AoiSr_ImageBox(sr, sr->master, *image), sr->master))
        return 0;
    if (!quiet)
        report(11);
    return 1;
}

// Returns 0 when a box was found and 1 when not, the reverse of the other tests here; *out is
// written only on 0. The master is tried before the images.
int AoiSr_BoxAtPoint(const AoiSrSetup* sr, int32_t x, int32_t y, Box* out)
{
    if (!sr)
        return 1;
    if (Geom_PointInBox(x, y, sr->master)) {
        *out = sr->master;
        return 0;
    }
    for (AoiNode<AoiSrImage>* n = sr->images.head; n; n = n->next) {
        const Box b = AoiSr_ImageBox(sr, sr->master, *n->data);
        if (Geom_PointInBox(x, y, b)) {
            *out = b;
            return 0;
        }
    }
    return 1;
}

// Same return values as AoiSr_BoxAtPoint, but the whole box must lie inside the master or one
// image; a box spanning two of them gives 1.
int AoiSr_BoxHolding(const AoiSrSetup* sr, const Box& box, Box* out)
{
    if (!sr)
        return 1;
    if (Geom_BoxContains(sr->master, box)) {
        *out = sr->master;
        return 0;
    }
    for (AoiNode<AoiSrImage>* n = sr->images.head; n; n = n->next) {
        const Box b = AoiSr_ImageBox(sr, sr->master, *n->data);
        if (Geom_BoxContains(b, box)) {
            *out = b;
            return 0;
        }
    }
    return 1;
}

int AoiBox_IsFree(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const AoiList<AoiExclZone>* list)
{
    Box b = AoiBox_FromCorners(x1, y1, x2, y2);
    // Drawn in by one unit on each side so that a box merely touching a zone still counts as free:
    // x 0 to 10 beside a zone starting at 10 is tested as 1 to 9.
    b = Box{b.xmin + 1, b.ymax - 1, b.xmax - 1, b.ymin + 1};
    for (AoiNode<AoiExclZone>* n = list ? list->head : nullptr; n; n = n->next)
        if (Geom_BoxesOverlap(b, n->data->box))
            return 0;
    return 1;
}

bool AoiSr_AddOutsideZones(AoiShape* shape, const AoiSrSetup* sr)
{
    if (!shape || !sr)
        return false;
    AoiList<AoiExclZone> rest;
    // Starts with the whole shape as one zone and cuts out the master, then each image; the
    // remainder is what lies outside the pattern. For a shape x 0 to 100 with the master at 0 to
    // 40 and an image at 60 to 100, all of equal height, the zone 40 to 60 remains.
    bool ok = AoiZone_Add(&rest, shape->box) && AoiSr_SubtractBox(&rest, sr->master);
    for (AoiNode<AoiSrImage>* n = sr->images.head; ok && n; n = n->next)
        ok = AoiSr_SubtractBox(&rest, AoiSr_ImageBox(sr, sr->master, *n->data));
    AoiList_Concat(&shape->zones, &rest);
    return ok;
}

void AoiSr_AddSrZones(const AoiSrSetup* sr, const Box& zone, AoiList<AoiShape>* shapes)
{
    for (AoiNode<AoiSrImage>* n = sr ? sr->images.head : nullptr; n; n = n->next) {
        const Box carried = AoiSr_ImageBox(sr, zone, *n->data);
        // A copy that no single shape wholly contains is dropped for that image.
        if (AoiShape* s = AoiShape_Containing(shapes, carried))
            if (AoiExclZone* z = AoiZone_Add(&s->zones, carried))
                z->srFlag = 1;
    }
}

// Computes the same carried boxes as AoiSr_AddSrZones and matches them exactly, so it must run
// with the zone, master reference and images unchanged since the copies were added.
void AoiSr_RemoveSrZones(const AoiSrSetup* sr, const Box& zone, AoiList<AoiShape>* shapes)
{
    for (AoiNode<AoiSrImage>* n = sr ? sr->images.head : nullptr; n; n = n->next) {
        const Box carried = AoiSr_ImageBox(sr, zone, *n->data);
        AoiShape* s = AoiShape_Containing(shapes, carried);
        for (AoiNode<AoiExclZone>* z = s ? s->zones.head : nullptr; z; z = z->next)
            if (z->data->srFlag == 1 && Geom_BoxesEqual(z->data->box, carried)) {
                // The loop has to stop here, since its node is gone; one copy per image is
                // removed, just as one was added.
                AoiList_DeleteNode(&s->zones, z);
                break;
            }
    }
}

bool AoiSr_FromDesign(Workspace* w, AoiSrSetup* sr)
{
    if (!w || !sr || StepRpt_CountUsed(w) == 0)
        return false;
    // Old images go only once the design is known to have steps, so the early return leaves the
    // set-up untouched.
    AoiList_Clear(&sr->images);
    sr->matrix = AoiSrMatrix{};
    const int free = StepRpt_FindFree(w);
    // Stays in use when the search finds no step with an ordered extent.
    int index = 1;
    for (int i = 1; i < free - 1; i++) {
        Box e{};
        Ext_OfStepImage(&e, w, i);
        if (e.xmax >= e.xmin && e.ymax >= e.ymin) {
            index = i;
            break;
        }
    }
    Ext_OfStepImage(&sr->master, w, index);
    // The lower left corner serves as reference, and each image is placed from it: with the corner
    // at (100,200), an offset of 50,0 puts an image at (150,200).
    sr->masterRef = GeomPoint{sr->master.xmin, sr->master.ymin};
    int32_t dx = 0, dy = 0;
    // A null offset starts the walk, and each later call passes the previous one to get the next.
    for (const StepRptOffset* o = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(w, index, &dx, &dy, o))
        if (!AoiSr_AddImage(sr, sr->masterRef.x + dx, sr->masterRef.y + dy, 0.0))
            return false;
    return true;
}
