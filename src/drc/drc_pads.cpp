// Which layers a padstack or a pin reaches, whether a padstack connects to a plane layer, its
// drill size, and how many pieces of copper a pad joins.
#include "drc/drc_pads.h"

#include "apertures/ap_fab.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "drc/drc_distance.h"
#include "drc/drc_touch.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Decides which layers a padstack or pin reaches and whether copper ends at a pad or runs on
// through it. Reach comes from the board's layer stack when there is one, else from the padstack's
// span set, and a mirrored pin is judged through a temporary mirrored padstack. The end point test
// adds a plane connection to the pieces of copper counted on each layer and calls the place an end
// point below two. The counting first tries cheap tests on each item and turns to polygon work
// only when those cannot decide.
constexpr int32_t kLayerTypeSpanMark = 18;

// The board's layer stack: the first used layer set of type 0.
const LayerSet* layerStack(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    for (const LayerSet* s = d ? d->layerSets.first : nullptr; s; s = s->next)
        if (s->type == 0 && LSet_IsUsed(s))
            return s;
    return nullptr;
}

// The layer types whose pads name the span of a mirrored padstack: the copper types and planes.
bool spansCopper(const Layer* layer)
{
    const int32_t t = Layer_GetType(layer);
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

// The states sum up the touching items so far: none, one that stops at the pad, several whose
// connection is still open, or a settled answer of two. Only the third needs the polygon work.
constexpr int kPadStateNone = 0;
constexpr int kPadStateOne = 1;
constexpr int kPadStateMany = 2;
constexpr int kPadStateJoined = 3; // two pieces for sure: no need to look further

} // namespace

int Drc_SpanMemberHasPad(const LayerSetMember* member, const Padstack* padstack)
{
    return member && member->layer && Layer_GetType(member->layer) == kLayerTypeSpanMark &&
                   Pstk_PadAperture(padstack, member->layer) >= 0
               ? 1
               : 0;
}

// In a stack the answer lies in the members next to the layer: with layer A, a span mark, then
// layer B, A looks at the member after it and B at the one before. A layer outside the stack gives
// 0. Without a stack the span set decides, and a padstack without one reaches every layer.
int Drc_PadstackOnLayer(Workspace* w, const Padstack* padstack, const Layer* layer)
{
    if (!padstack || !layer)
        return 0;
    const LayerSet* stack = layerStack(w);
    if (!stack) {
        const DesignData* d = Dsn_Of(w);
        const LayerSet* span = d ? LSet_Find(&d->layerSets, padstack->layerSpan) : nullptr;
        return !span || LSet_FindMember(span, layer->number) ? 1 : 0;
    }
    const LayerSetMember* before = nullptr;
    for (const LayerSetMember* m = LSet_FirstMember(stack); m; before = m, m = LSet_NextMember(m))
        if (m->layer == layer)
            return Drc_SpanMemberHasPad(LSet_NextMember(m), padstack) || Drc_SpanMemberHasPad(before, padstack);
    return 0;
}

int Drc_PlaneLayerPadIsThermal(Workspace* w, const Padstack* padstack, const Layer* layer)
{
    return padstack && layer && Layer_GetType(layer) == kLayerTypePlane &&
                   Drc_IsNoPadOrCustom(Dcode_TableOf(w), Pstk_PadAperture(padstack, layer))
               ? 1
               : 0;
}

// With a span set only its members are searched, so a plane outside the span does not count;
// otherwise every layer is tried.
int Drc_HasPlaneConnection(Workspace* w, const Padstack* padstack)
{
    if (!padstack)
        return 0;
    const DesignData* d = Dsn_Of(w);
    if (const LayerSet* span = d ? LSet_Find(&d->layerSets, padstack->layerSpan) : nullptr) {
        for (const LayerSetMember* m = LSet_FirstMember(span); m; m = LSet_NextMember(m))
            if (Drc_PlaneLayerPadIsThermal(w, padstack, m->layer))
                return 1;
        return 0;
    }
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (Drc_PlaneLayerPadIsThermal(w, padstack, l))
            return 1;
    return 0;
}

// The copy must already be initialised, and the caller frees it. A pad moves to the paired layer,
// or stays where it is when the layer has no pair.
int Drc_MirrorPadstack(Workspace* w, const Padstack* padstack, Padstack* copy)
{
    if (!padstack || !copy)
        return 0;
    copy->tool1 = padstack->tool1;
    copy->tool2 = padstack->tool2;
    if (Pstk_IsNonPlated(padstack))
        Pstk_SetNonPlated(copy);
    else
        Pstk_SetPlated(copy);
    int32_t tool = 0;
    if (Pstk_GetToolNumber(padstack, &tool))
        Pstk_SetToolNumber(copy, tool);
    else
        Pstk_ClearToolNumber(copy);
    const Layer* spanLayer = nullptr;
    for (const PadstackPad* pad = padstack->firstPad; pad; pad = pad->next) {
        Layer* paired = Layer_GetPairedLayer(w, pad->layer);
        Layer* target = paired ? paired : pad->layer;
        Pstk_SetPad(copy, target, pad->aperture);
        // Each copper or plane pad overwrites the last, so the final one names the layer used to
        // find the span.
        if (target && spansCopper(target))
            spanLayer = target;
    }
    // Stays -1 unless a used layer set of type 1 holds that layer; the first such set wins.
    copy->layerSpan = -1;
    const DesignData* d = Dsn_Of(w);
    for (const LayerSet* s = d && spanLayer ? d->layerSets.first : nullptr; s; s = s->next)
        if (s->type == 1 && LSet_IsUsed(s) && LSet_FindMember(s, spanLayer->number)) {
            copy->layerSpan = s->number;
            break;
        }
    return 1;
}

int Drc_PinOnLayer(Workspace* w, const PlacedComp* comp, const Pin* pin, const Layer* layer)
{
    if (!pin || !layer)
        return 0;
    // Only kind 2 goes through a padstack; any other pin sits on the single layer its side gives.
    if (Pin_GetKind(pin) != 2)
        return Pin_GetLayerForSide(w, comp, pin) == layer ? 1 : 0;
    if (!pin->padstack)
        return 0;
    if (Comp_GetMirror(comp) == 0)
        return Drc_PadstackOnLayer(w, pin->padstack, layer);
    Padstack mirrored;
    Pstk_Init(&mirrored);
    Drc_MirrorPadstack(w, pin->padstack, &mirrored);
    const int on = Drc_PadstackOnLayer(w, &mirrored, layer);
    Pstk_Free(&mirrored);
    return on;
}

int Drc_PadstackDrillSize(Workspace* w, const Padstack* padstack, int32_t* size)
{
    if (!padstack)
        return 0;
    int32_t value = 0;
    // A value stored in the padstack itself comes before the tool table, and its flag is passed on
    // as the answer. On 0 the caller's size is left untouched.
    if (const int flag = Pstk_GetToolNumber(padstack, &value)) {
        if (size)
            *size = value;
        return flag;
    }
    const int32_t drill = Pstk_GetDrill(padstack);
    const NcState* nc = drill ? Nc_State(w) : nullptr;
    const NcTool* tool = nc ? NcTool_FindTool(nc->currentTable, drill) : nullptr;
    if (!tool)
        return 0;
    if (size)
        *size = tool->size;
    return 1;
}

int Drc_ItemPassesPad(Workspace* w, const Item* item, int32_t padAperture, int32_t x, int32_t y)
{
    if (!item)
        return 0;
    const DcodeTable* t = Dcode_TableOf(w);
    const Aperture* pad = Dcode_GetAperture(t, padAperture);
    switch (item->kind & kItemKindMask) {
    case kItemArc: {
        const Aperture* pen = Dcode_GetAperture(t, item->aperture);
        const int touches = Drc_FlashesTouch(pad, item->arc.sx, item->arc.sy, pen, x, y) +
                            Drc_FlashesTouch(pad, item->arc.ex, item->arc.ey, pen, x, y);
        return touches == 1 ? 1 : 0;
    }
    case kItemLine: {
        if (ApBase_GetType(pad) == kApTypeRound) {
            Box all{};
            Vtx_ListExtents(&all, item->line.vertices, nullptr);
            // Two crossings of the pad's edge mean the path goes in and out again. A track ending
            // at the centre crosses once and gives 0; one running straight across crosses twice
            // and gives 1.
            return Drc_CountPathCircleCrossings(x, y, ApBase_GetSizeX(pad) / 2, item->line.vertices, all, 0, 2) >= 2 ? 1 : 0;
        }
        SList* outline = Ap_GetOutline(pad);
        // A pad without an outline counts as passed, which leaves the caller to settle the matter
        // by other means.
        if (!outline)
            return 1;
        // The outline is moved to the pad's place before the crossings are counted; it belongs to
        // this function and is released below.
        for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
            Vtx_Offset(v, x, y);
        Box box{};
        Vtx_ListExtents(&box, outline, nullptr);
        const int crossings = Geom_CountPathCrossings(item->line.vertices, outline, box, 2);
        Vtx_FreeList(outline, 1);
        return crossings >= 2 ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Gives 0 for no touching copper, 1 for a single item that stops here, and otherwise how many
// pieces remain once the pad is cut out. Two tracks that meet only at the pad leave 2 pieces; if
// they also join elsewhere they leave 1, as the pad is not what holds them together.
int Drc_CountPadConnections(Workspace* w, const SList* items, const Layer* layer, int32_t x, int32_t y,
                            int32_t padAperture)
{
    const DcodeTable* t = Dcode_TableOf(w);
    const Box padBox = Drc_FlashExtents(w, x, y, padAperture);
    const int32_t padSize = Ap_GetMaxSize(Dcode_GetAperture(t, padAperture));
    int state = kPadStateNone;
    int32_t widest = padAperture;
    bool listTried = false;
    PEGeom copper = nullptr;
    for (const Item* item = items ? static_cast<const Item*>(items->head) : nullptr;
         item && state != kPadStateJoined; item = item->next) {
        if (item->layer != layer || Drc_IsTeardropLine(item))
            continue;
        Box extents{};
        // The box test spares most items the exact touch test, which costs more.
        Item_Extents(&extents, w, item);
        if (!Geom_BoxesOverlap(extents, padBox) || !Drc_FlashTouchesItem(w, x, y, padAperture, item))
            continue;
        if ((item->kind & kItemKindMask) == kItemPolygon) {
            state = kPadStateJoined;
            continue;
        }
        const int32_t size = Dcode_GetMaxSize(t, item->aperture);
        if (size > Dcode_GetMaxSize(t, widest))
            widest = item->aperture;
        if (state == kPadStateNone) {
            state = kPadStateOne;
            // An item wider than the pad cannot be severed by cutting the pad out, so it settles
            // the answer at two without polygon work.
            if (Drc_ItemPassesPad(w, item, padAperture, x, y))
                state = size > padSize ? kPadStateJoined : kPadStateMany;
        } else {
            state = size > padSize ? kPadStateJoined : kPadStateMany;
        }
        // Shapes are gathered from the first touching item on, as a later one may make them
        // necessary. The flag keeps a failed list creation from being tried again for each item.
        if (!listTried) {
            listTried = true;
            copper = KyvexPE_NewPEList();
        }
        if (PEGeom shape = copper ? ApFab_ItemShape(w, item) : nullptr)
            Poly_AddGeom(copper, shape);
    }
    if (!copper)
        return state == kPadStateJoined ? 2 : 0;
    // One item or a settled answer needs no geometry, so the gathered shapes are dropped.
    if (state != kPadStateMany) {
        Poly_DeleteGeom(copper);
        return state == kPadStateOne ? 1 : 2;
    }
    PEGeom merged = Poly_Merge(copper, 1);
    PEGeom flash = ApFab_FlashShape(w, widest, x, y, 0.0);
    // The cut uses the widest aperture met, grown by a tenth. With a pad of 100, a first track of
    // 200 that stops here and a second of 80, the flash is 200 wide and grown by 20, so it severs
    // the wide track too.
    if (flash && widest != padAperture) {
        PEGeom grown = Poly_OverUnder(flash, Dcode_GetMaxSize(t, widest) / 10, kPECornerRound, 1);
        Poly_DeleteGeom(flash);
        flash = grown;
    }
    PEGeom left = merged ? Poly_Subtract(merged, flash) : nullptr;
    const int pieces = left ? Poly_GetListSize(left) : 0;
    Poly_DeleteGeom(left);
    Poly_DeleteGeom(flash);
    Poly_DeleteGeom(merged);
    return pieces;
}

int Drc_IsEndPointOnLayer(Workspace* w, const SList* items, const Layer* layer, int32_t x, int32_t y,
                          int32_t padAperture)
{
    return Drc_CountPadConnections(w, items, layer, x, y, padAperture) < 2 ? 1 : 0;
}

int Drc_IsEndPoint(Workspace* w, const SList* items, const Padstack* padstack, int32_t x, int32_t y)
{
    // All plane connections together count as one, and plane layers are left out of the loop so
    // that they are not counted again. One track on one layer plus a plane makes 2, which is not
    // an end point; the loop stops as soon as 2 is reached.
    int count = Drc_HasPlaneConnection(w, padstack) ? 1 : 0;
    for (const Layer* l = Layer_CurrentList(w)->head; l && count < 2; l = l->next) {
        const int32_t aperture = Pstk_PadAperture(padstack, l);
        if (Layer_GetType(l) != kLayerTypePlane && Drc_IsRealDcode(w, aperture))
            count += Drc_CountPadConnections(w, items, l, x, y, aperture);
    }
    return count < 2 ? 1 : 0;
}

// The connection count leaves such lines out, so a teardrop beside its track is not taken for a
// second connection.
int Drc_IsTeardropLine(const Item* item)
{
    return item && (item->kind & kItemKindMask) == kItemLine && Vtx_HasTeardrop(Vtx_First(item->line.vertices)) ? 1 : 0;
}
