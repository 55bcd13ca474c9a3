// The export operations over the file writers: which files a layer or a composite goes to in each
// photoplotter format, the log of a composite's further files, and the step-and-repeat switch.
#include "gerber/ctr_write.h"
#include "gerber/gbr_export_driver.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dispatch/app_ui.h"
#include "dialogs/dlg_meter.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_fire_write.h"
#include "gerber/gbr_write_out.h"
#include "gerber/internal/gbr_nc_layers.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"

namespace {

constexpr int32_t kOpExportPanel = 10055;  // "exportgbrfile@"
constexpr int32_t kOpSetStepRepeat = 10307; // "set_plotsteprepeat@"
constexpr int32_t kOpSwapAxes = 10382;      // "export_swapaxes@"
constexpr int32_t kOpFilmSize = 10489;      // "export_filmsize@"
constexpr int32_t kOpExportDesign = 11072;  // "exportPCBgbrfile@"

constexpr int kExportModule = 386;
constexpr int kOutputModule = 413;
constexpr int kNothingToExport = 237;
constexpr int kLeftOutWithoutAperture = 238;
constexpr int kStepFileLogged = 1;   // in the output module
constexpr int kStepFileNotice = 2;
constexpr int kNoStepDcode = 45;
constexpr int kStepsWrittenOut = 31;
// The log's own extension: the text files the program writes for the user to read.
constexpr const char* kLogExtension = "err";

std::string withoutExtension(const char* path)
{
    char base[kPathMax];
    Str_CopyN(base, path ? path : "", sizeof base);
    Path_StripExtension(base);
    return base;
}

// A catalogue text with its arguments, for a line of a log.
template <class... Args>
std::string moduleLine(int module, int number, Args... args)
{
    const char* format = Msg_GetText(module, number);
    char text[1024];
    if (!format || Str_FormatChecked(text, sizeof text, format, args...) < 0)
        return {};
    return std::string(text) + "\n";
}

template <class... Args>
std::string catalogueLine(int number, Args... args)
{
    return moduleLine(kExportModule, number, args...);
}

// One file of a layer: RS-274-D, or Fire 9XXX with its blocks. Header comments only in the first
// file of a set.
struct LayerFile {
    Workspace* w;
    Layer* layer;
    int polarity;
    const char* compositeName; // null: no header comments; "" for a layer alone
    GbrFireFile* fire;         // null: RS-274-D
    const std::map<int32_t, int32_t>* widthApertures; // the round apertures of drawn widths
    const GbrWriter* lists; // the panel's lists of the layers (borrowed); none for the design's
    int result;
};

bool writeLayerFile(FILE* f, void* context)
{
    LayerFile* job = static_cast<LayerFile*>(context);
    GbrWriter g;
    Gbr_StartWriter(&g, job->w, f);
    g.widthApertures = *job->widthApertures;
    g.imageLists = job->lists->imageLists; // borrowed: the set's writer frees them
    g.panelLists = job->lists->panelLists;
    if (job->fire) {
        Gbr_FireWriteLayer(&g, job->layer, *job->fire, job->compositeName);
    } else {
        if (job->compositeName)
            Gbr_WriteHeaderComments(&g, nullptr, job->compositeName);
        Gbr_WriteLayerBody(&g, job->layer, job->polarity);
        Gbr_WriteBlock(&g, "M02");
    }
    if (g.withoutAperture)
        Msg_ReportMessage(kSevWarning, kOutputModule, kLeftOutWithoutAperture, g.withoutAperture);
    Gbr_AddReportFlags(job->w, g.reportFlags);
    job->result = Gbr_FlushWriter(&g);
    return job->result == 0;
}

int writeFile(LayerFile* job, const char* path)
{
    if (Os_ReplaceFileStream(path, writeLayerFile, job))
        return 0;
    return job->result && job->result != kGbrWriteFailed ? job->result : Gbr_FileError(path);
}

bool writeText(FILE* f, void* context)
{
    const std::string* text = static_cast<const std::string*>(context);
    return std::fwrite(text->data(), 1, text->size(), f) == text->size();
}

std::string dateLine()
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", std::localtime(&now));
    return std::string(text) + "\n";
}

// What one export writes: the layers in order with their drawing polarities, one file each.
struct ExportSet {
    std::vector<Layer*> layers;
    std::vector<int> polarities;
    int background = -1; // 1: a negative image
    int mirrored = 0;
    const Composite* composite = nullptr;
};

bool planSet(Workspace* w, int32_t layerNumber, int32_t compositeNumber, ExportSet* set)
{
    DesignData* d = Dsn_Of(w);
    if (compositeNumber < 0) {
        Layer* layer = w->layers ? Layer_Find(w->layers, layerNumber) : nullptr;
        if (!layer)
            return false;
        const int negative = Layer_GetNegative(layer) ? 1 : 0;
        set->layers.push_back(layer);
        set->polarities.push_back(negative ? -1 : 1);
        set->background = negative ? 1 : -1;
        set->mirrored = Layer_GetMirrored(layer);
        return true;
    }
    const Composite* c = d ? Cmpst_Find(d->composites, compositeNumber) : nullptr;
    if (!c)
        return false;
    const int invert = (c->flags & kCmpstInverted) ? -1 : 1;
    for (const CompositeEntry* e = c->first; e; e = e->next)
        if (e->layer) {
            set->layers.push_back(e->layer);
            set->polarities.push_back(e->polarity == kCmpstClear ? -invert : invert);
        }
    set->background = c->background * invert;
    set->mirrored = (c->flags & kCmpstMirrored) ? 1 : 0;
    set->composite = c;
    return !set->layers.empty();
}

// The log's first lines: what the first file holds.
std::string logHead(const char* path, bool composite, bool images)
{
    if (composite)
        return dateLine() + (images ? catalogueLine(4, path) + catalogueLine(5) : catalogueLine(8, path) + catalogueLine(9));
    return dateLine() + catalogueLine(6, path) + catalogueLine(7);
}

// What the notice shows while a step file is written: its name without directory.
std::string stepNotice(const std::string& stepPath)
{
    const size_t slash = stepPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? stepPath : stepPath.substr(slash + 1);
    const std::string text = moduleLine(kOutputModule, kStepFileNotice, name.c_str());
    return text.empty() ? name : text.substr(0, text.size() - 1);
}

// One file a layer (RS-274-D and Fire 9XXX): the first into the path, the further ones into the
// composite's .cNN files. With step files (Fire 9XXX from a panel, the plotter repeating the
// images) each layer's board goes first into a step file of its own, .s01, .s02, ... in the order
// written, which the layer's file places at the images. A composite, and a layer with step files,
// keeps a log beside its first file naming the further files.
int exportPerLayer(Workspace* w, const ExportSet& set, const char* path, bool fire, bool images, bool steps)
{
    // Every file of the set writes its width-drawn objects with the same apertures, found once,
    // and from the panel the same lists of every image written out.
    const GbrNcLayers nc(w, set.layers);
    GbrWriter marks;
    marks.w = w;
    marks.formatType = fire ? kPlotFire9xxx : kPlotRs274D;
    marks.fireSteps = steps;
    marks.fireVents = fire && images;
    const GbrImageLists lists(&marks, set.layers, images);
    Gbr_MarkUsedApertures(&marks, set.layers);
    std::vector<std::string> files{path};
    for (size_t k = 1; k < set.layers.size(); ++k)
        files.push_back(Gbr_CompositeLayerFileName(path, set.layers[k]));
    std::string log = logHead(path, set.composite != nullptr, images);
    int result = 0;
    bool chained = false; // vent files were written
    for (size_t k = 0; k < set.layers.size() && !result; ++k) {
        GbrFireFile fire9xxx;
        fire9xxx.background = set.background;
        fire9xxx.mirrored = set.mirrored;
        const char* header = k > 0 ? nullptr : set.composite ? set.composite->name : "";
        if (k > 0)
            log += catalogueLine(10, files[k].c_str());
        if (steps) {
            // The board's layer alone, a file the plotter places; it names no next file.
            const std::string stepPath = Gbr_FireStepFileName(path, int(k) + 1);
            if (!Gbr_FirePlanSteps(w, stepPath, &fire9xxx.steps)) {
                Msg_ReportMessage(kSevError, kExportModule, kNoStepDcode, stepPath.c_str());
                result = kGbrExportNothing;
                break;
            }
            GbrFireFile step = fire9xxx;
            step.steps.clear();
            step.drawingPolarity = set.polarities[k];
            step.path = stepPath;
            Gbr_FirePickPolygonDcodes(w, step.polygonDcodes);
            GbrWriter design; // the design's own lists: the board as it is
            design.w = w;
            LayerFile job{w, set.layers[k], set.polarities[k], nullptr, &step, &marks.widthApertures, &design, 0};
            log += moduleLine(kOutputModule, kStepFileLogged, stepPath.c_str());
            Meter_ShowNotice(w, "%s", stepNotice(stepPath).c_str());
            result = writeFile(&job, stepPath.c_str());
            Meter_HideNotice(w);
            if (result)
                break;
        }
        fire9xxx.drawingPolarity = set.polarities[k];
        fire9xxx.path = files[k];
        fire9xxx.next = k + 1 < files.size() ? files[k + 1] : std::string();
        Gbr_FirePickPolygonDcodes(w, fire9xxx.polygonDcodes, fire9xxx.steps);
        GbrFireVentChain chain;
        const auto vents = marks.ventLists.find(set.layers[k]);
        if (fire && vents != marks.ventLists.end()) {
            Gbr_FireCollectVents(&chain, files[k], vents->second, set.polarities[k]);
            Gbr_FireEndChain(&chain, fire9xxx.next, set.polarities[k]);
        }
        chained = chained || !chain.files.empty();
        if (chain.files.empty()) {
            LayerFile job{w, set.layers[k], set.polarities[k], header, fire ? &fire9xxx : nullptr, &marks.widthApertures,
                          &marks, 0};
            result = writeFile(&job, files[k].c_str());
            continue;
        }
        // The vent files in turn, the first in the layer's own file, each naming the next; the
        // last holds the layer's data and names the layer's next file. The step files are
        // declared where they are placed.
        for (size_t i = 0; i < chain.files.size() && !result; ++i) {
            const bool last = i + 1 == chain.files.size();
            GbrFireFile one = fire9xxx;
            one.path = i == 0 ? files[k] : chain.files[i - 1].path;
            one.next = chain.files[i].path;
            one.drawingPolarity = chain.files[i].polarity;
            one.vents = &chain.files[i];
            one.layerData = last;
            if (!last)
                one.steps.clear();
            if (i > 0)
                log += catalogueLine(10, one.path.c_str());
            LayerFile job{w, set.layers[k], one.drawingPolarity, i == 0 ? header : nullptr, &one, &marks.widthApertures,
                          &marks, 0};
            result = writeFile(&job, one.path.c_str());
        }
    }
    if (!set.composite && !steps && !chained)
        return result;
    log += std::string(68, '-') + "\n";
    // The conditions found so far are told in this log rather than in the command's.
    log += Gbr_ReportText(Gbr_ReportFlags(w), "\n\n", 57);
    Gbr_ClearReportFlags(w);
    const std::string logPath = Gbr_CompositeLogFileName(path);
    if (!Os_ReplaceFileStream(logPath.c_str(), writeText, &log))
        Msg_ReportMessage(kSevWarning, kExportModule, 25, logPath.c_str());
    else
        App_EditTextFile(logPath.c_str()); // headless: not started
    return result;
}

uint8_t exportDesignOp(Workspace* w, const CmdOpCall& c)
{
    return Gbr_ExportLayerOp(w, c.a[0], c.a[1], c.text, 0) == 0 ? 1 : 0;
}

uint8_t exportPanelOp(Workspace* w, const CmdOpCall& c)
{
    return Gbr_ExportLayerOp(w, c.a[0], c.a[1], c.text, 1) == 0 ? 1 : 0;
}

uint8_t setStepRepeatOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Gbr_SetStepRepeatOp(w, c.a[0])); }
uint8_t swapAxesOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Gbr_SetSwapAxesOp(w, c.a[0])); }
uint8_t filmSizeOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Gbr_SetFilmSizeOp(w, c.a[0])); }

} // namespace

std::string Gbr_CompositeLayerFileName(const char* plotFile, const Layer* layer)
{
    if (!layer)
        return "-";
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".c%02d", layer->number + 1);
    return withoutExtension(plotFile) + suffix;
}

std::string Gbr_CompositeLogFileName(const char* plotFile) { return withoutExtension(plotFile) + "." + kLogExtension; }

int Gbr_ExportLayerOp(Workspace* w, int32_t layerNumber, int32_t compositeNumber, const char* path, int panel)
{
    if (!w || !w->settings || !path || !path[0]) {
        Msg_ReportMessage(kSevError, kOutputModule, kNothingToExport);
        return kGbrExportNothing;
    }
    const int32_t type = w->settings->machineType[kMachinePhotoplotter];
    if (type == kPlotBarcoDpf) {
        // The contour output writes one layer (from the panel: in step-and-repeat form), or a
        // composite's stack of layers in one file.
        const DesignData* d = Dsn_Of(w);
        const Composite* composite = compositeNumber >= 0 && d ? Cmpst_Find(d->composites, compositeNumber) : nullptr;
        Layer* layer = compositeNumber < 0 ? Layer_Find(w->layers, layerNumber) : nullptr;
        if (!layer && (!composite || !Cmpst_IsUsed(composite))) {
            Msg_ReportMessage(kSevError, kExportModule, 26, path);
            return kGbrExportNothing;
        }
        const int r = layer ? Ctr_ExportLayer(w, layer, path, panel) : Ctr_ExportComposite(w, composite, path);
        return r == 0 ? 0 : kGbrExportNothing;
    }
    if (type != kPlotRs274D && type != kPlotRs274X && type != kPlotFire9xxx) {
        Msg_ReportMessage(kSevError, kOutputModule, kNothingToExport);
        return kGbrExportNothing;
    }
    const bool images = panel && Pnl_ImageCount(Pnl_Of(w)) > 0;
    if (type == kPlotRs274X || (type == kPlotRs274D && compositeNumber < 0)) {
        // The plotter repeats the images only when they lie on a grid it can step; others are
        // written one by one (the same picture in a longer file), and the export says so.
        int32_t i = 0, j = 0, nx = 1, ny = 1;
        if (images && w->settings->plotStepRepeatInEffect && type == kPlotRs274X &&
            !Gx_StepGridOfImages(w, &i, &j, &nx, &ny))
            Msg_ReportMessage(kSevWarning, kExportModule, 27, path);
        return Gbr_ExportFile(w, path, layerNumber, compositeNumber, images);
    }
    // The plotter repeats the images from step files only when every image is a quarter turn;
    // otherwise each image is written out, and the export says so.
    bool steps = images && type == kPlotFire9xxx && w->settings->plotStepRepeatInEffect;
    std::vector<GbrFireStep> planned;
    if (steps && !Gbr_FirePlanSteps(w, path, &planned)) {
        bool turned = false;
        for (const PanelImage* image = Pnl_GetFirstImage(Pnl_Of(w)); image; image = image->next)
            turned |= Gbr_FireQuarterTurn(image->angle) < 0;
        if (turned) {
            Msg_ReportMessage(kSevWarning, kExportModule, kStepsWrittenOut, path);
            steps = false;
        }
    }
    ExportSet set;
    if (!planSet(w, layerNumber, compositeNumber, &set)) {
        Msg_ReportMessage(kSevError, kOutputModule, kNothingToExport);
        return kGbrExportNothing;
    }
    return exportPerLayer(w, set, path, type == kPlotFire9xxx, images, steps);
}

int Gbr_SetStepRepeatOp(Workspace* w, int32_t value)
{
    if (!w || !w->settings || (value != 0 && value != 1))
        return 0;
    WsSettings* s = w->settings;
    s->useStepRepeat = value;
    s->plotStepRepeat = value;
    const int32_t type = s->machineType[kMachinePhotoplotter];
    s->plotStepRepeatInEffect = value && (type == kPlotRs274X || type == kPlotFire9xxx) ? 1 : 0;
    return 1;
}

int Gbr_SetSwapAxesOp(Workspace* w, int32_t value)
{
    if (!w || (value != 0 && value != 1))
        return 0;
    Core_SetFireSwapAxes(w, value);
    return 1;
}

int Gbr_SetFilmSizeOp(Workspace* w, int32_t value)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g || (value != 0 && value != 1))
        return 0;
    g->fireFilmSize = value;
    return 1;
}

void Gbr_RegisterExportOps()
{
    Cmd_RegisterOp(kOpExportDesign, exportDesignOp);
    Cmd_RegisterOp(kOpExportPanel, exportPanelOp);
    Cmd_RegisterOp(kOpSetStepRepeat, setStepRepeatOp);
    Cmd_RegisterOp(kOpSwapAxes, swapAxesOp);
    Cmd_RegisterOp(kOpFilmSize, filmSizeOp);
}
