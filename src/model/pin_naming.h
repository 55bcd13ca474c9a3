#pragma once
// Pin naming in the Part editor: the running name that counts up as pins are clicked, and the
// rename that keeps the part's pin names unique.
//
// Names are bounded: a pin name and the running name hold at most 8 characters, and a running
// name whose raised form would not fit stays as it is.
#include <cstdint>

struct Pin;
struct PinList;
struct Workspace;

constexpr int kPinRunningNameSize = 9; // 8 characters and the terminator

struct PinRunningName {
    char text[kPinRunningNameSize];
};

// The running name a command starts with ("1") or takes from the tool bar's text (cut to 8).
PinRunningName PinName_Start(const char* text);

// Raises the name in place (size bytes, terminated): a name that begins with a number gets that
// number plus one and keeps its tail ("9A" becomes "10A"); otherwise the first number in the name
// and everything after it become the number plus one ("P9" becomes "P10", "A1B" becomes "A2"); a
// name without digits does not change, nor one whose raised form would not fit. 1 when it changed.
int Name_Increment(char* name, int size);

// Names the pin of the list with the new name (cut to 8). When another pin of the list already
// carries the new name (ignoring case) it takes the pin's old name; nothing happens when the pin
// already carries it. No journal entry is made.
void PinName_ApplyInList(PinList* pins, Pin* pin, const char* newName);
// The same for the part being edited (the design's Part editor definition).
void PinName_Apply(Workspace* w, Pin* pin, const char* newName);
