#pragma once
// Layers: the numbered planes of the design and the lists that hold them.
//
// A layer keeps reference lists of the items and net nodes that lie on it, its display and
// output switches, colours, type, ordinal among the layers of its type, and its NC data. A layer
// list is a {head, tail} header whose entries are the layers themselves, linked by previous and
// next in ascending number order; numbers are unique within a list. The workspace has a main and
// an alternate list and points to the current one. Layers and their reference lists are not
// journalled; the items and nodes on them are.
//
// Layer types 0-22 (31 stands for "no layer" where the type of a null layer is asked): 4 is the
// type of a new layer; pins of side 0 lie on type 0 and pins of side 1 on type 3; types 0, 1, 3
// and 14 carry net data; 2 is a plane layer; 6 the border layer; 21 the NC layer. Group codes
// 32-40 stand for sets of types in the design rule checks.
//
// Accessors are null-safe: getters answer the default named beside them for a null layer,
// setters do nothing.
#include <cstdint>

#include "model/draw_attr.h"
#include "model/list.h"

struct ItemRefList;
struct NodeRefList;
struct NcToolTable;
struct Workspace;

constexpr int kLayerNameSize = 16;     // 15 characters and the terminator
constexpr int kLayerFileNameSize = 260; // always terminated
constexpr int32_t kLayerTypeCount = 23;
constexpr int32_t kLayerTypeNone = 31;
constexpr int32_t kLayerTypeNew = 4;
constexpr int32_t kLayerTypeTop = 0;
constexpr int32_t kLayerTypePlane = 2;
constexpr int32_t kLayerTypeBottom = 3;
constexpr int32_t kLayerTypeBorder = 6;
constexpr int32_t kLayerTypeNc = 21;
constexpr int32_t kLayerGroupFirst = 32;
constexpr int32_t kLayerGroupLast = 40;

enum LayerState : uint8_t {
    kLayerShown = 0,
    kLayerHidden = 1,
    kLayerDim = 2, // drawn by the walks that take states 0 and 2; left alone by all-on and all-off
};

struct Layer {
    Layer* previous;
    Layer* next;
    Layer* paired; // the layer of the other board side; a new layer is paired with itself
    NodeRefList* nodeRefs;
    ItemRefList* itemRefs; // opened by a dummy entry
    SList* ncElements;     // NC data of an NC layer; owned
    NcToolTable* ncTable;  // borrowed
    int32_t number;        // 0-based, shown as number + 1
    int32_t colour;
    int32_t altColour;
    int32_t workMark;
    int32_t type;
    int32_t ordinal; // rank among the layers of its type
    int32_t ncKind;  // 0 or 1 for an NC layer, 0 otherwise
    uint8_t state;
    uint8_t selected;
    uint8_t output;
    uint8_t flashesShown;
    uint8_t drawsShown;
    uint8_t mirrored;
    uint8_t negative;
    uint8_t fixture; // set for a layer that belongs to a test fixture
    char name[kLayerNameSize];
    char fileName[kLayerFileNameSize];
};

// The layer list: the layers themselves link the chain.
struct LayerList {
    Layer* head;
    Layer* tail;
};

// Creation, lists and deletion.
Layer* Layer_New(); // null when memory is short
Layer* Layer_Append(LayerList* list);
Layer* Layer_InsertAfter(LayerList* list, Layer* after, Layer* layer);
Layer* Layer_Unlink(LayerList* list, Layer* layer); // returns the layer that followed it
Layer* Layer_GetOrCreate(LayerList* list, int32_t number);
// The colour index a new layer of this number gets (both colours): 2 to 15, repeating every 14
// layers, the bright palette entries before their dark twins.
int32_t Layer_DefaultColour(int32_t number);
Layer* Layer_Find(const LayerList* list, int32_t number);
Layer* Layer_GetOrActive(Workspace* w, Layer** out, int32_t number);
void Layer_SpanSetLayerByNumber(Workspace* w, LayerSpan* span, int32_t number);
// A new layer numbered one above the highest; null when the highest is INT32_MAX.
Layer* Layer_AppendNew(LayerList* list);
Layer* Layer_GetOrCreateTyped(LayerList* list, int32_t type, int32_t ordinal);
// Unlinks and frees the layer with its reference lists and NC data; returns the next layer. A
// layer that items or net nodes still name in its reference lists is refused: it stays in the
// list, catalogue message 903/1 is reported and the result is the layer itself. Objects that are
// not entered in the reference lists (part definitions, the panel) are the caller's to check
// with Layer_IsUnused. No undo.
Layer* Layer_Delete(Workspace* w, LayerList* list, Layer* layer);
// Deletes every layer the list holds; 1 when the list ended empty, 0 when a layer was refused.
int Layer_DeleteAll(Workspace* w, LayerList* list);
void Layer_FreeListHeader(LayerList* list);
// Frees every layer of the list without the reference check (shut-down, once no object is left).
void Layer_FreeAll(Workspace* w, LayerList* list);
LayerList* Layer_CopyList(const LayerList* list); // null when the header cannot be had
void Layer_CopyAttributes(Layer* destination, const Layer* source);
void Layer_MergeAttributes(LayerList* destination, const LayerList* source, int create);

LayerList* Layer_NewList(); // empty; never null
// The workspace's current layer list; null for a null workspace.
LayerList* Layer_CurrentList(const Workspace* w);

// Lookup.
Layer* Layer_FindByName(const LayerList* list, const char* name);
Layer* Layer_FindByType(const LayerList* list, int32_t type);
Layer* Layer_FindOfType(const LayerList* list, int32_t type);
Layer* Layer_FindType0(const LayerList* list);
Layer* Layer_FindType3(const LayerList* list);
Layer* Layer_FindType6(const LayerList* list);
// The first layer of type 13, else the layer commands' free layer of type class 2 made type 13.
Layer* Layer_FindOrAddType13(Workspace* w, LayerList* list);
Layer* Layer_NextOfType(const LayerList* list, int32_t type, int32_t* cursor);
Layer* Layer_NextOfTypeAfter(const Layer* layer, int32_t type);
Layer* Layer_FindTyped(const LayerList* list, int32_t type, int32_t ordinal);
int32_t Layer_MaxOrdinal(const LayerList* list, int32_t type);
Layer* Layer_FindByLabel(const LayerList* list, const char* label);
Layer* Layer_GetByIndex(const LayerList* list, int n);
int Layer_IndexOf(const LayerList* list, const Layer* layer);
int Layer_Count(const LayerList* list);
int32_t Layer_MaxNumber(const LayerList* list);
int Layer_SpanIncludes(int32_t mode, const Layer* own, int32_t spanType, const Layer* layer);
Layer* Layer_FirstInSpan(const LayerList* list, const LayerSpan* span);
Layer* Layer_FindInSpanFrom(Layer* layer, const LayerSpan* span);
Layer* Layer_NextInSpan(const Layer* layer, const LayerSpan* span);
Layer* Layer_FirstShown(const Workspace* w);
Layer* Layer_NextShown(const Layer* layer);
Layer* Layer_FirstShownOrDim(const Workspace* w);
Layer* Layer_NextShownOrDim(const Layer* layer);
int Layer_IsShownOrDim(const Layer* layer);
Layer* Layer_GetPairedLayer(const Workspace* w, Layer* layer);
int Layer_AnyPaired(const LayerList* list);
Layer* Layer_SingleNcLayer(const Workspace* w);
Layer* Layer_SingleDrillLayer(const Workspace* w);
int Layer_AnyNcLayerShown(const Workspace* w);

// Accessors.
int32_t Layer_GetNumber(const Layer* layer); // -1
int32_t Layer_SetNumber(Layer* layer, int32_t number); // returns the old number; requests a layer-bar update
int32_t Layer_SetNumberQuiet(Layer* layer, int32_t number);
const char* Layer_GetName(const Layer* layer); // ""
// Keeps the printable non-blank characters, at most 15; nothing for a null text.
void Layer_SetName(Layer* layer, const char* name);
// The name a layer takes from a text (Layer_SetName): its printable characters other than blanks,
// at most kLayerNameSize - 1 of them; out holds kLayerNameSize characters.
void Layer_CleanName(const char* text, char* out);
void Layer_SetDefaultName(Layer* layer); // "Layer_" and number + 1
// "Layer_" and number + 1, held by value.
struct LayerDefaultName {
    char text[kLayerNameSize + 8];
};
LayerDefaultName Layer_DefaultName(int32_t number);
int Layer_HasCustomName(const Layer* layer);
const char* Layer_GetFileName(const Layer* layer); // ""
void Layer_SetFileName(Layer* layer, const char* name);
int Layer_GetState(const Layer* layer); // -1
void Layer_SetState(Layer* layer, int state);
int32_t Layer_GetType(const Layer* layer); // 31
// 1 with the type set; 0 for a null layer or a type outside the layer types (0 to
// kLayerTypeCount - 1), the layer left as it was: nothing finds a layer by such a type, and the
// design file refuses it.
int Layer_SetType(Layer* layer, int32_t type);
// Whether the type is one of the layer types.
inline bool Layer_IsType(int32_t type) { return type >= 0 && type < kLayerTypeCount; }
// The catalogue's refusal of a layer type a user gave that is none of the types, into out.
void Layer_TypeRangeText(int32_t type, char* out, int size);
int32_t Layer_GetOrdinal(const Layer* layer); // 0
void Layer_SetOrdinal(Layer* layer, int32_t ordinal);
int Layer_IsNotNc(const Layer* layer); // -1
int Layer_GetFlashesShown(const Layer* layer);
void Layer_SetFlashesShown(Layer* layer, int value);
int Layer_GetDrawsShown(const Layer* layer);
void Layer_SetDrawsShown(Layer* layer, int value);
int Layer_SetColor(Layer* layer, int32_t colour);
int Layer_SetAltColor(Layer* layer, int32_t colour);
void Layer_SetPairedLayer(Layer* layer, Layer* paired);
int Layer_GetSelected(const Layer* layer);
void Layer_SetSelected(Layer* layer, int value);
void Layer_ClearAllSelected(LayerList* list);
int Layer_GetOutput(const Layer* layer);
void Layer_SetOutput(Layer* layer, int value);
void Layer_SetAllOutput(LayerList* list, int value);
int Layer_GetMirrored(const Layer* layer);
void Layer_SetMirrored(Layer* layer, int value); // any non-zero value stores 1
int Layer_GetNegative(const Layer* layer);
void Layer_SetNegative(Layer* layer, int value); // values other than 0 and 1 are ignored
int32_t Layer_GetNcKind(const Layer* layer);
int32_t Layer_SetNcKind(Layer* layer, int32_t kind); // returns what it stored
int Layer_SetNcTableQuiet(Layer* layer, NcToolTable* table); // 1 when it changed
int Layer_SetNcToolTable(Workspace* w, Layer* layer, NcToolTable* table);
void Layer_SetAllWorkMarks(LayerList* list, int32_t value);

// Names and labels. Type and group names are the catalogue's texts (module 456), valid until the
// catalogue closes; the formatted texts go into the caller's buffer.
constexpr int kLayerLabelSize = 64;
const char* Layer_TypeName(int32_t type, int32_t ncKind);
const char* Layer_TypeLabel(const Layer* layer);
const char* Layer_TypeNameAt(int position);
int32_t Layer_TypeAt(int position);
int Layer_TypePosition(int32_t type);
const char* Layer_GroupName(int32_t code);
int Layer_TypeInGroup(int32_t type, int32_t code);
void Layer_AutoName(Layer* layer);
void Layer_AutoNameAll(LayerList* list);
char* Layer_FormatLabel(const Layer* layer, char* buffer, int size);
char* Layer_FormatLabelWithType(const Layer* layer, char* buffer, int size);
// Reads "L<n>:<name>": number n - 1 (-1 when the text has no colon or no digit) and the name
// cut to nameSize - 1 characters.
void Layer_ParseLabel(const char* text, int32_t* number, char* name, int nameSize);
int32_t Layer_ParseTypeText(const char* text, int32_t* ncKindFlag);
int Layer_IsPlainType(int32_t code);
int Layer_MatchesGroup(const Layer* layer, int32_t code, int32_t ncKind);
int Layer_GroupLess(int32_t codeA, int32_t numberA, int32_t codeB, int32_t numberB);

// Usage.
int Layer_IsUnused(Workspace* w, const Layer* layer);
int Layer_IsUnusedInEditor(Workspace* w, const Layer* layer);
// Removes every layer of the current list that nothing refers to (Layer_IsUnused), that is not
// paired with another layer and that no record names: the drawing attributes, padstacks,
// composites, layer sets, symbols, custom aperture drawings, rule checks, nor what `namedAbove` (the caller's
// check of records kept above the model, may be null) answers for. The first layer is tested
// last and only while another remains. No undo; returns how many went.
using LayerUseFn = bool (*)(Workspace* w, const Layer* layer);
int Layer_RemoveUnused(Workspace* w, LayerUseFn namedAbove);
// Before a layer goes: the records that hold it by pointer or number let it go (layers paired
// with it pair with themselves, drawing attributes name none, layer sets, composites and rule
// checks drop it), so none is left naming a freed layer.
void Layer_ForgetInRecords(Workspace* w, LayerList* list, Layer* layer);
int Layer_IsReferenced(const Layer* layer); // 1 when its reference lists name an item or a node
// 1 when the design holds the layer in a way that cannot let it go: its objects, padstacks, rule
// checks, symbols, custom aperture drawings, parts (their NC paths too), panel and NC data. The
// drawing attributes, composites and layer sets can (Layer_ForgetInRecords).
int Layer_IsHeld(Workspace* w, const Layer* layer);
int Item_ListHasLayer(const SList* items, const Layer* layer);     // an item's own layer is the layer
int Item_ListTouchesLayer(const SList* items, const Layer* layer); // layer span included
int Node_ListTouchesLayer(const SList* nodes, const Layer* layer); // live nodes, span included
