#pragma once
// The part, custom aperture and symbol libraries of the editors: loading a library file into a
// list, saving a list as its library file, and deleting a library item, with the operations that
// macros record for them ("lib_setextlib@", "lib_setextpartlib_wmap@", "saveaslib@",
// "deletelibitem@", "set_caplib@", "refresh_symbols@").
//
// Kinds of a load or delete: 1 custom apertures, 2 parts, 3 symbols (kDsnLib*). Types of a save:
// 1 parts, 2 custom apertures, 7 symbols (the symbol library file of app_symbol_library.h).

struct Workspace;

constexpr int kLibSaveParts = 1;
constexpr int kLibSaveCaps = 2;
constexpr int kLibSaveSymbols = 7;

// Reads the library file into list `index` of the kind the current editor takes it as (CAM: parts
// and custom apertures; Part editor: parts; Custom Aperture and NC editors: custom apertures; Panel
// editor: custom apertures for kind 1, else symbols; Symbol editor: symbols). Without `merge` the
// list is loaded afresh (its unused items go) and takes the path as its name. 1 loaded; 0 when the
// file did not open or was refused (reported with its line; nothing changed).
int Lib_LoadFile(Workspace* w, int kind, int index, int merge, const char* path);
// A part library file loaded as Lib_LoadFile loads it, its layers first paired with the design's by
// the default merge map ("lib_setextpartlib_wmap@"): a layer of a type the design holds once is
// read into the design's first layer of that type, every other one as the file names it.
int Lib_LoadPartFileMapped(Workspace* w, int index, int merge, const char* path);
// Writes list `index` as the library file of the type, replacing the file whole; with an index
// other than 0 the list takes the path as its name. 0 when it could not be written (446/4 shown).
int Lib_SaveFile(Workspace* w, int type, int index, const char* path);
// Deletes the named item of list `index`. An item the design uses (placed parts, panel symbols,
// D-codes) is deleted only when the user agrees to delete its users with it (a Yes/No question
// whose default, and the answer while a macro plays or nobody answers, is No): nothing is ever
// left pointing at a freed definition. 1 deleted, 0 not.
int Lib_DeleteItem(Workspace* w, int kind, int index, const char* name);

// The edited item of the current editor (Part, Symbol or Custom Aperture) saved under the name
// into the current library of its kind: a definition of the name is emptied in place and takes a
// copy (placed parts keep their pointer and show the new contents), else a new one is added; an
// external library also updates the project's definition of the name, and a list tied to a file
// is written. The item takes the name; the editor is no longer modified. 0 for another editor or a
// blank name.
int Lib_SaveItem(Workspace* w, const char* name);
// Empties the edited item (anchor (0, 0), no name); not undoable. 0 in the other editors, whose
// design is left alone.
int Lib_NewItem(Workspace* w);

// Opens the named item of the editor's current library into the Part, Custom Aperture or Symbol
// editor (not undoable): the item's copy becomes the edited one, its name the editor's item name,
// the view zooms to it. 0, nothing changed, for another editor or a name the library lacks.
int Lib_OpenItem(Workspace* w, int kind, const char* name);

// The editor's Open command: after Lib_ConfirmDiscard, the library browser of the editor's kind
// (parts, symbols, custom apertures) opens the chosen item; 1 when one was opened.
int Lib_OpenItemBrowser(Workspace* w);

// Purposes of Lib_ConfirmDiscard.
constexpr int kLibDiscardNew = 0;
constexpr int kLibDiscardLeave = 1;
constexpr int kLibDiscardOpen = 2;
// Before the library editor's item is replaced or left: a modified item asks Yes/No/Cancel (the
// caption is catalogue message 446/caption; Cancel the default): Yes saves it first and stops when
// that fails, Cancel stops. Leaving the Symbol editor also asks about an unsaved symbol library.
// 1 go on, 0 stop. The other editors always go on.
int Lib_ConfirmDiscard(Workspace* w, int caption, int purpose);
// The same question under a caption text (the File menu's questions and the close request's).
int Lib_AskSaveEditorItem(Workspace* w, const char* caption, int purpose);
// Before Save Part: a project part that placed components use asks OK/Cancel in the suppressible
// box ("Part_Edit_Save_Warning" in "Show Messages"; suppressing writes NO). 1 go on, 0 stop;
// always 1 while a macro plays.
int Lib_PartEditWarning(Workspace* w, const char* name);

// The File menu of the library editors (New, Open, Save, Save As, Save Lib, Save Lib As).
void Lib_RegisterMenuCommands();
void Lib_RegisterItemOps();
void Lib_RegisterOps(); // with the item operations and the File menu commands
