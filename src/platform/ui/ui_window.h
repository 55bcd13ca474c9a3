#pragma once
// The window system core: windows, their classes, procedures, geometry and pixels.
//
// Window     a rectangle on the screen (or, headless, in memory) that receives messages: top-level
//            (a frame with a title bar, owned by another window or not) or a child inside its
//            parent's client area. Its handle is a UiWindow pointer; every function here checks
//            that a handle names a live window, so a stale handle is harmless (the call fails).
// Class      the registered name a window is created from: its procedure, class styles, number
//            of extra data slots and background colour.
// Procedure  the function that handles a window's messages (UiWndProc); what it leaves alone goes
//            to Ui_DefWindowProc. A dialog window has a dialog procedure instead (ui_dialog.h).
// Message    {window, number, two arguments}; numbers and their arguments are in ui_messages.h.
// Queue      the one message queue of the program (ui_queue.h): posted messages and input in the
//            order they came, then the quit request, then paint, then due timers.
// Nested loop a message loop run inside a procedure (a modal dialog, a progress meter); it takes
//            messages from the same queue, so the whole program stays alive inside it.
// Timer      a period on a window; when due by the program clock (Clock_TickMs) the queue hands
//            out one kWmTimer for it, however many periods have passed.
// Responder  the headless backend's stand-in for the user: it answers message boxes and dialogs
//            from answers that tests and macros queued, else with the default button
//            (headless/ui_responder.h).
// Backend    what shows windows and delivers input: headless (no display, the default) or the
//            desktop backend that the desktop module registers (ui_backend.h).
//
// Coordinates are pixels. A top-level window's rectangle is in screen coordinates, a child's in
// its parent's client coordinates; client coordinates start at the client area's top-left.
#include <cstddef>
#include <cstdint>

#include "platform/ui/ui_messages.h"

struct UiWindow;

using UiWParam = uintptr_t;
using UiLParam = intptr_t;
using UiResult = intptr_t;
using UiWndProc = UiResult (*)(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

struct UiPoint {
    int32_t x;
    int32_t y;
};

// Right and bottom lie just outside the rectangle.
struct UiRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A window class. The name is copied at registration.
struct UiClass {
    const char* name;
    UiWndProc proc;
    uint32_t style;      // kCs* flags
    int extraSlots;      // pointer-sized extra data slots of each window (Ui_SetWindowData)
    uint32_t background; // 0xRRGGBB painted by kWmEraseBkgnd, or kUiNoBackground
};

constexpr uint32_t kUiNoBackground = 0xFFFFFFFFu;
constexpr int32_t kUiUseDefault = INT32_MIN; // position or size chosen by the window system

// The lParam of kWmCreate.
struct UiCreateInfo {
    void* createParam;
    UiWindow* parent;
    uint32_t style;
    UiRect rect;
};

// A window's pixel buffer: width x height pixels of 32 bits, 0xFFRRGGBB, rows `stride` pixels
// apart. The buffer belongs to the window and is replaced when the client area changes size.
struct UiPixels {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
};

// What Ui_BeginPaint hands out: the area to repaint, in client coordinates.
struct UiPaint {
    UiRect rect;
    bool erased;
};

// Message parameters: 16-bit halves, mouse positions as signed 16-bit x and y.
constexpr UiLParam Ui_MakeParam(uint32_t low, uint32_t high)
{
    return static_cast<UiLParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr uint32_t Ui_ParamLow(uintptr_t value) { return static_cast<uint32_t>(value & 0xFFFFu); }
constexpr uint32_t Ui_ParamHigh(uintptr_t value) { return static_cast<uint32_t>((value >> 16) & 0xFFFFu); }
constexpr int32_t Ui_ParamX(UiLParam value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int32_t Ui_ParamY(UiLParam value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

// Classes. Registering a name that exists fails (0); a class needs a name and a procedure.
int Ui_RegisterClass(const UiClass* windowClass);
int Ui_UnregisterClass(const char* name);

// Creates a window of a registered class: sends kWmCreate (a -1 answer destroys the window and
// gives null), then kWmSize, then shows it when the style has kWsVisible. A child needs a parent;
// for a top-level window `parent` names its owner (the top-level window that holds the one given).
// `id` is a child's control id.
UiWindow* Ui_CreateWindow(const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                          int32_t width, int32_t height, UiWindow* parent, int id, void* createParam);

// Destroys a window, the windows it owns and its children: each gets kWmDestroy (parents before
// children), loses its timers and queued messages, and its handle stops being valid. 1/0.
int Ui_DestroyWindow(UiWindow* window);
bool Ui_IsWindow(UiWindow* window);

// Destroys every window and clears the queue, timers, hooks, focus, capture and key state, and
// unregisters the classes: the state of a fresh start (used at the end of the program and by
// tests). The dialog hooks and the backend stay installed.
void Ui_Shutdown();

// The procedure that handles what a window procedure leaves alone: kWmSysCommand close sends
// kWmClose, kWmClose destroys the window, kWmPaint validates it, kWmEraseBkgnd fills the update
// area with the class background, kWmSysCommand maximize/minimize/restore change the show state.
UiResult Ui_DefWindowProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);
// Replaces a window's procedure (subclassing); returns the previous one, null on a bad handle.
UiWndProc Ui_SetWindowProc(UiWindow* window, UiWndProc proc);
UiResult Ui_CallWindowProc(UiWndProc proc, UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

// A window's own scroll bars, kSbHorz and kSbVert: a range min..max of which a page shows, from
// the position on. Setting a bar's numbers shows it. The user's use of a bar comes to the window
// as kWmHScroll or kWmVScroll: the scroll code (kSbLineUp ... kSbEndScroll) in the low 16 bits of
// wParam, the thumb's position in the high 16 bits, lParam 0.
constexpr int kSbHorz = 0;
constexpr int kSbVert = 1;
struct UiScrollInfo {
    int32_t min = 0;
    int32_t max = 0;
    int32_t page = 0;
    int32_t pos = 0;
};
void Ui_SetScrollInfo(UiWindow* window, int bar, const UiScrollInfo& info);
// 1 with the bar's numbers when it is shown, else 0.
int Ui_GetScrollInfo(UiWindow* window, int bar, UiScrollInfo* info);

// Tree. Ui_GetParent gives a child's parent and a top-level window's owner.
UiWindow* Ui_GetParent(UiWindow* window);
UiWindow* Ui_GetTopLevel(UiWindow* window);
bool Ui_IsChild(UiWindow* parent, UiWindow* window); // a descendant, at any depth
UiWindow* Ui_GetFirstChild(UiWindow* window);
UiWindow* Ui_GetNextSibling(UiWindow* window);
UiWindow* Ui_GetDlgItem(UiWindow* parent, int id); // the first direct child with that id
int Ui_GetWindowId(UiWindow* window);
uint32_t Ui_GetStyle(UiWindow* window);
const char* Ui_GetClassName(UiWindow* window); // "" for a bad handle

// Extra data (slot 0 .. extraSlots - 1 of the class) and the user-data word. Set returns the
// previous value; a bad handle or slot gives 0 and stores nothing.
intptr_t Ui_SetWindowData(UiWindow* window, int slot, intptr_t value);
intptr_t Ui_GetWindowData(UiWindow* window, int slot);
intptr_t Ui_SetUserData(UiWindow* window, intptr_t value);
intptr_t Ui_GetUserData(UiWindow* window);

// The window's text (a title, or a control's text). Get copies at most size - 1 bytes, always
// ends with a zero byte when size > 0, and returns the length copied.
int Ui_SetWindowText(UiWindow* window, const char* text);
int Ui_GetWindowText(UiWindow* window, char* buffer, int size);

// Geometry. Ui_GetWindowRect is in screen coordinates for every window.
int Ui_GetWindowRect(UiWindow* window, UiRect* rect);
int Ui_GetClientRect(UiWindow* window, UiRect* rect); // {0, 0, width, height}
int Ui_ClientToScreen(UiWindow* window, UiPoint* point);
int Ui_ScreenToClient(UiWindow* window, UiPoint* point);
// Moves and sizes a window (a top-level one in screen, a child in parent-client coordinates);
// sends kWmSize when the client size changed; `repaint` invalidates the client area.
int Ui_MoveWindow(UiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// Room taken at the top of the client area by a menu bar (the menus attach it).
int Ui_SetMenuBarHeight(UiWindow* window, int32_t height);
// Shows, hides, maximizes, minimizes or restores (kSw*); returns whether it was visible before.
int Ui_ShowWindow(UiWindow* window, int command);
bool Ui_IsWindowVisible(UiWindow* window); // it and all its ancestors are shown
bool Ui_IsZoomed(UiWindow* window);        // maximized
bool Ui_IsIconic(UiWindow* window);        // minimized
// Puts a window above its siblings (children) or above the other top-level windows.
int Ui_BringToTop(UiWindow* window);

// Screen facts: kSm* indexes; the values come from the backend.
constexpr int kSmCxScreen = 0;
constexpr int kSmCyScreen = 1;
constexpr int kSmCyCaption = 4;
constexpr int kSmCyMenu = 15;
constexpr int kSmCxFullScreen = 16; // client width of a full-screen window
constexpr int kSmCyFullScreen = 17; // client height of a full-screen window
constexpr int kSmCxFrame = 32;
constexpr int kSmCyFrame = 33;
constexpr int kSmCxDrag = 68; // a press moved this far across or down is a drag
constexpr int kSmCyDrag = 69;
int Ui_GetSystemMetrics(int index);

// Enabling. A disabled window gets no keyboard or mouse input, loses the focus and the capture.
// Returns whether it was disabled before. kWmEnable tells the window.
int Ui_SetWindowEnabled(UiWindow* window, bool enable);
bool Ui_IsWindowEnabled(UiWindow* window);

// Keyboard focus: kWmKillFocus to the old, kWmSetFocus to the new window. Returns the previous
// focus; a disabled or bad window leaves the focus where it is and gives null.
UiWindow* Ui_SetFocus(UiWindow* window);
UiWindow* Ui_GetFocus();
UiWindow* Ui_GetActiveWindow();

// Mouse capture: all mouse input goes to the capturing window, in its client coordinates, until
// released. The window losing the capture gets kWmCaptureChanged.
UiWindow* Ui_SetCapture(UiWindow* window);
int Ui_ReleaseCapture();
UiWindow* Ui_GetCapture();

// Painting. An invalid area makes the queue hand out kWmPaint once nothing else waits; a null
// rectangle means the whole client area.
int Ui_InvalidateRect(UiWindow* window, const UiRect* rect, bool erase);
// A batch run that nobody watches (a headless run of the program, not a test that reads the
// windows' pixels): invalid areas are not kept from then on, so no window is ever painted.
void Ui_SetUnseen(bool unseen);
bool Ui_IsUnseen();
int Ui_ValidateRect(UiWindow* window, const UiRect* rect);
int Ui_GetUpdateRect(UiWindow* window, UiRect* rect); // 1 when something is invalid
// Sends kWmPaint at once when the window has an invalid area.
int Ui_UpdateWindow(UiWindow* window);
// Takes the invalid area (sending kWmEraseBkgnd first when it asked for erasing) and validates it.
int Ui_BeginPaint(UiWindow* window, UiPaint* paint);
// Ends a paint and presents the painted area.
int Ui_EndPaint(UiWindow* window, const UiPaint* paint);

// The window's pixel buffer, made on first use (filled with the class background, black when it
// has none). 0 when the client area is empty or the buffer could not be made.
int Ui_GetPixels(UiWindow* window, UiPixels* pixels);
// Whether the window has its pixel buffer yet, that is whether anything was drawn in it.
bool Ui_HasPixels(UiWindow* window);
// Shows the changed area of the pixel buffer (drawing outside kWmPaint calls this when done).
int Ui_PresentPixels(UiWindow* window, const UiRect* rect);

// Mouse pointer position in screen coordinates, and moving it (which sends the window under it,
// or the capturing one, a kWmMouseMove).
int Ui_GetCursorPos(UiPoint* point);
int Ui_SetCursorPos(int32_t x, int32_t y);
// Pointer shapes.
constexpr int kUiCursorArrow = 0;
constexpr int kUiCursorWait = 1;
constexpr int kUiCursorCross = 2;
constexpr int kUiCursorIBeam = 3;
void Ui_SetCursorShape(int shape);
