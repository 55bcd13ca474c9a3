#pragma once
// Padstacks: a through or spanning hole with its pads (one aperture per layer), two drill tools,
// the plating, the layer span and attributes. Vias and kind-2 pins refer to padstacks.
//
// The workspace keeps a table of exactly 10,000 records numbered 0 to 9,999, never shortened;
// "adding" a padstack fills an empty record. A second table of the same shape serves the padstack
// editors. A padstack is empty when no pad entry has an aperture; a record is free when it is not
// flagged used, has no tool 1 and no pad entry.
//
// Records are made on first use, in index order: the table's list holds records 0 to made - 1, and
// every record past them is as Pstk_Init leaves one (free, empty, unused, no name), so walking the
// list visits every record that can differ from a new one. Pstk_GetByIndex and the searches that
// may answer with a new record (free slot, equal padstack) make the records they give; a design,
// a merge or an editor that uses a few padstacks then holds a few records, not 10,000.
//
// Memory: records and pad entries come from the trying allocator; creations can give null, and a
// record that cannot be made is given as null although its index is in the table.
#include <cstdint>

#include "model/geom_types.h"

struct AttrList;
struct Layer;
struct LayerList;
struct NcToolTable;
struct SList;
struct Workspace;

constexpr int kPadstackNameSize = 16; // 15 characters and the terminator
constexpr int32_t kPadstackTableSize = 10000;
constexpr int32_t kPadstackAllLayers = -1;

struct PadstackPad {
    PadstackPad* next;
    Layer* layer;
    int32_t aperture; // D-code index; -1 no pad
};

struct Padstack {
    Padstack* next;
    PadstackPad* firstPad;
    PadstackPad* lastPad;
    int32_t index; // position in the table, 0-9999; shown as index + 1
    char name[kPadstackNameSize];
    int32_t tool1;
    int32_t tool2;      // when set, the padstack's drill
    int32_t layerSpan;  // the layer set it spans; -1 every layer
    int32_t toolNumber; // valid when toolFlag is set
    AttrList* attrs;
    uint8_t used;
    uint8_t nonPlated;
    uint8_t toolFlag;
};

struct PadstackList {
    Padstack* first; // the records made so far, numbered 0 to made - 1
    Padstack* last;
    NcToolTable* drillTable; // the NC tool table that tool 1 and tool 2 refer to
    Padstack** slots;        // slots[i] is record i, for i below made; room for `room` records
    int32_t made;
    int32_t room;
};

// Records.
Padstack* Pstk_New();
void Pstk_Init(Padstack* p);
void Pstk_InitEmpty(Padstack* p);
int Pstk_Clear(Padstack* p);
void Pstk_Free(Padstack* p); // the pad entries and the attribute list, not the record
void Pstk_FreeContents(Padstack* p);
void Pstk_Destroy(Padstack* p);
void Pstk_Copy(Padstack* target, const Padstack* source);
void Pstk_SetName(Padstack* p, const char* text);
const char* Pstk_GetName(const Padstack* p);
int Pstk_IsPlated(const Padstack* p);
int Pstk_IsNonPlated(const Padstack* p);
void Pstk_SetPlated(Padstack* p);
void Pstk_SetNonPlated(Padstack* p);
int32_t Pstk_GetDrill(const Padstack* p);
int Pstk_HasPlatedTool(const Padstack* p);
void Pstk_SetToolNumber(Padstack* p, int32_t number);
void Pstk_ClearToolNumber(Padstack* p);
int Pstk_GetToolNumber(const Padstack* p, int32_t* number);
int32_t Pstk_GetLayerSpan(const Padstack* p);
int Pstk_IsUsed(const Padstack* p);
void Pstk_SetUsed(Padstack* p, int value);

// Pads.
int32_t Pstk_PadAperture(const Padstack* p, const Layer* layer);
// Sets the pad of the layer: -1 removes the entry; 0 for a null padstack or when memory ran short
// for a new entry (nothing changed), 1 otherwise (also when nothing changed).
int Pstk_SetPad(Padstack* p, Layer* layer, int32_t aperture);
void Pstk_RemovePad(Padstack* p, const Layer* layer);
int Pstk_IsEmpty(const Padstack* p);
int Pstk_HasPadOnAnyLayer(Workspace* w, const Padstack* p);
Box* Pstk_Extents(Box* out, Workspace* w, const Padstack* p, int32_t x, int32_t y);
int Pstk_EqualPads(const Padstack* a, const Padstack* b);
int Pstk_Equals(const Padstack* a, const Padstack* b);

// Table.
PadstackList* Pstk_NewList(); // an empty table header; never null
// Makes the next record of the table; null when the table holds 10,000 or memory is short.
Padstack* Pstk_Append(PadstackList* table);
// A table of 10,000 records numbered 0 to 9,999, none made yet; never null.
PadstackList* Pstk_NewTable();
// The record with the index, made with those before it when it is not yet: the table's records
// only appear to be there from the start, so a const table still makes them. Null for a negative
// index, one past the end, and a record that memory was too short to make.
Padstack* Pstk_GetByIndex(const PadstackList* table, int32_t n);
void Pstk_ClearByIndex(PadstackList* table, int32_t n);
void Pstk_ClearAll(PadstackList* table);
void Pstk_DestroyList(PadstackList* table);
void Pstk_FreeTable(PadstackList* table); // Pstk_DestroyList and the header
Padstack* Pstk_FindEqual(const PadstackList* table, const Padstack* p);
Padstack* Pstk_FindEqualPads(const PadstackList* table, const Padstack* p);
Padstack* Pstk_FindFreeSlot(const PadstackList* table);
int32_t Pstk_FirstWithTool(const PadstackList* table);
int Pstk_ListHasPads(const PadstackList* table);
int Pstk_ListUsesLayer(const PadstackList* table, const Layer* layer);
int Pstk_AnyUnused(Workspace* w);
int Pstk_AnyPlatedDrill(const PadstackList* table);
int Pstk_AnyNonPlatedDrill(const PadstackList* table);
void Pstk_MarkUsed(Workspace* w);
int Pstk_PurgeUnused(Workspace* w);
int Pstk_IndexInUse(Workspace* w, int32_t index);
int Pstk_ViaListUsesIndex(int32_t index, const SList* vias);
void Pstk_AutoName(Workspace* w, Padstack* p);
// The padstack with every pad on its paired layer: an equal one of the table, else a free record
// filled with it (its former contents journalled, kind 55); null when the table is full.
Padstack* Pstk_FindOrCreateMirrored(Workspace* w, const Padstack* p);
// The table's record equal to the working padstack (by layer span, tool flag and pads alone when
// padsOnly), marked used and named when it is not; else a free record filled with it, marked used
// and named. A record it fills, marks or names keeps its former contents in the journal (kind 55).
// Null when the table has no free record.
Padstack* Pstk_FindOrRegister(Workspace* w, const Padstack* work, int padsOnly);
// The padstack equal to the given one but plated: the given one when it is plated, else found or
// registered as Pstk_FindOrRegister does; null when the table has no free record.
Padstack* Pstk_PlatedVariant(Workspace* w, const Padstack* p);
PadstackList* Pstk_Table(const Workspace* w); // the workspace's table (A)

// Layer span.
int Pstk_SpansLayer(Workspace* w, const Padstack* p, const Layer* layer);
int Pstk_SpansTopLayer(Workspace* w, const Padstack* p);
int Pstk_SpansBottomLayer(Workspace* w, const Padstack* p);

// Operations of the macro language (each refuses an index outside the table).
void Pstk_SelectCurrentOp(Workspace* w, int32_t index);                               // 10002
void Pstk_SetPadByIndex(Workspace* w, int32_t index, int32_t layerNumber, int32_t aperture); // 10025
void Pstk_SetPadByDcodeOp(Workspace* w, int32_t index, int32_t layerNumber, int32_t dcodeNumber); // 10468
void Pstk_SetNameOp(Workspace* w, int32_t index, const char* text);                   // 10026
void Pstk_SetDrillPlated(Workspace* w, int32_t index, int32_t tool1, int32_t tool2);    // 10110
void Pstk_SetToolsNonPlated(Workspace* w, int32_t index, int32_t tool1, int32_t tool2); // 10494
