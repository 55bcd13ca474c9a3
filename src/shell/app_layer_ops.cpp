// The layer operations the layer bar and the tool bar run: "setlayer@" (10001), "edit_layer@"
// (10024), "settoplayer@" (10152), "view_LayerFlash@" (10352) and "view_LayerDraw@" (10353).
// Each changes one layer of the workspace's current list and shows the change: the view is
// repainted, the layer bar and the tool bar's layer list follow.
#include "shell/app_layer_bar.h"

#include <cstring>

#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_view_state.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

constexpr int32_t kOpSetLayer = 10001;
constexpr int32_t kOpEditLayer = 10024;
constexpr int32_t kOpSetTopLayer = 10152;
constexpr int32_t kOpLayerFlashes = 10352;
constexpr int32_t kOpLayerDraws = 10353;

bool usable(const Workspace* w) { return w && w->layers && w->drawAttr; }

// The layer an operation names, made when the list lacks it; null for a negative number.
Layer* namedLayer(Workspace* w, const CmdOpCall& call)
{
    return usable(w) && call.a[0] >= 0 ? Layer_GetOrCreate(w->layers, call.a[0]) : nullptr;
}

void showChange(Workspace* w)
{
    Tb_RefreshLayerList(w);
    LyrBar_Invalidate(w);
    App_Redraw(w);
}

// The layer becomes the active one; a layer number not in the list makes that layer.
uint8_t setLayer(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = namedLayer(w, call);
    if (!layer)
        return 0;
    w->drawAttr->layer = layer;
    Tb_RefreshLayerList(w);
    LyrBar_Invalidate(w);
    return 1;
}

uint8_t setTopLayer(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = usable(w) ? Layer_Find(w->layers, call.a[0]) : nullptr;
    if (!layer)
        return 0;
    app_view::State(w).topLayer = layer;
    showChange(w);
    return 1;
}

// Arguments: number, draw colour, flash colour, type, display state, name; a negative value (or
// no name) leaves that field as it is, and a missing layer is made. The active layer is never
// hidden (the operation then answers 0 with the other fields set); hiding the top layer takes
// its top-layer mark.
uint8_t editLayer(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = namedLayer(w, call);
    if (!layer)
        return 0;
    if (call.a[1] >= 0)
        Layer_SetColor(layer, call.a[1]);
    if (call.a[2] >= 0)
        Layer_SetAltColor(layer, call.a[2]);
    if (call.a[3] >= 0)
        Layer_SetType(layer, call.a[3]);
    if (call.text && call.text[0] && std::strcmp(call.text, Layer_GetName(layer)) != 0)
        Layer_SetName(layer, call.text);
    uint8_t done = 1;
    if (call.a[4] >= 0) {
        if (call.a[4] == kLayerHidden && layer == w->drawAttr->layer) {
            done = 0;
        } else {
            Layer_SetState(layer, call.a[4]);
            if (call.a[4] == kLayerHidden && app_view::State(w).topLayer == layer)
                app_view::State(w).topLayer = nullptr;
        }
    }
    App_SetModified(w);
    showChange(w);
    return done;
}

uint8_t showPart(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = usable(w) ? Layer_Find(w->layers, call.a[0]) : nullptr;
    if (!layer)
        return 0;
    (call.op == kOpLayerFlashes ? Layer_SetFlashesShown : Layer_SetDrawsShown)(layer, call.a[1] ? 1 : 0);
    showChange(w);
    return 1;
}

} // namespace

void LyrBar_RegisterLayerOps()
{
    Cmd_RegisterOp(kOpSetLayer, setLayer);
    Cmd_RegisterOp(kOpEditLayer, editLayer);
    Cmd_RegisterOp(kOpSetTopLayer, setTopLayer);
    Cmd_RegisterOp(kOpLayerFlashes, showPart);
    Cmd_RegisterOp(kOpLayerDraws, showPart);
}
