#pragma once
// The template catalogue: the aperture-list template files (".arl") found in the search folders,
// each known by its NAME (upper-cased). A singly linked list in ascending byte order of name; no
// two entries share a name, and a name found in an earlier folder hides it in later ones.
// Entries come from data memory; Ap_FreeListFileNames frees them all.
constexpr int kArlTextSize = 261;

struct Workspace;

struct ArlEntry {
    int listPosition; // position in the dialog's list; -1 until the dialog fills it
    char name[kArlTextSize];
    char path[kArlTextSize];
    char extension[kArlTextSize];
    ArlEntry* next;
};

// Searches the given folder (when not null or empty), the start-up folder, the folder of path
// kind 1002 (when the shell gives it, aplist_dialog.h) and the program folder.
ArlEntry* Ap_FindListFiles(Workspace* w, const char* folder);
void Ap_FreeListFileNames(ArlEntry* first);
// Adds the templates that match one folder pattern ("<folder>/*.arl").
ArlEntry* ApFile_ScanFolder(const char* pattern, ArlEntry* list);
// True when the file holds a NAME or a FILE_EXTENSION line; the name out is upper-cased, the
// extension as written (each out holds kArlTextSize bytes and stays empty when its line is missing).
bool ApFile_ReadHeader(const char* path, char* name, char* extension);
// A new entry in name order; a name already listed leaves the list unchanged.
ArlEntry* ApFile_AddEntry(const char* name, const char* path, const char* extension, ArlEntry* list);
ArlEntry* ApFile_FindEntry(const char* name, ArlEntry* list); // exact name; null when none
