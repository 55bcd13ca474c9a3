// Moving the whole design of an editor, and the design origin operation.
#include "edit/xform/xf_move_all.h"

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kOpChangeOrigin = 10081;

// Coordinates saturate rather than wrap when an offset would carry them past the int32 range.
void shift(int32_t& value, int32_t d) { value = Geom_Narrow(int64_t{value} + d); }

// Records with bare coordinates are moved through point(), so both axes get the same saturating
// sum: an x of 2147483000 moved by 1000 stops at 2147483647. Item lists and the border take dx and
// dy directly.
struct Offset {
    int32_t dx;
    int32_t dy;
    void point(int32_t& x, int32_t& y) const
    {
        shift(x, dx);
        shift(y, dy);
    }
};

void moveNodes(SList* nodes, const Offset& d)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        d.point(n->x, n->y);
}

void moveItems(SList* items, const Offset& d) { Item_TranslateList(items, d.dx, d.dy); }

void moveVias(SList* vias, const Offset& d)
{
    for (Via* v = Via_First(vias); v; v = v->next)
        d.point(v->x, v->y);
}

void moveNets(NetList& nets, const Offset& d)
{
    for (Net* net = nets.head; net; net = net->next) {
        moveItems(net->objects, d);
        moveNodes(net->nodes, d);
        moveVias(net->vias, d);
        for (TestPoint* t = net->testPoints ? static_cast<TestPoint*>(net->testPoints->head) : nullptr; t; t = t->next) {
            // The probe point and the pad point move together, because Xf_TransformTestPoint tests
            // a later probe move against the pad's extents placed at objX, objY.
            d.point(t->x, t->y);
            d.point(t->objX, t->objY);
        }
    }
}

// The board's elements (panel 0) or the panel's (panel 1) of every layer; the others keep theirs.
void moveNcElements(Workspace* w, const Offset& d, int panel)
{
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        // The first element and its successors are picked by the same panel flag, so one walk
        // stays within one kind of element.
        NcElement* e = panel ? Nc_FirstPanelElement(layer->ncElements) : Nc_FirstBoardElement(layer->ncElements);
        for (; e; e = panel ? Nc_NextPanelElement(e) : Nc_NextBoardElement(e))
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                d.point(p->x, p->y);
                // The centre is shifted for each point, without asking whether the point belongs
                // to an arc.
                d.point(p->cx, p->cy);
            }
    }
}

// The NC editor on the panel: the panel's own items, flashes, vents, placed symbols, images and NC
// elements. The board keeps its coordinates and shows where the moved images put it; the panel's
// outline stays on its origin.
void movePanel(Workspace* w, const Offset& d)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel)
        return;
    moveItems(panel->items, d);
    moveNodes(panel->nodes, d);
    for (VentPattern* v = panel->firstVent; v; v = v->next) {
        moveItems(v->ventItems, d);
        moveItems(v->outlineItems, d);
    }
    for (SymbolInst* s = panel->firstSymbol; s; s = s->next)
        d.point(s->x, s->y);
    for (PanelImage* i = panel->images.first; i; i = i->next) {
        d.point(i->x, i->y);
        // Called once x and y hold the new place, so the boxes are refreshed from the moved
        // position; the panel-wide refresh follows after the last image.
        Pnl_ImageRefreshBoxes(w, i);
    }
    Pnl_RefreshImages(panel);
    moveNcElements(w, d, 1);
}

// Adapter for the operation table: arguments 0 and 1 are dx and dy.
uint8_t changeOriginOp(Workspace* w, const CmdOpCall& call) { return Org_ChangeOrigin(w, call.a[0], call.a[1]) ? 1 : 0; }

} // namespace

int Xf_MoveAll(Workspace* w, int32_t dx, int32_t dy)
{
    if (!w || (w->editorMode != kEditorCam && w->editorMode != kEditorNc))
        return 0;
    DesignData* design = Dsn_Of(w);
    if (!design)
        return 0;
    const Offset d = {dx, dy};
    // The panel case is decided first and returns, so the board's items, nets, components and
    // border below are not touched while the panel is being edited.
    if (Nc_IsPanelNcMode(w)) {
        movePanel(w, d);
        for (MarkerPoint* m = Mark_First(w->markers[w->editorMode]); m; m = m->next)
            d.point(m->x, m->y);
        return 1;
    }
    moveItems(design->items, d);
    moveNodes(design->freeNodes, d);
    moveVias(design->freeVias, d);
    moveNets(design->nets, d);
    for (PlacedComp* c = design->comps.head; c; c = c->next)
        d.point(c->x, c->y);
    // Marker lists are held per editor mode; the list of the current mode moves and those of the
    // other editors keep their positions.
    for (MarkerPoint* m = Mark_First(w->markers[w->editorMode]); m; m = m->next)
        d.point(m->x, m->y);
    moveNcElements(w, d, 0);
    Item_MoveVertices(design->border, dx, dy);
    return 1;
}

int Org_ChangeOrigin(Workspace* w, int32_t dx, int32_t dy)
{
    if (!w || (w->editorMode != kEditorCam && w->editorMode != kEditorNc))
        return 0;
    App_SetModified(w);
    Ui_SetCursorShape(kUiCursorWait);
    // Xf_ShiftDesign opens and pops a non-undoable section of its own inside this one, so each
    // begin needs its own Undo_PopTag.
    Undo_BeginNonUndoable(w);
    DesignData* design = Dsn_Of(w);
    if (design && w->editorMode == kEditorCam) {
        // Origin and data are lowered by the same amount: with dx = 100 an originX of 0 becomes
        // -100 and an object at x 250 goes to 150. The negation is done in 64 bits because the
        // lowest int32 has no positive counterpart; it saturates to 2147483647.
        shift(design->originX, Geom_Narrow(-int64_t{dx}));
        shift(design->originY, Geom_Narrow(-int64_t{dy}));
    }
    Xf_ShiftDesign(w, Geom_Narrow(-int64_t{dx}), Geom_Narrow(-int64_t{dy}));
    Undo_PopTag(w);
    // The zoom comes after the shift, since the extents have moved with the data.
    Edit_Services().zoomExtents(w);
    Ui_SetCursorShape(kUiCursorArrow);
    return 1;
}

void Org_RegisterChangeOriginOp()
{
    Cmd_RegisterOp(kOpChangeOrigin, changeOriginOp);
}
