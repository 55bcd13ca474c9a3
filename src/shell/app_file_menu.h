#pragma once
// The design-file commands of the File menu (New, Open, Save, Save As, Merge, Exit), the numbered
// operations behind them (each also a macro statement: 10018 "setnewfile@", 10019 "setopenfile@",
// 10021 "setsaveasfile@", 10168 "file_merge@", 10463 "file_merge_refresh@"), the question that
// guards unsaved changes and the automatic save.
//
// Saving writes the whole design in memory first and refuses (with a message) when the design
// holds contents the design file cannot save yet, so nothing is dropped silently; the old file
// moves to its backup, and a failed write puts it back. A failed Open leaves the design and its
// modified flags as they were.
#include <cstdint>

struct Workspace;

enum FileAskKind : int {
    kFileAskNew = 0,
    kFileAskExit = 1,
    kFileAskOpen = 2,
};

// 1 go on (nothing modified, No, or Yes and the save succeeded), 0 cancel.
// In the Part, Custom Aperture and Symbol editors the question about the edited item.
int File_AskSave(Workspace* w, const char* caption, int kind);
// The close request's question about the design, after the one about the edited library item: the
// symbol library (unless the Symbol editor asked already), then the design without the library
// editor's own item. 1 go on, 0 cancel.
int File_AskSaveDesign(Workspace* w, const char* caption, int kind);
// Warns 389/50 with the caption when the file does not exist; always 1.
int File_CheckExists(Workspace* w, const char* path, const char* caption);

// The operations' work; 1 done, 0 failed (reported).
int File_New(Workspace* w);
int File_NewPanel(Workspace* w);
int File_Open(Workspace* w, const char* path);
int File_SaveAs(Workspace* w, const char* path);
int File_AutoSave(Workspace* w);
constexpr int kFileMergeRefresh = 10;
constexpr int kFileMergePlain = 11;
int File_Merge(Workspace* w, int32_t x, int32_t y, const char* path, int kind);
// The part a merge makes of a file: its name with the extension, cut to 15 characters.
void File_MergePartName(const char* path, char* out, int size);

// The commands (the immediate ones answer their result).
int32_t File_NewCommand(Workspace* w);
int32_t File_OpenCommand(Workspace* w);
int32_t File_SaveCommand(Workspace* w);
int32_t File_SaveAsCommand(Workspace* w);
int32_t File_ExitCommand(Workspace* w);
void File_MergeCommand(Workspace* w, int32_t x, int32_t y, int32_t event);

// Registers the commands, the operations and the shell's open, close-question and autosave.
void File_Register();
// File > Export > Trazel v6.0 Database of the CAM and the Panel editor, and their operations.
void File_RegisterExport60();
