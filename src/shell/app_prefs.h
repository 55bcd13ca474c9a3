#pragma once
// The user's general preferences: backup files, automatic saving, the external text editor, the
// tab width and the explode mode of custom apertures. The backups are the backup module's, the
// editor the workspace's shell record's; both are kept in the settings file, section
// "Preferences". Per-design values live in the workspace's settings block. Changes go through
// numbered operations, so that a macro can change them too: 10401 "settexteditor@", 10178
// "backup_stat@", 10179 "backup_intrvl@".
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int kPrefEditorSize = 261;
constexpr int32_t kPrefAutoSaveMinutesMax = 1439;

// Reads "BackupFiles" (backups stay on unless the value is "Off" in any case), "BackupDirectory",
// "Editor" (empty: the environment's or the desktop's editor) and "Spaces_Per_Tab" (outside 1 to 49: the tab width is kept).
void AppPref_LoadGeneral(Workspace* w);
// Writes the same four keys.
void AppPref_SaveGeneral(Workspace* w);
// The preferences read at start-up and before a design is opened or started new: the tool bar's
// hover help ("ViewSettings"), the general preferences above and the palette ("Colors").
void App_LoadViewPreferences(Workspace* w);

const char* AppPref_Editor(const Workspace* w); // "" (Cmd_TextEditor's choice) until one is read or set
int AppPref_BackupEnabled();
const char* AppPref_BackupFolder();
void AppPref_SetBackupEnabled(int enabled);
void AppPref_SetBackupFolder(const char* folder);

// The operations' work. SetEditor writes the "Editor" key as well while a macro plays.
void AppPref_SetEditor(Workspace* w, const char* program);
// Both mark the current editor's design modified and restart the seconds count.
void AppPref_SetAutoSave(Workspace* w, int32_t on);
void AppPref_SetAutoSaveMinutes(Workspace* w, int32_t minutes);

// The Preferences dialog "PREF_DLG": 1 when OK applied it, 0 when cancelled.
int AppPref_Dialog(Workspace* w, UiWindow* owner);
// Command 161: the dialog between hiding the cursor and showing it at the view centre.
int32_t AppPref_Command(Workspace* w);
const UiDlgTemplate* AppPref_Template();

// Registers the operations, command 161 and the start-up load of the preferences.
void AppPref_Register();

// Registers the preferences, the recent-file lists, the line style, the layer bar's operations and
// the palette file operations (start-up).
void App_RegisterPreferenceShell();
