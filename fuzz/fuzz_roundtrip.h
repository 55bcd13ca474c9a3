#pragma once
// The check every fuzz target that builds a design ends with: the design is saved into memory,
// opened from that save and saved again. A design the program saves must open again to the same
// content, so an open that refuses the save, or a second save that differs from the first, aborts
// with the line at fault (the fuzzer then keeps the input). An open drops the shared parts and
// layers nothing uses, so those go before the first save.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "designfile/dsn_file.h"
#include "designfile_fuzz_workspace.h"

namespace fuzz_roundtrip {

// The line of the text that holds the offset, for the report.
inline std::string lineAt(const std::string& text, size_t at)
{
    size_t start = text.rfind('\n', at > 0 ? at - 1 : 0);
    start = start == std::string::npos || at == 0 ? 0 : start + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// With TRAZEL_FUZZ_DUMP naming a folder, a failing check leaves both saves there (first.dsn,
// second.dsn) for a diff: the line in the report rarely shows where the two began to part.
inline void dump(const std::string& first, const std::string& second)
{
    const char* folder = std::getenv("TRAZEL_FUZZ_DUMP");
    if (folder == nullptr)
        return;
    const std::pair<const char*, const std::string*> saves[] = {{"first.dsn", &first}, {"second.dsn", &second}};
    for (const auto& [name, text] : saves) {
        std::string path = std::string(folder) + "/" + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text->data(), 1, text->size(), f);
            std::fclose(f);
        }
    }
}

[[noreturn]] inline void fail(const char* what, const std::string& text, size_t at)
{
    std::fprintf(stderr, "save, open and save again: %s at byte %zu: \"%s\"\n", what, at, lineAt(text, at).c_str());
    std::abort();
}

} // namespace fuzz_roundtrip

inline void Fuzz_CheckRoundTrip(Workspace* w)
{
    Fuzz_RegisterDesignServices();
    Dsn_DropUnused(w);
    DsnOut first;
    if (Dsn_Write(w, &first, "fuzz") != 0)
        fuzz_roundtrip::fail("the first save failed", first.text, first.text.size());
    DsnReadResult opened = Dsn_ReadBuffer(w, first.text.data(), first.text.size(), "fuzz", 1);
    if (opened.result != 1) {
        fuzz_roundtrip::dump(first.text, std::string());
        size_t at = 0;
        for (int line = 1; line < opened.line && at < first.text.size(); ++line)
            at = first.text.find('\n', at) + 1;
        fuzz_roundtrip::fail("the open refused the save", first.text, at);
    }
    DsnOut second;
    if (Dsn_Write(w, &second, "fuzz") != 0)
        fuzz_roundtrip::fail("the second save failed", second.text, second.text.size());
    if (second.text != first.text) {
        size_t at = 0;
        while (at < first.text.size() && at < second.text.size() && first.text[at] == second.text[at])
            ++at;
        fuzz_roundtrip::dump(first.text, second.text);
        std::fprintf(stderr, "the second save has \"%s\"\n", fuzz_roundtrip::lineAt(second.text, at).c_str());
        fuzz_roundtrip::fail("the second save differs from the first", first.text, at);
    }
}
