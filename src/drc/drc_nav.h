#pragma once
// Browsing the DRC violations: which of them take part (the browsed check type and the layers
// shown), and "find_drcmakelayer@", which copies their objects onto a layer of its own.
#include <cstdint>

struct DrcViolation;
struct Workspace;

constexpr int32_t kOpDrcMakeLayer = 10218; // "find_drcmakelayer@" (layer name)

// Whether the violation takes part in browsing: of the browsed type (any while it is 0) and shown,
// that is its first layer not hidden and, for the checks that compare two layers (drill to mask,
// drill to pad, pad to mask top and bottom), its second layer not hidden either.
bool DrcNav_IsShown(Workspace* w, const DrcViolation& v);
// "find_drcmakelayer@": the objects of every violation that takes part are copied onto the layer
// of that name, emptied first when it exists, else a free "Layer_" layer or a new one named so
// with layer type 4; the layer is shown. The copies are one undo step. Nothing (and 1) for a
// blank name; message 358/11 and 0 when no layer can be had; else 1.
int DrcNav_MakeLayerOp(Workspace* w, const char* name);
// Registers the operation (start-up).
void DrcNav_Register();
