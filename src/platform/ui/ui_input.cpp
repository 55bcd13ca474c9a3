/*
 * Turns key, mouse, wheel and close events into queued messages. Key and button events first
 * update the shared heldKeys table, then a destination is chosen, and the message leaves through
 * postTo, which stamps the time. Mouse and wheel points are turned into screen coordinates and go
 * through routeMouse, which applies the capture. Modifiers and buttons have to be injected before
 * the events that depend on them, because mouse flags, system-key messages and key text are worked
 * out from that table.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>

#include "platform/os/os_clock.h"
#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_queue.h"

namespace {

bool isExtendedKey(uint32_t key)
{
    // The range test needs the codes from kVkPageUp to kVkDown to be one unbroken block of
    // navigation and arrow keys.
    return (key >= kVkPageUp && key <= kVkDown) || key == kVkInsert || key == kVkDelete || key == kVkDivide ||
           key == kVkNumLock;
}

uint32_t heldFlags()
{
    const bool* held = ui_core::state().heldKeys;
    uint32_t flags = 0;
    flags |= held[kVkLButton] ? kMkLButton : 0;
    flags |= held[kVkRButton] ? kMkRButton : 0;
    flags |= held[kVkMButton] ? kMkMButton : 0;
    flags |= held[kVkShift] ? kMkShift : 0;
    flags |= held[kVkControl] ? kMkControl : 0;
    return flags;
}

// The button a mouse message presses (true) or releases (false); 0 when it is no button message.
uint32_t buttonOf(uint32_t message, bool* down)
{
    switch (message) {
    case kWmLButtonDown:
    case kWmLButtonDblClk:
        *down = true;
        return kVkLButton;
    case kWmLButtonUp:
        *down = false;
        return kVkLButton;
    case kWmRButtonDown:
    case kWmRButtonDblClk:
        *down = true;
        return kVkRButton;
    case kWmRButtonUp:
        *down = false;
        return kVkRButton;
    case kWmMButtonDown:
    case kWmMButtonDblClk:
        *down = true;
        return kVkMButton;
    case kWmMButtonUp:
        *down = false;
        return kVkMButton;
    default:
        return 0;
    }
}

// A double-click reaches only windows whose class asks for it; others see a second press.
uint32_t plainPress(UiWindow* window, uint32_t message)
{
    bool doubleClick = message == kWmLButtonDblClk || message == kWmRButtonDblClk || message == kWmMButtonDblClk;
    if (!doubleClick || (window->windowClass->style & kCsDblClks))
        return message;
    // Each double-click code lies two above its button's press code, with the release code between
    // them; Ui_InputClick leans on the same spacing.
    return message - 2;
}

bool postTo(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam, uint32_t text)
{
    return ui_core::post(UiMsg {window, message, wParam, lParam, Clock_TickMs(), text}) != 0;
}

// Routes a mouse message at a screen point to the capturing window or `target`, and posts it.
int routeMouse(UiWindow* target, uint32_t message, UiPoint screen, int32_t flags, UiWParam high)
{
    auto& core = ui_core::state();
    // The cursor is recorded even when the message is then dropped, so Ui_GetCursorPos follows the
    // mouse over disabled windows.
    core.cursor = screen;
    UiWindow* capture = ui_core::live(core.capture);
    UiWindow* destination = capture ? capture : ui_core::live(target);
    if (!destination || ui_core::inputBlocked(destination))
        return 0;
    UiPoint origin = ui_core::clientOrigin(destination);
    uint32_t keyFlags = flags < 0 ? heldFlags() : static_cast<uint32_t>(flags);
    // Wheel messages carry the screen point, the others a point in the destination's client area.
    // With the client origin at (100, 50), screen point (130, 70) is sent as (30, 20), but as
    // (130, 70) for the wheel.
    UiLParam where = message == kWmMouseWheel ? Ui_MakeParam(static_cast<uint32_t>(screen.x), static_cast<uint32_t>(screen.y))
                                              : Ui_MakeParam(static_cast<uint32_t>(screen.x - origin.x),
                                                             static_cast<uint32_t>(screen.y - origin.y));
    return postTo(destination, plainPress(destination, message), (keyFlags & 0xFFFFu) | high, where, 0) ? 1 : 0;
}

// Indexed by digit, so the string starts with the character on the 0 key: Shift and 1 picks '!'.
const char kShiftedDigits[] = ")!@#$%^&*(";

struct Punctuation {
    uint32_t key;
    char plain;
    char shifted;
};

// The keypad rows at the end hold the same character twice, as Shift does not change them.
constexpr Punctuation kPunctuation[] = {
    {kVkSemicolon, ';', ':'}, {kVkEquals, '=', '+'},       {kVkComma, ',', '<'},       {kVkMinus, '-', '_'},
    {kVkPeriod, '.', '>'},    {kVkSlash, '/', '?'},        {kVkBackquote, '`', '~'},   {kVkBracketLeft, '[', '{'},
    {kVkBackslash, '\\', '|'}, {kVkBracketRight, ']', '}'}, {kVkQuote, '\'', '"'},
    {kVkMultiply, '*', '*'},  {kVkAdd, '+', '+'},          {kVkSubtract, '-', '-'},    {kVkDecimal, '.', '.'},
    {kVkDivide, '/', '/'},
};

} // namespace

uint32_t Ui_KeyText(uint32_t key, bool shift, bool control)
{
    // Letter key codes equal the upper-case characters. A gives 97 plain (65 + 32), 65 with Shift
    // and 1 with Ctrl; Ctrl and Z gives 26.
    if (key >= kVkA && key < kVkA + 26)
        return control ? key - kVkA + 1 : (shift ? key : key + 32);
    // These codes double as their control characters. They are tested before the Ctrl check so
    // that Ctrl and Return still make text.
    if (key == kVkBack || key == kVkTab || key == kVkReturn || key == kVkEscape)
        return key;
    if (control)
        return 0;
    if (key == kVkSpace)
        return ' ';
    if (key >= kVk0 && key < kVk0 + 10)
        return shift ? static_cast<uint32_t>(kShiftedDigits[key - kVk0]) : key;
    if (key >= kVkNumpad0 && key < kVkNumpad0 + 10)
        return '0' + (key - kVkNumpad0);
    for (const Punctuation& row : kPunctuation) {
        if (row.key == key)
            return static_cast<uint32_t>(shift ? row.shifted : row.plain);
    }
    return 0;
}

int Ui_InputKey(UiWindow* window, uint32_t key, bool down, bool autoRepeat, uint32_t text, uint32_t scanCode)
{
    if (key == 0 || key >= kVkCount || (!down && autoRepeat))
        return 0;
    auto& core = ui_core::state();
    // The old state is read before it is overwritten, since kKeyWasDown needs it. The table is
    // updated before the target is known, so a release over a disabled window does not leave the
    // key held.
    bool wasDown = core.heldKeys[key];
    core.heldKeys[key] = down;
    UiWindow* target = ui_core::live(window);
    if (!target)
        target = ui_core::live(core.focus) ? core.focus : ui_core::live(core.active);
    if (!target || ui_core::inputBlocked(target))
        return 0;
    bool alt = core.heldKeys[kVkAlt];
    bool control = core.heldKeys[kVkControl];
    // heldKeys already includes this event, so pressing Alt itself counts as a system key. Ctrl
    // with Alt is left out and gives ordinary key messages.
    bool system = key == kVkF10 || (alt && !control);
    uint32_t message = down ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
    uint32_t bits = 1u | ((scanCode & 0xFFu) << kKeyScanShift);
    bits |= isExtendedKey(key) ? kKeyExtended : 0;
    bits |= alt ? kKeyAltDown : 0;
    // A release always has kKeyWasDown set; a press has it only for a repeat or a key already
    // held.
    bits |= (!down || wasDown || autoRepeat) ? kKeyWasDown : 0;
    bits |= down ? 0 : kKeyReleased;
    if (text == kUiTextFromKey)
        text = Ui_KeyText(key, core.heldKeys[kVkShift], control);
    return postTo(target, message, key, static_cast<UiLParam>(bits), down ? text : 0) ? 1 : 0;
}

int Ui_InputMouse(UiWindow* window, uint32_t message, int32_t x, int32_t y, int32_t flags)
{
    window = ui_core::live(window);
    if (!window || (message != kWmMouseMove && (message < kWmLButtonDown || message > kWmMButtonDblClk)))
        return 0;
    bool down = false;
    // Recorded before routing, so flags taken from the state include a button in its own press and
    // leave it out of its release.
    if (uint32_t button = buttonOf(message, &down))
        ui_core::state().heldKeys[button] = down;
    UiPoint origin = ui_core::clientOrigin(window);
    return routeMouse(window, message, UiPoint {origin.x + x, origin.y + y}, flags, 0);
}

int Ui_InputWheel(UiWindow* window, int32_t delta, int32_t x, int32_t y, int32_t flags)
{
    window = ui_core::live(window);
    if (!window)
        return 0;
    UiPoint origin = ui_core::clientOrigin(window);
    // The delta is cut to 16 bits without its sign spreading upwards: -120 becomes 0xFF88 and ends
    // up as 0xFF880000, leaving the low half free for the key flags.
    UiWParam high = static_cast<UiWParam>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
    return routeMouse(window, kWmMouseWheel, UiPoint {origin.x + x, origin.y + y}, flags, high);
}

int Ui_InputClose(UiWindow* window)
{
    window = ui_core::live(window);
    if (!window || ui_core::inputBlocked(window))
        return 0;
    return postTo(window, kWmSysCommand, kScClose, 0, 0) ? 1 : 0;
}

int Ui_InputKeyPress(UiWindow* window, uint32_t key)
{
    int down = Ui_InputKey(window, key, true, false, kUiTextFromKey, 0);
    // Called whatever the press returned, so the key never stays held in the table.
    int up = Ui_InputKey(window, key, false, false, 0, 0);
    return down && up;
}

int Ui_InputClick(UiWindow* window, uint32_t button, int32_t x, int32_t y)
{
    // A button other than the right or middle one counts as the left.
    uint32_t press = button == kVkRButton ? kWmRButtonDown : button == kVkMButton ? kWmMButtonDown : kWmLButtonDown;
    int down = Ui_InputMouse(window, press, x, y, kUiFlagsFromState);
    int up = Ui_InputMouse(window, press + 1, x, y, kUiFlagsFromState);
    return down && up;
}

bool Ui_InputKeyHeld(uint32_t key) { return key < kVkCount && ui_core::state().heldKeys[key]; }

void Ui_InputReset()
{
    // No release messages are posted; windows that saw the presses are not told.
    auto& core = ui_core::state();
    std::fill(std::begin(core.heldKeys), std::end(core.heldKeys), false);
    std::fill(std::begin(core.syncKeys), std::end(core.syncKeys), false);
}

int Ui_GetCursorPos(UiPoint* point)
{
    if (!point)
        return 0;
    *point = ui_core::state().cursor;
    return 1;
}

int Ui_SetCursorPos(int32_t x, int32_t y)
{
    auto& core = ui_core::state();
    ui_core::backend().CursorPosNative(x, y);
    UiPoint screen {x, y};
    UiWindow* target = ui_core::live(core.capture) ? core.capture : ui_core::windowAt(screen);
    // Set here as well as in routeMouse, which is not reached when no window lies under the point.
    core.cursor = screen;
    if (target)
        routeMouse(target, kWmMouseMove, screen, kUiFlagsFromState, 0);
    return 1;
}

void Ui_NativeCursorPos(int32_t x, int32_t y) { ui_core::state().cursor = UiPoint {x, y}; }

void Ui_SetCursorShape(int shape) { ui_core::backend().CursorShapeNative(shape); }
