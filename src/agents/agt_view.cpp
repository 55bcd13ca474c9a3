// The agents' forms on the window system: their turns, message boxes and file dialogs.
#include "agents/agt_view.h"

#include <string>
#include <vector>

#include "agents/internal/agt_view_build.h"
#include "platform/ui/ui_file.h"
#include "platform/ui/ui_msgbox.h"

namespace {

AgtAnswer windowBox(void*, const std::string& text, const char* caption, AgtButtons buttons)
{
    uint32_t type = kMbOk;
    if (buttons == AgtButtons::OkCancel)
        type = kMbOkCancel | kMbIconQuestion;
    else if (buttons == AgtButtons::YesNo)
        type = kMbYesNo | kMbIconQuestion;
    // The default covers the OK button and any other result; for a yes/no question such a result
    // counts as No.
    switch (Ui_SystemMessageBox(nullptr, text.c_str(), caption, type)) {
    case kIdYes: return AgtAnswer::Yes;
    case kIdNo: return AgtAnswer::No;
    case kIdCancel: return AgtAnswer::Cancel;
    default: return buttons == AgtButtons::YesNo ? AgtAnswer::No : AgtAnswer::Ok;
    }
}

bool windowFile(void*, bool save, const char* filter, std::string* path)
{
    UiFileRequest request;
    // rfind from position 0 tests only the start of the filter. A null filter or any other text
    // means a job file.
    const bool report = filter && std::string(filter).rfind("Report", 0) == 0;
    request.description = report ? "Report File (*.pcb;*.cam)" : "Agent File (*.agt)";
    request.extensions = report ? "pcb;cam" : "agt";
    // Points at the caller's own string, which is therefore changed only after the chooser has
    // returned.
    request.name = path->c_str(); // the report command presets the current choice
    // The agent asks its own question before it replaces a job file.
    request.mode = save ? kUiFileSaveNoAsk : kUiFileOpen;
    request.desktopChooser = true;
    std::vector<std::string> paths;
    // Any result but one chosen file counts as cancelled and leaves *path as it was.
    if (Ui_ChooseDesktopFiles(nullptr, request, std::string(), &paths) != 1 || paths.empty())
        return false;
    *path = paths.front();
    return true;
}

} // namespace

AgtUi Agt_WindowUi()
{
    // The context stays null, since neither function uses it.
    AgtUi ui;
    ui.messageBox = windowBox;
    ui.chooseFile = windowFile;
    return ui;
}

void Agt_RunView(AgtSession& s)
{
    // Each turn shows one form until it closes; its events set shown or ended, and these decide
    // the next turn. Any other value of shown, None included, leads to the main form. A session
    // that already ended in StartAgent shows nothing.
    while (!s.ended) {
        if (s.shown == AgtWindow::Config)
            Agt_RunConfigView(s);
        else if (s.shown == AgtWindow::CheckForm)
            Agt_RunCheckFormView(s);
        else
            Agt_RunMainView(s);
    }
}
