#pragma once
// A fresh workspace for the design file's fuzz targets, with the services a read needs (symbol
// drills belong to the NC data, which frees them with their symbol); Done frees it and turns the
// journal back on.
#include "apertures/ap_module.h"
#include "designfile/dsn_file.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"
#include "panel/data/pnl_data.h"
#include "platform/gdi/gdi_dc.h"

// The services a design file's read and write need, registered once for the process.
inline void Fuzz_RegisterDesignServices()
{
    static bool registered = false;
    if (!registered) {
        Ap_RegisterModule();
        Dsn_RegisterServices();
        NcData_RegisterServices();
        PnlData_RegisterServices(); // the panel takes the symbol instances a file places
        NcData_AddModelServices();
        registered = true;
    }
}

inline Workspace* Fuzz_DesignWorkspace()
{
    Fuzz_RegisterDesignServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(0);
    return w;
}

inline void Fuzz_DoneDesignWorkspace(Workspace* w)
{
    Ws_Destroy(w);
    Undo_SetTag(1);
    // A read may show a notice box, whose text takes the font engine up.
    Gdi_Shutdown();
}
