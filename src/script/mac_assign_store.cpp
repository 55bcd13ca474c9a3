// Assignments in the settings file and in the older "assign.mac", and running a function key.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "script/internal/mac_assign_lists.h"
#include "script/mac_assign.h"
#include "script/mac_play.h"
#include "script/mac_record.h"

namespace {

// Moves assignments between the live lists and their two stored forms, and runs the one behind a
// function key. At start-up a readable older file is imported, deleted and written out to the
// settings; otherwise the settings are read directly. Both roads complete bare file names with the
// program folder and drop macros whose file does not exist. Menu macros pass through the edit list
// and go live through Mac_RebuildMacroMenus, while keys are set in the live list at once.
constexpr int kMsgMacroPlay = 457;

constexpr const char* kFKeySection = "MacroFKeys";
constexpr const char* kMenuSection = "MacroMenus";
constexpr const char* kAssignFile = "assign.mac";
constexpr const char* kMenuCommandPrefix = "IDM_(";

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    return Str_CompareNNoCase(text.c_str(), prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

std::string readSetting(const char* section, const char* key)
{
    char value[kFKeyPathMax + 1] = "";
    Pref_ReadString(section, key, "", value, sizeof value);
    return value;
}

// "IDM_(412),File|Open": the command id and the name up to the next comma.
void loadMenuCommand(int key, const std::string& value)
{
    size_t comma = value.find(',');
    std::string first = value.substr(0, comma);
    int id = 0;
    // The caller has matched the prefix, and it holds no comma, so the skip stays inside `first`.
    // For "IDM_(412)" the scan reads 412 and stops at ')'; without digits the id stays 0, which
    // Mac_SaveAssignments does not write.
    std::sscanf(first.c_str() + std::strlen(kMenuCommandPrefix), "%d", &id);
    std::string name;
    if (comma != std::string::npos) {
        // Text after a second comma is dropped: "IDM_(5),a,b" gives the name "a".
        size_t next = value.find(',', comma + 1);
        name = value.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    }
    FKey_Set(kFKeyLive, key, kFKeyMenuCommand, "", id, name.c_str());
}

void loadFunctionKeys()
{
    FKey_Clear();
    for (int key = 0; key < kFKeyCount; ++key) {
        std::string value = trim(readSetting(kFKeySection, FKey_KeyName(key)));
        if (value.empty())
            continue;
        if (startsWithNoCase(value, kMenuCommandPrefix)) {
            loadMenuCommand(key, value);
            continue;
        }
        std::string path = mac_assign::CompleteWith(value, Pref_ProgramDir());
        // A key whose macro file is missing gets no entry, so the next Mac_SaveAssignments also
        // leaves it out of the settings.
        if (Path_Exists(path.c_str()))
            FKey_Set(kFKeyLive, key, kFKeyMacro, path.c_str(), 0, "");
    }
}

bool loadMenuMacros()
{
    std::string text;
    if (!Pref_ReadText(text))
        return false;
    mac_assign::EditMenus().clear();
    // The menu texts are themselves the setting names, so they must be listed from the raw text
    // before their values can be read. File order becomes menu order.
    for (const std::string& key : Mac_SectionKeys(text, kMenuSection)) {
        std::string value = readSetting(kMenuSection, key.c_str());
        if (value.empty())
            continue;
        std::string path = mac_assign::CompleteWith(value, Pref_ProgramDir());
        if (Path_Exists(path.c_str()))
            Mac_AddMenuMacroEdit(key.c_str(), path.c_str());
    }
    // With no usable entry the caller skips the rebuild, and the live menu list stays as it was.
    return !mac_assign::EditMenus().empty();
}

// The "*menu" part: pairs of a text line and a path line, until an empty text line.
void importMenuLines(std::istringstream& in)
{
    std::string skipped;
    // The word read that found "*menu" stops before the line end. Without this read the first text
    // line would come out empty and end the loop at once.
    std::getline(in, skipped);
    mac_assign::EditMenus().clear();
    std::string text;
    std::string path;
    while (std::getline(in, text)) {
        // A line ending in CR LF keeps its '\r' after getline; left in place, it would hide the
        // empty line that ends the part.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || !std::getline(in, path))
            break;
        if (!path.empty() && path.back() == '\r')
            path.pop_back();
        path = mac_assign::CompleteWith(path.substr(0, kFKeyPathMax), Pref_ProgramDir());
        if (Path_Exists(path.c_str()))
            Mac_AddMenuMacroEdit(text.substr(0, kFKeyPathMax).c_str(), path.c_str());
    }
    // The import has no workspace to pass on. The live list is replaced even when no pair was
    // accepted.
    Mac_RebuildMacroMenus(nullptr);
}

void importFunctionKeys(std::istringstream& in)
{
    FKey_Clear();
    for (;;) {
        // Remembered before each pair, so that a failed read can be undone. In "0 a.mac 13 b.mac
        // *menu" the pairs set F1 and ShiftF2; then "*menu" fails as a number, and the stream goes
        // back for Mac_ImportAssignText to read it as a word.
        std::streampos at = in.tellg();
        long key = 0;
        std::string path;
        if (!(in >> key) || !(in >> path)) {
            // The fail state must be cleared first, since seekg does not move a failed stream.
            in.clear();
            in.seekg(at);
            return;
        }
        path = mac_assign::CompleteWith(path, Pref_ProgramDir());
        // The range is tested on the long, before the cast to int could change the value.
        if (key >= 0 && key < kFKeyCount && Path_Exists(path.c_str()))
            FKey_Set(kFKeyLive, static_cast<int>(key), kFKeyMacro, path.c_str(), 0, "");
    }
}

void showBox(Workspace* w, const char* text, const char* caption)
{
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, text, caption, kMbOk);
}

} // namespace

std::vector<std::string> Mac_SectionKeys(const std::string& iniText, const char* section)
{
    std::vector<std::string> keys;
    bool inside = false;
    // Split by hand, as getline would: every start reads the settings this way, and a string
    // stream would build the program's first locale for it.
    for (size_t start = 0; start < iniText.size();) {
        // A last line without '\n' runs to the end of the text; `start` then passes the size and
        // the loop ends.
        size_t end = iniText.find('\n', start);
        if (end == std::string::npos)
            end = iniText.size();
        std::string line = iniText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = trim(line);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            std::string name = close == std::string::npos ? std::string() : trim(t.substr(1, close - 1));
            // A header without ']' ends the current section, so the keys below it are ignored
            // until the next matching header.
            inside = close != std::string::npos && Str_CompareNoCase(name.c_str(), section) == 0;
            continue;
        }
        size_t eq = t.find('=');
        // Skips comment lines, lines without '=' and lines with an empty name. Finding '=' first
        // proves that `t` is not empty before front() is called.
        if (inside && eq != std::string::npos && t.front() != ';' && !trim(t.substr(0, eq)).empty())
            keys.push_back(trim(t.substr(0, eq)));
    }
    return keys;
}

void Mac_ImportAssignText(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "*fkeys")
            importFunctionKeys(in);
        else if (word == "*menu")
            importMenuLines(in);
    }
}

void Mac_LoadAssignments(Workspace* w)
{
    std::string old = std::string(Pref_ProgramDir()) + kAssignFile;
    std::string text;
    if (Path_Exists(old.c_str()) && Os_ReadFile(old.c_str(), text)) {
        Mac_ImportAssignText(text);
        // With the older file gone, the next start reads the settings instead of importing again.
        Path_Delete(old.c_str());
        Mac_SaveAssignments();
        return;
    }
    loadFunctionKeys();
    if (loadMenuMacros())
        Mac_RebuildMacroMenus(w);
}

void Mac_SaveAssignments()
{
    // Both sections are emptied first; otherwise keys and menu items removed since the last save
    // would remain.
    Pref_WriteString(kFKeySection, nullptr, nullptr);
    Pref_WriteString(kMenuSection, nullptr, nullptr);
    for (int key = 0; key < kFKeyCount; ++key) {
        FKeyAssign a;
        // Going through the lookup writes the keys in index order, whatever their order in the
        // list, and saves macro paths in completed form.
        if (!FKey_Lookup(kFKeyLive, key, &a))
            continue;
        std::string value;
        if (a.kind == kFKeyMenuCommand) {
            if (a.commandId == 0)
                continue;
            value = "IDM_(" + std::to_string(a.commandId) + ")," + a.name;
        } else {
            value = a.path;
        }
        if (!value.empty())
            Pref_WriteString(kFKeySection, FKey_KeyName(key), value.c_str());
    }
    for (const MenuMacro& m : mac_assign::LiveMenus())
        Pref_WriteString(kMenuSection, m.text.c_str(), m.path.c_str());
}

void Mac_RunFunctionKey(Workspace* w)
{
    if (!w || !w->command || Mac_IsRecording())
        return;
    FKeyAssign a;
    if (!FKey_Lookup(kFKeyLive, w->command->fkey, &a))
        return;
    if (a.kind == kFKeyMacro) {
        // Checked again at run time, because the file may have gone since the assignment was made.
        if (!Path_Exists(a.path.c_str())) {
            showBox(w, a.path.c_str(), Msg_GetPrompt(13));
            return;
        }
        int relative = w->command->fkeyStartsCommand ? 1 : 0;
        // The origin picked by the macro-origin command is its first point.
        WsXY origin = relative ? w->command->point1 : WsXY {0, 0};
        Mac_RequestPlay(w, a.path.c_str(), relative, origin.x, origin.y);
        return;
    }
    // Only menu commands are bound to the CAM editor; the macro branch above has already returned.
    if (w->editorMode != kEditorCam) {
        showBox(w, Msg_GetText(kMsgMacroPlay, 5), Msg_GetPrompt(3));
        return;
    }
    if (w->window && w->window->mainWindow)
        Ui_PostMessage(w->window->mainWindow, kWmCommand, static_cast<UiWParam>(a.commandId), 0);
}

// Reports the assignment alone: it tests neither recording nor the macro file, so
// Mac_RunFunctionKey may still do nothing for a key that gives 1.
int Mac_FunctionKeyAssigned(Workspace*, int key, int* kind)
{
    FKeyAssign a;
    if (!FKey_Lookup(kFKeyLive, key, &a))
        return 0;
    if (kind)
        *kind = a.kind;
    return 1;
}

void Mac_PlayFunctionKey(Workspace* w, int key)
{
    // Mac_RunFunctionKey takes its key from the command record, so the key must be stored there
    // before the call.
    if (w && w->command)
        w->command->fkey = key;
    Mac_RunFunctionKey(w);
}
