// The checks by which NC commands find the layer they work on.
#include "nctools/nc_tools.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

constexpr int32_t kNcLayerType = 21;

void warn(Workspace* w, int number) { Ui_WarningBox(w, Msg_GetText(763, number), Msg_GetText(763, 1)); }

Layer* targetLayer(Workspace* w, int32_t tool, int missingTool)
{
    Layer* layer = NcTools_ActiveNcLayer(w);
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

Layer* NcTools_ActiveNcLayer(Workspace* w)
{
    Layer* layer = NcTools_ActiveLayer(w);
    if (!layer)
        return nullptr;
    if (layer->type != kNcLayerType) {
        warn(w, 2);
        return nullptr;
    }
    return layer;
}

Layer* NcTools_DrillTargetLayer(Workspace* w, int32_t tool) { return targetLayer(w, tool, 3); }
Layer* NcTools_MillTargetLayer(Workspace* w, int32_t tool) { return targetLayer(w, tool, 4); }
