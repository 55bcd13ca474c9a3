// The run lists kept as section text.
#include "drc/drc_run_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int32_t DrcRuns_KeyFor(std::string* text, const DrcRunKeywords& k, int32_t a, int32_t b)
{
    if (!text)
        return 0;
    int32_t found = 0, highest = 0;
    for (size_t at = 0; at < text->size();) {
        size_t eol = text->find('\n', at);
        if (eol == std::string::npos)
            eol = text->size();
        const std::string line = text->substr(at, eol - at);
        at = eol + 1;
        char word[40];
        long long key = 0, va = 0, vb = 0;
        // The section and end lines fail the four-field match. Reading the key as 64 bits lets one
        // above INT32_MAX be dropped instead of wrapped.
        if (std::sscanf(line.c_str(), "%39s %lld %lld %lld", word, &key, &va, &vb) != 4 ||
            std::strcmp(word, k.record) != 0 || key < 0 || key > INT32_MAX)
            continue;
        highest = std::max(highest, int32_t(key));
        if (!found && va == a && vb == b)
            found = int32_t(key);
    }
    // When the highest key is INT32_MAX there is no next one, so 0 comes back and the text stays
    // unchanged.
    if (found || highest == INT32_MAX)
        return found;
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %d\n", k.record, highest + 1, a, b);
    if (text->empty()) {
        *text = std::string(k.section) + "\n" + line + k.end + "\n";
    } else {
        // The new line goes right after the section line: with keys 2 and 1 stored, key 3 becomes
        // the first record.
        const size_t eol = text->find('\n');
        text->insert(eol == std::string::npos ? text->size() : eol + 1, line);
    }
    return highest + 1;
}
