// The checks by which NC commands find the layer they work on.
#include "nctools/nc_tools.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

constexpr int kMsgCurrentNcLayer = 763;

constexpr int32_t kNcLayerType = 21;

void warn(Workspace* w, int number) { Ui_WarningBox(w, Msg_GetText(kMsgCurrentNcLayer, number), Msg_GetText(kMsgCurrentNcLayer, 1)); }

// The layer when it is an NC layer; null without a box when there is none, else warning 763/2.
Layer* ncLayer(Workspace* w, Layer* layer)
{
    if (!layer)
        return nullptr;
    if (layer->type != kNcLayerType) {
        warn(w, 2);
        return nullptr;
    }
    return layer;
}

Layer* targetLayer(Workspace* w, Layer* given, int32_t tool, int missingTool)
{
    Layer* layer = ncLayer(w, given);
    if (!layer)
        return nullptr;
    if (!layer->ncTable) {
        warn(w, 5);
        return nullptr;
    }
    if (tool <= 0) {
        warn(w, missingTool);
        return nullptr;
    }
    return layer;
}

} // namespace

Layer* NcTools_ActiveLayer(Workspace* w) { return w && w->drawAttr ? w->drawAttr->layer : nullptr; }

Layer* NcTools_ActiveNcLayer(Workspace* w) { return ncLayer(w, NcTools_ActiveLayer(w)); }

Layer* NcTools_DrillTargetLayer(Workspace* w, int32_t tool) { return targetLayer(w, NcTools_ActiveLayer(w), tool, 3); }
Layer* NcTools_MillTargetLayer(Workspace* w, int32_t tool) { return targetLayer(w, NcTools_ActiveLayer(w), tool, 4); }
Layer* NcTools_DrillTargetOn(Workspace* w, Layer* layer, int32_t tool) { return targetLayer(w, layer, tool, 3); }
