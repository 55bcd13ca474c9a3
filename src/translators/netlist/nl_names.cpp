// The netlist import's name table.
#include "translators/netlist/nl_names.h"

#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"

namespace {

// One name as read and as produced; the read text is owned.
struct NameEntry {
    NameEntry* next;
    char* read;
    char made[kNlNameSize];
};

NameEntry* g_first = nullptr;
int g_count = 0;

const NameEntry* findRead(const char* name)
{
    for (const NameEntry* e = g_first; e; e = e->next)
        if (std::strcmp(e->read, name) == 0)
            return e;
    return nullptr;
}

bool madeExists(const char* name)
{
    for (const NameEntry* e = g_first; e; e = e->next)
        if (std::strcmp(e->made, name) == 0)
            return true;
    return false;
}

// The cut name made unique by a counter that replaces its last characters.
void makeUnique(char* made)
{
    if (!madeExists(made))
        return;
    char base[kNlNameSize];
    Str_CopyN(base, made, sizeof base);
    for (long counter = 0; counter < 1000000000L; ++counter) {
        char digits[16];
        int n = std::snprintf(digits, sizeof digits, "%ld", counter);
        int keep = static_cast<int>(std::strlen(base));
        if (keep + n > kNlNameSize - 1)
            keep = kNlNameSize - 1 - n;
        std::memcpy(made, base, static_cast<size_t>(keep));
        std::memcpy(made + keep, digits, static_cast<size_t>(n) + 1);
        if (!madeExists(made))
            return;
    }
}

} // namespace

const char* NlNames_Legal(const char* name)
{
    if (!name)
        return nullptr;
    if (const NameEntry* e = findRead(name))
        return e->made;
    auto* e = static_cast<NameEntry*>(Mem_TryAlloc(sizeof(NameEntry)));
    size_t length = std::strlen(name);
    char* read = e ? static_cast<char*>(Mem_TryAlloc(static_cast<int>(length + 1))) : nullptr;
    if (!read) {
        if (e)
            Mem_Free(e, sizeof(NameEntry));
        return nullptr;
    }
    std::memcpy(read, name, length + 1);
    e->read = read;
    Str_CopyN(e->made, name, kNlNameSize);
    if (length > kNlNameSize - 1)
        makeUnique(e->made);
    e->next = g_first;
    g_first = e;
    ++g_count;
    return e->made;
}

void NlNames_Clear()
{
    while (g_first) {
        NameEntry* next = g_first->next;
        Mem_Free(g_first->read, static_cast<int>(std::strlen(g_first->read) + 1));
        Mem_Free(g_first, sizeof(NameEntry));
        g_first = next;
    }
    g_count = 0;
}

int NlNames_Count() { return g_count; }
