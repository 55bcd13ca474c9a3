// The Voltrace import: any bytes, read from a file as the import reads one, either make a design
// or a cleared one, and never crash. The stroke font is the one the build puts next to the
// programs. An imported design is saved, opened and saved again to the same text, so that
// nothing the import builds is beyond the design file.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "core/pref_settings.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run and the program folder, once.
    static const bool ready = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        char self[PATH_MAX] = {};
        if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0)
            Pref_InitStartup(self); // ROMANSIM.FNT is in the program folder
        return true;
    }();
    (void)ready;
    char path[4096];
    if (!Fuzz_WriteInput("voltrace_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Vtr_ImportFile(w, static_cast<int>(size & 1), 2, path))
        Fuzz_CheckRoundTrip(w);
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
