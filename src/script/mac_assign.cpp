// The function-key and menu-macro lists, and their lookups and edits.
#include "script/mac_assign.h"

#include <algorithm>

#include "core/pref_settings.h"
#include "dispatch/cmd_services.h"
#include "script/internal/mac_assign_lists.h"
#include "script/mac_play.h"
#include "script/script_services.h"

namespace {

// Keeps two pairs of process-wide lists, function-key assignments and menu macros, each pair with
// a live list and an edit list. Key edits start as a copy of the live list and go back over it on
// commit. Menu edits are built up from nothing by appending, then replace the live list in one
// step. Lookups hand out copies with the macro path completed, while the menu getters return
// pointers into the live list.
constexpr const char* kKeyNames[kFKeyCount] = {
    "F1",       "F2",       "F3",       "F4",       "F5",       "F6",       "F7",       "F8",       "F9",
    "F10",      "F11",      "F12",      "ShiftF1",  "ShiftF2",  "ShiftF3",  "ShiftF4",  "ShiftF5",  "ShiftF6",
    "ShiftF7",  "ShiftF8",  "ShiftF9",  "ShiftF10", "ShiftF11", "ShiftF12", "CtrlF1",   "CtrlF2",   "CtrlF3",
    "CtrlF4",   "CtrlF5",   "CtrlF6",   "CtrlF7",   "CtrlF8",   "CtrlF9",   "CtrlF10",  "CtrlF11",  "CtrlF12",
};

std::vector<FKeyAssign>& fkeys(FKeyList list)
{
    // Process-wide: the program's F-key assignments, read from the settings.
    static std::vector<FKeyAssign> lists[2];
    return lists[list == kFKeyEdit ? 1 : 0];
}

std::vector<MenuMacro>& menus(FKeyList list)
{
    // Process-wide: the program's menu macros, read from the settings.
    static std::vector<MenuMacro> lists[2];
    return lists[list == kFKeyEdit ? 1 : 0];
}

// Returns the end iterator of the same list when the key has no entry, so callers compare with
// fkeys(list).end(). Adding to or erasing from that list makes the result unusable.
std::vector<FKeyAssign>::iterator findKey(FKeyList list, int key)
{
    std::vector<FKeyAssign>& l = fkeys(list);
    return std::find_if(l.begin(), l.end(), [key](const FKeyAssign& a) { return a.key == key; });
}

const MenuMacro* menuAt(int index)
{
    const std::vector<MenuMacro>& l = menus(kFKeyLive);
    return index >= 0 && static_cast<size_t>(index) < l.size() ? &l[static_cast<size_t>(index)] : nullptr;
}

} // namespace

namespace mac_assign {

bool HasFolder(const std::string& path) { return path.find_first_of("/\\") != std::string::npos; }

std::string CompleteWith(const std::string& path, const std::string& folder)
{
    // An empty path stays empty; joined to the folder it would look like a macro that is the
    // folder itself.
    if (path.empty() || HasFolder(path))
        return path;
    std::string full = folder;
    // "macros" and "a.mac" give "macros/a.mac", as does "macros/". An empty folder adds no '/',
    // which would otherwise point at the root.
    if (!full.empty() && full.back() != '/')
        full += '/';
    return full + path;
}

std::string MacroFolder()
{
    char folder[kFKeyPathMax + 1] = "";
    Pref_ReadString("Preferences", "Script_Path", "", folder, sizeof folder);
    return folder[0] ? std::string(folder) : std::string(Pref_ProgramDir());
}

std::vector<MenuMacro>& LiveMenus() { return menus(kFKeyLive); }
std::vector<MenuMacro>& EditMenus() { return menus(kFKeyEdit); }

} // namespace mac_assign

const char* FKey_KeyName(int key)
{
    return key >= 0 && key < kFKeyCount ? kKeyNames[key] : "";
}

int FKey_Lookup(FKeyList list, int key, FKeyAssign* out)
{
    FKeyAssign empty;
    auto it = findKey(list, key);
    bool found = it != fkeys(list).end();
    // The path is completed in a copy, so the list keeps the short form and a changed
    // "Script_Path" counts from the next lookup.
    FKeyAssign entry = found ? *it : empty;
    if (entry.kind == kFKeyMacro)
        entry.path = mac_assign::CompleteWith(entry.path, mac_assign::MacroFolder());
    if (out)
        *out = entry;
    return found ? 1 : 0;
}

void FKey_Set(FKeyList list, int key, int32_t kind, const char* path, int32_t commandId, const char* name)
{
    // Keeps every stored index within 0 to 35, the range FKey_KeyName can name when the list is
    // saved.
    if (key < 0 || key >= kFKeyCount)
        return;
    FKeyAssign entry;
    entry.kind = kind;
    entry.key = key;
    entry.commandId = commandId;
    entry.path = std::string(path ? path : "").substr(0, kFKeyPathMax);
    entry.name = std::string(name ? name : "").substr(0, kFKeyNameMax);
    auto it = findKey(list, key);
    // Overwriting in place keeps the entry's position and the rule of one entry per key.
    if (it != fkeys(list).end())
        *it = entry;
    else
        fkeys(list).push_back(entry);
}

void FKey_Remove(FKeyList list, int key)
{
    auto it = findKey(list, key);
    if (it != fkeys(list).end())
        fkeys(list).erase(it);
}

// Overwrites whatever an abandoned edit left behind, so a cancelled dialog needs no cleanup here.
void FKey_BeginEdits() { fkeys(kFKeyEdit) = fkeys(kFKeyLive); }

// Needs FKey_BeginEdits first: the live list is replaced as a whole, not merged.
void FKey_CommitEdits()
{
    fkeys(kFKeyLive) = fkeys(kFKeyEdit);
    fkeys(kFKeyEdit).clear();
}

std::string FKey_CompletePath(const char* path)
{
    return mac_assign::CompleteWith(path ? path : "", mac_assign::MacroFolder());
}

void FKey_Clear()
{
    fkeys(kFKeyLive).clear();
    fkeys(kFKeyEdit).clear();
}

int Mac_MenuMacroCount() { return static_cast<int>(menus(kFKeyLive).size()); }
// The pointer lasts only until the live list next changes.
const char* Mac_MenuMacroText(int index) { return menuAt(index) ? menuAt(index)->text.c_str() : ""; }
const char* Mac_MenuMacroPath(int index) { return menuAt(index) ? menuAt(index)->path.c_str() : ""; }

void Mac_AddMenuMacroEdit(const char* text, const char* path)
{
    MenuMacro m;
    m.text = std::string(text ? text : "").substr(0, kMenuMacroTextMax);
    m.path = std::string(path ? path : "").substr(0, kMenuMacroPathMax);
    menus(kFKeyEdit).push_back(m);
}

void Mac_DropMenuMacroEdits() { menus(kFKeyEdit).clear(); }

void Mac_ClearMenuMacros()
{
    menus(kFKeyLive).clear();
    menus(kFKeyEdit).clear();
}

void Mac_RebuildMacroMenus(Workspace* w)
{
    // The lists change before the shell is called, so it finds the new items. The edit list must
    // hold the full menu, because nothing of the old live list is kept.
    menus(kFKeyLive) = menus(kFKeyEdit);
    menus(kFKeyEdit).clear();
    Script_Services().showMenuMacros(w);
}
