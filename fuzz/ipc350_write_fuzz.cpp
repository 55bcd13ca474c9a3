// The IPC-D-350 export over any design the import makes of the bytes: every record the writer
// writes is at most 80 columns, the file passes the import's own check, and the import takes it
// back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/ws_blocks.h"
#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "translators/ipc350/ipc350_export.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/ipc350/ipc350_records.h"
#include "translators/trx_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the registration of the run, once.
    static const bool quiet = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_RegisterApertureWriters();
        return true;
    }();
    (void)quiet;
    char path[4096];
    if (!Fuzz_WriteInput("ipc350_write", data, size, path, sizeof path))
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    if (Ipc350_OpImport(w, path)) {
        w->settings->ipcCr = 1;
        const std::string out = std::string(path) + ".out";
        if (!Ipc350_OpExport(w, out.c_str()))
            std::abort();
        FILE* f = std::fopen(out.c_str(), "rb");
        char line[256];
        while (f && std::fgets(line, sizeof line, f))
            if (std::strlen(line) > kIpc350RecordSize + 1)
                std::abort();
        int flag = 0;
        int32_t bad = 0;
        if (!f)
            std::abort();
        std::rewind(f);
        if (!Ipc350_ScanFile(f, &flag, -1, &bad))
            std::abort();
        std::fclose(f);
        if (!Ipc350_OpImport(w, out.c_str()))
            std::abort();
        ::unlink(out.c_str());
        ::unlink((std::string(path) + ".txt").c_str());
    }
    ::unlink(path);
    ::unlink((std::string(path) + ".txt").c_str());
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
