#pragma once
// The IPC-D-356 and IPC-D-356A netlist reader: turns the test features of a tester netlist into
// the native board-coordinate netlist text, which the netlist import then assigns by position.
#include <cstdint>
#include <cstdio>

struct Workspace;

// One list entry of three words, newest first (the reader's points: x, y, side).
struct Ipc356Triple {
    int32_t first;
    int32_t second;
    int32_t third;
    Ipc356Triple* next;
};

// Puts a new entry at the head of the list and returns it; null when memory is short (the list is
// then unchanged).
Ipc356Triple* Ipc356_PushTriple(int32_t first, int32_t second, int32_t third, Ipc356Triple** head);
void Ipc356_FreeTriples(Ipc356Triple** head);

enum Ipc356ReadResult : int {
    kIpc356Written = 0,
    kIpc356NoData = 1,
    kIpc356NoMemory = 2,
};

// Reads the netlist from `in` and writes the coordinate netlist to `out`; the line saying that no
// usable record was found goes to `report` (when given). A test record passed over is reported
// naming `path` and its line.
int Ipc356_ReadNetlist(Workspace* w, FILE* in, FILE* report, FILE* out, const char* path = "");

// The netlist import's reader service: converts the file at `path` into a coordinate netlist at
// `coordinatePath` (an empty private file the import made); 1 when written. A file without usable
// records is named in a warning.
int Ipc356_ReadNetlistFile(Workspace* w, const char* path, int format, const char* coordinatePath);
