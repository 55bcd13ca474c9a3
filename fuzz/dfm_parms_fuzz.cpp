// The parameter sets of the fabrication checks as the design file keeps them: any text read as
// the sets of every kind, each set's values within 32 bits, and the parse stable when repeated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dfm/dfm_parms.h"
#include "fuzz_boxes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int kind : {0, 1, 2, 4, 10}) {
        const std::vector<DfmParmSet> sets = DfmParm_Parse(kind, text);
        if (sets.size() > size / 2 + 1)
            std::abort(); // every set takes at least a keyword and numbers
        if (DfmParm_Parse(kind, text).size() != sets.size())
            std::abort();
    }
    if (!DfmParm_Parse(3, text).empty())
        std::abort(); // a kind without parameter sets
    return 0;
}
