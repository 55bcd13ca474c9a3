// Copper pieces of a Voltrace decal that belong to a pin: each becomes, with the pin's pad on its
// layer, a custom aperture of that pin.
#include <string>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Moves the origin of the points to (dx, dy): with a pin at (1000, 500), the point (1200, 500)
// becomes (200, 0). The source list is left unchanged and the new one goes to the caller.
SList* shiftedCopy(const SList* from, int32_t dx, int32_t dy)
{
    SList* to = Node_NewList();
    for (const Vertex* v = Vtx_First(from); v; v = Vtx_Next(v))
        Vtx_Append(to, v->x - dx, v->y - dy, 0);
    return to;
}

// The pad of an aperture as items of the definition about the origin.
void addPad(Workspace* w, CapDef* def, int32_t aperture)
{
    const DcodeTable* t = Dcode_TableOf(w);
    int type = 0;
    int32_t x = 0, y = 0;
    Dcode_GetTypeAndSizes(t, aperture, &type, &x, &y);
    // The X size of a round aperture is its diameter, hence the half. A custom aperture (type 6)
    // has the items of its definition copied, and a type not named here falls to the rectangle of
    // its two sizes. A pad without size adds nothing.
    if (type == 1) {
        Obj_AddCircleOnActive(w, def->items, 0, x / 2, 0, 0);
    } else if (type == 9) {
        if (SList* v = Obj_OblongVertices(x, y, 0, 0))
            Obj_AddPolygonOnActive(w, def->items, 0, v);
    } else if (type == 6) {
        if (const CapDef* source = Dcode_GetCustomDef(t, aperture))
            Item_CopyList(w, source->items, def->items);
    } else if (x > 0 && y > 0) {
        Obj_AddRectLineOnActive(w, def->items, 0, x, y ? y : x, 0, 0);
    }
}

// The piece about the pin: a polygon filled without width, a line with the round pen of its width.
void addPiece(Workspace* w, CapDef* def, const Item* piece, const Pin* pin)
{
    // The definition lies about the origin, so each form is shifted by the pin's position. A piece
    // of another kind adds nothing, which leaves the definition with the pad alone.
    if (Item_GetKind(piece) == kItemPolygon) {
        Obj_AddPolygonOnActive(w, def->items, 0, shiftedCopy(piece->poly.outline, pin->x, pin->y));
    } else if (Item_GetKind(piece) == kItemLine) {
        Obj_AddLineOnActive(w, def->items, 0, shiftedCopy(piece->line.vertices, pin->x, pin->y), piece->width, 1);
    } else if (Item_GetKind(piece) == kItemArc) {
        const ItemArcTail& a = piece->arc;
        Obj_AddArcOnActive(w, def->items, 0, 1, piece->width, a.radius, a.cx - pin->x, a.cy - pin->y, a.sx - pin->x,
                           a.sy - pin->y, a.ex - pin->x, a.ey - pin->y);
    }
}

int32_t currentPad(const Pin* pin, const Layer* layer)
{
    // The placeholder mark is tested first, because such a pin has no real pad whatever its other
    // fields hold; -1 tells the callers so. A single pad has the same aperture for any layer
    // asked, while a padstack is asked by layer.
    if (pin->padstackIndex == kVtrPlaceholderPin)
        return -1;
    if (pin->kind == kPinSinglePad || !pin->padstack)
        return pin->aperture;
    return Pstk_PadAperture(pin->padstack, layer);
}

Padstack* stackOf(Workspace* w, Layer* outer, int32_t oldPad, Layer* layer, int32_t aperture)
{
    Padstack work;
    Pstk_Init(&work);
    if (outer && oldPad >= 0)
        Pstk_SetPad(&work, outer, oldPad);
    // The old pad goes in first and the piece's aperture second, on different layers in the calls
    // below. The work stack is local and is released only after Cadx_FindOrAddPadstack has read
    // it.
    Pstk_SetPad(&work, layer, aperture);
    Padstack* p = Cadx_FindOrAddPadstack(w, &work, nullptr);
    Pstk_Free(&work);
    return p;
}

// The pin takes the new aperture on the piece's layer, keeping the pad it had elsewhere.
void givePin(Workspace* w, Pin* pin, Layer* layer, int32_t oldPad, int32_t aperture)
{
    // A pin with a real padstack gets a stack that differs from its own on this one layer. The
    // other pins sharing the old stack are not touched by this call.
    if (pin->kind == kPinPadstack && pin->padstack && pin->padstackIndex != kVtrPlaceholderPin) {
        Pin_SetPadstack(pin, Cadx_PadstackWithLayerPad(w, pin->padstack, layer, aperture));
        return;
    }
    // Read before the pin is changed, so the outer layer below follows the side the pin had on
    // entry.
    const int side = pin->side;
    Pin_SetSingleAperture(pin, aperture);
    // Clears the placeholder mark. Otherwise Vtr_DropPlaceholderPins would later delete this pin
    // although it now has a pad.
    pin->padstackIndex = 0;
    const LayerList* list = Layer_CurrentList(w);
    const int32_t type = Layer_GetType(layer);
    Layer* outer = side ? Layer_FindType3(list) : Layer_FindType0(list);
    // Three cases need more than the single aperture. A pad kept on the outer layer with a piece
    // on another needs a stack of both. A first pad on a layer of type neither 0 nor 3 needs a
    // stack with that layer alone. A first pad on a type 3 layer stays single but changes side.
    if (oldPad >= 0 && layer != outer)
        Pin_SetPadstack(pin, stackOf(w, outer, oldPad, layer, aperture));
    else if (oldPad < 0 && type != 0 && type != 3)
        Pin_SetPadstack(pin, stackOf(w, nullptr, -1, layer, aperture));
    else if (oldPad < 0 && type == 3)
        Pin_SetSide(pin, 1);
}

} // namespace

void Vtr_PadPiecesToPins(VtrImport* imp, PartDef* decal, std::vector<VtrPadPiece>* pieces)
{
    Workspace* w = imp->w;
    DesignData* d = Dsn_Of(w);
    for (VtrPadPiece& piece : *pieces) {
        // Pieces count their pins from 0 and pins are named from 1, so piece.pin 0 looks for "1".
        // The widening keeps the addition from overflowing.
        Pin* pin = Cadx_FindPinByName(Part_Pins(decal)->first, std::to_string(int64_t {piece.pin} + 1).c_str());
        CapDef* def = pin && d ? Cadx_NewCustomAperture(&imp->custom, d->capLibs[0]) : nullptr;
        if (def) {
            Layer* layer = piece.item->layer;
            // Taken before givePin changes the pin. A second piece on the same pin and layer then
            // finds the aperture made for the first as its old pad, and the copper adds up.
            const int32_t oldPad = currentPad(pin, layer);
            if (oldPad >= 0)
                addPad(w, def, oldPad);
            addPiece(w, def, piece.item, pin);
            const int32_t aperture = Cadx_CustomApertureDcode(w, &def);
            // Without an aperture the pin keeps the pad it had.
            if (aperture >= 0)
                givePin(w, pin, layer, oldPad, aperture);
        }
        // The pieces are owned here and are freed whether or not a pin was found; the vector is
        // cleared at the end so that no freed pointer stays in it.
        Item_Free(piece.item);
    }
    if (!pieces->empty())
        Vtr_WarnOnce(imp, 1);
    pieces->clear();
}
