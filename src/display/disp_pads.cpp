// The notes a full-view pass takes from its layer order before drawing: padstack pad entries (so
// that a through pad identical on every drawn layer is stamped once), the layers that placed
// components use, the shape-layer flag and the last used layer.
#include <cstdlib>
#include <initializer_list>

#include "core/app_workspace.h"
#include "dispatch/cmd_services.h"
#include "display/disp_draw.h"
#include "display/disp_flash.h"
#include "display/internal/disp_order.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Prepares and clears up the notes that a pass over the layer order draws from. The begin step
// builds the flash rows, scans the padstacks against the order, reverses the order, and marks
// further entries for placed components. The used flags on the order's entries are the shared
// state: the scans set them, and the shape-layer and last-layer notes read them, so the sequence
// of steps matters. Pad entries hang on ctx->pads, grow when an unlisted padstack is looked up,
// and are released by the end step.
constexpr int32_t kCrossMinHalf = 3; // pixels: smaller pads get no designator cross
constexpr int32_t kShapeLayerType = 6;

bool hasAnyPad(const Padstack* p)
{
    for (const PadstackPad* e = p->firstPad; e; e = e->next)
        if (e->aperture != -1)
            return true;
    return false;
}

// What one padstack finds over the order.
struct PadScan {
    // The first aperture met, or -1 while no shown layer has a pad of this padstack.
    int32_t aperture = -1;
    bool differ = false;
    Layer* layer = nullptr;
    // The first order entry whose paired layer has a pad. The entry's own layer is kept here, not
    // the pair.
    Layer* secondLayer = nullptr;
};

void note(PadScan* s, int32_t aperture)
{
    // Only the first aperture is kept, and differ never goes back to false: 5, 5, 7 leaves
    // aperture 5 with differ set.
    if (s->aperture == -1)
        s->aperture = aperture;
    else if (aperture != s->aperture)
        s->differ = true;
}

PadScan scanPadstack(Workspace* w, const Padstack* p, LayerOrderEntry* order)
{
    PadScan s;
    for (LayerOrderEntry* e = order; e; e = e->next) {
        // A layer with its flashes switched off counts as having no pad, so it neither marks the
        // entry nor makes the apertures differ.
        int32_t a = Layer_GetFlashesShown(e->layer) ? Pstk_PadAperture(p, e->layer) : -1;
        if (a >= 0) {
            e->used = 1;
            note(&s, a);
            if (!s.layer)
                s.layer = e->layer;
        }
        // The same entry is tested again through its paired layer, which covers the padstack when
        // it is placed mirrored. A pad found there marks this entry, and its aperture joins the
        // same comparison.
        Layer* pair = Layer_GetPairedLayer(w, e->layer);
        int32_t b = pair && Layer_GetFlashesShown(pair) ? Pstk_PadAperture(p, pair) : -1;
        if (b >= 0) {
            e->used = 1;
            note(&s, b);
            if (!s.secondLayer)
                s.secondLayer = e->layer;
        }
    }
    return s;
}

void setHalfSizes(DrawCtx* ctx, FlashRows* rows, PadEntry* entry)
{
    // Without a row or an aperture the entry keeps its zero half sizes and gets no cross.
    const FlashRow* row = rows ? Disp_FindFlashRow(ctx, rows, entry->aperture) : nullptr;
    const Aperture* ap = row ? row->aperture : nullptr;
    if (!ap)
        return;
    entry->halfX = Disp_ScaleLenClip(ap->GetSizeX() / 2, ctx->xf->xScale, ctx->xf);
    entry->halfY = Disp_ScaleLenClip(ap->GetSizeY() / 2, ctx->xf->yScale, ctx->xf);
    // Both halves must exceed 3 pixels: 4 by 4 gets a cross, 4 by 3 does not.
    entry->cross = entry->halfX > kCrossMinHalf && entry->halfY > kCrossMinHalf;
}

bool inLayerSet(Workspace* w, const Padstack* p)
{
    const LayerSetHead* sets = w && w->design ? &w->design->layerSets : nullptr;
    for (const PadstackPad* e = p ? p->firstPad : nullptr; e && sets; e = e->next)
        if (e->layer && LSet_NumberOfSetWithLayer(sets, e->layer->number) != -1)
            return true;
    return false;
}

bool mergedHidden(Workspace* w, const PlacedComp* c)
{
    // Every non-zero part type counts as merged data here, and missing settings count as switched
    // off.
    return c->part && c->part->type && !(w->settings && w->settings->viewMergedPcb[w->editorMode & 7]);
}

// Marks the entry of the layer used; answers 1 when it was not yet.
int markUsed(LayerOrderEntry* order, const Layer* layer)
{
    for (LayerOrderEntry* e = order; e; e = e->next) {
        // An entry already used adds nothing, so the sum of the answers is the number of newly
        // marked entries. Disp_MarkLayersUsedByParts relies on that when it counts down.
        if (e->layer == layer && !e->used) {
            e->used = 1;
            return 1;
        }
    }
    return 0;
}

int markItemLayers(Workspace* w, LayerOrderEntry* order, const SList* items, bool mirrored)
{
    int marked = 0;
    for (const Item* i = Item_First(items); i; i = i->next) {
        Layer* l = mirrored ? Layer_GetPairedLayer(w, i->layer) : i->layer;
        // Items and texts follow the layer's draw switch, while the nodes and pins below follow
        // its flash switch. A mirrored item whose layer has no pair is passed over.
        if (l && Layer_GetDrawsShown(l))
            marked += markUsed(order, l);
    }
    return marked;
}

int markComponentLayers(Workspace* w, LayerOrderEntry* order, const PlacedComp* c)
{
    bool mirrored = !Comp_IsUnmirroredCode(c->mirror);
    int marked = markItemLayers(w, order, Comp_GetItems(c), mirrored);
    marked += markItemLayers(w, order, Comp_GetRefdesTexts(c), mirrored);
    marked += markItemLayers(w, order, Comp_GetDevnameTexts(c), mirrored);
    // A mirrored component's nodes are drawn on the layers paired with theirs.
    for (const NetNode* n = Node_First(Comp_GetNodes(c)); n; n = Node_Next(n)) {
        Layer* l = mirrored ? Layer_GetPairedLayer(w, n->layer) : n->layer;
        if (l && Layer_GetFlashesShown(l))
            marked += markUsed(order, l);
    }
    for (const PinList* pins : {Comp_GetPins(c), Comp_GetMechPins(c)}) {
        for (const Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
            // Only kind 1 pins have a single layer to mark here; other kinds are passed over. The
            // layers of padstacks are marked by scanPadstack.
            Layer* l = pin->kind == 1 ? Pin_GetLayerForSide(w, c, pin) : nullptr;
            if (l && Layer_GetFlashesShown(l))
                marked += markUsed(order, l);
        }
    }
    return marked;
}

} // namespace

PadEntry* Disp_CollectPadstackPads(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order,
                                   int designators)
{
    PadstackList* table = w ? Pstk_Table(w) : nullptr;
    PadEntry* list = nullptr;
    for (const Padstack* p = table ? table->first : nullptr; p; p = p->next) {
        if (!hasAnyPad(p))
            continue;
        PadScan s = scanPadstack(w, p, order);
        // A padstack with no pad on a shown layer gets no entry now. Disp_FindPadEntry makes one
        // if it is looked up later.
        if (s.aperture == -1)
            continue;
        auto* entry = static_cast<PadEntry*>(std::calloc(1, sizeof(PadEntry)));
        if (!entry)
            break;
        *entry = PadEntry {list, p, s.differ ? kPadPerLayer : kPadShared, s.layer, s.secondLayer, s.aperture, 0, 0, 0};
        // Half sizes are read from the flash rows, so rows must be built before this call. They
        // are needed only for the designator crosses.
        if (designators)
            setHalfSizes(ctx, rows, entry);
        list = entry;
    }
    return list;
}

PadEntry* Disp_FindPadEntry(DrawCtx* ctx, const Padstack* padstack)
{
    // The list doubles as a cache: a padstack missing from it is added below, so the layer-set
    // test runs once per padstack and pass. Null comes back only when memory runs out.
    for (PadEntry* e = ctx->pads; e; e = e->next)
        if (e->padstack == padstack)
            return e;
    auto* entry = static_cast<PadEntry*>(std::calloc(1, sizeof(PadEntry)));
    if (!entry)
        return nullptr;
    // No pad on a drawn layer: the padstack shows as a pin cross on the top drawn layer, unless a
    // layer it names belongs to a layer set (its span lies elsewhere): then nothing.
    int32_t kind = inLayerSet(ctx->w, padstack) ? kPadNothing : kPadPinCross;
    *entry = PadEntry {ctx->pads, padstack, kind, ctx->lastUsedLayer, ctx->lastUsedLayer, -1, 0, 0, 0};
    // Putting the new entry at the head of ctx->pads also hands it over to Disp_EndOrderPass for
    // release.
    ctx->pads = entry;
    return entry;
}

void Disp_FreePadList(PadEntry* list) { Disp_FreeChain(list); }

void Disp_DrawPadCross(DrawCtx* ctx, const PadEntry* entry, int32_t x, int32_t y)
{
    if (entry && entry->cross && ctx->designators)
        Disp_DrawPixelCross(ctx, x, y, entry->halfX, entry->halfY);
}

void Disp_NoteTypeSixLayer(DrawCtx* ctx, const LayerOrderEntry* order)
{
    // The flag is only ever raised here; without a used type 6 layer it keeps its earlier value.
    for (const LayerOrderEntry* e = order; e; e = e->next)
        if (e->used && Layer_GetType(e->layer) == kShapeLayerType)
            ctx->typeSixLayer = 1;
}

void Disp_NoteLastUsedLayer(DrawCtx* ctx, const LayerOrderEntry* order)
{
    for (const LayerOrderEntry* e = order; e; e = e->next)
        if (e->used)
            ctx->lastLayer = ctx->lastUsedLayer = e->layer;
}

void Disp_MarkLayersUsedByParts(Workspace* w, LayerOrderEntry* order)
{
    // Counts the entries not yet used, so the walk over the components can end as soon as every
    // layer is marked, often long before the last component.
    int remaining = 0;
    for (const LayerOrderEntry* e = order; e; e = e->next)
        remaining += e->used ? 0 : 1;
    const DesignData* d = w ? w->design : nullptr;
    for (const PlacedComp* c = d ? d->comps.head : nullptr; c && remaining > 0; c = c->next) {
        if (!mergedHidden(w, c))
            remaining -= markComponentLayers(w, order, c);
    }
}

int Disp_ActiveLayerNegated(Workspace* w)
{
    return Cmd_Services().activeLayerNegated(w) ? 1 : 0;
}

LayerOrderEntry* Disp_BeginOrderPass(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* collected)
{
    // The rows come first because the pad entries take their half sizes from them. Both w and
    // w->settings must be set, as neither is tested here.
    Disp_BuildFlashRows(w, rows, ctx, ctx->bitmapsOk);
    Disp_GrowPointBuffer(ctx->cache, 512);
    ctx->designators = w->settings->viewPadstackMarker[w->editorMode & 7] && ctx->fillMode == 1;
    ctx->pads = Disp_CollectPadstackPads(w, ctx, rows, collected, ctx->designators);
    // From here on the reversed order is the one to use. It is returned to the caller, who passes
    // it to Disp_EndOrderPass.
    LayerOrderEntry* order = Disp_ReverseLayerOrder(collected);
    // Runs before the component marks are made, so a type 6 layer that only placed components use
    // does not raise the flag.
    Disp_NoteTypeSixLayer(ctx, order);
    Disp_MarkLayersUsedByParts(w, order);
    // Has to follow both marking steps, since it reads their used flags. Disp_FindPadEntry later
    // takes lastUsedLayer for padstacks that have no pad on a drawn layer.
    Disp_NoteLastUsedLayer(ctx, order);
    return order;
}

void Disp_EndOrderPass(Workspace* w, DrawCtx* ctx, FlashRows* rows, LayerOrderEntry* order)
{
    Disp_FreeFlashRows(w, rows);
    Disp_FreeLayerOrder(order);
    // This also releases the entries that Disp_FindPadEntry added during the pass. The null that
    // follows keeps a later lookup from walking freed entries.
    Disp_FreePadList(ctx->pads);
    ctx->pads = nullptr;
}
