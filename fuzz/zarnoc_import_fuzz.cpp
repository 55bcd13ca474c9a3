// The Zarnoc ASCII import: any bytes, read from a file as the import reads one, either replace
// the design or leave it as it was, and never crash. An imported design is saved, opened and
// saved again to the same text, so that nothing the import builds is beyond the design file.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "translators/cadcore/cad_translators.h"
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
    if (!Fuzz_WriteInput("zarnoc_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Zarnoc_ImportFile(w, 0, path))
        Fuzz_CheckRoundTrip(w);
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
