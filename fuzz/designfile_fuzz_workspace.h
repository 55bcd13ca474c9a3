#pragma once
// The workspace of the design file's fuzz targets, with the services a read needs (symbol drills
// belong to the NC data, which frees them with their symbol). As in fuzz_workspace.h, one
// workspace serves every input, a new design at each; Done turns the journal back on, notes the
// design as the design file writes it, for the replayer's two-order check, and resets it.
#include <string>
#include <utility>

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

// The save of a new design of the run's workspace, formatted once for the run: every input starts
// from the same new design.
inline const std::string& Fuzz_NewDesignText()
{
    // Process-wide: the run's one new design, as the first input found it.
    static const std::string kText = [] {
        Workspace* w = Fuzz_DesignWorkspace();
        DsnOut out;
        Dsn_Write(w, &out, "fuzz");
        // Reset as after an input, but noting nothing: the replayer's notes are the inputs' own.
        Undo_SetTag(w, 1);
        Fuzz_ResetAfterInput(w);
        return std::move(out.text);
    }();
    return kText;
}
