#pragma once
// The backend interface: what shows the windows and where input comes from. The core keeps every
// window's state (tree, geometry, text, pixels, queue); a backend mirrors it on its display and
// reports what the user did through the Ui_Native* calls below and the input calls of
// ui_input.h. The headless backend is in force until another one is installed; the desktop
// backend (desktop) installs itself at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_window.h"

struct UiFileRequest;

struct UiScreen {
    int32_t width;
    int32_t height;
    UiRect work;           // the part of the screen windows may cover (maximized windows fill it)
    int32_t captionHeight;
    int32_t frameWidth;    // thickness of a sizing frame, left and right
    int32_t frameHeight;   // the same, top and bottom
    int32_t menuHeight;
    // The desktop draws the title bars and borders of top-level windows outside their
    // rectangles: a top-level window's rectangle is what the program shows (its menu bar and
    // client area), so it holds no frame or caption insets and is placed and reported as such.
    bool framesOutside = false;
    // How far the mouse moves with a button held before the move is a drag, not a click.
    int32_t dragDistance = 4;
};

class UiBackend {
public:
    virtual ~UiBackend() = default;
    virtual const char* Name() const = 0;

    // Native windows. CreateNative answers false when the window cannot be shown (the core then
    // refuses the window). The others mirror a change the program made; the core has already
    // stored it.
    virtual bool CreateNative(UiWindow* window) = 0;
    virtual void DestroyNative(UiWindow* window) = 0;
    virtual void ShowNative(UiWindow* window) = 0;  // visibility or show state
    virtual void PlaceNative(UiWindow* window) = 0; // rectangle, or the menu bar's room
    virtual void TextNative(UiWindow* window) = 0;
    virtual void EnableNative(UiWindow* window) = 0;
    virtual void FocusNative(UiWindow* window) = 0;   // null: no window has the focus
    virtual void CaptureNative(UiWindow* window) = 0; // null: released
    virtual void RaiseNative(UiWindow* window) = 0;
    // The pixels of `rect` (client coordinates) changed.
    virtual void PresentNative(UiWindow* window, const UiRect& rect) = 0;
    virtual void CursorShapeNative(int shape) = 0;
    virtual void CursorPosNative(int32_t x, int32_t y) = 0;
    // A window's own scroll bar (Ui_SetScrollInfo) changed; a backend without bars ignores it.
    virtual void ScrollNative(UiWindow*, int /*bar*/) {}

    // Events. Poll takes what the display has for us without waiting (it may skip the work when
    // it polled a moment ago). Wait waits up to timeoutMs (negative: no limit) for something to
    // happen and answers 1; it answers 0 when nothing can ever arrive.
    virtual void Poll() = 0;
    virtual int Wait(int64_t timeoutMs) = 0;

    virtual void GetScreen(UiScreen* screen) = 0;

    // Modal runs. RunModal drives a dialog made by Ui_RunModalDialog until it ends (the desktop
    // uses Ui_RunModalLoop) and returns its result. MessageBox shows a system message box and
    // answers with the button pressed (ui_msgbox.h).
    virtual UiResult RunModal(UiWindow* dialog) = 0;
    virtual int MessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type) = 0;
    // The system colour chooser (ui_color.h), its owner already disabled, titled `caption` when
    // given: 1 for OK with `custom` (16 colours) as the user left them and `*chosen` the colour
    // picked, 0 for Cancel. Unless a backend shows one of its own, the responder answers.
    virtual int ChooseColor(UiWindow* owner, uint32_t initial, uint32_t custom[16], const char* caption,
                            uint32_t* chosen);
    // The backend's own file chooser (ui_file.h), its owner already disabled, opening in
    // `folder`: 1 for OK with the chosen full paths, 0 for Cancel, -1 when it has none.
    virtual int ChooseFiles(UiWindow*, const UiFileRequest&, const std::string& /*folder*/,
                            std::vector<std::string>* /*paths*/)
    {
        return -1;
    }
};

// Installs a backend (null: the headless one) and returns the previous one. The backend must
// outlive its installation. Windows made under one backend belong to it: switch before any exist.
UiBackend* Ui_SetBackend(UiBackend* backend);
UiBackend* Ui_GetBackend();
bool Ui_IsHeadless();

// How the program should show itself: headless when asked with the switch "-headless" (any
// case, or "/headless"), when it is only to write its usage or version ("--help", "--version")
// or when no display is present (neither DISPLAY nor WAYLAND_DISPLAY set and no QT_QPA_PLATFORM
// chosen); otherwise the desktop backend.
enum class UiBackendChoice { Headless, Desktop };
UiBackendChoice Ui_ChooseBackend(int argc, const char* const* argv);

// Backend-private data of a window.
void* Ui_GetNative(UiWindow* window);
void Ui_SetNative(UiWindow* window, void* native);

// What a backend reports about a window.
// The user moved or sized it: its outer rectangle and its client area, both in screen
// coordinates (a child's relative to its parent's client area). kWmSize follows when the client
// size changed.
void Ui_NativeGeometry(UiWindow* window, const UiRect& outer, const UiRect& client);
// The user maximized, minimized or restored it (kSizeRestored, kSizeMinimized, kSizeMaximized).
void Ui_NativeShowState(UiWindow* window, uint32_t sizeKind);
// The display gave it the keyboard focus (kWmSetFocus and kWmKillFocus follow).
void Ui_NativeFocus(UiWindow* window);
// The user moved a window's own scroll bar (kSbHorz, kSbVert): the scroll code and the thumb's
// position, sent to the window as kWmHScroll or kWmVScroll.
void Ui_NativeScroll(UiWindow* window, int bar, int code, int32_t position);
// The pointer moved to a screen point (kept for Ui_GetCursorPos).
void Ui_NativeCursorPos(int32_t x, int32_t y);
// The window's pixel buffer as it stands, without making one: 0 when there is none.
int Ui_PeekPixels(UiWindow* window, UiPixels* pixels);
// The background colour of a window's class (kUiNoBackground when it has none).
uint32_t Ui_GetBackground(UiWindow* window);
// Show state: kSizeRestored, kSizeMinimized or kSizeMaximized.
uint32_t Ui_GetShowState(UiWindow* window);
// The window's rectangle as stored: screen coordinates for a top-level window, parent-client
// coordinates for a child.
int Ui_GetPlacement(UiWindow* window, UiRect* rect);
