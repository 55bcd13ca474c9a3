// The status header, the order of the sections in a design file and the design save.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/core/app_workspace.h"
#include "app/core/msg_catalog.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "edit/undo/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/walk/ext_design.h"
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
    return Dsn_WriteStatus(w, out, dbName) || Dsn_WriteSettings(w, out) || Dsn_WriteDbSettings(w, out) ||
           Dsn_WriteNotes(w, out) || Dsn_WriteFonts(w, out) || Dsn_WriteTextStyles(w, out) ||
           Dsn_WriteSlot(w, out, kDsnHookNcTables) || Dsn_WriteLayers(w, out) || Dsn_WriteComposites(w, out) ||
           Dsn_WriteLayerSets(w, out) || Dsn_WriteStepRepeat(out);
}

int writeSections(Workspace* w, DsnOut* out, const char* dbName)
{
    if (writeOwnHead(w, out, dbName))
        return 1;
    if (Dsn_WriteSlot(w, out, kDsnHookDrcRules) || Dsn_WriteToolSections(w, out))
        return 1;
    Dsn_ResetItemState();
    DesignData* d = Dsn_Of(w);
    if (d && Dsn_WriteGraphic(w, d->items, out))
        return 1;
    // Everything after the design's graphic belongs to other subsystems; the text no reader
    // claimed goes before the panel, which closes the file.
    const int after[] = {kDsnHookMillTabs,      kDsnHookPartLibrary, kDsnHookComponents,  kDsnHookSymbolLib,
                         kDsnHookPartChecks,    kDsnHookNets,        kDsnHookNcPaths,     kDsnHookPads,
                         kDsnHookVias,          kDsnHookMarkers,     kDsnHookParkPositions, kDsnHookFixtureRule,
                         kDsnHookErrorLists,    kDsnHookDrcErrors,   kDsnHookDevices,     kDsnHookAttributes,
                         kDsnHookTextVars,      kDsnHookUnknown,     kDsnHookPanel};
    for (int slot : after) {
        int failed = 0;
        switch (slot) {
        case kDsnHookPartLibrary:
            failed = Dsn_WritePartLibrary(w, 0, out);
            break;
        case kDsnHookComponents:
            failed = Dsn_WriteComponents(w, out);
            break;
        case kDsnHookSymbolLib:
            failed = Dsn_WriteSymbolLibrary(w, 0, 0, out);
            break;
        case kDsnHookAttributes:
            failed = Dsn_WriteBoardAttributes(w, out);
            break;
        case kDsnHookTextVars:
            failed = TextVar_WriteSection(w, out);
            break;
        case kDsnHookNets:
            failed = Dsn_WriteNets(w, out);
            break;
        case kDsnHookPads:
            failed = d ? Dsn_WritePads(d->freeNodes, out) : 0;
            break;
        case kDsnHookVias:
            failed = d ? Dsn_WriteVias(d->freeVias, out) : 0;
            break;
        case kDsnHookNcPaths:
            failed = Dsn_WriteNcPathsSlot(w, out);
            break;
        case kDsnHookMarkers:
            failed = Dsn_WriteMarkersSlot(w, out);
            break;
        case kDsnHookPanel:
            failed = Dsn_WritePanelSlot(w, out);
            break;
        default:
            failed = Dsn_WriteSlot(w, out, slot);
        }
        if (failed)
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
    Dsn_ResetItemState();
    // A save empties the current editor's journal: it cannot be undone across.
    Undo_BeginNonUndoable(w);
    int result = writeSections(w, out, dbName);
    Undo_PopTag();
    return result;
}

int Dsn_SaveFile(Workspace* w, const char* path)
{
    char name[kPathMax];
    Path_GetFileName(path ? path : "", name, sizeof name);
    DsnOut out;
    out.text.reserve(1 << 16);
    if (!path || !*path || Dsn_Write(w, &out, name)) {
        Msg_ReportMessage(kSevError, 389, 9, path ? path : "", "the design could not be written");
        return 0;
    }
    // The buffer goes to a temporary file beside the target, which is flushed and renamed over
    // the target only when complete: a failed save leaves the previous file as it was.
    if (!Os_WriteFileAtomic(path, out.text.data(), out.text.size())) {
        Msg_ReportMessage(kSevError, 389, 9, path, std::strerror(errno));
        return 0;
    }
    return 1;
}
