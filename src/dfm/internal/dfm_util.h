#pragma once
// Small helpers the fabrication check files share.
#include <cstdint>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"

struct UiWindow;

// The command state's macro flag: while a macro plays no dialog, box or panel is shown.
inline bool Dfm_MacroPlays(const Workspace* w) { return w && w->command && w->command->busy; }

// A catalogue text formatted with its arguments; empty when they do not fit its placeholders.
template <class... Args> std::string Dfm_Text(int module, int number, Args... args)
{
    char out[512];
    if (Str_FormatChecked(out, sizeof out, Msg_GetText(module, number), args...) < 0)
        return std::string();
    return out;
}

// A length in the user unit from a dialog's edit field; false for text that holds no number.
bool Dfm_ReadLength(Workspace* w, UiWindow* d, int id, int32_t* out);
