#pragma once
// The name table of one netlist import: every net name and reference designator read from a file
// passes it before use. A name met before in the import maps to the same stored name; a new name
// longer than 15 characters is cut to 15 and, when that collides with a name already produced,
// its last characters are replaced by a decimal counter (0, 1, 2, ...) until it is unique. Names
// are compared exactly. The table is emptied at the start and at the end of every import.
//
// The CAD translators keep a table of the same rules for their own imports; until they exist this
// is the netlist import's own.
constexpr int kNlNameSize = 16; // 15 characters and the terminator

// The stored name for the text; null when memory is short (the caller treats the name as unread).
const char* NlNames_Legal(const char* name);
void NlNames_Clear();
int NlNames_Count();
