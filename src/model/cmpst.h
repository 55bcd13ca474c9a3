#pragma once
// Composites: ordered stacks of layers, each drawn DARK (adding, polarity 1) or CLEAR (removing,
// polarity -1), over a background polarity; the way a film built from positive and negative
// layers is described.
//
// The design's composites form a {first, last} list in ascending number order with unique
// numbers; a composite's entries are held in ascending index order with unique indexes. Indexes
// may have gaps and an entry may name no layer. A composite is "used" when an entry names a layer
// and "empty" otherwise. Ordered insertion compares with the last element first: an equal key
// answers it, a larger key appends.
//
// Memory: records come from the trying allocator; creations answer null when memory is short and
// leave the list as it was. Null-safe reads answer the defaults named beside them.
#include <cstdint>

struct Layer;
struct Workspace;

constexpr int kCmpstNameSize = 19;     // 18 characters and the terminator
constexpr int kCmpstPlotFileSize = 261; // 260 characters and the terminator
constexpr int32_t kCmpstDark = 1;
constexpr int32_t kCmpstClear = -1;

constexpr int32_t kCmpstSelected = 0x1; // chosen for export by the Gerber export dialog
constexpr int32_t kCmpstMirrored = 0x2;
constexpr int32_t kCmpstInverted = 0x4;

struct CompositeEntry {
    CompositeEntry* next;
    Layer* layer;     // none allowed
    int32_t polarity; // 1 DARK, -1 CLEAR; stored unchecked
    int32_t value;    // the importers' word, copied with the entry
    int32_t index;    // the entry's row in the stack, from 0
};

struct Composite {
    Composite* next;
    CompositeEntry* first;
    CompositeEntry* last;
    int32_t number; // from 0; shown as number + 1
    int32_t flags;
    int32_t background; // 1 DARK, -1 CLEAR
    char plotFile[kCmpstPlotFileSize];
    char name[kCmpstNameSize];
};

struct CompositeList {
    Composite* first;
    Composite* last;
};

// Records and lists.
CompositeList* Cmpst_NewList(); // null when memory is short
Composite* Cmpst_New();          // background CLEAR
CompositeEntry* Cmpst_NewEntry(); // polarity DARK
Composite* Cmpst_Find(const CompositeList* list, int32_t number);
// Made when missing, named "Composite_<number + 1>"; null for a negative number or no memory.
Composite* Cmpst_GetOrCreate(CompositeList* list, int32_t number);
CompositeEntry* Cmpst_GetOrCreateEntry(Composite* c, int32_t index);
// Sets the layer of the entry with the index (made when missing); none removes and frees the
// entry. Returns the old layer's number, -1 when there was none.
int32_t Cmpst_SetEntryLayer(Composite* c, int32_t index, Layer* layer);
// Appends after the last entry with the last index + 1 (0 on a composite without entries);
// returns the index, -1 when memory is short.
int32_t Cmpst_AppendEntry(Composite* c, Layer* layer, int32_t polarity, int32_t value);
void Cmpst_RemoveLayer(CompositeList* list, int32_t number, const Layer* layer);
int Cmpst_CountEntries(const Composite* c);
int Cmpst_CountLeadingEntries(CompositeList* list, int32_t number);
CompositeEntry* Cmpst_EntryAt(const Composite* c, int position);
CompositeEntry* Cmpst_FindEntry(const Composite* c, int32_t index);
int32_t Cmpst_EntryLayerNumber(const Composite* c, int32_t index);
int32_t Cmpst_IndexOfLayer(const Composite* c, const Layer* layer);
int32_t Cmpst_IndexOfLayerIn(const CompositeList* list, int32_t number, const Layer* layer);
int32_t Cmpst_NumberOfLayer(const CompositeList* list, int32_t layerNumber);
int Cmpst_IsEmpty(const Composite* c);
int Cmpst_IsUsed(const Composite* c);
int32_t Cmpst_FirstFreeNumber(const CompositeList* list);
int32_t Cmpst_HighestUsedNumber(const CompositeList* list);
int32_t Cmpst_FirstNumber(const CompositeList* list);
void Cmpst_FreeEntries(Composite* c);
void Cmpst_Free(Composite* c);
void Cmpst_FreeList(CompositeList* list); // frees every composite and empties the list
void Cmpst_DestroyList(CompositeList* list); // and the header

// Fields and labels.
int32_t Cmpst_GetNumber(const Composite* c);     // -1
int32_t Cmpst_GetBackground(const Composite* c); // 1
int32_t Cmpst_EntryGetPolarity(const CompositeEntry* e); // 1
const char* Cmpst_GetName(const Composite* c);     // null
const char* Cmpst_GetPlotFile(const Composite* c); // null
// Characters of code 32 and below become '_'; cut to 18 characters.
void Cmpst_SetName(Composite* c, const char* text);
void Cmpst_SetPlotFile(Composite* c, const char* text);
char* Cmpst_FormatLabel(const Composite* c, char* buffer, int size); // "C<number + 1>: <name>"
int32_t Cmpst_ParseLabelNumber(const char* label, int32_t* number); // the first number - 1; -1
int Cmpst_IsSelected(const Composite* c);
int Cmpst_IsMirrored(const Composite* c);
int Cmpst_IsInverted(const Composite* c);
void Cmpst_SetSelected(Composite* c, int flag);
void Cmpst_SetMirrored(Composite* c, int flag);
void Cmpst_SetInverted(Composite* c, int flag);
int Cmpst_IsMirroredOf(CompositeList* list, int32_t number);
void Cmpst_SetMirroredOp(CompositeList* list, int32_t number, int flag);
int32_t Cmpst_EffectiveBackground(const Composite* c);
int32_t Cmpst_EffectivePolarity(const Composite* c, const CompositeEntry* e);
int Cmpst_FirstLayerShows(const Composite* c);
int Cmpst_IsSingleOnClear(CompositeList* list, int32_t number);
void Cmpst_InvertEntries(CompositeList* list, int32_t number);
void Cmpst_SetPolarityOfLayer(CompositeList* list, int32_t layerNumber, int32_t polarity);
void Cmpst_SetValueOfLayer(CompositeList* list, int32_t layerNumber, int32_t value);
// Target gets name, plot file, background, the export flag and copies of every entry.
void Cmpst_CopyInto(const Composite* source, Composite* target);

// Workspace operations. All but the current-number and state operations mark the current
// editor's data modified.
CompositeList* Cmpst_DesignList(Workspace* w); // null without a design or composites
// A layer an import took for a polarity run of its file (an entry of a composite that names no
// file and holds data) is moved above the highest layer number when a statement names its number for a file of
// its own (the file's path), so that the statement gets a layer of its own under that number and
// the run stays in its composite; a warning says so. The new number, or -1 when the layer of that
// number is no such layer.
int32_t Cmpst_MoveRunLayerAside(Workspace* w, int32_t number, const char* file);
void Cmpst_DeleteAll(Workspace* w);
int Cmpst_ModeActive(const Workspace* w);
int Cmpst_SetEntry(Workspace* w, int32_t number, int32_t index, int32_t layerNumber, int32_t polarity,
                   const char* text);                                             // 10037
void Cmpst_SetCurrentOp(Workspace* w, int32_t number);                           // 10038
void Cmpst_SetBackgroundOp(Workspace* w, int32_t number, int32_t polarity);      // 10039
void Cmpst_DeleteOp(Workspace* w, int32_t number);                               // 10177
void Cmpst_MirrorStateOp(Workspace* w, int32_t number, int flag);                // 10901
void Cmpst_NegativeStateOp(Workspace* w, int32_t number, int flag);              // 10905
void Cmpst_ShowLayers(Workspace* w);
// Tables > Composites (command 704): the Composites dialog; afterwards the view and the layer bar
// show what it changed. 1 when OK changed the design's composites.
int Cmpst_TableCommand(Workspace* w);
