#pragma once
// Pin labels: while Build Part or Quick Part collects pads and vias, each one taken carries a short
// pin name shown beside it; when the part is made every label becomes a pin of the part.
//
// Label  {text (at most 7 characters), kind 6 a net node or 7 a via, object, node}. For a via
//        label the object is the Via; for a node label the node is the NetNode and the object is
//        what the caller passes beside it (a record that begins with the pad's location).
// List   the workspace's, in the order the labels were made; the show switch starts off.
#include <cstdint>

struct GeomPoint;
struct NetNode;
struct PartDef;
struct Workspace;

constexpr int32_t kPinLblNode = 6;
constexpr int32_t kPinLblVia = 7;
constexpr int kPinLblTextSize = 8;

struct PinLabel {
    char text[kPinLblTextSize];
    int32_t kind;
    void* object;
    NetNode* node;
    PinLabel* previous;
    PinLabel* next;
};

// Relabels the label of the same thing (kind 7: the same object; otherwise the same kind and node)
// or appends a new one. A longer name is cut to 7 characters. 1, or 0 when memory is short.
int PinLbl_Set(Workspace* w, int32_t kind, void* object, NetNode* node, const char* text);
PinLabel* PinLbl_Find(const Workspace* w, int32_t kind, const void* object, const NetNode* node);
PinLabel* PinLbl_First(const Workspace* w);
void PinLbl_FreeAll(Workspace* w);
int PinLbl_Count(const Workspace* w);
// 1 when the list is not empty and every label is a node label on a layer of type 3.
int PinLbl_AllOnLayerType3(const Workspace* w);

void PinLbl_ShowOn(Workspace* w);
void PinLbl_ShowOff(Workspace* w);
int PinLbl_IsShown(const Workspace* w);

// Draws one label's text and its pad (drawing mode 2), or every label in list order.
void PinLbl_Draw(Workspace* w, int32_t kind, void* object, NetNode* node);
void PinLbl_DrawAll(Workspace* w);

// Makes a pin of the part for every label, placed relative to the origin. Without a given origin
// the first label's object location becomes the origin and is written back. An empty list does
// nothing. Returns the number of pins made.
int PinLbl_MakePins(Workspace* w, PartDef* part, GeomPoint* origin, int originGiven);

