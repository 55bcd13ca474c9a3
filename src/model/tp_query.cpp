// Test points found, counted and removed with their probes.
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/test_point.h"

// Walks the linked lists of test points that hang from the nets, to find, count or test for
// points, and takes single points out together with the probe standing on them. Point and probe
// are joined only by number: a point holds the id of its probe and the side it is probed from, and
// the side picks the fixture whose probe list is searched. Removal either leaves the point to the
// undo journal or frees point and probe at once.
TestPoint Tp_New(int32_t x, int32_t y)
{
    TestPoint point {x, y, nullptr};
    point.objX = x;
    point.objY = y;
    return point;
}

TestPoint* Tp_SetObjLoc(TestPoint* point, int32_t x, int32_t y)
{
    if (point) {
        point->objX = x;
        point->objY = y;
    }
    return point;
}

int32_t Tp_GetProbedSide(const TestPoint* point) { return point ? point->probedSide : kTpSideNone; }
int32_t Tp_GetObjCode(const TestPoint* point) { return point ? point->objCode : kTpObjUnknown; }
int32_t Tp_GetApertureId(const TestPoint* point) { return point ? point->aperture : -1; }
GeomPoint Tp_GetObjLoc(const TestPoint* point) { return point ? GeomPoint {point->objX, point->objY} : GeomPoint {0, 0}; }

TestPoint* Tp_FindByObjLoc(const SList* list, int32_t x, int32_t y)
{
    for (TestPoint* p = Tp_First(list); p; p = p->next)
        if (p->objX == x && p->objY == y)
            return p;
    return nullptr;
}

// Matches the object location and the side together, whereas Tp_FindAtSide compares the point's
// own x and y, which may differ from it.
int Tp_ExistsAt(const SList* list, int32_t x, int32_t y, int32_t side)
{
    for (TestPoint* p = Tp_First(list); p; p = p->next)
        if (p->objX == x && p->objY == y && p->side == side)
            return 1;
    return 0;
}

TestPoint* Tp_FindAtSide(const SList* list, int32_t x, int32_t y, int32_t side)
{
    for (TestPoint* p = Tp_First(list); p; p = p->next)
        if (p->x == x && p->y == y && p->side == side)
            return p;
    return nullptr;
}

// An id of 0 or less finds nothing, even if a point in the list carries that value.
TestPoint* Tp_FindById(const SList* list, int32_t id)
{
    for (TestPoint* p = id > 0 ? Tp_First(list) : nullptr; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

int Tp_CountOfNet(const Net* net)
{
    int n = 0;
    for (TestPoint* p = net ? Tp_First(net->testPoints) : nullptr; p; p = p->next)
        ++n;
    return n;
}

int Tp_AnyExist(Workspace* w)
{
    for (const Net* net = w ? Net_DesignList(w)->head : nullptr; net; net = net->next)
        if (Tp_First(net->testPoints))
            return 1;
    return 0;
}

// A probeId of exactly 0 counts as unprobed; the removal code below looks for a probe only when
// the id is above 0.
int Tp_CountUnprobed(Workspace* w)
{
    int n = 0;
    for (const Net* net = w ? Net_DesignList(w)->head : nullptr; net; net = net->next)
        for (TestPoint* p = Tp_First(net->testPoints); p; p = p->next)
            n += p->probeId == 0 ? 1 : 0;
    return n;
}

namespace {

// The probe list of the fixture of the point's probed side, and the probe on the point in it.
TfPin** probeListOf(Workspace* w, const TestPoint* point)
{
    // The point must not be null here. No design, no positive probe id, a side other than top or
    // bottom, or an absent fixture gives null, which probeOf takes as an empty list.
    DesignData* d = Dsn_Of(w);
    TestFixture* f = !d || point->probeId <= 0                ? nullptr
                     : point->probedSide == kTpSideTop    ? d->topFixture
                     : point->probedSide == kTpSideBottom ? d->bottomFixture
                                                          : nullptr;
    return f ? &f->probes : nullptr;
}

TfPin* probeOf(TfPin* const* list, const TestPoint* point)
{
    for (TfPin* p = list ? *list : nullptr; p; p = p->next)
        if (p->id == point->probeId)
            return p;
    return nullptr;
}

// The probe taken out of its list without the journal and freed.
void dropProbe(TfPin** list, TfPin* pin)
{
    // Walks the links rather than the pins, so the first pin is unlinked by the same assignment as
    // a later one.
    for (TfPin** at = list; *at; at = &(*at)->next)
        if (*at == pin) {
            *at = pin->next;
            Tf_PinFree(pin);
            return;
        }
}

} // namespace

TestPoint* Tp_Remove(Workspace* w, SList* list, TestPoint* point, int undoable)
{
    TestPoint* before = nullptr;
    TestPoint* p = Tp_First(list);
    // Finds the predecessor and also proves membership: a point that is not in this list is left
    // untouched and null is returned.
    while (p && p != point) {
        before = p;
        p = p->next;
    }
    if (!point || !p)
        return nullptr;
    // The neighbours and the probe are looked up before anything changes, since unlinking and
    // freeing would lose the way to them.
    TestPoint* after = point->next;
    TfPin** probes = probeListOf(w, point);
    TfPin* probe = probeOf(probes, point);
    Tp_Unlink(list, point, before, after);
    // Once the journal has taken the removal, the point must stay allocated, and its probe goes
    // through Tf_PinDelete. If recording fails, control falls through and the removal becomes
    // final.
    if (undoable && Undo_Record(w, kUndoOpRemoved, kUndoKindTestPoint, list, point, before, after)) {
        if (probe)
            Tf_PinDelete(w, probes, probe);
        return after;
    }
    if (probe)
        dropProbe(probes, probe);
    // The probe is gone by now, so the point drops its reference before it is freed.
    point->probeId = 0;
    point->probedSide = kTpSideNone;
    Tp_Free(point);
    return after;
}

TestPoint* Tp_RemoveUndoable(Workspace* w, SList* list, TestPoint* point) { return Tp_Remove(w, list, point, 1); }
TestPoint* Tp_RemoveNoUndo(Workspace* w, SList* list, TestPoint* point) { return Tp_Remove(w, list, point, 0); }
