/*
 * Decides whether a request goes to the backend's own file chooser and runs that chooser with the
 * owner disabled.
 */
#include "platform/ui/ui_file.h"

#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

int Ui_WantsDesktopChooser(const UiFileRequest& request)
{
    // Being unattended overrides both reasons, even for a request for several files.
    return (request.desktopChooser || request.mode == kUiFileOpenSeveral) && !Ui_IsUnattended();
}

int Ui_ChooseDesktopFiles(UiWindow* owner, const UiFileRequest& request, const std::string& folder,
                          std::vector<std::string>* paths)
{
    if (!paths)
        return 0;
    paths->clear();
    owner = ui_core::live(owner) ? Ui_GetTopLevel(owner) : nullptr;
    const bool ownerWasEnabled = owner && Ui_IsWindowEnabled(owner);
    if (ownerWasEnabled)
        Ui_SetWindowEnabled(owner, false);
    const int answer = ui_core::backend().ChooseFiles(owner, request, folder, paths);
    // The owner may have gone while the chooser ran.
    if (ownerWasEnabled && ui_core::live(owner))
        Ui_SetWindowEnabled(owner, true);
    // On Cancel or -1 the list is emptied, so paths a backend had already added never reach the
    // caller.
    if (answer != 1)
        paths->clear();
    return answer;
}
