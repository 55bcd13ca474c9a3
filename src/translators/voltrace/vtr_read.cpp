// The Voltrace file reader: the first pass over the layer data, the stroke font and the lock
// values, the section loop, the design's finishing steps, and the import entry.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "designfile/dsn_defaults.h"
#include "dialogs/dlg_meter.h"
#include "layers/lmap.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "picking/cur_cursor.h"
#include "platform/os/os_path.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_finish.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/cadcore/cadx_power.h"
#include "translators/trx_services.h"
#include "translators/voltrace/vtr_camdoc.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Turns a Voltrace file into a design in the workspace. Vtr_ImportFile opens the file, clears the
// old design and calls Vtr_ReadFile, which can go over the text several times: firstPass for
// layers, font and locks, sectionLoop for the data, and a second reader for the CAM documents. The
// steps share one VtrImport. freeImport releases much of it before finishDesign and camDocPass
// run, so these may use only what it leaves. Inside, 0 means success and 9 a cancel, while
// Vtr_ImportFile returns 1 for success.
struct Meter {
    long size = 0;
    long total = 0;
};

// The codes here must match the cases of readSection. A code left out is passed over line by line
// in sectionLoop; one added only here falls to the default there, which just moves on a line.
bool isDataSection(int code)
{
    switch (code) {
    case kVtrLines: case kVtrText: case kVtrVia: case kVtrPour: case kVtrPartDecal: case kVtrPartType:
    case kVtrPart: case kVtrRoute: case kVtrMisc: case kVtrTestpoint: case kVtrJumper: return true;
    default: return false;
    }
}

int readSection(VtrReader* r, int code)
{
    switch (code) {
    case kVtrText: return Vtr_ReadTextSection(r);
    case kVtrVia: return Vtr_ReadViaSection(r);
    case kVtrRoute: return Vtr_ReadRouteSection(r);
    case kVtrTestpoint: return Vtr_ReadTestPointSection(r);
    case kVtrJumper: return Vtr_ReadJumperSection(r);
    case kVtrLines: return Vtr_ReadLinesSection(r);
    case kVtrPour: return Vtr_ReadPourSection(r);
    case kVtrPartDecal: return Vtr_ReadDecalSection(r);
    case kVtrPartType: return Vtr_ReadPartTypeSection(r);
    case kVtrPart: return Vtr_ReadPartSection(r);
    case kVtrMisc: return Vtr_ReadMiscSection(r);
    default: return Vtr_NextLine(r), 0; // every data section has its reader
    }
}

// Derives working values from the PCB section just read. It looks up the font that firstPass
// loaded; without it, or with a metrics sum of 0, refTextScale becomes 0 instead of dividing by
// zero. A textHeight of 100 and a sum of 25 give 100 * 5 / 25 = 20.
void setUpFromGeneral(VtrImport* imp)
{
    const VtrGeneral& g = imp->general;
    const VtrFontRecord* f = Vtr_FindFont(imp, "ROMANSIM");
    const int32_t cell = f && f->font ? f->font->metrics[1] + f->font->metrics[2] : 0;
    imp->refTextScale = cell > 0 ? static_cast<int32_t>(g.textHeight * 5.0 / cell) : 0;
    imp->textAperture = Vtr_RoundAperture(imp, g.textWidth);
    // Bit 19 works in reverse: set, it turns teardrops off.
    imp->teardrops = !(g.teardrop & (1 << 19));
    imp->pcbSeen = true;
}

// Moves the meter only after more than a twentieth of the file has been read since the last step,
// and returns 9 when Meter_Update returns 0. For a file of 200000 bytes, 10040 bytes read make the
// first step, shown as 5 percent. An empty or unmeasured file never steps.
int meterStep(VtrReader* r, Meter* m)
{
    if (m->size <= 0 || r->bytes <= m->size / 20)
        return 0;
    m->total += r->bytes;
    r->bytes = 0;
    return Meter_Update(nullptr, static_cast<int>(m->total * 100 / m->size)) ? 0 : 9;
}

// Each turn classifies the line already current, so every branch has to move the reader on, or the
// same line would be classified again without end.
int sectionLoop(VtrImport* imp, Meter* m)
{
    VtrReader* r = imp->r;
    if (!Vtr_NextLine(r))
        return 0;
    while (!r->eof) {
        const int code = Vtr_ClassifyCurrent(r);
        int result = 0;
        if (code >= kVtrHeaderMil && code <= kVtrHeaderBasic) {
            // Indexed by the distance from kVtrHeaderMil, so the four header codes must stay
            // consecutive and in this order.
            static constexpr int kUnits[] = {kVtrMil, kVtrInch, kVtrMm, kVtrBasic};
            imp->unit = kUnits[code - kVtrHeaderMil];
            Vtr_NextLine(r);
        } else if (code == kVtrPcb) {
            result = Vtr_ReadGeneralParams(r);
            setUpFromGeneral(imp);
        } else if (code == kVtrEnd) {
            return 0;
        } else if (isDataSection(code)) {
            // Nothing advances after a section reader returns, so it must leave the first line it
            // did not use as the current one.
            result = Vtr_RequirePcbSection(imp) ? 1 : readSection(r, code);
        } else {
            Vtr_NextLine(r);
        }
        if (result)
            return result;
        if (!r->eof && meterStep(r, m))
            return 9;
    }
    return 0;
}

// Sets the pour style and the arc tolerance. The tolerance is read in inches at 12700000 units
// each, so the upper limit of 0.02 gives 254000. Text that is no number, zero, negative or above
// the limit falls back to 6350.
void readSettings(VtrImport* imp, int32_t toleranceOverride)
{
    char value[64] {};
    imp->rasterPour = Pref_ReadString("Interfaces", "BrevikRasterPoly", "On", value, sizeof value) <= 0 ||
                      std::strcmp(value, "On") == 0;
    // Cleared so that the text of the first setting cannot be parsed as a tolerance.
    value[0] = 0;
    Pref_ReadString("Preferences", "Arc_Approximation_Tolerance", "0.0005", value, sizeof value);
    char* end = nullptr;
    const double inches = std::strtod(value, &end);
    imp->tolerance = end != value && inches > 0.0 && inches <= 0.02 ? static_cast<int32_t>(inches * 12700000.0) : 6350;
    // The override replaces the setting without a range check and comes in units three times
    // finer: 19050 becomes 6350.
    if (toleranceOverride)
        imp->tolerance = toleranceOverride / 3;
}

// The layer data, stroke font and lock values of a file of known version; 1 after a report.
int firstPass(VtrImport* imp)
{
    std::string lock1, lock2;
    int locks = 1;
    if (Vtr_ReadLayerDataAndLocks(imp->r, &lock1, &lock2, &locks)) {
        Msg_ReportMessage(kSevError, kVtrModule, 211, imp->path.c_str());
        return 1;
    }
    if (Vtr_LoadStrokeFont(imp, "ROMANSIM")) {
        Msg_ReportMessage(kSevError, kVtrModule, 212, imp->path.c_str());
        return 1;
    }
    // locks starts as 1, so the two values are stored only when the pass has set it to 0 and found
    // both texts.
    if (locks == 0 && !lock1.empty() && !lock2.empty())
        if (DesignData* d = Dsn_Of(imp->w)) {
            Attr_Add(d->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock1", lock1.c_str());
            Attr_Add(d->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock2", lock2.c_str());
        }
    // sectionLoop starts with the next line, so it needs the reader back at the top. The version
    // stays set, as rewinding does not touch the import.
    Vtr_Rewind(imp->r);
    return 0;
}

void finishDesign(VtrImport* imp, int planeNets)
{
    Workspace* w = imp->w;
    Cadx_ShowUsedLayers(w);
    if (planeNets)
        Cadx_PowerLayerPass(w);
    if (imp->skippedTextLine)
        Msg_ReportMessage(kSevComment, kVtrModule, 68, imp->path.c_str(), static_cast<int>(imp->skippedTextLine));
    App_SetModified(w);
    LMap_DefaultPairs(w, 0);
    Layer_RemoveUnused(w, nullptr);
    // Looked up after Layer_RemoveUnused, so that the pointer is to a layer still in the list. The
    // number is 251 from V4.0 on and 31 before.
    imp->zeroLayer = Layer_Find(Layer_CurrentList(w), imp->version >= kVtrV40 ? 251 : 31);
    Vtr_AddZeroBackLayer(imp);
    Cadx_DeleteUnusedParts(w);
    DesignData* d = Dsn_Of(w);
    Cadx_PartPadstackPinsToApertures(d ? d->partLibs[0] : nullptr);
    Cadx_ComponentPadstackPinsToApertures(w, Comp_DesignList(w));
}

// The CAM documents, read once the design is complete: each becomes a layer filled from the
// layers it draws. 1 after a report.
int camDocPass(VtrImport* imp, FILE* file)
{
    // Only file kinds 1 to 3 at V3.0 or later get this pass.
    if (imp->version < kVtrV30 || !imp->extended)
        return 0;
    Meter_Update(Msg_GetText(kVtrModule, 103), 0);
    // freeImport has already closed the first reader. Creating this one rewinds the file, which is
    // still open.
    imp->r = Vtr_ReaderCreate(imp, file);
    int result = 0;
    if (!imp->r) {
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 44);
        result = 1;
    } else if (Vtr_ReadCamDocs(imp->r)) {
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 213, imp->path.c_str());
        result = 1;
    } else {
        Vtr_BuildDocLayers(imp, imp->general.thermalWidth, 0);
        Vtr_BuildDocLayers(imp, imp->general.thermalWidth, 1);
    }
    Vtr_FreeDocList(imp);
    Vtr_ReaderClose(imp->r);
    imp->r = nullptr;
    Meter_Update(nullptr, -1);
    return result;
}

// Runs after success and failure alike. imp->names is left alone because the CAM documents still
// need it, and r is nulled so that camDocPass can set its own reader.
void freeImport(VtrImport* imp)
{
    Vtr_ReaderClose(imp->r);
    imp->r = nullptr;
    Vtr_BuildFree(imp->w, &imp->build);
    imp->fonts.clear();
    Cadx_PadstackNameFree(&imp->vias);
    Cadx_CustomListFree(&imp->custom);
    imp->viaDefs.clear();
    imp->jumperDefs.clear();
    imp->connPoints.clear();
    Vtr_RegistriesFree(&imp->regs);
}

} // namespace

int Vtr_ReadFile(VtrImport* imp, int planeNets, FILE* file, int fileKind, int32_t toleranceOverride)
{
    imp->fileKind = fileKind;
    imp->extended = fileKind >= 1 && fileKind <= 3;
    imp->roundApertures.clear(); // of the design as it is now
    Vtr_WarnOnce(imp, 15);
    imp->r = Vtr_ReaderCreate(imp, file);
    if (!imp->r) {
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 44);
        return 1;
    }
    imp->textStyle = imp->w->settings->textStyle;
    // The copied style still holds the links of the settings' own list, so they are cut.
    imp->textStyle.prev = imp->textStyle.next = nullptr;
    Cadx_CustomListReset(&imp->custom);
    imp->build.decals = Part_NewLibrary();
    imp->unit = kVtrMil;
    readSettings(imp, toleranceOverride);
    Vtr_NextLine(imp->r); // a header line sets the version
    Meter m;
    std::fseek(file, 0, SEEK_END);
    m.size = std::ftell(file);
    // Measuring left the file at its end, and the line read before that is needed again.
    Vtr_Rewind(imp->r);
    const char* title = Msg_GetText(kVtrModule, 100);
    Meter_Update(title, 0);
    // With no known version the first pass is left out, but the sections are still read.
    int result = imp->version ? firstPass(imp) : 0;
    if (result == 0)
        result = sectionLoop(imp, &m);
    if (result != 9)
        Meter_Update(nullptr, -1);
    // Must come before freeImport, while imp->build and the registries still exist.
    if (result == 0)
        Vtr_PlanePass(imp);
    freeImport(imp);
    // A failed or cancelled read leaves an empty design. A failure in camDocPass comes later and
    // only changes the result; the design stays.
    if (result) {
        Ws_ClearDesign(imp->w);
    } else {
        finishDesign(imp, planeNets);
        result = camDocPass(imp, file);
        Vtr_ClearCopperMarks(imp->w);
    }
    Cadx_NameMapsFree(&imp->names); // the CAM documents' layer names are made unique with the file's
    // Done last, so that the passes above still see types 16 and 17.
    for (Layer* l = Layer_CurrentList(imp->w)->head; l; l = l->next)
        if (l->type == 16 || l->type == 17)
            Layer_SetType(l, 4);
    return result;
}

// Gives the longer screen side 715000000 / scale units and the other its share. At scale 500 a
// screen of 1024 by 768 gets 1430000 by 1072500. A screen size of 0 counts as 640 or 480, and on
// the first call a scale of 1 or less becomes 500.
void Vtr_ViewSize(double scale, int32_t screenWidth, int32_t screenHeight, bool* first, int32_t* worldWidth,
                  int32_t* worldHeight)
{
    const double width = std::abs(screenWidth ? screenWidth : 640);
    const double height = std::abs(screenHeight ? screenHeight : 480);
    if (*first && scale <= 1.0)
        scale = 500.0;
    *first = false;
    // Written as a negation so that a NaN scale also becomes 1. With 1 as the minimum, the result
    // is at most 715000000 and fits an int32_t.
    if (!(scale >= 1.0))
        scale = 1.0;
    const double t = 715000000.0 / scale;
    const double r = height / width; // a ratio, not truncated: 768 / 1024 is 0.75
    *worldWidth = static_cast<int32_t>(r <= 1.0 ? t : t / r);
    *worldHeight = static_cast<int32_t>(r <= 1.0 ? t * r : t);
}

int Vtr_ImportFile(Workspace* w, int flag, int mode, const char* path)
{
    // The file is opened before the design is cleared, so a path that cannot be opened leaves the
    // current design untouched.
    FILE* file = path && w ? Os_OpenRegularFile(path) : nullptr;
    if (!file) {
        Msg_ReportMessage(kSevError, kVtrModule, 251, path ? path : "");
        return 0;
    }
    PrefHold settings; // read once for the whole import, not at each of its settings' look-ups
    Ws_ClearDesign(w);
    Dsn_LoadDefaults(w, nullptr);
    VtrImport imp;
    imp.w = w;
    imp.path = path;
    int result = 0;
    {
        CadxReadScope scope(w, CadxImportOptions {"", true});
        result = Vtr_ReadFile(&imp, flag, file, mode, 0);
        WsView* view = w->view;
        // The view is centred relative to the file's origin. imp.general is still filled here,
        // since freeImport does not reset it.
        view->centre[kEditorCam] = WsXY {imp.general.centreX - imp.general.originX,
                                         imp.general.centreY - imp.general.originY};
        bool first = true; // every import starts from its own file's values
        Vtr_ViewSize(imp.general.scale, view->screenSize[kEditorCam].x, view->screenSize[kEditorCam].y, &first,
                     &view->worldSize[kEditorCam].x, &view->worldSize[kEditorCam].y);
        std::fclose(file);
        Trx_Services().refreshAfterImport(w);
        Cur_MoveToViewCentre(w);
        Cur_ShowPosition(w);
    }
    return result == 0 ? 1 : 0;
}
