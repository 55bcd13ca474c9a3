// The queries of the design model and the view state: the current layer and the layer list, nets
// and padstacks, the extents of the editor's data, and the view's centre and window.
//
// The current layer is the layer of the workspace's drawing attribute (the active layer); the
// layer list is the current editor's. Layers answer by number, -1 when there is none. Lengths
// answer in the user unit; an empty box answers 715,000,000 for its minimum and -715,000,000 for
// its maximum (converted).
#include <algorithm>
#include <cstdint>

#include "core/app_workspace.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/units.h"
#include "walk/ext_design.h"
#include "script/internal/mac_query_rows.h"

namespace {

constexpr Box kEmptyBox {715000000, -715000000, -715000000, 715000000};

Layer* currentLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }
bool symbolEditor(const Workspace* w) { return w && w->editorMode == kEditorSymbol; }
int32_t numberOf(const Layer* layer) { return layer ? Layer_GetNumber(layer) : -1; }
const LayerList* listOf(Workspace* w) { return w ? Layer_CurrentList(w) : nullptr; }

void qActiveLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, numberOf(currentLayer(w))); }
void qLayerName(Workspace* w, BasValue* r) { Bas_SetString(r, currentLayer(w) ? Layer_GetName(currentLayer(w)) : ""); }
void qLayerType(Workspace* w, BasValue* r) { Bas_SetLong(r, Layer_GetType(currentLayer(w))); }

void qLayerMirror(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, !symbolEditor(w) && currentLayer(w) ? Layer_GetMirrored(currentLayer(w)) : 0);
}

void qLayerPolarity(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, !symbolEditor(w) && currentLayer(w) ? Layer_GetNegative(currentLayer(w)) : 0);
}

void qNumLayers(Workspace* w, BasValue* r) { Bas_SetLong(r, listOf(w) ? Layer_Count(listOf(w)) : 0); }
void qHighestLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, Layer_MaxNumber(listOf(w))); }
void qFirstLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, numberOf(listOf(w) ? listOf(w)->head : nullptr)); }
void qNextLayer(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, numberOf(currentLayer(w) ? currentLayer(w)->next : nullptr));
}

void qPreviousLayer(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, numberOf(currentLayer(w) ? currentLayer(w)->previous : nullptr));
}

int32_t netCount(Workspace* w)
{
    const NetList* nets = w && w->design ? Net_DesignList(w) : nullptr;
    int32_t count = 0;
    for (const Net* n = nets ? nets->head : nullptr; n; n = n->next)
        ++count;
    return count;
}

void qNets(Workspace* w, BasValue* r) { Bas_SetLong(r, netCount(w) > 0 ? 1 : 0); }
void qNumNets(Workspace* w, BasValue* r) { Bas_SetLong(r, netCount(w)); }

// The highest index of a padstack that is not empty; -1 when all are.
int32_t highestPadstack(Workspace* w)
{
    int32_t highest = -1;
    for (const Padstack* p = w && w->padstacksA ? w->padstacksA->first : nullptr; p; p = p->next)
        if (!Pstk_IsEmpty(p))
            highest = p->index;
    return highest;
}

void qPadstacks(Workspace* w, BasValue* r) { Bas_SetLong(r, highestPadstack(w) >= 0 ? 1 : 0); }
void qHighestPstk(Workspace* w, BasValue* r) { Bas_SetLong(r, highestPadstack(w) > 0 ? highestPadstack(w) : 0); }

void setLength(Workspace* w, BasValue* r, int64_t value)
{
    int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    Bas_SetDouble(r, Units_ToUserCurrent(w, clamped));
}

using ExtentFn = int (*)(Workspace* w, Box* box);

// The symbol editor has no data of its own to measure, and without a design container there is
// nothing to measure: the box is then empty.
Box extentOf(Workspace* w, ExtentFn fn)
{
    Box box = kEmptyBox;
    if (w && w->design && w->editorMode != kEditorSymbol && !fn(w, &box))
        box = kEmptyBox;
    return box;
}

enum BoxEdge { kMinX, kMaxX, kMinY, kMaxY };

int32_t edgeOf(const Box& box, BoxEdge edge)
{
    switch (edge) {
    case kMinX: return box.xmin;
    case kMaxX: return box.xmax;
    case kMinY: return box.ymin;
    default: return box.ymax;
    }
}

// A box edge as a query: of the design's data (Ext_OfDesign), the design under the alternative layer
// filter (Ext_OfDesignAlt) or the shown layers (Ext_OfVisibleDesign).
template <ExtentFn Fn, BoxEdge Edge>
void qExtent(Workspace* w, BasValue* r)
{
    setLength(w, r, edgeOf(extentOf(w, Fn), Edge));
}

// The view of the current editor: its world centre and the window of its world size around it.
// axis 0 x, 1 y; side -1 the minimum, 0 the centre, 1 the maximum.
void viewEdge(Workspace* w, BasValue* r, int axis, int side)
{
    if (!w || !w->view || w->editorMode < 0 || w->editorMode >= kEditorCount) {
        setLength(w, r, 0);
        return;
    }
    const WsXY& centre = w->view->centre[w->editorMode];
    const WsXY& size = w->view->worldSize[w->editorMode];
    int64_t c = axis == 0 ? centre.x : centre.y;
    int64_t half = (axis == 0 ? size.x : size.y) / 2;
    setLength(w, r, c + side * half);
}

template <int Axis, int Side>
void qView(Workspace* w, BasValue* r)
{
    viewEdge(w, r, Axis, Side);
}

} // namespace

const MacQueryBuiltIn kMacModelQueries[] = {
    {"dbminx!", qExtent<Ext_OfDesign, kMinX>},
    {"dbmaxx!", qExtent<Ext_OfDesign, kMaxX>},
    {"dbminy!", qExtent<Ext_OfDesign, kMinY>},
    {"dbmaxy!", qExtent<Ext_OfDesign, kMaxY>},
    {"visminx!", qExtent<Ext_OfDesignAlt, kMinX>},
    {"vismaxx!", qExtent<Ext_OfDesignAlt, kMaxX>},
    {"visminy!", qExtent<Ext_OfDesignAlt, kMinY>},
    {"vismaxy!", qExtent<Ext_OfDesignAlt, kMaxY>},
    {"visminx_tshape!", qExtent<Ext_OfVisibleDesign, kMinX>},
    {"vismaxx_tshape!", qExtent<Ext_OfVisibleDesign, kMaxX>},
    {"visminy_tshape!", qExtent<Ext_OfVisibleDesign, kMinY>},
    {"vismaxy_tshape!", qExtent<Ext_OfVisibleDesign, kMaxY>},
    {"viewcenterx!", qView<0, 0>},
    {"viewcentery!", qView<1, 0>},
    {"viewminx!", qView<0, -1>},
    {"viewmaxx!", qView<0, 1>},
    {"viewminy!", qView<1, -1>},
    {"viewmaxy!", qView<1, 1>},
    {"activelayer!", qActiveLayer},     {"layername!", qLayerName},       {"layertype!", qLayerType},
    {"layermirrorstate!", qLayerMirror}, {"layerimagepolarity!", qLayerPolarity},
    {"numlayers!", qNumLayers},         {"highestlayer!", qHighestLayer}, {"firstlayer!", qFirstLayer},
    {"nextlayer!", qNextLayer},         {"previouslayer!", qPreviousLayer}, {"nets!", qNets},
    {"numnets!", qNumNets},             {"padstacks!", qPadstacks},       {"highestpstk!", qHighestPstk},
};
const int kMacModelQueryCount = sizeof kMacModelQueries / sizeof kMacModelQueries[0];
