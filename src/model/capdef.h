#pragma once
// Custom aperture definitions: named item lists that custom apertures flash, drawn about the
// origin. The design keeps three definition lists (capLibs of DesignData: 0 the design's own,
// 1 and 2 libraries) and the Custom Aperture editor's definition "CapEd".
//
// Ownership: a list owns its definitions (chained through next in the order added); a definition
// owns its item list. Custom apertures borrow a definition and never free it.
//
// Names: at most 35 characters; longer names are cut (also a name grown by "_<n>" while it is
// made unique). Definitions are found by exact, case-sensitive name.
//
// Journal: items appended to or deleted from a definition are recorded (kind 1, the definition's
// item list as container) unless recording is off. A definition taken out of its list is freed at
// once together with its items, which are then deleted unrecorded so no journal entry refers to
// the freed list.
#include <cstdint>

#include "model/list.h"

struct Item;
struct Workspace;

constexpr int kCapDefNameSize = 36;  // 35 characters and the terminator
constexpr int kCapListNameSize = 264; // 263 characters and the terminator

struct CapDef {
    char name[kCapDefNameSize];
    int32_t anchorX; // design-file key "ANCHOR"
    int32_t anchorY;
    SList* items;
    CapDef* next;
};

struct CapDefList {
    CapDef* first;
    CapDef* last;
    char name[kCapListNameSize];
};

// Lists. New never answers null (the ending allocator); Free deletes every definition unrecorded.
CapDefList* Obj_NewCapDefList(const char* name);
void Obj_FreeCapDefList(Workspace* w, CapDefList* list);
// A new design: every definition of the three lists is freed unrecorded (the D-code table is
// cleared with the design too), the lists lose their names and "CapEd" its items.
void Obj_ClearCapDefs(Workspace* w);
// The design's definition list of the index (0 to 2); null without a design or for another index.
CapDefList* Obj_DesignCapDefs(Workspace* w, int index);
// The definition's name; "" for a null definition.
const char* Obj_CapDefName(const CapDef* def);
// The item list of a definition; null for a null definition.
SList* Obj_CapDefItems(const CapDef* def);

CapDef* Obj_NewCapDef(const char* name);
void Obj_SetCapDefName(CapDef* def, const char* name);
const char* Obj_NameOrEmpty(const char* text);
void Obj_AppendCapDef(CapDefList* list, CapDef* def);
CapDef* Obj_AddCapDef(CapDefList* list, const char* name);
CapDef* Obj_FindCapDef(const CapDefList* list, const char* name);
// Name and anchor of the source, and copies of its items appended to the target's (with undo).
void Obj_CopyCapDef(Workspace* w, const CapDef* source, CapDef* target);
// Unlink 1: the definition leaves the list, every D-code entry that uses it is deleted (through
// the registered release service) and it is freed; the next definition is answered. Unlink 0: its
// items are deleted with undo and the definition itself is answered.
CapDef* Obj_DeleteCapDef(Workspace* w, CapDefList* list, CapDef* def, int unlink);
CapDef* Obj_DeleteAllCapDefs(Workspace* w, CapDefList* list); // null
void Obj_FreeCapDef(Workspace* w, CapDef* def); // a definition in no list
void Obj_ClearCapEd(Workspace* w);
// Another definition of the list with equivalent items; null if none.
CapDef* Obj_FindSameCapDef(const CapDefList* list, const CapDef* def);
// When an equivalent definition exists the given one is deleted (unlinked) and the equivalent
// answered; otherwise null and nothing changes.
CapDef* Obj_RemoveCapDef(Workspace* w, CapDefList* list, CapDef* def);
// Renames the definition "<base>_<n>" (n from 1) until no definition of the list has its name;
// answers an equivalent definition of the list instead when one exists while the name is taken.
CapDef* Obj_MakeCapDefNameUnique(const CapDefList* list, CapDef* def);
// Makes the name unique; an equivalent definition is answered (the given one freed), otherwise
// the definition is appended and answered.
CapDef* Obj_AddCapDefUnique(Workspace* w, CapDefList* list, CapDef* def);
// The definition of the name in list 0, else a copy added to list 0 of the one in the list the
// Custom Aperture editor has open; null for a null or empty name or when neither has it.
CapDef* Obj_GetCapDef(Workspace* w, const char* name);

// Transforms about the origin (cap_xf.cpp). Mirror mode 1 turns x into -x, 2 y into -y, 3 both;
// other modes none. Rotation within 0.001 of 0 or 360 and factors within 1e-6 of 1 do nothing.
// Below a factor of 0.999998 tiny items are removed unrecorded. Transform keeps widths, Scale
// scales them (truncated toward zero) after judging tininess; Scale does nothing for a factor not
// above 1e-6. Scaled coordinates and widths are held inside the coordinate limit.
void Obj_TransformItems(SList* items, double rotation, int mirror, double factor);
void Obj_TransformOwnerItems(CapDef* def, double rotation, int mirror, double factor);
void Obj_ScaleItems(SList* items, double factor);
void Obj_ScaleCapDef(CapDef* def, double factor);
// A LINE or ARC narrower than 127 units, or any item whose box is at most 126 x 126 units.
int Obj_IsTinyItem(const Item* item);
