// NC tool table files come from users and older versions: any bytes must load without harm by
// every action, and a table loaded from them must save to a file that loads back to the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_nc_table_file.h"
#include "designfile_fuzz_workspace.h"
#include "ncdata/nc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string saved;
    for (int action = kNcTblLoadNew; action <= kNcTblLoadAppend; ++action) {
        Workspace* w = Fuzz_DesignWorkspace();
        NcTblFileResult r = NcTblFile_LoadText(w, bytes, size, action, 1);
        if (r.result && r.table && r.table->toolCount > kNcMaxToolNumber)
            std::abort();
        if (action == kNcTblLoadNew && r.result)
            saved = NcTblFile_Text(r.table);
        Fuzz_DoneDesignWorkspace(w);
    }
    if (saved.empty())
        return 0;
    Workspace* w = Fuzz_DesignWorkspace();
    NcTblFileResult again = NcTblFile_LoadText(w, saved.data(), saved.size(), kNcTblLoadNew, 0);
    if (!again.result || NcTblFile_Text(again.table) != saved) {
        std::fprintf(stderr, "a saved tool table file does not load back the same\n");
        std::abort();
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
