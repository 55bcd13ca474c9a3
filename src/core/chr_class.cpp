/*
 * Answers class questions about one character at a time; a caller's non-empty set replaces the
 * default entirely.
 */
#include "core/chr_class.h"

#include <cstring>

namespace {

bool inSet(const char* set, const char* fallback, int c)
{
    const char* chosen = set && *set ? set : fallback;
    // strchr also matches the terminating zero, so without the first test 0 would belong to every
    // set.
    return c != 0 && std::strchr(chosen, c) != nullptr;
}

} // namespace

int Chr_IsNul(int c) { return c == 0; }

int Chr_ToUpper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

int Chr_IsBlockEnd(const char* set, int c) { return inSet(set, "*$", c); }

int Chr_IsParamDelimiter(const char* set, int c) { return inSet(set, "%", c); }

int Chr_IsWanted(const char* set, int c)
{
    if (set && *set)
        return inSet(set, "", c);
    return c > ' ' && c < 0x7F;
}

int Chr_IsNewline(int c) { return c == '\n'; }
