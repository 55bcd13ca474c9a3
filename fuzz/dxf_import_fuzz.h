#pragma once
// The DXF import fuzz targets' import, as a macro plays it: any bytes, read from a file as the
// import reads one, either become the drawing's objects or leave the design as a new one has it,
// and never crash; the read and the conversion each run in the translators' read scope, which is
// left as it was found.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "journal/undo_journal.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_import.h"
#include "translators/trx_services.h"

// The import and the conversion of the input's file into the run's design workspace, which is
// the caller's until Fuzz_DoneDxfImport; true when the drawing was converted. A drawing that
// would convert into more than maxExpanded objects is refused.
inline bool Fuzz_DxfImport(const uint8_t* data, size_t size, Workspace** w, char* path, size_t pathSize,
                           int64_t maxExpanded = kDxfMaxExpanded)
{
    // Process-wide: the registration of the run, once.
    static const bool registered = [] {
        Trx_Services().importDone = [](Workspace*, const char*) {};
        Dxf_RegisterOps();
        return true;
    }();
    (void)registered;
    *w = nullptr;
    if (!Fuzz_WriteInput("dxf_import", data, size, path, pathSize))
        return false;
    *w = Fuzz_DesignWorkspace();
    (*w)->interactive = 0; // as a macro plays: no dialogs
    if (DxfWsState* s = Dxf_WsState(*w))
        s->maxExpanded = maxExpanded;
    if (!DxfOp_Import(*w, path, 1, 1))
        return false;
    // The import began a new design; the conversion leaves its undo tag as it found it.
    const UndoTag tag = Undo_CurrentTag(*w);
    const int converted = DxfOp_ConvertToCam(*w, path);
    if (Undo_CurrentTag(*w) != tag)
        __builtin_trap();
    return converted != 0;
}

inline void Fuzz_DoneDxfImport(Workspace* w, const char* path)
{
    if (!w)
        return;
    if (DxfWsState* s = Dxf_WsState(w)) {
        s->pending.reset();
        s->maxExpanded = kDxfMaxExpanded;
    }
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
}
