#pragma once
// STAND-IN for the dialog framework, which comes with the dialog templates of every subsystem:
// a minimal template description for the shell's own informational dialogs (banner, About, Info
// Status) and the hooks that hand it to the window layer. Controls are child windows of the class
// "TrazelDlgItem": a text, a push button (clicking sends kWmCommand with its id and kBnClicked to
// the dialog), a check box that only shows its state (kBmSetCheck, kBmGetCheck) or a picture
// place. Each paints its text with the graphics layer; the dialog procedures do the rest.
#include <cstdint>

#include "platform/ui/ui_dialog.h"

enum class AppItemKind : uint8_t { Text, Button, Check, Picture };

// Positions and sizes in pixels of the dialog's client area.
struct AppDialogItem {
    int id;
    AppItemKind kind;
    const char* text;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct AppDialogDesc {
    const char* name;    // the template name the responder matches answers against
    const char* caption; // "" when the dialog procedure sets it
    int32_t width;       // client size
    int32_t height;
    int defaultId;       // the default push button
    const AppDialogItem* items;
    int itemCount;
};

// Installs the hooks that read these descriptions (App_RunDialog does it itself).
void App_InstallDialogHooks();
// The description as the window layer's opaque template.
inline const UiDialogTemplate* App_DialogTemplate(const AppDialogDesc& desc)
{
    return reinterpret_cast<const UiDialogTemplate*>(&desc);
}

// Runs a dialog of the description modally (Ui_RunModalDialog) with the shell's hooks in force.
UiResult App_RunDialog(const AppDialogDesc& desc, UiWindow* owner, UiDlgProc proc, UiLParam initParam);

// A control's text (the control is repainted); 0 when the dialog has no such control.
int App_SetItemText(UiWindow* dialog, int id, const char* text);
// A check box's state: 1 ticked, 0 clear.
int App_SetItemCheck(UiWindow* dialog, int id, int state);
int App_ItemCheck(UiWindow* dialog, int id);
