#include "core/pref_settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

// A write a hold keeps for its end. Put over the file's text as it is then, not over the copy read
// at the start, so that keys another program changed meanwhile are kept.
struct HeldWrite {
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
};

// The settings file as the open holds see it.
struct HeldSettings {
    int holds = 0;
    bool loaded = false;
    std::string path; // the file the copy was read from
    IniDoc doc;
    std::vector<HeldWrite> writes;
};

// Process-wide: the settings file is the process's, as its path is; the copy lives only while an
// operation or the start-up holds it.
HeldSettings g_held;
// Process-wide: counts of the settings file's reads and writes, for the tests that show a loop
// does not reach the file.
PrefFileCounts g_counts;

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

bool readSettingsFile(const char* path, std::string& content)
{
    ++g_counts.reads;
    content.clear();
    return Os_ReadFile(path, content);
}

bool writeSettingsFile(const char* path, const std::string& text)
{
    // The base folder may not exist yet on a first start.
    char folder[kPathMax];
    Path_GetDirectory(path, folder, sizeof folder);
    if (folder[0])
        Path_MakeDirectories(folder);
    ++g_counts.writes;
    return Os_WriteFileAtomic(path, text.data(), text.size());
}

// The held copy of the current settings file, read now when it was not yet.
IniDoc& heldDoc()
{
    if (g_held.loaded && g_held.path != g_paths.settings)
        Pref_Sync();
    if (!g_held.loaded) {
        std::string content;
        readSettingsFile(g_paths.settings, content);
        Ini_Parse(content, &g_held.doc);
        g_held.path = g_paths.settings;
        g_held.loaded = true;
    }
    return g_held.doc;
}

const char* orNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

} // namespace

void Pref_InitStartup(const char* programFile)
{
    Pref_Sync();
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

void Pref_ResetStartup()
{
    Pref_Sync();
    g_held.holds = 0;
    g_paths = StartupPaths{};
}

const char* Pref_ProgramDir() { return g_paths.programDir; }
const char* Pref_StartDir() { return g_paths.startDir; }
const char* Pref_BaseDir() { return g_paths.baseDir; }
std::string Pref_AgentDir() { return g_paths.baseDir[0] ? std::string(g_paths.baseDir) + "agents/" : std::string(); }
const char* Pref_DefaultDesign() { return g_paths.defaultDesign; }
const char* Pref_HelpFile() { return g_paths.helpFile; }
const char* Pref_ReadMe() { return g_paths.readMe; }
int Pref_UsesHtmlHelp() { return g_paths.usesHtmlHelp; }
int Pref_HelpIsWin32File() { return g_paths.helpIsWin32; }

const char* Pref_GetPath() { return g_paths.settings; }

int Pref_ReadString(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
    if (!g_paths.settings[0])
        return 0;
    if (g_held.holds > 0)
        return Ini_ReadDoc(heldDoc(), section, key, defaultValue, buffer, size);
    ++g_counts.reads;
    return Ini_ReadString(g_paths.settings, section, key, defaultValue, buffer, size);
}

int Pref_WriteString(const char* section, const char* key, const char* value)
{
    if (!g_paths.settings[0])
        return 0;
    if (g_held.holds > 0) {
        int changed = Ini_ChangeDoc(&heldDoc(), section, key, value);
        if (changed > 0)
            g_held.writes.push_back(HeldWrite {section, key ? std::optional<std::string>(key) : std::nullopt,
                                               value ? std::optional<std::string>(value) : std::nullopt});
        return changed >= 0 ? 1 : 0;
    }
    std::string content;
    readSettingsFile(g_paths.settings, content);
    IniDoc doc;
    Ini_Parse(content, &doc);
    int changed = Ini_ChangeDoc(&doc, section, key, value);
    if (changed <= 0)
        return changed == 0 ? 1 : 0;
    return writeSettingsFile(g_paths.settings, Ini_Join(doc)) ? 1 : 0;
}

bool Pref_ReadText(std::string& text)
{
    if (!g_paths.settings[0])
        return false;
    if (g_held.holds > 0) {
        text = Ini_Join(heldDoc());
        return true;
    }
    return readSettingsFile(g_paths.settings, text);
}

void Pref_Hold() { ++g_held.holds; }

void Pref_Release()
{
    if (g_held.holds > 0 && --g_held.holds == 0)
        Pref_Sync();
}

int Pref_Sync()
{
    std::vector<HeldWrite> writes;
    writes.swap(g_held.writes);
    g_held.loaded = false;
    g_held.doc = IniDoc {};
    if (writes.empty())
        return 1;
    const char* path = g_held.path.c_str();
    std::string content;
    readSettingsFile(path, content);
    IniDoc doc;
    Ini_Parse(content, &doc);
    for (const HeldWrite& w : writes)
        Ini_ChangeDoc(&doc, w.section.c_str(), orNull(w.key), orNull(w.value));
    std::string updated = Ini_Join(doc);
    if (updated == content)
        return 1; // the writes, taken together, changed nothing
    return writeSettingsFile(path, updated) ? 1 : 0;
}

PrefFileCounts Pref_FileCounts() { return g_counts; }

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
