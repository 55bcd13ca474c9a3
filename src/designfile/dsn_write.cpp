// The status header, the order of the sections in a design file and the design save.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "walk/ext_design.h"
#include "platform/os/os_path.h"

namespace {

// One inch around the origin stands for a design without extents.
constexpr int32_t kNoExtents = 12700000;

const char* modeWord(int mode)
{
    switch (mode) {
    case 1:
        return Dsn_Keyword(kKwFp);
    case 2:
        return Dsn_Keyword(kKwCap);
    case 7:
        return Dsn_Keyword(kKwSymb_384);
    default:
        return Dsn_Keyword(kKwCam);
    }
}

// The sections of this module up to the layer sets, in file order (the NC tool tables sit
// between the text styles and the layers).
int writeOwnHead(Workspace* w, DsnOut* out, const char* dbName)
{
    Dsn_NoteUnwrittenStyles(w, out);
    return Dsn_WriteStatus(w, out, dbName) || Dsn_WriteSettings(w, out) || Dsn_WriteDbSettings(w, out) ||
           Dsn_WriteNotes(w, out) || Dsn_WriteFonts(w, out) || Dsn_WriteTextStyles(w, out) ||
           Dsn_WriteSlot(w, out, kDsnHookNcTables) || Dsn_WriteLayers(w, out) || Dsn_WriteComposites(w, out) ||
           Dsn_WriteLayerSets(w, out) || Dsn_WriteStepRepeat(w, out);
}

// The save's status-line texts (module 532) and the ready prompt shown when it ends.
constexpr int kPromptModule = 532;
constexpr int kReadyPrompt = 2;

void showPrompt(Workspace* w, int number)
{
    Dsn_Services().showPrompt(w, Msg_GetText(kPromptModule, number));
}

// A step after the design's graphic: the slot written and the prompt shown before it (0: none).
struct SaveStep {
    int slot;
    int prompt;
};

// Everything after the design's graphic belongs to other subsystems; the text no reader claimed
// goes before the panel, which closes the file.
const SaveStep kAfterGraphic[] = {
    {kDsnHookMillTabs, 22},     {kDsnHookPartLibrary, 12},   {kDsnHookComponents, 0},
    {kDsnHookSymbolLib, 0},     {kDsnHookPartChecks, 27},    {kDsnHookNets, 13},
    {kDsnHookNcPaths, 23},      {kDsnHookPads, 14},          {kDsnHookVias, 0},
    {kDsnHookMarkers, 15},      {kDsnHookParkPositions, 0},  {kDsnHookFixtureRule, 16},
    {kDsnHookProbeRules, 0},    {kDsnHookFixtureTop, 17},    {kDsnHookFixtureBottom, 17},
    {kDsnHookErrorLists, 0},    {kDsnHookDrcErrors, 0},      {kDsnHookDevices, 0},
    {kDsnHookAttributes, 0},    {kDsnHookTextVars, 0},       {kDsnHookUnknown, 0},
    {kDsnHookPanel, 0},
};

int writeStep(Workspace* w, DsnOut* out, DesignData* d, int slot)
{
    switch (slot) {
    case kDsnHookPartLibrary:
        return Dsn_WritePartLibrary(w, 0, out);
    case kDsnHookComponents:
        return Dsn_WriteComponents(w, out);
    case kDsnHookSymbolLib:
        return Dsn_WriteSymbolLibrary(w, 0, 0, out);
    case kDsnHookAttributes:
        return Dsn_WriteBoardAttributes(w, out);
    case kDsnHookTextVars:
        return TextVar_WriteSection(w, out);
    case kDsnHookNets:
        return Dsn_WriteNets(w, out);
    case kDsnHookPads:
        return d ? Dsn_WritePads(d->freeNodes, out) : 0;
    case kDsnHookVias:
        return d ? Dsn_WriteVias(d->freeVias, out) : 0;
    case kDsnHookNcPaths:
        return Dsn_WriteNcPathsSlot(w, out);
    case kDsnHookMarkers:
        return Dsn_WriteMarkersSlot(w, out);
    case kDsnHookPanel:
        return Dsn_WritePanelSlot(w, out);
    default:
        return Dsn_WriteSlot(w, out, slot);
    }
}

int writeSections(Workspace* w, DsnOut* out, const char* dbName)
{
    showPrompt(w, 9);
    if (writeOwnHead(w, out, dbName) || Dsn_WriteSlot(w, out, kDsnHookDrcRules))
        return 1;
    showPrompt(w, 10);
    if (Dsn_WriteToolSections(w, out))
        return 1;
    showPrompt(w, 11);
    Dsn_ResetItemState(out);
    DesignData* d = Dsn_Of(w);
    if (d && Dsn_WriteGraphic(w, d->items, out))
        return 1;
    for (const SaveStep& step : kAfterGraphic) {
        if (step.prompt)
            showPrompt(w, step.prompt);
        if (writeStep(w, out, d, step.slot))
            return 1;
    }
    return 0;
}

} // namespace

int Dsn_WriteStatus(Workspace* w, DsnOut* out, const char* dbName)
{
    return Dsn_WriteStatusAs(w, out, dbName, w->editorMode, kDsnVersionText, kDsnDbVersion);
}

int Dsn_WriteStatusAs(Workspace* w, DsnOut* out, const char* dbName, int mode, const char* version, double dbVersion)
{
    Box box{};
    bool has = Ext_OfDesign(w, &box) && box.xmin <= box.xmax && box.ymin <= box.ymax;
    int32_t xmin = has ? box.xmin : -kNoExtents, ymin = has ? box.ymin : -kNoExtents;
    int32_t xmax = has ? box.xmax : kNoExtents, ymax = has ? box.ymax : kNoExtents;
    return Dsn_Put(out, "%s\n%s %s\n%s %s\n%s %s\n%s %lf\n%s %d %d %d %d\n%s\n\n", Dsn_Keyword(kSecStatusb),
                   Dsn_Keyword(kKwMode), modeWord(mode), Dsn_Keyword(kKwDatabase),
                   dbName && *dbName ? dbName : "design", Dsn_Keyword(kKwVersion), version,
                   Dsn_Keyword(kKwDbversion), dbVersion, Dsn_Keyword(kKwDbExt), xmin, ymin, xmax, ymax,
                   Dsn_Keyword(kSecEndStatus));
}

int Dsn_Write(Workspace* w, DsnOut* out, const char* dbName)
{
    Dsn_ResetItemState(out);
    // A save empties the current editor's journal: it cannot be undone across.
    Undo_BeginNonUndoable(w);
    int result = writeSections(w, out, dbName);
    Dsn_Services().showPrompt(w, Msg_GetPrompt(kReadyPrompt));
    Undo_PopTag(w);
    return result;
}

bool Dsn_ProduceFile(OsSink sink, void* sinkContext, void* job)
{
    auto* save = static_cast<DsnSaveJob*>(job);
    DsnOut out;
    out.limit = save->limit;
    out.sink = sink;
    out.sinkContext = sinkContext;
    out.text.reserve(kDsnOutChunk + (1 << 16));
    if (Dsn_Write(save->w, &out, save->dbName) == 0 && Dsn_FlushOut(&out) == 0)
        return true;
    save->designFailed = !out.sinkFailed;
    if (save->designFailed)
        errno = 0;
    return false;
}

int Dsn_SaveFile(Workspace* w, const char* path, size_t limit)
{
    char name[kPathMax];
    Path_GetFileName(path ? path : "", name, sizeof name);
    if (!path || !*path) {
        Msg_ReportMessage(kSevError, 389, 9, "", "the design could not be written");
        return 0;
    }
    // The text goes to a temporary file beside the target as it is written, which is flushed and
    // renamed over the target only when complete: a failed save leaves the previous file as it was.
    DsnSaveJob job {w, name, limit};
    if (!Os_ReplaceFileFrom(path, Dsn_ProduceFile, &job, nullptr, nullptr)) {
        Msg_ReportMessage(kSevError, 389, 9, path,
                          job.designFailed ? "the design could not be written" : std::strerror(errno));
        return 0;
    }
    return 1;
}
