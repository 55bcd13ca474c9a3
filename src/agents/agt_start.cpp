// The agents' start-up.
#include "agents/agt_start.h"

#include <cerrno>
#include <cstring>

#include "agents/agt_check_forms.h"
#include "agents/agt_config.h"
#include "agents/agt_files.h"
#include "agents/agt_main_form.h"
#include "platform/os/os_path.h"

namespace {

// An empty folder stays empty instead of becoming "/", the root, so StartAgent can still test for
// it.
std::string withSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// A first start in the folder takes the settings file shipped beside the program.
void seedSettings(const AgtSession& s)
{
    const std::string path = Agt_SettingsPath(s);
    const std::string shipped = s.programDir + s.profile->iniFile;
    // A settings file already in the folder is kept; the shipped one only fills the gap.
    if (!Path_Exists(path.c_str()) && Path_Exists(shipped.c_str()))
        Path_CopyFile(shipped.c_str(), path.c_str());
}

} // namespace

bool Agt_WriteFlag(AgtSession& s, const char* word)
{
    const std::string path = Agt_FlagPath(s);
    const std::string text = std::string(word) + "\r\n";
    // Cleared so that the message does not name an older error.
    errno = 0;
    if (Os_WriteFileAtomic(path.c_str(), text.data(), text.size()))
        return true;
    Agt_Fail(s, "Cannot write the flag file " + path + ": " + (errno ? std::strerror(errno) : "write failed"));
    return false;
}

void StartAgent(AgtSession& s, AgtKind kind, const std::string& programDir, const std::string& folder, const AgtUi& ui)
{
    // Wipes all state of an earlier run, so programDir and folder must not refer to strings inside
    // s. The profile and ui have to be set before the first step that can fail, because Agt_Fail
    // uses both.
    s = AgtSession{};
    s.profile = &Agt_Profile(kind);
    s.programDir = withSlash(programDir);
    s.folder = withSlash(folder);
    s.ui = ui;
    if (s.folder.empty() || !Path_MakeDirectories(s.folder.c_str())) {
        Agt_Fail(s, "Cannot make the folder " + s.folder + ": " + std::strerror(errno));
        return;
    }
    // Written before anything is loaded, so that a session that ends without Run leaves EXIT and
    // not the RUN of an earlier one.
    if (!Agt_WriteFlag(s, kAgtFlagExit))
        return;
    Agt_LoadConfig(s);
    Agt_LoadMainForm(s);
    if (s.profile->hasChecks)
        Agt_LoadCheckForms(s);
    // Has to run before Agt_ReadSettings, so that a first start reads the shipped settings.
    seedSettings(s);
    Agt_ReadSettings(s);
    if (!s.ended)
        s.shown = AgtWindow::Main;
}
