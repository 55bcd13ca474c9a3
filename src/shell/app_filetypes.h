#pragma once
// The numbered file types (1000 to 1045) with their descriptions, extensions and folders, the
// default and current folders of the path kinds (1001 to 1009), and the common open and save
// dialog every file command uses.
//
// Each type has a design extension (shown and set by the File Extensions set-up; it travels with
// the design) and an extension in effect (what the dialogs use; a chosen file's extension becomes
// the new one). Extensions keep their case and match without regard to case. Folders keep their
// case and are stored without a trailing slash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ws_records.h"

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

constexpr int kFileTypeFirst = 1000;
constexpr int kFileTypeLast = 1045;
constexpr int kFileTypeDesign = 1000;
constexpr int kFileTypeGerber = 1001;
constexpr int kFileTypeCapLibrary = 1010;
constexpr int kFileTypePartLibrary = 1011;
constexpr int kFileTypePaf = 1025;
constexpr int kFileTypeSymbolLibrary = 1045;
constexpr int kFextSize = 5; // four characters and the end

constexpr int kPathKindFirst = 1001;
constexpr int kPathKindLast = 1009;
constexpr int kPathKindImport = 1003;
constexpr int kPathKindExport = 1004;
constexpr int kPathKindSymbols = 1008; // kept in the settings key, read at each use
constexpr int kPathFolderSize = 261;
constexpr int kFextResultSize = 5220;

// A workspace's file-dialog folders (slot kWsSlotFileDialogs): the current folder of each path kind
// and the last folder of the types without one, seeded from the default folders and kept across
// designs; the symbol folder is handed out as a pointer into it.
struct FextWsState {
    char current[kPathKindLast - kPathKindFirst + 1][kPathFolderSize] = {};
    char last[kPathFolderSize] = "";
    char symbols[kPathFolderSize] = ""; // the last read of the settings key of kind 1008
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotFileDialogs{"file dialogs"};

// The dialog's modes.
enum FileDialogMode : int {
    kFileDlgOpen = 0,
    kFileDlgSaveAsk = 1,  // asks before replacing a file
    kFileDlgSaveNoAsk = 2,
    kFileDlgOpenMany = 3, // the chooser offers one file; the result is that file's path
};

// The common dialog: the chosen path, the caller's own; "" when cancelled, for any other mode, for
// a path of 261 characters or more and, when saving, for a folder that does not exist (warning
// 389/1).
std::string Ui_FileDialog(Workspace* w, int fileType, int mode);
// The same with the window disabled while the dialog runs.
std::string Ui_FileDialogDisabling(Workspace* w, UiWindow* window, int fileType, int mode);

// The filter of a type for a mode: the first entry's label and the extensions it lists
// (';'-separated, without "*."); 1 done, 0 for a type outside 1000 to 1045 (label from 389/47,
// extensions "*").
int Fext_Filter(int fileType, int mode, char* label, size_t labelSize, char* extensions, size_t extensionsSize);
// The folder the dialog starts in for the type and mode ("" for the working folder).
const char* Fext_DialogFolder(Workspace* w, int fileType, int mode);

const char* AppPath_TypeExtension(int fileType); // "" outside 1000 to 1045
// The extension in effect with its point (".gbr"; "" for none or outside 1000 to 1045). Each type
// keeps its own text, valid until its extension changes.
const char* Fext_DottedExtension(int fileType);
void Fext_SetInEffect(int fileType, const char* extension);
const char* Fext_DesignExtension(int fileType);
void Fext_SetDesignExtension(int fileType, const char* extension);
void Fext_ApplyAll();  // design extensions into the extensions in effect, all but 1038
void Fext_InitTypes(); // default design extensions
const char* Fext_Description(int fileType); // catalogue text; "" for none

// Path kinds. 1008 reads and writes the settings key "Panel_Settings_Lib_Path" (an empty value is
// not written). The current and last folders are the workspace's ("" and nothing done without one).
const char* AppPath_TypeDirectory(Workspace* w, int kind);
void AppPath_SetTypeDirectory(Workspace* w, int kind, const char* folder);
std::string AppPath_DefaultDirectory(int kind);
void AppPath_SetDefaultDirectory(int kind, const char* folder);
void AppPath_InitDefaultDirectories(); // working folder, 1002 the program folder
// The defaults into the workspace's current folders; its last folder empties.
void AppPath_ApplyDefaultDirectories(Workspace* w);
const char* PathDlg_LastDirectory(Workspace* w);
const char* PathDlg_FolderKey(int kind); // settings key of a kind, null outside 1001 to 1009

// Registers operations 10171 "setup_fext@" and 10172 "setup_path@", command 164 and the
// Model's file-type extension service.
void Fext_Register();
// Command 164: the File Extensions dialog "FEXT_DLG".
int32_t Fext_SetupCommand(Workspace* w);
int Fext_Dialog(Workspace* w, UiWindow* owner);
const UiDlgTemplate* Fext_Template();

void Fext_ResetForTests(); // types and default folders back to their start
