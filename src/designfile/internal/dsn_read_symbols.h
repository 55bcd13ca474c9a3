#pragma once
// The reader of the symbol libraries.
#include "designfile/internal/dsn_state.h"

// "*SYMBOL_LIBRARY" (after its keyword) into symbol library `index` (0 to 2) of the design. With
// `replace` a symbol of a name the library holds is cleared and read again; without, it stays
// and its block is passed over. False with the lexer failed when the section is malformed.
bool Dsn_ReadSymbolLibrary(DsnLoad* L, int index, int replace);
