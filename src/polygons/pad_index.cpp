// The pad position index: aperture groups of x columns of y rows, kept sorted, with duplicates
// within a tolerance refused.
#include "polygons/pad_index.h"

#include <new>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"

namespace {

// The value-initialisation sets every link and number to zero, so a fresh record already counts as
// an empty list end. A null answer means out of memory and has to be checked before use.
template <class T>
T* make()
{
    void* block = Mem_TryAlloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T{} : nullptr;
}

// The size handed back must match the one asked for in make, so T has to be the record's real
// type. No destructor runs; the records hold only plain numbers and pointers, and whatever they
// link to is freed separately.
template <class T>
void release(T* record)
{
    Mem_Free(record, static_cast<int>(sizeof(T)));
}

// Both differences are taken in 64 bits, as two far-apart 32-bit coordinates could overflow. A gap
// equal to c still counts as within: 100 and 105 match for c = 5, 100 and 106 do not.
bool within(int32_t a, int32_t b, int32_t c) { return int64_t{a} - b <= c && int64_t{b} - a <= c; }

PadIndexRow* newRow(int32_t x, int32_t y)
{
    PadIndexRow* r = make<PadIndexRow>();
    if (r) {
        r->x = x;
        r->y = y;
    }
    return r;
}

// A column made together with its first row; neither stays when either cannot be made.
PadIndexColumn* newColumn(int32_t x, int32_t y)
{
    PadIndexColumn* c = make<PadIndexColumn>();
    PadIndexRow* r = newRow(x, y);
    // Both allocations are tried before either is checked, so each one that succeeded has to be
    // given back here.
    if (!c || !r) {
        if (c)
            release(c);
        if (r)
            release(r);
        return nullptr;
    }
    c->x = x;
    c->first = c->last = r;
    return c;
}

// Whether a held position lies within the tolerance of (x, y) on both axes. A column's rows lie
// within the tolerance of its x, so only the columns within twice the tolerance can hold one;
// columns and rows are sorted, so the walks stop past the reach.
bool held(const PadIndexGroup* g, int32_t x, int32_t y, int32_t tolerance)
{
    // With tolerance 5, a column made at x 100 may hold a row whose own x is 104. A new position
    // at x 108 lies 8 from the column but 4 from that row, so a reach of 5 would miss the
    // duplicate and 10 finds it.
    const int64_t reach = 2 * int64_t{tolerance};
    for (const PadIndexColumn* c = g->first; c; c = c->next) {
        if (int64_t{c->x} > x + reach)
            return false;
        if (int64_t{c->x} < x - reach)
            continue;
        for (const PadIndexRow* r = c->first; r; r = r->next) {
            if (int64_t{r->y} > int64_t{y} + tolerance)
                break;
            // The test uses the row's own x, not the column's, since the two may differ by up to
            // the tolerance.
            if (within(r->y, y, tolerance) && within(r->x, x, tolerance))
                return true;
        }
    }
    return false;
}

// The position as a row of the column, after the rows of lower or equal y.
int insertRow(PadIndexColumn* c, int32_t x, int32_t y)
{
    PadIndexRow* r = newRow(x, y);
    if (!r)
        return kPadIndexNoMemory;
    PadIndexRow* before = nullptr;
    for (PadIndexRow* row = c->first; row && row->y <= y; row = row->next)
        before = row;
    // With no lower or equal row, the new one becomes the head; this also covers a column whose
    // rows were all removed.
    r->next = before ? before->next : c->first;
    (before ? before->next : c->first) = r;
    // Keeps last on the highest y, which PadIndex_FirstRowFrom relies on to dismiss a column
    // early.
    if (!r->next)
        c->last = r;
    return kPadIndexAdded;
}

} // namespace

// Both parts of the key must match, so pads entered by aperture alone (-1) and pads entered by
// D-code are held in separate groups and are not compared with each other, even for the same
// aperture. A new group changes *groups, so the caller must keep using that variable as the head.
PadIndexGroup* PadIndex_GroupFor(PadIndexGroup** groups, const Aperture* aperture, int32_t dcode)
{
    if (!groups)
        return nullptr;
    for (PadIndexGroup* g = *groups; g; g = g->next)
        if (g->aperture == aperture && g->dcode == dcode)
            return g;
    PadIndexGroup* g = make<PadIndexGroup>();
    if (!g)
        return nullptr;
    g->aperture = aperture;
    g->dcode = dcode;
    // Integer halves round down: a size of 25 gives 12.
    g->halfWidth = ApBase_GetSizeX(aperture) / 2;
    g->halfHeight = ApBase_GetSizeY(aperture) / 2;
    g->next = *groups;
    *groups = g;
    return g;
}

// Columns stay strictly increasing and more than the tolerance apart, as long as a group is filled
// with one tolerance. The first row's x fixes the column's x for good; later rows join without
// moving it.
int PadIndex_Insert(PadIndexGroup* group, int32_t x, int32_t y, int32_t tolerance)
{
    if (!group)
        return kPadIndexNoMemory;
    // A negative tolerance would make even equal coordinates fail the match; 0 refuses exact
    // repeats only.
    if (tolerance < 0)
        tolerance = 0;
    if (!group->first) {
        PadIndexColumn* c = newColumn(x, y);
        if (!c)
            return kPadIndexNoMemory;
        group->first = group->last = c;
        return kPadIndexAdded;
    }
    // This must come before a column is chosen, because the matching row may sit in a different
    // column from the one that would take the new position.
    if (held(group, x, y, tolerance))
        return kPadIndexThere;
    if (int64_t{x} < int64_t{group->first->x} - tolerance) {
        PadIndexColumn* c = newColumn(x, y);
        if (!c)
            return kPadIndexNoMemory;
        c->next = group->first;
        group->first = c;
        return kPadIndexAdded;
    }
    if (int64_t{x} > int64_t{group->last->x} + tolerance) {
        PadIndexColumn* c = newColumn(x, y);
        if (!c)
            return kPadIndexNoMemory;
        group->last->next = c;
        group->last = c;
        return kPadIndexAdded;
    }
    for (PadIndexColumn* col = group->first; col; col = col->next) {
        if (within(col->x, x, tolerance))
            return insertRow(col, x, y);
        // Reached only when x is beyond this column's tolerance, so x falls in the gap. With
        // columns at 100 and 120 and tolerance 5, x 110 gets its own column, while x 116 goes on
        // to join the one at 120.
        if (col->next && int64_t{x} < int64_t{col->next->x} - tolerance) {
            PadIndexColumn* c = newColumn(x, y);
            if (!c)
                return kPadIndexNoMemory;
            c->next = col->next;
            col->next = c;
            return kPadIndexAdded;
        }
    }
    return kPadIndexThere; // not reached: x lies within the columns' span
}

int PadIndex_AddTol(Workspace*, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y,
                    int32_t tolerance)
{
    PadIndexGroup* g = PadIndex_GroupFor(groups, aperture);
    return g ? PadIndex_Insert(g, x, y, tolerance) : kPadIndexNoMemory;
}

int PadIndex_Add(Workspace* w, PadIndexGroup** groups, const Aperture* aperture, int32_t x, int32_t y)
{
    return PadIndex_AddTol(w, groups, aperture, x, y, 0);
}

int PadIndex_AddNodeTol(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer,
                        int32_t tolerance)
{
    if (!node || !Node_LiesOnLayer(node, layer))
        return kPadIndexNotOnLayer;
    return PadIndex_AddDcode(w, groups, node->aperture, node->x, node->y, tolerance);
}

int PadIndex_AddNode(Workspace* w, PadIndexGroup** groups, const NetNode* node, const Layer* layer)
{
    return PadIndex_AddNodeTol(w, groups, node, layer, 0);
}

int PadIndex_AddDcode(Workspace* w, PadIndexGroup** groups, int32_t dcode, int32_t x, int32_t y, int32_t tolerance)
{
    if (dcode < 0)
        return kPadIndexNotOnLayer;
    // The group is made before the position is entered, so a failed insertion can leave a group
    // without columns; the queries and the freeing accept that.
    PadIndexGroup* g = PadIndex_GroupFor(groups, Dcode_GetAperture(Dcode_TableOf(w), dcode), dcode);
    return g ? PadIndex_Insert(g, x, y, tolerance) : kPadIndexNoMemory;
}

int PadIndex_AddPadstackPad(Workspace* w, PadIndexGroup** groups, int32_t x, int32_t y, const Padstack* padstack,
                            const Layer* layer, int32_t tolerance)
{
    if (!padstack || !layer)
        return kPadIndexNotOnLayer;
    // A padstack without a pad here is caught by the index test in PadIndex_AddDcode, which turns
    // a negative index into 8.
    return PadIndex_AddDcode(w, groups, Pstk_PadAperture(padstack, layer), x, y, tolerance);
}

int PadIndex_AddVia(Workspace* w, PadIndexGroup** groups, const Via* via, const Layer* layer, int32_t tolerance)
{
    return via ? PadIndex_AddPadstackPad(w, groups, via->x, via->y, via->padstack, layer, tolerance) : kPadIndexNotOnLayer;
}

// Negative indexes are dropped, so an empty result means no pad, and PadIndex_AddPinApertures then
// answers 8.
std::vector<int32_t> PadIndex_PinApertures(Workspace* w, const PlacedComp* comp, const Pin* pin, Layer* layer,
                                           const Layer* pinLayer)
{
    std::vector<int32_t> out;
    if (!comp || !pin || !layer)
        return out;
    auto take = [&](int32_t index) {
        if (index >= 0)
            out.push_back(index);
    };
    const bool mirrored = !Comp_IsUnmirroredCode(comp->mirror);
    if (pinLayer) {
        if (mirrored || pinLayer == layer)
            take(Pin_PadApertureOnLayer(pin, mirrored ? pinLayer : layer));
        return out;
    }
    if (Comp_GetMirror(comp) == 0) {
        take(Pin_PadApertureOnLayer(pin, layer));
        return out;
    }
    // The pads that come to lie on the layer: those of every layer whose other side it is.
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->paired == layer)
            take(Pin_PadApertureOnLayer(pin, l));
    return out;
}

int PadIndex_AddPin(Workspace* w, PadIndexGroup** groups, const PlacedComp* comp, const Pin* pin, Layer* layer,
                    const Layer* pinLayer, int32_t tolerance)
{
    return PadIndex_AddPinApertures(w, groups, comp, pin, PadIndex_PinApertures(w, comp, pin, layer, pinLayer),
                                    tolerance);
}

int PadIndex_AddPinApertures(Workspace* w, PadIndexGroup** groups, const PlacedComp* comp, const Pin* pin,
                             const std::vector<int32_t>& apertures, int32_t tolerance)
{
    if (!comp || !pin)
        return kPadIndexNotOnLayer;
    // Pin coordinates are relative to the component; the transform works on a copy, leaving the
    // pin unchanged.
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(comp, &at);
    int result = kPadIndexNotOnLayer;
    // The result does not depend on the order of the pads: answers 2, 0, 7 and 7, 0, 2 both end as
    // 7, and 2 followed by 0 ends as 0.
    for (int32_t index : apertures) {
        const int r = PadIndex_AddDcode(w, groups, index, at.x, at.y, tolerance);
        // A duplicate outweighs an addition, which outweighs a failure.
        if (r == kPadIndexThere || (r == kPadIndexAdded && result != kPadIndexThere) ||
            (r == kPadIndexNoMemory && result == kPadIndexNotOnLayer))
            result = r;
    }
    return result;
}

// The pointers are gathered before the caller acts on them, so a caller may delete the via it is
// visiting without breaking the walk.
std::vector<Via*> PadIndex_DesignVias(Workspace* w)
{
    std::vector<Via*> vias;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return vias;
    for (Via* v = Via_First(d->freeVias); v; v = v->next)
        vias.push_back(v);
    for (Net* net = d->nets.head; net; net = net->next)
        for (Via* v = Via_First(net->vias); v; v = v->next)
            vias.push_back(v);
    return vias;
}

void PadIndex_FromSelection(Workspace* w, const SelList* selection, Layer* layer, PadIndexGroup** groups)
{
    for (const SelItem* s = selection ? selection->first : nullptr; s; s = s->next) {
        // The data slots differ by kind: a pin item has component, pin and layer in 0, 1 and 2; a
        // flash has its node in 0; a via item has the via in 1 and the layer in 2.
        switch (s->kind) {
        case kSelPin:
            PadIndex_AddPin(w, groups, static_cast<const PlacedComp*>(s->data[0]), static_cast<const Pin*>(s->data[1]), layer,
                            static_cast<const Layer*>(s->data[2]));
            break;
        case kSelNode: PadIndex_AddNode(w, groups, static_cast<const NetNode*>(s->data[0]), layer); break;
        case kSelVia:
            if (!s->data[2] || s->data[2] == layer)
                PadIndex_AddVia(w, groups, static_cast<const Via*>(s->data[1]), layer);
            break;
        default: break;
        }
    }
}

// The comparison uses the column's x. Rows entered with a tolerance may lie that far to either
// side, so a caller needing exact limits has to allow for it and look at the row's own x. Columns
// emptied by PadIndex_RemoveRow are passed over.
PadIndexColumn* PadIndex_FirstColumnFrom(const PadIndexGroup* group, int32_t x)
{
    if (!group || !group->last || group->last->x < x)
        return nullptr;
    for (PadIndexColumn* c = group->first; c; c = c->next)
        if (c->x >= x && c->first)
            return c;
    return nullptr;
}

PadIndexColumn* PadIndex_NextColumnUpTo(const PadIndexColumn* column, int32_t xLimit)
{
    for (PadIndexColumn* c = column ? column->next : nullptr; c; c = c->next) {
        if (c->x > xLimit)
            return nullptr;
        if (c->first)
            return c;
    }
    return nullptr;
}

PadIndexRow* PadIndex_FirstRowFrom(const PadIndexColumn* column, int32_t y)
{
    if (!column || !column->last || column->last->y < y)
        return nullptr;
    for (PadIndexRow* r = column->first; r; r = r->next)
        if (r->y >= y)
            return r;
    return nullptr;
}

PadIndexRow* PadIndex_NextRowUpTo(const PadIndexRow* row, int32_t yLimit)
{
    // Rows are sorted, so once the next one is past the limit no later one can qualify. The row
    // given must still exist; after a removal, go on from the row PadIndex_RemoveRow returns.
    PadIndexRow* next = row ? row->next : nullptr;
    return next && next->y <= yLimit ? next : nullptr;
}

Box PadIndex_PadBox(const PadIndexGroup* group, int32_t x, int32_t y)
{
    const int32_t hw = group ? group->halfWidth : 0, hh = group ? group->halfHeight : 0;
    // The corners are lower x with higher y, then higher x with lower y. An odd size loses one
    // unit: 25 gives x - 12 to x + 12.
    return Box{x - hw, y + hh, x + hw, y - hh};
}

// Links run one way, so the predecessor is found by walking from the head. A column that loses its
// last row stays linked in its group with first and last null.
PadIndexRow* PadIndex_RemoveRow(PadIndexColumn* column, PadIndexRow* row)
{
    if (!column || !row)
        return nullptr;
    PadIndexRow* previous = nullptr;
    for (PadIndexRow* r = column->first; r && r != row; r = r->next)
        previous = r;
    if (previous ? previous->next != row : column->first != row)
        return nullptr; // not in this column
    PadIndexRow* next = row->next;
    if (previous)
        previous->next = next;
    else
        column->first = next;
    // For a single row previous is null, so last becomes null together with first.
    if (column->last == row)
        column->last = previous;
    release(row);
    return next;
}

// Repeated calls drain the index. The group records themselves stay and still need PadIndex_Free.
int PadIndex_TakeFirst(PadIndexGroup* groups, int32_t* x, int32_t* y)
{
    for (PadIndexGroup* g = groups; g; g = g->next) {
        while (PadIndexColumn* c = g->first) {
            if (!c->first) {
                g->first = c->next;
                if (g->last == c)
                    g->last = nullptr;
                // The column is unlinked first, and last is cleared when it was the final one, so
                // the group never points at a freed record.
                release(c);
                continue;
            }
            if (x)
                *x = c->first->x;
            if (y)
                *y = c->first->y;
            // The coordinates are copied out above because this frees the row. An emptied column
            // is left for the next call to release.
            PadIndex_RemoveRow(c, c->first);
            return kPadIndexFound;
        }
    }
    return kPadIndexEmpty;
}

void PadIndex_Free(PadIndexGroup** groups)
{
    if (!groups)
        return;
    // Each head is moved on before its record is released, and *groups ends null, so the variable
    // can start a new index or be freed again.
    while (PadIndexGroup* g = *groups) {
        *groups = g->next;
        while (PadIndexColumn* c = g->first) {
            g->first = c->next;
            while (PadIndexRow* r = c->first) {
                c->first = r->next;
                release(r);
            }
            release(c);
        }
        release(g);
    }
}
