// PstkWalk: every use of a padstack record (free vias, the nets' vias, pins with a padstack of
// their own), with the step-image repetition of the pad walker and no aperture rotation.
#include "model/comp.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "walk/internal/walk_common.h"
#include "paneldata/pnl_data.h"

namespace {

// Walks the board one padstack use at a time: free vias, then the nets' vias, then component pins,
// with the PstkWalk record holding the place between calls. start allocates the record and takes
// the first step. step either repeats the last board hit at the next step image or asks boardStep
// for a new hit, and each source sets the following state once it runs out. Running out of hits
// frees the record, so the caller must drop its walker pointer then and not pass it to
// Walk_PstkFree.
enum PstkState : int32_t {
    kFreeVias = 0,
    kNetVias = 1,
    kPins = 2,
    kDone = 3,
};

void setHit(PstkHit* hit, GeomPoint p, Padstack* padstack)
{
    hit->x = p.x;
    hit->y = p.y;
    hit->padstack = padstack;
}

Via* firstWithPadstack(Via* v)
{
    while (v && !v->padstack)
        v = v->next;
    return v;
}

bool freeVias(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    // A null via means this stage has not begun, because a hit leaves the cursor on its own via.
    Via* v = firstWithPadstack(k->via ? k->via->next : Via_First(Via_DesignList(w)));
    k->via = v;
    if (v) {
        setHit(hit, GeomPoint{v->x, v->y}, v->padstack);
        return true;
    }
    k->state = kNetVias;
    return false;
}

bool netVias(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    Net* net = k->net;
    Via* v = net ? firstWithPadstack(k->via->next) : nullptr;
    if (!net) {
        NetList* nets = Net_DesignList(w);
        net = nets ? nets->head : nullptr;
        v = net ? firstWithPadstack(Via_First(net->vias)) : nullptr;
    }
    // Passes over nets without a usable via: if A has no vias, B one via without a padstack and C
    // one with, the walk lands on C.
    while (net && !v) {
        net = net->next;
        v = net ? firstWithPadstack(Via_First(net->vias)) : nullptr;
    }
    k->net = net;
    k->via = v;
    if (v) {
        setHit(hit, GeomPoint{v->x, v->y}, v->padstack);
        return true;
    }
    k->state = kPins;
    return false;
}

bool ownPadstack(const Pin* pin) { return pin->kind == kPinPadstack && pin->padstack; }

bool pins(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    PlacedComp* c = k->comp;
    Pin* pin = c ? Walk_NextCompPin(c, k->pin, &k->mechanical) : nullptr;
    if (!c) {
        CompList* comps = Comp_DesignList(w);
        c = comps ? comps->head : nullptr;
        pin = c ? Walk_NextCompPin(c, nullptr, &k->mechanical) : nullptr;
    }
    for (; c; c = c->next, pin = c ? Walk_NextCompPin(c, nullptr, &k->mechanical) : nullptr) {
        for (; pin; pin = Walk_NextCompPin(c, pin, &k->mechanical)) {
            if (!ownPadstack(pin))
                continue;
            k->comp = c;
            k->pin = pin;
            GeomPoint p{pin->x, pin->y};
            // Pin coordinates are relative to the component, so they go through its placement
            // before they count as a board position.
            XfPoint_ComponentPointToWorld(c, &p);
            setHit(hit, p, pin->padstack);
            return true;
        }
    }
    k->comp = nullptr;
    k->pin = nullptr;
    k->state = kDone;
    return false;
}

bool boardStep(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    // A source that runs dry has already set the next state, so one call falls through to the
    // first source with a hit.
    if (k->state == kFreeVias && freeVias(w, k, hit))
        return true;
    if (k->state == kNetVias && netVias(w, k, hit))
        return true;
    return k->state == kPins && pins(w, k, hit);
}

void placeByImage(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    GeomPoint p{hit->x, hit->y};
    Pnl_ImageMapPoint(w, k->image, &p);
    hit->x = p.x;
    hit->y = p.y;
}

int step(Workspace* w, PstkWalk* k, PstkHit* hit)
{
    if (!k || !hit)
        return kWalkEnd;
    // Two vias on a panel of three images give six hits: the first via at images 1, 2 and 3, then
    // the second.
    if (k->image && !k->firstImageOnly && k->image->next) {
        k->image = k->image->next;
        setHit(hit, GeomPoint{k->savedX, k->savedY}, k->savedPadstack);
        placeByImage(w, k, hit);
        return kWalkFound;
    }
    if (!boardStep(w, k, hit)) {
        Walk_FreeRecord(k);
        return kWalkEnd;
    }
    if (!k->images)
        return kWalkFound;
    // Saved before placeByImage overwrites the hit, since each image must map the board position
    // and not the previous image's result.
    k->savedPadstack = hit->padstack;
    k->savedX = hit->x;
    k->savedY = hit->y;
    k->image = Walk_FirstImage(k->images);
    if (k->image)
        placeByImage(w, k, hit);
    return kWalkFound;
}

int start(Workspace* w, PstkWalk** out, PstkHit* hit, bool images)
{
    if (!out)
        return kWalkEnd;
    *out = nullptr;
    if (!hit)
        return kWalkEnd;
    PstkWalk* k = Walk_NewRecord<PstkWalk>();
    if (!k)
        return kWalkNoMemory;
    k->images = images ? Walk_ImageListOf(w) : nullptr;
    // On kWalkEnd step has already freed the record, so the caller gets null.
    int result = step(w, k, hit);
    *out = result == kWalkFound ? k : nullptr;
    return result;
}

} // namespace

int Walk_PstkFirst(Workspace* w, PstkWalk** walker, PstkHit* hit) { return start(w, walker, hit, false); }
int Walk_PstkFirstImages(Workspace* w, PstkWalk** walker, PstkHit* hit) { return start(w, walker, hit, true); }
int Walk_PstkNext(Workspace* w, PstkWalk* walker, PstkHit* hit) { return step(w, walker, hit); }
// Same as Walk_PstkNext: the list stored by start decides whether images repeat.
int Walk_PstkNextImages(Workspace* w, PstkWalk* walker, PstkHit* hit) { return step(w, walker, hit); }
void Walk_PstkFree(PstkWalk* walker) { Walk_FreeRecord(walker); }

Net* Walk_PstkGetNet(const PstkWalk* k)
{
    if (!k)
        return nullptr;
    if (k->state == kNetVias)
        return k->net;
    return k->state == kPins && k->pin ? Pin_GetNet(k->pin) : nullptr;
}

PlacedComp* Walk_PstkGetComp(const PstkWalk* k) { return k && k->state == kPins ? k->comp : nullptr; }
