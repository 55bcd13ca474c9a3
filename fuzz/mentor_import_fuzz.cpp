// The Board Station import: a small design folder with one of its files (chosen by the first
// byte) replaced by the rest of the bytes; the import reads what it can, reports the rest, and
// never crashes. The round trip of what it made has a target of its own (mentor_roundtrip).
#include <cstddef>
#include <cstdint>

#include "mentor_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = nullptr;
    Fuzz_MentorImport(data, size, &w);
    if (w)
        Fuzz_DoneDesignWorkspace(w);
    return 0;
}
