// Copying a DRC violation's objects onto a layer.
#include "drc/drc_viol_copy.h"

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net_node.h"

namespace {

// Puts up to two objects of a violation on a target layer: the type code sets how many sides are
// read, a side becomes a copied item or a new flash, and the successes are counted, so a side that
// yields nothing does not stop the other.
constexpr int kRoundShape = 1;

int sidesOf(int32_t type)
{
    // The cases match whole values, not bits, so a combination such as 3 falls to the default and
    // makes nothing.
    switch (type) {
    case 1: case 2: case 4: case 8: case 128: case 256: case 512: case 1024: case 0x4000: case 0x8000: return 2;
    case 16: case 32: case 64: case 2048: case 4096: return 1;
    default: return 0;
    }
}

bool copySide(Workspace* w, const DrcSettings* s, const DrcErrObject& o, Layer* layer)
{
    if (o.type == kDrcObjItem && o.item) {
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, o.item);
        // Only the layer is replaced; the other attributes stay as read from the source item.
        attr.layer = layer;
        return Item_CopyOffset(w, o.item, w->design->items, &attr, 0, 0, 1) != nullptr;
    }
    int32_t x = 0, y = 0, aperture = -1;
    if (o.type == kDrcObjNode && o.node) {
        x = o.node->x;
        y = o.node->y;
        aperture = o.node->aperture;
    } else if (o.type == kDrcObjDrill && o.drill >= 0 && o.drill < static_cast<int32_t>(s->drills.size())) {
        const DrcDrillMark& m = s->drills[static_cast<size_t>(o.drill)];
        x = m.x;
        y = m.y;
        aperture = Dcode_FindDefined(Dcode_TableOf(w), kRoundShape, m.size[0], 0, 0, nullptr, Dcode_CustomDefsOf(w));
    } else {
        return false;
    }
    return Node_Create(w, Node_EditorList(w, nullptr), x, y, layer, aperture, nullptr, 1) != nullptr;
}

} // namespace

int DrcMake_ViolationToLayer(Workspace* w, const DrcViolation& v, Layer* layer)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    // A null workspace leaves s null, so the first test ends the check before w->design is read.
    if (!s || !layer || !w->design)
        return 0;
    int made = 0;
    for (int side = 0; side < sidesOf(v.type); ++side)
        made += copySide(w, s, v.objects[side], layer) ? 1 : 0;
    return made;
}
