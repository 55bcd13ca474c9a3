#pragma once
// Part definitions (footprints) and symbol definitions: the records the model reads through
// placed components and walks when it remaps or clears the design. The library, editors and
// design file add their commands above; this is the record with its construction, lookup and
// freeing.
//
// A part list {first, last, name} owns its definitions, chained through next in the order added.
// A definition owns every list it points to and the outline. Placed components raise and lower
// the use count; a definition with a non-zero use count is in use.
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct AttrList;
struct Layer;
struct PinList;
struct Workspace;

constexpr int kPartNameSize = 16;
constexpr int kLibNameSize = 261;

// TYPE 0: components own copies of the lists; 1: components show the definition's pins, graphics
// and texts and share its nodes while they are neither rotated nor mirrored.
constexpr uint8_t kPartOwnLists = 0;
constexpr uint8_t kPartShared = 1;

// A per-layer entry of NC data; the data belongs to the NC module.
struct PartNcEntry {
    Layer* layer;
    SList* elements;
    PartNcEntry* next;
};

struct PartDef {
    char name[kPartNameSize];
    uint8_t type;
    uint8_t hasHeight;
    int32_t anchorX;
    int32_t anchorY;
    Box box;
    SList* outline; // optional vertex list
    int32_t height;
    char insertText[kPartNameSize];
    int32_t useCount;
    SList* graphics;
    SList* pads;
    PinList* pins;
    PinList* mechPins;
    SList* refdesTexts;
    SList* devnameTexts;
    AttrList* attrs;
    PartNcEntry* ncFirst;
    PartNcEntry* ncLast;
    PartDef* next;
};

struct PartLib {
    PartDef* first;
    PartDef* last;
    char name[kLibNameSize];
};

PartDef* Part_Alloc();
PartDef* Part_New(const char* name, int32_t anchorX, int32_t anchorY);
PartDef* Part_Add(PartLib* list, const char* name);
PartDef* Part_Find(const PartLib* list, const char* name);
PartDef* Part_Next(const PartDef* part);
void Part_SetName(PartDef* part, const char* name);
void Part_SetAnchor(PartDef* part, int32_t x, int32_t y);
GeomPoint Part_GetAnchor(const PartDef* part);
int Part_Type(const PartDef* part);
void Part_SetType(PartDef* part, int type);
Box Part_GetBox(const PartDef* part);
void Part_SetBox(PartDef* part, Box box);
SList* Part_Graphic(const PartDef* part);
SList* Part_Nodes(const PartDef* part);
PinList* Part_Pins(const PartDef* part);
PinList* Part_MechPins(const PartDef* part);
SList* Part_RefdesItems(const PartDef* part);
SList* Part_DevnameItems(const PartDef* part);
AttrList* Part_Attributes(const PartDef* part);
// A part whose source names it longer than the name field holds (GenCAD shapes such as
// "Capacitor_THT:C_Disc_D5.0mm_W2.5mm_P5.00mm") keeps the whole name as its attribute
// PART:FULLNAME, which the design file saves with the part's other attributes. Part_FullName
// answers that name, or the name field without one.
constexpr const char* kPartFullNameCategory = "PART";
constexpr const char* kPartFullNameKey = "FULLNAME";
int Part_KeepFullName(PartDef* part, const char* fullName); // 1 kept (or it fits the field)
const char* Part_FullName(const PartDef* part);
PartNcEntry* Part_NcPaths(const PartDef* part);
// Frees the part's NC data on the layer, without undo.
void Part_RemoveNcEntriesOn(Workspace* w, PartDef* part, const Layer* layer);
// Deletes the contents without undo; with the flag also frees the lists and the record.
void Part_Destroy(Workspace* w, PartDef* part, int freeRecord);
void Part_DeleteAll(Workspace* w, PartLib* list);
// Appends a copy of every pin (position, padstack and its index, kind, aperture, side, name).
void Part_CopyPins(Workspace* w, const PinList* from, PinList* to);
// Copies name, anchor, graphics, pins, pads, texts, outline, extents, attributes and NC data
// into `to` (normally empty); TYPE, height, insert text and use count stay the destination's.
// Not journalled.
void Part_Copy(Workspace* w, const PartDef* from, PartDef* to);
// With `unlink`: out of the list and freed, the definition that followed is returned. Without:
// emptied in place (name and anchor stay) and returned. Not journalled.
PartDef* Part_Delete(Workspace* w, PartLib* list, PartDef* part, int unlink);
// Empties the Part editor's definition; its name, anchor and extents stay.
void Part_ClearEditPart(Workspace* w);
// How many placed components of the design refer to the definition.
int Part_IsUsed(Workspace* w, const PartDef* part);
// Deletes the TYPE 1 definitions of the design's part library that no placed component uses
// (by pointer or by name); the current journal is cleared before the first deletion, which cannot
// be undone. Returns how many went.
int Part_PurgeUnused(Workspace* w);
PartLib* Part_NewLibrary();
void Part_FreeLibrary(Workspace* w, PartLib* list);
// 1 when the definition's graphics, texts or pads lie on the layer.
int Part_UsesLayer(const PartDef* part, const Layer* layer);

// Symbol definitions: graphics, pads, drills and drill sequences relative to an anchor, with an
// outline box and a symbol type. The drill records belong to the NC code; the model keeps their
// list heads.
struct SymbolDef {
    char* name; // owned; null when made
    int32_t anchorX;
    int32_t anchorY;
    Box outline;
    int32_t type;
    SList* graphics;
    SList* pads;
    void* drillSeqFirst;
    void* drillSeqLast;
    void* drillFirst;
    void* drillLast;
    SymbolDef* next;
};

struct SymbolLib {
    SymbolDef* first;
    SymbolDef* last;
    char name[kLibNameSize];
};

SymbolDef* Sym_New();
SymbolDef* Sym_NewNamed(const char* name, int32_t anchorX, int32_t anchorY);
void Sym_SetName(SymbolDef* symbol, const char* name);
Box Sym_GetBox(const SymbolDef* symbol);
// Frees the graphics and pads (not journalled) and the name, zeroes the outline.
void Sym_Clear(Workspace* w, SymbolDef* symbol);
void Sym_Destroy(Workspace* w, SymbolDef* symbol);
SymbolDef* Sym_Add(SymbolLib* list, const char* name); // appended; null when memory ran out
// First in list order whose name equals the text exactly (bytes, case counts).
SymbolDef* Sym_Find(const SymbolLib* list, const char* name);
void Sym_SetAnchor(SymbolDef* symbol, int32_t x, int32_t y);
GeomPoint Sym_GetAnchor(const SymbolDef* symbol);
void Sym_SetBox(SymbolDef* symbol, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
int Sym_HasBox(const SymbolDef* symbol); // 0 for null or an all-zero outline
int Sym_HasDrills(const SymbolDef* symbol);
// Name, anchor, outline, type; appends copies of graphics, pads, drills and drill sequences.
// Not journalled.
void Sym_Copy(Workspace* w, const SymbolDef* from, SymbolDef* to);
// Unlinks and frees the definition; the one that followed, or null when it was not in the list
// (then nothing is freed).
SymbolDef* Sym_Delete(Workspace* w, SymbolLib* list, SymbolDef* symbol);
void Sym_ClearEditSymbol(Workspace* w); // emptied and named "SymbEd"
// The longest name's length plus 1; 1 for an empty list.
int Sym_LongestName(const SymbolLib* list);
SymbolLib* Sym_NewLibrary();
void Sym_DeleteAll(Workspace* w, SymbolLib* list);
void Sym_FreeLibrary(Workspace* w, SymbolLib* list);
int Sym_UsesLayer(const SymbolDef* symbol, const Layer* layer);
