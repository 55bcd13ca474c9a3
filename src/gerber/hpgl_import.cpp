// The import operation "hpgl_in@" that the Import CAM Data command journals for every plot file,
// so that a macro replays the import without the dialog.
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "gerber/hpgl_read.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

constexpr int kMsgHpglNotice = 429;

constexpr int32_t kOpImportHpgl = 10036;

const char* fileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The read into the layer (the current one when null), which is named after the file; the
// read's result.
int readInto(Workspace* w, Layer* layer, const char* path, int32_t originX, int32_t originY)
{
    // The target is settled before the read, which leaves the layer it read into current.
    Layer* const target = layer ? layer : w && w->drawAttr ? w->drawAttr->layer : nullptr;
    const int result = Hpgl_ReadFileInto(w, target, path, originX, originY);
    if (target && path)
        Layer_SetName(target, fileNameOf(path));
    if (GbrWorkspace* g = Gbr_WorkspaceOf(w))
        g->lastHpglResult = result;
    return result;
}

} // namespace

int Hpgl_ReadIntoCurrentLayer(Workspace* w, const char* path, int32_t originX, int32_t originY)
{
    readInto(w, nullptr, path, originX, originY);
    return 1;
}

int Hpgl_LastImportResult(const Workspace* w) { return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->lastHpglResult : 0; }

namespace {

// a1 the layer number (created when missing), a2 and a3 the origin, the text the path.
uint8_t importOp(Workspace* w, const CmdOpCall& call)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g)
        return 0;
    if (!w->drawAttr || !w->layers || !call.text || call.a[0] < 0) {
        g->lastHpglResult = kHpglRefused;
        return 0;
    }
    if (w->settings && w->editorMode >= 0 && w->editorMode < kWsEditors)
        w->settings->modified[w->editorMode] = 1;
    Layer* layer = Layer_GetOrCreate(w->layers, call.a[0]);
    if (!layer) {
        g->lastHpglResult = kHpglRefused;
        return 0;
    }
    Layer_SetFileName(layer, call.text);
    Layer_SetName(layer, fileNameOf(call.text));
    // The user's current layer stays current: the read makes the layer it read into current.
    Layer* const current = w->drawAttr->layer;
    char notice[600] = "";
    const char* format = Msg_GetText(kMsgHpglNotice, 1);
    Str_FormatChecked(notice, sizeof notice, format ? format : "", static_cast<int>(call.a[0] + 1), call.text);
    Meter_ShowNotice(w, "%s", notice);
    const int result = readInto(w, layer, call.text, call.a[1], call.a[2]);
    Meter_HideNotice(w);
    w->drawAttr->layer = current;
    return result == kHpglReadOk ? 1 : 0;
}

} // namespace

void Hpgl_RegisterOps() { Cmd_RegisterOp(kOpImportHpgl, importOp); }
