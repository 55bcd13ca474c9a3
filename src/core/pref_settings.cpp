#include "core/pref_settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/os_ini.h"
#include "platform/os/os_path.h"

namespace {

struct StartupPaths {
    char programDir[kPathMax];
    char startDir[kPathMax];
    char baseDir[kPathMax];
    char settings[kPathMax];
    char defaultDesign[kPathMax];
    char helpFile[kPathMax];
    char readMe[kPathMax];
    int usesHtmlHelp;
    int helpIsWin32;
};

// Process-wide: the program's folders, found once at start-up.
StartupPaths g_paths = {};

// The longest value of the environment variable taken as the base folder; a longer value is cut.
constexpr size_t kBaseEnvMax = 258;

void setFolder(char* out, const char* folder)
{
    std::snprintf(out, kPathMax, "%s", folder ? folder : "");
    if (out[0])
        Path_AddSlash(out, kPathMax);
}

void baseFolder(char* out)
{
    if (const char* env = std::getenv(kPrefEnvironment); env && *env) {
        char cut[kBaseEnvMax + 1];
        std::snprintf(cut, sizeof cut, "%s", env);
        return setFolder(out, cut);
    }
    char folder[kPathMax];
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
        std::snprintf(folder, sizeof folder, "%s/trazel", xdg);
    else if (home && *home)
        std::snprintf(folder, sizeof folder, "%s/.config/trazel", home);
    else
        std::snprintf(folder, sizeof folder, "%s", g_paths.startDir);
    setFolder(out, folder);
}

// The first of the base, start and program folders that holds the file; empty when none does.
bool findInStartFolders(const char* name, char* out)
{
    const char* folders[] = {g_paths.baseDir, g_paths.startDir, g_paths.programDir};
    for (const char* folder : folders) {
        if (!folder[0])
            continue;
        Path_Join(folder, name, out, kPathMax);
        if (Path_Exists(out))
            return true;
    }
    out[0] = '\0';
    return false;
}

void findDefaultDesign()
{
    if (findInStartFolders(kPrefDefaultDesign, g_paths.defaultDesign))
        return;
    char legacy[kPathMax];
    if (findInStartFolders("trazel.pcb", legacy)) {
        // An old default file is copied to the current name in its own folder and used from there.
        char folder[kPathMax];
        Path_GetDirectory(legacy, folder, sizeof folder);
        Path_Join(folder, kPrefDefaultDesign, g_paths.defaultDesign, kPathMax);
        if (Path_CopyFile(legacy, g_paths.defaultDesign))
            return;
    }
    Path_Join(g_paths.baseDir, kPrefDefaultDesign, g_paths.defaultDesign, kPathMax);
}

} // namespace

void Path_InitStartup(const char* programFile)
{
    g_paths = StartupPaths{};
    Path_GetDirectory(programFile, g_paths.programDir, kPathMax);
    if (!g_paths.programDir[0]) {
        char here[kPathMax];
        Path_GetCurrentDir(here, sizeof here);
        setFolder(g_paths.programDir, here);
    }
    char here[kPathMax];
    Path_GetCurrentDir(here, sizeof here);
    setFolder(g_paths.startDir, here);
    baseFolder(g_paths.baseDir);

    // Settings file: the program file's name with the extension ".ini".
    char name[kPathMax];
    Path_GetFileName(programFile, name, sizeof name);
    Path_StripExtension(name);
    if (!name[0])
        std::snprintf(name, sizeof name, "trazel32");
    Path_AddExtension(name, "ini", sizeof name);
    if (!findInStartFolders(name, g_paths.settings))
        Path_Join(g_paths.baseDir, name, g_paths.settings, kPathMax);

    findDefaultDesign();

    g_paths.usesHtmlHelp = 1;
    Path_Join(g_paths.programDir, "help/index.html", g_paths.helpFile, kPathMax);
    Path_Join(g_paths.programDir, "read.me", g_paths.readMe, kPathMax);
}

void Path_ResetStartup() { g_paths = StartupPaths{}; }

const char* Path_ProgramDir() { return g_paths.programDir; }
const char* Path_StartDir() { return g_paths.startDir; }
const char* Path_BaseDir() { return g_paths.baseDir; }
const char* Path_DefaultDesign() { return g_paths.defaultDesign; }
const char* Path_HelpFile() { return g_paths.helpFile; }
const char* Path_ReadMe() { return g_paths.readMe; }
int Path_UsesHtmlHelp() { return g_paths.usesHtmlHelp; }
int Path_HelpIsWin32File() { return g_paths.helpIsWin32; }

const char* Pref_GetPath() { return g_paths.settings; }

int Pref_ReadString(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
    if (!g_paths.settings[0])
        return 0;
    return Ini_ReadString(g_paths.settings, section, key, defaultValue, buffer, size);
}

int Pref_WriteString(const char* section, const char* key, const char* value)
{
    if (!g_paths.settings[0])
        return 0;
    // The base folder may not exist yet on a first start.
    char folder[kPathMax];
    Path_GetDirectory(g_paths.settings, folder, sizeof folder);
    if (folder[0])
        Path_MakeDirectories(folder);
    return Ini_WriteString(g_paths.settings, section, key, value);
}

int Pref_ReadInt(const char* section, const char* key, int defaultValue)
{
    char text[64];
    if (Pref_ReadString(section, key, "", text, sizeof text) == 0)
        return defaultValue;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}
