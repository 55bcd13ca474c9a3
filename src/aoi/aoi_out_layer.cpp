// Writing a layer's folder, and its information file.
#include <unistd.h>

#include <cstdio>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_path.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_setup.h"
#include "core/msg_catalog.h"
#include "platform/os/os_replace.h"

namespace {

// Writes the whole folder of one layer and cleans up when that fails. AoiOut_WriteLayer makes the
// folders, lets writeAll empty the last one and write the shapes through AoiOut_WriteShape, and
// ends with the information file and the size file. An AoiOutRun carries the state between these
// steps, and writing the shapes fills in values that the information text needs, so that text
// comes after them. A non-empty run.folder tells the clean-up that the folder passed its checks
// and may be deleted.
constexpr int kModule = 632;

std::string key(const char* name, const std::string& value) { return std::string(name) + " = " + value + "\n"; }
std::string key(const char* name, int64_t value) { return key(name, std::to_string(value)); }
std::string real(const char* name, const char* format, double value)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    return key(name, text);
}
std::string pair(const char* name, int32_t a, int32_t b) { return key(name, std::to_string(a) + "," + std::to_string(b)); }
// Whole mils with the fraction dropped toward zero, unlike the two decimals of the drill, mask and
// step files.
int32_t truncMils(int32_t units) { return units / kAoiUnitsPerMil; }

std::string stationInfo(const AoiOutRun& run)
{
    std::string version;
    if (!AoiIni_Version(run.ctx->machine, &version))
        version = Aoi_Services().versionText();
    return "[Station-info]\n" + key("STATION", AoiIni_Station(run.ctx->machine)) + key("VERSION", version);
}

std::string alignFrame(const AoiLayerSetup* l)
{
    // The first shape with both an alignment column and row wins: column 4, row 2 of shape 1 gives
    // "4,2,1".
    for (const AoiNode<AoiShape>* n = l->shapes.head; n; n = n->next)
        if (n->data->alignColumn && n->data->alignRow)
            return std::to_string(n->data->alignColumn) + "," + std::to_string(n->data->alignRow) + "," +
                   std::to_string(n->data->number);
    return "0,0,0";
}

std::string layerInfo(const AoiOutRun& run)
{
    const AoiLayerSetup* l = run.layer;
    // PixSize below is 1000 / dpi, so 4000 dpi is written as 0.250000; a dpi of zero or less
    // writes 0 instead of dividing.
    const int32_t dpi = AoiLayer_Dpi(run.ctx->machine, l);
    return "[Layer-info]\n" + key("Job", run.base) + key("Job_description", run.ctx->job ? run.ctx->job->description : "") +
           key("NumLayers", l->totalLayers) + key("Layer", run.number) + key("Layer_pair", l->pair) + key("Mag", l->mag) +
           real("PixSize", "%3.6f", dpi > 0 ? 1000.0 / dpi : 0.0) + key("Calib", l->calib) + key("Layer_view", l->view) +
           key("Thick", l->thick) + real("Etch", "%3.1f", l->etch) + real("Xstretch", "%3.1f", l->xStretch) +
           real("Ystretch", "%3.1f", l->yStretch) + pair("Reg_pins", truncMils(l->pin.x), truncMils(l->pin.y)) +
           key("Align_Method", l->pin.method) + key("Align_Frame", alignFrame(l)) + "\n";
}

std::string shapeInfo(const AoiShape& s)
{
    char number[8];
    snprintf(number, sizeof number, "%02d", s.number);
    return std::string("[Shape-") + number + "]\n" + pair("Origin", truncMils(s.origin.x), truncMils(s.origin.y)) +
           key("Xovlap", s.xOverlap) + key("Yovlap", s.yOverlap) + key("Xframs", s.xFrames) + key("Yframs", s.yFrames) +
           key("Min_line", s.minLine) + key("Min_space", s.minSpace) + pair("Sample1", s.sample1.x, s.sample1.y) +
           pair("Sample2", s.sample2.x, s.sample2.y);
}

std::string infoConvention1(const AoiOutRun& run)
{
    const AoiLayerSetup* l = run.layer;
    // This convention describes a single shape, the first of the list; further shapes leave no
    // trace in the text.
    const AoiShape* s = l->shapes.head ? l->shapes.head->data : nullptr;
    // Takes the place of the first shape when the layer has none, so the text can be built without
    // a null check per field.
    const AoiShape none;
    const AoiShape& first = s ? *s : none;
    return key("Job", run.base) + key("Layer", run.number) + key("Mag", l->mag) + key("Layer_pair", l->pair) +
           key("Calib", l->calib) + key("Layer_view", l->view) + key("Thick", l->thick) + real("Etch", "%3.1f", l->etch) +
           "BMR = NO\n" + key("Xovlap", first.xOverlap) + key("Yovlap", first.yOverlap) +
           real("Xstretch", "%3.1f", l->xStretch) + real("Ystretch", "%3.1f", l->yStretch) + "x1 = \ny1 = \n" +
           "Align_Method = 0\n" + key("Xframs", first.xFrames) + key("Yframs", first.yFrames) +
           key("Sample1", first.sample1Number) + key("Sample2", first.sample2Number);
}

// The layer folder and those above it, made when missing; false when a name is not one safe name
// or the folder would lie outside the output folder.
bool makeFolders(const std::string& output, const std::string& base, int32_t number, const std::string& aoiSet,
                 std::string* folder)
{
    // Checked before a path is built, because both names become folder names below the output
    // folder.
    if (!AoiPath_SafeComponent(base) || !AoiPath_SafeComponent(aoiSet)) {
        Msg_ReportMessage(kSevError, kModule, 4, base.c_str(), aoiSet.c_str());
        return false;
    }
    const std::string job = AoiPath_Join(output, base), layer = AoiPath_Join(job, std::to_string(number));
    // The loop below goes from the outermost folder inward, since a folder needs its parent first,
    // and passes true for the output folder alone.
    const std::string made = AoiPath_Join(layer, aoiSet);
    // A name that is a link (or a file) is not made into a folder: the clean-up deletes files.
    for (const std::string& f : {output, job, layer, made})
        if (!AoiPath_MakeDir(f, f == output)) {
            Msg_ReportMessage(kSevError, kModule, 6, f.c_str());
            return false;
        }
    // The folder argument is still unset here, so a refused folder is not touched by the caller's
    // clean-up.
    if (!AoiPath_StaysUnder(output, made)) {
        Msg_ReportMessage(kSevError, kModule, 5, made.c_str(), output.c_str());
        return false;
    }
    *folder = made;
    return true;
}

bool writeAll(AoiOutRun* run)
{
    // A null layer, a layer without shapes or an unsupported convention fails here;
    // AoiOut_WriteLayer then removes the folder.
    if (!run->layer || !run->layer->shapes.count || !AoiOut_Convention(*run->ctx, &run->convention))
        return false;
    // An earlier run may have left names that this run does not write, such as a size file with
    // another number, and they would stay beside the new files.
    AoiPath_ClearFolder(run->folder, false);
    for (AoiNode<AoiShape>* n = run->layer->shapes.head; n; n = n->next)
        if (!AoiOut_WriteShape(run, n->data))
            return false;
    // Built after the shapes are written, because that step stores the samples on the shapes and
    // they appear in this text.
    const std::string info = AoiOut_InfoText(*run);
    const std::string infoPath = AoiPath_Join(run->folder, AoiOut_FileName(*run, kAoiOutInfo));
    // The name carries the size, in whole kilobytes rounded down: 5000 bytes give "4.SIZ". The
    // content is a single blank.
    const std::string size = AoiPath_Join(run->folder, std::to_string(run->imageBytes / 1024) + ".SIZ");
    return Os_ReplaceFile(infoPath.c_str(), info.data(), info.size(), nullptr, nullptr) &&
           Os_ReplaceFile(size.c_str(), " ", 1, nullptr, nullptr);
}

} // namespace

std::string AoiOut_InfoText(const AoiOutRun& run)
{
    if (run.convention == 1)
        return infoConvention1(run);
    const AoiLayerSetup* l = run.layer;
    std::string text = stationInfo(run) + layerInfo(run) + "[Shape-info]\n" + key("NumShapes", l->shapes.count) +
                       key("Tolerance", l->tolerance);
    for (const AoiNode<AoiShape>* n = l->shapes.head; n; n = n->next)
        text += shapeInfo(*n->data);
    text += "[Learn Type Definitions]\n";
    for (const AoiNode<AoiLearnParam>* n = l->learn.head; n; n = n->next)
        text += key(n->data->name, n->data->value);
    return text;
}

bool AoiOut_WriteLayer(AoiCtx* ctx, Workspace* w, AoiLayerSetup* layer, const std::string& base, int32_t number,
                       const std::string& aoiSet, std::string* relative)
{
    const std::string output = AoiPref_OutputDir();
    char prompt[256];
    snprintf(prompt, sizeof prompt, Msg_GetText(kModule, 1), layer ? layer->name : "");
    Aoi_Services().showStatus(w, prompt);
    AoiOutRun run;
    run.ctx = ctx;
    run.w = w;
    run.layer = layer;
    run.base = base;
    run.number = number;
    const bool made = makeFolders(output, base, number, aoiSet, &run.folder);
    // Backslashes belong to the form the station reads, not to the local path. The name is set
    // even when the layer then fails, so the caller must look at the return value first.
    if (relative)
        *relative = base + "\\" + std::to_string(number) + "\\" + aoiSet;
    if (made && writeAll(&run))
        return true;
    if (!run.folder.empty()) {
        AoiPath_ClearFolder(run.folder, true);
        rmdir(AoiPath_Join(AoiPath_Join(output, base), std::to_string(number)).c_str()); // kept while other sets are in it
    }
    AoiLog_Failed(base.c_str(), number, aoiSet.c_str());
    return false;
}
