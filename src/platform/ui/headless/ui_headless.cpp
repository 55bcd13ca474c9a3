/*
 * Supplies a window backend that needs no display: the native window hooks do nothing, while
 * boxes, modal dialogs and idle waits are handed to the responder. A message loop that runs dry
 * arrives in Wait, whose result says whether there is reason to look at the queue again. The
 * screen size and the timer setting live in one shared backend object, so the two setters affect
 * the whole process.
 */
#include "platform/ui/headless/ui_headless.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"

namespace {

constexpr int32_t kCaptionHeight = 20;
constexpr int32_t kFrameWidth = 4;
constexpr int32_t kMenuHeight = 20;

class HeadlessBackend : public UiBackend {
public:
    const char* Name() const override { return "headless"; }

    bool CreateNative(UiWindow*) override { return true; }
    void DestroyNative(UiWindow*) override {}
    void ShowNative(UiWindow*) override {}
    void PlaceNative(UiWindow*) override {}
    void TextNative(UiWindow*) override {}
    void EnableNative(UiWindow*) override {}
    void FocusNative(UiWindow*) override {}
    void CaptureNative(UiWindow*) override {}
    void RaiseNative(UiWindow*) override {}
    void PresentNative(UiWindow*, const UiRect&) override {}
    void CursorShapeNative(int) override {}
    void CursorPosNative(int32_t, int32_t) override {}

    void Poll() override {}

    int Wait(int64_t timeoutMs) override
    {
        // Answers for open modeless dialogs go first, because playing one can give the loop new
        // messages; this happens even with a test clock or no timer.
        if (UiResponder_ServeModeless())
            return 1;
        // With waiting on, a timeout of 50 sleeps 50 ms and returns 1, while a negative one falls
        // through to 0. Sleeping under the test clock would be pointless, as real time does not
        // move it.
        if (waitForTimers_ && timeoutMs >= 0 && !Clock_IsTest()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return 1;
        }
        std::fprintf(stderr, "[headless] the message loop has nothing left to wait for: it ends\n");
        return 0;
    }

    void GetScreen(UiScreen* screen) override
    {
        *screen = UiScreen {width_, height_, UiRect {0, 0, width_, height_}, kCaptionHeight, kFrameWidth,
                            kFrameWidth, kMenuHeight};
    }

    UiResult RunModal(UiWindow* dialog) override { return UiResponder_RunDialog(dialog); }

    int MessageBox(UiWindow*, const char* text, const char* caption, uint32_t type) override
    {
        return UiResponder_MessageBox(text, caption, type);
    }

    int32_t width_ = 1280;
    int32_t height_ = 1024;
    bool waitForTimers_ = false;
};

HeadlessBackend& headless()
{
    // Process-wide: the program's one headless backend.
    static HeadlessBackend backend;
    return backend;
}

} // namespace

UiBackend* UiHeadless_Backend() { return &headless(); }

void UiHeadless_SetScreen(int32_t width, int32_t height)
{
    // Both sizes must be positive, otherwise neither changes: 800 x 0 keeps the old screen.
    if (width > 0 && height > 0) {
        headless().width_ = width;
        headless().height_ = height;
    }
}

void UiHeadless_SetWaitForTimers(bool wait) { headless().waitForTimers_ = wait; }
