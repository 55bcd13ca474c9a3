// The start-up banner and the About box.
#include "shell/app_about.h"

#include "shell/app_services.h"
#include "shell/app_version.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "shell/internal/app_dialog.h"
#include "shell/internal/app_info_dialogs.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_window.h"

namespace {

// Message number of the status prompt; About_Command asks for its text 1.
constexpr int kMsgAbout = 300;

constexpr int kBannerOk = 1004;
constexpr uintptr_t kBannerTimer = 1;
constexpr int kAboutText = 1000;

// The banner: the logo across the dialog, OK at the bottom right.
constexpr int32_t kBannerWidth = 420;
constexpr int32_t kBannerHeight = 220;
// With these offsets the button starts at 420 - 84 = 336 and 220 - 34 = 186, which leaves 12 units
// free to its right (336 + 72 = 408) and 10 below it (186 + 24 = 210).
const AppDialogItem kBannerItems[] = {
    {kBannerOk, AppItemKind::Button, "OK", kBannerWidth - 84, kBannerHeight - 34, 72, 24},
};
const AppDialogDesc kBanner {"BannerDlg", kAppProductName, kBannerWidth, kBannerHeight, kBannerOk, kBannerItems, 1};

// The text item is empty here because it includes the version, which is only known at run time;
// About_DialogProc fills it through its id.
const AppDialogItem kAboutItems[] = {
    {kAboutText, AppItemKind::Text, "", 64, 24, 300, 18},
    {kIdOk, AppItemKind::Button, "OK", 150, 64, 72, 24},
};
const AppDialogDesc kAbout {"ABOUT_DLG", "", 380, 100, kIdOk, kAboutItems, 2};

// The logo "LOGOBMP" across the whole client area (a desktop may give the dialog more room than
// asked): the product's name large on a dark field, the version line below it.
void paintLogo(UiWindow* dialog)
{
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(dialog, &paint);
    if (!dc)
        return;
    UiRect client {};
    Ui_GetClientRect(dialog, &client);
    GdiRect field {client.left, client.top, client.right, client.bottom};
    GdiBrush* brush = Gdi_CreateSolidBrush(Gdi_Rgb(0x10, 0x28, 0x48));
    Gdi_FillRect(dc, &field, brush);
    // The brush is needed for this one fill only and is never selected into the context, so it can
    // be deleted at once.
    Gdi_DeleteBrush(brush);
    Gdi_SetBkMode(dc, kGdiTransparent);
    // With centre alignment the x given to Gdi_TextOut is the middle of the text, so both lines
    // below pass 420 / 2 = 210.
    Gdi_SetTextAlign(dc, kGdiTaCenter | kGdiTaTop);
    GdiLogFont big {-56, kGdiWeightBold, false, ""};
    GdiFont* font = Gdi_CreateFont(&big);
    // The previous font is kept because it has to be selected back before the new one may be
    // deleted. If no font could be created, the name is drawn in the font the context already has.
    GdiFont* old = font ? Gdi_SelectFont(dc, font) : nullptr;
    Gdi_SetTextColor(dc, Gdi_Rgb(0xF0, 0xC0, 0x40));
    Gdi_TextOut(dc, kBannerWidth / 2, 40, kAppProductName, static_cast<size_t>(Str_Length(kAppProductName)));
    if (font) {
        Gdi_SelectFont(dc, old);
        Gdi_DeleteFont(font);
    }
    char line[96];
    Str_Format(line, sizeof line, "The %s Family version %s", kAppProductName, App_VersionText());
    Gdi_SetTextColor(dc, Gdi_Rgb(0xFF, 0xFF, 0xFF));
    Gdi_TextOut(dc, kBannerWidth / 2, 120, line, static_cast<size_t>(Str_Length(line)));
    Gdi_EndPaint(dialog, &paint, dc);
}

// Shared end of the timer and the OK button. The user data holds the running timer's id, 0 when
// there is none.
void closeBanner(UiWindow* dialog)
{
    auto timer = static_cast<uintptr_t>(Ui_GetUserData(dialog));
    if (timer)
        Ui_KillTimer(dialog, timer);
    // Clearing the id makes Banner_DialogProc ignore a timer message that was already waiting when
    // the banner closed.
    Ui_SetUserData(dialog, 0);
    // The owner is looked up before Ui_EndDialog, while the dialog is certain to exist, and gets
    // the focus afterwards.
    UiWindow* mainWindow = Ui_GetParent(dialog); // Banner_Show makes the main window its owner
    Ui_EndDialog(dialog, 1);
    if (mainWindow)
        Ui_SetFocus(mainWindow);
}

} // namespace

UiResult Banner_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    switch (message) {
    case kWmInitDialog:
        // The id Ui_SetTimer returns is stored, not kBannerTimer itself, since that is what later
        // timer messages are compared with; the period is 3 * 1000 = 3000 milliseconds.
        Ui_SetUserData(dialog, static_cast<intptr_t>(Ui_SetTimer(dialog, kBannerTimer, kBannerSeconds * 1000, nullptr)));
        // It closes by itself: an unattended run pressing its OK is the start as meant.
        Ui_SetDialogDefaultExpected(dialog, true);
        return 0;
    case kWmPaint:
        paintLogo(dialog);
        return 1;
    case kWmTimer:
        // The second test matters once the banner is closing: the stored id is then 0, and a
        // message carrying 0 would otherwise count as a match.
        if (wParam != static_cast<UiWParam>(Ui_GetUserData(dialog)) || wParam == 0)
            return 1;
        closeBanner(dialog);
        return 1;
    case kWmCommand: {
        uint32_t id = Ui_ParamLow(wParam);
        // Two ids close the banner: its own button's 1004, and the standard kIdOk, which no item
        // of this template carries.
        if (id == kBannerOk || id == static_cast<uint32_t>(kIdOk))
            closeBanner(dialog);
        return 1;
    }
    default:
        return 0;
    }
}

// Sets the caption and version line when the box opens, since the template leaves both empty, and
// ends the dialog on OK. Other messages return 0, which leaves them to the default handling.
UiResult About_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        char text[96];
        Str_Format(text, sizeof text, "About The %s Family", kAppProductName);
        Ui_SetWindowText(dialog, text);
        Str_Format(text, sizeof text, "The %s Family version %s", kAppProductName, App_VersionText());
        App_SetItemText(dialog, kAboutText, text);
        return 0;
    }
    if (message == kWmCommand && Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdOk)) {
        // The workspace is found from the window because the procedure is not passed one; it may
        // be null, and the box still closes.
        Workspace* w = App_WorkspaceOfWindow(dialog);
        if (w)
            w->command->done = 1;
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

const UiDialogTemplate* Banner_Template() { return App_DialogTemplate(kBanner); }

const UiDialogTemplate* About_Template() { return App_DialogTemplate(kAbout); }

void Banner_Show(UiWindow* mainWindow, void*)
{
    App_RunDialog(kBanner, mainWindow, Banner_DialogProc, 0);
}

// Hiding the cursor and showing it again form a pair around the modal box, so an early return
// added between them would leave the cursor hidden. The done flag is set here as well as in the OK
// handler, so the command ends however the box was closed.
void About_Command(Workspace* w)
{
    AppShellServices& services = App_ShellServices();
    services.hideCursor(w);
    App_ShowStatusText(w, Msg_GetText(kMsgAbout, 1));
    App_RunDialog(kAbout, w ? w->window->mainWindow : nullptr, About_DialogProc, 0);
    if (w)
        w->command->done = 1;
    services.showCursorAtViewCentre(w);
}
