// The drawing-layer guards of the Add commands.
#include "edit/add/add_guard.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// Judges whether the current drawing layer may take new data or points; both checks only read the
// workspace, and a missing workspace or layer lets the command go on.
constexpr int kMsgModuleAddGuard = 642;

// The low three bits hold the editor number and higher bits are dropped, so a mode of 10 gives
// editor 2.
int editorOf(const Workspace* w) { return w->editorMode & 7; }

// The layer new objects go to: the Symbol editor keeps it in its span record.
Layer* currentLayer(Workspace* w)
{
    if (!w)
        return nullptr;
    if (editorOf(w) == kEditorSymbol)
        return w->symbolDrawAttr ? w->symbolDrawAttr->layer : nullptr;
    return w->drawAttr ? w->drawAttr->layer : nullptr;
}

} // namespace

void Add_WarnLayer(int32_t code)
{
    if (code == kAddWarnNoData)
        Msg_ReportMessage(kSevWarning, kMsgModuleAddGuard, 1);
    else if (code == kAddWarnNoPoint)
        Msg_ReportMessage(kSevWarning, kMsgModuleAddGuard, 2);
}

int Add_CheckLayerState(Workspace* w)
{
    const Layer* layer = w && w->drawAttr ? w->drawAttr->layer : nullptr;
    if (!layer || layer->state != kLayerDim)
        return 0;
    Msg_ReportMessage(kSevWarning, kMsgModuleAddGuard, 3);
    return 1;
}

int Add_LayerAcceptsData(Workspace* w)
{
    if (!w)
        return 1;
    int m = editorOf(w);
    // The range test needs the editor numbers from kEditorFlyingProbe to kEditorPanel to stay
    // consecutive; an editor numbered between them becomes guarded too.
    bool guarded = m == kEditorCam || (m >= kEditorFlyingProbe && m <= kEditorPanel) || m == kEditorSymbol;
    const Layer* layer = currentLayer(w);
    if (!guarded || !layer)
        return 1;
    return layer->type == kLayerTypeNc ? 0 : 1;
}
