// The Gerber export's questions, warnings, report flags and command log.
#include "gerber/gbr_export_checks.h"

#include <cstdio>
#include <ctime>

#include "apertures/aplist_dialog.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "gerber/gbr_export_names.h"
#include "gerber/internal/gbr_workspace.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kExportModule = 386;
constexpr int kOverwriteModule = 390;
constexpr const char* kShowMessages = "Show Messages";
constexpr const char* kCommandLog = "EXPORTGB.ERR";
constexpr int kReplaceInputText = 28, kReplaceInputCaption = 29, kInputKept = 30;

enum : int { kText = 1000, kAll = 1001, kThis = 1002, kStop = 1003, kOk = 1998 };
const UiDlgItem kItems[] = {
    {kText, UiCtlKind::Text, "", 8, 8, 420, 54},
    {kAll, UiCtlKind::Radio, "Overwrite all existing export files", 16, 70, 400, 20, kUiDlgGroup | kUiDlgTabStop},
    {kThis, UiCtlKind::Radio, "Overwrite this file (ask for each file)", 16, 94, 400, 20},
    {kStop, UiCtlKind::Radio, "Cancel Operation", 16, 118, 400, 20},
    {kOk, UiCtlKind::Button, "OK", 180, 150, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"FILE_OVERWRITE_DLG", "Treatment of existing files on Export", 436, 182, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of Gbr_AskOverwrite, and the dialog holds only a pointer to it, so it must
// outlast the dialog. The path is borrowed, not copied.
struct OverwriteState {
    const char* path;
    int answer = kGbrOverwriteAll;
};

// Gets the OverwriteState through lParam at kWmInitDialog and keeps it as the window's user data,
// since later messages carry no pointer to it. The answer goes back through that struct; the value
// given to Ui_EndDialog only tells that the dialog ended by a button.
UiResult overwriteProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* st = reinterpret_cast<OverwriteState*>(lParam);
        Ui_SetUserData(d, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(d);
        char text[kMsgBufferSize];
        const char* format = Msg_GetText(kOverwriteModule, 1);
        // With no catalogue text, or when formatting fails, the bare path is shown, so the user
        // still sees which file is meant.
        if (!format || Str_FormatChecked(text, sizeof text, format, st->path) < 0)
            Str_CopyN(text, st->path, sizeof text);
        Ui_SetDlgItemText(d, kText, text);
        Ui_CheckDlgButton(d, kAll, 1);
        return 1;
    }
    auto* st = reinterpret_cast<OverwriteState*>(Ui_GetUserData(d));
    // Messages that arrive before kWmInitDialog find no state yet and must not reach the code
    // below.
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdCancel) {
        st->answer = Ui_IsDlgButtonChecked(d, kThis) ? kGbrOverwriteThis
                     : Ui_IsDlgButtonChecked(d, kStop) || id == kIdCancel ? kGbrOverwriteCancel
                                                                          : kGbrOverwriteAll;
        Ui_EndDialog(d, 1);
    }
    return 1;
}

// Formats a catalogue message. A missing message or failed formatting gives an empty string, so
// callers can join the result without a check. The arguments must match the placeholders of the
// catalogue text.
template <class... Args>
std::string catalogueText(int module, int number, Args... args)
{
    const char* format = Msg_GetText(module, number);
    char text[kMsgBufferSize];
    if (!format || Str_FormatChecked(text, sizeof text, format, args...) < 0)
        return {};
    return text;
}

// The callback Gbr_WriteCommandLog hands to Os_ReplaceFileStream; context must point to a
// std::string. A short write answers false.
bool writeText(FILE* f, void* context)
{
    const std::string* text = static_cast<const std::string*>(context);
    return std::fwrite(text->data(), 1, text->size(), f) == text->size();
}

} // namespace

// Turns the yes/no answer round into the export's convention: 0 to go on, 1 to stop.
int Gbr_CheckUndefinedDcodes(Workspace* w, const char* caption)
{
    return ApFile_ConfirmUndefinedDcodes(w, caption) ? 0 : 1;
}

int Gbr_AskOverwrite(Workspace* w, const char* path)
{
    OverwriteState st{path ? path : ""};
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    // Any result but 1 means that overwriteProc did not end the dialog, so st.answer would still
    // hold its initial kGbrOverwriteAll; it counts as cancel instead.
    if (Ui_QuestionBoxParam(&kTemplate, owner, overwriteProc, reinterpret_cast<UiLParam>(&st)) != 1)
        return kGbrOverwriteCancel;
    return st.answer;
}

const UiDlgTemplate* Gbr_OverwriteTemplate() { return &kTemplate; }

void Gbr_ShowCannotOpen(Workspace* w, const char* path)
{
    const std::string text = std::string(Msg_GetText(kExportModule, 2)) + "\n" + (path ? path : "");
    Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kExportModule, 3), kMbOk | kMbIconExclamation);
}

int Gbr_AskReplaceInput(Workspace* w, const char* path)
{
    const std::string text = catalogueText(kExportModule, kReplaceInputText, path ? path : "");
    const int answer = Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kExportModule, kReplaceInputCaption),
                                          kMbYesNoCancel | kMbIconExclamation | kMbDefButton2);
    // Every answer other than Yes or Cancel becomes No, which makes Gbr_CheckExportFile keep the
    // input file and skip this export.
    return answer == kIdYes || answer == kIdCancel ? answer : kIdNo;
}

// Decides for one file whether to write, skip or stop. overwriteAll must not be null; the caller
// keeps it across the files of one export, so that "all" answered once silences the later
// questions.
int Gbr_CheckExportFile(Workspace* w, const char* path, bool* overwriteAll)
{
    // Tested first and regardless of *overwriteAll: a file the design was read from is asked about
    // even after "all", and a Yes here leaves *overwriteAll as it was.
    if (Gbr_IsInputFile(w, path)) {
        const int answer = Gbr_AskReplaceInput(w, path);
        if (answer == kIdCancel)
            return kGbrCheckStop;
        if (answer != kIdYes) {
            Msg_ReportMessage(kSevWarning, kExportModule, kInputKept, path);
            return kGbrCheckSkip;
        }
    } else if (Path_Exists(path) && !*overwriteAll) {
        const int answer = Gbr_AskOverwrite(w, path);
        if (answer == kGbrOverwriteCancel)
            return kGbrCheckStop;
        *overwriteAll = answer == kGbrOverwriteAll;
    }
    if (!Path_CanCreate(path)) {
        Gbr_ShowCannotOpen(w, path);
        return kGbrCheckStop;
    }
    return kGbrCheckWrite;
}

// Answers 1 when the box was shown, 0 when the user had turned it off. Only "No", in any letter
// case, suppresses it; a missing key reads as "Yes".
int Gbr_ShowMessagesWarning(Workspace* w, const char* key, const char* text, const char* caption)
{
    char value[16] = "";
    Pref_ReadString(kShowMessages, key, "Yes", value, static_cast<int>(sizeof value));
    if (Str_CompareNoCase(value, "No") == 0)
        return 0;
    int showAgain = 1;
    Ui_ShowAgainBox(w && w->window ? w->window->mainWindow : nullptr, text, caption, kMbOk | kMbIconInformation,
                    &showAgain);
    Pref_WriteString(kShowMessages, key, showAgain ? "Yes" : "No");
    return 1;
}

void Gbr_AddReportFlags(Workspace* w, int32_t flags)
{
    // Flags add up over several files until Gbr_ClearReportFlags, so one report can cover a whole
    // export.
    if (GbrWorkspace* g = Gbr_WorkspaceOf(w))
        g->exportReportFlags |= flags;
}

int32_t Gbr_ReportFlags(const Workspace* w) { return Gbr_RecordIfMade(w) ? Gbr_RecordIfMade(w)->exportReportFlags : 0; }

void Gbr_ClearReportFlags(Workspace* w)
{
    if (Gbr_RecordIfMade(w))
        Gbr_RecordIfMade(w)->exportReportFlags = 0;
}

// Builds one block per flag: the lead and a first line, a second line, then a rule of dashes.
// ruleLength must not be negative and applies to the first block only; the panel block's rule is
// always 57 long. With both flags and ruleLength 56, the rules are 56 and 57 dashes.
std::string Gbr_ReportText(int32_t flags, const char* lead, int ruleLength)
{
    std::string text;
    if (flags & kGbrReportRs274dArea)
        text += std::string(lead) + catalogueText(kExportModule, 11) + "\n" + catalogueText(kExportModule, 12) + "\n" +
                std::string(ruleLength, '-') + "\n";
    if (flags & kGbrReportRs274dPanelArea)
        text += std::string(lead) + catalogueText(kExportModule, 23) + "\n" + catalogueText(kExportModule, 24) + "\n" +
                std::string(57, '-') + "\n";
    return text;
}

std::string Gbr_CommandLogPath()
{
    char path[kPathMax];
    const char* base = Pref_BaseDir();
    Path_Join(base ? base : "", kCommandLog, path, sizeof path);
    return path;
}

// Answers 1 only when a log was written; 0 covers both nothing to report and a failed write, which
// is reported as a warning.
int Gbr_WriteCommandLog(Workspace* w)
{
    const int32_t flags = Gbr_ReportFlags(w);
    if (!flags)
        return 0;
    // Cleared before the write, with the value kept in flags, so a failed write does not carry
    // these flags into the next export's log.
    Gbr_ClearReportFlags(w);
    const std::tm now = Clock_LocalTime();
    char date[32] = "";
    // %e pads the day with a space, as in "Mon Mar  3 09:05:07 2025": 24 characters in the C
    // locale, within the 32 of the buffer.
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &now);
    std::string text = std::string(date) + "\n" + Gbr_ReportText(flags, "", 56);
    const std::string path = Gbr_CommandLogPath();
    if (!Os_ReplaceFileStream(path.c_str(), writeText, &text)) {
        Msg_ReportMessage(kSevWarning, kExportModule, 25, path.c_str());
        return 0;
    }
    App_EditTextFile(path.c_str()); // not started when headless
    return 1;
}

std::string Gbr_FolderShown(const std::string& path)
{
    char folder[kPathMax] = "";
    Path_GetDirectory(path.c_str(), folder, sizeof folder);
    std::string shown = folder;
    // Drops one trailing slash, so "/out/gerber/" is shown as "/out/gerber"; the size test keeps
    // the root "/" from becoming empty.
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return shown;
}
