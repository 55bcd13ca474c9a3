#pragma once
// The name table of one netlist import: every net name and reference designator read from a file
// passes the CAD translators' net name map (translators/cadcore/cadx_names.h) before use. A name
// met before in the import maps to the same stored name; a new name is cut to 15 characters and,
// when that is a name already produced, made unique by appended digits. Names are compared
// exactly and whole. Each import owns its table, empty at the start; the import empties it at
// the end.
#include "translators/cadcore/cadx_names.h"

constexpr int kNlNameSize = 16; // 15 characters and the terminator

struct NlNameTable {
    CadxNameMap map;
    int count = 0;
};

// The stored name for the text, owned by the table; null when memory is short (the caller treats
// the name as unread) or without a table.
const char* NlNames_Legal(NlNameTable* table, const char* name);
void NlNames_Clear(NlNameTable* table);
int NlNames_Count(const NlNameTable* table);
