// Qt keys to key numbers. The number names the key, not the character: Shift+',' is still the
// comma key, and the keypad keys (Qt's keypad modifier) have numbers of their own.
#include "desktop/internal/ui_qt_widgets.h"

namespace ui_qt {

namespace {

struct KeyRow {
    int qt;
    uint32_t number;
};

// Keys whose number does not depend on the keypad modifier.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, kVkBack},     {Qt::Key_Tab, kVkTab},           {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Return, kVkReturn},      {Qt::Key_Enter, kVkReturn},      {Qt::Key_Shift, kVkShift},
    {Qt::Key_Control, kVkControl},    {Qt::Key_Alt, kVkAlt},           {Qt::Key_AltGr, kVkAlt},
    {Qt::Key_Pause, kVkPause},        {Qt::Key_CapsLock, kVkCapsLock}, {Qt::Key_Escape, kVkEscape},
    {Qt::Key_Space, kVkSpace},        {Qt::Key_PageUp, kVkPageUp},     {Qt::Key_PageDown, kVkPageDown},
    {Qt::Key_End, kVkEnd},            {Qt::Key_Home, kVkHome},         {Qt::Key_Left, kVkLeft},
    {Qt::Key_Up, kVkUp},              {Qt::Key_Right, kVkRight},       {Qt::Key_Down, kVkDown},
    {Qt::Key_Print, kVkPrintScreen},  {Qt::Key_Insert, kVkInsert},     {Qt::Key_Delete, kVkDelete},
    {Qt::Key_Meta, kVkMeta},          {Qt::Key_Menu, kVkApps},         {Qt::Key_NumLock, kVkNumLock},
    {Qt::Key_ScrollLock, kVkScrollLock},
    // The punctuation keys of a US keyboard, plain and shifted.
    {Qt::Key_Semicolon, kVkSemicolon}, {Qt::Key_Colon, kVkSemicolon},  {Qt::Key_Equal, kVkEquals},
    {Qt::Key_Comma, kVkComma},        {Qt::Key_Less, kVkComma},        {Qt::Key_Underscore, kVkMinus},
    {Qt::Key_Period, kVkPeriod},      {Qt::Key_Greater, kVkPeriod},    {Qt::Key_Question, kVkSlash},
    {Qt::Key_QuoteLeft, kVkBackquote}, {Qt::Key_AsciiTilde, kVkBackquote}, {Qt::Key_BracketLeft, kVkBracketLeft},
    {Qt::Key_BraceLeft, kVkBracketLeft}, {Qt::Key_Backslash, kVkBackslash}, {Qt::Key_Bar, kVkBackslash},
    {Qt::Key_BracketRight, kVkBracketRight}, {Qt::Key_BraceRight, kVkBracketRight},
    {Qt::Key_Apostrophe, kVkQuote},   {Qt::Key_QuoteDbl, kVkQuote},
    // The shifted digits of a US keyboard name their digit key.
    {Qt::Key_Exclam, '1'},            {Qt::Key_At, '2'},               {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},            {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},         {Qt::Key_ParenLeft, '9'},        {Qt::Key_ParenRight, '0'},
};

// Keys that the keypad has too, with their number off and on the keypad.
struct PadRow {
    int qt;
    uint32_t main;
    uint32_t pad;
};

constexpr PadRow kPadKeys[] = {
    {Qt::Key_Plus, kVkEquals, kVkAdd},        {Qt::Key_Minus, kVkMinus, kVkSubtract},
    {Qt::Key_Asterisk, '8', kVkMultiply},     {Qt::Key_Slash, kVkSlash, kVkDivide},
};

} // namespace

uint32_t keyNumber(int key, Qt::KeyboardModifiers modifiers)
{
    bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return kVkA + static_cast<uint32_t>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? kVkNumpad0 : kVk0) + static_cast<uint32_t>(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + static_cast<uint32_t>(key - Qt::Key_F1);
    if (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma))
        return kVkDecimal;
    for (const PadRow& row : kPadKeys) {
        if (row.qt == key)
            return keypad ? row.pad : row.main;
    }
    for (const KeyRow& row : kKeys) {
        if (row.qt == key)
            return row.number;
    }
    return 0;
}

uint32_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    flags |= buttons & Qt::LeftButton ? kMkLButton : 0;
    flags |= buttons & Qt::RightButton ? kMkRButton : 0;
    flags |= buttons & Qt::MiddleButton ? kMkMButton : 0;
    flags |= modifiers & Qt::ShiftModifier ? kMkShift : 0;
    flags |= modifiers & Qt::ControlModifier ? kMkControl : 0;
    return flags;
}

} // namespace ui_qt
