// The import of a recognised job: aperture files before the Gerber files they pair with, every
// Gerber-family file onto a layer of its own in its own format, then Barco, HP-GL, DXF and NC
// files; the Gerber import format of the settings is put back (or kept from the last file).
#include <cstring>
#include <string>
#include <strings.h>

#include "apertures/aplist_read.h"
#include "apertures/aplist_template.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "apertures/dcode_warn.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/autoimp_services.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_services.h"
#include "gerber/hpgl_read.h"
#include "gerber/imp_cam.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/model_services.h"

namespace {

struct SavedFormat {
    int32_t type, intDigits, decDigits, mode, zeros, units, editorUnit;
};

SavedFormat saveImportFormat(const Workspace* w)
{
    const WsSettings* s = w->settings;
    return {kPlotRs274D, s->machineIntDigits[0], s->machineDecDigits[0], s->machineMode[0], s->machineZeros[0],
            s->machineUnit[0], s->unit};
}

void applyImportFormat(Workspace* w, const SavedFormat& f)
{
    Fmt_SetType(w, kMachinePhotoplotter, f.type);
    Fmt_SetDigits(w, kMachinePhotoplotter, f.intDigits, f.decDigits);
    Fmt_SetMode(w, kMachinePhotoplotter, f.mode);
    Fmt_SetZeros(w, kMachinePhotoplotter, f.zeros);
    Fmt_SetUnits(w, kMachinePhotoplotter, f.units);
}

SavedFormat formatForFile(const AutoImpFile& file, const SavedFormat& saved)
{
    SavedFormat f = saved;
    f.type = file.type == kAiRs274d ? kPlotRs274D
             : file.type == kAiFire ? kPlotFire9xxx
             : file.type == kAiBarco ? kPlotBarcoDpf
                                     : kPlotRs274X;
    if (file.format.valid) {
        f.intDigits = file.format.integerDigits;
        f.decDigits = file.format.decimalDigits;
        f.mode = file.format.mode == 1;
        f.zeros = file.format.zeroSuppression == 1 ? kZerosTrailingOmitted : kZerosLeadingOmitted;
        f.units = file.format.units == 1;
    }
    return f;
}

bool layerIsFree(Workspace* w, Layer* layer)
{
    return Layer_IsUnused(w, layer) && std::strncmp(Layer_GetName(layer), "Layer_", 6) == 0;
}

// From the last layer back over the free ones; the first non-free one is followed by the next free
// layer or a new one. A free first layer is used itself.
Layer* chooseLayer(Workspace* w)
{
    LayerList* list = w->layers;
    Layer* layer = list ? list->tail : nullptr;
    if (!layer)
        return list ? Layer_AppendNew(list) : nullptr;
    while (layer->previous && layerIsFree(w, layer))
        layer = layer->previous;
    if (!layer->previous && layerIsFree(w, layer))
        return layer;
    return LyrCmd_FindOrAddLayerOfType(w, list, 2, layer);
}

// The part of the names too long for a layer that all of them begin with, up to its last '-' (or
// '_' without one): the board's name in a job's files ("board-F_Silkscreen", "board-B_Mask").
size_t sharedStemLength(const AutoImpJob& job)
{
    std::string shared;
    bool first = true;
    for (const AutoImpFile& f : job.files) {
        const std::string base = AutoImp_BaseName(f.path);
        if (base.size() < size_t(kLayerNameSize))
            continue;
        if (first)
            shared = base;
        size_t n = 0;
        while (n < shared.size() && n < base.size() && shared[n] == base[n])
            ++n;
        shared.resize(n);
        first = false;
    }
    size_t cut = shared.find_last_of('-');
    if (cut == std::string::npos)
        cut = shared.find_last_of('_');
    return cut == std::string::npos ? 0 : cut + 1;
}

// A layer is named after its file without the extension (the extension tells a job's layers
// nothing apart). A name holds only 15 characters: a name too long loses the board's name that
// every such file of the job begins with, or every layer of a KiCad job read "pic_programmer-".
void nameAfterFile(const AutoImpJob& job, Layer* layer, const AutoImpFile& file)
{
    std::string base = AutoImp_BaseName(file.path);
    if (base.size() >= size_t(kLayerNameSize)) {
        const size_t shared = sharedStemLength(job);
        if (shared < base.size())
            base.erase(0, shared);
    }
    char name[kLayerNameSize] = {};
    std::strncpy(name, base.c_str(), kLayerNameSize - 1);
    Layer_SetName(layer, name);
}

Layer* layerForFile(const AutoImpJob& job, const AutoImpFile& file)
{
    Workspace* w = job.workspace;
    Layer* layer = chooseLayer(w);
    if (!layer)
        return nullptr;
    Layer_SetFileName(layer, file.path.c_str());
    nameAfterFile(job, layer, file);
    w->drawAttr->layer = layer;
    return layer;
}

void loadApertureFile(AutoImpJob* job, const std::string& path)
{
    const AutoImpFile* f = AutoImp_FindFile(job, path.c_str());
    if (!f)
        return;
    DcodeTable* table = Dcode_TableOf(job->workspace);
    if (table && Dcode_IsRemapping(table))
        Dcode_ResetRemap(table);
    if (f->hasFlavour)
        ApTmpl_ReadList(job->workspace, f->path.c_str(), f->flavour.templatePath.c_str());
    else
        Ap_ReadListFile(job->workspace, 0, f->path.c_str());
}

int importGerber(AutoImpJob* job, const AutoImpFile& file)
{
    Layer* layer = layerForFile(*job, file);
    if (!layer)
        return kGbrReadChainNoLayer;
    const int r = Gbr_ImportToLayer(job->workspace, layer, file.path.c_str());
    // A file of today says what layer of the board it images; a layer typed so takes part in the
    // net extraction, the checks and the stack-up as it should.
    const int32_t type = AutoImp_X2LayerType(file.path.c_str());
    if (type >= 0)
        Layer_SetType(layer, type);
    return r == kGbrReadOutOfRange ? 0 : r; // reported by the import; the job goes on
}

int importNc(AutoImpJob* job, const AutoImpFile& file)
{
    Workspace* w = job->workspace;
    const int slot = file.ncMill ? kMachineMill : kMachineDrill;
    Fmt_SetMode(w, slot, file.format.mode == 1);
    const int32_t zeros = file.format.zeroSuppression;
    Fmt_SetZeros(w, slot, zeros == 1 ? kZerosTrailingOmitted : zeros == 2 ? kZerosNoneOmitted : kZerosLeadingOmitted);
    Fmt_SetUnits(w, slot, file.format.units == 1);
    Fmt_SetDigits(w, slot, file.format.integerDigits, file.format.decimalDigits);
    Fmt_SetType(w, slot, file.ncKind == kAiNcSm1000 ? 6 : file.ncKind == kAiNcSm3000 ? 7 : 5);
    Layer* layer = layerForFile(*job, file);
    if (!layer)
        return kGbrReadChainNoLayer;
    const int r = AutoImp_Services().importNc(w, layer, file.path.c_str(), file.ncMill);
    nameAfterFile(*job, layer, file); // the NC import names the layer after the whole file name
    return r;
}

int importOther(AutoImpJob* job, const AutoImpFile& file, const SavedFormat& saved, SavedFormat* kept,
                bool preserve, bool gerberImported)
{
    Workspace* w = job->workspace;
    switch (file.type) {
    case kAiBarco: {
        const SavedFormat f = formatForFile(file, saved);
        applyImportFormat(w, f);
        if (preserve && !gerberImported)
            *kept = f;
        return importGerber(job, file);
    }
    case kAiHpgl:
    case kAiHpgl2: {
        Layer* layer = layerForFile(*job, file);
        if (!layer)
            return kGbrReadChainNoLayer;
        return Hpgl_ReadFileInto(w, layer, file.path.c_str(), 0, 0) == kHpglCancelled ? kGbrReadCancelled : 0;
    }
    case kAiDxf: return AutoImp_Services().importDxf(w, file.path.c_str());
    case kAiNcData: return importNc(job, file);
    case kAiIpc356: return AutoImp_Services().importNetlist(w, file.path.c_str());
    default: return 0;
    }
}

// What the import changed shown: the D-codes' use and the warnings about undefined and
// zero-size apertures, the D-code and layer bars, and the view on the whole design.
void refreshAfterImport(Workspace* w)
{
    Imp_RecheckDcodes(w);
    Model_Services().updateLayerBar(w);
    LyrCmd_Services().refillToolBarLayers(w); // the tool bar's layer list named the old layers
    Gbr_Services().zoomExtents(w);
}

bool preserveFormat()
{
    char value[16] = {};
    Pref_ReadString("AutoImport", "Preserve_Import_Format_Settings", "Yes", value, sizeof value);
    const bool off = strcasecmp(value, "No") == 0;
    Pref_WriteString("AutoImport", "Preserve_Import_Format_Settings", off ? "No" : "Yes");
    return !off;
}

} // namespace

void AutoImp_ImportAll(AutoImpJob* job)
{
    Workspace* w = job->workspace;
    if (!w || !w->settings || !w->drawAttr)
        return;
    const SavedFormat saved = saveImportFormat(w);
    SavedFormat kept = saved;
    const bool preserve = preserveFormat();
    Dcode_StartRemap(w);
    if (!job->singleApertureFile.empty())
        loadApertureFile(job, job->singleApertureFile);
    int status = 0;
    bool gerberImported = false;
    for (const AutoImpFile& f : job->files) {
        if (status != 0)
            break;
        if (!f.import || f.type < kAiRs274d || f.type > kAiFire)
            continue;
        const SavedFormat format = formatForFile(f, saved);
        if (!f.mappedAperture.empty())
            loadApertureFile(job, f.mappedAperture);
        if (!job->singleApertureFile.empty())
            loadApertureFile(job, job->singleApertureFile);
        applyImportFormat(w, format);
        status = importGerber(job, f);
        gerberImported = true;
        if (preserve)
            kept = format;
    }
    Dcode_EndRemap(w);
    for (const AutoImpFile& f : job->files) {
        if (status != 0)
            break;
        if (f.import && f.type >= kAiBarco && f.type != kAiGap && f.type != kAiAperture)
            status = importOther(job, f, saved, &kept, preserve, gerberImported);
    }
    applyImportFormat(w, preserve ? kept : saved);
    if (preserve) {
        const int32_t unit = kept.units == 1 ? 1 : 0;
        const int32_t editor = w->settings->unit == 1 ? 1 : 0;
        if (unit != editor) {
            Units_SetEditorUnit(w, unit);
            Units_SetDecimals(w, Units_DefaultPrecision(unit));
        }
    }
    refreshAfterImport(w);
}
