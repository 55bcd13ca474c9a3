// Gbr_ImportFile and the operation "importgbrfile@" that the Import CAM Data command journals for
// every Gerber file, so that a macro replays an import without the dialog.
#include "gerber/gbr_import.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "apertures/aplist_read.h"
#include "apertures/dcode_remap.h"
#include "journal/undo_journal.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_macro_library.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_subfile.h"
#include "gerber/imp_cam_cmd.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_read_ahead.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/cmpst.h"
#include "model/draw_attr.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "platform/os/os_path.h"

namespace {

constexpr int32_t kOpImportGerber = 10017;

// Reads the file again into the emptied layer, its points moved back by the shift when there is one.
int readAgain(Workspace* w, Layer* layer, const char* path, int32_t ox, int32_t oy, const int32_t* shift,
              GbrReadAheadBatches* batches)
{
    Gbr_EmptyLayer(w, layer);
    GbrRun run;
    run.target = layer;
    run.readBatches = batches;
    if (shift)
        Gbr_SetRawOffset(&run.rawOffset, -shift[0], -shift[1]);
    return Gbr_ImportFileIn(&run, w, path, ox, oy);
}

// A read that left the coordinate range onto a layer that held nothing before is read once more,
// shifted by the pre-scan's offset. The retry belongs to the operation (not to the command that
// journals it) so that replaying the statement gives the same design. A layer that already held
// data (a merge) is not retried: the shift would move the file against what is there.
int importWithRetry(Workspace* w, Layer* layer, const char* path, int32_t ox, int32_t oy)
{
    // Into an empty layer the first read stops at the first coordinate beyond the range, since
    // the file is read again whatever follows. The layer ends as a full read and its retry leave
    // it: shifted when the pre-scan finds a fit, and otherwise as the file stands.
    GbrReadAheadBatches batches; // the first read's, filled again by the next
    GbrRun first;
    first.target = layer;
    first.readBatches = &batches;
    first.stopAtOutOfRange = Layer_IsUnused(w, layer) != 0;
    int r = Gbr_ImportFileIn(&first, w, path, ox, oy);
    if (!first.stopAtOutOfRange || !first.outOfRange)
        return r;
    // A stop inside an included file leaves the answer of the whole file unknown: it is read in
    // full, and retried only when that answers out of range.
    const bool readInFull = r != kGbrReadOutOfRange;
    if (readInFull && (r = readAgain(w, layer, path, ox, oy, nullptr, &batches)) != kGbrReadOutOfRange)
        return r;
    int32_t offset[2] = {0, 0};
    if (Gbr_PreScan(w, path, offset) != kGbrPreScanFits) {
        if (!readInFull)
            r = readAgain(w, layer, path, ox, oy, nullptr, &batches);
        if (r == kGbrReadOutOfRange)
            Gbr_Notice(w, kGbrOwnModule, 21, path);
        return r;
    }
    r = readAgain(w, layer, path, ox, oy, offset, &batches);
    // An undefined D-code ends a read wherever the file lies: the full read would have ended there
    // too, unshifted, and not been retried.
    if (r == kGbrReadBadDcode && !readInFull)
        return readAgain(w, layer, path, ox, oy, nullptr, &batches);
    Gbr_Notice(w, kGbrOwnModule, 22, path);
    return r;
}

// The D-code bracket of one import: the file's definitions go through the table's remapping, so
// that a D-code number of this file never changes the objects of another. A caller that imports
// several files as one load (Import CAM Data, AutoImport) opens the bracket itself; the RS-274-D
// files of such a load share the remap of their aperture list, and every RS-274-X or Fire file
// starts from a reset one. An RS-274-D file read alone takes the remap of the design's aperture
// list, read again for it. True when this import opened the bracket (and must close it).
bool openDcodeBracket(Workspace* w)
{
    const bool own = !Dcode_IsRemapping(Dcode_TableOf(w));
    if (own)
        Dcode_StartRemap(w);
    const int type = w->settings ? w->settings->machineType[kMachinePhotoplotter] : kPlotRs274D;
    if (type == kPlotRs274X || type == kPlotFire9xxx)
        Dcode_ResetRemap(Dcode_TableOf(w));
    else if (own && type == kPlotRs274D)
        Ap_ReplayListRemap(w);
    return own;
}

void closeDcodeBracket(Workspace* w, bool own)
{
    if (own)
        Dcode_EndRemap(w);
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
    // A job names each file's layer; a polarity run of an earlier file that took the number gives
    // it up.
    Cmpst_MoveRunLayerAside(w, call.a[0], call.text);
    Layer* layer = Layer_GetOrCreate(w->layers, call.a[0]);
    if (!layer) {
        g->lastImportStatus = kGbrReadCannotOpen;
        return 0;
    }
    Layer_SetFileName(layer, call.text);
    const bool own = openDcodeBracket(w);
    g->lastImportStatus = importWithRetry(w, layer, call.text, call.a[1], call.a[2]);
    closeDcodeBracket(w, own);
    if (g->lastImportStatus == kGbrReadCannotOpen)
        Msg_ReportMessage(kSevError, kGbrOwnModule, 47, call.text);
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
    GbrRunAttrHold hold(run, w); // over the file and the sub-files it places
    int r = Gbr_ReadFileIn(run, w, path, -1, 0, originX, originY, nullptr);
    Layer* layer = run ? run->attr.layer : nullptr;
    if (r == kGbrReadOk && Gbr_CountFileApertures(run) > 0) {
        Gbr_PlaceFileApertures(run, w);
        run->attr.layer = layer;
    }
    return r;
}

void Gbr_EmptyLayer(Workspace* w, Layer* layer)
{
    if (!w || !layer)
        return;
    // Without recording: an import cannot be undone, and objects the journal kept would be freed
    // by the read that follows (it clears the journal) while lists still named them.
    Undo_PushTag(w, 0);
    Item_DeleteLayerItems(w, layer->itemRefs);
    Node_RefFreeList(w, layer->nodeRefs); // the node deletion below leaves the entries alone
    Node_DeleteAllOnLayer(w, layer);
    Undo_PopTag(w);
}

int Gbr_ImportToLayer(Workspace* w, Layer* layer, const char* path)
{
    if (!w || !w->drawAttr || !layer || !path)
        return kGbrReadCannotOpen;
    const bool own = openDcodeBracket(w);
    const int r = importWithRetry(w, layer, path, 0, 0);
    closeDcodeBracket(w, own);
    return r;
}

int Imp_LastImportStatus(const Workspace* w) { return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->lastImportStatus : 0; }

void Gbr_RegisterImportOps()
{
    Gbr_RegisterWorkspaceSlot();
    Cmd_RegisterOp(kOpImportGerber, importGerberOp);
    Gbr_RegisterFormatOps();
    Gbr_RegisterApListHooks();
    Imp_RegisterCamCommand();
}
