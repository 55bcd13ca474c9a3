// The recent-file lists: kept newest first, stored whole in the settings file after every change,
// and shown as numbered items in the current menu bar above a separator.
#include "shell/app_mru.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "script/script_services.h"
#include "shell/app_file_menu.h"
#include "shell/app_main.h"
#include "shell/app_menus.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "shell/internal/app_shell_state.h"
#include "shell/internal/app_view_state.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_menu.h"
#include "script/mac_play.h"

namespace {

constexpr int kMsgRecentDesigns = 473;

// Slots in the storage both lists share. A list may use fewer, so its own loops run to count() and
// only readList clears up to this bound.
constexpr int kMaxEntries = app_shell::kMruEntries;
constexpr int32_t kOpOpenDesign = 10019;
// The widest path shown whole: a drive, three points, a folder and a name of eight letters.
constexpr char kMenuSample[] = "w:/.../wwwwwwww/wwwwwwww.www";

// Where a list is kept and shown; its entries are the workspace's (its shell record).
struct MruList {
    // The section and key pattern say where the list is stored. popupPosition counts pop-ups from
    // 0, and "before" is the command id of the menu item the entries are inserted above. The
    // member pointer picks the list's slots in the shell state, so one set of functions serves
    // both lists.
    const char* section;
    const char* keyFormat;
    int popupPosition;
    int32_t before;
    int32_t first;
    int32_t last;
    app_shell::RecentFiles ShellState::*files;

    // Both ends are included: 910 to 915 gives 6 designs, 825 to 829 gives 5 macros.
    int count() const { return static_cast<int>(last - first + 1); }
};

constexpr MruList kDesigns {"MruFiles", "mrupcb%d", 0, 151, kMruDesignFirst, kMruDesignLast, &ShellState::recentDesigns};
constexpr MruList kMacros {"MacroMruFiles", "mrumacro%d", 9, 810, kMruMacroFirst, kMruMacroLast,
                           &ShellState::recentMacros};

app_shell::RecentFiles& filesOf(Workspace* w, const MruList& list) { return app_shell::Of(w).*list.files; }

// Stands in when there is no shell state: every slot is an empty string, which is how a free slot
// reads everywhere here.
constexpr app_shell::RecentFiles kNoFiles {};

// The entries as they stand; an empty list while the workspace keeps none.
const app_shell::RecentFiles& keptFiles(const Workspace* w, const MruList& list)
{
    const ShellState* s = app_shell::Find(w);
    return s ? s->*list.files : kNoFiles;
}

UiWindow* mainWindow(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Looked up afresh on each call, so the result belongs to the menu bar the window has now. Null
// without a window, and callers then leave the menu alone.
UiMenu* popupOf(Workspace* w, const MruList& list)
{
    UiWindow* window = mainWindow(w);
    return window ? Ui_GetSubMenu(Ui_GetMenu(window), list.popupPosition) : nullptr;
}

// The script's copy of the recent macros (the Macro menu's commands read it) follows this list.
void syncScriptMacros(Workspace* w)
{
    Mac_ClearRecentMacros();
    const app_shell::RecentFiles& macros = keptFiles(w, kMacros);
    // Handed over from the last slot to the first, so the newest macro is the last one added.
    for (int i = kMacros.count() - 1; i >= 0; --i)
        Mac_AddRecentMacro(macros.entries[i]);
}

void readList(const MruList& list, app_shell::RecentFiles& files)
{
    // Counts the slots filled, apart from the key number. If the file of key 2 is gone, keys 1 and
    // 3 land in slots 0 and 1.
    int kept = 0;
    for (int number = 1; number <= list.count(); ++number) {
        char key[32];
        std::snprintf(key, sizeof key, list.keyFormat, number);
        char path[kMruPathSize] = "";
        Pref_ReadString(list.section, key, "", path, sizeof path);
        if (path[0] && Path_Exists(path))
            Str_CopyN(files.entries[kept++], path, kMruPathSize);
    }
    for (int i = kept; i < kMaxEntries; ++i)
        files.entries[i][0] = '\0';
}

void writeList(const MruList& list, const app_shell::RecentFiles& files)
{
    // The whole section is cleared first, so a key whose slot is now empty does not survive from
    // an earlier, longer list.
    Pref_WriteString(list.section, nullptr, nullptr);
    for (int i = 0; i < list.count(); ++i) {
        if (!files.entries[i][0])
            continue;
        char key[32];
        std::snprintf(key, sizeof key, list.keyFormat, i + 1);
        Pref_WriteString(list.section, key, files.entries[i]);
    }
}

bool anyEntry(const MruList& list, const app_shell::RecentFiles& files)
{
    for (int i = 0; i < list.count(); ++i) {
        if (files.entries[i][0])
            return true;
    }
    return false;
}

// While the menus wait, a change of the shown entries is kept with the entries as they stand now
// (a list without entries shows nothing and changes nothing).
bool deferred(Workspace* w, const MruList& list, void (*change)(Workspace*, const MruList&, const app_shell::RecentFiles&))
{
    const app_shell::RecentFiles& files = filesOf(w, list);
    if (!anyEntry(list, files))
        return false;
    // A deferred step runs after the caller has gone on to change the list, so it needs its own
    // copy: a removal must see the entries that were shown, not the new ones.
    auto kept = std::make_shared<app_shell::RecentFiles>(files);
    // The list is captured by reference, which holds because callers pass only kDesigns or
    // kMacros, and these live as long as the program. A local MruList would dangle here.
    return App_DeferMenuStep(w, [&list, kept, change](Workspace* target) { change(target, list, *kept); });
}

void insertEntries(Workspace* w, const MruList& list, const app_shell::RecentFiles& files)
{
    UiMenu* popup = popupOf(w, list);
    if (!popup)
        return;
    bool any = false;
    for (int i = 0; i < list.count(); ++i) {
        if (!files.entries[i][0])
            continue;
        char fitted[kMruPathSize] = "";
        // Only the label is shortened; the slot keeps the full path for opening.
        Ui_FitPathToSample(mainWindow(w), files.entries[i], kMenuSample, fitted, sizeof fitted);
        char text[kMruPathSize + 16];
        std::snprintf(text, sizeof text, "&%d: %s", i + 1, fitted);
        // Every item goes directly above "before", so inserting in slot order leaves them in that
        // order. Slot 0 becomes "&1: ..." with command 910 for designs, slot 1 "&2: ..." with 911.
        any |= Ui_InsertMenu(popup, static_cast<uint32_t>(list.before), kMfByCommand, static_cast<uintptr_t>(list.first + i), text) != 0;
    }
    if (any) {
        // Inserted last at the same place, so it ends up between the entries and "before". Without
        // any entry there is no separator.
        Ui_InsertMenu(popup, static_cast<uint32_t>(list.before), kMfByCommand | kMfSeparator, 0, nullptr);
        Ui_DrawMenuBar(mainWindow(w));
    }
}

// The item just above "before" is the separator that insertEntries put there.
void removeEntries(Workspace* w, const MruList& list, const app_shell::RecentFiles& files)
{
    UiMenu* popup = popupOf(w, list);
    if (!popup)
        return;
    bool any = false;
    for (int i = 0; i < list.count(); ++i) {
        if (files.entries[i][0])
            any |= Ui_DeleteMenu(popup, static_cast<uint32_t>(list.first + i), kMfByCommand) != 0;
    }
    // If no entry was in this menu, a separator above "before" may be the menu's own and must
    // stay.
    if (!any)
        return;
    // Starts at 1 because the item looked at is the one above the match.
    for (int position = 1; position < Ui_GetMenuItemCount(popup); ++position) {
        if (Ui_GetMenuItemId(popup, position) == list.before) {
            if (Ui_GetMenuState(popup, static_cast<uint32_t>(position - 1), kMfByPosition) & kMfSeparator)
                Ui_DeleteMenu(popup, static_cast<uint32_t>(position - 1), kMfByPosition);
            break;
        }
    }
    Ui_DrawMenuBar(mainWindow(w));
}

void insertIntoMenu(Workspace* w, const MruList& list)
{
    if (!deferred(w, list, insertEntries))
        insertEntries(w, list, filesOf(w, list));
}

void removeFromMenu(Workspace* w, const MruList& list)
{
    if (!deferred(w, list, removeEntries))
        removeEntries(w, list, filesOf(w, list));
}

void initList(Workspace* w, const MruList& list)
{
    if (!w)
        return;
    app_shell::RecentFiles& files = filesOf(w, list);
    if (files.initialised)
        return;
    // Set even when no menu is loaded yet: insertEntries then shows nothing, and a later call does
    // not try again.
    files.initialised = true;
    readList(list, files);
    insertIntoMenu(w, list);
}

void addToList(Workspace* w, const MruList& list, const char* path)
{
    if (!w || !path || !path[0])
        return;
    // Writing a list that was never read would wipe the stored entries.
    initList(w, list);
    // Taken out while the slots still match what the menu shows; the changed list goes back in
    // below.
    removeFromMenu(w, list);
    app_shell::RecentFiles& files = filesOf(w, list);
    int found = -1;
    for (int i = 0; i < list.count() && found < 0; ++i) {
        if (files.entries[i][0] && Str_CompareNoCase(files.entries[i], path) == 0)
            found = i;
    }
    // Found: the entries above it move down by one. Not found: all move down and the last drops.
    int from = found >= 0 ? found : list.count() - 1;
    char fresh[kMruPathSize];
    // Copied aside before the shift overwrites the slot, and because the path may itself point
    // into this list. A match keeps the spelling already stored, not the letter case just passed
    // in.
    Str_CopyN(fresh, found >= 0 ? files.entries[found] : path, kMruPathSize);
    // Runs downwards so that each slot is copied before it is overwritten. With a match in slot 2,
    // slots 1 and 0 move to 2 and 1, and the match goes to slot 0.
    for (int i = from; i > 0; --i)
        std::memcpy(files.entries[i], files.entries[i - 1], kMruPathSize);
    Str_CopyN(files.entries[0], fresh, kMruPathSize);
    insertIntoMenu(w, list);
    writeList(list, files);
}

int32_t openDesignCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    return Mru_OpenDesignCommand(w, route.id);
}

void loadRecentFiles(Workspace* w)
{
    Mru_InitDesigns(w);
    Mru_InitMacros(w);
}

// Designs need no write here, since addToList stores the list on every addition.
void saveRecentFiles(Workspace* w) { Mru_SaveMacros(w); }

} // namespace

void Mru_InitDesigns(Workspace* w) { initList(w, kDesigns); }

void Mru_InitMacros(Workspace* w)
{
    initList(w, kMacros);
    // Runs on every call, also when initList finds the list already set up.
    syncScriptMacros(w);
}

void Mru_AddDesign(Workspace* w, const char* path) { addToList(w, kDesigns, path); }

void Mru_AddMacro(Workspace* w, const char* path)
{
    addToList(w, kMacros, path);
    syncScriptMacros(w);
}

int Mru_GetMacro(const Workspace* w, int32_t commandId, char* out, int size)
{
    // Command 827 reads slot 2. On a 0 result the output buffer is left untouched.
    if (commandId < kMacros.first || commandId > kMacros.last || !out || size <= 0)
        return 0;
    const char* entry = keptFiles(w, kMacros).entries[commandId - kMacros.first];
    if (!entry[0])
        return 0;
    Str_CopyN(out, entry, size);
    return 1;
}

// The pointer leads into the workspace's own slots, so the next addition can change the text
// behind it. Copy it to keep it.
const char* Mru_Design(const Workspace* w, int index)
{
    return index >= 0 && index < kDesigns.count() ? keptFiles(w, kDesigns).entries[index] : "";
}

// Call this only after the list was read: an unread list is empty and would clear the stored
// section.
void Mru_SaveDesigns(const Workspace* w) { writeList(kDesigns, keptFiles(w, kDesigns)); }

void Mru_SaveMacros(const Workspace* w) { writeList(kMacros, keptFiles(w, kMacros)); }

int32_t Mru_OpenDesignCommand(Workspace* w, int32_t commandId)
{
    if (!w || !w->command)
        return 0;
    const app_shell::RecentFiles& designs = keptFiles(w, kDesigns);
    // An id outside the range acts like an empty slot: nothing opens and nothing is reported, but
    // the command still finishes.
    const char* entry =
        commandId >= kDesigns.first && commandId <= kDesigns.last ? designs.entries[commandId - kDesigns.first] : "";
    if (entry[0] && Path_Exists(entry)) {
        char path[kMruPathSize];
        // A copy, because an Mru_AddDesign during the save or the open would shift the slots under
        // "entry".
        Str_CopyN(path, entry, sizeof path);
        char folder[kPathMax];
        Path_GetDirectory(path, folder, sizeof folder);
        if (folder[0] && chdir(folder) != 0)
            folder[0] = '\0'; // the open goes on from the current folder
        app_view::HideCursor(w);
        App_ShowStatusText(w, Msg_GetText(kMsgRecentDesigns, 1));
        // A zero answer skips the open and leaves the current design in place.
        if (File_AskSave(w, Msg_GetText(kMsgRecentDesigns, 2), kFileAskOpen))
            Cmd_RunOp(w, kOpOpenDesign, 0, 0, 0, 0, 0, path);
        app_view::ShowCursor(w);
    } else if (entry[0]) {
        Ui_WarningBox(w, entry, Msg_GetPrompt(8));
    }
    // Set on every path, whether the design opened, the save question was refused or the file is
    // gone.
    w->command->done = 1;
    return 1;
}

void Mru_Register()
{
    for (int32_t id = kMruDesignFirst; id <= kMruDesignLast; ++id)
        Cmd_RegisterImmediate(id, openDesignCommand);
    AppShellServices& s = App_ShellServices();
    s.loadRecentFiles = loadRecentFiles;
    s.saveRecentFiles = saveRecentFiles;
    // New macros come in through Mru_AddMacro, so the menu, the settings file and the script's
    // copy change together.
    Script_Services().recentMacroAdded = Mru_AddMacro;
}
