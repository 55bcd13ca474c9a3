// Fuzz target of the DRC rules file reader: any bytes are read into a new pass, as a version-2
// file or the older form, never a crash; whatever was read is written, read back into a new pass
// and written again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "designfile_fuzz_workspace.h"
#include "drc/drc_rules_file.h"
#include "model/drc_pass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Workspace* w = Fuzz_DesignWorkspace();
    DrcPass pass = DrcPass_New();
    DrcRules_ReadText(w, std::string_view(reinterpret_cast<const char*>(data), size), &pass);
    const std::string first = DrcRules_Text(w, pass);
    DrcPass again = DrcPass_New();
    if (DrcRules_ReadText(w, first, &again) != kDrcRulesOk || DrcRules_Text(w, again) != first) {
        std::fprintf(stderr, "a written rules file does not read back the same\n");
        std::abort();
    }
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
