// The agents' programs.
#include "main/agent_program.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "agents/agt_start.h"
#include "agents/agt_main_form.h"
#include "agents/agt_run.h"
#include "agents/agt_view.h"
#include "core/pref_settings.h"
#include "desktop/ui_qt_entry.h"
#include "main/desktop_loader.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_window.h"

namespace {

// A headless agent runs the job file this names (its Run, as a batch would click it); without it
// the agent starts and exits.
constexpr const char* kJobEnvironment = "TRAZEL_AGENT_JOB";

// Context handed to both callbacks of AgtUi. It must outlive the session that may call them, so
// runHeadless declares it before the session.
struct HeadlessLog {
    const char* program;
    std::string job; // the file dialog's one answer
};

// Nobody can answer in a headless run, so a yes-or-no question gets No and other boxes get Ok.
AgtAnswer logBox(void* context, const std::string& text, const char*, AgtButtons buttons)
{
    std::fprintf(stderr, "%s: %s\n", static_cast<HeadlessLog*>(context)->program, text.c_str());
    return buttons == AgtButtons::YesNo ? AgtAnswer::No : AgtAnswer::Ok;
}

bool jobFile(void* context, bool save, const char*, std::string* path)
{
    auto* log = static_cast<HeadlessLog*>(context);
    if (save || log->job.empty())
        return false;
    *path = log->job;
    // Cleared so that a second request is refused; runHeadless therefore compares the opened path
    // with job and not with log.job.
    log->job.clear();
    return true;
}

std::string programFolder(const char* argv0)
{
    char self[kPathMax];
    // argv0 serves only when the system cannot name the program's file.
    std::string file = Os_ProgramFile(self, sizeof self) ? self : argv0;
    size_t slash = file.rfind('/');
    // The slash is kept: /opt/agents/rulora gives /opt/agents/, while a bare rulora gives ./
    // instead.
    return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

int runHeadless(AgtKind kind, const std::string& programDir)
{
    const char* job = std::getenv(kJobEnvironment);
    HeadlessLog log{kind == AgtKind::Rulora ? "rulora" : "pricora", job ? job : ""};
    AgtUi ui;
    ui.context = &log;
    ui.messageBox = logBox;
    ui.chooseFile = jobFile;
    AgtSession s;
    StartAgent(s, kind, programDir, Pref_AgentDir(), ui);
    // The session can end while starting, so s.ended is tested before each further command.
    if (!s.ended && job && *job) {
        // Open gets its file from jobFile, which hands over job.
        Agt_CmdOpen(s);
        // A batch must not run the settings' job in place of one it could not read.
        if (!s.ended && s.agentFilePath != job) {
            std::fprintf(stderr, "%s: cannot open the job file %s\n", log.program, job);
            return 1;
        }
        if (!s.ended)
            Agt_CmdRun(s);
    }
    // Ends a session that the start or the job has left open.
    if (!s.ended)
        Agt_CmdExit(s);
    return s.exitCode;
}

int runDesktop(AgtKind kind, const std::string& programDir, const UiQtEntry* desktop, int* argc, char** argv)
{
    desktop->install(argc, argv);
    desktop->installMenus();
    AgtSession s;
    StartAgent(s, kind, programDir, Pref_AgentDir(), Agt_WindowUi());
    Agt_RunView(s);
    desktop->uninstall();
    return s.exitCode;
}

} // namespace

int Main_RunAgent(AgtKind kind, int argc, char** argv)
{
    std::fenv_t saved;
    // Saves the floating-point environment and masks its exceptions, so a bad result becomes an
    // infinity or NaN instead of a trap; fesetenv puts the environment back at the end.
    std::feholdexcept(&saved);
    Pref_InitStartup(argc > 0 ? argv[0] : "");
    const std::string programDir = programFolder(argc > 0 ? argv[0] : "");
    int code = 0;
    if (Ui_ChooseBackend(argc, argv) == UiBackendChoice::Desktop) {
        std::string why;
        const UiQtEntry* desktop = Main_DesktopBackend(&why);
        if (!desktop) {
            std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "agent", why.c_str());
            // Sets the code and falls through, so that Gdi_Shutdown and fesetenv still run.
            code = 1;
        } else {
            code = runDesktop(kind, programDir, desktop, &argc, argv);
        }
    } else {
        // Set before the agent starts, as its windows are never looked at.
        Ui_SetUnseen(true);
        Gdi_SetUnseen(true);
        code = runHeadless(kind, programDir);
        Ui_Shutdown();
    }
    Gdi_Shutdown();
    std::fesetenv(&saved);
    return code;
}
