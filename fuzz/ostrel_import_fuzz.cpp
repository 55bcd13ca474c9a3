// The Ostrel design import: any bytes, read as a design file, either replace the design or leave
// it as it was, and never crash (the layer files it names are looked for beside it).
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "translators/ostrel/ostrel_import.h"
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
    if (!Fuzz_WriteInput("ostrel_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    Ostrel_ImportFile(w, path);
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
