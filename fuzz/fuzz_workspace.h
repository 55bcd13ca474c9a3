#pragma once
// A fresh workspace with a D-code table and the aperture services, for the fuzz targets that
// read apertures (aperture lists, Gerber files); Done frees it and turns the journal back on.
#include "apertures/ap_module.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "polygons/engine/poly_items.h"

inline Workspace* Fuzz_ApertureWorkspace()
{
    static bool registered = false;
    if (!registered) {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        registered = true;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Ws_InitDrawAttr(w);
    Undo_SetTag(0);
    return w;
}

inline void Fuzz_DoneWorkspace(Workspace* w)
{
    Ws_Destroy(w);
    Undo_SetTag(1);
}
