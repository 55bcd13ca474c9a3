// The workspace services of the records the design file keeps for the design.
#include "core/app_workspace.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_file.h"
#include "designfile/internal/dsn_state.h"
#include "model/drc_data.h"
#include "model/font_rec.h"
#include "model/marker_point.h"
#include "model/note.h"
#include "model/workspace.h"

namespace {

void clearFonts(Workspace* w) { Font_FreeAll(w); }

// The kept sections and settings belong to the design: a new design starts without them.
void clearNotesAndKept(Workspace* w)
{
    Note_FreeAll(w);
    Dsn_ClearKept(w);
}

void freeNotesAndState(Workspace* w)
{
    Note_FreeAll(w);
    Dsn_FreeDesignState(w);
}

void construct(Workspace*) {}

void freeDesignMarkers(Workspace* w) { Mark_FreeList(&w->markers[kEditorCam]); }

void freeAllMarkers(Workspace* w)
{
    for (WsMarkerList& list : w->markers)
        Mark_FreeList(&list);
}

} // namespace

void Dsn_RegisterServices()
{
    // STAND-IN: the font and note modules are not built yet; until they register their own
    // services, this module frees the fonts and notes it reads.
    Ws_RegisterService(kWsSlotFonts, WsService{construct, clearFonts, clearFonts});
    Ws_RegisterService(kWsSlotNotes, WsService{construct, clearNotesAndKept, freeNotesAndState});
    // STAND-IN: the editing commands own the marker lists; until they register their service,
    // this module frees the design markers it reads.
    Ws_RegisterService(kWsSlotEditNames, WsService{construct, freeDesignMarkers, freeAllMarkers});
    Dsn_RegisterApListHooks();
    Dsn_RegisterDrcHooks();
    DrcData_RegisterServices();
}
