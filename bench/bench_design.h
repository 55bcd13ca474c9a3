#pragma once
// What the import benchmarks share: the services an import needs, once per process, an empty
// design with layer 0 current and the RS-274-X photoplotter format, and the timed import loop.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "apertures/ap_module.h"
#include "core/mem_alloc.h"
#include "gerber/gbr_import.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/workspace.h"
#include "polyengine/poly_items.h"

inline void benchSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Mem_Init();
    PolyEng_RegisterApertureServices();
    Ap_RegisterModule();
}

inline Workspace* benchNewDesign()
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    w->drawAttr->layer = Layer_GetOrCreate(w->layers, 0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    return w;
}

// Imports the file into a new design once per iteration (the design's making and freeing are not
// timed); the bytes imported, 0 when the file could not be written (size 0) or the import failed.
inline size_t benchImportEach(benchmark::State& state, const std::string& path, long size)
{
    if (size <= 0) {
        state.SkipWithError("cannot write the benchmark file");
        return 0;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Workspace* w = benchNewDesign();
        state.ResumeTiming();
        if (Gbr_ImportFile(w, path.c_str(), 0, 0) != 0)
            state.SkipWithError("the import failed");
        bytes += static_cast<size_t>(size);
        state.PauseTiming();
        Ws_Destroy(w);
        state.ResumeTiming();
    }
    return bytes;
}
