/*
 * Turns fuzz bytes into a small design inside a workspace. build comes first: it makes the layers,
 * nets, parts and via padstack and hands back their plain pointers in a Board, which frees
 * nothing. draw then spends the bytes of an Input on items added to those nets, so the same bytes
 * make the same calls for the fixed part every time.
 */
#pragma once
// The drawn board of the CAD writers' fuzz targets: two parts of three round pins on top and
// bottom, nets A and B of a pin of each part and C of one pin, and the input's lines, arcs and
// vias on a 10-mil grid drawn into them.
#include <cstdint>
#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "translators/cadcore/cadx_padstack.h"

namespace cadfuzz {

constexpr int32_t kGrid = 127000; // 10 mil

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t byte()
    {
        // Past the end the input reads as zeros, so an item begun with the last byte is still
        // completed.
        if (!size)
            return 0;
        --size;
        return *data++;
    }
    // The byte is taken as signed: 0xFF is -1 step, or -127000, and the extreme -128 gives
    // -16256000, well within int32_t.
    int32_t at() { return static_cast<int8_t>(byte()) * kGrid; }
};

struct Board {
    Workspace* w;
    Layer* layers[2];
    Net* nets[3];
    Padstack* via;
};

inline int32_t aperture(Workspace* w, int type, int32_t size)
{
    Aperture* ap = Ap_NewOfType(type);
    ap->SetSizeX(size);
    ap->SetSizeY(size);
    const int32_t index = Dcode_Add(Dcode_TableOf(w), ap);
    Ap_Delete(ap);
    return index;
}

inline Board build(Workspace* w)
{
    Board b {w, {}, {}, nullptr};
    for (int i = 0; i < 2; ++i) {
        b.layers[i] = Layer_GetOrCreate(Layer_CurrentList(w), i);
        Layer_SetType(b.layers[i], i ? 3 : 0);
    }
    const int32_t pad = aperture(w, kApTypeRound, 6 * kGrid);
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "P");
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        b.nets[i] = Net_Create(w, Net_DesignList(w), names[i]);
    for (int k = 0; k < 2; ++k) {
        PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, k * 40 * kGrid, 0, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(c, k ? "U2" : "U1");
        for (int p = 0; p < 3; ++p) {
            Pin* pin = Pin_Create(w, c->pins, nullptr, 0, p * 20 * kGrid, kPinSinglePad, pad, 0, nullptr);
            // The third pin of U2 gets no net, so unconnected pins occur too.
            Net* n = p < 2 ? b.nets[p] : k == 0 ? b.nets[2] : nullptr;
            if (n) {
                // The connection is recorded from both sides, in the net's pin list and in the pin
                // itself.
                List_Append(w, n->pins, c, pin);
                Pin_SetNet(pin, n);
            }
        }
    }
    b.via = Pstk_GetByIndex(Pstk_Table(w), 3);
    const int32_t ring = aperture(w, kApTypeRound, 4 * kGrid);
    Pstk_SetPad(b.via, b.layers[0], ring);
    Pstk_SetPad(b.via, b.layers[1], ring);
    Cadx_SetPadstackDrillTool(w, 2 * kGrid, b.via);
    return b;
}

// Compares exact positions on this one net; another net may have a via at the same place.
inline bool hasVia(const Net* n, int32_t x, int32_t y)
{
    for (const Via* v = Via_First(n->vias); v; v = v->next)
        if (v->x == x && v->y == y)
            return true;
    return false;
}

inline void draw(Board& b, Input& in)
{
    for (int items = 0; items < 24 && in.size; ++items) {
        const uint8_t kind = in.byte();
        // One byte picks net, layer and shape: 13 gives 13 % 3 = 1 (net B), bit 2 set (second
        // layer) and 13 >> 3 = 1 (an arc).
        Net* n = b.nets[kind % 3];
        Layer* layer = b.layers[(kind >> 2) & 1];
        // Adding 1 keeps the width above zero: 1270 to 325120.
        const int32_t width = (in.byte() + 1) * 1270;
        DrawAttr attr {layer, -1, 0, width};
        if ((kind >> 3) % 4 == 0) {
            const int32_t x = in.at(), y = in.at();
            if (!hasVia(n, x, y))
                Pstk_AddVia(b.w, n->vias, x, y, b.via, n);
        } else if ((kind >> 3) % 4 == 1) {
            // The ends lie straight right of and above the centre, exactly r away, so no rounding
            // is needed.
            const int32_t cx = in.at(), cy = in.at(), r = (in.byte() % 20 + 1) * kGrid;
            Item_CreateArc(b.w, n->objects, cx, cy, r, cx + r, cy, cx, cy + r, &attr, n, 1);
        } else {
            SList* v = Node_NewList();
            const int points = 2 + in.byte() % 6;
            for (int i = 0; i < points; ++i)
                Vtx_Append(v, in.at(), in.at(), 0);
            Item_CreateLine(b.w, n->objects, v, &attr, n, 1);
        }
    }
}

} // namespace cadfuzz
