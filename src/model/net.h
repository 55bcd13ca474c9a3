#pragma once
// A net: a named set of electrically connected design data.
//
// Only the name and the pin list are declared so far; the object, node, via, attribute and
// test-point lists, the link and the flag byte come with the net record itself. The name is the
// first field, so a pointer to a net is also a pointer to its name.
#include "model/list.h"

struct Pin;

constexpr int kNetNameSize = 16;

struct Net {
    char name[kNetNameSize];
    List pins; // ListNode entries: data the Pin, aux the component that owns it
};

List* Net_GetPinList(Net* net); // null for a null net

// The entry of the net's pin list whose data is the pin; null when none (or either is null).
ListNode* Net_FindPinEntry(Net* net, const Pin* pin);
// Sets the net of the entry's pin to null; nothing for a null entry.
void Net_ClearPinEntryNet(ListNode* entry);
