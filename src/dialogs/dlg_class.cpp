// UiDialog: the shared procedure and the control operations.
#include "dialogs/dlg_class.h"

#include "core/app_workspace.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

// Ties a dialog window to an object: the shared Proc finds the object through the window's user
// data and hands each message to the matching handler. SetTemplate comes first, then either
// DoModal, which runs the dialog to its end, or Create, which leaves a registered modeless window
// behind. The control operations work on dialog_, so they need the window and can be used from
// OnInitDialog on. The destructor removes only a window that Create finished and that still
// exists, first through the modeless register and directly if that answers 0.
UiDialog::~UiDialog()
{
    if (shown_ && Ui_IsWindow(dialog_) && !Ui_DestroyModeless(nullptr, dialog_))
        Ui_DestroyWindow(dialog_);
}

// Stores both pointers without copying, so the template must still exist when DoModal or Create
// reads it.
void UiDialog::SetTemplate(UiWindow* owner, const UiDlgTemplate* t)
{
    owner_ = owner;
    template_ = t;
}

UiResult UiDialog::Proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The object's address travels as the init parameter. It is stored before the lookup below, so
    // that the init message finds its object like every later one; messages that come earlier find
    // null and are answered with 0.
    if (message == kWmInitDialog)
        Ui_SetUserData(dialog, lParam);
    auto* self = reinterpret_cast<UiDialog*>(Ui_GetUserData(dialog));
    if (!self)
        return 0;
    switch (message) {
    case kWmInitDialog:
        // Set before the handler runs, so that OnInitDialog can already use the control
        // operations. For a modal dialog this is the only place that sets it.
        self->dialog_ = dialog;
        return self->OnInitDialog(dialog, reinterpret_cast<UiWindow*>(wParam), lParam);
    case kWmCommand:
        // The low word of wParam is the control id, the high word the notification code, and
        // lParam the control's window. The answer is 0 whatever the handler did.
        self->OnCommand(dialog, static_cast<int>(Ui_ParamLow(wParam)), reinterpret_cast<UiWindow*>(lParam),
                        Ui_ParamHigh(wParam));
        return 0;
    case kWmNotify:
        // Unlike a command, a notification's result goes back to the sender, as does that of
        // OnPaint.
        return self->OnNotify(dialog, static_cast<int>(wParam), lParam);
    case kWmPaint:
        return self->OnPaint(dialog);
    case kWmDrawItem:
        self->OnDrawItem(dialog, reinterpret_cast<const UiDrawItem*>(lParam));
        return 0;
    case kWmHScroll:
    case kWmVScroll: {
        auto bar = reinterpret_cast<UiWindow*>(lParam);
        int code = static_cast<int>(Ui_ParamLow(wParam));
        // The position is a signed 16-bit value in the high word: 0xFFFF arrives as -1, and a
        // position above 32767 cannot be carried this way.
        int position = static_cast<int16_t>(Ui_ParamHigh(wParam));
        if (message == kWmHScroll)
            self->OnHScroll(dialog, bar, code, position);
        else
            self->OnVScroll(dialog, bar, code, position);
        return 0;
    }
    case kWmDestroy:
        // dialog_ keeps the old handle after this, which is why the destructor and Destroy ask
        // Ui_IsWindow first.
        self->OnDestroy(dialog);
        return 0;
    default:
        return 0;
    }
}

int UiDialog::ShowMessage(const char* text, const char* caption, uint32_t type)
{
    return Ui_SystemMessageBox(dialog_, text, caption, type);
}

UiWindow* UiDialog::ParentWindow() const { return Ui_GetParent(dialog_); }
UiWindow* UiDialog::GetItem(int id) const { return Ui_GetDlgItem(dialog_, id); }

void UiDialog::MoveTo(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    Ui_MoveWindow(dialog_, x, y, width, height, repaint);
}

void UiDialog::ShowDialog(int command) { Ui_ShowWindow(dialog_, command); }
void UiDialog::CheckRadio(int first, int last, int checked) { Ui_CheckRadioButton(dialog_, first, last, checked); }
void UiDialog::CheckButton(int id, int state) { Ui_CheckDlgButton(dialog_, id, state); }
int UiDialog::IsChecked(int id) const { return Ui_IsDlgButtonChecked(dialog_, id); }
int UiDialog::GetItemText(int id, char* buffer, int size) const { return Ui_GetDlgItemText(dialog_, id, buffer, size); }

// The returned number alone cannot tell a typed 0 from a field that could not be read; *ok is 1
// only for a field read without error. A caller that does not need to know may pass null.
int UiDialog::GetItemInt(int id, int* ok) const
{
    int32_t value = 0;
    int code = Ui_GetDlgInt(dialog_, id, &value);
    if (ok)
        *ok = code == kUiFieldOk;
    return value;
}

void UiDialog::SetItemText(int id, const char* text) { Ui_SetDlgItemText(dialog_, id, text); }
void UiDialog::SetItemInt(int id, int32_t value) { Ui_SetDlgItemInt(dialog_, id, value); }

// The edit, list and combo operations below all go through here and hand back the control's own
// answer, narrowed to int.
UiResult UiDialog::SendItemMessage(int id, uint32_t message, UiWParam wParam, UiLParam lParam) const
{
    return Ui_SendDlgItem(dialog_, id, message, wParam, lParam);
}

namespace {

UiLParam textParam(const char* text) { return reinterpret_cast<UiLParam>(text); }
// Widens with the sign kept, so an index of -1 still reads as -1 when the control takes the
// parameter as signed.
UiWParam index(int i) { return static_cast<UiWParam>(static_cast<intptr_t>(i)); }

} // namespace

int UiDialog::LimitEditText(int id, int most) { return static_cast<int>(SendItemMessage(id, kEmLimitText, index(most), 0)); }
int UiDialog::SelectEditText(int id, int start, int end)
{
    return static_cast<int>(SendItemMessage(id, kEmSetSel, index(start), end));
}
int UiDialog::ListGetCount(int id) const { return static_cast<int>(SendItemMessage(id, kLbGetCount, 0, 0)); }
int UiDialog::ListReset(int id) { return static_cast<int>(SendItemMessage(id, kLbResetContent, 0, 0)); }
int UiDialog::ListAdd(int id, const char* text) { return static_cast<int>(SendItemMessage(id, kLbAddString, 0, textParam(text))); }
int UiDialog::ListGetSel(int id) const { return static_cast<int>(SendItemMessage(id, kLbGetCurSel, 0, 0)); }
int UiDialog::ListSetSel(int id, int i) { return static_cast<int>(SendItemMessage(id, kLbSetCurSel, index(i), 0)); }
int UiDialog::ListSelectString(int id, int start, const char* text)
{
    return static_cast<int>(SendItemMessage(id, kLbSelectString, index(start), textParam(text)));
}
int UiDialog::ListFindString(int id, int start, const char* text) const
{
    return static_cast<int>(SendItemMessage(id, kLbFindString, index(start), textParam(text)));
}
int UiDialog::ListDelete(int id, int i) { return static_cast<int>(SendItemMessage(id, kLbDeleteString, index(i), 0)); }
int UiDialog::ListGetTextLen(int id, int i) const { return static_cast<int>(SendItemMessage(id, kLbGetTextLen, index(i), 0)); }
// The message carries no buffer size, so the buffer must have room for the whole entry and its
// terminating zero; ListGetTextLen gives the length to allow for.
int UiDialog::ListGetText(int id, int i, char* buffer) const
{
    return static_cast<int>(SendItemMessage(id, kLbGetText, index(i), reinterpret_cast<UiLParam>(buffer)));
}
int UiDialog::ListGetSelCount(int id) const { return static_cast<int>(SendItemMessage(id, kLbGetSelCount, 0, 0)); }
// most is the number of ints that items has room for, not a size in bytes.
int UiDialog::ListGetSelItems(int id, int most, int* items) const
{
    return static_cast<int>(SendItemMessage(id, kLbGetSelItems, index(most), reinterpret_cast<UiLParam>(items)));
}
int UiDialog::ComboLimitText(int id, int most) { return static_cast<int>(SendItemMessage(id, kCbLimitText, index(most), 0)); }
int UiDialog::ComboGetCount(int id) const { return static_cast<int>(SendItemMessage(id, kCbGetCount, 0, 0)); }
int UiDialog::ComboReset(int id) { return static_cast<int>(SendItemMessage(id, kCbResetContent, 0, 0)); }
int UiDialog::ComboAdd(int id, const char* text) { return static_cast<int>(SendItemMessage(id, kCbAddString, 0, textParam(text))); }
int UiDialog::ComboGetSel(int id) const { return static_cast<int>(SendItemMessage(id, kCbGetCurSel, 0, 0)); }
int UiDialog::ComboSetSel(int id, int i) { return static_cast<int>(SendItemMessage(id, kCbSetCurSel, index(i), 0)); }
int UiDialog::ComboSelectString(int id, int start, const char* text)
{
    return static_cast<int>(SendItemMessage(id, kCbSelectString, index(start), textParam(text)));
}
int UiDialog::ComboFindString(int id, int start, const char* text) const
{
    return static_cast<int>(SendItemMessage(id, kCbFindString, index(start), textParam(text)));
}
int UiDialog::ComboDelete(int id, int i) { return static_cast<int>(SendItemMessage(id, kCbDeleteString, index(i), 0)); }
// The same rule as for ListGetText: no size is passed, so the caller must provide a buffer that
// holds the longest entry it may ask for.
int UiDialog::ComboGetText(int id, int i, char* buffer) const
{
    return static_cast<int>(SendItemMessage(id, kCbGetLbText, index(i), reinterpret_cast<UiLParam>(buffer)));
}

void UiDialog::FocusDialog() { Ui_SetFocus(dialog_); }
int UiDialog::EnableItem(int id, bool enable) { return Ui_EnableDlgItem(dialog_, id, enable); }
int UiDialog::ShowItem(int id, bool show) { return Ui_ShowDlgItem(dialog_, id, show); }
int UiDialog::GetItemRect(int id, UiRect* rect) const { return Ui_GetCtlRect(dialog_, id, rect); }
void UiDialog::CenterOnScreen() { Ui_CenterWindow(dialog_); }

// Leaves shown_ alone, so the destructor does not touch a window that belonged to a modal run.
UiResult UiDialog::DoModal()
{
    return Ui_DialogBoxParam(template_, owner_, Proc, reinterpret_cast<UiLParam>(this));
}

// The window keeps a raw pointer to this object, so the object must stay in place as long as the
// window exists. Null means that the window could not be made or not be registered; no window is
// left in either case.
UiWindow* UiDialog::Create()
{
    UiWindow* window = Ui_CreateDialogFrom(template_, owner_, Proc, reinterpret_cast<UiLParam>(this));
    if (!window)
        return nullptr;
    dialog_ = window;
    // Destroy works on dialog_, which is why the handle is stored before the registration is
    // tried.
    if (!Ui_RegisterTemporary(window, Proc)) {
        Destroy();
        return nullptr;
    }
    // Set only once the window is registered: after a failed registration the destructor then has
    // nothing to remove. The window is shown last, when all of this has succeeded.
    shown_ = true;
    ShowDialog(kSwShow);
    return window;
}

// Destroys the window directly, and does nothing once it is gone. shown_ stays set, but the
// destructor checks the window again before it acts.
void UiDialog::Destroy()
{
    if (Ui_IsWindow(dialog_))
        Ui_DestroyWindow(dialog_);
}
