/*
 * Runs the backend's colour chooser on masked copies of the caller's colours, with the owner
 * disabled meanwhile, and copies the answer back only on OK.
 */
#include "platform/ui/ui_color.h"

#include <cstdio>

#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

int UiBackend::ChooseColor(UiWindow*, uint32_t initial, uint32_t custom[16], const char* caption, uint32_t* chosen)
{
    return UiResponder_ChooseColor(initial, custom, caption, chosen);
}

int Ui_ChooseColor(UiWindow* owner, uint32_t initial, uint32_t custom[kUiCustomColors], const char* caption,
                   uint32_t* chosen)
{
    if (!custom)
        return 0;
    if (Ui_IsUnattended()) {
        std::fprintf(stderr, "[colour chooser] not shown while nobody can answer: cancelled\n");
        return 0;
    }
    owner = ui_core::live(owner) ? Ui_GetTopLevel(owner) : nullptr;
    bool ownerWasEnabled = owner && Ui_IsWindowEnabled(owner);
    if (ownerWasEnabled)
        Ui_SetWindowEnabled(owner, false);
    // The backend works on a copy: Cancel leaves the caller's colours untouched whatever it did.
    uint32_t shown[kUiCustomColors];
    // Only the low 24 bits go in and come out: 0xFF0000FF is shown as 0x0000FF.
    for (int i = 0; i < kUiCustomColors; ++i)
        shown[i] = custom[i] & 0xFFFFFFu;
    uint32_t picked = initial & 0xFFFFFFu;
    // picked already holds the opening colour, so a backend that answers 1 without writing it
    // reports that colour. Any answer but 1 counts as Cancel.
    int ok = ui_core::backend().ChooseColor(owner, picked, shown, caption, &picked) == 1;
    // The owner may have gone while the chooser ran; one disabled beforehand stays disabled.
    if (ownerWasEnabled && ui_core::live(owner))
        Ui_SetWindowEnabled(owner, true);
    if (!ok)
        return 0;
    for (int i = 0; i < kUiCustomColors; ++i)
        custom[i] = shown[i] & 0xFFFFFFu;
    if (chosen)
        *chosen = picked & 0xFFFFFFu;
    return 1;
}
