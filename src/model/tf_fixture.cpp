// A test fixture's life cycle, view settings, probe grids and violations.
#include "model/tf_fixture.h"

#include <algorithm>

#include "core/mem_alloc.h"
#include "model/design_data.h"
#include "model/fp_rule.h"
#include "model/internal/tf_lists.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/tf_config.h"
#include "model/tf_parts.h"
#include "model/tf_probe.h"

namespace {

// Holds the working parts of a test fixture: its making and emptying, the view switches, the grids
// with their generated points, the violations, and the counts and lookups over a design's two
// fixtures. Records start value-initialised, which gives null links and empty lists, and the lists
// go through shared TfList helpers. Grid points are derived data: they come from a plate's box and
// the grid's spacing and have to be rebuilt when either changes. Emptying a fixture keeps its
// record, side and size, so the design can go on using the same pointers.
template <typename T>
T* zeroed()
{
    auto* record = static_cast<T*>(Mem_Alloc(sizeof(T)));
    *record = T{};
    return record;
}

// Writes the point into the null link that `tail` names and leaves moving `tail` on to the caller.
// Coordinates arrive in 64 bits and are narrowed here.
void appendPoint(TfGrid* grid, TfGridPoint** tail, int64_t x, int64_t y)
{
    auto* p = zeroed<TfGridPoint>();
    p->x = Geom_Narrow(x);
    p->y = Geom_Narrow(y);
    *tail = p;
    ++grid->pointCount;
}

// Takes the switch as a member pointer, so the five accessors and Tf_HideViewSwitches share one
// rule: with showTf off the switch reads 0, whatever it holds.
int32_t gated(const TfView* view, int32_t TfView::*field) { return view && view->showTf ? view->*field : 0; }

} // namespace

TestFixture* Tf_New(const FixtureConfig* config)
{
    auto* fixture = zeroed<TestFixture>();
    // ownView remembers the allocation while `view` is the one in use. They are separate because
    // `view` may point at a record the fixture does not own, as in the scratch fixtures of a
    // configuration load.
    fixture->ownView = zeroed<TfView>();
    fixture->view = fixture->ownView;
    // Side 0 leaves the grid colour alone, so it stays 0 until the defaults are set again for side
    // 1 or 2.
    Tf_ViewSetDefaults(fixture->view, 0);
    fixture->width = config ? config->lastWidth : kTfDefaultSize;
    fixture->height = config ? config->lastHeight : kTfDefaultSize;
    return fixture;
}

void Tf_Destroy(TestFixture* fixture)
{
    if (!fixture)
        return;
    Tf_Free(nullptr, fixture);
    // Frees ownView and not `view`, which may belong to someone else.
    if (fixture->ownView)
        Mem_Free(fixture->ownView, sizeof(TfView));
    Mem_Free(fixture, sizeof(TestFixture));
}

void Tf_Free(Workspace* w, TestFixture* fixture)
{
    if (!fixture)
        return;
    fixture->drilled = 0;
    // The side must be right before this call, since it picks the grid colour: 3 for side 1, 4 for
    // side 2.
    Tf_ViewSetDefaults(fixture->view, fixture->side);
    Tf_PlateListClear(&fixture->plates);
    Tf_PinListClear(w, &fixture->probes);
    Tf_PinListClear(w, &fixture->toolPins);
    Tf_GridsClear(&fixture->grids);
    Tf_ErrorsClear(&fixture->violations);
}

void Tf_ResetDesign(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    for (TestFixture* f : {d->topFixture, d->bottomFixture}) {
        Tf_Free(w, f);
        // Tf_Free keeps width and height, so the default size is put back here.
        if (f)
            f->width = f->height = kTfDefaultSize;
    }
    Tf_ConfigSetDefaults(d->fixtureConfig);
    // Must follow the defaults, which would otherwise overwrite the colours and the size from the
    // preferences.
    Tf_ConfigReadPreferences(d->fixtureConfig);
    FpRule_Reset(d->probeRule);
}

int32_t Tf_GetSide(const TestFixture* fixture) { return fixture ? fixture->side : 3; }
int32_t Tf_GetWidth(const TestFixture* fixture) { return fixture ? fixture->width : kTfDefaultSize; }
int32_t Tf_GetHeight(const TestFixture* fixture) { return fixture ? fixture->height : kTfDefaultSize; }
int32_t Tf_IsDrilled(const TestFixture* fixture) { return fixture ? fixture->drilled : 0; }

int Tf_SetWidth(FixtureConfig* config, TestFixture* fixture, int32_t value)
{
    if (!fixture)
        return 0;
    // The value is stored as given, with no range check.
    fixture->width = value;
    if (config)
        config->lastWidth = value;
    return 1;
}

int Tf_SetHeight(FixtureConfig* config, TestFixture* fixture, int32_t value)
{
    if (!fixture)
        return 0;
    fixture->height = value;
    if (config)
        config->lastHeight = value;
    return 1;
}

TestFixture* Tf_FixtureOfSide(Workspace* w, int32_t side)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return nullptr;
    // Goes by the side stored in the record, not by which of the two pointers holds it.
    if (d->topFixture && d->topFixture->side == side)
        return d->topFixture;
    if (d->bottomFixture && d->bottomFixture->side == side)
        return d->bottomFixture;
    return nullptr;
}

namespace {

// Compares addresses, not contents: an equal copy of a pin is not found.
bool holds(const TfPin* list, const TfPin* pin)
{
    for (; pin && list; list = list->next)
        if (list == pin)
            return true;
    return false;
}

// The member pointer chooses the list to search, so probes and stiffeners share one lookup. It
// walks the lists, and its cost grows with the number of pins.
TestFixture* fixtureHolding(Workspace* w, const TfPin* pin, TfPin* TestFixture::*list)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !pin)
        return nullptr;
    for (TestFixture* f : {d->topFixture, d->bottomFixture})
        if (f && holds(f->*list, pin))
            return f;
    return nullptr;
}

} // namespace

TestFixture* Tf_FixtureOfPin(Workspace* w, const TfPin* pin) { return fixtureHolding(w, pin, &TestFixture::probes); }

TestFixture* Tf_FixtureOfStiffener(Workspace* w, const TfPin* pin)
{
    return fixtureHolding(w, pin, &TestFixture::toolPins);
}

int Tf_CountTestPoints(Workspace* w)
{
    int n = 0;
    // The design is checked first because the result of Net_DesignList is dereferenced at once.
    for (const Net* net = Dsn_Of(w) ? Net_DesignList(w)->head : nullptr; net; net = net->next)
        n += Tp_CountOfNet(net);
    return n;
}

int Tf_CountProbedNets(Workspace* w)
{
    int n = 0;
    for (const Net* net = Dsn_Of(w) ? Net_DesignList(w)->head : nullptr; net; net = net->next) {
        const TestPoint* p = Tp_First(net->testPoints);
        // Stops at the net's first probed point, so a net counts once however many it has. Probe
        // ids 0, -1, 5, 7 stop at 5 and add 1; a net with only 0 and -1 runs to null and adds 0.
        while (p && p->probeId <= 0)
            p = p->next;
        n += p ? 1 : 0;
    }
    return n;
}

int Tf_CountProbes(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return 0;
    return (d->topFixture ? TfList_Count(d->topFixture->probes) : 0) +
           (d->bottomFixture ? TfList_Count(d->bottomFixture->probes) : 0);
}

Box Tf_PlatesBox(const TestFixture* fixture)
{
    const TfPlate* p = fixture ? fixture->plates : nullptr;
    if (!p)
        return Box{0, 0, 0, 0};
    // Starts from the first plate and not from an all-zero box, which would pull the origin in:
    // plates spanning x 100 to 200 and 150 to 300 give 100 to 300, not 0 to 300.
    Box box = p->rect;
    for (p = p->next; p; p = p->next) {
        box.xmin = std::min(box.xmin, p->rect.xmin);
        box.ymax = std::max(box.ymax, p->rect.ymax);
        box.xmax = std::max(box.xmax, p->rect.xmax);
        box.ymin = std::min(box.ymin, p->rect.ymin);
    }
    return box;
}

// Stiffeners alone are enough for a 1 here, although Tf_CountProbes leaves them out.
int Tf_HasProbes(const TestFixture* fixture) { return fixture && (fixture->probes || fixture->toolPins) ? 1 : 0; }

void Tf_FitToBoard(FixtureConfig* config, TestFixture* fixture, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!fixture)
        return;
    // The difference is taken in 64 bits, as two 32-bit coordinates can lie further apart than 32
    // bits hold.
    Tf_SetWidth(config, fixture, Geom_Narrow(std::abs(int64_t{x1} - x0)));
    Tf_SetHeight(config, fixture, Geom_Narrow(std::abs(int64_t{y0} - y1)));
    // The corners are passed on unsorted. The size is right either way, but the grids get points
    // only when x0 is below x1 and y1 below y0. The plates must have their box before the points
    // are built over it.
    Tf_PlateListSetBox(fixture->plates, Box{x0, y0, x1, y1});
    Tf_BuildAllGridPoints(Tf_GridPlate(fixture), fixture->grids);
}

namespace {

// The position in this table is also the index into keptSwitches, so hiding and restoring have to
// use the same order.
constexpr int32_t TfView::*kGated[5] = {&TfView::showPlates, &TfView::showGrids, &TfView::showPins,
                                       &TfView::showToolPins, &TfView::showViolation};

} // namespace

void Tf_HideViewSwitches(TestFixture* fixture)
{
    if (!fixture || !fixture->view)
        return;
    for (int i = 0; i < 5; ++i) {
        // Each hide needs its restore before the next one: a second hide would keep the zeros the
        // first one wrote, and the switches would stay off.
        fixture->keptSwitches[i] = gated(fixture->view, kGated[i]);
        fixture->view->*kGated[i] = 0;
    }
}

void Tf_RestoreViewSwitches(TestFixture* fixture)
{
    if (!fixture || !fixture->view)
        return;
    for (int i = 0; i < 5; ++i)
        fixture->view->*kGated[i] = fixture->keptSwitches[i];
}

void Tf_ViewSetDefaults(TfView* view, int32_t side)
{
    if (!view)
        return;
    // Reads the old grid colour before the whole record is overwritten below. The view must
    // therefore be initialised even when it is only being reset.
    const int32_t gridColor = side == 1 ? 3 : side == 2 ? 4 : view->gridColor;
    *view = TfView{1, 1, 1, 1, 0, 1, gridColor, 6, 7, kTfDefaultGridSize, 1, 1};
}

int32_t Tf_ViewGetGridColor(const TfView* view) { return view ? view->gridColor : 3; }
int32_t Tf_ViewGetProbeColor(const TfView* view) { return view ? view->probeColor : 6; }
int32_t Tf_ViewGetToolColor(const TfView* view) { return view ? view->toolColor : 7; }
int32_t Tf_ViewGetGridSize(const TfView* view) { return view ? view->gridSize : kTfDefaultGridSize; }
int32_t Tf_ViewShowPinLine(const TfView* view) { return view ? view->showPinLine : 1; }
int32_t Tf_ViewShowPinCircle(const TfView* view) { return view ? view->showPinCircle : 1; }
int32_t Tf_ViewShowPlates(const TfView* view) { return gated(view, &TfView::showPlates); }
int32_t Tf_ViewShowGrids(const TfView* view) { return gated(view, &TfView::showGrids); }
int32_t Tf_ViewShowPins(const TfView* view) { return gated(view, &TfView::showPins); }
int32_t Tf_ViewShowViolations(const TfView* view) { return gated(view, &TfView::showViolation); }
int32_t Tf_ViewShowStiffeners(const TfView* view) { return gated(view, &TfView::showToolPins); }

TfGrid* Tf_GridNew()
{
    auto* grid = zeroed<TfGrid>();
    grid->width = grid->height = kTfDefaultSize;
    grid->sx = grid->sy = kTfDefaultGridSpacing;
    return grid;
}

void Tf_GridFree(TfGrid* grid)
{
    if (!grid)
        return;
    Tf_GridPointsClear(grid);
    Mem_Free(grid, sizeof(TfGrid));
}

void Tf_GridAppend(TfGrid** list, TfGrid* grid) { TfList_Append(list, grid); }

void Tf_GridsClear(TfGrid** list) { TfList_Clear(list, Tf_GridFree); }

TfGrid* Tf_GridUnlink(TfGrid** list, TfGrid* grid) { return TfList_Remove(list, grid, Tf_GridFree); }

// Leaves the points as they are; they show the new spacing only after a rebuild.
void Tf_GridCopySpacing(TfGrid* target, const TfGrid* source)
{
    if (!target || !source)
        return;
    target->sx = source->sx;
    target->sy = source->sy;
    target->staggered = source->staggered;
}

void Tf_GridPointsClear(TfGrid* grid)
{
    if (!grid)
        return;
    TfList_Clear(&grid->points, [](TfGridPoint* p) { Mem_Free(p, sizeof(TfGridPoint)); });
    // The count has to fall with the list, since Tf_GridBuildPoints adds it to the new points when
    // it checks the limit.
    grid->pointCount = 0;
}

void Tf_GridBuildPoints(TfGrid* grid, const TfPlate* plate)
{
    if (!grid)
        return;
    const Box b = plate ? plate->rect : Box{0, 0, 0, 0};
    // The id, origin and size are set even when the checks further down leave the grid without new
    // points.
    grid->id = 1;
    grid->x0 = b.xmin;
    grid->y0 = b.ymin;
    grid->width = Geom_Narrow(std::abs(int64_t{b.xmax} - b.xmin));
    grid->height = Geom_Narrow(std::abs(int64_t{b.ymax} - b.ymin));
    const int64_t sx = grid->sx, sy = grid->sy;
    if (sx <= 0 || sy <= 0 || b.xmax <= b.xmin || b.ymax <= b.ymin)
        return;
    // Rounds up, because a column starts at the left edge and at each spacing short of the right
    // one. With spacing 1270000 a box 2540000 wide gives 2 columns, at 0 and 1270000; one unit
    // more gives 3.
    const int64_t columns = (int64_t{b.xmax} - b.xmin + sx - 1) / sx, rows = (int64_t{b.ymax} - b.ymin + sy - 1) / sy;
    // The total is worked out before the first point is allocated, so a grid over the limit gets
    // no new points instead of part of them. Double density counts twice, and points already in
    // the list count too.
    if (columns * rows * (grid->staggered ? 2 : 1) + grid->pointCount > kTfMaxGridPoints)
        return;
    // The end of the list is looked up once and then carried along, so adding a point does not
    // walk the list again.
    TfGridPoint** tail = TfList_Tail(&grid->points);
    for (int64_t x = b.xmin; x < b.xmax; x += sx)
        for (int64_t y = b.ymin; y < b.ymax; y += sy) {
            appendPoint(grid, tail, x, y);
            tail = &(*tail)->next;
            if (grid->staggered) {
                // Half a spacing up and to the right. A double-density box 2540000 wide and
                // 1270000 high at spacing 1270000 gives (0,0), (635000,635000), (1270000,0),
                // (1905000,635000).
                appendPoint(grid, tail, x + sx / 2, y + sy / 2);
                tail = &(*tail)->next;
            }
        }
}

void Tf_BuildAllGridPoints(const TfPlate* plate, TfGrid* grids)
{
    if (!plate || !grids)
        return;
    for (TfGrid* g = grids; g; g = g->next) {
        // Building appends, so without this each rebuild would add a second set of points.
        Tf_GridPointsClear(g);
        Tf_GridBuildPoints(g, plate);
    }
}

TfViolation* Tf_ErrorNew() { return zeroed<TfViolation>(); }

void Tf_ErrorAppend(TfViolation** list, TfViolation* error) { TfList_Append(list, error); }

namespace {

void freeError(TfViolation* e) { Mem_Free(e, sizeof(TfViolation)); }

} // namespace

void Tf_ErrorsClear(TfViolation** list) { TfList_Clear(list, freeError); }

TfViolation* Tf_ErrorUnlink(TfViolation** list, TfViolation* error) { return TfList_Remove(list, error, freeError); }

namespace {

int countType(const TfViolation* list, int32_t type)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->type == type;
    return n;
}

} // namespace

int Tf_CountBreakouts(const TfViolation* list) { return countType(list, kTfErrorBreakout); }
int Tf_CountCollisions(const TfViolation* list) { return countType(list, kTfErrorCollision); }
