#pragma once
// The IPC-D-356A records of drawn lines: one conductor record (378) per line of a net, with its
// layer, width and vertices, and the board outline record (389) of the border layer's lines; and
// the adjacency records (379) that name each net's neighbours.
// Fields are appended one blank after the last character; a field that would pass column 80 goes
// to a continuation record (078, 089).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Layer;
struct Net;
struct Workspace;

bool Ipc356_IsCopperType(int32_t type);
// The number of copper layers from the head of the current list up to and including the layer,
// with at least two digits.
std::string Ipc356_LayerNumberText(Workspace* w, const Layer* layer);

struct Ipc356LineWriter {
    Workspace* w;
    std::string* out;
    bool metric;
    std::function<const std::string&(const Net*)> alias;
};

// false when a vertex lies too far out for the position digits: the records written so far stay.
bool Ipc356_WriteConductors(const Ipc356LineWriter& lw);
// Nothing without a border layer (the first of type 6) or without a line on it.
bool Ipc356_WriteOutline(const Ipc356LineWriter& lw);

// One 379 record (079 continuations) for every net of `nets` with adjacent nets: its alias, then
// the aliases of the nets whose indexes `adjacent` lists for it.
void Ipc356_WriteAdjacency(const Ipc356LineWriter& lw, const std::vector<const Net*>& nets,
                           const std::vector<std::vector<int>>& adjacent);
