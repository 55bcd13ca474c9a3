#pragma once
// The state of the window system core, shared by its files.
//
// Glossary:
//   live       a window that was created and not yet destroyed; only live handles are accepted
//   busy       the number of procedure calls of a window on the stack; a destroyed window's
//              memory is freed only when it is no longer busy, so a procedure that destroys its
//              own window returns safely
//   insets     the non-client widths of a window (frame, title bar, menu bar): outer rectangle
//              minus insets = client area
//   sync keys  the key state as of the last input message taken from the queue (Ui_IsKeyDown);
//   held keys  the key state as injected (Ui_InputKeyHeld), ahead of the queue
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

struct UiClassEntry {
    std::string name;
    UiWndProc proc;
    uint32_t style;
    int extraSlots;
    uint32_t background;
    int windows; // live windows of the class
};

struct UiDialogState {
    const UiDialogTemplate* dialogTemplate = nullptr;
    bool modal = false;
    UiDlgProc proc = nullptr;
    std::string name;
    int defaultId = 1;
    int enterId = 0; // what Enter presses when not the default button (0: the default button)
    bool defaultExpected = false; // its default is what an unattended run is meant to answer
    bool ended = false;
    UiResult result = 0;
};

struct UiWindow {
    UiClassEntry* windowClass = nullptr;
    UiWndProc proc = nullptr;
    UiWindow* parent = nullptr; // children only
    UiWindow* owner = nullptr;  // top-level windows only
    std::vector<UiWindow*> children; // bottom to top
    uint32_t style = 0;
    int id = 0;
    std::string text;
    UiRect rect {};   // outer rectangle: screen (top-level) or parent-client (child) coordinates
    UiRect normal {}; // the rectangle a restore returns to
    UiRect insets {};
    int32_t menuBar = 0;
    uint32_t showState = kSizeRestored;
    bool visible = false;
    bool enabled = true;
    bool alive = true;
    bool dying = false; // being destroyed: kWmDestroy is on its way
    int busy = 0;
    std::vector<intptr_t> extra;
    intptr_t userData = 0;
    bool invalid = false;
    bool erase = false;
    bool painted = false; // Ui_BeginPaint ran since the last kWmPaint was dispatched
    UiRect invalidRect {};
    std::vector<uint32_t> pixels;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    std::unique_ptr<UiDialogState> dialog;
    void* native = nullptr;
    UiScrollInfo scroll[2] {}; // the window's own bars: horizontal, vertical
    bool scrollShown[2] {};
};

struct UiTimer {
    UiWindow* window;
    uintptr_t id;
    int32_t periodMs;
    int64_t dueMs;
    UiTimerProc callback;
};

struct UiFilter {
    uintptr_t handle;
    UiMsgFilterProc proc;
};

struct UiCoreState {
    std::vector<std::unique_ptr<UiClassEntry>> classes;
    std::unordered_set<UiWindow*> live;
    std::vector<UiWindow*> topLevels; // bottom to top
    std::deque<UiMsg> queue;
    bool quitPending = false;
    int quitCode = 0;
    // A stop signal was turned into the quit request: from then on the quit goes ahead of
    // everything queued, so that no queued command starts while the program ends.
    bool stopSeen = false;
    std::vector<UiTimer> timers;
    uintptr_t nextTimerId = 0x8000;
    std::vector<UiFilter> filters; // newest first
    uintptr_t nextFilter = 1;
    UiWindow* focus = nullptr;
    UiWindow* capture = nullptr;
    UiWindow* active = nullptr;
    UiPoint cursor {};
    bool syncKeys[kVkCount] = {};
    bool heldKeys[kVkCount] = {};
    UiBackend* backend = nullptr;
    // A batch run that nobody watches: invalid areas are not kept, so no window is painted.
    bool unseen = false;
};

namespace ui_core {

UiCoreState& state();
UiBackend& backend();
// The window when it is live, else null.
UiWindow* live(UiWindow* window);

// Calls a window procedure with the window marked busy, and frees a window destroyed meanwhile.
UiResult callProc(UiWndProc proc, UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);
// Frees a destroyed window that is not busy.
void release(UiWindow* window);

// Geometry helpers.
int32_t width(const UiRect& rect);
int32_t height(const UiRect& rect);
int32_t clientWidth(const UiWindow* window);
int32_t clientHeight(const UiWindow* window);
// Screen position of the client area's top-left corner.
UiPoint clientOrigin(const UiWindow* window);
// Non-client insets of a style (top-level windows get the backend's frame and caption sizes).
UiRect insetsFor(const UiWindow* window);
// Stores a new outer rectangle, resizes the pixels and sends kWmSize when the client size changed.
void applyRect(UiWindow* window, const UiRect& rect, uint32_t sizeKind, bool forceSize);
// The deepest visible window at a screen point, null when none.
UiWindow* windowAt(UiPoint screen);

// Pixels: make them fit the client area (keeping what overlaps, background elsewhere).
void fitPixels(UiWindow* window);
void fillPixels(UiWindow* window, const UiRect& rect, uint32_t colour);
// The default erase: the class background over the area being painted (lParam: its UiRect).
// Answers 1 when it painted, 0 for a class without background.
UiResult eraseBackground(UiWindow* window, UiLParam lParam);

// Queues a message (the limit and the merging of mouse moves applied); 1/0.
int post(const UiMsg& msg);

// Queue, timers and menu bar of a window that is going away. The bar's menu stays (its maker
// destroys it); a window made later at the same address must not find it.
void forgetTimers(UiWindow* window);
void forgetQueued(UiWindow* window);
void forgetMenuBar(UiWindow* window);
// Focus, capture and activity leave a window that is going away or being disabled.
void dropFocusAndCapture(UiWindow* window);
// The earliest due time of a timer, or -1 when none.
int64_t nextTimerDue();

// Whether input for a window is dropped: it or an ancestor is disabled (or it is not live).
bool inputBlocked(UiWindow* window);
// Keeps the sync key state of an input message taken from the queue.
void noteTaken(const UiMsg& msg);

} // namespace ui_core
