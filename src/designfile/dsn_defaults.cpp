// The design-defaults file: writing the open set-up as the defaults, and reading them for a new
// design.
#include "designfile/dsn_defaults.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_shell.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_state.h"
#include "designfile/internal/dsn_swap.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "platform/os/os_path.h"

namespace {

constexpr const char* kDefaultsDbName = "trazel.cam";

const char* defaultsPath(const char* path)
{
    if (path && *path)
        return path;
    const char* p = Pref_DefaultDesign();
    return p ? p : "";
}

int writeSettingsWithoutComposite(Workspace* w, DsnOut* out)
{
    WsSettings* s = w->settings;
    const auto view = s->compositeView;
    const auto id = s->compositeId;
    s->compositeView = 0;
    s->compositeId = 0;
    int result = Dsn_WriteSettings(w, out);
    s->compositeView = view;
    s->compositeId = id;
    return result;
}

// The tool tables before the first layer section and that layer section; every other token is
// passed over.
bool readToolsAndLayers(DsnLoad* L)
{
    const int forms[] = {kSecLayers, kSecLayerswdf, kSecLayerswid, kSecLayerswid2, kSecLayerswid3, kSecLayerswid4};
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecNcToolTbls)) {
            if (!Dsn_ReadOrKeepSlot(L, kDsnHookNcTables, t))
                return false;
            continue;
        }
        for (int form = 0; form < 6; ++form)
            if (Dsn_Is(t, forms[form]))
                return Dsn_ReadLayerTable(L, form);
    }
    return !L->lex->failed();
}

// One pass over the file into the workspace; false with the lexer's error on a malformed file.
// What the settings give the shell (bars, extensions, folders, indicators) is applied only by the
// pass that keeps the result, with its warnings when `report`.
bool readDefaults(Workspace* w, DsnLexer* lex, bool apply, bool report)
{
    DsnLoad load = Dsn_NewLoad(w, lex);
    // The defaults' tool tables replace the design's: they are read into the emptied list, and the
    // design's go once the read has succeeded (they come back when it fails).
    SList* tables = NcTool_GetTableList(w);
    SList old = tables ? *tables : SList{};
    if (tables)
        *tables = SList{};
    bool ok = readToolsAndLayers(&load);
    if (ok) {
        lex->seek(0);
        ok = Dsn_ReadSettings(&load) && !lex->failed();
    }
    Dsn_FreeTextStyleList(&load);
    if (tables && !ok) {
        SList read = *tables;
        *tables = old;
        NcTool_ReplaceTables(w, &read);
    } else {
        NcTool_ReplaceTables(w, &old);
    }
    if (!ok)
        return false;
    *w->drawAttr = load.attr;
    w->settings->textStyle = load.textStyle;
    // Old drill and mill layer types become NC layers here as in an open: the defaults' layers
    // are saved with the design, and its next open would convert them anyway.
    Dsn_ConvertOldNcLayers(w);
    Dsn_CheckCurrentComposite(w);
    if (apply) {
        load.shell.syncIndicators = true;
        Dsn_ApplyShellSettings(&load, report);
    }
    return true;
}

} // namespace

int Dsn_WriteDefaultLayers(Workspace* w, DsnOut* out)
{
    return Dsn_WriteLayerTable(w, out, kDsnLayersDefaults) || Dsn_WriteLayerMaps(w, out);
}

int Dsn_WriteDefaults(Workspace* w, DsnOut* out)
{
    Dsn_ResetItemState(out);
    return Dsn_WriteStatus(w, out, kDefaultsDbName) || writeSettingsWithoutComposite(w, out) ||
           Dsn_WriteSlot(w, out, kDsnHookNcTables) || Dsn_WriteDefaultLayers(w, out);
}

int Dsn_SaveDefaults(Workspace* w, const char* path)
{
    if (!w)
        return 0;
    const char* target = defaultsPath(path);
    DsnOut out;
    if (Dsn_WriteDefaults(w, &out)) {
        Msg_ReportMessage(kSevWarning, kMsgDesignDefaults, 2, target);
        return 1;
    }
    if (!*target || !Os_WriteFileAtomic(target, out.text.data(), out.text.size())) {
        Msg_ReportMessage(kSevWarning, kMsgDesignDefaults, 1, target, std::strerror(errno), Msg_GetText(kMsgDesignDefaults, 5));
        return 0;
    }
    return 0;
}

int Dsn_LoadDefaultsBuffer(Workspace* w, const char* data, size_t size, const char* name, int quiet)
{
    if (!w || !w->design)
        return -1;
    int header = Dsn_CheckHeader(data, size);
    if (header != 0) {
        if (!quiet)
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, header == 1 ? 17 : 18, name ? name : "");
        return -1;
    }
    // A trial read into a fresh design first: a malformed file leaves the open design untouched.
    DsnLexer trial(data, size);
    DsnSwapPtr swap = Dsn_BeginSwap(w);
    if (Dsn_SwapShort(swap.get()))
        trial.fail(kDsnLexNoMemory);
    bool ok = !trial.failed() && readDefaults(w, &trial, false, false);
    Dsn_EndSwap(w, std::move(swap), false);
    if (!ok) {
        if (!quiet)
            Msg_ReportMessage(kSevError, kMsgDesignRecords, trial.error(), name ? name : "", trial.errorLine(),
                              trial.errorToken().c_str());
        return -1;
    }
    DsnLexer lex(data, size);
    return readDefaults(w, &lex, true, !quiet) ? 1 : -1;
}

int Dsn_LoadDefaults(Workspace* w, const char* path)
{
    if (!w)
        return 0;
    const char* source = defaultsPath(path);
    std::string data;
    if (!*source || !Os_ReadFile(source, data)) {
        // Without defaults the tool bar and the layer bar are shown.
        DsnServices& shell = Dsn_Services();
        for (int bar : {kDsnBarTool, kDsnBarLayer}) {
            Dsn_KeptOf(w)->bars[bar] = 1;
            if (!shell.barShown(w, bar))
                shell.toggleBar(w, bar);
        }
        return 0;
    }
    return Dsn_LoadDefaultsBuffer(w, data.data(), data.size(), source, 0);
}
