// The hooks that hand templates to the window layer, the runners, and tool panels built from
// templates.
#include "dialogs/dlg_template.h"

#include <string_view>

#include "dialogs/dlg_panel.h"
#include "dialogs/internal/dlg_control.h"
#include "platform/ui/ui_services.h"
#include "platform/ui/ui_window.h"

namespace {

// Connects dialog templates to the window layer, which handles them through an opaque type and
// calls hooks for their name, caption, size, default button and controls. The runners install
// these hooks before handing over a template, so no earlier set-up call is needed. Panels take
// another path: they are child windows of a class registered here, with their procedure and
// template in two data slots. Their controls are built either at creation or by a later call.
constexpr int32_t kNullTemplateWidth = 320;
constexpr int32_t kNullTemplateHeight = 120;
// Also the mark by which a panel is told from other windows before its template slot is read.
constexpr const char* kPanelClass = "TrazelPanel";

const UiDlgTemplate* templateOf(const UiDialogTemplate* t) { return reinterpret_cast<const UiDlgTemplate*>(t); }

// Builds every control of the template; a template that is null has none.
int buildControls(UiWindow* parent, const UiDlgTemplate* t)
{
    // The control class must exist before the first control is made.
    dlg_ctl::ensureClass();
    if (!t)
        return 1;
    // Stops at the first control that fails and leaves the earlier ones on the parent, so cleaning
    // up is the caller's job.
    for (int i = 0; i < t->itemCount; ++i) {
        if (!dlg_ctl::makeControl(parent, t->items[i]))
            return 0;
    }
    return 1;
}

// A missing template or name gives an empty string, so the window layer never receives null.
const char* nameOf(const UiDialogTemplate* t) { return templateOf(t) && templateOf(t)->name ? templateOf(t)->name : ""; }

const char* captionOf(const UiDialogTemplate* t)
{
    return templateOf(t) && templateOf(t)->caption ? templateOf(t)->caption : "";
}

void sizeOf(const UiDialogTemplate* t, int32_t* width, int32_t* height)
{
    *width = templateOf(t) ? templateOf(t)->width : kNullTemplateWidth;
    *height = templateOf(t) ? templateOf(t)->height : kNullTemplateHeight;
}

int defaultIdOf(const UiDialogTemplate* t) { return templateOf(t) ? templateOf(t)->defaultId : kIdOk; }

int buildFrom(UiWindow* dialog, const UiDialogTemplate* t) { return buildControls(dialog, templateOf(t)); }

// Slot 0: the panel's procedure; slot 1: its template.
UiResult panelProc(UiWindow* panel, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto proc = reinterpret_cast<UiDlgProc>(Ui_GetWindowData(panel, 0));
    if (proc) {
        UiResult handled = proc(panel, message, wParam, lParam);
        // Once a procedure is set, its answer to kWmInitDialog is final, even 0. For other
        // messages 0 means not handled, and the default procedure takes over.
        if (handled || message == kWmInitDialog)
            return handled;
    }
    return Ui_DefWindowProc(panel, message, wParam, lParam);
}

} // namespace

// Stores the same hooks each time, so repeated calls change nothing.
void Ui_InstallDialogFramework()
{
    UiServices& ui = Ui_Services();
    ui.dialogName = nameOf;
    ui.dialogCaption = captionOf;
    ui.dialogSize = sizeOf;
    ui.dialogDefaultId = defaultIdOf;
    ui.dialogBuild = buildFrom;
    dlg_ctl::ensureClass();
}

UiResult Ui_DialogBoxParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    Ui_InstallDialogFramework();
    return Ui_RunModalDialog(Ui_TemplateHandle(t), owner, proc, initParam);
}

UiResult Ui_QuestionBoxParam(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    Ui_InstallDialogFramework();
    return Ui_RunModalQuestion(Ui_TemplateHandle(t), owner, proc, initParam);
}

UiResult Ui_DialogBox(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc)
{
    return Ui_DialogBoxParam(t, owner, proc, 0);
}

UiWindow* Ui_CreateDialogFrom(const UiDlgTemplate* t, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    Ui_InstallDialogFramework();
    return Ui_CreateDialogWindow(Ui_TemplateHandle(t), owner, proc, initParam);
}

const UiDlgTemplate* Ui_DialogTemplateOf(UiWindow* dialog)
{
    // Dialogs keep their template in the window layer, panels in slot 1; any other window gives
    // null.
    if (Ui_IsDialogWindow(dialog))
        return templateOf(Ui_DialogTemplate(dialog));
    // The string_view makes this a comparison of characters, not of pointers.
    if (Ui_IsWindow(dialog) && Ui_GetClassName(dialog) == std::string_view(kPanelClass))
        return reinterpret_cast<const UiDlgTemplate*>(Ui_GetWindowData(dialog, 1));
    return nullptr;
}

namespace {

// The panel window with its template in slot 1, no controls and no procedure yet.
UiWindow* makePanelWindow(const UiDlgTemplate* t, UiWindow* parent, int id)
{
    Ui_InstallDialogFramework();
    UiClass panelClass {kPanelClass, panelProc, 0, 2, 0xF0F0F0u};
    Ui_RegisterClass(&panelClass);
    UiWindow* panel = Ui_CreateWindow(kPanelClass, t->caption ? t->caption : "", kWsChild, 0, 0, t->width, t->height,
                                      parent, id, nullptr);
    // Only the template's address is stored, so the template must outlive the panel.
    if (panel)
        Ui_SetWindowData(panel, 1, reinterpret_cast<intptr_t>(t));
    return panel;
}

} // namespace

UiWindow* Ui_CreatePanel(const UiDlgTemplate* t, UiWindow* parent, int id, UiDlgProc proc, UiLParam initParam)
{
    if (!t || !parent || !proc)
        return nullptr;
    UiWindow* panel = makePanelWindow(t, parent, id);
    if (!panel)
        return nullptr;
    // A half-built panel is destroyed, so the caller gets either a complete panel or null.
    if (!buildControls(panel, t)) {
        Ui_DestroyWindow(panel);
        return nullptr;
    }
    // Set after the controls are built, so the procedure sees no messages from the construction
    // and finds all its controls at kWmInitDialog.
    Ui_SetWindowData(panel, 0, reinterpret_cast<intptr_t>(proc));
    Ui_SendMessage(panel, kWmInitDialog, 0, initParam);
    // The procedure may destroy the panel while handling kWmInitDialog, so the window is checked
    // before it is returned.
    return Ui_IsWindow(panel) ? panel : nullptr;
}

// Sets the procedure at once but builds no controls and sends no kWmInitDialog. The procedure must
// therefore cope with messages while its controls do not exist.
UiWindow* Ui_CreatePanelDeferred(const UiDlgTemplate* t, UiWindow* parent, int id, UiDlgProc proc)
{
    if (!t || !parent || !proc)
        return nullptr;
    UiWindow* panel = makePanelWindow(t, parent, id);
    if (panel)
        Ui_SetWindowData(panel, 0, reinterpret_cast<intptr_t>(proc));
    return panel;
}

// Meant to run once per panel, since each call makes the full set of controls again. It sends no
// kWmInitDialog; windows of other classes give 0.
int Ui_BuildPanelControls(UiWindow* panel)
{
    if (!Ui_IsWindow(panel) || Ui_GetClassName(panel) != std::string_view(kPanelClass))
        return 0;
    return buildControls(panel, reinterpret_cast<const UiDlgTemplate*>(Ui_GetWindowData(panel, 1)));
}
