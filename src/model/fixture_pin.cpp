// The probe and tool-pin lists of the test fixtures, their holes and their undo.
#include "model/fixture_pin.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/test_point.h"

namespace {

// Keeps linked lists of pins in step with the test points they name and with the undo journal, and
// derives each pin's holes and box. Appending and deleting go through Tf_PinLink and Tf_PinUnlink,
// which the journal's callbacks call too, so undo and redo also update the test point. Hole
// building reads the definition and the plate stack, and the box is then fitted to the holes, so
// Tf_PinRebuild runs them in that order. A list is identified by the address of its head field,
// which decides its undo kind.
constexpr int32_t kNoProbe = 0;

void freeHoles(TfPin* pin)
{
    while (TfPinHole* h = pin->holes) {
        pin->holes = h->next;
        Mem_Free(h, sizeof(TfPinHole));
    }
}

// The pin before `pin` in the list (null at the head); false when the list does not hold it.
bool findBefore(TfPin* const* list, const TfPin* pin, TfPin** before)
{
    *before = nullptr;
    for (TfPin* p = list ? *list : nullptr; p; p = p->next) {
        if (p == pin)
            return true;
        *before = p;
    }
    return false;
}

// Runs after each link and unlink. A pin whose net or test point cannot be found changes nothing,
// which covers stiffeners, whose net name is empty.
void markTestPoint(Workspace* w, const TfPin* pin, bool probed)
{
    if (TestPoint* t = Tf_PinTestPoint(w, pin)) {
        t->probeId = probed ? pin->id : kNoProbe;
        t->probedSide = probed ? pin->side : kTpSideNone;
    }
}

// Compares the address of the head field, not the pins, so an empty tool-pin list is still
// recognised. A pointer to a local copy of the head would count as a probe list.
bool isToolList(Workspace* w, TfPin* const* list)
{
    const DesignData* d = Dsn_Of(w);
    if (!d || !list)
        return false;
    return (d->topFixture && list == &d->topFixture->toolPins) ||
           (d->bottomFixture && list == &d->bottomFixture->toolPins);
}

int32_t stackHeight(const TfPlate* plates)
{
    int64_t h = 0;
    for (const TfPlate* p = plates; p; p = p->next)
        h += p->thick;
    return Geom_Narrow(h);
}

// The point of the axis from the tip (height 0) to the head (height h) at height g.
GeomPoint axisAt(const TfPin* pin, int64_t g, int64_t h)
{
    // The product is formed in 64 bits before the division, which truncates. With x 0, targetX 100
    // and h 80, height 20 gives 25. The caller must rule out h == 0.
    return GeomPoint{Geom_Narrow(pin->x + (int64_t{pin->targetX} - pin->x) * g / h),
                     Geom_Narrow(pin->y + (int64_t{pin->targetY} - pin->y) * g / h)};
}

void appendHole(TfPin* pin, TfPinHole* hole)
{
    TfPinHole** at = &pin->holes;
    while (*at)
        at = &(*at)->next;
    *at = hole;
}

struct PinDefSave {
    int32_t pinDefId;
};

TfPin* pinOf(const UndoEntry* e) { return static_cast<TfPin*>(e->object); }
TfPin** listOf(const UndoEntry* e) { return static_cast<TfPin**>(e->container); }

} // namespace

TfPin* Tf_PinNew()
{
    auto* pin = static_cast<TfPin*>(Mem_Alloc(sizeof(TfPin)));
    *pin = TfPin{};
    return pin;
}

void Tf_PinFree(TfPin* pin)
{
    // Does not touch the list, the test point or the journal; a linked pin has to be unlinked
    // first.
    if (!pin)
        return;
    freeHoles(pin);
    Mem_Free(pin, sizeof(TfPin));
}

int Tf_PinUndoKind(Workspace* w, TfPin* const* list)
{
    return isToolList(w, list) ? kUndoKindToolPin : kUndoKindFixturePin;
}

int Tf_PinIsStiffener(const TfPin* pin)
{
    if (!pin || !pin->fixture)
        return 0;
    for (const TfPin* p = pin->fixture->toolPins; p; p = p->next)
        if (p == pin)
            return 1;
    return 0;
}

TfPin* Tf_PinAppend(Workspace* w, TfPin** list, TfPin* pin)
{
    if (!list || !pin)
        return nullptr;
    TfPin* before = *list;
    while (before && before->next)
        before = before->next;
    // Linking comes before recording, and the old tail is stored as the neighbour so that a redo
    // can put the pin back in the same place.
    Tf_PinLink(w, list, pin, before, nullptr);
    Undo_Record(w, kUndoOpInserted, Tf_PinUndoKind(w, list), list, pin, before, nullptr);
    return pin;
}

TfPin* Tf_PinDelete(Workspace* w, TfPin** list, TfPin* pin)
{
    TfPin* before = nullptr;
    if (!pin || !findBefore(list, pin, &before))
        return nullptr;
    // Read before the unlink, which clears pin->next.
    TfPin* after = pin->next;
    Tf_PinUnlink(w, list, pin, before, after);
    // A recorded removal hands the pin to the journal, which later frees it through freeObject;
    // freeing it here as well would release it twice.
    if (!Undo_Record(w, kUndoOpRemoved, Tf_PinUndoKind(w, list), list, pin, before, after))
        Tf_PinFree(pin);
    return after;
}

void Tf_PinLink(Workspace* w, TfPin** list, TfPin* pin, TfPin* before, TfPin* after)
{
    if (!list || !pin)
        return;
    pin->next = after;
    if (before)
        before->next = pin;
    else
        *list = pin;
    markTestPoint(w, pin, true);
}

void Tf_PinUnlink(Workspace* w, TfPin** list, TfPin* pin, TfPin* before, TfPin* after)
{
    if (!list || !pin)
        return;
    if (before)
        before->next = after;
    else if (*list == pin)
        *list = after;
    pin->next = nullptr;
    markTestPoint(w, pin, false);
}

TestPoint* Tf_PinTestPoint(Workspace* w, const TfPin* pin)
{
    if (!pin || !pin->netName[0])
        return nullptr;
    char name[kTfNetNameSize];
    std::memcpy(name, pin->netName, sizeof name);
    // A name may fill all 16 bytes without a terminator, so the copy is cut to 15 characters
    // before the lookup.
    name[kTfNetNameSize - 1] = '\0';
    Net* net = Net_FindByName(w, name);
    for (TestPoint* t = net ? Tp_First(net->testPoints) : nullptr; t; t = t->next)
        if (t->id == pin->testPointId)
            return t;
    return nullptr;
}

const TfPinDef* Tf_FindById(const TfPinDef* list, int32_t id)
{
    for (const TfPinDef* d = list; d; d = d->next)
        if (d->id == id)
            return d;
    return nullptr;
}

void Tf_PinBuildHoles(const TfPinDef* definitions, const TfPlate* plates, TfPin* pin)
{
    if (!pin)
        return;
    freeHoles(pin);
    const TfPinDef* def = Tf_FindById(definitions, pin->pinDefId);
    const int64_t h = stackHeight(plates);
    int64_t g = 0;
    // The step adds the thickness even after a continue, so spacing plates get no hole but still
    // raise the plates behind them.
    for (const TfPlate* p = plates; p; g += p->thick, p = p->next) {
        if (p->type == kTfPlateSpacing || h == 0 || !def)
            continue;
        // With the axis running from x 0 to 100 through plates of 10, 30 (spacing) and 60, the
        // first hole spans 0 to 10 and the last 40 to 100. Their centres are 5 and 70, their
        // diameters the shaft plus 10 and plus 60.
        const GeomPoint a = axisAt(pin, g, h), b = axisAt(pin, g + p->thick, h);
        auto* hole = static_cast<TfPinHole*>(Mem_Alloc(sizeof(TfPinHole)));
        *hole = TfPinHole{p->id, a.x, a.y, def->shaftDia, nullptr};
        if (a.x != b.x || a.y != b.y) {
            GeomPoint mid{};
            Geom_Midpoint(a.x, a.y, b.x, b.y, &mid);
            hole->x = mid.x;
            hole->y = mid.y;
            hole->diameter = Geom_Narrow(int64_t{def->shaftDia} + Geom_Distance(a.x, a.y, b.x, b.y));
        }
        appendHole(pin, hole);
    }
}

void Tf_PinFitBox(TfPin* pin)
{
    if (!pin)
        return;
    const TfPinHole* first = pin->holes;
    if (!first) {
        pin->rect = Box{0, 0, 0, 0};
        return;
    }
    const TfPinHole* last = first;
    while (last->next)
        last = last->next;
    auto square = [](const TfPinHole* hole) {
        // Integer halving: a diameter of 25 reaches 12 units each way.
        const int64_t r = hole->diameter / 2;
        return Box{Geom_Narrow(hole->x - r), Geom_Narrow(hole->y + r), Geom_Narrow(hole->x + r),
                   Geom_Narrow(hole->y - r)};
    };
    const Box a = square(first), b = square(last);
    pin->rect = Box{std::min(a.xmin, b.xmin), std::max(a.ymax, b.ymax), std::max(a.xmax, b.xmax),
                    std::min(a.ymin, b.ymin)};
}

void Tf_PinRebuild(Workspace* w, TfPin* pin)
{
    if (!pin)
        return;
    const DesignData* d = Dsn_Of(w);
    const FixtureConfig* config = d ? d->fixtureConfig : nullptr;
    // The list that holds the pin picks the definitions, since probe and stiffener ids are looked
    // up in separate lists.
    const TfPinDef* defs = config ? (Tf_PinIsStiffener(pin) ? config->toolDefs : config->probeDefs) : nullptr;
    Tf_PinBuildHoles(defs, pin->fixture ? pin->fixture->plates : nullptr, pin);
    Tf_PinFitBox(pin);
}

void Tf_MarkForRedrill(TestFixture* fixture)
{
    // State 2 becomes 1, while 0 stays 0 because there are no earlier drills to replace.
    if (fixture && fixture->drilled != 0)
        fixture->drilled = 1;
}

void Tf_RecordPinDef(Workspace* w, TfPin** list, TfPin* pin)
{
    if (!pin || !Undo_CurrentTag(w))
        return;
    auto* save = static_cast<PinDefSave*>(Mem_TryAlloc(sizeof(PinDefSave)));
    if (!save)
        return;
    // Saves the current id, so this has to be called before the caller assigns the new one.
    save->pinDefId = pin->pinDefId;
    if (!Undo_Record(w, kUndoOpChanged, Tf_PinUndoKind(w, list), list, pin, save, nullptr))
        Mem_Free(save, sizeof(PinDefSave));
}

void Tf_RegisterUndoKinds()
{
    for (int kind : {kUndoKindFixturePin, kUndoKindToolPin}) {
        // Starts from the operations already registered, so those not replaced below keep their
        // behaviour.
        UndoKindOps ops = *Undo_KindOps(kind);
        ops.standIn = nullptr;
        ops.link = [](Workspace* w, const UndoEntry* e) {
            Tf_PinLink(w, listOf(e), pinOf(e), static_cast<TfPin*>(e->first), static_cast<TfPin*>(e->second));
        };
        ops.unlink = [](Workspace* w, const UndoEntry* e) {
            Tf_PinUnlink(w, listOf(e), pinOf(e), static_cast<TfPin*>(e->first), static_cast<TfPin*>(e->second));
        };
        ops.exchange = [](Workspace* w, UndoEntry* e) {
            auto* save = static_cast<PinDefSave*>(e->first);
            if (!pinOf(e) || !save)
                return;
            // Swapping lets one entry serve both directions: with 5 in the pin and 3 saved, undo
            // leaves 3 and 5, and redo restores 5 and 3.
            std::swap(pinOf(e)->pinDefId, save->pinDefId);
            Tf_PinRebuild(w, pinOf(e));
        };
        ops.freeObject = [](Workspace*, const UndoEntry* e) { Tf_PinFree(pinOf(e)); };
        ops.freeSaved = [](Workspace*, const UndoEntry* e) {
            // Only change entries own a PinDefSave; in insert and remove entries first is a
            // neighbouring pin, which must not be freed here.
            if (e->operation == kUndoOpChanged && e->first)
                Mem_Free(e->first, sizeof(PinDefSave));
        };
        Undo_RegisterKind(kind, ops);
    }
}
