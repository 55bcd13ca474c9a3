#pragma once
// The operations on the design's text variables that macros record and replay (one text argument
// each): add_variabletext_tab@ (11086) selects the variable of the name, made and appended when
// missing; edit_variabletext_tab@ (11087) selects it (none when missing); change_variabletext_tab@
// (11088) sets the selected variable's value (an empty text removes it); delete_variabletext_tab@
// (11113) removes the variable of the name. Those that change the table mark the design modified.
// The selection is kept by name in the workspace's settings, so a variable removed or a design
// reset never leaves it pointing at freed memory.
#include <cstdint>

struct TextVar;
struct Workspace;

constexpr int32_t kTextVarOpAdd = 11086;
constexpr int32_t kTextVarOpEdit = 11087;
constexpr int32_t kTextVarOpChange = 11088;
constexpr int32_t kTextVarOpDelete = 11113;

void Library_TextVarRegisterOps();
// The selected variable of the design's table; null when none is selected or it is gone.
TextVar* Library_TextVarSelected(Workspace* w);
