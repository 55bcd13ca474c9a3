// Fuzz target of the part-to-part rules reader: any bytes after the section keyword are read into
// a list, never a crash; what was read is written, read back into a new list and written again to
// the same text, and a bad line leaves its list empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "designfile_fuzz_workspace.h"
#include "model/part_def.h"
#include "reports/p2p_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_DesignWorkspace();
    PartLib* parts = P2p_DesignParts(w);
    if (parts && !Part_Find(parts, "R0805"))
        Part_Add(parts, "R0805");
    P2pList first;
    int bad = 0;
    const int result = P2p_ReadChecks(w, std::string_view(reinterpret_cast<const char*>(data), size), parts, &first,
                                      false, 2, &bad, nullptr);
    if (result != 1 && first.count != 0) {
        std::fprintf(stderr, "a failed read left checks in its list\n");
        std::abort();
    }
    const std::string text = P2p_SectionText(&first);
    const size_t body = text.find('\n') + 1;
    P2pList again;
    if (P2p_ReadChecks(w, std::string_view(text).substr(body), parts, &again, false, 2, &bad, nullptr) != 1 ||
        P2p_SectionText(&again) != text) {
        std::fprintf(stderr, "written part-to-part checks do not read back the same\n");
        std::abort();
    }
    P2p_DeleteAll(&first);
    P2p_DeleteAll(&again);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
