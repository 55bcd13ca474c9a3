#pragma once
// The name table of one netlist import: every net name and reference designator read from a file
// passes it before use. A name met before in the import maps to the same stored name; a new name
// longer than 15 characters is cut to 15 and, when that collides with a name already produced,
// its last characters are replaced by a decimal counter (0, 1, 2, ...) until it is unique. Names
// are compared exactly. Each import owns its table, empty at the start; the import empties it at
// the end.
//
// The CAD translators keep a table of the same rules for their own imports; until they exist this
// is the netlist import's own.
#include <string>
#include <unordered_map>
#include <unordered_set>

constexpr int kNlNameSize = 16; // 15 characters and the terminator

struct NlNameEntry;

// The entries in a list, newest first, with an index of the names read and a set of the names
// made, so a lookup costs the same for the 200,000th name as for the first.
struct NlNameTable {
    NlNameEntry* first = nullptr;
    int count = 0;
    std::unordered_map<std::string, NlNameEntry*> byRead;
    std::unordered_set<std::string> made;
};

// The stored name for the text, owned by the table; null when memory is short (the caller treats
// the name as unread) or without a table.
const char* NlNames_Legal(NlNameTable* table, const char* name);
void NlNames_Clear(NlNameTable* table);
int NlNames_Count(const NlNameTable* table);
