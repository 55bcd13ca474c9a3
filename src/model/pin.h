#pragma once
// A pin: a named connection point of a part.
//
// Only the net link is declared so far; name, padstack, location, id, flags, kind, side,
// aperture and the list link come with the pin record itself.
struct Net;
struct Workspace;

struct Pin {
    Net* net; // the net the pin belongs to, or null
};

Net* Pin_GetNet(const Pin* pin);     // null for a null pin
void Pin_SetNet(Pin* pin, Net* net); // ignores a null pin

// When the pin has a net: removes its entry from the net's pin list (List_Remove, journalled).
// The pin's own net link is left as it is.
void Pin_RemoveFromNet(Workspace* w, Pin* pin);
