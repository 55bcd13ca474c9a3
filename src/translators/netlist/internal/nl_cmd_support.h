#pragma once
// What the netlist commands share: the owner of their dialogs, their state and the file chosen.
#include <cstdint>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "translators/trx_services.h"

namespace nl_cmd {

inline UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

constexpr int kFileTypeNetlist = 1005;

// The netlist file: the path given (tests, batch runs), else the one the user picks in the
// shell's file dialog (mode 0 open, 1 save asking before a file is replaced). "" when the user
// cancelled; without a chooser that is reported (text 40 of the command's message module,
// caption its text 4).
inline std::string chosenPath(Workspace* w, const char* path, int module, int mode)
{
    if (path && *path)
        return path;
    std::string chosen = Trx_Services().chooseFile(w, kFileTypeNetlist, mode);
    if (!Trx_Services().chooseFile.provided())
        Ui_WarningBox(w, Msg_GetText(module, 40), Msg_GetText(module, 4));
    return chosen;
}

// The state a dialog procedure was given at kWmInitDialog (kept in the dialog's user data from
// then on); null before that message.
template <typename T>
T* dialogState(UiWindow* dialog, uint32_t message, UiLParam lParam)
{
    if (message != kWmInitDialog)
        return reinterpret_cast<T*>(Ui_GetUserData(dialog));
    Ui_SetUserData(dialog, lParam);
    return reinterpret_cast<T*>(lParam);
}

} // namespace nl_cmd
