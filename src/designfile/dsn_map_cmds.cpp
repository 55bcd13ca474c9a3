// Setting up the load-time layer maps before a merge: the file's layers are read first, then each
// file layer is sent to a design layer, to a new layer, or to a layer that goes again afterwards.
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_messages.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "platform/os/os_path.h"

namespace {

// The types a design holds one layer of.
bool isOnceOnlyType(int32_t type)
{
    switch (type) {
    case 0: case 3: case 6: case 7: case 8: case 11: case 12: case 16: case 17: case 19: case 20:
        return true;
    default:
        return false;
    }
}

constexpr int32_t kNoFileLayerType = 4;

} // namespace

int Dsn_OpenFileLayers(Workspace* w, const char* path)
{
    if (!w || !w->layers)
        return 1;
    Dsn_SetFileLayers(w, nullptr);
    std::string data;
    if (!path || !Os_ReadFile(path, data))
        return 1;
    int header = Dsn_CheckHeader(data.data(), data.size());
    if (header != 0) {
        Ui_WarningBox(w, Dsn_HeaderErrorText(header), Msg_GetText(kMsgDesignReader, 25));
        return 1;
    }
    Undo_BeginNonUndoable(w);
    LayerList* list = Dsn_ReadFileLayerList(w, data.data(), data.size());
    Undo_PopTag(w);
    if (!list)
        return 1;
    Dsn_SetFileLayers(w, list);
    return 0;
}

int Dsn_MapFileLayerTo(Workspace* w, int32_t fileLayer, int32_t designLayer)
{
    if (!w || !w->layers || fileLayer < 0 || designLayer < 0)
        return 0;
    Layer* target = Layer_GetOrCreate(w->layers, designLayer);
    if (!target)
        return 0;
    const Layer* source = Layer_Find(Dsn_FileLayers(w), fileLayer);
    int32_t type = source ? Layer_GetType(source) : kNoFileLayerType;
    return Dsn_AddLayerMap(w, fileLayer, target, 0, 0, type);
}

int Dsn_MapFileLayerAs(Workspace* w, int32_t fileLayer, int32_t type, int removeAfterMerge)
{
    const Layer* source = Layer_Find(Dsn_FileLayers(w), fileLayer);
    if (!w || !w->layers || !source)
        return 0;
    if (!Layer_IsType(type)) {
        char text[160];
        Layer_TypeRangeText(type, text, sizeof text);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgDesignReader, 25), kMbOk | kMbIconStop);
        return 0;
    }
    bool taken = isOnceOnlyType(type) && Layer_FindOfType(w->layers, type);
    int32_t ordinal = Layer_MaxOrdinal(w->layers, type) + 1;
    Layer* layer = Layer_AppendNew(w->layers);
    if (!layer)
        return 0;
    if (!taken) {
        Layer_SetType(layer, type);
        Layer_SetOrdinal(layer, ordinal);
    }
    const char* name = Layer_GetName(source);
    if (name[0] && std::strncmp(name, "Layer_", 6) != 0)
        Layer_SetName(layer, name);
    // A new NC layer takes the file layer's tool table: the copy an earlier new layer took, else a
    // copy of its own.
    layer->ncTable = Layer_GetType(layer) == kLayerTypeNc ? Dsn_TableForNewLayer(w, source) : nullptr;
    if (!Dsn_AddLayerMap(w, fileLayer, layer, 1, removeAfterMerge, Layer_GetType(source))) {
        Layer_Delete(w, w->layers, layer);
        return 0;
    }
    return 1;
}

int Dsn_MapFileLayerNew(Workspace* w, int32_t fileLayer, int32_t type)
{
    return Dsn_MapFileLayerAs(w, fileLayer, type, 0);
}

int Dsn_MapFileLayerDefault(Workspace* w, int32_t fileLayer)
{
    return Dsn_MapFileLayerAs(w, fileLayer, kNoFileLayerType, 1);
}
