// The per-kind transforms of net nodes, vias, pins, placed components, component texts and nets,
// and the apertures and padstacks they turn.
#include <cmath>
#include <cstring>
#include <utility>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/text_style.h"
#include "model/via.h"

namespace {

// Applies the view's current transform to one node, via or pin, as the edit code says. Coordinates
// change in place, but a turn or mirror does not edit the aperture or padstack in use: it builds a
// changed copy, finds or adds its equal in the table and points the object at the result. The undo
// records written directly here cover those reference changes and newly filled padstack slots, not
// changed coordinates. Deleting a node or via reads its net first, because the net goes too once
// it is left empty.
GeomPoint moved(const XfTransform& t, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Xf_TransformPoint(t, &p);
    return p;
}

// Consumes the clone: it is deleted whether or not an equal was found, so callers keep only the
// index, which is negative on failure.
int32_t lookUp(Workspace* w, Aperture* clone, bool add)
{
    DcodeTable* table = Dcode_TableOf(w);
    int32_t found = add ? Dcode_FindOrAdd(table, clone, -1) : Dcode_FindEqual(table, clone, -1);
    Ap_Delete(clone);
    return found;
}

// Mirrors first, then turns, and looks up each result in the table separately; with add set, a
// mirror plus a turn can therefore leave two new entries. Returns the given index when there is
// neither to do, and -1 when the index has no aperture or a lookup fails.
int32_t turnedAperture(Workspace* w, int32_t index, double angle, int32_t mirror, bool add)
{
    DcodeTable* table = Dcode_TableOf(w);
    // An undefined index has no aperture to turn: the caller keeps it (the table would otherwise
    // take a turned copy of the empty aperture as a defined entry).
    const Aperture* ap = table && Dcode_IsDefined(table, index) ? Dcode_GetAperture(table, index) : nullptr;
    if (!ap || index < 0)
        return -1;
    int32_t result = index;
    if (mirror == 1 || mirror == 2) {
        Aperture* clone = Ap_Clone(ap);
        if (!clone)
            return -1;
        Ap_MirrorAcross(clone, w, mirror == 1);
        result = lookUp(w, clone, add);
        // The clone is gone by now, so the turn has to start from the table's own mirrored
        // aperture.
        ap = result >= 0 ? Dcode_GetAperture(table, result) : nullptr;
        if (!ap)
            return -1;
    }
    if (std::fabs(angle) <= 0.001 || std::fabs(angle - 360) <= 0.001)
        return result;
    Aperture* clone = Ap_Clone(ap);
    if (!clone)
        return -1;
    double r = Ap_GetRotation(ap) + angle;
    // fmod keeps the sign of its operand, hence the correction after it: 270 + 180 gives 450 and
    // then 90, while 30 - 90 gives -60 and then 300.
    r = std::fmod(r, 360.0);
    if (r < 0)
        r += 360.0;
    Ap_SetRotation(clone, r);
    return lookUp(w, clone, add);
}

void deleteNetIfEmpty(Workspace* w, Net* net)
{
    if (net && Net_IsEmpty(net))
        Net_DeleteIfEmpty(w, net);
}

} // namespace

int32_t Xf_RotatedAperture(Workspace* w, int32_t index, double angle, int32_t mirror)
{
    return turnedAperture(w, index, angle, mirror, true);
}

int32_t Edit_RotatedApertureFind(Workspace* w, int32_t index, double angle, int32_t mirror)
{
    return turnedAperture(w, index, angle, mirror, false);
}

int32_t Xf_MirroredAperture(Workspace* w, int32_t index, int code)
{
    if (code != kXfMirror1 && code != kXfMirror2)
        return index;
    return turnedAperture(w, index, 0.0, code == kXfMirror1 ? 1 : 2, true);
}

Padstack* Xf_RotatedPadstack(Workspace* w, Padstack* padstack, double angle)
{
    if (!padstack || std::fabs(angle) <= 0.001 || std::fabs(angle - 360) <= 0.001)
        return padstack;
    PadstackList* table = Pstk_Table(w);
    if (!table)
        return padstack;
    // The work copy takes the drills, span and flags with the pads; every pad of the current
    // layers is then turned in it.
    Padstack work;
    Pstk_Init(&work);
    Pstk_Copy(&work, padstack);
    bool changed = false;
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        // Pads are read from the source and written to the work copy. A negative index is skipped,
        // and a pad whose turn fails with -1 keeps its present aperture.
        int32_t pad = Pstk_PadAperture(padstack, layer);
        if (pad < 0)
            continue;
        int32_t turned = Xf_RotatedAperture(w, pad, angle, 0);
        if (turned >= 0 && turned != pad) {
            Pstk_SetPad(&work, layer, turned);
            changed = true;
        }
    }
    Padstack* found = padstack;
    if (changed) {
        // An equal padstack already in the table is reused, so turning many vias alike does not
        // fill a slot for each. Otherwise a free slot is taken and recorded before the copy
        // overwrites it. With no free slot the result is null, and the callers here keep the old
        // padstack.
        found = Pstk_FindEqual(table, &work);
        if (!found && (found = Pstk_FindFreeSlot(table)) != nullptr) {
            ModelUndo_RecordPadstackSlot(w, found);
            Pstk_Copy(found, &work);
            Pstk_SetUsed(found, 1);
            Pstk_AutoName(w, found);
        }
    }
    Pstk_Free(&work);
    return found;
}

void xf_detail::refreshTextBox(Item* item)
{
    ItemTextTail& t = item->text;
    item->box = Text_Extents(t.sx, t.sy, t.ex, t.ey, t.style, t.string);
}

void xf_detail::transformNodeInPlace(Workspace*, NetNode* node, const XfTransform& t, int)
{
    GeomPoint p = moved(t, node->x, node->y);
    node->x = p.x;
    node->y = p.y;
}

NetNode* Xf_TransformNode(Workspace* w, SList* list, NetNode* node, int code)
{
    if (!w || !list || !node || code == kXfNothing)
        return nullptr;
    XfTransform t = Edit_CurrentTransform(w);
    switch (code) {
    case kXfMove:
    case kXfMoveQuiet:
        xf_detail::transformNodeInPlace(w, node, t, code);
        return nullptr;
    case kXfCopy: {
        GeomPoint p = moved(t, node->x, node->y);
        NetNode* copy = Node_Create(w, list, p.x, p.y, node->layer, node->aperture, node->net, node->nodeRef ? 1 : 0);
        if (copy) {
            copy->flags = static_cast<uint8_t>(node->flags & ~0x80);
            copy->spanKind = node->spanKind;
            copy->spanType = node->spanType;
            copy->image = node->image;
        }
        return copy;
    }
    case kXfDelete: {
        Net* net = node->net;
        Node_Delete(w, list, node, 1);
        deleteNetIfEmpty(w, net);
        return nullptr;
    }
    case kXfRotate:
    case kXfMirror1:
    case kXfMirror2: {
        int32_t turned = code == kXfRotate ? Xf_RotatedAperture(w, node->aperture, t.angle, t.mirror)
                                           : Xf_MirroredAperture(w, node->aperture, code);
        // A failed lookup (-1) keeps the old aperture, yet the node still moves to its transformed
        // place below. The undo record comes before the assignment, while the node still holds the
        // old index.
        if (turned >= 0 && turned != node->aperture) {
            Node_RecordApertureUndo(w, node);
            node->aperture = turned;
        }
        xf_detail::transformNodeInPlace(w, node, t, code);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

Via* Xf_TransformVia(Workspace* w, SList* list, Via* via, Layer* layer, int code)
{
    if (!w || !list || !via || code == kXfNothing)
        return nullptr;
    XfTransform t = Edit_CurrentTransform(w);
    GeomPoint p = moved(t, via->x, via->y);
    switch (code) {
    case kXfCopy: {
        Via* copy = Pstk_AddVia(w, list, p.x, p.y, via->padstack, via->net);
        if (copy)
            copy->flags = static_cast<uint8_t>(via->flags & ~0x80);
        return copy;
    }
    case kXfDelete: {
        Net* net = via->net;
        // With a layer given, the via survives if the reduced padstack is not empty, and its net
        // needs no check. If the reduction is null, unchanged or empty, the whole via is deleted.
        Padstack* reduced = layer ? Pstk_WithoutLayerPad(w, via->padstack, layer) : nullptr;
        if (reduced && reduced != via->padstack && !Pstk_IsEmpty(reduced)) {
            Via_RecordPadstackUndo(w, via);
            via->padstack = reduced;
            return nullptr;
        }
        Pstk_DeleteVia(w, list, via);
        deleteNetIfEmpty(w, net);
        return nullptr;
    }
    // A mirror only moves a via; its padstack stays as it is.
    case kXfMove:
    case kXfMirror1:
    case kXfMirror2:
    case kXfMoveQuiet:
        via->x = p.x;
        via->y = p.y;
        return nullptr;
    case kXfRotate:
        // A null result, from a full padstack table, leaves the padstack alone, but the via still
        // moves.
        if (Padstack* turned = Xf_RotatedPadstack(w, via->padstack, t.angle); turned && turned != via->padstack) {
            Via_RecordPadstackUndo(w, via);
            via->padstack = turned;
        }
        via->x = p.x;
        via->y = p.y;
        return nullptr;
    default:
        return nullptr;
    }
}

Pin* Xf_TransformPin(Workspace* w, PinList* list, Pin* pin, int code)
{
    // The default case below moves the pin, so codes above 7 have to be turned away here; that
    // includes 15, which nodes and vias accept as a move.
    if (!w || !list || !pin || code == kXfNothing || code > kXfMirror2)
        return nullptr;
    XfTransform t = Edit_CurrentTransform(w);
    GeomPoint p = moved(t, pin->x, pin->y);
    switch (code) {
    case kXfCopy:
        return Pin_Create(w, list, pin->padstack, p.x, p.y, pin->kind, pin->aperture, pin->side, pin->name);
    case kXfDelete:
        Pin_Delete(w, list, pin);
        return nullptr;
    case kXfRotate:
        // Kind 1 turns the pin's own aperture and kind 2 its padstack; other kinds only change
        // place, in the code that both branches fall through to.
        if (pin->kind == 1) {
            int32_t turned = Xf_RotatedAperture(w, pin->aperture, t.angle, 0);
            if (turned >= 0 && turned != pin->aperture) {
                Pin_RecordPadUndo(w, list, pin);
                pin->aperture = turned;
            }
        } else if (pin->kind == 2) {
            Padstack* turned = Xf_RotatedPadstack(w, pin->padstack, t.angle);
            if (turned && turned != pin->padstack) {
                Pin_RecordPadUndo(w, list, pin);
                pin->padstack = turned;
            }
        }
        [[fallthrough]];
    default:
        pin->x = p.x;
        pin->y = p.y;
        return nullptr;
    }
}
