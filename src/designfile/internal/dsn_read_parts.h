#pragma once
// The readers of the component side: the design's part library ("*FP_LIBRARY" with its "*FP"
// blocks), the placed components ("*CMP_LIST" and lone "*CMP" blocks) and the board's attribute
// list (a top-level "*ATTRIBUTES").
#include <string_view>

#include "designfile/internal/dsn_state.h"

// 1 read, 0 not one of these sections, -1 the read failed.
int Dsn_ReadPartSection(DsnLoad* L, std::string_view keyword);
bool Dsn_IsPartSection(std::string_view keyword);

// The text variables ("*VARIABLETEXT", after its keyword).
bool Dsn_TextVarReadSection(DsnLoad* L);
