// The IPC-D-350 import: any bytes, read from a file as the import reads one, either replace the
// design or leave it as it was, and never crash. An imported design is saved, opened and saved
// again to the same text, so that nothing the import builds is beyond the design file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/trx_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run, once.
    static const bool quiet = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        return true;
    }();
    (void)quiet;
    char path[4096];
    if (!Fuzz_WriteInput("ipc350_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Ipc350_OpImport(w, path))
        Fuzz_CheckRoundTrip(w);
    ::unlink(path);
    ::unlink((std::string(path) + ".txt").c_str()); // the comment records' copy
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
