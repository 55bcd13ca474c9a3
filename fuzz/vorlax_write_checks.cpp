// The vorlax_write target's own checks of an exported text. They compare bytes in loops of their
// own: the standard library's comparisons would be its instrumented copies, and memcmp goes to
// libFuzzer's hook, which would take the harness's comparisons for the exporter's.
#include "vorlax_write_checks.h"

#include <cstdint>

namespace {

struct Text {
    const char* data;
    size_t size;
};

Text textOf(std::string_view s) { return {s.data(), s.size()}; }

bool same(Text a, const char* b)
{
    size_t i = 0;
    for (; i < a.size; ++i)
        if (b[i] != a.data[i] || b[i] == '\0')
            return false;
    return b[i] == '\0';
}

bool isNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The characters of a keyword or name from at.
Text wordAt(Text text, size_t at)
{
    size_t end = at;
    while (end < text.size && isNameChar(text.data[end]))
        ++end;
    return {text.data + (at < text.size ? at : text.size), end > at ? end - at : 0};
}

// Where the next form at the design's level begins ("\n    (") from at, or the text's size.
constexpr char kForm[] = "\n    (";
constexpr size_t kFormSize = sizeof kForm - 1;
size_t nextForm(Text text, size_t at)
{
    for (; at + kFormSize <= text.size; ++at) {
        size_t i = 0;
        while (i < kFormSize && text.data[at + i] == kForm[i])
            ++i;
        if (i == kFormSize)
            return at;
    }
    return text.size;
}

bool isFixed(Text keyword, Text name)
{
    static const char* const kKeywords[] = {
        "DATASET", "SIGNALLIST", "TEXTINFO", "ZONEINFO", "STYLEINFO", "TECHNOLOGY", "ATTRLIB",
        "DISPLAYSETTINGS", "SCREENSETTINGS", "COLORLIST", "COLORSETTINGS", "UNIT", "OPUNITS",
        "IPUNITS", "SYMBOL", "CATEGORY", "ERRORLIST", "JOBFILE", "JOBNAME", "JOBDESC", "APPLICATION"};
    // The part's library and the two parts: the via's hole library and components are the input's.
    static const char* const kNamed[][2] = {
        {"PACKAGE", "PAC1"}, {"PART", "PRT1"}, {"PACKALT", "ALT1"}, {"COMPONENT", "C1"}, {"COMPONENT", "C2"}};
    for (const char* k : kKeywords)
        if (same(keyword, k))
            return true;
    for (const auto& kn : kNamed)
        if (same(keyword, kn[0]) && same(name, kn[1]))
            return true;
    return false;
}

// Calls take(part) for each fixed part of the text in order; stops when it answers false.
template <class Take>
bool forEachFixed(Text text, Take take)
{
    size_t at = nextForm(text, 0);
    if (!take(Text {text.data, at}))
        return false;
    while (at < text.size) {
        const size_t next = nextForm(text, at + 1);
        const Text keyword = wordAt(text, at + kFormSize);
        const Text name = wordAt(text, at + kFormSize + keyword.size + 1);
        if (isFixed(keyword, name) && !take(Text {text.data + at, next - at}))
            return false;
        at = next;
    }
    return true;
}

uint64_t mix(uint64_t hash, Text bytes)
{
    for (size_t i = 0; i < bytes.size; ++i)
        hash = (hash ^ static_cast<uint8_t>(bytes.data[i])) * 1099511628211ull;
    return hash;
}

// A kind and a name as one key (names hold no space); never 0, the table's empty slot.
uint64_t keyOf(Text kind, Text name)
{
    const uint64_t key = mix(mix(mix(14695981039346656037ull, kind), Text {" ", 1}), name);
    return key ? key : 1;
}

// The kind a ...REF form names, by its defining form's keyword.
Text referredKind(Text keyword)
{
    const Text kind {keyword.data, keyword.size - 3};
    if (same(kind, "COMP"))
        return {"COMPONENT", 9};
    if (same(kind, "PACK"))
        return {"PACKAGE", 7};
    if (same(kind, "CAT"))
        return {"CATEGORY", 8};
    return kind;
}

void insert(std::vector<uint64_t>& table, uint64_t key)
{
    const size_t mask = table.size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        if (table[i] == key)
            return;
        if (table[i] == 0) {
            table[i] = key;
            return;
        }
    }
}

bool contains(const std::vector<uint64_t>& table, uint64_t key)
{
    const size_t mask = table.size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        if (table[i] == key)
            return true;
        if (table[i] == 0)
            return false;
    }
}

} // namespace

bool VlxFuzz_FormsBalance(std::string_view s)
{
    const Text text = textOf(s);
    long depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size; ++i) {
        const char c = text.data[i];
        if (c == '\0')
            return false;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        }
    }
    return depth == 0 && !inString;
}

bool VlxFuzz_ReferencesResolve(std::string_view s, VlxFuzzScratch& scratch)
{
    const Text text = textOf(s);
    std::vector<uint64_t>& defined = scratch.defined;
    std::vector<uint64_t>& wanted = scratch.wanted;
    wanted.clear();
    // Room for every form's definition at half the table's slots at most.
    size_t forms = 0;
    for (size_t i = 0; i < text.size; ++i)
        forms += text.data[i] == '(';
    size_t slots = 64;
    while (slots < 2 * forms)
        slots *= 2;
    defined.assign(slots, 0);
    for (size_t at = 0; at < text.size; ++at) {
        if (text.data[at] != '(')
            continue;
        const Text keyword = wordAt(text, at + 1);
        size_t next = at + 1 + keyword.size;
        if (keyword.size == 0 || next >= text.size || text.data[next] != ' ')
            continue;
        const Text name = wordAt(text, next + 1);
        if (name.size == 0 || name.data[0] < 'A' || name.data[0] > 'Z')
            continue;
        if (same(keyword, "LAYERRANGE")) {
            next += 1 + name.size;
            const Text second = next < text.size && text.data[next] == ' ' ? wordAt(text, next + 1) : Text {"", 0};
            if (second.size == 0)
                return false;
            wanted.push_back(keyOf({"LAYER", 5}, name));
            wanted.push_back(keyOf({"LAYER", 5}, second));
        } else if (keyword.size > 3 && same({keyword.data + keyword.size - 3, 3}, "REF")) {
            wanted.push_back(keyOf(referredKind(keyword), name));
        } else {
            insert(defined, keyOf(keyword, name));
        }
    }
    for (uint64_t w : wanted)
        if (!contains(defined, w))
            return false;
    return !wanted.empty();
}

std::string VlxFuzz_FixedForms(std::string_view text)
{
    std::string fixed;
    forEachFixed(textOf(text), [&fixed](Text part) {
        fixed.append(part.data, part.size);
        return true;
    });
    return fixed;
}

bool VlxFuzz_FixedFormsAre(std::string_view text, std::string_view fixed)
{
    size_t at = 0;
    const bool equal = forEachFixed(textOf(text), [&](Text part) {
        if (fixed.size() - at < part.size)
            return false;
        for (size_t i = 0; i < part.size; ++i)
            if (fixed[at + i] != part.data[i])
                return false;
        at += part.size;
        return true;
    });
    return equal && at == fixed.size();
}
