/*
 * Keeps the backend in force in the core's shared state and lets callers reach what that state
 * holds for each window. A null stored pointer stands for the headless backend, which
 * ui_core::backend() resolves. The window accessors pass their argument through ui_core::live
 * first, so a window that is gone gets a neutral answer.
 */
#include "platform/ui/ui_backend.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/ui/headless/ui_headless.h"
#include "platform/ui/internal/ui_core.h"

namespace {

// A variable set to an empty string counts as unset.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0];
}

} // namespace

UiBackend* Ui_SetBackend(UiBackend* backend)
{
    // Must be read before the store; it is never null, so a caller can hand it back later to
    // restore it.
    UiBackend* previous = &ui_core::backend();
    ui_core::state().backend = backend == UiHeadless_Backend() ? nullptr : backend;
    return previous;
}

UiBackend* Ui_GetBackend() { return &ui_core::backend(); }

bool Ui_IsHeadless() { return &ui_core::backend() == UiHeadless_Backend(); }

UiBackendChoice Ui_ChooseBackend(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && argv; ++i) {
        const char* arg = argv[i];
        // "-Headless" and "/HEADLESS" match; "--headless" does not, since arg + 1 is then
        // "-headless".
        if (arg && (arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, "headless") == 0)
            return UiBackendChoice::Headless;
        // A run that only writes its usage or version needs no display.
        if (arg && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0))
            return UiBackendChoice::Headless;
    }
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM"))
        return UiBackendChoice::Headless;
    return UiBackendChoice::Desktop;
}

void* Ui_GetNative(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->native : nullptr;
}

void Ui_SetNative(UiWindow* window, void* native)
{
    window = ui_core::live(window);
    if (window)
        window->native = native;
}

uint32_t Ui_GetShowState(UiWindow* window)
{
    window = ui_core::live(window);
    return window ? window->showState : kSizeRestored;
}

int Ui_GetPlacement(UiWindow* window, UiRect* rect)
{
    window = ui_core::live(window);
    if (!window || !rect)
        return 0;
    *rect = window->rect;
    return 1;
}
