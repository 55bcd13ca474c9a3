#pragma once
// Placed components: instances of a part definition on the board, with a location, a rotation
// and a mirror code, and the lists the instance draws and connects.
//
// Lists read from the part definition: when the definition's TYPE byte is non-zero the pins,
// graphic items and both text lists the component shows are the definition's, and its reference
// designator and device name read as "" and cannot be set. With TYPE exactly 1 the component also
// shows the definition's nodes while it has none of its own and is neither rotated nor mirrored.
//
// Mirror codes: 0 none; 1 part y offsets negated; 2 part x offsets negated (the bottom side);
// 3 unmirrored for the point transform and the pin-side test, mirrored wherever only a non-zero
// code is asked for.
//
// Ownership: the component owns its list headers, their contents, its attribute list and its two
// texts. Headers handed to the undo journal when the component is deleted are taken off it (the
// field becomes null) and put back on undo. The component list is a {head, tail} header linked
// through next.
#include <cstdint>

#include "model/geom_types.h"
#include "model/xf_point.h"
#include "model/list.h"

struct AttrList;
struct Item;
struct PartDef;
struct Pin;
struct PinList;
struct Workspace;

constexpr uint8_t kCompMark = 0x80;

struct PlacedComp {
    int32_t x;
    int32_t y;
    double rotation; // degrees
    int32_t mirror;
    Box defBox;      // the part definition's extents at creation, in part coordinates
    uint8_t mark;    // bit 7 the mark; other bits kept
    uint8_t stepRepeat;
    PartDef* part;   // not owned; every component raises its use count
    SList* nodes;    // own pad flashes
    SList* items;    // own graphic items
    PinList* pins;
    SList* refdesTexts;
    SList* devnameTexts;
    AttrList* attrs;
    char* refdes;    // owned, allocated with its length plus one
    char* devname;
    PlacedComp* next;
};

struct CompList {
    PlacedComp* head;
    PlacedComp* tail;
};

CompList* Comp_DesignList(Workspace* w);

// Accessors.
PlacedComp* Comp_GetNext(const PlacedComp* c);
GeomPoint Comp_GetPosition(const PlacedComp* c);
double Comp_GetRotation(const PlacedComp* c);
int32_t Comp_GetMirror(const PlacedComp* c);
PartDef* Comp_GetPartDef(const PlacedComp* c);
int Comp_GetStepRepeat(const PlacedComp* c);
void Comp_SetStepRepeat(PlacedComp* c, int value);
AttrList* Comp_GetAttributes(const PlacedComp* c);
PinList* Comp_GetPins(const PlacedComp* c);
SList* Comp_GetItems(const PlacedComp* c);
SList* Comp_GetRefdesTexts(const PlacedComp* c);
SList* Comp_GetDevnameTexts(const PlacedComp* c);
PinList* Comp_GetMechPins(const PlacedComp* c);
SList* Comp_GetNodes(const PlacedComp* c);
Box Comp_GetDefBox(const PlacedComp* c);
const char* Comp_GetRefdes(Workspace* w, const PlacedComp* c);
const char* Comp_GetDevname(Workspace* w, const PlacedComp* c);
void Comp_SetRefdes(PlacedComp* c, const char* text);
void Comp_SetDevname(PlacedComp* c, const char* text);
int Comp_IsMarked(const PlacedComp* c);
void Comp_Mark(PlacedComp* c);
void Comp_Unmark(PlacedComp* c);
int Comp_HasOwnNodes(const PlacedComp* c);
int Comp_SharesPartNodes(const PlacedComp* c);
int Comp_IsTransformed(const PlacedComp* c);
int Comp_IsUnmirroredCode(int32_t mirror);
int Comp_PinOnPlacedSide(const PlacedComp* c, const Pin* pin);
int Comp_PinIndex(const PlacedComp* c, const Pin* pin);

// Lifecycle.
PlacedComp* Comp_Create(Workspace* w, CompList* list, PartDef* part, int32_t x, int32_t y, double rotation,
                        int32_t mirror, const PinList* pins, const SList* items);
PlacedComp* Comp_New(Workspace* w, PartDef* part, int32_t x, int32_t y, double rotation, int32_t mirror,
                     const PinList* pins, const SList* items);
PlacedComp* Comp_Copy(Workspace* w, const PlacedComp* c);
PlacedComp* Comp_Append(CompList* list, PlacedComp* c);
PlacedComp* Comp_Delete(Workspace* w, CompList* list, PlacedComp* c);
void Comp_DeleteAll(Workspace* w, CompList* list);
void Comp_Destroy(Workspace* w, PlacedComp* c);
// Frees the two texts, the node list with its nodes and the record; list headers still on the
// component are not touched (they belong to the journal or were freed before).
void Comp_Free(Workspace* w, PlacedComp* c);
// Journal replay (kind 4): put back or take out again, raising or lowering the use count.
void Comp_Relink(CompList* list, PlacedComp* c, PlacedComp* predecessor, PlacedComp* successor);
void Comp_UnlinkRaw(CompList* list, PlacedComp* c, PlacedComp* predecessor, PlacedComp* successor);
PlacedComp* Comp_FindByPartDefName(const CompList* list, const char* name);
PlacedComp* Comp_FindByRefdes(Workspace* w, const CompList* list, const char* text);
Box* Comp_Extents(Box* out, Workspace* w, const PlacedComp* c);
int Comp_RotatedBox(Workspace* w, const PlacedComp* c, const Item* item, Box* out);
void Comp_CopyPartNodes(Workspace* w, PlacedComp* c);
void Comp_DropOwnNodes(Workspace* w, PlacedComp* c);
void Comp_RefreshPartNodes(Workspace* w, PartDef* part);
void Comp_ReplaceItems(Workspace* w, PlacedComp* c, const SList* items);
void Comp_RefreshPartGraphics(Workspace* w, PartDef* part);

// Placement of a point given in part coordinates: offset from the definition's anchor, mirrored
// (code 1 negates y, 2 negates x), rotated (exact for multiples of 90 within 0.001 degree), moved
// to the component's location.
void XfPoint_ComponentPointToWorld(const PlacedComp* c, GeomPoint* point);
// The world location of a component's pin (of its part's origin for a null pin).
GeomPoint Comp_PinLocation(const PlacedComp* c, const Pin* pin);
