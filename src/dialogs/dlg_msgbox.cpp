// The system-box wrappers and the entry points of the timed and the script box.
#include "dialogs/dlg_msgbox.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/internal/dlg_box.h"

namespace {

// Maps the program's questions and warnings onto three kinds of box and turns button ids into the
// program's own answer codes. The plain wrappers go through systemBox, without an owner; the
// timed, own and script boxes go to dlg_box, and those that take a workspace are owned by its main
// window. Texts and captions may be null on the system box path, where they become empty strings.
UiWindow* mainOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

int systemBox(const char* text, const char* caption, uint32_t type)
{
    return Ui_SystemMessageBox(nullptr, text ? text : "", caption ? caption : "", type | kMbTaskModal);
}

} // namespace

int Ui_WarningBox(Workspace*, const char* text, const char* caption)
{
    return systemBox(text, caption, kMbIconExclamation | kMbOk);
}

int Ui_AskYesNo(Workspace*, const char* text, const char* caption)
{
    // Whatever is not an explicit Yes counts as No, including a box that returned some other id.
    return systemBox(text, caption, kMbIconQuestion | kMbYesNo) == kIdYes ? kUiYes : kUiNo;
}

int Ui_AskYesNoCancel(Workspace*, const char* text, const char* caption)
{
    int answer = systemBox(text, caption, kMbIconQuestion | kMbYesNoCancel);
    return answer == kIdYes ? kUiYes : answer == kIdNo ? kUiNo : kUiCancel;
}

int Ui_AskOkCancel(Workspace*, const char* text, const char* caption)
{
    // OK is 0 here, so the answer must be compared with kUiOk and not tested as true or false.
    return systemBox(text, caption, kMbOkCancel) == kIdOk ? kUiOk : kUiOkCancelled;
}

int Ui_MessageBoxFlags(Workspace*, const char* text, const char* caption, uint32_t type)
{
    return systemBox(text, caption, type);
}

int Ui_RunTimedBox(UiWindow* owner, const char* text, const char* caption, uint32_t type, int seconds)
{
    // Negative times are raised to 0, so -5 behaves like 0 and dlg_box never sees a negative
    // count.
    return dlg_box::runTimed(owner, text, caption, type, seconds < 0 ? 0 : seconds);
}

int Ui_TimedMessageBox(Workspace* w, const char* text, const char* caption, uint32_t type, int seconds)
{
    return Ui_RunTimedBox(mainOf(w), text, caption, type, seconds);
}

int Ui_TimedWarning(Workspace* w, const char* text, const char* caption, int seconds)
{
    return Ui_RunTimedBox(mainOf(w), text, caption, kMbTaskModal | kMbIconExclamation | kMbOk, seconds);
}

int Ui_Warn(Workspace* w, const char* text, const char* caption)
{
    // A busy command may have nobody at the screen, so the warning must not wait for a click
    // without limit.
    if (w && w->command && w->command->busy)
        return Ui_TimedWarning(w, text, caption, 15);
    return Ui_WarningBox(w, text, caption);
}

int Ui_ShowAgainBox(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* showAgain)
{
    // Without a flag there is nowhere to store the check box. The type is passed on unchanged, so
    // the caller decides on modality.
    if (!showAgain)
        return Ui_SystemMessageBox(owner, text ? text : "", caption ? caption : "", type);
    return dlg_box::runOwn(owner, text, caption, type, showAgain);
}

int Ui_YesNoBox(Workspace* w, const char* text, const char* caption, int* showAgain)
{
    int answer = Ui_ShowAgainBox(mainOf(w), text, caption, kMbTaskModal | kMbIconQuestion | kMbYesNo, showAgain);
    return answer == kIdYes ? kUiYes : kUiNo;
}

int Ui_OkCancelBox(Workspace* w, const char* text, const char* caption, int* showAgain)
{
    int answer = Ui_ShowAgainBox(mainOf(w), text, caption, kMbTaskModal | kMbOkCancel, showAgain);
    return answer == kIdOk ? kUiOk : kUiOkCancelled;
}

int Ui_NoteBox(Workspace* w, const char* text, const char* caption)
{
    // Starts ticked, so a box that leaves the flag untouched counts as "show again" and does not
    // switch the note off.
    int flag = 1;
    Ui_ShowAgainBox(mainOf(w), text, caption, kMbTaskModal | kMbOk, &flag);
    return flag;
}

void Ui_NoteBoxUnlessOff(Workspace* w, const char* key, const char* text, const char* caption)
{
    char value[16] = "";
    Pref_ReadString("Show Messages", key, "YES", value, sizeof value);
    // Written back before the test, so a key that was missing exists even if the box is never
    // confirmed. A stored "NO" is read, written back unchanged and ends there.
    Pref_WriteString("Show Messages", key, value);
    // The comparison is exact, so "yes" in small letters also keeps the box away. The && order
    // matters: the box opens only after the key has passed the test.
    if (std::strcmp(value, "YES") == 0 && !Ui_NoteBox(w, text ? text : "", caption ? caption : ""))
        Pref_WriteString("Show Messages", key, "NO");
}

int Bas_ScriptMessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type, int* escaped)
{
    return dlg_box::runScript(owner, text, caption, type, escaped);
}

int Ui_ScriptMessageBox(Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped)
{
    return Bas_ScriptMessageBox(mainOf(w), text, caption, type, escaped);
}
