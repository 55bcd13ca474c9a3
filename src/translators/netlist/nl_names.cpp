// The netlist import's name table over the translators' net name map.
#include "translators/netlist/nl_names.h"

#include <algorithm>
#include <cstring>
#include <string>

const char* NlNames_Legal(NlNameTable* table, const char* name)
{
    if (!table || !name)
        return nullptr;
    if (const CadxNameEntry* known = Cadx_NameMapFind(&table->map, name))
        return known->legal;
    std::string buffer(std::max(std::strlen(name), static_cast<size_t>(kNlNameSize)) + 1, '\0');
    std::memcpy(buffer.data(), name, std::strlen(name));
    Cadx_LegalName(buffer.data(), &table->map, kNlNameSize);
    const CadxNameEntry* made = Cadx_NameMapFind(&table->map, name);
    if (made)
        ++table->count;
    return made ? made->legal : nullptr;
}

void NlNames_Clear(NlNameTable* table)
{
    if (!table)
        return;
    Cadx_NameMapFree(&table->map);
    table->count = 0;
}

int NlNames_Count(const NlNameTable* table) { return table ? table->count : 0; }
