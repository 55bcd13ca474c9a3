#include <gtest/gtest.h>

#include "platform/ui/ui_test_support.h"

namespace {

using InputTest = UiTest;

struct BlockRow {
    const char* fault;
    bool disableParent; // disable the top-level window (else the child itself)
    int (*inject)(UiWindow* target);
};

void PrintTo(const BlockRow& row, std::ostream* os) { *os << row.fault; }

class DisabledInput : public InputTest, public testing::WithParamInterface<BlockRow> {};

int keyDown(UiWindow* target) { return Ui_InputKey(target, 'A', true, false, kUiTextFromKey, 0); }
int click(UiWindow* target) { return Ui_InputMouse(target, kWmLButtonDown, 3, 4, kUiFlagsFromState); }
int wheel(UiWindow* target) { return Ui_InputWheel(target, 120, 3, 4, kUiFlagsFromState); }
int closeBox(UiWindow* target) { return Ui_InputClose(Ui_GetTopLevel(target)); }

// Input for a disabled window, or for a child of one, is dropped; enabled again, it arrives.
TEST_P(DisabledInput, InputForADisabledWindowIsDropped)
{
    UiWindow* main = top();
    UiWindow* inner = child(main, 1);
    settle();
    UiWindow* disabled = GetParam().disableParent ? main : inner;
    Ui_SetWindowEnabled(disabled, false);
    EXPECT_EQ(GetParam().inject(inner), 0) << GetParam().fault;
    UiMsg msg {};
    EXPECT_FALSE(Ui_PeekMessage(&msg, nullptr, 0, 0, kPmNoRemove)) << GetParam().fault;
    Ui_SetWindowEnabled(disabled, true);
    EXPECT_EQ(GetParam().inject(inner), 1) << GetParam().fault;
}

INSTANTIATE_TEST_SUITE_P(Table, DisabledInput, testing::Values(
    BlockRow{"key to a disabled child",          false, keyDown},
    BlockRow{"key inside a disabled parent",     true,  keyDown},
    BlockRow{"click on a disabled child",        false, click},
    BlockRow{"click inside a disabled parent",   true,  click},
    BlockRow{"wheel inside a disabled parent",   true,  wheel},
    BlockRow{"close box of a disabled window",   true,  closeBox}));

// Disabling tells the window and takes the focus and the capture away from it.
TEST_F(InputTest, DisablingDropsFocusAndCapture)
{
    UiWindow* w = top();
    Ui_SetFocus(w);
    Ui_SetCapture(w);
    settle();
    EXPECT_EQ(Ui_SetWindowEnabled(w, false), 0) << "it was enabled";
    EXPECT_EQ(Ui_GetFocus(), nullptr);
    EXPECT_EQ(Ui_GetCapture(), nullptr);
    EXPECT_EQ(seen({kWmEnable}).size(), 1u);
    EXPECT_EQ(Ui_SetFocus(w), nullptr) << "a disabled window takes no focus";
    EXPECT_EQ(Ui_GetFocus(), nullptr);
    EXPECT_EQ(Ui_SetWindowEnabled(w, true), 1) << "it was disabled";
}

// While a window holds the capture, mouse input over another window goes to it, in its own
// client coordinates; after release it goes where it happens again.
TEST_F(InputTest, CaptureTakesMouseInputInItsClientCoordinates)
{
    UiWindow* main = top();
    UiWindow* left = child(main, 1, 0, 0);
    UiWindow* right = child(main, 2, 100, 10);
    settle();
    EXPECT_EQ(Ui_SetCapture(left), nullptr);
    Ui_InputMouse(right, kWmLButtonUp, 5, 6, 0);
    Ui_ReleaseCapture();
    Ui_InputMouse(right, kWmLButtonUp, 5, 6, 0);
    pump();
    std::vector<Seen> ups;
    for (const Seen& s : g_seen) {
        if (s.message == kWmLButtonUp)
            ups.push_back(s);
    }
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].window, left);
    EXPECT_EQ(Ui_ParamX(ups[0].lParam), 105);
    EXPECT_EQ(Ui_ParamY(ups[0].lParam), 16);
    EXPECT_EQ(ups[1].window, right);
    EXPECT_EQ(Ui_ParamX(ups[1].lParam), 5);
    EXPECT_EQ(seen({kWmCaptureChanged}).size(), 1u) << "the window losing the capture is told";
}

// A mouse position left of the captured window's client area arrives as a negative number.
TEST_F(InputTest, CapturedPositionOutsideIsSigned)
{
    UiWindow* main = top();
    UiWindow* right = child(main, 2, 100, 10);
    UiWindow* left = child(main, 1, 0, 0);
    settle();
    Ui_SetCapture(right);
    Ui_InputMouse(left, kWmMouseMove, 1, 1, 0);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmMouseMove, kWmMouseMove, kPmRemove));
    EXPECT_EQ(Ui_ParamX(msg.lParam), -99);
    EXPECT_EQ(Ui_ParamY(msg.lParam), -9);
}

// Key-down, auto-repeat and key-up carry the previous-state and transition bits; a release that
// the keyboard's auto-repeat makes is dropped.
TEST_F(InputTest, RepeatAndReleaseBitsAndDroppedAutoRepeatRelease)
{
    UiWindow* w = top();
    settle();
    Ui_InputKey(w, kVkLeft, true, false, 0, 0x4B);
    Ui_InputKey(w, kVkLeft, true, true, 0, 0x4B);
    EXPECT_EQ(Ui_InputKey(w, kVkLeft, false, true, 0, 0x4B), 0);
    Ui_InputKey(w, kVkLeft, false, false, 0, 0x4B);
    pump();
    std::vector<Seen> keys;
    for (const Seen& s : g_seen) {
        if (s.message == kWmKeyDown || s.message == kWmKeyUp)
            keys.push_back(s);
    }
    ASSERT_EQ(keys.size(), 3u);
    uint32_t first = static_cast<uint32_t>(keys[0].lParam);
    uint32_t repeat = static_cast<uint32_t>(keys[1].lParam);
    uint32_t up = static_cast<uint32_t>(keys[2].lParam);
    EXPECT_EQ(first & (kKeyWasDown | kKeyReleased), 0u);
    EXPECT_EQ(repeat & (kKeyWasDown | kKeyReleased), kKeyWasDown);
    EXPECT_EQ(keys[2].message, kWmKeyUp);
    EXPECT_EQ(up & (kKeyWasDown | kKeyReleased), kKeyWasDown | kKeyReleased);
    EXPECT_EQ((first >> kKeyScanShift) & 0xFF, 0x4Bu);
    EXPECT_NE(first & kKeyExtended, 0u) << "arrows are keys of the extended block";
}

// Keys go to the focus window; without one, to the active window.
TEST_F(InputTest, KeysGoToTheFocusWindowElseTheActiveOne)
{
    UiWindow* main = top();
    UiWindow* field = child(main, 1);
    settle();
    Ui_SetFocus(field);
    Ui_InputKey(nullptr, 'B', true, false, 0, 0);
    Ui_SetFocus(nullptr);
    Ui_InputKey(nullptr, 'C', true, false, 0, 0);
    pump();
    std::vector<UiWindow*> targets;
    for (const Seen& s : g_seen) {
        if (s.message == kWmKeyDown)
            targets.push_back(s.window);
    }
    EXPECT_EQ(targets, (std::vector<UiWindow*> {field, main}));
}

// The key state a procedure reads belongs to the message it handles: with Ctrl released right
// after U, the handler of U's key-up still sees Ctrl held (Ctrl+U is redo, not undo).
TEST_F(InputTest, KeyStateFollowsTheMessagesTaken)
{
    UiWindow* w = top();
    settle();
    bool ctrlAtUp = false;
    g_react = [&](UiWindow*, uint32_t message, UiWParam wParam, UiLParam, bool&) -> UiResult {
        if (message == kWmKeyUp && wParam == 'U')
            ctrlAtUp = Ui_IsKeyDown(kVkControl);
        return 0;
    };
    Ui_InputKey(w, kVkControl, true, false, 0, 0);
    Ui_InputKey(w, 'U', true, false, kUiTextFromKey, 0);
    Ui_InputKey(w, 'U', false, false, 0, 0);
    Ui_InputKey(w, kVkControl, false, false, 0, 0);
    EXPECT_FALSE(Ui_InputKeyHeld(kVkControl));
    pump();
    EXPECT_TRUE(ctrlAtUp);
    EXPECT_FALSE(Ui_IsKeyDown(kVkControl));
}

// With Alt held the keys are system keys (the menus' business), as is F10 alone; Ctrl+Alt is not.
TEST_F(InputTest, AltAndF10MakeSystemKeys)
{
    UiWindow* w = top();
    settle();
    Ui_InputKey(w, kVkAlt, true, false, 0, 0);
    Ui_InputKey(w, 'F', true, false, kUiTextFromKey, 0);
    Ui_InputKey(w, kVkControl, true, false, 0, 0);
    Ui_InputKey(w, 'G', true, false, 0, 0);
    Ui_InputReset();
    Ui_InputKey(w, kVkF10, true, false, 0, 0);
    pump();
    EXPECT_EQ(seen({kWmKeyDown, kWmSysKeyDown, kWmSysChar}),
              (std::vector<uint32_t> {kWmSysKeyDown, kWmSysKeyDown, kWmSysChar, kWmKeyDown, kWmKeyDown,
                                      kWmSysKeyDown}));
}

// Mouse messages carry the buttons and modifier keys held; a double-click reaches only a class
// that asks for it.
TEST_F(InputTest, MouseFlagsAndDoubleClicks)
{
    UiWindow* plain = top();
    UiWindow* doubles = Ui_CreateWindow("RECDBL", "", kWsOverlappedWindow | kWsVisible, 0, 0, 99, 99, nullptr, 0,
                                        nullptr);
    settle();
    Ui_InputKey(plain, kVkShift, true, false, 0, 0);
    Ui_InputMouse(plain, kWmLButtonDblClk, 1, 1, kUiFlagsFromState);
    Ui_InputMouse(doubles, kWmLButtonDblClk, 1, 1, kUiFlagsFromState);
    pump();
    EXPECT_EQ(seen({kWmLButtonDown, kWmLButtonDblClk}),
              (std::vector<uint32_t> {kWmLButtonDown, kWmLButtonDblClk}));
    const Seen& press = g_seen[1];
    EXPECT_EQ(press.wParam, kMkLButton | kMkShift);
}

// Moving the pointer sends the window under it a mouse move at the new client point.
TEST_F(InputTest, SetCursorPosMovesOverTheWindowBelow)
{
    UiWindow* main = top();
    UiWindow* inner = child(main, 1, 10, 20);
    settle();
    UiPoint point {3, 4};
    Ui_ClientToScreen(inner, &point);
    Ui_SetCursorPos(point.x, point.y);
    UiMsg msg {};
    ASSERT_TRUE(Ui_PeekMessage(&msg, nullptr, kWmMouseMove, kWmMouseMove, kPmRemove));
    EXPECT_EQ(msg.window, inner);
    EXPECT_EQ(Ui_ParamX(msg.lParam), 3);
    UiPoint at {};
    Ui_GetCursorPos(&at);
    EXPECT_EQ(at.x, point.x);
}

struct TextRow {
    uint32_t key;
    bool shift;
    bool control;
    uint32_t text;
};

void PrintTo(const TextRow& row, std::ostream* os)
{
    *os << "key " << row.key << (row.shift ? " shift" : "") << (row.control ? " ctrl" : "");
}

class KeyTexts : public testing::TestWithParam<TextRow> {};

// The characters keys make on a US keyboard; letters do not depend on Shift for their key number.
TEST_P(KeyTexts, KeyMakesItsCharacter)
{
    EXPECT_EQ(Ui_KeyText(GetParam().key, GetParam().shift, GetParam().control), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTexts, testing::Values(
    TextRow{'U',          false, false, 'u'},
    TextRow{'U',          true,  false, 'U'},
    TextRow{'U',          false, true,  21},
    TextRow{'2',          true,  false, '@'},
    TextRow{kVkComma,     false, false, ','},
    TextRow{kVkComma,     true,  false, '<'},
    TextRow{kVkAdd,       false, false, '+'},
    TextRow{kVkNumpad0+7, false, false, '7'},
    TextRow{kVkReturn,    false, false, 13},
    TextRow{kVkEscape,    false, true,  27},
    TextRow{kVkF1,        false, false, 0},
    TextRow{kVkSpace,     false, true,  0}));

} // namespace
