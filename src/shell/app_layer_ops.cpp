// The layer bar's view switches "view_LayerFlash@" (10352) and "view_LayerDraw@" (10353): one
// layer's flashes or drawn objects shown or hidden, the view repainted and the bars following.
// The NC links of an existing layer that the Layer Table issues: "nc_assign_tool_table_to_layer@"
// (10748: the table of that number, none when no table has it) and "nc_set_layer_rank@" (11091:
// the NC kind).
// The layer commands themselves ("setlayer@", "edit_layer@", "settoplayer@") are the layer
// module's (layers/lyr_commands.h).
#include "shell/app_layer_bar.h"

#include "shell/app_toolbar.h"
#include "core/app_workspace.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "ncdata/nc_data.h"
#include "model/layer.h"

namespace {

constexpr int32_t kOpLayerFlashes = 10352;
constexpr int32_t kOpLayerDraws = 10353;
constexpr int32_t kOpAssignNcTable = 10748;
constexpr int32_t kOpNcLayerRank = 11091;

bool usable(const Workspace* w) { return w && w->layers && w->drawAttr; }

void showChange(Workspace* w)
{
    Tb_RefreshLayerList(w);
    LyrBar_Invalidate(w);
    App_Redraw(w);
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

NcToolTable* tableNumbered(Workspace* w, int32_t number)
{
    const DesignData* d = Dsn_Of(w);
    for (auto* t = static_cast<NcToolTable*>(d && d->ncToolTables ? d->ncToolTables->head : nullptr); t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

uint8_t assignNcTable(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = usable(w) ? Layer_Find(w->layers, call.a[0]) : nullptr;
    if (!layer)
        return 0;
    Layer_SetNcToolTable(w, layer, tableNumbered(w, call.a[1]));
    App_SetModified(w);
    return 1;
}

uint8_t setNcRank(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = usable(w) ? Layer_Find(w->layers, call.a[0]) : nullptr;
    if (!layer)
        return 0;
    Layer_SetNcKind(layer, call.a[1]);
    App_SetModified(w);
    return 1;
}

} // namespace

void LyrBar_RegisterLayerOps()
{
    LyrBar_RegisterLayerCommands();
    Cmd_RegisterOp(kOpLayerFlashes, showPart);
    Cmd_RegisterOp(kOpLayerDraws, showPart);
    Cmd_RegisterOp(kOpAssignNcTable, assignNcTable);
    Cmd_RegisterOp(kOpNcLayerRank, setNcRank);
}
