// Fuzz target of the Gerber reader and the photoplot interpreter: any bytes are read as an
// RS-274-X or RS-274-D file into a fresh workspace with a D-code table; the read ends with one of
// its results and never crashes, overflows or leaks.
#include <cstddef>
#include <cstdint>

#include "apertures/ap_module.h"
#include "edit/undo/undo_journal.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "model/machine_format.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "polygons/engine/poly_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = false;
    if (!registered) {
        Ap_RegisterModule();
        PolyEng_RegisterApertureHooks();
        registered = true;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Ws_InitDrawAttr(w);
    Undo_SetTag(0);
    Fmt_SetType(w, kMachinePhotoplotter, size > 0 && (data[0] & 1) ? kPlotRs274D : kPlotRs274X);
    GbrFile* file = GbrFile_FromMemory(data, size);
    Gbr_ReadSource(w, file, "fuzz", -1, 0, 0, 0, nullptr);
    GbrFile_Close(file);
    Ws_Destroy(w);
    Gdi_Shutdown(); // the question boxes of doubtful arcs load the fonts
    Undo_SetTag(1);
    return 0;
}
