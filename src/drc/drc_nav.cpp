// Browsing the DRC violations and copying them onto a layer.
#include "drc/drc_nav.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_viol_copy.h"
#include "layers/lyr_remove.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "model/drc_data.h"
#include "model/layer.h"

namespace {

constexpr int kModule = 358;
constexpr int32_t kMadeLayerType = 4;

bool hidden(LayerList* layers, int32_t number)
{
    const Layer* layer = Layer_Find(layers, number);
    return layer && Layer_GetState(layer) == kLayerHidden;
}

// The checks whose second layer must show too.
bool needsSecondLayer(int32_t type) { return type == 128 || type == 256 || type == 512 || type == 1024; }

uint8_t makeLayerOp(Workspace* w, const CmdOpCall& call)
{
    return static_cast<uint8_t>(DrcNav_MakeLayerOp(w, call.text));
}

} // namespace

bool DrcNav_IsShown(Workspace* w, const DrcViolation& v)
{
    const DrcSettings* s = Drc_Settings(w);
    if (!s || (s->browseType != 0 && v.type != s->browseType))
        return false;
    LayerList* layers = Layer_CurrentList(w);
    return !hidden(layers, v.objects[0].layer) && !(needsSecondLayer(v.type) && hidden(layers, v.objects[1].layer));
}

int DrcNav_MakeLayerOp(Workspace* w, const char* name)
{
    char cleaned[kLayerNameSize] = "";
    Layer_CleanName(name ? name : "", cleaned);
    DrcSettings* s = Drc_Settings(w);
    LayerList* layers = Layer_CurrentList(w);
    if (cleaned[0] == '\0')
        return 1;
    if (!s || !layers)
        return 0;
    Layer* layer = Layer_FindByName(layers, cleaned);
    if (layer) {
        // The layer keeps its number; only what it held goes (not undoable, as every removal).
        Edit_RemoveLayer(w, layer->number, 1);
    } else {
        layer = LyrCmd_FindOrAddLayerOfType(w, layers, 2, nullptr);
        if (!layer) {
            Ui_WarningBox(w, Msg_GetText(kModule, 11), Msg_GetText(kModule, 12));
            return 0;
        }
        Layer_SetName(layer, cleaned);
        Layer_SetType(layer, kMadeLayerType);
    }
    // Recording on, whatever the caller's state, and a step of its own.
    Undo_PushTag(w, 1);
    Undo_EndStep(w);
    for (const DrcViolation& v : s->violations)
        if (DrcNav_IsShown(w, v))
            DrcMake_ViolationToLayer(w, v, layer);
    Undo_PopTag(w);
    Layer_SetState(layer, kLayerShown);
    LyrCmd_UpdateLayerBar(w);
    App_Redraw(w);
    return 1;
}

void DrcNav_Register() { Cmd_RegisterOp(kOpDrcMakeLayer, makeLayerOp); }
