#pragma once
// The pick filter: the switches that steer every search for objects (which kinds, D-codes, NC
// tool references, mill-tab ids and layers take part) and an optional acceptance callback.
//
// kinds        switches 1 to 70 (index 0 unused). A group kind switched on switches its members
//              on too (11, 29, 35: 1 to 10, 27, 28; 45: 46 to 55); switched off, the members stay.
// D-codes      one switch per D-code table index (D-code numbers map to indexes through the
//              D-code numbering; D10 is index 0).
// layer lists  the draw layers and the flash layers, each ascending by layer number without
//              duplicates (while a pick at a point walks them in the view's order, see
//              Filt_OrderForPick); the nodes are the filter's, the layers are borrowed.
// iteration    six words the pick functions keep to resume a search.
//
// Switch setters take only 0 or 1 and ignore any other value; every operation ignores a null
// filter (and answers 0 or null). Filters come from Mem_TryAlloc.
#include <cstdint>

struct Item;
struct Layer;
struct Workspace;

constexpr int kFiltKindCount = 71;
constexpr int kFiltDcodeCount = 9990;
constexpr int kFiltToolCount = 100;
constexpr int kFiltTabCount = 100;

struct FiltLayerNode {
    FiltLayerNode* next;
    Layer* layer;
};

struct FiltLayerList {
    FiltLayerNode* head;
    FiltLayerNode* tail;
};

// Answers 1 to accept the found object.
using FiltCallback = int (*)(void* object, void* userData);

// Where the last find stopped, so that the next resumes after it (pick.h gives each kind's words).
struct PickFindState {
    void* container; // layer, list, fixture or marker being walked
    void* cursor;    // entry reached in the walk
    void* object;    // object found last
    void* sub;       // void, pad, second vertex
    void* vertex;    // vertex found last
    int32_t kind;    // pick kind of the search in progress; 0 none
};

struct PickFilter {
    PickFindState iteration;
    FiltLayerList drawLayers;
    FiltLayerList flashLayers;
    uint8_t kinds[kFiltKindCount];
    uint8_t dcodes[kFiltDcodeCount];
    uint8_t toolRefs[kFiltToolCount];
    uint8_t tabIds[kFiltTabCount];
    FiltCallback callback;
    int32_t callbackEnabled; // 1 only while a callback is set
    void* userData;
    // The last pick at a point: a pick at the same point with the same range goes on from the
    // object found there (cycling), any other starts afresh.
    int32_t pickX, pickY, pickRange;
    int32_t picked; // 1 once a pick was made
    // 1: picks at a point take objects by their drawn shape and prefer what lies under the point
    // (Pick_FindAtPoint); 0: by their centre points and centre lines, in table order.
    int32_t byShape;
};

PickFilter* Filt_New(Workspace* w);
void Filt_Free(Workspace* w, PickFilter* f);
// Copies switches, layer lists (rebuilt), callback, enabled flag and user data; 0 when memory
// ran out while rebuilding the lists (the destination's lists are then empty).
int Filt_Copy(Workspace* w, PickFilter* dst, const PickFilter* src);
void Filt_SetAll(Workspace* w, PickFilter* f, int value);
void Filt_SetAllDcodes(Workspace* w, PickFilter* f, int value);
void Filt_SetAllToolRefs(Workspace* w, PickFilter* f, int value);
void Filt_SetAllTabIds(Workspace* w, PickFilter* f, int value);
void Filt_SetAllKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetDcode(Workspace* w, PickFilter* f, int32_t number, int value);
void Filt_SetKind(Workspace* w, PickFilter* f, int kind, int value);
void Filt_SetDefaultKinds(Workspace* w, PickFilter* f);
void Filt_SetLayerObjectKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetPadKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetKinds18To21(Workspace* w, PickFilter* f, int value);
void Filt_SetNcKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetMillKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetDrillKinds(Workspace* w, PickFilter* f, int value);
void Filt_SetKinds56To64(Workspace* w, PickFilter* f, int value);
void Filt_SetKinds56And66(Workspace* w, PickFilter* f, int value);
void Filt_SetKinds56And59(Workspace* w, PickFilter* f, int value);
int Filt_GetKind(Workspace* w, const PickFilter* f, int kind);
void Filt_ResetIterator(Workspace* w, PickFilter* f);

// Layer lists. The setters answer 0 when a node could not be allocated, else 1.
int Filt_SetAllLayers(Workspace* w, PickFilter* f, int value);
int Filt_SetLayer(PickFilter* f, Layer* layer, int value);
int Filt_SetDrawLayer(PickFilter* f, Layer* layer, int value);
int Filt_SetFlashLayer(PickFilter* f, Layer* layer, int value);
int Filt_LayersFromView(Workspace* w, PickFilter* f);
// Each shown NC layer on in both lists when the view shows NC data in its filter word (either NC
// bit), else off; 1, or 0 when a node could not be had.
int Filt_SetNcLayersFromView(Workspace* w, PickFilter* f);
int Filt_OnlyNcLayers(Workspace* w, PickFilter* f); // true when there was a shown NC layer
Layer* Filt_FirstDrawLayer(const PickFilter* f);
Layer* Filt_NextDrawLayer(const PickFilter* f, const Layer* layer);
int Filt_HasDrawLayer(const PickFilter* f, const Layer* layer);
Layer* Filt_FirstFlashLayer(const PickFilter* f);
Layer* Filt_NextFlashLayer(const PickFilter* f, const Layer* layer);
int Filt_HasFlashLayer(const PickFilter* f, const Layer* layer);
// The layer lists put in the order a user sees them stacked, for a pick at a point of the layer
// editors: the active layer, then the shown and dimmed layers from the one drawn on top down, then
// the others (by number). Filt_OrderByNumber puts them back. Neither can fail.
void Filt_OrderForPick(const Workspace* w, PickFilter* f);
void Filt_OrderByNumber(PickFilter* f);

// Range texts ("0 or BLANK = All", "#, #,...  Include", "#:#,...  Range", "-#, -#:#,...
// Exclude"): 0 accepted, 1 bad (every switch is then on).
int Filt_SetDcodesFromText(Workspace* w, PickFilter* f, const char* text);
int Filt_SetToolRefsFromText(Workspace* w, PickFilter* f, const char* text);
int Filt_SetTabIdsFromText(Workspace* w, PickFilter* f, const char* text);

void Filt_SetCallback(PickFilter* f, FiltCallback callback, void* userData, int enable);
void Filt_SetCallbackFunction(PickFilter* f, FiltCallback callback);
void Filt_SetUserData(PickFilter* f, void* userData);
void Filt_SetCallbackEnabled(PickFilter* f, int enable);
FiltCallback Filt_GetCallbackFunction(const PickFilter* f);
void* Filt_GetUserData(const PickFilter* f);
int Filt_GetCallbackEnabled(const PickFilter* f);

// Acceptance tests of the pick functions.
int Filt_AcceptsKind(const PickFilter* f, int kind);
int Filt_AcceptsDcode(const PickFilter* f, int32_t number);
// By the item's kind; a text by whether its font is a TrueType font (the caller knows).
int Filt_AcceptsItem(const PickFilter* f, const Item* item, int trueTypeFont);
// NC elements and points by their numbers: element type 1 to 10, point kind 0 to 11, the mill
// tab id of a tab point and the view's path-filter word.
int Filt_AcceptsNcElement(const PickFilter* f, int32_t toolRef, int32_t elementType);
int Filt_AcceptsNcPoint(const PickFilter* f, int32_t toolRef, int32_t elementType, int32_t pointKind, int32_t tabId,
                        int32_t pathFilter);
