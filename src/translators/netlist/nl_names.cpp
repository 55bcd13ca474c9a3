// The netlist import's name table.
#include "translators/netlist/nl_names.h"

#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"

// One name as read and as produced; the read text is owned.
struct NlNameEntry {
    NlNameEntry* next;
    char* read;
    char made[kNlNameSize];
};

namespace {

using NameEntry = NlNameEntry;

const NameEntry* findRead(const NlNameTable& table, const char* name)
{
    auto found = table.byRead.find(name);
    return found == table.byRead.end() ? nullptr : found->second;
}

bool madeExists(const NlNameTable& table, const char* name) { return table.made.count(name) != 0; }

// The cut name made unique by a counter that replaces its last characters.
void makeUnique(const NlNameTable& table, char* made)
{
    if (!madeExists(table, made))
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
        if (!madeExists(table, made))
            return;
    }
}

} // namespace

const char* NlNames_Legal(NlNameTable* table, const char* name)
{
    if (!table || !name)
        return nullptr;
    if (const NameEntry* e = findRead(*table, name))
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
        makeUnique(*table, e->made);
    e->next = table->first;
    table->first = e;
    ++table->count;
    table->byRead.emplace(read, e);
    table->made.insert(e->made);
    return e->made;
}

void NlNames_Clear(NlNameTable* table)
{
    if (!table)
        return;
    while (NameEntry* e = table->first) {
        table->first = e->next;
        Mem_Free(e->read, static_cast<int>(std::strlen(e->read) + 1));
        Mem_Free(e, sizeof(NameEntry));
    }
    table->count = 0;
    table->byRead.clear();
    table->made.clear();
}

int NlNames_Count(const NlNameTable* table) { return table ? table->count : 0; }
