#pragma once
// Attributes: category/key/value texts attached to the board, placed components, nets,
// padstacks, part definitions and the panel. The pair (category, key) identifies an entry within
// its list, compared without regard to case.
//
// An attribute list is a {first, last} header of entries linked by next. Entries and their texts
// come from the trying allocator; a text is allocated with its length plus one. A text may be
// null.
//
// Key text: the category and the key joined by one backquote; a backquote inside either part is
// written twice. Each part holds at most 79 characters when split again (longer parts are cut).
#include <cstdint>

struct Workspace;

constexpr int kAttrPartSize = 80; // 79 characters and the terminator
constexpr char kAttrSeparator = '`';

struct AttrEntry {
    char* category;
    char* key;
    char* value;
    AttrEntry* next;
    // The workspace field that holds the entry as the operations' selected one (see below), so
    // that freeing the entry forgets it there; null when no workspace selects it.
    AttrEntry** selectedBy;
};

struct AttrList {
    AttrEntry* first;
    AttrEntry* last;
};

// An owned text field of these records and of the device table: set to a copy of the text (none
// for null), the old one freed; 0 done, 1 out of memory (the field is then none).
int Attr_SetText(char** field, const char* text);
void Attr_FreeText(char* text);

// A list header is a few bytes: when even that cannot be had the out-of-memory end runs, as for
// the other list headers, rather than an owner going on without its attributes.
AttrList* Attr_NewList();
AttrEntry* Attr_Add(AttrList* list, const char* category, const char* key, const char* value);
int Attr_SetCategory(AttrEntry* entry, const char* text); // 0 done, 1 out of memory
int Attr_SetKey(AttrEntry* entry, const char* text);
int Attr_SetValue(AttrEntry* entry, const char* text);
AttrEntry* Attr_FindByKeys(const AttrList* list, const char* category, const char* key);
AttrEntry* Attr_FindFrom(AttrEntry* entry, const char* category, const char* key);
AttrEntry* Attr_GetNext(const AttrEntry* entry);
AttrEntry* Attr_Remove(AttrList* list, AttrEntry* entry);
void Attr_FreeEntry(AttrEntry* entry);
void Attr_CopyList(AttrList* target, const AttrList* source);
void Attr_MoveAll(AttrList* target, AttrList* source);
void Attr_ClearList(AttrList* list);
void Attr_FreeList(AttrList* list);
int Attr_Count(const AttrList* list);
// Writes the key text into output (at least 2 * 79 * 2 + 2 bytes for parts of 79 characters);
// returns the end.
char* Attr_JoinKey(char* output, const char* category, const char* key);
char* Attr_EscapeText(const char* text, char* output);
// Splits a key text into the two outputs of kAttrPartSize bytes each (both cleared first).
void Attr_SplitKey(const char* text, char* category, char* key);

// The operations of the macro language on the current list (the attribute list chosen by the
// running command) and on padstack lists. They share the workspace's selected entry
// (Workspace::selectedAttr); each select or delete first clears it and does nothing (0) when the
// category or the key of its text is empty. Freeing the selected entry clears the selection.
int Attr_AddOp(Workspace* w, const char* keyText);          // 10848
int Attr_DeleteOp(Workspace* w, const char* keyText);       // 10849
int Attr_EditOp(Workspace* w, const char* keyText);         // 10850
int Attr_ChangeValueOp(Workspace* w, const char* value);    // 10851 and 10855
int Attr_AddPadstackOp(Workspace* w, int index, const char* keyText);    // 10852
int Attr_DeletePadstackOp(Workspace* w, int index, const char* keyText); // 10853
int Attr_EditPadstackOp(Workspace* w, int index, const char* keyText);   // 10854
AttrEntry* Attr_SelectedEntry(const Workspace* w); // null for a null workspace
void Attr_ClearSelected(Workspace* w);
// The list the operations work on, by the running command: 711 the board's, 712 the edited part
// definition's, 385 the panel's, 380 and 381 the selected component's or net's (through the
// selection service); none otherwise. While no command runs, by the table command noted last.
AttrList* Attr_CurrentList(Workspace* w);
// Notes the table command (711, 712, 385) that ran: a replayed one has ended before its recorded
// operations run.
void Attr_NoteTableCommand(Workspace* w, int32_t commandId);
// The operations 10848-10851 and 10852-10855; the first three take a key text, the last a value.
void Attr_RegisterOps();

// The numbers of one family of attribute operations: select-or-add, delete, select, set value.
struct AttrOpNumbers {
    int32_t add;
    int32_t remove;
    int32_t edit;
    int32_t value;
};
constexpr AttrOpNumbers kAttrListOps{10848, 10849, 10850, 10851};     // the current list
constexpr AttrOpNumbers kAttrPadstackOps{10852, 10853, 10854, 10855}; // a padstack's, by index
// Runs the differences between a list and its edited copy as operations, so that a recording
// macro keeps them: an entry of `was` whose category and key (ignoring case) `now` lacks is
// deleted; one whose value differs (exactly) is selected and given the new value; an entry of
// `now` that `was` lacks is added and given its value. `index` is the operations' first argument
// (the padstack's). Neither list is changed here: the operations change the list they name.
void Attr_ApplyAsOps(Workspace* w, const AttrList* was, const AttrList* now, const AttrOpNumbers& ops, int32_t index);

