#pragma once
// The net node: a flash (an aperture placed at a point on a layer), also a connection point of a
// net.
//
// Node lists are counted headers (SList {first, last, count}) of nodes linked by next: the design's
// free-node list, each net's node list, part and symbol definitions, the panel and filled
// polygons. A node named in its layer's node-reference list keeps its entry in nodeRef.
//
// Deleting many nodes goes in two stages: a node is first flagged deleted (every reader skips it)
// and a purge later takes the flagged nodes out of every list with undo. The count counts every
// linked node, flagged ones included.
//
// Accessors are null-safe with the defaults named beside them.
#include <functional>
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct Layer;
struct Net;
struct NodeRef;
struct Padstack;
struct Pin;
struct Workspace;
class Aperture;

constexpr uint8_t kNodeMark = 0x80;
constexpr uint8_t kNodeTeardrop = 0x40;

struct NetNode {
    int32_t x;
    int32_t y;
    int32_t aperture; // D-code table index
    int32_t id;       // 0 none
    Layer* layer;
    uint8_t flags;    // bit 7 mark, bit 6 teardrop pad
    uint8_t image;    // step-and-repeat image number, 0 none
    uint8_t deleted;  // non-zero: flagged deleted, waiting for the purge; readers skip it
    uint8_t spanKind; // layer-span mode 0-4
    int32_t spanType; // 31 none
    NodeRef* nodeRef; // the node's entry in its layer's node-reference list; null when none
    Net* net;         // null for free nodes
    NetNode* next;
};

// Lists and walking.
SList* Node_DesignList(Workspace* w);
SList* Node_EditorList(Workspace* w, int* isDesign);
NetNode* Node_First(const SList* list);
NetNode* Node_Next(const NetNode* node);
NetNode* Node_SkipDeleted(NetNode* node);
NetNode* Node_LastLive(const SList* list);
NetNode* Node_FirstOnLayer(const SList* list, const Layer* layer);
NetNode* Node_NextOnLayer(const NetNode* node, const Layer* layer);
int Node_LiesOnLayer(const NetNode* node, const Layer* layer);
NetNode* Node_FindById(const SList* list, int32_t id);
NetNode* Node_FindByIdInEditor(Workspace* w, int32_t id);

// Creating. Nodes link after the last live node: flagged nodes after it stay in the chain, so a
// later purge still takes them out.
NetNode* Node_Create(Workspace* w, SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture, Net* net,
                     int enter);
NetNode* Node_CreateBare(Workspace* w, SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture);
NetNode* Node_AddBare(SList* list, int32_t x, int32_t y, Layer* layer, int32_t aperture);
// A row of count bare nodes at (x + i * step, y), i from 0, linked at the end in that order as
// count Node_AddBare calls link them, the list's tail and count set once (a grid's row of flashes).
// False, nothing added, without a list; count 0 adds nothing.
bool Node_AddBareRow(SList* list, int32_t x, int32_t step, int64_t count, int32_t y, Layer* layer, int32_t aperture);
void Node_CopyList(Workspace* w, SList* to, const SList* from, int enter);
void Node_Free(NetNode* node);

// Deleting.
NetNode* Node_Delete(Workspace* w, SList* list, NetNode* node, int dropReference);
void Node_DeleteAll(Workspace* w, SList* list, int dropReference);
void Node_FreeList(Workspace* w, SList* list, int dropReference);
// A list of nodes in no layer's references and no journal (a walker's copies) freed with its header.
void Node_FreeBareList(SList* list);
void Node_DeleteOnLayerInList(Workspace* w, SList* list, const Layer* layer);
void Node_DeleteAllOnLayer(Workspace* w, const Layer* layer);
// The nodes of the layer that the test dooms, each with its reference of the layer.
void Node_DeleteOnLayerIf(Workspace* w, const Layer* layer, const std::function<bool(const NetNode*)>& doomed);
void Node_SetDeleted(NetNode* node, int value);
int Node_IsDeleted(const NetNode* node);
void Node_PurgeDeletedInList(Workspace* w, SList* list);
void Node_PurgeDeleted(Workspace* w);

// Linking without undo.
void Node_LinkAtEnd(SList* list, NetNode* node, NetNode** previous);
void Node_UnlinkFromList(SList* list, NetNode* node, NetNode** previous, NetNode** next);
void Node_UnlinkAfter(SList* list, NetNode* previous, NetNode* node);
void Node_AppendAtTail(SList* list, NetNode* node);
// Journal replay (kind 6).
void Node_Link(SList* list, NetNode* node, NetNode* previous, NetNode* next);
void Node_Unlink(SList* list, NetNode* node, NetNode* previous, NetNode* next);

// Moving between lists and nets (no undo).
void Node_MoveTo(NetNode* node, SList* from, SList* to);
int Node_MoveList(SList* from, SList* to, Net* net);
int Node_MoveListToLayer(Workspace* w, SList* from, SList* to, Layer* layer, Net* net);
int Node_MoveListWithRefs(Workspace* w, SList* from, SList* to, Net* net);
void Node_SetLayerList(SList* list, Layer* layer);

// Accessors.
void Node_GetFields(Workspace* w, const NetNode* node, GeomPoint* point, Layer** layer, int32_t* aperture, Net** net);
NetNode* Node_SetFields(NetNode* node, int32_t x, int32_t y, Layer* layer, int32_t aperture, Net* const* net);
int32_t Node_GetAperture(Workspace* w, const NetNode* node); // -1
Aperture* Node_GetApertureObject(Workspace* w, const NetNode* node);
int Node_GetImage(const NetNode* node);
void Node_SetImage(NetNode* node, int image);
int Node_IsMarked(const NetNode* node);
void Node_SetMark(NetNode* node);
void Node_ClearMark(NetNode* node);
int Node_GetFlag6(const NetNode* node);
void Node_SetFlag6(NetNode* node);
int Node_HasSpan(const NetNode* node);
int Node_GetSpanKind(const NetNode* node);
void Node_SetSpanKind(NetNode* node, int kind);
int32_t Node_GetSpanType(const NetNode* node); // 31
int Node_GetSpan(const NetNode* node, int* kind, Layer** layer, int32_t* spanType);
void Node_ResetIdCounter(Workspace* w);
void Node_RaiseIdCounter(Workspace* w, int32_t n);
int32_t Node_AssignId(Workspace* w, NetNode* node);

// Undo of changes (the entries use the trying allocator and are skipped when it fails).
void Node_RecordApertureUndo(Workspace* w, NetNode* node);
void Pin_RecordPadUndo(Workspace* w, void* owner, Pin* pin);

// The padstack equal to the given one without its pad on the layer, found in or added to the
// workspace's padstack table; null when the table has no free record. A record it fills, or marks
// used and names, keeps its former contents in the journal (kind 55).
Padstack* Pstk_WithoutLayerPad(Workspace* w, const Padstack* padstack, Layer* layer);
// The same with the aperture as its pad on the layer.
Padstack* Pstk_WithLayerPad(Workspace* w, const Padstack* padstack, Layer* layer, int32_t aperture);
