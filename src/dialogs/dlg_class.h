#pragma once
// UiDialog: the base of the dialogs written as classes. One shared procedure routes eight
// messages to the virtual handlers; the control operations below wrap the window layer on the
// dialog's controls. A derived class overrides the handlers (and the destructor) only.
//
// Modal: construct on the stack, DoModal. Modeless: Create; the window is registered as
// "TEMPORARY" with the modeless registry and shown; the destructor destroys a shown window through
// the registry. The object exists before its window and may outlive it.
#include <cstdint>

#include "dialogs/dlg_template.h"

struct UiDrawItem;
struct Workspace;

class UiDialog {
public:
    UiDialog() = default;
    virtual ~UiDialog();
    UiDialog(const UiDialog&) = delete;
    UiDialog& operator=(const UiDialog&) = delete;

    virtual void UpdateControls() {}
    virtual int OnInitDialog(UiWindow*, UiWindow* /*focus*/, UiLParam /*init*/) { return 0; }
    virtual int OnCommand(UiWindow*, int /*id*/, UiWindow* /*control*/, uint32_t /*code*/) { return 0; }
    virtual int OnNotify(UiWindow*, int /*id*/, UiLParam /*header*/) { return 0; }
    virtual int OnPaint(UiWindow*) { return 0; }
    virtual int OnDrawItem(UiWindow*, const UiDrawItem*) { return 0; }
    virtual int OnHScroll(UiWindow*, UiWindow* /*bar*/, int /*code*/, int /*position*/) { return 0; }
    virtual int OnVScroll(UiWindow*, UiWindow* /*bar*/, int /*code*/, int /*position*/) { return 0; }
    virtual int OnDestroy(UiWindow*) { return 0; }

    // The template and the owner.
    void SetTemplate(UiWindow* owner, const UiDlgTemplate* t);
    UiWindow* Window() const { return dialog_; }
    UiWindow* Owner() const { return owner_; }

    int ShowMessage(const char* text, const char* caption, uint32_t type);
    UiWindow* ParentWindow() const;
    UiWindow* GetItem(int id) const;
    void MoveTo(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
    void ShowDialog(int command);
    void CheckRadio(int first, int last, int checked);
    void CheckButton(int id, int state);
    int IsChecked(int id) const;
    int GetItemText(int id, char* buffer, int size) const;
    int GetItemInt(int id, int* ok) const;
    void SetItemText(int id, const char* text);
    void SetItemInt(int id, int32_t value);
    UiResult SendItemMessage(int id, uint32_t message, UiWParam wParam, UiLParam lParam) const;
    int LimitEditText(int id, int most);
    int SelectEditText(int id, int start, int end);
    int ListGetCount(int id) const;
    int ListReset(int id);
    int ListAdd(int id, const char* text);
    int ListGetSel(int id) const;
    int ListSetSel(int id, int index);
    int ListSelectString(int id, int start, const char* text);
    int ListFindString(int id, int start, const char* text) const;
    int ListDelete(int id, int index);
    int ListGetTextLen(int id, int index) const;
    int ListGetText(int id, int index, char* buffer) const;
    int ListGetSelCount(int id) const;
    int ListGetSelItems(int id, int most, int* items) const;
    int ComboLimitText(int id, int most);
    int ComboGetCount(int id) const;
    int ComboReset(int id);
    int ComboAdd(int id, const char* text);
    int ComboGetSel(int id) const;
    int ComboSetSel(int id, int index);
    int ComboSelectString(int id, int start, const char* text);
    int ComboFindString(int id, int start, const char* text) const;
    int ComboDelete(int id, int index);
    int ComboGetText(int id, int index, char* buffer) const;
    void FocusDialog();
    int EnableItem(int id, bool enable);
    int ShowItem(int id, bool show);
    int GetItemRect(int id, UiRect* rect) const;
    void CenterOnScreen();
    UiResult DoModal();
    UiWindow* Create();
    void Destroy();

    static UiResult Proc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);

private:
    UiWindow* dialog_ = nullptr;
    UiWindow* owner_ = nullptr;
    const UiDlgTemplate* template_ = nullptr;
    bool shown_ = false;
};
