// Fuzz target of the design file reader: any bytes are read into a fresh workspace; a read either
// succeeds or leaves the design as it was, and never crashes.
#include <cstddef>
#include <cstdint>

#include "apertures/ap_module.h"
#include "designfile/dsn_file.h"
#include "edit/undo/undo_journal.h"
#include "model/design_data.h"
#include "model/workspace.h"
#include "nc/data/nc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered = false;
    if (!registered) {
        Ap_RegisterModule();
        Dsn_RegisterServices();
        NcData_RegisterServices();
        registered = true;
    }
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(0);
    Dsn_ReadBuffer(w, reinterpret_cast<const char*>(data), size, "fuzz", 1);
    DsnOut out;
    Dsn_Write(w, &out, "fuzz");
    Ws_Destroy(w);
    Undo_SetTag(1);
    return 0;
}
