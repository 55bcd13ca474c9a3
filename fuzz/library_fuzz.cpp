// Fuzz target of the library file readers: the first byte picks the kind (custom apertures, parts
// or symbols) and the replace flag, the rest is the file, read into the external list of a fresh
// workspace. A file the reader accepts is written out as that list's library file, which must be
// accepted again (a library the program writes always loads); then the design makes the round
// trip of every design file target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_library.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    const int kind = kDsnLibCaps + data[0] % 3;
    const int flags = (data[0] >> 2) & 3;
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (Dsn_ReadLibraryBuffer(w, kind, 1, text, size - 1, "fuzz", flags, 1).result == 1) {
        std::string written;
        if (Dsn_WriteLibraryText(w, kind, 1, &written) == 0) {
            DsnReadResult again = Dsn_ReadLibraryBuffer(w, kind, 2, written.data(), written.size(), "again", 0, 1);
            if (again.result != 1) {
                std::fprintf(stderr, "a written library was refused at line %d (980/%d)\n", again.line, again.number);
                std::abort();
            }
        }
    }
    Fuzz_CheckRoundTrip(w);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
