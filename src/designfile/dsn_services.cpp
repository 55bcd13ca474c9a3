// The design file's services table, and the workspace services of the records it keeps for the
// design.
#include "designfile/dsn_services.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_nc_table_file.h"
#include "designfile/internal/dsn_settings.h"
#include "designfile/internal/dsn_state.h"
#include "model/drc_data.h"
#include "library/font_load.h"
#include "model/marker_point.h"
#include "model/note.h"
#include "model/workspace.h"

namespace {

void makeDesignState(Workspace* w)
{
    if (!Dsn_StateIfMade(w))
        Core_SetRecord(w, kWsSlotDesignFile, new DsnDesignState, nullptr);
}

// The kept sections and settings belong to the design: a new design starts without them. The
// record is made on first use, so a workspace of a tool or test that registered nothing frees it
// too.
constexpr WsService kDesignStateService{makeDesignState, Dsn_ClearKept, Dsn_FreeDesignState};

// The defaults of the table leave the shell's settings with the design (see the header).

const char* keptExtension(Workspace* w, int fileType)
{
    for (int kind = 0; kind < kDsnFileKinds; ++kind)
        if (Dsn_FileKindType(kind) == fileType)
            return Dsn_Kept(w).extensions[kind].c_str();
    return "";
}

void keepViewCentre(Workspace* w, int32_t x, int32_t y)
{
    int e = w->editorMode >= 0 && w->editorMode < kWsEditors ? w->editorMode : 0;
    w->view->centre[e] = WsXY{x, y};
}

int keepWorldSize(Workspace* w, double width, double height, int editor)
{
    w->view->worldSize[editor] = WsXY{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return 1;
}

// Process-wide: the design file's one services table, filled once at start-up.
DsnServices g_services;

} // namespace

DsnServices::DsnServices()
    : SvcTable("designfile"),
      barShown(*this, "barShown", kSvcRequired, [](Workspace* w, int bar) { return Dsn_Kept(w).bars[bar]; }),
      toggleBar(*this, "toggleBar", kSvcRequired, [](Workspace*, int) {}),
      extension(*this, "extension", kSvcRequired, keptExtension),
      setExtension(*this, "setExtension", kSvcRequired, [](int, const char*) {}),
      prefsDefinePaths(*this, "prefsDefinePaths", kSvcRequired, [] { return 0; }),
      setDefaultPath(*this, "setDefaultPath", kSvcRequired, [](int, const char*) {}),
      setViewCentre(*this, "setViewCentre", kSvcRequired, keepViewCentre),
      setWorldSize(*this, "setWorldSize", kSvcRequired, keepWorldSize),
      syncIndicators(*this, "syncIndicators", kSvcRequired, [](Workspace*) {}),
      meter(*this, "meter", kSvcRequired, [](const char*, int) { return 1; }),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {}),
      readPartChecks(*this, "readPartChecks", kSvcOwn, [](Workspace*, std::string_view) { return 0; }),
      partChecksText(*this, "partChecksText", kSvcOwn, [](Workspace*, std::string*) { return 0; })
{
}

DsnServices& Dsn_Services() { return g_services; }

DsnDesignState* Dsn_StateOf(Workspace* w)
{
    return Ws_SlotRecord<DsnDesignState>(w, kWsSlotDesignFile, kWsServiceDesignFile, kDesignStateService);
}

DsnKept* Dsn_KeptOf(Workspace* w) { return w ? &Dsn_StateOf(w)->kept : nullptr; }

const DsnKept& Dsn_Kept(const Workspace* w)
{
    // The record of every workspace that has kept nothing.
    static const DsnKept kNothingKept;
    return Dsn_StateIfMade(w) ? Dsn_StateIfMade(w)->kept : kNothingKept;
}

void Dsn_ClearKept(Workspace* w)
{
    if (Dsn_StateIfMade(w))
        Dsn_StateIfMade(w)->kept = DsnKept{};
}

void Dsn_FreeDesignState(Workspace* w)
{
    if (!Dsn_StateIfMade(w))
        return;
    Dsn_FreeLoadMaps(w);
    delete Dsn_StateIfMade(w);
    Core_TakeRecord(w, kWsSlotDesignFile);
}

void Dsn_RegisterServices()
{
    NcTblFile_RegisterOperations();
    // The fonts the design reads belong to the font registry: a new design keeps the default font.
    Ws_RegisterService(kWsServiceFonts, Efn_SlotService());
    // The notes and markers the design file reads are freed by their own modules' slots.
    Note_RegisterService();
    Ws_RegisterService(kWsServiceDesignFile, kDesignStateService);
    Mark_RegisterService();
    Dsn_RegisterApListHooks();
    DrcData_RegisterServices();
}
