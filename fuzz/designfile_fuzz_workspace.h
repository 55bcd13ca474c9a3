#pragma once
// The workspace of the design file's fuzz targets, with the services a read needs (symbol drills
// belong to the NC data, which frees them with their symbol). As in fuzz_workspace.h, one
// workspace serves every input, a new design at each; Done turns the journal back on, notes the
// design as the design file writes it, for the replayer's two-order check, and resets it.
#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "designfile/dsn_file.h"
#include "fuzz_workspace.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

// The services a design file's read and write need, registered once for the process.
inline void Fuzz_RegisterDesignServices()
{
    // Process-wide: registration happens once per fuzzing process, as at the program's start-up.
    static bool registered = false;
    if (!registered) {
        Ap_RegisterModule();
        Ana_RegisterApertureGeometry();
        Dsn_RegisterServices();
        NcData_RegisterServices();
        PnlData_RegisterServices(); // the panel takes the symbol instances a file places
        NcData_AddModelServices();
        Fuzz_KeepFontsForTheRun();
        registered = true;
    }
}

inline Workspace* Fuzz_DesignWorkspace()
{
    Fuzz_RegisterDesignServices();
    return Fuzz_TakeRunWorkspace(true);
}

inline void Fuzz_DoneDesignWorkspace(Workspace* w)
{
    Undo_SetTag(w, 1);
    if (Fuzz_WantsResult()) {
        DsnOut out;
        Dsn_Write(w, &out, "fuzz");
        Fuzz_NoteResult(out.text);
    }
    Fuzz_ResetAfterInput(w);
}
