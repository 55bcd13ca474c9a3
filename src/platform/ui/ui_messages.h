#pragma once
// Message numbers, their parameter flags, window and class styles, and key numbers of the window
// system. The numbers are the ones the program's window procedures, macros and journals use, so
// they never change; only the names are ours.
#include <cstdint>

// Messages.
constexpr uint32_t kWmNull = 0x0000;
constexpr uint32_t kWmCreate = 0x0001;       // lParam: UiCreateInfo*; -1 from the procedure refuses
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmSize = 0x0005;         // wParam: kSize*; lParam: client width, height
constexpr uint32_t kWmSetFocus = 0x0007;     // wParam: window that lost the focus
constexpr uint32_t kWmKillFocus = 0x0008;    // wParam: window that gets the focus
constexpr uint32_t kWmEnable = 0x000A;       // wParam: 1 enabled, 0 disabled
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmQuit = 0x0012;         // wParam: exit code
constexpr uint32_t kWmEraseBkgnd = 0x0014;
constexpr uint32_t kWmShowWindow = 0x0018;   // wParam: 1 shown, 0 hidden
constexpr uint32_t kWmNextDlgCtl = 0x0028;
constexpr uint32_t kWmDrawItem = 0x002B;
constexpr uint32_t kWmNotify = 0x004E;
constexpr uint32_t kWmGetDlgCode = 0x0087;   // answer: kDlgc* flags
constexpr uint32_t kWmKeyDown = 0x0100;      // wParam: key number; lParam: kKey* bits
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmChar = 0x0102;         // wParam: character
constexpr uint32_t kWmSysKeyDown = 0x0104;   // with Alt held (and Ctrl not), or F10
constexpr uint32_t kWmSysKeyUp = 0x0105;
constexpr uint32_t kWmSysChar = 0x0106;
constexpr uint32_t kWmInitDialog = 0x0110;   // wParam: first tab-stop control; lParam: init parameter
constexpr uint32_t kWmCommand = 0x0111;      // wParam: id (low 16), notification (high 16); lParam: control
constexpr uint32_t kWmSysCommand = 0x0112;   // wParam: kSc*
constexpr uint32_t kWmTimer = 0x0113;        // wParam: timer id; lParam: UiTimerProc or 0
constexpr uint32_t kWmHScroll = 0x0114;
constexpr uint32_t kWmVScroll = 0x0115;
// Scroll codes (low 16 bits of kWmHScroll / kWmVScroll's wParam; the thumb position in the high).
constexpr int kSbLineUp = 0;
constexpr int kSbLineDown = 1;
constexpr int kSbPageUp = 2;
constexpr int kSbPageDown = 3;
constexpr int kSbThumbPosition = 4;
constexpr int kSbThumbTrack = 5;
constexpr int kSbEndScroll = 8;
constexpr uint32_t kWmInitMenuPopup = 0x0117;
constexpr uint32_t kWmCtlColorMsgBox = 0x0132;
constexpr uint32_t kWmCtlColorEdit = 0x0133;
constexpr uint32_t kWmCtlColorListBox = 0x0134;
constexpr uint32_t kWmCtlColorBtn = 0x0135;
constexpr uint32_t kWmCtlColorDlg = 0x0136;
constexpr uint32_t kWmCtlColorScrollBar = 0x0137;
constexpr uint32_t kWmCtlColorStatic = 0x0138;
constexpr uint32_t kWmMouseMove = 0x0200;    // wParam: kMk* flags; lParam: client x, y (signed 16 bits)
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmRButtonDblClk = 0x0206;
constexpr uint32_t kWmMButtonDown = 0x0207;
constexpr uint32_t kWmMButtonUp = 0x0208;
constexpr uint32_t kWmMButtonDblClk = 0x0209;
constexpr uint32_t kWmMouseWheel = 0x020A;   // wParam: kMk* flags, delta (high 16, signed); lParam: screen x, y
constexpr uint32_t kWmCaptureChanged = 0x0215; // lParam: window that takes the capture
constexpr uint32_t kWmUser = 0x0400;         // first number of a window class's private messages
constexpr uint32_t kWmApp = 0x8000;          // first number of the program's private messages

// kWmSize kinds.
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;

// kWmSysCommand commands (the low four bits are free for the system).
constexpr uint32_t kScMinimize = 0xF020;
constexpr uint32_t kScMaximize = 0xF030;
constexpr uint32_t kScClose = 0xF060;
constexpr uint32_t kScRestore = 0xF120;

// Key and button flags of the mouse messages.
constexpr uint32_t kMkLButton = 0x0001;
constexpr uint32_t kMkRButton = 0x0002;
constexpr uint32_t kMkShift = 0x0004;
constexpr uint32_t kMkControl = 0x0008;
constexpr uint32_t kMkMButton = 0x0010;

// Bits of the lParam of the key messages.
constexpr uint32_t kKeyRepeatMask = 0x0000FFFF;  // repeat count, always 1 here
constexpr uint32_t kKeyScanShift = 16;           // bits 16-23: scan code
constexpr uint32_t kKeyExtended = 1u << 24;      // a key of the extended block (keypad Enter, arrows)
constexpr uint32_t kKeyAltDown = 1u << 29;
constexpr uint32_t kKeyWasDown = 1u << 30;       // the key was down before: auto-repeat, or a release
constexpr uint32_t kKeyReleased = 1u << 31;

// Notification codes in the high 16 bits of a kWmCommand wParam.
constexpr uint32_t kBnClicked = 0;
constexpr uint32_t kEnChange = 0x0300;

// Control messages the message layer itself sends (the controls come with the dialog framework).
constexpr uint32_t kBmGetCheck = 0x00F0;
constexpr uint32_t kBmSetCheck = 0x00F1;         // wParam: 0 clear, 1 ticked, 2 indeterminate

// Answers to kWmGetDlgCode: the keys a control keeps from dialog navigation.
constexpr uint32_t kDlgcWantArrows = 0x0001;
constexpr uint32_t kDlgcWantTab = 0x0002;
constexpr uint32_t kDlgcWantAllKeys = 0x0004;

// Window styles.
constexpr uint32_t kWsOverlapped = 0x00000000;
constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsMinimize = 0x20000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsDisabled = 0x08000000;
constexpr uint32_t kWsClipSiblings = 0x04000000;
constexpr uint32_t kWsClipChildren = 0x02000000;
constexpr uint32_t kWsMaximize = 0x01000000;
constexpr uint32_t kWsCaption = 0x00C00000;      // a title bar (includes kWsBorder)
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsThickFrame = 0x00040000;
constexpr uint32_t kWsGroup = 0x00020000;        // controls: first of a group
constexpr uint32_t kWsTabStop = 0x00010000;      // controls: reached by Tab
constexpr uint32_t kWsMinimizeBox = 0x00020000;  // top-level windows
constexpr uint32_t kWsMaximizeBox = 0x00010000;  // top-level windows
constexpr uint32_t kWsOverlappedWindow =
    kWsOverlapped | kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;

// Class styles.
constexpr uint32_t kCsVRedraw = 0x0001;          // a height change repaints the whole client area
constexpr uint32_t kCsHRedraw = 0x0002;          // a width change repaints the whole client area
constexpr uint32_t kCsDblClks = 0x0008;          // the second click of a pair is a double-click message
constexpr uint32_t kCsOwnDc = 0x0020;
constexpr uint32_t kCsByteAlignWindow = 0x2000;

// Show commands.
constexpr int kSwHide = 0;
constexpr int kSwShowNormal = 1;
constexpr int kSwShowMinimized = 2;
constexpr int kSwShowMaximized = 3;
constexpr int kSwShowNoActivate = 4;
constexpr int kSwShow = 5;
constexpr int kSwMinimize = 6;
constexpr int kSwRestore = 9;

// Peek options.
constexpr uint32_t kPmNoRemove = 0;
constexpr uint32_t kPmRemove = 1;

// Message-filter codes: which modal loop offers the message.
constexpr int kMsgfDialogBox = 0;
constexpr int kMsgfMessageBox = 1;
constexpr int kMsgfMenu = 2;

// Key numbers (virtual keys). Letters and digits are their upper-case character codes, whatever
// Shift says; the keypad has numbers of its own.
constexpr uint32_t kVkLButton = 1;
constexpr uint32_t kVkRButton = 2;
constexpr uint32_t kVkMButton = 4;
constexpr uint32_t kVkBack = 8;
constexpr uint32_t kVkTab = 9;
constexpr uint32_t kVkReturn = 13;
constexpr uint32_t kVkShift = 16;
constexpr uint32_t kVkControl = 17;
constexpr uint32_t kVkAlt = 18;
constexpr uint32_t kVkPause = 19;
constexpr uint32_t kVkCapsLock = 20;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkSpace = 32;
constexpr uint32_t kVkPageUp = 33;
constexpr uint32_t kVkPageDown = 34;
constexpr uint32_t kVkEnd = 35;
constexpr uint32_t kVkHome = 36;
constexpr uint32_t kVkLeft = 37;
constexpr uint32_t kVkUp = 38;
constexpr uint32_t kVkRight = 39;
constexpr uint32_t kVkDown = 40;
constexpr uint32_t kVkPrintScreen = 44;
constexpr uint32_t kVkInsert = 45;
constexpr uint32_t kVkDelete = 46;
constexpr uint32_t kVk0 = 48;                    // '0' to '9': 48 to 57
constexpr uint32_t kVkA = 65;                    // 'A' to 'Z': 65 to 90
constexpr uint32_t kVkMeta = 91;
constexpr uint32_t kVkApps = 93;
constexpr uint32_t kVkNumpad0 = 96;              // keypad digits: 96 to 105
constexpr uint32_t kVkMultiply = 106;            // keypad *
constexpr uint32_t kVkAdd = 107;                 // keypad +
constexpr uint32_t kVkSubtract = 109;            // keypad -
constexpr uint32_t kVkDecimal = 110;             // keypad .
constexpr uint32_t kVkDivide = 111;              // keypad /
constexpr uint32_t kVkF1 = 112;                  // F1 to F24: 112 to 135
constexpr uint32_t kVkF10 = 121;
constexpr uint32_t kVkF12 = 123;
constexpr uint32_t kVkF24 = 135;
constexpr uint32_t kVkNumLock = 144;
constexpr uint32_t kVkScrollLock = 145;
constexpr uint32_t kVkSemicolon = 186;           // the punctuation keys of a US keyboard
constexpr uint32_t kVkEquals = 187;
constexpr uint32_t kVkComma = 188;
constexpr uint32_t kVkMinus = 189;
constexpr uint32_t kVkPeriod = 190;
constexpr uint32_t kVkSlash = 191;
constexpr uint32_t kVkBackquote = 192;
constexpr uint32_t kVkBracketLeft = 219;
constexpr uint32_t kVkBackslash = 220;
constexpr uint32_t kVkBracketRight = 221;
constexpr uint32_t kVkQuote = 222;
constexpr uint32_t kVkCount = 256;               // key numbers lie below this
