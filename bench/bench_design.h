#pragma once
// What the import benchmarks share: the services an import needs, once per process, and an empty
// design with layer 0 current and the RS-274-X photoplotter format.
#include "apertures/ap_module.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/workspace.h"
#include "polygons/engine/poly_items.h"

inline void benchSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Mem_Init();
    PolyEng_RegisterApertureHooks();
    Ap_RegisterModule();
}

inline Workspace* benchNewDesign()
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(0);
    w->drawAttr->layer = Layer_GetOrCreate(w->layers, 0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    return w;
}
