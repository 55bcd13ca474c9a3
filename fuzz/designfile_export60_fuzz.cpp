// Fuzz target of the older revision's design file writers: what a read of any bytes made is
// written as the older revision writes it, without a crash, an overflow or a leak. Only a read that
// succeeded goes on: a refused read leaves the new design, written the same for every input.
#include <cstddef>
#include <cstdint>

#include "designfile/dsn_export60.h"
#include "designfile_fuzz_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DsnReadResult result;
    Workspace* w = Fuzz_ReadDesignInPlace(data, size, &result);
    if (result.result == 1) {
        DsnOut old;
        Dsn_Write60(w, &old, "fuzz");
        Fuzz_NoteResult(old.text);
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
