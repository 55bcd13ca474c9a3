#pragma once
// The run lists the checks keep in the results store as their design-file section text
// ("*SECTION", one "RECORD key a b" line per run, "*SECTION_END"): a run is found by its two
// values, or added with the highest key + 1 (1 for an empty list) at the head of the list, which
// the design file writes first.
#include <cstdint>
#include <string>

struct DrcRunKeywords {
    const char* section;
    const char* record;
    const char* end;
};

// The key of the run of (a, b), added when there is none.
int32_t DrcRuns_KeyFor(std::string* text, const DrcRunKeywords& k, int32_t a, int32_t b);
