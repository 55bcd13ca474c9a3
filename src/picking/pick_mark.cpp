// Finding and collecting markers (36, 38, 39, 40), test points (37), test-fixture probes (41)
// and tool pins (44), and the grid points of the fixtures (42, 43).
//
// State words: markers: container the marker; test points: container the test point, cursor the
// net; probes and tool pins: container the record, cursor the fixture. These finders set their
// kind as soon as they start, and give up (state cleared, null) when an item cannot be made.
#include <initializer_list>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_services.h"
#include "picking/pick.h"
#include "model/design_data.h"
#include "model/fixture_rec.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/test_point.h"

namespace {

// Hit-tests markers, test points, fixture records and grid points against a box, in two ways.
// Finders return one hit per call and continue from the words saved in the filter's iteration
// state, so a caller repeats the call with the same filter to get the next hit. Collectors walk
// everything at once, leave that state alone, append an item per counted record to the list and
// return the count. Visibility settings decide what can be hit. Saved words are raw pointers into
// the design's lists, so the records must outlive the search.
const WsMarkerList* markerList(Workspace* w) { return Pick_MarkerList(w); }

// The editor mode picks the row of view options and the side, less one, the column. The range test
// comes first because an unknown side would index outside the row; such a side, or a workspace
// without settings, counts as hidden.
bool sideShown(Workspace* w, int32_t side)
{
    if (!w->settings || side < kTpSideTop || side > kTpSideNone)
        return false;
    return w->settings->viewTestPoints[w->editorMode & 7][side - 1] != 0;
}

bool anyTestPointOption(Workspace* w)
{
    return sideShown(w, kTpSideTop) || sideShown(w, kTpSideBottom) || sideShown(w, kTpSideNone);
}

// Starts the kind's search when none is under way.
void begin(PickFindState* s, int kind)
{
    // A search under way keeps its words, since they hold the place to continue from; clearing
    // them here would make the finder return its first hit again and again.
    if (s->kind == 0) {
        Pick_ClearFindState(s);
        s->kind = kind;
    }
}

SelItem* giveUp(PickFindState* s)
{
    Pick_ClearFindState(s);
    return nullptr;
}

// Container null means start at the list head, otherwise continue after the marker found last. The
// null tests must precede markerList, whose result is dereferenced.
SelItem* findMarker(Workspace* w, Box box, PickFilter* f, int kind, int32_t type, bool eligible)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s || !w || !Pick_StateAllows(s, kind))
        return nullptr;
    // An ineligible type 4 search also resets the state; the other types return null and leave a
    // search under way as it was.
    if (!eligible)
        return kind == kPickMarker4 ? giveUp(s) : nullptr;
    begin(s, kind);
    MarkerPoint* m = s->container ? static_cast<MarkerPoint*>(s->container)->next : Mark_First(*markerList(w));
    for (; m; m = m->next) {
        if (m->kind != type || !Geom_PointInBox(m->x, m->y, box))
            continue;
        // The place is saved before the item is made, but a failed item clears it again, so the
        // next call starts over instead of continuing past this marker.
        s->container = m;
        SelItem* r = SelList_NewItem(kSelMarker, m, nullptr, nullptr, nullptr);
        return r ? r : giveUp(s);
    }
    return giveUp(s);
}

bool ncLayerShown(Workspace* w) { return w && Layer_AnyNcLayerShown(w); }

bool showsFixture(const TestFixture* fx) { return fx && fx->view && fx->view->showTf && fx->view->showPins; }

bool showsKind(const TestFixture* fx, int kind)
{
    return fx && fx->view && fx->view->showTf && (kind == kPickProbe ? fx->view->showPins : fx->view->showToolPins);
}

TfPin* recordsOf(const TestFixture* fx, int kind) { return kind == kPickProbe ? fx->probes : fx->toolPins; }

// The top fixture wins when both are shown; the bottom one is the start only when the top is
// absent or hidden.
TestFixture* firstShownFixture(Workspace* w)
{
    DesignData* d = w ? w->design : nullptr;
    if (!d)
        return nullptr;
    return showsFixture(d->topFixture) ? d->topFixture : showsFixture(d->bottomFixture) ? d->bottomFixture : nullptr;
}

TestFixture* otherShownFixture(Workspace* w, const TestFixture* fx)
{
    DesignData* d = w->design;
    TestFixture* other = fx == d->topFixture ? d->bottomFixture : d->topFixture;
    return showsFixture(other) ? other : nullptr;
}

// Accepts null as the start, which is what the caller passes after a fixture's last record, and
// then finds nothing.
TfPin* firstOverlapping(TfPin* from, Box box)
{
    for (TfPin* p = from; p; p = p->next)
        if (Geom_BoxesOverlap(p->rect, box))
            return p;
    return nullptr;
}

// The fixture's records after the one found last in it, else from its first; then the other
// shown fixture from its first record, so that finds alternate between two fixtures.
SelItem* findFixtureRecord(Workspace* w, Box box, PickFilter* f, int kind)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s || !Pick_StateAllows(s, kind))
        return nullptr;
    auto* fx = static_cast<TestFixture*>(s->cursor);
    if (!fx)
        fx = firstShownFixture(w);
    if (!fx)
        return giveUp(s);
    begin(s, kind);
    TfPin* hit = nullptr;
    if (showsKind(fx, kind)) {
        // The container belongs to the cursor's fixture, so it is a valid place to continue only
        // when that is the fixture walked now; on a fresh search the cursor is null and the walk
        // starts at the first record.
        TfPin* last = s->cursor == fx ? static_cast<TfPin*>(s->container) : nullptr;
        hit = firstOverlapping(last ? last->next : recordsOf(fx, kind), box);
    }
    // With hits T1 and T2 on top and B1 on the bottom, successive calls give T1, T2, B1, T1 and so
    // on: the search wraps round and does not end by itself. With hits on one fixture only, the
    // call after the last one returns null and clears the state.
    if (!hit) {
        TestFixture* other = otherShownFixture(w, fx);
        if (other && showsKind(other, kind) && (hit = firstOverlapping(recordsOf(other, kind), box)))
            fx = other;
    }
    if (!hit)
        return giveUp(s);
    s->container = hit;
    s->cursor = fx;
    SelItem* r = SelList_NewItem(kind == kPickProbe ? kSelProbe : kSelToolPin, hit, fx, nullptr, nullptr);
    return r ? r : giveUp(s);
}

// Works without the iteration state. A missing design or fixture becomes a null that showsKind
// rejects, so the result is then 0.
int collectFixtureRecords(Workspace* w, Box box, int outside, PickFilter* f, SelList* list, int kind)
{
    DesignData* d = f && w ? w->design : nullptr;
    int count = 0;
    for (TestFixture* fx : {d ? d->topFixture : nullptr, d ? d->bottomFixture : nullptr}) {
        if (!showsKind(fx, kind))
            continue;
        for (TfPin* p = recordsOf(fx, kind); p; p = p->next) {
            // With outside 0 a record that does not overlap is skipped (false == false); with
            // outside 1 an overlapping one is (true == true). A record partly in the box therefore
            // counts as inside.
            if (Geom_BoxesOverlap(p->rect, box) == (outside != 0))
                continue;
            // Counted before the item is made, so the result is the number of matching records
            // even if an item could not be created.
            ++count;
            int32_t sel = kind == kPickProbe ? kSelProbe : kSelToolPin;
            Sel_AppendOrRelease(list, SelList_NewItem(sel, p, fx, nullptr, nullptr));
        }
    }
    return count;
}

// The fixture's grid points in the box (edges included), in grid and build order from the one
// found last; a point's item names the point and its fixture.
SelItem* findGridPoint(Workspace* w, Box box, PickFilter* f, const TestFixture* fx, int kind)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    // A refusal here returns null without clearing the state, unlike running out of points.
    if (!s || !w || !Pick_StateAllows(s, kind) || (w->editorMode & 7) != kEditorBedOfNails || !fx)
        return nullptr;
    begin(s, kind);
    auto inside = [&box](const TfGridPoint* p) {
        return p->x >= box.xmin && p->x <= box.xmax && p->y >= box.ymin && p->y <= box.ymax;
    };
    auto* last = static_cast<TfGridPoint*>(s->container);
    // The cursor holds the grid here, not the fixture, because the walk needs it to go on to the
    // next grid once the saved point's list ends. Dropping the saved point after the first grid
    // lets later grids start at their own first point.
    for (TfGrid* g = last ? static_cast<TfGrid*>(s->cursor) : fx->grids; g; g = g->next, last = nullptr)
        for (TfGridPoint* p = last ? last->next : g->points; p; p = p->next) {
            if (!inside(p))
                continue;
            s->container = p;
            s->cursor = g;
            SelItem* r = SelList_NewItem(kSelGridPoint, p, const_cast<TestFixture*>(fx), nullptr, nullptr);
            return r ? r : giveUp(s);
        }
    return giveUp(s);
}

} // namespace

// Null only for a null workspace. Panel context and all other contexts use separate marker lists.
WsMarkerList* Pick_MarkerList(Workspace* w)
{
    return w ? &w->markers[Pick_IsPanelContext(w) ? kEditorPanel : kEditorCam] : nullptr;
}

SelItem* Pick_FindMarkerType1(Workspace* w, Box box, PickFilter* f)
{
    // The workspace is tested first because anyTestPointOption reads its settings unchecked.
    return findMarker(w, box, f, kPickMarker1, 1, w && anyTestPointOption(w));
}
SelItem* Pick_FindMarkerType2(Workspace* w, Box box, PickFilter* f)
{
    return findMarker(w, box, f, kPickMarker2, 2, ncLayerShown(w));
}
SelItem* Pick_FindMarkerType3(Workspace* w, Box box, PickFilter* f)
{
    return findMarker(w, box, f, kPickMarker3, 3, ncLayerShown(w));
}
SelItem* Pick_FindMarkerType4(Workspace* w, Box box, PickFilter* f)
{
    return findMarker(w, box, f, kPickMarker4, 4, w && anyTestPointOption(w));
}

int Pick_CollectMarkersType1(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    if (!f || !w || !anyTestPointOption(w))
        return 0;
    int count = 0;
    for (MarkerPoint* m = Mark_First(*markerList(w)); m; m = m->next) {
        if (m->kind != 1 || !Pick_PointCounts(m->x, m->y, box, outside))
            continue;
        ++count;
        Sel_AppendOrRelease(list, SelList_NewItem(kSelMarker, m, nullptr, nullptr, nullptr));
    }
    return count;
}

// Sides are tested per point, so hidden test points are passed over without ending the search.
SelItem* Pick_FindTestPoint(Workspace* w, Box box, PickFilter* f)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    NetList* nets = w ? Net_DesignList(w) : nullptr;
    if (!s || !Pick_StateAllows(s, kPickTestPoint) || !nets)
        return nullptr;
    begin(s, kPickTestPoint);
    Net* n = s->cursor ? static_cast<Net*>(s->cursor) : nets->head;
    for (; n; n = n->next) {
        // Only the net saved in the cursor continues after its last found point. If that was the
        // final point of net A, the walk moves on to net B and starts at B's first.
        auto* last = s->cursor == n ? static_cast<TestPoint*>(s->container) : nullptr;
        for (TestPoint* t = last ? last->next : Tp_First(n->testPoints); t; t = t->next) {
            if (!sideShown(w, t->side) || !Geom_PointInBox(t->x, t->y, box))
                continue;
            s->container = t;
            s->cursor = n;
            SelItem* r = SelList_NewItem(kSelTestPoint, t, n, nullptr, nullptr);
            return r ? r : giveUp(s);
        }
    }
    return giveUp(s);
}

int Pick_CollectTestPoints(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    // With no side shown no point could pass the test below, so the nets are not walked at all.
    NetList* nets = f && w && anyTestPointOption(w) ? Net_DesignList(w) : nullptr;
    int count = 0;
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        for (TestPoint* t = Tp_First(n->testPoints); t; t = t->next) {
            if (!sideShown(w, t->side) || !Pick_PointCounts(t->x, t->y, box, outside))
                continue;
            ++count;
            Sel_AppendOrRelease(list, SelList_NewItem(kSelTestPoint, t, n, nullptr, nullptr));
        }
    return count;
}

SelItem* Pick_FindProbe(Workspace* w, Box box, PickFilter* f) { return findFixtureRecord(w, box, f, kPickProbe); }
SelItem* Pick_FindToolPin(Workspace* w, Box box, PickFilter* f) { return findFixtureRecord(w, box, f, kPickToolPin); }

int Pick_CollectProbes(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    return collectFixtureRecords(w, box, outside, f, list, kPickProbe);
}

// Tool pins are appended as tool-pin items, as their finder makes them.
int Pick_CollectToolPins(Workspace* w, Box box, int, int outside, PickFilter* f, SelList* list)
{
    return collectFixtureRecords(w, box, outside, f, list, kPickToolPin);
}

SelItem* Pick_FindTopGridPoint(Workspace* w, Box box, PickFilter* f)
{
    return findGridPoint(w, box, f, w && w->design ? w->design->topFixture : nullptr, kPickTopGrid);
}

SelItem* Pick_FindBottomGridPoint(Workspace* w, Box box, PickFilter* f)
{
    // A null workspace, design or fixture ends as a null fixture, which findGridPoint refuses.
    return findGridPoint(w, box, f, w && w->design ? w->design->bottomFixture : nullptr, kPickBottomGrid);
}
