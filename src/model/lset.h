#pragma once
// Layer sets: named groups of layers in a fixed order, with a type that says what the group
// describes (0 MCM technology, 1 blind and buried via span with the NC layer that drills it,
// 2 user group, 3 layer stackup). The design keeps one list {first, last, through-hole drill
// layer} (design_data.h).
//
// Sets are held in ascending number order (from 1) with unique numbers; members in ascending
// position order (from 1) with unique positions. Positions may have gaps and a member may name no
// layer. A set is "used" when a member names a layer; most readers see only used sets and only
// members that name a layer (the First/Next/Last forms). Ordered insertion compares with the last
// element first.
//
// Memory: records come from the trying allocator; creations answer null when memory is short and
// leave the list as it was.
#include <cstdint>

struct Layer;
struct LayerList;
struct LayerSetHead;
struct Workspace;

constexpr int kLSetNameSize = 16; // 15 characters and the terminator
constexpr int32_t kLSetMcm = 0;
constexpr int32_t kLSetBlindBuried = 1;
constexpr int32_t kLSetUser = 2;
constexpr int32_t kLSetStackup = 3;
constexpr int32_t kLSetNoType = 4;

struct LayerSetMember {
    LayerSetMember* next;
    Layer* layer;     // none allowed
    int32_t position; // from 1
};

struct LayerSet {
    LayerSet* next;
    LayerSetMember* first;
    LayerSetMember* last;
    Layer* drillLayer; // the NC layer that drills a blind-and-buried set; none
    int32_t type;
    int32_t number; // from 1
    char name[kLSetNameSize];
};

// Records and lists.
LayerSet* LSet_New();
LayerSet* LSet_Find(const LayerSetHead* list, int32_t number);
// Made when missing, named "LyrSet_<number>"; null for a number below 1, no list or no memory.
LayerSet* LSet_GetOrCreate(LayerSetHead* list, int32_t number);
LayerSet* LSet_FindByName(const LayerSetHead* list, const char* name); // ignoring case; blank: none
void LSet_Remove(LayerSetHead* list, int32_t number);
void LSet_FreeList(LayerSetHead* list); // every set; the through-hole drill layer stays
void LSet_Free(LayerSet* set);
void LSet_FreeMembers(LayerSet* set);
int32_t LSet_FirstFreeNumber(const LayerSetHead* list); // -1 for no list
int32_t LSet_FirstUsedNumber(const LayerSetHead* list); // -2 when none; 0 for no list
int32_t LSet_FirstFreePosition(const LayerSet* set);    // -1 for none
// Sets the layer at a position (from 1); false only when memory ran short for a new member.
bool LSet_SetMember(LayerSet* set, int32_t position, Layer* layer);
LayerSetMember* LSet_FindMember(const LayerSet* set, int32_t layerNumber);
void LSet_RemoveLayer(LayerSet* set, const Layer* layer);
void LSet_Renumber(LayerSet* set);
int32_t LSet_PositionOfLayer(const LayerSet* set, const Layer* layer);
int LSet_CountMembers(const LayerSet* set);
int LSet_IsUsed(const LayerSet* set);
int LSet_IsEmpty(const LayerSet* set);
int32_t LSet_NumberOfSetWithLayer(const LayerSetHead* list, int32_t layerNumber);
LayerSet* LSet_FindOfType(const LayerSetHead* list, int32_t type);
LayerSet* LSet_FindOfTypeWithLayer(const LayerSetHead* list, int32_t type, int32_t layerNumber);
LayerSet* LSet_FindSame(const LayerSetHead* list, const LayerSet* set);
void LSet_CopyInto(const LayerSet* source, LayerSet* target);

// Used sets and members that name a layer.
LayerSet* LSet_FirstUsed(const LayerSetHead* list);
LayerSet* LSet_NextUsed(const LayerSet* set);
LayerSetMember* LSet_FirstMember(const LayerSet* set);
LayerSetMember* LSet_NextMember(const LayerSetMember* member);
LayerSetMember* LSet_LastMember(const LayerSet* set);

// Fields and labels.
void LSet_SetName(LayerSet* set, const char* text); // at most 15 characters; nothing for no text
int32_t LSet_GetType(const LayerSet* set);          // 4 for none
int32_t LSet_GetNumber(const LayerSet* set);        // -1 for none
char* LSet_FormatLabel(const LayerSet* set, char* buffer, int size);
char* LSet_FormatKeyText(const LayerSet* set, char* buffer, int size);
char* LSet_FormatLabelWithKey(const LayerSet* set, char* buffer, int size);
int32_t LSet_ParseLabel(const char* label); // the number of "LS<n>:"; -1 when the label has none

// The design's list and the operations of the macro language; each marks the current editor's
// data modified.
LayerSetHead* LSet_DesignList(Workspace* w); // null without a design
// Every layer off, the current layer cleared when not in the set, the set's layers on in position
// order; the number of the set's first layer, -1 for no set.
int32_t LSet_ShowOnly(Workspace* w, LayerList* layers, const LayerSet* set);
void LSet_DeleteAll(Workspace* w);
// Whether a layer belongs to the numbered set / the number of the first used set of the type that
// holds it (-1): what padstack spans ask.
int LSet_Contains(Workspace* w, int32_t number, const Layer* layer);
int32_t LSet_NumberOfTypeWithLayer(Workspace* w, const Layer* layer, int32_t type);
// A layer being deleted leaves every set (the sets are renumbered) and, for an NC layer, the
// through-hole and drill layer fields.
void LSet_ForgetLayer(Workspace* w, const Layer* layer);
void LSet_SetNameOp(Workspace* w, int32_t number, const char* name);     // 10569
void LSet_SetTypeOp(Workspace* w, int32_t number, int32_t type);          // 10570
void LSet_AddOp(Workspace* w, int32_t number, int32_t type, const char* name); // 10571
void LSet_DeleteOp(Workspace* w, int32_t number);                         // 10572
void LSet_SetLayerOp(Workspace* w, int32_t number, int32_t position, int32_t layerNumber); // 10573
void LSet_SetDrillOp(Workspace* w, int32_t number, int32_t layerNumber);   // 10574
void LSet_ViewOp(Workspace* w, int32_t number);                           // 10575
void LSet_SetThruDrillOp(Workspace* w, int32_t layerNumber);              // 10576

// Tables > Layer Sets: the dialog of a type (0 MCM, 1 blind and buried, 2 user, 3 stackup).
// Blind-and-buried and MCM sets exclude each other: the command of one warns and opens nothing
// while a used set of the other exists (result 1). After a changed stackup the layer ordinals
// follow it ("set_layer_ords@"). Other types open nothing (0).
int LSet_TableCommand(Workspace* w, int32_t type);
// Asks whether to define a set of the type now (Yes/No) and on Yes runs its dialog; whether a
// used set of the type exists afterwards.
int LSet_AskCreateOfType(Workspace* w, int32_t type);
int LSet_AskStackup(Workspace* w); // the same for the layer stackup
// Before a symbol is added, drawn to a symbol or placed on the panel: symbols take their layers
// from the layer stackup. With one the menus are refreshed and the answer is 1; without one the
// user is asked to define it (headless: the responder's answer).
int Sym_EnsureDrillLayerSet(Workspace* w);
