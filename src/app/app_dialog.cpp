// STAND-IN for the dialog framework: the shell's minimal dialog templates and their controls.
#include "app/internal/app_dialog.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr const char* kItemClass = "TrazelDlgItem";
constexpr GdiColor kFace = Gdi_Rgb(0xF0, 0xF0, 0xF0);
constexpr GdiColor kFrame = Gdi_Rgb(0x70, 0x70, 0x70);

// Extra slot 0 of a control: its kind; the user-data word holds a check box's state.
AppItemKind kindOf(UiWindow* item) { return static_cast<AppItemKind>(Ui_GetWindowData(item, 0)); }

// Undoes the cast of App_DialogTemplate, so the hooks may only be given templates that were made
// from an AppDialogDesc.
const AppDialogDesc& descOf(const UiDialogTemplate* t) { return *reinterpret_cast<const AppDialogDesc*>(t); }

// Draws an outline only: the null brush keeps Gdi_Rectangle from filling the inside, which would
// cover the face colour. The old pen is selected again before the new one is deleted, since a pen
// must not be deleted while a device context still uses it.
void frame(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kFrame);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, Gdi_GetStockBrush(kGdiNullBrush));
    Gdi_Rectangle(dc, left, top, right, bottom);
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeletePen(pen);
}

void paintItem(UiWindow* item)
{
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(item, &paint);
    if (!dc)
        return;
    UiRect client {};
    Ui_GetClientRect(item, &client);
    GdiRect all {client.left, client.top, client.right, client.bottom};
    GdiBrush* face = Gdi_CreateSolidBrush(kFace);
    Gdi_FillRect(dc, &all, face);
    Gdi_DeleteBrush(face);
    char text[256];
    int length = Ui_GetWindowText(item, text, sizeof text);
    // Keeps the text from painting a background of its own over the face.
    Gdi_SetBkMode(dc, kGdiTransparent);
    AppItemKind kind = kindOf(item);
    int32_t textX = 0;
    if (kind == AppItemKind::Button) {
        frame(dc, 0, 0, client.right, client.bottom);
        // With centred alignment the x given to Gdi_TextOut is the middle of the text, hence half
        // the client width: 40 for a button 80 pixels wide.
        Gdi_SetTextAlign(dc, kGdiTaCenter | kGdiTaTop);
        textX = client.right / 2;
    } else if (kind == AppItemKind::Check) {
        // The box is 13 pixels at most and shrinks to fit a low control: a height of 20 gives a
        // box of 13 and text at x 17, a height of 12 gives a box of 11 and text at x 15.
        int32_t box = client.bottom > 14 ? 13 : client.bottom - 1;
        frame(dc, 0, 0, box, box);
        if (Ui_GetUserData(item))
            Gdi_TextOut(dc, 2, 0, "x", 1);
        textX = box + 4;
    }
    Gdi_TextOut(dc, textX, kind == AppItemKind::Button ? 3 : 0, text, static_cast<size_t>(length));
    Gdi_EndPaint(item, &paint, dc);
}

UiResult itemProc(UiWindow* item, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    switch (message) {
    case kWmPaint:
        paintItem(item);
        return 0;
    case kBmSetCheck:
        // The state lives only in the user-data word, so the control must be invalidated for
        // paintItem to show the new one.
        Ui_SetUserData(item, static_cast<intptr_t>(wParam));
        Ui_InvalidateRect(item, nullptr, true);
        return 0;
    case kBmGetCheck:
        return Ui_GetUserData(item);
    case kWmLButtonUp:
        // A click on any other kind is swallowed, so a check box changes only through kBmSetCheck.
        if (kindOf(item) == AppItemKind::Button) {
            uint32_t id = static_cast<uint32_t>(Ui_GetWindowId(item));
            Ui_SendMessage(Ui_GetParent(item), kWmCommand, static_cast<UiWParam>(Ui_MakeParam(id, kBnClicked)),
                           reinterpret_cast<UiLParam>(item));
        }
        return 0;
    default:
        return Ui_DefWindowProc(item, message, wParam, lParam);
    }
}

// Registered on first use (and again after the window system was shut down); a class that is
// registered already makes the call fail harmlessly.
void ensureItemClass()
{
    UiClass itemClass {kItemClass, itemProc, 0, 1, 0xF0F0F0u};
    Ui_RegisterClass(&itemClass);
}

// Creates the controls in the order of the description and answers 0 at the first one that fails;
// those already made stay children of the dialog.
int buildItems(UiWindow* dialog, const UiDialogTemplate* t)
{
    ensureItemClass();
    const AppDialogDesc& desc = descOf(t);
    for (int i = 0; i < desc.itemCount; ++i) {
        const AppDialogItem& d = desc.items[i];
        uint32_t style = kWsChild | kWsVisible | (d.kind == AppItemKind::Button ? kWsTabStop : 0u);
        UiWindow* item = Ui_CreateWindow(kItemClass, d.text ? d.text : "", style, d.x, d.y, d.width, d.height, dialog,
                                         d.id, nullptr);
        if (!item)
            return 0;
        // The kind can be stored only once the window exists, so itemProc cannot rely on it for
        // messages sent during creation.
        Ui_SetWindowData(item, 0, static_cast<intptr_t>(d.kind));
    }
    return 1;
}

// The entries are matched by position, so their order must follow the members of UiDialogHooks.
const UiDialogHooks kHooks {
    [](const UiDialogTemplate* t) { return descOf(t).name; },
    [](const UiDialogTemplate* t) { return descOf(t).caption; },
    [](const UiDialogTemplate* t, int32_t* width, int32_t* height) {
        *width = descOf(t).width;
        *height = descOf(t).height;
    },
    [](const UiDialogTemplate* t) { return descOf(t).defaultId; },
    buildItems,
};

} // namespace

void App_InstallDialogHooks() { Ui_SetDialogHooks(&kHooks); }

// The description is passed on by address, so it and its item array must stay alive until the
// dialog has ended. The hooks are not put back afterwards.
UiResult App_RunDialog(const AppDialogDesc& desc, UiWindow* owner, UiDlgProc proc, UiLParam initParam)
{
    App_InstallDialogHooks();
    return Ui_RunModalDialog(App_DialogTemplate(desc), owner, proc, initParam);
}

int App_SetItemText(UiWindow* dialog, int id, const char* text)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    // A null text empties the control.
    Ui_SetWindowText(item, text ? text : "");
    Ui_InvalidateRect(item, nullptr, true);
    return 1;
}

int App_SetItemCheck(UiWindow* dialog, int id, int state)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    if (!item)
        return 0;
    // Any state other than 0 is stored as 1, so App_ItemCheck reads back 1 after a call with 5.
    Ui_SendMessage(item, kBmSetCheck, static_cast<UiWParam>(state ? 1 : 0), 0);
    return 1;
}

int App_ItemCheck(UiWindow* dialog, int id)
{
    UiWindow* item = Ui_GetDlgItem(dialog, id);
    // A missing control reads as 0, the same as a clear box.
    return item ? static_cast<int>(Ui_SendMessage(item, kBmGetCheck, 0, 0)) : 0;
}
