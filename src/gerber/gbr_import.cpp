// Gbr_ImportFile and the operation "importgbrfile@" that the Import CAM Data command journals for
// every Gerber file, so that a macro replays an import without the dialog.
#include "gerber/gbr_import.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_macro_library.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_subfile.h"
#include "gerber/imp_cam_cmd.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/draw_attr.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "platform/os/os_path.h"

namespace {

constexpr int32_t kOpImportGerber = 10017;

// A read that left the coordinate range onto a layer that held nothing before is read once more,
// shifted by the pre-scan's offset. The retry belongs to the operation (not to the command that
// journals it) so that replaying the statement gives the same design. A layer that already held
// data (a merge) is not retried: the shift would move the file against what is there.
int importWithRetry(Workspace* w, Layer* layer, const char* path, int32_t ox, int32_t oy)
{
    const bool wasEmpty = Layer_IsUnused(w, layer) != 0;
    int r = Gbr_ImportFile(w, path, ox, oy);
    if (r != kGbrReadOutOfRange || !wasEmpty)
        return r;
    int32_t offset[2] = {0, 0};
    if (Gbr_PreScan(w, path, offset) != kGbrPreScanFits) {
        Gbr_Notice(w, kGbrOwnModule, 21, path);
        return r;
    }
    Gbr_EmptyLayer(w, layer);
    w->drawAttr->layer = layer;
    GbrRun shifted;
    Gbr_SetRawOffset(&shifted.rawOffset, -offset[0], -offset[1]);
    r = Gbr_ImportFileIn(&shifted, w, path, ox, oy);
    Gbr_Notice(w, kGbrOwnModule, 22, path);
    return r;
}

// a1 the layer number (created when missing), a2 and a3 the origin in internal units, the text
// the file's path. 1 when the file was read completely.
uint8_t importGerberOp(Workspace* w, const CmdOpCall& call)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g)
        return 0;
    if (!w->drawAttr || !w->layers || !call.text || call.a[0] < 0) {
        g->lastImportStatus = kGbrReadCannotOpen;
        return 0;
    }
    Layer* layer = Layer_GetOrCreate(w->layers, call.a[0]);
    if (!layer) {
        g->lastImportStatus = kGbrReadCannotOpen;
        return 0;
    }
    w->drawAttr->layer = layer;
    g->lastImportStatus = importWithRetry(w, layer, call.text, call.a[1], call.a[2]);
    return g->lastImportStatus == kGbrReadOk ? 1 : 0;
}

} // namespace

int Gbr_ImportFile(Workspace* w, const char* path, int32_t originX, int32_t originY)
{
    GbrRun run;
    return Gbr_ImportFileIn(&run, w, path, originX, originY);
}

int Gbr_ImportFileIn(GbrRun* run, Workspace* w, const char* path, int32_t originX, int32_t originY)
{
    // The settings the import reads (for every region, every aperture) are read from the file once.
    PrefHold settings;
    MemBulkLoad bulk(path ? static_cast<size_t>(Path_FileSize(path)) : 0);
    int r = Gbr_ReadFileIn(run, w, path, -1, 0, originX, originY, nullptr);
    Layer* layer = w && w->drawAttr ? w->drawAttr->layer : nullptr;
    if (r == kGbrReadOk && Gbr_CountFileApertures(run) > 0) {
        Gbr_PlaceFileApertures(run, w);
        if (w && w->drawAttr)
            w->drawAttr->layer = layer;
    }
    return r;
}

void Gbr_EmptyLayer(Workspace* w, Layer* layer)
{
    if (!w || !layer)
        return;
    // Without recording: an import cannot be undone, and objects the journal kept would be freed
    // by the read that follows (it clears the journal) while lists still named them.
    Undo_PushTag(0);
    Item_DeleteLayerItems(w, layer->itemRefs);
    Node_RefFreeList(w, layer->nodeRefs); // the node deletion below leaves the entries alone
    Node_DeleteAllOnLayer(w, layer);
    Undo_PopTag();
}

int Imp_LastImportStatus(const Workspace* w) { return w && w->gerber ? w->gerber->lastImportStatus : 0; }

void Gbr_RegisterImportOps()
{
    Gbr_RegisterWorkspaceSlot();
    Cmd_RegisterOp(kOpImportGerber, importGerberOp);
    Gbr_RegisterFormatOps();
    Gbr_RegisterApListHooks();
    Imp_RegisterCamCommand();
}
