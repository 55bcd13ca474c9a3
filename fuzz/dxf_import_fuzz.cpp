// The DXF import into a design as a macro plays it: any bytes, read from a file as the import
// reads one, either become the drawing's objects or leave the design as a new one has it, and
// never crash; the read and the conversion each run in the translators' read scope, which is left
// as it was found. An imported design is saved, opened and saved again to the same text.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "journal/undo_journal.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_import.h"
#include "translators/trx_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run, once.
    static const bool registered = [] {
        Trx_Services().importDone = [](Workspace*, const char*) {};
        Dxf_RegisterOps();
        return true;
    }();
    (void)registered;
    char path[4096];
    if (!Fuzz_WriteInput("dxf_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    w->interactive = 0; // as a macro plays: no dialogs
    if (DxfOp_Import(w, path, 1, 1)) {
        // The import began a new design; the conversion leaves its undo tag as it found it.
        const UndoTag tag = Undo_CurrentTag(w);
        const int converted = DxfOp_ConvertToCam(w, path);
        if (Undo_CurrentTag(w) != tag)
            __builtin_trap();
        if (converted)
            Fuzz_CheckRoundTrip(w);
    }
    if (DxfWsState* s = Dxf_WsState(w))
        s->pending.reset();
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
