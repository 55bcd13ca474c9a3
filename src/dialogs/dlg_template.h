#pragma once
// Dialog templates and their controls.
//
// A template is a static table beside the dialog procedure that owns it: the resource name the
// responder and macros match answers against, the caption, the client size in pixels, the default
// push button and the controls (id, kind, text, place, flags, text limit). Ui_DialogBox runs it
// modally; Ui_CreateDialogFrom makes it modeless. The controls are child windows of one class
// ("TrazelControl") that keep their state in memory (texts, check marks, list rows, selections,
// scroll positions) and answer the control messages below; headless the responder sets and presses
// them, on the desktop the backend shows them like any window.
//
// The window layer sees templates through its services table, which Ui_InstallDialogFramework
// fills. A
// null template is a dialog without controls (procedures that build their own children use it):
// name "", caption "", a default size, default button kIdOk.
#include <cstdint>

#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"

enum class UiCtlKind : uint8_t {
    Text,        // static text
    Button,      // push button: a click sends kBnClicked
    Check,       // check box: a click flips it and sends kBnClicked
    Picture,     // an empty place (icons and bars are drawn there by the procedure)
    Radio,       // radio button: a click checks it, clears the others of its group, sends kBnClicked
    Group,       // group box: a frame with a title
    Edit,        // one-line edit field
    List,        // list box
    Combo,       // combo box with an edit field and a drop-down list
    ComboList,   // combo box whose field shows only list entries
    ComboSimple, // combo box with an edit field and a list that is always shown
    ScrollBar,   // scroll-bar control
    OwnerButton, // button the dialog draws (kWmDrawItem with UiDrawItem)
};

// Item flags.
constexpr uint32_t kUiDlgGroup = 0x0001;    // first control of a group (radio buttons, tab order)
constexpr uint32_t kUiDlgTabStop = 0x0002;
constexpr uint32_t kUiDlgHidden = 0x0004;
constexpr uint32_t kUiDlgDisabled = 0x0008;
constexpr uint32_t kUiDlgReadOnly = 0x0010; // edit fields
constexpr uint32_t kUiDlgMultiSel = 0x0020; // list boxes
constexpr uint32_t kUiDlgOwnerDraw = 0x0040; // list boxes: rows drawn by the dialog
constexpr uint32_t kUiDlgBorder = 0x0080;
constexpr uint32_t kUiDlgVertical = 0x0100; // scroll bars

// A control's text in a template, kept in the item itself when it fits: a table written in the
// source then holds no address and stays in the program's shared read-only pages, where a table of
// addresses is rewritten at every start of the position-independent program (a private copy of
// each of its pages, whether a dialog opens or not). A longer text is kept by its address, which
// must outlive the template; a null text stays null. An item made at run time copies a short text
// when it is given, so a later change of the caller's buffer does not reach it.
class UiDlgText {
public:
    static constexpr int kInlineMax = 94; // characters kept in the item, without the closing 0

    constexpr UiDlgText() = default;
    constexpr UiDlgText(const char* text) { assign(text); }
    constexpr UiDlgText& operator=(const char* text)
    {
        assign(text);
        return *this;
    }
    constexpr operator const char*() const { return inlined_ ? inline_ : address_; }

private:
    constexpr void assign(const char* text)
    {
        address_ = text;
        inlined_ = false;
        inline_[0] = '\0';
        if (!text)
            return;
        int length = 0;
        while (length <= kInlineMax && text[length])
            ++length;
        if (length > kInlineMax)
            return;
        for (int i = 0; i <= length; ++i)
            inline_[i] = text[i];
        address_ = nullptr;
        inlined_ = true;
    }

    const char* address_ = nullptr;
    char inline_[kInlineMax + 1] = {};
    bool inlined_ = false;
};

struct UiDlgItem {
    int id;
    UiCtlKind kind;
    UiDlgText text;
    int32_t x; // pixels of the dialog's client area
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t flags = 0;
    int limit = 0; // edit fields: the most characters the user may type; 0 no limit
};

struct UiDlgTemplate {
    const char* name;
    const char* caption;
    int32_t width; // client size in pixels
    int32_t height;
    int defaultId;
    const UiDlgItem* items;
    int itemCount;
};

// Fills the window layer's dialog-template services with the framework's (idempotent) and
// registers the control class. The shell does it at start-up; every function here does it too, so
// that a program that never ran the shell's registration (a console run) still shows its
// templates.
void Ui_InstallDialogFramework();
inline const UiDialogTemplate* Ui_TemplateHandle(const UiDlgTemplate* t)
{
    return reinterpret_cast<const UiDialogTemplate*>(t);
}

// Runs a template modally (owner disabled meanwhile); the result passed to Ui_EndDialog, -1 when
// the dialog could not be made.
UiResult Ui_DialogBoxParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam);
UiResult Ui_DialogBox(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc);
// The same for a template that asks a question: while a macro plays the responder answers it (a
// queued answer, else its default button, logged) instead of showing it, on every backend.
UiResult Ui_QuestionBoxParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam);
// Makes a template as a modeless dialog (hidden; the caller shows it); null on failure.
UiWindow* Ui_CreateDialogFrom(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam);
// The template a dialog was made from; null for a dialog made without one.
const UiDlgTemplate* Ui_DialogTemplateOf(UiWindow* dialog);

// Control messages (the numbers macros and journals use).
constexpr uint32_t kEmGetSel = 0x00B0;
constexpr uint32_t kEmSetSel = 0x00B1;      // wParam start, lParam end (0, -1: everything)
constexpr uint32_t kEmLimitText = 0x00C5;   // wParam: most characters; 0 no limit
constexpr uint32_t kEmSetReadOnly = 0x00CF;
constexpr uint32_t kBmClick = 0x00F5;
constexpr uint32_t kSbmSetPos = 0x00E0;     // wParam position, lParam redraw
constexpr uint32_t kSbmGetPos = 0x00E1;
constexpr uint32_t kSbmSetRange = 0x00E2;   // wParam min, lParam max
constexpr uint32_t kSbmGetRangeMax = 0x00E3;
constexpr uint32_t kLbAddString = 0x0180;   // lParam: const char*
constexpr uint32_t kLbInsertString = 0x0181;
constexpr uint32_t kLbDeleteString = 0x0182;
constexpr uint32_t kLbResetContent = 0x0184;
constexpr uint32_t kLbSetSel = 0x0185;      // multi-select: wParam state, lParam index (-1 all)
constexpr uint32_t kLbSetCurSel = 0x0186;
constexpr uint32_t kLbGetSel = 0x0187;
constexpr uint32_t kLbGetCurSel = 0x0188;
constexpr uint32_t kLbGetText = 0x0189;     // lParam: char* buffer (large enough: kLbGetTextLen + 1)
constexpr uint32_t kLbGetTextLen = 0x018A;
constexpr uint32_t kLbGetCount = 0x018B;
constexpr uint32_t kLbSelectString = 0x018C; // wParam start index (-1 from the top), lParam prefix
constexpr uint32_t kLbFindString = 0x018F;
constexpr uint32_t kLbGetSelCount = 0x0190;
constexpr uint32_t kLbGetSelItems = 0x0191; // wParam most, lParam int*
constexpr uint32_t kCbLimitText = 0x0141;
constexpr uint32_t kCbSetEditSel = 0x0142;
constexpr uint32_t kCbAddString = 0x0143;
constexpr uint32_t kCbDeleteString = 0x0144;
constexpr uint32_t kCbGetCount = 0x0146;
constexpr uint32_t kCbGetCurSel = 0x0147;
constexpr uint32_t kCbGetLbText = 0x0148;
constexpr uint32_t kCbGetLbTextLen = 0x0149;
constexpr uint32_t kCbInsertString = 0x014A;
constexpr uint32_t kCbResetContent = 0x014B;
constexpr uint32_t kCbFindString = 0x014C;
constexpr uint32_t kCbSelectString = 0x014D;
constexpr uint32_t kCbSetCurSel = 0x014E;
constexpr uint32_t kCbGetDroppedWidth = 0x015F;
constexpr uint32_t kCbSetDroppedWidth = 0x0160;
constexpr int kLbErr = -1;
constexpr int kLbErrSpace = -2;

// Notification codes (high 16 bits of kWmCommand's wParam).
constexpr uint32_t kLbnSelChange = 1;
constexpr uint32_t kLbnDblClk = 2;
constexpr uint32_t kCbnSelChange = 1;
constexpr uint32_t kCbnSetFocus = 3;
constexpr uint32_t kCbnKillFocus = 4;
constexpr uint32_t kCbnEditChange = 5;
constexpr uint32_t kCbnCloseUp = 8;
constexpr uint32_t kEnSetFocus = 0x0100;
constexpr uint32_t kEnKillFocus = 0x0200;

// The scroll codes (kSbLineUp ...) are the window system's (ui_messages.h); a dialog's bars are
// scroll-bar controls.
constexpr int kSbCtl = 2;

// The lParam of kWmDrawItem for owner-drawn buttons and list rows: the device context is the
// control's, valid for the length of the message.
struct GdiDC;
struct UiDrawItem {
    int controlId;
    int itemId;       // list row; -1 for a button
    uint32_t state;   // kOds* bits
    UiWindow* window; // the control
    GdiDC* dc;
    UiRect rect;      // the control's client rectangle (a row's rectangle for lists)
};
constexpr uint32_t kOdsSelected = 0x0001;
constexpr uint32_t kOdsDisabled = 0x0004;

// The templates of the framework itself, index 0 up; null past the last (tests and tools that
// check every template).
const UiDlgTemplate* Ui_FrameworkTemplate(int index);
