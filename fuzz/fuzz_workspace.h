#pragma once
// The workspace of the fuzz targets that read apertures (aperture lists, Gerber and plot files).
//
// One workspace serves every input of a run: making and freeing one per input cost more than
// most reads. Each input starts from the design File > New leaves (Ws_NewDesign: the design's
// records, the D-code table, the settings, the view and the drawing attributes as a new design
// has them), so that nothing an earlier input read is seen; Done turns the journal back on,
// notes, for the replayer's two-order check, the D-code table and the layers and items the input
// left (fuzz_result.h), and resets the workspace there and then. What an input read is so freed
// within its own run: libFuzzer scans the whole heap for leaks after every input that allocated
// more than it freed, and with the reset at the next input's start that was every input that
// read more than the one before, most of such a target's time.
#include <cstdlib>
#include <string>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "apertures/aplist_gap.h"
#include "fuzz_result.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "polyengine/poly_items.h"

// A fuzz run is a batch run nobody watches, as the program's headless run is: no window is
// painted (a box a read shows was painted in full, in a pixel buffer no one reads, for every
// input that showed one) and a face without a name needs no font lookup.
inline Workspace* Fuzz_NewWorkspace()
{
    Ui_SetUnseen(true);
    Gdi_SetUnseen(true);
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    return w;
}

// A read may show a box (a notice, a question of a doubtful arc) whose text takes the font
// engine up. The engine stays up for the run's later inputs, as in the program, and lets its
// resources go at the end: taken up for every input, the font configuration's load was most of
// an input's time.
inline void Fuzz_KeepFontsForTheRun()
{
    // Process-wide: registration happens once per fuzzing process.
    static bool registered = false;
    if (!registered) {
        std::atexit(Gdi_Shutdown);
        registered = true;
    }
}

// The run's workspace, reset to a new design; a workspace that refuses the reset (it was left in
// another editor) is made again.
inline Workspace* Fuzz_ResetWorkspace(Workspace*& w)
{
    if (!w)
        w = Fuzz_NewWorkspace();
    if (!Ws_NewDesign(w)) {
        Ws_Destroy(w);
        w = Fuzz_NewWorkspace();
        Ws_NewDesign(w);
    }
    // A new design keeps the DRC rule set's record with its two delete switches (the user's way
    // of working, not the design's); an input starts without one, as a new workspace does. Kept,
    // the record an open made stayed until the next import set it aside and freed it, and libFuzzer
    // took each such input for a leak and ran it again.
    DrcData_FreeSettings(w, w->drcSettings);
    w->drcSettings = nullptr;
    Undo_SetTag(w, 0);
    return w;
}

// A run's workspace of the aperture or the design targets, and whether Done has reset it since
// the last input took it.
struct FuzzRunWorkspace {
    Workspace* w = nullptr;
    bool fresh = false;
};
inline FuzzRunWorkspace& Fuzz_RunWorkspace(bool design)
{
    // Process-wide: the run's workspaces (a fuzz target's entry point has no context).
    static FuzzRunWorkspace runs[2];
    return runs[design ? 1 : 0];
}

// The run's workspace, as a new design unless Done reset it already.
inline Workspace* Fuzz_TakeRunWorkspace(bool design)
{
    FuzzRunWorkspace& run = Fuzz_RunWorkspace(design);
    if (!run.fresh)
        Fuzz_ResetWorkspace(run.w);
    run.fresh = false;
    return run.w;
}

// After an input: a run's workspace is reset at once; any other is left to its owner. The
// headless boxes' record, which keeps every box shown, is emptied too.
inline void Fuzz_ResetAfterInput(Workspace* w)
{
    UiResponder_Clear();
    for (bool design : {false, true}) {
        FuzzRunWorkspace& run = Fuzz_RunWorkspace(design);
        if (run.w == w && !run.fresh) {
            Fuzz_ResetWorkspace(run.w);
            run.fresh = true;
        }
    }
}

inline Workspace* Fuzz_ApertureWorkspace()
{
    // Process-wide: registration happens once per fuzzing process.
    static const bool registered = [] {
        Ap_RegisterModule();
        Ana_RegisterApertureGeometry();
        PolyEng_RegisterApertureServices();
        Fuzz_KeepFontsForTheRun();
        return true;
    }();
    (void)registered;
    return Fuzz_TakeRunWorkspace(false);
}

inline void Fuzz_DoneWorkspace(Workspace* w)
{
    Undo_SetTag(w, 1);
    if (Fuzz_WantsResult()) {
        std::string table;
        Gap_WriteText(w, &table);
        DesignData* d = Dsn_Of(w);
        Fuzz_NoteResult(table + "\nlayers " + std::to_string(Layer_Count(w->layers)) + " items " +
                        std::to_string(d && d->items ? d->items->count : 0) + "\n");
    }
    Fuzz_ResetAfterInput(w);
}
