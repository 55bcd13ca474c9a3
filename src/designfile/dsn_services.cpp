// The workspace services of the records the design file keeps for the design.
#include "core/app_workspace.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_state.h"
#include "model/drc_data.h"
#include "model/font_rec.h"
#include "model/marker_point.h"
#include "model/note.h"
#include "model/workspace.h"

namespace {

void clearFonts(Workspace* w) { Font_FreeAll(w); }

void freeNotes(Workspace* w) { Note_FreeAll(w); }

void construct(Workspace*) {}

void makeDesignState(Workspace* w)
{
    if (!w->designFile)
        w->designFile = new DsnDesignState;
}

// The kept sections and settings belong to the design: a new design starts without them. The
// record is made on first use, so a workspace of a tool or test that registered nothing frees it
// too.
constexpr WsService kDesignStateService{makeDesignState, Dsn_ClearKept, Dsn_FreeDesignState};

void freeDesignMarkers(Workspace* w) { Mark_FreeList(&w->markers[kEditorCam]); }

void freeAllMarkers(Workspace* w)
{
    for (WsMarkerList& list : w->markers)
        Mark_FreeList(&list);
}

} // namespace

DsnDesignState* Dsn_StateOf(Workspace* w)
{
    return Ws_SlotRecord(w, &Workspace::designFile, kWsSlotDesignFile, kDesignStateService);
}

DsnKept* Dsn_KeptOf(Workspace* w) { return w ? &Dsn_StateOf(w)->kept : nullptr; }

const DsnKept& Dsn_Kept(const Workspace* w)
{
    // The record of every workspace that has kept nothing.
    static const DsnKept kNothingKept;
    return w && w->designFile ? w->designFile->kept : kNothingKept;
}

void Dsn_ClearKept(Workspace* w)
{
    if (w && w->designFile)
        w->designFile->kept = DsnKept{};
}

void Dsn_FreeDesignState(Workspace* w)
{
    if (!w || !w->designFile)
        return;
    Dsn_FreeLoadMaps(w);
    delete w->designFile;
    w->designFile = nullptr;
}

void Dsn_RegisterServices()
{
    // STAND-IN: the font and note modules are not built yet; until they register their own
    // services, this module frees the fonts and notes it reads.
    Ws_RegisterService(kWsSlotFonts, WsService{construct, clearFonts, clearFonts});
    Ws_RegisterService(kWsSlotNotes, WsService{construct, freeNotes, freeNotes});
    Ws_RegisterService(kWsSlotDesignFile, kDesignStateService);
    // STAND-IN: the editing commands own the marker lists; until they register their service,
    // this module frees the design markers it reads.
    Ws_RegisterService(kWsSlotEditNames, WsService{construct, freeDesignMarkers, freeAllMarkers});
    Dsn_RegisterApListHooks();
    Dsn_RegisterDrcHooks();
    DrcData_RegisterServices();
}
