// Object snap settings, their operations, and the extents of selected objects.
#include "picking/inp_services.h"
#include "picking/snap_obj.h"

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"

namespace {

// Keeps a separate snap switch, pixel range, database range and range-unit flag for each editor,
// and turns the range in force into world units for picking. Commands reach the setters through
// the three operation handlers, which Snap_RegisterServices ties to their numbers. Extents are
// found per selection item by kind, and a list's box is built from those. The low three bits of
// editorMode index the arrays in the settings and the view, so a mode of 9 reads entry 1.
int editorOf(const Workspace* w) { return w->editorMode & 7; }

// Scales by the view's width: with 1,000,000 world units across 800 pixels, 10 pixels give 12,500.
// The product is formed in 64 bits because it can exceed 32 before the division, which drops any
// fraction.
int32_t pixelsToWorld(Workspace* w, int32_t pixels)
{
    if (!w || !w->view)
        return 0;
    int m = editorOf(w);
    int64_t world = w->view->worldSize[m].x, screen = w->view->screenSize[m].x;
    return screen > 0 && world > 0 ? Geom_Narrow(int64_t(pixels) * world / screen) : 0;
}

// The handlers answer 1 even when the setter ignores the value.
uint8_t setObjectSnapOp(Workspace* w, const CmdOpCall& call)
{
    Snap_SetObjectSnap(w, call.a[0]);
    return 1;
}

uint8_t setPixelRangeOp(Workspace* w, const CmdOpCall& call)
{
    Snap_SetPixelRange(w, call.a[0]);
    return 1;
}

uint8_t setDbRangeOp(Workspace* w, const CmdOpCall& call)
{
    Snap_SetDbRange(w, call.a[0]);
    return 1;
}

// A macro file is being played (the script clears the workspace's interactive flag meanwhile).
bool macroPlays(const Workspace* w) { return w && !w->interactive; }

// Starts from a zero-size box at the point, to which the aperture's extents are added.
Box flashBox(Workspace* w, int32_t x, int32_t y, int32_t aperture)
{
    Box b{x, y, x, y};
    Item_AddApertureExtentsAt(w, aperture, &b);
    return b;
}

} // namespace

int Snap_IsObjectSnapOn(Workspace* w) { return w && w->settings && w->settings->objectSnap[editorOf(w)] ? 1 : 0; }

int32_t Snap_PixelRange(Workspace* w) { return w && w->settings ? w->settings->snapDistance[editorOf(w)] : 0; }

int32_t Snap_PixelRangeIfOn(Workspace* w) { return Snap_IsObjectSnapOn(w) ? Snap_PixelRange(w) : 1; }

int32_t Snap_DbRange(Workspace* w) { return w && w->settings ? w->settings->snapLength[editorOf(w)] : 0; }

int Snap_UsesDbRange(Workspace* w) { return w && w->settings && w->settings->editorWord[editorOf(w)] == 1 ? 1 : 0; }

// A recorded range in database units replays the pick exactly whatever the screen's scale; at the
// keyboard the range always follows the pixels.
int32_t Snap_RangeWorld(Workspace* w)
{
    if (macroPlays(w) && Snap_UsesDbRange(w))
        return Snap_DbRange(w);
    return pixelsToWorld(w, Snap_PixelRange(w));
}

int32_t Snap_RangeWorldIfOn(Workspace* w)
{
    // With snap off, a macro's recorded database range is passed over and the one-pixel range
    // applies.
    if (Snap_IsObjectSnapOn(w) && macroPlays(w) && Snap_UsesDbRange(w))
        return Snap_DbRange(w);
    return pixelsToWorld(w, Snap_PixelRangeIfOn(w));
}

void Snap_SetPixelRange(Workspace* w, int32_t value)
{
    if (w && w->settings && value >= 2 && value <= 100) {
        w->settings->snapDistance[editorOf(w)] = value;
        // The database range keeps its value; only the flag decides which of the two a macro uses.
        w->settings->editorWord[editorOf(w)] = 0;
    }
}

void Snap_SetDbRange(Workspace* w, int32_t value)
{
    if (w && w->settings && value > 0) {
        w->settings->snapLength[editorOf(w)] = value;
        w->settings->editorWord[editorOf(w)] = 1;
    }
}

void Snap_Enable(Workspace* w, int32_t value)
{
    // The operation comes back through setObjectSnapOp to Snap_SetObjectSnap, which does the
    // storing.
    if (w && !macroPlays(w))
        Cmd_RunOp(w, kOpSetObjectSnap, value, 0, 0, 0, 0, nullptr);
}

void Snap_SetObjectSnap(Workspace* w, int32_t value)
{
    if (!w || !w->settings)
        return;
    int32_t& s = w->settings->objectSnap[editorOf(w)];
    // Raw values are compared, so going from 1 to 2 counts as a change although both mean on.
    if (s == value)
        return;
    // Stored before the two calls below, so that they find the new state in the settings.
    s = value;
    Cur_SelectGlyph(w);
    Inp_Services().objectSnapChanged(w); // its indicator showed the old state until repainted
}

int Sel_ItemExtentsOf(Workspace* w, const SelItem* item, Box* out)
{
    if (!item || !out)
        return 0;
    void* const* d = item->data;
    switch (item->kind) {
    case kSelObject:
        Item_Extents(out, w, static_cast<const Item*>(d[1]));
        return 1;
    case kSelComponent:
        *out = Pick_ComponentExtents(w, static_cast<const PlacedComp*>(d[0]));
        return 1;
    case kSelNode: {
        const NetNode* n = static_cast<const NetNode*>(d[0]);
        *out = flashBox(w, n->x, n->y, n->aperture);
        return 1;
    }
    case kSelVia: {
        const Via* v = static_cast<const Via*>(d[1]);
        // A via has extents only on a given layer; without one, or without a pad aperture there,
        // the answer is 0.
        int32_t ap = d[2] ? Pstk_PadAperture(v->padstack, static_cast<const Layer*>(d[2])) : -1;
        if (ap < 0)
            return 0;
        *out = flashBox(w, v->x, v->y, ap);
        return 1;
    }
    default:
        return Sel_RecordExtents(w, item, out);
    }
}

int Sel_ListExtents(Workspace* w, const SelList* list, Box* out)
{
    if (!list || !list->first || !out)
        return 0;
    Box total{};
    for (const SelItem* i = list->first; i; i = i->next) {
        Box b{};
        // One failing item ends the whole query, and out stays untouched because the union is
        // built in a local.
        if (!Sel_ItemExtentsOf(w, i, &b))
            return 0;
        // The first box is copied, since a union with the zeroed total would stretch the result to
        // the origin.
        if (i == list->first)
            total = b;
        else
            Geom_BoxUnion(&total, &b);
    }
    *out = total;
    return 1;
}

void Snap_RegisterServices()
{
    Cmd_RegisterOp(kOpSetObjectSnap, setObjectSnapOp);
    Cmd_RegisterOp(kOpSetSnapPixels, setPixelRangeOp);
    Cmd_RegisterOp(kOpSetSnapDb, setDbRangeOp);
    Model_Services().itemExtents = Sel_ItemExtentsOf;
}
