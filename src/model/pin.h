#pragma once
// A pin: a named connection point of a part, at a location in part coordinates, with a pad that is
// either one aperture on one outer side of the board (kind 1) or a whole padstack (kind 2).
//
// Part definitions and placed components keep their pins in pin lists {count, first, last} linked
// through next. A pin can belong to a net (the net's pin list then has an entry for it). Pin ids
// are design-wide, from the design container's pin id counter.
//
// Readers are null-safe as stated; setters ignore a null pin.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct Net;
struct Padstack;
struct PlacedComp;
struct Workspace;

constexpr int kPinNameSize = 9; // 8 characters and the terminator
constexpr uint8_t kPinMark = 0x80;
constexpr uint8_t kPinSinglePad = 1;
constexpr uint8_t kPinPadstack = 2;

struct Pin {
    char name[kPinNameSize];
    int32_t padstackIndex; // the padstack's table index when given at creation; 0 without one
    int32_t x;
    int32_t y;
    int32_t id;        // 0 none
    uint8_t flags;     // bit 7 the mark
    uint8_t kind;      // 1 single pad, 2 own padstack
    uint8_t side;      // kind 1: 0 on type-0 layers, non-zero on type-3 layers
    int32_t aperture;  // kind 1: the pad's D-code index; kind 2: -1
    Padstack* padstack; // kind 2 only
    Net* net;
    Pin* next;
};

struct PinList {
    int32_t count;
    Pin* first;
    Pin* last;
};

PinList* Pin_NewList(); // empty; never null
void Pin_FreeListHeader(PinList* list);
// Appends a new pin with an undo insert. Without a name the pin is named by the lowest positive
// number that no pin name of the list reads as.
Pin* Pin_Create(Workspace* w, PinList* list, Padstack* padstack, int32_t x, int32_t y, int kind, int32_t aperture,
                int side, const char* name);
Pin* Pin_Delete(Workspace* w, PinList* list, Pin* pin);
void Pin_DeleteAll(Workspace* w, PinList* list);
void Pin_Free(Pin* pin);
// Journal replay (kind 3).
void Pin_Link(PinList* list, Pin* pin, Pin* predecessor, Pin* successor);
void Pin_Unlink(PinList* list, Pin* pin, Pin* predecessor, Pin* successor);

void Pin_GetPlacement(const Pin* pin, Padstack** padstack, GeomPoint* point);
int Pin_GetKind(const Pin* pin);
int Pin_GetSide(const Pin* pin);
int32_t Pin_GetAperture(const Pin* pin); // -1
Net* Pin_GetNet(const Pin* pin);
void Pin_SetNet(Pin* pin, Net* net);
void Pin_SetPosition(Pin* pin, int32_t x, int32_t y);
void Pin_SetSide(Pin* pin, int side);
void Pin_SetSingleAperture(Pin* pin, int32_t aperture);
void Pin_SetPadstack(Pin* pin, Padstack* padstack);
void Pin_SetName(Pin* pin, const char* text); // texts longer than 8 characters are ignored
const char* Pin_GetName(const Pin* pin);     // "" for null
int Pin_IsMarked(const Pin* pin);
void Pin_SetMark(Pin* pin);
void Pin_Unmark(Pin* pin);
int32_t Pin_PadApertureOnLayer(const Pin* pin, const Layer* layer);
int32_t Pin_PadApertureOnLayerMapped(Workspace* w, const PlacedComp* comp, const Pin* pin, Layer* layer);
Layer* Pin_LayerForSide(Workspace* w, int32_t mirror, const Pin* pin);
Layer* Pin_GetLayerForSide(Workspace* w, const PlacedComp* comp, const Pin* pin);
void Pin_NoteId(Workspace* w, int32_t id);
void Pin_ResetIdCounter(Workspace* w);
int32_t Pin_AssignId(Workspace* w, Pin* pin);
Pin* Pin_FindInListById(const PinList* list, int32_t id);
Pin* Pin_FindById(Workspace* w, int32_t id);
Pin* Pin_GetByIndex(const PinList* list, int n);

// When the pin has a net: removes its entry from the net's pin list (List_Remove, journalled).
// The pin's own net link is left as it is.
void Pin_RemoveFromNet(Workspace* w, Pin* pin);

// The lowest positive number that no pin name of the list reads as ("%d": leading blanks and a
// sign allowed, reading stops at the first non-digit; names that do not begin with a number are
// passed over).
int32_t Pin_LowestFreeNumber(const PinList* list);
