// Imp_CamImport: the files of the Import CAM Data command read one by one through journaled
// operations.
#include "gerber/imp_cam.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "apertures/dcode_warn.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_read.h"
#include "gerber/imp_cam_cmd.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/layer.h"
#include "model/machine_format.h"

namespace {

constexpr int kMsgImportCam = 431;

constexpr int32_t kOpImportGerber = 10017;
constexpr int32_t kOpReadApertureList = 10028;
constexpr int32_t kOpMergeApertureList = 10362;
constexpr int32_t kOpEditLayer = 10024;
constexpr int32_t kOpRemoveLayer = 10084;
constexpr int32_t kOpUpdateDcodeBar = 10061;

// HPGL (8), HP-GL/2 (10) and the two plot types the automatic import sets (12, 13).
bool isPlotFormat(int32_t type) { return type == 8 || type == 10 || type == 12 || type == 13; }

const char* baseName(const std::string& path)
{
    const char* slash = std::strrchr(path.c_str(), '/');
    return slash ? slash + 1 : path.c_str();
}

int32_t formatType(const Workspace* w)
{
    return w && w->settings ? w->settings->machineType[kMachinePhotoplotter] : kPlotRs274D;
}

// Kind 2: the layer's contents go before the read. The layer operation removes the layer when it
// is registered; until then the layer is emptied in place, which the read then fills again.
void emptyTarget(Workspace* w, Layer* layer)
{
    if (Cmd_OpImplemented(kOpRemoveLayer)) {
        Cmd_RunOp(w, kOpRemoveLayer, layer->number, 0, 0, 0, 0, nullptr);
        return;
    }
    Gbr_EmptyLayer(w, layer);
}

// Kinds 2 and 3: the layer takes the row's name (the dialog's, else the file's with its extension)
// and the row's type.
void setUpTarget(Workspace* w, Layer* layer, const ImpCamRow& row)
{
    const int32_t type = row.layerType >= 0 ? row.layerType : Layer_GetType(layer);
    const char* name = row.name.empty() ? baseName(row.path) : row.name.c_str();
    Layer_SetFileName(layer, row.path.c_str());
    if (Cmd_OpImplemented(kOpEditLayer)) {
        Cmd_RunOp(w, kOpEditLayer, layer->number, layer->altColour, layer->colour, type, layer->state, name);
        return;
    }
    Layer_SetName(layer, name);
    Layer_SetType(layer, type);
}

// Every row's target before the first read: made, emptied (kind 2) and named after its file
// (kinds 2 and 3), so that the layer a polarity run of one file takes (the next free layer with a
// default name, or a new one) is never the target of a later row. kGbrReadCannotOpen when a layer
// cannot be made.
int prepareTargets(Workspace* w, const std::vector<ImpCamRow>& rows, int kind)
{
    for (const ImpCamRow& row : rows) {
        if (row.path.empty())
            continue;
        Layer* layer = Layer_GetOrCreate(w->layers, row.layer);
        if (layer && kind == kImpEmpty) {
            emptyTarget(w, layer);
            layer = Layer_GetOrCreate(w->layers, row.layer); // the removal freed the record
        }
        if (!layer)
            return kGbrReadCannotOpen;
        if (kind != kImpMerge)
            setUpTarget(w, layer, row);
    }
    return 0;
}

} // namespace

void Imp_RecheckDcodes(Workspace* w)
{
    if (DcodeTable* table = Dcode_TableOf(w)) {
        Dcode_RecomputeUsage(w, table);
        Dcode_WarnUndefined(w, table, 0);
        Dcode_WarnZeroSize(w, table);
    }
    if (Cmd_OpImplemented(kOpUpdateDcodeBar))
        Cmd_RunOp(w, kOpUpdateDcodeBar, 0, 0, 0, 0, 0, nullptr);
}

int Imp_AskLayerMerge(Workspace* w, const std::vector<ImpCamRow>& rows)
{
    for (const ImpCamRow& row : rows) {
        Layer* layer = Layer_Find(w->layers, row.layer);
        if (row.path.empty() || !layer || Layer_IsUnused(w, layer))
            continue;
        return Imp_LayerMergeDialog(w); // 1 Merge, 2 Empty, 0 Cancel: the kinds themselves
    }
    return kImpFresh;
}

int Imp_CamImport(Workspace* w, const std::vector<ImpCamRow>& rows, int kind, int32_t originX, int32_t originY,
                  const char* apertureFile, bool mergeList)
{
    if (!w || !w->layers || kind == kImpCancel)
        return 0;
    const int32_t type = formatType(w);
    const bool remapping = type == kPlotRs274D || type == kPlotRs274X || type == kPlotFire9xxx;
    if (remapping)
        Dcode_StartRemap(w);
    if (type == kPlotRs274D && apertureFile && *apertureFile) {
        const int32_t op = mergeList ? kOpMergeApertureList : kOpReadApertureList;
        if (Cmd_OpImplemented(op))
            Cmd_RunOp(w, op, 0, 0, 0, 0, 0, apertureFile);
        else
            Gbr_Notice(w, kGbrOwnModule, 10, apertureFile);
    }
    if (kind != kImpMerge)
        originX = originY = 0;
    int status = prepareTargets(w, rows, kind);
    for (const ImpCamRow& row : rows) {
        if (status != 0)
            break;
        if (row.path.empty())
            continue;
        if (isPlotFormat(type)) {
            // A cancelled question stops the import: the remaining rows are plot files too.
            if (!Imp_CamImportHpgl(w, type, row.layer, row.path.c_str(), originX, originY))
                break;
            continue;
        }
        Cmd_RunOp(w, kOpImportGerber, row.layer, originX, originY, 0, 0, row.path.c_str());
        status = Imp_LastImportStatus(w);
        if (status == kGbrReadOutOfRange && kind == kImpMerge) {
            Ui_Warn(w, Msg_GetText(kMsgImportCam, 17), Msg_GetText(kMsgImportCam, 7));
            break;
        }
        if (status != kGbrReadOk && status != kGbrReadOutOfRange)
            break;
    }
    if (remapping)
        Dcode_EndRemap(w); // the plain table replaces the remapping one
    Imp_RecheckDcodes(w);
    return status;
}
