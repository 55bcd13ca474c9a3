// The GenCAD import: any bytes, read from a file as the import reads one, either replace the
// design or leave it as it was, and never crash. An imported design is saved, opened and saved
// again to the same text, so that nothing the import builds is beyond the design file.
//
// The import's plane fill is held to a few hundred lines (a limit of this import alone): a small
// file can pour a plane over a large board, and the fill lines it made, saved, read and saved
// again were most of the time. The fill code is the same for a few lines as for many; a plane
// beyond the limit takes the import's refusal, which the check also covers.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"
#include "fuzz_temp.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace {

constexpr int64_t kFillLines = 500;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run, once.
    static const bool quiet = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        return true;
    }();
    (void)quiet;
    char path[4096];
    if (!Fuzz_WriteInput("gencad_import", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    GencadImportLimits limits;
    limits.planeFillLines = kFillLines;
    if (Gencad_ImportFile(w, path, limits))
        Fuzz_CheckRoundTrip(w);
    ::unlink(path);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
