#pragma once
// What the netlist commands share: the owner of their dialogs, their state and the file-chooser
// stand-in.
#include <cstdint>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace nl_cmd {

inline UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// STAND-IN until the framework's file chooser: the path the chooser would return is given to the
// command. Without one the missing chooser is reported (text 40 of the command's message module,
// caption its text 4) and the command ends. 1 when there is a path.
inline int chosenPath(Workspace* w, const char* path, int module)
{
    if (path && *path)
        return 1;
    Ui_WarningBox(w, Msg_GetText(module, 40), Msg_GetText(module, 4));
    return 0;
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
