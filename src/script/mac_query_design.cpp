// The queries of the design's border, of blank and border layers, and the composite cursor.
//
// Border      the box of the vertices of the design's border outline, in the user unit; the
//             empty box (715,000,000 / -715,000,000, converted) when there is no border.
// Blank       a layer "holds no data in this editor" as Layer_IsUnusedInEditor says.
// Composites  the cursor is process-wide and keeps numbers, not records: the current composite by
//             its number and the current entry by its index, so a composite or an entry deleted
//             between two queries leaves no dangling cursor; the next step goes on from the
//             number or index it had. Entries that name no layer are skipped by the layer steps
//             (their layer number would read as the -1 that ends a script's loop).
#include <cstdint>

#include "core/app_workspace.h"
#include "script/internal/mac_run_state.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/vertex.h"
#include "script/internal/mac_query_rows.h"
#include "script/script_services.h"

namespace {

constexpr Box kEmptyBox {715000000, -715000000, -715000000, 715000000};
constexpr int32_t kNone = -1;

Layer* currentLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

// The box of the border's vertices; the empty box without a border.
Box borderBox(Workspace* w)
{
    Box box = kEmptyBox;
    const DesignData* d = Dsn_Of(w);
    for (const Vertex* v = Vtx_First(d ? d->border : nullptr); v; v = Vtx_Next(v)) {
        box.xmin = v->x < box.xmin ? v->x : box.xmin;
        box.xmax = v->x > box.xmax ? v->x : box.xmax;
        box.ymin = v->y < box.ymin ? v->y : box.ymin;
        box.ymax = v->y > box.ymax ? v->y : box.ymax;
    }
    return box;
}

template <int32_t Box::*Edge>
void qBorder(Workspace* w, BasValue* r)
{
    Bas_SetDouble(r, Units_ToUserCurrent(w, borderBox(w).*Edge));
}

void qQueryFound(Workspace* w, BasValue* r) { Bas_SetLong(r, w && w->settings && w->settings->queryFound ? 1 : 0); }

void qLayerBlank(Workspace* w, BasValue* r) { Bas_SetLong(r, Layer_IsUnusedInEditor(w, currentLayer(w)) ? 1 : 0); }

// The first blank layer that still has its default name; otherwise a new layer numbered one
// above the highest (-1 only without a layer list or memory for the layer).
void qBlankLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, Layer_GetNumber(Script_Services().findOrAddFreeLayer(w))); }

// The first border layer, switched on; -1 when the design has none.
void qBorderLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, Script_Services().showLayerOfType(w, kLayerTypeBorder)); }

Composite* currentComposite(Workspace* w)
{
    const MacRunState* s = Mac_RunState(w);
    return !s || s->composite == kNone ? nullptr : Cmpst_Find(Cmpst_DesignList(w), s->composite);
}

CompositeEntry* currentEntry(Workspace* w)
{
    const MacRunState* s = Mac_RunState(w);
    return !s || s->entry == kNone ? nullptr : Cmpst_FindEntry(currentComposite(w), s->entry);
}

// The first composite numbered above `after` (any when after is kNone) becomes current.
void moveToComposite(Workspace* w, int32_t after, BasValue* r)
{
    MacRunState* s = Mac_RunState(w);
    const CompositeList* list = Cmpst_DesignList(w);
    const Composite* c = list && s ? list->first : nullptr;
    while (c && after != kNone && c->number <= after)
        c = c->next;
    const int32_t number = c ? c->number : kNone;
    if (s) {
        s->entry = kNone;
        s->composite = number;
    }
    Bas_SetLong(r, number);
}

void qFirstComposite(Workspace* w, BasValue* r) { moveToComposite(w, kNone, r); }

// Before any first_composite! (or after the end, or when the current one was deleted and none
// follows it) the walk starts again at the first composite.
void qNextComposite(Workspace* w, BasValue* r)
{
    const MacRunState* s = Mac_RunState(w);
    moveToComposite(w, s ? s->composite : kNone, r);
}

void qCompositeName(Workspace* w, BasValue* r)
{
    const char* name = Cmpst_GetName(currentComposite(w));
    Bas_SetString(r, name ? name : "");
}

void qCompositePlotName(Workspace* w, BasValue* r)
{
    const char* name = Cmpst_GetPlotFile(currentComposite(w));
    Bas_SetString(r, name ? name : "");
}

void qCompositeBackground(Workspace* w, BasValue* r)
{
    const Composite* c = currentComposite(w);
    Bas_SetLong(r, c ? c->background : 0);
}

void qCompositeMirrored(Workspace* w, BasValue* r)
{
    const Composite* c = currentComposite(w);
    Bas_SetLong(r, c ? (Cmpst_IsMirrored(c) ? 1 : 0) : -1);
}

// The first entry of the current composite with an index above `after` (any for kNone) that
// names a layer becomes current; its layer's number, -1 (no current entry) when there is none.
void moveToEntry(Workspace* w, int32_t after, BasValue* r)
{
    const Composite* c = currentComposite(w);
    const CompositeEntry* e = c ? c->first : nullptr;
    while (e && ((after != kNone && e->index <= after) || !e->layer))
        e = e->next;
    if (MacRunState* s = Mac_RunState(w))
        s->entry = e ? e->index : kNone;
    Bas_SetLong(r, e ? Layer_GetNumber(e->layer) : kNone);
}

void qFirstCompositeLayer(Workspace* w, BasValue* r) { moveToEntry(w, kNone, r); }
void qNextCompositeLayer(Workspace* w, BasValue* r)
{
    const MacRunState* s = Mac_RunState(w);
    moveToEntry(w, s ? s->entry : kNone, r);
}

void qCompositeLayerPolarity(Workspace* w, BasValue* r)
{
    const CompositeEntry* e = currentEntry(w);
    Bas_SetLong(r, e ? e->polarity : 0);
}

} // namespace

const MacQueryBuiltIn kMacDesignQueries[] = {
    {"borderminx!", qBorder<&Box::xmin>},
    {"bordermaxx!", qBorder<&Box::xmax>},
    {"borderminy!", qBorder<&Box::ymin>},
    {"bordermaxy!", qBorder<&Box::ymax>},
    {"layerblank!", qLayerBlank},
    {"queryfound!", qQueryFound},
    {"blanklayer!", qBlankLayer},
    {"borderlayer!", qBorderLayer},
    {"first_composite!", qFirstComposite},
    {"next_composite!", qNextComposite},
    {"composite_name!", qCompositeName},
    {"composite_plot_name!", qCompositePlotName},
    {"composite_background!", qCompositeBackground},
    {"composite_mirrored!", qCompositeMirrored},
    {"first_composite_layer!", qFirstCompositeLayer},
    {"next_composite_layer!", qNextCompositeLayer},
    {"composite_layer_polarity!", qCompositeLayerPolarity},
};
const int kMacDesignQueryCount = sizeof kMacDesignQueries / sizeof kMacDesignQueries[0];

void Mac_ResetCompositeCursor(Workspace* w)
{
    if (MacRunState* s = Mac_RunState(w)) {
        s->composite = kNone;
        s->entry = kNone;
    }
}
