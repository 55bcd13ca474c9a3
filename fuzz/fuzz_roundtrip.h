#pragma once
// The check every fuzz target that builds a design ends with: the design is saved into memory,
// opened from that save and saved again. A design the program saves must open again to the same
// content, so an open that refuses the save, or a second save that differs from the first, aborts
// with the line at fault (the fuzzer then keeps the input). An open drops the shared parts and
// layers nothing uses, so those go before the first save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The first saves a run has already taken through the open and the second save, by a hash of
// their text, in a table of fixed size (a later save takes an earlier one's slot). The open and
// the second save start from the first save's text, so a text seen again checks what it checked
// before: only a state the import left outside the saved text, passing the open, could differ.
// Every sixteenth text seen again is checked all the same, so that a state the import leaves
// outside the saved text is still sampled.
struct FuzzSavesSeen {
    static constexpr size_t kSlots = size_t{1} << 14;
    static constexpr uint64_t kCheckEvery = 16;
    uint64_t hashes[kSlots] = {};
    uint64_t repeats = 0;

    // Whether the text was seen before and its check may be left out; it counts as seen from now on.
    bool seenBefore(const std::string& text)
    {
        uint64_t hash = std::hash<std::string>{}(text);
        hash = hash ? hash : 1; // 0 marks an empty slot
        uint64_t& slot = hashes[hash % kSlots];
        const bool seen = slot == hash;
        slot = hash;
        return seen && ++repeats % kCheckEvery != 0;
    }
};

// The check; with `seen`, a first save already taken through the open and the second save is not
// taken again.
inline void Fuzz_CheckRoundTripOnce(Workspace* w, FuzzSavesSeen* seen)
{
    Fuzz_RegisterDesignServices();
    Dsn_DropUnused(w);
    DsnOut first;
    if (Dsn_Write(w, &first, "fuzz") != 0)
        fuzz_roundtrip::fail("the first save failed", first.text, first.text.size());
    if (seen && seen->seenBefore(first.text))
        return;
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

inline void Fuzz_CheckRoundTrip(Workspace* w) { Fuzz_CheckRoundTripOnce(w, nullptr); }
