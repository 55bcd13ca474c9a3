/*
 * Turns the references a design holds to aperture indexes into the used flags of a D-code table,
 * and answers size questions from those flags. The mark functions only ever set flags, so whoever
 * wants an exact result clears them first, as RecomputeUsage and Dcode_MarkUsedApertures do.
 * Layers go through the design walkers, which can run out of memory; padstacks and libraries are
 * plain linked lists read directly. The size queries mark first and then scan the flags they have
 * just set.
 */
#include "apertures/dcode_usage.h"

#include "core/app_workspace.h"
#include "apertures/dcode_plain.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

// Each walk answers false when it could not be made or stopped for memory: its uses went unmarked.
bool markPads(Workspace* w, DcodeTable* t, Layer* layer, bool panel)
{
    // Only kWalkNoMemory makes the answer false; any other end of the walk counts as complete.
    PadWalk* walker = nullptr;
    PadHit hit = {};
    int r = panel ? Walk_PadFirstPanel(w, layer, &walker, &hit) : Walk_PadFirst(w, layer, &walker, &hit);
    while (r == kWalkFound) {
        t->MarkUsed(hit.aperture);
        r = panel ? Walk_PadNextPanel(w, walker, &hit) : Walk_PadNext(w, walker, &hit);
    }
    return r != kWalkNoMemory;
}

bool markPolygonNodes(Workspace* w, DcodeTable* t, ObjWalk* walker)
{
    PadHit node = {};
    int r = Walk_ObjNodeFirst(w, walker, &node);
    for (; r == kWalkFound; r = Walk_ObjNodeNext(w, walker, &node))
        t->MarkUsed(node.aperture);
    return r != kWalkNoMemory;
}

bool markObjects(Workspace* w, DcodeTable* t, Layer* layer, bool panel)
{
    ObjWalk* walker = nullptr;
    ObjHit hit = {};
    bool whole = true;
    int r = panel ? Walk_ObjFirstPanel(w, layer, &walker, &hit) : Walk_ObjFirst(w, layer, &walker, &hit);
    while (r == kWalkFound) {
        // The node walk runs before "&& whole" is evaluated, so an earlier failure does not keep
        // later polygons from being marked.
        if (hit.kind == kItemPolygon)
            whole = markPolygonNodes(w, t, walker) && whole;
        else
            t->MarkUsed(hit.aperture);
        r = panel ? Walk_ObjNextPanel(w, walker, &hit) : Walk_ObjNext(w, walker, &hit);
    }
    return r != kWalkNoMemory && whole;
}

// Uses that a walk could not mark are not known: every defined aperture counts as used then, so
// that none still drawn is taken for unused (Remove Unused and Compress deleted it) and the
// largest size in use is never too small.
void markEveryDefined(DcodeTable* t)
{
    // The index here is already a table index, so the qualified call bypasses an override of
    // MarkUsed, such as one that translates file indexes.
    for (int32_t i = 0; i <= t->highestDefined; ++i)
        if (!t->IsUndefinedAt(i))
            t->DcodeTable::MarkUsed(i);
}

void markNodes(DcodeTable* t, const SList* nodes)
{
    for (NetNode* n = Node_First(nodes); n; n = n->next)
        t->MarkUsed(n->aperture);
}

// Items drawn with an aperture; polygons by their fill lines and flash nodes.
void markItems(DcodeTable* t, const SList* items)
{
    // A polygon's fill lines are an item list too, hence the recursion; its own aperture and width
    // are not looked at. An item with width 0 or more marks nothing.
    for (Item* item = Item_First(items); item; item = item->next) {
        if (Item_GetKind(item) == kItemPolygon) {
            markItems(t, item->poly.fills);
            markNodes(t, item->poly.nodes);
        } else if (item->width < 0) {
            t->MarkUsed(item->aperture);
        }
    }
}

void markPadstacks(DcodeTable* t, const PadstackList* table)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        for (PadstackPad* pad = p->firstPad; pad; pad = pad->next)
            t->MarkUsed(pad->aperture);
}

void markPart(DcodeTable* t, const PartDef* part)
{
    if (!part)
        return;
    markItems(t, part->graphics);
    markNodes(t, part->pads);
}

void markSymbol(DcodeTable* t, const SymbolDef* symbol)
{
    if (!symbol)
        return;
    markItems(t, symbol->graphics);
    markNodes(t, symbol->pads);
}

void markLibraries(DcodeTable* t, const DesignData* d)
{
    for (const PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
        markPart(t, p);
    markPart(t, d->editPart);
    for (int lib = 0; lib < 2; ++lib)
        for (const SymbolDef* s = d->symbolLibs[lib] ? d->symbolLibs[lib]->first : nullptr; s; s = s->next)
            markSymbol(t, s);
    markSymbol(t, d->editSymbol);
}

template <class Accept>
int32_t largestUsed(Workspace* w, Layer* layer, Accept size)
{
    // This rewrites the used flags of the workspace's table: after a call for one layer they
    // describe that layer alone until the next recompute.
    Dcode_MarkUsedApertures(w, layer);
    DcodeTable* t = Dcode_TableOf(w);
    int32_t largest = 0;
    // highestUsed is only an upper bound, so each flag is still tested. Sizes 100, 250 and 80 in
    // use give 250; without a table, or with no positive size, the answer is 0.
    for (int32_t i = 0; t && i <= t->highestUsed; ++i) {
        int32_t s = t->IsUsed(i) ? size(t->GetAperture(i)) : 0;
        if (s > largest)
            largest = s;
    }
    return largest;
}

} // namespace

void Dcode_MarkUsedByLayer(Workspace* w, DcodeTable* table, Layer* layer)
{
    if (!w || !table || !layer)
        return;
    // Each walk stands left of "&& whole" so that all four run even after one has failed.
    bool whole = markPads(w, table, layer, true);
    whole = markPads(w, table, layer, false) && whole;
    whole = markObjects(w, table, layer, true) && whole;
    whole = markObjects(w, table, layer, false) && whole;
    if (!whole)
        markEveryDefined(table);
}

void DcodeTable::RecomputeUsage(Workspace* w)
{
    // Clearing comes before the workspace test, so a null workspace leaves the table with no used
    // flags.
    ClearUsedAll();
    if (!w)
        return;
    for (Layer* layer = w->layers ? w->layers->head : nullptr; layer; layer = layer->next)
        Dcode_MarkUsedByLayer(w, this, layer);
    markPadstacks(this, w->padstacksA);
    if (const DesignData* d = Dsn_Of(w))
        markLibraries(this, d);
}

void Dcode_RecomputeUsage(Workspace* w, DcodeTable* table)
{
    if (table)
        table->RecomputeUsage(w);
}

void Dcode_MarkUsedApertures(Workspace* w, Layer* layer)
{
    DcodeTable* t = Dcode_TableOf(w);
    if (!t)
        return;
    if (!layer) {
        t->RecomputeUsage(w);
        return;
    }
    t->ClearUsedAll();
    Dcode_MarkUsedByLayer(w, t, layer);
}

int32_t Dcode_MaxUsedApertureSize(Workspace* w, Layer* layer)
{
    return largestUsed(w, layer, [](const Aperture* ap) { return ap ? ap->GetMaxSize() : 0; });
}

int32_t Dcode_MaxUsedRoundSize(Workspace* w, Layer* layer)
{
    // Other aperture types count as 0 and so never raise the maximum.
    return largestUsed(w, layer, [](const Aperture* ap) {
        int type = ApBase_GetType(ap);
        int32_t x = ApBase_GetSizeX(ap);
        return (type == kApTypeRound || type == kApTypeSquare) && x > 0 ? x : 0;
    });
}
