// NcHitWalk: drill hits of the panel's NC elements, of placed symbols and of the board repeated
// over the step images.
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "walk/internal/walk_common.h"
#include "walk/walk_nc.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// Delivers the drill hits of one layer one call at a time, from a cursor kept in NcHitWalk.
// Walk_NcHitFirst creates the cursor and takes its first step through Walk_NcHitNext, which uses
// up the points of the current element before nextElement looks for another. nextElement runs
// through the states in rising order, and each state's search leaves its place in the cursor's
// pointers, so a call resumes where the last one stopped. emit turns the current point into the
// caller's hit. The cursor is freed by the walk itself when nothing is left, or by Walk_NcHitFree
// if the caller stops sooner.
enum NcState : int32_t {
    kStart = 0,
    kPanelElements = 1,
    kSymbols = 2,
    kImages = 3,
};

NcElement* drillFrom(NcElement* e)
{
    while (e && !Nc_IsDrillWithPoints(e))
        e = e->next;
    return e;
}

NcElement* panelDrillFrom(NcElement* e)
{
    while (e && !Nc_IsDrillWithPoints(e))
        e = Nc_NextPanelElement(e);
    return e;
}

NcElement* boardDrillFrom(NcElement* e)
{
    while (e && !Nc_IsDrillWithPoints(e))
        e = Nc_NextBoardElement(e);
    return e;
}

// Needs k->point and k->element set, which take does. Only step-image hits are transformed here;
// in the other two states the position goes out as Nc_GetPointPos gives it.
int emit(Workspace* w, NcHitWalk* k, NcHit* hit)
{
    GeomPoint p = Nc_GetPointPos(k->point);
    if (k->state == kImages) {
        const DesignData* d = Dsn_Of(w);
        GeomPoint origin = d ? GeomPoint{d->originX, d->originY} : GeomPoint{0, 0};
        const GeomPoint shift = Pnl_ImageLocRelative(w, k->image);
        XfPoint_TransformPoint(shift.x, shift.y, origin.x, origin.y, k->image->angle, 0, &p);
    }
    *hit = NcHit{p.x, p.y, Nc_GetLayerToolSize(k->layer, k->element->tool), k->element->tool};
    return kWalkFound;
}

// Taking null clears both element and point, so a search that fails leaves no old element for the
// next state to resume from.
bool take(NcHitWalk* k, NcElement* e)
{
    k->element = e;
    k->point = e ? Nc_GetElementFirstPoint(e) : nullptr;
    return e != nullptr;
}

// State 2: the next drill element of the current entry's list, else the first one of the next
// entry for the layer, instance by instance.
bool nextSymbolElement(Workspace* w, NcHitWalk* k)
{
    NcElement* e = k->element ? drillFrom(k->element->next) : nullptr;
    if (e)
        return take(k, e);
    // A null symbol means this state has just begun. Otherwise the current entry's list is used
    // up, and the search goes on with the entry after it.
    if (!k->symbol) {
        k->symbol = Pnl_GetFirstSymbolInst(Pnl_Of(w));
        k->entry = k->symbol ? k->symbol->ncFirst : nullptr;
    } else {
        k->entry = k->entry ? k->entry->next : nullptr;
    }
    while (k->symbol) {
        for (; k->entry; k->entry = k->entry->next) {
            e = k->entry->layer == k->layer ? drillFrom(Nc_FirstElement(k->entry->elements)) : nullptr;
            if (e)
                return take(k, e);
        }
        k->symbol = k->symbol->next;
        k->entry = k->symbol ? k->symbol->ncFirst : nullptr;
    }
    return take(k, nullptr);
}

// State 3: the next board drill element in the current image, else the first one in the next
// image.
bool nextImageElement(Workspace* w, NcHitWalk* k)
{
    const SList* list = k->layer->ncElements;
    NcElement* e = nullptr;
    // The image pointer doubles as the start mark. It is null again after the last image, but
    // Walk_NcHitNext frees the walker on that result, so the walk cannot start over.
    if (!k->image) {
        k->image = Walk_FirstImage(Walk_ImageListOf(w));
        e = k->image ? boardDrillFrom(Nc_FirstBoardElement(list)) : nullptr;
    } else {
        e = boardDrillFrom(Nc_NextBoardElement(k->boardElement));
    }
    while (k->image && !e) {
        k->image = k->image->next;
        e = k->image ? boardDrillFrom(Nc_FirstBoardElement(list)) : nullptr;
    }
    k->boardElement = e;
    return take(k, e);
}

bool nextElement(Workspace* w, NcHitWalk* k)
{
    if (k->state == kStart) {
        k->state = kPanelElements;
        if (take(k, panelDrillFrom(Nc_FirstPanelElement(k->layer->ncElements))))
            return true;
    } else if (k->state == kPanelElements && take(k, panelDrillFrom(Nc_NextPanelElement(k->element)))) {
        return true;
    }
    // A state that runs out falls through to the next within the same call, so an empty state
    // never ends the walk early.
    if (k->state == kPanelElements) {
        k->state = kSymbols;
        k->element = nullptr;
    }
    if (k->state == kSymbols) {
        if (nextSymbolElement(w, k))
            return true;
        k->state = kImages;
        k->element = nullptr;
    }
    return nextImageElement(w, k);
}

} // namespace

int Walk_NcHitFirst(Workspace* w, Layer* layer, NcHitWalk** walker, NcHit* hit)
{
    if (!walker)
        return kWalkEnd;
    *walker = nullptr;
    if (!layer || !hit)
        return kWalkEnd;
    NcHitWalk* k = Walk_NewRecord<NcHitWalk>();
    if (!k)
        return kWalkNoMemory;
    // No other field is set, so the walk relies on Walk_NewRecord returning zeroed memory: state 0
    // and a null point make the first step search for an element.
    k->layer = layer;
    int result = Walk_NcHitNext(w, k, hit);
    *walker = result == kWalkFound ? k : nullptr;
    return result;
}

// On kWalkEnd with a valid walker the record has been freed, and the caller must drop its pointer.
// An element with three points is found once and then serves two more calls from its point list.
int Walk_NcHitNext(Workspace* w, NcHitWalk* k, NcHit* hit)
{
    if (!k || !hit)
        return kWalkEnd;
    if (k->point) {
        k->point = k->point->next;
        if (k->point)
            return emit(w, k, hit);
    }
    if (nextElement(w, k))
        return emit(w, k, hit);
    Walk_FreeRecord(k);
    return kWalkEnd;
}

void Walk_NcHitFree(Workspace*, NcHitWalk* walker) { Walk_FreeRecord(walker); }
