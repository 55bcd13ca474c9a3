#pragma once
// Interned text styles: the shared, counted copies of styles that TEXT items refer to, held in a
// doubly linked list of the design container, and the text services the model asks of the text
// and font modules.
//
// Two styles are the same when font, height, both spacings, justification and flags are equal and
// rotation, slant and x scale each differ by less than 1e-14; the tab width takes no part and an
// interned style keeps the tab width 5 of a new style.
#include "core/text_style_rec.h"
#include "model/geom_types.h"

struct Workspace;

int TextStyle_Same(const TextStyle* a, const TextStyle* b);
// The interned style equal to the given one (made when missing, at the head of the list) with one
// more use; null when memory is short or there is no design container.
TextStyle* TextStyle_Intern(Workspace* w, const TextStyle* style);
// One use less; the style is unlinked and freed with its last use. Nothing for null.
void TextStyle_Release(Workspace* w, TextStyle* style);
// Copies font and text parameters (not links, not the use count).
void TextStyle_Copy(const TextStyle* source, TextStyle* destination);
TextStyle* TextStyle_First(Workspace* w);
// Frees every interned style (a design being cleared; no text item may refer to one any more).
void TextStyle_FreeAll(Workspace* w);
// A new style value: all zero but tab width 5 and x scale 1.0.
TextStyle TextStyle_Default();

// The extents box of a text from its string, position and style, through the text layout service.
Box Text_Extents(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char* text);

// Design text variables: {next, name, value}; names compared without regard to case.
struct TextVar {
    TextVar* next;
    char* name;  // owned
    char* value; // owned; null when it has no value
    int32_t nameSize;
    int32_t valueSize;
};

struct TextVarList {
    TextVar* head;
    TextVar* tail;
};

TextVar* TextVar_New(const char* name); // null for a missing or empty name or when memory is short
TextVar* TextVar_Find(const TextVarList* list, const char* name);
void TextVar_Append(TextVarList* list, TextVar* entry);
void TextVar_AppendToDesign(Workspace* w, TextVar* entry);
// False when memory ran short for the copy (the entry is then left without a value).
bool TextVar_SetValue(TextVar* entry, const char* text);
const char* TextVar_GetValue(Workspace* w, const char* name);
void TextVar_Free(TextVar* entry);
void TextVar_ClearList(TextVarList* list);
TextVar* TextVar_First(Workspace* w);        // the design's first variable; null when none
const char* TextVar_Name(const TextVar* entry); // "" for null
// Unlinks the entry from the list and frees it; nothing when it is not in the list.
void TextVar_Remove(TextVarList* list, TextVar* entry);
// A new entry of that name appended to the list; null when the name is there already (ignoring
// case), empty, or memory is short.
TextVar* TextVar_AddUnique(TextVarList* list, const char* name);
// A copy of the design's table (names and values, in order); entries that cannot be made are
// left out.
TextVarList TextVar_CopyDesignList(Workspace* w);

// The variables the panel's texts name: a text of the definition of a symbol placed on the panel
// that is flagged as naming a variable names the variable its string gives (case ignored).
int TextVar_IsUsed(Workspace* w, const char* name);
// The list's first entry that no such text names; null when every entry is named.
TextVar* TextVar_FirstUnused(Workspace* w, TextVarList* list);
// Removes the entries no such text names; 1 when at least one went.
int TextVar_RemoveUnused(Workspace* w, TextVarList* list);
// Every variable such a text names is made in the design's table when it is missing (no journal
// entry; the design is marked modified when one was made).
void TextVar_AddUsed(Workspace* w);
